// The file commands of a workspace window: Save and Save As, loading from
// the dialog, deleting, and merging (which leaves the workspace alone when
// the file is missing or bad).
#include "circuit/circuit_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "circuit/circuit_hooks.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_records.h"
#include "circuit/circuit_writer.h"
#include "circuit/folders.h"
#include "circuit_fixture.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;
using circuit_test::TestWorkspace;

namespace {

// Window event handler for the test window: it returns 0 for every event, so the window reacts to
// nothing by itself and only the commands under test change it.
int32_t Ignore(WINDOW, EVENT*) { return 0; }

// Each test gets a started toolkit harness, loaded settings, the program's folders and a document
// window whose app data is t_.ws, so commands given win_ act on the workspace the test then
// inspects.
class CircuitCommands : public ::testing::Test {
 protected:
  // The harness is started before settings, folders and the window are made; if InitDirectories
  // fails, the ASSERT stops the test before any command runs.
  void SetUp() override {
    xvt_test_start();
    SettingsLoad();
    ASSERT_TRUE(InitDirectories());
    RCT r{40, 40, 340, 440};
    win_ = xvt_win_create(W_DOC, &r, "Test", 0, NULL_WIN, 0x8F, EM_ALL, Ignore, &t_.ws);
    ASSERT_NE(win_, nullptr);
  }
  void TearDown() override {
    // A merge that animates leaves a timer behind; it is destroyed before the window that owns the
    // workspace goes away.
    if (t_.ws.buildAnimationTimer) xvt_timer_destroy(t_.ws.buildAnimationTimer);
    xvt_vobj_destroy(win_);
  }
  // Only builds a path inside the Circuits folder; the file itself is neither created nor checked.
  std::string Circuits(const std::string& name) {
    return (FolderPath(FOLDER_CIRCUITS) / name).string();
  }

