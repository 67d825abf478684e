/*
 * Exercises the substring, trimmer, length, CRC, find, subset and builder text operations. Their
 * text arrays are made with MakeTexts, whose letter code picks the text kind. Inputs sit on pins
 * of part 0, and options live in its choice, choice2 and shorts fields. Results are read as texts
 * or, for subset, as one character code per cell.
 */
#include "arrays/string_ops.h"

#include <string>
#include <vector>

#include "op_fixture.h"
#include "testsupport/python_oracle.h"

namespace {

using StringOpsTest = ArrayOpTest;

TEST_F(StringOpsTest, SubstringCutsByStartAndSize) {
  struct Case {
    double start, size;
    const char* want;  // nullptr: the operation fails
  };
  // Starts are zero-based and sizes are clipped at the end: (1,3) gives "ell", (3,10) "lo", (5,1)
  // an empty text. A negative start or a zero size fails, and 1.9 and 2.7 act as 1 and 2.
  const Case cases[] = {{1, 3, "ell"}, {3, 10, "lo"}, {5, 1, ""}, {0, 5, "Hello"},
                        {-1, 3, nullptr}, {1, 0, nullptr}, {1.9, 2.7, "el"}};
  for (const Case& c : cases) {
    SetUp();
    SetPin(1, MakeTexts(1, {1}, 's', {"Hello"}));
    SetPin(2, c.start);
    SetPin(3, c.size);
    ASSERT_EQ(c.want != nullptr, SubstringOp(parts(), 0, 1, 2, 3)) << c.start << " " << c.size;
    if (c.want) { EXPECT_EQ(std::vector<std::string>{c.want}, Texts(Result())); }
  }
  // Per-cell starts and sizes from number arrays.
  SetUp();
  SetPin(1, MakeTexts(1, {3}, 't', {"abcdef", "xyz", "q"}));
  SetPin(2, Make(2, {3}, "S", {2, 0, 4}));
  SetPin(3, Make(3, {3}, "L", {2, 9, 1}));
  ASSERT_TRUE(SubstringOp(parts(), 0, 1, 2, 3));
  // "q" with start 4 gives an empty text rather than a failure, and the result keeps the input's
  // code "t".
  EXPECT_EQ((std::vector<std::string>{"cd", "xyz", ""}), Texts(Result()));
  EXPECT_EQ("t", Codes(Result()));
  SetPin(2, Make(2, {2}, "S", {2, 0}));  // a start array of another size
  EXPECT_FALSE(SubstringOp(parts(), 0, 1, 2, 3));
}

TEST_F(StringOpsTest, WideTextsAndNumbersFailTheWidthRule) {
  // For one-letter codes, codes[1] is the terminator. String Find must therefore succeed for "y"
  // and "z" and fail for "D" and "sD". The other four operations fail for all four codes without
  // writing a result.
  for (const char* codes : {"y", "z", "D", "sD"}) {
    SetUp();
    SetPin(1, Make(1, {2}, codes));
    SetPin(2, 0);
    SetPin(3, 1);
    SetPin(4, MakeTexts(2, {1}, 's', {"a"}));
    EXPECT_FALSE(SubstringOp(parts(), 0, 1, 2, 3)) << codes;
    EXPECT_FALSE(StringTrimmerOp(parts(), 0, 1, " ", " ")) << codes;
    EXPECT_FALSE(StringLengthOp(parts(), 0, 1)) << codes;
    EXPECT_FALSE(StringCrcOp(parts(), 0, 1)) << codes;
    EXPECT_EQ(0.0, parts_[0].arraySlots[0]);
    // String Find takes every text width, numbers never.
    EXPECT_EQ(codes[0] != 'D' && codes[1] != 'D', StringFindOp(parts(), 0, 1, 4)) << codes;
  }
}

TEST_F(StringOpsTest, SubsetCollectsThePiecesBetweenStartAndEndStrings) {
  struct Case {
    const char* text;
    std::vector<std::string> starts, ends;
    int startMode, endMode, repeat, separator;
    const char* want;
  };
  // Mode 1 keeps the start or end string in the piece, and repeat 0 stops after the first piece.
  // Separator 3 puts commas between pieces, 2 puts tabs, and 0 puts nothing. An unclosed start
  // adds no piece. In "xaby]" the piece opens at "ab", giving "aby".
  const Case cases[] = {
      {"a[b]c[d]e", {"["}, {"]"}, 0, 0, 1, 3, "b,d"},
      {"a[b]c[d]e", {"["}, {"]"}, 0, 0, 0, 3, "b"},
      {"a[b]c[d]e", {"["}, {"]"}, 1, 1, 1, 3, "[b],[d]"},
      {"x(a)(b)", {"("}, {")"}, 0, 0, 1, 0, "ab"},
      {"a[b", {"["}, {"]"}, 0, 0, 1, 0, ""},
      {"a[b]c[d", {"["}, {"]"}, 0, 0, 1, 1, "b"},
      {"xaby]", {"ab", "b"}, {"]"}, 1, 0, 1, 0, "aby"},
      {"<1>{2}", {"<", "{"}, {">", "}"}, 0, 1, 1, 2, "1>\t2}"},
      {"abc", {""}, {"b"}, 0, 0, 1, 0, ""},  // an empty start string opens nothing
  };
  for (const Case& c : cases) {
    SetUp();
    SetPin(1, MakeTexts(1, {1}, 'u', {c.text}));
    SetPin(3, MakeTexts(2, {static_cast<int32_t>(c.starts.size())}, 's', c.starts));
    SetPin(4, MakeTexts(3, {static_cast<int32_t>(c.ends.size())}, 's', c.ends));
    parts_[0].choice = c.startMode;
    parts_[0].choice2 = c.endMode;
    parts_[0].shorts[1] = static_cast<int16_t>(c.repeat);
    parts_[0].shorts[2] = static_cast<int16_t>(c.separator);
    ASSERT_TRUE(StringSubsetOp(parts(), 0, 1, 2, 3, 4, 5)) << c.text;
    const int r = Result();
    EXPECT_EQ("C", Codes(r));
    std::string got;
    // The result has code "C", one character per cell, rebuilt here into a string.
    for (double v : Cells(r)) got.push_back(static_cast<char>(v));
    EXPECT_EQ(c.want, got) << c.text;
  }
}

TEST_F(StringOpsTest, SubsetPrefixesSuffixesAndCharacterInput) {
  const std::string text = "k=1;j=22;";
  std::vector<double> chars(text.begin(), text.end());
  // Input may also be a "C" array of character codes. Prefixes on pin 2 pair with the starts by
  // index ("k=" with "K(", "j=" with "J("), and the single suffix closes every piece.
  SetPin(1, Make(1, {static_cast<int32_t>(chars.size())}, "C", chars));
  SetPin(3, MakeTexts(2, {2}, 's', {"k=", "j="}));
  SetPin(4, MakeTexts(3, {1}, 's', {";"}));
  SetPin(2, MakeTexts(4, {2}, 's', {"K(", "J("}));
  SetPin(5, MakeTexts(5, {1}, 's', {")"}));
  parts_[0].shorts[1] = 1;
  ASSERT_TRUE(StringSubsetOp(parts(), 0, 1, 2, 3, 4, 5));
  std::string got;
  for (double v : Cells(Result())) got.push_back(static_cast<char>(v));
  EXPECT_EQ("K(1)J(22)", got);
  // End lists of a third length, and a number start list, fail.
  SetPin(4, MakeTexts(3, {3}, 's', {";", ";", ";"}));
  EXPECT_FALSE(StringSubsetOp(parts(), 0, 1, 2, 3, 4, 5));
  SetPin(4, MakeTexts(3, {1}, 's', {";"}));
  SetPin(3, Make(2, {2}, "D"));
  EXPECT_FALSE(StringSubsetOp(parts(), 0, 1, 2, 3, 4, 5));
}

TEST_F(StringOpsTest, SubsetNeverReadsStaleBytesAfterTheTerminator) {
  SetPin(1, MakeTexts(1, {1}, 's', {"[ab]"}));
  char* cell = ArrayTextCell(Index(parts_[1].arraySlots[0]), 0, 0);
  // The terminator sits at byte 4, so the planted "[zz]" from byte 5 would add a second piece if
  // it were read; only "ab" may count.
  std::memcpy(cell + 5, "[zz]", 4);  // old bytes behind the terminator
  SetPin(3, MakeTexts(2, {1}, 's', {"["}));
  SetPin(4, MakeTexts(3, {1}, 's', {"]"}));
  parts_[0].shorts[1] = 1;
  ASSERT_TRUE(StringSubsetOp(parts(), 0, 1, 2, 3, 4, 5));
  EXPECT_EQ(2, ArrayElementCountAt(Result()));
}

TEST_F(StringOpsTest, TrimmerRemovesTheChosenCharactersAtEachEnd) {
  char both[3], blanks[3], none[3];
  // Set 3 trims spaces and tabs, set 1 trims spaces only, and set 0 trims nothing, as the results
  // show.
  StringTrimmerSet(3, both);
  StringTrimmerSet(1, blanks);
  StringTrimmerSet(0, none);
  SetPin(1, MakeTexts(1, {3}, 's', {" \tx y \t", "   ", "\t a "}));
  ASSERT_TRUE(StringTrimmerOp(parts(), 0, 1, both, both));
  EXPECT_EQ((std::vector<std::string>{"x y", "", "a"}), Texts(Result()));
  // The first set applies at the start and the second at the end. The leading space goes, the tab
  // and all trailing characters stay, and "   " still empties.
  ASSERT_TRUE(StringTrimmerOp(parts(), 0, 1, blanks, none));
  EXPECT_EQ((std::vector<std::string>{"\tx y \t", "", "\t a "}), Texts(Result()));
}

TEST_F(StringOpsTest, FindSearchesInEveryModeAndWritesEveryOutput) {
  // Indices are zero-based and -1 means no match. Overlapping matches count, so the second "ana"
  // in "banana" starts at 3. From End counts occurrences from the last one.
  EXPECT_EQ(1, StringFindIn("banana", "ana", STRING_FIND_FROM_BEGINNING, 0));
  EXPECT_EQ(3, StringFindIn("banana", "ana", STRING_FIND_FROM_BEGINNING, 1));
  EXPECT_EQ(-1, StringFindIn("banana", "ana", STRING_FIND_FROM_BEGINNING, 2));
  EXPECT_EQ(3, StringFindIn("banana", "ana", STRING_FIND_FROM_END, 0));
  EXPECT_EQ(1, StringFindIn("banana", "ana", STRING_FIND_FROM_END, 1));
  EXPECT_EQ(-1, StringFindIn("banana", "ana", STRING_FIND_FROM_END, 2));
  EXPECT_EQ(0, StringFindIn("banana", "ban", STRING_FIND_STARTS_WITH, 0));
  EXPECT_EQ(4, StringFindIn("banana", "na", STRING_FIND_ENDS_WITH, 0));
  EXPECT_EQ(-1, StringFindIn("na", "banana", STRING_FIND_ENDS_WITH, 0));
  EXPECT_EQ(-1, StringFindIn("banana", "ana", STRING_FIND_FULL_MATCH, 0));
  EXPECT_EQ(0, StringFindIn("ana", "ana", STRING_FIND_FULL_MATCH, 0));

  struct Case {
    int mode, output, occurrence;
    std::vector<double> want;
    const char* code;
  };
  // Output 0 gives the match start, and output 1 the index just past it (1 + 3 = 4). Output 3
  // lists the matching cells, 0 and 2, padded with NOVALUE and coded Long.
  const Case cases[] = {
      {0, 0, 0, {1, -1, 0}, "S"},  {0, 1, 0, {4, -1, 3}, "S"}, {0, 2, 0, {5, 0, 5}, "S"},
      {0, 0, 1, {3, -1, -1}, "S"}, {1, 0, 1, {1, -1, -1}, "S"}, {0, 3, 0, {0, 2, NOVALUE}, "L"},
  };
  for (const Case& c : cases) {
    SetUp();
    SetPin(1, MakeTexts(1, {3}, 'v', {"banana", "xyz", "ana"}));
    SetPin(2, MakeTexts(2, {1}, 's', {"ana"}));
    parts_[0].choice = c.mode;
    parts_[0].choice2 = c.output;
    parts_[0].shorts[0] = static_cast<int16_t>(c.occurrence);
    ASSERT_TRUE(StringFindOp(parts(), 0, 1, 2));
    EXPECT_EQ(c.want, Cells(Result())) << c.mode << " " << c.output;
    EXPECT_EQ(c.code, Codes(Result()));
  }
  SetPin(2, MakeTexts(2, {2}, 's', {"a", "b"}));  // the find text must be one cell
  EXPECT_FALSE(StringFindOp(parts(), 0, 1, 2));
}

TEST_F(StringOpsTest, LengthAndCrcOfEachTextMatchZlib) {
  const std::vector<std::string> texts = {"", "abc", "The quick brown fox", std::string(31, 'x')};
  SetPin(1, MakeTexts(1, {4}, 't', texts));
  char* cell = ArrayTextCell(Index(parts_[1].arraySlots[0]), 1, 0);
  cell[5] = 'Q';  // a stale byte behind "abc" never reaches the CRC
  ASSERT_TRUE(StringLengthOp(parts(), 0, 1));
  EXPECT_EQ((std::vector<double>{0, 3, 19, 31}), Cells(Result()));
  EXPECT_EQ("S", Codes(Result()));
  ASSERT_TRUE(StringCrcOp(parts(), 0, 1));
  EXPECT_EQ("L", Codes(Result()));
  std::string script = "import zlib\nr = []\n";
  // Seeding zlib.crc32 with 0xFFFFFFFF and inverting its result gives the CRC-32 with a zero start
  // and no final inversion. The next step turns it into the signed 32-bit value a Long cell holds.
  for (const std::string& t : texts)
    script += "c = ~zlib.crc32(b'" + t + "', 0xFFFFFFFF) & 0xFFFFFFFF\nr.append(c - (1 << 32) if c >= 1 << 31 else c)\n";
  const std::vector<double> want = vxtest::PythonNumbers(script + "print(' '.join(map(str, r)))\n");
  EXPECT_EQ(want, Cells(Result()));
  // Pins cell 1 to a fixed constant as well, so the check does not rest on the Python run alone.
  EXPECT_EQ(static_cast<int32_t>(0xCA6598D0u), static_cast<int32_t>(Cells(Result())[1]));
}

TEST_F(StringOpsTest, BuilderAppendsUpToTheCellWidth) {
  // There are sixteen appends to cell 1 of three. The sixteenth character, 'p', is dropped, so a
  // cell keeps at most 15 characters.
  for (int k = 0; k < 16; ++k) ASSERT_TRUE(StringBuilderOp(parts(), 0, 's', 3, 1, static_cast<char>('a' + k)));
  EXPECT_EQ((std::vector<std::string>{"", "abcdefghijklmno", ""}), Texts(Result()));
  // A longer list keeps the texts; the store's resize writes the number 0 into
  // the new cell, and it is not cleared.
  ASSERT_TRUE(StringBuilderOp(parts(), 0, 's', 4, 3, 'z'));
  EXPECT_EQ((std::vector<std::string>{"", "abcdefghijklmno", "", "0z"}), Texts(Result()));
  // Index 4 lies past a list of four, and 'D' is not a text kind.
  EXPECT_FALSE(StringBuilderOp(parts(), 0, 's', 4, 4, 'z'));
  EXPECT_FALSE(StringBuilderOp(parts(), 0, 'D', 4, 0, 'z'));
}

}  // namespace
