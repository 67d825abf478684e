/*
 * Handles the mouse in a workspace window. Press, motion and release drive selection, part
 * placing, dragging of parts and wire points, rubber-band selection and the right-click popups,
 * while run-mode presses go to the part class or a service hook. The Workspace holds the gesture
 * state (mouseMode, heldPart, heldPoint, dragReference, mouseDownPoint, rubberBand), plus a few
 * file-level sound flags. Press picks the mode and the held part, Motion acts on that mode, and
 * Release ends it and rebuilds the circuit when a rebuild is pending. A heldPoint below 100 is a
 * point index; 100 or more means a segment was hit, and heldPoint - 99 is the index of the bend
 * point inserted there.
 */
#include "core/workspace_mouse.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/parts_array.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/wire.h"
#include "core/undo.h"
#include "core/workspace.h"
#include "core/workspace_commands.h"
#include "core/workspace_draw.h"
#include "core/workspace_hittest.h"
#include "core/workspace_layout.h"
#include "core/workspace_menus.h"
#include "core/workspace_palette.h"
#include "core/workspace_status.h"
#include "core/workspace_window.h"
#include "toolkit/xvt.h"

namespace {

// Type codes compared with Part::type. Roads share the wire paths for popups, bend points and
// corner removal, and information parts show their text on a plain click.
constexpr int kRoad = 63;
constexpr int kInformation = 79;
// Last state per axis for neatening (0 reset, 1 aligned, 2 free) and for the magnet (0 reset, 1
// snapped, 2 free). A sound plays only on a change away from 1 or 2, so the first change after
// ClearMouseGestureFlags is silent.
short g_neatH = 0, g_neatV = 0, g_magnet = 0;
// Where the last right-click on a wire or road fell; MousePopupPoint hands it to that popup's
// commands.
PNT g_popupPoint;
// A press on a wire's segment recorded its undo step before it added the
// bend point; a release with no motion between takes that step back.
bool g_bendRecordedAtPress = false;

Workspace* Ws(WINDOW win) { return WorkspaceOfWindow(win); }

bool IsWireOrRoad(int type) { return type == WIRE_TYPE || type == kRoad; }
bool IsCar(int type) { return type == 59 || type == 60 || type == 65 || type == 66; }
// Clamped to 0..MAX_POINTS, so a bad pointCount cannot index past x and y.
int Points(const Part& p) { return std::clamp(p.pointCount, 0, MAX_POINTS); }

// Only inside a lesson with an instruction window are parts locked: those below firstUnlockedPart.
// A negative index is never locked.
bool Locked(const Workspace& ws, int i) {
  return ws.lesson.instructionWindow && i >= 0 && i < ws.lesson.firstUnlockedPart;
}

// First index that band selection may touch: 0 outside a lesson, otherwise firstUnlockedPart
// clamped to 0..partCount.
int FirstUnlocked(const Workspace& ws) {
  return ws.lesson.instructionWindow ? std::clamp(ws.lesson.firstUnlockedPart, 0, ws.partCount) : 0;
}

void MovePoint(Part& p, int k, int dx, int dy) {
  p.x[k] += dx;
  p.y[k] += dy;
}

// For car types, state[0] and state[1] are shifted by the same offset as the points.
void MoveAll(Part& p, int dx, int dy) {
  for (int k = 0; k < Points(p); ++k) MovePoint(p, k, dx, dy);
  if (IsCar(p.type)) {
    p.state[0] += dx;
    p.state[1] += dy;
  }
}

// XOR with a hollow brush, so drawing the same rectangle twice erases it. Motion draws the old
// band and then the new one on this basis.
void DrawBand(WINDOW win, const RCT& band) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.mode = M_XOR;
  ct.brush.pat = PAT_HOLLOW;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_rect(win, &band);
  SetDefaultTools(win, false);
}

void Redraw(WINDOW win) { RedrawWorkspace(win, true, nullptr); }

// The magnet step of dragging and placing.
void MagnetMove(WINDOW win, Workspace& ws, PNT where, short shift) {
  // Only a non-wire part, or a wire's first or last point, can snap. where + dragReference is the
  // canvas spot for the held reference point; after a snap it is turned back into a pointer
  // position, and MoveSelection gets snapped=1 so it skips neatening.
  bool snapped = false;
  if (ws.magnetics && ws.heldPart >= 0 && ws.heldPart < ws.partCount) {
    const Part& held = ws.parts[ws.heldPart];
    const bool wire = held.type == WIRE_TYPE;
    if (!wire || ws.heldPoint == 0 || ws.heldPoint == Points(held) - 1) {
      PNT p{where.v + ws.dragReference.v, where.h + ws.dragReference.h};
      if (MagneticSnap(win, &p)) {
        MoveSelection(win, PNT{p.v - ws.dragReference.v, p.h - ws.dragReference.h}, 1, shift);
        // PlugIn plays only on a change from free (2) to snapped; Unplug plays only on a change
        // from snapped (1) to free.
        if (g_magnet == 2) PlayMouseSound(win, "PlugIn.wav");
        g_magnet = 1;
        snapped = true;
      }
    }
  }
  if (!snapped) {
    MoveSelection(win, where, 0, shift);
    if (g_magnet == 1) PlayMouseSound(win, "Unplug.wav");
    g_magnet = 2;
  }
}