  // Scratch folder for paths that must lie outside the program's own folders, such as a missing
  // folder or a plain file standing where a folder should be.
  vxtest::FreshFolder folder_;
  TestWorkspace t_;
  WINDOW win_ = nullptr;
};

// The workspace holds two parts and one config group before each merge; after a merge that fails,
// all of it must be exactly as before and no build animation may start.
TEST_F(CircuitCommands, MergeOfAMissingOrBadFileLeavesTheWorkspaceAlone) {
  t_.Add("ANDGATE", 1, 2, "iio");
  t_.Add("ORGATE", 3, 4, "iio");
  ConfigGroupAppend(&t_.ws);
  // The body stops inside the first part, so the file is cut short even though its header is
  // complete.
  circuit_test::WriteAll(Circuits("bad.cct"),
                         "<?xml version=\"1.0\" ?>\n<!-- Circuit 2.1 00000000 -->\n\n<workspace>\n"
                         "<part>\n<type>ANDGATE</type>\n");
  // The checksum in the header is patched to match, so the file is refused for its cut-off body
  // and not for a wrong checksum.
  ASSERT_TRUE(PatchCircuitCrc(Circuits("bad.cct").c_str()));
  for (const char* name : {"nothere.cct", "bad.cct"}) {
    SCOPED_TRACE(name);
    xvt_test_clear_messages();
    MergeCircuitFile(win_, name);
    EXPECT_FALSE(xvt_test_last_message(XVT_MSG_ERROR).empty());
    ASSERT_EQ(t_.ws.partCount, 2);
    EXPECT_EQ(t_.ws.parts[0].type, PartTypeFromSymbol("ANDGATE"));
    EXPECT_EQ(t_.ws.parts[1].x[0], 3);
    EXPECT_EQ(t_.ws.configGroupCount, 1);
    EXPECT_FALSE(t_.ws.buildAnimationActive);
  }
}

// Of the two parts in the workspace (AND, XOR) and the three in the file (AND, OR, WIRE2), index 0
// matches and index 1 differs, so the animation starts at position 1.0 and the merged file's name
// becomes the workspace's.
TEST_F(CircuitCommands, MergeReplacesThePartsAndAnimatesFromTheFirstChange) {
  TestWorkspace demo;
  demo.Add("ANDGATE", 1, 2, "iio");
  demo.Add("ORGATE", 3, 4, "iio");
  demo.Add("WIRE2", 5, 6, "io");
  ASSERT_TRUE(WriteCircuitFile(Circuits("Analog Demo.cct").c_str(), &demo.ws));
  t_.Add("ANDGATE", 1, 2, "iio");
  t_.Add("XORGATE", 3, 4, "iio");
  MergeCircuitFile(win_, "Analog Demo.cct");
  ASSERT_EQ(t_.ws.partCount, 3);
  EXPECT_EQ(t_.ws.parts[1].type, PartTypeFromSymbol("ORGATE"));
  EXPECT_TRUE(t_.ws.buildAnimationActive);
  EXPECT_EQ(t_.ws.buildAnimationPosition, 1.0);
  EXPECT_STREQ(t_.ws.fileSpec.name, "Analog Demo.cct");
}

TEST_F(CircuitCommands, SaveWithoutAFileAsksAndThenSavesInPlace) {
  t_.Add("ANDGATE", 1, 2);
  const std::string path = Circuits("mine.cct");
  // The picker answer is queued before the call; SaveCircuit takes it as the user's choice in the
  // file dialog.
  xvt_test_push_file_answer(FL_OK, path);
  ASSERT_TRUE(SaveCircuit(win_, 0));
  ASSERT_FALSE(xvt_test_pickers().empty());
  const XvtPickerRecord& picker = xvt_test_pickers().back();
  EXPECT_EQ(picker.prompt, "Save the circuit.");
  EXPECT_EQ(fs::path(picker.dir), FolderPath(FOLDER_CIRCUITS));
  EXPECT_EQ(picker.name, "circuit");
  EXPECT_TRUE(t_.ws.named);
  EXPECT_TRUE(fs::exists(path));

  // Named: Save writes without a dialog.
  const size_t pickers = xvt_test_pickers().size();
  t_.Add("ORGATE", 5, 5);
  ASSERT_TRUE(SaveCircuit(win_, 0));
  EXPECT_EQ(xvt_test_pickers().size(), pickers);
  TestWorkspace back;
  // Reading the file back with two parts proves the second save wrote the ORGATE added after the
  // first save.
  ASSERT_TRUE(OpenCircuitFile(path.c_str(), &back.ws.parts, &back.ws.partCount, &back.ws.capacity,
                              &back.ws, 0, 1, nullptr, 1, 0));
  EXPECT_EQ(back.ws.partCount, 2);
}

// The lesson builder saves a lesson where the user says, starting at the
// lesson; the circuit a user made in or after a lesson is the user's own:
// Save and Save As start in Circuits with a new name, never over the lesson.
TEST_F(CircuitCommands, ALessonIsSavedWhereTheUserSaysAndNeverOverwrittenUnasked) {
  t_.Add("ANDGATE", 1, 2);
  const fs::path lesson = FolderPath(FOLDER_LESSONS) / "My Lesson.cct";
  fs::create_directories(lesson.parent_path());
  const struct {
    const char* what;
    bool building, steps;
    int16_t saveAs;
    FolderKind folder;
    const char* name;
  } cases[] = {
      {"building", true, true, 0, FOLDER_LESSONS, "My Lesson.cct"},
      {"during the lesson", false, true, 0, FOLDER_CIRCUITS, "circuit"},
      {"after the lesson, Save", false, false, 0, FOLDER_CIRCUITS, "circuit"},
      {"after the lesson, Save As", false, false, 1, FOLDER_CIRCUITS, "circuit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The steps are cleared on each pass, so only the cases with steps true hold a lesson step.
    LessonStepsRelease(&t_.ws);
    if (c.steps) {
      LessonStep* step = LessonStepAppend(&t_.ws);
      std::snprintf(step->instruction, sizeof step->instruction, "%s", "Look.");
    }
    t_.ws.lesson.lessonBuilding = c.building ? 1 : 0;
    // Each case starts as a named workspace that points at the lesson file, which does not exist
    // on disk.
    t_.ws.named = 1;
    std::snprintf(t_.ws.fileSpec.dir.path, sizeof t_.ws.fileSpec.dir.path, "%s",
                  lesson.parent_path().string().c_str());
    std::snprintf(t_.ws.fileSpec.name, sizeof t_.ws.fileSpec.name, "%s", "My Lesson.cct");
    const size_t pickers = xvt_test_pickers().size();
    // Cancelling means nothing is written; the picker's folder and name show where the save would
    // have gone, and the file checks confirm that nothing landed in Lessons.
    xvt_test_push_file_answer(FL_CANCEL);
    EXPECT_FALSE(SaveCircuit(win_, c.saveAs));
    ASSERT_EQ(xvt_test_pickers().size(), pickers + 1) << "saved without asking";
    const XvtPickerRecord& picker = xvt_test_pickers().back();
    EXPECT_EQ(fs::path(picker.dir), FolderPath(c.folder));
    EXPECT_EQ(picker.name, c.name);
    EXPECT_FALSE(fs::exists(lesson));
    EXPECT_FALSE(fs::exists(FolderPath(FOLDER_LESSONS) / "circuit.cct"));
  }
  t_.ws.lesson.lessonBuilding = 0;
  LessonStepsRelease(&t_.ws);
}

TEST_F(CircuitCommands, AFailedSaveSaysSoAndKeepsTheWorkspaceUnnamed) {
  t_.Add("ANDGATE", 1, 2);
  // The folder does not exist, so the write fails; the workspace must stay unnamed so a later Save
  // asks again.
  xvt_test_push_file_answer(FL_OK, (folder_.path() / "missing-folder" / "x.cct").string());
  EXPECT_FALSE(SaveCircuit(win_, 0));
  EXPECT_FALSE(t_.ws.named);
  EXPECT_NE(xvt_test_last_message(XVT_MSG_ERROR).find("could not be saved"), std::string::npos);
  // FL_BAD stands for an unusable answer from the dialog and gives its own message, separate from
  // the message for a failed write.
  xvt_test_push_file_answer(FL_BAD);
  EXPECT_FALSE(SaveCircuit(win_, 1));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_MESSAGE), "Bad file - not saved.");
}

