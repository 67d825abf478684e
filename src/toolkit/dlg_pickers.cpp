// File open and save pickers, the folder picker and the page setup dialog.
// In test mode pickers take queued answers and record what they were asked.
#include <QFileDialog>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

#include "toolkit/dlg_impl.h"

namespace {

// Shared picker test state: answers queued by the test wait here in the order they were pushed,
// and each picker call adds one record, whether or not an answer was waiting.
struct PickerTest {
  std::deque<DlgPickerAnswer> answers;
  std::vector<XvtPickerRecord> records;
};
// Built on first use and kept for the program's life; XvtPickersResetForTests empties it between
// tests.
PickerTest& Picks() {
  static PickerTest p;
  return p;
}

// Splits a chosen path into the file specification's folder and name; false
// when either does not fit.
bool FillSpec(FILE_SPEC* fs, const std::string& path, bool wantName) {
  namespace fs_ = std::filesystem;
  // With a name wanted, "/home/u/a.txt" gives folder "/home/u" and name "a.txt". For the folder
  // picker the whole path is the folder and the name field is left as it was.
  fs_::path p(path);
  std::string dir = wantName ? p.parent_path().string() : p.string();
  std::string name = wantName ? p.filename().string() : std::string();
  // A bare name such as "a.txt" has no parent path, so its folder becomes ".".
  if (dir.empty()) dir = ".";
  // Uses ">=" so each field keeps room for a terminating zero after the copied text.
  if (dir.size() >= sizeof fs->dir.path || name.size() >= sizeof fs->name) return false;
  // A path that ends in a separator has an empty filename and is refused for open and save.
  if (wantName && name.empty()) return false;
  std::memset(fs->dir.path, 0, sizeof fs->dir.path);
  std::memcpy(fs->dir.path, dir.data(), dir.size());
  if (wantName) {
    std::memset(fs->name, 0, sizeof fs->name);
    std::memcpy(fs->name, name.data(), name.size());
  }
  return true;
}

// Reads at most size bytes and stops at the first zero, so a field with no terminator is still
// read within its bounds.
std::string Field(const char* s, size_t size) { return std::string(s, strnlen(s, size)); }

// Records what the picker was asked before asking anything. Its status is FL_BAD for a null spec,
// FL_CANCEL when nothing was chosen, and otherwise depends on whether the chosen path fits back
// into fs.
FL_STATUS Pick(XVT_PICKER kind, FILE_SPEC* fs, const char* prompt) {
  if (!fs) return FL_BAD;
  XvtPickerRecord rec;
  rec.kind = kind;
  rec.prompt = prompt ? prompt : "";
  rec.dir = Field(fs->dir.path, sizeof fs->dir.path);
  rec.name = Field(fs->name, sizeof fs->name);
  rec.type = Field(fs->type, sizeof fs->type);
  std::string chosen;
  int32_t status = FL_CANCEL;
  // In test mode no window is shown: the next queued answer gives both the status and the path.
  if (XvtTestMode()) {
    DlgPickerAnswer a = DlgTakePickerAnswer(rec);
    status = a.status;
    chosen = a.path;
  } else {
    // An empty starting folder opens the dialog in ".".
    QString start = QString::fromUtf8(rec.dir.empty() ? "." : rec.dir.c_str());
    // For type "pdf" the filter becomes "*.pdf;;*", so all files stay selectable as the second
    // entry. No type, or "*", leaves the filter empty.
    QString filter;
    if (!rec.type.empty() && rec.type != "*")
      filter = QString::fromUtf8(("*." + rec.type + ";;*").c_str());
    QString title = QString::fromUtf8(rec.prompt.c_str());
    QString result;
    // While a quit is pending no dialog opens; result stays empty, so the call ends as FL_CANCEL.
    if (XvtQuitPending()) {
    } else if (kind == XVT_PICK_DIR) {
      QFileDialog dlg(nullptr, title, start);
      dlg.setFileMode(QFileDialog::Directory);
      dlg.setOption(QFileDialog::ShowDirsOnly);
      XvtModalScope scope(&dlg);
      // Only the first selected entry is used.
      if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) result = dlg.selectedFiles().first();
    } else {
      QFileDialog dlg(nullptr, title, start, filter);
      if (!rec.name.empty()) dlg.selectFile(QString::fromUtf8(rec.name.c_str()));
      dlg.setAcceptMode(kind == XVT_PICK_SAVE ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
      dlg.setFileMode(kind == XVT_PICK_SAVE ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
      // A name typed without its extension means the file of the picker's type,
      // when opening as when saving.
      if (!rec.type.empty() && rec.type != "*") dlg.setDefaultSuffix(QString::fromUtf8(rec.type.c_str()));
      XvtModalScope scope(&dlg);
      if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) result = dlg.selectedFiles().first();
    }
    // Its icons and widgets go back as the window does.
    xvt_mem_release_unused();
    if (!result.isEmpty()) {
      status = FL_OK;
      chosen = result.toUtf8().toStdString();
    }
  }
  // Any status other than FL_OK and FL_BAD, including an unexpected value from a queued answer, is
  // reported as FL_CANCEL.
  if (status != FL_OK) return status == FL_BAD ? FL_BAD : FL_CANCEL;
  // fs is changed only on success; a chosen path whose parts are too long gives FL_BAD.
  return FillSpec(fs, chosen, kind != XVT_PICK_DIR) ? FL_OK : FL_BAD;
}

}  // namespace

