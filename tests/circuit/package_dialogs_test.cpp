// The package windows on a real workspace window: the import choice (which
// buttons it offers, what each of them, Escape, Enter and the close box
// answer) and Import Package around it; the requirements window (its list,
// the buttons it disables when nothing is required, the unsaved-circuit
// notes, Save Package of a saved circuit, and every way of closing it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/folders.h"
#include "circuit/packages.h"
#include "circuit_fixture.h"
#include "core/app_window_fixture.h"
#include "core/workspace_window.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;
using circuit_test::ReadAll;
using circuit_test::WriteAll;

namespace {

// Menu commands sent to the workspace window. Export opens the requirements window.
constexpr int kImportCommand = 115, kExportCommand = 116, kSaveAsCommand = 114;
// Part type given to AddRecord for a Play Sound part.
constexpr int kPlaySound = 67;
// Requirements window.
constexpr int kList = 10, kDone = 1, kCopy = 2, kCopyIntoFolders = 3, kSaveList = 7, kSavePackage = 8;
// Import choice window.
constexpr int kChoiceList = 66;

// Names one way of ending a window and the function that scripts it.
struct Ending {
  const char* how;
  void (*end)(XvtDlgScript&);
};

class PackageDialogs : public vxtest::AppWindowTest {
 protected:
  const XvtDlgSnapshot& Last() { return xvt_test_dialogs().back(); }
  std::string Title(WINDOW w) {
    // A 257-character buffer, so a longer title is cut to fit.
    char text[257] = "";
    xvt_vobj_get_title(w, text, sizeof text);
    return text;
  }
  // A Play Sound part naming a sound file of the Sounds folder.
  void AddSound(const char* name, const std::string& bytes) {
    // Writes the bytes into the Sounds folder, then adds a part at 100,100 that names the file.
    // snprintf cuts the name to the size of the part's name field.
    WriteAll(FolderPath(FOLDER_SOUNDS) / name, bytes);
    const int i = AddRecord(kPlaySound, 100, 100);
    std::snprintf(P(i).name, sizeof P(i).name, "%s", name);
  }
  // Export Package with the script for the requirements window.
  const XvtDlgSnapshot& Requirements(XvtDlgScript script) {
    // The script is queued before the command, so it is waiting when the window opens. The checks
    // confirm that it was used up and that the last window shown was the requirements window.
    xvt_test_script_dialog(REQUIREMENTS_RESOURCE, std::move(script));
    xvt_test_send_command(win, kExportCommand);
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
    EXPECT_EQ(Last().rid, REQUIREMENTS_RESOURCE);
    return Last();
  }
  // Saves the window's circuit into the Circuits folder.
  fs::path SaveCircuitAs(const char* name) {
    const fs::path path = FolderPath(FOLDER_CIRCUITS) / name;
    // The file answer is queued first. Save As takes it from the picker and writes the circuit to
    // that path.
    xvt_test_push_file_answer(FL_OK, path.string());
    xvt_test_send_command(win, kSaveAsCommand);
    EXPECT_TRUE(fs::exists(path));
    return path;
  }
  // A package in the start-up folder holding main.cct and one sound.
  fs::path MakePackage() {
    // The requirements are collected from the window's parts after saving. WritePackageFile must
    // report 2 entries: the circuit and the sound.
    AddSound("beep.wav", "RIFF....WAVE");
    const fs::path circuit = SaveCircuitAs("main.cct");
    RequirementLists lists;
    CollectRequirements(&lists, ws->parts, ws->partCount);
    const fs::path pkg = folder_.path() / "main.pkg";
    int total = 0;
    EXPECT_EQ(WritePackageFile(pkg, circuit, "main.cct", lists, &total), 2);
    return pkg;
  }
  // Import Package of pkg with the script for the choice window; the
  // windows it opened.
  std::vector<WINDOW> Import(const fs::path& pkg, XvtDlgScript choice) {
    // The window list is recorded before the import. The choice script and the file answer are
    // queued, and the messages are cleared so the last note belongs to this import. Windows that
    // were not there before count as opened.
    const auto before = WindowListSnapshot();
    xvt_test_script_dialog(IMPORT_CHOICE_RESOURCE, std::move(choice));
    xvt_test_push_file_answer(FL_OK, pkg.string());
    xvt_test_clear_messages();
    xvt_test_send_command(win, kImportCommand);
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
    std::vector<WINDOW> opened;
    for (WINDOW w : WindowListSnapshot())
      if (std::find(before.begin(), before.end(), w) == before.end()) opened.push_back(w);
    return opened;
  }
};

TEST_F(PackageDialogs, ImportChoiceAnswers) {
  // A case gives whether some files exist, how the window ends, the return expected, and how many
  // presses the window refused.
  struct Case {
    bool someExist;
    const char* how;
    void (*script)(XvtDlgScript&);
    int result;
    int refused;
  };
  const std::vector<Case> cases = {
      {true, "Import All", [](XvtDlgScript& s) { s.Press(IMPORT_ALL); }, IMPORT_ALL, 0},
      {true, "ask", [](XvtDlgScript& s) { s.Press(IMPORT_ASK); }, IMPORT_ASK, 0},
      {true, "skip", [](XvtDlgScript& s) { s.Press(IMPORT_SKIP_EXISTING); }, IMPORT_SKIP_EXISTING, 0},
      {true, "Cancel", [](XvtDlgScript& s) { s.Press(IMPORT_CANCEL); }, IMPORT_CANCEL, 0},
      {true, "Escape", [](XvtDlgScript& s) { s.Key(K_ESC); }, IMPORT_CANCEL, 0},
      {true, "close box", [](XvtDlgScript& s) { s.Close(); }, IMPORT_CANCEL, 0},
      // Enter picks no way of importing; the window then closes as Cancel.
      {true, "Enter", [](XvtDlgScript& s) { s.Key(K_ENTER); }, IMPORT_CANCEL, 0},
      {false, "Import All", [](XvtDlgScript& s) { s.Press(IMPORT_ALL); }, IMPORT_ALL, 0},
      {false, "ask, disabled", [](XvtDlgScript& s) { s.Press(IMPORT_ASK); }, IMPORT_CANCEL, 1},
      {false, "skip, disabled", [](XvtDlgScript& s) { s.Press(IMPORT_SKIP_EXISTING); }, IMPORT_CANCEL, 1},
  };
  const std::vector<std::string> lines = {"OVERWRITE? main.cct", "UNIQUE FILE   beep.wav"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.someExist ? " (files exist)" : " (all new)"));
    XvtDlgScript script;
    c.script(script);
    xvt_test_script_dialog(IMPORT_CHOICE_RESOURCE, script);
    EXPECT_EQ(ImportChoiceDialog(lines, c.someExist), c.result);
    const XvtDlgSnapshot& d = Last();
    EXPECT_EQ(d.title, "Files to be Imported");
    EXPECT_EQ(d.refused_steps, c.refused);
    ASSERT_NE(d.Find(kChoiceList), nullptr);
    // The given lines appear unchanged in the choice list.
    EXPECT_EQ(d.Find(kChoiceList)->items, lines);
    // All and Cancel are always enabled. Ask and Skip are enabled only when someExist is true.
    EXPECT_TRUE(d.Find(IMPORT_ALL)->enabled);
    EXPECT_TRUE(d.Find(IMPORT_CANCEL)->enabled);
    EXPECT_EQ(d.Find(IMPORT_ASK)->enabled, c.someExist);
    EXPECT_EQ(d.Find(IMPORT_SKIP_EXISTING)->enabled, c.someExist);
  }
}

