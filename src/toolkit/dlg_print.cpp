// Printing to a PDF file through Qt's printer, on the GUI thread: one job at
// a time, one band per page. The print window draws with the same calls as
// any window.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>

#include "toolkit/dlg_impl.h"

namespace {

struct PrintJob {
  std::vector<std::unique_ptr<PRINT_RCD>> records;
  std::unique_ptr<QPrinter> printer;
  WINDOW win = nullptr;
  bool open = false;
  int pages = 0;
  int lastPages = 0;
  bool bandGiven = false;
  RCT band;
  std::string testOutput;
  std::string output;       // absolute path of the job's file
  bool pageWritten = false; // a page was begun on the file
  std::string lastOutput;
  bool lastWritten = false;
};
PrintJob& Job() {
  static PrintJob j;
  return j;
}

QPageSize::PageSizeId Paper(uint16_t p) {
  switch (p) {
    case 1: return QPageSize::Letter;
    case 2: return QPageSize::Legal;
    case 3: return QPageSize::A3;
    default: return QPageSize::A4;
  }
}

XvtWindow* PrintWin() {
  XvtWindow* w = XvtWin(Job().win);
  return w && w->type == W_PRINT ? w : nullptr;
}

// Ends the painter, which finishes the PDF file.
void Finish() {
  PrintJob& j = Job();
  if (XvtWindow* w = PrintWin()) {
    XvtEndPainting(w);
    w->back.device = nullptr;
  }
  j.win = nullptr;
  j.printer.reset();
}

// The file a print writes: the one named in Print Setup, after asking
// before it replaces one that is there; else a new file in the current
// folder ("print.pdf", "print-2.pdf", ...), so that no print replaces an
// earlier one. False when the user keeps the file that is there.
bool ChooseOutput(const PRINT_RCD& rcd, std::string* out) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!rcd.output[0]) {
    for (int n = 1; n < 100000; ++n) {
      *out = n == 1 ? std::string("print.pdf") : "print-" + std::to_string(n) + ".pdf";
      if (!fs::exists(fs::symlink_status(*out, ec))) return true;
    }
  } else {
    *out = DlgPdfFileName(rcd.output);
  }
  if (!fs::exists(fs::symlink_status(*out, ec))) return true;
  const fs::path shown = fs::absolute(*out, ec);
  return xvt_dm_post_ask("Replace", "Cancel", nullptr, "The file \"%s\" is already there. Replace it?",
                         (ec ? *out : shown.string()).c_str()) == RESP_DEFAULT;
}

}  // namespace

std::string DlgPdfFileName(const std::string& name) {
  if (name.empty()) return name;
  std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".pdf" ? name : name + ".pdf";
}

PRINT_RCD* xvt_print_create(int32_t* size) {
  auto r = std::make_unique<PRINT_RCD>();
  PRINT_RCD* p = r.get();
  Job().records.push_back(std::move(r));
  if (size) *size = XVT_PRINT_RECORD_SIZE;
  return p;
}

void xvt_print_destroy(PRINT_RCD* rcd) {
  auto& v = Job().records;
  std::erase_if(v, [rcd](const std::unique_ptr<PRINT_RCD>& r) { return r.get() == rcd; });
}

bool xvt_print_is_valid(const PRINT_RCD* rcd) {
  if (!rcd) return false;
  uint8_t bytes[XVT_PRINT_RECORD_SIZE];
  XvtPrintRecordToBytes(*rcd, bytes);
  PRINT_RCD check;
  return XvtPrintRecordFromBytes(&check, bytes, sizeof bytes);
}

bool xvt_print_start_thread(XVT_PRINT_PROC proc, WINDOW data) {
  return proc ? proc(data) : false;
}

bool xvt_print_open() {
  PrintJob& j = Job();
  if (j.open) return false;
  j.open = true;
  j.pages = 0;
  return true;
}

WINDOW xvt_print_create_win(PRINT_RCD* rcd, const char* title) {
  PrintJob& j = Job();
  if (!j.open || !xvt_print_is_valid(rcd) || PrintWin()) return nullptr;
  std::string out = j.testOutput;
  if (out.empty() && !ChooseOutput(*rcd, &out)) return nullptr;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(out, ec);
  j.output = ec ? out : absolute.string();
  j.pageWritten = false;
  printer->setOutputFileName(QString::fromUtf8(out.c_str()));
  printer->setDocName(QString::fromUtf8(title ? title : ""));
  printer->setResolution(static_cast<int>(rcd->dpi));
  printer->setPageSize(QPageSize(Paper(rcd->paper)));
  printer->setPageOrientation(rcd->orientation ? QPageLayout::Landscape : QPageLayout::Portrait);
  const double m = rcd->margin_mm10 / 10.0;
  printer->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
  printer->setCopyCount(rcd->copies);
  QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
  XvtWindow* w = XvtWinNewDrawable(W_PRINT, printer.get(), page.width(), page.height());
  if (!w) return nullptr;
  w->title = title ? title : "";
  j.printer = std::move(printer);
  j.win = w;
  // What the program reads as the printer's resolution.
  xvt_vobj_set_attr(NULL_WIN, ATTR_PRINTER_HRES, rcd->dpi);
  xvt_vobj_set_attr(NULL_WIN, ATTR_PRINTER_VRES, rcd->dpi);
  return w;
}

bool xvt_print_open_page(PRINT_RCD*) {
  PrintJob& j = Job();
  XvtWindow* w = PrintWin();
  if (!w || !j.printer) return false;
  // The painter stays open for the whole job: ending it ends the document.
  if (!w->back.painter) {
    w->back.painter = std::make_unique<QPainter>();
    if (!w->back.painter->begin(j.printer.get())) {
      w->back.painter.reset();
      return false;
    }
    w->back.stateDirty = true;
  }
  if (j.pages > 0 && !j.printer->newPage()) return false;
  ++j.pages;
  j.pageWritten = true;
  j.bandGiven = false;
  return true;
}

const RCT* xvt_print_get_next_band() {
  PrintJob& j = Job();
  XvtWindow* w = PrintWin();
  if (!w || j.bandGiven) return nullptr;
  j.bandGiven = true;
  j.band = RCT{0, 0, w->clientH, w->clientW};
  return &j.band;
}

bool xvt_print_close_page(PRINT_RCD*) { return PrintWin() != nullptr; }

bool xvt_print_close() {
  PrintJob& j = Job();
  if (!j.open) return false;
  Finish();
  j.open = false;
  j.lastOutput = j.output;
  j.lastWritten = j.pageWritten;
  j.output.clear();
  j.pageWritten = false;
  j.lastPages = j.pages;
  j.pages = 0;
  return true;
}

bool xvt_print_last_output(std::string* path) {
  if (path) *path = Job().lastOutput;
  return Job().lastWritten;
}

void xvt_test_set_print_output(const std::string& path) { Job().testOutput = path; }

int xvt_test_printed_pages() { return Job().lastPages; }

void XvtPrintResetForTests() {
  PrintJob& j = Job();
  Finish();
  // The print records belong to their callers and stay valid.
  auto records = std::move(j.records);
  j = PrintJob{};
  j.records = std::move(records);
}
