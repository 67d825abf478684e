// The process-wide list of the readable shape files of one extension in the
// Shapes folder, shared by the 2D (".shp") and 3D (".sh3") shape files:
// loaded on first use, reloaded on request, in case-insensitive order of the
// file names. Each record type has a fileName field and a reader.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/text_utils.h"
#include "toolkit/xvt.h"

inline constexpr int SHAPE_LIST_NAME_SIZE = 256;

// The names in the Shapes folder ending in ext (case ignored), regular
// files only, sorted by name.
std::vector<std::string> ShapeFolderNames(const char* ext);
// Fills a list control with names cut at their last '.'.
void FillShapeNameControl(WINDOW list, const std::vector<const char*>& names);
// Asks "... delete <kind> named ..." and removes the file from the Shapes
// folder only; the error "Error - file not deleted." when that fails.
bool DeleteShapeFileAsk(const char* fileName, const char* kind);
// A name of the Shapes folder relative to it; false when it would leave it.
bool ShapeFileRelative(const char* fileName, std::string* rel);
// The file of a name in the Shapes folder, opened for reading bytes without
// following a link there; null when it cannot be.
FILE* ShapeFileOpen(const char* fileName);

template <class Record>
struct ShapeFileList {
  ShapeFileList(const char* ext, bool (*reader)(Record*)) : extension(ext), read(reader) {}
  const char* extension;
  bool (*read)(Record*);
  bool loaded = false;
  std::vector<std::unique_ptr<Record>> entries;
  char defaultName[SHAPE_LIST_NAME_SIZE] = {};

  void Load(bool reload) {
    if (loaded && !reload) return;
    entries.clear();
    for (const std::string& name : ShapeFolderNames(extension)) {
      auto r = std::make_unique<Record>();
      std::snprintf(r->fileName, sizeof r->fileName, "%s", name.c_str());
      if (!read(r.get())) continue;
      if (!defaultName[0]) std::snprintf(defaultName, sizeof defaultName, "%s", name.c_str());
      entries.push_back(std::move(r));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return CompareNoCase(a->fileName, b->fileName) < 0; });
    loaded = true;
  }
  int Count() const { return static_cast<int>(entries.size()); }
  int Index(const char* fileName) const {
    if (!fileName) return -1;
    for (size_t k = 0; k < entries.size(); ++k)
      if (std::strcmp(entries[k]->fileName, fileName) == 0) return static_cast<int>(k);
    return -1;
  }
  const Record* Find(const char* fileName) {
    if (!loaded) Load(false);
    const int i = Index(fileName);
    return i < 0 ? nullptr : entries[static_cast<size_t>(i)].get();
  }
  bool Entry(int n, const char** name) const {
    if (n < 0 || n >= Count()) return false;
    *name = entries[static_cast<size_t>(n)]->fileName;
    return true;
  }
  void Fill(WINDOW list, bool reload) {
    if (!loaded || reload) Load(reload);
    std::vector<const char*> names;
    for (const auto& e : entries) names.push_back(e->fileName);
    FillShapeNameControl(list, names);
  }
  void Reset() {
    entries.clear();
    loaded = false;
    defaultName[0] = '\0';
  }
};
