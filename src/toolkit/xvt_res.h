// Resources, dialogs, controls, menus, pickers, text edits, the toolbar and
// status bar, page setup and printing of the window-toolkit layer.
//
// Window and menu resources are tables in code, registered per resource id.
// A dialog table lists its controls in order (id, kind, text, flags); the
// toolkit lays them out itself, so tables carry no geometry:
//
//   XVT_RES_WINDOW(423, "And Gate Settings",
//     DefButton(1, "OK"), Button(2, "Cancel"), Button(3, "Delete").Hidden(),
//     Check(4, "Inverted Output"),
//     GroupBegin(10, "Start"), Radio(5, "Normal"), Radio(6, "Starts High"),
//       Radio(7, "Starts Low"), GroupEnd(),
//     Radio(8, "2 Inputs").NewGroup(), Radio(9, "3 Inputs"));
//
// Layout: one control per row, top to bottom, in table order. A static text
// followed by a field (edit, list button, combo, scroll bar) shares its row,
// and the labels of a column line up. Runs of push buttons at the start or
// end of the table form the button row at the bottom right. Hints: SameRow()
// puts a control right of the previous one, NewColumn() starts a column,
// W()/H() give a size in pixels, Lines() the height of lists and text edits.
// GroupBegin()/GroupEnd() frame the controls between them; Group() alone is
// an empty frame (for child windows the dialog places inside it).
//
// Dialog handlers get E_CREATE, E_CONTROL (v.ctl.id, v.ctl.ci), E_CHAR for
// Enter (13), Escape (27) and Tab (9), E_CLOSE from the close box, E_UPDATE
// and E_DESTROY; what Enter and Escape do is the handler's choice. A builder
// name hidden by one of the caller's own can be written xres::Button etc.
//
// Qt never appears here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "toolkit/xvt.h"  // xvt.h includes this header at its end: either order works

// ---------------------------------------------------------------------------
// Window resources

enum XvtCtlKind : uint8_t {
  XCTL_BUTTON,       // push button (DefButton sets CTLF_DEFAULT)
  XCTL_CHECKBOX,
  XCTL_RADIO,
  XCTL_EDIT,         // one-line edit field
  XCTL_MASKED,       // one-line edit showing bullets (access words)
  XCTL_TEXTEDIT,     // multi-line text edit, paragraphs = lines
  XCTL_LISTBOX,
  XCTL_LISTBUTTON,   // drop-down list, choose only
  XCTL_COMBO,        // drop-down list with an editable text
  XCTL_HSCROLL,
  XCTL_VSCROLL,
  XCTL_TEXT,         // static text
  XCTL_GROUPBOX,
  XCTL_ICON,         // a picture by name ("#%d" of a bitmap id)
  XCTL_GROUP_END,    // layout marker, not a control
  XCTL_NEW_COLUMN,   // layout marker, not a control
};

enum : uint16_t {
  CTLF_DEFAULT = 1 << 0,     // the default button (drawn so; Enter still goes to the handler)
  CTLF_DISABLED = 1 << 1,
  CTLF_INVISIBLE = 1 << 2,
  CTLF_GROUP = 1 << 3,       // first radio button of a new exclusive group
  CTLF_SAME_ROW = 1 << 4,    // right of the previous control
  CTLF_INLINE = 1 << 5,      // a push button that stays in place (not in the button row)
  CTLF_BUTTON_ROW = 1 << 6,  // a push button that joins the button row
  CTLF_READONLY = 1 << 7,    // edits and text edits
  CTLF_CENTERED = 1 << 8,    // static text
  CTLF_NO_WRAP = 1 << 9,     // text edit without word wrap
  CTLF_FRAME_BEGIN = 1 << 10,  // a group box that frames the controls up to GroupEnd()
  CTLF_WRAP = 1 << 11,       // static text that breaks its lines between words
};

namespace xres {

struct Ctl {
  int32_t id = 0;
  XvtCtlKind kind = XCTL_TEXT;
  uint16_t flags = 0;
  int16_t w = 0;  // pixels, 0 = the kind's default
  int16_t h = 0;  // pixels, 0 = the kind's default
  const char* text = "";

