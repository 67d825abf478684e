/*
 * Measures and draws text in a window through the toolkit's text calls: tab-expanded segments,
 * word-wrapped blocks inside a rectangle, text aligned around a point and small-capital text, plus
 * header-token expansion and two rectangle helpers. Each draw and measure pair shares one worker
 * with a draw flag, so both compute the same positions. WrapText lays out each line through
 * TabbedTextWidth and TabbedTextDraw, so wrapped text honours the same tab stops. A length below
 * zero or past the string's end means the whole string.
 */
#include "support/text_draw.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/fonts.h"
#include "support/text_utils.h"

namespace {
// A negative n or one past the terminator yields the whole string's length, so callers can pass -1
// for all of it.
int TextLength(const char* text, int n) {
  const int whole = static_cast<int>(std::strlen(text));
  return (n < 0 || n > whole) ? whole : n;
}

// Walks the segments between tabs; draws them when asked.
int TabbedText(WINDOW win, int x, int y, const char* text, int n, const int* stops, bool draw) {
  n = TextLength(text, n);
  // The default tab pitch is four widths of "W" in the current font; if it measures zero, a tab
  // beyond every stop leaves pos unchanged.
  const int tabWidth = xvt_dwin_get_text_width(win, "WWWW", 4);
  int pos = 0;  // from x
  int stopIndex = 0;
  int start = 0;
  // i runs one past the end, so the segment after the last tab is flushed by the same code as
  // segments that end at a tab.
  for (int i = 0; i <= n; ++i) {
    if (i < n && text[i] != '\t') continue;
    const int len = i - start;
    if (len > 0) {
      if (draw) xvt_dwin_draw_text(win, x + pos, y, text + start, len);
      pos += xvt_dwin_get_text_width(win, text + start, len);
    }
    if (i == n) break;
    // The tab: move to the next stop beyond pos.
    bool found = false;
    if (stops != nullptr) {
      // stops is a rising list of offsets from x, ended by -1. The search resumes at the last stop
      // used, and each tab takes the first stop right of the current position.
      for (int k = stopIndex; stops[k] != -1; ++k) {
        if (stops[k] > pos) {
          pos = stops[k];
          stopIndex = k;
          found = true;
          break;
        }
      }
    }
    // Past the last stop, or with no stops, pos snaps to the next multiple of the pitch from x:
    // with pitch 40 and pos 55, (55/40+1)*40 = 80.
    if (!found && tabWidth > 0) pos = (pos / tabWidth + 1) * tabWidth;
    start = i + 1;
  }
  return pos;
}

// These are the characters after which a line may be broken; the break character stays at the end
// of the earlier line.
bool BreakChar(char c) {
  return c == ' ' || c == '\t' || c == '}' || c == ']' || c == ')' || c == '.' || c == '!' ||
         c == '?' || c == '=';
}
}  // namespace

int TabbedTextWidth(WINDOW win, int x, int y, const char* text, int n, const int* stops) {
  return TabbedText(win, x, y, text, n, stops, false);
}

int TabbedTextDraw(WINDOW win, int x, int y, const char* text, int n, const int* stops) {
  return TabbedText(win, x, y, text, n, stops, true);
}

