// The shell of the shape-file 3D parts and the 3D Shape's drawing. Each
// member is a row of kRows: its type, titles, settings keys, pins, file
// list and the function that draws one element; the shell does the rest
// (layout, workspace drawing, propagate, render entry, dialog, creation).
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "arrays/array_shape.h"
#include "arrays/shape_engines.h"
#include "core/create_slots.h"
#include "core/part_window.h"
#include "core/propagate.h"
#include "core/workspace.h"
#include "parts/display/display_common.h"
#include "support/color_settings.h"
#include "support/crc32.h"
#include "support/dialog_common.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/terminals.h"
#include "view2d/shape_editor.h"
#include "view2d/shape_files.h"
#include "view2d/shape_parts.h"
#include "view3d/dxf_reader.h"
#include "view3d/end_caps.h"
#include "view3d/shape3d_files.h"
#include "view3d/shape_file_parts.h"
#include "view3d/view3d.h"
#include "view3d/view3d_parts.h"

namespace {

// The file list a member draws from.
struct FileKind {
  // One table of list functions per file kind, so that a single dialog and creation path can serve
  // four different file lists.
  const char* groupTitle;
  int (*count)();
  int (*index)(const char*);
  bool (*entry)(int, const char**);
  void (*fill)(WINDOW list, bool reload);
  bool (*editor)(char* name, int size, bool existing);  // null: files come from outside
  bool (*remove)(const char* name);
  const char* (*lastName)();
  void (*setLastName)(const char*);
  uint32_t (*contentKey)(const char* name);  // changes when what the name draws changes
};

// CRC over the whole Shape3D record, seeded with its point count. Any edit to the listed shape
// changes the key, and a name not in the list gives 0.
uint32_t Shape3DKey(const char* name) {
  const Shape3D* s = FindShape3DListEntry(name);
  return s ? Crc32UpdateSize(static_cast<uint32_t>(s->count), reinterpret_cast<const uint8_t*>(s), sizeof *s) : 0u;
}
// CRC over the full points array, not just count entries, seeded with the count.
uint32_t Shape2DKey(const char* name) {
  const Shape2D* s = FindShapeListEntry(name);
  return s ? Crc32UpdateSize(static_cast<uint32_t>(s->count), reinterpret_cast<const uint8_t*>(s->points),
                             sizeof s->points)
           : 0u;
}
uint32_t DxfKey(const char* name) {
  // A drawing is read once per run: its identity is enough.
  const int i = GetDxfListIndex(name);
  // The list position plus one.
  return static_cast<uint32_t>(i + 1);
}

// The names new Extrusion and Revolution parts take. They are kept apart from each other although
// both draw from the 2D shape list.
char gLastExtrusionName[SHAPE_NAME_SIZE];
char gLastRevolutionName[SHAPE_NAME_SIZE];

const FileKind kSh3Files{"3D Shape Files",   Shape3DListCount,    GetShape3DListIndex, GetShape3DListEntry,
                         FillShape3DListControl, ShapeEditorOpen3D, ThreeDShapeDeleteFile, LastShape3DName,
                         SetLastShape3DName, Shape3DKey};
const FileKind kExtrusionFiles{
    "2D Shape Files",   ShapeListCount, GetShapeListIndex, GetShapeListEntry, FillShapeListControl, ShapeEditorOpen,
    ShapeFileDeleteAsk, [] { return static_cast<const char*>(gLastExtrusionName); },
    [](const char* n) { std::snprintf(gLastExtrusionName, sizeof gLastExtrusionName, "%s", n ? n : ""); },
    Shape2DKey};
const FileKind kRevolutionFiles{
    "2D Shape Files",   ShapeListCount, GetShapeListIndex, GetShapeListEntry, FillShapeListControl, ShapeEditorOpen,
    ShapeFileDeleteAsk, [] { return static_cast<const char*>(gLastRevolutionName); },
    [](const char* n) { std::snprintf(gLastRevolutionName, sizeof gLastRevolutionName, "%s", n ? n : ""); },
    Shape2DKey};
// With no editor and no remove, the dialog gets no Edit, New or Delete buttons, and the handler
// ignores those ids. The fill wrapper ignores the reload flag.
const FileKind kDxfFiles{"3D Import Files",
                         DxfListCount,
                         GetDxfListIndex,
                         GetDxfListEntry,
                         [](WINDOW list, bool) { FillDxfListControl(list); },
                         nullptr,
                         nullptr,
                         LastDxfFileName,
                         SetLastDxfFileName,
                         DxfKey};

// What a member's dialog adds to the file list and the offsets.
enum Extra : int { EXTRA_NONE, EXTRA_END_CAPS, EXTRA_STEPS };

struct ShapeFileRow {
  int type;
  const char* title;        // on the body
  const char* keyPrefix;    // settings keys
  int dialogResource;
  const char* dialogTitle;
  const char* pinLabels[6];
  // The value each input pin takes when nothing feeds it.
  double unconnected[6];
  const FileKind* files;
  bool styled;  // fill and wireframe controls (the Import's colours come from its file)
  int fillBase, lineBase;  // first ids of the "Solid Fill" and "Wireframe" groups
  Extra extra;
  int lineDefault, fillDefault;  // colours a new part starts with
  ArrayShapeCallback draw;
};

// Zero offsets followed by unit scales.
constexpr double kUnit[6] = {0.0, 0.0, 0.0, 1.0, 1.0, 1.0};

// Position matters: kDialogs and kCreates are built in this order and indexed by position, and
// RegisterShapeFileParts walks the table in the same order.
const ShapeFileRow kRows[] = {
    {THREEDSHAPE_TYPE, "Shape", "THREEDSHAPE_", 2964, "3D Shape", {"X", "Y", "Z", "Sx", "Sy", "Sz"},
     {kUnit[0], kUnit[1], kUnit[2], kUnit[3], kUnit[4], kUnit[5]}, &kSh3Files, true, 30, 41, EXTRA_NONE, 0x01FF0000,
     0x0BFFFFFF, ThreeDShapeDrawElement},
    {THREEDEXTRUSION_TYPE, "Extrusion", "THREEDEXTRUSION_", 2474, "3D Extrusion",
     {"X", "Y", "Z", "Sx", "Sy", "Depth"}, {0.0, 0.0, 0.0, 1.0, 1.0, 100.0}, &kExtrusionFiles, true, 30, 41,
     EXTRA_END_CAPS, 0x07000000, 0x07000000, ThreeDExtrusionDrawElement},
    {THREEDREVOLUTION_TYPE, "Revolve", "THREEDREVOLUTION_", 2464, "3D Revolution",
     {"X", "Y", "Z", "Sx", "Sy", "Sz"}, {kUnit[0], kUnit[1], kUnit[2], kUnit[3], kUnit[4], kUnit[5]},
     &kRevolutionFiles, true, 40, 51, EXTRA_STEPS, 0x07000000, 0x07000000, ThreeDRevolutionDrawElement},
    {THREEDIMPORT_TYPE, "Import", "THREEDIMPORT_", 2954, "3D Import", {"X", "Y", "Z", "Sx", "Sy", "Sz"},
     {0.0, 0.0, 0.0, 100.0, 100.0, 100.0}, &kDxfFiles, false, 0, 0, EXTRA_NONE, 0x07000000, 0x07000000,
     ThreeDImportDrawElement},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));
