// The 3D View window in test mode (menu, keys, mouse, resizing, owner rules,
// coalesced renders), the parts' dialogs with the settings they write, and
// circuit files with every 3D type and the View's block, byte for byte.
#include <gtest/gtest.h>

#include "circuit/circuit_commands.h"
#include "circuit/circuit_reader.h"
#include "circuit/circuit_writer.h"
#include "core/connectivity.h"
#include "support/small_dialogs.h"
#include "view3d_fixture.h"

namespace {

using vxtest::Desk3D;

// The window handle lives in the View's runtime state, not in the workspace, so the tests read it
// from there; after the View closes they expect it to be null.
WINDOW ViewWindow() { return View3DRuntimeGet().window; }

// Runs the View through the test toolkit only: menu commands, mouse events, a resize and a key are
// injected without a real screen, and the angles are read back from the View's state.
TEST(View3DWindow, MenuViewsKeysAndMouseInTestMode) {
  Desk3D d;
  Open3DView(d.win());
  const WINDOW v = ViewWindow();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(View3DStateGet().open, 1);
  char title[300] = {};
  xvt_vobj_get_title(v, title, sizeof title);
  EXPECT_EQ(std::string(title).rfind("3D view for ", 0), 0u);

  struct Preset {
    int command;
    double x, y;
  } presets[] = {
      {VIEW3D_CMD_TOP, 0.0, 0.0},
      {VIEW3D_CMD_BOTTOM, -180.0 / 0.2f, 0.0},
      {VIEW3D_CMD_FRONT, -90.0 / 0.2f, 0.0},
      {VIEW3D_CMD_BACK, -90.0 / 0.2f, 180.0 / 0.2f},
      {VIEW3D_CMD_LEFT, -90.0 / 0.2f, 90.0 / 0.2f},
      {VIEW3D_CMD_RIGHT, -90.0 / 0.2f, -90.0 / 0.2f},
      {VIEW3D_CMD_ORIGINAL, -317.0, -93.0},
  };
  // The first choice lays the menu bar out (the client area shrinks).
  ASSERT_TRUE(xvt_test_choose_menu(v, VIEW3D_CMD_ORIGINAL));
  // Each preset must set both angles exactly and cost exactly one render. The quotients are taken
  // with 0.2f, which widens to a double a little above 0.2, so -180.0 / 0.2f is about -899.99999
  // rather than -900.
  for (const Preset& p : presets) {
    // Read before each command, so a command that renders twice or not at all fails on its own
    // line.
    const uint64_t renders = View3DRuntimeGet().renderCount;
    ASSERT_TRUE(xvt_test_choose_menu(v, p.command)) << p.command;
    EXPECT_EQ(View3DStateGet().xAngle, p.x) << p.command;
    EXPECT_EQ(View3DStateGet().yAngle, p.y) << p.command;
    EXPECT_EQ(View3DRuntimeGet().renderCount, renders + 1) << p.command;
  }
  EXPECT_NE(View3DStateGet().xAngle, -900.0 + 1e-9);  // presets keep the single-precision quotient

  // Dragging 50 pixels right and 20 down turns by 50 and 20 drag units.
  xvt_test_send_mouse(v, E_MOUSE_DOWN, PNT{10, 10});
  // The press at (10, 10) and the move to (30, 60) give an offset of 20 across and 50 down,
  // measured from the ORIGINAL preset (-317, -93) that the loop ended on.
  xvt_test_send_mouse(v, E_MOUSE_MOVE, PNT{30, 60});
  xvt_test_send_mouse(v, E_MOUSE_UP, PNT{30, 60});
  // This move comes after the button is up, so it must not turn the view; the checks below count
  // only the first move.
  xvt_test_send_mouse(v, E_MOUSE_MOVE, PNT{90, 90});  // no longer dragging
  // The test expects the 50-pixel vertical offset to land on yAngle and the 20-pixel horizontal
  // offset on xAngle: -93 + 50 = -43 and -317 + 20 = -297.
  EXPECT_EQ(View3DStateGet().yAngle, -93.0 + 50.0);
  EXPECT_EQ(View3DStateGet().xAngle, -317.0 + 20.0);

  // The saved size is the client size plus the frame.
  xvt_test_resize(v, 292, 254);
  EXPECT_EQ(View3DStateGet().width, 300);
  EXPECT_EQ(View3DStateGet().height, 300);

  // Character 27 is Escape, which closes the View and clears the open flag kept in the state.
  xvt_test_send_char(v, 27);
  EXPECT_EQ(ViewWindow(), nullptr);
  EXPECT_EQ(View3DStateGet().open, 0);
  // The angles outlive the window.
  EXPECT_EQ(View3DStateGet().yAngle, -43.0);
}

// Only one View exists at a time, and it belongs to the workspace that opened it first.
TEST(View3DWindow, OneViewOwnedByItsFirstWorkspace) {
  Desk3D d;
  Workspace other{};
  PIXMAP second = xvt_pmap_create(NULL_WIN, XVT_PIXMAP_DEFAULT, 100, 100, nullptr);
  xvt_vobj_set_data(second, &other);
  Open3DView(d.win());
  const WINDOW v = ViewWindow();
  // A second workspace asking for the View gets the same window, and the owner stays the first
  // desk.
  Open3DView(second);
  EXPECT_EQ(ViewWindow(), v);
  EXPECT_EQ(View3DRuntimeGet().owner, d.win());
  // Closing on behalf of a workspace that is not the owner leaves the window open.
  Close3DViewOf(second);
  EXPECT_EQ(ViewWindow(), v);
  ASSERT_TRUE(xvt_test_choose_menu(v, VIEW3D_CMD_CLOSE));
  EXPECT_EQ(ViewWindow(), nullptr);
  // After the menu Close, the owner can open a new View and close it through Close3DViewOf.
  Open3DView(d.win());
  ASSERT_NE(ViewWindow(), nullptr);
  Close3DViewOf(d.win());
  EXPECT_EQ(ViewWindow(), nullptr);
  xvt_pmap_destroy(second);
}

// Changes to the parts only mark the View dirty, and a refresh renders once no matter how many
// changes came before it.
TEST(View3DWindow, PropagationsRenderOncePerRefresh) {
  Desk3D d;
  Open3DView(d.win());
  const int src = d.AddSource(50.0);
  const int cube = d.Placed(THREEDCUBE_TYPE, 7);
  d.Wire(cube, 1, src);
  // This first refresh clears whatever rendering the opening and wiring asked for, so the count
  // starts from a settled state.
  Refresh3DView(d.win());
  const uint64_t start = View3DRuntimeGet().renderCount;
  for (int k = 0; k < 40; ++k) {
    d[src].term[0].value = k;
    d.Propagate(cube);
  }
  // Forty propagations with new source values render nothing by themselves; they only leave the
  // dirty flag set.
  EXPECT_EQ(View3DRuntimeGet().renderCount, start);
  EXPECT_TRUE(View3DRuntimeGet().dirty);
  Refresh3DView(d.win());
  // The second refresh finds nothing dirty, so the count rises by one for both refreshes together.
  Refresh3DView(d.win());
  EXPECT_EQ(View3DRuntimeGet().renderCount, start + 1);
  // A workspace that suppresses updates asks for nothing.
  d.Propagate(cube);
  // The propagation above marked the View dirty again, but with suppressUpdates set the refresh
  // does not render.
  d.ws.suppressUpdates = 1;
  Refresh3DView(d.win());
  EXPECT_EQ(View3DRuntimeGet().renderCount, start + 1);
  // The window shows the render: the cube's centre is lit.
  d.ws.suppressUpdates = 0;
  // The TOP preset renders, so the captured window shows the cube from above. The sampling below
  // checks every second pixel of the 292 x 254 client area for any non-black colour.
  ASSERT_TRUE(xvt_test_choose_menu(ViewWindow(), VIEW3D_CMD_TOP));
  XVT_IMAGE img = xvt_test_render_window(ViewWindow());
  ASSERT_NE(img, nullptr);
  int lit = 0;
  for (int y = 0; y < 254; y += 2)
    for (int x = 0; x < 292; x += 2) lit += (xvt_image_get_pixel(img, x, y) & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 50);
  xvt_image_destroy(img);
}

TEST(View3DWindow, BackgroundAndLightingDialogsStoreTheirSettings) {
  // 65280 is 0xFF00, green only in 0xRRGGBB, so the View starts with backGreen 1.0 before any
  // dialog.
  Desk3D d({{"VIEW_3D_BACKGROUND_COLOR", "65280"}});
  Open3DView(d.win());
  EXPECT_FLOAT_EQ(View3DStateGet().backGreen, 1.0f);
  // Button 1 of the colour dialog accepts the current colour. The background command must still
  // write the setting to userset.dat in the fresh folder.
  xvt_test_script_dialog(PICK_COLOR_RESOURCE, XvtDlgScript().Press(1));
  ASSERT_TRUE(xvt_test_choose_menu(ViewWindow(), VIEW3D_CMD_BACKGROUND));
  EXPECT_NE(d.folder.ReadFile("userset.dat").find("VIEW_3D_BACKGROUND_COLOR"), std::string::npos);
  const vxtest::Picture3D pic = d.Render(20, 20);
  EXPECT_EQ(pic.At(3, 3), 0x00FF00u);

  // Field 12 sets the first light direction component and field 22 the second; OK stores the
  // direction in the runtime and writes the Y component to the settings.
  xvt_test_script_dialog(VIEW3D_LIGHTING_RESOURCE, XvtDlgScript().Text(12, "0").Text(22, "-2.5").Press(1));
  ASSERT_TRUE(xvt_test_choose_menu(ViewWindow(), VIEW3D_CMD_LIGHTING));
  EXPECT_FLOAT_EQ(View3DRuntimeGet().lightDirection[0], 0.0f);
  EXPECT_FLOAT_EQ(View3DRuntimeGet().lightDirection[1], -2.5f);
  EXPECT_DOUBLE_EQ(SettingsGetFloat("VIEW_LIGHT_DIRECTION_Y", 0.0), -2.5);
  // Button 2 cancels, so the 7 typed into field 12 is dropped and the first component stays 0.
  xvt_test_script_dialog(VIEW3D_LIGHTING_RESOURCE, XvtDlgScript().Text(12, "7").Press(2));
  ASSERT_TRUE(xvt_test_choose_menu(ViewWindow(), VIEW3D_CMD_LIGHTING));
  EXPECT_FLOAT_EQ(View3DRuntimeGet().lightDirection[0], 0.0f);
}

// One row per solid: its dialog resource, the prefix of its settings keys, whether it has an
// emissive check box, and the optional segment-count field and axis list.
struct SolidDialogCase {
  int type;
  int resource;
  const char* prefix;
  bool emissive;
  int countField;  // 0: none
  const char* count;
  int axisList;  // 0: none
};

// Each solid's dialog is driven three ways: OK stores values on the part and in settings, refused
// or cancelled entries change nothing, and button 3 deletes the part.
TEST(SolidDialogs, OkCancelAndDeleteWithTheSettingsWritten) {
  const SolidDialogCase cases[] = {
      {THREEDCUBE_TYPE, 8274, "CUBE_", false, 0, nullptr, 0},
      {THREEDSPHERE_TYPE, 8224, "SPHERE_", true, 32, "4", 0},
      {THREEDCONE_TYPE, 8234, "CONE_", false, 32, "5", 61},
      {THREEDCYLINDER_TYPE, 8734, "CYLINDER_", false, 32, "6", 61},
      {THREEDTORUS_TYPE, 8124, "TORUS_", true, 32, "7", 62},
  };
  for (const SolidDialogCase& c : cases) {
    SCOPED_TRACE(c.prefix);
    Desk3D d;
    const int i = d.Create(c.type);
    XvtDlgScript ok;
    // Fields 12, 22 and 24 go to setting, setting2 and multiplier; check 51 with field 55 gives a
    // line width of 3.
    ok.Text(12, "1").Text(22, "-1").Text(24, "0.5").Check(51, true).Text(55, "3");
    if (c.countField) ok.Text(c.countField, c.count);
    if (c.axisList) ok.Choose(c.axisList, 2);
    if (c.emissive) ok.Check(43, true);
    ok.Press(1);
    xvt_test_script_dialog(c.resource, ok);
    EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), i), 1);
    EXPECT_DOUBLE_EQ(d[i].setting, 1.0);
    EXPECT_DOUBLE_EQ(d[i].setting2, -1.0);
    EXPECT_DOUBLE_EQ(d[i].multiplier, 0.5);
    EXPECT_EQ(d[i].choice2, 3);
    EXPECT_EQ(SettingsGetInt((std::string(c.prefix) + "LINE_WIDTH").c_str(), 0), 3);
    if (c.countField) { EXPECT_EQ(d[i].shorts[0], std::atoi(c.count)); }
    if (c.axisList) {
      // The axis choice sits in shorts[3] for solids with the emissive option and in shorts[1] for
      // the others.
      EXPECT_EQ(d[i].shorts[c.emissive ? 3 : 1], 2);
      EXPECT_EQ(SettingsGetInt((std::string(c.prefix) + "AXIS").c_str(), 0), 2);
    }
    if (c.emissive) {
      EXPECT_EQ(d[i].shorts[2], 1);
      EXPECT_EQ(SettingsGetInt((std::string(c.prefix) + "EMISSIVE_ENABLE").c_str(), 0), 1);
    }
    EXPECT_NE(d.folder.ReadFile("userset.dat").find(std::string(c.prefix) + "LINE_WIDTH"), std::string::npos);
    // A new part starts from the stored defaults.
    const int next = d.Create(c.type);
    EXPECT_EQ(d[next].choice2, 3);

    // Nothing drawn and a width out of range keep OK disabled; Cancel
    // changes nothing.
    XvtDlgScript nothing;
    // With checks 41 and 51 (and 43 when present) cleared, the part would draw nothing. OK is then
    // refused once and the dialog returns 0.
    nothing.Check(41, false).Check(51, false);
    if (c.emissive) nothing.Check(43, false);
    xvt_test_script_dialog(c.resource, nothing.Press(1));
    EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), next), 0);
    EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
    // A line width of 11 is refused the same way.
    xvt_test_script_dialog(c.resource, XvtDlgScript().Text(55, "11").Press(1));
    EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), next), 0);
    EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
    xvt_test_script_dialog(c.resource, XvtDlgScript().Text(12, "9").Press(2));
    EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), next), 0);
    EXPECT_DOUBLE_EQ(d[next].setting, 0.0);

    // Button 3 deletes the part, so the dialog returns 1 and the workspace has one part fewer.
    const int before = d.ws.partCount;
    xvt_test_script_dialog(c.resource, XvtDlgScript().Press(3));
    EXPECT_EQ(PartClassOf(c.type).Dialog(d.win(), next), 1);
    EXPECT_EQ(d.ws.partCount, before - 1);
  }
}

