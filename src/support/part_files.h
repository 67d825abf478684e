// Opening the files that parts name in their texts or receive on wires.
// Names are taken relative to the start-up folder; "\" separates folders.
// Reading may name any file (that is what a reading part is for); a stream
// that writes is opened only inside the start-up folder, never through a
// link planted under the name, and an absolute name or one with ".." is
// refused with a message.
#pragma once

#include <cstdio>
#include <string>

// The path a part's file name stands for ("\" turned into "/").
std::string PartFilePath(const char* name);
// Whether the stdio mode writes ("w", "a" or "+").
bool PartFileModeWrites(const char* mode);
// Opens name with a stdio mode ("rb", "r", "wb", "w", "ab", "a", "r+b",
// "w+b"); null when it cannot be opened or the name is refused. A refused
// name is reported once in a message box (a circuit that keeps strobing
// does not pile them up).
FILE* OpenPartFile(const char* name, const char* mode);
// Reports a refused name (once while the same name keeps coming).
void PartFileRefused(const char* name);
// The refusal test alone: true when a written file of this name stays in
// the start-up folder.
bool PartFileNameWritable(const char* name);
