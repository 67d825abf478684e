/*
 * Provides the vector cross product, vector dot product and matrix determinant parts through one
 * set of geometry, drawing, dialog and creation code driven by the kShapes table, with the entry
 * looked up by part type. Placed recomputes the body and bounding rectangles from the table on
 * every call, and Layout puts a 10-pixel pin at each table offset. Each Propagate reads its
 * inputs, calls its array op, and writes the result or NOVALUE to its output pin through Publish,
 * which settles the circuit only when that output actually changed. Registration builds one
 * logic-family row per type.
 */
#include "parts/logic/vector_matrix_parts.h"

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "arrays/matrix_ops.h"
#include "core/dispatch.h"
#include "core/propagate.h"
#include "numeric/matrix_ops.h"
#include "parts/display/display_common.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/math_part_dialog.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/terminals.h"
#include "support/value_colors.h"

namespace {

struct Pin {
  // Pin centre as an offset from the part's position.
  int dx, dy;
  bool lit;  // drawn as an output terminal, lit while the part has a value
};

// Everything that differs between the three types.
struct Shape {
  int type;
  const char* name;
  RCT body;    // offsets from (x, y)
  RCT widen;   // how far the bounding rectangle reaches past the body
  // Number of entries in pin that are used, at most 3.
  int pins;
  Pin pin[3];
  // Index of the single output terminal; all the other pins are inputs.
  int outPin;
  const char* text1;
  const char* text2;
  // Dialog resource id and the id of its OK button, passed to RunMathPartDialog.
  int rid;
  int ok;
};

// The cross product outputs on pin 0 at the top and takes inputs on pins 1 and 2. The dot product
// takes inputs on pins 0 and 1 and outputs on pin 2 at the right. The determinant takes pin 0 as
// input and outputs on pin 1.
const Shape kShapes[3] = {
    {CROSSPRODUCT_TYPE, "Vector Cross Product", {-25, -40, 25, 40}, {11, 1, 11, 1}, 3,
     {{0, -30, true}, {-16, 30, true}, {16, 30, true}}, 0, "Cross", "Product", 2072, 11},
    {DOTPRODUCT_TYPE, "Vector Dot Product", {-15, -45, 15, 45}, {1, 1, 11, 11}, 3,
     {{-16, 20, true}, {16, 20, true}, {50, 0, false}}, 2, "Dot Product", nullptr, 8518, 12},
    {DETERMINANT_TYPE, "Matrix Determinant", {-15, -45, 15, 45}, {1, 1, 11, 11}, 2,
     {{0, 20, true}, {50, 0, false}, {}}, 1, "Determinant", nullptr, 8519, 12},
};

XVT_RES_WINDOW(2072, "Vector Cross Product", DefButton(11, "OK"), Button(13, "Cancel"),
               Button(14, "Delete").Hidden());
XVT_RES_WINDOW(8518, "Matrix Dot Product", DefButton(12, "OK"), Button(13, "Cancel"),
               Button(14, "Delete").Hidden());
XVT_RES_WINDOW(8519, "Matrix Determinant", DefButton(12, "OK"), Button(13, "Cancel"),
               Button(14, "Delete").Hidden());

const Shape& ShapeOf(int type) {
  for (const Shape& s : kShapes)
    if (s.type == type) return s;
  // An unknown type falls back to the first entry, so callers always get a shape.
  return kShapes[0];
}

// Fills s, x and y as a side effect; Layout, Draw, Outline and HitTest all rely on this. For a dot
// product at (100, 150), the body spans 135–165 vertically and 55–145 horizontally, and the bounds
// span 134–176 and 54–156, which covers the output pin at x + 50.
Part* Placed(WINDOW win, int i, const Shape** s, int* x, int* y) {
  Part* p = PartAt(win, i, x, y);
  if (!p) return nullptr;
  *s = &ShapeOf(p->type);
  const RCT& b = (*s)->body;
  p->bodyRect = RCT{*y + b.top, *x + b.left, *y + b.bottom, *x + b.right};
  const RCT& w = (*s)->widen;
  p->boundsRect = RCT{p->bodyRect.top - w.top, p->bodyRect.left - w.left, p->bodyRect.bottom + w.bottom,
                      p->bodyRect.right + w.right};
  return p;
}

void Layout(WINDOW win, int i) {
  int x = 0, y = 0;
  const Shape* s = nullptr;
  Part* p = Placed(win, i, &s, &x, &y);
  if (!p) return;
  for (int k = 0; k < s->pins; ++k)
    p->pinRect[k] = RCT{y + s->pin[k].dy - 5, x + s->pin[k].dx - 5, y + s->pin[k].dy + 5, x + s->pin[k].dx + 5};
}

void DrawPins(WINDOW win, const Part& p, const Shape& s, bool lit) {
  for (int k = 0; k < s.pins; ++k) {
    if (s.pin[k].lit)
      DrawOutputTerminal(win, &p.pinRect[k], lit);
    else
      xvt_dwin_draw_oval(win, &p.pinRect[k]);
  }
}

// The cross product colours by the array in its first slot, the dot product by its output value
// passed to ArrayColor, and the determinant by its scalar output.
COLOR BodyColor(const Part& p) {
  if (!p.hasValue) return UnusedPartColor;
  switch (p.type) {
    case CROSSPRODUCT_TYPE: return static_cast<COLOR>(ArrayColor(p.arraySlots[0]));
    case DOTPRODUCT_TYPE: return static_cast<COLOR>(ArrayColor(p.term[2].value));
    default: return ValueToColor(p.term[0].value);
  }
}

void Draw(WINDOW win, int i, const RCT* clip) {
  int x = 0, y = 0;
  const Shape* s = nullptr;
  Part* p = Placed(win, i, &s, &x, &y);
  if (!p || !PartBeginDraw(win, p, clip)) return;
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, BodyColor(*p));
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  display::DrawCentredText(win, x, p->bodyRect.top + 16, s->text1);
  if (s->text2) display::DrawCentredText(win, x, p->bodyRect.top + 30, s->text2);
  Layout(win, i);
  PartSetTools(win, pen, TerminalColor);
  DrawPins(win, *p, *s, p->hasValue != 0);
  PartRestoreTools(win);
}

