// The DXF reader and the list of the Shapes folder's drawings. A read keeps
// all its state in one reader record, so nothing carries over from one
// entity or one file to the next.
#include "view3d/dxf_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "support/text_utils.h"
#include "view2d/shape_list.h"

namespace {

// Reads DXF text into a DxfModel of vertices and faces, and keeps a lazily loaded,
// case-insensitively sorted list of the shape folder's .dxf files. Reader walks the text as pairs
// of lines, a group code and then its value, and keeps the first error together with its line
// number. DxfReadText skips groups until it reaches an ENTITIES section, gathers coordinate,
// colour and name groups into an Entity, and hands each finished entity to Builder. Builder turns
// 3DFACE entities and POLYLINE…VERTEX…SEQEND runs into faces with unit normals, and any error
// empties the model. GetDxfModel reads each listed file at most once and remembers failures, so a
// bad file is not read again.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Unlike Trim, this also treats CR and LF as blank, because it is applied to the whole remaining
// text.
bool AllBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// Clips text for error messages: a 50-character value shows its first 40 characters followed by
// "...".
std::string Shown(std::string_view s) {
  constexpr size_t kMost = 40;
  std::string out(s.substr(0, kMost));
  if (s.size() > kMost) out += "...";
  return out;
}

// text is only viewed, not owned, so it must outlive the reader; value also views into it.
struct Reader {
  std::string_view text;
  size_t pos = 0;
  int line = 0;  // number of the last line read, from 1
  // Holds only the first failure, because Fail never overwrites it.
  std::string error;

  int code = 0;
  std::string_view value;

  // The next line without its end (LF, CR LF or CR); false at the end.
  bool NextLine(std::string_view* out) {
    if (pos >= text.size()) return false;
    size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    *out = text.substr(pos, end - pos);
    // For "a\r\nb", end stops at the CR, the next step passes the CR, the following step passes
    // the LF, and the next line starts at b. A lone LF is passed only by the final step, and a
    // lone CR only by the first.
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    if (end < text.size() && text[end] == '\n') ++pos;
    ++line;
    // The line counter has already advanced, so the error names the over-long line itself.
    if (out->size() > DXF_MAX_LINE) {
      Fail("the line is longer than " + std::to_string(DXF_MAX_LINE) + " characters");
      return false;
    }
    return true;
  }

  // Always returns false so callers can write return Fail(...).
  bool Fail(const std::string& why) {
    if (error.empty()) error = "line " + std::to_string(line) + ": " + why;
    return false;
  }

  // One group: its code line and its value line. False at the end of the
  // text (blank lines only are an end too) or on damage (error set).
  bool Group() {
    std::string_view codeLine;
    if (!NextLine(&codeLine)) return false;
    const std::string_view t = Trim(codeLine);
    // A blank code line followed only by blank text counts as a clean end, so trailing blank lines
    // are not treated as damage.
    if (t.empty() && AllBlank(text.substr(pos))) return false;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, code);
    // The whole trimmed line must be the number: "10x", an empty line or an out-of-range value all
    // fail.
    if (t.empty() || ec != std::errc() || p != end) return Fail("the group code \"" + Shown(t) + "\" is not a number");
    if (!NextLine(&value)) {
      // NextLine may already have failed with the long-line error, which must be kept.
      if (error.empty()) Fail("the group code " + std::to_string(code) + " has no value line");
      return false;
    }
    return true;
  }

  bool Float(float* out) {
    // Copied into a string because strtof needs a terminated buffer, and value is a view.
    const std::string v(Trim(value));
    char* end = nullptr;
    const float f = std::strtof(v.c_str(), &end);
    // Rejects empty text, trailing characters and non-finite results; for example "1e999"
    // overflows to infinity and is refused.
    if (v.empty() || *end != '\0' || !std::isfinite(f))
      return Fail("the value \"" + Shown(v) + "\" of group " + std::to_string(code) + " is not a number");
    *out = f;
    return true;
  }

  bool Int(int* out) {
    const std::string_view v = Trim(value);
    const char* end = v.data() + v.size();
    auto [p, ec] = std::from_chars(v.data(), end, *out);
    if (v.empty() || ec != std::errc() || p != end)
      return Fail("the value \"" + Shown(v) + "\" of group " + std::to_string(code) + " is not a whole number");
    return true;
  }
};

// What the entity being read holds, cleared at each entity.
struct Entity {
  std::string name;
  // With no group 62, the colour stays 7, which DxfColorIndexToRgb maps to (1,1,1).
  int color = 7;
  // Corner k is filled by groups 10+k, 20+k and 30+k; corners that are never read stay 0.
  float x[4]{}, y[4]{}, z[4]{};
};

struct Builder {
  DxfModel* model = nullptr;
  Reader* reader = nullptr;
  bool inPolyline = false;
  std::vector<DxfVertex> polyline;  // the open polyline's corners

  // Counts vertices already in the model, plus the pending polyline corners, plus more, against
  // DXF_MAX_VERTICES.
  bool Room(size_t more) {
    if (model->vertices.size() + polyline.size() + more <= DXF_MAX_VERTICES) return true;
    return reader->Fail("the drawing holds more than " + std::to_string(DXF_MAX_VERTICES) + " vertices");
  }

