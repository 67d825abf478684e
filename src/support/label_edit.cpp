/*
 * Edits up to MAX_LABELS labels in a six-row dialog and opens the user guides. EditLabelsDialog
 * splits a tab-separated string into a LabelEditorInfo and runs the dialog with that struct as its
 * data. It rebuilds the string only when the result is OK. The handler shows the labels from index
 * top onward, copies each edited field back into its label as it changes, and moves top with the
 * line, page and Tab controls.
 */
#include "support/label_edit.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/core_hooks.h"
#include "support/dialog_common.h"
#include "toolkit/open_document.h"
#include "toolkit/xvt.h"

XVT_RES_WINDOW(LABEL_EDITOR_RESOURCE, "Label Editor", Text(10, "1").W(30), Edit(20).SameRow().W(200),
               Text(11, "2").W(30), Edit(21).SameRow().W(200), Text(12, "3").W(30),
               Edit(22).SameRow().W(200), Text(13, "4").W(30), Edit(23).SameRow().W(200),
               Text(14, "5").W(30), Edit(24).SameRow().W(200), Text(15, "6").W(30),
               Edit(25).SameRow().W(200), Button(31, "Prev Line").Inline(),
               Button(30, "Next Line").Inline().SameRow(), Button(34, "Prev Page").Inline(),
               Button(33, "Next Page").Inline().SameRow(), DefButton(1, "OK"), Button(2, "Cancel"));

namespace {
constexpr int kRows = 6;

// top is the index of the label shown in the first row; focused is the row of the last edit
// control that reported a change.
struct LabelEditorInfo {
  int count;
  char label[MAX_LABELS][LABEL_SIZE];
  int top;
  int focused;  // -1 none
  int result;   // 1 OK, 2 Cancel
};

// Row r shows label top + r under the number top + r + 1; a row at MAX_LABELS or beyond shows an
// empty text.
void FillRows(WINDOW win, LabelEditorInfo* info) {
  char num[16];
  for (int r = 0; r < kRows; ++r) {
    std::snprintf(num, sizeof num, "%d", info->top + r + 1);
    DialogSetText(win, 10 + r, num);
    const int i = info->top + r;
    DialogSetText(win, 20 + r, i < MAX_LABELS ? info->label[i] : "");
  }
}

void SelectRow(WINDOW win, int r) { DialogSelectField(win, 20 + r); }

int32_t LabelEditorHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<LabelEditorInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) xvt_dm_post_fatal_exit("label_handler Info zero");
  // last is the highest top that still fills all six rows, so 20 labels give last 14; with fewer
  // than six labels it is negative and every move below is refused.
  const int last = info->count - kRows;
  switch (ev->type) {
    case E_CREATE:
      FillRows(win, info);
      info->focused = -1;
      // Seven labels is the first count that does not fit on one page, so the four move buttons
      // are only enabled from there on.
      if (info->count < 7)
        for (int id : {30, 31, 33, 34}) DialogSetEnabled(win, id, false);
      // Edits of rows past the last label are disabled, but row 0 stays enabled even when there
      // are no labels.
      for (int r = 1; r < kRows; ++r)
        if (info->top + r >= info->count) DialogSetEnabled(win, 20 + r, false);
      SelectRow(win, 0);
      break;
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      if (id >= 20 && id < 20 + kRows) {
        const int r = id - 20;
        info->focused = r;
        if (info->top + r < info->count)
          DialogGetText(win, id, info->label[info->top + r], LABEL_SIZE);
        break;
      }
      switch (id) {
        case 30: if (info->top < last) { ++info->top; FillRows(win, info); } break;
        // A page moves six rows but stops at last: with last 14, a top of 10 becomes 14, not 16.
        case 33: if (info->top < last) { info->top = info->top + 6 > last ? last : info->top + 6; FillRows(win, info); } break;
        case 31: if (info->top > 0) { --info->top; FillRows(win, info); } break;
        case 34: if (info->top > 0) { info->top = info->top - 6 < 0 ? 0 : info->top - 6; FillRows(win, info); } break;
        default: break;
      }
      break;
    }
    case E_CHAR:
      // Tab from the bottom row scrolls down one line and selects the bottom row again, which now
      // holds the next label; at the last page it does nothing.
      if (ev->v.chr.ch == K_TAB && info->focused >= 0) {
        if (info->focused < kRows - 1) {
          SelectRow(win, info->focused + 1);
        } else if (info->top < last) {
          ++info->top;
          FillRows(win, info);
          SelectRow(win, kRows - 1);
        }
      }
      break;
    default:
      break;
  }
  DialogCommonEvent(win, ev, 1, 2, &info->result);
  return 0;
}
}  // namespace