  constexpr Ctl With(uint16_t f) const { Ctl c = *this; c.flags = static_cast<uint16_t>(c.flags | f); return c; }
  constexpr Ctl Default() const { return With(CTLF_DEFAULT); }
  constexpr Ctl Disabled() const { return With(CTLF_DISABLED); }
  constexpr Ctl Hidden() const { return With(CTLF_INVISIBLE); }
  constexpr Ctl NewGroup() const { return With(CTLF_GROUP); }
  constexpr Ctl SameRow() const { return With(CTLF_SAME_ROW); }
  constexpr Ctl Inline() const { return With(CTLF_INLINE); }
  constexpr Ctl InButtonRow() const { return With(CTLF_BUTTON_ROW); }
  constexpr Ctl ReadOnly() const { return With(CTLF_READONLY); }
  constexpr Ctl Centered() const { return With(CTLF_CENTERED); }
  constexpr Ctl NoWrap() const { return With(CTLF_NO_WRAP); }
  constexpr Ctl Wrap() const { return With(CTLF_WRAP); }
  constexpr Ctl W(int px) const { Ctl c = *this; c.w = static_cast<int16_t>(px); return c; }
  constexpr Ctl H(int px) const { Ctl c = *this; c.h = static_cast<int16_t>(px); return c; }
  constexpr Ctl Size(int wpx, int hpx) const { return W(wpx).H(hpx); }
  constexpr Ctl Lines(int n) const { return H(n * 16 + 8); }
};

constexpr Ctl Make(int id, XvtCtlKind k, const char* t, uint16_t f = 0) {
  Ctl c;
  c.id = id;
  c.kind = k;
  c.text = t;
  c.flags = f;
  return c;
}
constexpr Ctl Button(int id, const char* text) { return Make(id, XCTL_BUTTON, text); }
constexpr Ctl DefButton(int id, const char* text) { return Make(id, XCTL_BUTTON, text, CTLF_DEFAULT); }
constexpr Ctl Check(int id, const char* text) { return Make(id, XCTL_CHECKBOX, text); }
constexpr Ctl Radio(int id, const char* text) { return Make(id, XCTL_RADIO, text); }
constexpr Ctl Edit(int id, const char* text = "") { return Make(id, XCTL_EDIT, text); }
constexpr Ctl Masked(int id, const char* text = "") { return Make(id, XCTL_MASKED, text); }
constexpr Ctl TextEdit(int id, const char* text = "") { return Make(id, XCTL_TEXTEDIT, text); }
constexpr Ctl ListBox(int id) { return Make(id, XCTL_LISTBOX, ""); }
constexpr Ctl ListButton(int id) { return Make(id, XCTL_LISTBUTTON, ""); }
constexpr Ctl Combo(int id, const char* text = "") { return Make(id, XCTL_COMBO, text); }
constexpr Ctl HScroll(int id) { return Make(id, XCTL_HSCROLL, ""); }
constexpr Ctl VScroll(int id) { return Make(id, XCTL_VSCROLL, ""); }
constexpr Ctl Text(int id, const char* text) { return Make(id, XCTL_TEXT, text); }
constexpr Ctl Group(int id, const char* text) { return Make(id, XCTL_GROUPBOX, text); }
constexpr Ctl GroupBegin(int id, const char* text) { return Make(id, XCTL_GROUPBOX, text, CTLF_FRAME_BEGIN); }
constexpr Ctl GroupEnd() { return Make(0, XCTL_GROUP_END, ""); }
constexpr Ctl Icon(int id, const char* picture) { return Make(id, XCTL_ICON, picture); }
constexpr Ctl NewColumn() { return Make(0, XCTL_NEW_COLUMN, ""); }

}  // namespace xres

enum : uint16_t {
  WRESF_MODELESS = 1 << 0,   // xvt_win_create_res returns at once
  WRESF_RESIZABLE = 1 << 1,
  WRESF_NO_CLOSE = 1 << 2,   // no close box
};

struct XvtWinRes {
  int32_t id = 0;
  std::string title;
  uint16_t flags = 0;
  int32_t menubar = 0;  // menu bar resource, 0 for none
  std::vector<xres::Ctl> ctls;
};

// Registers (or replaces) a window resource. Returns true so that it can
// initialise a static.
bool XvtResAddWindow(int32_t id, const char* title, std::span<const xres::Ctl> ctls,
                     uint16_t flags = 0, int32_t menubar = 0);
// The registered resource, or nullptr.
const XvtWinRes* XvtResFindWindow(int32_t id);

