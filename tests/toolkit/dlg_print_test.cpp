// Printing a page to PDF and checking it rendered; the "print.set" record
// read defensively.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {

namespace fs = std::filesystem;

// A binary PGM ("P5") file: width, height and one byte per pixel.
struct Gray {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  // px holds the rows top to bottom, w bytes each, so At(x, y) reads byte y*w + x; in the
  // 248-pixel-wide page below, (112, 92) is byte 92*248 + 112 = 22928.
  int At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Reads the header as four whitespace-separated tokens, then the w*h pixel bytes. Anything but a
// P5 file with positive sizes and a maximum of 255 is refused. A file that cannot be opened, or
// that ends early, leaves the stream failed, so false comes back.
bool ReadPgm(const fs::path& p, Gray* g) {
  std::ifstream in(p, std::ios::binary);
  std::string magic;
  int maxv = 0;
  in >> magic >> g->w >> g->h >> maxv;
  // Skips the single whitespace byte after the maximum; without it the pixels would start one byte
  // early and shift the whole picture.
  in.get();
  if (magic != "P5" || g->w <= 0 || g->h <= 0 || maxv != 255) return false;
  g->px.resize(static_cast<size_t>(g->w) * g->h);
  in.read(reinterpret_cast<char*>(g->px.data()), static_cast<std::streamsize>(g->px.size()));
  return static_cast<bool>(in);
}

// The rectangle the print procedure draws, as top 500, left 600, bottom 1100, right 1400 in
// printer dots, and how many pages it prints.
struct Job {
  RCT rect{500, 600, 1100, 1400};  // printer dots
  int pages = 1;
};

// Runs on the print thread with the document window, whose data is the Job. It opens the printer
// and a print window, then for each page draws in every band the printer hands out until it
// returns null, and finally destroys the window, closes the printer and destroys the record.
bool PrintProc(WINDOW data) {
  auto* job = reinterpret_cast<Job*>(xvt_vobj_get_data(data));
  int32_t size = 0;
  PRINT_RCD* rcd = xvt_print_create(&size);
  if (!xvt_print_is_valid(rcd) || !xvt_print_open()) return false;
  WINDOW pw = xvt_print_create_win(rcd, "Circuit");
  if (!pw) return false;
  for (int p = 0; p < job->pages; ++p) {
    if (!xvt_print_open_page(rcd)) return false;
    while (const RCT* band = xvt_print_get_next_band()) {
      (void)band;
      DRAW_CTOOLS ct;
      xvt_app_get_default_ctools(&ct);
      ct.brush.color = COLOR_BLACK;
      xvt_dwin_set_draw_ctools(pw, &ct);
      // Only the first page gets the rectangle, so later pages come out blank but still count.
      if (p == 0) xvt_dwin_draw_rect(pw, &job->rect);
    }
    xvt_print_close_page(rcd);
  }
  xvt_vobj_destroy(pw);
  xvt_print_close();
  xvt_print_destroy(rcd);
  return true;
}

int32_t Nothing(WINDOW, EVENT*) { return 0; }

TEST(DlgPrint, APrintedPageIsAPdfWithTheRectangle) {
  vxtest::FreshFolder folder;
  xvt_test_start();
  fs::path pdf = folder.path() / "page.pdf";
  xvt_test_set_print_output(pdf.string());
  Job job;
  RCT r{0, 0, 100, 100};
  WINDOW ws = xvt_win_create(W_DOC, &r, "Circuit", 0, NULL_WIN, 0, EM_ALL, Nothing, &job);
  ASSERT_TRUE(xvt_print_start_thread(PrintProc, ws));
  EXPECT_EQ(xvt_test_printed_pages(), 1);
  EXPECT_EQ(xvt_vobj_get_attr(ws, ATTR_PRINTER_HRES), 300);
  ASSERT_TRUE(fs::exists(pdf));
  ASSERT_GT(fs::file_size(pdf), 100u);

  // Render at 30 dpi: 1 dot of the page is 0.1 pixel, the 10 mm margin 11.8.
  fs::path png = folder.path() / "page";
  // pdftoppm writes the first page as a grey PGM named from the prefix plus a page suffix, so the
  // loop below finds it by its extension rather than by a fixed name.
  std::string cmd = "pdftoppm -gray -r 30 -f 1 -l 1 '" + pdf.string() + "' '" + png.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  fs::path out;
  for (const auto& e : fs::directory_iterator(folder.path()))
    if (e.path().extension() == ".pgm") out = e.path();
  Gray g;
  ASSERT_TRUE(ReadPgm(out, &g));
  EXPECT_NEAR(g.w, 248, 2);  // A4 portrait
  EXPECT_NEAR(g.h, 351, 2);
  // The margin of 11.8 pixels rounds to 12. Measured from the margin, the rectangle maps by tenths
  // to left 60, top 50, right 140, bottom 110, so (100, 80) lies inside, (40, 30) before it and
  // (160, 130) past it.
  const int mx = 12, my = 12;
  EXPECT_LT(g.At(mx + 100, my + 80), 64);    // inside the rectangle: black
  EXPECT_GT(g.At(mx + 40, my + 30), 200);    // left of and above it: white
  EXPECT_GT(g.At(mx + 160, my + 130), 200);  // right of and below it: white
  EXPECT_GT(g.At(3, 3), 200);                // margin
}

TEST(DlgPrint, SeveralPages) {
  vxtest::FreshFolder folder;
  xvt_test_start();
  fs::path pdf = folder.path() / "pages.pdf";
  xvt_test_set_print_output(pdf.string());
  Job job;
  job.pages = 3;
  RCT r{0, 0, 100, 100};
  WINDOW ws = xvt_win_create(W_DOC, &r, "Circuit", 0, NULL_WIN, 0, EM_ALL, Nothing, &job);
  ASSERT_TRUE(xvt_print_start_thread(PrintProc, ws));
  EXPECT_EQ(xvt_test_printed_pages(), 3);
  std::string cmd = "pdfinfo '" + pdf.string() + "' | grep -q '^Pages: *3$'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(xvt_print_get_next_band());  // no job now
}

TEST(DlgPrint, PrintSetRoundTripAndDamagedFilesGiveDefaults) {
  vxtest::FreshFolder folder;
  PRINT_RCD rcd;
  rcd.orientation = 1;
  rcd.dpi = 600;
  std::snprintf(rcd.output, sizeof rcd.output, "%s", "my.pdf");
  ASSERT_TRUE(XvtPrintSaveSettings(rcd, "print.set"));
  // A save must leave no print.set.tmp behind, and the file holds a 4-byte prefix followed by
  // exactly one record.
  EXPECT_FALSE(fs::exists("print.set.tmp"));
  EXPECT_EQ(fs::file_size("print.set"), 4u + XVT_PRINT_RECORD_SIZE);
  PRINT_RCD back;
  ASSERT_TRUE(XvtPrintLoadSettings(&back, "print.set"));
  EXPECT_EQ(back.orientation, 1);
  EXPECT_EQ(back.dpi, 600u);
  EXPECT_STREQ(back.output, "my.pdf");

  std::string good = folder.ReadFile("print.set");
  auto damaged = [&](std::string bytes) {
    folder.WriteFile("print.set", bytes);
    PRINT_RCD d;
    bool ok = XvtPrintLoadSettings(&d, "print.set");
    EXPECT_EQ(d.dpi, 300u);  // defaults kept
    EXPECT_EQ(d.orientation, 0);
    return ok;
  };
  EXPECT_FALSE(damaged(""));
  // Twenty bytes is shorter than the 4-byte prefix plus a record.
  EXPECT_FALSE(damaged(good.substr(0, 20)));                     // cut short
  std::string len = good;
  len[0] = static_cast<char>(len[0] + 1);                        // foreign record size
  EXPECT_FALSE(damaged(len));
  std::string magic = good;
  magic[4] = 'X';
  EXPECT_FALSE(damaged(magic));
  std::string dpi = good;
  // Four 0xff bytes read as 0xFFFFFFFF in either byte order.
  dpi[16] = dpi[17] = dpi[18] = dpi[19] = '\xff';                // absurd resolution
  EXPECT_FALSE(damaged(dpi));
  std::string name = good;
  // Every byte from 24 on becomes 'a', so the stored name has no terminating NUL.
  for (size_t i = 24; i < name.size(); ++i) name[i] = 'a';       // unterminated name
  EXPECT_FALSE(damaged(name));
  PRINT_RCD none;
  EXPECT_FALSE(XvtPrintLoadSettings(&none, "missing.set"));
}

}  // namespace
