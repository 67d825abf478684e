// The array part shell through its plainest members: create defaults,
// geometry and hit area, the propagation contract (NOVALUE frees the
// arrays, the result keeps its id, only a changed result wakes readers),
// the digit-key pin count and the dialog's OK, Cancel and Delete.
#include <gtest/gtest.h>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/open_circuit.h"
#include "parts/arraybuild/arraybuild_parts.h"
#include "support/color_settings.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// Takes left, top, right, bottom, while RCT is braced top, left, bottom, right; for example At(1,
// 2, 3, 4) sets top 2, left 1, bottom 4 and right 3.
RCT At(int l, int t, int r, int b) { return RCT{t, l, b, r}; }

// Compares the edges one at a time so a failure names the edge that differs.
void ExpectRect(const RCT& got, const RCT& want) {
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.bottom, want.bottom);
}

// Uses the shell fixture with nothing added, giving these tests their own suite name.
class ShellTest : public ArrayShellTest {};

TEST_F(ShellTest, CreateSetsTheRecordAndTheGeometryFollowsThePoint) {
  // The part is created with choice 1, the value stored in this setting.
  SettingsSetInt("ARRAYMIRROR_DIMENSION", 1);
  const int m = Make(ARRAYMIRROR_TYPE);
  const Part& p = P(m);
  EXPECT_STREQ(p.name, "Array Mirror");
  EXPECT_EQ(p.choice, 1);
  EXPECT_EQ(p.terminalCount, 2);
  EXPECT_EQ(p.inputCount, 1);
  EXPECT_TRUE(p.term[0].isInput && !p.term[0].isOutput);
  EXPECT_TRUE(p.term[1].isOutput && !p.term[1].isInput);
  EXPECT_EQ(p.hasValue, 0);
  // The rectangles are checked after a Draw and are in window coordinates, so the scroll offsets
  // are taken off the part's point.
  PartClassOf(ARRAYMIRROR_TYPE).Draw(win, m, nullptr);
  const int x = p.x[0] - ws.hScroll, y = p.y[0] - ws.vScroll;
  // A 60x60 body centred on the point; the bounds reach 1 further out sideways and 11 further
  // above and below to take in the 10x10 pins, the input below the body and the output above it.
  ExpectRect(p.bodyRect, At(x - 30, y - 30, x + 30, y + 30));
  ExpectRect(p.boundsRect, At(x - 31, y - 41, x + 31, y + 41));
  ExpectRect(p.pinRect[0], At(x - 5, y + 30, x + 5, y + 40));
  ExpectRect(p.pinRect[1], At(x - 5, y - 40, x + 5, y - 30));
  // The pins are not part of the hit area.
  EXPECT_TRUE(PartClassOf(ARRAYMIRROR_TYPE).HitTest(win, m, PNT{static_cast<short>(y), static_cast<short>(x)}));
  EXPECT_FALSE(PartClassOf(ARRAYMIRROR_TYPE).HitTest(win, m, PNT{static_cast<short>(y + 35), static_cast<short>(x)}));
}