#define XVT_RES_CAT2(a, b) a##b
#define XVT_RES_CAT(a, b) XVT_RES_CAT2(a, b)
// Registers a window resource at start-up from the controls listed; the
// builders of namespace xres are in scope inside the list.
#define XVT_RES_WINDOW_F(rid, title, wflags, ...)                                      \
  [[maybe_unused]] static const bool XVT_RES_CAT(vxWinRes_, __LINE__) = [] {         \
    using namespace xres;                                                            \
    static const xres::Ctl ctls[] = {__VA_ARGS__};                                   \
    return XvtResAddWindow((rid), (title), std::span<const xres::Ctl>(ctls), (wflags)); \
  }()
#define XVT_RES_WINDOW(rid, title, ...) XVT_RES_WINDOW_F(rid, title, 0, __VA_ARGS__)

// Automatic layout, exposed for tests and for dialogs that want to know the
// size a resource gets. measure(text) gives a text's width in pixels.
struct XvtResLayoutResult {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<RCT> rects;  // one per table entry; markers get empty rects
};
using XvtTextMeasure = int (*)(const char* text);
XvtResLayoutResult XvtResLayout(std::span<const xres::Ctl> ctls, XvtTextMeasure measure);

// ---------------------------------------------------------------------------
// Menu resources

// One menu item; a popup holds its items in child. Texts mark the access
// letter with "&"; a shortcut follows a tab ("&Undo\tCtl+Z").
struct MENU_ITEM {
  int32_t tag = 0;
  std::string text;
  bool enabled = true;
  bool checked = false;
  bool checkable = false;
  bool separator = false;
  std::vector<MENU_ITEM> child;
};
using MENU_TREE = std::vector<MENU_ITEM>;

namespace xres {
struct Menu {
  int32_t tag = 0;
  const char* text = "";
  uint8_t op = 0;  // 0 item, 1 popup begin, 2 popup end, 3 separator
  bool checked = false;
  bool disabled = false;
  bool checkable = false;

  constexpr Menu Checked() const { Menu m = *this; m.checked = true; m.checkable = true; return m; }
  constexpr Menu Checkable() const { Menu m = *this; m.checkable = true; return m; }
  constexpr Menu Disabled() const { Menu m = *this; m.disabled = true; return m; }
};
constexpr Menu Item(int tag, const char* text) { Menu m; m.tag = tag; m.text = text; return m; }
constexpr Menu Popup(int tag, const char* text) { Menu m; m.tag = tag; m.text = text; m.op = 1; return m; }
constexpr Menu PopupEnd() { Menu m; m.op = 2; return m; }
constexpr Menu Separator() { Menu m; m.op = 3; return m; }
}  // namespace xres

// Registers a menu resource (a menu bar, or the popups of a popup-menu set).
bool XvtResAddMenu(int32_t id, std::span<const xres::Menu> items);
// Builds the tree of a menu resource; empty when there is none.
MENU_TREE xvt_res_get_menu(int32_t rid);

#define XVT_RES_MENU(rid, ...)                                                   \
  [[maybe_unused]] static const bool XVT_RES_CAT(vxMenuRes_, __LINE__) = [] {  \
    using namespace xres;                                                      \
    static const xres::Menu items[] = {__VA_ARGS__};                           \
    return XvtResAddMenu((rid), std::span<const xres::Menu>(items));           \
  }()

// Finds an item anywhere in a tree by tag (nullptr when absent).
MENU_ITEM* XvtMenuFind(MENU_TREE& tree, int32_t tag);
const MENU_ITEM* XvtMenuFind(const MENU_TREE& tree, int32_t tag);
// The shortcut of an item's text ("Ctl+Z" after the tab), "" when none.
std::string XvtMenuShortcutText(const std::string& text);

// ---------------------------------------------------------------------------
// Print record: our own small fixed record, serialised little-endian field by
// field. Its serialised size is what xvt_print_create reports.

struct XvtPrintRecord {
  uint32_t magic = 0x52505856;  // "VXPR"
  uint16_t version = 1;
  uint16_t orientation = 0;     // 0 portrait, 1 landscape
  uint16_t paper = 0;           // 0 A4, 1 Letter, 2 Legal, 3 A3
  uint16_t copies = 1;
  uint32_t dpi = 300;
  int32_t margin_mm10 = 100;    // margins in tenths of a millimetre
  char output[200] = {};        // PDF file written; empty: a new "print.pdf", "print-2.pdf" ... in the current folder
};

inline constexpr int32_t XVT_PRINT_RECORD_SIZE = 4 + 2 + 2 + 2 + 2 + 4 + 4 + 200;

