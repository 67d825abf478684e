// Search by content: which files a kind of part, a choice or a name fragment
// finds, the sub-folder search, old components, deleting a found file and
// the dialog from search to Open.
#include "circuit/circuit_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/circuit_hooks.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "circuit_fixture.h"
#include "core/app_window_fixture.h"
#include "support/core_hooks.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;
using circuit_test::TestWorkspace;

namespace {

class CircuitSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    SettingsLoad();
    ASSERT_TRUE(InitDirectories());
  }
  // A test may stand in for the window that opens a found file, or take the
  // catalog away.
  void TearDown() override {
    CircuitHooksGet() = savedHooks_;
    CoreHooksGet() = savedCoreHooks_;
  }
  // A circuit of one part in folder (relative to the start-up folder).
  void Save(const std::string& file, const char* symbol, int choice = 0, const char* name = "",
            uint32_t version = 0) {
    TestWorkspace t;
    Part& p = t.Add(symbol, 10, 10);
    p.choice = choice;
    p.version = version;
    std::snprintf(p.name, sizeof p.name, "%s", name);
    fs::create_directories((folder_.path() / file).parent_path());
    ASSERT_TRUE(WriteCircuitFile((folder_.path() / file).string().c_str(), &t.ws));
  }
  std::string In(const std::string& file) { return (folder_.path() / file).string(); }
  vxtest::FreshFolder folder_;
  const CircuitHooks savedHooks_ = CircuitHooksGet();
  const CoreHooks savedCoreHooks_ = CoreHooksGet();
};

TEST_F(CircuitSearch, KindChoiceAndFragment) {
  Save("Circuits/note.cct", "NOTE", 0, "a hello <world> & more");
  Save("Circuits/caps.cct", "NOTE", 0, "HELLO");
  Save("Circuits/pie.cct", "PIECHART");
  Save("Circuits/choice12.cct", "FUNCTION", 12);
  Save("Circuits/choice2.cct", "FUNCTION", 2);
  Save("Circuits/plain.cct", "FUNCTION");
  struct Case {
    const char* file;
    const char* symbol;
    int choice;
    const char* fragment;
    bool found;
  } cases[] = {
      {"note.cct", "NOTE", -1, "hello", true},
      {"caps.cct", "NOTE", -1, "hello", false},
      {"note.cct", "NOTE", -1, "<world> &", true},
      {"pie.cct", "PI", -1, "", false},
      {"pie.cct", "PIECHART", -1, "", true},
      {"choice12.cct", "FUNCTION", 2, "", false},
      {"choice2.cct", "FUNCTION", 2, "", true},
      {"choice2.cct", "FUNCTION", 0, "", false},
      {"plain.cct", "FUNCTION", 0, "", true},
  };
  for (const Case& c : cases) {
    const std::string path = In(std::string("Circuits/") + c.file);
    EXPECT_EQ(CircuitContainsPart(path.c_str(), PartTypeFromSymbol(c.symbol), c.choice, c.fragment),
              c.found)
        << c.file << " " << c.symbol << " " << c.choice << " " << c.fragment;
  }
}

TEST_F(CircuitSearch, FilesWithoutAWorkspaceAreNeverListedButBadCrcsAre) {
  Save("Circuits/good.cct", "ANDGATE");
  std::string text = circuit_test::ReadAll(In("Circuits/good.cct"));
  text.replace(text.find("Circuit 2.1 ") + 12, 8, "00000000");
  circuit_test::WriteAll(In("Circuits/badcrc.cct"), text);
  circuit_test::WriteAll(In("Circuits/noworkspace.cct"), "<part>\n<type>ANDGATE</type>\n</part>\n");
  CircuitSearchQuery q;
  q.type = PartTypeFromSymbol("ANDGATE");
  std::vector<std::string> found = SearchCircuits(q, false, nullptr);
  EXPECT_EQ(found, (std::vector<std::string>{"badcrc.cct", "good.cct"}));
}

