// Drawing into windows, pixmaps and print pages; fonts; pixmaps and images.
//
// A window keeps its picture in a back buffer. Copy-mode drawing goes there;
// exclusive-or drawing on a window goes to an overlay that is combined with
// the back buffer for display, so ghosts drawn twice vanish and never reach
// the picture. Copying a picture onto a window (a pixmap, an image, a clear)
// replaces the overlay under it, as it would on screen.
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVarLengthArray>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <string>
#include <unordered_set>

#include "toolkit/win_core.h"
#include "toolkit/xvt_test.h"

namespace {

// Limits for new images and pixmaps: each side at most 32767 and the area at most 64 Mi pixels, so
// 8192 x 8192 passes and 8193 x 8192 does not.
constexpr int32_t kMaxSide = 32767;
constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

// Allocated once and never deleted, so the registry stays valid during static destruction.
std::unordered_set<XvtFont*>& Fonts() {
  static auto* set = new std::unordered_set<XvtFont*>();
  return *set;
}
std::unordered_set<XvtImage*>& Images() {
  static auto* set = new std::unordered_set<XvtImage*>();
  return *set;
}

// A handle counts only while it is registered: a destroyed or foreign pointer yields null.
XvtImage* Img(XVT_IMAGE image) {
  return image && Images().count(image) ? image : nullptr;
}

// The area is multiplied in 64 bits.
bool SizeOk(int32_t w, int32_t h) {
  return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide &&
         static_cast<int64_t>(w) * h <= kMaxPixels;
}

// Only windows have a canvas; pixmaps and print pages draw straight into their back buffer and
// never use the overlay.
bool IsWindowSurface(const XvtWindow* w) { return w->canvas != nullptr; }

// A negative len means up to the terminating NUL. Bytes that are not valid UTF-8 are read as
// Latin-1 instead, so a lone byte 0xE9 becomes "é" rather than a replacement mark.
QString ToQ(const char* s, int len) {
  if (!s) return {};
  const int n = len < 0 ? static_cast<int>(std::strlen(s)) : len;
  const QByteArray bytes(s, n);
  QString u = QString::fromUtf8(bytes);
  if (u.contains(QChar::ReplacementCharacter)) return QString::fromLatin1(bytes);
  return u;
}

// Edges given in either order are sorted, and the width is right - left: left 10, right 4 gives x
// 4 and width 6.
QRect Rect(const RCT* r) {
  const int l = std::min(r->left, r->right);
  const int t = std::min(r->top, r->bottom);
  const int rr = std::max(r->left, r->right);
  const int b = std::max(r->top, r->bottom);
  return QRect(l, t, rr - l, b - t);
}

// Each non-copy drawing mode maps to a raster operation; copy and any unlisted mode draw normally.
QPainter::CompositionMode ModeOf(DRAW_MODE m) {
  switch (m) {
    case M_XOR: return QPainter::RasterOp_NotSourceXorDestination;
    case M_OR: return QPainter::RasterOp_SourceOrDestination;
    case M_CLEAR: return QPainter::RasterOp_NotSourceAndDestination;
    case M_NOT_COPY: return QPainter::RasterOp_NotSource;
    case M_NOT_OR: return QPainter::RasterOp_NotSourceOrDestination;
    case M_NOT_XOR: return QPainter::RasterOp_SourceXorDestination;
    case M_NOT_CLEAR: return QPainter::RasterOp_SourceAndDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

bool Visible(PAT_STYLE p) { return p != PAT_HOLLOW && p != PAT_NONE; }

// Solid and any unlisted pattern fill solidly.
Qt::BrushStyle BrushStyle(PAT_STYLE p) {
  switch (p) {
    case PAT_HORZ: return Qt::HorPattern;
    case PAT_VERT: return Qt::VerPattern;
    case PAT_FDIAG: return Qt::FDiagPattern;
    case PAT_BDIAG: return Qt::BDiagPattern;
    case PAT_CROSS: return Qt::CrossPattern;
    case PAT_DIAGCROSS: return Qt::DiagCrossPattern;
    case PAT_HOLLOW:
    case PAT_NONE: return Qt::NoBrush;
    default: return Qt::SolidPattern;
  }
}

QPen PenOf(const DRAW_CTOOLS& t) {
  // An invisible pen pattern gives no pen, so shapes draw only their brush.
  if (!Visible(t.pen.pat)) return QPen(Qt::NoPen);
  QPen p(QColor::fromRgb(XvtQRgb(t.pen.color)));
  // Widths 0 and 1 become Qt's cosmetic pen, one pixel wide whatever the transform; flat caps and
  // mitre joins keep ends and corners on the given points.
  p.setWidth(t.pen.width <= 1 ? 0 : t.pen.width);
  p.setCapStyle(Qt::FlatCap);
  p.setJoinStyle(Qt::MiterJoin);
  if (t.pen.style == P_DOT || t.pen.pat == PAT_RUBBER) p.setStyle(Qt::DotLine);
  else if (t.pen.style == P_DASH) p.setStyle(Qt::DashLine);
  return p;
}

QBrush BrushOf(const DRAW_CTOOLS& t) {
  return QBrush(QColor::fromRgb(XvtQRgb(t.brush.color)), BrushStyle(t.brush.pat));
}

// On a device (a print page) the size is set in points so it scales with the device's resolution.
// The cached metrics are dropped and both painters marked stale so the next Begin applies the new
// font.
void RebuildFont(XvtWindow* w) {
  w->qfont = XvtQFont(w->font);
  w->fontBuilt = true;
  if (w->back.device) w->qfont.setPointSize(std::max(1, w->font.size));
  w->metrics.reset();
  w->back.stateDirty = w->overlay.stateDirty = true;
}

// Built on first use and kept until the font changes; on a device the metrics follow that device's
// resolution.
const QFontMetrics& Metrics(XvtWindow* w) {
  if (!w->metrics) {
    if (!w->fontBuilt) RebuildFont(w);
    w->metrics = w->back.device ? std::make_unique<QFontMetrics>(w->qfont, w->back.device)
                                : std::make_unique<QFontMetrics>(w->qfont);
  }
  return *w->metrics;
}

// The painter of a surface, opened once and kept while drawing goes on.
QPainter* Begin(XvtWindow* w, XvtSurface* s) {
  if (!s->painter) {
    QPaintDevice* dev = s->device;
    if (!dev) {
      if (s->image.isNull()) return nullptr;
      dev = &s->image;
    }
    s->painter = std::make_unique<QPainter>();
    if (!s->painter->begin(dev)) {
      s->painter.reset();
      return nullptr;
    }
    s->stateDirty = true;
  }
  QPainter* p = s->painter.get();
  // Font, antialiasing and clip are reapplied only after something marked the surface stale.
  if (s->stateDirty) {
    s->stateDirty = false;
    if (!w->fontBuilt) RebuildFont(w);
    p->setFont(w->qfont);
    p->setRenderHint(QPainter::Antialiasing, false);
    const bool update = w->inUpdate && IsWindowSurface(w);
    if (w->hasClip || update) {
      // With no clip of its own, a window inside an update is limited to the update rectangle
      // alone: the huge rectangle stands in for no limit.
      QRect c = w->hasClip ? Rect(&w->clip) : QRect(0, 0, 1 << 20, 1 << 20);
      if (update) c = c.intersected(Rect(&w->updateRect));
      p->setClipRect(c);
    } else {
      p->setClipping(false);
    }
  }
  return p;
}

// Where a drawing call of the window's current tools goes.
QPainter* Target(XvtWindow* w, bool useMode = true) {
  const bool xorLike = useMode && w->tools.mode != M_COPY;
  XvtSurface* s = &w->back;
  if (xorLike && IsWindowSurface(w)) {
    s = &w->overlay;
    w->overlayUsed = true;
  }
  QPainter* p = Begin(w, s);
  if (p) p->setCompositionMode(useMode ? ModeOf(w->tools.mode) : QPainter::CompositionMode_Source);
  return p;
}

// Inside an update pass no repaint is asked for here.
void Touched(XvtWindow* w) {
  if (w->canvas && !w->inUpdate) w->canvas->update();
}

// A picture copied onto a window replaces any ghost under it.
void ClearOverlay(XvtWindow* w, const QRect& r) {
  if (!IsWindowSurface(w) || !w->overlayUsed) return;
  QPainter* p = Begin(w, &w->overlay);
  if (!p) return;
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillRect(r, QColor(0, 0, 0, 0));
}

// The outline is drawn as filled bands inward from the edges and the brush fills only what lies
// inside them. Example: a 10 x 6 box with pen width 2 gets rows 0-1 and 4-5, columns 0-1 and 8-9
// over rows 2-3, and a 6 x 2 fill at (2, 2). No pixel is covered twice, so exclusive-or drawing
// does not cancel at the corners.
void FillRectOutline(QPainter* p, const QRect& r, const DRAW_CTOOLS& t) {
  const bool pen = Visible(t.pen.pat);
  const bool brush = Visible(t.brush.pat);
  const int pw = pen ? std::max<int>(1, t.pen.width) : 0;
  if (brush) {
    const QRect in = r.adjusted(pw, pw, -pw, -pw);
    if (in.width() > 0 && in.height() > 0) p->fillRect(in, BrushOf(t));
  }
  if (!pen || r.width() <= 0 || r.height() <= 0) return;
  const QColor c = QColor::fromRgb(XvtQRgb(t.pen.color));
  const int tw = std::min(pw, r.height());
  const int lw = std::min(pw, r.width());
  p->fillRect(QRect(r.left(), r.top(), r.width(), tw), c);
  // A box no taller than the pen gets only the top band.
  if (r.height() > tw) p->fillRect(QRect(r.left(), r.bottom() + 1 - tw, r.width(), tw), c);
  const int midTop = r.top() + tw;
  const int midH = r.height() - 2 * tw;
  if (midH > 0) {
    p->fillRect(QRect(r.left(), midTop, lw, midH), c);
    if (r.width() > lw) p->fillRect(QRect(r.right() + 1 - lw, midTop, lw, midH), c);
  }
}

// Shapes bounded by a rectangle cover right - left pixels: the outline runs
// along the last pixel inside.
QRect ShapeRect(const RCT* r) {
  QRect q = Rect(r);
  return QRect(q.left(), q.top(), std::max(0, q.width() - 1), std::max(0, q.height() - 1));
}

// A shape in a box of one pixel leaves Qt an empty rectangle, which draws
// nothing; the pixel is covered instead, in the pen colour (the brush
// without a pen).
bool DrawPixelShape(QPainter* g, const RCT* r, const DRAW_CTOOLS& t) {
  const QRect box = Rect(r);
  if (box.width() > 1 || box.height() > 1) return false;
  if (box.isEmpty()) return true;
  if (Visible(t.pen.pat)) g->fillRect(box, QColor::fromRgb(XvtQRgb(t.pen.color)));
  else if (Visible(t.brush.pat)) g->fillRect(box, BrushOf(t));
  return true;
}

// Qt angles are sixteenths of a degree, counter-clockwise from three o'clock, with y flipped.
// Example: in a 100 x 100 box at the origin the point (50, 0) lies at 90 degrees, 1440.
int AngleOf(const QRect& box, PNT p) {
  const double cx = box.left() + box.width() / 2.0;
  const double cy = box.top() + box.height() / 2.0;
  const double a = std::atan2(-(p.v - cy), p.h - cx) * 180.0 / M_PI;
  return static_cast<int>(std::lround(a * 16.0));
}

// The span is always positive, running counter-clockwise from start to stop; equal points give a
// full circle of 5760.
void ArcSpan(const QRect& box, PNT start, PNT stop, int* a0, int* span) {
  *a0 = AngleOf(box, start);
  int a1 = AngleOf(box, stop);
  int s = a1 - *a0;
  while (s <= 0) s += 360 * 16;
  *span = s;
}

}  // namespace

// ---------------------------------------------------------------------------

void XvtEndPainting(XvtWindow* w) {
  if (!w) return;
  w->back.painter.reset();
  w->overlay.painter.reset();
  w->back.stateDirty = w->overlay.stateDirty = true;
}

// The overlay's colour bits are exclusive-ored into a copy of the back buffer and every pixel made
// opaque, so empty overlay pixels leave the picture as it is. The overlay is skipped when the two
// sizes differ.
QImage XvtComposeWindow(XvtWindow* w) {
  XvtEndPainting(w);
  QImage out = w->back.image.copy();
  if (w->overlayUsed && out.size() == w->overlay.image.size()) {
    for (int y = 0; y < out.height(); ++y) {
      auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
      const auto* o = reinterpret_cast<const QRgb*>(w->overlay.image.constScanLine(y));
      for (int x = 0; x < out.width(); ++x) d[x] = 0xFF000000u | ((d[x] ^ o[x]) & 0x00FFFFFFu);
    }
  }
  return out;
}

// Common family names, in any case, map to the DejaVu faces; an empty name gets DejaVu Sans and
// any other name is passed on as given.
QString XvtMapFamily(const std::string& family) {
  std::string f;
  for (char c : family) f.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  static const struct {
    const char* name;
    const char* mapped;
  } kTable[] = {
      {"helvetica", "DejaVu Sans"},   {"system", "DejaVu Sans"},
      {"arial", "DejaVu Sans"},       {"ms sans serif", "DejaVu Sans"},
      {"tahoma", "DejaVu Sans"},      {"verdana", "DejaVu Sans"},
      {"swiss", "DejaVu Sans"},       {"sans", "DejaVu Sans"},
      {"times", "DejaVu Serif"},      {"times new roman", "DejaVu Serif"},
      {"tms rmn", "DejaVu Serif"},    {"roman", "DejaVu Serif"},
      {"serif", "DejaVu Serif"},      {"ms serif", "DejaVu Serif"},
      {"fixed", "DejaVu Sans Mono"},  {"courier", "DejaVu Sans Mono"},
      {"courier new", "DejaVu Sans Mono"}, {"modern", "DejaVu Sans Mono"},
      {"terminal", "DejaVu Sans Mono"}, {"lucida console", "DejaVu Sans Mono"},
      {"mono", "DejaVu Sans Mono"},
  };
  for (const auto& e : kTable) {
    if (f == e.name) return QString::fromLatin1(e.mapped);
  }
  if (f.empty()) return QStringLiteral("DejaVu Sans");
  return QString::fromUtf8(family.c_str());
}

QFont XvtQFont(const XvtFont& f) {
  QFont q(XvtMapFamily(f.family));
  // Points at 96 pixels per inch, whatever the screen says, so that text
  // widths are the same on every machine.
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(std::max(1, f.size) * 96.0 / 72.0))));
  q.setBold((f.style & XVT_FS_BOLD) != 0);
  q.setItalic((f.style & XVT_FS_ITALIC) != 0);
  q.setUnderline((f.style & XVT_FS_UNDERLINE) != 0);
  q.setStrikeOut((f.style & XVT_FS_STRIKEOUT) != 0);
  // Antialiasing is off and hinting full, matching the painters' settings in Begin.
  q.setStyleStrategy(QFont::NoAntialias);
  q.setHintingPreference(QFont::PreferFullHinting);
  return q;
}

