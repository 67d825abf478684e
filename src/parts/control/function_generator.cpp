// Function Generator (type 72): the name text names its table; choice is
// the shape, choice2 the repeat mode and setting2 the graph's half-width.
#include "parts/control/function_generator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/elementwise.h"
#include "circuit/circuit_hooks.h"
#include "circuit/packages.h"
#include "core/app.h"
#include "core/part_dialog.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "core/window_hooks.h"
#include "core/workspace_draw.h"
#include "core/workspace_describe.h"
#include "numeric/spline.h"
#include "parts/control/control_common.h"
#include "parts/control/point_table.h"
#include "parts/display/display_common.h"
#include "parts/logic/part_common.h"
#include "support/body_draw.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/settings.h"
#include "support/small_dialogs.h"

namespace {

// Terminal indices: term[0] is the input and term[1] the output, and pinRect uses the same
// indices.
constexpr int kIn = 0, kOut = 1;
// Pressing kDelete ends the dialog with result kDelete, which removes an existing part.
constexpr int kOk = 10, kCancel = 11, kDelete = 12;
constexpr int kFileList = 21, kDescription = 60, kEdit = 50, kNew = 51, kRemove = 52;
constexpr int kSizeCombo = 31, kShapeList = 41, kRepeatList = 46;
// Half-width in pixels of the graph, used whenever setting2 is 0; SizeOf reads it and Draw writes
// it back into the part.
constexpr double kDefaultSize = 61.0;
// Pen colour of the two marker lines that show the current input and output on the graph.
constexpr COLOR kMarker = 0x01FF0000;

// Index order is the stored value: kShapes indexes p->choice and kRepeats indexes p->choice2, both
// clamped to 0..2 wherever they are read.
const char* const kShapes[3] = {"Rectangles", "Straight Lines", "Cubic Spline"};
const char* const kRepeats[3] = {"None", "Normal", "Alternate"};

XVT_RES_WINDOW(FUNCGEN_DIALOG, "Function Generator Settings", GroupBegin(20, "Function Files"), Text(22, "Name:"),
               ListButton(kFileList).W(180), TextEdit(kDescription).ReadOnly().Size(260, 90),
               Button(kNew, "New...").Inline(), Button(kEdit, "Edit...").Inline(),
               Button(kRemove, "Delete...").Inline(), GroupEnd(), Text(30, "Size:"), Combo(kSizeCombo).W(90),
               Text(40, "Shape:"), ListButton(kShapeList).W(140), Text(45, "Repeat:"),
               ListButton(kRepeatList).W(140), DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
               Button(kDelete, "Delete"));

// Everything LookupCell needs for one lookup; spline is filled only for the spline shape and is
// null otherwise.
struct LookupContext {
  int shape;
  int repeat;
  const PointTable* table;
  Spline* spline;
};

// Callback for ArrayApplyFunction, called once for a plain number or once per array cell: it reads
// the input in values[0], writes the looked-up output into values[1] and returns 1.
int LookupCell(void* context, double* values) {
  const auto* c = static_cast<const LookupContext*>(context);
  values[1] = PointTableLookup(*c->table, c->shape, c->repeat, values[0], c->spline);
  return 1;
}

// State shared between FunctionGeneratorDialog and its handler: name is the selected table's file
// name, existing decides whether the Delete button shows, and result starts as kCancel and records
// the button that ended the dialog.
struct FuncgenDialogRecord {
  char name[512];
  int size;
  int shape;
  int repeat;
  bool existing;
  int result;
};

// A zero setting2 means the default size; other values are truncated, so 61.7 gives 61.
int SizeOf(const Part& p) { return static_cast<int>(p.setting2 == 0.0 ? kDefaultSize : p.setting2); }

// The body reaches r+8 pixels around the centre, and r+24 upward to leave room for the title. The
// bounds add 14 pixels below and 11 to the right to hold the pins. For example, r=61 at (100,100)
// gives a body of top 15, left 31, bottom 169, right 169.
void SetRects(Part& p, int x, int y) {
  const int r = SizeOf(p);
  p.bodyRect = RCT{y - r - 24, x - r - 8, y + r + 8, x + r + 8};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 1, p.bodyRect.bottom + 14, p.bodyRect.right + 11};
}

