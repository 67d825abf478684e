// The construction parts in running circuits: a chain of shells over ticks,
// every type saved and read back byte for byte, and each dialog's OK path
// with the settings it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "arraybuild_fixture.h"
#include "arrays/arraylist.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "parts/arraybuild/array_search_parts.h"
#include "parts/arraybuild/arraybuild_parts.h"
#include "parts/control/constant.h"
#include "support/settings.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

// Uses the shell fixture with nothing added, under its own suite name.
class ArrayBuildCircuit : public ArrayShellTest {};

// Reads the whole file in binary, so the two saved circuits are compared byte for byte.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ArrayBuildCircuit, AChainOfShellsFollowsItsSourcesOverTicks) {
  // The constants 3, 1 and 2 feed compress pins 1..3, and the list then passes through the mirror
  // and the sorter to the expand and the ranges part.
  const int k1 = Place(CONSTANT_TYPE, 60, 100), k2 = Place(CONSTANT_TYPE, 60, 200), k3 = Place(CONSTANT_TYPE, 60, 300);
  P(k1).setting = 3;
  P(k2).setting = 1;
  P(k3).setting = 2;
  const int compress = Place(ARRAYCOMPRESS_TYPE, 250, 200);
  const int mirror = Place(ARRAYMIRROR_TYPE, 400, 200);
  const int sorter = Place(ARRAYSORTER_TYPE, 550, 200);
  const int expand = Place(ARRAYEXPAND_TYPE, 700, 200);
  const int ranges = Place(ARRAYRANGES_TYPE, 850, 200);
  Wire(k1, 0, compress, 1);
  Wire(k2, 0, compress, 2);
  Wire(k3, 0, compress, 3);
  Wire(compress, 0, mirror, 0);
  Wire(mirror, 1, sorter, 0);
  Wire(sorter, 1, expand, 0);
  Wire(sorter, 1, ranges, 0);
  // One tick of 0.01 after Run carries the values down the whole chain.
  Run();
  Tick(0.01);
  // The compress builds {3, 1, 2}, the mirror turns it into {2, 1, 3}, the sorter gives {1, 2, 3},
  // and the expand spreads that over pins 1..3.
  EXPECT_EQ(Out(expand, 1), 1);
  EXPECT_EQ(Out(expand, 2), 2);
  EXPECT_EQ(Out(expand, 3), 3);
  EXPECT_EQ(Out(ranges, 1), 3);
  // The mirror's id is kept to check that later ticks update the same array.
  const double mirrored = Out(mirror, 1);
  // New values keep the arrays' ids and reach the end of the chain.
  for (double v : {0.5, 7.0, -4.0}) {
    SCOPED_TRACE(v);
    // Only the middle cell changes; the sorted list must stay ordered whatever the value, for
    // example -4 gives {-4, 2, 3}.
    P(k2).setting = v;
    Tick(0.01);
    EXPECT_EQ(Out(mirror, 1), mirrored);
    const std::vector<double> sorted = Cells(Out(sorter, 1));
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_EQ(Out(expand, 1), sorted[0]);
    EXPECT_EQ(Out(expand, 3), sorted[2]);
  }
  // Deleting the parts frees every array they made.
  for (int i = count() - 1; i >= 0; --i) DeletePart(win, i);
  EXPECT_EQ(ArrayListCount(), 2);  // the store's identity matrices only
}

