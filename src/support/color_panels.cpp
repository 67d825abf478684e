/*
 * Three dialog panels, RGB sliders, a grid of colour patches and a scrolling swatch list, each
 * take the place of a placeholder control and keep their state in a heap record attached to the
 * panel window. Every handler fetches that record first and does nothing once it is gone. A change
 * made by the user is reported to the dialog as an E_CONTROL event carrying the placeholder's id,
 * and the result can then be read through the Get functions. Patch colours come from one base
 * colour per row, darkened left and lightened right of column 4.
 */
#include "support/color_panels.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "support/numeric_helpers.h"
#include "support/value_colors.h"

namespace {
constexpr COLOR kBaseColors[GRID_ROWS] = {0x01FF0000, 0x00FF8040, 0x06FFFF00, 0x0000D000,
                                          0x004040FF, 0x00D800F5, 0x09808080};

void Notify(WINDOW dialog, int ctlId, WINDOW panel) {
  EVENT ev;
  ev.type = E_CONTROL;
  ev.v.ctl.id = ctlId;
  ev.v.ctl.ci.win = panel;
  xvt_win_dispatch_event(dialog, &ev);
}

WINDOW MakePanelWindow(WINDOW dialog, int ctlId, EVENT_HANDLER eh, void* data, RCT* outer) {
  *outer = RCT{0, 0, 200, 300};
  if (WINDOW placeholder = xvt_win_get_ctl(dialog, ctlId)) {
    xvt_vobj_get_outer_rect(placeholder, outer);
    xvt_vobj_set_visible(placeholder, false);
  }
  return xvt_win_create(W_NO_BORDER, outer, "", 0, dialog, 0, EM_ALL, eh, data);
}

// The record behind a panel window; null once the panel is destroyed.
template <class T>
T* PanelOf(WINDOW win) {
  return static_cast<T*>(xvt_vobj_get_data(win));
}

// A panel window in place of the dialog's placeholder control ctlId. The
// window owns its record from then on: its destroy event frees it.
template <class T>
T* MakePanel(WINDOW dialog, int ctlId, EVENT_HANDLER eh, const T& init, WINDOW* win) {
  // The record is freed here if the window cannot be created; otherwise ownership passes to the
  // window.
  auto p = std::make_unique<T>(init);
  p->dialog = dialog;
  p->ctlId = ctlId;
  *win = MakePanelWindow(dialog, ctlId, eh, p.get(), &p->outer);
  return *win != nullptr ? p.release() : nullptr;
}

template <class T>
void FreePanel(WINDOW win, T* p) {
  // Clearing the data first makes any later event on the window see null and return at once.
  xvt_vobj_set_data(win, nullptr);
  delete p;
}

void FillRect(WINDOW win, const RCT& r, COLOR c) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.color = c;
  ct.pen.color = c;
  xvt_dwin_set_draw_ctools(win, &ct);
  xvt_dwin_draw_rect(win, &r);
}

// ---- RGB sliders -----------------------------------------------------------
struct RgbSliderPanel {
  WINDOW dialog;
  int ctlId;
  RCT outer;
  RCT mix;
  struct Channel {
    WINDOW slider;
    WINDOW field;
    int value;
    RCT column;
    RCT sliderRect;
  } ch[3];
  COLOR color;
};

void RgbRecompose(RgbSliderPanel* p) {
  p->color = MakeRgbColor(p->ch[0].value, p->ch[1].value, p->ch[2].value);
}

void RgbShow(RgbSliderPanel* p, int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", p->ch[i].value);
  if (p->ch[i].field) xvt_vobj_set_title(p->ch[i].field, text);
  // Scroll bar positions grow downward, so the position is 255 - value to put 255 at the top of
  // the vertical slider.
  if (p->ch[i].slider) xvt_sbar_set_pos(p->ch[i].slider, HVSCROLL, 255 - p->ch[i].value);
}