constexpr int kPin = SHAPE_FILE_TRANSFORM_PIN;

// Linear search. Every entry point returns early on null, so a type not in the table is ignored.
const ShapeFileRow* RowOf(int type) {
  for (const ShapeFileRow& r : kRows)
    if (r.type == type) return &r;
  return nullptr;
}

// For example, prefix "THREEDSHAPE_" with item "LINE_COLOR" gives "THREEDSHAPE_LINE_COLOR".
std::string Key(const ShapeFileRow& row, const char* item) { return std::string(row.keyPrefix) + item; }
// The Import keeps its fill switch under another name.
const char* FillEnableKey(const ShapeFileRow& row) { return row.styled ? "FILL_ENABLE" : "CHOICE"; }

// ---------------------------------------------------------------------------
// Workspace

void Rects(WINDOW win, Part& p) {
  // The body is 60 wide, from y - 74 to y + 60 around the part's window point. The bounds reach 11
  // further left and below, to take in the pins, and 1 further elsewhere.
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  p.bodyRect = RCT{static_cast<short>(y - 74), static_cast<short>(x - 30), static_cast<short>(y + 60),
                   static_cast<short>(x + 30)};
  p.boundsRect = RCT{static_cast<short>(p.bodyRect.top - 1), static_cast<short>(p.bodyRect.left - 11),
                     static_cast<short>(p.bodyRect.bottom + 11), static_cast<short>(p.bodyRect.right + 1)};
}

void Layout(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  int x = 0, y = 0;
  display::WindowPoint(win, *p, &x, &y);
  // Input pins are 10-pixel squares stacked 16 apart down the left side, starting at y - 45. The
  // transform pin and any later terminals sit along the bottom edge, 16 apart.
  for (int k = 0; k < kPin; ++k)
    p->pinRect[k] = RCT{static_cast<short>(y - 45 + 16 * k), static_cast<short>(x - 40),
                        static_cast<short>(y - 35 + 16 * k), static_cast<short>(x - 30)};
  for (int k = kPin; k < p->terminalCount && k < MAX_TERMINALS; ++k)
    p->pinRect[k] = RCT{static_cast<short>(y + 60), static_cast<short>(x - 5 + 16 * (k - kPin)),
                        static_cast<short>(y + 70), static_cast<short>(x + 5 + 16 * (k - kPin))};
}

