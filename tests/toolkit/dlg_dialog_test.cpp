// Resource dialogs driven by scripts: Enter, Escape, the close box, a
// disabled OK, unscripted dialogs, modeless windows and snapshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {

struct Rec {
  int result = 0;
  std::vector<std::string> log;
};

// A dialog handler as the program writes them: Enter is OK while OK is
// enabled, Escape and the close box are Cancel, buttons end with their id.
int32_t Handler(WINDOW win, EVENT* ev) {
  auto* r = static_cast<Rec*>(xvt_vobj_get_data(win));
  switch (ev->type) {
    case E_CREATE:
      r->log.push_back("create");
      xvt_vobj_set_title(xvt_win_get_ctl(win, 4), "200");
      break;
    case E_CHAR:
      r->log.push_back("char " + std::to_string(ev->v.chr.ch));
      if (ev->v.chr.ch == K_ENTER && xvt_vobj_is_enabled(xvt_win_get_ctl(win, 1))) {
        r->result = 1;
        xvt_vobj_destroy(win);
      } else if (ev->v.chr.ch == K_ESC) {
        r->result = 2;
        xvt_vobj_destroy(win);
      }
      break;
    case E_CLOSE:
      r->log.push_back("close");
      r->result = 2;
      xvt_vobj_destroy(win);
      break;
    case E_CONTROL:
      r->log.push_back("control " + std::to_string(ev->v.ctl.id));
      if (ev->v.ctl.id == 4) {
        char buf[32];
        xvt_vobj_get_title(xvt_win_get_ctl(win, 4), buf, sizeof buf);
        int v = std::atoi(buf);
        xvt_vobj_set_enabled(xvt_win_get_ctl(win, 1), v >= 200 && v <= 50000);
      } else if (ev->v.ctl.id == 1 || ev->v.ctl.id == 2) {
        r->result = ev->v.ctl.id;
        xvt_vobj_destroy(win);
      }
      break;
    case E_DESTROY:
      r->log.push_back("destroy");
      break;
    default:
      break;
  }
  return 0;
}

XVT_RES_WINDOW(6101, "Set Canvas Size", DefButton(1, "OK"), Button(2, "Cancel"),
               Text(3, "Width:"), Edit(4));
XVT_RES_WINDOW_F(6102, "Palette", WRESF_MODELESS, Button(1, "OK"), Button(2, "Cancel"),
                 Edit(4));

// Dialogs whose handlers leave Escape alone (a text that takes every key,
// a part dialog that only knows its buttons).
int32_t ButtonsOnly(WINDOW win, EVENT* ev) {
  auto* r = static_cast<Rec*>(xvt_vobj_get_data(win));
  if (ev->type == E_CHAR) r->log.push_back("char " + std::to_string(ev->v.chr.ch));
  if (ev->type == E_CLOSE) {
    r->log.push_back("close");
    r->result = -1;
    xvt_vobj_destroy(win);
  }
  if (ev->type == E_CONTROL && xvt_vobj_get_type(xvt_win_get_ctl(win, ev->v.ctl.id)) != WC_TEXTEDIT) {
    r->result = ev->v.ctl.id;
    xvt_vobj_destroy(win);
  }
  return 0;
}

XVT_RES_WINDOW(6103, "Sample And Hold", DefButton(1, "Cancel"), Button(2, "Delete"));
XVT_RES_WINDOW(6104, "Note Settings", TextEdit(3), Button(7, "OK"), Button(8, "Cancel"));
XVT_RES_WINDOW(6105, "Values", Edit(4), Button(1, "OK"));
XVT_RES_WINDOW(6106, "Delete", Button(1, "OK"), Button(2, "Cancel").Disabled());

class DlgDialog : public ::testing::Test {
 protected:
  void SetUp() override { xvt_test_start(); }
  Rec Run(int rid = 6101) {
    Rec r;
    EXPECT_NE(xvt_win_create_res(rid, NULL_WIN, EM_ALL, Handler, &r), NULL_WIN);
    return r;
  }
};