// Serialises a record into exactly XVT_PRINT_RECORD_SIZE bytes.
void XvtPrintRecordToBytes(const PRINT_RCD& rcd, uint8_t out[XVT_PRINT_RECORD_SIZE]);
// Reads a record from bytes; false (and rcd untouched) when size, magic,
// version or a field is wrong.
bool XvtPrintRecordFromBytes(PRINT_RCD* rcd, const uint8_t* bytes, size_t size);
// "print.set": u32 length, then the record. A missing, damaged or foreign
// file leaves the defaults. Saving writes a temporary file and renames it.
bool XvtPrintLoadSettings(PRINT_RCD* rcd, const char* path);
bool XvtPrintSaveSettings(const PRINT_RCD& rcd, const char* path);

// ---------------------------------------------------------------------------
// Windows and dialogs from resources

// Creates the window of resource rid with its controls laid out, as a modal
// dialog unless the resource is modeless. E_CREATE reaches eh before the
// controls are shown; a modal window runs until it is destroyed, so the
// caller's record (app_data) holds the result when the call returns (the
// return value is then the window that was, not a live one). Null when the
// resource is missing or no window could be made. Enter, Escape and Tab come
// to eh as E_CHAR (13, 27, 9), the close box as E_CLOSE; each handler
// decides what they do.
WINDOW xvt_win_create_res(int32_t rid, WINDOW parent, EVENT_MASK mask, EVENT_HANDLER eh,
                          void* app_data);
// The same with the kind forced: W_MODAL or W_MODELESS.
WINDOW xvt_dlg_create_res(WIN_TYPE type, int32_t rid, EVENT_MASK mask, EVENT_HANDLER eh,
                          void* app_data);
// The resource id a window was made from (0 for others).
int32_t xvt_win_get_res_id(WINDOW win);

// Controls. A control is a WINDOW: xvt_vobj_set_title / get_title give its
// text, xvt_vobj_set_enabled / set_visible / get_outer_rect / move and
// xvt_scr_set_focus_vobj work on it, xvt_sbar_* with HVSCROLL on scroll bars.
WINDOW xvt_win_get_ctl(WINDOW win, int32_t cid);
int32_t xvt_ctl_get_id(WINDOW ctl);
// Creates a control on any window at run time (rct in client coordinates).
WINDOW xvt_ctl_create(WINDOW parent, WIN_TYPE type, int32_t cid, const RCT* rct,
                      const char* text, uint16_t ctl_flags);
void xvt_ctl_set_checked(WINDOW ctl, bool checked);
bool xvt_ctl_is_checked(WINDOW ctl);
// The height a static text needs to show all of its text at its width (its
// lines broken between words when it wraps); 0 for other controls.
int32_t xvt_ctl_get_text_height(WINDOW ctl);
// Checks ctl and clears the others of the group.
void xvt_ctl_check_radio_button(WINDOW ctl, const WINDOW* group, int count);
// Selects characters first .. last - 1 of an edit (last beyond the end: to
// the end).
void xvt_ctl_set_text_sel(WINDOW ctl, int first, int last);

// List boxes, list buttons and combo boxes. Indexes from 0.
bool xvt_list_add(WINDOW ctl, int index, const char* text);  // -1: at the end
bool xvt_list_rem(WINDOW ctl, int index);
void xvt_list_clear(WINDOW ctl);
void xvt_list_set_sel(WINDOW ctl, int index, bool select);
int xvt_list_get_sel_index(WINDOW ctl);  // -1: none
// Copies entry index into buf; false when there is none.
bool xvt_list_get_elt(WINDOW ctl, int index, char* buf, int size);
int xvt_list_count_all(WINDOW ctl);
void xvt_list_suspend(WINDOW ctl);
void xvt_list_resume(WINDOW ctl);

// ---------------------------------------------------------------------------
// Text edit: a multi-line text of paragraphs (one per line).

