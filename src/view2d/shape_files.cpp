// Shape files and the shape list. The list keeps one record per readable
// ".shp" file of the Shapes folder, in case-insensitive order of the names.
#include "view2d/shape_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "circuit/folders.h"
#include "support/confined_files.h"
#include "support/file_lines.h"
#include "support/safe_save.h"
#include "support/text_utils.h"
#include "toolkit/xvt_res.h"
#include "view2d/shape_list.h"

namespace fs = std::filesystem;

namespace {

// Reads and writes shape files as text. Each file has a count line followed by one line per point
// of space-separated integers; line lengths and every value are range-checked. Every open, write
// and delete goes through a name that must stay inside the Shapes folder, with backslashes turned
// into slashes. The 2D shape list is a function-local static built with ".shp" and ShapeFileRead,
// and the list functions below forward to it.
constexpr int kLineBuffer = 80;
// Line limits are compared with the length that ReadTextLine returns minus one. A point line of "1
// 2" has 3 characters, the minimum.
constexpr int kCountLineMax = 9;
constexpr int kPointLineMin = 3;
constexpr int kPointLineMax = 78;

ShapeFileList<Shape2D>& List() {
  // Built on first use and shared by every list call.
  static ShapeFileList<Shape2D> list{".shp", ShapeFileRead};
  return list;
}

// One whole decimal integer from *p (leading blanks allowed), within range.
bool ParseInt(const char** p, int32_t lo, int32_t hi, int32_t* out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(*p, &end, 10);
  if (end == *p || errno == ERANGE || v < lo || v > hi) return false;
  *out = static_cast<int32_t>(v);
  *p = end;
  return true;
}

// Used as the unique_ptr deleter so that every early return closes the file.
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

// *count stays 0 unless every line parses. out must hold n * coords values. The count must lie
// between SHAPE2D_MIN_POINTS and SHAPE2D_MAX_POINTS, whatever coords is.
bool ShapePointFileRead(const char* fileName, int coords, int32_t lo, int32_t hi, int32_t* out, int* count) {
  *count = 0;
  std::unique_ptr<FILE, FileCloser> f(ShapeFileOpen(fileName));
  if (!f) return false;
  char line[kLineBuffer];
  int len = ReadTextLine(f.get(), line, sizeof line);
  if (len < 1 || len - 1 > kCountLineMax) return false;
  const char* p = line;
  int32_t n = 0;
  if (!ParseInt(&p, SHAPE2D_MIN_POINTS, SHAPE2D_MAX_POINTS, &n)) return false;
  for (int k = 0; k < n; ++k) {
    len = ReadTextLine(f.get(), line, sizeof line);
    if (len - 1 < kPointLineMin || len - 1 > kPointLineMax) return false;
    p = line;
    for (int c = 0; c < coords; ++c)
      if (!ParseInt(&p, lo, hi, &out[k * coords + c])) return false;
  }
  *count = n;
  return true;
}

// For example, count 2, coords 2 and values {1, 2, 3, 4} produce "2\n1 2\n3 4\n". The text is then
// saved into the Shapes folder under the checked relative name.
bool ShapePointFileWrite(const char* fileName, int coords, const int32_t* values, int count) {
  std::string rel;
  if (count < SHAPE2D_MIN_POINTS || count > SHAPE2D_MAX_POINTS || !ShapeFileRelative(fileName, &rel)) return false;
  std::string text = std::to_string(count) + "\n";
  for (int k = 0; k < count; ++k) {
    for (int c = 0; c < coords; ++c) {
      if (c) text += ' ';
      text += std::to_string(values[k * coords + c]);
    }
    text += '\n';
  }
  return SafeSaveBytesIn(FolderPath(FOLDER_SHAPES).string(), rel, text.data(), text.size());
}

bool ShapeFileRead(Shape2D* shape) {
  int32_t values[2 * SHAPE2D_MAX_POINTS];
  int n = 0;
  shape->count = 0;
  if (!ShapePointFileRead(shape->fileName, 2, INT16_MIN, INT16_MAX, values, &n)) return false;
  shape->count = n;
  // The bounds start at ±32000 and close in on the points read.
  shape->minX = shape->minY = 32000;
  shape->maxX = shape->maxY = -32000;
  for (int k = 0; k < n; ++k) {
    Shape2DPoint& pt = shape->points[k];
    pt.x = static_cast<int16_t>(values[2 * k]);
    pt.y = static_cast<int16_t>(values[2 * k + 1]);
    shape->minX = std::min<int32_t>(shape->minX, pt.x);
    shape->maxX = std::max<int32_t>(shape->maxX, pt.x);
    shape->minY = std::min<int32_t>(shape->minY, pt.y);
    shape->maxY = std::max<int32_t>(shape->maxY, pt.y);
  }
  return true;
}

bool ShapeFileWrite(const Shape2D& shape) {
  if (shape.count < SHAPE2D_MIN_POINTS || shape.count > SHAPE2D_MAX_POINTS) return false;
  int32_t values[2 * SHAPE2D_MAX_POINTS];
  // Flattens the points into x, y pairs for ShapePointFileWrite.
  for (int k = 0; k < shape.count; ++k) {
    values[2 * k] = shape.points[k].x;
    values[2 * k + 1] = shape.points[k].y;
  }
  return ShapePointFileWrite(shape.fileName, 2, values, shape.count);
}

bool ShapeFileRelative(const char* fileName, std::string* rel) {
  // Rejects a null name, an empty name, and any name that NameStaysInFolder does not accept.
  if (!fileName || !fileName[0] || !NameStaysInFolder(fileName)) return false;
  *rel = fileName;
  std::replace(rel->begin(), rel->end(), '\\', '/');
  return true;
}

FILE* ShapeFileOpen(const char* fileName) {
  std::string rel;
  if (!ShapeFileRelative(fileName, &rel)) return nullptr;
  return ConfinedFopen(FolderPath(FOLDER_SHAPES).string(), rel, "rb");
}

std::vector<std::string> ShapeFolderNames(const char* ext) {
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path folder = FolderPath(FOLDER_SHAPES);
  const size_t n = std::strlen(ext);
  // Uses the current directory when the folder path is empty. An error ends the scan, and the
  // names found so far are returned.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code e2;
    const std::string name = it->path().filename().string();
    // Keeps regular files whose names end in ext (case ignored), are longer than ext, and fit
    // within SHAPE_LIST_NAME_SIZE.
    if (it->is_regular_file(e2) && name.size() > n && name.size() < SHAPE_LIST_NAME_SIZE &&
        CompareNoCase(name.c_str() + name.size() - n, ext) == 0)
      names.push_back(name);
  }
  // std::sort orders the names by byte value, which is case-sensitive.
  std::sort(names.begin(), names.end());
  return names;
}