// ---------------------------------------------------------------------------
// Tools

DRAW_CTOOLS* xvt_app_get_default_ctools(DRAW_CTOOLS* ct) {
  // Value-initialised tools; a null argument is simply returned.
  if (ct) *ct = DRAW_CTOOLS{};
  return ct;
}

void xvt_dwin_set_draw_ctools(WINDOW win, const DRAW_CTOOLS* ct) {
  if (XvtWindow* w = XvtWin(win); w && ct) w->tools = *ct;
}

DRAW_CTOOLS* xvt_dwin_get_draw_ctools(WINDOW win, DRAW_CTOOLS* ct) {
  if (!ct) return nullptr;
  XvtWindow* w = XvtWin(win);
  *ct = w ? w->tools : DRAW_CTOOLS{};
  return ct;
}

void xvt_dwin_set_cpen(WINDOW win, const CPEN* pen) {
  if (XvtWindow* w = XvtWin(win); w && pen) w->tools.pen = *pen;
}
void xvt_dwin_set_cbrush(WINDOW win, const CBRUSH* brush) {
  if (XvtWindow* w = XvtWin(win); w && brush) w->tools.brush = *brush;
}
void xvt_dwin_set_fore_color(WINDOW win, COLOR color) {
  if (XvtWindow* w = XvtWin(win)) w->tools.fore_color = color;
}
void xvt_dwin_set_back_color(WINDOW win, COLOR color) {
  if (XvtWindow* w = XvtWin(win)) w->tools.back_color = color;
}

