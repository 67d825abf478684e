// The guides the program ships in data/Documentation: the Help menu hands
// the User's Guide to the desktop's opener, and the PDFs themselves (read
// back with poppler's pdfinfo and pdftotext) are whole books that name every
// palette page and every component.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/app_window_fixture.h"
#include "core/catalog.h"
#include "circuit/directories_dialog.h"
#include "core/connectivity.h"
#include "core/run_control.h"
#include "core/workspace_palette.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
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

// The User's Guide's sentences about the program, read from its Markdown
// (the PDF is made from it), each checked against the program itself.
class GuideClaims : public AppWindowTest {
 protected:
  // The Markdown with every run of white space made one space.
  static std::string Guide() {
    std::ifstream in(SourceDir() / "docs" / "users-guide.md", std::ios::binary);
    std::string text;
    for (char c; in.get(c);) {
      const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
      if (space && (text.empty() || text.back() == ' ')) continue;
      text += space ? ' ' : c;
    }
    return text;
  }
  // Simulated time a paused circuit moves by one Step with this time step.
  double StepAdvance(int32_t timeStepMs) {
    ws->timeStep = timeStepMs;
    xvt_test_set_clock(5000);
    RunCircuit(win);
    if (!ws->paused) PauseCircuit(win);
    const double before = ws->simTime;
    xvt_test_advance_clock(250);  // real time passes before the press
    StepCircuit(win);
    const double moved = ws->simTime - before;
    PauseCircuit(win);
    StopCircuit(win);
    xvt_test_release_clock();
    return moved;
  }
  // Whether the Configure Directories dialog enables OK for the word typed.
  static bool AccessWordOpens(const char* word) {
    xvt_test_script_dialog(1553, XvtDlgScript().Text(91, word));
    DirectoriesDialog();
    return xvt_test_dialogs().back().Find(1)->enabled;
  }
};

TEST_F(GuideClaims, StepNeedsAFixedTimeStep) {
  const std::string guide = Guide();
  EXPECT_NE(guide.find("with the default real-time clock (a time step of 0 in **Settings > Time Setup...**) a "
                       "step advances 0 s"),
            std::string::npos);
  EXPECT_EQ(StepAdvance(0), 0.0);
  EXPECT_NEAR(StepAdvance(100), 0.1, 1e-9);
}

TEST_F(GuideClaims, ASecondWireFromATerminalThatHasOne) {
  EXPECT_NE(Guide().find("On a terminal that already has a wire end, that press takes the wire's end and drags it "
                         "instead: to start a second wire there, click the **Wire** button first, or start the new "
                         "wire at the other terminal and end it on this one."),
            std::string::npos);
  const int source = Place(22, 100, 100), first = Place(24, 300, 100), second = Place(24, 300, 250);
  const PNT out = TerminalCentre(ws->parts[source], 0);
  auto click = [&](PNT p) {
    xvt_test_send_mouse(win, E_MOUSE_MOVE, p);
    xvt_test_send_mouse(win, E_MOUSE_DOWN, p);
    xvt_test_send_mouse(win, E_MOUSE_UP, p);
  };
  // A click on a free output starts a wire; the next click ends it.
  click(out);
  ASSERT_EQ(ws->parts[ws->partCount - 1].type, 29);
  click(TerminalCentre(ws->parts[first], 0));
  const int parts = ws->partCount;
  // A press on that output now holds the wire's end, and no new wire starts.
  xvt_test_send_mouse(win, E_MOUSE_MOVE, out);
  xvt_test_send_mouse(win, E_MOUSE_DOWN, out);
  EXPECT_EQ(ws->partCount, parts);
  EXPECT_EQ(ws->mouseMode, MOUSE_DRAGGING);
  EXPECT_EQ(ws->parts[ws->heldPart].type, 29);
  xvt_test_send_mouse(win, E_MOUSE_UP, out);
  // Started at the other terminal, the second wire ends on the output.
  click(TerminalCentre(ws->parts[second], 0));
  click(out);
  EXPECT_EQ(ws->partCount, parts + 1);
  RebuildCircuit(win);
  EXPECT_EQ(ws->parts[first].term[0].driverPart, source);
  EXPECT_EQ(ws->parts[second].term[0].driverPart, source);
}

TEST_F(GuideClaims, TheAccessWordOfConfigureDirectories) {
  const std::string guide = Guide();
  const std::string lead = "the word is \"";
  const size_t at = guide.find(lead);
  ASSERT_NE(at, std::string::npos) << "the guide does not give the access word";
  const std::string word = guide.substr(at + lead.size(), guide.find('"', at + lead.size()) - at - lead.size());
  EXPECT_TRUE(AccessWordOpens(word.c_str())) << word;
  EXPECT_FALSE(AccessWordOpens("Tulip"));
  // The setting the guide names holds it.
  EXPECT_NE(guide.find("`DIRECTORIES_ACCESS_WORD` in \"userset.dat\""), std::string::npos);
  SettingsSetString("DIRECTORIES_ACCESS_WORD", "Violet");
  EXPECT_FALSE(AccessWordOpens(word.c_str()));
  EXPECT_TRUE(AccessWordOpens("violet"));
}

TEST_F(GuideClaims, ASettingsFileThatCannotBeReadIsLeftAsItIs) {
  EXPECT_NE(Guide().find("A settings file the program cannot read as one (a pipe, a device, a folder, a file larger "
                         "than 1 MB, a file it may not read) is left as it is: a box at start names it and says "
                         "why, the program starts with the default settings and does not write over that file, so "
                         "settings changed in that session are not kept."),
            std::string::npos);
  // The load at start again, with a pipe as "userset.dat".
  const fs::path user = folder_.path() / "userset.dat";
  const std::string kept = folder_.ReadFile("userset.dat");
  fs::remove(user);
  ASSERT_EQ(mkfifo(user.c_str(), 0600), 0);
  SettingsResetForTests();
  xvt_test_clear_messages();
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
  ASSERT_EQ(xvt_test_messages().size(), 1u);
  EXPECT_EQ(xvt_test_messages()[0].kind, XVT_MSG_WARNING);
  EXPECT_NE(xvt_test_messages()[0].text.find(user.string()), std::string::npos);
  EXPECT_EQ(SettingsGetInt("SUPPRESS_DEMO", -1), -1);  // the default
  SettingsSetInt("NEAT_WIRES", 1);
  EXPECT_NE(SettingsSave(), SETTINGS_OK);
  EXPECT_TRUE(fs::is_fifo(user));
  // The settings of the fixture again.
  fs::remove(user);
  folder_.WriteFile("userset.dat", kept);
  SettingsResetForTests();
  ASSERT_EQ(SettingsLoad(), SETTINGS_OK);
}

}  // namespace
