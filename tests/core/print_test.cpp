#include "core/print_workspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/window_hooks.h"
#include "engine_fixture.h"
#include "support/print_part.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;
namespace fs = std::filesystem;

namespace {

constexpr int kBlockType = 71;

// A part that draws its body black: a 200 x 100 block centred on point 0.
RCT BlockRect(const Workspace* ws, const Part& p) {
  const int x = p.x[0] - ws->hScroll, y = p.y[0] - ws->vScroll;
  return RCT{static_cast<short>(y - 50), static_cast<short>(x - 100), static_cast<short>(y + 50),
             static_cast<short>(x + 100)};
}

void BlockLayout(WINDOW win, int i) {
  Workspace* ws = WorkspaceOfWindow(win);
  Part& p = ws->parts[i];
  p.bodyRect = p.boundsRect = BlockRect(ws, p);
}

void BlockDraw(WINDOW d, int i, const RCT*) {
  Workspace* ws = WorkspaceOfWindow(d);
  const RCT r = BlockRect(ws, ws->parts[i]);
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = COLOR_BLACK;
  xvt_dwin_set_draw_ctools(d, &ct);
  xvt_dwin_draw_rect(d, &r);
}

struct Gray {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  int At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  // Bounding box of the dark pixels.
  bool Dark(int* left, int* top, int* right, int* bottom) const {
    *left = w, *top = h, *right = -1, *bottom = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y) < 100) {
          *left = std::min(*left, x), *right = std::max(*right, x);
          *top = std::min(*top, y), *bottom = std::max(*bottom, y);
        }
    return *right >= 0;
  }
};

// The first page of a PDF at 30 dots per inch, grey.
bool RenderPage(const fs::path& pdf, Gray* g) {
  const fs::path stem = pdf.parent_path() / "page";
  const std::string cmd =
      "pdftoppm -gray -r 30 -f 1 -l 1 '" + pdf.string() + "' '" + stem.string() + "'";
  if (std::system(cmd.c_str()) != 0) return false;
  for (const auto& e : fs::directory_iterator(pdf.parent_path())) {
    if (e.path().extension() != ".pgm") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string magic;
    int maxv = 0;
    in >> magic >> g->w >> g->h >> maxv;
    in.get();
    g->px.resize(static_cast<size_t>(g->w) * g->h);
    in.read(reinterpret_cast<char*>(g->px.data()), static_cast<std::streamsize>(g->px.size()));
    return magic == "P5" && static_cast<bool>(in);
  }
  return false;
}

class Print : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPartClasses();
    RegisterTestTypes();
    static const PartClass block = [] {
      PartClass c;
      c.Layout = BlockLayout;
      c.Draw = BlockDraw;
      return c;
    }();
    static const PartFamilyEntry rows[] = {{kBlockType, &block}};
    RegisterPartFamily(rows);
    pdf = folder.path() / "out.pdf";
    xvt_test_set_print_output(pdf.string());
  }
  void AddBlock(int x, int y) {
    Circuit c;
    for (int i = 0; i < w.ws.partCount; ++i) c.parts.push_back(w.ws.parts[i]);
    const int i = c.Add(kBlockType);
    c[i].x[0] = x;
    c[i].y[0] = y;
    w.Adopt(c);
    BlockLayout(w.win, i);
  }
  FreshFolder folder;
  fs::path pdf;
  TestWindow w;
};

TEST_F(Print, ASmallCircuitPrintsAtTheResolutionRatioCentredOnThePage) {
  AddBlock(1000, 1000);
  ASSERT_TRUE(PrintWorkspace(w.win));
  EXPECT_EQ(xvt_test_printed_pages(), 1);
  Gray g;
  ASSERT_TRUE(RenderPage(pdf, &g));
  int l, t, r, b;
  ASSERT_TRUE(g.Dark(&l, &t, &r, &b));
  // 200 x 100 screen pixels are 200 x 100 / 96 inches: 62 x 31 pixels at 30 dpi.
  const double perPixel = 30.0 / static_cast<double>(xvt_vobj_get_attr(w.win, ATTR_SCREEN_HRES));
  EXPECT_NEAR(r - l + 1, 200 * perPixel, 3);
  EXPECT_NEAR(b - t + 1, 100 * perPixel, 3);
  EXPECT_NEAR((l + r) / 2.0, g.w / 2.0, 3);
  EXPECT_NEAR((t + b) / 2.0, g.h / 2.0, 3);
  // The settings of the print are kept for the next run.
  EXPECT_EQ(fs::file_size(folder.path() / "print.set"), 4u + XVT_PRINT_RECORD_SIZE);
}

TEST_F(Print, AnEmptyWorkspacePrintsOnlyItsName) {
  ASSERT_TRUE(PrintWorkspace(w.win));
  EXPECT_EQ(xvt_test_printed_pages(), 1);
  Gray g;
  ASSERT_TRUE(RenderPage(pdf, &g));
  int l, t, r, b;
  if (g.Dark(&l, &t, &r, &b)) {
    EXPECT_LT(b, g.h / 4);  // nothing but the name near the top corner
    EXPECT_LT(r, g.w / 2);
  }
}

