/*
 * Runs the program's small modal dialogs and pickers. Each dialog has an info struct that the
 * public function fills and passes to DialogRun. The handler gets that struct back through
 * xvt_vobj_get_data and copies control text into it as events arrive. It then calls
 * DialogCommonEvent, which records the closing button in result. Callers preset result to the
 * cancel id, so a dialog closed any other way counts as cancelled. The file also holds the file
 * and folder pickers, which shorten paths below the start-up folder, a file-list saver that writes
 * through SafeSave, and size-combo and scroll-bar helpers.
 */
#include "support/small_dialogs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/workspace.h"
#include "support/color_panels.h"
#include "support/core_hooks.h"
#include "support/dialog_common.h"
#include "support/file_lines.h"
#include "support/numeric_helpers.h"
#include "support/safe_save.h"
#include "support/settings.h"

// Control 3 is where the colour panel is created, and the panel reports its changes under that
// same id. Radios 20 and 21 switch between the patch grid and the sliders.
XVT_RES_WINDOW(PICK_COLOR_RESOURCE, "Pick A Color", DefButton(1, "OK"), Button(2, "Cancel"),
               Group(3, "Color").Size(300, 240), Radio(20, "Patches").NewGroup(),
               Radio(21, "Sliders").SameRow());
XVT_RES_WINDOW(CANVAS_SIZE_RESOURCE, "Set Canvas Size", DefButton(1, "OK"), Button(2, "Cancel"),
               Text(3, "Width:"), Edit(4), Text(5, "Height:"), Edit(6));
// The label is the caller's ("Number:", "Enter Value:" ...): room for it.
XVT_RES_WINDOW(ENTER_VALUE_RESOURCE, "Enter a Value", DefButton(30, "OK"), Button(31, "Cancel"),
               Text(32, "Value:").W(120), Edit(33));
XVT_RES_WINDOW(DESCRIPTION_RESOURCE, "Description", DefButton(1, "OK"), Button(2, "Cancel"),
               TextEdit(4).Size(420, 0).Lines(10));
XVT_RES_WINDOW(COMMENT_RESOURCE, "", DefButton(10, "OK"), Button(11, "Cancel"), Edit(12).W(580));

namespace {
// ---- Pick A Color ----------------------------------------------------------
struct ColorPickInfo {
  COLOR color;
  // This is the live panel window. It is replaced each time the mode changes.
  WINDOW panel;
  int result;  // 1 OK, 2 cancel or close
  WINDOW radios[2];
  int32_t mode;  // 1 patches, 0 sliders
};

// The old panel is destroyed first so that only one panel exists. The new one starts from
// info->color, so switching kinds keeps the chosen colour. The radios must already be fetched
// (E_CREATE does this first) before the check call can use them.
void MakeColorPanel(WINDOW win, ColorPickInfo* info) {
  if (info->panel != nullptr) xvt_vobj_destroy(info->panel);
  if (info->mode == 1) {
    info->panel = ColorGridCreate(win, 3);
    ColorGridSelectNearest(info->panel, info->color);
  } else {
    info->panel = RgbSliderPanelCreate(win, 3);
    RgbSliderPanelSetColor(info->panel, info->color);
  }
  xvt_ctl_check_radio_button(info->radios[info->mode == 1 ? 0 : 1], info->radios, 2);
}

int32_t PickColorHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<ColorPickInfo*>(xvt_vobj_get_data(win));
  // Missing dialog data is treated as a fatal error, not skipped.
  if (info == nullptr) xvt_dm_post_fatal_exit("event_2_handler colorInfo zero");
  switch (ev->type) {
    case E_CREATE:
      info->radios[0] = xvt_win_get_ctl(win, 20);
      info->radios[1] = xvt_win_get_ctl(win, 21);
      MakeColorPanel(win, info);
      break;
    case E_CONTROL:
      if (ev->v.ctl.id == 3) {
        // The colour is read from whichever kind of panel is live, and this is kept on every
        // change. OK therefore needs no final read.
        info->color = info->mode == 1 ? ColorGridGetColor(info->panel)
                                      : RgbSliderPanelGetColor(info->panel);
      } else if (ev->v.ctl.id == 20 || ev->v.ctl.id == 21) {
        info->mode = ev->v.ctl.id == 20 ? 1 : 0;
        MakeColorPanel(win, info);
      }
      break;
    default:
      break;
  }
  // DialogCommonEvent runs after the dialog's own handling, for every event, with 1 as OK and 2 as
  // cancel.
  DialogCommonEvent(win, ev, 1, 2, &info->result);
  return 0;
}

