// Opening a document in the desktop's own viewer.
#pragma once

#include <string>
#include <vector>

// Hands a document (a path) to the desktop's opener, xdg-open, which shows it
// in the user's viewer; the path never passes through a shell. False when no
// opener could be started or it failed at once (no viewer for the document).
// Test mode records the path instead.
bool xvt_sys_open_document(const char* path);

// Test mode: the documents handed to xvt_sys_open_document so far, in order.
std::vector<std::string> xvt_test_opened_documents();
// Test mode: the opener answers as one that finds no viewer (until false).
void xvt_test_refuse_documents(bool refuse);