TEST_F(ShellTest, ResultKeepsItsIdAndNoValueFreesIt) {
  const int m = Make(ARRAYMIRROR_TYPE);
  const int f = Feed(List({1, 2, 3}));
  Link(m, 0, f);
  Propagate(m);
  // Output pin 1 carries the array's id as a double.
  const double id = Out(m, 1);
  ASSERT_TRUE(IsArray(id));
  // The part also keeps the id in its first array slot, which is how later runs reach the same
  // array.
  EXPECT_EQ(P(m).arraySlots[0], id);
  EXPECT_EQ(Cells(id), (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(P(m).hasValue, 1);
  // Same shape, new contents: same id, new cells.
  SetFeed(f, List({4, 5, 6}));
  Propagate(m);
  EXPECT_EQ(Out(m, 1), id);
  EXPECT_EQ(Cells(id), (std::vector<double>{6, 5, 4}));
  // Another shape is rebuilt in place.
  SetFeed(f, List({7, 8}));
  Propagate(m);
  EXPECT_EQ(Out(m, 1), id);
  EXPECT_EQ(Cells(id), (std::vector<double>{8, 7}));
  // A number, no value and a refused array all give NOVALUE and free the slot.
  for (double bad : {5.0, NOVALUE}) {
    SetFeed(f, List({1, 2}));
    Propagate(m);
    const double held = Out(m, 1);
    ASSERT_TRUE(IsArray(held));
    SetFeed(f, bad);
    Propagate(m);
    EXPECT_EQ(Out(m, 1), NOVALUE);
    // IsArray going false on the old id shows the array itself was deleted.
    EXPECT_FALSE(IsArray(held));
    EXPECT_EQ(P(m).hasValue, 0);
  }
}

TEST_F(ShellTest, OnlyAChangedResultWakesItsReaders) {
  const int m = Make(ARRAYMIRROR_TYPE);
  const int reader = Make(ARRAYMIRROR_TYPE);
  const int f = Feed(List({1, 2, 3}));
  Link(m, 0, f);
  // The reader is wired by hand to pin 1 because Link always uses driver pin 0.
  P(reader).term[0].driven = 1;
  P(reader).term[0].driverPart = m;
  P(reader).term[0].driverPin = 1;
  Propagate(m);
  // The reader is a mirror too, so reversing twice gives the original order back.
  ASSERT_TRUE(IsArray(Out(reader, 1)));
  EXPECT_EQ(Cells(Out(reader, 1)), (std::vector<double>{1, 2, 3}));
  // The same contents again: the reader is not propagated.
  uint64_t calls = PropagateCallCount();
  SetFeed(f, List({1, 2, 3}));
  Propagate(m);
  EXPECT_EQ(PropagateCallCount(), calls);
  // New contents under the same id reach the reader.
  SetFeed(f, List({1, 2, 4}));
  Propagate(m);
  EXPECT_GT(PropagateCallCount(), calls);
  EXPECT_EQ(Cells(Out(reader, 1)), (std::vector<double>{1, 2, 4}));
}

TEST_F(ShellTest, ArraysAreNotLeakedOverManyEvaluations) {
  const int m = Make(ARRAYMIRROR_TYPE);
  const int f = Feed(List({1, 2, 3}));
  Link(m, 0, f);
  Propagate(m);
  const int base = ArrayListCount();  // the store's own, the feed's and the result
  for (int k = 0; k < 40; ++k) {
    // Each round swaps the feed's list and deletes the old one by hand, so only the shell's own
    // arrays can change the count.
    const double old = P(f).term[0].value;
    SetFeed(f, List({double(k), 2, 3, double(k % 3)}));
    // ArrayIndexOf turns the id into the store index that ArrayDelete takes.
    ArrayDelete(ArrayIndexOf(old));
    Propagate(m);
    EXPECT_EQ(ArrayListCount(), base) << k;
    // Every fifth round the feed drops to NOVALUE, the shell frees its result so the count is one
    // below base, and the list is put back before the next round.
    if (k % 5 == 0) {
      const double keep = P(f).term[0].value;
      SetFeed(f, NOVALUE);
      Propagate(m);
      EXPECT_EQ(ArrayListCount(), base - 1) << k;
      SetFeed(f, keep);
    }
  }
}

TEST_F(ShellTest, DigitKeySetsThePinCountWithinTheTypesRange) {
  const int c = Make(ARRAYCOMPRESS_TYPE);
  const int e = Make(ARRAYEXPAND_TYPE);
  const int m = Make(ARRAYMIRROR_TYPE);
  const int sj = Make(ARRAYJOINER2_TYPE);
  // All four parts are selected, so one key acts on each of them within its own range.
  for (int i : {c, e, m, sj}) P(i).selected = 1;
  // '0' changes nothing and returns false; the compress keeps its 4 terminals.
  EXPECT_FALSE(DigitKeySetPinCounts(win, '0'));
  EXPECT_EQ(P(c).terminalCount, 4);
  // '5' gives the compress 5 inputs plus its output, 6 terminals, and the expand 5 outputs; the
  // mirror keeps its 2.
  EXPECT_TRUE(DigitKeySetPinCounts(win, '5'));
  EXPECT_EQ(P(c).terminalCount, 6);
  EXPECT_EQ(P(c).inputCount, 5);
  EXPECT_EQ(P(e).terminalCount, 6);
  EXPECT_EQ(P(e).inputCount2, 5);
  EXPECT_EQ(P(m).terminalCount, 2);
  EXPECT_EQ(P(sj).terminalCount, 6);
  // 1 is below the scalar joiner's least count; the compress takes it.
  EXPECT_TRUE(DigitKeySetPinCounts(win, '1'));
  EXPECT_EQ(P(sj).terminalCount, 6);
  EXPECT_EQ(P(c).terminalCount, 2);
  EXPECT_TRUE(DigitKeySetPinCounts(win, '5'));
  for (int k = 1; k <= 5; ++k) {
    EXPECT_TRUE(P(c).term[k].isInput);
    EXPECT_TRUE(P(e).term[k].isOutput);
  }
  // Pin 0 stays the compress's output and the expand's input, while pins 1..5 take the other role.
  EXPECT_TRUE(P(c).term[0].isOutput);
  EXPECT_TRUE(P(e).term[0].isInput);
  // The setting is not written by a digit key.
  EXPECT_EQ(SettingsGetInt("ARRAYCOMPRESS_INPUTS", -1), -1);
}

TEST_F(ShellTest, DialogOkStoresAndWritesCancelKeepsDeleteRemoves) {
  const int m = Make(ARRAYMIRROR_TYPE);
  // The dialog script is keyed by 91000 plus the part type, the same rule the circuit tests use.
  const int32_t res = 91000 + ARRAYMIRROR_TYPE;
  // Choosing 4 and then pressing 2 returns 0 and leaves choice at 0, so nothing is stored.
  xvt_test_script_dialog(res, XvtDlgScript().Choose(11, 4).Press(2));
  EXPECT_EQ(PartClassOf(ARRAYMIRROR_TYPE).Dialog(win, m), 0);
  EXPECT_EQ(P(m).choice, 0);
  // The snapshot of the last dialog shown has the part's name as its title and controls 10 and 3.
  const XvtDlgSnapshot& d = xvt_test_dialogs().back();
  EXPECT_EQ(d.title, "Array Mirror");
  ASSERT_NE(d.Find(10), nullptr);
  ASSERT_NE(d.Find(3), nullptr);
  xvt_test_script_dialog(res, XvtDlgScript().Choose(11, 4).Press(1));
  EXPECT_EQ(PartClassOf(ARRAYMIRROR_TYPE).Dialog(win, m), 1);
  EXPECT_EQ(P(m).choice, 4);
  EXPECT_EQ(SettingsGetInt("ARRAYMIRROR_DIMENSION", -1), 4);
  // OK also writes the setting into userset.dat in the test folder as "KEY = value".
  EXPECT_NE(folder_.ReadFile("userset.dat").find("ARRAYMIRROR_DIMENSION = 4"), std::string::npos);
  // Closing the dialog counts as no change and returns 0.
  xvt_test_script_dialog(res, XvtDlgScript().Close());
  EXPECT_EQ(PartClassOf(ARRAYMIRROR_TYPE).Dialog(win, m), 0);
  // Pressing 3 returns 1 and removes the part, so the count drops by one.
  const int before = count();
  xvt_test_script_dialog(res, XvtDlgScript().Press(3));
  EXPECT_EQ(PartClassOf(ARRAYMIRROR_TYPE).Dialog(win, m), 1);
  EXPECT_EQ(count(), before - 1);
}

TEST_F(ShellTest, PaletteButtonsAndMenuCommandsCreateTheTypes) {
  for (int type : {ARRAYMIRROR_TYPE, ARRAYROTATE_TYPE, ARRAYCONVERTER_TYPE, ARRAYSORTER_TYPE, ARRAYRESAMPLE_TYPE,
                   ARRAYCOMPRESS_TYPE, ARRAYEXPAND_TYPE, ARRAYCONCAT_TYPE, ARRAYJOINER_TYPE, ARRAYSPLITTER_TYPE,
                   ARRAYPARAMETER_TYPE, ARRAYSUBSET_TYPE, ARRAYASSEMBLE_TYPE, ARRAYPARAMDIM_TYPE, ARRAYRANGES_TYPE,
                   ARRAYRAVEL_TYPE, ARRAYSHUFFLE_TYPE, ARRAYREPEAT_TYPE, ARRAYTRANSPOSE_TYPE, ARRAYPERMUTE_TYPE,
                   ARRAYJOINER2_TYPE, ARRAYSPLITTER2_TYPE}) {
    SCOPED_TRACE(type);
    const PartClass& c = PartClassOf(type);
    // Each type must be built and reachable both from its palette button and from its first menu
    // command; the variant passed to CommandToType is not checked.
    EXPECT_TRUE(PartTypeBuilt(type));
    ASSERT_NE(c.button, 0u);
    EXPECT_EQ(ButtonToType(static_cast<int>(c.button)), type);
    int variant = -1;
    ASSERT_NE(c.commands[0], 0u);
    EXPECT_EQ(CommandToType(static_cast<int>(c.commands[0]), &variant), type);
  }
}

}  // namespace
