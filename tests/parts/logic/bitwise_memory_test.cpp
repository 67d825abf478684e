// Bitwise Compress and Expand, the Memory Stack and the Read Only Memory.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "core/dispatch.h"
#include "parts/logic/bitwise_parts.h"
#include "parts/logic/memory_parts.h"
#include "parts/logic/parts_fixture.h"
#include "toolkit/xvt_test.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

namespace {

// Fixture for every test in the file. Its helper writes the mode and sign settings before placing
// a Bitwise Compress, because the placed part takes its mode and sign from them.
class BitwiseMemoryTest : public vxtest::PartsTest {
 protected:
  // Compress of the mode with a Constant on each listed terminal.
  int Compress(int mode, bool sign, std::vector<int> high, std::vector<int> low = {}) {
    SettingsSetInt("BITWISECOMPRESS_MODE", mode);
    SettingsSetInt("BITWISECOMPRESS_SIGN", sign ? 1 : 0);
    const int c = Place(BITWISECOMPRESS_TYPE, 400, 400);
    // High inputs get a Constant of 5.0 and low ones 0.0, stacked 30 px apart by terminal number
    // so that no two share a position.
    for (int k : high) Wire(ConstantAt(5.0, 100, 40 + 30 * k), 0, c, k);
    for (int k : low) Wire(ConstantAt(0.0, 100, 40 + 30 * k), 0, c, k);
    return c;
  }
};

TEST_F(BitwiseMemoryTest, CompressCases) {
  struct Case {
    int mode;
    bool sign;
    std::vector<int> high, low;
    double out;
  } cases[] = {
      {0, false, {0, 7}, {}, 129},
      {0, true, {0, 7}, {}, -127},
      {1, false, {15}, {3}, 1},  // the unconnected inputs count as 0
      {1, false, {}, {}, NOVALUE},
      {3, false, {}, {}, NOVALUE},
      {2, true, {0}, {}, -8388608},
  };
  // Terminal 0 is the most significant bit. In 8 bits, inputs 0 and 7 give 128 + 1 = 129, or 129 -
  // 256 = -127 when signed. In 24 bits signed, input 0 alone gives -2^23 = -8388608. In 16 bits,
  // input 15 alone gives 1. A part with no input connected gives NOVALUE.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " " << c.sign << " " << c.out);
    Clear();
    const int part = Compress(c.mode, c.sign, c.high, c.low);
    Run();
    // The part is propagated directly after Run, so parts with nothing wired also compute their
    // output.
    BitwiseCompressPropagate(win, ws.parts, count(), part);
    // The output terminal follows the inputs, at the index equal to the bit count: 8, 16, 24 or 32
    // for modes 0 to 3.
    EXPECT_EQ(Out(part, BitwiseBitCount(c.mode)), c.out);
  }
  // 32 bits all high: -1 with or without the sign flag.
  for (bool sign : {false, true}) {
    Clear();
    std::vector<int> all;
    for (int k = 0; k < 32; ++k) all.push_back(k);
    // In 32 bits the top bit acts as a sign with or without the flag, so all ones gives -1 either
    // way.
    const int part = Compress(3, sign, all);
    Run();
    EXPECT_EQ(Out(part, 32), -1.0);
  }
  // Exactly 2.0 is a 0 bit.
  Clear();
  const int part = Compress(0, false, {});
  // Input 7 is the least significant of the 8 bits, and a level must be above 2.0 to count as 1.
  Wire(ConstantAt(2.0, 100, 500), 0, part, 7);
  Run();
  EXPECT_EQ(Out(part, 8), 0.0);
}