// A set RunModeMouseDown hook takes every such press. Without one, only hit code 1 on an
// interactive class that has a Mouse handler is handled. The return value tells Press whether the
// press was consumed.
bool RunModeMouseDown(WINDOW win, EVENT* ev, int part, int code) {
  if (auto hook = WorkspaceServicesGet().RunModeMouseDown) return hook(win, ev, part, code);
  Workspace* ws = Ws(win);
  if (!ws || part < 0 || part >= ws->partCount || code != 1) return false;
  const PartClass& c = PartClassOf(ws->parts[part].type);
  if (!c.Interactive || !c.Mouse) return false;
  c.Mouse(win, part, ev->v.mouse.where);
  return true;
}

void Press(WINDOW win, Workspace& ws, EVENT* ev) {
  const PNT where = ev->v.mouse.where;
  const bool right = ev->v.mouse.button == 1;
  ClearMouseGestureFlags();
  if (ws.buildAnimationActive) EndBuildAnimation(win);
  // A second press while a button is already down is ignored.
  if (ws.mouseButtonDown) return;
  const bool placing = ws.mouseMode == MOUSE_PLACING;
  // When not running and not placing, a right-click opens the popup of the part hit, or the
  // background popup (2) on empty space. A right-click while placing falls through and adds a bend
  // to the wire being placed. While running, every right-click opens the background popup with no
  // part.
  if (!ws.running) {
    if (right && !placing) {
      int part = -1, at = 0;
      HitTestParts(win, where, &part, &at);
      ws.popupPart = part;
      if (part >= 0 && IsWireOrRoad(ws.parts[part].type)) g_popupPoint = where;
      // popupPart is already set, but a locked lesson part gets no popup.
      if (ws.lesson.instructionWindow && part < ws.lesson.firstUnlockedPart) return;
      ShowPartPopup(win, part >= 0 ? PopupIndexForType(ws.parts[part].type) : 2, where);
      return;
    }
  } else if (right) {
    ws.popupPart = -1;
    ShowPartPopup(win, 2, where);
    return;
  }
  ws.mouseButtonDown = 1;
  ws.mouseDownPoint = where;
  if (placing && !ws.placingShown) {
    // No motion showed the part yet (an entry chosen by keys, or a pointer
    // resting where the menu closed): it comes to the press point, and the
    // press drops it there, running or not, as after a move.
    xvt_win_set_cursor(win, CURSOR_ARROW);
    ws.placingShown = 1;
    MoveSelection(win, where, 0, 0);
    DrawSelectionOutlines(win);
  }
  // A press on a non-wire terminal with nothing held starts a wire there. TOOL_WIRE adds it as the
  // last part, and its point 1 goes to the terminal centre plus scroll, which turns window
  // coordinates into canvas ones.
  int tx = 0, ty = 0;
  if (ws.heldPart < 0 && !ws.running && FindTerminalAtPoint(win, where, &tx, &ty)) {
    DoCommand(win, TOOL_WIRE, 0);
    if (ws.partCount > 0 && ws.parts[ws.partCount - 1].type == WIRE_TYPE) {
      Part& w = ws.parts[ws.partCount - 1];
      w.x[1] = tx + ws.hScroll;
      w.y[1] = ty + ws.vScroll;
    }
    ws.statusPart = -1;
    ws.placingShown = 0;
  }
  bool wasPlacing = false;
  if (ws.mouseMode == MOUSE_PLACING && ws.heldPart >= 0 && ws.heldPart < ws.partCount) {
    wasPlacing = true;
    Part* held = &ws.parts[ws.heldPart];
    // While heldPoint is above 0, the press lowers it by one and restarts point 0 12 px right of
    // point 1; the pointer then moves point 0. Example: a two-point wire held at 1 has point 1
    // fixed here and continues with heldPoint 0.
    if (ws.heldPoint > 0) {
      ws.dragReference = PNT{ws.vScroll, ws.hScroll};
      DrawSelectionOutlines(win);
      --ws.heldPoint;
      // A point 1 with both coordinates below -5000 takes point 0 of the part just before it.
      if (held->x[1] < -5000 && held->y[1] < -5000 && ws.heldPart > 0) {
        held->x[1] = ws.parts[ws.heldPart - 1].x[0];
        held->y[1] = ws.parts[ws.heldPart - 1].y[0];
      }
      held->x[0] = held->x[1] + 12;
      held->y[0] = held->y[1];
      DrawSelectionOutlines(win);
      ws.mouseButtonDown = 0;
      return;
    }
    // On point 0 of a wire or road, a right-click shifts every point up one index and adds a new
    // point 0, 12 px right of the old one, so placing goes on. Example: a 2-point wire becomes 3
    // points, with the fixed bend at index 1. A full wire falls through and is dropped.
    if (IsWireOrRoad(held->type) && ws.heldPoint == 0) {
      DrawSelectionOutlines(win);
      if (right && held->pointCount < MAX_POINTS) {
        for (int k = Points(*held); k > 0; --k) {
          held->x[k] = held->x[k - 1];
          held->y[k] = held->y[k - 1];
        }
        ++held->pointCount;
        held->x[0] = held->x[1] + 12;
        held->y[0] = held->y[1];
        DrawSelectionOutlines(win);
        ws.mouseButtonDown = 0;
        return;
      }
      // With repeatWire, a left press ends this wire and at once creates another, held at its last
      // point.
      if (ws.repeatWire && held->type == WIRE_TYPE) {
        held->selected = held->startAnchored = held->endAnchored = 0;
        DrawPart(win, ws.heldPart, nullptr);
        ws.heldPart = -1;
        ws.mouseButtonDown = 0;
        WireCreate(win);
        ws.mouseMode = MOUSE_PLACING;
        ws.heldPart = ws.partCount - 1;
        ws.heldPoint = Points(ws.parts[ws.heldPart]) - 1;
        SetWorkspaceModified(win, 1, 1);
        return;
      }
    }
    // Dropping deselects and draws the held part. The next part in the array, if selected, becomes
    // the one placed, so several selected parts are put down in turn. A wire starts from its point
    // 1 and other parts from point 0, both at the press point.
    held = &ws.parts[ws.heldPart];
    held->selected = 0;
    HighlightPlacingButtons(win, 0);
    DrawPart(win, ws.heldPart, nullptr);
    ++ws.heldPart;
    if (ws.heldPart < ws.partCount && ws.parts[ws.heldPart].selected) {
      Part& next = ws.parts[ws.heldPart];
      ws.dragReference = PNT{ws.vScroll, ws.hScroll};
      const int k = next.type == WIRE_TYPE ? 1 : 0;
      next.x[k] = ws.mouseDownPoint.h + ws.hScroll;
      next.y[k] = ws.mouseDownPoint.v + ws.vScroll;
      ws.heldPoint = Points(next) - 1;
      DrawSelectionOutlines(win);
      ws.mouseButtonDown = 0;
      return;
    }
    if (ws.heldPart >= ws.partCount) ws.heldPart = -1;
    // The parts are down: link them now, also when the click missed their
    // bodies and no drag's release will rebuild.
    if (ws.rebuildPending) RebuildCircuit(win);
  }
  // After a drop the press still hit-tests, so the same click can select or start dragging
  // whatever lies under it.
  ws.mouseMode = MOUSE_IDLE;
  // The part is down: the status line no longer says that one is placed.
  if (wasPlacing) ShowStatus(win, where);
  int part = -1, at = 0;
  const int code = HitTestParts(win, where, &part, &at);
  ws.heldPart = part;
  ws.heldPoint = at;
  // Hit codes of 6 and above go only to the run-mode handler, and no drag starts.
  if (code >= 6) {
    RunModeMouseDown(win, ev, part, code);
    ws.mouseButtonDown = 0;
    return;
  }
  // A locked part keeps the press only if its run-mode handler takes it. Otherwise it is let go,
  // and the press acts as one on empty space.
  if (Locked(ws, ws.heldPart)) {
    if (RunModeMouseDown(win, ev, ws.heldPart, code)) {
      ws.mouseMode = MOUSE_DRAGGING;
      return;
    }
    ws.heldPart = -1;
    ws.heldPoint = 0;
  }
  // With two or more parts selected, or with Shift, a segment press on a selected part grabs point
  // 0 instead of inserting a bend, so a wire moves with the group.
  if ((CountSelectedParts(win) >= 2 || ev->v.mouse.shift) && ws.heldPoint >= 100 && ws.heldPart >= 0 &&
      ws.parts[ws.heldPart].selected)
    ws.heldPoint = 0;
  // Empty space starts a zero-size band at the pointer. Control keeps the current selection, so
  // the band toggles parts on release.
  if (ws.heldPart < 0) {
    if (!ws.running) {
      ws.mouseMode = MOUSE_RUBBER_BAND;
      ws.rubberBand = RCT{ws.lastMousePoint.v, ws.lastMousePoint.h, ws.lastMousePoint.v, ws.lastMousePoint.h};
      ClearBandMarks(win);
      if (!ev->v.mouse.control) {
        ClearSelection(win);
        Redraw(win);
        UpdateEditMenus(win);
      }
    }
    return;
  }
  ws.mouseMode = MOUSE_DRAGGING;
  UndoDragBegin(win);
  Part* held = &ws.parts[ws.heldPart];
  // Control+click toggles this part's selection and moves nothing. Motion ignores the drag if
  // nothing is left selected.
  if (ev->v.mouse.control) {
    held->selected = held->selected ? 0 : 1;
    Redraw(win);
    UpdateEditMenus(win);
    return;
  }
  if (!wasPlacing && RunModeMouseDown(win, ev, ws.heldPart, code)) return;
  // An unselected information part shows its text instead of being dragged; only a selected one
  // moves.
  if (held->type == kInformation && !held->selected && !held->startAnchored) {
    ClearSelection(win);
    Redraw(win);
    if (auto show = WorkspaceServicesGet().InformationShowText) show(win, ws.heldPart);
    ws.heldPart = -1;
    ws.mouseMode = MOUSE_IDLE;
    ws.mouseButtonDown = 0;
    return;
  }
  if (held->type == kInformation && held->startAnchored) held->startAnchored = 0;
  // While running, a press on a part never drags it.
  if (ws.running) {
    ws.heldPart = -1;
    ws.mouseMode = MOUSE_IDLE;
    ws.mouseButtonDown = 0;
    return;
  }
  // Pressing an unselected part makes it the only selection; pressing a selected one keeps the
  // group.
  if (!held->selected) {
    ClearSelection(win);
    held->selected = 1;
  }
  g_bendRecordedAtPress = false;
  // A segment press inserts a bend at k = heldPoint - 99. Example: heldPoint 101 puts the new
  // point at index 2, between old points 1 and 2, which shift up. A full wire goes idle and cannot
  // be dragged by its segment.
  if (IsWireOrRoad(held->type) && ws.heldPoint >= 100) {
    if (Points(*held) < MAX_POINTS) {
      // Undo must give back the wire without the new point.
      UndoDragMoved(win);
      g_bendRecordedAtPress = true;
      const int k = ws.heldPoint - 99;
      for (int m = Points(*held); m > k; --m) {
        held->x[m] = held->x[m - 1];
        held->y[m] = held->y[m - 1];
      }
      held->x[k] = ws.mouseDownPoint.h + ws.hScroll;
      held->y[k] = ws.mouseDownPoint.v + ws.vScroll;
      ++held->pointCount;
    } else {
      ws.mouseMode = MOUSE_IDLE;
    }
  }
  // Sticky ends are worked out once, from the selection at press time, and every MoveSelection of
  // this drag uses them.
  if (ws.stickyWires) MarkStickyWireEnds(win);
  Redraw(win);
  DrawSelectionOutlines(win);
  UpdateEditMenus(win);
  // dragReference is the offset from the press point to the held point's canvas spot. Example: a
  // point at h 300, v 200, pressed at h 150, v 90 with no scroll, gives h 150, v 110; a pointer at
  // h 160 then wants h 310, so dx = 10.
  if (ws.heldPoint < 100) {
    const int k = std::clamp(ws.heldPoint, 0, MAX_POINTS - 1);
    ws.dragReference = PNT{held->y[k] - ws.mouseDownPoint.v, held->x[k] - ws.mouseDownPoint.h};
  }
}