void Draw(WINDOW win, int i, const RCT* clip) {
  Part* pp = PartOfWindow(win, i);
  const ShapeFileRow* row = pp ? RowOf(pp->type) : nullptr;
  if (!row) return;
  Part& p = *pp;
  // Rects runs before the clip test, so the test uses the part's current position.
  Rects(win, p);
  // The name text is the shape file's name: no label under the body.
  if (clip && !display::RectsMeet(p.boundsRect, *clip)) return;
  Layout(win, i);
  // The body is filled with the input array's colour once the transform pin carries a value, and
  // with the unused colour otherwise.
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK,
                    p.hasValue ? static_cast<COLOR>(ArrayColor(p.term[kPin].value)) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p.bodyRect, 21, 21);
  display::DrawPinOvals(win, p, 0, kPin);
  for (int k = 0; k < kPin; ++k)
    xvt_dwin_draw_text(win, p.pinRect[k].right + 5, p.pinRect[k].bottom, row->pinLabels[k], -1);
  DrawOutputTerminal(win, &p.pinRect[kPin], p.hasValue != 0);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  xvt_dwin_draw_text(win, x - 25, y - 55, row->title, -1);
  display::SetDefaultTools(win);
}

void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p || !RowOf(p->type)) return;
  // Rects also resets boundsRect. The saved bounds are put back, so drawing an outline leaves the
  // part's stored bounds as they were.
  const RCT saved = p->boundsRect;
  Rects(win, *p);
  p->boundsRect = saved;
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  Layout(win, i);
  for (int k = 0; k < kPin; ++k) xvt_dwin_draw_oval(win, &p->pinRect[k]);
  DrawOutputTerminal(win, &p->pinRect[kPin], false);
}

int HitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void Propagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const ShapeFileRow* row = RowOf(p.type);
  if (!row) return;
  // Any input for which GetInputValue returns false takes the row's default: zero offsets, and
  // scales of 1 or 100, or a depth of 100.
  for (int k = 0; k < kPin; ++k)
    if (!GetInputValue(parts, i, k)) p.term[k].value = row->unconnected[k];
  // The part shows something only when the transform pin has a value, and View3DPartChanged is
  // told either way.
  p.hasValue = GetInputValue(parts, i, kPin) ? 1 : 0;
  View3DPartChanged(win, p);
}

void Render(Part* parts, int i, float scale) {
  Part& p = parts[i];
  const ShapeFileRow* row = RowOf(p.type);
  // Nothing is drawn until the transform pin has a value.
  if (!row || !p.hasValue) return;
  double values[ARRAY_SHAPE3D_MAX_VALUES];
  for (int k = 0; k < kPin; ++k) values[k] = p.term[k].value;
  ShapeFileContext ctx{&p, scale};
  // The pins' offsets and scales go in values. ArrayApply3DShape calls the row's draw function
  // with the context for each element it produces.
  ArrayApply3DShape(values, kPin, View3DTransformOf(p, kPin), 4, 0, parts, i, &ctx, row->draw);
}

uint32_t DrawingKey(const Part& p) {
  const ShapeFileRow* row = RowOf(p.type);
  const size_t n = strnlen(p.name, sizeof p.name);
  // The CRC of the name is XORed with the file kind's content key. Renaming the part, or changing
  // what the file draws, changes the key.
  const uint32_t crc = Crc32UpdateSize(0u, reinterpret_cast<const uint8_t*>(p.name), n);
  return row ? crc ^ row->files->contentKey(p.name) : crc;
}

// ---------------------------------------------------------------------------
// Creation

struct Made {
  // Values the dialog chose for a new part.
  double offset[3];
  int endCaps, steps, axis;
};

int ShapeFileCreate(WINDOW win, const ShapeFileRow& row, const char* name, const Made& m) {
  // The new part is placed 100 right and 150 below the workspace's scroll origin. Its offsets go
  // into setting, setting2 and multiplier. Colours, fill switch and line width come from the
  // settings keys RowDialog has just saved.
  const int i = PartAppend(win, row.type, name);
  if (i < 0) return -1;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[i];
  p.version = 0;
  p.pointCount = 1;
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.setting = m.offset[0];
  p.setting2 = m.offset[1];
  p.multiplier = m.offset[2];
  p.colors[0] = SettingsGetInt(Key(row, "LINE_COLOR").c_str(), row.lineDefault);
  p.colors[1] = SettingsGetInt(Key(row, "FILL_COLOR").c_str(), 0x0BFFFFFF);
  p.choice = SettingsGetInt(Key(row, FillEnableKey(row)).c_str(), row.styled ? 1 : 0);
  p.choice2 = SettingsGetInt(Key(row, "LINE_WIDTH").c_str(), 0);
  // The two shorts hold end caps and axis for the Extrusion, steps and axis for the Revolution,
  // and the label side for the Import.
  if (row.extra == EXTRA_END_CAPS) {
    p.shorts[0] = static_cast<int16_t>(SettingsGetInt(Key(row, "END_CAPS").c_str(), 0));
    p.shorts[1] = static_cast<int16_t>(SettingsGetInt(Key(row, "AXIS").c_str(), 0));
  } else if (row.extra == EXTRA_STEPS) {
    p.shorts[0] = static_cast<int16_t>(m.steps);
    p.shorts[1] = static_cast<int16_t>(m.axis);
  } else if (!row.styled) {
    p.shorts[0] = static_cast<int16_t>(SettingsGetInt(Key(row, "LABEL_ABOVEBELOW").c_str(), 1));
  }
  // All kPin + 1 terminals are inputs, the transform pin included, and start at 0.
  p.terminalCount = p.inputCount = kPin + 1;
  for (int k = 0; k <= kPin; ++k) {
    p.term[k].value = 0.0;
    p.term[k].isInput = 1;
    p.term[k].isOutput = 0;
  }
  PartFinishCreate(win);
  // PartFinishCreate runs first, then the placement cursor is shown.
  xvt_win_set_cursor(win, CURSOR_PLACE);
  return i;
}

