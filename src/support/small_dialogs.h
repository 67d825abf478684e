// Small modal dialogs and pickers shared by many parts: colour picker,
// canvas size, one-value entry, description and comment texts, file and
// folder pickers that give paths relative to the start-up folder, the file
// list saver, the size combo of the display parts and scroll-bar stepping.
#pragma once

#include <cstdint>

#include "toolkit/xvt.h"

struct Workspace;

inline constexpr int PICK_COLOR_RESOURCE = 300;
inline constexpr int CANVAS_SIZE_RESOURCE = 3215;
inline constexpr int ENTER_VALUE_RESOURCE = 7654;
inline constexpr int DESCRIPTION_RESOURCE = 1453;
inline constexpr int COMMENT_RESOURCE = 7272;

bool PickColorDialog(COLOR* c);
int32_t ColorSwatchHandler(WINDOW win, EVENT* e);
bool CanvasSizeDialog(WINDOW ws);
bool CanvasSizeDialogFor(Workspace* ws);
// Text that is not a number (a whole number for the int) posts why and gives
// false, the value kept.
bool EnterIntDialog(const char* title, const char* label, int* v);
// positiveOnly: an answer that is not above 0 becomes 1.0.
bool EnterDoubleDialog(const char* title, const char* label, double* v, bool positiveOnly = true);
bool RunTextDialog(char* text, int size);
bool RunCommentDialog(const char* title, char* text, int size);
// The texts a picker shows: its prompt, and the messages for a bad choice
// and a name too long (posted as messages rather than errors).
struct PickFileTexts {
  const char* prompt;
  const char* bad;
  const char* tooLong;
};
bool PickFile(bool save, char* path, int size, const char* ext, const PickFileTexts* texts = nullptr);
bool PickDirectory(char* out, int size);
bool SaveFileList(SLIST list);
void FillSizeCombo(WINDOW combo, int v);
// The size a size combo holds, within 60..4000; current while its text is
// not a whole number (the dialog's OK then says why).
int ReadSizeCombo(WINDOW combo, int current);
bool StepScrollbar(WINDOW sbar, const EVENT* e, int* pos);

// A chosen path made relative to the start-up folder when it lies inside it.
void RelativeToStartupFolder(char* path, int size);
// The new position of a dialog scroll bar after a scroll of kind what.
int StepScrollPosition(int pos, SCROLL_CONTROL what, int thumbPos);
