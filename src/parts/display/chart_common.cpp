/*
 * Helpers shared by chart and recorder parts: pen setup, axis and list fields in dialogs, and
 * per-pen row and column offsets packed into typeArea. Further helpers cover a time grid drawn
 * column by column, a pixmap used as a ring whose origin scrolls, the recorder clock, and saving
 * or printing the picture. They share fields of Part: state[0] is the time of the last column,
 * state[1] the clock, state[3] the ring origin. doubles[0..2] cache the multiplier, the grid step
 * and the next grid time; shorts[0..5] hold the major interval, a minor countdown, label flags,
 * the time unit, columns since the last label and the last label value. ClearRecorder sets these
 * up. AdvanceRecorderClock then says how many columns to scroll and draw before RingBlit shows the
 * result.
 */
#include "parts/display/chart_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "media/jpeg_files.h"
#include "parts/display/display_common.h"
#include "support/dialog_common.h"
#include "support/numeric_helpers.h"
#include "support/print_part.h"
#include "support/settings.h"
#include "support/small_dialogs.h"

namespace chart {

// Starts from the application's default tools, then gives the pen, brush and text the one color
// with a 1-pixel pen.
void PenTools(WINDOW w, COLOR c) {
  DRAW_CTOOLS ct;
  xvt_app_get_default_ctools(&ct);
  ct.pen.width = 1;
  ct.pen.color = c;
  ct.brush.color = c;
  ct.fore_color = c;
  xvt_dwin_set_draw_ctools(w, &ct);
}

// Takes horizontal then vertical coordinates, but PNT is built vertical first.
void Line(WINDOW w, int h0, int v0, int h1, int v1) {
  xvt_dwin_draw_set_pos(w, PNT{v0, h0});
  xvt_dwin_draw_line(w, PNT{v1, h1});
}

void SetFieldNumber(WINDOW dlg, int id, const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  DialogSetText(dlg, id, text);
}

// Lists at most 32 numbers. The selection is an index from first: first 1, last 8 and sel 3 select
// entry 2.
void FillCountList(WINDOW dlg, int id, int first, int last, int sel) {
  char texts[32][12];
  const char* ptrs[32];
  int n = 0;
  for (int k = first; k <= last && n < 32; ++k, ++n) {
    std::snprintf(texts[n], sizeof texts[n], "%d", k);
    ptrs[n] = texts[n];
  }
  display::FillList(dlg, id, ptrs, n, sel - first);
}

void MakeSwatches(WINDOW dlg, int firstId, COLOR* colors, int count) {
  for (int k = 0; k < count; ++k) display::MakeSwatch(dlg, firstId + k, &colors[k]);
}

// Pen k owns 4 bytes at typeArea offset 4k: a 16-bit row then a 16-bit column. Larger values are
// truncated to 16 bits.
void SetOffsets(Part& p, int k, int row, int column) {
  const int16_t v[2] = {static_cast<int16_t>(row), static_cast<int16_t>(column)};
  std::memcpy(p.typeArea + 4 * k, v, sizeof v);
}

void Offsets(const Part& p, int k, int* row, int* column) {
  int16_t v[2];
  std::memcpy(v, p.typeArea + 4 * k, sizeof v);
  *row = v[0];
  *column = v[1];
}

// setting and setting2 are the x and y ranges; choice and choice2 go through PlotHalf to give the
// half sizes.
Axes PartAxes(const Part& p) { return Axes{p.setting, p.setting2, PlotHalf(p.choice), PlotHalf(p.choice2)}; }

void ShowAxes(WINDOW dlg, const AxisFields& f, const Axes& a) {
  SetFieldNumber(dlg, f.xRange, "%g", a.rx);
  SetFieldNumber(dlg, f.yRange, "%g", a.ry);
  FillSizeCombo(xvt_win_get_ctl(dlg, f.xSize), a.halfW);
  FillSizeCombo(xvt_win_get_ctl(dlg, f.ySize), a.halfH);
  DialogSelectField(dlg, f.xRange);
  DialogSelectField(dlg, f.yRange);
}

void ReadAxes(WINDOW dlg, const AxisFields& f, Axes* a) {
  DialogNumberField(dlg, f.xRange, &a->rx);
  DialogNumberField(dlg, f.yRange, &a->ry);
  // The current half size is passed to ReadSizeCombo along with the control.
  a->halfW = ReadSizeCombo(xvt_win_get_ctl(dlg, f.xSize), a->halfW);
  a->halfH = ReadSizeCombo(xvt_win_get_ctl(dlg, f.ySize), a->halfH);
}

void RememberAxes(const char* prefix, const Axes& a) {
  // Prefix "XY" gives keys such as "XY_X_SCALE".
  auto key = [&](const char* name) { return std::string(prefix) + "_" + name; };
  SettingsSetFloat(key("X_SCALE").c_str(), a.rx);
  SettingsSetFloat(key("Y_SCALE").c_str(), a.ry);
  SettingsSetInt(key("X_SIZE").c_str(), a.halfW);
  SettingsSetInt(key("Y_SIZE").c_str(), a.halfH);
}

// text2 holds tab-separated pen names, with an optional leading tab. For "\tA\tB", k = 1 gives
// "B". k = 2 runs off the end and keeps "V3", and an empty field also keeps the default. At most
// 29 characters are copied.
void PenLabel(const Part& p, int k, char out[32]) {
  std::snprintf(out, 32, "V%d", k + 1);
  if (p.text2[0] == '\0') return;
  const char* s = p.text2;
  if (*s == '\t') ++s;
  for (int run = 0; run < k && s; ++run) {
    s = std::strchr(s, '\t');
    if (s) ++s;
  }
  if (!s || *s == '\0' || *s == '\t') return;
  size_t n = 0;
  while (s[n] && s[n] != '\t' && n < 29) ++n;
  std::memcpy(out, s, n);
  out[n] = '\0';
}

// Drops characters from the end until the text fits the width or is empty.
void FitTitle(WINDOW win, const char* name, int width, char* out, int size) {
  std::snprintf(out, static_cast<size_t>(size), "%s", name);
  for (size_t len = std::strlen(out); len > 0 && xvt_dwin_get_text_width(win, out, -1) > width; --len)
    out[len - 1] = '\0';
}

int NextTimeGridLine(Part& p, double t) {
  const double S = p.multiplier;
  // The step is recomputed only when the multiplier differs from the cached one. Each of ten
  // decades whose limit l reaches S sets step to q, or to 5q when l/3 also reaches S. Example with
  // shorts[3] = 0 and S = 50: l = 1000 gives 0.05, then l = 100 gives 0.1, and smaller l change
  // nothing. The step is 0.1 with a major line every 5.
  if (S != p.doubles[0]) {
    p.doubles[2] = 0.0;
    p.shorts[1] = 0;
    double step = 0.5;
    p.shorts[0] = 2;
    double l = 1000.0, q = 0.01;
    if (p.shorts[3] == 1) {
      l = 833.3333333333334;
      q = 0.012;
    } else if (p.shorts[3] == 2) {
      l = 1388.888888888889;
      q = 0.0072;
    }
    for (int k = 0; k < 10; ++k) {
      if (l >= S) {
        step = q;
        p.shorts[0] = 5;
        if (l / 3 >= S) step = 5 * q;
      }
      l /= 10;
      q *= 10;
    }
    p.doubles[1] = step;
    p.doubles[0] = S;
  }
  // No line until t reaches doubles[2]. shorts[1] counts minor lines down, so with shorts[0] = 5
  // the pattern is one major (2) then four minors (1).
  if (p.doubles[2] > t) return 0;
  const bool major = p.shorts[1] <= 0;
  if (major)
    p.shorts[1] = static_cast<int16_t>(p.shorts[0] - 1);
  else
    --p.shorts[1];
  p.doubles[2] += p.doubles[1];
  return major ? 2 : 1;
}

// The label is t truncated to a multiple of the major period. Step 0.1 with 5 per major gives a
// period of 0.5, so t = 1.73 gives 1.5. shorts[3] of 1 or 2 divides the shown value by 60 or 3600.
bool TimeGridLabel(Part& p, double t, char text[32]) {
  const double period = p.doubles[1] * p.shorts[0];
  const double q = period > 0 ? std::trunc(t / period) * period : 0.0;
  // A value equal to the last label stored in shorts[5] is not drawn again.
  if (q == static_cast<double>(p.shorts[5])) return false;
  p.shorts[5] = static_cast<int16_t>(ClampToShort(q));
  const double shown = p.shorts[3] == 1 ? q / 60 : p.shorts[3] == 2 ? q / 3600 : q;
  std::snprintf(text, 32, "%g", shown);
  text[9] = '\0';  // at most 9 characters
  return true;
}

int DrawTimeGrid(Part& p, double t, const TimeGridStyle& s) {
  if (!p.pixmap) return 0;
  const int line = NextTimeGridLine(p, t);
  if (line == 0) return 0;
  const int E = s.column, Y = s.Y;
  const COLOR color = line == 2 ? s.major : s.minor;
  PenTools(p.pixmap, color);
  char text[32];
  int w = -1;
  // Labels need bit 2 of shorts[2]. A label is drawn only when more than its width plus 8 columns
  // have passed since the last one; otherwise w = -1 leaves just the line.
  if (line == 2 && (p.shorts[2] & 2) && TimeGridLabel(p, t, text)) {
    w = xvt_dwin_get_text_width(p.pixmap, text, -1);
    if (p.shorts[4] > w + 8)
      p.shorts[4] = 0;
    else
      w = -1;
  }
  // The label's stub runs 2 pixels past the line, on the side the chart scrolls away from.
  const int end = s.reversed ? E - 2 : E + 2;
  const int textLeft = s.reversed ? end - 1 - w : end + 1;
  auto draw = [&](int shift) {
    PenTools(p.pixmap, color);
    Line(p.pixmap, E + shift, 1, E + shift, 2 * Y);
    if (w < 0) return;
    Line(p.pixmap, E + shift, 2 * Y, E + shift, 2 * Y + 8);
    Line(p.pixmap, E + shift, 2 * Y + 8, end + shift, 2 * Y + 8);
    if (s.defaultText) display::SetDefaultTools(p.pixmap);
    xvt_dwin_draw_text(p.pixmap, textLeft + shift, 2 * Y + 13, text, -1);
  };
  if (!s.ring) {
    draw(0);
  } else {
    // In a ring, RingDraw gets the span of the line and its label so it can wrap them across the
    // seam.
    const int x0 = w < 0 ? E : std::min(E, textLeft), x1 = w < 0 ? E : std::max(E, textLeft + w);
    RingDraw(p, *s.ring, x0, x1, draw);
  }
  return 1;
}

int RingOrigin(const Part& p) { return static_cast<int>(p.state[3]); }

void RingLine(Part& p, const Ring& r, int h0, int v0, int h1, int v1) {
  RingDraw(p, r, std::min(h0, h1), std::max(h0, h1),
           [&](int shift) { Line(p.pixmap, h0 + shift, v0, h1 + shift, v1); });
}

void RingScroll(Part& p, const Ring& r) {
  if (!p.pixmap || r.width < 2) return;
  int origin = RingOrigin(p);
  // Each scroll moves the origin one column. For a width of 100, origin 0 becomes 99 when not
  // reversed and 1 when reversed.
  origin = r.reversed ? (origin + 1) % r.width : (origin + r.width - 1) % r.width;
  p.state[3] = origin;
  // The column that scrolled in shows the edge column again.
  const int edge = r.reversed ? r.width - 1 : 0, next = r.reversed ? r.width - 2 : 1;
  // For width 100, not reversed, at origin 50: to = left+50 and from = left+51 are adjacent, so a
  // 2-column scroll copies from onto to. At origin 99, from wraps to left+0, which takes the image
  // path.
  const int to = r.left + (edge + origin) % r.width, from = r.left + (next + origin) % r.width;
  if (to == from - 1 || to == from + 1) {
    const RCT pair{0, std::min(to, from), r.height, std::min(to, from) + 2};
    xvt_dwin_scroll_rect(p.pixmap, &pair, to - from, 0);
    return;
  }
  // Across the seam (once a turn of the ring).
  XVT_IMAGE column = xvt_image_create(XVT_IMAGE_RGB, 1, r.height, 0);
  if (!column) return;
  const RCT one{0, 0, r.height, 1}, src{0, from, r.height, from + 1}, dest{0, to, r.height, to + 1};
  xvt_image_get_from_pmap(column, p.pixmap, &one, &src);
  xvt_dwin_draw_image(p.pixmap, column, &dest, &one);
  xvt_image_destroy(column);
}

void RingBlit(WINDOW win, const Part& p, const Ring& r, int h, int v) {
  if (!p.pixmap) return;
  // Draws physical columns origin..width-1 first, then 0..origin-1 after them. For width 100 and
  // origin 30, columns 30 to 99 fill the first 70 and columns 0 to 29 the last 30.
  const int origin = RingOrigin(p), split = r.width - origin;
  const RCT src1{0, r.left + origin, r.height, r.left + r.width};
  const RCT dest1{v, h + r.left, v + r.height, h + r.left + split};
  xvt_dwin_draw_pmap(win, p.pixmap, &dest1, &src1);
  if (origin == 0) return;
  const RCT src2{0, r.left, r.height, r.left + origin};
  const RCT dest2{v, h + r.left + split, v + r.height, h + r.left + r.width};
  xvt_dwin_draw_pmap(win, p.pixmap, &dest2, &src2);
}

PIXMAP RingPicture(WINDOW win, const Part& p, const Ring& r, int w, int h) {
  if (!p.pixmap) return nullptr;
  PIXMAP out = xvt_pmap_create(win, XVT_PIXMAP_DEFAULT, w, h, nullptr);
  if (!out) return nullptr;
  const RCT all{0, 0, h, w};
  // Copies the whole pixmap first, so anything outside the ring's columns is kept. The caller
  // destroys the result.
  xvt_dwin_draw_pmap(out, p.pixmap, &all, &all);
  RingBlit(out, p, r, 0, 0);
  return out;
}

// Inversely proportional to the multiplier: a multiplier of 1 gives about 1.639 seconds per
// column.
double ColumnSeconds(const Part& p) { return 0.5 / p.multiplier * 3.278688524590164; }

void ClearRecorder(Part& p, COLOR paper) {
  if (p.pixmap) xvt_dwin_clear(p.pixmap, paper);
  p.state[0] = p.state[1] = p.state[2] = 0.0;
  p.doubles[0] = 0.0;
  // 10000 lets the first label pass the width check and differ from any earlier label.
  p.shorts[4] = 10000;
  p.shorts[5] = 10000;
  p.state[3] = 0.0;  // the ring's origin
}

int AdvanceRecorderClock(Part& p, double dt, int cap) {
  const double column = ColumnSeconds(p);
  double& clock = p.state[1];
  // Rebasing subtracts 100000 from the clock, the last column time and the next grid time
  // together, so their differences hold.
  if (clock > 100000.0) {
    clock -= 100000.0;
    p.state[0] -= 100000.0;
    p.doubles[2] -= 100000.0;
  }
  clock += dt;
  int n = 0;
  while (p.state[0] + column <= clock) {
    // For a column of 1.0, state[0] = 0, clock 10.5 and cap 3: three columns reach 3, then a skip
    // of floor(7.5) = 7 moves state[0] to 10, and 3 is returned.
    if (n == cap) {
      // The rest would scroll out of the picture: skip them in one step.
      const double skip = std::floor((clock - p.state[0]) / column);
      p.state[0] += skip * column;
      p.shorts[4] = static_cast<int16_t>(std::min(32767.0, p.shorts[4] + skip));
      break;
    }
    if (p.shorts[4] < 32767) ++p.shorts[4];
    p.state[0] += column;
    ++n;
  }
  return n;
}

bool PrintPicture(WINDOW pmap) {
  int32_t size = 0;
  PRINT_RCD* rcd = xvt_print_create(&size);
  if (!rcd) return false;
  bool ok = xvt_print_open();
  WINDOW page = ok ? xvt_print_create_win(rcd, "Chart") : NULL_WIN;
  if (page && xvt_print_open_page(rcd)) {
    RCT src, area;
    xvt_vobj_get_client_rect(pmap, &src);
    xvt_vobj_get_client_rect(page, &area);
    const double sw = src.right > 0 ? static_cast<double>(area.right) / src.right : 1.0;
    const double sh = src.bottom > 0 ? static_cast<double>(area.bottom) / src.bottom : 1.0;
    // One scale fits both sides and keeps the aspect. A 400x200 picture on an 800x1000 page has sw
    // 2 and sh 5, so s = 2 and it prints at 800x400.
    const double s = std::min(sw, sh);
    const RCT dest{0, 0, static_cast<int>(src.bottom * s), static_cast<int>(src.right * s)};
    while (xvt_print_get_next_band()) xvt_dwin_draw_pmap(page, pmap, &dest, &src);
    xvt_print_close_page(rcd);
  } else {
    ok = false;
  }
  if (page) xvt_vobj_destroy(page);
  xvt_print_close();
  xvt_print_destroy(rcd);
  // A print the user called off (keeping a file that is there) says nothing.
  return page ? PrintSaysWhere("chart") && ok : false;
}

void SaveOrPrintPicture(WINDOW win, int i, bool print, const Ring* ring) {
  Part* p = display::PartOf(win, i);
  if (!p || !p->pixmap) return;
  PIXMAP picture = p->pixmap;
  if (ring) {
    RCT size;
    xvt_vobj_get_client_rect(p->pixmap, &size);
    picture = RingPicture(win, *p, *ring, size.right, size.bottom);
    if (!picture) return;
  }
  if (!print) {
    // The dialog saves the part's pixmap: lend it the unrolled picture.
    const PIXMAP own = p->pixmap;
    p->pixmap = picture;
    SaveImageDialog(win, i);
    // The part is looked up again after the dialog instead of reusing p, and gets its own pixmap
    // back only if it is still found.
    if (Part* q = display::PartOf(win, i)) q->pixmap = own;
  } else if (!PrintPicture(picture)) {
    xvt_dm_post_error("The picture could not be printed.");
  }
  // Only the unrolled copy made here is destroyed; the part's own pixmap stays.
  if (ring) xvt_pmap_destroy(picture);
}

}  // namespace chart
