/*
 * Runs the Find a Component window. Typing in the edit field fills the FindComponentState's search
 * text. Enter or Search then rebuilds the list from the catalog rows that match, three paragraphs
 * per row. Previous and Next move the selection a whole entry at a time, and the scroll bar
 * follows firstLine against the paragraph count. The palette button looks the selected name up in
 * the catalog to open its palette page with the tool highlighted.
 */
#include "core/find_component.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/catalog.h"
#include "core/part_info.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_palette.h"
#include "core/workspace_window.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kCancel = 10;
constexpr int kList = 20;
constexpr int kScroll = 21;
constexpr int kSearchLabel = 30;
constexpr int kSearchField = 31;
constexpr int kSearch = 40;
constexpr int kShowButton = 50;
constexpr int kPrevious = 60;
constexpr int kNext = 61;
// Both inputs of ContainsIgnoringCase are checked against this limit. The refusal message reports
// this value, not the 1499 cut-off.
constexpr int kMaxFindText = 1500;
constexpr int kNameLimit = 79;

XVT_RES_WINDOW(FIND_COMPONENT_RESOURCE, "Find a Component", Text(kSearchLabel, "Search for:"),
               Edit(kSearchField).W(260), Button(kSearch, "Search").SameRow().Inline(),
               TextEdit(kList).ReadOnly().Size(460, 0).Lines(14), VScroll(kScroll).SameRow().H(232),
               Button(kPrevious, "Previous").Inline(), Button(kNext, "Next").SameRow().Inline(),
               Button(kShowButton, "Show Button in Toolbar").SameRow().Inline(), Button(kCancel, "Cancel"));

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void Enable(WINDOW win, int id, bool on) {
  if (WINDOW c = xvt_win_get_ctl(win, id)) xvt_vobj_set_enabled(c, on);
}

// Prefers the list control's own selection, so a click in the text counts. It falls back to
// st.selected when there is no list or when the paragraph lies outside the shown count.
int SelectedParagraph(const FindComponentState& st) {
  int p1 = -1, c1 = 0, p2 = 0, c2 = 0;
  if (st.list) xvt_tx_get_sel(st.list, &p1, &c1, &p2, &c2);
  return p1 >= 0 && p1 < st.paragraphs ? p1 : st.selected;
}

void SelectParagraph(FindComponentState& st, int p) {
  st.selected = p;
  if (st.list && p >= 0) xvt_tx_set_sel(st.list, p, 0, p, 1 << 20);
}

void FocusSearchField(WINDOW win) {
  if (WINDOW field = xvt_win_get_ctl(win, kSearchField)) {
    xvt_scr_set_focus_vobj(field);
    xvt_ctl_set_text_sel(field, 0, 1 << 20);
  }
}

// Rebuilds the list from searchText, selects the first entry's name and turns Previous off. Next
// is enabled from 4 paragraphs, so with one entry (3 paragraphs) it stays off and with two entries
// (6) it is on.
void Refresh(WINDOW win, FindComponentState& st) {
  FillComponentList(&st);
  UpdateComponentListScrollbar(win, &st);
  FocusSearchField(win);
  const bool any = st.paragraphs > 0;
  if (st.paletteFlag) Enable(win, kShowButton, any);
  if (!any) {
    st.selected = -1;
    Enable(win, kPrevious, false);
    Enable(win, kNext, false);
    return;
  }
  SelectParagraph(st, 0);
  Enable(win, kPrevious, false);
  Enable(win, kNext, st.paragraphs >= 4);
}

// Moves by whole entries: the selection is rounded down to its entry's name paragraph, shifted by
// 3 and clamped to the last entry. With 9 paragraphs and paragraph 4 selected, base is 3. Forward
// gives 6, the last entry, so Next is turned off; backward gives 0, so Previous is turned off.
void Step(WINDOW win, FindComponentState& st, bool forward) {
  if (st.paragraphs <= 0) return;
  const int p = SelectedParagraph(st);
  const int base = 3 * (std::max(p, 0) / 3);
  const int to = std::clamp(forward ? base + 3 : base - 3, 0, st.paragraphs - 3);
  SelectParagraph(st, to);
  Enable(win, kPrevious, to >= 3);
  Enable(win, kNext, to < st.paragraphs - 3);
}

