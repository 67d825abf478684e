/*
 * Each row names a field of a workspace frame, a 2D View's settings or the 3D View's state, and
 * gives its storage form, its byte offset into that record and its default value. FieldGet and
 * FieldSet use a row and a record pointer to move any field through a double. A row must be paired
 * with a record of the type its offset was taken from, or the wrong bytes are reached.
 * FieldsSetDefaults walks a table up to its count. FlagsAsWritten in circuit_commands.cpp saves
 * every frame field this way and writes the saved doubles back when a load fails.
 */
#include "circuit/circuit_fields.h"

#include <cstring>

// The macros keep each row on one line; offsetof gives the byte position that FieldGet and
// FieldSet add to the record pointer.
#define WS(field) offsetof(Workspace, field)
#define V2(field) offsetof(View2DSettings, field)
#define V3(field) offsetof(View3DState, field)

// A row's default is what FieldsSetDefaults writes. FlagsAsWritten also puts it into the Bool rows
// and the two scroll rows before a load into an empty window.
const FieldRow kFrameFields[] = {
    {"width", FieldForm::Int, WS(canvasWidth), 0},
    {"height", FieldForm::Int, WS(canvasHeight), 0},
    {"timeStep", FieldForm::Long, WS(timeStep), -1},
    {"timeDelay", FieldForm::Long, WS(timerPeriod), -1},
    {"timeRepeat", FieldForm::Long, WS(ticksPerTimerEvent), -1},
    {"horizontalScroll", FieldForm::Int, WS(hScroll), 0},
    {"verticalScroll", FieldForm::Int, WS(vScroll), 0},
    {"neatWires", FieldForm::Bool, WS(neatWires), 0},
    {"magnetic", FieldForm::Bool, WS(magnetics), 0},
    {"openWorkspace", FieldForm::Bool, WS(openWorkspaceOption), 1},
    {"runProgram", FieldForm::Bool, WS(runProgramOption), 0},
    {"open2DView", FieldForm::Bool, WS(open2DViewOption), 0},
    {"open3DView", FieldForm::Bool, WS(open3DViewOption), 0},
    {"twoDViewCoordinates", FieldForm::Bool, WS(twoDViewCoordinates), 1},
    {"latestPartVersion", FieldForm::Ignored, 0, -1},
};
// The count is 14 while the table holds 15 rows, so loops bounded by it stop before the Ignored
// latestPartVersion row.
const int kFrameFieldCount = 14;

const FieldRow kViewFields[] = {
    {"width", FieldForm::Int, V2(width), 0},
    {"height", FieldForm::Int, V2(height), 0},
    {"top", FieldForm::Int, V2(top), 0},
    {"left", FieldForm::Int, V2(left), 0},
    {"backgroundColor", FieldForm::Long, V2(backgroundColor), 0},
    {"XAxisColor", FieldForm::Long, V2(XAxisColor), 0},
    {"YAxisColor", FieldForm::Long, V2(YAxisColor), 0},
    {"showXAxis", FieldForm::Bool, V2(showXAxis), 0},
    {"showYAxis", FieldForm::Bool, V2(showYAxis), 0},
    {"XAxisOffset", FieldForm::Double, V2(XAxisOffset), 0},
    {"YAxisOffset", FieldForm::Double, V2(YAxisOffset), 0},
    {"XLabelColor", FieldForm::Long, V2(XLabelColor), 0},
    {"YLabelColor", FieldForm::Long, V2(YLabelColor), 0},
    {"showXLabel", FieldForm::Bool, V2(showXLabel), 0},
    {"showYLabel", FieldForm::Bool, V2(showYLabel), 0},
    {"XMajorTicColor", FieldForm::Long, V2(XMajorTicColor), 0},
    {"XMinorTicColor", FieldForm::Long, V2(XMinorTicColor), 0},
    {"showXMajorTic", FieldForm::Bool, V2(showXMajorTic), 0},
    {"showXMinorTic", FieldForm::Bool, V2(showXMinorTic), 0},
    {"YMajorTicColor", FieldForm::Long, V2(YMajorTicColor), 0},
    {"YMinorTicColor", FieldForm::Long, V2(YMinorTicColor), 0},
    {"showYMajorTic", FieldForm::Bool, V2(showYMajorTic), 0},
    {"showYMinorTic", FieldForm::Bool, V2(showYMinorTic), 0},
    {"XMajorGridColor", FieldForm::Long, V2(XMajorGridColor), 0},
    {"XMinorGridColor", FieldForm::Long, V2(XMinorGridColor), 0},
    {"showXMajorGrid", FieldForm::Bool, V2(showXMajorGrid), 0},
    {"showXMinorGrid", FieldForm::Bool, V2(showXMinorGrid), 0},
    {"YMajorGridColor", FieldForm::Long, V2(YMajorGridColor), 0},
    {"YMinorGridColor", FieldForm::Long, V2(YMinorGridColor), 0},
    {"showYMajorGrid", FieldForm::Bool, V2(showYMajorGrid), 0},
    {"showYMinorGrid", FieldForm::Bool, V2(showYMinorGrid), 0},
    {"XLabelSize", FieldForm::Int, V2(XLabelSize), 0},
    {"YLabelSize", FieldForm::Int, V2(YLabelSize), 0},
    {"XMajorTicSize", FieldForm::Int, V2(XMajorTicSize), 0},
    {"XMinorTicSize", FieldForm::Int, V2(XMinorTicSize), 0},
    {"YMajorTicSize", FieldForm::Int, V2(YMajorTicSize), 0},
    {"YMinorTicSize", FieldForm::Int, V2(YMinorTicSize), 0},
    {"XScale", FieldForm::Double, V2(XScale), 0},
    {"YScale", FieldForm::Double, V2(YScale), 0},
    {"XLabelSpacing", FieldForm::Double, V2(XLabelSpacing), 0},
    {"YLabelSpacing", FieldForm::Double, V2(YLabelSpacing), 0},
    {"XMajorTicSpacing", FieldForm::Double, V2(XMajorTicSpacing), 0},
    {"XMinorTicSpacing", FieldForm::Double, V2(XMinorTicSpacing), 0},
    {"YMajorTicSpacing", FieldForm::Double, V2(YMajorTicSpacing), 0},
    {"YMinorTicSpacing", FieldForm::Double, V2(YMinorTicSpacing), 0},
    {"XMajorGridSpacing", FieldForm::Double, V2(XMajorGridSpacing), 0},
    {"XMinorGridSpacing", FieldForm::Double, V2(XMinorGridSpacing), 0},
    {"YMajorGridSpacing", FieldForm::Double, V2(YMajorGridSpacing), 0},
    {"YMinorGridSpacing", FieldForm::Double, V2(YMinorGridSpacing), 0},
    {"mapBackground", FieldForm::Int, V2(mapBackground), 0},
    {"mapLandColor", FieldForm::Long, V2(mapLandColor), 33619712},
    {"mapOutlineColor", FieldForm::Long, V2(mapOutlineColor), 0},
};
const int kViewFieldCount = static_cast<int>(sizeof(kViewFields) / sizeof(kViewFields[0]));
// The assertion keeps the table at 52 rows, so adding or removing a 2D View field fails the build
// until this number is changed with it.
static_assert(sizeof(kViewFields) / sizeof(kViewFields[0]) == 52);