void FillShapeNameControl(WINDOW list, const std::vector<const char*>& names) {
  xvt_list_clear(list);
  char shown[SHAPE_LIST_NAME_SIZE];
  for (size_t k = 0; k < names.size(); ++k) {
    ShapeDisplayName(names[k], shown, sizeof shown);
    xvt_list_add(list, static_cast<int>(k), shown);
  }
}

bool DeleteShapeFileAsk(const char* fileName, const char* kind) {
  char shown[SHAPE_LIST_NAME_SIZE];
  ShapeDisplayName(fileName, shown, sizeof shown);
  // Only the "Delete" answer (RESP_2) goes on to delete the file.
  if (xvt_dm_post_ask("Cancel", "Delete", nullptr, "Are you sure you want to permanently delete %s named \"%s\"",
                      kind, shown) != RESP_2)
    return false;
  std::string rel;
  if (!ShapeFileRelative(fileName, &rel) || !ConfinedRemove(FolderPath(FOLDER_SHAPES).string(), rel)) {
    xvt_dm_post_error("Error - file not deleted.");
    return false;
  }
  return true;
}

void ShapeListLoad(bool reload) { List().Load(reload); }
const Shape2D* FindShapeListEntry(const char* fileName) { return List().Find(fileName); }
int GetShapeListIndex(const char* fileName) { return List().Index(fileName); }
bool GetShapeListEntry(int n, const char** name) { return List().Entry(n, name); }
int ShapeListCount() { return List().Count(); }
void FillShapeListControl(WINDOW list, bool reload) { List().Fill(list, reload); }
const char* DefaultShapeName() { return List().defaultName; }

void SetDefaultShapeName(const char* name) {
  // A null name clears the default.
  std::snprintf(List().defaultName, sizeof List().defaultName, "%s", name ? name : "");
}

void ShapeDisplayName(const char* fileName, char* out, int size) {
  std::snprintf(out, static_cast<size_t>(size), "%s", fileName ? fileName : "");
  // Cuts the name at its last dot, so "a.b.shp" is shown as "a.b".
  if (char* dot = std::strrchr(out, '.')) *dot = '\0';
}

bool ShapeFileDeleteAsk(const char* fileName) { return DeleteShapeFileAsk(fileName, "2D Shape"); }

void ShapeListResetForTests() { List().Reset(); }