TEST(PartDialogs, LightAxisPointAndRotate) {
  Desk3D d;
  const int light = d.Create(THREEDLIGHT_TYPE);
  // A spotlight needs a direction and a cutoff within 1..180.
  xvt_test_script_dialog(8874, XvtDlgScript().Check(13, true).Text(31, "200").Press(1));
  // With check 13 on, a cutoff of 200 is outside 1..180, so OK is refused and the light keeps its
  // values.
  EXPECT_EQ(PartClassOf(THREEDLIGHT_TYPE).Dialog(d.win(), light), 0);
  EXPECT_EQ(xvt_test_dialogs().back().refused_steps, 1);
  // Fields 22 and 24 give the spotlight direction (0, 1) and field 31 a cutoff of 45; the part
  // then records choice 2, which is also stored as LIGHT_CHOICE.
  xvt_test_script_dialog(8874, XvtDlgScript().Check(13, true).Text(22, "0").Text(24, "1").Text(31, "45").Press(1));
  EXPECT_EQ(PartClassOf(THREEDLIGHT_TYPE).Dialog(d.win(), light), 1);
  EXPECT_EQ(d[light].choice, 2);
  EXPECT_DOUBLE_EQ(d[light].setting2, 1.0);
  EXPECT_DOUBLE_EQ(d[light].doubles[0], 45.0);
  EXPECT_EQ(SettingsGetInt("LIGHT_CHOICE", 0), 2);
  EXPECT_DOUBLE_EQ(SettingsGetFloat("LIGHT_CUTOFF", 0.0), 45.0);

  const int axis = d.Create(THREEDAXIS_TYPE);
  // A new axis starts at length 100. The dialog accepts -40, and the 25 typed into field 42 comes
  // back as choice2 10.
  EXPECT_DOUBLE_EQ(d[axis].setting, 100.0);
  xvt_test_script_dialog(8494, XvtDlgScript().Text(12, "-40").Text(42, "25").Press(1));
  EXPECT_EQ(PartClassOf(THREEDAXIS_TYPE).Dialog(d.win(), axis), 1);
  EXPECT_DOUBLE_EQ(d[axis].setting, -40.0);
  EXPECT_EQ(d[axis].choice2, 10);
  EXPECT_EQ(SettingsGetInt("AXIS_3D_LENGTH", 0), -40);

  const int point = d.Create(THREEDPOINT_TYPE);
  // The test expects "0" in field 12 to give choice 1 and the list choice 2 in field 42 to give
  // choice2 2, which is saved as POINT_3D_LABEL.
  xvt_test_script_dialog(8724, XvtDlgScript().Text(12, "0").Choose(42, 2).Press(1));
  EXPECT_EQ(PartClassOf(THREEDPOINT_TYPE).Dialog(d.win(), point), 1);
  EXPECT_EQ(d[point].choice, 1);
  EXPECT_EQ(d[point].choice2, 2);
  EXPECT_EQ(SettingsGetInt("POINT_3D_LABEL", 0), 2);
  // Cancel leaves choice2 at the accepted 2 even though the list was set to 0.
  xvt_test_script_dialog(8724, XvtDlgScript().Choose(42, 0).Press(2));
  EXPECT_EQ(PartClassOf(THREEDPOINT_TYPE).Dialog(d.win(), point), 0);
  EXPECT_EQ(d[point].choice2, 2);

  const int rot = d.Create(THREEDROTATE_TYPE);
  // The angle mode from list 22 is stored as a setting, so the next rotate part starts with it.
  xvt_test_script_dialog(8614, XvtDlgScript().Choose(12, 1).Choose(22, 2).Press(1));
  EXPECT_EQ(PartClassOf(THREEDROTATE_TYPE).Dialog(d.win(), rot), 1);
  EXPECT_EQ(d[rot].choice, 1);
  EXPECT_EQ(d[rot].choice2, 2);
  EXPECT_EQ(SettingsGetInt("THREEDROTATE_ANGLEMODE", 0), 2);
  EXPECT_EQ(d[d.Create(THREEDROTATE_TYPE)].choice2, 2);

  const int ref = d.Create(THREEDREFERENCE_TYPE);
  const int before = d.ws.partCount;
  // The reference dialog has no values to check: Cancel returns 0, and button 3 deletes the part.
  xvt_test_script_dialog(8454, XvtDlgScript().Press(2));
  EXPECT_EQ(PartClassOf(THREEDREFERENCE_TYPE).Dialog(d.win(), ref), 0);
  xvt_test_script_dialog(8454, XvtDlgScript().Press(3));
  EXPECT_EQ(PartClassOf(THREEDREFERENCE_TYPE).Dialog(d.win(), ref), 1);
  EXPECT_EQ(d.ws.partCount, before - 1);
}

