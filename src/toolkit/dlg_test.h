// Test mode of dialogs, pickers, page setup, menus and the toolbar: scripts
// drive them without showing a window, and every dialog run leaves a
// snapshot of its controls for the test to read.
//
//   xvt_test_script_dialog(423, XvtDlgScript().Check(4, true).Choose(7, 2)
//                                   .Text(9, "12").Press(1));
//
// A modal dialog runs its script right after E_CREATE; each step reaches the
// handler as the user's action would (E_CONTROL, E_CHAR, E_CLOSE). Steps on
// a disabled or hidden control are refused and recorded. A modal dialog that
// is still open after its script (or that had none) gets E_CLOSE, as the
// close box would give; one that survives even that is destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/xvt.h"

struct XvtDlgAction {
  enum Kind : int32_t {
    CHECK,         // set a check box or radio button to value (a click when it differs)
    PRESS,         // click a control
    CHOOSE,        // select list entry value (-1: none)
    DOUBLE_CLICK,  // double-click list entry value
    TEXT,          // replace the text of an edit, combo or text edit
    KEY,           // a key (value) to the dialog: 13 Enter, 27 Escape, 9 Tab ...
    CLOSE,         // the close box
    SCROLL,        // scroll-bar control: value = SCROLL_CONTROL, pos
    TYPED_KEY,     // a key (value: 9, 13, 27) typed into control id as a user does
    CLICK_ENTRY,   // a mouse click on list box entry value, as the pointer gives it
    TYPE,          // text typed key by key at the end of control id ("\n" Enter, "\t" Tab)
  };
  Kind kind = PRESS;
  int32_t id = 0;
  int32_t value = 0;
  int32_t pos = 0;
  std::string text;
};

class XvtDlgScript {
 public:
  XvtDlgScript& Check(int32_t id, bool on) { return Add({XvtDlgAction::CHECK, id, on ? 1 : 0, 0, {}}); }
  XvtDlgScript& Press(int32_t id) { return Add({XvtDlgAction::PRESS, id, 0, 0, {}}); }
  XvtDlgScript& Choose(int32_t id, int32_t index) { return Add({XvtDlgAction::CHOOSE, id, index, 0, {}}); }
  XvtDlgScript& DoubleClick(int32_t id, int32_t index) {
    return Add({XvtDlgAction::DOUBLE_CLICK, id, index, 0, {}});
  }
  XvtDlgScript& Text(int32_t id, std::string text) {
    return Add({XvtDlgAction::TEXT, id, 0, 0, std::move(text)});
  }
  XvtDlgScript& Key(int32_t key) { return Add({XvtDlgAction::KEY, 0, key, 0, {}}); }
  // Typed into the control as real input, through the key routing of the
  // window (focus moves, propagation to the dialog), not handed to it.
  XvtDlgScript& TypedKey(int32_t id, int32_t key) { return Add({XvtDlgAction::TYPED_KEY, id, key, 0, {}}); }
  // A real mouse click on a list box entry: the list's own press handling
  // (current row first, then the selection) runs before the handler hears.
  XvtDlgScript& ClickEntry(int32_t id, int32_t index) {
    return Add({XvtDlgAction::CLICK_ENTRY, id, index, 0, {}});
  }
  // Typed at the end of the control's text key by key, as a user types: the
  // control's own editing and change reports run, nothing is set behind its
  // back.
  XvtDlgScript& Type(int32_t id, std::string text) {
    return Add({XvtDlgAction::TYPE, id, 0, 0, std::move(text)});
  }
  XvtDlgScript& Close() { return Add({XvtDlgAction::CLOSE, 0, 0, 0, {}}); }
  XvtDlgScript& Scroll(int32_t id, SCROLL_CONTROL what, int32_t pos = 0) {
    return Add({XvtDlgAction::SCROLL, id, what, pos, {}});
  }
  const std::vector<XvtDlgAction>& steps() const { return steps_; }

 private:
  XvtDlgScript& Add(XvtDlgAction a) {
    steps_.push_back(std::move(a));
    return *this;
  }
  std::vector<XvtDlgAction> steps_;
};