// rec is taken by value so it can be moved into the records after it gets the answer's status and
// scripted flag.
DlgPickerAnswer DlgTakePickerAnswer(XvtPickerRecord rec) {
  PickerTest& p = Picks();
  DlgPickerAnswer a;
  a.status = FL_CANCEL;
  // With nothing queued the answer stays FL_CANCEL and carries no path.
  if (!p.answers.empty()) {
    a = p.answers.front();
    p.answers.pop_front();
  }
  rec.status = a.status;
  rec.scripted = a.scripted;
  p.records.push_back(std::move(rec));
  return a;
}

// Queued answers are consumed first in, first out, by any kind of picker.
void xvt_test_push_file_answer(int32_t status, const std::string& path) {
  DlgPickerAnswer a;
  a.status = status;
  a.path = path;
  a.scripted = true;
  Picks().answers.push_back(std::move(a));
}

const std::vector<XvtPickerRecord>& xvt_test_pickers() { return Picks().records; }

// Drops both the unused answers and the records.
void XvtPickersResetForTests() { Picks() = PickerTest{}; }

FL_STATUS xvt_dm_post_file_open(FILE_SPEC* fs, const char* prompt) {
  return Pick(XVT_PICK_OPEN, fs, prompt);
}

FL_STATUS xvt_dm_post_file_save(FILE_SPEC* fs, const char* prompt) {
  return Pick(XVT_PICK_SAVE, fs, prompt);
}

FL_STATUS xvt_dm_post_dir_sel(FILE_SPEC* fs, const char* prompt) {
  return Pick(XVT_PICK_DIR, fs, prompt);
}

// ---------------------------------------------------------------------------
// Page setup