// Maps table coordinates to pixel offsets from the part's centre in [-r, r]. Px sends the first
// input to -r and the last to +r. Because sy is negative, Py sends outMax to -r (the top) and
// outMin to +r.
struct Scales {
  double sx, sy, first, outMax;
  int r;
  int Px(double u) const { return static_cast<int>((u - first) * sx) - r; }
  int Py(double v) const { return static_cast<int>((v - outMax) * sy) - r; }
};

// Reads input[count-1], so it needs a non-empty table; callers first check count >= 2. An empty
// input span or a flat output gives a zero factor, which puts every point at -r. For example,
// inputs 0..10 with r=61 give sx=12.2, so Px(5)=0.
Scales ScalesOf(const PointTable& t, int r) {
  const double first = t.input[0], last = t.input[t.count - 1];
  Scales s{};
  s.r = r;
  s.first = first;
  s.outMax = t.outMax;
  s.sx = last > first ? 2.0 * r / (last - first) : 0.0;
  s.sy = t.outMin < t.outMax ? 2.0 * r / (t.outMin - t.outMax) : 0.0;
  return s;
}

// The input reduced by the repeat mode, as the lookup reduces it.
double Reduced(const PointTable& t, int repeat, double x) {
  const double first = t.input[0], span = t.input[t.count - 1] - first;
  // Without repetition, or when the span is zero or NaN, the input is returned unchanged.
  if (repeat == POINT_REPEAT_NONE || !(span > 0.0)) return x;
  double tt = x - first, k = 0.0;
  // A negative offset is lifted by whole spans so that fmod works on a non-negative value, and k
  // counts the spans crossed. For example, with first=0 and span=10, x=-3 gives k=1 and tt=7.
  if (tt < 0) {
    k = std::trunc(-tt / span) + 1.0;
    tt += k * span;
  } else {
    k = std::trunc(tt / span);
  }
  tt = std::fmod(tt, span);
  // In alternate mode, odd periods run backwards. With span 10, x=13 gives k=1, so it reduces to
  // 7; x=23 gives k=2, so it stays at 3.
  if (repeat == POINT_REPEAT_ALTERNATE && std::fmod(k, 2.0) != 0.0) tt = span - tt;
  return first + tt;
}

// Arguments are horizontal then vertical, while PNT is built as {v, h}; the coordinates are
// narrowed to int16_t.
void Line(WINDOW win, int x0, int y0, int x1, int y1) {
  xvt_dwin_draw_set_pos(win, PNT{static_cast<int16_t>(y0), static_cast<int16_t>(x0)});
  xvt_dwin_draw_line(win, PNT{static_cast<int16_t>(y1), static_cast<int16_t>(x1)});
}

// Draws two passes, minor lines first and then major lines over them: vertical lines at multiples
// of the step across the input range, and horizontal lines across the output range. Each start is
// the range's low end rounded toward zero to a multiple of the step, then moved one step lower
// when negative, so the first line lies at or below the low end. The caller's clip hides lines
// outside the graph, and the 10000 cap bounds each loop.
void DrawGrid(WINDOW win, const PointTable& t, const Scales& s, int x, int y, const RCT& g) {
  const double first = t.input[0], last = t.input[t.count - 1];
  double minor = 0.0, major = 0.0;
  for (int pass = 0; pass < 2; ++pass) {
    AxisTickSteps(last - first, &minor, &major);
    const double step = pass == 0 ? minor : major;
    display::SetTools(win, 1, pass == 0 ? MinorGridColor : MajorGridColor, COLOR_WHITE);
    if (step > 0.0) {
      double v = first - std::fmod(first, step);
      if (v < 0) v -= step;
      for (int k = 0; k < 10000 && v <= last; ++k, v += step) {
        // The small addend keeps an exact multiple from truncating to the pixel before its place.
        const int h = x + static_cast<int>((v - first) * s.sx + 0.00001) - s.r;
        Line(win, h, g.top, h, g.bottom);
      }
    }
    AxisTickSteps(t.outMax - t.outMin, &minor, &major);
    const double vstep = pass == 0 ? minor : major;
    if (vstep > 0.0) {
      double v = t.outMin - std::fmod(t.outMin, vstep);
      if (v < 0) v -= vstep;
      for (int k = 0; k < 10000 && v <= t.outMax; ++k, v += vstep) {
        const int h = y + static_cast<int>((v - t.outMax) * s.sy + 0.00001) - s.r;
        Line(win, g.left, h, g.right, h);
      }
    }
  }
}

