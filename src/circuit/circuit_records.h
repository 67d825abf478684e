// Plain records that a circuit file carries besides the parts: lesson steps,
// configuration groups, the settings block of a 2D View window and the
// process-wide 3D View state. The subsystems that use them (lessons,
// configuration groups, 2D and 3D Views) build on these records; the circuit
// files only fill and read their fields.
#pragma once

#include <cstdint>

struct Workspace;
struct Part;

// One step of a lesson.
struct LessonStep {
  char instruction[512];  // at most 511 characters
  int32_t partMark;       // a count of parts; its meaning depends on the form
  char action;            // 'R' required, 'N' none, other codes optional
  int32_t command;        // automatic command id, 0 for none
};

// One item of a configuration group.
struct ConfigItem {
  int32_t type;
  char topLabel[20];
  char bottomLabel[24];
  double setting;
};

struct ConfigGroup {
  char name[50];
  int32_t itemCount;
  ConfigItem* items;
};

// Settings block of a 2D View window, in the order the window keeps them.
struct View2DSettings {
  int32_t width;
  int32_t height;
  int32_t top;
  int32_t left;
  uint32_t backgroundColor;
  uint32_t reserved1[2];
  uint32_t XAxisColor;
  uint32_t YAxisColor;
  uint16_t showXAxis;
  uint16_t showYAxis;
  double XAxisOffset;
  double YAxisOffset;
  uint32_t XLabelColor;
  uint32_t YLabelColor;
  uint16_t showXLabel;
  uint16_t showYLabel;
  uint32_t XMajorTicColor;
  uint32_t XMinorTicColor;
  uint16_t showXMajorTic;
  uint16_t showXMinorTic;
  uint32_t YMajorTicColor;
  uint32_t YMinorTicColor;
  uint16_t showYMajorTic;
  uint16_t showYMinorTic;
  uint32_t XMajorGridColor;
  uint32_t XMinorGridColor;
  uint16_t showXMajorGrid;
  uint16_t showXMinorGrid;
  uint32_t YMajorGridColor;
  uint32_t YMinorGridColor;
  uint16_t showYMajorGrid;
  uint16_t showYMinorGrid;
  int32_t XLabelSize;
  int32_t YLabelSize;
  int32_t XMajorTicSize;
  int32_t XMinorTicSize;
  int32_t YMajorTicSize;
  int32_t YMinorTicSize;
  double XScale;
  double YScale;
  double reserved2[2];
  double XLabelSpacing;
  double YLabelSpacing;
  double XMajorTicSpacing;
  double XMinorTicSpacing;
  double YMajorTicSpacing;
  double YMinorTicSpacing;
  double XMajorGridSpacing;
  double XMinorGridSpacing;
  double YMajorGridSpacing;
  double YMinorGridSpacing;
  uint32_t mapLandColor;
  uint32_t mapOutlineColor;
  int32_t mapBackground;
};

// The 3D View's state as far as a circuit file holds it. One per process.
struct View3DState {
  uint16_t open;
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  float backRed;
  float backGreen;
  float backBlue;
  double xAngle;
  double yAngle;
};

// The process-wide 3D View state.
View3DState& View3DStateGet();

// Configuration groups of a workspace grow one record at a time. Each
// returns the new, cleared record, or null when memory ran out.
ConfigGroup* ConfigGroupAppend(Workspace* ws);
ConfigItem* ConfigItemAppend(ConfigGroup* group);
// Frees every group and its items; the count becomes 0.
void ConfigGroupsRelease(Workspace* ws);

// Lesson steps of a workspace, grown one at a time; null when memory ran out.
LessonStep* LessonStepAppend(Workspace* ws);
void LessonStepsRelease(Workspace* ws);
// The lesson's reference parts: a copy of count records, replacing any
// earlier copy; false when memory ran out. Release frees the copy.
bool LessonReferenceSet(Workspace* ws, const Part* parts, int32_t count);
void LessonReferenceRelease(Workspace* ws);
