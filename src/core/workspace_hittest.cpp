/*
 * Finds the part under a point in four passes over the parts array, each running from the last
 * part to the first so that the part drawn last wins. The passes are wires, then every part not
 * given a pass of its own, then built traffic icons, gate icons and barriers in that order, then
 * built roads. Wires and roads report a miss as -1 and their position through *where; every other
 * type reports a miss as 0.
 */
#include "core/workspace_hittest.h"

#include "core/dispatch.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/wire.h"

namespace {

constexpr int kTrafficIcon = 62;
constexpr int kGateIcon = 78;
constexpr int kBarrier = 64;
constexpr int kRoad = 63;

// Types asked in a pass of their own; an unbuilt one answers like any other
// placeholder in the general pass.
bool OwnPass(int type) {
  if (type == WIRE_TYPE) return true;
  if (type == kTrafficIcon || type == kGateIcon || type == kBarrier || type == kRoad) return PartTypeBuilt(type);
  return false;
}

int Ask(WINDOW win, int type, int i, PNT p) {
  // Out-of-range types and types without a HitTest answer 0, which the general pass and the icon
  // passes count as a miss.
  if (type <= 0 || type >= PART_TYPE_COUNT) return 0;
  const PartHitTestFn test = PartClassOf(type).HitTest;
  return test ? test(win, i, p) : 0;
}

}  // namespace

int16_t HitTestParts(WINDOW win, PNT point, int* part, int* where) {
  // Callers may pass null for part or where; the answers then go to these locals.
  int dummyPart = -1, dummyWhere = 0;
  if (!part) part = &dummyPart;
  if (!where) where = &dummyWhere;
  *where = 0;
  *part = -1;
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws) return 0;
  const int n = ws->partCount;
  for (int i = n - 1; i >= 0; --i) {
    if (ws->parts[i].type != WIRE_TYPE) continue;
    const int r = WireHitTest(win, i, point);
    if (r != -1) {
      *part = i;
      *where = r;
      // A wire hit returns 0 with its position code in *where, so only *part tells a wire hit from
      // a miss.
      return 0;
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    const int type = ws->parts[i].type;
    if (OwnPass(type)) continue;
    const int r = Ask(win, type, i, point);
    if (r != 0) {
      *part = i;
      return static_cast<int16_t>(r);
    }
  }
  for (int type : {kTrafficIcon, kGateIcon, kBarrier}) {
    if (!PartTypeBuilt(type)) continue;
    for (int i = n - 1; i >= 0; --i) {
      if (ws->parts[i].type != type) continue;
      const int r = Ask(win, type, i, point);
      if (r != 0) {
        *part = i;
        return static_cast<int16_t>(r);
      }
    }
  }
  if (PartTypeBuilt(kRoad)) {
    for (int i = n - 1; i >= 0; --i) {
      if (ws->parts[i].type != kRoad) continue;
      const int r = Ask(win, kRoad, i, point);
      // Unlike the other passes, a road with a position code of 0 still counts as a hit.
      if (r != -1) {
        *part = i;
        *where = r;
        return 0;
      }
    }
  }
  return 0;
}