// The printer is a PDF file: the user is told where it went, and a file that
// cannot be written is reported instead of passing silently.
TEST_F(Print, SaysWhereThePrintoutWentOrThatItFailed) {
  xvt_test_clear_messages();
  ASSERT_TRUE(PrintWorkspace(w.win));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "The circuit was printed to the file \"" + pdf.string() + "\".");
  EXPECT_TRUE(fs::exists(pdf));

  // Under a plain file no folder can be made, not even by root.
  std::ofstream(folder.path() / "plain") << "x";
  const fs::path bad = folder.path() / "plain" / "out.pdf";
  xvt_test_set_print_output(bad.string());
  xvt_test_clear_messages();
  EXPECT_FALSE(PrintWorkspace(w.win));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "");
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR),
            "The circuit could not be printed: the file \"" + bad.string() + "\" cannot be written.");
}

// Without a file named in Print Setup every print (the workspace's, a
// part's) writes a new file in the start-up folder and says which; a file
// named there is replaced only when the user says so.
TEST_F(Print, EachPrintWritesANewFileOrAsksBeforeReplacingTheNamedOne) {
  AddBlock(300, 300);
  xvt_test_set_print_output("");
  const struct {
    bool part;
    const char* file;
    const char* what;
  } prints[] = {{false, "print.pdf", "circuit"}, {true, "print-2.pdf", "part"}, {false, "print-3.pdf", "circuit"}};
  std::string first;
  for (const auto& p : prints) {
    xvt_test_clear_messages();
    if (p.part) PrintPart(w.win, 0);
    else EXPECT_TRUE(PrintWorkspace(w.win));
    const fs::path file = folder.path() / p.file;
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE),
              std::string("The ") + p.what + " was printed to the file \"" + file.string() + "\".");
    ASSERT_TRUE(fs::exists(file)) << p.file;
    if (first.empty()) first = folder.ReadFile("print.pdf");
  }
  EXPECT_EQ(folder.ReadFile("print.pdf"), first);  // never replaced
  EXPECT_EQ(xvt_test_pending_ask_answers(), 0);

  struct ForgetRecord {
    ~ForgetRecord() { PrintRecordReset(); }
  } forget;
  PRINT_RCD* record = PrintRecordObtain(nullptr);
  std::snprintf(record->output, sizeof record->output, "%s", "mine.pdf");
  const fs::path mine = folder.path() / "mine.pdf";
  folder.WriteFile("mine.pdf", "kept");
  const struct {
    int32_t answer;  // 0 Replace, 1 Cancel
    bool printed;
  } asks[] = {{1, false}, {0, true}};
  for (const auto& a : asks) {
    xvt_test_clear_messages();
    xvt_test_push_ask_answer(a.answer);
    EXPECT_EQ(PrintWorkspace(w.win), a.printed);
    ASSERT_FALSE(xvt_test_messages().empty());
    const XvtTestMessage& asked = xvt_test_messages().front();
    EXPECT_EQ(asked.kind, XVT_MSG_ASK);
    EXPECT_EQ(asked.text, "The file \"" + mine.string() + "\" is already there. Replace it?");
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE),
              a.printed ? "The circuit was printed to the file \"" + mine.string() + "\"." : "");
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "");
    EXPECT_EQ(folder.ReadFile("mine.pdf").rfind(a.printed ? "%PDF" : "kept", 0), 0u);
  }
}

TEST_F(Print, OnePartPrintsCentredAtItsScreenSize) {
  AddBlock(300, 300);
  AddBlock(900, 300);
  PrintPart(w.win, 1);
  EXPECT_EQ(xvt_test_printed_pages(), 1);
  Gray g;
  ASSERT_TRUE(RenderPage(pdf, &g));
  int l, t, r, b;
  ASSERT_TRUE(g.Dark(&l, &t, &r, &b));
  const double perPixel = 30.0 / static_cast<double>(xvt_vobj_get_attr(w.win, ATTR_SCREEN_HRES));
  EXPECT_NEAR(r - l + 1, 200 * perPixel, 3);
  EXPECT_NEAR((l + r) / 2.0, g.w / 2.0, 3);
  EXPECT_NEAR((t + b) / 2.0, g.h / 2.0, 3);
  EXPECT_EQ(w.ws.hScroll, 0);  // the origin is back
  EXPECT_EQ(w.ws.parts[1].bodyRect.left, 800);
}