void SearchFieldChanged(WINDOW win, FindComponentState& st, const EVENT& ev) {
  // Skips the field changes Create makes while showing its prompt, and mere focus changes, so only
  // typing reaches searchText. The list itself is rebuilt only on Enter or Search.
  if (st.filling || ev.v.ctl.ci.edit.focus_change) return;
  char text[FIND_COMPONENT_SEARCH_SIZE] = "";
  if (WINDOW field = xvt_win_get_ctl(win, kSearchField)) xvt_vobj_get_title(field, text, sizeof text);
  std::snprintf(st.searchText, sizeof st.searchText, "%s", text);
}

void Create(WINDOW win, FindComponentState& st) {
  st.list = xvt_win_get_tx(win, kList);
  st.scrollBar = xvt_win_get_ctl(win, kScroll);
  st.searchText[0] = '\0';
  st.selected = -1;
  st.firstLine = 0;
  char prompt[64];
  std::snprintf(prompt, sizeof prompt, "(showing all %d components)", CatalogCount());
  // filling stays set while the prompt goes into the field, so the change event it raises does not
  // copy the prompt into searchText. The first list therefore shows every component.
  st.filling = true;
  if (WINDOW field = xvt_win_get_ctl(win, kSearchField)) xvt_vobj_set_title(field, prompt);
  st.filling = false;
  if (!st.paletteFlag) Enable(win, kShowButton, false);
  Refresh(win, st);
}

void FindComponentService(WINDOW win) { FindComponent(win); }

}  // namespace

// Slides the pattern along the text, comparing ASCII letters upper-cased. An empty pattern matches
// at position 0. Text "Gate" with pattern "aT" fails at 0 and matches at 1. A pattern longer than
// the text is rejected before the loop.
bool ContainsIgnoringCase(const char* text, const char* pattern) {
  if (!text || !pattern) return false;
  const size_t tn = std::strlen(text);
  const size_t pn = std::strlen(pattern);
  if (tn >= kMaxFindText - 1) {
    xvt_dm_post_message("Find String In 1 String max %d string was %d", kMaxFindText, static_cast<int>(tn));
    return false;
  }
  if (pn >= kMaxFindText - 1) {
    xvt_dm_post_message("Find String In 2 String max %d string was %d", kMaxFindText, static_cast<int>(pn));
    return false;
  }
  if (pn > tn) return false;
  for (size_t at = 0; at + pn <= tn; ++at) {
    size_t k = 0;
    while (k < pn && UpperAscii(text[at + k]) == UpperAscii(pattern[k])) ++k;
    if (k == pn) return true;
  }
  return false;
}

// An empty or null search accepts every valid row; otherwise the name is tried before the
// description. Rows outside the catalog never match.
bool ComponentMatches(int row, const char* search) {
  if (row < 0 || row >= CATALOG_ROWS) return false;
  if (!search || !search[0]) return true;
  return ContainsIgnoringCase(ComponentCatalog[row].name, search) ||
         ContainsIgnoringCase(ComponentDescription(row), search);
}

void FillComponentList(FindComponentState* st) {
  if (!st) return;
  st->paragraphs = 0;
  if (st->list) {
    xvt_tx_suspend(st->list);
    xvt_tx_clear(st->list);
  }
  for (int row = 0; row < CATALOG_ROWS; ++row) {
    if (!ComponentMatches(row, st->searchText)) continue;
    if (st->list) {
      xvt_tx_add_par(st->list, -1, ComponentCatalog[row].name);
      xvt_tx_add_par(st->list, -1, ComponentDescription(row));
      xvt_tx_add_par(st->list, -1, "");
    }
    st->paragraphs += 3;
  }
  if (st->list) xvt_tx_resume(st->list);
  st->firstLine = 0;
}

void UpdateComponentListScrollbar(WINDOW, FindComponentState* st) {
  if (!st || !st->scrollBar) return;
  // Line height comes from the list's font metrics, or 20 pixels when they give nothing. With a
  // 232-pixel view and 20-pixel lines the page is 11. With 9 paragraphs the range ends at 11, and
  // the thumb proportion is min(11, 11) = 11.
  int lineHeight = 20;
  int viewHeight = 0;
  if (st->list) {
    WINDOW view = xvt_tx_get_win(st->list);
    int leading = 0, ascent = 0, descent = 0;
    if (view) {
      xvt_dwin_get_font_metrics(view, &leading, &ascent, &descent);
      RCT r{};
      xvt_vobj_get_client_rect(view, &r);
      viewHeight = r.bottom - r.top;
    }
    if (leading + ascent + descent > 0) lineHeight = leading + ascent + descent;
  }
  const int page = viewHeight / lineHeight;
  const int end = st->paragraphs + 2;
  xvt_sbar_set_range(st->scrollBar, HVSCROLL, 0, end);
  xvt_sbar_set_proportion(st->scrollBar, HVSCROLL, std::min(page, end));
  xvt_sbar_set_pos(st->scrollBar, HVSCROLL, st->firstLine);
}

