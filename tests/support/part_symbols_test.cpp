/*
 * Checks the part-type symbol table and the helpers built on it. Symbols map ids both ways, and
 * the table's shape is fixed: which slots are empty, uniqueness and spelling. Each id also carries
 * a version. CheckPartVersions compares it with the version saved in each part, and
 * FormatPartVersionWarning and WarnPartVersions turn the result into a warning. The file also
 * covers file-name, whitespace and bar-separated field helpers, which edit a char buffer in place.
 */
#include "support/part_symbols.h"

#include "toolkit/xvt_test.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

TEST(PartSymbols, KnownAnchors) {
  struct Case {
    int type;
    const char* symbol;
  };
  // Every pair must hold both ways: the id gives the symbol, and the symbol gives back the id.
  const Case cases[] = {
      {0, "UNDEFINED"},      {3, "THREEDSPHERE"},   {29, "WIRE2"},
      {37, "LED"},           {38, "ANDGATE"},       {47, "INTEGCKT"},
      {63, "ROAD"},          {311, "AES_CYPHER"},   {318, "BUSSIN"},
      {319, "BUSSOUT"},      {56, "INDIGITAL"},     {57, "OUTDIGITAL"},
      {58, "INANALOG"},      {134, "OUTANALOG"},    {135, "INCOUNTER"},
      {136, "ALLDIGITAL"},   {143, "DAQA_INDIGITAL"}, {144, "DAQA_OUTDIGITAL"},
      {145, "DAQA_INANALOG"}, {146, "DAQA_OUTANALOG"}, {147, "DAQA_INCOUNTER"},
      {253, "DAQB_INANALOG9"}, {254, "DAQB_OUTDIGITAL9"}, {255, "DAQB_OUTANALOG9"},
      {256, "DAQB_INDIGITAL9"}, {258, "EXTA_GETSIGNAL"}, {259, "EXTA_GETRANGE"},
      {260, "EXTA_GETSIGNALARRAY"}, {261, "EXTA_RECORD2TIME"}, {262, "EXTA_TIME2RECORD"},
      {263, "EXTA_SEARCH4SIGNAL"}, {265, "EXTA_GETARCHIVE"}, {266, "EXTA_GETSIGSTRING"},
      {269, "EXTB_GETSIGNAL"}, {271, "EXTB_SENDCOMMAND"}, {272, "EXTB_ISINSTATE"},
      {305, "DAQB_INANALOG9U"}, {306, "DAQB_OUTDIGITAL9U"}, {307, "DAQB_OUTANALOG9U"},
      {308, "DAQB_INDIGITAL9U"}, {315, "GETSTATESTRING"}, {316, "EXTB_PUTSIGNAL"},
      {327, "EXTA_GETHANDLE"}, {329, "EXTA_RECORD2TIMESTRING"},
      {59, "TRANSFORMER"},   {61, "TRAFFICTEMPLATE"}, {65, "ANALOGCARTEMPLATE"},
      {77, "GATETEMPLATE"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(PartTypeSymbol(c.type), c.symbol) << c.type;
    EXPECT_EQ(PartTypeFromSymbol(c.symbol), c.type) << c.symbol;
  }
}

TEST(PartSymbols, EmptyIdsAndTableShape) {
  // These ids have no type. They map to an empty string and are exempt from the spelling checks
  // below.
  const std::set<int> empty = {4, 7, 8, 42, 75, 106, 148};
  std::set<std::string> seen;
  for (int i = 0; i < PART_TYPE_COUNT; ++i) {
    const char* s = PartTypeSymbol(i);
    ASSERT_NE(s, nullptr);
    if (empty.count(i)) {
      EXPECT_STREQ(s, "") << i;
      continue;
    }
    ASSERT_GT(std::strlen(s), 0u) << i;
    // Non-empty symbols must be unique, so a lookup by name has a single answer.
    EXPECT_TRUE(seen.insert(s).second) << "repeated symbol " << s;
    int underscores = 0;
    for (const char* p = s; *p; ++p) {
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(*p)) ||
                  std::isdigit(static_cast<unsigned char>(*p)) || *p == '_')
          << s;
      underscores += *p == '_';
    }
    EXPECT_LE(underscores, 1) << s;
    // Rejects any symbol made of "TYPE" followed by a digit.
    EXPECT_EQ(std::strncmp(s, "TYPE", 4) == 0 && std::isdigit(static_cast<unsigned char>(s[4])),
              false)
        << "placeholder left for " << i;
  }
  // Counts only the distinct non-empty symbols.
  EXPECT_EQ(seen.size(), 340u);
}

