// The guides the program ships in data/Documentation: the Help menu hands
// the User's Guide to the desktop's opener, and the PDFs themselves (read
// back with poppler's pdfinfo and pdftotext) are whole books that name every
// palette page and every component.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/app_window_fixture.h"
#include "core/catalog.h"
#include "core/part_info.h"
#include "circuit/directories_dialog.h"
#include "core/connectivity.h"
#include "core/run_control.h"
#include "core/workspace_commands.h"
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

// A text with every run of white space made one space.
std::string Collapsed(const std::string& raw) {
  std::string text;
  for (char c : raw) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
    if (space && (text.empty() || text.back() == ' ')) continue;
    text += space ? ' ' : c;
  }
  return text;
}

// The text of a PDF made one line, without the page numbers that end its
// pages and with its typographic ellipses written as three dots, so that
// names and descriptions broken across lines or pages are found.
std::string PlainText(const fs::path& pdf) {
  const std::string raw = Shell("pdftotext -enc UTF-8 " + Quoted(pdf) + " - 2>/dev/null");
  std::string pages;
  for (size_t from = 0; from < raw.size();) {
    size_t end = raw.find('\f', from);
    if (end == std::string::npos) end = raw.size();
    std::string page = raw.substr(from, end - from);
    while (!page.empty() && std::isspace(static_cast<unsigned char>(page.back()))) page.pop_back();
    const size_t lastLine = page.find_last_of('\n') + 1;  // 0 when the page is one line
    if (lastLine < page.size() &&
        page.find_first_not_of("0123456789", lastLine) == std::string::npos)
      page.erase(lastLine);
    pages += page + '\n';
    from = end + 1;
  }
  std::string text = Collapsed(pages);
  for (size_t at; (at = text.find("\xe2\x80\xa6")) != std::string::npos;) text.replace(at, 3, "...");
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
    // The appendix repeats the description the program shows for each
    // component (Description... and Find a Component), word for word; hyphens
    // are left out, as pdftotext joins a word broken at one.
    const auto unhyphenated = [](std::string t) {
      t.erase(std::remove(t.begin(), t.end(), '-'), t.end());
      return t;
    };
    const std::string appendix = unhyphenated(text);
    for (int row = 0; row < CATALOG_ROWS; ++row)
      EXPECT_NE(appendix.find(unhyphenated(Collapsed(ComponentDescription(row)))), std::string::npos)
          << ComponentCatalog[row].name << ": \"" << ComponentDescription(row)
          << "\" (a changed description: run scripts/make_guides)";
  }
}

// The User's Guide's sentences about the program, read from its Markdown
// (the PDF is made from it), each checked against the program itself.
class GuideClaims : public AppWindowTest {
 protected:
  // The Markdown with every run of white space made one space.
  static std::string Guide() {
    std::ifstream in(SourceDir() / "docs" / "users-guide.md", std::ios::binary);
    std::stringstream markdown;
    markdown << in.rdbuf();
    return Collapsed(markdown.str());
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
  // With the Wire button first, a click on that output starts a wire too.
  const int third = Place(24, 300, 200);
  ASSERT_TRUE(xvt_test_press_tool(ws->paletteControl, 401));
  click(out);
  click(TerminalCentre(ws->parts[third], 0));
  EXPECT_EQ(ws->partCount, parts + 3);
  EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
  RebuildCircuit(win);
  EXPECT_EQ(ws->parts[first].term[0].driverPart, source);
  EXPECT_EQ(ws->parts[second].term[0].driverPart, source);
  EXPECT_EQ(ws->parts[third].term[0].driverPart, source);
}

TEST_F(GuideClaims, SomePartsAskForTheirSettingsAtTheirButton) {
  const std::string guide = Guide();
  const std::string claim =
      "open their settings as soon as you click their button: press OK there first, then click where the part goes.";
  ASSERT_NE(guide.find(claim), std::string::npos);
  const size_t said = guide.find(claim), from = guide.rfind("**Place**", said);
  ASSERT_NE(from, std::string::npos);
  const std::string names = guide.substr(from, said - from);
  // The parts the guide names, and the Constant, which asks for nothing.
  for (const auto& [type, asks] : {std::pair{69, true}, {188, true}, {151, true}, {22, false}}) {
    SCOPED_TRACE(PartTypeName(type));
    if (asks) EXPECT_NE(names.find(PartTypeName(type)), std::string::npos);
    const size_t dialogs = xvt_test_dialogs().size();
    const int parts = ws->partCount;
    if (asks) xvt_test_script_next_dialog(XvtDlgScript().Key(K_ENTER));
    DoCommand(win, static_cast<int>(PartClassOf(type).button), 0);
    EXPECT_EQ(xvt_test_dialogs().size(), dialogs + (asks ? 1u : 0u));
    // After OK the part waits for the click that places it.
    ASSERT_EQ(ws->mouseMode, MOUSE_PLACING);
    ASSERT_EQ(ws->partCount, parts + 1);
    const PNT at{200, static_cast<short>(150 + 120 * (parts % 4))};
    xvt_test_send_mouse(win, E_MOUSE_MOVE, at);
    xvt_test_send_mouse(win, E_MOUSE_DOWN, at);
    xvt_test_send_mouse(win, E_MOUSE_UP, at);
    EXPECT_EQ(ws->mouseMode, MOUSE_IDLE);
    EXPECT_EQ(ws->parts[parts].type, type);
  }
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
