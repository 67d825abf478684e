/*
 * Copies, cuts, pastes and duplicates workspace parts. Copying writes each selected part as XML
 * text to the clipboard. Pasting reads that text back after the existing parts, drops types that
 * would clash with parts already present, centres the new parts in the visible area and leaves
 * only them selected. Duplicating appends a byte copy of a part, shifted by 10, and loads its
 * interior circuit again. The command functions record undo first, then redraw and mark the
 * workspace modified; paste also stops a running clock around the read.
 */
#include "core/clipboard.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "circuit/circuit_hooks.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_scan.h"
#include "circuit/circuit_writer.h"
#include "circuit/xml.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/run_control.h"
#include "core/undo.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kIcInput = 45, kIcOutput = 46, kIntegratedCircuit = 47;
constexpr int kDigitalCarTemplate = 59, kDigitalCarIcon = 60, kSignalLightTemplate = 61,
              kAnalogCarTemplate = 65, kAnalogCarIcon = 66, kGateTemplate = 77;
// A workspace keeps at most 31 Input and Output parts: an integrated circuit
// made of it must fit its 33 terminals.
constexpr int kMaxPinParts = 32;

bool IsTemplate(int type) {
  return type == kDigitalCarTemplate || type == kSignalLightTemplate || type == kGateTemplate ||
         type == kAnalogCarTemplate;
}

bool IsCar(int type) {
  return type == kDigitalCarTemplate || type == kDigitalCarIcon || type == kAnalogCarTemplate ||
         type == kAnalogCarIcon;
}

void MovePart(Part& p, int dx, int dy) {
  // Clamping keeps the loop inside the point arrays when pointCount is out of range.
  const int n = std::clamp(p.pointCount, 0, MAX_POINTS);
  for (int k = 0; k < n; ++k) {
    p.x[k] += dx;
    p.y[k] += dy;
  }
  // The cars keep their canvas position in their first two state doubles.
  if (IsCar(p.type)) {
    p.state[0] += dx;
    p.state[1] += dy;
  }
}

// Runs each part's class Layout hook, where the class has one, from index first to the end.
void LayoutFrom(WINDOW win, Workspace* ws, int first) {
  for (int i = first; i < ws->partCount; ++i)
    if (auto layout = PartClassOf(ws->parts[i].type).Layout) layout(win, i);
}

bool ClockRunning(const Workspace* ws) { return ws && ws->running && !ws->paused; }

}  // namespace

void CopySelection(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  // The first pass calls the writer with no buffer and sums what it returns; the extra 1 holds the
  // terminating null, so an empty selection still puts an empty string.
  int64_t size = 1;
  for (int i = 0; i < ws->partCount; ++i)
    if (ws->parts[i].selected) size += WritePartXml(nullptr, nullptr, 0, ws->parts, i);
  xvt_cb_open(true);
  // A size of INT32_MAX or more gets no buffer and reports the allocation error.
  char* data = size < INT32_MAX ? xvt_cb_alloc(static_cast<size_t>(size)) : nullptr;
  if (!data) {
    xvt_dm_post_error("Can't allocate clipboard memory.");
    xvt_cb_close();
    return;
  }
  data[0] = '\0';
  int32_t used = 0;
  const int32_t total = static_cast<int32_t>(size);
  // Each part is written at the end of the text so far: the writer appends
  // after the text it finds, and this keeps it from scanning all of it.
  for (int i = 0; i < ws->partCount && used < total - 1; ++i)
    if (ws->parts[i].selected) used += WritePartXml(nullptr, data + used, total - used, ws->parts, i);
  if (!xvt_cb_put_data(CB_TEXT, nullptr, static_cast<size_t>(size), data))
    xvt_dm_post_error("Error putting data into clipboard.");
  xvt_cb_free_data();
  xvt_cb_close();
}

// Adds a type once; duplicates are ignored, and types beyond MAX_PASTE_SKIP_TYPES are dropped
// silently.
void AddSkipType(int type, int* list, int* n) {
  for (int k = 0; k < *n; ++k)
    if (list[k] == type) return;
  if (*n < MAX_PASTE_SKIP_TYPES) list[(*n)++] = type;
}