// A failed save says why, and speaks of a file on disk only when there was one.
TEST_F(CircuitCommands, AFailedSaveSaysWhyAndWhetherAFileWasThere) {
  t_.Add("ANDGATE", 1, 2);
  // Under a plain file no folder can be made, not even by root.
  std::ofstream(folder_.path() / "plain") << "x";
  const std::string none = (folder_.path() / "plain" / "x.cct").string();
  xvt_test_push_file_answer(FL_OK, none);
  EXPECT_FALSE(SaveCircuit(win_, 1));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR),
            "File '" + none + "' could not be saved (Not a directory); no file was written.");
  // A folder in the file's place: it stays as it was.
  const fs::path taken = folder_.path() / "taken.cct";
  // A directory already has the file's name; the message must say the thing on disk was left as it
  // was, and the directory must still exist afterwards.
  fs::create_directory(taken);
  xvt_test_push_file_answer(FL_OK, taken.string());
  EXPECT_FALSE(SaveCircuit(win_, 1));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR),
            "File '" + taken.string() + "' could not be saved (Is a directory); the file on disk was left as it was.");
  EXPECT_TRUE(fs::is_directory(taken));
}

TEST_F(CircuitCommands, LoadDialog) {
  TestWorkspace src;
  src.Add("ANDGATE", 1, 2);
  ASSERT_TRUE(WriteCircuitFile(Circuits("in.cct").c_str(), &src.ws));
  // Cancel and a bad answer both load nothing; only the bad answer shows an error message.
  xvt_test_push_file_answer(FL_CANCEL);
  EXPECT_FALSE(LoadCircuitDialog(win_, &t_.ws.parts, &t_.ws.partCount, &t_.ws.capacity, 0, nullptr));
  xvt_test_push_file_answer(FL_BAD);
  EXPECT_FALSE(LoadCircuitDialog(win_, &t_.ws.parts, &t_.ws.partCount, &t_.ws.capacity, 0, nullptr));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Bad file - not loaded.");
  xvt_test_push_file_answer(FL_OK, Circuits("in.cct"));
  ASSERT_TRUE(LoadCircuitDialog(win_, &t_.ws.parts, &t_.ws.partCount, &t_.ws.capacity, 0, nullptr));
  EXPECT_EQ(xvt_test_pickers().back().prompt, "Load a circuit.");
  EXPECT_EQ(t_.ws.partCount, 1);
  EXPECT_TRUE(t_.ws.named);
  EXPECT_STREQ(t_.ws.fileSpec.name, "in.cct");
}