TEST_F(PackageDialogs, ImportAllOfNewFilesWritesThemAndOpensTheCircuit) {
  const fs::path pkg = MakePackage();
  const fs::path circuit = FolderPath(FOLDER_CIRCUITS) / "main.cct";
  const fs::path sound = FolderPath(FOLDER_SOUNDS) / "beep.wav";
  const std::string circuitText = ReadAll(circuit);
  // Both files are removed so each shows as a new file. The import must write them back with their
  // old contents.
  fs::remove(circuit);
  fs::remove(sound);
  const std::vector<WINDOW> opened = Import(pkg, XvtDlgScript().Press(IMPORT_ALL));
  EXPECT_EQ(Last().Find(kChoiceList)->items,
            (std::vector<std::string>{"UNIQUE FILE   main.cct", "UNIQUE FILE   beep.wav"}));
  EXPECT_FALSE(Last().Find(IMPORT_ASK)->enabled);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "Successfully loaded 2 files.");
  EXPECT_EQ(ReadAll(circuit), circuitText);
  EXPECT_EQ(ReadAll(sound), "RIFF....WAVE");
  ASSERT_EQ(opened.size(), 1u);
  const Workspace* opens = WorkspaceOfWindow(opened[0]);
  ASSERT_NE(opens, nullptr);
  // One window opens for the imported circuit. Its single part is the Play Sound part.
  EXPECT_EQ(opens->partCount, 1);
}