// Each label is cut to 19 characters. Example: "\tred\t\tblue" with skipLeadingTab gives "red", ""
// and "blue" and returns 3; an empty text gives one empty label when max is at least 1.
int LabelStringSplit(const char* text, bool skipLeadingTab, char labels[][LABEL_SIZE], int max) {
  if (text == nullptr) return 0;
  const char* p = text;
  if (skipLeadingTab && *p == '\t') ++p;
  int n = 0;
  while (n < max) {
    const char* tab = std::strchr(p, '\t');
    const size_t len = tab != nullptr ? static_cast<size_t>(tab - p) : std::strlen(p);
    std::snprintf(labels[n], LABEL_SIZE, "%.*s", static_cast<int>(len < 19 ? len : 19), p);
    ++n;
    if (tab == nullptr) break;
    p = tab + 1;
  }
  return n;
}

void LabelStringBuild(char labels[][LABEL_SIZE], int count, char* out, int size) {
  if (size <= 0) return;
  out[0] = '\0';
  size_t used = 0;
  for (int i = 0; i < count; ++i) {
    const size_t len = std::strlen(labels[i]);
    // Room is needed for the tab, the label and the terminator, and the first label that does not
    // fit ends the string. Example: with size 10, "red" gives "\tred" (used 4), then "green" needs
    // 4 + 5 + 1 = 10, which is not below 10, so the result stays "\tred".
    if (static_cast<int>(used + len + 1) >= size) break;
    out[used++] = '\t';
    std::memcpy(out + used, labels[i], len);
    used += len;
    out[used] = '\0';
  }
  while (used > 0 && out[used - 1] == '\t') out[--used] = '\0';
}

bool EditLabelsDialog(int count, char* labels, int size) {
  LabelEditorInfo info{};
  // count is clamped to 0 through MAX_LABELS; labels the string lacks stay empty because info was
  // zero-initialised.
  info.count = count < 0 ? 0 : (count > MAX_LABELS ? MAX_LABELS : count);
  info.focused = -1;
  // result starts as Cancel, so the string is only rebuilt when the handler records OK.
  info.result = 2;
  // The string is split before the dialog runs and rebuilt into the same buffer afterwards, so the
  // input is only overwritten on OK.
  LabelStringSplit(labels, true, info.label, info.count);
  if (!DialogRun(LABEL_EDITOR_RESOURCE, LabelEditorHandler, &info) || info.result != 1) return false;
  LabelStringBuild(info.label, info.count, labels, size);
  return true;
}

bool UserGuidePath(int which, char* out, int size) {
  const char* name = which == 0 ? "User's Guide.pdf" : which == 1 ? "Player Guide.pdf" : nullptr;
  if (name == nullptr) return false;
  char folder[1024];
  if (!HookFolderPath("Documentation", folder, sizeof folder)) return false;
  const std::string path = (std::filesystem::path(folder) / name).string();
  // The path and its terminator must both fit in size, or nothing is written.
  if (static_cast<int>(path.size()) >= size) return false;
  std::snprintf(out, static_cast<size_t>(size), "%s", path.c_str());
  return true;
}

void OpenUserGuide(int which) {
  char path[1200];
  if (!UserGuidePath(which, path, sizeof path)) return;
  if (!std::filesystem::exists(path)) {
    xvt_dm_post_error("Cannot find the guide \"%s\".", path);
    return;
  }
  // The opener may take seconds to find that there is no viewer: the
  // program goes on meanwhile and hears of it when it ends.
  const std::string guide = path;
  // The path is copied into a string the callback owns, since the callback may run after the local
  // path array is gone.
  const auto noViewer = [guide] {
    xvt_dm_post_message("No program to show PDF files was found. Open the guide with a PDF viewer of your choice; "
                        "it is the file \"%s\".", guide.c_str());
  };
  // A false return reports the missing viewer at once instead of through the callback.
  if (!xvt_sys_open_document(path, noViewer)) noViewer();
}