// The text edit control cid of a resource window.
TXEDIT xvt_win_get_tx(WINDOW win, int32_t cid);
// Creates a text edit on a window (rct in client coordinates).
TXEDIT xvt_tx_create(WINDOW win, const RCT* rct, bool read_only);
void xvt_tx_destroy(TXEDIT tx);
WINDOW xvt_tx_get_win(TXEDIT tx);
// Inserts a paragraph before par (-1 or past the end: at the end).
bool xvt_tx_add_par(TXEDIT tx, int par, const char* text);
bool xvt_tx_rem_par(TXEDIT tx, int par);
int xvt_tx_get_num_pars(TXEDIT tx);
// Copies line of paragraph par into buf; returns its length, -1 when absent.
int xvt_tx_get_line(TXEDIT tx, int par, int line, char* buf, int size);
std::string xvt_tx_get_par(TXEDIT tx, int par);
void xvt_tx_clear(TXEDIT tx);
void xvt_tx_set_text(TXEDIT tx, const char* text);  // LF separates paragraphs
std::string xvt_tx_get_text(TXEDIT tx);
// Selects from (par1, ch1) to (par2, ch2); ch past the end means the end.
void xvt_tx_set_sel(TXEDIT tx, int par1, int ch1, int par2, int ch2);
void xvt_tx_get_sel(TXEDIT tx, int* par1, int* ch1, int* par2, int* ch2);
void xvt_tx_move(TXEDIT tx, const RCT* rct);
void xvt_tx_scroll_to_end(TXEDIT tx);
// The first paragraph in view (texts without wrapping scroll by lines), and
// the height of the view in pixels.
int xvt_tx_get_first_line(TXEDIT tx);
void xvt_tx_set_first_line(TXEDIT tx, int line);
int xvt_tx_get_view_height(TXEDIT tx);
// Called when the text's view scrolls (origin: its first line, range 65535)
// or its scroll range changes (range: the last possible first line, origin
// 65535), with the data given here.
using TX_SCROLL_CALLBACK = void (*)(TXEDIT tx, int origin, int range, void* data);
void xvt_tx_set_scroll_callback(TXEDIT tx, TX_SCROLL_CALLBACK callback, void* data);
void xvt_tx_suspend(TXEDIT tx);
void xvt_tx_resume(TXEDIT tx);
void xvt_tx_set_focus(TXEDIT tx);

// ---------------------------------------------------------------------------
// Menus of windows. A window made with a menu bar resource has its own copy
// of the tree; choosing an item sends E_COMMAND with its tag.

// Gives win the menu bar of resource rid (0 removes it).
void xvt_menu_set_bar_res(WINDOW win, int32_t rid);
MENU_TREE xvt_menu_get_tree(WINDOW win);
void xvt_menu_set_tree(WINDOW win, const MENU_TREE& tree);
void xvt_menu_set_item_checked(WINDOW win, int32_t tag, bool checked);
void xvt_menu_set_item_enabled(WINDOW win, int32_t tag, bool enabled);
bool xvt_menu_is_item_checked(WINDOW win, int32_t tag);
bool xvt_menu_is_item_enabled(WINDOW win, int32_t tag);
// Shows the changes made to the tree (they are kept at once in any case).
void xvt_menu_update(WINDOW win);
// Shows a popup menu at pos (client coordinates of win); the chosen item's
// E_COMMAND goes to win's handler. alignment: 0 left, 1 centre, 2 right of
// pos. Returns the chosen tag, 0 when dismissed.
int32_t xvt_menu_popup(const MENU_ITEM& menu, WINDOW win, PNT pos, int alignment,
                       int32_t initial_tag);
// First tag of the range handed out to items made at run time (Lessons).
inline constexpr int32_t XVT_MENU_RUNTIME_FIRST = 20000;

// ---------------------------------------------------------------------------
// Pictures: named bitmaps ("#%d") for toolbar buttons and icon controls. A
// picture is copied from an image the caller drew.

void xvt_res_set_picture(const char* name, XVT_IMAGE image);
bool xvt_res_has_picture(const char* name);
// Called for a name that is not set yet; it may set it (xvt_res_set_picture).
using XVT_PICTURE_PROC = void (*)(const char* name);
void xvt_res_set_picture_proc(XVT_PICTURE_PROC proc);

// ---------------------------------------------------------------------------
// Status bar (control id 231 by convention): one line of text whose
// tab-separated fields are shown side by side.

WINDOW statbar_create(WINDOW parent, int32_t cid);
void statbar_set_title(WINDOW bar, const char* text);
// The field index (0 first) of the last text; "" past the end.
std::string statbar_get_field(WINDOW bar, int index);
int statbar_field_count(WINDOW bar);
// What the bar shows of a field: the first field, when it would not leave
// room for the others, shortened in the middle ("" past the end).
std::string statbar_get_field_shown(WINDOW bar, int index);
// The field's rectangle in the bar (empty past the end).
RCT statbar_get_field_rect(WINDOW bar, int index);

