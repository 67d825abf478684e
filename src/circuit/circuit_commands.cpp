#include "circuit/circuit_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "circuit/circuit_fields.h"
#include "circuit/circuit_hooks.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "core/part.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_layout.h"
#include "support/circuit_names.h"
#include "support/part_symbols.h"
#include "toolkit/xvt.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kTypeInput = 45;
constexpr int32_t kTypeOutput = 46;

void SetFolder(DIRECTORY* dir, FolderKind kind) {
  std::snprintf(dir->path, sizeof dir->path, "%s", FolderPath(kind).string().c_str());
}

std::string PathOf(const FILE_SPEC& spec) {
  if (!spec.dir.path[0]) return spec.name;
  return (fs::path(spec.dir.path) / spec.name).string();
}

bool HoldsPins(const Workspace& ws) {
  for (int32_t i = 0; i < ws.partCount && ws.parts; ++i)
    if (ws.parts[i].type == kTypeInput || ws.parts[i].type == kTypeOutput) return true;
  return false;
}

void StopClockFor(WINDOW win, const Workspace& ws) {
  if (ws.running && !ws.paused) StopClock(win);
}

void StartClockFor(WINDOW win, const Workspace& ws) {
  if (ws.running && !ws.paused) StartClock(win);
}

// The writer leaves out a flag that has its default (off for Magnetic and
// Neat Wires) and a scroll origin of 0: a file opened into an empty window
// gets the flags and the view it was written with, not what the window had
// (an emptied or scrolled window would show the circuit elsewhere, even past
// the end of its canvas). Merging leaves absent ones alone.
class FlagsAsWritten {
 public:
  FlagsAsWritten(Workspace* ws, int32_t count) : ws_(count == 0 ? ws : nullptr) {
    if (!ws_) return;
    for (int i = 0; i < kFrameFieldCount; ++i) {
      const FieldRow& row = kFrameFields[i];
      saved_.push_back(FieldGet(row, ws_));
      const bool origin = row.offset == offsetof(Workspace, hScroll) || row.offset == offsetof(Workspace, vScroll);
      if (row.form == FieldForm::Bool || origin) FieldSet(row, ws_, row.defaultValue);
    }
  }
  // A load that failed leaves the window as it was.
  void Restore() {
    if (!ws_) return;
    for (int i = 0; i < kFrameFieldCount; ++i)
      FieldSet(kFrameFields[i], ws_, saved_[static_cast<size_t>(i)]);
  }

 private:
  Workspace* ws_;
  std::vector<double> saved_;
};

// The writer also leaves out a 3D View angle of 0: a file opened into an
// empty window that carries the View's camera gets the angles it was
// written with. A file without the camera, a failed load and a merge leave
// the View's angles as they were.
class CameraAsWritten {
 public:
  CameraAsWritten(Workspace* ws, int32_t count) : on_(ws && count == 0) {
    if (!on_) return;
    View3DState& st = View3DStateGet();
    x_ = st.xAngle;
    y_ = st.yAngle;
    st.xAngle = st.yAngle = 0.0;
  }
  void Done(bool loaded) {
    if (!on_ || (loaded && LastCircuitLoadRead3DView())) return;
    View3DStateGet().xAngle = x_;
    View3DStateGet().yAngle = y_;
  }

 private:
  bool on_;
  double x_ = 0.0, y_ = 0.0;
};

void RebuildPictures(WINDOW win, int32_t first) {
  if (win && CircuitHooksGet().rebuildPartPictures) CircuitHooksGet().rebuildPartPictures(win, first);
}

// A file of the Lessons folder or one of its sub-folders.
bool InLessonsFolder(const DIRECTORY& dir) {
  if (!dir.path[0]) return false;
  std::error_code ec;
  const fs::path lessons = fs::weakly_canonical(FolderPath(FOLDER_LESSONS), ec);
  if (ec || lessons.empty()) return false;
  const fs::path rel = fs::weakly_canonical(fs::path(dir.path), ec).lexically_relative(lessons);
  return !ec && !rel.empty() && *rel.begin() != "..";
}

}  // namespace