void RgbDrawLadders(WINDOW win, RgbSliderPanel* p) {
  FillRect(win, p->mix, p->color);
  for (int c = 0; c < 3; ++c) {
    const RCT& col = p->ch[c].column;
    const int sw = p->ch[c].sliderRect.right - p->ch[c].sliderRect.left;
    // Each column loses a slider-width square at each end for the pure-colour caps drawn by
    // E_UPDATE; the rest is split into 16 cells drawn on both sides of the slider.
    const double top = col.top + sw, bottom = col.bottom - sw;
    const double cell = (bottom - top) / 16.0;
    for (int i = 0; i < 16; ++i) {
      const int t = static_cast<int>(top + i * cell), b = static_cast<int>(top + (i + 1) * cell);
      const COLOR color = RgbLadderColor(p->color, c, i);
      FillRect(win, RCT{t, col.left, b, p->ch[c].sliderRect.left}, color);
      FillRect(win, RCT{t, p->ch[c].sliderRect.right, b, col.right}, color);
    }
  }
}

int32_t RgbPanelHandler(WINDOW win, EVENT* ev) {
  auto* p = PanelOf<RgbSliderPanel>(win);
  if (p == nullptr) return 0;
  switch (ev->type) {
    case E_UPDATE: {
      xvt_dwin_clear(win, static_cast<COLOR>(xvt_vobj_get_attr(p->dialog, ATTR_BACK_COLOR)));
      const COLOR pure[3] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};
      for (int c = 0; c < 3; ++c) {
        const RCT& col = p->ch[c].column;
        const int sw = p->ch[c].sliderRect.right - p->ch[c].sliderRect.left;
        FillRect(win, RCT{col.top, col.left, col.top + sw, col.right}, pure[c]);
        FillRect(win, RCT{col.bottom - sw, col.left, col.bottom, col.right}, pure[c]);
      }
      RgbDrawLadders(win, p);
      break;
    }
    case E_CONTROL: {
      const int id = ev->v.ctl.id;
      int c = -1;
      // Slider ids 991..993 and field ids 981..983 select channel 0..2; line steps move by 1, page
      // steps by 20, and ClampColorComponent bounds the result.
      if (id >= 991 && id <= 993) {
        c = id - 991;
        int v = p->ch[c].value;
        switch (ev->v.ctl.ci.sbar.what) {
          case SC_LINE_UP: v += 1; break;
          case SC_LINE_DOWN: v -= 1; break;
          case SC_PAGE_UP: v += 20; break;
          case SC_PAGE_DOWN: v -= 20; break;
          case SC_THUMB:
          case SC_THUMBTRACK: v = 255 - ev->v.ctl.ci.sbar.pos; break;
          default: break;
        }
        p->ch[c].value = ClampColorComponent(v);
      } else if (id >= 981 && id <= 983) {
        c = id - 981;
        // Text that is no whole number leaves the colour as it is.
        char text[64] = "";
        xvt_vobj_get_title(p->ch[c].field, text, sizeof text);
        int32_t n = 0;
        if (ReadWholeNumberText(text, &n) != NumberText::Number) return 0;
        const int v = ClampColorComponent(n);
        // An unchanged value neither repaints nor notifies.
        if (v == p->ch[c].value) return 0;
        p->ch[c].value = v;
        if (p->ch[c].slider) xvt_sbar_set_pos(p->ch[c].slider, HVSCROLL, 255 - v);
      }
      if (c < 0) break;
      // Only slider changes rewrite the field text; a typed change moves the slider alone, so the
      // field being edited keeps its text.
      if (id >= 991) RgbShow(p, c);
      RgbRecompose(p);
      xvt_dwin_invalidate_rect(win, nullptr);
      Notify(p->dialog, p->ctlId, win);
      break;
    }
    case E_DESTROY:
      FreePanel(win, p);
      break;
    default:
      break;
  }
  return 0;
}

// ---- Patch grid ----------------------------------------------------------------
struct ColorGrid {
  WINDOW dialog;
  int ctlId;
  RCT outer;
  RCT grid;
  int cellWidth;
  int cellHeight;
  int selColumn, selRow;
  int lastColumn, lastRow;
  COLOR color;
  uint16_t tracking;
};

RCT PatchRect(const ColorGrid* g, int c, int r) {
  // Patches are spaced 6 pixels apart: with grid.left 10 and cellWidth 20, column 2 starts at 10 +
  // 2 * 26 = 62.
  const int left = g->grid.left + c * (g->cellWidth + 6);
  const int top = g->grid.top + r * (g->cellHeight + 6);
  return RCT{top, left, top + g->cellHeight, left + g->cellWidth};
}