TEST_F(PackageDialogs, CancelledOrSkippingImportsWriteNothing) {
  const fs::path pkg = MakePackage();
  const fs::path sound = FolderPath(FOLDER_SOUNDS) / "beep.wav";
  // Every file exists: both careful choices are offered.
  WriteAll(sound, "mine");
  const std::vector<Ending> cancels = {{"Cancel", [](XvtDlgScript& s) { s.Press(IMPORT_CANCEL); }},
                                       {"Escape", [](XvtDlgScript& s) { s.Key(K_ESC); }},
                                       {"close box", [](XvtDlgScript& s) { s.Close(); }}};
  for (const Ending& c : cancels) {
    SCOPED_TRACE(c.how);
    XvtDlgScript script;
    c.end(script);
    // Each way of cancelling opens no window, posts no note and leaves the sound unchanged.
    EXPECT_TRUE(Import(pkg, script).empty());
    EXPECT_EQ(Last().Find(kChoiceList)->items,
              (std::vector<std::string>{"OVERWRITE? main.cct", "OVERWRITE? beep.wav"}));
    EXPECT_TRUE(Last().Find(IMPORT_ASK)->enabled);
    EXPECT_TRUE(Last().Find(IMPORT_SKIP_EXISTING)->enabled);
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "");
    EXPECT_EQ(ReadAll(sound), "mine");
  }
  // Without overwriting: nothing written, the circuit still opens.
  const std::vector<WINDOW> opened = Import(pkg, XvtDlgScript().Press(IMPORT_SKIP_EXISTING));
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "Successfully loaded 0 files.");
  EXPECT_EQ(ReadAll(sound), "mine");
  EXPECT_EQ(opened.size(), 1u);
}

// The lists take the width the buttons give both windows, with even margins.
TEST_F(PackageDialogs, ListsFillTheirWindows) {
  // The list's left margin must be positive and equal to its right margin. The ASSERT leaves only
  // the lambda.
  auto fills = [](const XvtDlgSnapshot& d, int list) {
    const XvtCtlSnapshot* c = d.Find(list);
    ASSERT_NE(c, nullptr);
    const int margin = c->rect.left - d.client.left;
    EXPECT_GT(margin, 0);
    EXPECT_EQ(d.client.right - c->rect.right, margin) << d.title;
  };
  fills(Requirements(XvtDlgScript().Press(kDone)), kList);
  xvt_test_script_dialog(IMPORT_CHOICE_RESOURCE, XvtDlgScript().Press(IMPORT_CANCEL));
  ImportChoiceDialog({"UNIQUE FILE   main.cct"}, false);
  fills(Last(), kChoiceList);
}

TEST_F(PackageDialogs, CancelledPickerShowsNoChoice) {
  const size_t before = xvt_test_dialogs().size();
  // A cancelled file picker ends the import before the choice window, so no dialog is recorded.
  xvt_test_push_file_answer(FL_CANCEL);
  xvt_test_send_command(win, kImportCommand);
  EXPECT_EQ(xvt_test_dialogs().size(), before);
  ASSERT_FALSE(xvt_test_pickers().empty());
  EXPECT_EQ(xvt_test_pickers().back().prompt, "Load a package.");
  EXPECT_EQ(xvt_test_pickers().back().type, "pkg");
}

TEST_F(PackageDialogs, NothingRequiredDisablesTheFileButtons) {
  const std::string title = Title(win);
  // The window has no parts, so its list holds only the title, a blank line and the note. Copy and
  // Save List are disabled, their presses are the 2 refused steps, Done closes the window, and no
  // picker opens.
  const XvtDlgSnapshot& d = Requirements(XvtDlgScript().Press(kCopy).Press(kSaveList).Press(kDone));
  EXPECT_EQ(d.title, "Circuit Requirements List");
  EXPECT_EQ(d.Find(kList)->items,
            (std::vector<std::string>{title + " - Requirements", "", "No other files are required."}));
  for (int id : {kCopy, kCopyIntoFolders, kSaveList}) EXPECT_FALSE(d.Find(id)->enabled) << id;
  for (int id : {kDone, kSavePackage}) EXPECT_TRUE(d.Find(id)->enabled) << id;
  EXPECT_EQ(d.refused_steps, 2);
  EXPECT_FALSE(d.auto_closed);
  EXPECT_TRUE(xvt_test_pickers().empty());
}

