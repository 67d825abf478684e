#include "parts/control/dialog_parts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "arrays/array_shape.h"
#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/logic/logic_family.h"
#include "parts/logic/math_part_dialog.h"
#include "parts/logic/part_common.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/small_dialogs.h"
#include "support/value_colors.h"

namespace {

constexpr int kTypeList = 21, kMessage = 31;
const char* const kKinds[3] = {"Message", "Warning", "Error"};

// What sets the three apart.
struct Kind {
  int type;
  const char* name;  // name text of new parts
  const char* title; // drawn on the body
  int inputs, terminals;
  const char* labels[9];
  int centre[9];  // terminal centres below the point
  int bodyTop, bodyBottom;
  int rid;
};

const Kind kOk{DIALOGOK_TYPE, "Dialog Ok ", "Dialog Ok", 2, 3, {"Now", "Message", "Error"}, {-8, 8, 0}, -32, 26,
               DIALOGOK_DIALOG};
const Kind kValue{DIALOGVALUE_TYPE, "Dialog Value ", "Dialog Value", 3, 5,
                  {"Now", "Message", "Value", "Value", "Error"}, {-16, 0, 16, -8, 8}, -40, 34, DIALOGVALUE_DIALOG};
const Kind kYesNo{DIALOGYESNO_TYPE, "Dialog Yes/No ", "Dialog Yes/No", 5, 9,
                  {"Now", "Question", "Yes String", "No String", "Extra", "Yes", "No", "Extra", "Error"},
                  {-32, -16, 0, 16, 32, -24, -8, 8, 24}, -56, 50, DIALOGYESNO_DIALOG};

XVT_RES_WINDOW(DIALOGOK_DIALOG, "Dialog Ok Settings", Text(20, "Type:"), ListButton(kTypeList).W(120),
               Text(30, "Message:"), Edit(kMessage).W(300), DefButton(12, "OK"), Button(13, "Cancel"),
               Button(14, "Delete"));
XVT_RES_WINDOW(DIALOGVALUE_DIALOG, "Dialog Value Settings", Text(30, "Message:"), Edit(kMessage).W(300),
               DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));
XVT_RES_WINDOW(DIALOGYESNO_DIALOG, "Dialog Yes/No Settings", Text(30, "Message:"), Edit(kMessage).W(300),
               DefButton(12, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

const Kind& KindOf(int type) {
  return type == DIALOGOK_TYPE ? kOk : type == DIALOGVALUE_TYPE ? kValue : kYesNo;
}

void AddPart(const Kind& k, WINDOW win, const char* name, int choice, const char* message, bool place) {
  Workspace* ws = PartWorkspaceOf(win);
  const int n = PartAppend(win, k.type, name);
  if (!ws || n < 0) return;
  Part& p = ws->parts[n];
  std::snprintf(p.text2, sizeof p.text2, "%s", message ? message : "");
  p.x[0] = ws->hScroll + 100;
  p.y[0] = ws->vScroll + 150;
  p.choice = choice;
  p.inputCount = k.inputs;
  p.terminalCount = k.terminals;
  for (int t = 0; t < k.terminals; ++t) {
    p.term[t].isInput = t < k.inputs;
    p.term[t].isOutput = t >= k.inputs;
    if (p.term[t].isInput) p.term[t].value = 0.0;
    else p.held[t] = 0.0;
  }
  if (place) {
    PartFinishCreate(win);
  } else {
    ++ws->partCount;
    NotePartLinksChanged();
  }
}

void SetRects(const Kind& k, WINDOW win, Part& p) {
  int x = 0, y = 0;
  PartWindowPoint(win, p, 0, &x, &y);
  p.bodyRect = RCT{y + k.bodyTop, x - 60, y + k.bodyBottom, x + 60};
  p.boundsRect = RCT{y + k.bodyTop - 1, x - 71, y + k.bodyBottom + 11, x + 71};
}

void Layout(WINDOW win, int i) {
  int x = 0, y = 0;
  Part* p = PartAt(win, i, &x, &y);
  if (!p) return;
  const Kind& k = KindOf(p->type);
  for (int t = 0; t < k.terminals; ++t) {
    const int left = t < k.inputs ? x - 70 : x + 60;
    p->pinRect[t] = RCT{y + k.centre[t] - 5, left, y + k.centre[t] + 5, left + 10};
  }
}

void Draw(WINDOW win, int i, const RCT* clip) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const Kind& k = KindOf(p->type);
  SetRects(k, win, *p);
  if (!PartBeginDraw(win, p, clip)) return;
  Layout(win, i);
  const int pen = PartPenWidth(*p);
  PartSetTools(win, pen, p->hasValue ? ValueToColor(p->term[k.terminals - 1].value) : UnusedPartColor);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  PartDrawTerminals(win, *p, k.terminals, pen);
  int x = 0, y = 0;
  PartWindowPoint(win, *p, 0, &x, &y);
  xvt_dwin_draw_text(win, x - 35, p->bodyRect.top + 16, k.title, -1);
  for (int t = 0; t < k.terminals; ++t) {
    const RCT& r = p->pinRect[t];
    const int left = t < k.inputs ? r.right + 4 : r.left - 6 - xvt_dwin_get_text_width(win, k.labels[t], -1);
    xvt_dwin_draw_text(win, left, r.bottom, k.labels[t], -1);
  }
  PartRestoreTools(win);
}

void Outline(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return;
  const Kind& k = KindOf(p->type);
  SetRects(k, win, *p);
  xvt_dwin_draw_roundrect(win, &p->bodyRect, 21, 21);
  Layout(win, i);
  PartOutlineTerminals(win, *p, k.terminals);
}

int HitTest(WINDOW win, int i, PNT pt) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  SetRects(KindOf(p->type), win, *p);
  return xvt_rect_has_point(&p->bodyRect, pt) ? 1 : 0;
}

