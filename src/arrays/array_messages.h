// Where the store's messages go: the toolkit's modal boxes (recorded in the
// toolkit's test mode), and the hooks through which the support library asks
// about arrays.
#pragma once

// Error box for the cell check and the slot validator.
void ArrayPostError(const char* text);
// Plain message box (array file readers).
void ArrayPostMessage(const char* text);
// Lets the support library's drawing helpers see the store.
void ArrayInstallCoreHooks();