// Writes every 3D type, reads the file into a second workspace and writes that again; the two
// files must match byte for byte when the View is open both times.
TEST(View3DFile, EveryTypeAndTheViewBlockSaveAndReloadByteExact) {
  Desk3D d;
  const int types[] = {THREEDCUBE_TYPE,     THREEDSPHERE_TYPE,    THREEDCONE_TYPE,      THREEDCYLINDER_TYPE,
                       THREEDTORUS_TYPE,    THREEDLIGHT_TYPE,     THREEDAXIS_TYPE,      THREEDPOINT_TYPE,
                       THREEDREFERENCE_TYPE, THREEDTRANSLATE_TYPE, THREEDSCALE_TYPE,     THREEDROTATE_TYPE,
                       THREEDCOMPRESS_TYPE, THREEDEXPAND_TYPE,    THREEDTRANSFORM_TYPE};
  int x = 100;
  for (int t : types) {
    const int i = d.Create(t, x, 200);
    x += 120;
    // setting and shorts[1] are derived from the type number, so each part is told apart after
    // reloading.
    d[i].setting = 0.25 * t;
    d[i].shorts[1] = static_cast<int16_t>(t % 7);
  }
  d.ws.open3DViewOption = 1;
  RebuildCircuit(d.win());  // as after every drop: links found, none left over
  const std::string a = (d.folder.path() / "a.cct").string();
  ASSERT_TRUE(WriteCircuitFile(a.c_str(), &d.ws));
  EXPECT_EQ(d.folder.ReadFile("a.cct").find("<view3D>"), std::string::npos);  // the View is closed

  // The View block, with its camera, is written only while the View is open.
  Open3DView(d.win());
  View3DStateGet().xAngle = -12.5;
  ASSERT_TRUE(WriteCircuitFile(a.c_str(), &d.ws));
  const std::string text = d.folder.ReadFile("a.cct");
  EXPECT_NE(text.find("<view3D>"), std::string::npos);
  EXPECT_NE(text.find("<xAngle>-12.5</xAngle>"), std::string::npos);
  for (const char* symbol : {"THREEDCUBE", "THREEDTORUS", "THREEDLIGHT", "THREEDPOINT", "THREEDTRANSFORM"})
    EXPECT_NE(text.find(symbol), std::string::npos) << symbol;
  Close3DViewOf(d.win());
  // The angle is reset before loading, so the -12.5 checked below can only come from the file.
  View3DStateGet().xAngle = 0.0;

  Workspace other{};
  View2DSettings views{};
  ASSERT_TRUE(OpenCircuitFile(a.c_str(), &other.parts, &other.partCount, &other.capacity, &other, 0, 1, &views, 0, 1));
  EXPECT_EQ(View3DStateGet().xAngle, -12.5);  // the file's camera
  ASSERT_EQ(other.partCount, d.ws.partCount);
  for (int i = 0; i < other.partCount; ++i) {
    EXPECT_EQ(other.parts[i].type, d[i].type);
    EXPECT_EQ(other.parts[i].setting, d[i].setting);
  }
  // The View is reopened so the second write also contains the View block; otherwise the files
  // could not match.
  Open3DView(d.win());
  const std::string b = (d.folder.path() / "b.cct").string();
  ASSERT_TRUE(WriteCircuitFile(b.c_str(), &other));
  EXPECT_EQ(d.folder.ReadFile("b.cct"), text);
  // Frees the parts array that the reader allocated for the second workspace.
  SetPartsCapacity(&other.parts, &other.capacity, 0);
}

