// Resource dialogs driven by scripts: Enter, Escape, the close box, a
// disabled OK, unscripted dialogs, modeless windows and snapshots.
#include <gtest/gtest.h>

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
