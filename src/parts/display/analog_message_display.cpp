// Analog Message Display (MESSAGE2, type 124): the row of a message table
// whose range holds the input value, its text in the row's colours. The
// part names its table by file name; parts share the cached tables.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/dispatch.h"
#include "core/part_window.h"
#include "core/parts_array.h"
#include "core/propagate.h"
#include "parts/display/display_common.h"
#include "parts/display/message_parts.h"
#include "support/color_settings.h"
#include "support/dialog_common.h"
#include "support/part_symbols.h"

namespace {

constexpr int kW = MESSAGE_BLOCK_W, kH = MESSAGE_BLOCK_H, kL = MESSAGE_BLOCK_L;  // W 0: not measured

enum : int {
  kOk = display::kDialogOk,
  kCancel = display::kDialogCancel,
  kDelete = display::kDialogDelete,
  kFilesGroup = 4,
  kNameLabel = 5,
  kNameList = 6,
  kComment = 7,
  kNew = 8,
  kEdit = 9,
  kRemove = 10,
};

XVT_RES_WINDOW(MESSAGE2_SETTINGS_RESOURCE, "Analog Message Settings", GroupBegin(kFilesGroup, "Message Files"),
               Text(kNameLabel, "Name:"), ListButton(kNameList).W(220), TextEdit(kComment).Size(300, 90).ReadOnly(),
               Button(kNew, "New...").Inline(), Button(kEdit, "Edit...").Inline().SameRow(),
               Button(kRemove, "Delete...").Inline().SameRow(), GroupEnd(), DefButton(kOk, "OK"),
               Button(kCancel, "Cancel"), Button(kDelete, "Delete").Hidden());

void MeasureIfNeeded(WINDOW win, int i, Part& p) {
  if (p.words[kW] == 0) AnalogMessageDisplayMeasure(win, i);
}

// ---- The settings dialog ------------------------------------------------------

struct AnalogDialogInfo {
  char name[PART_TEXT_SIZE];
  bool existing;
  int selected;  // cache entry, -1 none
  int result;
};

void ShowComment(WINDOW dlg, AnalogDialogInfo* d) {
  TXEDIT tx = xvt_win_get_tx(dlg, kComment);
  if (tx) xvt_tx_clear(tx);
  MessageTableEntry* e = MessageTableEntryAt(d->selected);
  if (!e) return;
  if (!e->table) e->table = std::make_unique<MessageTable>();
  MessageTableClear(e->table.get());
  std::string why;
  // The comment view reads the file afresh; a damaged one says so.
  if (!MessageTableRead(e->name.c_str(), e->table.get(), &why)) {
    e->table.reset();
    if (tx) StringToTextEdit(tx, ("This table cannot be read: " + why + ".").c_str());
    return;
  }
  if (tx) StringToTextEdit(tx, e->table->comment);
}

// Lists the cache's names without their extensions and selects d->name.
void FillAndSelect(WINDOW dlg, AnalogDialogInfo* d) {
  WINDOW list = xvt_win_get_ctl(dlg, kNameList);
  if (list) xvt_list_clear(list);
  const int n = MessageTableCount();
  for (int k = 0; k < n; ++k) {
    std::string shown = MessageTableEntryAt(k)->name;
    const size_t dot = shown.rfind('.');
    if (dot != std::string::npos) shown.erase(dot);
    if (list) xvt_list_add(list, -1, shown.c_str());
  }
  d->selected = -1;
  if (n > 0) {
    d->selected = d->name[0] ? MessageTableIndex(d->name) : 0;
    if (d->selected >= 0) {
      std::snprintf(d->name, sizeof d->name, "%s", MessageTableEntryAt(d->selected)->name.c_str());
      if (list) xvt_list_set_sel(list, d->selected, true);
    }
  } else {
    d->name[0] = '\0';
  }
  const bool usable = d->selected >= 0;
  DialogSetEnabled(dlg, kOk, usable);
  DialogSetEnabled(dlg, kEdit, usable);
  DialogSetEnabled(dlg, kRemove, usable);
  ShowComment(dlg, d);
}

void AskRemove(WINDOW dlg, AnalogDialogInfo* d) {
  if (d->selected < 0) return;
  char text[PART_TEXT_SIZE + 100];
  std::snprintf(text, sizeof text, "Are you sure you want to permanently delete Message table named \"%s\"",
                d->name);
  if (xvt_dm_post_ask("Cancel", "Delete", nullptr, "%s", text) != RESP_2) return;
  if (!MessageTableRemoveFile(d->selected)) {
    xvt_dm_post_error("Error - file not deleted.");
    return;
  }
  d->name[0] = '\0';
  MessageTableScan(true);
  FillAndSelect(dlg, d);
}

int32_t AnalogDialogHandler(WINDOW dlg, EVENT* ev) {
  auto* d = static_cast<AnalogDialogInfo*>(xvt_vobj_get_data(dlg));
  if (!d) return 0;
  // Enter confirms only while a table is chosen (OK is enabled).
  if (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER && d->selected < 0) return 0;
  if (PartDialogButtonEvent(dlg, ev, &d->result)) return 0;
  switch (ev->type) {
    case E_CREATE:
      if (d->existing) xvt_vobj_set_visible(xvt_win_get_ctl(dlg, kDelete), true);
      FillAndSelect(dlg, d);
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kNameList: {
          const int sel = display::ListSelection(dlg, kNameList);
          if (MessageTableEntry* e = MessageTableEntryAt(sel)) {
            d->selected = sel;
            std::snprintf(d->name, sizeof d->name, "%s", e->name.c_str());
          }
          ShowComment(dlg, d);
          break;
        }
        case kNew: {
          char name[PART_TEXT_SIZE] = "";
          if (MessageTableEditor(name, sizeof name, false)) {
            std::snprintf(d->name, sizeof d->name, "%s", name);
            MessageTableScan(true);
            FillAndSelect(dlg, d);
          }
          break;
        }
        case kEdit: {
          if (d->selected < 0) break;
          char name[PART_TEXT_SIZE];
          std::memcpy(name, d->name, sizeof name);
          if (MessageTableEditor(name, sizeof name, true)) {
            MessageTableScan(true);
            FillAndSelect(dlg, d);
          }
          break;
        }
        case kRemove: AskRemove(dlg, d); break;
        default: break;
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace

void AnalogMessageDisplayCreateNamed(WINDOW win, const char* tableName) {
  Part* np = display::NewPart(win, MESSAGE2_TYPE, tableName ? tableName : "", 150, 100);
  if (!np) return;
  Part& p = *np;
  p.text2[0] = '\0';
  p.colors[0] = p.colors[1] = 0;
  p.choice = -1;
  p.terminalCount = p.inputCount = 1;
  p.term[0].isInput = 1;
  p.term[0].isOutput = 0;
  display::BeginPlacingAndCount(win);
  xvt_win_set_cursor(win, CURSOR_PLACE);
}

void AnalogMessageDisplayMeasure(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  int W = 100, L = 1;
  if (const MessageTable* t = MessageTableFind(p->name)) {
    W = L = 0;
    for (int r = 0; r < std::clamp(t->count, 0, MESSAGE_ROWS); ++r) {
      int w = 0, l = 0;
      MeasureTextLines(win, t->text[r], &w, &l);
      W = std::max(W, w);
      L = std::max(L, l);
    }
  }
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  // An empty table still gets a body the pointer can find.
  p->words[kW] = std::max(W, 1);
  p->words[kL] = L;
  p->words[kH] = (leading + ascent + descent) * L + leading;
}

void AnalogMessageDisplayLayout(WINDOW win, int i) {
  if (Part* p = display::PartOf(win, i)) MessageDisplayPin(win, *p);
}

void AnalogMessageDisplayDraw(WINDOW win, int i, const RCT* clip) {
  Part* pp = display::PartOf(win, i);
  if (!pp) return;
  Part& p = *pp;
  MeasureIfNeeded(win, i, p);
  MessageDisplayRects(win, p);
  if (clip && !display::RectsMeet(p.boundsRect, *clip)) return;
  const bool shows = p.hasValue && p.term[0].driven;
  const COLOR brush = shows ? static_cast<COLOR>(p.colors[1]) : UnusedPartColor;
  display::SetTools(win, display::SelectionPenWidth(p), COLOR_BLACK, brush);
  xvt_dwin_draw_rect(win, &p.bodyRect);
  if (shows) {
    xvt_dwin_set_fore_color(win, static_cast<COLOR>(p.colors[0]));
    xvt_dwin_set_back_color(win, brush);
    DrawTextLines(win, (p.bodyRect.left + p.bodyRect.right) / 2, (p.bodyRect.top + p.bodyRect.bottom) / 2, p.text2,
                  p.words[kW], p.words[kL], true, false);
  }
  MessageDisplayPin(win, p);
  display::DrawPinOvals(win, p, 0, 1);
}

void AnalogMessageDisplayOutline(WINDOW win, int i) {
  Part* p = display::PartOf(win, i);
  if (!p) return;
  MeasureIfNeeded(win, i, *p);
  MessageDisplayRects(win, *p);
  xvt_dwin_draw_rect(win, &p->bodyRect);
  MessageDisplayPin(win, *p);
  xvt_dwin_draw_oval(win, &p->pinRect[0]);
}

int AnalogMessageDisplayHitTest(WINDOW win, int i, PNT pt) { return display::BodyHitTest(win, i, pt); }

void AnalogMessageDisplayPropagate(WINDOW win, Part* parts, int, int i) {
  Part& p = parts[i];
  const double old[1] = {static_cast<double>(p.choice)};
  GetInputValue(parts, i, 0);
  const double v = p.term[0].value;
  const MessageTable* t = MessageTableFind(p.name);
  if (!t) return;
  int row = -1;
  for (int r = 0; r < std::clamp(t->count, 0, MESSAGE_ROWS); ++r)
    if (t->low[r] <= v && v < t->high[r]) {
      row = r;
      break;
    }
  const double cur[1] = {static_cast<double>(row)};
  if (!ValueArrayChanged(parts, i, 1, old, cur)) return;
  p.choice = row;
  if (row < 0) {
    p.text2[0] = '\0';
    p.colors[0] = p.colors[1] = static_cast<int32_t>(UnusedPartColor);
  } else {
    std::snprintf(p.text2, sizeof p.text2, "%s", t->text[row]);
    p.colors[0] = t->textColor[row];
    p.colors[1] = t->backColor[row];
  }
  if (win) xvt_dwin_invalidate_rect(win, &p.boundsRect);
}

int AnalogMessageDisplayDialog(WINDOW win, int i) {
  Part* p = i >= 0 ? display::PartOf(win, i) : nullptr;
  if (i >= 0 && !p) return 0;
  AnalogDialogInfo d{};
  std::snprintf(d.name, sizeof d.name, "%s", p ? p->name : MessageTableLastName());
  d.existing = p != nullptr;
  d.selected = -1;
  d.result = kCancel;
  xvt_win_create_res(MESSAGE2_SETTINGS_RESOURCE, xvt_app_task_window(), EM_ALL, AnalogDialogHandler, &d);
  if (d.result == kDelete && p) {
    DeletePart(win, i);
    return 1;
  }
  if (d.result != kOk || !d.name[0]) return 0;
  MessageTableSetLastName(d.name);
  if (!p) {
    AnalogMessageDisplayCreateNamed(win, d.name);
    return 1;
  }
  display::InvalidatePart(win, *p);
  if (std::strcmp(d.name, p->name) != 0) {
    std::snprintf(p->name, sizeof p->name, "%s", d.name);
    AnalogMessageDisplayMeasure(win, i);
  }
  MessageDisplayRects(win, *p);
  display::InvalidatePart(win, *p);
  return 1;
}