// ---------------------------------------------------------------------------
// Primitives

void xvt_dwin_draw_set_pos(WINDOW win, PNT p) {
  if (XvtWindow* w = XvtWin(win)) w->pos = p;
}

PNT xvt_dwin_get_pos(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  return w ? w->pos : PNT{};
}

void xvt_dwin_draw_line(WINDOW win, PNT p) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  const PNT from = w->pos;
  // The position moves even when nothing is drawn, so the next line starts here.
  w->pos = p;
  if (!Visible(w->tools.pen.pat)) return;
  QPainter* g = Target(w);
  if (!g) return;
  g->setPen(PenOf(w->tools));
  g->drawLine(from.h, from.v, p.h, p.v);
  Touched(w);
}

void xvt_dwin_draw_polyline(WINDOW win, const PNT* pnts, int count) {
  XvtWindow* w = XvtWin(win);
  // Fewer than two points or an invisible pen draws nothing and leaves the position where it was.
  if (!w || !pnts || count < 2 || !Visible(w->tools.pen.pat)) return;
  QPainter* g = Target(w);
  if (!g) return;
  QVarLengthArray<QPoint, 64> pts(count);
  for (int i = 0; i < count; ++i) pts[i] = QPoint(pnts[i].h, pnts[i].v);
  g->setPen(PenOf(w->tools));
  g->drawPolyline(pts.data(), count);
  w->pos = pnts[count - 1];
  Touched(w);
}