struct SettingsDialog {
  MathPartDialog base;
  char message[PART_TEXT_SIZE];
};

int32_t SettingsHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<SettingsDialog*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  if (ev->type == E_CREATE) DialogSetText(dlg, kMessage, d->message);
  if (ev->type == E_CONTROL && ev->v.ctl.id == kMessage) DialogGetText(dlg, kMessage, d->message, sizeof d->message);
  MathPartDialogEvent(dlg, ev, d->base);
  return 0;
}

int Settings(WINDOW win, int i) {
  Part* p = PartOfWindow(win, i);
  if (!p) return 0;
  const Kind& k = KindOf(p->type);
  SettingsDialog d{};
  d.base.showDelete = true;
  d.base.keys = true;
  if (k.type == DIALOGOK_TYPE) {
    d.base.listId = kTypeList;
    d.base.items = kKinds;
    d.base.itemCount = 3;
    d.base.row = p->choice >= 0 && p->choice < 3 ? p->choice : 0;
  }
  std::snprintf(d.message, sizeof d.message, "%s", p->text2);
  const int result = RunMathPartDialog(win, i, k.rid, d.base, SettingsHandler);
  if (result == d.base.ok) {
    if (k.type == DIALOGOK_TYPE) p->choice = d.base.row;
    std::snprintf(p->text2, sizeof p->text2, "%s", d.message);
    PartRedraw(win, i);
  }
  return result != d.base.cancel;
}

// The text of cell 0 of a text array (at most 511 characters); false for a
// number that names no such array.
bool TextOf(double v, std::string* out) {
  if (v == 0.0) return false;
  const int t = ArrayIndexOf(v);
  if (t < 0 || ArrayElementCountAt(t) < 1 || !ArrayIsTextParameter(t, 0)) return false;
  const char* cell = ArrayTextCell(t, 0, 0);
  *out = std::string(cell ? cell : "").substr(0, PART_TEXT_SIZE - 1);
  return true;
}

// Steps 1 to 3 of every evaluation: the inputs (0.0 where undriven) and
// whether Now rose.
bool ReadInputs(Part* parts, int i, double* now) {
  Part& p = parts[i];
  for (int k = 0; k < p.inputCount && k < MAX_TERMINALS; ++k) {
    const double old = p.term[k].value;
    double v = 0.0;
    if (!ReadInputValue(parts, i, k, &v)) v = 0.0;
    p.term[k].value = v;
    if (k == 0) *now = old;
  }
  return *now < 2.0 && p.term[0].value > 2.0;
}

std::string Message(const Part& p) {
  std::string text;
  if (!TextOf(p.term[1].value, &text)) text = p.text2;
  return text;
}

void Publish(WINDOW win, Part* parts, int count, int i) {
  parts[i].hasValue = 1;
  SettleAfterChange(win, parts, count, i);
}

}  // namespace

int DialogOkPostMessage(int kind, const char* text) {
  switch (kind) {
    case 0: xvt_dm_post_message("%s", text); break;
    case 1: xvt_dm_post_warning("%s", text); break;
    case 2: xvt_dm_post_error("%s", text); break;
    default: break;
  }
  return 1;
}

int DialogYesNoAsk(const char* question, const char* first, const char* second, const char* third, double* yes,
                   double* no, double* extra) {
  *yes = *no = *extra = 0.0;
  switch (xvt_dm_post_ask(first, second, third, "%s", question)) {
    case RESP_DEFAULT: *yes = 5.0; break;
    case RESP_2: *no = 5.0; break;
    case RESP_3: *extra = 5.0; break;
    default: break;
  }
  return 1;
}

void DialogOkAddPart(WINDOW win, const char* name, int kind, const char* message, bool place) {
  AddPart(kOk, win, name, kind, message, place);
}
void DialogValueAddPart(WINDOW win, const char* name, const char* message, bool place) {
  AddPart(kValue, win, name, 0, message, place);
}
void DialogYesNoAddPart(WINDOW win, const char* name, const char* message, bool place) {
  AddPart(kYesNo, win, name, 0, message, place);
}

