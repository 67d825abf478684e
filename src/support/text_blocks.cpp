// Newline-separated text blocks measured and drawn in a window, text-edit
// controls filled from and read into a text, and an immediate redraw.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "support/part_symbols.h"
#include "toolkit/xvt.h"

namespace {

constexpr size_t kMaxLine = 519;       // characters of one block line
constexpr size_t kMaxScrollLine = 600;  // characters of one scrolling line

// Lines of s split at sep; a final separator adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view s, char sep, size_t maxLen) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find(sep, start);
    if (end == std::string_view::npos) end = s.size();
    std::string_view line = s.substr(start, end - start);
    lines.push_back(line.substr(0, maxLen));
    start = end + 1;
  }
  return lines;
}

int TextWidth(WINDOW win, std::string_view line) {
  return xvt_dwin_get_text_width(win, line.data(), static_cast<int>(line.size()));
}

}  // namespace

void MeasureTextLines(WINDOW win, const char* s, int* width, int* lines) {
  auto parts = SplitLines(s ? s : "", '\n', kMaxLine);
  int widest = 0;
  for (auto line : parts) {
    int w = TextWidth(win, line);
    if (w > widest) widest = w;
  }
  int w = widest + 10;
  if (width) *width = w < 20 ? 20 : w;
  if (lines) *lines = parts.empty() ? 1 : static_cast<int>(parts.size());
}

void DrawTextLines(WINDOW win, int x, int y, const char* s, int width, int lines, bool centred,
                   bool fromTop) {
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  int lineHeight = leading + ascent + descent;
  int blockHeight = lines * lineHeight + leading;
  int top = fromTop ? y + 3 : y - blockHeight / 2;
  int baseline = top + leading + ascent;
  for (auto line : SplitLines(s ? s : "", '\n', kMaxLine)) {
    int lx = centred ? x - TextWidth(win, line) / 2 : (fromTop ? x + 5 : x - width / 2 + 4);
    xvt_dwin_draw_text(win, lx, baseline, line.data(), static_cast<int>(line.size()));
    baseline += lineHeight;
  }
}

void DrawLastLinesInRect(WINDOW win, const RCT* r, char* text) {
  if (!r || !text) return;
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  int lineHeight = leading + ascent + descent;
  if (lineHeight < 1) lineHeight = 1;
  int fit = (r->bottom - r->top) / lineHeight;
  auto countLines = [&] { return static_cast<int>(SplitLines(text, '\r', SIZE_MAX).size()); };
  // The caller's text keeps only what is shown, as a scrolling display does.
  while (countLines() > fit) {
    char* cr = std::strchr(text, '\r');
    if (!cr) break;
    std::memmove(text, cr + 1, std::strlen(cr + 1) + 1);
  }
  if (fit < 1 || countLines() > fit) return;
  auto lines = SplitLines(text, '\r', kMaxScrollLine);
  int available = r->right - r->left - 8;
  int x = r->left + 4;
  int y = r->top + 12;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    bool last = i + 1 == lines.size();
    while (!line.empty() && TextWidth(win, line) > available) {
      // The newest characters of the last line stay visible.
      line = last ? line.substr(1) : line.substr(0, line.size() - 1);
    }
    xvt_dwin_draw_text(win, x, y, line.data(), static_cast<int>(line.size()));
    y += lineHeight;
  }
}

void StringToTextEdit(TXEDIT tx, const char* s) {
  if (!tx) return;
  int par = 0;
  for (auto line : SplitLines(s ? s : "", '\n', SIZE_MAX))
    xvt_tx_add_par(tx, par++, std::string(line).c_str());
}

void TextEditToString(TXEDIT tx, char* buf, int size) {
  if (!buf || size < 1) return;
  buf[0] = '\0';
  if (!tx) return;
  size_t len = 0;
  int pars = xvt_tx_get_num_pars(tx);
  for (int p = 0; p < pars; ++p) {
    if (len > 0) {
      // Room is left by the test below: each line keeps 3 bytes spare.
      buf[len++] = '\n';
      buf[len] = '\0';
    }
    std::string line = xvt_tx_get_par(tx, p);
    if (len + line.size() + 3 >= static_cast<size_t>(size)) return;  // cut at a line boundary
    std::memcpy(buf + len, line.data(), line.size());
    len += line.size();
    buf[len] = '\0';
  }
}

void RedrawWindowNow(WINDOW win) {
  if (!win) return;
  EVENT ev;
  ev.type = E_UPDATE;
  ev.v.update.rct = RCT{0, 0, 30000, 30000};
  xvt_win_dispatch_event(win, &ev);
}
