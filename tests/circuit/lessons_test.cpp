// Lessons: the shipped lessons read back in playback form, the Lessons menu
// lists the folder, and the check of a step passes the right parts and
// explains the wrong ones according to the step's user action.
#include "circuit/lessons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/circuit_reader.h"
#include "circuit/folders.h"
#include "circuit/lesson_check.h"
#include "circuit_fixture.h"
#include "lesson_data.h"
#include "support/part_symbols.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;
using circuit_test::TestWorkspace;

namespace {

class Lessons : public ::testing::Test {
 protected:
  // Runs in this order: the test toolkit starts, settings load, then InitDirectories sets up the
  // program's folders. A failed InitDirectories stops the test before any FolderPath is used.
  void SetUp() override {
    xvt_test_start();
    SettingsLoad();
    ASSERT_TRUE(InitDirectories());
  }
  // Gives each test its own directory. The links test builds its outside folder beneath it.
  vxtest::FreshFolder folder_;
};

// Writes the shipped lessons; with VX_LESSONS_OUT set, into that folder.
TEST_F(Lessons, ShippedLessonsReadBackInPlaybackForm) {
  const fs::path lessons = FolderPath(FOLDER_LESSONS);
  const fs::path circuits = FolderPath(FOLDER_CIRCUITS);
  // Only the Circuits folder is created here. WriteLessons gets the Lessons path directly, and the
  // ASSERTs stop the test if either writer reports failure.
  fs::create_directories(circuits);
  ASSERT_TRUE(lesson_data::WriteLessonCircuits(circuits));
  ASSERT_TRUE(lesson_data::WriteLessons(lessons));
  // getenv returns null when VX_LESSONS_OUT is unset, and then only the test folders are written.
  // When it is set, the same files also go to that folder and to a Circuits folder next to it. For
  // example, an out of /x/Lessons puts the circuits in /x/Circuits.
  if (const char* out = std::getenv("VX_LESSONS_OUT")) {
    // The lessons' integrated circuits go to the Circuits folder beside it.
    const fs::path shippedCircuits = fs::path(out).parent_path() / "Circuits";
    fs::create_directories(out);
    fs::create_directories(shippedCircuits);
    ASSERT_TRUE(lesson_data::WriteLessonCircuits(shippedCircuits));
    ASSERT_TRUE(lesson_data::WriteLessons(out));
  }
  // The generated integrated circuit must match, byte for byte, the copy kept in the source tree
  // under data/Circuits.
  EXPECT_EQ(circuit_test::ReadAll(circuits / lesson_data::kSquareIc),
            circuit_test::ReadAll(vxtest::SourceDir() / "data" / "Circuits" / lesson_data::kSquareIc))
      << "data/Circuits is out of date: run scripts/make_lessons";
  // For each lesson spec, the written file is compared with its data/Lessons copy. It is then read
  // into a fresh workspace and checked step by step.
  for (const auto& spec : lesson_data::Lessons()) {
    SCOPED_TRACE(spec.file);
    EXPECT_EQ(circuit_test::ReadAll(lessons / spec.file),
              circuit_test::ReadAll(vxtest::SourceDir() / "data" / "Lessons" / spec.file))
        << "data/Lessons is out of date: run scripts/make_lessons";
    TestWorkspace t;
    // ASSERT ends the test if the file fails to read, so the step checks below never run on an
    // empty lesson.
    ASSERT_TRUE(OpenCircuitFile((lessons / spec.file).string().c_str(), &t.ws.parts, &t.ws.partCount,
                                &t.ws.capacity, &t.ws, 0, 0, nullptr, 0, 0));
    // This is an ASSERT and not an EXPECT because the loop below indexes steps[k] for every spec
    // step. A short step list would read past the steps that were read.
    ASSERT_EQ(t.ws.lesson.stepCount, static_cast<int>(spec.steps.size()));
    EXPECT_EQ(t.ws.lesson.referenceCount, static_cast<int>(spec.parts.size()));
    EXPECT_EQ(t.ws.partCount, 0);  // nothing comes before the first step
    // Running total of the parts placed by earlier spec steps. Each step's partMark must equal it.
    // For spec parts 2, 1, 0, the marks are 0, 2, 3.
    int before = 0;
    for (size_t k = 0; k < spec.steps.size(); ++k) {
      const LessonStep& s = t.ws.lesson.steps[k];
      EXPECT_EQ(s.partMark, before) << k;
      // A document keeps no user action for the last step: it is never checked.
      if (k + 1 < spec.steps.size()) {
        // Any stored action other than R or N is compared as O. The last step is skipped by the
        // guard above.
        EXPECT_EQ(s.action == 'R' ? 'R' : (s.action == 'N' ? 'N' : 'O'), spec.steps[k].action) << k;
      }
      EXPECT_STREQ(s.instruction, spec.steps[k].instruction);
      // Playback form: the command runs when leaving the step.
      const int leaving = k + 1 < spec.steps.size() ? spec.steps[k + 1].command : 0;
      EXPECT_EQ(s.command, leaving) << k;
      before += spec.steps[k].parts;
    }
  }
}

TEST_F(Lessons, MenuListsFoldersThenLessonsAndFindsTheirFiles) {
  const fs::path lessons = FolderPath(FOLDER_LESSONS);
  // The lessons are written twice, at the top of the Lessons folder and again in its More
  // subfolder, so the menu has one folder and one copy of each lesson at the top level.
  ASSERT_TRUE(lesson_data::WriteLessons(lessons));
  fs::create_directories(lessons / "More");
  ASSERT_TRUE(lesson_data::WriteLessons(lessons / "More"));
  // Menu resource 9811 has a File popup and an empty Lessons popup, 5330, for LessonsMenu to fill.
  XVT_RES_MENU(9811, Popup(1, "~File"), Item(2, "Open"), PopupEnd(), Popup(5330, "~Lessons"), PopupEnd());
  RCT r{40, 40, 340, 440};
  WINDOW win = xvt_win_create(W_DOC, &r, "L", 9811, NULL_WIN, 0x8F, EM_ALL,
                              [](WINDOW, EVENT*) -> int32_t { return 0; }, nullptr);
  LessonsMenu(win);
  const MENU_TREE tree = xvt_menu_get_tree(win);
  const MENU_ITEM* menu = XvtMenuFind(tree, 5330);
  ASSERT_NE(menu, nullptr);
  // The folder first, then the lessons by name, each in the folder again.
  std::vector<std::string> names;
  // The expected menu texts are the lesson file names without extension, sorted.
  for (const auto& spec : lesson_data::Lessons()) names.push_back(fs::path(spec.file).stem().string());
  std::sort(names.begin(), names.end());
  // One child for the More folder plus one for each top-level lesson. The folder's own children
  // hold the second copy of every lesson.
  ASSERT_EQ(menu->child.size(), names.size() + 1);
  EXPECT_EQ(menu->child[0].text, "More");
  EXPECT_EQ(menu->child[0].child.size(), names.size());
  for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(menu->child[k + 1].text, names[k]) << k;
  const auto& list = LessonFileList();
  // The file list holds both copies, so it has twice as many entries as there are names. Its first
  // entry is the More copy of the first name, with a backslash separator and the .cct extension.
  ASSERT_EQ(list.size(), 2 * names.size());
  EXPECT_EQ(list[0].path, "More\\" + names[0] + ".cct");
  // OpenLesson turns an entry's menu command into the full path under the Lessons folder. For
  // command 12 the test expects an empty string.
  EXPECT_EQ(OpenLesson(list[0].command), (lessons / "More" / (names[0] + ".cct")).string());
  EXPECT_EQ(OpenLesson(12), "");
  xvt_vobj_destroy(win);
}

// The lessons of the menu are read beneath the Lessons folder: a link
// planted there, on a lesson or on a folder, is left out of the menu, and
// read as a lesson it leads to no file outside and is told as a missing file.
TEST_F(Lessons, LinksPlantedInTheLessonsFolderAreNotFollowed) {
  const fs::path lessons = FolderPath(FOLDER_LESSONS);
  const fs::path outside = folder_.path() / "outside";
  fs::create_directories(outside);
  ASSERT_TRUE(lesson_data::WriteLessons(lessons));
  ASSERT_TRUE(lesson_data::WriteLessons(outside));
  const std::string own = lesson_data::Lessons()[0].file;
  // One file link and one directory link are planted inside the Lessons folder. Both point at
  // copies in the outside folder.
  fs::create_symlink(outside / own, lessons / "Planted.cct");
  fs::create_directory_symlink(outside, lessons / "Linked");
  XVT_RES_MENU(9812, Popup(5330, "~Lessons"), PopupEnd());
  RCT r{40, 40, 340, 440};
  TestWorkspace t;
  WINDOW win = xvt_win_create(W_DOC, &r, "L", 9812, NULL_WIN, 0x8F, EM_ALL,
                              [](WINDOW, EVENT*) -> int32_t { return 0; }, &t.ws);
  t.ws.window = win;
  LessonsMenu(win);
  const MENU_TREE tree = xvt_menu_get_tree(win);
  const MENU_ITEM* menu = XvtMenuFind(tree, 5330);
  ASSERT_NE(menu, nullptr);
  // Only the real lessons appear. The Linked folder adds no submenu, so no child has children of
  // its own.
  EXPECT_EQ(menu->child.size(), lesson_data::Lessons().size());
  for (const MENU_ITEM& item : menu->child) EXPECT_TRUE(item.child.empty()) << item.text;
  std::vector<std::string> listed;
  for (const LessonEntry& e : LessonFileList()) listed.push_back(e.path);
  EXPECT_NE(std::find(listed.begin(), listed.end(), own), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "Planted.cct"), listed.end());
  // There are three cases: the real lesson, the file link, and the same lesson reached through the
  // linked folder. The last two count as planted.
  const fs::path cases[] = {lessons / own, lessons / "Planted.cct", lessons / "Linked" / own};
  for (const fs::path& path : cases) {
    SCOPED_TRACE(path);
    const bool planted = path != lessons / own;
    xvt_test_clear_messages();
    // LoadLessonFile succeeds only for the real lesson. For a planted path it fails, reports
    // "Can't open file" with that path, and leaves no steps.
    EXPECT_EQ(LoadLessonFile(win, path.c_str()), !planted);
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), planted ? "Can't open file " + path.string() : "");
    EXPECT_EQ(t.ws.lesson.stepCount > 0, !planted);
    // Both the steps and the reference are released after every case, so each load starts from an
    // empty lesson.
    LessonStepsRelease(&t.ws);
    LessonReferenceRelease(&t.ws);
  }
  xvt_vobj_destroy(win);
}