TEST(PartSymbols, LookupEdges) {
  // Ids at or past the end of the table give this fixed text rather than null.
  EXPECT_STREQ(PartTypeSymbol(347), "UKNOWN 1");
  EXPECT_STREQ(PartTypeSymbol(100000), "UKNOWN 1");
  EXPECT_STREQ(PartTypeSymbol(4), "");
  // Lookup is case-sensitive. Unknown, empty and null names all give 0, the same id as UNDEFINED.
  EXPECT_EQ(PartTypeFromSymbol("andgate"), 0);
  EXPECT_EQ(PartTypeFromSymbol("UNDEFINED"), 0);
  EXPECT_EQ(PartTypeFromSymbol(""), 0);  // not the first id without a type
  EXPECT_EQ(PartTypeFromSymbol("NOSUCHPART"), 0);
  EXPECT_EQ(PartTypeFromSymbol(nullptr), 0);
}

TEST(PartSymbols, VersionTable) {
  int counts[4] = {};
  // Every id has a version from 0 to 3, and the counts pin how many ids sit at each nonzero
  // version.
  for (int i = 0; i < PART_TYPE_COUNT; ++i) {
    int v = PartTypeVersion(i);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    counts[v]++;
  }
  EXPECT_EQ(counts[1], 47);
  EXPECT_EQ(counts[2], 9);
  EXPECT_EQ(counts[3], 2);
  EXPECT_EQ(PartTypeVersion(PartTypeFromSymbol("DATALOGGER")), 1);
  EXPECT_EQ(PartTypeVersion(PartTypeFromSymbol("ARRAYFINDVALUE")), 2);
  EXPECT_EQ(PartTypeVersion(PartTypeFromSymbol("ARRAYSYNTH")), 3);
  EXPECT_EQ(PartTypeVersion(PartTypeFromSymbol("ANDGATE")), 0);
  // Ids past the table have version 0.
  EXPECT_EQ(PartTypeVersion(400), 0);
}

namespace {
// Builds parts with the PART_MAGIC marker, a type looked up by symbol, and the given saved
// version.
std::vector<Part> MakeParts(std::initializer_list<std::pair<const char*, uint32_t>> spec) {
  std::vector<Part> parts(spec.size());
  size_t i = 0;
  for (auto& [symbol, version] : spec) {
    parts[i].magic = PART_MAGIC;
    parts[i].type = PartTypeFromSymbol(symbol);
    parts[i].version = version;
    ++i;
  }
  return parts;
}
}  // namespace

TEST(PartSymbols, MaxPartVersion) {
  auto parts = MakeParts({{"ANDGATE", 0}, {"ARRAYDATASTORE", 2}, {"TIMER", 1}});
  // The result is the highest saved version among the first count parts: 2 over all three parts, 0
  // over the ANDGATE alone, and 0 for none.
  EXPECT_EQ(MaxPartVersion(parts.data(), 3), 2);
  EXPECT_EQ(MaxPartVersion(parts.data(), 1), 0);
  EXPECT_EQ(MaxPartVersion(nullptr, 0), 0);
}

TEST(PartSymbols, VersionWarnings) {
  struct Case {
    std::vector<std::pair<const char*, uint32_t>> parts;
    std::string message;
  };
  // Saved versions are compared with PartTypeVersion: a part below it is too old and a part above
  // it is too new. In the second case, DATALOGGER saved at 0 is below its version 1, and
  // ARRAYSYNTH saved at 4 is above its version 3. A list with nothing out of step gives an empty
  // message.
  const Case cases[] = {
      {{{"ANDGATE", 0}, {"TIMER", 1}}, ""},
      {{{"DATALOGGER", 0}, {"ANDGATE", 0}, {"ARRAYSYNTH", 4}},
       "WARNING: The file you are loading ( demo.cct ) contains 1 components that are too old "
       "and 1 components (ARRAYSYNTH) that are too new."},
      {{{"DATALOGGER", 0}, {"TIMER", 0}},
       "WARNING: The file you are loading ( demo.cct ) contains 2 old components (TIMER). You "
       "may need to replace these components."},
      {{{"ANDGATE", 1}},
       "WARNING: The file you are loading ( demo.cct ) contains 1 components that are newer "
       "than this program (ANDGATE). You may need to update your program."},
  };
  for (const auto& c : cases) {
    std::vector<Part> parts(c.parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      parts[i].type = PartTypeFromSymbol(c.parts[i].first);
      parts[i].version = c.parts[i].second;
    }
    PartVersionReport r = CheckPartVersions(parts.data(), static_cast<int>(parts.size()));
    char msg[300];
    FormatPartVersionWarning("demo.cct", r, msg, sizeof msg);
    EXPECT_EQ(msg, c.message);
    // CheckPartVersions sets selected on exactly the parts whose saved version differs from their
    // type's version.
    for (size_t i = 0; i < parts.size(); ++i)
      EXPECT_EQ(parts[i].selected != 0,
                static_cast<int32_t>(parts[i].version) != PartTypeVersion(parts[i].type));
  }
}

