// Windows and dialogs made from window resources, and the test scripts that
// drive them headless.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <deque>
#include <unordered_map>

#include "toolkit/dlg_impl.h"
#include "toolkit/win_core.h"

namespace {

// What is kept for each window made from a resource: its resource id, the caller's handler,
// whether a test script was found for it, whether the modal hook closed it, and how many script
// steps were refused.
struct DlgInfo {
  int32_t rid = 0;
  EVENT_HANDLER user = nullptr;
  bool scripted = false;
  bool autoClosed = false;
  int refused = 0;
};

// Entries are added by CreateRes and dropped on E_DESTROY or by its sweep of windows that are
// gone.
std::unordered_map<WINDOW, DlgInfo>& Dialogs() {
  static std::unordered_map<WINDOW, DlgInfo> map;
  return map;
}

// Scripts queued per resource id, scripts for whichever resource window comes next, and the
// snapshots of test-mode dialogs at their destruction.
struct Scripts {
  std::unordered_map<int32_t, std::deque<XvtDlgScript>> byRid;
  std::deque<XvtDlgScript> any;
  std::vector<XvtDlgSnapshot> done;
};
Scripts& Test() {
  static Scripts s;
  return s;
}

// The metrics of the dialog font while a layout runs (none outlives Qt).
const QFontMetrics* g_metrics = nullptr;

int MeasureText(const char* text) {
  QString t = QString::fromUtf8(text ? text : "");
  // Outside a layout the width is a guess of 7 pixels per character: "OK" measures 14.
  return g_metrics ? g_metrics->horizontalAdvance(t) : static_cast<int>(t.size()) * 7;
}

}  // namespace

int DlgTitleWidth(const char* title) {
  // The window manager draws the title in a bold face beside its icon and
  // buttons; a dialog this wide shows its title whole.
  QFont bold = QApplication::font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.1);
  return QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(title ? title : "")) + kTitleRoom;
}