void xvt_dwin_draw_polygon(WINDOW win, const PNT* pnts, int count) {
  XvtWindow* w = XvtWin(win);
  // The pen is not checked, so a polygon with an invisible pen still fills with its brush; the
  // position never moves.
  if (!w || !pnts || count < 2) return;
  QPainter* g = Target(w);
  if (!g) return;
  QVarLengthArray<QPoint, 64> pts(count);
  for (int i = 0; i < count; ++i) pts[i] = QPoint(pnts[i].h, pnts[i].v);
  g->setPen(PenOf(w->tools));
  g->setBrush(BrushOf(w->tools));
  g->drawPolygon(pts.data(), count);
  Touched(w);
}

void xvt_dwin_draw_rect(WINDOW win, const RCT* rct) {
  XvtWindow* w = XvtWin(win);
  if (!w || !rct) return;
  QPainter* g = Target(w);
  if (!g) return;
  FillRectOutline(g, Rect(rct), w->tools);
  Touched(w);
}

void xvt_dwin_draw_roundrect(WINDOW win, const RCT* rct, int oval_width, int oval_height) {
  XvtWindow* w = XvtWin(win);
  if (!w || !rct) return;
  QPainter* g = Target(w);
  if (!g) return;
  if (DrawPixelShape(g, rct, w->tools)) {
    Touched(w);
    return;
  }
  g->setPen(PenOf(w->tools));
  g->setBrush(BrushOf(w->tools));
  // The oval's width and height are halved into corner radii.
  g->drawRoundedRect(ShapeRect(rct), oval_width / 2.0, oval_height / 2.0, Qt::AbsoluteSize);
  Touched(w);
}

void xvt_dwin_draw_oval(WINDOW win, const RCT* rct) {
  XvtWindow* w = XvtWin(win);
  if (!w || !rct) return;
  QPainter* g = Target(w);
  if (!g) return;
  if (DrawPixelShape(g, rct, w->tools)) {
    Touched(w);
    return;
  }
  g->setPen(PenOf(w->tools));
  g->setBrush(BrushOf(w->tools));
  g->drawEllipse(ShapeRect(rct));
  Touched(w);
}

void xvt_dwin_draw_arc(WINDOW win, const RCT* rct, PNT start, PNT stop) {
  XvtWindow* w = XvtWin(win);
  // An arc without a visible pen draws nothing, whereas a pie may still fill with its brush.
  if (!w || !rct || !Visible(w->tools.pen.pat)) return;
  QPainter* g = Target(w);
  if (!g) return;
  if (DrawPixelShape(g, rct, w->tools)) {
    Touched(w);
    return;
  }
  const QRect box = ShapeRect(rct);
  int a0 = 0, span = 0;
  ArcSpan(box, start, stop, &a0, &span);
  g->setPen(PenOf(w->tools));
  g->drawArc(box, a0, span);
  Touched(w);
}

void xvt_dwin_draw_pie(WINDOW win, const RCT* rct, PNT start, PNT stop) {
  XvtWindow* w = XvtWin(win);
  if (!w || !rct) return;
  QPainter* g = Target(w);
  if (!g) return;
  if (DrawPixelShape(g, rct, w->tools)) {
    Touched(w);
    return;
  }
  const QRect box = ShapeRect(rct);
  int a0 = 0, span = 0;
  ArcSpan(box, start, stop, &a0, &span);
  g->setPen(PenOf(w->tools));
  g->setBrush(BrushOf(w->tools));
  g->drawPie(box, a0, span);
  Touched(w);
}