// Toolbar (control id 232 by convention) along the top of a window. Pressing
// a button sends E_USER to the parent with v.user.id = the toolbar's id and
// v.user.ptr = the button's data; the embedded list sends the same with its
// data after its selection changed.
enum TOOLBAR_KIND : int32_t {
  TB_LISTBUTTON = 2,
  TB_BUTTON = 4,
  TB_TOGGLE = 5,
  TB_SEPARATOR = 8,
};
struct TOOLBAR_CTL {
  TOOLBAR_KIND kind = TB_BUTTON;
  int32_t id = 0;           // tool id (list: its control id)
  const char* picture = ""; // picture name ("#%d")
  int32_t width = 0;        // 0: 24 (separators 10)
  const char* help = "";    // tooltip
  void* data = nullptr;     // comes back in E_USER
};
// rct: the bar's rectangle (its width follows the window).
WINDOW toolbar_create(WINDOW parent, int32_t cid, int32_t height);
// Adds a control at the end; for a list button, the list's control window
// is returned (xvt_list_* work on it), else the toolbar itself.
WINDOW toolbar_add_control(WINDOW bar, const TOOLBAR_CTL& ctl);
void toolbar_del_controls(WINDOW bar);
// The width the bar needs to show these controls side by side, margins and
// spacing included (a window at least this wide shows all of them).
int toolbar_width_for(WINDOW bar, const TOOLBAR_CTL* ctls, int count);
int toolbar_count(WINDOW bar);
void toolbar_set_pressed(WINDOW bar, int32_t id, bool pressed);
bool toolbar_is_pressed(WINDOW bar, int32_t id);
void toolbar_set_picture(WINDOW bar, int32_t id, const char* picture);
std::string toolbar_get_picture(WINDOW bar, int32_t id);
std::string toolbar_get_help(WINDOW bar, int32_t id);
// The control window of a tool (a button's own, the list's), none for a
// separator or an unknown id.
WINDOW toolbar_get_window(WINDOW bar, int32_t id);
// The button's rectangle in the bar (empty when absent).
RCT toolbar_get_rect(WINDOW bar, int32_t id);

// ---------------------------------------------------------------------------
// Pickers. They start in fs->dir with fs->name suggested and fs->type the
// file type; on FL_OK fs->dir and fs->name hold the choice. The current
// folder does not change.

enum FL_STATUS : int32_t { FL_BAD = 0, FL_CANCEL = 1, FL_OK = 2 };
FL_STATUS xvt_dm_post_file_open(FILE_SPEC* fs, const char* prompt);
FL_STATUS xvt_dm_post_file_save(FILE_SPEC* fs, const char* prompt);
// Folder picker: the folder goes to fs->dir.
FL_STATUS xvt_dm_post_dir_sel(FILE_SPEC* fs, const char* prompt);
// Page setup on the record (paper, orientation, margins, resolution, PDF
// file): the dialog resource XVT_RES_PAGE_SETUP; true on OK.
inline constexpr int32_t XVT_RES_PAGE_SETUP = 30001;
bool xvt_dm_post_page_setup(PRINT_RCD* rcd);

// ---------------------------------------------------------------------------
// Printing to PDF through Qt's printer, on the GUI thread.

// A new default record; size gets its serialised size. Free with
// xvt_print_destroy.
PRINT_RCD* xvt_print_create(int32_t* size);
void xvt_print_destroy(PRINT_RCD* rcd);
bool xvt_print_is_valid(const PRINT_RCD* rcd);
// Runs proc(data) at once (there is no print thread) and returns its result.
using XVT_PRINT_PROC = bool (*)(WINDOW data);
bool xvt_print_start_thread(XVT_PRINT_PROC proc, WINDOW data);
bool xvt_print_open();
// The print window of the job: a drawable page whose client rectangle is
// the printable area in printer dots (ATTR_PRINTER_HRES per inch). The page
// goes to the file the record names, after asking before replacing one
// that is there (null when the user keeps it), or to a new file.
WINDOW xvt_print_create_win(PRINT_RCD* rcd, const char* title);
bool xvt_print_open_page(PRINT_RCD* rcd);
// The next band of the page: the whole page once, then null.
const RCT* xvt_print_get_next_band();
bool xvt_print_close_page(PRINT_RCD* rcd);
bool xvt_print_close();
// The PDF file of the last job that was closed (an absolute path, "" before
// any); the result tells whether a page of it was written.
bool xvt_print_last_output(std::string* path);
