// The string parts and the AES Cypher part in circuits: a cipher round trip
// while the circuit runs, each dialog's OK path, and save and reload.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "parts/arraybuild/arraybuild_parts.h"
#include "parts/arraybuild/string_parts.h"
#include "parts/control/constant.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// Uses ArrayShellTest's placing, wiring, running and reading helpers unchanged.
class StringPartsCircuit : public ArrayShellTest {};

// Reads the whole file in binary mode so the two saved circuits are compared byte for byte, with
// no newline translation.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(StringPartsCircuit, AesRoundTripWhileRunning) {
  // Data: three constants gathered into an array; key: four more (32 bytes).
  int data[3], key[4];
  for (int k = 0; k < 3; ++k) data[k] = Place(CONSTANT_TYPE, 60, 100 + 60 * k);
  for (int k = 0; k < 4; ++k) key[k] = Place(CONSTANT_TYPE, 60, 400 + 60 * k);
  const int gather = Place(ARRAYCOMPRESS_TYPE, 250, 200);
  const int keys = Place(ARRAYCOMPRESS_TYPE, 250, 450);
  // Layout after raising inputCount to 4 creates the fourth input pin before pins 1 to 4 of keys
  // are wired.
  P(keys).inputCount = 4;
  Layout(keys);
  const int enc = Place(AES_CYPHER_TYPE, 450, 300);
  const int dec = Place(AES_CYPHER_TYPE, 650, 300);
  // choice 1 makes this cypher decipher; enc keeps 0 and enciphers.
  P(dec).choice = 1;
  for (int k = 0; k < 3; ++k) Wire(data[k], 0, gather, 1 + k);
  for (int k = 0; k < 4; ++k) Wire(key[k], 0, keys, 1 + k);
  // On each cypher, pin 1 takes the key and pin 2 the data, so both read the same four-value key
  // array.
  Wire(gather, 0, enc, 2);
  Wire(keys, 0, enc, 1);
  Wire(enc, 0, dec, 2);
  Wire(keys, 0, dec, 1);
  for (int k = 0; k < 4; ++k) P(key[k]).setting = 11.0 * (k + 1);
  P(data[0]).setting = 1.25;
  P(data[1]).setting = -7;
  P(data[2]).setting = 1e300;
  Run();
  Tick(0.01);
  ASSERT_TRUE(IsArray(Out(enc, 0)));
  // Three values come out enciphered as four cells, and deciphering gives the three back followed
  // by one 0.
  EXPECT_EQ(Shape(Out(enc, 0)), std::vector<int>{4});
  EXPECT_EQ(Cells(Out(dec, 0)), (std::vector<double>{1.25, -7, 1e300, 0}));
  // New data and a new key reach the end of the chain.
  P(data[1]).setting = 42;
  // Both cyphers read the changed key through keys, so deciphering still matches; one Tick carries
  // both the new data and the new key through the whole chain.
  P(key[2]).setting = 5;
  Tick(0.01);
  EXPECT_EQ(Cells(Out(dec, 0)), (std::vector<double>{1.25, 42, 1e300, 0}));
  // The mode changed in the dialog: two encipherings do not give the data.
  xvt_test_script_dialog(91000 + AES_CYPHER_TYPE, XvtDlgScript().Choose(21, 0).Press(11));
  EXPECT_EQ(PartClassOf(AES_CYPHER_TYPE).Dialog(win, dec), 1);
  // Run again so that the changed mode takes effect.
  Run();
  Tick(0.01);
  EXPECT_NE(Cells(Out(dec, 0)), (std::vector<double>{1.25, 42, 1e300, 0}));
}

