// Search By Content (File menu, command 117): lists the circuit files that
// hold a chosen kind of part, optionally narrowed by a fragment of the part's
// name text, or every file that holds parts of another version than the
// program's. Files are read as text lines; their CRC is not checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "circuit/xml.h"
#include "toolkit/xvt.h"

inline constexpr int32_t CIRCUIT_SEARCH_RESOURCE = 9134;

struct CircuitSearchRecord {
  WINDOW owner = nullptr;
  int32_t result = 0;  // the control that closed the dialog
  char entry[256] = {};
  bool subFolders = false;
  bool lastSearchSubFolders = false;
};

// What one search looks for: a part type and choice (choice -1: any), or
// parts of another version (oldComponents).
struct CircuitSearchQuery {
  int32_t type = 0;
  int32_t choice = -1;
  std::string fragment;
  bool oldComponents = false;
};

void CircuitSearchDialog(WINDOW win);
int32_t CircuitSearchHandler(WINDOW dlg, EVENT* ev);
void RunCircuitSearch(CircuitSearchRecord* record, WINDOW dlg);
// Tests each "*.cct" file of a folder (sorted by name); matches are added to
// results as prefix, "\" and the name (the bare name for an empty prefix).
// progress, when given, hears the counts after each file.
void SearchCircuitFiles(const std::filesystem::path& folder, const char* prefix,
                        const CircuitSearchQuery& query, std::vector<std::string>* results,
                        int32_t* matches, int32_t* searched,
                        const std::function<void(int32_t matches, int32_t searched)>& progress);
// One search as the dialog runs it: the local Circuits folder, or with
// subFolders every folder directly below the start-up folder.
std::vector<std::string> SearchCircuits(const CircuitSearchQuery& query, bool subFolders,
                                        const std::function<void(int32_t, int32_t)>& progress);
bool CircuitContainsPart(const char* fileName, int32_t type, int32_t choice, const char* fragment);
// The file holds a part whose version differs from its type's current one.
bool CircuitHasOtherVersions(const char* fileName);
bool FindElementValueLine(XmlSource* src, const char* name, const char* value,
                          const char* stopName, int16_t stopMatches);
bool FindElementTextFragment(XmlSource* src, const char* name, const char* fragment,
                             const char* stopName);
// Asks and deletes the file of a result entry; lastSearchSubFolders tells
// where the entry lives. False when the file could not be deleted.
bool DeleteCircuitFile(const char* entry, bool lastSearchSubFolders);
// The file of a result entry, resolved inside its folder; false for an entry
// that names nothing inside it.
bool CircuitSearchEntryPath(const char* entry, bool lastSearchSubFolders,
                            std::filesystem::path* out);
