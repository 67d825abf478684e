// Clocked state machines: State Machine parts with the same group name form
// a group in which one state is true at a time; Any State watches whether a
// group's true state is a Terminal or an Error state; State Name outputs the
// true state's name. Groups are rebuilt at every reset and kept per
// workspace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int STATEMACHINE_TYPE = 243;
inline constexpr int ANYSTATE_TYPE = 268;
inline constexpr int STATENAME_TYPE = 270;
inline constexpr int STATEMACHINE_DIALOG = 8413;
inline constexpr int ANYSTATE_DIALOG = 8403;
inline constexpr int STATENAME_DIALOG = 8483;
inline constexpr int STATE_GROUP_MAX_MEMBERS = 100;

// One group: the part indices of its members in increasing order.
struct StateMachineGroup {
  std::vector<int32_t> members;
};

void RegisterStateMachineParts();

void StateMachineAdd(WINDOW win, const char* groupText, const char* nameText, int initial, int gateTriggered);
void StateMachineLayout(WINDOW win, int i);
void StateMachineDraw(WINDOW win, int i, const RCT* clip);
void StateMachineOutline(WINDOW win, int i);
int StateMachineHitTest(WINDOW win, int i, PNT p);
int StateMachineDialog(WINDOW win, int i);
void StateMachineResetAll(WINDOW win, Part* parts, int count);
void StateMachineTick(WINDOW win, Part* parts, int count);
void StateMachinePropagate(WINDOW win, Part* parts, int count, int i);
// The index of the group's true state, -1 when none (or without a window).
int StateMachineActiveState(WINDOW win, Part* parts, int count, const char* groupName);
// The groups of the window's workspace as last built (tests).
const std::vector<StateMachineGroup>* StateMachineGroupsOf(WINDOW win);
// The two lines a state's name is drawn on (second empty when one fits);
// width measures a text.
void StateNameLines(const char* name, int l1, int l2, int (*width)(void* ctx, const char* s, int n), void* ctx,
                    std::string* line1, std::string* line2);

void AnyStateAdd(WINDOW win, const char* groupText);
void AnyStateLayout(WINDOW win, int i);
void AnyStateDraw(WINDOW win, int i, const RCT* clip);
void AnyStateOutline(WINDOW win, int i);
int AnyStateHitTest(WINDOW win, int i, PNT p);
int AnyStateDialog(WINDOW win, int i);
void AnyStateResetAll(WINDOW win, Part* parts, int count);

void StateNameAdd(WINDOW win, const char* groupText);
void StateNameLayout(WINDOW win, int i);
void StateNameDraw(WINDOW win, int i, const RCT* clip);
void StateNameOutline(WINDOW win, int i);
int StateNameHitTest(WINDOW win, int i, PNT p);
int StateNameDialog(WINDOW win, int i);
void StateNameResetAll(WINDOW win, Part* parts, int count);