TEST_F(DlgDialog, EnterActsAsOk) {
  xvt_test_script_dialog(6101, XvtDlgScript().Text(4, "640").Key(K_ENTER));
  Rec r = Run();
  EXPECT_EQ(r.result, 1);
  ASSERT_EQ(xvt_test_dialogs().size(), 1u);
  const XvtDlgSnapshot& s = xvt_test_dialogs()[0];
  EXPECT_EQ(s.rid, 6101);
  EXPECT_EQ(s.title, "Set Canvas Size");
  EXPECT_TRUE(s.scripted);
  EXPECT_FALSE(s.auto_closed);
  EXPECT_EQ(s.Find(4)->text, "640");
  EXPECT_EQ(s.Find(1)->type, WC_DEFPUSHBUTTON);
  EXPECT_EQ(r.log.front(), "create");
  EXPECT_EQ(r.log.back(), "destroy");
}

TEST_F(DlgDialog, TabTypedIntoAFieldReachesTheHandlerOnce) {
  // A Tab the handler leaves alone moves the focus on; it is never handed to
  // the dialog again on its way up to the window.
  xvt_test_script_dialog(6101, XvtDlgScript().TypedKey(4, K_TAB).TypedKey(4, K_TAB).Press(2));
  Rec r = Run();
  EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "char 9"), 2);
  EXPECT_EQ(r.result, 2);
}

TEST_F(DlgDialog, TypedEnterAndEscapeReachTheHandlerOnce) {
  xvt_test_script_dialog(6101, XvtDlgScript().TypedKey(4, K_ENTER));
  EXPECT_EQ(Run().result, 1);
  xvt_test_script_dialog(6101, XvtDlgScript().TypedKey(4, K_ESC));
  Rec r = Run();
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "char 27"), 1);
}

TEST_F(DlgDialog, EscapeAndCloseBoxCancel) {
  xvt_test_script_dialog(6101, XvtDlgScript().Key(K_ESC));
  EXPECT_EQ(Run().result, 2);
  xvt_test_script_dialog(6101, XvtDlgScript().Close());
  Rec r = Run();
  EXPECT_EQ(r.result, 2);
  EXPECT_NE(std::find(r.log.begin(), r.log.end(), "close"), r.log.end());
}

// Escape cancels a dialog through its Cancel button whatever id that has,
// typed into any control or given to the dialog, when the handler lets the
// key pass; a dialog without one is closed as by its close box; a Cancel
// button that is off keeps the dialog open.
TEST_F(DlgDialog, EscapePressesCancelWhenTheHandlerLetsItPass) {
  const struct {
    int32_t rid;
    XvtDlgScript script;
    int result;       // the button pressed, -1 for the close box
    bool stillOpen;   // after the script (then closed by the test's close box)
  } cases[] = {
      {6103, XvtDlgScript().Key(K_ESC), 1, false},
      {6103, XvtDlgScript().TypedKey(2, K_ESC), 1, false},
      {6104, XvtDlgScript().Type(3, "text").TypedKey(3, K_ESC), 8, false},
      {6105, XvtDlgScript().TypedKey(4, K_ESC), -1, false},
      {6106, XvtDlgScript().Key(K_ESC), -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rid);
    xvt_test_script_dialog(c.rid, c.script);
    Rec r;
    ASSERT_NE(xvt_win_create_res(c.rid, NULL_WIN, EM_ALL, ButtonsOnly, &r), NULL_WIN);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "char 27"), 1);  // the handler heard it first
    EXPECT_EQ(xvt_test_dialogs().back().auto_closed, c.stillOpen);
  }
}

// A dialog is wide enough for its title beside the window manager's
// buttons, however few its controls.
TEST_F(DlgDialog, TitleFitsTheDialog) {
  xvt_test_script_dialog(6103, XvtDlgScript().Press(1));
  Rec r;
  xvt_win_create_res(6103, NULL_WIN, EM_ALL, ButtonsOnly, &r);
  const XvtDlgSnapshot& s = xvt_test_dialogs().back();
  QFont bold = QApplication::font();
  bold.setBold(true);
  const int title = QFontMetrics(bold).horizontalAdvance(QStringLiteral("Sample And Hold"));
  EXPECT_GE(s.client.right - s.client.left, title + 100);
}