// Collects the types the reader must drop, given the parts already present. An integrated circuit
// excludes IC inputs and outputs, either of those excludes the integrated circuit, and any
// template excludes all four templates.
int PasteSkipTypes(const Part* parts, int count, int list[MAX_PASTE_SKIP_TYPES]) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const int type = parts[i].type;
    if (type == kIntegratedCircuit) {
      AddSkipType(kIcInput, list, &n);
      AddSkipType(kIcOutput, list, &n);
    } else if (type == kIcInput || type == kIcOutput) {
      AddSkipType(kIntegratedCircuit, list, &n);
    } else if (IsTemplate(type)) {
      // A workspace holds one template.
      for (int t : {kDigitalCarTemplate, kSignalLightTemplate, kGateTemplate, kAnalogCarTemplate})
        AddSkipType(t, list, &n);
    }
  }
  return n;
}

void PasteParts(WINDOW win, Part** parts, int32_t* count, int32_t* capacity) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || !parts || !count || !capacity) return;
  xvt_cb_open(false);
  if (!xvt_cb_has_format(CB_TEXT, nullptr)) {
    xvt_cb_close();
    return;
  }
  size_t size = 0;
  char* text = xvt_cb_get_data(CB_TEXT, nullptr, &size);
  if (!text || size > static_cast<size_t>(INT32_MAX)) {
    xvt_cb_close();
    return;
  }
  int skip[MAX_PASTE_SKIP_TYPES];
  const int skipCount = PasteSkipTypes(*parts, *count, skip);
  int32_t skipTypes[MAX_PASTE_SKIP_TYPES];
  for (int k = 0; k < skipCount; ++k) skipTypes[k] = skip[k];

  // The text length stops at the first null within the clipboard size.
  XmlSource src = XmlSourceOfBuffer(text, static_cast<int32_t>(strnlen(text, size)));
  int32_t read = 0;
  // Each pasted part loads its inner circuit alone: an error they share
  // (a missing file) is shown once.
  xvt_dm_burst_begin();
  // Calls the reader until it returns true; new parts go after *count and are counted in read, not
  // in *count.
  while (!ReadCircuitElements(&src, parts, count, capacity, &read, nullptr, skipTypes, skipCount,
                              nullptr, nullptr)) {
  }
  xvt_dm_burst_end(true);
  // The reader leaves *count unchanged, so this is the index of the first pasted part.
  const int32_t first = *count;
  if (src.damage) {
    // Text that only partly reads as parts pastes nothing.
    FreeLoadedInteriors(*parts + first, read);
    SetPartsCapacity(parts, capacity, first);
    xvt_cb_close();
    // A damaged text with no part read fails silently.
    if (read > 0) xvt_dm_post_error("The clipboard text could not be read as parts: %s.", src.damage);
    return;
  }
  SetPartsCapacity(parts, capacity, first + read);
  *count = first + read;
  // Only the links of the pasted parts, from first on, are checked.
  ValidatePartLinks(*parts, *count, first);
  NotePartLinksChanged();
  if (read > 0) {
    if (auto rebuildPictures = CircuitHooksGet().rebuildPartPictures) rebuildPictures(win, first);
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (int i = first; i < *count; ++i) {
      minX = std::min(minX, (*parts)[i].x[0]);
      maxX = std::max(maxX, (*parts)[i].x[0]);
      minY = std::min(minY, (*parts)[i].y[0]);
      maxY = std::max(maxY, (*parts)[i].y[0]);
    }
    // This centres the pasted parts' first points in the view. For example, with an 800-wide
    // client, hScroll 0 and x[0] values from 100 to 300: dx = 400 + 0 - 200 = 200, so the parts
    // span 300 to 500.
    const int dx = ws->clientWidth / 2 + ws->hScroll - (minX + maxX) / 2;
    const int dy = ws->clientHeight / 2 + ws->vScroll - (minY + maxY) / 2;
    for (int i = first; i < *count; ++i) MovePart((*parts)[i], dx, dy);
    // Old parts lose selection and anchors, so later commands act only on the pasted parts.
    for (int i = 0; i < first; ++i) {
      Part& p = (*parts)[i];
      p.selected = p.startAnchored = p.endAnchored = 0;
    }
    for (int i = first; i < *count; ++i) (*parts)[i].selected = 1;
  }
  xvt_cb_close();
  // Terminal rectangles of the new parts before the links are made.
  LayoutFrom(win, ws, first);
  HookRedrawWorkspace(win, true, nullptr);
  RebuildCircuit(win);
}