// ---- Set Canvas Size -------------------------------------------------------
struct CanvasSizeInfo {
  int32_t width;
  int32_t height;
  int result;  // 1 OK, 2 cancel or close
};

bool CanvasSizeAcceptable(const CanvasSizeInfo* info) {
  // Both bounds are inclusive, so 200 and 50000 pass while 199 or 50001 in either field fails.
  return info->width >= 200 && info->width <= 50000 && info->height >= 200 &&
         info->height <= 50000;
}

int32_t CanvasHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<CanvasSizeInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) xvt_dm_post_fatal_exit("canvas_handler Info zero");
  // When this returns true, the event stops here, and neither the switch nor DialogCommonEvent
  // sees it.
  if (DialogRefusesNumbers(win, ev, 1, {{4, true}, {6, true}})) return 0;
  char text[24];
  switch (ev->type) {
    case E_CREATE:
      std::snprintf(text, sizeof text, "%d", info->width);
      DialogSetText(win, 4, text);
      std::snprintf(text, sizeof text, "%d", info->height);
      DialogSetText(win, 6, text);
      DialogSelectField(win, 4);
      break;
    case E_CHAR:
      // Tab moves focus between the two edit fields. Any focus other than field 4 goes to field 4.
      if (ev->v.chr.ch == K_TAB) {
        const WINDOW focus = xvt_scr_get_focus_vobj();
        DialogSelectField(win, focus == xvt_win_get_ctl(win, 4) ? 6 : 4);
      } else if (ev->v.chr.ch == K_ENTER && !CanvasSizeAcceptable(info)) {
        return 0;
      }
      break;
    case E_CONTROL:
      if (ev->v.ctl.id == 4 || ev->v.ctl.id == 6) {
        DialogWholeNumberField(win, ev->v.ctl.id, ev->v.ctl.id == 4 ? &info->width : &info->height);
        // After each edit, OK is enabled only while both fields are in range.
        xvt_vobj_set_enabled(xvt_win_get_ctl(win, 1), CanvasSizeAcceptable(info));
      }
      break;
    default:
      break;
  }
  DialogCommonEvent(win, ev, 1, 2, &info->result);
  return 0;
}

// ---- Enter a Value -----------------------------------------------------------
struct ValueEntryInfo {
  const char* title;
  const char* label;
  char text[20];
  int result;  // 30 OK, 31 cancel or close
};

int32_t GetValueHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<ValueEntryInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) xvt_dm_post_fatal_exit("getvalue_handler Info zero");
  if (ev->type == E_CREATE) {
    xvt_vobj_set_title(win, info->title);
    DialogSetText(win, 32, info->label);
    DialogSetText(win, 33, info->text);
    DialogSelectField(win, 33);
  } else if (ev->type == E_CONTROL && ev->v.ctl.id == 33) {
    // The edit text is copied on every change, cut to fit the 20-byte buffer.
    DialogGetText(win, 33, info->text, sizeof info->text);
  }
  DialogCommonEvent(win, ev, 30, 31, &info->result);
  return 0;
}

bool RunValueEntry(ValueEntryInfo* info) {
  // Returns true only if the dialog ran and OK (30) closed it.
  return DialogRun(ENTER_VALUE_RESOURCE, GetValueHandler, info) && info->result == 30;
}

// ---- Description -------------------------------------------------------------
struct DescriptionInfo {
  char text[512];
  int result;  // 1 OK, 2 cancel or close
};

int32_t DescriptionHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<DescriptionInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) xvt_dm_post_fatal_exit("description_handler Info zero");
  // Enter belongs to the text: only the OK button confirms.
  if (ev->type == E_CHAR && ev->v.chr.ch == K_ENTER) return 0;
  if (ev->type == E_CREATE) {
    if (TXEDIT tx = xvt_win_get_tx(win, 4)) {
      xvt_tx_set_text(tx, info->text);
      const int pars = xvt_tx_get_num_pars(tx);
      // Selects everything, from paragraph 0 character 0 to the last paragraph. With no paragraphs
      // it selects within paragraph 0.
      xvt_tx_set_sel(tx, 0, 0, pars > 0 ? pars - 1 : 0, 32767);
      xvt_tx_set_focus(tx);
    }
  } else if (DialogConfirms(ev, 1)) {
    if (TXEDIT tx = xvt_win_get_tx(win, 4))
      std::snprintf(info->text, sizeof info->text, "%s", xvt_tx_get_text(tx).c_str());
  }
  DialogCommonEvent(win, ev, 1, 2, &info->result);
  return 0;
}

