// Menu bars and popup menus from menu trees. Each window keeps its own tree;
// the Qt menu bar is rebuilt from it when the tree is replaced and follows
// check and enable changes item by item.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <deque>
#include <map>
#include <unordered_map>

#include "toolkit/dlg_impl.h"
#include "toolkit/win_core.h"

namespace {

// One window's menu record; owner holds the frame that existed when the record was made, so State
// can tell a stale record from a live one, and actions maps tags to the widgets built from tree.
struct MenuState {
  QPointer<QWidget> owner;  // the window's frame when the state was made
  MENU_TREE tree;
  QPointer<QMenuBar> bar;
  std::map<int32_t, QPointer<QAction>> actions;
};

// Keyed by the WINDOW handle, so a handle reused by a new window finds the old record until State
// checks its owner.
std::unordered_map<WINDOW, MenuState>& Menus() {
  static std::unordered_map<WINDOW, MenuState> map;
  return map;
}

// In test mode xvt_menu_popup takes its answer from the front of choices and appends each popup's
// items to shown.
struct PopupTest {
  std::deque<int32_t> choices;
  std::vector<MENU_TREE> shown;
};
PopupTest& Popups() {
  static PopupTest p;
  return p;
}

void Rebuild(WINDOW win, MenuState& st);

// The menu state of a window, made from the window's menu bar resource the
// first time it is needed.
MenuState* State(WINDOW win) {
  auto& map = Menus();
  auto it = map.find(win);
  XvtWindow* w = XvtWin(win);
  // A missing window, a destroyed frame or a different frame means the record belongs to a window
  // that is gone, so it is dropped before anything else.
  if (it != map.end() && (!w || !it->second.owner || it->second.owner != w->frame)) {
    map.erase(it);  // a window that went away (or another one at its address)
    it = map.end();
  }
  if (!w) return nullptr;
  if (it != map.end()) return &it->second;
  // Without a menu bar resource or a frame no record is made, and later calls retry from the
  // resource.
  if (w->menuRid == 0 || !w->frame) return nullptr;
  MENU_TREE tree = xvt_res_get_menu(w->menuRid);
  if (tree.empty()) return nullptr;
  MenuState& st = map[win];
  st.owner = w->frame.data();
  st.tree = std::move(tree);
  Rebuild(win, st);
  return &st;
}

// True when the item tag is in items and it and every popup above it are
// enabled (a disabled menu disables what it holds).
bool Choosable(const MENU_TREE& items, int32_t tag) {
  // Depth-first: a disabled popup is never searched, so tag 5 under a disabled Edit menu gives
  // false even if its own item is enabled. The first leaf with the tag decides.
  for (const MENU_ITEM& m : items) {
    if (m.separator) continue;
    if (m.tag == tag && m.child.empty()) return m.enabled;
    if (!m.child.empty() && m.enabled && Choosable(m.child, tag)) return true;
  }
  return false;
}

// Delivered synchronously through the window's dispatcher as an E_COMMAND carrying the item's tag.
void SendCommand(WINDOW win, int32_t tag) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  EVENT ev;
  ev.type = E_COMMAND;
  ev.v.cmd.tag = tag;
  XvtDispatch(w, &ev);
}

// For example, a text whose shortcut part is "Ctl+Z" becomes "Ctrl+Z" before Qt parses it; a text
// with no shortcut gives an empty sequence.
QKeySequence Shortcut(const std::string& text) {
  std::string k = XvtMenuShortcutText(text);
  if (k.empty()) return {};
  // "Ctl+Z" is how the menu texts write Control.
  if (k.rfind("Ctl+", 0) == 0) k = "Ctrl+" + k.substr(4);
  return QKeySequence::fromString(QString::fromUtf8(k.c_str()), QKeySequence::PortableText);
}

QString Label(const MENU_ITEM& m) {
  QString t = QString::fromUtf8(m.text.c_str());
  t.replace('~', '&');  // the other mnemonic mark some texts use
  return t;
}