TEST_F(Print, ScaleShrinksToThePageAndNeverEnlarges) {
  struct Case {
    double ratio;
    int w, h, pageW, pageH;
    double scale;
  };
  const Case cases[] = {
      {3.125, 200, 100, 2244, 3272, 3.125},             // fits: the resolution ratio
      {3.125, 2 * 2244, 100, 2244, 3272, 0.5},          // twice the page's width: as wide as the page
      {3.125, 100, 3272 * 4, 2244, 3272, 0.25},         // four times as high
      {3.125, -60000, -60000, 2244, 3272, 3.125},       // the empty extent
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(FitPrintScale(c.ratio, c.w, c.h, c.pageW, c.pageH), c.scale) << c.w << "x" << c.h;
  // Centring: a 100 x 50 picture at scale 2 in a 1000 x 800 client area.
  const RCT d = CentredPrintRect(RCT{0, 0, 50, 100}, 2.0, RCT{0, 0, 800, 1000});
  EXPECT_EQ(d.left, 400);
  EXPECT_EQ(d.top, 350);
  EXPECT_EQ(d.right, 600);
  EXPECT_EQ(d.bottom, 450);
}

TEST_F(Print, ADamagedOrForeignPrintSetGivesDefaultsQuietlyAndIsRewritten) {
  struct Case {
    std::string bytes;
  };
  std::string foreign(4 + 100, '\x07');
  foreign[0] = 100, foreign[1] = foreign[2] = foreign[3] = 0;  // another toolkit's record size
  std::string damaged(4 + XVT_PRINT_RECORD_SIZE, '\xFF');
  damaged[0] = static_cast<char>(XVT_PRINT_RECORD_SIZE), damaged[1] = damaged[2] = damaged[3] = 0;
  const Case cases[] = {{foreign}, {damaged}, {"ab"}, {""}};
  for (const Case& c : cases) {
    PrintRecordReset();
    folder.WriteFile("print.set", c.bytes);
    xvt_test_clear_messages();
    int32_t size = 0;
    PRINT_RCD* record = PrintRecordObtain(&size);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(size, XVT_PRINT_RECORD_SIZE);
    EXPECT_TRUE(xvt_print_is_valid(record));
    EXPECT_EQ(record->dpi, PRINT_RCD{}.dpi);
    EXPECT_TRUE(xvt_test_messages().empty());
    PrinterSetup();  // the page setup is closed unchanged; the file is written again
    EXPECT_EQ(fs::file_size(folder.path() / "print.set"), 4u + XVT_PRINT_RECORD_SIZE);
  }
}

// A name typed in Print Setup is the PDF file the print writes, with ".pdf"
// added when it lacks it; so is one kept in an older "print.set".
TEST_F(Print, TheFileNamedInPrintSetupIsAPdfFile) {
  AddBlock(300, 300);
  xvt_test_set_print_output("");
  struct ForgetRecord {
    ~ForgetRecord() { PrintRecordReset(); }
  } forget;
  const struct {
    const char* typed;
    const char* file;
  } names[] = {{"report", "report.pdf"}, {"Report.PDF", "Report.PDF"}, {"notes.txt", "notes.txt.pdf"},
               {"a.pdf.old", "a.pdf.old.pdf"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.typed);
    xvt_test_script_dialog(XVT_RES_PAGE_SETUP, XvtDlgScript().Text(19, n.typed).Press(1));
    PrinterSetup();
    EXPECT_STREQ(PrintRecordObtain(nullptr)->output, n.file);
    EXPECT_TRUE(PrintWorkspace(w.win));
    EXPECT_EQ(folder.ReadFile(n.file).rfind("%PDF", 0), 0u);
  }
  PRINT_RCD* record = PrintRecordObtain(nullptr);
  std::snprintf(record->output, sizeof record->output, "%s", "older");
  EXPECT_TRUE(PrintWorkspace(w.win));
  EXPECT_TRUE(fs::exists(folder.path() / "older.pdf"));
  EXPECT_FALSE(fs::exists(folder.path() / "older"));
  // A name that has no room for ".pdf" is refused with a message, and the
  // dialog keeps it for the user to shorten.
  const std::string longName(sizeof record->output - 2, 'n');
  xvt_test_clear_messages();
  xvt_test_script_dialog(XVT_RES_PAGE_SETUP, XvtDlgScript().Text(19, longName).Press(1));
  PrinterSetup();
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "The file name \"" + longName + ".pdf\" is too long.");
  EXPECT_TRUE(xvt_test_dialogs().back().auto_closed);
  EXPECT_STREQ(PrintRecordObtain(nullptr)->output, "older");
}

TEST_F(Print, TheRecordChosenInSetupIsReadAtTheNextStart) {
  PRINT_RCD chosen;
  chosen.orientation = 1;
  chosen.dpi = 150;
  ASSERT_TRUE(XvtPrintSaveSettings(chosen, (folder.path() / "print.set").string().c_str()));
  PRINT_RCD* record = PrintRecordObtain(nullptr);
  EXPECT_EQ(record->orientation, 1);
  EXPECT_EQ(record->dpi, 150u);
}

}  // namespace
