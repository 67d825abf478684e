/*
 * Moves and reorders the selected parts of a workspace window. Nudges shift every point of the
 * selected parts. When the workspace's stickyWires flag is set, they also stretch wire ends that
 * touch terminals across the selection's edge. Align and distribute set only point 0 of selected
 * parts that are not lines. Arrange and renumber shift or swap records in the parts array.
 * DoArrangeCommand records undo before dispatching, and NudgeKey records a tagged undo before
 * nudging; the commands that can break connections finish with RebuildCircuit when rebuildPending
 * is set.
 */
#include "core/arrange.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "core/connectivity.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/undo.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "support/sorting.h"
#include "toolkit/xvt_res.h"

namespace {

// Part type codes compared with Part::type. Wires and roads are the line types that align and
// distribute skip, and only wires get sticky-end handling.
constexpr int kWire = 29, kRoad = 63;
constexpr int kDigitalCarTemplate = 59, kDigitalCarIcon = 60, kAnalogCarTemplate = 65,
              kAnalogCarIcon = 66;
// Undo tag of a run of nudges.
constexpr int kNudgeUndoTag = 301;

// For these four types MoveWhole also shifts state[0] and state[1] by the same dx and dy as the
// points.
bool IsCar(int type) {
  return type == kDigitalCarTemplate || type == kDigitalCarIcon || type == kAnalogCarTemplate ||
         type == kAnalogCarIcon;
}

// Inclusive on all four edges, so a terminal centre lying exactly on a pin rectangle's border
// counts as touching.
bool Holds(const RCT& r, PNT p) {
  return p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right;
}

// Clamps pointCount into 0..MAX_POINTS, so the point loops never index past the x and y arrays,
// even for a negative or oversized count.
int Points(const Part& p) { return std::clamp(p.pointCount, 0, MAX_POINTS); }

void MovePoint(Part& p, int k, int dx, int dy) {
  p.x[k] += dx;
  p.y[k] += dy;
}

void MoveWhole(Part& p, int dx, int dy) {
  for (int k = 0; k < Points(p); ++k) MovePoint(p, k, dx, dy);
  if (IsCar(p.type)) {
    p.state[0] += dx;
    p.state[1] += dy;
  }
}

// The wire ends that stretch with the moved selection: ends of wires
// touching a terminal on the other side of the selection's edge.
void MarkStickyEnds(Workspace* ws) {
  // Both flags are first cleared on every part, so non-wires and wires left from an earlier step
  // carry no stale anchors.
  std::span<Part> parts = WorkspaceParts(ws);
  for (Part& p : parts) p.startAnchored = p.endAnchored = 0;
  // Terminal centres of the selected non-wire parts; a wire end touching one of these is tied to
  // the moving selection.
  std::vector<PNT> centres;
  for (const Part& p : parts)
    if (p.selected && p.type != kWire)
      for (int t = 0; t < std::min(p.terminalCount, MAX_TERMINALS); ++t) centres.push_back(TerminalCentre(p, t));
  // With no selected terminals no wire end can be anchored, and every flag stays zero.
  if (centres.empty()) return;
  auto touchesUnselected = [&](const RCT& r) {
    for (const Part& q : parts)
      if (!q.selected)
        for (int t = 0; t < std::min(q.terminalCount, MAX_TERMINALS); ++t)
          if (Holds(r, TerminalCentre(q, t))) return true;
    return false;
  };
  auto touchesSelection = [&](const RCT& r) {
    for (PNT c : centres)
      if (Holds(r, c)) return true;
    return false;
  };
  for (Part& w : parts) {
    if (w.type != kWire) continue;
    // A selected wire's end is anchored when it touches an unselected part's terminal, so that end
    // stays behind. An unselected wire's end is anchored when it touches a selected terminal, so
    // that end follows.
    const bool start = w.selected ? touchesUnselected(w.pinRect[0]) : touchesSelection(w.pinRect[0]);
    const bool end = w.selected ? touchesUnselected(w.pinRect[1]) : touchesSelection(w.pinRect[1]);
    w.startAnchored = start ? 1 : 0;
    w.endAnchored = end ? 1 : 0;
  }
}

// Applies one (dx, dy) step. Example with sticky on: an unselected 3-point wire whose start
// touches a selected gate moves only point 0, so it stretches; with both ends anchored all 3
// points move. A selected 3-point wire whose end is anchored moves points 0 and 1 and leaves point
// 2.
void MoveSelectionBy(Workspace* ws, int dx, int dy) {
  const bool sticky = ws->stickyWires != 0;
  if (sticky) MarkStickyEnds(ws);
  for (Part& p : WorkspaceParts(ws)) {
    const int n = Points(p);
    // A part with no points is skipped entirely, so even a car's state values are left alone.
    if (n == 0) continue;
    if (!p.selected) {
      if (!sticky) continue;
      if (p.startAnchored) MovePoint(p, 0, dx, dy);
      // The n > 1 test keeps a one-point wire's only point from moving twice when both flags are
      // set.
      if (p.endAnchored && n > 1) MovePoint(p, n - 1, dx, dy);
      if (p.startAnchored && p.endAnchored)
        for (int k = 1; k < n - 1; ++k) MovePoint(p, k, dx, dy);
    } else if (!sticky || p.type != kWire) {
      MoveWhole(p, dx, dy);
    } else {
      if (!p.startAnchored) MovePoint(p, 0, dx, dy);
      if (!p.endAnchored && n > 1) MovePoint(p, n - 1, dx, dy);
      if (!(p.startAnchored && p.endAnchored))
        for (int k = 1; k < n - 1; ++k) MovePoint(p, k, dx, dy);
    }
  }
  // Flags are cleared again so no later code sees the anchors from this step.
  if (sticky)
    for (Part& p : WorkspaceParts(ws)) p.startAnchored = p.endAnchored = 0;
}

bool Lines(const Part& p) { return p.type == kWire || p.type == kRoad; }

// Moves the record at from to index to and shifts the records in between by one place to close the
// gap. Example: from=1, to=4 on A B C D E gives A C D E B.
void MoveRecord(Workspace* ws, int from, int to) {
  if (from == to) return;
  Part held = ws->parts[from];
  if (from < to)
    std::memmove(static_cast<void*>(ws->parts + from), ws->parts + from + 1, sizeof(Part) * static_cast<size_t>(to - from));
  else
    std::memmove(static_cast<void*>(ws->parts + to + 1), ws->parts + to, sizeof(Part) * static_cast<size_t>(from - to));
  ws->parts[to] = held;
}

void SwapRecords(Workspace* ws, int a, int b) { std::swap(ws->parts[a], ws->parts[b]); }

// Index of the first selected record, or -1 when nothing is selected; ArrangeParts' front and back
// commands and RenumberPart act on this one record.
int LowestSelected(Workspace* ws) {
  for (int i = 0; i < ws->partCount; ++i)
    if (ws->parts[i].selected) return i;
  return -1;
}

}  // namespace