void xvt_dwin_draw_text(WINDOW win, int x, int y, const char* s, int len) {
  XvtWindow* w = XvtWin(win);
  if (!w || !s || len == 0) return;
  QPainter* g = Target(w);
  if (!g) return;
  const QString text = ToQ(s, len);
  // y is the baseline: the background box starts ascent pixels above it, is as tall as ascent plus
  // descent and as wide as the text's advance.
  if (w->tools.opaque_text) {
    const QFontMetrics& m = Metrics(w);
    g->fillRect(QRect(x, y - m.ascent(), m.horizontalAdvance(text), m.ascent() + m.descent()),
                QColor::fromRgb(XvtQRgb(w->tools.back_color)));
  }
  g->setPen(QColor::fromRgb(XvtQRgb(w->tools.fore_color)));
  g->drawText(QPoint(x, y), text);
  Touched(w);
}

void xvt_dwin_clear(WINDOW win, COLOR color) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  // A clear writes the colour outright whatever the drawing mode.
  QPainter* g = Target(w, false);
  if (!g) return;
  // The client area, at least 1 x 1; on a device the device's full size is cleared instead.
  const QRect all(0, 0, std::max(w->clientW, 1), std::max(w->clientH, 1));
  QRect area = all;
  if (w->back.device) area = QRect(0, 0, w->back.device->width(), w->back.device->height());
  g->fillRect(area, QColor::fromRgb(XvtQRgb(color)));
  ClearOverlay(w, area);
  Touched(w);
}

void xvt_dwin_set_clip(WINDOW win, const RCT* rct) {
  XvtWindow* w = XvtWin(win);
  if (!w) return;
  // A null rectangle removes the clip; both surfaces pick up the change at their next Begin.
  w->hasClip = rct != nullptr;
  if (rct) w->clip = *rct;
  w->back.stateDirty = w->overlay.stateDirty = true;
}

void xvt_dwin_invalidate_rect(WINDOW win, const RCT* rct) {
  XvtWindow* w = XvtWin(win);
  if (!w || !w->canvas) return;
  // Null means the whole client area; an empty or inverted rectangle is ignored.
  RCT r = rct ? *rct : RCT{0, 0, w->clientH, w->clientW};
  if (r.right <= r.left || r.bottom <= r.top) return;
  // Requests pile up into one bounding rectangle: (0,0,10,10) and then (5,5,30,20) leave top 0,
  // left 0, bottom 30, right 20.
  if (w->dirty) {
    w->dirtyRect.left = std::min(w->dirtyRect.left, r.left);
    w->dirtyRect.top = std::min(w->dirtyRect.top, r.top);
    w->dirtyRect.right = std::max(w->dirtyRect.right, r.right);
    w->dirtyRect.bottom = std::max(w->dirtyRect.bottom, r.bottom);
  } else {
    w->dirty = true;
    w->dirtyRect = r;
  }
  if (!w->updatePosted && QCoreApplication::instance()) {
    w->updatePosted = true;
    // One zero-delay timer serves every request until it fires. The serial check skips a window
    // destroyed, or its slot reused, in the meantime.
    QTimer::singleShot(0, qApp, [w, serial = w->serial] {
      if (!XvtWinSame(w, serial)) return;
      w->updatePosted = false;
      XvtWinDoUpdate(w);
    });
  }
}

void xvt_dwin_update(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  if (w) XvtWinDoUpdate(w);
}

void xvt_dwin_scroll_rect(WINDOW win, const RCT* rct, int dh, int dv) {
  XvtWindow* w = XvtWin(win);
  if (!w || (dh == 0 && dv == 0)) return;
  const RCT client{0, 0, w->clientH, w->clientW};
  const QRect area = Rect(rct ? rct : &client);
  XvtEndPainting(w);
  // The area is copied first and drawn back shifted, clipped to the area, so pixels moved out of
  // it are lost.
  auto shift = [&](QImage& img) {
    if (img.isNull()) return;
    const QImage src = img.copy(area);
    QPainter p(&img);
    p.setClipRect(area);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft() + QPoint(dh, dv), src);
  };
  shift(w->back.image);
  if (w->overlayUsed) shift(w->overlay.image);
  // The strips that scrolled in need painting.
  if (dh != 0) {
    // Example: dh = 5 repaints the five columns at the area's left edge, dh = -5 the five at its
    // right edge.
    RCT s{area.top(), dh > 0 ? area.left() : area.left() + area.width() + dh,
          area.top() + area.height(), dh > 0 ? area.left() + dh : area.left() + area.width()};
    xvt_dwin_invalidate_rect(w, &s);
  }
  if (dv != 0) {
    RCT s{dv > 0 ? area.top() : area.top() + area.height() + dv, area.left(),
          dv > 0 ? area.top() + dv : area.top() + area.height(), area.left() + area.width()};
    xvt_dwin_invalidate_rect(w, &s);
  }
  Touched(w);
}

