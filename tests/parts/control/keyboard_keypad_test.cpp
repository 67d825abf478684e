/*
 * Tests the Keyboard and Keypad parts through an application window. It covers a key code spread
 * over eight outputs, how long the valid pulse lasts while running, typed numbers entering keypad
 * fields, the field-editing rules, the keypad dialog and its saved output count, and golden
 * pictures. Terminal b of the Keyboard carries bit 7 - b of the key code. The Keypad keeps its
 * fields as bar-separated text in text2, and choice is the current field.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/app_window_fixture.h"
#include "core/connectivity.h"
#include "core/dispatch.h"
#include "core/run_control.h"
#include "parts/control/control_golden.h"
#include "parts/control/keyboard.h"
#include "parts/control/keypad.h"
#include "toolkit/dlg_test.h"

using namespace vxtest;

namespace {

class Keys : public AppWindowTest {
 protected:
  // Sends each character of keys to the window, one key event per character.
  void Type(const char* keys) {
    for (const char* c = keys; *c; ++c) xvt_test_send_char(win, *c);
  }
  double Out(int i, int pin) { return P(i).term[pin].value; }
};

TEST_F(Keys, KeyboardPutsTheCodeOnItsOutputs) {
  const int k = Place(KEYBOARD_TYPE, 300, 200);
  RebuildCircuit(win);
  xvt_test_send_char(win, 'A');
  // 65: D6 (terminal 1) and D0 (terminal 7).
  for (int b = 0; b < 8; ++b) EXPECT_EQ(Out(k, b), b == 1 || b == 7 ? 5.0 : 0.0) << b;
  EXPECT_EQ(P(k).state[0], 65.0);
  EXPECT_EQ(Out(k, KEYBOARD_VALID), 0.0);  // stopped: the pulse is over at once
  // A function key: its low eight bits on the outputs.
  EXPECT_TRUE(KeyboardKeyPress(win, 301));
  // 301 has a low byte of 45 (00101101), so terminals 2, 4, 5 and 7 go high.
  for (int b = 0; b < 8; ++b) EXPECT_EQ(Out(k, b), (301 >> (7 - b)) & 1 ? 5.0 : 0.0) << b;
}

TEST_F(Keys, ValidStaysUntilTheNextTickWhileRunning) {
  const int k = Place(KEYBOARD_TYPE, 300, 200);
  RunCircuit(win);
  // With the clock stopped, only the explicit TickWorkspace below moves time forward.
  StopClock(win);
  EXPECT_TRUE(KeyboardKeyPress(win, '0'));
  EXPECT_EQ(Out(k, KEYBOARD_VALID), 5.0);
  EXPECT_EQ(Out(k, 2), 5.0);  // 48: D5
  TickWorkspace(win, 0.1);
  // The tick ends the valid pulse, but the data bits hold their last code.
  EXPECT_EQ(Out(k, KEYBOARD_VALID), 0.0);
  EXPECT_EQ(Out(k, 2), 5.0);
}

// With no Keyboard placed, the key is not taken.
TEST_F(Keys, NoKeyboardNoKeys) { EXPECT_FALSE(KeyboardKeyPress(win, 'x')); }

TEST_F(Keys, KeypadTakesTypedNumbers) {
  const int k = Place(KEYPAD_TYPE, 300, 200);
  RebuildCircuit(win);
  ASSERT_EQ(P(k).terminalCount, 2);
  EXPECT_EQ(P(k).version, 1u);
  // Unselected, keys are not taken: the "Enable Keypad" button shows only when selected.
  EXPECT_FALSE(KeypadKeyPress(win, k, '1'));
  P(k).selected = 1;
  // v 228, h 300 is the "Enable Keypad" button, which hits as 1.
  EXPECT_EQ(KeypadHitTest(win, k, PNT{228, 300}), 1);
  // Click takes h first, then v.
  Click(300, 228);  // "Enable Keypad"
  ASSERT_EQ(P(k).choice2, 1);
  Type("1.5E-3");
  EXPECT_EQ(KeypadField(P(k), 0), "1.5E-3");
  // Field 0 drives output 0, and the number updates on each typed key.
  EXPECT_DOUBLE_EQ(Out(k, 0), 0.0015);
  // Enter moves entry to field 1.
  xvt_test_send_char(win, K_ENTER);
  // A minus typed after the digits negates the whole number, and a second minus undoes it.
  Type("12-");
  EXPECT_EQ(Out(k, 1), -12.0);
  Type("-");
  EXPECT_EQ(Out(k, 1), 12.0);
  // Backspace drops the last character: "12" becomes "1".
  xvt_test_send_char(win, K_BS);
  EXPECT_EQ(Out(k, 1), 1.0);
  EXPECT_EQ(ws->partCount, 1);  // Backspace edited the field, deleted nothing
  // A click on field 0 makes it current.
  const RCT row0{184, 215, 200, 385};
  Click(300, (row0.top + row0.bottom) / 2);
  EXPECT_EQ(P(k).choice, 0);
  std::string second(P(k).text2);
  // The text up to the second bar holds the first two fields.
  EXPECT_EQ(second.substr(0, second.find('|', second.find('|') + 1) + 1), "1.5E-3|1|");
}

TEST_F(Keys, FieldEditing) {
  struct Case {
    const char* before;
    int key;
    const char* after;
    bool changed;
  } cases[] = {
      {"", '7', "7", true},          {"1.5", '.', "1.5", false},     {"1E3", '.', "1E3", false},
      {"1E3", '-', "1E-3", true},    {"1E-3", '-', "1E3", true},     {"12", '-', "-12", true},
      {"-12", '-', "12", true},      {"12", 'e', "12E", true},       {"12E", 'E', "12E", false},
      {"12", K_DEL, "1", true},      {"", K_BS, "", false},          {"123", KEYPAD_CLEAR_KEY, "", true},
      {"12", 'x', "12", false},      {"1234567890123456789", '1', "1234567890123456789", false},
      {"1234567890123456789", '-', "-1234567890123456789", true},
      {"-1234567890123456789", '-', "-1234567890123456789", false},  // 20 characters: taken, no effect
  };
  for (const Case& c : cases) {
    std::string f = c.before;
    EXPECT_EQ(KeypadEditField(f, c.key), c.changed) << c.before << " " << c.key;
    EXPECT_EQ(f, c.after) << c.before << " " << c.key;
  }
}

TEST_F(Keys, EnterWrapsAndDrawingUnselectedEndsEntry) {
  const int k = Place(KEYPAD_TYPE, 300, 200);
  P(k).selected = 1;
  P(k).choice2 = 1;
  P(k).choice = 1;
  // Enter on the last of two fields wraps to field 0.
  EXPECT_TRUE(KeypadKeyPress(win, k, K_ENTER));
  EXPECT_EQ(P(k).choice, 0);
  P(k).selected = 0;
  // Drawing the part unselected turns entry mode off.
  PartClassOf(KEYPAD_TYPE).Draw(win, k, nullptr);
  EXPECT_EQ(P(k).choice2, 0);
}

TEST_F(Keys, KeypadDialogKeepsFieldsAndTheConnectedTerminal) {
  const int k = Place(KEYPAD_TYPE, 300, 200);
  // text2 has four fields but only three bars, so the fourth field has no trailing bar.
  std::snprintf(P(k).text2, sizeof P(k).text2, "1|2|3|4");  // fewer bars than fields: padded
  // Choice index i on control 41 gives i + 1 outputs.
  xvt_test_script_dialog(KEYPAD_DIALOG, XvtDlgScript().Choose(41, 3).Press(10));
  EXPECT_EQ(KeypadDialog(win, k), 1);
  EXPECT_EQ(P(k).terminalCount, 4);
  P(k).choice = 3;
  // Connected: the keypad grows down under its wire.
  const PNT pin = TerminalCentre(P(k), 0);
  // A wire leaving pin 0 makes the pin connected, so a resize must keep it in place.
  AddWire(pin.h, pin.v, pin.h + 60, pin.v);
  RebuildCircuit(win);
  const RCT before = P(k).pinRect[0];
  xvt_test_script_dialog(KEYPAD_DIALOG, XvtDlgScript().Choose(41, 1).Press(10));
  EXPECT_EQ(KeypadDialog(win, k), 1);
  EXPECT_EQ(P(k).terminalCount, 2);
  // The current field 3 no longer exists, so the current field falls back to 0.
  EXPECT_EQ(P(k).choice, 0);
  EXPECT_EQ(P(k).pinRect[0].top, before.top);
  // Field text beyond the new output count is kept.
  EXPECT_EQ(KeypadField(P(k), 3), "4");
  EXPECT_EQ(P(k).term[2].isOutput, 0);
  EXPECT_NE(folder_.ReadFile("userset.dat").find("KEYPAD_OUTPUTS = 2"), std::string::npos);
  const XvtDlgSnapshot& snap = xvt_test_dialogs().back();
  EXPECT_EQ(snap.title, "Keypad Settings");
  EXPECT_EQ(snap.Find(41)->items.size(), 16u);
}

TEST(KeypadSettings, OutputCountIsClamped) {
  // A settings value of 40 outputs is above the limit and is clamped.
  DisplayDesk d({{"KEYPAD_OUTPUTS", "40"}});
  KeypadCreate(d.win(), 0);
  EXPECT_EQ(d[0].terminalCount, KEYPAD_MAX_FIELDS);
}

TEST(KeyboardKeypadPicture, Golden) {
  DisplayDesk d;
  KeyboardCreate(d.win(), 0);
  d.Drop(0, 200, 200);
  // The Keyboard displays its last code, here 'A'.
  d[0].state[0] = 'A';
  KeypadCreate(d.win(), 0);
  d.Drop(1, 500, 200);
  d[1].selected = 1;
  // The Keypad is selected and in entry mode, showing two filled fields.
  d[1].choice2 = 1;
  std::snprintf(d[1].text2, sizeof d[1].text2, "12.5|-3E2|");
  std::string why;
  EXPECT_TRUE(ControlMatchesGolden(d, 0, "keyboard", &why)) << why;
  EXPECT_TRUE(ControlMatchesGolden(d, 1, "keypad", &why)) << why;
}

}  // namespace