void DrawPatch(WINDOW win, const ColorGrid* g, int c, int r) {
  const RCT p = PatchRect(g, c, r);
  FillRect(win, p, ColorGridPatchColor(c, r));
  CPEN pen;
  pen.color = COLOR_BLACK;
  xvt_dwin_set_cpen(win, &pen);
  // Dark top-left and light bottom-right edges give each patch a raised look.
  const PNT dark[3] = {{p.bottom - 1, p.left}, {p.top, p.left}, {p.top, p.right - 1}};
  xvt_dwin_draw_polyline(win, dark, 3);
  pen.color = COLOR_WHITE;
  xvt_dwin_set_cpen(win, &pen);
  const PNT light[3] = {{p.top, p.right - 1}, {p.bottom - 1, p.right - 1}, {p.bottom - 1, p.left}};
  xvt_dwin_draw_polyline(win, light, 3);
}

void DrawFrame(WINDOW win, const ColorGrid* g, int c, int r, COLOR color) {
  if (c < 0 || r < 0) return;
  const RCT p = PatchRect(g, c, r);
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.brush.pat = PAT_HOLLOW;
  ct.pen.color = color;
  xvt_dwin_set_draw_ctools(win, &ct);
  // The frame lies just outside the patch, in the gap between patches.
  const RCT f{p.top - 2, p.left - 2, p.bottom + 3, p.right + 3};
  xvt_dwin_draw_rect(win, &f);
}

void GridPick(WINDOW win, ColorGrid* g, int c, int r, bool notify) {
  // Picking the cell already picked does nothing, so dragging within one patch sends one notice
  // rather than one per mouse move.
  if (c == g->lastColumn && r == g->lastRow) return;
  g->selColumn = g->lastColumn = c;
  g->selRow = g->lastRow = r;
  g->color = ColorGridPatchColor(c, r);
  xvt_dwin_invalidate_rect(win, nullptr);
  if (notify) Notify(g->dialog, g->ctlId, win);
}

int32_t GridHandler(WINDOW win, EVENT* ev) {
  auto* g = PanelOf<ColorGrid>(win);
  if (g == nullptr) return 0;
  switch (ev->type) {
    case E_UPDATE:
      xvt_dwin_clear(win, static_cast<COLOR>(xvt_vobj_get_attr(g->dialog, ATTR_BACK_COLOR)));
      for (int r = 0; r < GRID_ROWS; ++r)
        for (int c = 0; c < GRID_COLUMNS; ++c) DrawPatch(win, g, c, r);
      // Before the first pick the selection is -1 and DrawFrame draws nothing.
      DrawFrame(win, g, g->selColumn, g->selRow, COLOR_BLACK);
      break;
    case E_MOUSE_DOWN:
    case E_MOUSE_UP:
    case E_MOUSE_DBL:
    case E_MOUSE_MOVE: {
      if (ev->type == E_MOUSE_DOWN) {
        g->tracking = 1;
        xvt_win_trap_pointer(win);
      }
      // Moves and releases count only after a press in this panel; a release ends the capture but
      // still picks the cell under it.
      if (!g->tracking) break;
      if (ev->type == E_MOUSE_UP) {
        g->tracking = 0;
        xvt_win_release_pointer();
      }
      int c = (ev->v.mouse.where.h - g->grid.left) / (g->cellWidth + 6);
      int r = (ev->v.mouse.where.v - g->grid.top) / (g->cellHeight + 6);
      // Points outside the grid are clamped to the nearest edge cell.
      c = c < 0 ? 0 : (c >= GRID_COLUMNS ? GRID_COLUMNS - 1 : c);
      r = r < 0 ? 0 : (r >= GRID_ROWS ? GRID_ROWS - 1 : r);
      GridPick(win, g, c, r, true);
      break;
    }
    case E_CHAR: {
      // A grid with no selection yet starts keyboard moves from cell (0, 0).
      int c = g->selColumn < 0 ? 0 : g->selColumn, r = g->selRow < 0 ? 0 : g->selRow;
      ColorGridMove(ev->v.chr.ch, &c, &r);
      GridPick(win, g, c, r, true);
      break;
    }
    case E_DESTROY:
      FreePanel(win, g);
      break;
    default:
      break;
  }
  return 0;
}

