// Moving and ordering the selection: nudging with the arrow keys, aligning
// sides, distributing evenly, and changing the order of records in the parts
// array (which is their drawing order).
#pragma once

#include "toolkit/xvt_types.h"

// Align popup ("Allign").
inline constexpr int CMD_ALIGN_TOPS = 6091;
inline constexpr int CMD_ALIGN_BOTTOMS = 6092;
inline constexpr int CMD_ALIGN_LEFTS = 6093;
inline constexpr int CMD_ALIGN_RIGHTS = 6094;
// Distribute popup.
inline constexpr int CMD_DISTRIBUTE_HORIZONTALLY = 6096;
inline constexpr int CMD_DISTRIBUTE_VERTICALLY = 6097;
// Arrange popup.
inline constexpr int CMD_PULL_TO_FRONT = 6099;
inline constexpr int CMD_PULL_FORWARD = 6100;
inline constexpr int CMD_PUSH_BACKWARD = 6101;
inline constexpr int CMD_PUSH_TO_BACK = 6102;

inline constexpr int MAX_DISTRIBUTED_PARTS = 100;

// Moves the selection by (dx, dy) (keys 301-304: up, down, right, left);
// nothing while the circuit runs. Connections wait for the next rebuild.
void NudgeSelection(WINDOW win, int dx, int dy);
// The arrow key (301..304) as a nudge; false for any other key.
bool NudgeKey(WINDOW win, int key);
void AlignParts(WINDOW win, int command);
void DistributeParts(WINDOW win, int command);
void ArrangeParts(WINDOW win, int command);
// Swaps the lowest-indexed selected part with the part at index.
void RenumberPart(WINDOW win, int index);
// Runs one of the commands 6091-6094, 6096-6097, 6099-6102; false for others.
bool DoArrangeCommand(WINDOW win, int command);
