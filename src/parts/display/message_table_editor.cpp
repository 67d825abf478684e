// The "Analog Message Table Editor": a message table edited one row at a
// time (its range, text and colours), with rows inserted and deleted, the
// comment edited, and the table saved as a ".msg" file of the Tables folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "parts/display/display_common.h"
#include "parts/display/message_parts.h"
#include "support/dialog_common.h"
#include "support/part_symbols.h"
#include "support/small_dialogs.h"

namespace {

constexpr int kEditorRows = 49;  // the editor builds tables of at most 49 rows

enum : int {
  kEscapeResult = 2,
  kLowLabel = 4,
  kLow = 5,
  kHighLabel = 6,
  kHigh = 7,
  kTextLabel = 8,
  kText = 9,
  kForeLabel = 10,
  kForeBox = 11,
  kBackLabel = 12,
  kBackBox = 13,
  kDeleteLine = 14,
  kPrevious = 15,
  kPosition = 16,
  kNext = 17,
  kInsertLine = 18,
  kComment = 19,
  kSave = 21,
  kCancel = 22,
};

XVT_RES_WINDOW(MESSAGE_TABLE_EDITOR_RESOURCE, "Analog Message Table Editor", Text(kLowLabel, "When the input is"),
               Edit(kLow).W(140), Text(kHighLabel, "or larger but less than"), Edit(kHigh).W(140),
               Text(kTextLabel, "display:"), TextEdit(kText).Size(300, 72), Text(kForeLabel, "Text Color:"),
               Group(kForeBox, "Color").Size(90, 56), Text(kBackLabel, "Background Color:").SameRow(),
               Group(kBackBox, "Color").Size(90, 56).SameRow(), Button(kDeleteLine, "Delete Line").Inline(),
               Button(kPrevious, "<< Previous").Inline().SameRow(), Text(kPosition, "1/1").W(60).SameRow(),
               Button(kNext, "Next >>").Inline().SameRow(), Button(kInsertLine, "Insert Line").Inline().SameRow(),
               Button(kComment, "Edit Comment...").Inline(), Button(kSave, "Save"), Button(kCancel, "Cancel"));

struct Editor {
  std::unique_ptr<MessageTable> table = std::make_unique<MessageTable>();
  int row = 0;
  bool edit = false;
  COLOR colors[2] = {COLOR_BLACK, COLOR_WHITE};  // the swatches show the row's colours
  WINDOW swatches[2] = {NULL_WIN, NULL_WIN};
  bool refreshing = false;
  int result = kEscapeResult;
};

void DefaultRow(MessageTable* t, int r) {
  t->low[r] = 0.0;
  t->high[r] = 0.0;
  t->textColor[r] = static_cast<int32_t>(COLOR_BLACK);
  t->backColor[r] = static_cast<int32_t>(COLOR_WHITE);
  t->text[r][0] = '\0';
}

void ShowNumber(WINDOW dlg, int id, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%-30.15g", v);
  for (size_t n = std::strlen(buf); n > 0 && buf[n - 1] == ' '; --n) buf[n - 1] = '\0';
  DialogSetText(dlg, id, buf);
}

// The range fields of the row shown; a text that is not a number keeps the
// row where it is (and out of the file) until it is mended.
bool RangeReads(WINDOW dlg) { return DialogNumbersRead(dlg, {{kLow, false}, {kHigh, false}}); }

// The swatches' colours back into the row they show.
void KeepColors(Editor& e) {
  e.table->textColor[e.row] = static_cast<int32_t>(e.colors[0]);
  e.table->backColor[e.row] = static_cast<int32_t>(e.colors[1]);
}

void Refresh(WINDOW dlg, Editor& e) {
  MessageTable& t = *e.table;
  e.refreshing = true;
  ShowNumber(dlg, kLow, t.low[e.row]);
  ShowNumber(dlg, kHigh, t.high[e.row]);
  if (TXEDIT tx = xvt_win_get_tx(dlg, kText)) {
    xvt_tx_clear(tx);
    StringToTextEdit(tx, t.text[e.row]);
  }
  e.colors[0] = static_cast<COLOR>(t.textColor[e.row]);
  e.colors[1] = static_cast<COLOR>(t.backColor[e.row]);
  for (WINDOW s : e.swatches)
    if (s) RedrawWindowNow(s);
  char pos[32];
  std::snprintf(pos, sizeof pos, "%d/%d", e.row + 1, t.count);
  DialogSetText(dlg, kPosition, pos);
  DialogSetEnabled(dlg, kPrevious, e.row >= 1);
  DialogSetEnabled(dlg, kNext, e.row < t.count - 1);
  DialogSetEnabled(dlg, kDeleteLine, t.count >= 2);
  DialogSetEnabled(dlg, kInsertLine, t.count < kEditorRows);
  e.refreshing = false;
}

void End(WINDOW dlg, Editor& e, int result) {
  e.result = result;
  xvt_vobj_destroy(dlg);
}

int32_t EditorHandler(WINDOW dlg, EVENT* ev) {
  auto* e = static_cast<Editor*>(xvt_vobj_get_data(dlg));
  if (!e) return 0;
  MessageTable& t = *e->table;
  switch (ev->type) {
    case E_CREATE:
      e->swatches[0] = display::MakeSwatch(dlg, kForeBox, &e->colors[0]);
      e->swatches[1] = display::MakeSwatch(dlg, kBackBox, &e->colors[1]);
      Refresh(dlg, *e);
      break;
    case E_CHAR:
      // Enter ends nothing: it would throw the edits away (in the text it
      // is a new line, which the text edit keeps itself).
      if (ev->v.chr.ch == K_ESC) End(dlg, *e, kEscapeResult);
      break;
    case E_CLOSE: End(dlg, *e, kEscapeResult); break;
    case E_CONTROL: {
      if (e->refreshing) break;
      const int id = ev->v.ctl.id;
      const bool leavesRow = id == kDeleteLine || id == kInsertLine || id == kPrevious || id == kNext || id == kSave;
      if (leavesRow && !RangeReads(dlg)) break;
      switch (id) {
        case kLow: DialogNumberField(dlg, kLow, &t.low[e->row]); break;
        case kHigh: DialogNumberField(dlg, kHigh, &t.high[e->row]); break;
        case kText:
          if (TXEDIT tx = xvt_win_get_tx(dlg, kText)) TextEditToString(tx, t.text[e->row], MESSAGE_TEXT);
          break;
        case kDeleteLine:
          KeepColors(*e);
          MessageTableDeleteRow(&t, &e->row);
          Refresh(dlg, *e);
          break;
        case kInsertLine:
          KeepColors(*e);
          MessageTableInsertRow(&t, &e->row);
          Refresh(dlg, *e);
          break;
        case kPrevious:
        case kNext:
          KeepColors(*e);
          e->row = std::clamp(e->row + (id == kNext ? 1 : -1), 0, std::max(t.count - 1, 0));
          Refresh(dlg, *e);
          break;
        case kComment: RunTextDialog(t.comment, MESSAGE_COMMENT); break;
        case kSave:
          KeepColors(*e);
          // A table without a usable name of its own is saved under one the
          // user gives; a failed or refused save leaves the editor open.
          if (MessageTableWrite(&t, !e->edit || !t.name[0])) End(dlg, *e, kSave);
          break;
        case kCancel: End(dlg, *e, kCancel); break;
        default: break;
      }
      break;
    }
    default: break;
  }
  return 0;
}

}  // namespace