TEST_F(ArrayBuildCircuit, EveryTypeSavedAndReadBackByteForByte) {
  const int types[] = {ARRAYMIRROR_TYPE, ARRAYROTATE_TYPE,   ARRAYCONVERTER_TYPE, ARRAYSORTER_TYPE,
                       ARRAYRESAMPLE_TYPE, ARRAYCOMPRESS_TYPE, ARRAYEXPAND_TYPE,    ARRAYCONCAT_TYPE,
                       ARRAYJOINER_TYPE, ARRAYSPLITTER_TYPE, ARRAYPARAMETER_TYPE, ARRAYSUBSET_TYPE,
                       ARRAYASSEMBLE_TYPE, ARRAYPARAMDIM_TYPE, ARRAYRANGES_TYPE,  ARRAYRAVEL_TYPE,
                       ARRAYSHUFFLE_TYPE, ARRAYREPEAT_TYPE, ARRAYTRANSPOSE_TYPE, ARRAYPERMUTE_TYPE,
                       ARRAYJOINER2_TYPE, ARRAYSPLITTER2_TYPE, ARRAYFINDINDEX_TYPE, ARRAYFINDVALUE_TYPE,
                       ARRAYFINDMATCH_TYPE, ARRAYLOOKUP_TYPE, ARRAYSCAN_TYPE, ARRAYZEROCROSSING_TYPE,
                       ARRAYREPLACE_TYPE, ARRAYLABELER_TYPE, ARRAYLABELS_TYPE, ARRAYFORMAT_TYPE,
                       ARRAYSUM_TYPE, ARRAYCOMBINE_TYPE, ARRAYSPLINE_TYPE, ARRAYGETVALUE_TYPE,
                       ARRAYSTATISTICS_TYPE, ARRAYSINGVARDEC_TYPE, ARRAYSEGMENTER_TYPE, ARRAYCONSTANT_TYPE,
                       ARRAYGENERATOR_TYPE, ARRAYSYNTH_TYPE, ARRAYSIMPLEX_TYPE};
  int x = 100;
  for (int type : types) {
    // Positions step by 150 in x, and y varies with x % 300, so no two parts share a place.
    const int i = Place(type, x, 200 + (x % 300));
    x += 150;
    // Settings other than the defaults, as a dialog would leave them.
    P(i).choice += 1;
    // The converter's choice holds a type code character, here 'L'.
    if (type == ARRAYCONVERTER_TYPE) P(i).choice = 'L';
    if (type == ARRAYSUBSET_TYPE) P(i).shorts[0] = 1, P(i).direction = 1;
    if (type == ARRAYSORTER_TYPE) P(i).shorts[0] = 1, P(i).choice2 = 1;
    if (type == ARRAYFORMAT_TYPE) P(i).stabilizer = 1;
    if (type == ARRAYGETVALUE_TYPE) P(i).setting = 2.5, P(i).setting2 = 0.75;
    if (type == ARRAYSEGMENTER_TYPE) P(i).choice = 303, P(i).setting = 2;
    if (type == ARRAYCONSTANT_TYPE) std::snprintf(P(i).text2, sizeof P(i).text2, "[1,2.5]");
    // shorts[1] packs a type code in its low byte and 2 in the byte above it.
    if (type == ARRAYSYNTH_TYPE) P(i).choice = 2, P(i).shorts[1] = 'L' | (2 << 8);
    if (type == ARRAYLABELER_TYPE) std::snprintf(P(i).text2, sizeof P(i).text2, "a\tb");
    // Layout runs after each edit so the saved pin counts follow the changed fields.
    Layout(i);
  }
  Rebuild();
  const std::string first = (folder_.path() / "shells.cct").string();
  const std::string second = (folder_.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &ws));
  Workspace back{};
  // The file is read into a separate workspace, so the loaded parts can be set field by field
  // against the live ones.
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, ws.partCount);
  for (int i = 0; i < ws.partCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.parts[i].type, P(i).type);
    EXPECT_EQ(back.parts[i].choice, P(i).choice);
    EXPECT_EQ(back.parts[i].terminalCount, P(i).terminalCount);
    EXPECT_EQ(back.parts[i].inputCount, P(i).inputCount);
    EXPECT_EQ(back.parts[i].inputCount2, P(i).inputCount2);
  }
  // The scroll offset is copied from the live workspace so it cannot differ between the two files;
  // everything else written comes from the read-back parts.
  back.hScroll = ws.hScroll;
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  // Equal bytes show the read-back keeps everything the writer stores.
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  // Shrinks back's parts storage to zero capacity before back goes out of scope.
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

