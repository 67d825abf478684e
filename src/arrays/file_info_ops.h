// File names into arrays and folders into lists of names: the CRC-32 and
// one field of the file status of every file named in a text array, and the
// names of a folder's files (optionally with its subfolders') as a text
// array. Relative names are taken from the start-up folder; the process's
// current folder is never changed.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/part.h"

inline constexpr int FILE_INFO_CODES = 16;
extern const char* const FileInfoCodeNames[FILE_INFO_CODES];

// CRC-32 (start 0, no final inversion) of every named file as Long cells of
// the input's shape; 0 for a file that cannot be read.
bool ArrayFileCrcOp(Part* parts, int partIndex, double inputs[2]);
// Field choice (0..15) of the status of every named file as Long cells; the
// creation items take the birth time where the file system keeps one.
bool ArrayFileInfoOp(Part* parts, int partIndex, double inputs[2]);
// The names of the folder (pin 1's text array, else the part's second
// text) into slot 0 as the narrowest text type that holds the longest.
bool DirectoryArrayOp(Part* parts, int partIndex, double inputs[2], const char* type,
                      const char* pattern, short includeDirs, short deep, short fullPath);
// Appends the folder's files, then each subfolder's tree, depth first;
// false when the folder cannot be listed. Folder links that lead back into
// the tree are listed once.
bool DirectoryListRecursive(const std::filesystem::path& folder, std::vector<std::string>* list,
                            const char* type, const char* pattern, short fullPath);
// The part's name text "type:pattern"; without ':' the type is empty and the
// pattern "*.*".
void DirectoryArraySplitName(const char* name, std::string* type, std::string* pattern);
// Case-insensitive match with * and ?; "*.*" and "" match every name.
bool DirectoryNameMatches(const std::string& name, const std::string& pattern);
int FileInfoStat(const char* name, struct stat* status);
int FileInfoGmtime(struct tm* out, const int64_t* time);
// The file's creation time (statx), else its status change time.
int64_t FileInfoCreationTime(const char* name, const struct stat& status);
// The value of one info code for a status.
int32_t FileInfoValue(const struct stat& status, int code);