int WrapText(WINDOW win, RCT* rect, const char* text, int len, const int* stops, bool draw) {
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  int average = 0;
  FontCharWidths(win, &average, nullptr);
  if (average < 1) average = 1;
  const int total = TextLength(text, len);
  const int width = rect->right - rect->left;
  int baseline = rect->top + ascent;
  int widest = rect->left;
  int at = 0;
  // Lines are placed while the next line's descent still fits above rect->bottom and text remains;
  // at is the offset of the first unplaced character.
  while (baseline + descent <= rect->bottom && at < total) {
    const char* line = text + at;
    const int remain = total - at;
    int n = 0;
    while (n < remain && line[n] != '\n') ++n;
    const bool endsAtFeed = n < remain;
    // A line that fits and runs to the end of the text is taken whole. One that is too wide, or
    // ends at a newline, is trimmed to the widest prefix that fits.
    if (TabbedTextWidth(win, rect->left, baseline, line, n, stops) > width || endsAtFeed) {
      while (n > 0 && TabbedTextWidth(win, rect->left, baseline, line, n, stops) > width) --n;
      // When the cut falls inside a line, it moves back to just after the last break character, so
      // words are not split.
      if (n < remain && line[n] != '\n') {
        int b = n;
        while (b > 0 && !BreakChar(line[b - 1])) --b;
        n = b;
      }
      // When no break character is found, the line is cut by average character width: a width of
      // 100 with an average of 7 gives 14 characters, and at least 1 so the loop always advances.
      if (n == 0 && line[0] != '\n') {
        n = width / average;
        if (n > remain) n = remain;
        if (n < 1) n = 1;  // always make progress
      }
    }
    // An empty line, one that starts at a newline, draws nothing but still uses a line's height.
    if (n > 0 && line[0] != '\n') {
      const int right = rect->left + TabbedTextWidth(win, rect->left, baseline, line, n, stops);
      if (draw) TabbedTextDraw(win, rect->left, baseline, line, n, stops);
      if (right > widest) widest = right;
    }
    at += n;
    if (at < total && text[at] == '\n') ++at;
    baseline += ascent + descent + leading;
  }
  if (!draw) {
    // Measuring sets the bottom to the top of the first unused line and the right edge to the
    // widest line, never left of rect->left.
    rect->bottom = baseline - ascent;
    rect->right = widest < rect->left ? rect->left : widest;
  }
  return at < total ? 1 : 0;
}

int WrapTextMeasure(WINDOW win, RCT* rect, const char* text, int len, const int* stops) {
  return WrapText(win, rect, text, len, stops, false);
}

int WrapTextDraw(WINDOW win, RCT* rect, const char* text, int len, const int* stops) {
  return WrapText(win, rect, text, len, stops, true);
}

void CenterRectIn(const RCT* outer, RCT* inner) {
  const int w = inner->right - inner->left, h = inner->bottom - inner->top;
  // The size of inner is kept: for outer 0..100 and inner width 40, left becomes 30 and right 70.
  inner->left = outer->left + ((outer->right - outer->left) - w) / 2;
  inner->top = outer->top + ((outer->bottom - outer->top) - h) / 2;
  inner->right = inner->left + w;
  inner->bottom = inner->top + h;
}

int PointQuadrant(PNT p, const RCT* r) {
  // Right and bottom edges count as outside (0). Points on the centre lines count as upper or
  // left: 1 is upper right, 2 upper left, 3 lower left, 4 lower right.
  if (p.h < r->left || p.h >= r->right || p.v < r->top || p.v >= r->bottom) return 0;
  const int cx = (r->left + r->right) / 2, cy = (r->top + r->bottom) / 2;
  const bool right = p.h > cx, lower = p.v > cy;
  if (!lower) return right ? 1 : 2;
  return right ? 4 : 3;
}

void DrawTextAligned(WINDOW win, int x, int y, const char* text, int len, int align,
                     int vertical, int mode, RCT* bounds) {
  len = TextLength(text, len);
  int leading = 0, ascent = 0, descent = 0;
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  const int width = xvt_dwin_get_text_width(win, text, len);
  int left = x;
  // align 0 centres the text on x, 2 ends it at x, and any other value starts it at x.
  if (align == 0) left = x - width / 2;
  else if (align == 2) left = x - width;
  int baseline = y;
  // A negative vertical puts the descender bottom at y, a positive one the ascender top, and zero
  // the baseline.
  if (vertical < 0) baseline = y - descent;
  else if (vertical > 0) baseline = y + ascent;
  const RCT box{baseline - ascent, left, baseline + descent, left + width};
  // bounds receives the text box in every mode. Mode 0 draws, mode 1 only invalidates that box,
  // and other modes only measure.
  if (bounds != nullptr) *bounds = box;
  if (mode == 0) xvt_dwin_draw_text(win, left, baseline, text, len);
  else if (mode == 1) xvt_dwin_invalidate_rect(win, &box);
}

