// Build A Lesson and Edit Lesson: the lesson builder window walks through the
// steps of a circuit that has been built and tested. For each step the author
// types the instruction, selects the parts the step asks for, chooses the user
// action and an automatic command, and presses Next; the selected parts move
// to the front of the parts no step owns yet. Save writes the lesson into the
// Lessons folder, optionally protected by a user name and password.
//
// While building, the steps are in builder form: `partMark` of step k counts
// the parts up to and including step k's, and `command` of step k runs when
// the learner arrives at step k. LessonState: `currentStep` and `animatedStep`
// hold the step being edited (0-based), `checkedStep` the most steps ever
// recorded, `firstUnlockedPart` the parts owned by earlier steps.
#pragma once

#include <string>

#include "toolkit/xvt_types.h"

struct EVENT;
struct Workspace;

inline constexpr int PASSWORD_RESOURCE = 1683;
inline constexpr int BUILDER_AUTO_ACTION = 116;
inline constexpr int BUILDER_USER_ACTION = 119;
inline constexpr int BUILDER_SAVE = 120;
inline constexpr int BUILDER_CANCEL = 121;

void BuildLesson(WINDOW win);
void EditLesson(WINDOW win);
int32_t LessonBuilderHandler(WINDOW win, EVENT* ev);
// False only for Cancel; "Don't Password Protect" empties both outputs.
bool AskUserNameAndPassword(char* nameOut, char* passwordOut, bool allowUnprotected);
// The stored value of a name and password: "%ld" of the CRC-32 of the name,
// the separator and the password.
std::string LessonPasswordValue(const char* name, const char* password);

// The builder's operations (exposed for tests).
bool StoreStepInstruction(Workspace* ws);
int CompactStepParts(Workspace* ws);
void SelectStepParts(Workspace* ws, bool next);
void ShowStepChoices(WINDOW builder);
void BuilderWindowRect(WINDOW win, RCT* out);
void LessonBuilderNext(WINDOW builder);
void LessonBuilderPrevious(WINDOW builder);
void LessonBuilderSave(WINDOW builder);
// Command id of an automatic action list entry, and the entry of an id
// (-1 when no entry has it).
int BuilderCommandOfEntry(int entry);
int BuilderEntryOfCommand(int command);