// Page steps use the bar's proportion, at least 1. Any other scroll code leaves firstLine
// unchanged. The result is clamped to 0 .. paragraphs - 1, and to 0 when the list is empty.
void ScrollComponentList(WINDOW win, FindComponentState* st, int what, int pos) {
  if (!st) return;
  int page = 1;
  if (st->scrollBar) page = std::max(1, static_cast<int>(xvt_sbar_get_proportion(st->scrollBar, HVSCROLL)));
  int line = st->firstLine;
  switch (what) {
    case SC_LINE_UP: --line; break;
    case SC_LINE_DOWN: ++line; break;
    case SC_PAGE_UP: line -= page; break;
    case SC_PAGE_DOWN: line += page; break;
    case SC_THUMB:
    case SC_THUMBTRACK: line = pos; break;
    default: return;
  }
  st->firstLine = std::clamp(line, 0, std::max(0, st->paragraphs - 1));
  UpdateComponentListScrollbar(win, st);
}

void ShowComponentInPalette(WINDOW, FindComponentState* st) {
  if (!st || st->paragraphs <= 0 || !st->list) return;
  const int p = 3 * (std::max(SelectedParagraph(*st), 0) / 3);
  SelectParagraph(*st, p);
  std::string name = xvt_tx_get_par(st->list, p);
  // Names shorter than 2 characters are taken as no entry. Rows whose category is negative have no
  // palette page.
  if (name.size() < 2) return;
  if (name.size() > kNameLimit) name.resize(kNameLimit);
  int row = -1;
  for (int r = 0; r < CATALOG_ROWS && row < 0; ++r)
    if (name == ComponentCatalog[r].name) row = r;
  if (row < 0 || ComponentCatalog[row].category < 0) return;
  ShowToolPalette(st->owner, ComponentCatalog[row].category);
  Workspace* ws = WorkspaceOfWindow(st->owner);
  const int tool = ComponentCatalog[row].toolId;
  if (!ws || !ws->paletteControl || FindToolIndex(ws, tool) < 0) return;
  // Picture tool + 500 is the button's highlighted form.
  char picture[16];
  std::snprintf(picture, sizeof picture, "#%d", tool + 500);
  toolbar_set_picture(ws->paletteControl, tool, picture);
}

void FindComponent(WINDOW win) {
  FindComponentState st{};
  FindComponentRun(win, &st);
}

void FindComponentRun(WINDOW win, FindComponentState* st) {
  if (!st) return;
  st->owner = win;
  const Workspace* ws = WorkspaceOfWindow(win);
  st->paletteFlag = ws && ws->paletteFlag && ws->paletteControl ? 1 : 0;
  xvt_win_create_res(FIND_COMPONENT_RESOURCE, xvt_app_task_window(), EM_ALL, FindComponentHandler, st);
}

int32_t FindComponentHandler(WINDOW win, EVENT* ev) {
  auto* st = static_cast<FindComponentState*>(xvt_vobj_get_data(win));
  if (!st || !ev) return 0;
  switch (ev->type) {
    case E_CREATE: Create(win, *st); break;
    case E_UPDATE: xvt_dwin_clear(win, COLOR_LTGRAY); break;
    case E_CLOSE: xvt_vobj_destroy(win); break;
    case E_CHAR:
      // Enter (13) runs the search like the Search button; Escape (27) closes the window like
      // Cancel.
      if (ev->v.chr.ch == 13) Refresh(win, *st);
      else if (ev->v.chr.ch == 27) xvt_vobj_destroy(win);
      break;
    case E_CONTROL:
      switch (ev->v.ctl.id) {
        case kCancel: xvt_vobj_destroy(win); break;
        case kScroll: ScrollComponentList(win, st, ev->v.ctl.ci.sbar.what, ev->v.ctl.ci.sbar.pos); break;
        case kSearchField: SearchFieldChanged(win, *st, *ev); break;
        case kSearch: Refresh(win, *st); break;
        case kShowButton: ShowComponentInPalette(win, st); break;
        case kPrevious: Step(win, *st, false); break;
        case kNext: Step(win, *st, true); break;
        default: break;
      }
      break;
    default: break;
  }
  return 0;
}

void InstallFindComponentServices() {
  WorkspaceServices& s = WorkspaceServicesGet();
  if (!s.FindComponent) s.FindComponent = FindComponentService;
}
