/*
 * Exercises copy, cut, paste and duplicate of parts through the toolkit clipboard, which carries
 * parts as tagged text. The fixture builds a source, a gate and an inverter (indices 0, 1, 2) in
 * window a and links them; each test selects parts, runs a command and then inspects the clipboard
 * text or the receiving window's parts. Pasting goes through PasteParts with the window's array,
 * count and capacity, so a test can see both what was added and whether the array grew. Later
 * tests also check how cut, paste and duplicate sit on the undo and redo stacks.
 */
#include "core/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/connectivity.h"
#include "core/parts_array.h"
#include "core/undo.h"
#include "engine_fixture.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

// Reads the clipboard's text entry between an open and a close, copying exactly the size bytes it
// reports; no entry gives an empty string.
std::string ClipboardText() {
  xvt_cb_open(false);
  size_t size = 0;
  const char* text = xvt_cb_get_data(CB_TEXT, nullptr, &size);
  std::string s = text ? std::string(text, size) : std::string();
  xvt_cb_close();
  return s;
}

// Stores text as the clipboard's text entry with its terminating NUL counted in the size, then
// frees the toolkit buffer and closes.
void PutClipboardText(const std::string& text) {
  xvt_cb_open(true);
  char* data = xvt_cb_alloc(text.size() + 1);
  std::memcpy(data, text.c_str(), text.size() + 1);
  xvt_cb_put_data(CB_TEXT, nullptr, text.size() + 1, data);
  xvt_cb_free_data();
  xvt_cb_close();
}

class Clipboard : public ::testing::Test {
 protected:
  // Part classes and the test types must be registered before any part is built; RebuildCircuit
  // then links the three parts so copies carry real links.
  void SetUp() override {
    InitPartClasses();
    RegisterTestTypes();
    Circuit c;
    c.Source(100, 100, 3.0);
    c.Gate(300, 100);
    c.Inverter(500, 400);
    a.Adopt(c);
    RebuildCircuit(a.win);
  }
  // Passing the count and capacity by address lets PasteParts grow the array and report how many
  // parts it added.
  void Paste(TestWindow& w) { PasteParts(w.win, &w.ws.parts, &w.ws.partCount, &w.ws.capacity); }

  TestWindow a;
};

TEST_F(Clipboard, PartsCopiedInOneWindowPasteCentredAndSelectedInAnother) {
  a.ws.parts[0].selected = 1;
  a.ws.parts[1].selected = 1;
  CopySelection(a.win);
  const std::string text = ClipboardText();
  // rfind from position 0 only matches at the start, so this checks the text opens with a part
  // element.
  EXPECT_EQ(text.rfind("<part>", 0), 0u);  // no header, no workspace element
  EXPECT_EQ(text.find("<workspace"), std::string::npos);

  TestWindow b;
  Circuit old;
  old.Counter(20, 20);
  b.Adopt(old);
  // The one part already in b is selected so the test can see that pasting deselects it.
  b.ws.parts[0].selected = 1;
  b.ws.hScroll = 1000;
  b.ws.vScroll = 500;
  Paste(b);
  ASSERT_EQ(b.ws.partCount, 3);
  EXPECT_EQ(b.ws.parts[0].selected, 0);
  EXPECT_EQ(b.ws.parts[1].type, kSource);
  EXPECT_EQ(b.ws.parts[2].type, kGate);
  EXPECT_EQ(b.ws.parts[1].setting, 3.0);
  EXPECT_TRUE(b.ws.parts[1].selected && b.ws.parts[2].selected);
  // The first points keep their distance; their box is centred in the view.
  EXPECT_EQ(b.ws.parts[2].x[0] - b.ws.parts[1].x[0], 200);
  // The copied first points are x 100 and 300, so their midpoint must land on the view centre plus
  // hScroll: clientWidth / 2 + 1000; both sit at y 100, so y[0] alone is the box centre.
  EXPECT_EQ((b.ws.parts[1].x[0] + b.ws.parts[2].x[0]) / 2, b.ws.clientWidth / 2 + 1000);
  EXPECT_EQ(b.ws.parts[1].y[0], b.ws.clientHeight / 2 + 500);
}