void Motion(WINDOW win, Workspace& ws, EVENT* ev) {
  const PNT where = ev->v.mouse.where;
  // A repeated position does nothing, so no needless status or drag work.
  if (where.v == ws.lastMousePoint.v && where.h == ws.lastMousePoint.h) return;
  ws.lastMousePoint = where;
  UpdateStatusLine(win, where, false, ev->v.mouse.control);
  // Without a held button, only placing follows the pointer.
  if (!ws.mouseButtonDown && ws.mouseMode != MOUSE_PLACING) return;
  if (ws.mouseMode == MOUSE_DRAGGING) {
    if (ev->v.mouse.control && CountSelectedParts(win) == 0) return;
    if (ws.controlActive) {
      if (auto hook = WorkspaceServicesGet().RunModeMouseMove) hook(win, ev);
      return;
    }
    if (ws.running || ws.heldPart < 0 || ws.heldPart >= ws.partCount) return;
    // Any motion makes a bend added at press a real edit, so Release must keep its undo step.
    g_bendRecordedAtPress = false;
    UndoDragMoved(win);
    DrawSelectionOutlines(win);
    AutoScroll(win, where);
    MagnetMove(win, ws, where, ev->v.mouse.shift);
    SetWorkspaceModified(win, 1, 1);
    // After each move the held part goes to the last array slot, and heldPart follows it there.
    BringHeldPartToFront(win);
    DrawSelectionOutlines(win);
    return;
  }
  if (ws.mouseMode == MOUSE_RUBBER_BAND) {
    // Erase the old band, scroll, rebuild the band from mouseDownPoint (which AutoScroll keeps on
    // the same canvas spot) to the pointer, then draw it. Control only sets bandMark for toggling
    // at release; otherwise the selection follows the band live. The window redraws only when a
    // flag changed.
    DrawBand(win, ws.rubberBand);
    AutoScroll(win, where);
    NormalizeRect(ws.mouseDownPoint, ws.lastMousePoint, &ws.rubberBand);
    DrawBand(win, ws.rubberBand);
    const bool changed = ev->v.mouse.control ? MarkPartsInBand(win) : SelectPartsInBand(win);
    if (changed) {
      Redraw(win);
      UpdateEditMenus(win);
    }
    return;
  }
  if (ws.mouseMode == MOUSE_PLACING) {
    // The first motion of a placement shows the part, so Press need not bring it to the press
    // point.
    if (!ws.placingShown) {
      xvt_win_set_cursor(win, CURSOR_ARROW);
      ws.placingShown = 1;
    }
    if (ws.heldPart < 0 || ws.heldPart >= ws.partCount) return;
    DrawSelectionOutlines(win);
    AutoScroll(win, where);
    MagnetMove(win, ws, where, 0);
    SetWorkspaceModified(win, 1, 1);
    DrawSelectionOutlines(win);
  }
}

