// Opening a document in the desktop's own viewer.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Hands a document (a path) to the desktop's opener, xdg-open, which shows it
// in the user's viewer; the path never passes through a shell. The program
// does not wait for the opener: false when it could not be started at all,
// else failed runs later, from the event loop, when the opener ends without
// having shown the document (it finds no viewer, which can take seconds).
// Test mode records the path instead.
bool xvt_sys_open_document(const char* path, std::function<void()> failed = {});

// Test mode: the documents handed to xvt_sys_open_document so far, in order.
std::vector<std::string> xvt_test_opened_documents();
// Test mode: the opener answers as one that finds no viewer (until false).
void xvt_test_refuse_documents(bool refuse);
