// The string parts and the AES Cypher part driven through the shell: texts
// with multi-byte characters, empty texts and texts filling their cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "arrays/string_ops.h"
#include "parts/arraybuild/string_parts.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using namespace vxtest;

namespace {

// Helpers over ArrayShellTest that feed one string part at a time and read its texts back.
class StringParts : public ArrayShellTest {
 protected:
  // A part of the type with its settings and the pins fed (NOVALUE: left
  // unconnected), propagated.
  int Run(int type, const std::vector<double>& pins, int choice, int choice2 = 0, int skip = 0) {
    const int i = Make(type);
    P(i).choice = choice;
    P(i).choice2 = choice2;
    // shorts[0] holds String Find's skip count.
    P(i).shorts[0] = static_cast<int16_t>(skip);
    // pins[k] goes to terminal k + 1, terminal 0 being the output; a NOVALUE entry leaves that pin
    // unwired.
    for (size_t k = 0; k < pins.size(); ++k)
      if (pins[k] != NOVALUE) Link(i, static_cast<int>(k) + 1, Feed(pins[k]));
    Propagate(i);
    return i;
  }
  // Type code of the array's first parameter.
  static char Code(double id) { return ArrayTypeCodeAt(ArrayIndexOf(id), 0); }
  static std::vector<std::string> AllTexts(double id) {
    std::vector<std::string> out;
    const int t = ArrayIndexOf(id);
    // Texts of parameter 0 in element order; an id that is not an array (index below 0) gives an
    // empty list.
    for (int e = 0; t >= 0 && e < ArrayElementCountAt(t); ++e) out.emplace_back(ArrayCellText(t, e, 0));
    return out;
  }
};

// One parameter of texts of the type code.
double TextArray(char code, const std::vector<std::string>& texts) {
  // One dimension sized to the number of texts, with the codes string ended by a 0.
  const int32_t n[1] = {static_cast<int32_t>(texts.size())};
  const char codes[2] = {code, 0};
  const int t = ArrayNew(1, 1, n, codes);
  for (size_t e = 0; e < texts.size(); ++e) ArraySetCellText(t, static_cast<int>(e), 0, texts[e]);
  ArrayChanged(t);
  return ArrayRecordAt(t).id;
}

const std::string kAccent = "h\xc3\xa9llo";          // 6 bytes
// Fifteen bytes plus the ending 0 fill a 16-byte cell.
const std::string kFull16 = "123456789012345";        // fills a Text 16 cell
const std::vector<std::string> kSample = {"abcdefg", "", kAccent, "  a b\t ", kFull16};

TEST_F(StringParts, EachTextOperationCellByCell) {
  const double texts = TextArray('s', kSample);
  // The labels are checked on every output to show that the parts carry them over.
  SetLabels(texts, "words", "rows");
  struct Case {
    const char* what;
    int type, choice, choice2;
    std::vector<double> more;  // pins after the texts
    std::vector<std::string> want;
  };
  // Substring starts and sizes count bytes from 0: start 2, size 3 gives "cde" from "abcdefg" and
  // splits kAccent's two-byte character into "\xa9ll"; a size past the end stops at the end, so
  // start 5, size 10 gives "fg". For the trimmer, choice trims the start and choice2 the end; 1
  // takes spaces and 3 tabs as well, so "  a b\t " keeps its tab with 1 and loses it with 3.
  const Case cases[] = {
      {"substring 2, 3", SUBSTRING_TYPE, 0, 0, {2, 3}, {"cde", "", "\xa9ll", "a b", "345"}},
      {"substring past the end", SUBSTRING_TYPE, 0, 0, {5, 10}, {"fg", "", "o", "\t ", "6789012345"}},
      {"substring from 7 on", SUBSTRING_TYPE, 0, 0, {7, 2}, {"", "", "", "", "89"}},
      {"trim blanks (as created)", STRINGTRIMMER_TYPE, 1, 1, {}, {"abcdefg", "", kAccent, "a b\t", kFull16}},
      {"trim everything", STRINGTRIMMER_TYPE, 3, 3, {}, {"abcdefg", "", kAccent, "a b", kFull16}},
      {"trim nothing", STRINGTRIMMER_TYPE, 0, 0, {}, kSample},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> pins = {texts};
    pins.insert(pins.end(), c.more.begin(), c.more.end());
    const int i = Run(c.type, pins, c.choice, c.choice2);
    ASSERT_TRUE(IsArray(Out(i, 0)));
    EXPECT_EQ(Code(Out(i, 0)), 's');
    EXPECT_EQ(AllTexts(Out(i, 0)), c.want);
    EXPECT_EQ(ParamLabel(Out(i, 0), 0), "words");
    EXPECT_EQ(DimLabel(Out(i, 0), 0), "rows");
  }
  const int length = Run(STRINGLENGTH_TYPE, {texts}, 0);
  EXPECT_EQ(Code(Out(length, 0)), 'S');
  // Lengths are byte counts, so kAccent counts 6 and kFull16 counts 15.
  EXPECT_EQ(Cells(Out(length, 0)), (std::vector<double>{7, 0, 6, 7, 15}));
  const int crc = Run(STRINGCRC_TYPE, {texts}, 0);
  EXPECT_EQ(Code(Out(crc, 0)), 'L');
  // zlib's CRC-32 of the same bytes with the register started at 0 and the
  // result not inverted, as signed 32-bit numbers.
  const std::vector<double> want = Numpy(
      "import zlib\n"
      "for t in [b'abcdefg', b'', b'h\\xc3\\xa9llo', b'  a b\\t ', b'123456789012345']:\n"
      "  c = zlib.crc32(t, 0xFFFFFFFF) ^ 0xFFFFFFFF\n"
      "  print(c - (1 << 32) if c >= (1 << 31) else c)\n");
  EXPECT_EQ(Cells(Out(crc, 0)), want);
}

TEST_F(StringParts, WidestTextsAndBadInputs) {
  // 511 bytes, the most an 'x' cell holds with its ending 0.
  const std::string full512(511, 'x');
  const double wide = TextArray('x', {full512, " " + std::string(509, 'y') + " "});
  EXPECT_EQ(Cells(Out(Run(STRINGLENGTH_TYPE, {wide}, 0), 0)), (std::vector<double>{511, 511}));
  // Trimming blanks at both ends leaves the 509 inner bytes.
  EXPECT_EQ(AllTexts(Out(Run(STRINGTRIMMER_TYPE, {wide}, 1, 1), 0))[1], std::string(509, 'y'));
  // Start 505 leaves bytes 505 to 510, six bytes, though size asks for 100.
  EXPECT_EQ(AllTexts(Out(Run(SUBSTRING_TYPE, {wide, 505, 100}, 0), 0))[0], "xxxxxx");
  // Text 1024 and wider, numbers, and missing inputs give no value.
  const double big = TextArray('y', {"abc"});
  const double numbers = List({1, 2});
  const double texts = TextArray('s', {"abc"});
  for (int type : {SUBSTRING_TYPE, STRINGLENGTH_TYPE, STRINGCRC_TYPE, STRINGTRIMMER_TYPE}) {
    SCOPED_TRACE(type);
    // Substring also needs its start and size pins, set to valid values so that only the source is
    // wrong.
    const std::vector<double> more = type == SUBSTRING_TYPE ? std::vector<double>{0, 1} : std::vector<double>{};
    // The bad sources are a Text 1024 array, numbers, an unconnected pin and a plain number.
    for (double source : {big, numbers, NOVALUE, 4.0}) {
      std::vector<double> pins = {source};
      pins.insert(pins.end(), more.begin(), more.end());
      EXPECT_EQ(Out(Run(type, pins, 1, 1), 0), NOVALUE);
    }
  }
  // A size of 0, a negative start or an unconnected size each give no value.
  EXPECT_EQ(Out(Run(SUBSTRING_TYPE, {texts, 0, 0}, 0), 0), NOVALUE);
  EXPECT_EQ(Out(Run(SUBSTRING_TYPE, {texts, -1, 2}, 0), 0), NOVALUE);
  EXPECT_EQ(Out(Run(SUBSTRING_TYPE, {texts, 0, NOVALUE}, 0), 0), NOVALUE);
  // Per-cell starts and sizes.
  const double two = TextArray('s', {"abcdef", kAccent});
  // Start and size arrays give one start and one size per cell: start 1, size 2 gives "bc" and
  // kAccent's two-byte character on its own.
  const int cut = Run(SUBSTRING_TYPE, {two, List({1, 1}), List({2, 2})}, 0);
  EXPECT_EQ(AllTexts(Out(cut, 0)), (std::vector<std::string>{"bc", "\xc3\xa9"}));
  // Only trailing tabs.
  EXPECT_EQ(AllTexts(Out(Run(STRINGTRIMMER_TYPE, {TextArray('s', {"\tx\t", "   "})}, 0, 2), 0)),
            (std::vector<std::string>{"\tx", "   "}));
  // Trimming only the start still empties a text made of spaces alone.
  EXPECT_EQ(AllTexts(Out(Run(STRINGTRIMMER_TYPE, {TextArray('s', {"   "})}, 1, 0), 0)), (std::vector<std::string>{""}));
}

TEST_F(StringParts, StringFindModes) {
  struct Case {
    // mode chooses the search, output what is reported, and skip how many matches are passed over.
    int mode, output, skip;
    const char *text, *find;
    double want;
  };
  // Mode 0 gives the byte index of the first match and mode 1 of the last, -1 when there is none;
  // output 1 adds the find text's length (1 + 2 = 3, 4 + 2 = 6); skip 1 passes one match, and
  // "aaaa" still matches "aa" at 1, so matches may overlap; mode 2 tests the start and ignores
  // skip, mode 3 finds "bc" at 1 in "abc" and gives -1 when the find text is longer, and mode 4
  // gives 0 only for an equal text.
  const Case cases[] = {
      {0, 0, 0, "abcabc", "bc", 1},  {0, 0, 1, "abcabc", "bc", 4},   {0, 0, 2, "abcabc", "bc", -1},
      {1, 0, 0, "abcabc", "bc", 4},  {1, 0, 1, "abcabc", "bc", 1},   {0, 1, 0, "abcabc", "bc", 3},
      {1, 1, 0, "abcabc", "bc", 6},  {0, 0, 1, "aaaa", "aa", 1},     {2, 0, 0, "abc", "ab", 0},
      {2, 2, 0, "abc", "ab", 5},     {2, 0, 0, "abc", "bc", -1},     {2, 2, 0, "abc", "bc", 0},
      {3, 0, 0, "abc", "bc", 1},     {3, 0, 0, "ab", "abc", -1},     {4, 0, 0, "abc", "abc", 0},
      {4, 0, 0, "abcd", "abc", -1},  {2, 0, 3, "abc", "ab", 0},      {0, 0, 0, "h\xc3\xa9llo", "llo", 3},
      {0, 0, 0, "", "a", -1},        {0, 0, 0, "123456789012345", "5", 4},
      {1, 0, 0, "123456789012345", "5", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.find + " mode " + std::to_string(c.mode));
    const int i = Run(STRINGFIND_TYPE, {TextArray('s', {c.text}), TextArray('s', {c.find})}, c.mode, c.output, c.skip);
    ASSERT_TRUE(IsArray(Out(i, 0)));
    EXPECT_EQ(Code(Out(i, 0)), 'S');
    EXPECT_EQ(Cells(Out(i, 0)), std::vector<double>{c.want});
  }
  // With output 3 the result is an 'L' list, one cell per searched text, whose leading cells are
  // the indexes of the texts holding "ab", here 1 and 3.
  const int index = Run(STRINGFIND_TYPE, {TextArray('s', {"x", "ab", "y", "abc"}), TextArray('s', {"ab"})}, 0, 3);
  ASSERT_TRUE(IsArray(Out(index, 0)));
  EXPECT_EQ(Code(Out(index, 0)), 'L');
  const std::vector<double> found = Cells(Out(index, 0));
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(found[1], 3);
  // A find input of more than one text, an unconnected find, or numbers on either pin give no
  // value.
  EXPECT_EQ(Out(Run(STRINGFIND_TYPE, {TextArray('s', {"ab"}), TextArray('s', {"a", "b"})}, 0), 0), NOVALUE);
  EXPECT_EQ(Out(Run(STRINGFIND_TYPE, {TextArray('s', {"ab"}), NOVALUE}, 0), 0), NOVALUE);
  EXPECT_EQ(Out(Run(STRINGFIND_TYPE, {List({1, 2}), TextArray('s', {"a"})}, 0), 0), NOVALUE);
  EXPECT_EQ(Out(Run(STRINGFIND_TYPE, {TextArray('s', {"ab"}), List({1})}, 0), 0), NOVALUE);
}

// String Builder's texts, Text 2048 unless changed, searched by String Find
// with a find text of every width, the widest texts filled to the end.
TEST_F(StringParts, StringFindSearchesWhatStringBuilderMakes) {
  const int b = Make(STRINGBUILDER_TYPE);
  ASSERT_EQ(P(b).choice, 'z');
  const int ch = Feed(0), load = Feed(0), next = Feed(0), clear = Feed(0);
  Link(b, 1, ch);
  Link(b, 2, load);
  Link(b, 3, next);
  Link(b, 4, clear);
  // Each character goes in on a rising Load (high at 5, then back to 0), building "xyabc" in cell
  // 0.
  for (char c : std::string("xyabc")) {
    SetFeed(ch, c);
    SetFeed(load, 5);
    Propagate(b);
    SetFeed(load, 0);
    Propagate(b);
  }
  ASSERT_EQ(Text(Out(b, 0), 0, 0), "xyabc");
  // Every find type code from 's' to 'z' finds "ab" at byte 2 of cell 0 and nothing (-1) in the
  // empty cell 1.
  for (char code : std::string("stuvwxyz")) {
    SCOPED_TRACE(code);
    const int f = Make(STRINGFIND_TYPE);
    Link(f, 1, b);
    Link(f, 2, Feed(TextArray(code, {"ab"})));
    Propagate(f);
    ASSERT_TRUE(IsArray(Out(f, 0)));
    EXPECT_EQ(Cells(Out(f, 0))[0], 2);
    EXPECT_EQ(Cells(Out(f, 0))[1], -1);
  }
  // 2047 bytes fill a Text 2048 cell; the last match (mode 1) with output 1 ends at 2044 + 3 =
  // 2047.
  const std::string full2047 = std::string(2044, 'x') + "end";
  const int f = Run(STRINGFIND_TYPE, {TextArray('z', {full2047}), TextArray('y', {"end"})}, 1, 1);
  EXPECT_EQ(Cells(Out(f, 0)), std::vector<double>{2047});
}

TEST_F(StringParts, StringBuilderFollowsEdges) {
  const int b = Make(STRINGBUILDER_TYPE);
  EXPECT_EQ(P(b).choice, 'z');
  // New builders have 100 cells.
  EXPECT_EQ(P(b).choice2, 100);
  const int ch = Feed(65), load = Feed(0), next = Feed(0), clear = Feed(0);
  Link(b, 1, ch);
  Link(b, 2, load);
  Link(b, 3, next);
  Link(b, 4, clear);
  const auto set = [&](int feed, double v) {
    SetFeed(feed, v);
    Propagate(b);
  };
  set(load, 5);
  // Load's rise above appended ch, 65, as one byte to the cell at position 0 of a Text 2048 array.
  ASSERT_TRUE(IsArray(Out(b, 0)));
  EXPECT_EQ(Code(Out(b, 0)), 'z');
  EXPECT_EQ(Shape(Out(b, 0)), std::vector<int>{100});
  EXPECT_EQ(Text(Out(b, 0), 0, 0), "A");
  set(ch, 66);  // no edge: nothing appended
  EXPECT_EQ(Text(Out(b, 0), 0, 0), "A");
  set(load, 0);
  set(load, 2.0);  // exactly 2.0 rises
  // Load counted as high at exactly 2.0, and it had to go low first to make a new edge.
  EXPECT_EQ(Text(Out(b, 0), 0, 0), "AB");
  set(load, 0);
  // Load and Next together: append, then move on.
  SetFeed(ch, 321);  // low 8 bits: 'A'
  SetFeed(next, 5);
  set(load, 5);
  EXPECT_EQ(Text(Out(b, 0), 0, 0), "ABA");
  // With Load and Next rising together, Load appends "A" first and then Next moves the position to
  // 1.
  EXPECT_EQ(StringBuilderPosition(P(b)), 1);
  set(load, 0);
  SetFeed(ch, 0xC3);
  set(load, 5);
  // 0xC3 goes in as a single byte at cell 1.
  EXPECT_EQ(Text(Out(b, 0), 1, 0), "\xc3");
  // 99 rising Next edges from position 1 reach 100, which wraps to cell 0 of the 100 cells.
  for (int k = 0; k < 99; ++k) {
    set(next, 0);
    set(next, 5);
  }
  EXPECT_EQ(StringBuilderPosition(P(b)), 0);
  // Clear empties the output and holds Load and Next off while high.
  set(clear, 5);
  EXPECT_EQ(Out(b, 0), NOVALUE);
  set(load, 0);
  set(load, 5);
  // Load rose while Clear stayed high, and nothing was written.
  EXPECT_EQ(Out(b, 0), NOVALUE);
  set(clear, 0);
  set(load, 0);
  SetFeed(ch, 'Z');
  set(load, 5);
  // After Clear, Load writes from cell 0 again and cell 1 is empty, so Clear reset both the texts
  // and the position.
  EXPECT_EQ(Text(Out(b, 0), 0, 0), "Z");
  EXPECT_EQ(Text(Out(b, 0), 1, 0), "");
  // A missing input: no value, position 0.
  set(next, 0);
  set(next, 5);
  EXPECT_EQ(StringBuilderPosition(P(b)), 1);
  // driven 0 makes pin 1, the character input, read as unconnected.
  P(b).term[1].driven = 0;
  Propagate(b);
  EXPECT_EQ(Out(b, 0), NOVALUE);
  EXPECT_EQ(StringBuilderPosition(P(b)), 0);
}

TEST_F(StringParts, StringBuilderCellLimitAndSmallSizes) {
  const int b = Make(STRINGBUILDER_TYPE);
  P(b).choice = 's';
  // Text 16 cells, two of them.
  P(b).choice2 = 2;
  const int ch = Feed('q'), load = Feed(0), next = Feed(0), clear = Feed(0);
  Link(b, 1, ch);
  Link(b, 2, load);
  Link(b, 3, next);
  Link(b, 4, clear);
  // Twenty pulses on Load stop at 15 bytes, the most a 16-byte cell holds.
  for (int k = 0; k < 20; ++k) Pulse(b, load, ch, 'q');
  EXPECT_EQ(Text(Out(b, 0), 0, 0), std::string(15, 'q'));
  // The cell count lowered below the position: Load starts at cell 0.
  Pulse(b, next, ch, 'r');
  P(b).choice2 = 1;
  Pulse(b, load, ch, 'r');
  EXPECT_EQ(Shape(Out(b, 0)), std::vector<int>{1});
  EXPECT_EQ(Text(Out(b, 0), 0, 0), "r");
  // With the count at 0, a Load and then a Next still leave the position at 0.
  P(b).choice2 = 0;
  Pulse(b, load, ch, 'r');
  Pulse(b, next, ch, 'r');
  EXPECT_EQ(StringBuilderPosition(P(b)), 0);
}

TEST_F(StringParts, StringSubsetPieces) {
  struct Case {
    const char* what;
    std::string source;
    std::vector<std::string> starts, ends, prefixes, suffixes;  // empty prefix/suffix: unconnected
    // A startMode or endMode of 1 keeps that marker in the piece, a repeat of 0 takes only the
    // first piece, and separator picks what goes between pieces: 3 gives ",", 4 "-", 1 a space and
    // 0 nothing.
    int startMode, endMode, repeat, separator;
    const char* want;  // null: no value
  };
  // An unclosed piece is dropped; one end text serves several starts, but a prefix count or an end
  // count (other than one) that differs from the start count gives no value.
  const Case cases[] = {
      {"comma", "[a]x[b]", {"["}, {"]"}, {}, {}, 0, 0, 1, 3, "a,b"},
      {"adjacent pieces", "[a][b]", {"["}, {"]"}, {}, {}, 0, 0, 1, 3, "a,b"},
      {"both included", "x[a]y", {"["}, {"]"}, {}, {}, 1, 1, 1, 0, "[a]"},
      {"prefix and suffix", "x[a]y", {"["}, {"]"}, {"("}, {")"}, 0, 0, 1, 0, "(a)"},
      {"single", "[a]x[b]", {"["}, {"]"}, {}, {}, 0, 0, 0, 3, "a"},
      {"open piece dropped", "[a]x[b", {"["}, {"]"}, {}, {}, 0, 0, 1, 3, "a"},
      {"two pairs", "[a]x{b}", {"[", "{"}, {"]", "}"}, {}, {}, 0, 0, 1, 4, "a-b"},
      {"multi-byte", "<\xc3\xa9>.<\xe2\x82\xac>", {"<"}, {">"}, {}, {}, 0, 0, 1, 1, "\xc3\xa9 \xe2\x82\xac"},
      {"three starts, one end", "[a]x(b]", {"[", "(", "{"}, {"]"}, {}, {}, 0, 0, 1, 3, "a,b"},
      {"prefix count off", "[a]", {"[", "(", "{"}, {"]", ")", "}"}, {"<", ">"}, {}, 0, 0, 1, 0, nullptr},
      {"start and end counts differ", "[a]", {"[", "("}, {"]", ")", "}"}, {}, {}, 0, 0, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int i = Make(ARRAYSTRINGSUBSET_TYPE);
    P(i).choice = c.startMode;
    P(i).choice2 = c.endMode;
    P(i).shorts[1] = static_cast<int16_t>(c.repeat);
    P(i).shorts[2] = static_cast<int16_t>(c.separator);
    // The source is given as a 'v' text.
    Link(i, 1, Feed(TextArray('v', {c.source})));
    if (!c.prefixes.empty()) Link(i, 2, Feed(TextArray('s', c.prefixes)));
    Link(i, 3, Feed(TextArray('s', c.starts)));
    Link(i, 4, Feed(TextArray('s', c.ends)));
    if (!c.suffixes.empty()) Link(i, 5, Feed(TextArray('s', c.suffixes)));
    Propagate(i);
    if (!c.want) {
      EXPECT_EQ(Out(i, 0), NOVALUE);
      continue;
    }
    ASSERT_TRUE(IsArray(Out(i, 0)));
    // The output is a 'C' array with one byte per cell, rebuilt into a string below.
    EXPECT_EQ(Code(Out(i, 0)), 'C');
    std::string got;
    for (double v : Cells(Out(i, 0))) got.push_back(static_cast<char>(static_cast<int>(v)));
    EXPECT_EQ(got, c.want);
  }
  // The order setting changes nothing; a missing start gives no value.
  const int i = Run(ARRAYSTRINGSUBSET_TYPE, {TextArray('s', {"[a]"}), NOVALUE, NOVALUE, TextArray('s', {"]"})}, 0);
  EXPECT_EQ(Out(i, 0), NOVALUE);
}

TEST_F(StringParts, AesCypherRoundTripKeepsTheKeyOutOfSight) {
  const double data = List({1.5, -2, 3, 4, 5});
  const std::string secret = "k3y-\xc3\xa9-secret";
  const double key = TextArray('s', {secret});
  // Messages are cleared so that the scan at the end sees only this test's messages.
  xvt_test_clear_messages();
  const int enc = Run(AES_CYPHER_TYPE, {key, data}, 0);
  ASSERT_TRUE(IsArray(Out(enc, 0)));
  // Five values come out as eight cells; deciphering gives them back followed by three 0s.
  EXPECT_EQ(Shape(Out(enc, 0)), std::vector<int>{8});
  EXPECT_NE(Cells(Out(enc, 0)), Cells(data));
  const int dec = Run(AES_CYPHER_TYPE, {key, Out(enc, 0)}, 1);
  EXPECT_EQ(Cells(Out(dec, 0)), (std::vector<double>{1.5, -2, 3, 4, 5, 0, 0, 0}));
  // Another key does not give the data back.
  const int wrong = Run(AES_CYPHER_TYPE, {TextArray('s', {"other"}), Out(enc, 0)}, 1);
  EXPECT_NE(Cells(Out(wrong, 0)), Cells(Out(dec, 0)));
  // Only one input, a two-dimensional key or a hand-edited mode: no value.
  EXPECT_EQ(Out(Run(AES_CYPHER_TYPE, {key, NOVALUE}, 0), 0), NOVALUE);
  EXPECT_EQ(Out(Run(AES_CYPHER_TYPE, {NOVALUE, data}, 0), 0), NOVALUE);
  // A two-by-two key array.
  EXPECT_EQ(Out(Run(AES_CYPHER_TYPE, {NewArray({2, 2}, "D", [](int e, int) { return 1.0 * e; }), data}, 0), 0),
            NOVALUE);
  // Mode 2 is neither encipher nor decipher.
  EXPECT_EQ(Out(Run(AES_CYPHER_TYPE, {key, data}, 2), 0), NOVALUE);
  // Nothing the part says or keeps holds the key's text.
  for (const auto& m : xvt_test_messages()) EXPECT_EQ(m.text.find("k3y"), std::string::npos) << m.text;
  for (int i : {enc, dec}) {
    EXPECT_EQ(std::string(P(i).name).find("k3y"), std::string::npos);
    EXPECT_EQ(std::string(P(i).text2).find("k3y"), std::string::npos);
  }
}

}  // namespace