void Release(WINDOW win, Workspace& ws, EVENT* ev) {
  // A placed wire whose points 0 and 1 are more than 12 px apart on both axes is ended on release:
  // it is turned into a drag, which the code below then finishes.
  if (ws.mouseMode == MOUSE_PLACING && !ws.repeatWire && ws.heldPart >= 0 && ws.heldPart < ws.partCount) {
    const Part& w = ws.parts[ws.heldPart];
    if (w.type == WIRE_TYPE && std::abs(w.x[0] - w.x[1]) > 12 && std::abs(w.y[0] - w.y[1]) > 12) {
      ws.mouseButtonDown = 1;
      ws.mouseMode = MOUSE_DRAGGING;
      HighlightPlacingButtons(win, 0);
    }
  }
  if (!ws.mouseButtonDown) return;
  ws.mouseButtonDown = 0;
  // The band is erased and collapsed. Control at release flips the marked parts, and sticky ends
  // are recomputed for the new selection.
  if (ws.mouseMode == MOUSE_RUBBER_BAND) {
    if (!ws.running) {
      DrawBand(win, ws.rubberBand);
      ws.rubberBand = RCT{ws.lastMousePoint.v, ws.lastMousePoint.h, ws.lastMousePoint.v, ws.lastMousePoint.h};
      if (ev->v.mouse.control) ApplyBandToggle(win);
      if (ws.stickyWires) MarkStickyWireEnds(win);
      Redraw(win);
      UpdateEditMenus(win);
    }
    ws.mouseMode = MOUSE_IDLE;
    return;
  }
  // With a control active, the release goes to the run-mode hook and the mode stays as it is.
  if (ws.controlActive) {
    if (auto hook = WorkspaceServicesGet().RunModeMouseUp) hook(win, ev);
    return;
  }
  if (ws.heldPart < 0 || ws.heldPart >= ws.partCount) {
    if (ws.mouseMode == MOUSE_DRAGGING) ws.mouseMode = MOUSE_IDLE;
    return;
  }
  const Part& held = ws.parts[ws.heldPart];
  if (IsWireOrRoad(held.type)) {
    if (ws.heldPoint < 100) {
      if (WireRemoveStraightCorners(win, ws.heldPart, ws.heldPoint)) PlayMouseSound(win, "Straighten.wav");
    } else {
      // Same k as the bend inserted at press. The sound plays only if the pointer moved more than
      // 2 px on both axes.
      const int k = ws.heldPoint - 99;
      const bool removed = WireRemoveStraightCorners(win, ws.heldPart, k);
      const PNT up = ev->v.mouse.where;
      if (removed && std::abs(up.h - ws.mouseDownPoint.h) > 2 && std::abs(up.v - ws.mouseDownPoint.v) > 2)
        PlayMouseSound(win, "Straighten.wav");
      // A click that only selected the wire is no edit.
      if (removed && g_bendRecordedAtPress) CancelUndoRecord(win);
    }
    g_bendRecordedAtPress = false;
    SetWorkspaceModified(win, 1, 1);
  }
  DrawSelectionOutlines(win);
  DrawPart(win, ws.heldPart, nullptr);
  ws.heldPart = -1;
  if (ws.mouseMode == MOUSE_DRAGGING) ws.mouseMode = MOUSE_IDLE;
  // The drag's undo step was taken at its first movement.
  if (ws.rebuildPending) RebuildCircuit(win);
  Redraw(win);
}

}  // namespace