void Outline(WINDOW win, int i) {
  int x = 0, y = 0;
  const Shape* s = nullptr;
  Part* p = Placed(win, i, &s, &x, &y);
  if (!p) return;
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  Layout(win, i);
  DrawPins(win, *p, *s, false);
}

int HitTest(WINDOW win, int i, PNT pt) {
  int x = 0, y = 0;
  const Shape* s = nullptr;
  Part* p = Placed(win, i, &s, &x, &y);
  return p && xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

int Dialog(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  const Shape& s = ShapeOf(p->type);
  MathPartDialog d;
  d.ok = s.ok;
  d.showDelete = true;
  // Returns true for OK or Delete and false only for Cancel.
  return RunMathPartDialog(win, i, s.rid, d) != d.cancel;
}

void Create(WINDOW win, int type) {
  const Shape& s = ShapeOf(type);
  const int n = PartAppend(win, type, s.name);
  if (n < 0) return;
  Workspace* ws = PartWorkspaceOf(win);
  Part& p = ws->parts[n];
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.terminalCount = s.pins;
  // One pin is always the output, so the inputs number pins - 1.
  p.inputCount = s.pins - 1;
  for (int k = 0; k < s.pins; ++k) {
    p.term[k].isOutput = k == s.outPin;
    p.term[k].isInput = k != s.outPin;
  }
  PartFinishCreate(win);
}

void Publish(WINDOW win, Part* parts, int count, int i, int pin, double v) {
  parts[i].term[pin].value = v;
  // Settling runs only when the value differs from before, so repeated identical results do not
  // ripple through the circuit.
  if (OutputChanged(parts, i, pin)) SettleAfterChange(win, parts, count, i);
}

}  // namespace

void VectorCrossProductCreate(WINDOW win) { Create(win, CROSSPRODUCT_TYPE); }
void VectorCrossProductLayout(WINDOW win, int i) { Layout(win, i); }
void VectorCrossProductDraw(WINDOW win, int i, const RCT* clip) { Draw(win, i, clip); }
void VectorCrossProductOutline(WINDOW win, int i) { Outline(win, i); }
int VectorCrossProductHitTest(WINDOW win, int i, PNT pt) { return HitTest(win, i, pt); }
int VectorCrossProductDialog(WINDOW win, int i) { return Dialog(win, i); }
void VectorCrossProductPropagate(WINDOW win, Part* parts, int count, int i) {
  Part& p = parts[i];
  // Both inputs are read before the check, so neither read is skipped by short-circuiting.
  const bool a = GetInputValue(parts, i, 1), b = GetInputValue(parts, i, 2);
  const double inputs[2] = {p.term[1].value, p.term[2].value};
  // The result array is held in arraySlots[0], and that slot value is what the output pin carries.
  Publish(win, parts, count, i, 0, a && b && VectorCrossProductOp(parts, i, inputs) ? p.arraySlots[0] : NOVALUE);
}