// ---- Comment -------------------------------------------------------------------
struct CommentInfo {
  const char* title;
  char text[512];
  int result;  // 10 OK, 11 cancel or close
};

int32_t CommentHandler(WINDOW win, EVENT* ev) {
  auto* info = static_cast<CommentInfo*>(xvt_vobj_get_data(win));
  if (info == nullptr) xvt_dm_post_fatal_exit("comment_handler commentInfo zero");
  if (ev->type == E_CREATE) {
    xvt_vobj_set_title(win, info->title);
    DialogSetText(win, 12, info->text);
    DialogSelectField(win, 12);
  } else if (ev->type == E_CONTROL && ev->v.ctl.id == 12) {
    // Reads the edit text back with a limit of 509 into the 512-byte buffer.
    DialogGetText(win, 12, info->text, 509);
  }
  DialogCommonEvent(win, ev, 10, 11, &info->result);
  return 0;
}

std::string StartupFolderText() {
  DIRECTORY dir;
  char buf[1024] = "";
  // Returns an empty string when the current folder cannot be read.
  if (xvt_fsys_get_dir(&dir)) xvt_fsys_convert_dir_to_str(&dir, buf, sizeof buf);
  return buf;
}

void StartupFileSpec(FILE_SPEC* fs, const char* type, const char* name) {
  *fs = FILE_SPEC{};
  xvt_fsys_get_dir(&fs->dir);
  std::snprintf(fs->type, sizeof fs->type, "%s", type != nullptr ? type : "");
  std::snprintf(fs->name, sizeof fs->name, "%s", name != nullptr ? name : "");
}
}  // namespace

bool PickColorDialog(COLOR* c) {
  ColorPickInfo info{};
  info.color = *c;
  // Any nonzero setting selects patches. The result is preset to 2 so that a dialog closed without
  // a button counts as cancel.
  info.mode = SettingsGetInt("COLOR_LIST_PICKER", 1) != 0 ? 1 : 0;
  info.result = 2;
  if (!DialogRun(PICK_COLOR_RESOURCE, PickColorHandler, &info) || info.result != 1) return false;
  // The picker kind is saved only on OK, so the next dialog opens with the same kind.
  SettingsSetInt("COLOR_LIST_PICKER", info.mode);
  *c = info.color;
  return true;
}

// The window's data is the COLOR it both paints and edits. A click opens the picker on that colour
// in place, and a confirmed pick repaints the whole swatch.
int32_t ColorSwatchHandler(WINDOW win, EVENT* e) {
  auto* color = static_cast<COLOR*>(xvt_vobj_get_data(win));
  if (color == nullptr) return 0;
  auto fill = [&] {
    DRAW_CTOOLS ct;
    xvt_app_get_default_ctools(&ct);
    ct.brush.color = *color;
    xvt_dwin_set_draw_ctools(win, &ct);
    RCT r;
    xvt_vobj_get_client_rect(win, &r);
    xvt_dwin_draw_rect(win, &r);
  };
  if (e->type == E_UPDATE) fill();
  if (e->type == E_MOUSE_DOWN && PickColorDialog(color)) xvt_dwin_invalidate_rect(win, nullptr);
  return 0;
}

bool CanvasSizeDialogFor(Workspace* ws) {
  if (ws == nullptr) return false;
  // The result is preset to 2 (cancel). The workspace size is written back only on OK.
  CanvasSizeInfo info{ws->canvasWidth, ws->canvasHeight, 2};
  if (!DialogRun(CANVAS_SIZE_RESOURCE, CanvasHandler, &info) || info.result != 1) return false;
  ws->canvasWidth = info.width;
  ws->canvasHeight = info.height;
  return true;
}

bool CanvasSizeDialog(WINDOW ws) { return CanvasSizeDialogFor(HookWorkspaceOfWindow(ws)); }

bool EnterIntDialog(const char* title, const char* label, int* v) {
  // The result is preset to 31 so that a close without OK returns false. The current value becomes
  // the starting text.
  ValueEntryInfo info{title, label, {}, 31};
  std::snprintf(info.text, sizeof info.text, "%d", *v);
  if (!RunValueEntry(&info)) return false;
  // Text that is not a whole number is refused, never read as 0.
  int32_t n = 0;
  const NumberText reading = ReadWholeNumberText(info.text, &n);
  if (reading != NumberText::Number) {
    xvt_dm_post_error("%s", NumberTextRefusal(info.text, reading, true).c_str());
    return false;
  }
  *v = n;
  return true;
}

