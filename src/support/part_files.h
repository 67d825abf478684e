// Opening the files that parts name in their texts or receive on wires.
// Names are taken relative to the start-up folder (the current folder);
// "\" separates folders, and an absolute name is taken when it lies inside
// the start-up folder. Reading and writing alike stay inside it: a name with
// ".." or one elsewhere is refused, and no link planted inside the folder is
// followed (support/confined_files.h).
#pragma once

#include <cstdio>
#include <string>

// The path a part's file name stands for ("\" turned into "/").
std::string PartFilePath(const char* name);
// The name relative to the start-up folder; false when it is refused.
bool PartFileRelative(const char* name, std::string* rel);
// Opens name with a stdio mode ("rb", "r", "wb", "w", "ab", "a", "r+b",
// "w+b"); null when it cannot be opened or the name is refused. A refused
// name, or one reached through a link, is reported (PartFileRefused).
FILE* OpenPartFile(const char* name, const char* mode);
// Removes the file of a name; false when it is refused or not removed.
bool RemovePartFile(const char* name);
// Reports a refused name on the standard error stream, without a box that
// would hold a running circuit, and once while it keeps coming
// (support/say_once.h).
void PartFileRefused(const char* name);