TEST_F(CircuitSearch, SubFoldersAreOneLevelBelowTheStartupFolder) {
  Save("top.cct", "ANDGATE");
  Save("Cars/red.cct", "ANDGATE");
  Save("Cars/deeper/blue.cct", "ANDGATE");
  CircuitSearchQuery q;
  q.type = PartTypeFromSymbol("ANDGATE");
  int calls = 0;
  std::vector<std::string> found = SearchCircuits(q, true, [&](int32_t, int32_t) { ++calls; });
  EXPECT_EQ(found, (std::vector<std::string>{"Cars\\red.cct"}));
  EXPECT_EQ(calls, 1);
  fs::path path;
  ASSERT_TRUE(CircuitSearchEntryPath("Cars\\red.cct", true, &path));
  EXPECT_EQ(path, folder_.path() / "Cars/red.cct");
  EXPECT_FALSE(CircuitSearchEntryPath("..\\x.cct", true, &path));
}

// Links planted in the Circuits folder or beside its sub-folders lead the
// search nowhere: a linked file is neither listed nor read, nor is a linked
// sub-folder walked.
TEST_F(CircuitSearch, PlantedLinksAreNeitherListedNorRead) {
  Save("outside/away.cct", "ANDGATE");
  Save("outside/deeper/away.cct", "ANDGATE");
  Save("Circuits/here.cct", "ANDGATE");
  Save("Real/here.cct", "ANDGATE");
  fs::create_symlink(In("outside/away.cct"), In("Circuits/linked.cct"));
  fs::create_directory_symlink(In("outside/deeper"), In("Linked"));
  CircuitSearchQuery q;
  q.type = PartTypeFromSymbol("ANDGATE");
  EXPECT_EQ(SearchCircuits(q, false, nullptr), (std::vector<std::string>{"here.cct"}));
  EXPECT_EQ(SearchCircuits(q, true, nullptr),
            (std::vector<std::string>{"Circuits\\here.cct", "Real\\here.cct", "outside\\away.cct"}));
  EXPECT_FALSE(CircuitContainsPart(In("Circuits/linked.cct").c_str(), q.type, -1, ""));
  q.oldComponents = true;
  Save("outside/old.cct", "ARRAYSTATISTICS", 0, "", 0);
  fs::create_symlink(In("outside/old.cct"), In("Circuits/oldlink.cct"));
  EXPECT_TRUE(SearchCircuits(q, false, nullptr).empty());
}

TEST_F(CircuitSearch, OldComponents) {
  Save("Circuits/old.cct", "ARRAYSTATISTICS", 0, "", 0);  // current version 2
  Save("Circuits/current.cct", "ARRAYSTATISTICS", 0, "", 2);
  CircuitSearchQuery q;
  q.oldComponents = true;
  EXPECT_EQ(SearchCircuits(q, false, nullptr), (std::vector<std::string>{"old.cct"}));
}

TEST_F(CircuitSearch, DeleteAsksFirst) {
  Save("Circuits/gone.cct", "ANDGATE");
  xvt_test_push_ask_button("Cancel");
  EXPECT_TRUE(DeleteCircuitFile("gone.cct", false));
  EXPECT_TRUE(fs::exists(In("Circuits/gone.cct")));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ASK),
            "Are you sure you want to permanently delete Circuit named \"gone.cct\"");
  xvt_test_push_ask_button("Delete");
  EXPECT_TRUE(DeleteCircuitFile("gone.cct", false));
  EXPECT_FALSE(fs::exists(In("Circuits/gone.cct")));
  xvt_test_push_ask_button("Delete");
  EXPECT_FALSE(DeleteCircuitFile("gone.cct", false));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Error - file not deleted.");
}

std::string g_openedFolder;
std::string g_openedName;