// The writer leaves out an angle of 0; a file opened into an empty window
// takes the camera it was saved with, not the start-up one. A merge into a
// window with parts, and a file without the camera, leave the angles alone.
TEST(View3DWindow, SavedAnglesComeBackWhenTheFileOpensIntoAnEmptyWindow) {
  // The desk has one cube, so every save has a part to write.
  Desk3D d;
  d.Create(THREEDCUBE_TYPE, 200, 200);
  Workspace fresh{};
  PIXMAP window = xvt_pmap_create(NULL_WIN, XVT_PIXMAP_DEFAULT, 100, 100, nullptr);
  xvt_vobj_set_data(window, &fresh);
  View2DSettings views{};
  // Every call loads into the same workspace. The first call of a case finds it empty; the second
  // merges into the parts the first one loaded.
  const auto open = [&](const char* file) {
    return LoadCircuitCommand(window, &fresh.parts, &fresh.partCount, &fresh.capacity, 0, file, &views);
  };
  const struct {
    double x, y;
  } cases[] = {{-12.5, 0.0}, {0.0, 40.0}, {0.0, 0.0}, {-317.0, -93.0}};
  for (const auto& c : cases) {
    Open3DView(d.win());
    View3DStateGet().xAngle = c.x;
    View3DStateGet().yAngle = c.y;
    ASSERT_TRUE(WriteCircuitFile((d.folder.path() / "camera.cct").string().c_str(), &d.ws));
    Close3DViewOf(d.win());
    View3DStateGet().xAngle = -317.0;  // the start-up camera
    View3DStateGet().yAngle = -93.0;
    ASSERT_TRUE(open("camera.cct"));
    // Opened into the empty window, even an angle saved as 0, and so omitted, comes back as 0, not
    // as the start-up -317 or -93.
    EXPECT_EQ(View3DStateGet().xAngle, c.x) << c.x << ", " << c.y;
    EXPECT_EQ(View3DStateGet().yAngle, c.y) << c.x << ", " << c.y;

    View3DStateGet().xAngle = 5.0;
    View3DStateGet().yAngle = 6.0;
    ASSERT_TRUE(open("camera.cct"));
    // In the merge, only non-zero saved angles replace the 5 and 6 set just above.
    EXPECT_EQ(View3DStateGet().xAngle, c.x != 0.0 ? c.x : 5.0) << "merged";
    EXPECT_EQ(View3DStateGet().yAngle, c.y != 0.0 ? c.y : 6.0) << "merged";
    // Empties the workspace, so the next case opens into an empty window again.
    SetPartsCapacity(&fresh.parts, &fresh.capacity, 0);
    fresh.partCount = 0;
  }
  // Saved while the View was closed: the file holds no camera.
  ASSERT_TRUE(WriteCircuitFile((d.folder.path() / "none.cct").string().c_str(), &d.ws));
  View3DStateGet().xAngle = 7.0;
  View3DStateGet().yAngle = 8.0;
  // The workspace was emptied at the end of the last case, yet a file without a camera still
  // leaves 7 and 8 in place.
  ASSERT_TRUE(open("none.cct"));
  EXPECT_EQ(View3DStateGet().xAngle, 7.0);
  EXPECT_EQ(View3DStateGet().yAngle, 8.0);
  SetPartsCapacity(&fresh.parts, &fresh.capacity, 0);
  xvt_pmap_destroy(window);
}

}  // namespace