// ---- Swatch list -----------------------------------------------------------------
struct ColorSwatchList {
  WINDOW dialog;
  int ctlId;
  RCT outer;
  int count;
  int top;
  int selected;
  intptr_t value;
  ColorEntry* entries;
  WINDOW sbar;
};

int RowHeight(WINDOW win) {
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  const int h = leading + ascent + descent;
  // Falls back to 16 pixels when the font metrics give no height.
  return h > 0 ? h : 16;
}

int VisibleRows(WINDOW win) {
  RCT r;
  xvt_vobj_get_client_rect(win, &r);
  return (r.bottom - r.top) / RowHeight(win);
}

int ScrollMax(WINDOW win, const ColorSwatchList* l) {
  const int m = l->count - VisibleRows(win);
  return m < 0 ? 0 : m;
}

int32_t SwatchHandler(WINDOW win, EVENT* ev) {
  auto* l = PanelOf<ColorSwatchList>(win);
  if (l == nullptr) return 0;
  const int rh = RowHeight(win);
  switch (ev->type) {
    case E_UPDATE: {
      xvt_dwin_clear(win, COLOR_WHITE);
      // Keeps the selection within the list; an empty list makes it -1 and nothing is drawn.
      if (l->selected >= l->count) l->selected = l->count - 1;
      for (int i = l->top; i < l->count; ++i) {
        const int y = (i - l->top) * rh;
        // The selected row gets a highlight band one pixel taller on each side and white text.
        if (i == l->selected) FillRect(win, RCT{y - 1, 0, y + rh + 1, 2000}, 0x000080);
        FillRect(win, RCT{y, 0, y + rh, 20}, l->entries[i].color);
        xvt_dwin_set_fore_color(win, i == l->selected ? COLOR_WHITE : COLOR_BLACK);
        xvt_dwin_draw_text(win, 25, y + rh - 2, l->entries[i].name, -1);
      }
      break;
    }
    case E_MOUSE_DOWN: {
      // Clicks below the last row select the last row.
      int row = l->top + ev->v.mouse.where.v / rh;
      row = row < 0 ? 0 : (row >= l->count ? l->count - 1 : row);
      l->selected = row;
      xvt_dwin_invalidate_rect(win, nullptr);
      Notify(l->dialog, l->ctlId, win);
      break;
    }
    case E_CHAR: {
      const int key = ev->v.chr.ch;
      if (key != K_UP && key != K_DOWN) break;
      const int next = l->selected + (key == K_UP ? -1 : 1);
      // Arrow keys stop at either end with a beep and no notice.
      if (next < 0 || next >= l->count) {
        xvt_scr_beep();
        break;
      }
      l->selected = next;
      xvt_dwin_invalidate_rect(win, nullptr);
      Notify(l->dialog, l->ctlId, win);
      break;
    }
    case E_CONTROL: {
      int top = l->top;
      const int page = VisibleRows(win);
      switch (ev->v.ctl.ci.sbar.what) {
        case SC_LINE_UP: top -= 1; break;
        case SC_LINE_DOWN: top += 1; break;
        case SC_PAGE_UP: top -= page; break;
        case SC_PAGE_DOWN: top += page; break;
        case SC_THUMB:
        // The thumb position becomes the new first row; every result is clamped to 0..count minus
        // visible rows.
        case SC_THUMBTRACK: top = ev->v.ctl.ci.sbar.pos; break;
        default: break;
      }
      const int max = ScrollMax(win, l);
      top = top < 0 ? 0 : (top > max ? max : top);
      if (top != l->top) {
        l->top = top;
        if (l->sbar) xvt_sbar_set_pos(l->sbar, HVSCROLL, top);
        xvt_dwin_invalidate_rect(win, nullptr);
      }
      break;
    }
    case E_DESTROY:
      FreePanel(win, l);
      break;
    default:
      break;
  }
  return 0;
}
}  // namespace