TEST_F(BitwiseMemoryTest, ExpandCases) {
  struct Case {
    double in;
    unsigned bits;
  } cases[] = {{300, 44}, {-1, 255}, {5.9, 5}, {-5.9, 251}, {0, 0}};
  // Outputs 1 to 8 carry the byte most significant bit first. The input is cut toward zero and its
  // low 8 bits are taken in two's complement: 300 gives 300 - 256 = 44, -1 gives 255, 5.9 gives 5,
  // and -5.9 gives -5, which is 251.
  for (const Case& c : cases) {
    Clear();
    const int k = ConstantAt(c.in, 100, 100);
    const int e = Place(BITWISEEXPAND_TYPE, 400, 400);
    Wire(k, 0, e, 0);
    Run();
    for (int t = 1; t <= 8; ++t) EXPECT_EQ(Out(e, t), (c.bits >> (8 - t)) & 1u ? 5.0 : 0.0) << c.in << " " << t;
  }
  Clear();
  const int e = Place(BITWISEEXPAND_TYPE, 400, 400);
  Run();
  // With input 0 unconnected, every output is NOVALUE.
  BitwiseExpandPropagate(win, ws.parts, count(), e);
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(Out(e, t), NOVALUE);
  // A value beyond the 32-bit range maps to INT32_MIN.
  EXPECT_EQ(BitwiseExpandInteger(1e12), INT32_MIN);
}

TEST_F(BitwiseMemoryTest, ExpandThenCompressRoundTrips) {
  // A fixed seed keeps the random patterns the same on every run.
  std::mt19937 gen(7);
  for (int mode = 0; mode < 4; ++mode) {
    Clear();
    SettingsSetInt("BITWISEEXPAND_MODE", mode);
    SettingsSetInt("BITWISECOMPRESS_MODE", mode);
    SettingsSetInt("BITWISECOMPRESS_SIGN", 1);
    const int n = BitwiseBitCount(mode);
    const int k = ConstantAt(0, 100, 100);
    const int e = Place(BITWISEEXPAND_TYPE, 300, 600);
    const int c = Place(BITWISECOMPRESS_TYPE, 700, 600);
    Wire(k, 0, e, 0);
    // Expand output 1 + b feeds compress input b; both put the most significant bit first, so a
    // pattern survives the round trip.
    for (int b = 0; b < n; ++b) Wire(e, 1 + b, c, b);
    Run();
    // This is the signed range of n bits, since compress has its sign flag set: -128 to 127 for 8
    // bits, up to the full int32 range for 32 bits.
    const int64_t lo = -(int64_t{1} << (n - 1)), hi = (int64_t{1} << (n - 1)) - 1;
    std::uniform_int_distribution<int64_t> pick(lo, hi);
    // The two ends of the range, zero and -1 (all ones) are always tested, in addition to the 20
    // random values.
    std::vector<double> patterns = {static_cast<double>(lo), static_cast<double>(hi), 0.0, -1.0};
    for (int r = 0; r < 20; ++r) patterns.push_back(static_cast<double>(pick(gen)));
    for (double v : patterns) {
      SetConstant(k, v);
      EXPECT_EQ(Out(c, n), v) << "mode " << mode;
    }
  }
}

TEST_F(BitwiseMemoryTest, BitwiseDialogs) {
  SettingsSetInt("BITWISECOMPRESS_MODE", 0);
  SettingsSetInt("BITWISEEXPAND_MODE", 0);
  const int c = Place(BITWISECOMPRESS_TYPE, 400, 400);
  // Button 13 returns 0 and leaves the part at 8 bits, where 8 inputs plus the output make 9
  // terminals.
  xvt_test_script_dialog(BITWISECOMPRESS_DIALOG, XvtDlgScript().Choose(16, 1).Press(13));
  EXPECT_EQ(BitwiseCompressDialog(win, c), 0);
  EXPECT_EQ(P(c).terminalCount, 9);
  // Button 12 applies the choice: 16 inputs and one output, with the sign flag kept in choice2,
  // and both written back as defaults.
  xvt_test_script_dialog(BITWISECOMPRESS_DIALOG, XvtDlgScript().Choose(16, 1).Check(17, true).Press(12));
  EXPECT_EQ(BitwiseCompressDialog(win, c), 1);
  EXPECT_EQ(P(c).terminalCount, 17);
  EXPECT_EQ(P(c).inputCount, 16);
  EXPECT_EQ(P(c).choice2, 1);
  EXPECT_EQ(SettingsGetInt("BITWISECOMPRESS_MODE", -1), 1);
  EXPECT_EQ(SettingsGetInt("BITWISECOMPRESS_SIGN", -1), 1);
  // At 32 bits the sign box is shown checked and disabled.
  xvt_test_script_dialog(BITWISECOMPRESS_DIALOG, XvtDlgScript().Choose(16, 3).Check(17, false).Press(12));
  EXPECT_EQ(BitwiseCompressDialog(win, c), 1);
  EXPECT_EQ(P(c).terminalCount, 33);
  const int e = Place(BITWISEEXPAND_TYPE, 400, 400);
  // Expand has one input and one output per bit, so 24 bits give 25 terminals.
  xvt_test_script_dialog(BITWISEEXPAND_DIALOG, XvtDlgScript().Choose(16, 2).Press(12));
  EXPECT_EQ(BitwiseExpandDialog(win, e), 1);
  EXPECT_EQ(P(e).terminalCount, 25);
  EXPECT_EQ(SettingsGetInt("BITWISEEXPAND_MODE", -1), 2);
  // Button 14 removes the expand part, leaving only the compress part.
  xvt_test_script_dialog(BITWISEEXPAND_DIALOG, XvtDlgScript().Press(14));
  EXPECT_EQ(BitwiseExpandDialog(win, e), 1);
  EXPECT_EQ(count(), 1);
}

