// Resource registry, automatic dialog layout and menu resources. No Qt here:
// the layout is plain arithmetic over text widths, so tests can check it.
#include <algorithm>
#include <map>

#include "toolkit/dlg_impl.h"
#include "toolkit/xvt_res.h"

namespace {

std::map<int32_t, XvtWinRes>& WindowTable() {
  static std::map<int32_t, XvtWinRes> table;
  return table;
}

std::map<int32_t, std::vector<xres::Menu>>& MenuTable() {
  static std::map<int32_t, std::vector<xres::Menu>> table;
  return table;
}

}  // namespace

// A later call with the same id replaces the earlier resource. The controls are copied, so the
// caller's span need not outlive the call.
bool XvtResAddWindow(int32_t id, const char* title, std::span<const xres::Ctl> ctls,
                     uint16_t flags, int32_t menubar) {
  XvtWinRes res;
  res.id = id;
  res.title = title ? title : "";
  res.flags = flags;
  res.menubar = menubar;
  res.ctls.assign(ctls.begin(), ctls.end());
  WindowTable()[id] = std::move(res);
  return true;
}

const XvtWinRes* XvtResFindWindow(int32_t id) {
  auto& t = WindowTable();
  auto it = t.find(id);
  return it == t.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------
// Layout

namespace {

constexpr int kMargin = 10;
constexpr int kRowGap = 6;
constexpr int kColGap = 8;
constexpr int kColumnGap = 18;
constexpr int kFrameTop = 20;
constexpr int kFrameSide = 10;
constexpr int kFrameBottom = 10;
constexpr int kButtonH = 24;

// Markers take up no space: Shift skips them and they never get a rectangle.
bool IsMarker(const xres::Ctl& c) { return c.kind == XCTL_GROUP_END || c.kind == XCTL_NEW_COLUMN; }

// A field standing right after a plain, uncentred text joins that text's row as its label's field.
bool IsField(const xres::Ctl& c) {
  switch (c.kind) {
    case XCTL_EDIT: case XCTL_MASKED: case XCTL_LISTBUTTON: case XCTL_COMBO: case XCTL_HSCROLL:
      return true;
    default:
      return false;
  }
}

// Rectangles are first computed relative to each block's origin and then moved into place with
// Shift. Controls inside a frame are shifted once per enclosing level.
struct Layout {
  std::span<const xres::Ctl> ctls;
  XvtTextMeasure measure;
  std::vector<RCT> rects;
  std::vector<bool> inButtonRow;
  int buttonW = 80;

  // Without a measure function each character counts 7 pixels, so "a\nbcd" is 21 wide. A trailing
  // newline adds an empty line, which measures 0.
  int TextW(const char* t) const {
    int w = 0;
    // Widest line of a text that may span lines.
    std::string s = t ? t : "";
    size_t start = 0;
    while (start <= s.size()) {
      size_t nl = s.find('\n', start);
      std::string line = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      w = std::max(w, measure ? measure(line.c_str()) : static_cast<int>(line.size()) * 7);
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    return w;
  }

  // Counts newlines plus one; a null or empty text counts as one line.
  int TextLines(const char* t) const {
    int n = 1;
    for (const char* p = t; p && *p; ++p) n += (*p == '\n');
    return n;
  }

  // Natural size of a single control (group boxes with content excluded).
  void Natural(const xres::Ctl& c, int* w, int* h) const {
    // With the default 7-pixel measure, a button "OK" gets max(80, 14+24) = 80 wide. An explicit
    // c.w or c.h, such as W(60), replaces the computed size.
    int tw = TextW(c.text);
    switch (c.kind) {
      case XCTL_BUTTON: *w = std::max(80, tw + 24); *h = kButtonH; break;
      case XCTL_CHECKBOX: case XCTL_RADIO: *w = tw + 26; *h = 20; break;
      case XCTL_EDIT: case XCTL_MASKED: *w = 140; *h = 22; break;
      case XCTL_TEXTEDIT: *w = 280; *h = 6 * 16 + 8; break;
      case XCTL_LISTBOX: *w = 180; *h = 6 * 16 + 8; break;
      case XCTL_LISTBUTTON: case XCTL_COMBO: *w = 150; *h = 24; break;
      case XCTL_HSCROLL: *w = 160; *h = 18; break;
      case XCTL_VSCROLL: *w = 18; *h = 100; break;
      case XCTL_TEXT: *w = std::max(8, tw + 4); *h = std::max(20, TextLines(c.text) * 16 + 4); break;
      case XCTL_GROUPBOX: *w = std::max(120, tw + 30); *h = 60; break;
      case XCTL_ICON: *w = 32; *h = 32; break;
      default: *w = 0; *h = 0; break;
    }
    if (c.w > 0) *w = c.w;
    if (c.h > 0) *h = c.h;
  }

  // Moves every rectangle in [from, to), markers excepted, by dx and dy.
  void Shift(size_t from, size_t to, int dx, int dy) {
    for (size_t k = from; k < to; ++k) {
      if (IsMarker(ctls[k])) continue;
      rects[k].left += dx; rects[k].right += dx;
      rects[k].top += dy; rects[k].bottom += dy;
    }
  }

  struct Item {
    size_t index;
    int w, h;
    size_t innerEnd;  // for framing group boxes: one past GroupEnd
  };
  struct Row {
    std::vector<Item> items;
    bool labelled = false;  // first item is a label, the second a field
  };

  // Lays out entries from i (relative to 0,0) until GroupEnd (nested),
  // NewColumn (top level) or the end. Leaves i after the marker.
  void Block(size_t& i, bool nested, int* outW, int* outH) {
    std::vector<Row> rows;
    while (i < ctls.size()) {
      const xres::Ctl& c = ctls[i];
      if (c.kind == XCTL_GROUP_END) {
        ++i;
        if (nested) break;
        continue;
      }
      if (c.kind == XCTL_NEW_COLUMN) {
        if (!nested) break;
        ++i;  // a column break inside a frame is ignored
        continue;
      }
      if (inButtonRow[i]) {
        ++i;
        continue;
      }
      // innerEnd is i+1 for a plain control. For a frame it moves past the frame's contents, so
      // the loop resumes after its group end.
      Item it{i, 0, 0, i + 1};
      if (c.kind == XCTL_GROUPBOX && (c.flags & CTLF_FRAME_BEGIN)) {
        size_t j = i + 1;
        int iw = 0, ih = 0;
        // The frame's contents are laid out as their own block, then moved inside the border: 10
        // in from the side, 20 down from the top.
        Block(j, true, &iw, &ih);
        Shift(i + 1, j, kFrameSide, kFrameTop);
        it.w = std::max(iw + 2 * kFrameSide, TextW(c.text) + 30);
        it.h = ih + kFrameTop + kFrameBottom;
        if (c.w > 0) it.w = std::max<int>(it.w, c.w);
        if (c.h > 0) it.h = std::max<int>(it.h, c.h);
        it.innerEnd = j;
      } else {
        Natural(c, &it.w, &it.h);
      }
      bool join = false;
      if (!rows.empty()) {
        Row& last = rows.back();
        // SAME_ROW joins the previous row whatever it holds; the label rule joins only a row that
        // has just one text.
        if (c.flags & CTLF_SAME_ROW) join = true;
        else if (IsField(c) && last.items.size() == 1 && ctls[last.items[0].index].kind == XCTL_TEXT &&
                 !(ctls[last.items[0].index].flags & CTLF_CENTERED)) {
          join = true;
          last.labelled = true;
        }
      }
      if (join) rows.back().items.push_back(it);
      else rows.push_back(Row{{it}, false});
      i = it.innerEnd;
    }
    // Labels of labelled rows share one width so their fields line up.
    int labelW = 0;
    // For example, labels 42 and 91 wide both become 91, so every field in the block starts at the
    // same x.
    for (const Row& r : rows)
      if (r.labelled) labelW = std::max(labelW, r.items[0].w);
    int y = 0, maxW = 0;
    for (const Row& r : rows) {
      int rowH = 0;
      for (const Item& it : r.items) rowH = std::max(rowH, it.h);
      int x = 0;
      for (size_t k = 0; k < r.items.size(); ++k) {
        const Item& it = r.items[k];
        int w = it.w;
        if (k == 0 && r.labelled) w = labelW;
        const xres::Ctl& c = ctls[it.index];
        // Labels and one-line controls sit in the middle of a taller row.
        int h = (c.kind == XCTL_TEXT) ? rowH : it.h;
        // A 22-high edit in a 24-high row sits 1 pixel down. Texts start at the row's top and take
        // the full row height.
        int top = y + ((c.kind == XCTL_TEXT) ? 0 : (rowH - it.h) / 2);
        if (it.innerEnd > it.index + 1) {
          // Moves the frame's contents along with the frame to its place in the row.
          Shift(it.index + 1, it.innerEnd, x, top);
        }
        rects[it.index] = RCT{top, x, top + h, x + w};
        x += w + kColGap;
      }
      maxW = std::max(maxW, x - kColGap);
      y += rowH + kRowGap;
    }
    *outW = maxW;
    *outH = rows.empty() ? 0 : y - kRowGap;
  }
};

}  // namespace

XvtResLayoutResult XvtResLayoutAtLeast(std::span<const xres::Ctl> ctls, XvtTextMeasure measure, int32_t minWidth) {
  Layout L;
  L.ctls = ctls;
  L.measure = measure;
  L.rects.assign(ctls.size(), RCT{});
  L.inButtonRow.assign(ctls.size(), false);

  // The button row: leading and trailing runs of push buttons, plus any
  // button that asks for it.
  auto pushButton = [&](size_t k) {
    return ctls[k].kind == XCTL_BUTTON && !(ctls[k].flags & CTLF_INLINE);
  };
  // Leading run: push buttons from the start up to the first control that is not a non-inline
  // button.
  for (size_t k = 0; k < ctls.size() && pushButton(k); ++k) L.inButtonRow[k] = true;
  // Trailing run from the end, passing over markers. An inline button such as Browse stops the run
  // and stays in the body.
  for (size_t k = ctls.size(); k > 0; --k) {
    if (IsMarker(ctls[k - 1])) continue;
    if (!pushButton(k - 1)) break;
    L.inButtonRow[k - 1] = true;
  }
  for (size_t k = 0; k < ctls.size(); ++k)
    if (ctls[k].kind == XCTL_BUTTON && (ctls[k].flags & CTLF_BUTTON_ROW)) L.inButtonRow[k] = true;

  // Columns.
  int x = kMargin, colH = 0;
  size_t i = 0;
  bool any = false;
  // Each top-level block is one column. Columns are placed left to right with 18 pixels between
  // them, and a block with no size adds no column or gap.
  while (i < ctls.size()) {
    size_t start = i;
    int w = 0, h = 0;
    L.Block(i, false, &w, &h);
    if (w > 0 || h > 0) {
      if (any) x += kColumnGap;
      L.Shift(start, i, x, kMargin);
      x += w;
      colH = std::max(colH, h);
      any = true;
    }
    // Block stops at a column break without consuming it, so it is stepped over here.
    if (i < ctls.size() && ctls[i].kind == XCTL_NEW_COLUMN) ++i;
  }
  int contentW = any ? x - kMargin : 0;

  // Button row under everything, right-aligned, buttons of one width
  // (visible or not, so that showing Delete later keeps the row tidy).
  int bw = 80, nb = 0;
  for (size_t k = 0; k < ctls.size(); ++k) {
    if (!L.inButtonRow[k]) continue;
    int w = 0, h = 0;
    L.Natural(ctls[k], &w, &h);
    bw = std::max(bw, w);
    ++nb;
  }
  // Two buttons 80 wide give 2*80 + 8 = 168. The dialog width is the larger of content and button
  // row plus 2*10 margins, at least 200 and at least minWidth.
  int rowW = nb > 0 ? nb * bw + (nb - 1) * kColGap : 0;
  XvtResLayoutResult out;
  out.width = std::max(contentW, rowW) + 2 * kMargin;
  out.width = std::max({out.width, 200, minWidth});
  int y = kMargin + colH;
  if (nb > 0) {
    if (colH > 0) y += 2 * kRowGap;
    // The button row is right-aligned, ending 10 pixels from the right edge.
    int bx = out.width - kMargin - rowW;
    for (size_t k = 0; k < ctls.size(); ++k) {
      if (!L.inButtonRow[k]) continue;
      L.rects[k] = RCT{y, bx, y + kButtonH, bx + bw};
      bx += bw + kColGap;
    }
    y += kButtonH;
  }
  out.height = y + kMargin;
  out.rects = std::move(L.rects);
  return out;
}

XvtResLayoutResult XvtResLayout(std::span<const xres::Ctl> ctls, XvtTextMeasure measure) {
  return XvtResLayoutAtLeast(ctls, measure, 0);
}

// ---------------------------------------------------------------------------
// Menus

bool XvtResAddMenu(int32_t id, std::span<const xres::Menu> items) {
  // Replaces any earlier menu with this id.
  MenuTable()[id].assign(items.begin(), items.end());
  return true;
}

// An unknown id gives an empty tree. op 0 adds an item, 1 adds an item and fills its child until
// the next 2, and 3 adds a separator; any other op is skipped.
MENU_TREE xvt_res_get_menu(int32_t rid) {
  MENU_TREE tree;
  auto& t = MenuTable();
  auto it = t.find(rid);
  if (it == t.end()) return tree;
  // A stack of the popups being filled; an unbalanced PopupEnd is ignored.
  std::vector<MENU_TREE*> stack{&tree};
  for (const xres::Menu& m : it->second) {
    MENU_TREE& cur = *stack.back();
    switch (m.op) {
      case 0:
      case 1: {
        MENU_ITEM item;
        item.tag = m.tag;
        item.text = m.text ? m.text : "";
        item.enabled = !m.disabled;
        item.checked = m.checked;
        item.checkable = m.checkable;
        cur.push_back(std::move(item));
        if (m.op == 1) stack.push_back(&cur.back().child);
        break;
      }
      case 2:
        if (stack.size() > 1) stack.pop_back();
        break;
      case 3: {
        MENU_ITEM sep;
        sep.separator = true;
        cur.push_back(std::move(sep));
        break;
      }
      default:
        break;
    }
  }
  return tree;
}

// Depth-first: an item is tested before its children, so the first match in menu order is
// returned. Separators never match.
MENU_ITEM* XvtMenuFind(MENU_TREE& tree, int32_t tag) {
  for (MENU_ITEM& m : tree) {
    if (!m.separator && m.tag == tag) return &m;
    if (MENU_ITEM* c = XvtMenuFind(m.child, tag)) return c;
  }
  return nullptr;
}

// Reuses the non-const search; the tree is only read.
const MENU_ITEM* XvtMenuFind(const MENU_TREE& tree, int32_t tag) {
  return XvtMenuFind(const_cast<MENU_TREE&>(tree), tag);
}

// Text after the first tab, so "Open\tCtrl+O" gives "Ctrl+O"; text with no tab gives "".
std::string XvtMenuShortcutText(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}