// A lesson of two steps in playback form: step 1 asks for a Constant and a
// wire, step 2 for nothing.
struct CheckFixture {
  TestWorkspace t;
  // The reference is a Constant at 100,100 and a two-point wire from x 125 to 275 at y 100. Both
  // steps get the given action, with partMark 0 and 2, and the lesson is left at its second step,
  // index 1.
  explicit CheckFixture(char action) {
    TestWorkspace ref;
    ref.Add("CONSTANT", 100, 100, "o");
    Part& w = ref.Add("WIRE2", 125, 100, "io");
    w.pointCount = 2;
    w.x[1] = 275;
    w.y[1] = 100;
    LessonReferenceSet(&t.ws, ref.ws.parts, ref.ws.partCount);
    for (int k = 0; k < 2; ++k) {
      LessonStep* s = LessonStepAppend(&t.ws);
      s->partMark = k == 0 ? 0 : 2;
      s->action = action;
    }
    t.ws.lesson.currentStep = 1;
  }
  // Adds a wire whose two pins are 10-unit squares on the row y 95 to 105, centred on x0 and x1.
  // For x0 = 275 the first pin spans x 270 to 280. Only the pin rectangles mark the ends, so x0 >
  // x1 gives a wire drawn backward.
  Part& PlaceWire(int x0, int x1) {
    Part& w = t.Add("WIRE2", x0, 100, "io");
    w.pinRect[0] = RCT{95, static_cast<short>(x0 - 5), 105, static_cast<short>(x0 + 5)};
    w.pinRect[1] = RCT{95, static_cast<short>(x1 - 5), 105, static_cast<short>(x1 + 5)};
    return w;
  }
};