PNT MousePopupPoint() { return g_popupPoint; }

// Resets the three sound states, so the next state change is silent.
void ClearMouseGestureFlags() { g_neatH = g_neatV = g_magnet = 0; }

// Popup indexes as listed in the header: wires and roads give 1, types 60 and 66 give 3, 47 gives
// 4, 62 and 78 give 5, and 48 gives 6. Other positive types give 0, and zero or negative give 2.
int PopupIndexForType(int type) {
  switch (type) {
    case WIRE_TYPE: case kRoad: return 1;
    case 60: case 66: return 3;
    case 47: return 4;
    case 62: case 78: return 5;
    case 48: return 6;
    default: return type > 0 ? 0 : 2;
  }
}

// Plays only when the window's mouseSounds is on and the engine service offers a player.
void PlayMouseSound(WINDOW win, const char* file) {
  Workspace* ws = Ws(win);
  if (!ws || !ws->mouseSounds) return;
  if (auto play = EngineServicesGet().PlaySoundFile) play(file);
}

void MouseHandler(WINDOW win, EVENT* ev) {
  Workspace* ws = Ws(win);
  if (!ws || !ev) return;
  switch (ev->type) {
    case E_MOUSE_DOWN: Press(win, *ws, ev); break;
    case E_MOUSE_MOVE: Motion(win, *ws, ev); break;
    case E_MOUSE_UP: Release(win, *ws, ev); break;
    default: break;
  }
}

// Scans every part's pin rectangles. The first wire terminal under the point returns false at
// once, so no wire starts from a wire end. Otherwise the centre of the last match found is
// written.
bool FindTerminalAtPoint(WINDOW win, PNT p, int* x, int* y) {
  Workspace* ws = Ws(win);
  if (!ws) return false;
  bool found = false;
  for (int i = 0; i < ws->partCount; ++i) {
    const Part& q = ws->parts[i];
    const int n = std::clamp(q.terminalCount, 0, MAX_TERMINALS);
    for (int k = 0; k < n; ++k) {
      const RCT& r = q.pinRect[k];
      if (!xvt_rect_has_point(&r, p)) continue;
      if (q.type == WIRE_TYPE) return false;
      found = true;
      if (x) *x = (r.left + r.right) / 2;
      if (y) *y = (r.top + r.bottom) / 2;
    }
  }
  return found;
}

