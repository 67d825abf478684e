// The XML primitives: the exact lines the writer produces, the line and
// comment readers, and the bounded descriptor parser.
#include "circuit/xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "toolkit/xvt_test.h"

namespace {

// Each writer call takes a depth, a name, the value and a default. Depth 1 indents by three spaces
// and depth 2 by six. Doubles are written with 15 significant digits, so 0.1 + 0.2 comes out as
// 0.3. A NaN is written even when the default is also NaN, because NaN never compares equal to
// itself.
TEST(XmlWriter, ValueElementsFollowTheirForms) {
  struct Case {
    const char* what;
    std::string got;
    std::string want;
  };
  // Each call gets its own zero-filled buffer, so every case starts empty.
  char b[8][512] = {};
  XmlWriteDouble(nullptr, b[0], 512, 1, "setting", 0.5, 0.0);
  XmlWriteDouble(nullptr, b[1], 512, 1, "setting", 100.0, 0.0);
  XmlWriteDouble(nullptr, b[2], 512, 1, "setting", 1e300, 0.0);
  XmlWriteDouble(nullptr, b[3], 512, 1, "setting", std::nan(""), std::nan(""));
  XmlWriteBool(nullptr, b[4], 512, 1, "openWorkspace", 0, 1);
  XmlWriteInt(nullptr, b[5], 512, 2, "driverPart", 7, -1);
  XmlWritePoint(nullptr, b[6], 512, 1, "point", "x", 10, "y", -20);
  XmlWriteDouble(nullptr, b[7], 512, 0, "v", 0.1 + 0.2, 0.0);
  const Case cases[] = {
      {"half", b[0], "   <setting>0.5</setting>\n"},
      {"hundred", b[1], "   <setting>100</setting>\n"},
      {"large", b[2], "   <setting>1e+300</setting>\n"},
      {"nan is always written", b[3], "   <setting>nan</setting>\n"},
      {"false against true", b[4], "   <openWorkspace>false</openWorkspace>\n"},
      {"depth 2", b[5], "      <driverPart>7</driverPart>\n"},
      {"point", b[6], "   <point x=\"10\" y=\"-20\" />\n"},
      {"15 digits", b[7], "<v>0.3</v>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// A return of 0 means no characters were written. -0.0 compares equal to the default 0.0, so it
// counts as the default as well.
TEST(XmlWriter, DefaultsAndEmptyTextsWriteNothing) {
  char buffer[256] = {};
  EXPECT_EQ(XmlWriteDouble(nullptr, buffer, 256, 1, "setting", 0.0, 0.0), 0);
  EXPECT_EQ(XmlWriteDouble(nullptr, buffer, 256, 1, "setting", -0.0, 0.0), 0);
  EXPECT_EQ(XmlWriteInt(nullptr, buffer, 256, 1, "choice", 0, 0), 0);
  EXPECT_EQ(XmlWriteBool(nullptr, buffer, 256, 1, "openWorkspace", 1, 1), 0);
  EXPECT_EQ(XmlWriteText(nullptr, buffer, 256, 1, "comment", ""), 0);
  EXPECT_STREQ(buffer, "");
}

// On one indented line, 57 characters make "   <comment>" plus the text plus "</comment>" come to
// 79 characters. With 58 the writer moves to the three-line form with no indent.
TEST(XmlWriter, LongTextsStandOnThreeUnindentedLines) {
  const std::string t57(57, 'a');
  const std::string t58(58, 'a');
  char buffer[512] = {};
  XmlWriteText(nullptr, buffer, 512, 1, "comment", t57.c_str());
  EXPECT_EQ(std::string(buffer), "   <comment>" + t57 + "</comment>\n");
  // The buffer is emptied first so the comparison sees only the second call's text.
  buffer[0] = '\0';
  int32_t n = XmlWriteText(nullptr, buffer, 512, 1, "comment", t58.c_str());
  EXPECT_EQ(std::string(buffer), "<comment>\n" + t58 + "\n</comment>\n");
  // The return value is the number of characters written, which here equals the buffer's length
  // because the buffer started empty.
  EXPECT_EQ(n, static_cast<int32_t>(std::strlen(buffer)));
}

TEST(XmlWriter, MeasuresWithoutFileOrBufferAndCutsTheBuffer) {
  // With no file and no buffer the call only measures: three spaces, "<part>" and the newline make
  // 10.
  EXPECT_EQ(XmlWriteOpenTag(nullptr, nullptr, 0, 1, "part"), 10);
  char small[8] = {};
  XmlWriteOpenTag(nullptr, small, sizeof small, 0, "workspace");
  // The 8-byte buffer holds 7 characters and the terminator.
  EXPECT_STREQ(small, "<worksp");
}

TEST(XmlWriter, NumbersIgnoreTheLocale) {
  // A German desktop must write the same file.
  const char* old = setlocale(LC_NUMERIC, nullptr);
  // The locale name is copied because the next setlocale call may overwrite the string that
  // setlocale returned.
  std::string saved = old ? old : "C";
  // scripts/setup generates this locale; without it the test would prove nothing.
  ASSERT_NE(setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "no German locale: run scripts/setup";
  // With a comma as the decimal point, a writer or reader that followed the locale would give
  // "2,5", or would stop reading at the '.'.
  ASSERT_STREQ(localeconv()->decimal_point, ",");
  char buffer[64] = {};
  XmlWriteDouble(nullptr, buffer, 64, 0, "v", 2.5, 0.0);
  double back = 0;
  EXPECT_TRUE(XmlTextToDouble("2.5", &back));
  // The old locale is restored before the results are compared.
  setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_STREQ(buffer, "<v>2.5</v>\n");
  EXPECT_EQ(back, 2.5);
}

TEST(XmlReader, ReadsLinesWithEveryLineEnd) {
  const char text[] = "abc\r\ndef";
  // The length is 8, which leaves out the array's terminating NUL.
  XmlSource s = XmlSourceOfBuffer(text, 8);
  char line[XML_LINE_SIZE];
  // CR LF counts as one line end. The last line is returned without one, and -1 marks the end of
  // the data.
  EXPECT_EQ(XmlReadLine(&s, line), 3);
  EXPECT_STREQ(line, "abc");
  EXPECT_EQ(XmlReadLine(&s, line), 3);
  EXPECT_STREQ(line, "def");
  EXPECT_EQ(XmlReadLine(&s, line), -1);

  // A lone CR ends an empty line of length 0.
  XmlSource cr = XmlSourceOfBuffer("\r", 1);
  EXPECT_EQ(XmlReadLine(&cr, line), 0);
  EXPECT_EQ(XmlReadLine(&cr, line), -1);
}

TEST(XmlReader, Byte255IsAnOrdinaryCharacter) {
  const char text[] = "a\xff" "b";
  XmlSource s = XmlSourceOfBuffer(text, 3);
  EXPECT_EQ(XmlGetChar(&s), 'a');
  // The byte comes back as 255; read as a signed char it would be -1, the same value that marks
  // the end of the data.
  EXPECT_EQ(XmlGetChar(&s), 255);
  EXPECT_EQ(XmlGetChar(&s), 'b');
  EXPECT_EQ(XmlGetChar(&s), -1);
}

TEST(XmlReader, CommentAndElementLine) {
  const std::string text =
      "<!-- Circuit 2.1 0A1B2C3D -->\n\n   <timeDelay>5</timeDelay>\n<workspace>\n";
  XmlSource s = XmlSourceOfBuffer(text.data(), static_cast<int32_t>(text.size()));
  char comment[30];
  // The returned 20 is the length of the text between the comment markers, without the spaces
  // around it.
  EXPECT_EQ(XmlReadComment(&s, comment, sizeof comment), 20);
  EXPECT_STREQ(comment, "Circuit 2.1 0A1B2C3D");
  // The search passes the blank line and the timeDelay line, and consumes the workspace line, so
  // the next read is the end of the data.
  EXPECT_TRUE(XmlFindElementLine(&s, "workspace"));
  EXPECT_EQ(XmlGetChar(&s), -1);

  XmlSource none = XmlSourceOfBuffer("<frame>\n", 8);
  EXPECT_FALSE(XmlFindElementLine(&none, "workspace"));
}

// The point descriptor is a structure list whose fields are dx, then dy through next. Each
// attribute is stored at the list entry's index, in an array of capacity 10.
struct PointTarget {
  int32_t x[10] = {};
  int32_t y[10] = {};
  ElementDescriptor dx, dy, point;
  PointTarget() {
    dx.name = "x";
    dx.kind = XML_INT_AT;
    dx.destination = x;
    dx.capacity = 10;
    // The copy happens before dx.next is set, so dy keeps a next of its own; copying after that
    // line would chain dy to itself.
    dy = dx;
    dy.name = "y";
    dy.destination = y;
    dx.next = &dy;
    point.name = "point";
    point.kind = XML_STRUCT_LIST;
    point.destination = &dx;
    point.capacity = 10;
  }
};

TEST(XmlParser, PointAttributesGoToTheListEntry) {
  PointTarget t;
  const std::string text = "<point x=\"10\" y=\"20\" />";
  XmlSource s = XmlSourceOfBuffer(text.data(), static_cast<int32_t>(text.size()));
  const char la[2] = {' ', ' '};
  EXPECT_EQ(XmlParseElement(&s, &t.point, la), 1);
  EXPECT_EQ(t.x[0], 10);
  EXPECT_EQ(t.y[0], 20);
  // One entry raises the count of both the attribute's descriptor and the list's descriptor to 1.
  EXPECT_EQ(t.dx.count, 1);
  EXPECT_EQ(t.point.count, 1);
  EXPECT_EQ(s.damage, nullptr);
}

TEST(XmlParser, UnknownElementsAreSkippedWithWhatTheyHold) {
  int32_t value = 0;
  ElementDescriptor d;
  d.name = "known";
  d.kind = XML_INT;
  d.destination = &value;
  const std::string text =
      "<other><known>5</known></other>\n<empty a=\"1\" />\n<known>7</known>";
  XmlSource s = XmlSourceOfBuffer(text.data(), static_cast<int32_t>(text.size()));
  const char la[2] = {' ', ' '};
  // The unknown other element is skipped along with the known element nested inside it, so value
  // stays 0 while the call still returns 1. The next call skips the empty self-closing element.
  EXPECT_EQ(XmlParseElement(&s, &d, la), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(XmlParseElement(&s, &d, la), 1);
  EXPECT_EQ(XmlParseElement(&s, &d, la), 1);
  EXPECT_EQ(value, 7);
  // At the end of the data the parser returns 0 and reports no damage.
  EXPECT_EQ(XmlParseElement(&s, &d, la), 0);
  EXPECT_EQ(s.damage, nullptr);
}

TEST(XmlParser, ListEntriesPastTheCapacityAreDropped) {
  double values[2] = {};
  ElementDescriptor d;
  d.name = "doubles";
  d.kind = XML_DOUBLE_APPEND;
  d.destination = values;
  d.capacity = 2;
  const std::string text = "<doubles>1</doubles><doubles>2</doubles><doubles>3</doubles>";
  XmlSource s = XmlSourceOfBuffer(text.data(), static_cast<int32_t>(text.size()));
  const char la[2] = {' ', ' '};
  // The loop reads until the parser returns 0. The third value is parsed but dropped, so the count
  // stays at the capacity of 2.
  while (XmlParseElement(&s, &d, la)) {
  }
  EXPECT_EQ(values[0], 1.0);
  EXPECT_EQ(values[1], 2.0);
  EXPECT_EQ(d.count, 2);
  EXPECT_EQ(s.damage, nullptr);
}

// Each case leaves the parser returning 0 with a damage message. An attribute without quotes is
// reported as bad nesting.
TEST(XmlParser, DamageIsReportedNotGuessed) {
  struct Case {
    const char* what;
    std::string text;
    const char* damage;
  };
  const std::string longName(200, 'n');
  const std::string longAttr(300, '1');
  const std::string longText(XML_TEXT_LIMIT + 10, 't');
  std::string deep;
  for (int i = 0; i < 20; ++i) deep += "<s>";
  const Case cases[] = {
      {"ends in a value", "<s><v>12", "it ends early"},
      {"ends in a structure", "<s><v>1</v>", "it ends early"},
      {"long tag name", "<s><" + longName + ">", "it holds a tag name far longer than any real one"},
      {"long attribute", "<s><p x=\"" + longAttr + "\" /></s>",
       "it holds an attribute far longer than any real one"},
      {"attribute without quotes", "<s><p x=1 /></s>", "its elements are not properly nested"},
      {"long text", "<s><v>" + longText + "</v></s>", "it holds a text far longer than any real one"},
      {"too deep", deep, "its elements are nested too deeply"},
  };
  for (const Case& c : cases) {
    int32_t v = 0;
    ElementDescriptor dp;
    dp.name = "p";
    dp.kind = XML_STRUCT;
    ElementDescriptor dv;
    dv.name = "v";
    dv.kind = XML_INT;
    dv.destination = &v;
    dv.next = &dp;
    ElementDescriptor ds;
    ds.name = "s";
    ds.kind = XML_STRUCT;
    ds.destination = &dv;
    // The chain v, then p, then s makes an s inside an s a known element, so 20 nested s tags
    // reach the depth limit.
    dp.next = &ds;  // "s" nests in itself for the depth case
    XmlSource s = XmlSourceOfBuffer(c.text.data(), static_cast<int32_t>(c.text.size()));
    const char la[2] = {' ', ' '};
    EXPECT_EQ(XmlParseElement(&s, &ds, la), 0) << c.what;
    ASSERT_NE(s.damage, nullptr) << c.what;
    EXPECT_STREQ(s.damage, c.damage) << c.what;
  }
}

// What the parser can step over is noted as a flaw; it reads on and keeps
// the values, and an end tag that closes another structure beeps.
TEST(XmlParser, FlawsAreNotedAndSteppedOver) {
  struct Case {
    const char* what;
    std::string text;
    const char* flaw;
    int32_t v;  // the value read
    int beeps;
  };
  const Case cases[] = {
      {"value closed by another tag", "<s><v>12</w><q>1</q></s>",
       "an end tag in it does not match its start tag", 12, 0},
      {"structure closed by another", "<s><v>7</v></t>", "an end tag in it does not match its start tag", 7, 1},
      {"number out of range", "<s><v>99999999999</v></s>", "it holds a number out of range", -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // v starts at -5, so a value the parser rejects shows as unchanged.
    int32_t v = -5;
    ElementDescriptor dv;
    dv.name = "v";
    dv.kind = XML_INT;
    dv.destination = &v;
    ElementDescriptor ds;
    ds.name = "s";
    ds.kind = XML_STRUCT;
    ds.destination = &dv;
    const std::string text = c.text + "<s><v>3</v></s>";
    XmlSource s = XmlSourceOfBuffer(text.data(), static_cast<int32_t>(text.size()));
    const char la[2] = {' ', ' '};
    // Beeps are counted as a difference, because the counter is not reset between tests.
    const int beeps = xvt_test_beep_count();
    EXPECT_EQ(XmlParseElement(&s, &ds, la), 1);
    EXPECT_EQ(v, c.v);
    EXPECT_EQ(s.damage, nullptr);
    EXPECT_STREQ(s.flaw, c.flaw);
    EXPECT_EQ(xvt_test_beep_count() - beeps, c.beeps);
    EXPECT_EQ(ds.count, 1);
    // The next element reads as usual.
    EXPECT_EQ(XmlParseElement(&s, &ds, la), 1);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(ds.count, 2);
  }
}

TEST(XmlConversions, NumbersAsTheCLibraryReadsThem) {
  int32_t i = 0;
  // As with the C library, leading spaces are skipped, trailing text is ignored, and text with no
  // digits gives 0 and true. Only overflow returns false.
  EXPECT_TRUE(XmlTextToInt32("  -42xyz", &i));
  EXPECT_EQ(i, -42);
  EXPECT_TRUE(XmlTextToInt32("abc", &i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(XmlTextToInt32("2147483648", &i));
  // 4278190080 does not fit an int32, but its bits are stored, so casting back to uint32 recovers
  // it.
  EXPECT_TRUE(XmlTextToLong("4278190080", &i));
  EXPECT_EQ(static_cast<uint32_t>(i), 4278190080u);
  int16_t s = 0;
  EXPECT_FALSE(XmlTextToInt16("70000", &s));
  double d = 0;
  EXPECT_TRUE(XmlTextToDouble("1.5E3", &d));
  EXPECT_EQ(d, 1500.0);
  EXPECT_TRUE(XmlTextToDouble("+2", &d));
  EXPECT_EQ(d, 2.0);
  EXPECT_TRUE(XmlTextToDouble("inf", &d));
  EXPECT_TRUE(std::isinf(d));
  // 1e999 overflows a double and is refused, while "inf" written out is accepted.
  EXPECT_FALSE(XmlTextToDouble("1e999", &d));
}

}  // namespace