// The spline shape samples one point per pixel column from -r to r, inverting Px to get each
// input, and draws nothing without a spline or with a zero horizontal scale. The other shapes join
// the table points in order.
void DrawCurve(WINDOW win, const PointTable& t, int shape, const Scales& s, int x, int y) {
  display::SetTools(win, 1, COLOR_BLACK, COLOR_WHITE);
  const int n = t.count;
  if (shape == POINT_SHAPE_SPLINE) {
    Spline* spline = PointTableSpline(&t);
    if (!spline || s.sx == 0.0) return;
    std::vector<PNT> pts;
    for (int h = -s.r; h <= s.r; ++h) {
      const double u = (h + s.r) / s.sx + s.first;
      pts.push_back(PNT{static_cast<int16_t>(y + s.Py(SplineEval(spline, u))), static_cast<int16_t>(x + h)});
    }
    xvt_dwin_draw_polyline(win, pts.data(), static_cast<int>(pts.size()));
    return;
  }
  std::vector<PNT> pts;
  for (int k = 0; k < n; ++k) {
    const int px = x + s.Px(t.input[k]), py = y + s.Py(t.output[k]);
    // The rectangles shape adds a corner at the new input with the previous point's height, so the
    // output holds until the next input and the curve becomes a staircase.
    if (shape == POINT_SHAPE_RECTANGLES && k > 0)
      pts.push_back(PNT{pts.back().v, static_cast<int16_t>(px)});
    pts.push_back(PNT{static_cast<int16_t>(py), static_cast<int16_t>(px)});
  }
  xvt_dwin_draw_polyline(win, pts.data(), static_cast<int>(pts.size()));
}

// Shows the named table's description, or empties the field when the table is unknown. OK and Edit
// are enabled only while at least one table exists.
void ShowDescription(WINDOW dlg, const FuncgenDialogRecord& r) {
  const PointTable* t = FindPointTable(r.name);
  DialogSetText(dlg, kDescription, t ? t->description : "");
  const bool any = PointTableCount() > 0;
  DialogSetEnabled(dlg, kOk, any);
  DialogSetEnabled(dlg, kEdit, any);
}

// Fills the file list and selects the record's table (the first one when
// the name is empty or unknown).
void FillFiles(WINDOW dlg, FuncgenDialogRecord& r, bool reload) {
  // The list shows each file name without its last extension, while r.name keeps the full fileName
  // of the selected table.
  LoadPointTables(reload);
  WINDOW list = xvt_win_get_ctl(dlg, kFileList);
  xvt_list_clear(list);
  const int n = PointTableCount();
  for (int k = 0; k < n; ++k) {
    std::string shown = PointTableAt(k)->fileName;
    const size_t dot = shown.rfind('.');
    if (dot != std::string::npos) shown.resize(dot);
    xvt_list_add(list, -1, shown.c_str());
  }
  // An empty name skips the search; a name that is not found falls back to the first table. With
  // no tables at all, the name is cleared.
  int sel = r.name[0] ? PointTableListIndex(r.name) : -1;
  if (sel < 0 && n > 0) sel = 0;
  if (sel >= 0) {
    std::snprintf(r.name, sizeof r.name, "%s", PointTableAt(sel)->fileName);
    xvt_list_set_sel(list, sel, true);
  } else {
    r.name[0] = '\0';
  }
  DialogSetEnabled(dlg, kFileList, n > 0);
  ShowDescription(dlg, r);
}