namespace {

// Control ids of the page setup resource; the handler looks its controls up by these ids.
enum : int32_t {
  kOk = 1, kCancel = 2, kPaper = 11, kPortrait = 12, kLandscape = 13, kMargin = 15,
  kDpi = 17, kOutput = 19, kBrowse = 20,
};
// The list index is stored as the record's paper number, and the print code maps 0 to 3 to A4,
// Letter, Legal and A3 in this order.
const char* const kPapers[] = {"A4", "Letter", "Legal", "A3"};
// Only these four resolutions can be chosen; on OK the record's dpi becomes kDpis[selected index].
const int kDpis[] = {150, 300, 600, 1200};

XVT_RES_WINDOW(XVT_RES_PAGE_SETUP, "Page Setup",
  DefButton(kOk, "OK"), Button(kCancel, "Cancel"),
  Text(10, "Paper:"), ListButton(kPaper),
  Radio(kPortrait, "Portrait"), Radio(kLandscape, "Landscape"),
  Text(14, "Margins (mm):"), Edit(kMargin).W(60),
  Text(16, "Resolution (dpi):"), ListButton(kDpi),
  Text(18, "PDF file:"), Edit(kOutput).W(260), Button(kBrowse, "Browse...").SameRow().Inline());

struct PageSetup {
  PRINT_RCD rcd;
  bool ok = false;
};

// The window data points at the PageSetup on the stack of xvt_dm_post_page_setup. Edits go into a
// copy of its record, and the record is replaced only by a successful OK.
int32_t PageSetupHandler(WINDOW win, EVENT* ev) {
  auto* ps = static_cast<PageSetup*>(xvt_vobj_get_data(win));
  if (!ps) return 0;
  PRINT_RCD& r = ps->rcd;
  switch (ev->type) {
    case E_CREATE: {
      WINDOW paper = xvt_win_get_ctl(win, kPaper);
      for (const char* p : kPapers) xvt_list_add(paper, -1, p);
      xvt_list_set_sel(paper, r.paper, true);
      WINDOW dpi = xvt_win_get_ctl(win, kDpi);
      // A record whose dpi is not in kDpis shows entry 1 (300 dpi) selected.
      int sel = 1;
      for (int i = 0; i < 4; ++i) {
        xvt_list_add(dpi, -1, std::to_string(kDpis[i]).c_str());
        if (static_cast<uint32_t>(kDpis[i]) == r.dpi) sel = i;
      }
      xvt_list_set_sel(dpi, sel, true);
      WINDOW radios[2] = {xvt_win_get_ctl(win, kPortrait), xvt_win_get_ctl(win, kLandscape)};
      xvt_ctl_check_radio_button(radios[r.orientation ? 1 : 0], radios, 2);
      char buf[32];
      // The margin is held in tenths of a millimetre and shown in whole millimetres, so 125 shows
      // as "12".
      std::snprintf(buf, sizeof buf, "%d", r.margin_mm10 / 10);
      xvt_vobj_set_title(xvt_win_get_ctl(win, kMargin), buf);
      xvt_vobj_set_title(xvt_win_get_ctl(win, kOutput), r.output);
      break;
    }
    case E_CHAR:
      if (ev->v.chr.ch == K_ESC) xvt_vobj_destroy(win);
      else if (ev->v.chr.ch == K_ENTER) {
        EVENT ok;
        ok.type = E_CONTROL;
        ok.v.ctl.id = kOk;
        return PageSetupHandler(win, &ok);
      }
      break;
    case E_CLOSE: xvt_vobj_destroy(win); break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kOk: {
          // Works on a copy, so a rejected file name leaves the record untouched.
          PRINT_RCD n = r;
          int p = xvt_list_get_sel_index(xvt_win_get_ctl(win, kPaper));
          if (p >= 0) n.paper = static_cast<uint16_t>(p);
          n.orientation = xvt_ctl_is_checked(xvt_win_get_ctl(win, kLandscape)) ? 1 : 0;
          int d = xvt_list_get_sel_index(xvt_win_get_ctl(win, kDpi));
          if (d >= 0) n.dpi = static_cast<uint32_t>(kDpis[d]);
          char buf[256];
          xvt_vobj_get_title(xvt_win_get_ctl(win, kMargin), buf, sizeof buf);
          long mm = std::strtol(buf, nullptr, 10);
          // Text that is not a number reads as 0, and values are clamped to 0..50 mm, so "75"
          // stores 500 tenths.
          n.margin_mm10 = static_cast<int32_t>(std::clamp(mm, 0L, 50L) * 10);
          xvt_vobj_get_title(xvt_win_get_ctl(win, kOutput), buf, sizeof buf);
          // Appends ".pdf" when the name lacks it in any letter case ("out" becomes "out.pdf"); an
          // empty name stays empty.
          const std::string output = DlgPdfFileName(buf);
          // A name that is too long is reported and the dialog stays open with its values.
          if (output.size() >= sizeof n.output) {
            xvt_dm_post_error("The file name \"%s\" is too long.", output.c_str());
            break;
          }
          std::memset(n.output, 0, sizeof n.output);
          std::memcpy(n.output, output.data(), output.size());
          // ok is set before the window is destroyed, and xvt_dm_post_page_setup reads it once
          // creation returns.
          r = n;
          ps->ok = true;
          xvt_vobj_destroy(win);
          break;
        }
        case kCancel: xvt_vobj_destroy(win); break;
        case kPortrait:
        case kLandscape: {
          WINDOW radios[2] = {xvt_win_get_ctl(win, kPortrait), xvt_win_get_ctl(win, kLandscape)};
          // Checks the clicked radio button and clears the other one of the pair.
          xvt_ctl_check_radio_button(ev->v.ctl.ci.win, radios, 2);
          break;
        }
        case kBrowse: {
          FILE_SPEC fs;
          std::strncpy(fs.dir.path, ".", sizeof fs.dir.path - 1);
          std::strncpy(fs.type, "pdf", sizeof fs.type - 1);
          std::strncpy(fs.name, "print.pdf", sizeof fs.name - 1);
          // The picker starts in "." with "print.pdf" suggested; a result that is too long for the
          // record leaves the field unchanged.
          if (xvt_dm_post_file_save(&fs, "Print to file") == FL_OK) {
            std::string path = DlgPdfFileName((std::filesystem::path(fs.dir.path) / fs.name).string());
            if (path.size() < sizeof r.output)
              xvt_vobj_set_title(xvt_win_get_ctl(win, kOutput), path.c_str());
          }
          break;
        }
        default: break;
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace

// Returns true only when OK stored new values; otherwise *rcd stays exactly as it was passed in.
bool xvt_dm_post_page_setup(PRINT_RCD* rcd) {
  if (!rcd || !xvt_print_is_valid(rcd)) return false;
  PageSetup ps;
  ps.rcd = *rcd;
  // ps lives on this stack frame and is read right after creation returns, so the dialog's whole
  // run happens inside this call.
  if (!xvt_win_create_res(XVT_RES_PAGE_SETUP, nullptr, EM_ALL, PageSetupHandler, &ps)) return false;
  if (ps.ok) *rcd = ps.rcd;
  return ps.ok;
}