void MessageTableDeleteRow(MessageTable* t, int* row) {
  const int n = std::clamp(t->count, 0, MESSAGE_ROWS);
  if (n < 2 || *row < 0 || *row >= n) return;
  for (int r = *row; r < n - 1; ++r) {
    t->low[r] = t->low[r + 1];
    t->high[r] = t->high[r + 1];
    t->textColor[r] = t->textColor[r + 1];
    t->backColor[r] = t->backColor[r + 1];
    std::memcpy(t->text[r], t->text[r + 1], MESSAGE_TEXT);
  }
  DefaultRow(t, n - 1);
  t->count = n - 1;
  if (*row > t->count - 1) *row = t->count - 1;
}

bool MessageTableInsertRow(MessageTable* t, int* row) {
  const int n = std::clamp(t->count, 0, MESSAGE_ROWS);
  if (n >= kEditorRows || *row < 0 || *row >= n) return false;
  for (int r = n; r > *row + 1; --r) {
    t->low[r] = t->low[r - 1];
    t->high[r] = t->high[r - 1];
    t->textColor[r] = t->textColor[r - 1];
    t->backColor[r] = t->backColor[r - 1];
    std::memcpy(t->text[r], t->text[r - 1], MESSAGE_TEXT);
  }
  const int r = ++*row;
  DefaultRow(t, r);
  t->low[r] = t->high[r - 1];
  t->high[r] = r + 1 <= n ? t->low[r + 1] : 2 * t->high[r - 1] - t->low[r - 1];
  t->count = n + 1;
  return true;
}

bool MessageTableEditor(char* name, int size, bool edit) {
  Editor e;
  MessageTable& t = *e.table;
  MessageTableClear(&t);
  t.count = 1;
  t.high[0] = 1.0;
  e.edit = edit;
  if (edit && name && name[0]) {
    std::string why;
    if (!MessageTableRead(name, &t, &why)) {
      xvt_dm_post_error("The message table %s cannot be read: %s.", name, why.c_str());
      t.name[0] = '\0';
    }
    // A table without rows is edited from the default row.
    if (t.count < 1) {
      t.count = 1;
      t.low[0] = 0.0;
      t.high[0] = 1.0;
    }
  }
  xvt_win_create_res(MESSAGE_TABLE_EDITOR_RESOURCE, xvt_app_task_window(), EM_ALL, EditorHandler, &e);
  if (e.result != kSave) return false;
  if (name && size > 0) std::snprintf(name, static_cast<size_t>(size), "%s", t.name);
  return true;
}
