// The Workspace record: everything the core knows about one workspace window,
// attached to the window as its data. Fields follow the order in which the
// window code, the clock and the editor use them.
#pragma once

#include <cstdint>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct LessonStep;
struct ToolButton;
struct UndoSnapshot;
struct ConfigGroup;
struct StateMachineGroup;

inline constexpr int MAX_2D_VIEWS = 15;
inline constexpr int WORKSPACE_VIEW_BLOCK_SIZE = 6144;
inline constexpr int WORKSPACE_VIEW3D_BLOCK_SIZE = 1024;

// Mouse modes.
inline constexpr int MOUSE_IDLE = 0;
inline constexpr int MOUSE_DRAGGING = 65;
inline constexpr int MOUSE_RUBBER_BAND = 66;
inline constexpr int MOUSE_PLACING = 67;

struct LessonState {
  int32_t stepCount;
  LessonStep* steps;
  int32_t currentStep;
  int32_t firstUnlockedPart;  // parts below this index belong to the lesson
  WINDOW instructionWindow;
  int32_t animatedStep;
  int32_t checkedStep;
  uint16_t lessonBuilding;
  char userName[512];
  char password[512];
  int32_t referenceCount;  // the lesson's complete parts, kept aside
  Part* referenceParts;
};

struct Workspace {
  uint16_t paletteFlag;
  uint16_t autoCalculate;
  int32_t vScroll;  // canvas y shown at the top of the client area
  int32_t hScroll;
  int32_t canvasHeight;
  int32_t canvasWidth;
  int32_t clientHeight;
  int32_t clientWidth;
  uint16_t controlActive;
  int32_t controlItem;
  WINDOW statusBar;
  uint16_t rebuildPending;
  uint16_t running;
  uint16_t smallSteps;
  int32_t smallStepCounter;
  uint16_t paused;
  double simTime;
  int32_t rebuildClock;
  int32_t heldPart;
  int32_t heldPoint;
  PNT dragReference;
  int32_t timeStep;
  int32_t clockTimer;
  int32_t timerPeriod;
  int32_t ticksPerTimerEvent;
  int32_t previousTickClock;
  uint16_t buildAnimationActive;
  double buildAnimationPosition;
  int32_t buildAnimationTimer;
  int32_t buildAnimationPeriod;
  uint16_t runAfterAnimation;
  int32_t clockStart;
  uint16_t modified;
  uint16_t mouseButtonDown;
  PNT lastMousePoint;
  PIXMAP pixmap;
  int32_t partCount;
  Part* parts;
  int32_t capacity;
  WINDOW window;
  PNT mouseDownPoint;
  int32_t mouseMode;
  RCT rubberBand;
  uint16_t magnetics;
  uint16_t neatWires;
  uint16_t stickyWires;
  uint16_t multipleSelection;
  uint16_t suppressUpdates;
  int32_t statusPart;
  FILE_SPEC fileSpec;
  uint16_t named;
  UndoSnapshot* undoSnapshots;
  int32_t undoCount;
  int32_t undoPosition;
  uint64_t undoHistoryId;  // names this record's own history; 0 before its first edit
  WINDOW paletteControl;
  WINDOW paletteWindow;
  int32_t toolCount;
  ToolButton* toolButtons;
  int32_t paletteCategory;
  XvtMenu* partPopupMenu;
  int32_t popupPart;
  int32_t followedPart;
  uint16_t repeatWire;
  uint16_t mouseSounds;
  uint16_t clockSound;
  uint16_t clockUnits;
  LessonState lesson;
  int32_t partUnderPointer;
  int32_t pinUnderPointer;
  uint16_t placingShown;
  uint16_t scrolling;
  WINDOW views2d[MAX_2D_VIEWS];
  uint16_t shorted;
  uint16_t hidden;
  uint16_t openWorkspaceOption;
  uint16_t runProgramOption;
  uint16_t open2DViewOption;
  uint16_t open3DViewOption;
  WINDOW ownerWindow;
  uint16_t twoDViewCoordinates;
  int32_t configGroupCount;
  ConfigGroup* configGroups;
  int32_t stateMachineGroupCount;
  StateMachineGroup* stateMachineGroups;
  // The `view` and `view3D` elements of the file last loaded, byte for byte
  // (empty when it had none), written back while no 2D or 3D View gives
  // settings of its own.
  char viewBlock[WORKSPACE_VIEW_BLOCK_SIZE];
  char view3DBlock[WORKSPACE_VIEW3D_BLOCK_SIZE];
};