// menu is either a QMenu or the QMenuBar; separators are added only to a QMenu, so a separator at
// the top level of a bar is dropped.
void AddItems(QWidget* menu, const MENU_TREE& items, WINDOW win, MenuState& st) {
  for (const MENU_ITEM& m : items) {
    if (m.separator) {
      if (auto* qm = qobject_cast<QMenu*>(menu)) qm->addSeparator();
      continue;
    }
    QAction* a = nullptr;
    if (!m.child.empty()) {
      auto* sub = new QMenu(Label(m), menu);
      AddItems(sub, m.child, win, st);
      if (auto* qm = qobject_cast<QMenu*>(menu)) qm->addMenu(sub);
      else if (auto* bar = qobject_cast<QMenuBar*>(menu)) {
        bar->addMenu(sub);
        // Closed with Escape, the menu would leave the keyboard with the bar.
        QObject::connect(sub, &QMenu::aboutToHide, bar, [bar] { XvtGiveBackFocus(bar->window()); });
      }
      a = sub->menuAction();
    } else {
      a = new QAction(Label(m), menu);
      QKeySequence ks = Shortcut(m.text);
      if (!ks.isEmpty()) a->setShortcut(ks);
      menu->addAction(a);
      int32_t tag = m.tag;
      // The tree is looked up again when the action fires, so a command is sent only if the item
      // is still choosable in the current tree.
      QObject::connect(a, &QAction::triggered, a, [win, tag] {
        if (MenuState* s = State(win)) {
          if (Choosable(s->tree, tag)) SendCommand(win, tag);
        }
      });
    }
    // A checked item is made checkable, or Qt would not draw its check.
    a->setCheckable(m.checkable || m.checked);
    a->setChecked(m.checked);
    a->setEnabled(m.enabled);
    // Items with tag 0 are not recorded; with a repeated tag the last item built wins.
    if (m.tag) st.actions[m.tag] = a;
  }
}

void Rebuild(WINDOW win, MenuState& st) {
  // Old entries would point at actions that clear() destroys.
  st.actions.clear();
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  // The bar is made and installed once, then emptied and refilled on each rebuild.
  if (!st.bar) {
    st.bar = new QMenuBar;
    XvtWinSetMenuBar(w, st.bar);
  } else {
    st.bar->clear();
  }
  AddItems(st.bar, st.tree, win, st);
  XvtWinRelayout(w);
}

template <class F>
void WithItem(WINDOW win, int32_t tag, F f) {
  MenuState* st = State(win);
  if (!st) return;
  MENU_ITEM* m = XvtMenuFind(st->tree, tag);
  if (!m) return;
  f(*m);
  auto it = st->actions.find(tag);
  if (it != st->actions.end() && it->second) {
    it->second->setCheckable(m->checkable || m->checked);
    it->second->setChecked(m->checked);
    it->second->setEnabled(m->enabled);
    it->second->setText(Label(*m));
  }
}

}  // namespace

void xvt_menu_set_bar_res(WINDOW win, int32_t rid) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  // Resource 0 empties the existing bar and tree but keeps the record and its bar widget.
  if (rid == 0) {
    if (MenuState* st = State(win)) {
      if (st->bar) st->bar->clear();
      st->tree.clear();
      st->actions.clear();
    }
    w->menuRid = 0;
    return;
  }
  w->menuRid = rid;
  xvt_menu_set_tree(win, xvt_res_get_menu(rid));
}

MENU_TREE xvt_menu_get_tree(WINDOW win) {
  MenuState* st = State(win);
  return st ? st->tree : MENU_TREE{};
}

void xvt_menu_set_tree(WINDOW win, const MENU_TREE& tree) {
  XvtWindow* w = XvtWin(win);
  if (!w || !w->frame) return;
  MenuState* cur = State(win);
  // Makes a record when the window had none, such as when it has no menu bar resource.
  MenuState& st = cur ? *cur : Menus()[win];
  st.owner = w->frame.data();
  st.tree = tree;
  Rebuild(win, st);
}

void xvt_menu_set_item_checked(WINDOW win, int32_t tag, bool checked) {
  WithItem(win, tag, [checked](MENU_ITEM& m) {
    m.checked = checked;
    // Unchecking leaves the item checkable.
    if (checked) m.checkable = true;
  });
}