void xvt_dwin_draw_pmap(WINDOW win, PIXMAP pmap, const RCT* dest, const RCT* source) {
  XvtWindow* w = XvtWin(win);
  XvtWindow* pm = XvtWin(pmap);
  // A pixmap cannot be drawn onto itself.
  if (!w || !pm || !dest || !source || pm == w) return;
  // The pixmap's painter is ended so its image holds everything drawn so far; only its back buffer
  // is copied.
  XvtEndPainting(pm);
  if (pm->back.image.isNull()) return;
  QPainter* g = Target(w, false);
  if (!g) return;
  const QRect d = Rect(dest);
  // When dest and source differ in size the picture is scaled to fit dest.
  g->drawImage(d, pm->back.image, Rect(source));
  ClearOverlay(w, d);
  Touched(w);
}

void xvt_dwin_draw_image(WINDOW win, XVT_IMAGE image, const RCT* dest, const RCT* source) {
  XvtWindow* w = XvtWin(win);
  XvtImage* im = Img(image);
  if (!w || !im || !dest || !source) return;
  QPainter* g = Target(w, false);
  if (!g) return;
  const QRect d = Rect(dest);
  g->drawImage(d, im->image, Rect(source));
  ClearOverlay(w, d);
  Touched(w);
}

// ---------------------------------------------------------------------------
// Fonts of drawables

void xvt_dwin_set_font(WINDOW win, XVT_FNTID font) {
  XvtWindow* w = XvtWin(win);
  // The window's own font passed back in is ignored.
  if (!w || !xvt_font_is_valid(font) || font == &w->font) return;
  w->font.family = font->family;
  w->font.size = font->size;
  w->font.style = font->style;
  w->font.native = font->native;
  w->font.mapped = true;
  RebuildFont(w);
}

// The pointer is the window's own font and lives as long as the window; xvt_font_destroy leaves it
// alone because it is not in the registry.
XVT_FNTID xvt_dwin_get_font(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  if (!w) return nullptr;
  w->font.windowOwned = true;
  w->font.mapped = true;
  return &w->font;
}

void xvt_dwin_set_font_family(WINDOW win, const char* family) {
  XvtWindow* w = XvtWin(win);
  if (!w || !family || w->font.family == family) return;
  w->font.family = family;
  RebuildFont(w);
}

void xvt_dwin_set_font_size(WINDOW win, int32_t size) {
  XvtWindow* w = XvtWin(win);
  // Sizes of zero or less, and an unchanged size, leave the font as it is.
  if (!w || size <= 0 || w->font.size == size) return;
  w->font.size = size;
  RebuildFont(w);
}

void xvt_dwin_set_font_style(WINDOW win, uint32_t style) {
  XvtWindow* w = XvtWin(win);
  if (!w || w->font.style == style) return;
  w->font.style = style;
  RebuildFont(w);
}

int xvt_dwin_get_text_width(WINDOW win, const char* s, int len) {
  XvtWindow* w = XvtWin(win);
  if (!w || !s || len == 0) return 0;
  return Metrics(w).horizontalAdvance(ToQ(s, len));
}

void xvt_dwin_get_font_metrics(WINDOW win, int* leading, int* ascent, int* descent) {
  XvtWindow* w = XvtWin(win);
  int l = 0, a = 0, d = 0;
  if (w) {
    const QFontMetrics& m = Metrics(w);
    // Negative leading is reported as 0. Every output is 0 without a window; null outputs are
    // skipped.
    l = std::max(0, m.leading());
    a = m.ascent();
    d = m.descent();
  }
  if (leading) *leading = l;
  if (ascent) *ascent = a;
  if (descent) *descent = d;
}

// ---------------------------------------------------------------------------
// Font objects

XVT_FNTID xvt_font_create() {
  auto* f = new XvtFont();
  Fonts().insert(f);
  return f;
}

void xvt_font_destroy(XVT_FNTID font) {
  auto it = Fonts().find(font);
  if (it == Fonts().end()) return;  // a drawable's own font, or not a font
  Fonts().erase(it);
  delete font;
}

// Valid fonts are those made by xvt_font_create and not yet destroyed, and the own fonts of live
// windows, found by walking every window.
bool xvt_font_is_valid(XVT_FNTID font) {
  if (!font) return false;
  if (Fonts().count(font)) return true;
  for (WINDOW w : xvt_test_windows()) {
    if (&w->font == font) return true;
  }
  return false;
}

void xvt_font_copy(XVT_FNTID dest, XVT_FNTID src) {
  if (!xvt_font_is_valid(dest) || !xvt_font_is_valid(src) || dest == src) return;
  // dest keeps its own windowOwned mark whatever src carries.
  const bool owned = dest->windowOwned;
  dest->family = src->family;
  dest->size = src->size;
  dest->style = src->style;
  dest->native = src->native;
  dest->mapped = src->mapped;
  dest->windowOwned = owned;
}

void xvt_font_set_family(XVT_FNTID font, const char* family) {
  if (xvt_font_is_valid(font) && family) font->family = family;
}

bool xvt_font_get_family(XVT_FNTID font, char* buf, int size) {
  if (!xvt_font_is_valid(font) || !buf || size <= 0) return false;
  // The family is cut to size - 1 bytes and always terminated.
  std::snprintf(buf, static_cast<size_t>(size), "%s", font->family.c_str());
  return true;
}

void xvt_font_set_size(XVT_FNTID font, int32_t size) {
  if (xvt_font_is_valid(font) && size > 0) font->size = size;
}
int32_t xvt_font_get_size(XVT_FNTID font) { return xvt_font_is_valid(font) ? font->size : 0; }