// ---------------------------------------------------------------------------
// Dialog

enum : int {
  kFilesGroup = 10,
  kNameText = 11,
  kList = 12,
  kEdit = 13,
  kNew = 14,
  kDeleteFile = 15,
  kOffsetGroup = 20,
  kOffsetXText = 21,
  kOffsetX = 22,
  kOffsetYText = 23,
  kOffsetY = 24,
  kOffsetZText = 25,
  kOffsetZ = 26,
  kStructureGroup = 30,  // steps rows
  kStepsText = 31,
  kSteps = 32,
  kEndCaps = 34,
  kAxisText = 61,
  kAxis = 62,
  // Offsets from a row's fillBase and lineBase.
  kGroup = 0,
  kEnable = 1,
  kColorText = 2,
  kSwatch = 3,
  kWidthText = 4,
  kWidth = 5,
};

// The controls depend on the row. Edit, New and Delete appear only for kinds with an editor. The
// structure group appears only for steps rows, and the fill and wireframe groups only for styled
// rows. The extrusion gets an End Caps check inside the fill group and an axis list after it. The
// Delete button starts hidden, and E_CREATE shows it when editing.
std::vector<xres::Ctl> DialogControls(const ShapeFileRow& row) {
  using namespace xres;
  std::vector<Ctl> c = {GroupBegin(kFilesGroup, row.files->groupTitle), Text(kNameText, "Name:"),
                        ListButton(kList).W(180)};
  if (row.files->editor)
    for (const Ctl& k : {Button(kEdit, "Edit..."), Button(kNew, "New..."), Button(kDeleteFile, "Delete...")})
      c.push_back(k);
  for (const Ctl& k : {GroupEnd(), GroupBegin(kOffsetGroup, row.styled ? "Pixel Offset" : "Offset"),
                       Text(kOffsetXText, "X:"), Edit(kOffsetX).W(80), Text(kOffsetYText, "Y:"), Edit(kOffsetY).W(80),
                       Text(kOffsetZText, "Z:"), Edit(kOffsetZ).W(80), GroupEnd()})
    c.push_back(k);
  if (row.extra == EXTRA_STEPS)
    for (const Ctl& k : {GroupBegin(kStructureGroup, "Structure"), Text(kStepsText, "Revoluton Steps:"),
                         Edit(kSteps).W(50), Text(kAxisText, "Axis:"), ListButton(kAxis).W(60), GroupEnd()})
      c.push_back(k);
  if (row.styled) {
    for (const Ctl& k : {GroupBegin(row.fillBase + kGroup, "Solid Fill"), Check(row.fillBase + kEnable, "Enable"),
                         Text(row.fillBase + kColorText, "Color:"), Group(row.fillBase + kSwatch, "").Size(70, 44)})
      c.push_back(k);
    if (row.extra == EXTRA_END_CAPS) c.push_back(Check(kEndCaps, "End Caps"));
    for (const Ctl& k : {GroupEnd(), GroupBegin(row.lineBase + kGroup, "Wireframe"),
                         Check(row.lineBase + kEnable, "Enable"), Text(row.lineBase + kColorText, "Color:"),
                         Group(row.lineBase + kSwatch, "").Size(70, 44), Text(row.lineBase + kWidthText, "Width:"),
                         Edit(row.lineBase + kWidth).W(50), GroupEnd()})
      c.push_back(k);
  }
  if (row.extra == EXTRA_END_CAPS)
    for (const Ctl& k : {Text(kAxisText, "Extrusion Axis:"), ListButton(kAxis).W(60)}) c.push_back(k);
  for (const Ctl& k : {DefButton(PART_DIALOG_OK, "OK"), Button(PART_DIALOG_CANCEL, "Cancel"),
                       Button(PART_DIALOG_DELETE, "Delete").Hidden()})
    c.push_back(k);
  return c;
}