TEST_F(StringPartsCircuit, DialogsStoreTheirFieldsAndWriteTheirKeys) {
  // One dialog: its OK script, the value Dialog returns, the fields expected afterwards, and the
  // settings keys with the values the dialog must store.
  struct Case {
    int type;
    XvtDlgScript script;
    int okResult;
    int choice, choice2, short0, short1, short2;
    std::vector<std::pair<const char*, int>> keys;
  };
  const Case cases[] = {
      {SUBSTRING_TYPE, XvtDlgScript().Press(1), 1, 0, 0, 0, 0, 0, {}},
      {STRINGLENGTH_TYPE, XvtDlgScript().Press(1), 1, 0, 0, 0, 0, 0, {}},
      {STRINGCRC_TYPE, XvtDlgScript().Press(1), 1, 0, 0, 0, 0, 0, {}},
      {STRINGTRIMMER_TYPE, XvtDlgScript().Press(12).Press(21).Press(22).Press(1), 1, 3, 2, 0, 0, 0, {}},
      {STRINGFIND_TYPE, XvtDlgScript().Text(31, "3").Choose(11, 1).Choose(21, 3).Press(1), 1, 1, 3, 3, 0, 0, {}},
      {STRINGBUILDER_TYPE, XvtDlgScript().Choose(11, 0).Text(21, "7").Press(1), 1, 's', 7, 0, 0, 0,
       {{"STRINGBUILDER_TYPE", 's'}, {"STRINGBUILDER_SIZE", 7}}},
      {ARRAYSTRINGSUBSET_TYPE,
       XvtDlgScript().Choose(11, 1).Choose(21, 1).Choose(31, 1).Choose(41, 1).Choose(51, 9).Press(1), 1, 1, 1, 1, 1,
       9,
       {{"ARRAYSTRINGSUBSET_STARTMODE", 1}, {"ARRAYSTRINGSUBSET_ENDMODE", 1}, {"ARRAYSTRINGSUBSET_ORDER", 1},
        {"ARRAYSTRINGSUBSET_REPEAT", 1}, {"ARRAYSTRINGSUBSET_SEPERATOR", 9}}},
      {AES_CYPHER_TYPE, XvtDlgScript().Choose(21, 1).Press(11), 1, 1, 0, 0, 0, 0, {{"ARRAY_CYPHER_MODE", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const int i = Make(c.type);
    const int terminals = P(i).terminalCount;
    xvt_test_script_dialog(91000 + c.type, c.script);
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, i), c.okResult);
    // Every scripted step was used up.
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
    EXPECT_EQ(P(i).choice, c.choice);
    EXPECT_EQ(P(i).choice2, c.choice2);
    EXPECT_EQ(P(i).shorts[0], c.short0);
    EXPECT_EQ(P(i).shorts[1], c.short1);
    EXPECT_EQ(P(i).shorts[2], c.short2);
    // Pressing OK must not change the terminal count.
    EXPECT_EQ(P(i).terminalCount, terminals);
    // The default of -1 makes a key that was never written fail the check.
    for (auto [key, want] : c.keys) EXPECT_EQ(SettingsGetInt(key, -1), want) << key;
    if (!c.keys.empty()) {
      // A part made after OK takes the stored setting as its default choice.
      EXPECT_EQ(P(Make(c.type)).choice, c.choice);
    }
    // Delete removes the part.
    const int before = count();
    // The delete button is 14 on the AES dialog and 3 on the others; Dialog still returns 1.
    xvt_test_script_dialog(91000 + c.type, XvtDlgScript().Press(c.type == AES_CYPHER_TYPE ? 14 : 3));
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, i), 1);
    EXPECT_EQ(count(), before - 1);
  }
}

TEST_F(StringPartsCircuit, StringFindSkipFieldFollowsTheSearchMode) {
  const int i = Make(STRINGFIND_TYPE);
  P(i).shorts[0] = 4;
  // Starts With: the skip field is shut and the stored count kept.
  xvt_test_script_dialog(91000 + STRINGFIND_TYPE, XvtDlgScript().Choose(11, 2).Text(31, "9").Press(1));
  EXPECT_EQ(PartClassOf(STRINGFIND_TYPE).Dialog(win, i), 1);
  EXPECT_EQ(P(i).choice, 2);
  EXPECT_EQ(P(i).shorts[0], 4);
}

TEST_F(StringPartsCircuit, EveryTypeSavedAndReadBackByteForByte) {
  const int types[] = {SUBSTRING_TYPE,    STRINGFIND_TYPE,        STRINGLENGTH_TYPE, STRINGCRC_TYPE,
                       STRINGTRIMMER_TYPE, STRINGBUILDER_TYPE,    ARRAYSTRINGSUBSET_TYPE, AES_CYPHER_TYPE};
  int x = 100;
  for (int type : types) {
    // y varies with x: x 100 gives 300 and x 250 gives 450, so the parts do not sit in one row.
    const int i = Place(type, x, 200 + (x % 300));
    x += 150;
    // Settings other than the defaults, as a dialog would leave them.
    P(i).choice += 1;
    P(i).choice2 += 1;
    P(i).shorts[0] = 1;
    P(i).shorts[2] = 3;
    // String Builder's choice is a text type code, so it gets 't' in place of the bumped default.
    if (type == STRINGBUILDER_TYPE) P(i).choice = 't';
    Layout(i);
  }
  Rebuild();
  const std::string first = (folder_.path() / "strings.cct").string();
  const std::string second = (folder_.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &ws));
  Workspace back{};
  // Reading goes into a separate workspace so that ws stays as it was written.
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, ws.partCount);
  for (int i = 0; i < ws.partCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.parts[i].type, P(i).type);
    EXPECT_EQ(back.parts[i].choice, P(i).choice);
    EXPECT_EQ(back.parts[i].choice2, P(i).choice2);
    EXPECT_EQ(back.parts[i].terminalCount, P(i).terminalCount);
  }
  // Scroll is copied over so that the second file can differ from the first only through the
  // parts.
  back.hScroll = ws.hScroll;
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  // Shrinks the reader's parts array in back to capacity 0 once the checks are done.
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