// Letters after & match in either case. && gives &; &d, &t and &w give time texts; &p gives the
// page; &f, &s, &u and &e give info strings, empty when absent; &l, &c and &r start a new part.
// Parts are separated by NUL bytes, and the part count is returned.
int ExpandHeaderTokens(const char* src, char* out, int size, const HeaderInfo* info) {
  if (size <= 0) return 0;
  int used = 0;
  int parts = 1;
  auto put = [&](const char* s) {
    for (; *s != '\0' && used < size - 1; ++s) out[used++] = *s;
  };
  auto putPart = [&]() {
    if (used < size - 1) {
      // A marker before any output adds no part, so "&lA&rB" yields "A", NUL, "B" and returns 2.
      // Markers in a row after output give empty parts.
      if (used > 0) {
        out[used++] = '\0';
        ++parts;
      }
    }
  };
  for (const char* p = src; *p != '\0' && used < size - 1; ++p) {
    // A lone & at the end of src is copied as is.
    if (*p != '&' || p[1] == '\0') {
      out[used++] = *p;
      continue;
    }
    const char t = static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
    char num[32];
    switch (t) {
      case '&': put("&"); break;
      case 'l': case 'c': case 'r': putPart(); break;
      case 'd': put(TimeText(2)); break;
      case 't': put(TimeText(1)); break;
      case 'w': put(TimeText(0)); break;
      case 'p':
        std::snprintf(num, sizeof num, "%ld", info != nullptr ? info->page : 0L);
        put(num);
        break;
      case 'f': put(info != nullptr && info->file != nullptr ? info->file : ""); break;
      case 's': put(info != nullptr && info->sheet != nullptr ? info->sheet : ""); break;
      case 'u': put(info != nullptr && info->user != nullptr ? info->user : ""); break;
      case 'e': put(info != nullptr && info->extra != nullptr ? info->extra : ""); break;
      // An unknown token is kept verbatim; its letter is dropped when only one byte of room
      // remains.
      default:
        out[used++] = '&';
        if (used < size - 1) out[used++] = p[1];
        break;
    }
    ++p;
  }
  out[used] = '\0';
  return parts;
}

namespace {
// Small capitals: runs of capitals in the window's font, the rest turned to
// capitals in a font at 0.8 of the size.
int StyledText(WINDOW win, int x, int y, const char* text, int len, int style, bool draw) {
  len = TextLength(text, len);
  std::string s(text, static_cast<size_t>(len));
  // With neither bit 64 nor bit 128 the text is drawn unchanged; with bit 64 alone it is turned to
  // capitals.
  if ((style & (64 | 128)) == 0) {
    if (draw) xvt_dwin_draw_text(win, x, y, s.c_str(), len);
    return xvt_dwin_get_text_width(win, s.c_str(), len);
  }
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if ((style & 128) == 0) {
    if (draw) xvt_dwin_draw_text(win, x, y, s.c_str(), len);
    return xvt_dwin_get_text_width(win, s.c_str(), len);
  }
  const XVT_FNTID own = xvt_dwin_get_font(win);
  const XVT_FNTID saved = xvt_font_create();
  xvt_font_copy(saved, own);
  const XVT_FNTID small = xvt_font_create();
  xvt_font_copy(small, own);
  xvt_font_set_size(small, static_cast<int32_t>(xvt_font_get_size(own) * 0.8));
  FontHandle scaler;
  scaler.font = small;
  scaler.kind = 3;
  FontScaleHeight(win, &scaler, 0.8);
  scaler.kind = 0;  // small is destroyed below
  int pos = 0;
  int i = 0;
  while (i < len) {
    // Runs are judged on the original text. Capitals keep the full font, and everything else
    // (lower case, digits, spaces) is drawn in capitals at the small size: "Hello" draws "H" full
    // size and "ELLO" small.
    const bool upper = std::isupper(static_cast<unsigned char>(text[i])) != 0;
    int j = i;
    while (j < len && (std::isupper(static_cast<unsigned char>(text[j])) != 0) == upper) ++j;
    xvt_dwin_set_font(win, upper ? saved : small);
    if (draw) xvt_dwin_draw_text(win, x + pos, y, s.c_str() + i, j - i);
    pos += xvt_dwin_get_text_width(win, s.c_str() + i, j - i);
    i = j;
  }
  // The window is left on the saved copy of its font, so text drawn afterwards uses the original
  // face and size.
  xvt_dwin_set_font(win, saved);
  xvt_font_destroy(small);
  xvt_font_destroy(saved);
  return pos;
}
}  // namespace

void StyledTextDraw(WINDOW win, int x, int y, const char* text, int len, int style) {
  StyledText(win, x, y, text, len, style, true);
}

int StyledTextWidth(WINDOW win, const char* text, int len, int style) {
  return StyledText(win, 0, 0, text, len, style, false);
}