bool EnterDoubleDialog(const char* title, const char* label, double* v, bool positiveOnly) {
  ValueEntryInfo info{title, label, {}, 31};
  // %f gives six decimals, so 2.5 starts as "2.500000".
  std::snprintf(info.text, sizeof info.text, "%f", *v);
  if (!RunValueEntry(&info)) return false;
  // Text that is no number, or one too large to hold, is refused, never read
  // as 0 (so 1.0) or as infinity.
  double d = 0.0;
  const NumberText reading = ReadNumberText(info.text, &d);
  if (reading != NumberText::Number) {
    xvt_dm_post_error("%s", NumberTextRefusal(info.text, reading, false).c_str());
    return false;
  }
  // Zero and negative answers become 1.0 when positiveOnly is set.
  if (positiveOnly && !(d > 0.0)) d = 1.0;
  *v = d;
  return true;
}

bool RunTextDialog(char* text, int size) {
  DescriptionInfo info{};
  // text must be terminated. At most 511 characters are carried into the dialog.
  std::snprintf(info.text, sizeof info.text, "%s", text);
  info.result = 2;
  if (!DialogRun(DESCRIPTION_RESOURCE, DescriptionHandler, &info) || info.result != 1) return false;
  // A size of 0 or less leaves text unchanged, but OK still returns true.
  if (size > 0) std::snprintf(text, static_cast<size_t>(size), "%s", info.text);
  return true;
}

bool RunCommentDialog(const char* title, char* text, int size) {
  CommentInfo info{title, {}, 11};
  std::snprintf(info.text, sizeof info.text, "%s", text);
  // Unlike RunTextDialog, a size of 0 or less returns false even after OK.
  if (!DialogRun(COMMENT_RESOURCE, CommentHandler, &info) || info.result != 10 || size <= 0)
    return false;
  std::snprintf(text, static_cast<size_t>(size), "%s", info.text);
  return true;
}

// Example: with start "/app" and path "/app/data/x.txt", n is 4 and path[4] is '/', so skip is 5
// and the result is "data/x.txt". A path "/apple/x" fails the separator test and stays whole. The
// folder itself (n >= len) also stays unchanged.
void RelativeToStartupFolder(char* path, int size) {
  const std::string start = StartupFolderText();
  const size_t n = start.size();
  const size_t len = strnlen(path, static_cast<size_t>(size));
  if (n == 0 || n >= len || std::strncmp(path, start.c_str(), n) != 0) return;
  // Only a whole folder name counts: the prefix must end at a separator.
  if (path[n] != '/' && start.back() != '/') return;
  const size_t skip = start.back() == '/' ? n : n + 1;
  // The source and destination overlap, so memmove is needed. The + 1 moves the terminator too.
  std::memmove(path, path + skip, len - skip + 1);
}

bool PickFile(bool save, char* path, int size, const char* ext, const PickFileTexts* texts) {
  FILE_SPEC fs;
  // The dialog starts in the current folder with path as the proposed name and ext as the type.
  StartupFileSpec(&fs, ext, path);
  const char* prompt = texts ? texts->prompt : "Pick file name and directory.";
  const FL_STATUS st = save ? xvt_dm_post_file_save(&fs, prompt) : xvt_dm_post_file_open(&fs, prompt);
  if (st == FL_BAD) {
    if (texts) xvt_dm_post_message("%s", texts->bad);
    else xvt_dm_post_error("Bad file name or directory.");
    return false;
  }
  // Any status other than OK or BAD, such as a cancel, returns false with no message.
  if (st != FL_OK) return false;
  char dir[256] = "";
  xvt_fsys_convert_dir_to_str(&fs.dir, dir, sizeof dir);
  const size_t dirLen = std::strlen(dir), nameLen = std::strlen(fs.name);
  // One byte is left for a possible separator and one for the terminator. For example, with size
  // 10, a 4-character folder and a 4-character name fit exactly: 4 + 1 + 4 + 1.
  if (static_cast<int>(dirLen + nameLen) > size - 2) {
    if (texts) xvt_dm_post_message("%s", texts->tooLong);
    else xvt_dm_post_error("File name - too long.");
    return false;
  }
  // The separator is added only when the folder text does not already end in '/'.
  const bool sep = dirLen > 0 && dir[dirLen - 1] == '/';
  std::snprintf(path, static_cast<size_t>(size), "%s%s%s", dir, sep ? "" : "/", fs.name);
  RelativeToStartupFolder(path, size);
  return true;
}