namespace {

// The flags are always copied; the title, client rectangle and control states only while the
// window is still live, and only children that are dialog controls are listed.
XvtDlgSnapshot Snapshot(WINDOW win, const DlgInfo& info) {
  XvtDlgSnapshot s;
  s.rid = info.rid;
  s.scripted = info.scripted;
  s.auto_closed = info.autoClosed;
  s.refused_steps = info.refused;
  XvtWindow* w = XvtWin(win);
  if (!w) return s;
  s.title = w->title;
  xvt_vobj_get_client_rect(win, &s.client);
  for (WINDOW child : w->children)
    if (DlgCtl(child)) s.ctls.push_back(DlgSnapshotCtl(child));
  return s;
}

// Every event of a resource window passes here first, so that the state of
// its controls can be kept when it is destroyed.
int32_t DlgHandler(WINDOW win, EVENT* ev) {
  auto& map = Dialogs();
  auto it = map.find(win);
  // Windows not made from a resource are ignored here.
  if (it == map.end()) return 0;
  EVENT_HANDLER user = it->second.user;
  int32_t r = user ? user(win, ev) : 0;
  if (ev->type == E_DESTROY) {
    // The user handler may have created or destroyed windows, which can rehash the map and void
    // the iterator, so the window is looked up again.
    it = map.find(win);
    if (it != map.end()) {
      if (XvtTestMode()) Test().done.push_back(Snapshot(win, it->second));
      map.erase(it);
    }
  }
  return r;
}

// A script queued for this resource wins over a general one. Resource 0 never takes a general
// script.
bool TakeScript(int32_t rid, XvtDlgScript* out) {
  Scripts& t = Test();
  auto it = t.byRid.find(rid);
  if (it != t.byRid.end() && !it->second.empty()) {
    *out = std::move(it->second.front());
    it->second.pop_front();
    return true;
  }
  if (rid != 0 && !t.any.empty()) {
    *out = std::move(t.any.front());
    t.any.pop_front();
    return true;
  }
  return false;
}

DlgInfo* Info(WINDOW win) {
  auto& map = Dialogs();
  auto it = map.find(win);
  return it == map.end() ? nullptr : &it->second;
}

// Runs the script queued for the window's resource.
void RunScript(WINDOW win) {
  // Windows not in the map have no resource and are never scripted.
  DlgInfo* info = Info(win);
  if (!info) return;
  XvtDlgScript script;
  // scripted records whether a script was found, even an empty one.
  info->scripted = TakeScript(info->rid, &script);
  for (const XvtDlgAction& step : script.steps()) {
    // A step may close the window, so each step first checks that it still exists.
    if (!XvtWin(win)) return;
    xvt_test_dialog_step(win, step);
  }
}

// After the script runs, a modal dialog still open gets E_CLOSE and, if its handler leaves it
// open, is destroyed outright.
void ModalHook(WINDOW win) {
  RunScript(win);
  // Still open: closed as the close box would, and recorded so.
  if (XvtWindow* w = XvtWin(win)) {
    if (DlgInfo* info = Info(win)) info->autoClosed = true;
    EVENT ev;
    ev.type = E_CLOSE;
    XvtDispatch(w, &ev);
    if (XvtWin(win)) xvt_vobj_destroy(win);
  }
}

[[maybe_unused]] const bool kHookSet = [] {
  // Set during static initialisation; CreateRes assigns it again on every creation.
  XvtTestModalHook = ModalHook;
  return true;
}();

WINDOW CreateRes(WIN_TYPE type, int32_t rid, WINDOW parent, EVENT_MASK mask, EVENT_HANDLER eh,
                 void* app_data) {
  const XvtWinRes* res = XvtResFindWindow(rid);
  if (!res) return nullptr;
  XvtTestModalHook = ModalHook;
  // Forget windows that went without their E_DESTROY (events masked off).
  for (auto it = Dialogs().begin(); it != Dialogs().end();)
    it = XvtWin(it->first) ? std::next(it) : Dialogs().erase(it);

  QFontMetrics fm(QApplication::font());
  g_metrics = &fm;
  // The font metrics live only on this stack frame, so the global is cleared as soon as the layout
  // returns.
  XvtResLayoutResult lay = XvtResLayoutAtLeast(res->ctls, MeasureText, DlgTitleWidth(res->title.c_str()));
  g_metrics = nullptr;
  RCT rct{0, 0, lay.height, lay.width};
  if (QScreen* sc = QGuiApplication::primaryScreen()) {
    QRect g = sc->availableGeometry();
    // Centred across and a third of the way down: on a 1920 x 1080 area a 400 x 300 dialog gets
    // left 760 and top 260; a dialog larger than the area starts at its corner.
    int left = g.x() + std::max(0, (g.width() - lay.width) / 2);
    int top = g.y() + std::max(0, (g.height() - lay.height) / 3);
    rct = RCT{top, left, top + lay.height, left + lay.width};
  }
  uint32_t flags = WSF_NONE;
  if (!(res->flags & WRESF_NO_CLOSE)) flags |= WSF_CLOSE;
  if (res->flags & WRESF_RESIZABLE) flags |= WSF_SIZE;
  XvtWindow* w = XvtWinNew(type, &rct, res->title.c_str(), 0, parent, flags, mask, DlgHandler,
                           app_data);
  if (!w) return nullptr;
  WINDOW win = w;
  DlgInfo info;
  info.rid = rid;
  info.user = eh;
  // Recorded before any control exists or the create event is sent, so DlgHandler already finds
  // the window when they arrive.
  Dialogs()[win] = info;
  if (res->menubar) xvt_menu_set_bar_res(win, res->menubar);

  // Controls in table order; radio buttons in a run form one group.
  int32_t group = -1, nextGroup = 0;
  bool inRun = false;
  for (size_t i = 0; i < res->ctls.size(); ++i) {
    const xres::Ctl& c = res->ctls[i];
    // Group-end and new-column entries make no control and leave a radio run unbroken; the index
    // still steps, keeping lay.rects aligned with the table.
    if (c.kind == XCTL_GROUP_END || c.kind == XCTL_NEW_COLUMN) continue;
    if (c.kind == XCTL_RADIO) {
      // Example: radio, radio, check, radio gives groups 0, 0, then 1; a radio flagged CTLF_GROUP
      // starts a new group even inside a run.
      if (!inRun || (c.flags & CTLF_GROUP)) group = nextGroup++;
      inRun = true;
    } else {
      inRun = false;
    }
    DlgMakeControl(w, c.kind, c.id, c.text, c.flags, lay.rects[i],
                   c.kind == XCTL_RADIO ? group : -1);
  }
  DlgInstallKeyFilter(w->canvas.data(), win);

  XvtWinSendCreate(w);
  if (!XvtWin(win)) return win;  // the handler closed it at once
  if (type == W_MODAL) {
    XvtWinShow(w);
    // For a modal window the returned handle may already be destroyed by the time the modal run
    // returns.
    XvtWinRunModal(w);
  } else {
    XvtWinShow(w);
    // A modeless test dialog is driven at once, after it is shown.
    if (XvtTestMode()) RunScript(win);
  }
  return win;
}

}  // namespace