void xvt_font_set_style(XVT_FNTID font, uint32_t style) {
  if (xvt_font_is_valid(font)) font->style = style;
}
uint32_t xvt_font_get_style(XVT_FNTID font) {
  return xvt_font_is_valid(font) ? font->style : 0;
}

void xvt_font_set_native_desc(XVT_FNTID font, const char* desc) {
  if (xvt_font_is_valid(font)) font->native = desc ? desc : "";
}

bool xvt_font_get_native_desc(XVT_FNTID font, char* buf, int size) {
  if (!xvt_font_is_valid(font) || !buf || size <= 0) return false;
  std::snprintf(buf, static_cast<size_t>(size), "%s", font->native.c_str());
  // false when no native description is set, though the empty string is still written.
  return !font->native.empty();
}

void xvt_font_map(XVT_FNTID font, WINDOW) {
  if (xvt_font_is_valid(font)) font->mapped = true;
}
bool xvt_font_is_mapped(XVT_FNTID font) { return xvt_font_is_valid(font) && font->mapped; }

bool xvt_font_get_family_mapped(XVT_FNTID font, char* buf, int size) {
  if (!xvt_font_is_valid(font) || !buf || size <= 0) return false;
  std::snprintf(buf, static_cast<size_t>(size), "%s", font->family.c_str());
  return true;
}

int32_t xvt_font_get_size_mapped(XVT_FNTID font) { return xvt_font_get_size(font); }

// ---------------------------------------------------------------------------
// Pixmaps

PIXMAP xvt_pmap_create(WINDOW, XVT_PIXMAP_TYPE, int32_t width, int32_t height, void*) {
  // The type, the window and the last argument play no part.
  if (!SizeOk(width, height)) return nullptr;
  // The application object must exist before Qt images can be made.
  XvtTestEnsureApp();
  return XvtWinNewDrawable(W_PIXMAP, nullptr, width, height);
}

void xvt_pmap_destroy(PIXMAP pmap) {
  XvtWindow* w = XvtWin(pmap);
  if (w && w->type == W_PIXMAP) xvt_vobj_destroy(w);
}

// ---------------------------------------------------------------------------
// Images

XVT_IMAGE xvt_image_create(XVT_IMAGE_FORMAT format, int32_t width, int32_t height, void*) {
  if (!SizeOk(width, height)) return nullptr;
  auto* im = new XvtImage();
  // XVT_IMAGE_NONE is stored as RGB, and every new image starts opaque black.
  im->format = format == XVT_IMAGE_NONE ? XVT_IMAGE_RGB : format;
  im->image = QImage(width, height, QImage::Format_RGB32);
  if (im->image.isNull()) {
    delete im;
    return nullptr;
  }
  im->image.fill(0xFF000000u);
  Images().insert(im);
  return im;
}

void xvt_image_destroy(XVT_IMAGE image) {
  XvtImage* im = Img(image);
  if (!im) return;
  Images().erase(im);
  delete im;
}

void xvt_image_get_dimensions(XVT_IMAGE image, int32_t* width, int32_t* height) {
  XvtImage* im = Img(image);
  if (width) *width = im ? im->image.width() : 0;
  if (height) *height = im ? im->image.height() : 0;
}

COLOR xvt_image_get_pixel(XVT_IMAGE image, int32_t x, int32_t y) {
  XvtImage* im = Img(image);
  if (!im || x < 0 || y < 0 || x >= im->image.width() || y >= im->image.height()) return 0;
  // Only the colour bits are returned. Coordinates outside the image give 0, the same as black.
  return reinterpret_cast<const QRgb*>(im->image.constScanLine(y))[x] & 0x00FFFFFFu;
}

void xvt_image_set_pixel(XVT_IMAGE image, int32_t x, int32_t y, COLOR color) {
  XvtImage* im = Img(image);
  if (!im || x < 0 || y < 0 || x >= im->image.width() || y >= im->image.height()) return;
  reinterpret_cast<QRgb*>(im->image.scanLine(y))[x] = XvtQRgb(color);
}

void xvt_image_fill_rect(XVT_IMAGE image, COLOR color, const RCT* rct) {
  XvtImage* im = Img(image);
  if (!im || !rct) return;
  // The rectangle is cut to the image; nothing is filled if they do not overlap.
  const QRect r = Rect(rct).intersected(im->image.rect());
  if (r.isEmpty()) return;
  const QRgb c = XvtQRgb(color);
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(im->image.scanLine(y));
    std::fill(line + r.left(), line + r.left() + r.width(), c);
  }
}

void xvt_image_get_from_pmap(XVT_IMAGE image, PIXMAP pmap, const RCT* dest, const RCT* source) {
  XvtImage* im = Img(image);
  XvtWindow* pm = XvtWin(pmap);
  if (!im || !pm || !dest || !source) return;
  // A window source is composed with its overlay; a pixmap's back buffer is used as it is.
  const QImage src = pm->canvas ? XvtComposeWindow(pm) : (XvtEndPainting(pm), pm->back.image);
  if (src.isNull()) return;
  QPainter p(&im->image);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(Rect(dest), src, Rect(source));
}