void VectorDotProductCreate(WINDOW win) { Create(win, DOTPRODUCT_TYPE); }
void VectorDotProductLayout(WINDOW win, int i) { Layout(win, i); }
void VectorDotProductDraw(WINDOW win, int i, const RCT* clip) { Draw(win, i, clip); }
void VectorDotProductOutline(WINDOW win, int i) { Outline(win, i); }
int VectorDotProductHitTest(WINDOW win, int i, PNT pt) { return HitTest(win, i, pt); }
int VectorDotProductDialog(WINDOW win, int i) { return Dialog(win, i); }
void VectorDotProductPropagate(WINDOW win, Part* parts, int count, int i) {
  const bool a = GetInputValue(parts, i, 0), b = GetInputValue(parts, i, 1);
  double r = NOVALUE;
  // r is reset because the op may have written to it before failing.
  if (!(a && b && VectorDotProductOp(parts, i, 0, 1, &r))) r = NOVALUE;
  Publish(win, parts, count, i, 2, r);
}

void MatrixDeterminantCreate(WINDOW win) { Create(win, DETERMINANT_TYPE); }
void MatrixDeterminantLayout(WINDOW win, int i) { Layout(win, i); }
void MatrixDeterminantDraw(WINDOW win, int i, const RCT* clip) { Draw(win, i, clip); }
void MatrixDeterminantOutline(WINDOW win, int i) { Outline(win, i); }
int MatrixDeterminantHitTest(WINDOW win, int i, PNT pt) { return HitTest(win, i, pt); }
int MatrixDeterminantDialog(WINDOW win, int i) { return Dialog(win, i); }
void MatrixDeterminantPropagate(WINDOW win, Part* parts, int count, int i) {
  double r = NOVALUE;
  bool singular = false;
  if (!(GetInputValue(parts, i, 0) && MatrixDeterminantOp(parts, i, 0, &r, &singular))) r = NOVALUE;
  // Said as the value gives way, not at every evaluation of a singular input.
  if (singular && parts[i].term[1].value != NOVALUE) xvt_dm_post_error("Matrix Determinant: the matrix is singular.");
  // Publishing comes after the singular check because the check reads term[1] as the previous
  // result; done the other way round, term[1] would already be NOVALUE and the message would never
  // show.
  Publish(win, parts, count, i, 1, r);
}

void RegisterVectorMatrixParts() {
  // Shared builder that wraps LogicRow and sets the toolbar button and the first command id for
  // each type.
  auto row = [](PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog, PartOutlineFn outline, PartCreateFn create,
                PartHitTestFn hit, PartPropagateFn propagate, uint32_t button, uint32_t command) {
    PartClass c = LogicRow(draw, layout, dialog, outline, create, hit, propagate);
    c.button = button;
    c.commands[0] = command;
    return c;
  };
  // The rows are static because the family registry keeps their addresses.
  static const PartClass cross =
      row(VectorCrossProductDraw, VectorCrossProductLayout, VectorCrossProductDialog, VectorCrossProductOutline,
          [](WINDOW win, int) { VectorCrossProductCreate(win); }, VectorCrossProductHitTest,
          VectorCrossProductPropagate, 671, 2415);
  static const PartClass dot =
      row(VectorDotProductDraw, VectorDotProductLayout, VectorDotProductDialog, VectorDotProductOutline,
          [](WINDOW win, int) { VectorDotProductCreate(win); }, VectorDotProductHitTest, VectorDotProductPropagate,
          670, 2216);
  static const PartClass det =
      row(MatrixDeterminantDraw, MatrixDeterminantLayout, MatrixDeterminantDialog, MatrixDeterminantOutline,
          [](WINDOW win, int) { MatrixDeterminantCreate(win); }, MatrixDeterminantHitTest,
          MatrixDeterminantPropagate, 669, 2217);
  static const PartFamilyEntry rows[] = {
      {CROSSPRODUCT_TYPE, &cross}, {DOTPRODUCT_TYPE, &dot}, {DETERMINANT_TYPE, &det}};
  RegisterPartFamily(rows);
}
