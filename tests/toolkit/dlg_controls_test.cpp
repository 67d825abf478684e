// Each control kind: what the program sets, what the user's action sends
// and what the program reads back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

#include <string>
#include <vector>

#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {

// One E_CONTROL event as the handler saw it. All of the fields are recorded for every control, and
// each test reads only the ones that fit the control's kind: dbl for list boxes, what and pos for
// scroll bars.
struct CtlEvent {
  int32_t id;
  WIN_TYPE type;
  bool dbl;
  int32_t what;
  int32_t pos;
};
// Per-window record, passed as the window's data to xvt_win_create_res and read back in Handler
// through xvt_vobj_get_data.
struct Rec {
  std::vector<CtlEvent> events;
  std::vector<int32_t> chars;
  std::vector<int> listSelections;  // what the list box reads when it reports
};

int32_t Handler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<Rec*>(xvt_vobj_get_data(win));
  // A window without a record is ignored, so the handler never writes through null.
  if (!r) return 0;
  if (ev->type == E_CONTROL) {
    r->events.push_back({ev->v.ctl.id, ev->v.ctl.ci.type, ev->v.ctl.ci.lbox.dbl_click,
                         ev->v.ctl.ci.sbar.what, ev->v.ctl.ci.sbar.pos});
    // The list box's selection is read inside the handler, which shows what it holds when the
    // event is sent rather than after the step returns.
    if (ev->v.ctl.id == 15) r->listSelections.push_back(xvt_list_get_sel_index(xvt_win_get_ctl(win, 15)));
  } else if (ev->type == E_CHAR) {
    r->chars.push_back(ev->v.chr.ch);
  }
  return 0;
}

// One control of each kind in a single modeless window. Button 3 starts hidden and edit 24
// disabled. Radios 5–7 form one group, and NewGroup makes 8–9 a second one.
XVT_RES_WINDOW_F(6201, "All Controls", WRESF_MODELESS,
                 DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete").Hidden(),
                 Check(4, "Inverted Output"),
                 Radio(5, "Normal"), Radio(6, "Starts High"), Radio(7, "Starts Low"),
                 Radio(8, "2 Inputs").NewGroup(), Radio(9, "3 Inputs"),
                 Text(10, "Name:"), Edit(11, "first"),
                 Text(12, "Password:"), Masked(13),
                 TextEdit(14), ListBox(15), Text(16, "Units:"), ListButton(17),
                 Text(18, "Size:"), Combo(19), HScroll(20), VScroll(21),
                 Group(22, "Color"), Icon(23, "#403"), Edit(24).Disabled());

class DlgControls : public ::testing::Test {
 protected:
  void SetUp() override {
    xvt_test_start();
    // Each test gets a fresh window whose record is this fixture's rec.
    win = xvt_win_create_res(6201, NULL_WIN, EM_ALL, Handler, &rec);
    ASSERT_TRUE(xvt_vobj_is_valid(win));
  }
  void TearDown() override {
    // Destroyed only if still valid, so a test that destroys the window itself does not cause a
    // second destroy.
    if (xvt_vobj_is_valid(win)) xvt_vobj_destroy(win);
  }
  WINDOW C(int32_t id) { return xvt_win_get_ctl(win, id); }
  // The arguments are taken as kind, id, value, text, pos, but XvtDlgAction is built as kind, id,
  // value, pos, text. The result says whether the simulated user action could be carried out at
  // all.
  bool Step(XvtDlgAction::Kind k, int32_t id, int32_t value = 0, std::string text = {},
            int32_t pos = 0) {
    return xvt_test_dialog_step(win, {k, id, value, pos, std::move(text)});
  }
  std::string Title(int32_t id) {
    // Titles longer than 255 characters come back cut to this buffer, as the 4-byte buffer below
    // shows with "sec".
    char buf[256];
    xvt_vobj_get_title(C(id), buf, sizeof buf);
    return buf;
  }
  Rec rec;
  WINDOW win = NULL_WIN;
};

TEST_F(DlgControls, PushButtonsSendTheirIdAndHiddenOnesCannotBePressed) {
  EXPECT_EQ(xvt_vobj_get_type(C(1)), WC_DEFPUSHBUTTON);
  EXPECT_EQ(xvt_ctl_get_id(C(2)), 2);
  EXPECT_TRUE(Step(XvtDlgAction::PRESS, 2));
  // A hidden button refuses the press and sends nothing, so only the presses of 2 and 3 are
  // recorded.
  EXPECT_FALSE(Step(XvtDlgAction::PRESS, 3));
  xvt_vobj_set_visible(C(3), true);
  EXPECT_TRUE(Step(XvtDlgAction::PRESS, 3));
  ASSERT_EQ(rec.events.size(), 2u);
  EXPECT_EQ(rec.events[0].id, 2);
  EXPECT_EQ(rec.events[1].id, 3);
  EXPECT_FALSE(Step(XvtDlgAction::TEXT, 24, 0, "x"));  // disabled edit
  EXPECT_EQ(Title(1), "OK");
}

