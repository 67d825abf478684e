// Information (type 79): a button on the workspace showing its title and
// "..."; a click opens a window with its longer text.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/workspace_window.h"
#include "parts/display/display_common.h"
#include "parts/display/display_parts.h"
#include "support/body_draw.h"
#include "support/dialog_common.h"
#include "support/part_symbols.h"

namespace {

// Draws the Information part as a bevel button labelled with its name plus "...", sized from the
// measured label, and opens two windows from resources. InformationShowText copies the part's name
// and text2 into local buffers and opens a window that puts them into its title and text edit when
// it is created. InformationDialog edits both fields in a settings dialog whose handler records
// the closing button in an InfoDialog. The caller then deletes the part, creates a new one through
// InformationCreateNamed, or writes the fields back and redraws. ComputeRects runs before each
// draw, outline and edit because the body's size follows the label.
enum : int {
  kTextEdit = 4,
  kTitleLabel = 5,
  kTitle = 6,
  kInfoLabel = 7,
  kInfo = 8,
  kOk = 11,
  kCancel = 12,
  kDelete = 13,
};

// The Delete button starts hidden; InfoDialogHandler shows it only when an existing part is being
// edited.
XVT_RES_WINDOW(INFORMATION_SETTINGS_RESOURCE, "Information Settings", Text(kTitleLabel, "Title:"), Edit(kTitle).W(260),
               Text(kInfoLabel, "Information:"), TextEdit(kInfo).Size(300, 160), DefButton(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete").Hidden());

// The window that InformationShowText opens; TextWindowHandler fills its single text edit,
// kTextEdit.
XVT_RES_WINDOW(INFORMATION_TEXT_RESOURCE, "Information", TextEdit(kTextEdit).Size(260, 140));

// The button's label: the title and "...", whatever the title's length.
std::string Label(const Part& p) {
  // The length is bounded by the array, so a name that fills p.name with no terminator still gives
  // a correct label.
  return std::string(p.name, strnlen(p.name, sizeof p.name)) + "...";
}

// Centres the body on the part's window point with 2 pixels of margin around the measured label,
// and puts the bounds 1 pixel outside the body.
void ComputeRects(WINDOW win, Part& p) {
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  int w = 20, lines = 1, leading = 0, ascent = 0, descent = 0;
  MeasureTextLines(win, Label(p).c_str(), &w, &lines);
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  // Each line takes leading+ascent+descent, plus one extra leading; for example leading 2, ascent
  // 10, descent 3 and one line give h=17, so with h/2=8 the body runs from y-10 to y+10.
  const int h = (leading + ascent + descent) * lines + leading;
  p.bodyRect = RCT{y - h / 2 - 2, x - w / 2 - 2, y + h / 2 + 2, x + w / 2 + 2};
  p.boundsRect = RCT{p.bodyRect.top - 1, p.bodyRect.left - 1, p.bodyRect.bottom + 1, p.bodyRect.right + 1};
}

// Borrowed pointers to the title and text; the handler reads them only during E_CREATE.
struct TextWindowInfo {
  const char* title;
  const char* text;
};

// Reads info only at E_CREATE; keep it that way, because InformationShowText points info at its
// own local buffers.
int32_t TextWindowHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<TextWindowInfo*>(xvt_vobj_get_data(win));
  switch (ev->type) {
    case E_CREATE:
      if (info) {
        xvt_vobj_set_title(win, info->title);
        if (TXEDIT tx = xvt_win_get_tx(win, kTextEdit)) StringToTextEdit(tx, info->text);
      }
      break;
    // Closing the window destroys it; nothing is written back to the part.
    case E_CLOSE: xvt_vobj_destroy(win); break;
    default: break;
  }
  return 0;
}

// Holds the dialog's working copies of the title and text, whether Delete is offered, and the id
// of the button that closed the dialog.
struct InfoDialog {
  char title[PART_TEXT_SIZE];
  char text[PART_TEXT_SIZE];
  bool existing;
  // Starts as kCancel, so a dialog closed without a button press counts as cancelled.
  int result;
};

void SelectAllText(TXEDIT tx) {
  const int pars = xvt_tx_get_num_pars(tx);
  // With no paragraphs the end paragraph becomes 0 rather than -1.
  xvt_tx_set_sel(tx, 0, 0, pars > 0 ? pars - 1 : 0, 32767);
}

// Records the outcome before destroying the dialog, because the caller reads d.result once the
// window is gone.
void Finish(WINDOW dlg, InfoDialog& d, int result) {
  d.result = result;
  xvt_vobj_destroy(dlg);
}

int32_t InfoDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<InfoDialog*>(xvt_vobj_get_data(dlg));
  // Events that arrive with no InfoDialog attached are ignored.
  if (!d) return 0;
  switch (ev->type) {
    case E_CREATE:
      DialogSetText(dlg, kTitle, d->title);
      if (TXEDIT tx = xvt_win_get_tx(dlg, kInfo)) StringToTextEdit(tx, d->text);
      if (d->existing) xvt_vobj_set_visible(xvt_win_get_ctl(dlg, kDelete), true);
      DialogSelectField(dlg, kTitle);
      break;
    case E_CHAR:
      if (ev->v.chr.ch == K_ESC) {
        Finish(dlg, *d, kCancel);
      } else if (ev->v.chr.ch == K_TAB) {
        TXEDIT tx = xvt_win_get_tx(dlg, kInfo);
        if (tx && xvt_scr_get_focus_vobj() == xvt_win_get_ctl(dlg, kTitle)) {
          xvt_tx_set_focus(tx);
          SelectAllText(tx);
        } else {
          DialogSelectField(dlg, kTitle);
        }
      }
      break;
    case E_CLOSE: Finish(dlg, *d, kCancel); break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kOk:
          // Only OK copies the fields back into d; Cancel, Delete, Escape and closing all leave
          // d's copies as they were loaded.
          DialogGetText(dlg, kTitle, d->title, sizeof d->title);
          if (TXEDIT tx = xvt_win_get_tx(dlg, kInfo)) TextEditToString(tx, d->text, sizeof d->text);
          Finish(dlg, *d, kOk);
          break;
        case kCancel:
        case kDelete: Finish(dlg, *d, ev->v.ctl.id); break;
        default: break;
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace

void InformationCreateNamed(WINDOW win, const char* title, const char* text) {
  // A null title or text is taken as empty.
  Part* np = display::NewPart(win, INFORMATION_TYPE, title ? title : "", 150, 100);
  if (!np) return;
  Part& p = *np;
  // snprintf cuts a text that is too long down to text2's size and always terminates it.
  std::snprintf(p.text2, sizeof p.text2, "%s", text ? text : "");
  // The click that drops the part must not open its text.
  p.startAnchored = 1;
  // The part is then placed by the user, with the placing cursor shown.
  display::BeginPlacingAndCount(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void InformationDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  // Recomputed on every draw, since the label width depends on the window's current font.
  ComputeRects(win, p);
  if (clip && !display::RectsMeet(p.boundsRect, *clip)) return;
  // The button is drawn pressed while the part shows as selected.
  DrawBevelButton(win, &p.bodyRect, display::ShowsSelected(p), false);
  display::SetDefaultTools(win);
  int x = 0, y = 0;
  display::WindowPoint(win, p, &x, &y);
  const std::string label = Label(p);
  const int w = xvt_dwin_get_text_width(win, label.c_str(), -1);
  // Centred horizontally on the part's point; the baseline sits 4 pixels below it.
  xvt_dwin_draw_text(win, x - w / 2, y + 4, label.c_str(), -1);
  display::SetDefaultTools(win);
}

void InformationOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  ComputeRects(win, *p);
  xvt_dwin_draw_rect(win, &p->bodyRect);
}

int InformationHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void InformationShowText(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  char title[PART_TEXT_SIZE], text[PART_TEXT_SIZE];
  // Copies at most the stored field's length, so an unterminated name or text2 still gives a
  // terminated string.
  std::snprintf(title, sizeof title, "%.*s", static_cast<int>(strnlen(p->name, sizeof p->name)), p->name);
  std::snprintf(text, sizeof text, "%.*s", static_cast<int>(strnlen(p->text2, sizeof p->text2)), p->text2);
  TextWindowInfo info{title, text};
  // Opened under the application's task window rather than the workspace window.
  xvt_win_create_res(INFORMATION_TEXT_RESOURCE, xvt_app_task_window(), EM_ALL, TextWindowHandler, &info);
}

// A negative i asks for a new part; an i with no part returns 0 without opening the dialog. It
// returns 1 whenever it deleted, created or changed a part.
int InformationDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? display::PartOf(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  InfoDialog d{};
  if (p) {
    std::snprintf(d.title, sizeof d.title, "%.*s", static_cast<int>(strnlen(p->name, sizeof p->name)), p->name);
    std::snprintf(d.text, sizeof d.text, "%.*s", static_cast<int>(strnlen(p->text2, sizeof p->text2)), p->text2);
  }
  d.existing = p != nullptr;
  d.result = kCancel;
  // d.result is read right after this call, so the code relies on the dialog having finished by
  // the time it returns.
  xvt_win_create_res(INFORMATION_SETTINGS_RESOURCE, xvt_app_task_window(), EM_ALL, InfoDialogHandler, &d);
  if (d.result == kDelete && p) {
    DeletePart(win, i);
    return 1;
  }
  if (d.result != kOk) return 0;
  if (!p) {
    InformationCreateNamed(win, d.title, d.text);
    return 1;
  }
  // Invalidates both before and after the change, because the new title can make the button wider
  // or narrower than the old one.
  display::InvalidatePart(win, *p);
  std::memcpy(p->name, d.title, sizeof p->name);
  std::memcpy(p->text2, d.text, sizeof p->text2);
  ComputeRects(win, *p);
  display::InvalidatePart(win, *p);
  return 1;
}