TEST_F(PackageDialogs, EveryWayOfClosingEndsTheRequirementsWindow) {
  const std::vector<Ending> cases = {{"Done", [](XvtDlgScript& s) { s.Press(kDone); }},
                                     {"Enter", [](XvtDlgScript& s) { s.Key(K_ENTER); }},
                                     {"Escape", [](XvtDlgScript& s) { s.Key(K_ESC); }},
                                     {"close box", [](XvtDlgScript& s) { s.Close(); }}};
  // One sound is added so the file buttons are enabled. Each ending must close the window without
  // refusal or auto-close and leave the parts unchanged.
  AddSound("beep.wav", "RIFF");
  for (const Ending& c : cases) {
    SCOPED_TRACE(c.how);
    XvtDlgScript script;
    c.end(script);
    const XvtDlgSnapshot& d = Requirements(script);
    EXPECT_FALSE(d.auto_closed);
    EXPECT_EQ(d.refused_steps, 0);
    EXPECT_TRUE(xvt_test_pickers().empty());
    EXPECT_EQ(ws->partCount, 1);
  }
}

TEST_F(PackageDialogs, UnsavedCircuitIsListedButNotCopiedOrPacked) {
  AddSound("beep.wav", "RIFF");
  const std::string title = Title(win);
  const fs::path dest = folder_.path() / "copies";
  fs::create_directories(dest);
  // The first queued answer is the folder for Copy. The second is the file for Save List.
  xvt_test_push_file_answer(FL_OK, dest.string());
  const fs::path list = folder_.path() / "needs.txt";
  xvt_test_push_file_answer(FL_OK, list.string());
  xvt_test_clear_messages();
  const XvtDlgSnapshot& d = Requirements(XvtDlgScript().Press(kCopy).Press(kSaveList).Press(kSavePackage).Press(kDone));
  EXPECT_EQ(d.Find(kList)->items,
            (std::vector<std::string>{title + " - Requirements", "", "---------- 1 Sound Wave(s) ----------",
                                      "beep.wav", "     4 bytes", ""}));
  for (int id : {kCopy, kCopyIntoFolders, kSaveList, kSavePackage}) EXPECT_TRUE(d.Find(id)->enabled) << id;
  EXPECT_EQ(d.refused_steps, 0);

  std::vector<std::string> notes;
  for (const XvtTestMessage& m : xvt_test_messages())
    if (m.kind == XVT_MSG_NOTE) notes.push_back(m.text);
  // One note per press, in press order. The unsaved circuit is skipped by Copy and by Save
  // Package.
  EXPECT_EQ(notes, (std::vector<std::string>{title + " has not been saved and will not be copied.",
                                             "Successfully copied all 1 files required.",
                                             title + " has not been saved and can not be included in the package."}));
  EXPECT_EQ(ReadAll(dest / "beep.wav"), "RIFF");
  // The saved list is the window's lines, each ending in a newline.
  EXPECT_EQ(ReadAll(list), title + " - Requirements\n\n---------- 1 Sound Wave(s) ----------\nbeep.wav\n     4 bytes\n\n");
  // Two pickers only: Save Package asked for no file.
  ASSERT_EQ(xvt_test_pickers().size(), 2u);
  EXPECT_EQ(xvt_test_pickers()[1].prompt, "Save the requirements list.");
}

TEST_F(PackageDialogs, SavedCircuitIsPackedWithItsFiles) {
  AddSound("beep.wav", "RIFF");
  SaveCircuitAs("main.cct");
  const size_t pickersBefore = xvt_test_pickers().size();
  const fs::path pkg = folder_.path() / "out.pkg";
  xvt_test_push_file_answer(FL_OK, pkg.string());
  xvt_test_clear_messages();
  const XvtDlgSnapshot& d = Requirements(XvtDlgScript().Press(kSavePackage).Press(kDone));
  EXPECT_EQ(d.Find(kList)->items.at(0), "main.cct - Requirements");
  ASSERT_EQ(xvt_test_pickers().size(), pickersBefore + 1);
  // The package picker offers the circuit's name without extension and the pkg type.
  EXPECT_EQ(xvt_test_pickers().back().name, "main");
  EXPECT_EQ(xvt_test_pickers().back().type, "pkg");
  EXPECT_EQ(xvt_test_pickers().back().prompt, "Save the package.");
  // The count covers the circuit and the sound.
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE), "Successfully packaged all 2 files.");
  std::vector<PackageEntry> entries;
  std::string error;
  ASSERT_TRUE(ReadPackageIndex(ReadAll(pkg), &entries, &error)) << error;
  ASSERT_EQ(entries.size(), 2u);
  // The index lists the circuit first, then the sound.
  EXPECT_EQ(entries[0].category, PACKAGE_CIRCUIT_CATEGORY);
  EXPECT_EQ(entries[0].name, "main.cct");
  EXPECT_EQ(entries[1].name, "beep.wav");
}

}  // namespace