// Scripts for the next dialogs of resource rid (in order), or for the next
// dialog of any resource (used when no script waits for its own id).
void xvt_test_script_dialog(int32_t rid, XvtDlgScript script);
void xvt_test_script_next_dialog(XvtDlgScript script);
int xvt_test_pending_dialog_scripts();

// Runs one step on an open dialog or window with controls (also modeless).
// Returns false when the step was refused (no such control, disabled,
// hidden, no such entry, window gone).
bool xvt_test_dialog_step(WINDOW win, const XvtDlgAction& step);

// State of one control when its dialog closed.
struct XvtCtlSnapshot {
  int32_t id = 0;
  WIN_TYPE type = W_NONE;
  std::string text;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  int32_t sel = -1;                 // lists: selected entry
  std::vector<std::string> items;   // lists: entries
  int32_t pos = 0;                  // scroll bars: position; text edits: first line in view
  RCT rect{};                       // in its window's client area
  bool textFits = true;             // static text: all of it shows
  bool ownBar = false;              // text edits: their own vertical scroll bar can show
};

struct XvtDlgSnapshot {
  int32_t rid = 0;
  std::string title;
  bool scripted = false;      // a script was found for it
  bool auto_closed = false;   // still open after its script: closed as Cancel
  int refused_steps = 0;
  RCT client{};
  std::vector<XvtCtlSnapshot> ctls;
  const XvtCtlSnapshot* Find(int32_t id) const {
    for (const XvtCtlSnapshot& c : ctls)
      if (c.id == id) return &c;
    return nullptr;
  }
};

// The state of a control of an open window.
XvtCtlSnapshot xvt_test_snapshot_ctl(WINDOW ctl);

// Every resource dialog destroyed so far, oldest first.
const std::vector<XvtDlgSnapshot>& xvt_test_dialogs();

// Pickers: answers for the next file open, file save and folder pickers, in
// order. status: FL_OK with a path (folder + name; for the folder picker the
// folder), FL_CANCEL, or FL_BAD. A picker with nothing queued answers
// FL_CANCEL and is recorded as unscripted. Page setup is a dialog
// (XVT_RES_PAGE_SETUP) and takes dialog scripts.
enum XVT_PICKER : int32_t { XVT_PICK_OPEN = 0, XVT_PICK_SAVE = 1, XVT_PICK_DIR = 2 };
void xvt_test_push_file_answer(int32_t status, const std::string& path = {});
struct XvtPickerRecord {
  XVT_PICKER kind = XVT_PICK_OPEN;
  std::string prompt;
  std::string dir;   // the folder it started in
  std::string name;  // suggested name
  std::string type;  // file type
  int32_t status = 0;
  bool scripted = false;
};
const std::vector<XvtPickerRecord>& xvt_test_pickers();

// Menus: choose the item tag of win's menu bar as the user would: the menu
// gives win the focus back as it closes (once the event loop runs), and
// E_COMMAND goes to its handler. False when the item is missing or disabled.
bool xvt_test_choose_menu(WINDOW win, int32_t tag);
// Queues the choice of the next popup menu (0: dismissed without a choice).
void xvt_test_push_popup_choice(int32_t tag);
// Trees of the popup menus shown so far.
const std::vector<MENU_TREE>& xvt_test_popups();

// Toolbar: press the button of tool id as the user would (also the
// embedded list when id is its control id; then index chooses an entry).
bool xvt_test_press_tool(WINDOW toolbar, int32_t id, int32_t index = -1);
// The pointer enters the tool and rests at where (its own coordinates): the
// Qt events a real pointer gives.
bool xvt_test_hover_tool(WINDOW toolbar, int32_t id, PNT where);
// Qt's own tooltip of the tool ("" when it has none).
std::string xvt_test_tool_tooltip(WINDOW toolbar, int32_t id);

// Printing: the PDF file the next print job writes (else the record's).
void xvt_test_set_print_output(const std::string& path);
// Pages of the last finished print job.
int xvt_test_printed_pages();