bool SaveCircuit(WINDOW win, int16_t saveAs) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return false;
  FILE_SPEC spec = ws->fileSpec;
  // The lesson builder saves lessons; what the user made in or after a
  // lesson is a circuit of the user's own, never written over the lesson.
  const bool building = ws->lesson.lessonBuilding != 0;
  const bool fromLesson = !building && ws->named && (ws->lesson.stepCount > 0 || InLessonsFolder(spec.dir));
  if (!ws->named || building || fromLesson) {
    SetFolder(&spec.dir, building ? FOLDER_LESSONS : FOLDER_CIRCUITS);
    std::snprintf(spec.type, sizeof spec.type, "%s", "cct");
    if (!ws->named || fromLesson) std::snprintf(spec.name, sizeof spec.name, "%s", "circuit");
  }
  // A lesson is never written over "circuit.cct" unasked: its file is chosen.
  if (!ws->named || saveAs || building || fromLesson) {
    StopClockFor(win, *ws);
    FL_STATUS status = xvt_dm_post_file_save(&spec, "Save the circuit.");
    StartClockFor(win, *ws);
    if (status == FL_BAD) {
      xvt_dm_post_message("Bad file - not saved.");
      return false;
    }
    if (status != FL_OK) return false;
  }
  EnsureExtension(spec.name, sizeof spec.name, "cct");
  const std::string path = PathOf(spec);
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  errno = 0;
  if (!WriteCircuitFile(path.c_str(), ws)) {
    const int why = errno;
    const char* reason = why ? std::strerror(why) : "the reason is unknown";
    if (existed)
      xvt_dm_post_error("File '%s' could not be saved (%s); the file on disk was left as it was.", path.c_str(),
                        reason);
    else
      xvt_dm_post_error("File '%s' could not be saved (%s); no file was written.", path.c_str(), reason);
    return false;
  }
  ws->fileSpec = spec;
  ws->named = 1;

  CircuitHooks& hooks = CircuitHooksGet();
  if (HoldsPins(*ws) && hooks.invalidateIntegratedCircuitList)
    hooks.invalidateIntegratedCircuitList(ws->parts, ws->partCount);
  if (hooks.purgeIntegratedCircuit) {
    char relative[300];
    CircuitRelativeName(spec.name, &spec.dir, relative, sizeof relative);
    hooks.purgeIntegratedCircuit(relative);
  }
  if (hooks.setWorkspaceTitle) hooks.setWorkspaceTitle(win);
  return true;
}

bool LoadCircuitDialog(WINDOW win, Part** parts, int32_t* count, int32_t* capacity,
                       int16_t lessonFolder, View2DSettings* views) {
  Workspace* ws = WorkspaceOfWindow(win);
  FILE_SPEC spec{};
  SetFolder(&spec.dir, lessonFolder ? FOLDER_LESSONS : FOLDER_CIRCUITS);
  std::snprintf(spec.type, sizeof spec.type, "%s", "cct");
  FL_STATUS status = xvt_dm_post_file_open(&spec, "Load a circuit.");
  if (status == FL_BAD) {
    xvt_dm_post_error("Bad file - not loaded.");
    return false;
  }
  if (status != FL_OK) return false;
  const int32_t first = *count;
  const std::string path = PathOf(spec);
  FlagsAsWritten flags(ws, first);
  CameraAsWritten camera(ws, first);
  // A lesson is read with its steps, user name and password value.
  if (!OpenCircuitFile(path.c_str(), parts, count, capacity, ws, CIRCUIT_OPEN_CHOSEN, lessonFolder, views,
                       lessonFolder ? 0 : 1, 0)) {
    flags.Restore();
    camera.Done(false);
    return false;
  }
  camera.Done(true);
  if (ws) {
    ws->fileSpec = spec;
    ws->named = 1;
  }
  RebuildPictures(win, first);
  return true;
}

bool LoadCircuitCommand(WINDOW win, Part** parts, int32_t* count, int32_t* capacity,
                        int16_t plain, const char* fileName, View2DSettings* views) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!fileName) return false;
  const fs::path folder = ws ? fs::path(ws->fileSpec.dir.path) : fs::path();
  fs::path path;
  if (!ResolveNameInFolder(folder, fileName, &path)) path = folder / fileName;
  const int32_t first = *count;
  FlagsAsWritten flags(ws, first);
  CameraAsWritten camera(ws, first);
  if (!OpenCircuitFile(path.string().c_str(), parts, count, capacity, ws, CIRCUIT_OPEN_OWN, plain, views,
                       plain ? 1 : 0, 0, folder.c_str())) {
    flags.Restore();
    camera.Done(false);
    return false;
  }
  camera.Done(true);
  if (ws) {
    std::snprintf(ws->fileSpec.name, sizeof ws->fileSpec.name, "%s", fileName);
    ws->named = 1;
  }
  RebuildPictures(win, first);
  return true;
}