// Does nothing for a missing workspace, a running circuit, a zero step or an empty selection. It
// passes 0 as the last SetWorkspaceModified argument, where the other commands pass 1, and never
// calls RebuildCircuit.
void NudgeSelection(WINDOW win, int dx, int dy) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || ws->running || (dx == 0 && dy == 0)) return;
  bool any = false;
  for (const Part& p : WorkspaceParts(ws)) any |= p.selected != 0;
  if (!any) return;
  MoveSelectionBy(ws, dx, dy);
  HookRedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 0);
}

bool NudgeKey(WINDOW win, int key) {
  // Rows are indexed by key - 301, each a one-unit (dx, dy) step.
  static constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};
  if (key < 301 || key > 304) return false;
  Workspace* ws = WorkspaceOfWindow(win);
  // Undo is recorded only when NudgeSelection will move something, because the same running and
  // selection conditions guard both.
  if (ws && !ws->running && CountSelectedParts(win) > 0) RecordUndoTagged(win, kNudgeUndoTag);
  NudgeSelection(win, kSteps[key - 301][0], kSteps[key - 301][1]);
  // Any arrow key counts as handled, even when nothing moved.
  return true;
}

// Averages the chosen body edge over selected non-line parts and adds the scroll offset to reach
// canvas coordinates. It then sets point 0 half the body's height or width away from that line.
// Example: tops 100 and 120 with vScroll 30 give 140, and a body 20 high gets y[0] = 150.
void AlignParts(WINDOW win, int command) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || command < CMD_ALIGN_TOPS || command > CMD_ALIGN_RIGHTS) return;
  int64_t sum = 0;
  int n = 0;
  for (const Part& p : WorkspaceParts(ws)) {
    if (!p.selected || Lines(p)) continue;
    const RCT& b = p.bodyRect;
    sum += command == CMD_ALIGN_TOPS      ? b.top
           : command == CMD_ALIGN_BOTTOMS ? b.bottom
           : command == CMD_ALIGN_LEFTS   ? b.left
                                          : b.right;
    ++n;
  }
  // A single part has nothing to align with.
  if (n < 2) return;
  // Bodies lie in window coordinates, points in canvas coordinates.
  const bool vertical = command == CMD_ALIGN_TOPS || command == CMD_ALIGN_BOTTOMS;
  // Integer division truncates, so tops 100 and 101 average to 100.
  const int average = static_cast<int>(sum / n) + (vertical ? ws->vScroll : ws->hScroll);
  for (Part& p : WorkspaceParts(ws)) {
    if (!p.selected || Lines(p)) continue;
    const RCT& b = p.bodyRect;
    switch (command) {
      case CMD_ALIGN_TOPS: p.y[0] = average + (b.bottom - b.top) / 2; break;
      case CMD_ALIGN_BOTTOMS: p.y[0] = average - (b.bottom - b.top) / 2; break;
      case CMD_ALIGN_LEFTS: p.x[0] = average + (b.right - b.left) / 2; break;
      default: p.x[0] = average - (b.right - b.left) / 2; break;
    }
  }
  HookRedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 1);
  // The moved parts may have left the terminals they touched.
  if (ws->rebuildPending) RebuildCircuit(win);
}