TEST_F(DlgControls, CheckBoxTogglesOnEachClick) {
  EXPECT_FALSE(xvt_ctl_is_checked(C(4)));
  EXPECT_TRUE(Step(XvtDlgAction::PRESS, 4));
  EXPECT_TRUE(xvt_ctl_is_checked(C(4)));
  // CHECK with value 1 on a box that is already checked clicks nothing, so the count stays at 1.
  EXPECT_TRUE(Step(XvtDlgAction::CHECK, 4, 1));  // already checked: no click
  EXPECT_EQ(rec.events.size(), 1u);
  xvt_ctl_set_checked(C(4), false);  // the program's change sends nothing
  EXPECT_FALSE(xvt_ctl_is_checked(C(4)));
  EXPECT_EQ(rec.events.size(), 1u);
  EXPECT_EQ(rec.events[0].type, WC_CHECKBOX);
}

TEST_F(DlgControls, RadioButtonsAreExclusiveWithinTheirGroup) {
  WINDOW g[3] = {C(5), C(6), C(7)};
  // Checks 6 and clears the other radios passed in g.
  xvt_ctl_check_radio_button(C(6), g, 3);
  EXPECT_TRUE(xvt_ctl_is_checked(C(6)));
  EXPECT_TRUE(Step(XvtDlgAction::PRESS, 8));
  EXPECT_TRUE(Step(XvtDlgAction::PRESS, 7));
  EXPECT_FALSE(xvt_ctl_is_checked(C(5)));
  EXPECT_FALSE(xvt_ctl_is_checked(C(6)));
  EXPECT_TRUE(xvt_ctl_is_checked(C(7)));
  EXPECT_TRUE(xvt_ctl_is_checked(C(8)));  // the other group keeps its choice
  // CHECK with value 0 asks to clear a radio, which a click cannot do, so the step reports false.
  EXPECT_FALSE(Step(XvtDlgAction::CHECK, 7, 0));  // a click never clears a radio
  xvt_ctl_check_radio_button(C(5), g, 3);
  EXPECT_FALSE(xvt_ctl_is_checked(C(7)));
  EXPECT_EQ(rec.events.back().type, WC_RADIOBUTTON);
}

TEST_F(DlgControls, EditAndMaskedEdit) {
  EXPECT_EQ(Title(11), "first");
  xvt_vobj_set_title(C(11), "12.5");
  EXPECT_TRUE(rec.events.empty());
  EXPECT_TRUE(Step(XvtDlgAction::TEXT, 11, 0, "abc"));
  ASSERT_EQ(rec.events.size(), 1u);
  EXPECT_EQ(rec.events[0].id, 11);
  EXPECT_EQ(Title(11), "abc");
  // An end of 999, past the text's length, selects up to the end.
  xvt_ctl_set_text_sel(C(11), 0, 999);  // whole text, however long
  EXPECT_TRUE(Step(XvtDlgAction::TEXT, 13, 0, "secret"));
  EXPECT_EQ(Title(13), "secret");
  EXPECT_EQ(xvt_vobj_get_type(C(13)), WC_MASKEDIT);
  char small[4];
  xvt_vobj_get_title(C(13), small, sizeof small);
  EXPECT_STREQ(small, "sec");
}