TEST(PartSymbols, WarnPartVersionsPostsOneMessage) {
  std::vector<Part> parts(2);
  parts[0].type = PartTypeFromSymbol("DATALOGGER");
  parts[0].version = 0;
  parts[1].type = PartTypeFromSymbol("ARRAYSYNTH");
  parts[1].version = 4;
  // A long file name is never cut.
  std::string name(400, 'n');
  xvt_test_clear_messages();
  // One message covers the whole list, and the parts out of step are selected just as
  // CheckPartVersions selects them.
  WarnPartVersions(name.c_str(), parts.data(), 2);
  ASSERT_EQ(xvt_test_messages().size(), 1u);
  std::string msg = xvt_test_last_message(XVT_MSG_MESSAGE);
  EXPECT_NE(msg.find(name), std::string::npos);
  EXPECT_NE(msg.find("1 components (ARRAYSYNTH) that are too new."), std::string::npos);
  EXPECT_TRUE(parts[0].selected && parts[1].selected);
  xvt_test_clear_messages();
  // A part count of zero, or a zero passed to WarnNewerComponents, posts nothing.
  WarnPartVersions("ok.cct", parts.data(), 0);
  WarnNewerComponents(0, "ok.cct");
  EXPECT_TRUE(xvt_test_messages().empty());
}

TEST(TextHelpers, Extensions) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The extension match ignores case but needs the dot. "data.TXT" is kept, while "xtxt" and
  // "data.tx" get ".txt" appended.
  const Case cases[] = {{"data.TXT", "data.TXT"}, {"data.tx", "data.tx.txt"}, {"a", "a.txt"},
                        {".txt", ".txt"}, {"xtxt", "xtxt.txt"}};
  for (const auto& c : cases) {
    char buf[64];
    std::strcpy(buf, c.in);
    EnsureExtension(buf, sizeof buf, "txt");
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  char small[8] = "abcd";
  // Eight bytes hold seven characters plus the terminator, so "abcd.txt" becomes "abcd.tx".
  EnsureExtension(small, sizeof small, "txt");
  EXPECT_STREQ(small, "abcd.tx");  // bounded by size
  char n1[32] = "file.dat";
  // An extension already present is kept, even a different one.
  AddExtensionIfNone(n1, sizeof n1, "cct");
  EXPECT_STREQ(n1, "file.dat");
  char n2[32] = "file";
  AddExtensionIfNone(n2, sizeof n2, "cct");
  EXPECT_STREQ(n2, "file.cct");
  char n3[32] = "a.b.cct";
  // Only the last extension is removed, and a name with no dot is left as it is.
  StripExtension(n3);
  EXPECT_STREQ(n3, "a.b");
  char n4[32] = "none";
  StripExtension(n4);
  EXPECT_STREQ(n4, "none");
}

TEST(TextHelpers, WhitespaceAndCharacters) {
  char out[64];
  // Leading whitespace is dropped, and each run of spaces, tabs, CR or LF becomes one space, a
  // trailing run included. Input that is all whitespace gives an empty string.
  CollapseWhitespace(out, "  a\t\tb\r\nc ");
  EXPECT_STREQ(out, "a b c ");
  CollapseWhitespace(out, " \t ");
  EXPECT_STREQ(out, "");
  char t[16] = "ab  ";
  TrimTrailingSpaces(t);
  EXPECT_STREQ(t, "ab");
  char t2[16] = "  ";
  TrimTrailingSpaces(t2);
  EXPECT_STREQ(t2, "");
  char r[16] = "a b c";
  ReplaceChar(r, ' ', '*');
  EXPECT_STREQ(r, "a*b*c");
  char p[8] = "bc";
  // The last argument is the longest length allowed. "bc" becomes "abc" at length 3, and a further
  // prepend is refused, leaving the text unchanged.
  PrependChar(p, 'a', 3);
  EXPECT_STREQ(p, "abc");
  PrependChar(p, 'z', 3);
  EXPECT_STREQ(p, "abc");
  DropFirstChar(p);
  EXPECT_STREQ(p, "bc");
}

TEST(TextHelpers, BarFields) {
  char out[32];
  // Fields are numbered from 0 and split at '|'. Asking past the last field gives an empty string,
  // and the last field needs no closing bar.
  GetBarField(out, 2, "a|b|c|");
  EXPECT_STREQ(out, "c");
  GetBarField(out, 5, "a|b|c|");
  EXPECT_STREQ(out, "");
  GetBarField(out, 0, "a|b");
  EXPECT_STREQ(out, "a");
  char s[32] = "a|b|c";
  SetBarField("x", 1, s, sizeof s);
  EXPECT_STREQ(s, "a|x|c");
  char k[40] = "||||";
  // Setting field 0 of "||||" gives "7||||", and setting field 3 then gives "7|||9|".
  SetBarField("7", 0, k, sizeof k);
  EXPECT_STREQ(k, "7||||");
  SetBarField("9", 3, k, sizeof k);
  EXPECT_STREQ(k, "7|||9|");
  char tiny[6] = "a|b|c";
  // The result is cut to fit the buffer, and the text after the new field is lost: six bytes leave
  // "a|lon".
  SetBarField("long", 1, tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "a|lon");
}