TEST_F(Clipboard, TextWrittenElsewherePastes) {
  // The driverPart index 40 names no part of the pasted set, so the link must be cleared rather
  // than followed.
  PutClipboardText(
      "<part>\n   <type>INVERTER</type>\n   <comment>typed by hand</comment>\n"
      "   <point x=\"7\" y=\"9\" />\n   <terminal>\n      <isOutput>true</isOutput>\n"
      "      <driven>true</driven>\n      <driverPart>40</driverPart>\n"
      "      <driverPin>3</driverPin>\n   </terminal>\n</part>\n");
  TestWindow b;
  Paste(b);
  ASSERT_EQ(b.ws.partCount, 1);
  EXPECT_EQ(b.ws.parts[0].type, kInverter);
  EXPECT_STREQ(b.ws.parts[0].name, "typed by hand");
  EXPECT_EQ(b.ws.parts[0].term[0].driverPart, -1);  // a link to no part of this circuit is dropped
}

// Pasted parts load their inner circuits one by one: a missing file they
// all name is said once.
TEST_F(Clipboard, AnErrorEveryPastedPartMeetsIsShownOnce) {
  std::string text;
  // Five integrated-circuit parts at x 0, 10, 20, 30 and 40, each naming the same missing file.
  for (int k = 0; k < 5; ++k)
    text += "<part>\n   <type>INTEGCKT</type>\n   <comment>missing.cct</comment>\n   <point x=\"" +
            std::to_string(10 * k) + "\" y=\"9\" />\n</part>\n";
  PutClipboardText(text);
  TestWindow b;
  xvt_test_clear_messages();
  Paste(b);
  EXPECT_EQ(b.ws.partCount, 5);
  // Five parts fail to open the file, yet only one message must appear.
  ASSERT_EQ(xvt_test_messages().size(), 1u);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR), "Can't open file missing.cct");
  // Cleared again so the error does not leak into a later test's message checks.
  xvt_test_clear_messages();
}

TEST_F(Clipboard, TextThatIsNotPartsPastesNothing) {
  struct Case {
    const char* text;
    bool message;
  };
  const Case cases[] = {
      {"just some words", false},
      {"<part>\n   <type>INVERTER</type>\n</part>\n<part>\n   <type>INVERTER", true},
  };
  for (const Case& c : cases) {
    xvt_test_clear_messages();
    PutClipboardText(c.text);
    const int before = a.ws.partCount;
    Paste(a);
    EXPECT_EQ(a.ws.partCount, before) << c.text;
    // The array must not have been grown for a paste that added nothing.
    EXPECT_EQ(a.ws.capacity, before);
    EXPECT_EQ(!xvt_test_last_message(XVT_MSG_ERROR).empty(), c.message) << c.text;
  }
}

TEST_F(Clipboard, CopyWithNothingSelectedLeavesAnEmptyText) {
  // Copying with nothing selected must overwrite this old text rather than leave it.
  PutClipboardText("old");
  CopySelection(a.win);
  EXPECT_EQ(ClipboardText(), "");
  Paste(a);
  EXPECT_EQ(a.ws.partCount, 3);
}

TEST_F(Clipboard, SkipListsFromThePartsPresent) {
  struct Case {
    std::vector<int> present;
    std::vector<int> skipped;
  };
  const Case cases[] = {
      {{}, {}},
      {{47}, {45, 46}},
      {{45}, {47}},
      {{46, 45}, {47}},
      {{65}, {59, 61, 77, 65}},
      {{47, 45, 77}, {45, 46, 47, 59, 61, 77, 65}},
  };
  for (const Case& c : cases) {
    std::vector<Part> parts(c.present.size());
    for (size_t k = 0; k < parts.size(); ++k) {
      // Zero-filled so every field other than type is zero for PasteSkipTypes.
      std::memset(static_cast<void*>(&parts[k]), 0, sizeof(Part));
      parts[k].type = c.present[k];
    }
    int list[MAX_PASTE_SKIP_TYPES];
    const int n = PasteSkipTypes(parts.data(), static_cast<int>(parts.size()), list);
    EXPECT_EQ(std::vector<int>(list, list + n), c.skipped);
  }
  int list[MAX_PASTE_SKIP_TYPES];
  int n = 0;
  for (int t = 1; t <= 12; ++t) AddSkipType(t, list, &n);
  // Twelve distinct types and a repeated one leave the count at MAX_PASTE_SKIP_TYPES: the list
  // does not grow past its capacity.
  AddSkipType(3, list, &n);
  EXPECT_EQ(n, MAX_PASTE_SKIP_TYPES);
}

