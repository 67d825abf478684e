/*
 * Implements the shared modal-dialog helpers on top of the toolkit's control calls. The text,
 * enable and focus helpers look a control up by id and do nothing when it is missing. Number
 * fields go through FieldText into ReadNumberText or ReadWholeNumberText, so every dialog parses
 * and refuses input alike. The event helpers turn OK, Cancel, Enter, Escape and closing into a
 * stored result followed by destroying the window, which is why a handler must read its fields
 * before calling them.
 */
#include "support/dialog_common.h"

#include <algorithm>
#include <string>

#include "support/numeric_helpers.h"
#include "toolkit/xvt_res.h"

void DialogSetText(WINDOW win, int id, const char* text) {
  if (WINDOW c = xvt_win_get_ctl(win, id)) xvt_vobj_set_title(c, text);
}

void DialogGetText(WINDOW win, int id, char* buf, int size) {
  // With size 0 or less nothing is written, not even the terminating NUL.
  if (size <= 0) return;
  buf[0] = '\0';
  if (WINDOW c = xvt_win_get_ctl(win, id)) xvt_vobj_get_title(c, buf, size);
}

void DialogSetEnabled(WINDOW win, int id, bool on) {
  if (WINDOW c = xvt_win_get_ctl(win, id)) xvt_vobj_set_enabled(c, on);
}

void DialogSelectField(WINDOW win, int id) {
  if (WINDOW c = xvt_win_get_ctl(win, id)) {
    xvt_scr_set_focus_vobj(c);
    // The large end position makes the selection run to the end of the text.
    xvt_ctl_set_text_sel(c, 0, 32767);
  }
}

namespace {

// A field's text, long enough that a long number is read whole.
std::string FieldText(WINDOW win, int id) {
  char buf[256] = "";
  DialogGetText(win, id, buf, sizeof buf);
  return buf;
}

}  // namespace

bool DialogNumberField(WINDOW win, int id, double* out) {
  double v = 0.0;
  if (ReadNumberText(FieldText(win, id).c_str(), &v) != NumberText::Number) return false;
  *out = v;
  return true;
}

bool DialogWholeNumberField(WINDOW win, int id, int32_t* out) {
  int32_t v = 0;
  if (ReadWholeNumberText(FieldText(win, id).c_str(), &v) != NumberText::Number) return false;
  *out = v;
  return true;
}

bool DialogNumbersRead(WINDOW win, const DialogNumber* fields, int count) {
  for (int k = 0; k < count; ++k) {
    const DialogNumber& f = fields[k];
    WINDOW c = xvt_win_get_ctl(win, f.id);
    // Missing, disabled and hidden fields are skipped, so a dialog may list fields that only some
    // of its modes show.
    if (!c || !xvt_vobj_is_enabled(c) || !xvt_vobj_is_visible(c)) continue;
    const std::string text = FieldText(win, f.id);
    double d = 0.0;
    int32_t n = 0;
    // d and n only receive the parse and are then discarded; here only whether the text reads
    // matters.
    const NumberText reading = f.whole ? ReadWholeNumberText(text.c_str(), &n) : ReadNumberText(text.c_str(), &d);
    if (reading == NumberText::Number) continue;
    // The refusal goes in behind %s, so a percent sign in the field text is not taken as a format.
    xvt_dm_post_error("%s", NumberTextRefusal(text, reading, f.whole).c_str());
    DialogSelectField(win, f.id);
    return false;
  }
  return true;
}

bool DialogRefusesNumbers(WINDOW win, const EVENT* ev, int okId, std::initializer_list<DialogNumber> fields) {
  // Fields are read only for a confirming event; any other event returns false at once without
  // touching them.
  return DialogConfirms(ev, okId) && !DialogNumbersRead(win, fields);
}

void DialogScrollText(WINDOW win, int textId, const EVENT* ev) {
  TXEDIT tx = xvt_win_get_tx(win, textId);
  WINDOW bar = ev->v.ctl.ci.win;
  if (!tx || !bar) return;
  const int first = xvt_tx_get_first_line(tx);
  // A page is the number of 16-pixel lines in view, at least one: a 100-pixel view gives 6, a
  // 10-pixel view gives 1.
  const int page = std::max(1, xvt_tx_get_view_height(tx) / 16);
  int to = first;
  switch (ev->v.ctl.ci.sbar.what) {
    case SC_LINE_UP: to = first - 1; break;
    case SC_LINE_DOWN: to = first + 1; break;
    case SC_PAGE_UP: to = first - page; break;
    case SC_PAGE_DOWN: to = first + page; break;
    case SC_THUMB:
    case SC_THUMBTRACK: to = ev->v.ctl.ci.sbar.pos; break;
    default: return;
  }
  int32_t low = 0, high = 0;
  xvt_sbar_get_range(bar, HVSCROLL, &low, &high);
  // The target is clamped to the bar's range, and the bar is then set from the line the text
  // actually took, so the two stay in step.
  xvt_tx_set_first_line(tx, std::clamp(to, static_cast<int>(low), static_cast<int>(high)));
  xvt_sbar_set_pos(bar, HVSCROLL, xvt_tx_get_first_line(tx));
}

void DialogClear(WINDOW win) {
  xvt_dwin_clear(win, static_cast<COLOR>(xvt_vobj_get_attr(win, ATTR_BACK_COLOR)));
}

bool DialogRun(int resourceId, EVENT_HANDLER handler, void* info) {
  if (xvt_win_create_res(resourceId, xvt_app_task_window(), EM_ALL, handler, info) != nullptr)
    return true;
  xvt_dm_post_error("Could not create a window.");
  return false;
}

void DialogEnd(WINDOW win, int* result, int value) {
  *result = value;
  xvt_vobj_destroy(win);
}

bool DialogConfirms(const EVENT* ev, int okId) {
  return (ev->type == E_CONTROL && ev->v.ctl.id == okId) ||
         (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER);
}

bool DialogCommonEvent(WINDOW win, const EVENT* ev, int okId, int cancelId, int* result) {
  switch (ev->type) {
    case E_CONTROL:
      // Any other control or key is left to the handler, which sees false.
      if (ev->v.ctl.id == okId) DialogEnd(win, result, okId);
      else if (ev->v.ctl.id == cancelId) DialogEnd(win, result, cancelId);
      else return false;
      return true;
    case E_CHAR:
      if (ev->v.chr.ch == K_ENTER) DialogEnd(win, result, okId);
      else if (ev->v.chr.ch == K_ESC) DialogEnd(win, result, cancelId);
      else return false;
      return true;
    case E_CLOSE:
      DialogEnd(win, result, cancelId);
      return true;
    case E_UPDATE:
      DialogClear(win);
      return true;
    default:
      return false;
  }
}

bool DialogButtonsEvent(WINDOW win, const EVENT* ev, int okId, int cancelId, int deleteId, int* result) {
  switch (ev->type) {
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      // Buttons other than these three are left to the handler, and Enter and Escape are not
      // handled here at all.
      if (id != okId && id != cancelId && id != deleteId) return false;
      DialogEnd(win, result, id);
      return true;
    }
    case E_CLOSE:
      DialogEnd(win, result, cancelId);
      return true;
    case E_UPDATE:
      DialogClear(win);
      return true;
    default:
      return false;
  }
}
