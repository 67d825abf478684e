#include "arrays/array_messages.h"

#include "toolkit/xvt.h"

// Texts are shown literally, never taken as a format.
void ArrayPostError(const char* text) { xvt_dm_post_error("%s", text); }

void ArrayPostMessage(const char* text) { xvt_dm_post_message("%s", text); }

void ArrayInstallCoreHooks() {}