// A working copy of the part during the dialog. On OK for styled rows, choice (the fill switch)
// and choice2 (the line width, or 0) are rebuilt from fillOn, linesOn and width.
struct DialogInfo {
  const ShapeFileRow* row;
  double offset[3];
  COLOR line, fill;
  int fillOn, linesOn, width;
  int endCaps, steps, axis;
  int choice, choice2, labelSide;  // the Import's carried fields
  char name[PART_TEXT_SIZE];
  char text2[PART_TEXT_SIZE];
  bool editing;
  int result;
};

// The Import always passes. Styled rows need fill or wireframe on and a width from 1 to 10, and
// steps rows also need steps within the revolution limits.
bool DialogOk(const DialogInfo& d) {
  if (!d.row->styled) return true;
  if (!(d.fillOn || d.linesOn) || d.width < 1 || d.width > 10) return false;
  return d.row->extra != EXTRA_STEPS || (d.steps >= REVOLUTION_MIN_STEPS && d.steps <= REVOLUTION_MAX_STEPS);
}

void ApplyOkRule(WINDOW dlg, const DialogInfo& d) {
  xvt_vobj_set_enabled(xvt_win_get_ctl(dlg, PART_DIALOG_OK), DialogOk(d));
}

// Selects the record's file in the list (the first when it is not listed)
// and takes that entry's name; an empty list leaves no name.
void SyncListSelection(WINDOW dlg, DialogInfo* d) {
  // A negative index from f.index becomes 0. With an empty name, no row is selected in the
  // control, but the name still takes entry 0.
  const FileKind& f = *d->row->files;
  WINDOW list = xvt_win_get_ctl(dlg, kList);
  if (f.count() > 0) {
    int index = 0;
    if (d->name[0]) {
      index = std::max(0, f.index(d->name));
      xvt_list_set_sel(list, index, true);
    }
    const char* name = nullptr;
    if (f.entry(index, &name)) std::snprintf(d->name, sizeof d->name, "%s", name);
    xvt_vobj_set_enabled(list, true);
  } else {
    d->name[0] = '\0';
    xvt_vobj_set_enabled(list, false);
  }
}

// Refills the list from disk after an editor or delete has changed the files, then selects the
// record's name again.
void Reselect(WINDOW dlg, DialogInfo* d) {
  d->row->files->fill(xvt_win_get_ctl(dlg, kList), true);
  SyncListSelection(dlg, d);
}

// Styled rows show whole pixels, saturated to the int32 range. The Import shows four decimals.
void SetOffsetText(WINDOW dlg, int id, const DialogInfo& d, double v) {
  char text[64];
  if (d.row->styled)
    std::snprintf(text, sizeof text, "%d", SaturateToInt32(v));
  else
    std::snprintf(text, sizeof text, "%.4f", v);
  DialogSetText(dlg, id, text);
}

void SetIntText(WINDOW dlg, int id, int v) {
  char text[24];
  std::snprintf(text, sizeof text, "%d", v);
  DialogSetText(dlg, id, text);
}