class StackTest : public BitwiseMemoryTest {
 protected:
  // Builds a stack in the given mode, with Constants on its data input 0 and its strobe inputs 1
  // (push) and 2 (pop). All three start at 0.0, so each later rise is a clean edge.
  void Build(int mode) {
    SettingsSetInt("MEMORYSTACK_MODE", mode);
    data = ConstantAt(0.0, 100, 100);
    in = ConstantAt(0.0, 100, 300);
    out = ConstantAt(0.0, 100, 500);
    s = Place(MEMORYSTACK_TYPE, 500, 300);
    Wire(data, 0, s, 0);
    Wire(in, 0, s, 1);
    Wire(out, 0, s, 2);
    Run();
  }
  // A push is the rising edge of input 1; data is set first so that the stored value is the new
  // one.
  void Push(double v) {
    SetConstant(data, v);
    SetConstant(in, 5.0);
    SetConstant(in, 0.0);
  }
  // The popped value is read on output 3 while the pop strobe is still high, then the strobe is
  // lowered ready for the next edge.
  double Pop() {
    SetConstant(out, 5.0);
    const double v = Out(s, 3);
    SetConstant(out, 0.0);
    return v;
  }
  // Output 6 carries the stack as an array, top first in mode 0. An output that is not an array
  // gives an empty vector.
  std::vector<double> ArrayOut() {
    int at = -1;
    if (!ArrayFind(Out(s, 6), &at)) return {};
    std::vector<double> cells;
    for (int k = 0; k < ArrayElementCountAt(at); ++k) cells.push_back(ArrayGetValue(at, k, 0));
    return cells;
  }
  int data = -1, in = -1, out = -1, s = -1;
};

TEST_F(StackTest, LifoAndFifo) {
  Build(0);
  // Mode 0 is last in, first out.
  for (double v : {1.0, 2.0, 3.0}) Push(v);
  EXPECT_EQ(MemoryStackCount(P(s)), 3);
  EXPECT_EQ(ArrayOut(), (std::vector<double>{3, 2, 1}));
  // Output 5 is 5.0 while the stack holds values.
  EXPECT_EQ(Out(s, 5), 5.0);
  EXPECT_EQ(Pop(), 3.0);
  EXPECT_EQ(Pop(), 2.0);
  SetConstant(out, 5.0);
  EXPECT_EQ(Out(s, 3), 1.0);
  EXPECT_EQ(Out(s, 4), 5.0);  // Valid until the strobe falls
  SetConstant(out, 0.0);
  EXPECT_EQ(Out(s, 4), 0.0);
  EXPECT_EQ(Out(s, 5), 0.0);
  // Once the last value has left, output 6 is the number 0.0, not an empty array.
  EXPECT_EQ(Out(s, 6), 0.0);
  // An empty pop: Output and Valid 0.0.
  EXPECT_EQ(Pop(), 0.0);
  Clear();
  // Mode 1 is first in, first out.
  Build(1);
  for (double v : {1.0, 2.0, 3.0}) Push(v);
  EXPECT_EQ(Pop(), 1.0);
  EXPECT_EQ(Pop(), 2.0);
  EXPECT_EQ(Pop(), 3.0);
}