WINDOW xvt_win_create_res(int32_t rid, WINDOW parent, EVENT_MASK mask, EVENT_HANDLER eh,
                          void* app_data) {
  const XvtWinRes* res = XvtResFindWindow(rid);
  if (!res) return nullptr;
  // The resource decides: modeless when flagged, modal otherwise.
  return CreateRes((res->flags & WRESF_MODELESS) ? W_MODELESS : W_MODAL, rid, parent, mask, eh,
                   app_data);
}

WINDOW xvt_dlg_create_res(WIN_TYPE type, int32_t rid, EVENT_MASK mask, EVENT_HANDLER eh,
                          void* app_data) {
  // Any type other than W_MODELESS is made modal.
  return CreateRes(type == W_MODELESS ? W_MODELESS : W_MODAL, rid, nullptr, mask, eh, app_data);
}

int32_t xvt_win_get_res_id(WINDOW win) {
  DlgInfo* info = Info(win);
  // 0 for a window not made from a resource or already destroyed.
  return info && XvtWin(win) ? info->rid : 0;
}

// ---------------------------------------------------------------------------
// Test mode

void xvt_test_script_dialog(int32_t rid, XvtDlgScript script) {
  Test().byRid[rid].push_back(std::move(script));
}

void xvt_test_script_next_dialog(XvtDlgScript script) { Test().any.push_back(std::move(script)); }

// Scripts queued and not yet taken by any dialog, both kinds together.
int xvt_test_pending_dialog_scripts() {
  size_t n = Test().any.size();
  for (auto& [rid, q] : Test().byRid) n += q.size();
  return static_cast<int>(n);
}

const std::vector<XvtDlgSnapshot>& xvt_test_dialogs() { return Test().done; }

void XvtDialogsResetForTests() {
  Test() = Scripts{};
  Dialogs().clear();
}

