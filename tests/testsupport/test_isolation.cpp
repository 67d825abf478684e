// After every test the process-wide stores go back to their start-up state,
// so a test binary passes run whole and in any order, not only one test per
// process: settings, the array store, the random generator, the loaded
// shape, table, map, planet and tide lists, the window registries, the 3D
// View and the refusals already said.
#include "testsupport/test_isolation.h"

#include <gtest/gtest.h>

#include "arrays/arraylist.h"
#include "astro/planet_series.h"
#include "astro/tide_files.h"
#include "astro/world_map.h"
#include "circuit/folders.h"
#include "circuit/integrated_circuit.h"
#include "circuit/lessons.h"
#include "core/app.h"
#include "core/dispatch.h"
#include "core/print_workspace.h"
#include "core/workspace_window.h"
#include "parts/control/point_table.h"
#include "parts/control/synthetic_input.h"
#include "parts/display/message_parts.h"
#include "sim/car.h"
#include "sim/icon_shell.h"
#include "support/color_settings.h"
#include "support/error_report.h"
#include "support/hints.h"
#include "support/net_client.h"
#include "support/numeric_helpers.h"
#include "support/say_once.h"
#include "support/settings.h"
#include "toolkit/xvt_test.h"
#include "view2d/shape_files.h"
#include "view2d/view2d.h"
#include "view3d/dxf_reader.h"
#include "view3d/shape3d_files.h"
#include "view3d/view3d.h"

namespace vxtest {

void ResetProcessState() {
  // First, while the program's state is still there for the handlers of the
  // windows that go: the hint table (its windows, its event hook), then every
  // toolkit window, timer, record and script.
  HintsResetForTests();
  xvt_test_reset();
  View3DResetForTests();
  WorkspaceWindowsResetForTests();
  AppResetForTests();
  ArrayListResetForTests();
  SettingsResetForTests();
  VxRandResetForTests();
  ErrorReportResetForTests();
  ShapeListResetForTests();
  Shape3DListResetForTests();
  DxfModelListResetForTests();
  MessageTableForget();
  PointTablesForget();
  WorldMapForget();
  PlanetTermsForget();
  TideListsForget();
  PrintRecordReset();
  View2DPrintRecordReset();
  ColorSettingsResetForTests();
  IconListsResetForTests();
  car::CarGridsResetForTests();
  IntegratedCircuitListResetForTests();
  // Once the toolkit windows are gone: an open lesson still holds its extras.
  LessonsResetForTests();
  ResetFoldersForTests();
  PartIndexesResetForTests();
  NetResetForTests();
  SyntheticInputResetForTests();
  SayOnceResetForTests();
}

namespace {

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { ResetProcessState(); }
};

}  // namespace

bool IsolationListenerInstalled() {
  static const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    return true;
  }();
  return installed;
}

namespace {
const bool kInstalled = IsolationListenerInstalled();
}  // namespace

}  // namespace vxtest
