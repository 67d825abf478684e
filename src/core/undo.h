// Undo and redo of a workspace's edits. Before an edit changes the parts the
// editing code records the live parts array; Undo and Redo put a stored
// array back, renew what a copied record cannot carry (pictures, windows,
// owned arrays, files, interior circuits) and rebuild the circuit. At most
// 25 states are kept; settings, views and the clock are not part of it.
//
// Snapshots share unchanged records: each stored record is an immutable
// block that later snapshots reuse when the live record is still the same
// bytes (found at the same index, or by content hash after indexes shifted),
// so recording an edit of a few parts costs a compare, not a copy of the
// whole array.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/part.h"
#include "toolkit/xvt_types.h"

inline constexpr int MAX_UNDO_SNAPSHOTS = 25;

// One stored state of a parts array.
struct UndoSnapshot {
  std::vector<std::shared_ptr<const Part>> records;
  std::vector<uint64_t> hashes;  // content hash of each record
  int32_t count = 0;
};

// Called by every editing command before it changes the parts; returns 1.
int RecordUndo(WINDOW win);
// As RecordUndo, except that a step of the same nonzero tag directly after
// another (no other step, undo or redo between) records nothing: a run of
// arrow-key nudges is one step.
int RecordUndoTagged(WINDOW win, int tag);
// Takes back the step just recorded (a dialog that was cancelled).
void CancelUndoRecord(WINDOW win);
// Appends a snapshot of the live parts (the oldest goes beyond 25).
void PushUndoSnapshot(WINDOW win);
// False when there is nothing to undo / redo (nothing changes then).
bool UndoEdit(WINDOW win);
bool RedoEdit(WINDOW win);
bool CanUndo(WINDOW win);
bool CanRedo(WINDOW win);
// Frees the whole history (workspace cleared, window destroyed).
void ClearUndoHistory(WINDOW win);

// The Undo (201) and Redo (202) commands: leave placing mode, undo or redo,
// and on success redraw and mark the workspace modified with rebuild.
bool UndoCommand(WINDOW win);
bool RedoCommand(WINDOW win);

// A drag records its step at its first movement: not at the press (a plain
// click would fill the history) and not at the release (the first Undo would
// then restore the moved state). The mouse code calls UndoDragBegin at the
// press and UndoDragMoved at every movement of the drag; only the first
// movement after a begin records. The release records nothing.
void UndoDragBegin(WINDOW win);
void UndoDragMoved(WINDOW win);
// True once the current drag has recorded its step.
bool UndoDragRecorded(WINDOW win);

// Content hash of a record (the bytes of the whole record).
uint64_t UndoRecordHash(const Part& p);
// Records currently shared between two or more snapshots of win (tests).
int UndoSharedRecordCount(WINDOW win);
// How many undo histories are kept, one per workspace record that made one
// (tests, benchmarks).
int UndoHistoryCount();

// Fills WorkspaceServicesGet().ClearUndoHistory (done once at load).
void InstallUndoServices();