int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<DialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  const ShapeFileRow& row = *d->row;
  const bool whole = row.styled != 0;
  // Number fields are checked before anything else. Rows without a steps or width field pass -1 in
  // its place. OK, Cancel and Delete are settled in d->result by PartDialogButtonEvent.
  if (DialogRefusesNumbers(dlg, ev, PART_DIALOG_OK,
                           {{kOffsetX, whole},
                            {kOffsetY, whole},
                            {kOffsetZ, whole},
                            {row.extra == EXTRA_STEPS ? kSteps : -1, true},
                            {whole ? row.lineBase + kWidth : -1, true}}) ||
      PartDialogButtonEvent(dlg, ev, &d->result))
    return 0;
  // E_CREATE loads every control from the record, then sets OK's enabled state from the rule.
  if (ev->type == E_CREATE) {
    row.files->fill(xvt_win_get_ctl(dlg, kList), false);
    SyncListSelection(dlg, d);
    xvt_vobj_set_visible(xvt_win_get_ctl(dlg, PART_DIALOG_DELETE), d->editing);
    SetOffsetText(dlg, kOffsetX, *d, d->offset[0]);
    SetOffsetText(dlg, kOffsetY, *d, d->offset[1]);
    SetOffsetText(dlg, kOffsetZ, *d, d->offset[2]);
    if (row.styled) {
      display::MakeSwatch(dlg, row.lineBase + kSwatch, &d->line);
      display::MakeSwatch(dlg, row.fillBase + kSwatch, &d->fill);
      SetIntText(dlg, row.lineBase + kWidth, d->width);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, row.fillBase + kEnable), d->fillOn != 0);
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, row.lineBase + kEnable), d->linesOn != 0);
    }
    if (row.extra == EXTRA_END_CAPS) {
      xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kEndCaps), d->endCaps != 0);
      static const char* const kZ[] = {"Z"};
      display::FillList(dlg, kAxis, kZ, 1, 0);
    } else if (row.extra == EXTRA_STEPS) {
      SetIntText(dlg, kSteps, d->steps);
      static const char* const kAxes[] = {"X", "Y", "Z"};
      display::FillList(dlg, kAxis, kAxes, 3, std::clamp(d->axis, 0, 2));
    }
    DialogSelectField(dlg, kOffsetX);
    ApplyOkRule(dlg, *d);
    return 0;
  }
  if (ev->type == E_UPDATE) {
    xvt_dwin_clear(dlg, xvt_vobj_get_attr(dlg, ATTR_BACK_COLOR));
    return 0;
  }
  if (ev->type != E_CONTROL) return 0;
  const int id = ev->v.ctl.id;
  const FileKind& f = *row.files;
  if (id == kList) {
    const char* name = nullptr;
    if (f.entry(display::ListSelection(dlg, kList), &name)) std::snprintf(d->name, sizeof d->name, "%s", name);
  } else if (f.editor && id == kNew) {
    char name[PART_TEXT_SIZE] = "";
    if (f.editor(name, sizeof name, false)) {
      std::snprintf(d->name, sizeof d->name, "%s", name);
      Reselect(dlg, d);
    }
  } else if (f.editor && id == kEdit) {
    char name[PART_TEXT_SIZE];
    std::snprintf(name, sizeof name, "%s", d->name);
    if (f.editor(name, sizeof name, true)) {
      std::snprintf(d->name, sizeof d->name, "%s", name);
      Reselect(dlg, d);
    }
  } else if (f.remove && id == kDeleteFile) {
    // Deletes only when a name is chosen, then reloads the list.
    if (d->name[0] && f.remove(d->name)) Reselect(dlg, d);
  } else if (id == kOffsetX || id == kOffsetY || id == kOffsetZ) {
    // Offset field ids are 22, 24 and 26, so (id - 22) / 2 gives 0, 1 and 2.
    double& offset = d->offset[(id - kOffsetX) / 2];
    int32_t n = 0;
    // The Import reads real numbers. Styled rows read whole numbers, and a whole-number read that
    // fails leaves the offset unchanged.
    if (!whole) DialogNumberField(dlg, id, &offset);
    else if (DialogWholeNumberField(dlg, id, &n)) offset = n;
  } else if (row.extra == EXTRA_STEPS && id == kSteps) {
    DialogWholeNumberField(dlg, id, &d->steps);
    ApplyOkRule(dlg, *d);
  } else if (row.extra != EXTRA_NONE && id == kAxis) {
    // No selection, which is negative, becomes axis 0.
    d->axis = std::max(0, display::ListSelection(dlg, kAxis));
  } else if (row.extra == EXTRA_END_CAPS && id == kEndCaps) {
    // The check state lives in the record and is mirrored to the control on each click.
    d->endCaps = d->endCaps ? 0 : 1;
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, kEndCaps), d->endCaps != 0);
  } else if (row.styled && (id == row.fillBase + kEnable || id == row.lineBase + kEnable)) {
    int& flag = id == row.fillBase + kEnable ? d->fillOn : d->linesOn;
    flag = flag ? 0 : 1;
    xvt_ctl_set_checked(xvt_win_get_ctl(dlg, id), flag != 0);
    ApplyOkRule(dlg, *d);
  } else if (row.styled && id == row.lineBase + kWidth) {
    DialogWholeNumberField(dlg, id, &d->width);
    ApplyOkRule(dlg, *d);
  }
  return 0;
}

// The dialog record of an existing part, or of a new one from the keys.
void OpenRecord(const ShapeFileRow& row, Part* p, DialogInfo* d) {
  // Steps start at the maximum, so a new part without a stored count passes the OK rule.
  d->row = &row;
  d->result = PART_DIALOG_CANCEL;
  d->steps = REVOLUTION_MAX_STEPS;
  if (p) {
    d->editing = true;
    const bool whole = row.styled;  // pixel offsets are whole numbers
    d->offset[0] = whole ? std::trunc(p->setting) : p->setting;
    d->offset[1] = whole ? std::trunc(p->setting2) : p->setting2;
    d->offset[2] = whole ? std::trunc(p->multiplier) : p->multiplier;
    d->line = static_cast<COLOR>(p->colors[0]);
    d->fill = static_cast<COLOR>(p->colors[1]);
    d->choice = p->choice;
    d->choice2 = p->choice2;
    d->labelSide = p->shorts[0];
    // A stored step count below the minimum is replaced by the maximum in the part itself, before
    // the dialog opens.
    if (row.extra == EXTRA_STEPS && p->shorts[0] < REVOLUTION_MIN_STEPS) p->shorts[0] = REVOLUTION_MAX_STEPS;
    if (row.extra == EXTRA_STEPS) d->steps = p->shorts[0];
    if (row.extra != EXTRA_NONE) {
      d->endCaps = p->shorts[0];
      d->axis = p->shorts[1];
    }
    std::snprintf(d->name, sizeof d->name, "%s", p->name);
    std::snprintf(d->text2, sizeof d->text2, "%s", p->text2);
  } else {
    d->line = static_cast<COLOR>(SettingsGetInt(Key(row, "LINE_COLOR").c_str(), row.lineDefault));
    d->fill = static_cast<COLOR>(SettingsGetInt(Key(row, "FILL_COLOR").c_str(), row.fillDefault));
    d->choice = SettingsGetInt(Key(row, FillEnableKey(row)).c_str(), row.styled ? 1 : 0);
    d->choice2 = SettingsGetInt(Key(row, "LINE_WIDTH").c_str(), 0);
    if (!row.styled) d->labelSide = SettingsGetInt(Key(row, "LABEL_ABOVEBELOW").c_str(), 1);
    if (row.extra == EXTRA_END_CAPS) d->endCaps = SettingsGetInt(Key(row, "END_CAPS").c_str(), 0);
    if (row.extra != EXTRA_NONE) d->axis = SettingsGetInt(Key(row, "AXIS").c_str(), 0);
    std::snprintf(d->name, sizeof d->name, "%s", row.files->lastName());
  }
  // The width starts at 1 when lines are off, so the width field opens within 1 to 10.
  d->fillOn = d->choice != 0 ? 1 : 0;
  d->linesOn = d->choice2 != 0 ? 1 : 0;
  d->width = d->choice2 != 0 ? d->choice2 : 1;
}