void xvt_menu_set_item_enabled(WINDOW win, int32_t tag, bool enabled) {
  WithItem(win, tag, [enabled](MENU_ITEM& m) { m.enabled = enabled; });
}

bool xvt_menu_is_item_checked(WINDOW win, int32_t tag) {
  MenuState* st = State(win);
  const MENU_ITEM* m = st ? XvtMenuFind(st->tree, tag) : nullptr;
  return m && m->checked;
}

bool xvt_menu_is_item_enabled(WINDOW win, int32_t tag) {
  MenuState* st = State(win);
  const MENU_ITEM* m = st ? XvtMenuFind(st->tree, tag) : nullptr;
  return m && m->enabled;
}

void xvt_menu_update(WINDOW win) {
  if (MenuState* st = State(win); st && st->bar) st->bar->update();
}

int32_t xvt_menu_popup(const MENU_ITEM& menu, WINDOW win, PNT pos, int alignment,
                       int32_t initial_tag) {
  XvtWindow* w = XvtWin(win);
  if (!w) return 0;
  const MENU_TREE& items = menu.child;
  int32_t chosen = 0;
  // A queued choice is consumed even when it is refused; an unchoosable tag becomes 0.
  if (XvtTestMode()) {
    PopupTest& p = Popups();
    p.shown.push_back(items);
    if (!p.choices.empty()) {
      chosen = p.choices.front();
      p.choices.pop_front();
    }
    if (chosen && !Choosable(items, chosen)) chosen = 0;
  } else {
    // A scratch record collects the popup's actions; their trigger handlers are cut and each
    // action carries its tag as data, so exec's result maps back to a tag.
    MenuState scratch;
    QMenu qm;
    AddItems(&qm, items, nullptr, scratch);
    for (auto& [tag, a] : scratch.actions) {
      if (!a) continue;
      a->setData(tag);
      QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    }
    // pos is in the canvas's coordinates when there is one, otherwise the window widget's.
    QWidget* anchor = w->canvas ? static_cast<QWidget*>(w->canvas.data()) : w->widget.data();
    QPoint at = anchor ? anchor->mapToGlobal(QPoint(pos.h, pos.v)) : QPoint(pos.h, pos.v);
    QSize hint = qm.sizeHint();
    // Alignment 1 centres the menu on pos, 2 puts its right edge there: with pos.h 300 and a
    // 200-wide menu, x becomes 200 or 100.
    if (alignment == 1) at.rx() -= hint.width() / 2;
    else if (alignment == 2) at.rx() -= hint.width();
    QAction* initial = nullptr;
    if (auto it = scratch.actions.find(initial_tag); it != scratch.actions.end()) initial = it->second;
    QAction* a = nullptr;
    // While a quit is pending the menu is not shown and the result stays 0.
    if (!XvtQuitPending()) {
      XvtModalScope scope(&qm);
      a = qm.exec(at, initial);
    }
    if (a && a->data().isValid()) chosen = a->data().toInt();
  }
  // A chosen tag is both dispatched to win and returned; 0 sends nothing.
  if (chosen) SendCommand(win, chosen);
  return chosen;
}

// ---------------------------------------------------------------------------
// Test mode

bool xvt_test_choose_menu(WINDOW win, int32_t tag) {
  MenuState* st = State(win);
  if (!st) return false;
  if (!Choosable(st->tree, tag)) return false;
  // The menu closes first and gives its window the focus back, as on screen.
  if (XvtWindow* w = XvtWin(win); w && w->frame) XvtGiveBackFocus(w->frame.data());
  SendCommand(win, tag);
  return true;
}

void xvt_test_push_popup_choice(int32_t tag) { Popups().choices.push_back(tag); }

const std::vector<MENU_TREE>& xvt_test_popups() { return Popups().shown; }

void XvtMenuForget(WINDOW win) { Menus().erase(win); }

void XvtMenusResetForTests() {
  Popups() = PopupTest{};
  Menus().clear();
}