// The record arrives as the dialog's window data. Events handled in the switch return early. OK
// and Cancel presses go on to DialogCommonEvent, and kDelete is handled after it, ending the
// dialog with result kDelete.
int32_t DialogHandler(WINDOW dlg, EVENT* ev) {
  auto* r = static_cast<FuncgenDialogRecord*>(xvt_vobj_get_data(dlg));
  if (!r || DialogRefusesNumbers(dlg, ev, kOk, {{kSizeCombo, true}})) return 0;
  switch (ev->type) {
    case E_CREATE:
      FillSizeCombo(xvt_win_get_ctl(dlg, kSizeCombo), r->size);
      display::FillList(dlg, kShapeList, kShapes, 3, r->shape);
      display::FillList(dlg, kRepeatList, kRepeats, 3, r->repeat);
      xvt_vobj_set_visible(xvt_win_get_ctl(dlg, kDelete), r->existing);
      FillFiles(dlg, *r, false);
      return 0;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kFileList: {
          const PointTable* t = PointTableAt(display::ListSelection(dlg, kFileList));
          if (t) std::snprintf(r->name, sizeof r->name, "%s", t->fileName);
          ShowDescription(dlg, *r);
          return 0;
        }
        case kSizeCombo: r->size = ReadSizeCombo(xvt_win_get_ctl(dlg, kSizeCombo), r->size); return 0;
        case kShapeList:
        case kRepeatList: {
          const int sel = display::ListSelection(dlg, ev->v.ctl.id);
          // Selections outside 0..2 are ignored; the control id decides whether the shape or the
          // repeat mode is written.
          if (sel >= 0 && sel < 3) (ev->v.ctl.id == kShapeList ? r->shape : r->repeat) = sel;
          ShowDescription(dlg, *r);
          return 0;
        }
        case kEdit:
          // After a successful edit, the tables are reloaded so that the list and description show
          // the saved contents.
          if (EditPointTable(r->name, sizeof r->name, true)) FillFiles(dlg, *r, true);
          return 0;
        case kNew: {
          // An empty name makes the editor create a new table; on OK, the new file becomes the
          // selection and the tables are reloaded.
          char fresh[512] = {};
          if (EditPointTable(fresh, sizeof fresh, false)) {
            std::snprintf(r->name, sizeof r->name, "%s", fresh);
            FillFiles(dlg, *r, true);
          }
          return 0;
        }
        case kRemove:
          if (DeletePointTableFile(r->name)) {
            // Clearing the name after deletion lets FillFiles select the first remaining table.
            r->name[0] = '\0';
            FillFiles(dlg, *r, true);
          }
          return 0;
        default: break;
      }
      break;
    default: break;
  }
  DialogCommonEvent(dlg, ev, kOk, kCancel, &r->result);
  if (ev->type == E_CONTROL && ev->v.ctl.id == kDelete) DialogEnd(dlg, &r->result, kDelete);
  return 0;
}

// Whether the parts draw the table's graph; the open inner windows of
// Integrated Circuits that draw it draw again.
bool DrawsTable(const Part* parts, int count, const char* name) {
  bool found = false;
  for (int i = 0; i < count; ++i) {
    const Part& p = parts[i];
    if (p.magic != PART_MAGIC) continue;
    if (p.type == FUNCGEN_TYPE && std::strcmp(p.name, name) == 0) found = true;
    if (p.interior && DrawsTable(p.interior, p.interiorCount, name) && p.window)
      RedrawWorkspace(p.window, true, nullptr);
  }
  return found;
}