bool DuplicatePart(WINDOW win, int part) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || part < 0 || part >= ws->partCount) return false;
  // The copy goes at the end, and partCount rises only once its subcircuit has loaded.
  const int index = ws->partCount;
  SetPartsCapacity(&ws->parts, &ws->capacity, index + 1);
  std::memcpy(static_cast<void*>(&ws->parts[index]), &ws->parts[part], sizeof(Part));
  // The reference is taken after SetPartsCapacity, which can replace the array.
  Part& copy = ws->parts[index];
  // All MAX_POINTS points shift, not just pointCount of them.
  for (int k = 0; k < MAX_POINTS; ++k) {
    copy.x[k] += 10;
    copy.y[k] += 10;
  }
  if (IsCar(copy.type)) {
    copy.state[0] += 10;
    copy.state[1] += 10;
  }
  // The copy owns nothing of its source: its run-time area starts empty and
  // an interior circuit is loaded again from its file.
  if (!LoadPartSubcircuit(ws->parts, index, 1)) {
    // The failed copy's interior is freed through a local copy of the record. Shrinking the
    // capacity back to index drops the copy.
    Part holder = ws->parts[index];
    if (holder.interior) FreePartResources(&holder, 0);
    SetPartsCapacity(&ws->parts, &ws->capacity, index);
    NotePartLinksChanged();
    return false;
  }
  ws->partCount = index + 1;
  NotePartLinksChanged();
  if (auto rebuildPictures = CircuitHooksGet().rebuildPartPictures) rebuildPictures(win, index);
  // Only the source is deselected. In DuplicateSelection, later selected parts still get copied.
  ws->parts[part].selected = 0;
  ws->parts[index].selected = 1;
  LayoutFrom(win, ws, index);
  return true;
}

void DuplicateSelection(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  int pinParts = 0;
  for (const Part& p : WorkspaceParts(ws))
    if (p.type == kIcInput || p.type == kIcOutput) ++pinParts;
  // Copies land past this count and are selected, so the loop never duplicates them again.
  const int existing = ws->partCount;
  for (int i = 0; i < existing; ++i) {
    if (!ws->parts[i].selected) continue;
    const int type = ws->parts[i].type;
    if (type == kIcInput || type == kIcOutput) {
      // The limit keeps at most 31 pin parts. With 30 present, 30 + 2 = 32 passes and the count
      // becomes 31; the next one gives 33 > 32 and is skipped.
      if (pinParts + 2 > kMaxPinParts) continue;
      ++pinParts;
    }
    // Templates are never duplicated, because a workspace holds one.
    if (IsTemplate(type)) continue;
    DuplicatePart(win, i);
  }
}

void CopyCommand(WINDOW win) {
  CopySelection(win);
  HookLeavePlacingMode(win);
}

void CutSelection(WINDOW win) {
  // The undo snapshot comes before the deletion. The redraw and modified mark happen only when
  // DeleteSelectedParts reports a change.
  RecordUndo(win);
  HookLeavePlacingMode(win);
  CopySelection(win);
  if (DeleteSelectedParts(win)) {
    HookRedrawWorkspace(win, true, nullptr);
    SetWorkspaceModified(win, 1, 1);
  }
}

void PasteClipboard(WINDOW win) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  RecordUndo(win);
  HookLeavePlacingMode(win);
  // The clock is checked again after the paste before StartClock is called.
  const bool clock = ClockRunning(ws);
  if (clock) StopClock(win);
  PasteParts(win, &ws->parts, &ws->partCount, &ws->capacity);
  HookRedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 1);
  if (clock && ClockRunning(ws)) StartClock(win);
}

void DuplicateCommand(WINDOW win) {
  RecordUndo(win);
  DuplicateSelection(win);
  HookRedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 1);
}

void DuplicatePopupCommand(WINDOW win, int part) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || part < 0 || part >= ws->partCount) return;
  RecordUndo(win);
  // A popup on a selected part duplicates the whole selection. On an unselected part, the
  // selection is cleared and only that part is copied.
  if (ws->parts[part].selected) {
    DuplicateSelection(win);
  } else {
    ClearSelection(win);
    DuplicatePart(win, part);
  }
  HookRedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 1);
}