void DeleteCircuitDialog() {
  FILE_SPEC spec{};
  SetFolder(&spec.dir, FOLDER_CIRCUITS);
  std::snprintf(spec.type, sizeof spec.type, "%s", "cct");
  FL_STATUS status = xvt_dm_post_file_open(&spec, "Delete a circuit.");
  if (status == FL_BAD) {
    xvt_dm_post_error("Bad file - not deleted.");
    return;
  }
  if (status != FL_OK) return;
  const char* dot = std::strrchr(spec.name, '.');
  if (!dot) {
    xvt_dm_post_error("Bad file name - not deleted.");
    return;
  }
  if (std::strcmp(dot, ".cct") != 0) {
    xvt_dm_post_error("Bad file extension - not deleted.");
    return;
  }
  ASK_RESPONSE answer =
      xvt_dm_post_ask("Cancel", "Delete", nullptr,
                      "Are you sure you want to permanently delete Circuit named \"%s\"", spec.name);
  if (answer != RESP_2) return;
  std::error_code ec;
  if (!fs::remove(PathOf(spec), ec)) xvt_dm_post_error("Error - file not deleted.");
}

void MergeCircuitFile(WINDOW win, const char* fileName) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || !fileName) return;

  // The file is read aside first: a missing or bad file changes nothing.
  Part* loaded = nullptr;
  int32_t loadedCount = 0;
  int32_t loadedCapacity = 0;
  if (!OpenCircuitFile(fileName, &loaded, &loadedCount, &loadedCapacity, ws, CIRCUIT_OPEN_SEARCH, 0, nullptr, 1, 0)) {
    if (loaded) std::free(loaded);
    return;
  }
  // A damaged file that kept no part does not wipe the workspace.
  if (loadedCount == 0 && LastCircuitLoadResult() == LOAD_DAMAGED) {
    std::free(loaded);
    return;
  }

  // What the old parts were, to animate only from the first changed one.
  struct Shape {
    int32_t type;
    int32_t points;
    int32_t x[MAX_POINTS];
    int32_t y[MAX_POINTS];
  };
  std::vector<Shape> old;
  for (int32_t i = 0; i < ws->partCount && ws->parts; ++i) {
    const Part& p = ws->parts[i];
    Shape s{p.type, p.pointCount, {}, {}};
    std::memcpy(s.x, p.x, sizeof s.x);
    std::memcpy(s.y, p.y, sizeof s.y);
    old.push_back(s);
  }
  if (ws->partCount > 0) {
    SelectAllParts(win);
    DeleteSelectedParts(win);
  }

  const int32_t base = ws->partCount;
  if (loadedCount > 0) {
    int cap = ws->capacity;
    SetPartsCapacity(&ws->parts, &cap, base + loadedCount);
    ws->capacity = cap;
    std::memcpy(static_cast<void*>(ws->parts + base), loaded,
                sizeof(Part) * static_cast<size_t>(loadedCount));
    ws->partCount = base + loadedCount;
  }
  std::free(loaded);

  int32_t firstChanged = 0;
  while (firstChanged < static_cast<int32_t>(old.size()) && firstChanged < ws->partCount) {
    const Shape& s = old[static_cast<size_t>(firstChanged)];
    const Part& p = ws->parts[firstChanged];
    bool same = s.type == p.type && s.points == p.pointCount;
    for (int32_t k = 0; same && k < s.points && k < MAX_POINTS; ++k)
      same = s.x[k] == p.x[k] && s.y[k] == p.y[k];
    if (!same) break;
    ++firstChanged;
  }

  std::snprintf(ws->fileSpec.name, sizeof ws->fileSpec.name, "%s", fileName);
  CircuitHooks& hooks = CircuitHooksGet();
  if (hooks.setWorkspaceTitle) hooks.setWorkspaceTitle(win);
  // The file's frame may bring another canvas and origin: the scroll bars
  // follow them.
  ResetScrollAndPixmap(win);
  RebuildPictures(win, 0);
  StartBuildAnimation(win, firstChanged, 1);
}