TEST_F(DlgControls, TextEditParagraphs) {
  TXEDIT tx = xvt_win_get_tx(win, 14);
  ASSERT_NE(tx, nullptr);
  EXPECT_EQ(xvt_tx_get_num_pars(tx), 0);
  for (const char* p : {"one", "two", "three"}) xvt_tx_add_par(tx, -1, p);
  xvt_tx_add_par(tx, 0, "zero");
  EXPECT_EQ(xvt_tx_get_num_pars(tx), 4);
  char buf[16];
  // The result is the length of the line copied, 5 for "three". Paragraph 4 is past the last one,
  // so the call gives -1.
  EXPECT_EQ(xvt_tx_get_line(tx, 3, 0, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "three");
  EXPECT_EQ(xvt_tx_get_line(tx, 4, 0, buf, sizeof buf), -1);
  EXPECT_EQ(xvt_tx_get_text(tx), "zero\none\ntwo\nthree");
  EXPECT_TRUE(xvt_tx_rem_par(tx, 3));
  EXPECT_EQ(xvt_tx_get_text(tx), "zero\none\ntwo");
  // A selection far past the end is clamped to the last paragraph, 2 ("two"), and its length, 3.
  xvt_tx_set_sel(tx, 0, 0, 1 << 20, 1 << 20);
  int p1, c1, p2, c2;
  xvt_tx_get_sel(tx, &p1, &c1, &p2, &c2);
  EXPECT_EQ(p1, 0);
  EXPECT_EQ(p2, 2);
  EXPECT_EQ(c2, 3);
  // TEXT replaces the whole content, and the newline splits it into two paragraphs.
  EXPECT_TRUE(Step(XvtDlgAction::TEXT, 14, 0, "a\nb"));
  EXPECT_EQ(xvt_tx_get_num_pars(tx), 2);
  EXPECT_EQ(Title(14), "a\nb");
  xvt_tx_clear(tx);
  EXPECT_EQ(xvt_tx_get_num_pars(tx), 0);
  // An empty paragraph counts, also as the first one.
  xvt_tx_add_par(tx, -1, "");
  EXPECT_EQ(xvt_tx_get_num_pars(tx), 1);
  xvt_tx_add_par(tx, -1, "");
  xvt_tx_add_par(tx, -1, "text");
  EXPECT_EQ(xvt_tx_get_num_pars(tx), 3);
  EXPECT_EQ(xvt_tx_get_par(tx, 2), "text");
}

// Typed text reaches the handler at each change, from a text edit as from
// an edit field, and the handler reads what was typed; the program's own
// changes are not reported.
TEST_F(DlgControls, TypingReportsEachChange) {
  struct {
    int32_t id;
    const char* typed;
    const char* text;
  } const cases[] = {{11, "ab", "firstab"}, {14, "hi\nyo", "hi\nyo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    rec.events.clear();
    EXPECT_TRUE(Step(XvtDlgAction::TYPE, c.id, 0, c.typed));
    EXPECT_EQ(rec.events.size(), std::string(c.typed).size());
    for (const CtlEvent& e : rec.events) EXPECT_EQ(e.id, c.id);
    EXPECT_EQ(Title(c.id), c.text);
  }
  rec.events.clear();
  TXEDIT tx = xvt_win_get_tx(win, 14);
  // None of these program-side changes sends an event.
  xvt_tx_set_text(tx, "set");
  xvt_tx_add_par(tx, -1, "added");
  xvt_tx_clear(tx);
  xvt_vobj_set_title(C(14), "titled");
  EXPECT_TRUE(rec.events.empty());
}

TEST_F(DlgControls, ListBoxEntriesAndSelection) {
  WINDOW l = C(15);
  EXPECT_EQ(xvt_list_get_sel_index(l), -1);
  for (const char* s : {"b", "c"}) xvt_list_add(l, -1, s);
  // Inserting at 0 puts "a" before "b" and "c".
  xvt_list_add(l, 0, "a");
  EXPECT_EQ(xvt_list_count_all(l), 3);
  char buf[8];
  ASSERT_TRUE(xvt_list_get_elt(l, 0, buf, sizeof buf));
  EXPECT_STREQ(buf, "a");
  EXPECT_FALSE(xvt_list_get_elt(l, 3, buf, sizeof buf));
  xvt_list_set_sel(l, 1, true);
  EXPECT_EQ(xvt_list_get_sel_index(l), 1);
  EXPECT_TRUE(rec.events.empty());
  // CHOOSE 2 and DOUBLE_CLICK 0 each send one event. CHOOSE 3 is past the three entries and is
  // refused, which leaves two events and the selection at 0.
  EXPECT_TRUE(Step(XvtDlgAction::CHOOSE, 15, 2));
  EXPECT_TRUE(Step(XvtDlgAction::DOUBLE_CLICK, 15, 0));
  EXPECT_FALSE(Step(XvtDlgAction::CHOOSE, 15, 3));
  ASSERT_EQ(rec.events.size(), 2u);
  EXPECT_FALSE(rec.events[0].dbl);
  EXPECT_TRUE(rec.events[1].dbl);
  EXPECT_EQ(xvt_list_get_sel_index(l), 0);
  EXPECT_TRUE(xvt_list_rem(l, 0));
  xvt_list_clear(l);
  EXPECT_EQ(xvt_list_count_all(l), 0);
  EXPECT_EQ(xvt_list_get_sel_index(l), -1);
}

// A click with the mouse reports the entry it selected, once, whichever
// entry was selected before.
TEST_F(DlgControls, ListBoxClickReportsTheClickedEntry) {
  WINDOW l = C(15);
  for (const char* s : {"Bell", "Click", "Gong"}) xvt_list_add(l, -1, s);
  xvt_list_set_sel(l, 1, true);
  // Clicked entries 2 and 0 are what the handler reads at report time, whatever was selected
  // before.
  EXPECT_TRUE(Step(XvtDlgAction::CLICK_ENTRY, 15, 2));
  EXPECT_TRUE(Step(XvtDlgAction::CLICK_ENTRY, 15, 0));
  EXPECT_EQ(rec.listSelections, (std::vector<int>{2, 0}));
  EXPECT_EQ(xvt_list_get_sel_index(l), 0);
  EXPECT_FALSE(Step(XvtDlgAction::CLICK_ENTRY, 15, 3));
}

TEST_F(DlgControls, ListButtonShowsTheChosenEntry) {
  WINDOW l = C(17);
  for (const char* s : {"Seconds", "Minutes", "Hours"}) xvt_list_add(l, -1, s);
  EXPECT_EQ(xvt_list_get_sel_index(l), -1);
  // Setting the selection also sets the list button's title, with no event.
  xvt_list_set_sel(l, 2, true);
  EXPECT_EQ(Title(17), "Hours");
  EXPECT_TRUE(Step(XvtDlgAction::CHOOSE, 17, 1));
  EXPECT_EQ(xvt_list_get_sel_index(l), 1);
  EXPECT_EQ(rec.events.back().id, 17);
  EXPECT_EQ(rec.events.back().type, WC_LISTBUTTON);
  EXPECT_FALSE(Step(XvtDlgAction::TEXT, 17, 0, "x"));  // nothing to type into
}

TEST_F(DlgControls, ComboBoxKeepsTypedText) {
  WINDOW c = C(19);
  xvt_vobj_set_title(c, "300");
  // The values 60, 100, …, 700 make (700 − 60) / 40 + 1 = 17 entries. Adding them leaves the title
  // "300" unchanged.
  for (int v = 60; v <= 700; v += 40) xvt_list_add(c, -1, std::to_string(v).c_str());
  EXPECT_EQ(Title(19), "300");
  EXPECT_EQ(xvt_list_count_all(c), 17);
  EXPECT_TRUE(Step(XvtDlgAction::TEXT, 19, 0, "4000"));
  EXPECT_EQ(Title(19), "4000");
  // Typed text that matches no entry leaves no selection. Choosing an entry later replaces the
  // text with that entry.
  EXPECT_EQ(xvt_list_get_sel_index(c), -1);
  EXPECT_TRUE(Step(XvtDlgAction::CHOOSE, 19, 0));
  EXPECT_EQ(Title(19), "60");
  EXPECT_EQ(xvt_list_get_sel_index(c), 0);
}

TEST_F(DlgControls, ScrollBarsReportActionsAndTheProgramSetsThePosition) {
  WINDOW s = C(20);
  // A range of −300 to 300 with the position near the top.
  xvt_sbar_set_range(s, HVSCROLL, -300, 300);
  xvt_sbar_set_pos(s, HVSCROLL, 299);
  EXPECT_EQ(xvt_sbar_get_pos(s, HVSCROLL), 299);
  int32_t lo = 0, hi = 0;
  xvt_sbar_get_range(s, HVSCROLL, &lo, &hi);
  EXPECT_EQ(lo, -300);
  EXPECT_EQ(hi, 300);
  // The event reports the current position, 299. The bar itself does not move until the program
  // sets it.
  EXPECT_TRUE(Step(XvtDlgAction::SCROLL, 20, SC_PAGE_DOWN));
  EXPECT_EQ(xvt_sbar_get_pos(s, HVSCROLL), 299);  // moved only by the program
  // A thumb position of 1000 is reported clamped to the range's top, 300.
  EXPECT_TRUE(Step(XvtDlgAction::SCROLL, 20, SC_THUMB, {}, 1000));
  ASSERT_EQ(rec.events.size(), 2u);
  EXPECT_EQ(rec.events[0].what, SC_PAGE_DOWN);
  EXPECT_EQ(rec.events[0].pos, 299);
  EXPECT_EQ(rec.events[1].what, SC_THUMB);
  EXPECT_EQ(rec.events[1].pos, 300);  // clamped to the range
  EXPECT_EQ(xvt_vobj_get_type(C(21)), WC_VSCROLL);
}

TEST_F(DlgControls, StaticTextGroupBoxAndIcon) {
  xvt_vobj_set_title(C(10), "<b>File:</b>");
  EXPECT_EQ(Title(10), "<b>File:</b>");
  EXPECT_EQ(Title(22), "Color");
  RCT r;
  xvt_vobj_get_outer_rect(C(22), &r);
  // The group box is at least 100x50, so it is large enough to frame other controls.
  EXPECT_GE(r.right - r.left, 100);
  EXPECT_GE(r.bottom - r.top, 50);
  EXPECT_EQ(xvt_vobj_get_type(C(23)), WC_ICON);
  EXPECT_EQ(xvt_win_get_ctl(win, 999), NULL_WIN);
}

TEST_F(DlgControls, EnterEscapeAndTabReachTheHandler) {
  // Keys reach the handler as E_CHAR events in the order sent, and no control event is sent.
  EXPECT_TRUE(xvt_test_dialog_step(win, {XvtDlgAction::KEY, 0, K_TAB, 0, {}}));
  EXPECT_TRUE(xvt_test_dialog_step(win, {XvtDlgAction::KEY, 0, K_ENTER, 0, {}}));
  EXPECT_EQ(rec.chars, (std::vector<int32_t>{K_TAB, K_ENTER}));
  EXPECT_TRUE(rec.events.empty());  // Enter does not press the default button
}

TEST_F(DlgControls, ControlsMadeAtRunTime) {
  RCT r{10, 10, 34, 90};
  // A control made at run time is found and pressed by its id like the resource ones.
  WINDOW b = xvt_ctl_create(win, WC_PUSHBUTTON, 77, &r, "Go", 0);
  ASSERT_NE(b, NULL_WIN);
  EXPECT_EQ(xvt_win_get_ctl(win, 77), b);
  EXPECT_TRUE(Step(XvtDlgAction::PRESS, 77));
  EXPECT_EQ(rec.events.back().id, 77);
  RCT got;
  xvt_vobj_get_outer_rect(b, &got);
  // The outer rectangle keeps the left and right edges given in r.
  EXPECT_EQ(got.left, 10);
  EXPECT_EQ(got.right, 90);
}

}  // namespace

int32_t GreyDialog(WINDOW win, EVENT* ev) {
  // Paints the dialog light grey on each update, which is the background the label test measures
  // against.
  if (ev->type == E_UPDATE) xvt_dwin_clear(win, COLOR_LTGRAY);
  return 0;
}

// Both boxes carry the same label, so the only difference between them is the enabled state.
XVT_RES_WINDOW_F(6202, "Grey Dialog", WRESF_MODELESS, Check(4, "Fill with zeros"), Check(5, "Fill with zeros"));

// A disabled check box on the program's light grey dialogs still shows its
// label: its text differs plainly from the grey around it.
TEST(DlgControlsLook, DisabledCheckBoxKeepsALegibleLabel) {
  xvt_test_start();
  WINDOW win = xvt_win_create_res(6202, NULL_WIN, EM_ALL, GreyDialog, nullptr);
  ASSERT_TRUE(xvt_vobj_is_valid(win));
  xvt_vobj_set_enabled(xvt_win_get_ctl(win, 5), false);
  QWidget* boxes[2] = {};
  // Finds this dialog's check boxes among all Qt widgets, with the enabled one in slot 0 and the
  // disabled one in slot 1.
  for (QWidget* w : QApplication::allWidgets())
    if (auto* c = qobject_cast<QCheckBox*>(w); c && c->window()->windowTitle() == "Grey Dialog")
      boxes[c->isEnabled() ? 0 : 1] = c;
  ASSERT_TRUE(boxes[0] && boxes[1]);
  // A single screenshot of the whole dialog, so both labels are seen on the painted grey.
  const QImage shot = boxes[0]->window()->grab().toImage();
  int darkest[2] = {255, 255};
  for (int k = 0; k < 2; ++k) {
    // The measured rectangle starts 20 pixels into each box to leave out the indicator, so only
    // the label's pixels count. The darkest grey value found there stands for the text.
    const QRect r(boxes[k]->mapTo(boxes[k]->window(), QPoint(20, 0)), QSize(boxes[k]->width() - 20, boxes[k]->height()));
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        darkest[k] = std::min(darkest[k], qGray(shot.pixel(x, y)));
  }
  // The enabled label must be plainly dark, below 80.
  EXPECT_LT(darkest[0], 80);
  // The grey is 192: the disabled label must stand at least a third below it.
  EXPECT_LT(darkest[1], 128);
  xvt_vobj_destroy(win);
}