// Builds top, left, bottom, right from two corners given in any order. Example: (v 50, h 10) and
// (v 20, h 40) give 20, 10, 50, 40.
void NormalizeRect(PNT a, PNT b, RCT* r) {
  *r = RCT{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

namespace {
// Wires use WireInBand, roads use the RoadInRect hook when set, and everything else, including a
// road without the hook, tests its body rectangle against the band.
bool InBand(WINDOW win, Workspace& ws, int i) {
  const Part& p = ws.parts[i];
  if (p.type == WIRE_TYPE) return WireInBand(win, i);
  if (p.type == kRoad)
    if (auto f = WorkspaceServicesGet().RoadInRect) return f(win, i, &ws.rubberBand);
  return xvt_rect_intersect(nullptr, &p.bodyRect, &ws.rubberBand);
}
}  // namespace

// Only unlocked parts are set from the band. The return tells the caller whether a redraw is
// needed.
bool SelectPartsInBand(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return false;
  bool changed = false;
  for (int i = FirstUnlocked(*ws); i < ws->partCount; ++i) {
    const uint16_t in = InBand(win, *ws, i) ? 1 : 0;
    if (ws->parts[i].selected != in) changed = true;
    ws->parts[i].selected = in;
  }
  return changed;
}

bool MarkPartsInBand(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return false;
  bool changed = false;
  for (int i = FirstUnlocked(*ws); i < ws->partCount; ++i) {
    const uint16_t in = InBand(win, *ws, i) ? 1 : 0;
    if (ws->parts[i].bandMark != in) changed = true;
    ws->parts[i].bandMark = in;
  }
  return changed;
}

// Flips the selection of every marked part and clears its mark.
void ApplyBandToggle(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  for (int i = 0; i < ws->partCount; ++i) {
    Part& p = ws->parts[i];
    if (!p.bandMark) continue;
    p.selected = p.selected ? 0 : 1;
    p.bandMark = 0;
  }
}

// Called when a band starts, so marks from an earlier band do not carry over.
void ClearBandMarks(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  for (int i = 0; i < ws->partCount; ++i) ws->parts[i].bandMark = 0;
}

// ---- Drag aids ------------------------------------------------------------

bool IsNear(int a, int b) { return std::abs(a - b) < 8; }

void MoveSelection(WINDOW win, PNT where, short snapped, short shift) {
  Workspace* ws = Ws(win);
  if (!ws || ws->heldPart < 0 || ws->heldPart >= ws->partCount) return;
  Part& held = ws->parts[ws->heldPart];
  // A held wire moves rigidly when two or more parts are selected or Shift is down, except while
  // placing.
  const bool whole = held.type == WIRE_TYPE && (CountSelectedParts(win) >= 2 || shift) &&
                     ws->mouseMode != MOUSE_PLACING;
  // Dragging an inserted bend: only point k follows the pointer, in canvas coordinates, then it is
  // neatened unless snapped.
  if (ws->heldPoint >= 100 && !whole) {
    const int k = std::clamp(ws->heldPoint - 99, 0, MAX_POINTS - 1);
    held.x[k] = where.h + ws->hScroll;
    held.y[k] = where.v + ws->vScroll;
    if (ws->neatWires && !snapped && held.type == WIRE_TYPE) {
      short h = 2, v = 2;
      NeatenWirePoint(&held, k, &h, &v);
      PlayNeatenSounds(win, h, v);
    }
    return;
  }
  // dx and dy are how far the reference point must go to reach where + dragReference; every moved
  // point shifts by them.
  const int ref = ws->heldPoint >= 100 ? 0 : std::clamp(ws->heldPoint, 0, MAX_POINTS - 1);
  const int dx = where.h + ws->dragReference.h - held.x[ref];
  const int dy = where.v + ws->dragReference.v - held.y[ref];
  for (int i = 0; i < ws->partCount; ++i) {
    Part& p = ws->parts[i];
    const int n = Points(p);
    if (n == 0) continue;
    // For an unselected wire, a sticky end (one on a selected part's terminal) follows the drag.
    // With both ends sticky, the whole wire moves.
    if (!p.selected) {
      if (ws->stickyWires) {
        if (p.startAnchored) MovePoint(p, 0, dx, dy);
        if (p.endAnchored && n > 1) MovePoint(p, n - 1, dx, dy);
        if (p.startAnchored && p.endAnchored)
          for (int k = 1; k < n - 1; ++k) MovePoint(p, k, dx, dy);
      }
      continue;
    }
    // A held wire or road moves only its grabbed point. If KeepWireEndsApart had to push the point
    // off the other end, neatening is skipped.
    if (i == ws->heldPart && IsWireOrRoad(p.type) && !whole) {
      MovePoint(p, ref, dx, dy);
      if (!KeepWireEndsApart(ws->parts, i, ref) && ws->neatWires && !snapped && p.type == WIRE_TYPE) {
        short h = 2, v = 2;
        NeatenWirePoint(&p, ref, &h, &v);
        PlayNeatenSounds(win, h, v);
      }
      continue;
    }
    if (!ws->stickyWires || whole || p.type != WIRE_TYPE) {
      MoveAll(p, dx, dy);
      continue;
    }
    // For a selected wire, an anchored end (one on an unselected part's terminal) stays put.
    // Interior points move unless both ends are anchored.
    if (!p.startAnchored) MovePoint(p, 0, dx, dy);
    if (!p.endAnchored && n > 1) MovePoint(p, n - 1, dx, dy);
    if (!(p.startAnchored && p.endAnchored))
      for (int k = 1; k < n - 1; ++k) MovePoint(p, k, dx, dy);
  }
}

bool MagneticSnap(WINDOW win, PNT* pt) {
  Workspace* ws = Ws(win);
  if (!ws || ws->heldPart < 0 || ws->heldPart >= ws->partCount) return false;
  const Part& held = ws->parts[ws->heldPart];
  const int ref = std::clamp(ws->heldPoint >= 100 ? 0 : ws->heldPoint, 0, MAX_POINTS - 1);
  // TerminalCentre and pin rectangles are in window coordinates; x and y are in canvas coordinates
  // (window plus scroll). The offset grabbed - c - scroll runs from the own terminal to the
  // grabbed point. Example, with no scroll: grabbed h 100, terminal h 110, offset -10, pt h 105,
  // so the terminal would sit at 115. If a target centre is at 118, pt becomes 108, putting the
  // terminal exactly on 118.
  auto tryTerminal = [&](int own, PNT grabbed) -> bool {
    const PNT c = TerminalCentre(held, own);
    const PNT cand{pt->v - (grabbed.v - c.v - ws->vScroll), pt->h - (grabbed.h - c.h - ws->hScroll)};
    // cand: where the own terminal's centre would go (canvas coordinates).
    const PNT win{cand.v - ws->vScroll, cand.h - ws->hScroll};
    for (int i = 0; i < ws->partCount; ++i) {
      if (i == ws->heldPart) continue;
      const Part& q = ws->parts[i];
      // Selected and anchored parts are moving with the drag, so they are never targets.
      if (q.selected || q.startAnchored || q.endAnchored) continue;
      const int n = std::clamp(q.terminalCount, 0, MAX_TERMINALS);
      for (int k = 0; k < n; ++k) {
        if (!xvt_rect_has_point(&q.pinRect[k], win)) continue;
        const PNT target = TerminalCentre(q, k);
        pt->h = target.h + ws->hScroll + (grabbed.h - c.h - ws->hScroll);
        pt->v = target.v + ws->vScroll + (grabbed.v - c.v - ws->vScroll);
        return true;
      }
    }
    return false;
  };
  if (IsWireOrRoad(held.type)) {
    const RCT& a = held.pinRect[0];
    const RCT& b = held.pinRect[1];
    // A wire or road whose two end rectangles lie under 10 px apart in top and left never snaps.
    // Point 0 uses terminal 0, and any other point uses terminal 1.
    if (std::abs(a.top - b.top) < 10 && std::abs(a.left - b.left) < 10) return false;
    const int own = ref == 0 ? 0 : 1;
    return tryTerminal(own, PNT{held.y[ref], held.x[ref]});
  }
  // A non-wire part tries its terminals in order, measured from point 0; the first one that lands
  // on a target wins.
  const int n = std::clamp(held.terminalCount, 0, MAX_TERMINALS);
  for (int k = 0; k < n; ++k)
    if (tryTerminal(k, PNT{held.y[0], held.x[0]})) return true;
  return false;
}

// State 1 means the coordinate was aligned and 2 means it was left free.
void NeatenWirePoint(Part* wire, int k, short* hState, short* vState) {
  *hState = 2;
  *vState = 2;
  if (!wire) return;
  const int n = Points(*wire);
  if (k < 0 || k >= n || n < 2) return;
  // An interior point takes x from the previous neighbour, else from the next, when under 8 px
  // away, and y in the same way, each axis on its own.
  if (k > 0 && k < n - 1) {
    if (IsNear(wire->x[k], wire->x[k - 1])) {
      wire->x[k] = wire->x[k - 1];
      *hState = 1;
    } else if (IsNear(wire->x[k], wire->x[k + 1])) {
      wire->x[k] = wire->x[k + 1];
      *hState = 1;
    }
    if (IsNear(wire->y[k], wire->y[k - 1])) {
      wire->y[k] = wire->y[k - 1];
      *vState = 1;
    } else if (IsNear(wire->y[k], wire->y[k + 1])) {
      wire->y[k] = wire->y[k + 1];
      *vState = 1;
    }
    return;
  }
  // An end point is compared with its one neighbour and aligned only when exactly one axis is
  // near. Example: end (100, 50) and neighbour (104, 200) makes x 104. When both axes or neither
  // are near, nothing changes.
  const int o = k == 0 ? 1 : k - 1;
  const bool nx = IsNear(wire->x[k], wire->x[o]);
  const bool ny = IsNear(wire->y[k], wire->y[o]);
  if (nx == ny) return;
  if (nx) {
    wire->x[k] = wire->x[o];
    *hState = 1;
  } else {
    wire->y[k] = wire->y[o];
    *vState = 1;
  }
}

// Per axis: a change from aligned plays Release.wav and a change from free plays Neaten.wav. A
// change from the reset state only stores the new state. Without mouseSounds the states are not
// updated.
void PlayNeatenSounds(WINDOW win, short hState, short vState) {
  Workspace* ws = Ws(win);
  if (!ws || !ws->mouseSounds) return;
  auto one = [&](short& stored, short now) {
    if (now == stored) return;
    if (stored == 1) PlayMouseSound(win, "Release.wav");
    if (stored == 2) PlayMouseSound(win, "Neaten.wav");
    stored = now;
  };
  one(g_neatH, hState);
  one(g_neatV, vState);
}

// Compares point k with the far end (point 0 for any k other than 0). If both gaps are under 12
// px, k is pushed to 12 px along the larger gap, with a tie going to y. Example: k (105, 103), end
// (100, 100) makes x 112.
bool KeepWireEndsApart(Part* parts, int part, int k) {
  Part& w = parts[part];
  if (w.type != WIRE_TYPE) return false;
  const int n = Points(w);
  if (n < 2 || k < 0 || k >= n) return false;
  const int r = k == 0 ? n - 1 : 0;
  const int dx = w.x[k] - w.x[r], dy = w.y[k] - w.y[r];
  if (std::abs(dx) >= 12 || std::abs(dy) >= 12) return false;
  if (std::abs(dx) > std::abs(dy))
    w.x[k] = w.x[r] + (dx >= 0 ? 12 : -12);
  else
    w.y[k] = w.y[r] + (dy >= 0 ? 12 : -12);
  return true;
}

// All anchors are cleared first. Anchors are set only when at least one non-wire part is selected.
void MarkStickyWireEnds(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  for (int i = 0; i < ws->partCount; ++i) ws->parts[i].startAnchored = ws->parts[i].endAnchored = 0;
  for (int s = 0; s < ws->partCount; ++s) {
    const Part& sel = ws->parts[s];
    if (!sel.selected || sel.type == WIRE_TYPE) continue;
    const int ns = std::clamp(sel.terminalCount, 0, MAX_TERMINALS);
    for (int w = 0; w < ws->partCount; ++w) {
      Part& wire = ws->parts[w];
      if (wire.type != WIRE_TYPE) continue;
      for (int end = 0; end < 2; ++end) {
        bool hit = false;
        // A selected wire's end is anchored on any unselected part's terminal centre. An
        // unselected wire's end is anchored on a terminal centre of a selected non-wire part.
        if (wire.selected) {
          for (int u = 0; u < ws->partCount && !hit; ++u) {
            const Part& q = ws->parts[u];
            if (q.selected) continue;
            const int nq = std::clamp(q.terminalCount, 0, MAX_TERMINALS);
            for (int k = 0; k < nq && !hit; ++k) hit = xvt_rect_has_point(&wire.pinRect[end], TerminalCentre(q, k));
          }
        } else {
          for (int k = 0; k < ns && !hit; ++k) hit = xvt_rect_has_point(&wire.pinRect[end], TerminalCentre(sel, k));
        }
        if (hit) (end == 0 ? wire.startAnchored : wire.endAnchored) = 1;
      }
    }
  }
}

void BringHeldPartToFront(WINDOW win) {
  Workspace* ws = Ws(win);
  if (!ws || ws->lesson.lessonBuilding || ws->lesson.instructionWindow) return;
  const int h = ws->heldPart;
  // Skipped inside lessons and when the part is already last.
  if (h < 0 || h >= ws->partCount - 1) return;
  Part moved;
  // Moves the held record to the last slot and shifts the later parts down one. Example: with 5
  // parts and held part 1, parts 2..4 become 1..3 and the held part becomes 4. Because indices
  // change, the cached status and pointer indices are dropped and a rebuild is requested.
  std::memcpy(static_cast<void*>(&moved), &ws->parts[h], sizeof(Part));
  std::memmove(static_cast<void*>(&ws->parts[h]), &ws->parts[h + 1],
               sizeof(Part) * static_cast<size_t>(ws->partCount - 1 - h));
  std::memcpy(static_cast<void*>(&ws->parts[ws->partCount - 1]), &moved, sizeof(Part));
  ws->heldPart = ws->partCount - 1;
  ws->statusPart = -1;
  ws->partUnderPointer = ws->pinUnderPointer = -1;
  ws->rebuildPending = 1;
}

void AutoScroll(WINDOW win, PNT where) {
  Workspace* ws = Ws(win);
  if (!ws) return;
  int sh = 0, sv = 0;
  // Scrolls by how far the pointer is inside a margin of 20 px on the left, 25 px on the right and
  // 50 px at top and bottom. Example: clientWidth 800 and h 790 give sh = 15.
  if (where.h < 20) sh = where.h - 20;
  else if (where.h > ws->clientWidth - 25) sh = where.h - ws->clientWidth + 25;
  if (where.v < 50) sv = where.v - 50;
  else if (where.v > ws->clientHeight - 50) sv = where.v - ws->clientHeight + 50;
  if (sh == 0 && sv == 0) return;
  // Pending paint is finished before the contents are shifted.
  xvt_dwin_update(win);
  const int oldH = ws->hScroll, oldV = ws->vScroll;
  if (sh && ws->canvasWidth > ws->clientWidth) {
    ws->hScroll = std::clamp(ws->hScroll + sh, 0, ws->canvasWidth - ws->clientWidth);
    xvt_sbar_set_pos(win, HSCROLL, ws->hScroll);
  }
  if (sv && ws->canvasHeight > ws->clientHeight) {
    ws->vScroll = std::clamp(ws->vScroll + sv, 0, ws->canvasHeight - ws->clientHeight);
    xvt_sbar_set_pos(win, VSCROLL, ws->vScroll);
  }
  // dh and dv are the real scroll made after clamping; a canvas no larger than the client does not
  // scroll.
  const int dh = oldH - ws->hScroll, dv = oldV - ws->vScroll;
  if (dh == 0 && dv == 0) return;
  ScrollWorkspaceContents(win, ws, dh, dv);
  // mouseDownPoint shifts with the contents, so a band stays anchored to the same canvas spot.
  // Example: hScroll going from 100 to 115 lowers it by 15.
  ws->mouseDownPoint.h += dh;
  ws->mouseDownPoint.v += dv;
}