int RowDialog(WINDOW win, int i, const ShapeFileRow& row) {
  // A negative i means a new part. An i that names no part returns 0.
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  DialogInfo d{};
  OpenRecord(row, p, &d);
  int result = PART_DIALOG_CANCEL;
  if (p) {
    result = PartRunSettingsDialog(win, i, row.dialogResource, DialogHandler, &d, &d.result);
  } else {
    DialogRun(row.dialogResource, DialogHandler, &d);
    result = d.result;
  }
  // Delete returns 1 without touching the part here.
  if (result == PART_DIALOG_DELETE) return 1;
  if (result != PART_DIALOG_OK) return 0;
  if (row.styled) {
    d.choice = d.fillOn;
    d.choice2 = d.linesOn ? d.width : 0;
  }
  // On OK the choices are saved as defaults for the next new part, and the chosen name becomes the
  // kind's last name.
  SettingsSetInt(Key(row, "LINE_COLOR").c_str(), static_cast<int>(d.line));
  SettingsSetInt(Key(row, "FILL_COLOR").c_str(), static_cast<int>(d.fill));
  SettingsSetInt(Key(row, FillEnableKey(row)).c_str(), d.choice);
  SettingsSetInt(Key(row, "LINE_WIDTH").c_str(), d.choice2);
  if (!row.styled) SettingsSetInt(Key(row, "LABEL_ABOVEBELOW").c_str(), d.labelSide);
  if (row.extra == EXTRA_END_CAPS) {
    SettingsSetInt(Key(row, "END_CAPS").c_str(), d.endCaps);
    SettingsSetInt(Key(row, "AXIS").c_str(), d.axis);
  }
  SettingsSave();
  row.files->setLastName(d.name);
  if (!p) {
    ShapeFileCreate(win, row, d.name, Made{{d.offset[0], d.offset[1], d.offset[2]}, d.endCaps, d.steps, d.axis});
    return 1;
  }
  // The part's area is invalidated before its fields change, so its old extent is redrawn.
  display::InvalidatePart(win, *p);
  p->setting = d.offset[0];
  p->setting2 = d.offset[1];
  p->multiplier = d.offset[2];
  p->colors[0] = static_cast<int32_t>(d.line);
  p->colors[1] = static_cast<int32_t>(d.fill);
  p->choice = d.choice;
  p->choice2 = d.choice2;
  std::snprintf(p->name, sizeof p->name, "%s", d.name);
  // The Import writes back its text2 and label side. Rows with an extra then overwrite the shorts
  // with their own fields.
  if (!row.styled) {
    std::snprintf(p->text2, sizeof p->text2, "%s", d.text2);
    p->shorts[0] = static_cast<int16_t>(d.labelSide);
  }
  if (row.extra == EXTRA_END_CAPS) {
    p->shorts[0] = static_cast<int16_t>(d.endCaps);
    p->shorts[1] = static_cast<int16_t>(d.axis);
  } else if (row.extra == EXTRA_STEPS) {
    p->shorts[0] = static_cast<int16_t>(d.steps);
    p->shorts[1] = static_cast<int16_t>(d.axis);
  }
  return 1;
}

// Gives each row a plain dialog function of the (win, i) form, with the row fixed at compile time.
// DialogTable builds them in kRows order.
template <size_t K>
int DialogRow(WINDOW win, int i) {
  return RowDialog(win, i, kRows[K]);
}
template <size_t... K>
constexpr std::array<PartDialogFn, sizeof...(K)> DialogTable(std::index_sequence<K...>) {
  return {DialogRow<K>...};
}
constexpr auto kDialogs = DialogTable(std::make_index_sequence<kRowCount>());
// Made through the dialog.
void CreateShape(WINDOW win, const ShapeFileRow& row) { RowDialog(win, -1, row); }
// Built from kRows in the same order, so kCreates[k] makes a part of kRows[k].
constexpr auto kCreates = RowCreateSlots<kRows, CreateShape>();

}  // namespace

