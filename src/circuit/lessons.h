// Lessons and the instruction window. A lesson is a circuit document with
// steps among its parts; opening it keeps all its parts aside as reference
// parts, shows those before the first step, and opens the instruction window,
// which walks the steps: at each Next the learner's work is checked, the
// step's automatic command runs, and the reference parts of the completed
// step replace what the learner placed, moving in from where the learner put
// them (the build animation).
//
// The Workspace's LessonState holds the lesson: `currentStep` is the current
// step (1-based in the instruction window), `firstUnlockedPart` the lock
// index, `instructionWindow` the lesson or builder window, `animatedStep` the
// steps whose instruction is shown and `checkedStep` the most ever shown.
// The window's text, the recorded moves and the animation flag live here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/xvt_types.h"

struct EVENT;
struct Workspace;
struct LessonStep;

inline constexpr int LESSONS_MENU_TAG = 5330;
inline constexpr int32_t LESSON_COMMAND_FIRST = 20000;  // the toolkit's run-time range
inline constexpr int LESSON_MOVES = 10;
inline constexpr int LESSON_PREVIOUS = 125;
inline constexpr int LESSON_NEXT = 126;
inline constexpr int LESSON_STATUS = 127;
inline constexpr int LESSON_ANIMATE = 128;
inline constexpr int LESSON_SCROLL = 124;
inline constexpr int LESSON_RUN_COMMAND = 932;

// One lesson file of the Lessons menu: its path below the Lessons folder
// ("\" between folders) and its command id.
struct LessonEntry {
  std::string path;
  int32_t command;
};
const std::vector<LessonEntry>& LessonFileList();

// Builds the Lessons menu of a workspace window (its create event).
void LessonsMenu(WINDOW win);
// The full path of the lesson of a menu command; empty when the id is not a
// lesson.
std::string OpenLesson(int commandId);
// The workspace window's lesson command: clears the workspace, reads the
// lesson and opens the instruction window. False when the id is no lesson or
// nothing was loaded.
bool OpenLessonCommand(WINDOW win, int commandId);
// Reads a lesson file beneath the Lessons folder into the workspace (its
// steps, reference parts, and the parts before the first step); false when
// it could not be read (a link in the folder is not followed).
bool LoadLessonFile(WINDOW win, const char* path);

void ShowInstructions(WINDOW win);
int32_t InstructionWindowHandler(WINDOW win, EVENT* ev);
void CloseInstructions(WINDOW win);
// Brings the workspace to the state of the current step.
void LessonShowStep(Workspace* ws, bool recordMoves);
// Start points of a part moved by the build animation; 0 with the palette
// button's offset in xs[0] and the visible canvas top in ys[0].
int LessonPartPositions(WINDOW win, int partIndex, int32_t* xs, int32_t* ys);
// partMark of step stepIndex (0-based), 0 outside the steps.
int LessonStepFirstPart(const Workspace* ws, int stepIndex);
// The instruction window's Next and Previous, and the end of an animation.
void LessonNext(WINDOW lessonWin);
void LessonPrevious(WINDOW lessonWin);
void LessonAnimationEnded(WINDOW workspaceWin);

// The text of the lesson window and its scroll bar.
void ScrollTextToEnd(WINDOW lessonWin);
void SyncTextScrollBar(WINDOW lessonWin);

// What the lesson windows keep beside the Workspace record.
struct LessonMove {
  int32_t x[10];
  int32_t y[10];
  int32_t pointCount;
  int32_t partIndex;
};
struct LessonExtras {
  TXEDIT text = nullptr;
  LessonMove moves[LESSON_MOVES] = {};
  int32_t moveCount = 0;
  uint16_t animate = 0;
  bool firstSize = true;
};
LessonExtras& LessonExtrasOf(const Workspace* ws);
void LessonExtrasForget(const Workspace* ws);
// The Lessons menu's entries and every workspace's lesson extras forgotten.
void LessonsResetForTests();
// The instruction window's status text now (tests).
std::string LessonStatusText(WINDOW lessonWin);
