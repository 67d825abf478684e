// File handles: open streams travel on wires as numbers that name an entry
// of this table, never as descriptors or pointers. A number is positive,
// below 2^31 and never issued twice in a process; 0, NOVALUE or any number
// that names no open stream gives no stream.
//
// The part that opened a stream owns it through its `file` field, which
// holds a small stand-in stream: closing that (as the core does when the
// part is deleted, its window closed or its records replaced) closes the
// real stream and retires the number.
#pragma once

#include <cstdio>

// Opens name in a stdio mode (through OpenPartFile). On success returns the
// owner's stand-in stream and sets *handle; null (handle 0.0) on failure.
FILE* FileHandleOpen(const char* name, const char* mode, double* handle);
// The stream a handle names, or null.
FILE* FileHandleStream(double handle);
// The handle of an owner's stand-in stream (0.0 for none).
double FileHandleOf(FILE* owner);
// How many streams are open.
int FileHandleCount();
// Closes every stream (at exit).
void FileHandleCloseAll();