  // Requires n ≥ 3. The normal is (p0−p1)×(p2−p1) normalised: p0=(1,0,0), p1=0 and p2=(0,1,0) give
  // (0,0,1). Collinear corners give length 0, which leaves the normal at DxfFace's default.
  void AddFace(const DxfVertex* corners, size_t n, int color) {
    DxfFace f;
    f.firstVertex = static_cast<uint32_t>(model->vertices.size());
    f.vertexCount = static_cast<uint32_t>(n);
    model->vertices.insert(model->vertices.end(), corners, corners + n);
    const DxfVertex &p0 = corners[0], &p1 = corners[1], &p2 = corners[2];
    const float a[3] = {p0.x - p1.x, p0.y - p1.y, p0.z - p1.z};
    const float b[3] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const float c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (len != 0.0f && std::isfinite(len))
      for (int k = 0; k < 3; ++k) f.normal[k] = c[k] / len;
    DxfColorIndexToRgb(color, &f.color[0], &f.color[1], &f.color[2]);
    f.color[3] = 1.0f;
    model->faces.push_back(f);
  }

  // The entity just read becomes vertices and a face; false on damage.
  bool Add(const Entity& e) {
    const std::string_view name = Trim(e.name);
    if (name == "POLYLINE") {
      inPolyline = true;  // an earlier polyline never ended is dropped
      polyline.clear();
    } else if (name == "VERTEX") {
      if (!inPolyline) return true;
      if (!Room(1)) return false;
      // Only a VERTEX's first corner (groups 10, 20, 30) is used.
      polyline.push_back({e.x[0], e.y[0], e.z[0]});
    } else if (name == "SEQEND") {
      if (!inPolyline) return true;
      // Fewer than three corners span no face.
      if (polyline.size() >= 3) AddFace(polyline.data(), polyline.size(), e.color);
      polyline.clear();
      inPolyline = false;
    } else if (name == "3DFACE") {
      // Repeated corners are dropped, so corners A, B, C, C give a triangle; fewer than three
      // distinct corners add nothing and are not an error.
      DxfVertex distinct[4];
      size_t n = 0;
      for (int k = 0; k < 4; ++k) {
        const DxfVertex v{e.x[k], e.y[k], e.z[k]};
        const bool repeat = std::any_of(distinct, distinct + n,
                                        [&](const DxfVertex& d) { return d.x == v.x && d.y == v.y && d.z == v.z; });
        if (!repeat) distinct[n++] = v;
      }
      if (n < 3) return true;
      if (!Room(n)) return false;
      AddFace(distinct, n, e.color);
    }
    return true;
  }
};

}  // namespace

// Indexes outside 0..9 use row 7, so 256 gives (1,1,1).
void DxfColorIndexToRgb(int index, float* red, float* green, float* blue) {
  static const float kTable[10][3] = {{0.75f, 0.75f, 0.75f}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},         {0, 1, 1},
                                      {0, 0, 1},             {1, 0, 1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, {0.75f, 0.75f, 0.75f}};
  const float* c = index >= 0 && index < 10 ? kTable[index] : kTable[7];
  *red = c[0], *green = c[1], *blue = c[2];
}

bool DxfReadText(std::string_view text, DxfModel* model, std::string* error) {
  model->vertices.clear();
  model->faces.clear();
  Reader r;
  r.text = text;
  Builder b;
  b.model = model;
  b.reader = &r;
  // The loop alternates between skipping to an ENTITIES section (searching) and reading its
  // entities.
  bool searching = true;
  for (bool done = false; !done;) {
    if (searching) {
      if (!r.Group()) break;
      if (r.code != 0) continue;
      const std::string_view v = Trim(r.value);
      if (v == "EOF") break;
      if (v != "SECTION") continue;
      if (!r.Group()) break;
      // The group after SECTION must be code 2 with ENTITIES; any other section is skipped.
      searching = !(r.code == 2 && Trim(r.value) == "ENTITIES");
      continue;
    }
    // Groups until the section ends; the entity being read when the text
    // ends is dropped.
    Entity e;
    while (!done) {
      if (!r.Group()) {
        done = true;
      } else if (r.code >= 10 && r.code <= 13) {
        done = !r.Float(&e.x[r.code - 10]);
      } else if (r.code >= 20 && r.code <= 23) {
        done = !r.Float(&e.y[r.code - 20]);
      } else if (r.code >= 30 && r.code <= 33) {
        done = !r.Float(&e.z[r.code - 30]);
      } else if (r.code == 62) {
        done = !r.Int(&e.color);
      } else if (r.code == 0) {
        const std::string_view v = Trim(r.value);
        // The entity that code 0 ends is added first; EOF then stops the read.
        done = !b.Add(e) || v == "EOF";
        if (v == "ENDSEC") {
          searching = true;
          break;
        }
        // The next entity is named by this code-0 value, with all other fields reset.
        e = Entity{std::string(v)};
      }
    }
  }
  // Any error discards the partial model.
  if (!r.error.empty()) {
    model->vertices.clear();
    model->faces.clear();
    if (error) *error = r.error;
    return false;
  }
  return true;
}