TEST_F(Lessons, CheckPassesTheRightPartsAndReversesABackwardWire) {
  CheckFixture f('R');
  // The Constant is placed at 90,90 and not at the reference's 100,100, and the check still
  // passes.
  f.t.Add("CONSTANT", 90, 90, "o");
  f.PlaceWire(275, 125);  // drawn from the end to the start
  xvt_test_clear_messages();
  EXPECT_TRUE(CheckLessonStep(&f.t.ws));
  const Part& ref = f.t.ws.lesson.referenceParts[1];
  // The backward wire passes, and the reference wire is reversed to match it: x[0] becomes 275 and
  // x[1] becomes 125.
  EXPECT_EQ(ref.x[0], 275);
  EXPECT_EQ(ref.x[1], 125);
  // No dialog was scripted, and none is left waiting.
  EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
}

TEST_F(Lessons, CheckExplainsMismatchesByTheStepsAction) {
  const struct {
    const char* what;
    char action;
    int placeConstants;
    bool wire;
    bool letProgram;  // answer of the two-button window
    bool result;
    const char* message;
  } cases[] = {
      {"nothing placed, required", 'R', 0, false, false, false, "You have not placed the parts as instructed."},
      {"nothing placed, optional, let it", 'O', 0, false, true, true,
       "You have not placed the parts as instructed. You can do it yourself or let Vorlanix do it."},
      {"missing wire, required", 'R', 1, false, false, false,
       "You have not placed the requested parts. You must try again."},
      {"missing wire, none", 'N', 1, false, false, true, ""},
      {"one extra", 'R', 2, true, false, false, "You placed an extra part. You must delete it."},
      {"two extra, optional, refuse", 'O', 3, true, false, false,
       "You placed 2 extra parts. You can delete them yourself or let Vorlanix delete them."},
  };
  // Each case builds a fresh fixture, places the given number of Constants and perhaps the wire,
  // then checks the step. For example, "two extra" places 3 Constants and the wire against a
  // reference of 2 parts, so there are 2 extra.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CheckFixture f(c.action);
    for (int k = 0; k < c.placeConstants; ++k) f.t.Add("CONSTANT", 90, 90 + k, "o");
    if (c.wire) f.PlaceWire(125, 275);
    const size_t shown = xvt_test_dialogs().size();
    // A dialog script is queued only when a message is expected. letProgram presses button 2 and
    // otherwise button 1. With action N and a missing wire, the check passes with no window at
    // all.
    if (*c.message) xvt_test_script_next_dialog(XvtDlgScript().Press(c.letProgram ? 2 : 1));
    EXPECT_EQ(CheckLessonStep(&f.t.ws), c.result);
    if (*c.message) {
      ASSERT_EQ(xvt_test_dialogs().size(), shown + 1);
      // Control 3 of the message window holds its text.
      const XvtCtlSnapshot* text = xvt_test_dialogs().back().Find(3);
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->text, c.message);
    } else {
      EXPECT_EQ(xvt_test_dialogs().size(), shown);
    }
  }
}