COLOR ColorGridPatchColor(int column, int row) {
  // The last row's first and last patches are pure black and white instead of derived shades.
  if (row == GRID_ROWS - 1 && column == 0) return COLOR_BLACK;
  if (row == GRID_ROWS - 1 && column == GRID_COLUMNS - 1) return COLOR_WHITE;
  const COLOR base = kBaseColors[row];
  if (column == 4) return base;
  // Columns left of 4 are darkened by 4 - column steps, columns right of it lightened by column -
  // 4 steps.
  if (column < 4) return DarkenColor(base, 4 - column);
  return LightenColor(base, column - 4);
}

void ColorGridNearest(COLOR c, int* column, int* row) {
  int32_t best = -1;
  for (int r = 0; r < GRID_ROWS; ++r)
    for (int k = 0; k < GRID_COLUMNS; ++k) {
      const int32_t d = ColorDistanceSquared(c, ColorGridPatchColor(k, r));
      // Scans row by row; the strict comparison keeps the first of equally near patches.
      if (best < 0 || d < best) {
        best = d;
        *column = k;
        *row = r;
      }
    }
}

void ColorGridMove(int key, int* column, int* row) {
  switch (key) {
    // Tab moves right, wraps to the next row's start and from the last patch back to (0, 0); arrow
    // keys stop at the edges.
    case K_TAB:
      if (++*column >= GRID_COLUMNS) {
        *column = 0;
        if (++*row >= GRID_ROWS) *row = 0;
      }
      break;
    case K_UP: if (*row > 0) --*row; break;
    case K_DOWN: if (*row < GRID_ROWS - 1) ++*row; break;
    case K_LEFT: if (*column > 0) --*column; break;
    case K_RIGHT: if (*column < GRID_COLUMNS - 1) ++*column; break;
    default: break;
  }
}

COLOR RgbLadderColor(COLOR current, int column, int cell) {
  int rgb[3];
  SplitRgbColor(current, &rgb[0], &rgb[1], &rgb[2]);
  // Cell 0 gives 255 and cell 8 gives 255 - 2040 / 16 = 128, so the ladder darkens downward in
  // that channel while the other two stay as in current.
  rgb[column] = 255 - cell * 255 / 16;
  return MakeRgbColor(rgb[0], rgb[1], rgb[2]);
}

WINDOW RgbSliderPanelCreate(WINDOW dialog, int ctlId) {
  WINDOW win = nullptr;
  RgbSliderPanel* raw = MakePanel(dialog, ctlId, RgbPanelHandler, RgbSliderPanel{}, &win);
  if (raw == nullptr) return nullptr;
  const int w = raw->outer.right - raw->outer.left, h = raw->outer.bottom - raw->outer.top;
  // Three columns with 5-pixel margins around and between them: a 200-pixel panel gives 60-pixel
  // columns starting at 5, 70 and 135.
  const int colw = (w - 20) / 3;
  const int sliderWidth = 16;
  const int fieldWidth = xvt_dwin_get_text_width(win, " 255 ", -1) + 8;
  raw->mix = RCT{5, 5, 30, w - 5};
  for (int c = 0; c < 3; ++c) {
    RgbSliderPanel::Channel& ch = raw->ch[c];
    const int left = 5 + c * (colw + 5);
    ch.column = RCT{35, left, h - 35, left + colw};
    const int mid = left + colw / 2;
    ch.sliderRect = RCT{35, mid - sliderWidth / 2, h - 35, mid - sliderWidth / 2 + sliderWidth};
    // The ids 991 + c and 981 + c are the ones RgbPanelHandler maps back to channel c.
    ch.slider = xvt_ctl_create(win, WC_VSCROLL, 991 + c, &ch.sliderRect, "", 0);
    if (ch.slider) xvt_sbar_set_range(ch.slider, HVSCROLL, 0, 255);
    const RCT field{h - 30, mid - fieldWidth / 2, h - 5, mid - fieldWidth / 2 + fieldWidth};
    ch.field = xvt_ctl_create(win, WC_EDIT, 981 + c, &field, "0", 0);
    ch.value = 0;
    RgbShow(raw, c);
  }
  RgbRecompose(raw);
  return win;
}