namespace {

// The width and height a BMP header gives (a bottom-up picture's height is
// negative); false when the data is too short or not a BMP.
bool BmpHeaderSize(const unsigned char* d, size_t n, int64_t* width, int64_t* height) {
  const auto u32 = [d](size_t at) {
    return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 | uint32_t{d[at + 3]} << 24;
  };
  if (n < 26 || d[0] != 'B' || d[1] != 'M') return false;
  if (u32(14) == 12) {  // the old header of 16-bit sizes
    *width = static_cast<int16_t>(d[18] | d[19] << 8);
    *height = static_cast<int16_t>(d[20] | d[21] << 8);
  } else {
    *width = static_cast<int32_t>(u32(18));
    *height = static_cast<int32_t>(u32(22));
  }
  return true;
}

std::string NoPixels(int64_t width, int64_t height) {
  return "it has no pixels (its header says " + std::to_string(width) + " x " + std::to_string(height) + ")";
}

XVT_IMAGE ReadPicture(QImageReader* reader, char* why, size_t whySize) {
  const auto refuse = [why, whySize](const std::string& reason) -> XVT_IMAGE {
    if (why && whySize > 0) std::snprintf(why, whySize, "%s", reason.c_str());
    return nullptr;
  };
  // The size comes from the header alone, so oversized pictures are refused before any pixels are
  // decoded.
  const QSize size = reader->size();
  if (!size.isValid()) {
    // Qt's "Unknown error" tells the user nothing.
    const std::string error =
        reader->error() == QImageReader::UnknownError ? std::string() : reader->errorString().toStdString();
    return refuse(error.empty() ? "it is damaged: its header cannot be read" : error);
  }
  if (size.width() < 1 || size.height() < 1) return refuse(NoPixels(size.width(), size.height()));
  // Four bytes per pixel, and megabytes rounded up in the message: 5,000,000 bytes reads as 5 MB.
  const int64_t bytes = int64_t{size.width()} * size.height() * 4;
  if (bytes > XVT_IMAGE_READ_MAX_BYTES || !SizeOk(size.width(), size.height())) {
    char text[200];
    std::snprintf(text, sizeof text, "its %d x %d pixels would take %lld MB, more than the %lld MB a picture may take",
                  size.width(), size.height(), static_cast<long long>((bytes + (1 << 20) - 1) >> 20),
                  static_cast<long long>(XVT_IMAGE_READ_MAX_BYTES >> 20));
    return refuse(text);
  }
  QImage img;
  if (!reader->read(&img) || img.isNull()) return refuse("it is damaged (" + reader->errorString().toStdString() + ")");
  img = img.convertToFormat(QImage::Format_RGB32);
  if (img.isNull()) return refuse("there is not enough memory for it");
  auto* im = new XvtImage();
  im->image = img;
  Images().insert(im);
  return im;
}

}  // namespace

XVT_IMAGE xvt_image_read_bmp_data(const void* data, size_t size, char* why, size_t whySize) {
  // The checks run in order: file size, the "BM" mark, zero width or height, then Qt's reader;
  // each refusal writes its reason to why when given room.
  if (size > static_cast<size_t>(XVT_IMAGE_READ_FILE_MAX)) {
    if (why && whySize > 0)
      std::snprintf(why, whySize, "the file is larger than the %lld MB a picture file may be",
                    static_cast<long long>(XVT_IMAGE_READ_FILE_MAX >> 20));
    return nullptr;
  }
  // Only bitmaps are read; anything else (a PNG or a JPEG among them) is
  // named as not one, never handed to another decoder.
  const auto* d = static_cast<const unsigned char*>(data);
  if (!d || size < 2 || d[0] != 'B' || d[1] != 'M') {
    if (why && whySize > 0) std::snprintf(why, whySize, "%s", "it is not a BMP file");
    return nullptr;
  }
  // Qt's reader refuses a picture of no pixels without saying why.
  int64_t width = 0, height = 0;
  if (BmpHeaderSize(d, size, &width, &height) && (width == 0 || height == 0)) {
    if (why && whySize > 0) std::snprintf(why, whySize, "%s", NoPixels(width, height).c_str());
    return nullptr;
  }
  XvtTestEnsureApp();
  // The bytes are wrapped, not copied, which holds because the whole read finishes before this
  // function returns.
  const QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  return ReadPicture(&reader, why, whySize);
}

// ---------------------------------------------------------------------------
// Test rendering

namespace {
// The new image is kept in RGB32 and registered like any other, so the caller must destroy it.
XVT_IMAGE ImageFrom(const QImage& img) {
  if (img.isNull()) return nullptr;
  auto* im = new XvtImage();
  im->image = img.convertToFormat(QImage::Format_RGB32);
  Images().insert(im);
  return im;
}
}  // namespace

XVT_IMAGE xvt_test_render_window(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  if (!w) return nullptr;
  // Pending invalidations are painted first, and since that painting may destroy the window it is
  // looked up again.
  if (w->dirty) XvtWinDoUpdate(w);
  if (!XvtWin(w)) return nullptr;
  return ImageFrom(w->canvas ? XvtComposeWindow(w) : (XvtEndPainting(w), w->back.image));
}

// Only the back buffer is returned, without any exclusive-or ghosts in the overlay.
XVT_IMAGE xvt_test_render_back_buffer(WINDOW win) {
  XvtWindow* w = XvtWin(win);
  if (!w) return nullptr;
  XvtEndPainting(w);
  return ImageFrom(w->back.image);
}

XVT_IMAGE xvt_test_render_pixmap(PIXMAP pmap) { return xvt_test_render_back_buffer(pmap); }
