// Every array math part type saved to a circuit file and read back: the
// second save is byte for byte the first.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "core/parts_array.h"
#include "parts/arraymath/array_table_parts.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::MathDesk;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Saves the desk, reads the file back and saves that again; the two files
// must agree byte for byte. The caller frees the workspace read back.
void SaveAndReload(MathDesk& d, Workspace* back) {
  const std::string first = (d.folder.path() / "first.cct").string();
  const std::string second = (d.folder.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &d.ws));
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back->parts, &back->partCount, &back->capacity, back, 0, 1, nullptr, 1, 0));
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), back));
  EXPECT_EQ(ReadAll(first), ReadAll(second));
}

TEST(ArrayMathFile, EveryTypeSavesAndReloadsByteExact) {
  MathDesk d;
  const int types[] = {ARRAYFFT_TYPE, ARRAYCONVOLUTION_TYPE, ARRAYHISTOGRAM_TYPE, LINEARFILTERA_TYPE, ARRAYINVERTER_TYPE, MATRIXMULTIPLY_TYPE, OUTERPRODUCT_TYPE, ARRAYCHEBYSHEVFIT_TYPE,
                       ARRAYPOLYNOMIALFIT_TYPE, ARRAYLINREGR_TYPE, ARRAYLOESS_TYPE, ARRAYCHEBYSHEV_TYPE,
                       ARRAYPOLYNOMIAL_TYPE, ARRAYINTEGRATE_TYPE, ARRAYDIFFERENT_TYPE, SETDIFFERENCE_TYPE,
                       SETINTERSECTION_TYPE, SETUNION_TYPE, ARRAYDOSPLINE_TYPE, ARRAYDIGITALSPLINE_TYPE,
                       ARRAYLISTER_TYPE, ARRAYPLOTTER_TYPE, ARRAYMOTORDRIVE_TYPE};
  int n = 0;
  for (int type : types) {
    const int i = d.Place(type);
    d.Drop(i, 150 + 160 * (n % 5), 150 + 300 * (n / 5));  // may leave the canvas: only the file counts
    d[i].choice = n % 3 + 1;
    ++n;
  }
  Part& motor = d[d.ws.partCount - 1];
  motor.setting = 12.5;
  motor.setting2 = -3.25;
  motor.doubles[0] = 40;
  motor.doubles[4] = 0.3;
  motor.shorts[0] = 2;
  motor.shorts[3] = 250;
  std::snprintf(d[1].name, sizeof d[1].name, "%s", "renamed <&>");
  RebuildCircuit(d.win());  // as after every drop: links found, none left over
  Workspace back{};
  ASSERT_NO_FATAL_FAILURE(SaveAndReload(d, &back));
  ASSERT_EQ(back.partCount, n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(back.parts[i].type, types[i]);
    EXPECT_EQ(back.parts[i].choice, d[i].choice);
    EXPECT_EQ(back.parts[i].terminalCount, d[i].terminalCount);
  }
  EXPECT_EQ(back.parts[n - 1].shorts[3], 250);
  EXPECT_EQ(back.parts[n - 1].setting2, -3.25);
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

TEST(ArrayMathFile, TableAndFilePartsSaveAndReloadByteExact) {
  MathDesk d;
  // How each type comes onto the workspace: its own dialog answered with
  // OK, or straight from the palette (dialog 0).
  struct {
    int type;
    int dialog;
    int ok;
    const char* name;
  } const rows[] = {
      {ARRAYDATAGATHER_TYPE, 5424, 1, nullptr},         {ARRAYDATASTORE_TYPE, 8424, 1, "Store <&>.ary"},
      {ARRAYTABLE_TYPE, 0, 0, "Table \"1\".arr"},         {ARRAYSAVER_TYPE, 0, 0, "Saved 1.arr"},
      {ARRAYTABBEDSAVER_TYPE, 0, 0, "Tabbed out"},      {ARRAYTABBEDREADER_TYPE, 0, 0, "Tabbed in"},
      {ARRAYFILECRC_TYPE, 0, 0, nullptr},               {ARRAYFILEINFO_TYPE, 0, 0, nullptr},
  };
  int n = 0;
  for (const auto& r : rows) {
    if (r.type == ARRAYTABLE_TYPE) {
      ASSERT_GE(ArrayTableCreateNamed(d.win(), r.name, 1), 0);
    } else {
      if (r.dialog) xvt_test_script_dialog(r.dialog, XvtDlgScript().Press(r.ok));
      PartClassOf(r.type).Create(d.win(), 0);
    }
    ASSERT_EQ(d.ws.partCount, n + 1) << r.type;
    d.Drop(n, 150 + 200 * (n % 4), 150 + 300 * (n / 4));
    if (r.name) std::snprintf(d[n].name, sizeof d[n].name, "%s", r.name);
    ++n;
  }
  std::snprintf(d[1].text2, sizeof d[1].text2, "%s", "x\ty <label>");
  RebuildCircuit(d.win());
  Workspace back{};
  ASSERT_NO_FATAL_FAILURE(SaveAndReload(d, &back));
  ASSERT_EQ(back.partCount, n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(back.parts[i].type, d[i].type);
    EXPECT_EQ(back.parts[i].terminalCount, d[i].terminalCount) << d[i].type;
    EXPECT_STREQ(back.parts[i].name, d[i].name);
  }
  EXPECT_STREQ(back.parts[1].text2, d[1].text2);
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