COLOR RgbSliderPanelGetColor(WINDOW panel) {
  auto* p = PanelOf<RgbSliderPanel>(panel);
  // A destroyed panel reports black.
  return p != nullptr ? p->color : COLOR_BLACK;
}

void RgbSliderPanelSetColor(WINDOW panel, COLOR c) {
  auto* p = PanelOf<RgbSliderPanel>(panel);
  if (p == nullptr) return;
  // No notice is sent: setting the colour from code reports no change to the dialog.
  SplitRgbColor(c, &p->ch[0].value, &p->ch[1].value, &p->ch[2].value);
  for (int i = 0; i < 3; ++i) RgbShow(p, i);
  RgbRecompose(p);
  xvt_dwin_invalidate_rect(panel, nullptr);
}

WINDOW ColorGridCreate(WINDOW dialog, int ctlId) {
  ColorGrid init{};
  init.selColumn = init.selRow = init.lastColumn = init.lastRow = -1;
  init.color = COLOR_BLACK;
  WINDOW win = nullptr;
  ColorGrid* raw = MakePanel(dialog, ctlId, GridHandler, init, &win);
  if (raw == nullptr) return nullptr;
  const int w = raw->outer.right - raw->outer.left, h = raw->outer.bottom - raw->outer.top;
  // Each cell's size leaves 6 pixels for its gap; the left and top offsets centre the patches,
  // allowing 48 and 36 pixels for the gaps.
  raw->cellWidth = w / GRID_COLUMNS - 6;
  raw->cellHeight = h / GRID_ROWS - 6;
  raw->grid.left = (w - GRID_COLUMNS * raw->cellWidth - 48) / 2;
  raw->grid.top = (h - GRID_ROWS * raw->cellHeight - 36) / 2;
  raw->grid.right = raw->grid.left + GRID_COLUMNS * (raw->cellWidth + 6);
  raw->grid.bottom = raw->grid.top + GRID_ROWS * (raw->cellHeight + 6);
  // The grid takes the keyboard focus so Tab and arrow keys reach GridHandler.
  xvt_scr_set_focus_vobj(win);
  return win;
}

COLOR ColorGridGetColor(WINDOW grid) {
  auto* g = PanelOf<ColorGrid>(grid);
  return g != nullptr ? g->color : COLOR_BLACK;
}

void ColorGridSelectNearest(WINDOW grid, COLOR c) {
  auto* g = PanelOf<ColorGrid>(grid);
  if (g == nullptr) return;
  int col = 0, row = 0;
  ColorGridNearest(c, &col, &row);
  // Setting lastColumn and lastRow too means a later click on this same patch sends no notice.
  g->selColumn = g->lastColumn = col;
  g->selRow = g->lastRow = row;
  g->color = ColorGridPatchColor(col, row);
  xvt_dwin_invalidate_rect(grid, nullptr);
}

WINDOW ColorSwatchListCreate(WINDOW dialog, ColorEntry* entries, int count, intptr_t value,
                             int ctlId) {
  ColorSwatchList init{};
  init.count = count;
  init.entries = entries;
  init.value = value;
  WINDOW win = nullptr;
  ColorSwatchList* raw = MakePanel(dialog, ctlId, SwatchHandler, init, &win);
  if (raw == nullptr) return nullptr;
  const int w = raw->outer.right - raw->outer.left, h = raw->outer.bottom - raw->outer.top;
  const RCT bar{0, w - 16, h, w};
  // SwatchHandler treats every E_CONTROL event as scrolling, whatever its id.
  raw->sbar = xvt_ctl_create(win, WC_VSCROLL, ctlId, &bar, "", 0);
  // The range is the number of rows that cannot be shown at once, 0 when all fit.
  if (raw->sbar) xvt_sbar_set_range(raw->sbar, HVSCROLL, 0, ScrollMax(win, raw));
  return win;
}

int ColorSwatchListGetSelection(WINDOW list) {
  auto* l = PanelOf<ColorSwatchList>(list);
  // A destroyed list reports row 0.
  return l != nullptr ? l->selected : 0;
}

// Only marks the list for repainting; it redraws on its next E_UPDATE.
void ColorSwatchListDraw(WINDOW list) { xvt_dwin_invalidate_rect(list, nullptr); }