// Sorts selected non-line parts by point 0 and spaces them evenly from the lowest to the highest
// coordinate; the two end parts keep their places. Example: x = 10, 50, 100 gives step 45 and
// positions 10, 55, 100.
void DistributeParts(WINDOW win, int command) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || (command != CMD_DISTRIBUTE_HORIZONTALLY && command != CMD_DISTRIBUTE_VERTICALLY)) return;
  const bool horizontal = command == CMD_DISTRIBUTE_HORIZONTALLY;
  int coords[MAX_DISTRIBUTED_PARTS];
  int index[MAX_DISTRIBUTED_PARTS];
  int n = 0;
  int lo = INT_MAX, hi = INT_MIN;
  for (int i = 0; i < ws->partCount; ++i) {
    const Part& p = ws->parts[i];
    if (!p.selected || Lines(p)) continue;
    if (n == MAX_DISTRIBUTED_PARTS) return;  // too many: nothing moves
    coords[n] = horizontal ? p.x[0] : p.y[0];
    index[n] = i;
    lo = std::min(lo, coords[n]);
    hi = std::max(hi, coords[n]);
    ++n;
  }
  // With fewer than three parts only the two ends exist, so nothing would move.
  if (n < 3) return;
  SortWithIndex(coords, index, n);
  // Widened to 64 bits before subtracting, so a span across the whole int range cannot overflow.
  const double step = static_cast<double>(static_cast<int64_t>(hi) - lo) / (n - 1);
  for (int k = 0; k < n; ++k) {
    // Computed in double and truncated, so a fractional step such as 33.5 puts the second part at
    // lo + 33.
    const int v = static_cast<int>(lo + k * step);
    Part& p = ws->parts[index[k]];
    (horizontal ? p.x[0] : p.y[0]) = v;
  }
  HookRedrawWorkspace(win, true, nullptr);
  SetWorkspaceModified(win, 1, 1);
  // The moved parts may have left the terminals they touched.
  if (ws->rebuildPending) RebuildCircuit(win);
}

// Pull to front and push to back move only the lowest-indexed selected record to the end or the
// start. Forward and backward move every selected record one place, after skipping a selected
// block already at that end.
void ArrangeParts(WINDOW win, int command) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return;
  const int first = LowestSelected(ws);
  if (first < 0) return;
  const int count = ws->partCount;
  switch (command) {
    case CMD_PULL_TO_FRONT:
      MoveRecord(ws, first, count - 1);
      break;
    case CMD_PULL_FORWARD: {
      // Skips the selected block already at the top, then walks downward swapping each selected
      // record with the one above. Example: selected at 1 and 2 of 5 records; 2 swaps with 3, then
      // 1 with 2, leaving the selection at 2 and 3.
      int i = count - 1;
      while (i >= 0 && ws->parts[i].selected) --i;
      for (; i >= 0; --i)
        if (ws->parts[i].selected) SwapRecords(ws, i, i + 1);
      break;
    }
    case CMD_PUSH_BACKWARD: {
      // Mirror of pull forward: skips a selected block already at index 0, then walks upward
      // swapping each selected record with the one below.
      int i = 0;
      while (i < count && ws->parts[i].selected) ++i;
      for (; i < count; ++i)
        if (ws->parts[i].selected) SwapRecords(ws, i, i - 1);
      break;
    }
    case CMD_PUSH_TO_BACK:
      MoveRecord(ws, first, 0);
      break;
    default:
      return;
  }
  // Called after every reorder because record indices have changed.
  NotePartLinksChanged();
  SetWorkspaceModified(win, 1, 1);
  if (ws->rebuildPending) RebuildCircuit(win);
}

// Unlike the arrange commands, it calls RebuildCircuit unconditionally after swapping the two
// records.
void RenumberPart(WINDOW win, int index) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || index < 0 || index >= ws->partCount) return;
  const int selected = LowestSelected(ws);
  if (selected < 0) return;
  SwapRecords(ws, selected, index);
  NotePartLinksChanged();
  SetWorkspaceModified(win, 1, 1);
  RebuildCircuit(win);
  if (ws->statusBar) statbar_set_title(ws->statusBar, "Selected part has been renumbered.");
}

// Sorts the command into one of three ranges. Undo is recorded only when something is selected.
// True is returned for any command in range, even when the handler then does nothing, for example
// with fewer than two parts to align.
bool DoArrangeCommand(WINDOW win, int command) {
  const bool align = command >= CMD_ALIGN_TOPS && command <= CMD_ALIGN_RIGHTS;
  const bool distribute = command == CMD_DISTRIBUTE_HORIZONTALLY || command == CMD_DISTRIBUTE_VERTICALLY;
  const bool arrange = command >= CMD_PULL_TO_FRONT && command <= CMD_PUSH_TO_BACK;
  if (!align && !distribute && !arrange) return false;
  if (CountSelectedParts(win) > 0) RecordUndo(win);
  if (align) AlignParts(win, command);
  else if (distribute) DistributeParts(win, command);
  else ArrangeParts(win, command);
  return true;
}
