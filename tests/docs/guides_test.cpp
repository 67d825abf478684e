// The guides the program ships in data/Documentation: the Help menu hands
// the User's Guide to the desktop's opener, and the PDFs themselves (read
// back with poppler's pdfinfo and pdftotext) are whole books that name every
// palette page and every component.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/app_window_fixture.h"
#include "core/catalog.h"
#include "core/workspace_palette.h"
#include "support/label_edit.h"
#include "toolkit/open_document.h"

namespace fs = std::filesystem;
using namespace vxtest;

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

std::string Quoted(const fs::path& p) {
  std::string q = "'";
  for (char c : p.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

fs::path Shipped(const char* name) { return SourceDir() / "data" / "Documentation" / name; }

int PageCount(const fs::path& pdf) {
  const std::string info = Shell("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The text of a PDF with every run of white space made one space, so that
// names broken across lines are found.
std::string PlainText(const fs::path& pdf) {
  const std::string raw = Shell("pdftotext -enc UTF-8 " + Quoted(pdf) + " - 2>/dev/null");
  std::string text;
  for (char c : raw) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
    if (space && (text.empty() || text.back() == ' ')) continue;
    text += space ? ' ' : c;
  }
  return text;
}

class HelpMenu : public AppWindowTest {};

TEST_F(HelpMenu, UserGuideCommandHandsTheGuideToTheOpener) {
  char path[1200];
  ASSERT_TRUE(UserGuidePath(0, path, sizeof path));
  EXPECT_EQ(fs::path(path).filename(), "User's Guide.pdf");
  char player[1200];
  ASSERT_TRUE(UserGuidePath(1, player, sizeof player));
  EXPECT_EQ(fs::path(player).filename(), "Player Guide.pdf");
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(player).parent_path());
  EXPECT_FALSE(UserGuidePath(2, path, sizeof path));

  // Not there yet: the user is told, nothing is opened.
  xvt_test_send_command(win, 5335);
  EXPECT_TRUE(xvt_test_opened_documents().empty());
  EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("User's Guide.pdf"), std::string::npos);

  // The shipped guide in the Documentation folder: its path goes to the opener once.
  fs::create_directories(fs::path(path).parent_path());
  fs::copy_file(Shipped("User's Guide.pdf"), path);
  xvt_test_clear_messages();
  xvt_test_send_command(win, 5335);
  ASSERT_EQ(xvt_test_opened_documents().size(), 1u);
  EXPECT_EQ(xvt_test_opened_documents()[0], path);
  EXPECT_TRUE(xvt_test_messages().empty());
}

// The fingerprint scripts/make_guides keeps in a guide's keywords: its
// Markdown, the style sheets and the pictures, hashed the same way.
std::string SourcesFingerprint(const char* markdown) {
  const fs::path docs = SourceDir() / "docs";
  std::string out = Shell("cd " + Quoted(docs) + " && LC_ALL=C sh -c 'cat \"$1\" ./*.css images/*.png' - " +
                        Quoted(markdown) + " | sha256sum | cut -c1-16");
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

struct GuideCase {
  const char* file;
  const char* markdown;
  int minPages, maxPages;
  bool wholeCatalog;  // names every component as well as every palette page
};

TEST(ShippedGuides, WholeBooksThatNameEveryFamily) {
  const GuideCase cases[] = {
      {"User's Guide.pdf", "users-guide.md", 30, 200, true},
      {"Player Guide.pdf", "player-guide.md", 3, 16, false},
  };
  for (const GuideCase& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path pdf = Shipped(c.file);
    ASSERT_TRUE(fs::exists(pdf));
    const int pages = PageCount(pdf);
    EXPECT_GE(pages, c.minPages);
    EXPECT_LE(pages, c.maxPages);
    // Built from the sources as they are now (else run scripts/make_guides).
    const std::string fingerprint = SourcesFingerprint(c.markdown);
    ASSERT_EQ(fingerprint.size(), 16u);
    EXPECT_NE(Shell("pdfinfo " + Quoted(pdf) + " 2>/dev/null").find("sources " + fingerprint), std::string::npos)
        << "the PDF is older than docs/" << c.markdown;
    const std::string text = PlainText(pdf);
    for (const char* must : {"Run", "Lesson", "Circuits"}) EXPECT_NE(text.find(must), std::string::npos) << must;
    if (!c.wholeCatalog) continue;
    for (int cat = 0; cat < PALETTE_CATEGORIES; ++cat)
      EXPECT_NE(text.find(PaletteCategoryName(cat)), std::string::npos) << "page " << PaletteCategoryName(cat);
    for (int row = 0; row < CATALOG_ROWS; ++row)
      EXPECT_NE(text.find(ComponentCatalog[row].name), std::string::npos) << "component " << ComponentCatalog[row].name
                                                            << " (a new or renamed component: run scripts/make_guides)";
  }
}

}  // namespace