// Each dialog's OK path: the controls set, the fields they reach and the
// settings written.
TEST_F(ArrayBuildCircuit, DialogsStoreTheirFieldsAndWriteTheirKeys) {
  // One dialog run: the script of choices and presses, the Part field to read afterwards and its
  // expected value, the settings key written, and the terminal count the part ends with.
  struct Case {
    int type;
    XvtDlgScript script;
    // A plain function pointer, which the captureless lambdas below convert to, so each case can
    // pick which field it reads.
    int (*field)(const Part&);
    int want;
    const char* key;  // null: nothing written
    int terminals;
  };
  const auto choice = [](const Part& p) { return p.choice; };
  const auto choice2 = [](const Part& p) { return p.choice2; };
  const auto inputs = [](const Part& p) { return p.inputCount; };
  const auto outputs = [](const Part& p) { return p.inputCount2; };
  const auto unique = [](const Part& p) { return static_cast<int>(p.shorts[0]); };
  // List items are not the counts themselves: item 30 gives the compress 31 inputs, while item 3
  // gives the scalar joiner 5, so each want is the stored value, not the item chosen.
  const Case cases[] = {
      {ARRAYROTATE_TYPE, XvtDlgScript().Choose(21, 2).Choose(31, 5).Press(1), choice2, 5, "ARRAYROTATE_DIMENSION3", 2},
      {ARRAYCONVERTER_TYPE, XvtDlgScript().Choose(11, 6).Press(1), choice, 's', "ARRAYCONVERTER_TYPE", 2},
      {ARRAYSORTER_TYPE, XvtDlgScript().Press(11).Press(1), choice2, 1, "ARRAYSORTER_ORDER", 2},
      {ARRAYSORTER_TYPE, XvtDlgScript().Press(30).Press(1), unique, 1, "ARRAYSORTER_UNIQUE", 2},
      {ARRAYRESAMPLE_TYPE, XvtDlgScript().Choose(11, 1).Press(1), choice, 2, "ARRAYRESAMPLE_DIMENSIONS", 8},
      {ARRAYCOMPRESS_TYPE, XvtDlgScript().Choose(16, 30).Press(12), inputs, 31, "ARRAYCOMPRESS_INPUTS", 32},
      {ARRAYEXPAND_TYPE, XvtDlgScript().Choose(16, 4).Press(12), outputs, 5, "ARRAYEXPAND_OUTPUTS", 6},
      {ARRAYCONCAT_TYPE, XvtDlgScript().Choose(16, 2).Press(22).Press(12), choice, 2, "ARRAYCONCAT_MODE", 5},
      {ARRAYJOINER_TYPE, XvtDlgScript().Choose(17, 3).Press(30).Press(20).Press(11), choice2, 1, "ARRAYJOINER_ALLCOMB", 6},
      {ARRAYSPLITTER_TYPE, XvtDlgScript().Choose(23, 4).Choose(33, 2).Press(12), choice2, 3, "ARRAYSPLITTER_PARAMS", 6},
      {ARRAYPARAMETER_TYPE, XvtDlgScript().Choose(21, 7).Press(11), choice, 7, nullptr, 3},
      {ARRAYRANGES_TYPE, XvtDlgScript().Choose(16, 0).Press(12), outputs, 1, "ARRAYRANGES_OUTPUTS", 2},
      {ARRAYPARAMDIM_TYPE, XvtDlgScript().Press(12), choice, 0, nullptr, 3},
      {ARRAYTRANSPOSE_TYPE, XvtDlgScript().Press(1), choice, 0, nullptr, 2},
      {ARRAYPERMUTE_TYPE, XvtDlgScript().Key(K_ENTER), choice, 0, nullptr, 3},
      {ARRAYJOINER2_TYPE, XvtDlgScript().Choose(16, 3).Press(12), inputs, 5, "ARRAYJOINER2_INPUTS", 6},
      {ARRAYSPLITTER2_TYPE, XvtDlgScript().Choose(16, 0).Press(12), outputs, 2, "ARRAYSPLITTER2_OUTPUTS", 3},
      {ARRAYRAVEL_TYPE, XvtDlgScript().Choose(21, 4).Press(11), choice, 4, "ARRAY_RAVEL_MODE", 3},
      {ARRAYSHUFFLE_TYPE, XvtDlgScript().Choose(22, 5).Choose(32, 1).Press(11), choice, 5, "ARRAYSHUFFLE_TYPE", 3},
      {ARRAYREPEAT_TYPE, XvtDlgScript().Press(20).Press(11), choice, 1, nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const int i = Make(c.type);
    xvt_test_script_dialog(91000 + c.type, c.script);
    EXPECT_EQ(PartClassOf(c.type).Dialog(win, i), 1);
    // No script left over means the dialog used up every step of the case.
    EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
    EXPECT_EQ(c.field(P(i)), c.want);
    EXPECT_EQ(P(i).terminalCount, c.terminals);
    if (c.key) {
      EXPECT_EQ(SettingsGetInt(c.key, -1), c.want);
      // The key must also reach the settings file, not only memory.
      EXPECT_NE(folder_.ReadFile("userset.dat").find(std::string(c.key) + " = "), std::string::npos);
    }
    // The next part of the type starts from what was written.
    if (c.key) { EXPECT_EQ(c.field(P(Make(c.type))), c.want); }
  }
  // Side keys left by earlier cases: the joiner's mode and input count, the concatenate's and
  // splitter's pin counts, and the rotate's second dimension.
  EXPECT_EQ(SettingsGetInt("ARRAYJOINER_MODE", -1), 1);
  EXPECT_EQ(SettingsGetInt("ARRAYJOINER_INPUTS", -1), 5);
  EXPECT_EQ(SettingsGetInt("ARRAYCONCAT_INPUTS", -1), 4);
  EXPECT_EQ(SettingsGetInt("ARRAYSPLITTER_OUTPUTS", -1), 5);
  EXPECT_EQ(SettingsGetInt("ARRAYROTATE_DIMENSION2", -1), 2);
  // The shuffle's trigger mode and the repeat's flag stay in their parts.
  EXPECT_EQ(SettingsGetInt("ARRAYSHUFFLE_TRIGGER", -1), -1);
  // The last part made is the repeat, whose choice the dialog set to 1 without writing a key.
  EXPECT_EQ(P(count() - 1).choice, 1);
}

}  // namespace