TEST_F(Clipboard, PastingIntoAWorkspaceWithAnInputPartDropsIntegratedCircuits) {
  PutClipboardText(
      "<part>\n   <type>INTEGCKT</type>\n   <point x=\"0\" y=\"0\" />\n</part>\n"
      "<part>\n   <type>INVERTER</type>\n   <point x=\"0\" y=\"0\" />\n</part>\n");
  Circuit c;
  // A type 45 part in the receiving workspace makes the pasted integrated circuit be dropped while
  // the inverter is kept.
  c.Add(45);
  TestWindow b;
  b.Adopt(c);
  Paste(b);
  ASSERT_EQ(b.ws.partCount, 2);
  EXPECT_EQ(b.ws.parts[1].type, kInverter);
}

TEST_F(Clipboard, DuplicatingThreePartsAppendsShiftedCopiesAndSelectsOnlyThem) {
  for (int i = 0; i < 3; ++i) a.ws.parts[i].selected = 1;
  DuplicateCommand(a.win);
  ASSERT_EQ(a.ws.partCount, 6);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.ws.parts[i].selected, 0);
    EXPECT_EQ(a.ws.parts[i + 3].selected, 1);
    EXPECT_EQ(a.ws.parts[i + 3].type, a.ws.parts[i].type);
    // Each copy is the source shifted 10 pixels right and 10 down.
    EXPECT_EQ(a.ws.parts[i + 3].x[0], a.ws.parts[i].x[0] + 10);
    EXPECT_EQ(a.ws.parts[i + 3].y[0], a.ws.parts[i].y[0] + 10);
  }
  // One undo removes all three copies together.
  EXPECT_TRUE(UndoEdit(a.win));
  EXPECT_EQ(a.ws.partCount, 3);
}

TEST_F(Clipboard, DuplicateOwnsNothingOfItsSource) {
  int fake = 0;
  a.ws.parts[1].selected = 1;
  a.ws.parts[1].window = reinterpret_cast<WINDOW>(&fake);
  a.ws.parts[1].arraySlots[0] = 12.0;
  ASSERT_TRUE(DuplicatePart(a.win, 1));
  EXPECT_EQ(a.ws.parts[3].window, nullptr);
  EXPECT_EQ(a.ws.parts[3].arraySlots[0], 0.0);
  // The fake handle and slot value are cleared so nothing after the test acts on them.
  a.ws.parts[1].window = nullptr;
  a.ws.parts[1].arraySlots[0] = 0.0;
}

TEST_F(Clipboard, TemplatesAreNeverDuplicatedAndInputPartsStopAt31) {
  Circuit c;
  c.Add(65);
  for (int k = 0; k < 30; ++k) c.Add(45);
  TestWindow b;
  b.Adopt(c);
  for (int i = 0; i < b.ws.partCount; ++i) b.ws.parts[i].selected = 1;
  DuplicateSelection(b.win);
  int pins = 0, templates = 0;
  for (int i = 0; i < b.ws.partCount; ++i) {
    pins += b.ws.parts[i].type == 45;
    templates += b.ws.parts[i].type == 65;
  }
  EXPECT_EQ(templates, 1);
  // Thirty type 45 parts duplicated yield only one more, and the single type 65 part is not copied
  // at all.
  EXPECT_EQ(pins, 31);
}

TEST_F(Clipboard, CutPutsTheSelectionOnTheClipboardAndUndoBringsItBack) {
  a.ws.parts[2].selected = 1;
  CutSelection(a.win);
  EXPECT_EQ(a.ws.partCount, 2);
  EXPECT_NE(ClipboardText().find("<type>INVERTER</type>"), std::string::npos);
  EXPECT_EQ(a.ws.modified, 1);
  ASSERT_TRUE(UndoCommand(a.win));
  EXPECT_EQ(a.ws.partCount, 3);
  PasteClipboard(a.win);
  EXPECT_EQ(a.ws.partCount, 4);
  // Pasting after an undo discards the redo entry of the cut.
  EXPECT_FALSE(CanRedo(a.win));  // the paste replaced the undone cut
  ASSERT_TRUE(UndoEdit(a.win));
  EXPECT_EQ(a.ws.partCount, 3);
}

}  // namespace