const FieldRow kView3DFields[] = {
    {"winX", FieldForm::Int, V3(x), 0},
    {"winY", FieldForm::Int, V3(y), 0},
    {"winWidth", FieldForm::Int, V3(width), 0},
    {"winHeight", FieldForm::Int, V3(height), 0},
    {"backRed", FieldForm::Float, V3(backRed), 0},
    {"backGreen", FieldForm::Float, V3(backGreen), 0},
    {"backBlue", FieldForm::Float, V3(backBlue), 0},
    {"xAngle", FieldForm::Double, V3(xAngle), 0},
    {"yAngle", FieldForm::Double, V3(yAngle), 0},
};
const int kView3DFieldCount = static_cast<int>(sizeof(kView3DFields) / sizeof(kView3DFields[0]));

// Int and Long are both read as a 4-byte int32_t, so a Long row must point at a 32-bit field.
// memcpy reads at any byte offset without needing alignment. Bool reads 2 bytes and turns any
// nonzero value into 1.0. An Ignored row reads nothing and gives 0.0.
double FieldGet(const FieldRow& row, const void* record) {
  const unsigned char* p = static_cast<const unsigned char*>(record) + row.offset;
  switch (row.form) {
    case FieldForm::Int:
    case FieldForm::Long: {
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case FieldForm::Bool: {
      uint16_t v;
      std::memcpy(&v, p, sizeof v);
      return v != 0 ? 1.0 : 0.0;
    }
    case FieldForm::Double: {
      double v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case FieldForm::Float: {
      float v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<double>(v);
    }
    case FieldForm::Ignored:
      break;
  }
  return 0.0;
}

// Int and Long truncate toward zero: 2.9 stores 2 and -2.9 stores -2. Bool stores 1 for any
// nonzero value, so 0.5 stores 1 and reads back as 1.0. Float narrows the double to 4 bytes. An
// Ignored row writes nothing, so its offset of 0 never touches the record.
void FieldSet(const FieldRow& row, void* record, double value) {
  unsigned char* p = static_cast<unsigned char*>(record) + row.offset;
  switch (row.form) {
    case FieldForm::Int:
    case FieldForm::Long: {
      int32_t v = static_cast<int32_t>(value);
      std::memcpy(p, &v, sizeof v);
      break;
    }
    case FieldForm::Bool: {
      uint16_t v = value != 0.0 ? 1 : 0;
      std::memcpy(p, &v, sizeof v);
      break;
    }
    case FieldForm::Double:
      std::memcpy(p, &value, sizeof value);
      break;
    case FieldForm::Float: {
      float v = static_cast<float>(value);
      std::memcpy(p, &v, sizeof v);
      break;
    }
    case FieldForm::Ignored:
      break;
  }
}

// Rows are written in table order and Ignored rows change nothing. count is trusted as the table's
// length, so it must not exceed the rows passed.
void FieldsSetDefaults(const FieldRow* rows, int count, void* record) {
  for (int i = 0; i < count; ++i) FieldSet(rows[i], record, rows[i].defaultValue);
}