// A circuit the program opens itself (one the circuit search found in the
// Circuits folder or in a sub-folder of the start-up folder, one a package
// unpacked) is read beneath the folder it was given: a link planted there,
// on the file or on a folder, is told as a missing file. The same file
// chosen in the file dialog is the user's choice and is read.
TEST_F(CircuitCommands, LoadCommandDoesNotFollowLinksPlantedInItsFolder) {
  const fs::path outside = folder_.path() / "outside";
  const fs::path real = folder_.path() / "Real";
  fs::create_directories(outside);
  fs::create_directories(real);
  TestWorkspace src;
  src.Add("ANDGATE", 1, 2);
  ASSERT_TRUE(WriteCircuitFile((outside / "away.cct").c_str(), &src.ws));
  ASSERT_TRUE(WriteCircuitFile(Circuits("own.cct").c_str(), &src.ws));
  ASSERT_TRUE(WriteCircuitFile((real / "here.cct").c_str(), &src.ws));
  // Three links are planted: one on a file in Circuits, one on a folder in Circuits, and one on a
  // file in Real; all of them point into outside.
  fs::create_symlink(outside / "away.cct", Circuits("planted.cct"));
  fs::create_directory_symlink(outside, Circuits("Linked"));
  fs::create_symlink(outside / "away.cct", real / "linked.cct");
  const fs::path circuits = FolderPath(FOLDER_CIRCUITS);
  const struct {
    const fs::path& folder;
    const char* name;
    bool loads;
  } cases[] = {{circuits, "own.cct", true},          {circuits, "planted.cct", false},
               {circuits, "Linked/away.cct", false}, {real, "here.cct", true},
               {real, "linked.cct", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The workspace's folder is the folder the command reads beneath, so each case sets it before
    // the call.
    std::snprintf(t_.ws.fileSpec.dir.path, sizeof t_.ws.fileSpec.dir.path, "%s", c.folder.c_str());
    xvt_test_clear_messages();
    EXPECT_EQ(LoadCircuitCommand(win_, &t_.ws.parts, &t_.ws.partCount, &t_.ws.capacity, 1, c.name, nullptr),
              c.loads);
    EXPECT_EQ(t_.ws.partCount, c.loads ? 1 : 0);
    // A refused link shows the same message as a file that is missing, naming the folder joined
    // with the name.
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), c.loads ? "" : "Can't open file " + (c.folder / c.name).string());
    // The loaded parts are freed and the count reset, so every case starts with an empty
    // workspace.
    for (int i = 0; i < t_.ws.partCount; ++i) FreePartResources(t_.ws.parts, i);
    t_.ws.partCount = 0;
  }
  // The same planted link, chosen in the file dialog, counts as the user's choice and is followed.
  xvt_test_push_file_answer(FL_OK, Circuits("planted.cct"));
  EXPECT_TRUE(LoadCircuitDialog(win_, &t_.ws.parts, &t_.ws.partCount, &t_.ws.capacity, 0, nullptr));
  EXPECT_EQ(t_.ws.partCount, 1);
}

TEST_F(CircuitCommands, DeleteDialogChecksTheName) {
  circuit_test::WriteAll(Circuits("keep.CCT"), "x");
  circuit_test::WriteAll(Circuits("noext"), "x");
  circuit_test::WriteAll(Circuits("gone.cct"), "x");
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"keep.CCT", "Bad file extension - not deleted."},
      {"noext", "Bad file name - not deleted."},
  };
  // A name with an upper-case extension or with no extension is refused with its own message, and
  // the file stays on disk.
  for (const Case& c : cases) {
    xvt_test_push_file_answer(FL_OK, Circuits(c.file));
    DeleteCircuitDialog();
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), c.message);
    EXPECT_TRUE(fs::exists(Circuits(c.file)));
  }
  xvt_test_push_file_answer(FL_OK, Circuits("gone.cct"));
  // The confirmation question is answered with its Delete button, so only a well-named file that
  // the user confirms is removed.
  xvt_test_push_ask_button("Delete");
  DeleteCircuitDialog();
  EXPECT_FALSE(fs::exists(Circuits("gone.cct")));
}

}  // namespace