// A table replaced under open windows: their pictures show the old graph.
void RedrawTableViews(const char* name) {
  // Every window in the snapshot that has a workspace and draws the named table is redrawn in
  // full.
  for (WINDOW win : WindowListSnapshot())
    if (Workspace* ws = WorkspaceOfWindow(win); ws && DrawsTable(ws->parts, ws->partCount, name))
      RedrawWorkspace(win, true, nullptr);
}

}  // namespace

// Places the new part 50 pixels from its appended position, with one input and one output, both
// starting at 0. Shape, repeat mode and size come from the saved settings; the shape defaults to 1
// and both choices are clamped to 0..2.
void FunctionGeneratorAdd(WINDOW win, const char* fileName) {
  const int n = PartAppend(win, FUNCGEN_TYPE, fileName);
  if (n < 0) return;
  Part& p = PartWorkspaceOf(win)->parts[n];
  p.x[0] += 50;
  p.y[0] += 50;
  p.terminalCount = 2;
  p.inputCount = 1;
  p.term[kIn].isInput = 1;
  p.term[kOut].isOutput = 1;
  p.term[kIn].value = p.term[kOut].value = 0.0;
  p.choice = std::clamp(SettingsGetInt("FUNCGEN_SHAPE", 1), 0, 2);
  p.choice2 = std::clamp(SettingsGetInt("FUNCGEN_REPEAT", 0), 0, 2);
  p.setting2 = SettingsGetFloat("FUNCGEN_SIZE", kDefaultSize);
  PartFinishCreate(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void FunctionGeneratorLayout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const int r = SizeOf(*p);
  // The input pin sits centred just below the body, whose bottom is at y+r+8, and the output pin
  // sits on the right at the centre's height.
  p->pinRect[kIn] = RCT{y + r + 11, x - 5, y + r + 21, x + 5};
  p->pinRect[kOut] = RCT{y - 5, x + r + 8, y + 5, x + r + 18};
}

void FunctionGeneratorDraw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  if (p->setting2 == 0.0) p->setting2 = kDefaultSize;
  const int r = SizeOf(*p);
  SetRects(*p, x, y);
  // Rectangles are set before the clip test so that outlines and hit tests see the current size
  // even when drawing is skipped.
  if (!PartClipMeets(clip, p->boundsRect)) return;
  FunctionGeneratorLayout(win, i);
  const int pen = PartPenWidth(*p);
  PartSetTools(win, 1, COLOR_BLACK);
  DrawSideTriangle(win, &p->pinRect[kIn], 2);
  PartDrawTerminals(win, *p, 2, pen);
  PartSetTools(win, pen, PaperColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PartRestoreTools(win);
  std::string title = p->name;
  // The title is the name minus its last four characters, so "sine.tbl" shows "sine". The title
  // then loses trailing characters until it fits within 2r pixels.
  title.resize(title.size() > 4 ? title.size() - 4 : 0);
  while (!title.empty() && xvt_dwin_get_text_width(win, title.c_str(), -1) > 2 * r) title.pop_back();
  xvt_dwin_draw_text(win, x - r, y - r - 10, title.c_str(), -1);
  // Clips to the graph square, 4 pixels beyond ±r, so grid lines and curves cannot spill over the
  // body.
  const RCT graph{y - r - 4, x - r - 4, y + r + 4, x + r + 4};
  xvt_dwin_set_clip(win, &graph);
  const PointTable* t = FindPointTable(p->name);
  if (t && t->count >= 2) {
    const Scales s = ScalesOf(*t, r);
    DrawGrid(win, *t, s, x, y, graph);
    DrawCurve(win, *t, p->choice, s, x, y);
    display::SetTools(win, 1, kMarker, COLOR_WHITE);
    // The vertical marker appears only when the input is driven, at the input reduced by the
    // repeat mode, and only if it falls inside the graph.
    if (p->term[kIn].driven) {
      const int h = s.Px(Reduced(*t, p->choice2, p->term[kIn].value));
      if (h >= -r && h <= r) Line(win, x + h, y - r, x + h, y + r);
    }
    const int v = s.Py(p->term[kOut].value);
    // Output values whose offset is very large are skipped, which also keeps the int16_t casts in
    // Line meaningful.
    if (std::abs(v) < 30000) Line(win, x - r, y + v, x + r, y + v);
  } else {
    // Without a usable table, the name is written at the graph's bottom and at its middle instead.
    xvt_dwin_draw_text(win, graph.left, graph.bottom, p->name, -1);
    xvt_dwin_draw_text(win, graph.left, y, p->name, -1);
  }
  xvt_dwin_set_clip(win, nullptr);
  PartRestoreTools(win);
}

void FunctionGeneratorOutline(WINDOW win, int i) {
  ControlRoundOutline(win, i, SetRects, FunctionGeneratorLayout, 21);
}

int FunctionGeneratorHitTest(WINDOW win, int i, PNT pt) { return ControlBodyHitTest(win, i, pt, SetRects); }

// An index of -1 is the create path: the part is added only after OK. The record is filled from
// the part or from the saved settings and the remembered default table. The return value is 0
// after Cancel and 1 once something was added, changed or deleted.
int FunctionGeneratorDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? PartOfWindow(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  FuncgenDialogRecord r{};
  r.existing = p != nullptr;
  r.result = kCancel;
  if (p) {
    std::snprintf(r.name, sizeof r.name, "%s", p->name);
    r.size = SizeOf(*p);
    r.shape = std::clamp(p->choice, 0, 2);
    r.repeat = std::clamp(p->choice2, 0, 2);
  } else {
    LoadPointTables(false);
    std::snprintf(r.name, sizeof r.name, "%s", PointTableDefaultName().c_str());
    r.size = static_cast<int>(SettingsGetFloat("FUNCGEN_SIZE", kDefaultSize));
    r.shape = std::clamp(SettingsGetInt("FUNCGEN_SHAPE", 1), 0, 2);
    r.repeat = std::clamp(SettingsGetInt("FUNCGEN_REPEAT", 0), 0, 2);
  }
  PartRunDialog(FUNCGEN_DIALOG, DialogHandler, &r);
  if (r.result == kCancel) return 0;
  if (r.result == kDelete) {
    if (p) DeletePart(win, i);
    return 1;
  }
  SettingsSetInt("FUNCGEN_SHAPE", r.shape);
  SettingsSetInt("FUNCGEN_REPEAT", r.repeat);
  SettingsSetInt("FUNCGEN_SIZE", r.size);
  SettingsSave();
  // The chosen table becomes the default for the next new Function Generator.
  PointTableDefaultName() = r.name;
  if (!p) {
    FunctionGeneratorAdd(win, r.name);
    return 1;
  }
  // The old picture is erased before the name and size change, because the new rectangles may
  // differ from those being erased.
  PartErase(win, i);
  std::snprintf(p->name, sizeof p->name, "%s", r.name);
  p->choice = r.shape;
  p->choice2 = r.repeat;
  p->setting2 = r.size;
  FunctionGeneratorLayout(win, i);
  PartRedraw(win, i);
  return 1;
}

// Runs only when the input is driven by a part that has a value and the table has at least two
// points. The marker position of the previous input is taken before the new value overwrites it.
// The lookup goes through ArrayApplyFunction, so an array input is handled cell by cell and its
// result is the array in arraySlots[0], or NOVALUE when the lookup fails.
void FunctionGeneratorPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  if (!p.term[kIn].driven || !parts[p.term[kIn].driverPart].hasValue) return;
  const PointTable* t = FindPointTable(p.name);
  if (!t || t->count < 2) return;
  const int r = SizeOf(p);
  const Scales s = ScalesOf(*t, r);
  const int oldMark = std::clamp(s.Px(Reduced(*t, p.choice2, p.term[kIn].value)), -r, r);
  const double x = parts[p.term[kIn].driverPart].term[p.term[kIn].driverPin].value;
  p.term[kIn].value = x;
  LookupContext ctx{std::clamp(p.choice, 0, 2), std::clamp(p.choice2, 0, 2), t,
                    p.choice == POINT_SHAPE_SPLINE ? PointTableSpline(t) : nullptr};
  double values[2] = {x, 0.0};
  const bool ok = ArrayApplyFunction(values, 1, 1, &parts[0], i, &ctx, LookupCell, 'D');
  const bool array = IsArray(x);
  double y = values[1];
  if (array) y = ok ? p.arraySlots[0] : NOVALUE;
  if (win) {
    const int newMark = std::clamp(s.Px(Reduced(*t, p.choice2, x)), -r, r);
    // The picture is invalidated whenever repetition is on, otherwise only when the clamped marker
    // column moved.
    if (p.choice2 != POINT_REPEAT_NONE || newMark != oldMark) PartInvalidate(win, p);
  }
  if (array && ok) {
    uint16_t changes = 0;
    // An array result keeps the same slot value even when its cells change. A new change count
    // therefore clears hasValue, which forces the update below, and is stored in slotFlags[0] for
    // the next comparison.
    if (ArrayGetChangeCount(p.arraySlots[0], &changes) && static_cast<int16_t>(changes) != p.slotFlags[0]) {
      p.hasValue = 0;
      p.slotFlags[0] = static_cast<int16_t>(changes);
    }
  }
  // Unchanged output on a part that already has a value stops here, so the change does not spread
  // further.
  if (p.term[kOut].value == y && p.hasValue) return;
  p.term[kOut].value = y;
  OutputChanged(parts, i, kOut);
  p.hasValue = 1;
  PartInvalidate(win, p);
  MarkDependents(parts, i, count);
  PropagateChanges(win, parts, count);
}

