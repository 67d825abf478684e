// The parts array of a workspace (or of a part's interior circuit): growing,
// initialising and shrinking it, deleting parts and releasing what they own,
// and the selection, modified flag and edit-menu state that every editing
// command uses. The array is one block of bitwise-copyable records whose
// capacity always equals the part count.
#pragma once

#include <span>
#include <vector>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;

inline constexpr int INTEGCKT_TYPE = 47;

// Sets the array to exactly n records (added records zero-filled; n = 0 frees
// it and sets the pointer to null); *capacity becomes n.
void SetPartsCapacity(Part** parts, int* capacity, int n);
// The same, but when memory runs out the array stays as it was and the
// result is false (loads refuse instead of ending the program).
bool TrySetPartsCapacity(Part** parts, int* capacity, int n);
// Caches keyed by a parts array's address forget it when the array is freed
// or moved, so that no new array at that address finds them: each registers
// its forget function once (when it makes its table).
void PartsArrayOnRelease(void (*forget)(const Part* parts));
void InitPart(Part* parts, int i);
void DeletePart(WINDOW win, int i);
void FreePartResources(Part* parts, int i);
bool DeleteSelectedParts(WINDOW win);
void SelectAllParts(WINDOW win);
void ClearSelection(WINDOW win);
int CountSelectedParts(WINDOW win);
void SetWorkspaceModified(WINDOW win, short modified, short rebuild);
void UpdateEditMenus(WINDOW win);
void EnableEditingMenus(WINDOW win, short on);

// The workspace's parts as a span (empty for none).
std::span<Part> WorkspaceParts(Workspace* ws);
// Removes every part for which pred holds, in one sweep without rebuilding:
// each is released (from the last to the first), the others close up in
// order and the array shrinks once; the held part and the status part at or
// past the new count become -1. Returns how many were removed.
template <class Pred>
int RemovePartsWhere(Workspace* ws, Pred pred);
int RemovePartsFlagged(Workspace* ws, const unsigned char* flagged);

// Removes part i of the workspace's array without rebuilding: releases it,
// moves the later records down and shrinks the array; the held part and the
// status part at or past the new count become -1.
void RemovePartNoRebuild(Workspace* ws, int i);

template <class Pred>
int RemovePartsWhere(Workspace* ws, Pred pred) {
  std::span<Part> parts = WorkspaceParts(ws);
  std::vector<unsigned char> flagged(parts.size(), 0);
  bool any = false;
  for (size_t i = 0; i < parts.size(); ++i) {
    flagged[i] = pred(parts[i]) ? 1 : 0;
    any |= flagged[i] != 0;
  }
  return any ? RemovePartsFlagged(ws, flagged.data()) : 0;
}
