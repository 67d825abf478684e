// Every stateful and table-driven part type saved to a circuit file and read
// back: the settings survive and the second save is byte for byte the first.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "parts/control/function_generator.h"
#include "parts/control/pulse_generator.h"
#include "parts/control/state_machine.h"
#include "parts/control/timer_part.h"
#include "parts/logic/bitwise_parts.h"
#include "parts/logic/memory_parts.h"
#include "parts/logic/parts_fixture.h"
#include "toolkit/dlg_test.h"

namespace {

// The whole file is read in binary mode, so the byte comparison sees exactly what was written.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class StatefulFileTest : public vxtest::PartsTest {};

TEST_F(StatefulFileTest, EveryTypeSavesAndReloadsByteExact) {
  // These five types are placed 200 px apart along y = 200.
  const int plain[] = {PULSEGEN_TYPE, TIMER_TYPE, BITWISECOMPRESS_TYPE, BITWISEEXPAND_TYPE, MEMORYSTACK_TYPE};
  int x = 100;
  for (int type : plain) {
    ASSERT_GE(Place(type, x, 200), 0) << type;
    x += 200;
  }
  // Settings other than the defaults are set on several parts, so the reload checks changed values
  // and not just defaults.
  P(0).choice = 3;
  P(0).choice2 = 1;
  P(1).setting = 2.5;
  P(1).colors[0] = 0x00123456;
  P(1).choice = 2;
  P(2).choice2 = 1;
  // The scripted read-only memory dialog has check 21 set, the text "Hi <&>" and button 1 pressed,
  // and it must return 1.
  xvt_test_script_dialog(READONLYMEMORY_DIALOG, XvtDlgScript().Check(21, true).Text(11, "Hi <&>").Press(1));
  ASSERT_EQ(ReadOnlyMemoryDialog(win, -1), 1);
  FunctionGeneratorAdd(win, "Rain fall.fun");
  P(count() - 1).choice = 2;
  P(count() - 1).setting2 = 80;
  StateMachineAdd(win, "Door", "Opening slowly", 1, 1);
  AnyStateAdd(win, "Door");
  P(count() - 1).choice = 1;
  StateNameAdd(win, "Door");
  // Parts are deselected and the mouse set idle before the rebuild and save.
  for (int i = 0; i < count(); ++i) P(i).selected = 0;
  ws.mouseMode = MOUSE_IDLE;
  Rebuild();
  const int n = count();
  const std::string first = (folder_.path() / "stateful.cct").string();
  const std::string second = (folder_.path() / "again.cct").string();
  ASSERT_TRUE(WriteCircuitFile(first.c_str(), &ws));
  Workspace back{};
  ASSERT_TRUE(OpenCircuitFile(first.c_str(), &back.parts, &back.partCount, &back.capacity, &back, 0, 1, nullptr, 1, 0));
  ASSERT_EQ(back.partCount, n);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const Part& a = P(i);
    const Part& b = back.parts[i];
    EXPECT_EQ(a.type, b.type);
    EXPECT_STREQ(a.name, b.name);
    EXPECT_STREQ(a.text2, b.text2);
    EXPECT_EQ(a.choice, b.choice);
    EXPECT_EQ(a.choice2, b.choice2);
    EXPECT_EQ(a.setting, b.setting);
    EXPECT_EQ(a.setting2, b.setting2);
    EXPECT_EQ(a.terminalCount, b.terminalCount);
    EXPECT_EQ(a.colors[0], b.colors[0]);
    EXPECT_EQ(a.version, b.version);
    // Each terminal's direction must match as well as the part's counts.
    for (int k = 0; k < a.terminalCount; ++k) {
      EXPECT_EQ(a.term[k].isInput, b.term[k].isInput) << k;
      EXPECT_EQ(a.term[k].isOutput, b.term[k].isOutput) << k;
    }
  }
  ASSERT_TRUE(WriteCircuitFile(second.c_str(), &back));
  // A second save from the reloaded copy has to match the first byte for byte.
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  SetPartsCapacity(&back.parts, &back.capacity, 0);
}

}  // namespace