// Converts the pointer position to table coordinates by inverting Px and Py; a point of (0,0)
// yields empty text. For example, with r=61 and inputs 0..10, a pointer at the centre column gives
// X = 61/12.2 = 5.
void FunctionGeneratorDescribe(WINDOW win, int i, PNT pt, char* text, int size) {
  Part* p = PartOfWindow(win, i);
  if (!p || !text || size <= 0) return;
  text[0] = '\0';
  if (pt.h == 0 && pt.v == 0) return;
  const PointTable* t = FindPointTable(p->name);
  if (!t || t->count < 2) {
    PartFormat(text, size, "%d) %s  was not found.", i, p->name);
    return;
  }
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  const Scales s = ScalesOf(*t, SizeOf(*p));
  const double X = s.sx != 0.0 ? (pt.h - x + s.r) / s.sx + s.first : s.first;
  const double Y = s.sy != 0.0 ? (pt.v - y + s.r) / s.sy + s.outMax : s.outMax;
  PartFormat(text, size, "%d) %s  X = %.4f, Y = %.4f", i, p->name, X, Y);
}

void RegisterFunctionGeneratorPart() {
  static const PartClass row = [] {
    PartClass c;
    // Creation opens the settings dialog with index -1, and FunctionGeneratorDialog adds the part
    // only on OK.
    c.Create = [](WINDOW win, int) { FunctionGeneratorDialog(win, -1); };
    c.Draw = FunctionGeneratorDraw;
    c.Layout = FunctionGeneratorLayout;
    c.Dialog = FunctionGeneratorDialog;
    c.Outline = FunctionGeneratorOutline;
    c.HitTest = FunctionGeneratorHitTest;
    c.Propagate = FunctionGeneratorPropagate;
    return c;
  }();
  static const PartFamilyEntry rows[] = {{FUNCGEN_TYPE, &row}};
  RegisterPartFamily(rows);
  DescribeHooksGet().pointDescribe[FUNCGEN_TYPE] = FunctionGeneratorDescribe;
  // An imported table replaces the one in memory, as a save from the editor does.
  CircuitHooksGet().packageFileImported = [](int category, const char* name) {
    // Imports of other categories are ignored.
    if (category != PACKAGE_FUNCTION_TABLE_CATEGORY) return;
    PointTableRefresh(name);
    RedrawTableViews(name);
  };
}