void DialogOkCreate(WINDOW win) { DialogOkAddPart(win, kOk.name, 0, "message", true); }
void DialogOkLayout(WINDOW win, int i) { Layout(win, i); }
void DialogOkDraw(WINDOW win, int i, const RCT* clip) { Draw(win, i, clip); }
void DialogOkOutline(WINDOW win, int i) { Outline(win, i); }
int DialogOkHitTest(WINDOW win, int i, PNT pt) { return HitTest(win, i, pt); }
int DialogOkDialog(WINDOW win, int i) { return Settings(win, i); }
void DialogOkPropagate(WINDOW win, Part* parts, int count, int i) {
  double old = 0.0;
  if (!ReadInputs(parts, i, &old)) return;
  Part& p = parts[i];
  DialogOkPostMessage(p.choice, Message(p).c_str());
  p.term[2].value = 0.0;
  Publish(win, parts, count, i);
}

void DialogValueCreate(WINDOW win) { DialogValueAddPart(win, kValue.name, "message", true); }
void DialogValueLayout(WINDOW win, int i) { Layout(win, i); }
void DialogValueDraw(WINDOW win, int i, const RCT* clip) { Draw(win, i, clip); }
void DialogValueOutline(WINDOW win, int i) { Outline(win, i); }
int DialogValueHitTest(WINDOW win, int i, PNT pt) { return HitTest(win, i, pt); }
int DialogValueDialog(WINDOW win, int i) { return Settings(win, i); }
void DialogValuePropagate(WINDOW win, Part* parts, int count, int i) {
  double old = 0.0;
  const bool fire = ReadInputs(parts, i, &old);
  Part& p = parts[i];
  if (fire) {
    const std::string message = Message(p);
    p.term[3].value = p.term[2].value;
    if (win) ClearSelection(win);
    double v = p.term[3].value;
    // Zero and negative answers are kept as typed.
    if (EnterDoubleDialog(message.c_str(), "Enter Value:", &v, false)) {
      parts[i].term[3].value = v;
      parts[i].term[4].value = 0.0;
    } else {
      parts[i].term[3].value = 0.0;
      parts[i].term[4].value = 5.0;
    }
  } else if (p.hasValue) {
    return;
  }
  Publish(win, parts, count, i);
}

void DialogYesNoCreate(WINDOW win) { DialogYesNoAddPart(win, kYesNo.name, "message", true); }
void DialogYesNoLayout(WINDOW win, int i) { Layout(win, i); }
void DialogYesNoDraw(WINDOW win, int i, const RCT* clip) { Draw(win, i, clip); }
void DialogYesNoOutline(WINDOW win, int i) { Outline(win, i); }
int DialogYesNoHitTest(WINDOW win, int i, PNT pt) { return HitTest(win, i, pt); }
int DialogYesNoDialog(WINDOW win, int i) { return Settings(win, i); }
void DialogYesNoPropagate(WINDOW win, Part* parts, int count, int i) {
  double old = 0.0;
  if (!ReadInputs(parts, i, &old)) return;
  Part& p = parts[i];
  const std::string question = Message(p);
  std::string first = "Yes", second = "No", third;
  TextOf(p.term[2].value, &first);
  TextOf(p.term[3].value, &second);
  const bool hasThird = TextOf(p.term[4].value, &third);
  DialogYesNoAsk(question.c_str(), first.c_str(), second.c_str(), hasThird ? third.c_str() : nullptr, &p.term[5].value,
                 &p.term[6].value, &p.term[7].value);
  parts[i].term[8].value = 0.0;
  Publish(win, parts, count, i);
}

void RegisterDialogParts() {
  auto row = [](PartDrawFn draw, PartLayoutFn layout, PartDialogFn dialog, PartOutlineFn outline, PartCreateFn create,
                PartHitTestFn hit, PartPropagateFn propagate, uint32_t button, uint32_t command) {
    PartClass c = LogicRow(draw, layout, dialog, outline, create, hit, propagate);
    c.button = button;
    c.commands[0] = command;
    return c;
  };
  static const PartClass ok = row(DialogOkDraw, DialogOkLayout, DialogOkDialog, DialogOkOutline,
                                  [](WINDOW win, int) { DialogOkCreate(win); }, DialogOkHitTest, DialogOkPropagate,
                                  770, 761);
  static const PartClass yesNo =
      row(DialogYesNoDraw, DialogYesNoLayout, DialogYesNoDialog, DialogYesNoOutline,
          [](WINDOW win, int) { DialogYesNoCreate(win); }, DialogYesNoHitTest, DialogYesNoPropagate, 771, 762);
  static const PartClass value =
      row(DialogValueDraw, DialogValueLayout, DialogValueDialog, DialogValueOutline,
          [](WINDOW win, int) { DialogValueCreate(win); }, DialogValueHitTest, DialogValuePropagate, 772, 763);
  static const PartFamilyEntry rows[] = {
      {DIALOGOK_TYPE, &ok}, {DIALOGYESNO_TYPE, &yesNo}, {DIALOGVALUE_TYPE, &value}};
  RegisterPartFamily(rows);
}