TEST_F(CircuitSearch, DialogSearchesAndOpensTheChosenFile) {
  Save("Circuits/old.cct", "ARRAYSTATISTICS");
  CircuitHooksGet().openCircuitInNewWindow = [](const DIRECTORY* folder, const char* name,
                                                int16_t) {
    g_openedFolder = folder->path;
    g_openedName = name;
  };
  // Without a catalog (an earlier workspace window may have installed it)
  // the only kind is "Files with old components".
  CoreHooksGet().catalogRowCount = nullptr;
  CoreHooksGet().catalogRow = nullptr;
  xvt_test_script_dialog(CIRCUIT_SEARCH_RESOURCE, XvtDlgScript().Press(40).Press(80));
  CircuitSearchDialog(nullptr);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.Find(50)->text, "Search Complete. One matching file found.");
  EXPECT_EQ(snap.Find(60)->items, (std::vector<std::string>{"old.cct"}));
  EXPECT_EQ(fs::path(g_openedFolder), folder_.path() / "Circuits");
  EXPECT_EQ(g_openedName, "old.cct");
}

// In the program itself: a result of the sub-folder search opens in a new
// window of its own, read beneath its folder, where a link planted beside it
// is told as a missing file and opens no window.
class CircuitSearchInApp : public vxtest::AppWindowTest {
 protected:
  ~CircuitSearchInApp() override { CoreHooksGet() = savedCoreHooks_; }
  WINDOW OpenedSince(const std::vector<WINDOW>& had) {
    for (WINDOW w : WindowListSnapshot())
      if (std::find(had.begin(), had.end(), w) == had.end()) return w;
    return NULL_WIN;
  }
  const CoreHooks savedCoreHooks_ = CoreHooksGet();
};

TEST_F(CircuitSearchInApp, SubFolderResultOpensAndALinkBesideItDoesNot) {
  const fs::path real = folder_.path() / "Real";
  const fs::path outside = folder_.path() / "outside";
  fs::create_directories(real);
  fs::create_directories(outside);
  TestWorkspace t;
  t.Add("ARRAYSTATISTICS", 10, 10).version = 0;  // an old component
  ASSERT_TRUE(WriteCircuitFile((real / "here.cct").c_str(), &t.ws));
  ASSERT_TRUE(WriteCircuitFile((outside / "away.cct").c_str(), &t.ws));
  fs::create_symlink(outside / "away.cct", real / "linked.cct");
  // Without the catalog the only kind is "Files with old components".
  CoreHooksGet().catalogRowCount = nullptr;
  CoreHooksGet().catalogRow = nullptr;
  std::vector<WINDOW> had = WindowListSnapshot();
  // The box is cleared again before Open: the dialog remembers it, and the
  // search already made keeps its sub-folders.
  xvt_test_script_dialog(CIRCUIT_SEARCH_RESOURCE,
                         XvtDlgScript().Check(95, true).Press(40).Check(95, false).Press(80));
  CircuitSearchDialog(win);
  EXPECT_EQ(xvt_test_dialogs().back().Find(60)->items,
            (std::vector<std::string>{"Real\\here.cct", "outside\\away.cct"}));
  const WINDOW opened = OpenedSince(had);
  ASSERT_NE(opened, NULL_WIN) << xvt_test_last_message(XVT_MSG_ERROR);
  const Workspace* shown = WorkspaceOfWindow(opened);
  EXPECT_EQ(shown->partCount, 1);
  EXPECT_EQ(fs::path(shown->fileSpec.dir.path), real);
  EXPECT_STREQ(shown->fileSpec.name, "here.cct");

  had = WindowListSnapshot();
  DIRECTORY folder{};
  std::snprintf(folder.path, sizeof folder.path, "%s", real.c_str());
  xvt_test_clear_messages();
  CircuitHooksGet().openCircuitInNewWindow(&folder, "linked.cct", 0);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Can't open file " + (real / "linked.cct").string());
  EXPECT_EQ(OpenedSince(had), NULL_WIN);
}

}  // namespace