// A text edit beside a scroll-bar control of its window is scrolled by that
// bar alone, whichever of the two was made first.
TEST_F(DlgDialog, ATextEditBesideAScrollBarHasNoBarOfItsOwn) {
  Rec r;
  WINDOW w = xvt_win_create_res(6102, NULL_WIN, EM_ALL, Handler, &r);
  RCT rect{40, 10, 140, 200};
  TXEDIT before = xvt_tx_create(w, &rect, true);
  ASSERT_NE(before, nullptr);
  EXPECT_TRUE(xvt_test_snapshot_ctl(xvt_tx_get_win(before)).ownBar);
  rect = RCT{40, 200, 140, 216};
  ASSERT_NE(xvt_ctl_create(w, WC_VSCROLL, 9, &rect, "", 0), NULL_WIN);
  rect = RCT{150, 10, 250, 200};
  TXEDIT after = xvt_tx_create(w, &rect, false);
  EXPECT_FALSE(xvt_test_snapshot_ctl(xvt_tx_get_win(before)).ownBar);
  EXPECT_FALSE(xvt_test_snapshot_ctl(xvt_tx_get_win(after)).ownBar);
  xvt_vobj_destroy(w);
}

TEST_F(DlgDialog, DisabledOkRefusesPressAndEnter) {
  xvt_test_script_dialog(6101, XvtDlgScript().Text(4, "199").Press(1).Key(K_ENTER).Text(4, "200").Press(1));
  Rec r = Run();
  EXPECT_EQ(r.result, 1);
  const XvtDlgSnapshot& s = xvt_test_dialogs().back();
  EXPECT_EQ(s.refused_steps, 1);  // the first press on the disabled OK
  EXPECT_TRUE(s.Find(1)->enabled);
  int chars = 0;
  for (const std::string& l : r.log) chars += l == "char 13";
  EXPECT_EQ(chars, 1);  // Enter came, and did nothing while OK was off
}

TEST_F(DlgDialog, UnscriptedDialogClosesAsCancelAndIsRecorded) {
  Rec r = Run();
  EXPECT_EQ(r.result, 2);
  ASSERT_EQ(xvt_test_dialogs().size(), 1u);
  EXPECT_FALSE(xvt_test_dialogs()[0].scripted);
  EXPECT_TRUE(xvt_test_dialogs()[0].auto_closed);
  EXPECT_EQ(xvt_test_dialogs()[0].Find(4)->text, "200");
}

TEST_F(DlgDialog, ScriptsByResourceComeBeforeScriptsInOrder) {
  xvt_test_script_next_dialog(XvtDlgScript().Press(2));
  xvt_test_script_dialog(6101, XvtDlgScript().Press(1));
  EXPECT_EQ(Run().result, 1);
  EXPECT_EQ(Run().result, 2);
  EXPECT_EQ(xvt_test_pending_dialog_scripts(), 0);
  EXPECT_EQ(xvt_win_create_res(424242, NULL_WIN, EM_ALL, Handler, nullptr), NULL_WIN);
}

TEST_F(DlgDialog, ModelessWindowStaysOpenAndCanBeDriven) {
  Rec r;
  WINDOW w = xvt_win_create_res(6102, NULL_WIN, EM_ALL, Handler, &r);
  ASSERT_TRUE(xvt_vobj_is_valid(w));
  EXPECT_EQ(xvt_win_get_res_id(w), 6102);
  EXPECT_EQ(r.result, 0);
  EXPECT_TRUE(xvt_test_dialog_step(w, {XvtDlgAction::TEXT, 4, 0, 0, "123"}));
  EXPECT_FALSE(xvt_test_dialog_step(w, {XvtDlgAction::PRESS, 99, 0, 0, {}}));
  EXPECT_TRUE(xvt_test_dialog_step(w, {XvtDlgAction::PRESS, 2, 0, 0, {}}));
  EXPECT_EQ(r.result, 2);
  EXPECT_FALSE(xvt_vobj_is_valid(w));
  EXPECT_EQ(xvt_test_dialogs().back().Find(4)->text, "123");
}

}  // namespace
