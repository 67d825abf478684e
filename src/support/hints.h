// Hints (tooltips): a registered window shows a small text window beside it
// once the pointer has rested on it for the delay. One hint manager per
// process; the toolkit's event hook gives it every pointer move, key and
// click of the program.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "support/fonts.h"
#include "toolkit/xvt.h"

struct HintEntry {
  WINDOW window;
  uint32_t flags;
  uint8_t level;
  WINDOW parent;
  std::string text;
};

struct HintAttrs {
  COLOR textColor = COLOR_BLACK;
  COLOR backColor = COLOR_WHITE;
  char fontDesc[256] = "HELVETICA,10";
  uint32_t delay = 1000;
  uint8_t atCursor = 0;
  uint8_t focusOnly = 1;
  uint8_t leaderLine = 0;
};

struct HintTable {
  uint32_t bucketCount = 0;
  uint32_t entryCount = 0;
  uint32_t capacity = 0;
  // Lists keep entries in place: a shown hint points at its entry's text.
  std::vector<std::list<HintEntry>> buckets;
  WINDOW currentWindow = nullptr;
  RCT currentRect;
  uint8_t level = 1;
  HintAttrs attrs;
  FontHandle font;
  WINDOW timerWindow = nullptr;
  int32_t delayTimer = 0;
  PNT restPoint;
  WINDOW hintWindow = nullptr;
};

struct HintWindowData {
  WINDOW target;
  uint32_t flags;
  RCT targetRect;
  PNT anchor;
  const char* text;
  RCT hintRect;
  COLOR textColor;
  COLOR backColor;
  uint8_t leaderLine;
  uint8_t atCursor;
  XVT_FNTID font;
  HintTable* owner;
  uint32_t leaderDrawn;
  int32_t pollTimer;
};

// Data of the enter and leave notices.
struct HintNotice {
  WINDOW window;
  RCT rect;
};

inline constexpr int32_t HINT_ENTER_NOTICE = 7958;
inline constexpr int32_t HINT_LEAVE_NOTICE = 7959;
inline constexpr int32_t HINT_SHOW_NOTICE = 7960;
inline constexpr int HINT_WIDTH = 140;
inline constexpr int32_t HINT_POLL_MS = 250;

HintTable* HintsCreate(int size);
HintTable* HintsHandle();
void InstallCursorHook(bool on);
uint8_t HintsSetLevel(HintTable* h, uint8_t level);
uint8_t HintsGetLevel(HintTable* h);
int HintAdd(HintTable* h, WINDOW parent, WINDOW win, uint32_t flags, uint8_t level,
            const char* text);
int HintRemove(HintTable* h, WINDOW win);
void HintRemoveChildren(HintTable* h, WINDOW parent);
HintEntry* HintFind(HintTable* h, WINDOW win);
HintEntry* HintLookup(HintTable* h, WINDOW win, int* bucket);
void HintsSetAttrs(HintTable* h, const HintAttrs* attrs);
void HintsGetAttrs(HintTable* h, HintAttrs* attrs);
void HintsDestroy(HintTable* h);
WINDOW HintShow(HintTable* h, WINDOW win, const RCT* rect);
void HintWindowDestroy(HintTable* h, WINDOW hintWin);
// Destroys the table and takes the event hook out again, as before the
// first HintsCreate (tests).
void HintsResetForTests();

// The bucket of a window handle.
uint32_t HintBucketOf(WINDOW win, uint32_t bucketCount);

int32_t HintTimerWindowHandler(WINDOW win, EVENT* ev);
int32_t HintWindowHandler(WINDOW win, EVENT* ev);
bool HintsEventHook(WINDOW win, EVENT* ev);