bool PickDirectory(char* out, int size) {
  FILE_SPEC fs;
  StartupFileSpec(&fs, "", "");
  const FL_STATUS st = xvt_dm_post_dir_sel(&fs, "Pick a directory.");
  if (st == FL_BAD) {
    xvt_dm_post_error("Bad directory.");
    return false;
  }
  if (st != FL_OK) return false;
  char dir[1024] = "";
  xvt_fsys_convert_dir_to_str(&fs.dir, dir, sizeof dir);
  // A folder name as long as size or longer is refused, since the terminator needs one byte.
  if (static_cast<int>(std::strlen(dir)) >= size) {
    xvt_dm_post_error("Directory name - too long.");
    return false;
  }
  std::snprintf(out, static_cast<size_t>(size), "%s", dir);
  RelativeToStartupFolder(out, size);
  return true;
}

bool SaveFileList(SLIST list) {
  FILE_SPEC fs;
  StartupFileSpec(&fs, "txt", "files");
  const FL_STATUS st = xvt_dm_post_file_save(&fs, "Save File List");
  if (st == FL_BAD) {
    xvt_dm_post_error("Error, file not saved.");
    return false;
  }
  if (st != FL_OK) return false;
  char dir[1024] = "";
  xvt_fsys_convert_dir_to_str(&fs.dir, dir, sizeof dir);
  std::string name = fs.name;
  const size_t dot = name.rfind('.');
  // ".txt" is added unless the extension is exactly "txt". "list" becomes "list.txt", and
  // "list.TXT" becomes "list.TXT.txt".
  if (dot == std::string::npos || name.substr(dot + 1) != "txt") name += ".txt";
  const std::filesystem::path target = std::filesystem::path(dir) / name;
  SafeSave save;
  if (!SafeSaveBegin(&save, target.string().c_str())) return false;
  for (SLIST_ELT e = xvt_slist_get_first(list); e != nullptr; e = xvt_slist_get_next(list, e))
    if (WriteTextLine(xvt_slist_get(list, e, nullptr), save.file) < 0) save.failed = true;
  return SafeSaveCommit(&save);
}

void FillSizeCombo(WINDOW combo, int v) {
  char text[24];
  xvt_list_clear(combo);
  // Offers 60, 100, ... 700, which is 17 entries. The shown value is set afterwards and need not
  // be one of them.
  for (int s = 60; s <= 700; s += 40) {
    std::snprintf(text, sizeof text, "%d", s);
    xvt_list_add(combo, -1, text);
  }
  std::snprintf(text, sizeof text, "%d", v);
  xvt_vobj_set_title(combo, text);
}

int ReadSizeCombo(WINDOW combo, int current) {
  char text[64] = "";
  xvt_vobj_get_title(combo, text, sizeof text);
  int32_t v = 0;
  if (ReadWholeNumberText(text, &v) != NumberText::Number) return current;
  // The value is clamped to 60..4000, so 30 reads as 60 and 5000 as 4000.
  return v < 60 ? 60 : (v > 4000 ? 4000 : v);
}

// A line step moves 1 and a page step moves 3. Thumb events take the reported position. The result
// is clamped to -300..300, so 299 plus a page down gives 300.
int StepScrollPosition(int pos, SCROLL_CONTROL what, int thumbPos) {
  switch (what) {
    case SC_LINE_UP: pos -= 1; break;
    case SC_LINE_DOWN: pos += 1; break;
    case SC_PAGE_UP: pos -= 3; break;
    case SC_PAGE_DOWN: pos += 3; break;
    case SC_THUMB:
    case SC_THUMBTRACK: pos = thumbPos; break;
    default: break;
  }
  return pos < -300 ? -300 : (pos > 300 ? 300 : pos);
}

bool StepScrollbar(WINDOW sbar, const EVENT* e, int* pos) {
  const SCROLL_CONTROL what = e->v.ctl.ci.sbar.what;
  const int next = StepScrollPosition(*pos, what, e->v.ctl.ci.sbar.pos);
  // The bar is moved only when the position really changed.
  if (next != *pos) {
    *pos = next;
    xvt_sbar_set_pos(sbar, HVSCROLL, next);
  }
  // Returns true while the thumb is being dragged, so the caller can tell a live drag from a final
  // position.
  return what == SC_THUMBTRACK;
}
