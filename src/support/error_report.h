// The numbered error reporter for conditions the program does not survive:
// "[code] message" goes to the standard error stream and the process ends
// with exit status 1, unless a pushed handler takes the report.
#pragma once

#include <cstdint>

inline constexpr int ERROR_MESSAGE_SIZE = 512;

// A handler returns nonzero when it has dealt with the report.
using ErrorHandler = int (*)(int code, const char* message);

int ErrorReport(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends a handler to the chain; returns its node, or the handler itself
// once the chain has been cleared (nothing is installed then).
void* ErrorPushHandler(ErrorHandler handler);
void ErrorRemoveHandler(ErrorHandler handler);
void ErrorClearHandlers();
// Forgets the handlers and the clearing, as at start-up (tests).
void ErrorReportResetForTests();