// ---------------------------------------------------------------------------
// The 3D Shape's drawing

void ShapeFileBeginLines(const Part& p, float scale) {
  // Lighting is off so lines take the flat line colour, and the width is choice2 times the view
  // scale. Every call must be followed by ShapeFileEndLines, which restores width 1 and lighting.
  View3DSetLineColor(static_cast<COLOR>(p.colors[0]));
  glDisable(GL_LIGHTING);
  glLineWidth(static_cast<float>(p.choice2) * scale);
}

void ShapeFileEndLines() {
  glLineWidth(1.0f);
  glEnable(GL_LIGHTING);
}

void ShapeFileFillOutline(const double* xyz, int count, const float normal[3]) {
  // Every outline goes through the tessellator: a concave one is no
  // polygon OpenGL can fill, however many points it has.
  DrawEndCap(xyz, count, normal);
}

int ThreeDShapeDrawElement(void* context, double* v, const double* m) {
  const auto& c = *static_cast<const ShapeFileContext*>(context);
  const Part& p = *c.part;
  // A name missing from the list draws nothing but still returns 1.
  const Shape3D* shape = FindShape3DListEntry(p.name);
  if (!shape) return 1;
  const int n = std::clamp<int>(shape->count, 0, SHAPE3D_MAX_POINTS);
  // Each point is (file coordinate + part offset + pin offset) times view scale times pin scale.
  // For example, x 10, setting 5, v[0] 0, scale 2 and v[3] 1 give 30.
  const float ox = static_cast<float>(p.setting + v[0]), oy = static_cast<float>(p.setting2 + v[1]),
              oz = static_cast<float>(p.multiplier + v[2]);
  const float fx = static_cast<float>(c.scale * v[3]), fy = static_cast<float>(c.scale * v[4]),
              fz = static_cast<float>(c.scale * v[5]);
  // Float points feed OpenGL; the double copy feeds the end-cap tessellator.
  float P[SHAPE3D_MAX_POINTS][3];
  double xyz[3 * SHAPE3D_MAX_POINTS];
  for (int k = 0; k < n; ++k) {
    P[k][0] = (static_cast<float>(shape->x[k]) + ox) * fx;
    P[k][1] = (static_cast<float>(shape->y[k]) + oy) * fy;
    P[k][2] = (static_cast<float>(shape->z[k]) + oz) * fz;
    for (int j = 0; j < 3; ++j) xyz[3 * k + j] = P[k][j];
  }
  View3DPushMatrix(m);
  // A fill needs at least three points. Its normal comes from the cross product of P0 - P1 and P2
  // - P1, so the first three points set the facing of the whole outline.
  if (p.choice != 0 && n >= 3) {
    View3DSetMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, static_cast<COLOR>(p.colors[1]));
    const float a[3] = {P[0][0] - P[1][0], P[0][1] - P[1][1], P[0][2] - P[1][2]};
    const float b[3] = {P[2][0] - P[1][0], P[2][1] - P[1][1], P[2][2] - P[1][2]};
    float normal[3];
    CrossProductNormalized(a, b, normal);
    ShapeFileFillOutline(xyz, n, normal);
  }
  if (p.choice2 != 0) {
    ShapeFileBeginLines(p, c.scale);
    // The wireframe is an open strip; the last point is not joined back to the first.
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < n; ++k) glVertex3fv(P[k]);
    glEnd();
    ShapeFileEndLines();
  }
  View3DPopMatrix();
  return 1;
}

void RegisterShapeFileParts(std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows) {
  // For each row this adds the dialog resource and a part class whose Create and Dialog come from
  // the row's slot, with the other callbacks shared. It also registers the row's render entry and
  // drawing key. A deque's push_back keeps earlier elements in place, so the address taken from
  // back() stays valid as more classes are added.
  for (int k = 0; k < kRowCount; ++k) {
    const ShapeFileRow& row = kRows[k];
    const std::vector<xres::Ctl> controls = DialogControls(row);
    XvtResAddWindow(row.dialogResource, row.dialogTitle, controls);
    PartClass c;
    c.Create = kCreates[k];
    c.Layout = Layout;
    c.Draw = Draw;
    c.Outline = Outline;
    c.HitTest = HitTest;
    c.Propagate = Propagate;
    c.Dialog = kDialogs[k];
    View2DCatalogCommands(&c, row.type);
    store->push_back(c);
    rows->push_back({row.type, &store->back()});
    Register3DRenderEntry(row.type, Render);
    Register3DDrawingKey(row.type, DrawingKey);
  }
}