int ReadDxfFile(DxfModel* model, std::string* error) {
  FILE* in = ShapeFileOpen(model->fileName);
  if (!in) return DXF_NOT_OPENED;
  // Closes the file on every return path.
  struct Closer {
    FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{in};
  // -1 when seeking to the end fails.
  const off_t size = fseeko(in, 0, SEEK_END) == 0 ? ftello(in) : -1;
  if (size < 0 || static_cast<uint64_t>(size) > DXF_MAX_FILE_BYTES) {
    if (error) *error = "the file is larger than " + std::to_string(DXF_MAX_FILE_BYTES >> 20) + " MB";
    return DXF_DAMAGED;
  }
  std::string text(static_cast<size_t>(size), '\0');
  // A failed seek or short read counts as not opened, not damaged, so GetDxfModel posts no message
  // for it.
  if (fseeko(in, 0, SEEK_SET) != 0 || std::fread(text.data(), 1, text.size(), in) != text.size())
    return DXF_NOT_OPENED;
  return DxfReadText(text, model, error) ? DXF_READ : DXF_DAMAGED;
}

// ---------------------------------------------------------------------------
// The list

namespace {

// Models are held by unique_ptr so the addresses GetDxfModel returns stay fixed while the vector
// grows or is sorted.
struct DxfList {
  std::vector<std::unique_ptr<DxfModel>> entries;
  bool loaded = false;
  char lastName[DXF_NAME_SIZE] = {};
  int reads = 0;
};

DxfList& List() {
  static DxfList list;
  return list;
}

}  // namespace

void LoadDxfModelList() {
  DxfList& l = List();
  // The folder is listed once; later files appear only after DxfModelListResetForTests.
  if (l.loaded) return;
  for (const std::string& name : ShapeFolderNames(".dxf")) {
    // Names that would not fit in fileName are skipped rather than cut short.
    if (name.size() >= DXF_NAME_SIZE) continue;
    auto m = std::make_unique<DxfModel>();
    std::snprintf(m->fileName, sizeof m->fileName, "%s", name.c_str());
    // Takes the first name in folder order, before the sort.
    if (!l.lastName[0]) std::snprintf(l.lastName, sizeof l.lastName, "%s", name.c_str());
    l.entries.push_back(std::move(m));
  }
  // stable_sort keeps folder order among names that differ only in case.
  std::stable_sort(l.entries.begin(), l.entries.end(),
                   [](const auto& a, const auto& b) { return CompareNoCase(a->fileName, b->fileName) < 0; });
  l.loaded = true;
}

// Linear, case-sensitive match returning the first hit, unlike the case-insensitive sort.
int GetDxfListIndex(const char* fileName) {
  if (!fileName) return -1;
  const DxfList& l = List();
  for (size_t k = 0; k < l.entries.size(); ++k)
    if (std::strcmp(l.entries[k]->fileName, fileName) == 0) return static_cast<int>(k);
  return -1;
}

const DxfModel* GetDxfModel(const char* fileName) {
  LoadDxfModelList();
  const int i = GetDxfListIndex(fileName);
  if (i < 0) return nullptr;
  DxfList& l = List();
  DxfModel& m = *l.entries[static_cast<size_t>(i)];
  if (m.failed) return nullptr;
  if (!m.loaded) {
    std::string why;
    // Counted before reading, so failed reads are included.
    l.reads += 1;
    const int read = ReadDxfFile(&m, &why);
    if (read != DXF_READ) {
      m.failed = true;
      // Both outcomes mark the model failed, but only damage posts a message.
      if (read == DXF_DAMAGED) xvt_dm_post_error("The drawing \"%s\" is damaged and is not shown: %s.", m.fileName, why.c_str());
      return nullptr;
    }
    m.loaded = true;
  }
  return &m;
}

// Does not load the list, and leaves *name untouched when n is out of range.
bool GetDxfListEntry(int n, const char** name) {
  const DxfList& l = List();
  if (n < 0 || n >= static_cast<int>(l.entries.size())) return false;
  *name = l.entries[static_cast<size_t>(n)]->fileName;
  return true;
}

int DxfListCount() { return static_cast<int>(List().entries.size()); }

void FillDxfListControl(WINDOW list) {
  LoadDxfModelList();
  std::vector<const char*> names;
  for (const auto& e : List().entries) names.push_back(e->fileName);
  FillShapeNameControl(list, names);
}

const char* LastDxfFileName() { return List().lastName; }
void SetLastDxfFileName(const char* name) {
  // A null name clears it; longer names are cut to DXF_NAME_SIZE−1 characters.
  std::snprintf(List().lastName, sizeof List().lastName, "%s", name ? name : "");
}
int DxfFilesRead() { return List().reads; }

// Restores entries, loaded, lastName and reads to their initial state, so the next request lists
// the folder again.
void DxfModelListResetForTests() { List() = DxfList{}; }