TEST_F(StackTest, OverflowAndBothEdges) {
  Build(0);
  // These assertions need MEMORYSTACK_CAPACITY to be 31, since the last accepted push is the value
  // 31.
  for (int k = 1; k <= 33; ++k) Push(k);
  EXPECT_EQ(MemoryStackCount(P(s)), MEMORYSTACK_CAPACITY);
  EXPECT_EQ(Pop(), 31.0);  // the 32nd and 33rd pushes were ignored
  // Both strobes rising at once: the push comes first, then the pop.
  SetConstant(data, 99.0);
  // The push strobe is raised by hand without propagating, so both edges are first seen together
  // when the pop strobe's Constant propagates.
  P(in).setting = P(in).term[0].value = 5.0;
  SetConstant(out, 5.0);
  EXPECT_EQ(Out(s, 3), 99.0);
  // 31 minus one pop leaves 30, and the push of 99 and its pop cancel out.
  EXPECT_EQ(MemoryStackCount(P(s)), 30);
}

TEST_F(StackTest, DialogDropsTheValues) {
  Build(0);
  Push(4.0);
  // Button 2 returns 0 and keeps the stored value. Button 1 accepts: it empties the stack, takes
  // mode 1 from box 11 and writes it as the default.
  xvt_test_script_dialog(MEMORYSTACK_DIALOG, XvtDlgScript().Check(11, true).Press(2));
  EXPECT_EQ(MemoryStackDialog(win, s), 0);
  EXPECT_EQ(MemoryStackCount(P(s)), 1);
  xvt_test_script_dialog(MEMORYSTACK_DIALOG, XvtDlgScript().Check(11, true).Press(1));
  EXPECT_EQ(MemoryStackDialog(win, s), 1);
  EXPECT_EQ(MemoryStackCount(P(s)), 0);
  EXPECT_EQ(P(s).choice, 1);
  EXPECT_EQ(SettingsGetInt("MEMORYSTACK_MODE", -1), 1);
  // Button 3 deletes the stack part itself; wires count as parts, so six parts remain.
  xvt_test_script_dialog(MEMORYSTACK_DIALOG, XvtDlgScript().Press(3));
  EXPECT_EQ(MemoryStackDialog(win, s), 1);
  EXPECT_EQ(count(), 3 + 3);  // three constants and three wires stay
}

class RomTest : public BitwiseMemoryTest {
 protected:
  // Creates the memory through its dialog with index -1, which appends a new part at the end. It
  // then moves the part and lays its terminals out again before wiring get to input 0 and open to
  // input 1.
  void Build(const char* hex) {
    get = ConstantAt(0.0, 100, 100);
    open = ConstantAt(0.0, 100, 300);
    xvt_test_script_dialog(READONLYMEMORY_DIALOG, XvtDlgScript().Check(22, true).Text(11, hex).Press(1));
    ASSERT_EQ(ReadOnlyMemoryDialog(win, -1), 1);
    r = count() - 1;
    P(r).x[0] = 500;
    P(r).y[0] = 300;
    PartClassOf(READONLYMEMORY_TYPE).Layout(win, r);
    Wire(get, 0, r, 0);
    Wire(open, 0, r, 1);
    Run();
  }
  int Get() {
    SetConstant(get, 5.0);
    int byte = 0;
    // Outputs 2 to 9 form the byte, with output 2 the most significant bit; a level above 2.0
    // reads as 1.
    for (int b = 0; b < 8; ++b) byte |= Out(r, 2 + b) > 2.0 ? 128 >> b : 0;
    SetConstant(get, 0.0);
    return byte;
  }
  int get = -1, open = -1, r = -1;
};