// The message windows show the whole message, however long (up to the 300
// characters a message holds): the text breaks between words and the window
// grows, its buttons below the text and inside the window.
TEST_F(Lessons, MessagesShowTheirWholeText) {
  std::string words;
  while (words.size() < 290) words += "Vorlanix ";
  const struct {
    const char* what;
    std::string message;
    bool two;
  } cases[] = {
      {"short, one button", "You placed an extra part. You must delete it.", false},
      {"two buttons", "You have not placed a Digital Meter as instructed. You can do it yourself or let Vorlanix do it.",
       true},
      {"300 characters of words", words, true},
      {"300 characters of words, one button", words, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Button 1 is scripted for every case. The snapshot below is the window just shown.
    xvt_test_script_next_dialog(XvtDlgScript().Press(1));
    if (c.two)
      LessonAskTwo(c.message.c_str(), "I'll do it.", "Let Vorlanix do it.");
    else
      LessonTellOne(c.message.c_str(), "I'll do it.");
    const XvtDlgSnapshot& d = xvt_test_dialogs().back();
    const XvtCtlSnapshot* text = d.Find(3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, c.message);
    // The text control must show the whole message, be 340 wide and at least 70 tall. Each button
    // must sit below the text and inside the window's client area.
    EXPECT_TRUE(text->textFits);
    EXPECT_GE(text->rect.bottom - text->rect.top, 70);
    EXPECT_EQ(text->rect.right - text->rect.left, 340);
    for (int id : {1, 2}) {
      const XvtCtlSnapshot* b = d.Find(id);
      // Button 2 is checked only for the two-button window.
      if (id == 2 && !c.two) continue;
      ASSERT_NE(b, nullptr) << id;
      EXPECT_GE(b->rect.top, text->rect.bottom) << id;
      EXPECT_LE(b->rect.bottom, d.client.bottom) << id;
    }
  }
}

TEST_F(Lessons, DescriptionOfTheExpectedPart) {
  int article = -1;
  // For this type the whole description, with its leading space, and an article flag of 0 are
  // expected.
  EXPECT_EQ(LessonPartDescription(47, 0, &article), " Integrated Circuit named: INTEGCKT");
  EXPECT_EQ(article, 0);
  const std::string input = LessonPartDescription(PartTypeFromSymbol("INPUT"), 0, &article);
  // For the INPUT type the flag must be 1 exactly when the description starts with one of A, E, I,
  // O, U or X.
  EXPECT_EQ(article, std::strchr("AEIOUX", input[0]) ? 1 : 0);
}

}  // namespace