// Plays one scripted action as a user would. A step that fails on a live resource window adds one
// to its refused count; on a destroyed window nothing is counted.
bool xvt_test_dialog_step(WINDOW win, const XvtDlgAction& step) {
  XvtWindow* w = XvtWin(win);
  if (!w) return false;
  bool ok = false;
  WINDOW ctl = xvt_win_get_ctl(win, step.id);
  switch (step.kind) {
    case XvtDlgAction::CHECK:
      if (DlgControl* c = DlgCtl(ctl); c && (c->kind == XCTL_CHECKBOX || c->kind == XCTL_RADIO)) {
        // A box already in the wanted state counts as done without a click.
        ok = (xvt_ctl_is_checked(ctl) == (step.value != 0)) ? true : DlgUserClick(ctl);
        // A radio button is never cleared by a click.
        if (c->kind == XCTL_RADIO && step.value == 0 && xvt_ctl_is_checked(ctl)) ok = false;
      }
      break;
    case XvtDlgAction::PRESS: ok = DlgUserClick(ctl); break;
    case XvtDlgAction::CHOOSE: ok = DlgUserChoose(ctl, step.value, false); break;
    case XvtDlgAction::DOUBLE_CLICK: ok = DlgUserChoose(ctl, step.value, true); break;
    case XvtDlgAction::CLICK_ENTRY: ok = DlgUserClickEntry(ctl, step.value); break;
    case XvtDlgAction::TEXT: ok = DlgUserSetText(ctl, step.text); break;
    case XvtDlgAction::KEY: {
      EVENT ev;
      ev.type = E_CHAR;
      ev.v.chr.ch = step.value;
      // Values above 255 are sent as virtual keys; Escape goes to DlgEscape rather than to the
      // handler.
      ev.v.chr.virtual_key = step.value > 255;
      if (step.value == K_ESC) DlgEscape(win, ev);
      else XvtDispatch(w, &ev);
      ok = true;
      break;
    }
    case XvtDlgAction::TYPED_KEY: {
      DlgControl* dc = DlgCtl(ctl);
      QWidget* target = dc ? dc->widget.data() : nullptr;
      // Only Tab and Escape are told apart; every other value is sent as Return.
      const int key = step.value == K_TAB ? Qt::Key_Tab
                      : step.value == K_ESC ? Qt::Key_Escape
                                            : Qt::Key_Return;
      if (target) {
        target->setFocus(Qt::OtherFocusReason);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        ok = true;
      }
      break;
    }
    case XvtDlgAction::TYPE: {
      DlgControl* dc = DlgCtl(ctl);
      QWidget* target = dc ? dc->widget.data() : nullptr;
      // An editable combo box is typed into through its line editor.
      if (auto* cb = qobject_cast<QComboBox*>(target); cb && cb->lineEdit()) target = cb->lineEdit();
      // A disabled or hidden control takes no typing, and the step counts as refused.
      if (!target || !xvt_vobj_is_enabled(ctl) || !xvt_vobj_is_visible(ctl)) break;
      target->setFocus(Qt::OtherFocusReason);
      // The caret goes to the end so the typed text is appended.
      if (auto* p = qobject_cast<QPlainTextEdit*>(target)) p->moveCursor(QTextCursor::End);
      else if (auto* e = qobject_cast<QLineEdit*>(target)) e->end(false);
      QPointer<QWidget> guard(target);
      for (const QChar ch : QString::fromUtf8(step.text.c_str())) {
        // A key may close the dialog or destroy the widget (Return pressing a default button), so
        // typing stops as soon as either is gone.
        if (!guard || !XvtWin(win)) break;
        const bool enter = ch == QLatin1Char('\n');
        int key = Qt::Key_unknown;
        if (enter) key = Qt::Key_Return;
        else if (ch == QLatin1Char('\t')) key = Qt::Key_Tab;
        else if (ch.isLetterOrNumber()) key = ch.toUpper().unicode();
        const QString text = enter ? QStringLiteral("\r") : QString(ch);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        if (!guard) break;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
      }
      ok = true;
      break;
    }
    case XvtDlgAction::CLOSE: {
      EVENT ev;
      ev.type = E_CLOSE;
      XvtDispatch(w, &ev);
      ok = true;
      break;
    }
    case XvtDlgAction::SCROLL:
      ok = DlgUserScroll(ctl, static_cast<SCROLL_CONTROL>(step.value), step.pos);
      break;
  }
  if (!ok)
    if (DlgInfo* info = Info(win)) ++info->refused;
  return ok;
}