TEST_F(RomTest, ReadsBytesUntilExhausted) {
  // Two hex bytes, 0x41 and 0x4A; the space between them is not kept.
  Build("41 4a");
  EXPECT_STREQ(P(r).text2, "414A");  // a new part's digits are stored upper case
  SetConstant(open, 5.0);
  // A rising open raises output 11 while bytes remain, and the first get raises output 10 and
  // loads 0x41 into state[0].
  EXPECT_EQ(Out(r, 11), 5.0);
  SetConstant(get, 5.0);
  EXPECT_EQ(Out(r, 10), 5.0);
  SetConstant(get, 0.0);
  EXPECT_EQ(P(r).state[0], 0x41);
  EXPECT_EQ(Get(), 0x4A);
  // Past the last byte every data bit is 0, and outputs 10 and 11 fall.
  EXPECT_EQ(Get(), 0);  // exhausted
  EXPECT_EQ(Out(r, 11), 0.0);
  EXPECT_EQ(Out(r, 10), 0.0);
  // Lowering open and raising it again restarts reading from the first byte.
  SetConstant(open, 0.0);
  SetConstant(open, 5.0);
  EXPECT_EQ(Get(), 0x41);
}

TEST_F(RomTest, OneDigitIsExhaustedAtOnce) {
  // A single hex digit is not a whole byte, so there is nothing to read.
  Build("7");
  SetConstant(open, 5.0);
  EXPECT_EQ(Get(), 0);
  EXPECT_EQ(Out(r, 11), 0.0);
}

TEST_F(RomTest, AsciiDialogStoresHexAndShowsText) {
  // Box 21 takes the text as characters: A and B are stored as their hex codes 41 and 42, and the
  // mode default becomes 0.
  xvt_test_script_dialog(READONLYMEMORY_DIALOG, XvtDlgScript().Check(21, true).Text(11, "AB").Press(1));
  ASSERT_EQ(ReadOnlyMemoryDialog(win, -1), 1);
  EXPECT_STREQ(P(0).text2, "4142");
  EXPECT_EQ(SettingsGetInt("READONLY_MODE", -1), 0);
  // Switching to HEX shows the pairs; typed lower case stays lower case for
  // an existing part.
  xvt_test_script_dialog(READONLYMEMORY_DIALOG, XvtDlgScript().Check(22, true).Text(11, "4a 4b").Press(1));
  ASSERT_EQ(ReadOnlyMemoryDialog(win, 0), 1);
  EXPECT_STREQ(P(0).text2, "4a4b");
  // Button 2 returns 0, and the last dialog shown carries the settings title.
  xvt_test_script_dialog(READONLYMEMORY_DIALOG, XvtDlgScript().Check(21, true).Press(2));
  EXPECT_EQ(ReadOnlyMemoryDialog(win, 0), 0);
  EXPECT_EQ(xvt_test_dialogs().back().title, "Read Only Memory Settings");
  // Button 3 removes the memory.
  xvt_test_script_dialog(READONLYMEMORY_DIALOG, XvtDlgScript().Press(3));
  EXPECT_EQ(ReadOnlyMemoryDialog(win, 0), 1);
  EXPECT_EQ(count(), 0);
}

// What does not fit in the part's text is left out with a note, never in
// silence; what fits is kept whole.
TEST_F(RomTest, DialogSaysWhatDoesNotFit) {
  struct Case {
    int radio;
    std::string typed;
    size_t stored;
    bool note;
  } cases[] = {
      {21, std::string(255, 'x'), 510, false},
      {21, std::string(300, 'x'), 510, true},
      {22, std::string(511, 'A'), 511, false},
      {22, std::string(600, 'A'), 511, false},
  };
  // The text holds at most 511 hex digits. Each typed character costs two digits, so 255
  // characters fill exactly 510 digits and 300 are cut to the same 510 with a note. Hex typed past
  // 511 digits is cut to 511.
  for (const Case& c : cases) {
    xvt_test_clear_messages();
    xvt_test_script_dialog(READONLYMEMORY_DIALOG, XvtDlgScript().Check(c.radio, true).Text(11, c.typed).Press(1));
    ASSERT_EQ(ReadOnlyMemoryDialog(win, -1), 1);
    EXPECT_EQ(std::strlen(P(count() - 1).text2), c.stored) << c.typed.size();
    // The note is matched by the start of the last NOTE message, and messages are cleared before
    // each case.
    EXPECT_EQ(xvt_test_last_message(XVT_MSG_NOTE).find("A Read Only Memory holds at most") == 0, c.note)
        << c.typed.size();
  }
}

}  // namespace
