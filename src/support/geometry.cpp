/*
 * Low-level math and drawing helpers shared by several callers: point and line distances, angle
 * wrapping, fixed-size matrix products on row-major arrays with a stride of four, packed colours
 * and vectors turned into OpenGL float form, and the projection of 3D points onto the 2D canvas.
 * The heap helpers build row-pointer matrices and three-level blocks whose pointer tables index
 * into one contiguous cell block, so the first pointer reaches every allocation when freeing.
 * Label placement computes a text position from shape bounds and font metrics, and the drawing
 * wrappers gather those bounds before calling it.
 */
#include "support/geometry.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/part.h"
#include "core/workspace.h"
#include "support/numeric_helpers.h"
#include "toolkit/xvt.h"

double DistanceToSegment(int px, int py, int x1, int y1, int x2, int y2) {
  // With slope m and intercept b the line is y = m x + b, and the distance is |m px - py + b| /
  // sqrt(m^2 + 1); e.g. the line through (0,0) and (2,2) gives m 1, b 0, so the point (2,0) lies 2
  // / sqrt 2 ≈ 1.414 away.
  if (x1 != x2) {
    double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
    double b = y1 - x1 * m;
    return std::fabs(m * px - py + b) / std::sqrt(m * m + 1.0);
  }
  // For a vertical line, a point beyond both ends is measured to the nearer end, and a point whose
  // y lies between them is measured straight across to x1.
  if (py > y1 && py > y2) {
    int y = y1 > y2 ? y1 : y2;
    return PointDistance(px, py, x1, y);
  }
  if (py < y1 && py < y2) {
    int y = y1 < y2 ? y1 : y2;
    return PointDistance(px, py, x1, y);
  }
  return std::fabs(static_cast<double>(x1) - px);
}

double PointDistance(int x1, int y1, int x2, int y2) {
  double dx = static_cast<double>(x1) - x2;
  double dy = static_cast<double>(y1) - y2;
  return std::sqrt(dx * dx + dy * dy);
}

double Hypot(double a, double b) { return std::sqrt(a * a + b * b); }

double WrapAnglePi(double a) {
  if (a < -3.14159265359) a += 6.28318530718;
  if (a > 3.14159265359) a -= 6.28318530718;
  return a;
}

// Only the upper-left 3 x 3 of each operand is read and written, so row 3 and column 3 of c keep
// whatever they held.
void MatMul3x3(double* c, const double* a, const double* b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += a[i * 4 + k] * b[k * 4 + j];
      c[i * 4 + j] = s;
    }
}

void MatMul4x4(double* c, const double* a, const double* b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
      c[i * 4 + j] = s;
    }
}

void SetIdentity4x4(double* m) {
  // Indices 0, 5, 10 and 15 are the diagonal of a stride-4 matrix, and they are the only ones
  // below 16 divisible by 5.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void TransposeMatrix4(const double* src, double* dst) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) dst[i * 4 + j] = src[j * 4 + i];
}

void CopyMatrix4x4(double* dst, const double* src) { std::memcpy(dst, src, 16 * sizeof(double)); }

// The colour is taken as 0xRRGGBB in the low 24 bits; e.g. 0xFF8000 gives red 1.0, green 128 / 255
// ≈ 0.502 and blue 0.
float ColorRedFloat(COLOR c) { return static_cast<float>((c >> 16) & 0xFF) / 255.0f; }
float ColorGreenFloat(COLOR c) { return static_cast<float>((c >> 8) & 0xFF) / 255.0f; }
float ColorBlueFloat(COLOR c) { return static_cast<float>(c & 0xFF) / 255.0f; }

void ColorToGLFloat3(COLOR c, float* rgb) {
  rgb[0] = ColorRedFloat(c);
  rgb[1] = ColorGreenFloat(c);
  rgb[2] = ColorBlueFloat(c);
}

void ColorToGLFloat4(COLOR c, float* rgba) {
  ColorToGLFloat3(c, rgba);
  // Alpha is fixed at 1, fully opaque.
  rgba[3] = 1.0f;
}

void NormalizeVector3f(float* v) {
  double len = std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                         static_cast<double>(v[2]) * v[2]);
  // A zero length would divide by zero, so such a vector is returned unchanged.
  if (len == 0.0) return;
  for (int i = 0; i < 3; ++i) v[i] = static_cast<float>(v[i] / len);
}

void CrossProductNormalized(const float* a, const float* b, float* out) {
  double x = static_cast<double>(a[1]) * b[2] - static_cast<double>(a[2]) * b[1];
  double y = static_cast<double>(a[2]) * b[0] - static_cast<double>(a[0]) * b[2];
  double z = static_cast<double>(a[0]) * b[1] - static_cast<double>(a[1]) * b[0];
  out[0] = static_cast<float>(x);
  out[1] = static_cast<float>(y);
  out[2] = static_cast<float>(z);
  // Parallel or zero-length edges give a zero cross product, which the normalisation leaves as (0,
  // 0, 0).
  NormalizeVector3f(out);
}

void NormalizeOrDefault(float* x, float* y, float* z) {
  // A local copy lets the three separate outputs be normalised together by NormalizeVector3f.
  float v[3] = {*x, *y, *z};
  if (v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f) {
    *x = 1.0f;
    *y = 0.0f;
    *z = 0.0f;
    return;
  }
  NormalizeVector3f(v);
  *x = v[0];
  *y = v[1];
  *z = v[2];
}

void WorkspaceDrawRect(const Workspace* ws, float scale, RCT* out, int* ch, int* cv) {
  if (!ws || !out) return;
  // Example: an 800 x 600 canvas at scale 1 gives top 50, left 30, bottom 550, right 770 and the
  // centre (400, 300).
  out->top = SaturateToInt32(50.0 * scale);
  out->left = SaturateToInt32(30.0 * scale);
  out->bottom = SaturateToInt32((ws->canvasHeight - 50.0) * scale);
  out->right = SaturateToInt32((ws->canvasWidth - 30.0) * scale);
  if (ch) *ch = (out->left + out->right) / 2;
  if (cv) *cv = (out->top + out->bottom) / 2;
}

bool IsThreeDTransformType(int type) {
  return type == 1 || type == 2 || type == 6 || type == 101 || type == 107;
}

void ProjectPoints3D(const double* pts, const double* m, int ch, int cv, PNT* out, int n,
                     RCT* extent, int mode, double scale, int margin) {
  if (!pts || !m || !out) return;
  for (int i = 0; i < n; ++i) {
    // Only the first three rows of m are used: rows 0 and 1 give the projected X and Y, row 2 the
    // depth for perspective.
    double x = pts[3 * i], y = pts[3 * i + 1], z = pts[3 * i + 2];
    double X = m[0] * x + m[1] * y + m[2] * z + m[3];
    double Y = m[4] * x + m[5] * y + m[6] * z + m[7];
    if (mode == 1) {
      // The divisor is 1 minus depth / 500, so depth 0 keeps the point, depth 250 doubles its
      // offset from the centre and depth -500 halves it.
      double w = (m[8] * x + m[9] * y + m[10] * z + m[11]) / -500.0 + 1.0;
      X /= w;
      Y /= w;
    } else if (mode != 0) {
      // Any other mode skips the point and leaves out[i] as it was.
      continue;
    }
    out[i].h = ch + SaturateToInt32(scale * X);
    // Y is subtracted because v grows downward while the projected Y grows upward.
    out[i].v = cv - SaturateToInt32(scale * Y);
    // The extent only ever grows, to each point plus margin on every side, so the caller must seed
    // it before the call.
    if (extent) {
      if (out[i].h - margin < extent->left) extent->left = out[i].h - margin;
      if (out[i].h + margin > extent->right) extent->right = out[i].h + margin;
      if (out[i].v - margin < extent->top) extent->top = out[i].v - margin;
      if (out[i].v + margin > extent->bottom) extent->bottom = out[i].v + margin;
    }
  }
}

// ---- Row-pointer matrices and three-level blocks -----------------------------
// Every dimension is allocated at least once, so row 0 always points at the
// cell block and freeing needs no sizes.

namespace {

// Cap of 2^40 bytes on one block; larger requests are refused before any size is computed in
// size_t.
constexpr uint64_t kMaxBlockBytes = uint64_t{1} << 40;

// A zero or negative dimension counts as one, so every pointer table has at least one entry
// pointing into a real block.
uint64_t AtLeastOne(int n) { return n > 0 ? static_cast<uint64_t>(n) : 1; }

template <class T>
T** AllocMatrix(int rows, int cols, const char* what) {
  uint64_t r = AtLeastOne(rows), cells = r * AtLeastOne(cols);
  auto** rowsPtr = static_cast<T**>(xvt_mem_alloc(static_cast<size_t>(r) * sizeof(T*)));
  if (!rowsPtr) xvt_dm_post_fatal_exit("Could not allocate %s matrix (1).", what);
  // The cap is checked by division, so the comparison itself cannot overflow. Failure of either
  // allocation goes to the toolkit's fatal exit.
  T* block = cells <= kMaxBlockBytes / sizeof(T)
                 ? static_cast<T*>(xvt_mem_alloc(static_cast<size_t>(cells) * sizeof(T)))
                 : nullptr;
  if (!block) xvt_dm_post_fatal_exit("Could not allocate %s matrix (2).", what);
  // Row i starts i * cols cells into the block; e.g. 3 rows of 4 ints start at offsets 0, 4 and 8.
  for (uint64_t i = 0; i < r; ++i) rowsPtr[i] = block + i * AtLeastOne(cols);
  return rowsPtr;
}

template <class T>
T*** Alloc3D(int na, int nb, int nc) {
  uint64_t a = AtLeastOne(na), b = AtLeastOne(nb), c = AtLeastOne(nc);
  // Both the row table and the cell block are checked against the cap before any allocation is
  // tried.
  if (a * b > kMaxBlockBytes / sizeof(T*) || a * b * c > kMaxBlockBytes / sizeof(T))
    return nullptr;
  auto*** top = static_cast<T***>(std::malloc(static_cast<size_t>(a) * sizeof(T**)));
  auto** rows = static_cast<T**>(std::malloc(static_cast<size_t>(a * b) * sizeof(T*)));
  auto* block = static_cast<T*>(std::malloc(static_cast<size_t>(a * b * c) * sizeof(T)));
  // When any of the three allocations fails, whichever succeeded is released; freeing a null
  // pointer does nothing.
  if (!top || !rows || !block) {
    std::free(top);
    std::free(rows);
    std::free(block);
    return nullptr;
  }
  for (uint64_t i = 0; i < a; ++i) {
    // top[i] addresses b consecutive row pointers, and row (i, j) starts (i * b + j) * c cells
    // into the block; e.g. with b 2 and c 3, element [1][1][0] is cell 9.
    top[i] = rows + i * b;
    for (uint64_t j = 0; j < b; ++j) rows[i * b + j] = block + (i * b + j) * c;
  }
  return top;
}

template <class T>
void Free3D(T*** b) {
  if (!b) return;
  // b[0][0] is the start of the cell block and b[0] the start of the row table, so one pointer
  // reaches all three allocations.
  std::free(b[0][0]);
  std::free(b[0]);
  std::free(b);
}

}  // namespace

int** AllocIntMatrix(int rows, int cols) { return AllocMatrix<int>(rows, cols, "int"); }
double** AllocDoubleMatrix(int rows, int cols) { return AllocMatrix<double>(rows, cols, "double"); }

void FreeMatrix(void* m) {
  if (!m) return;
  auto** rows = static_cast<void**>(m);
  // rows[0] is the cell block, since AllocMatrix gives row 0 offset zero.
  xvt_mem_free(rows[0]);
  xvt_mem_free(rows);
}

double*** Alloc3DDoubleBlock(int na, int nb, int nc) { return Alloc3D<double>(na, nb, nc); }
float*** Alloc3DFloatBlock(int na, int nb, int nc) { return Alloc3D<float>(na, nb, nc); }
void Free3DBlock(float*** b) { Free3D(b); }
void Free3DDoubleBlock(double*** b) { Free3D(b); }

// ---- 2D shape labels ------------------------------------------------------------

PNT ShapeLabelPosition(int side, int distance, int minX, int maxX, int minY, int maxY, int width,
                       int leading, int ascent, int descent, RCT* extent) {
  // Half the distance is the gap left between the shape and the text; y is the text baseline.
  int half = distance / 2;
  int x, y;
  switch (side) {
    case 0:
      x = (minX + maxX) / 2 - width / 2;
      // Above the shape the baseline sits descent + leading + half above the top edge; e.g. minY
      // 100, descent 3, leading 2 and distance 10 give y 90.
      y = minY - descent - leading - half;
      break;
    case 1:
      x = (minX + maxX) / 2 - width / 2;
      // Below the shape, adding ascent puts the top of the text (baseline minus ascent) descent +
      // leading + half below the bottom edge.
      y = maxY + ascent + descent + leading + half;
      break;
    case 2:
      // On the left the text ends half + 2 pixels before minX; on either side the baseline sits
      // half the ascent below the vertical middle, roughly centring the glyphs on the shape.
      x = minX - width - half - 2;
      y = (minY + maxY) / 2 + ascent / 2;
      break;
    case 3:
      x = maxX + half + 2;
      y = (minY + maxY) / 2 + ascent / 2;
      break;
    default:
      x = (minX + maxX) / 2 - width / 2;
      y = (minY + maxY) / 2 + ascent / 2;
      break;
  }
  if (extent) {
    if (x < extent->left) extent->left = x;
    if (x + width > extent->right) extent->right = x + width;
    // The vertical extent covers ascent plus leading above the baseline and descent plus leading
    // below it.
    if (y - ascent - leading < extent->top) extent->top = y - ascent - leading;
    if (y + descent + leading > extent->bottom) extent->bottom = y + descent + leading;
  }
  PNT p;
  p.h = x;
  p.v = y;
  return p;
}

namespace {

// Bounds of the shape being labelled, reset for each label.
struct LabelBounds {
  // The starting values lie beyond the expected coordinates, so the first Grow sets all four
  // bounds.
  int minX = 30000, maxX = -30000, minY = 30000, maxY = -30000;
  void Grow(int x, int y) {
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
};

void PlaceAndDrawLabel(WINDOW win, const Part* part, const LabelBounds& b, double scale,
                       RCT* extent, const char* text) {
  int leading = 0, ascent = 0, descent = 0;
  // Metrics and width come from the window's current font, so the label font must already be
  // selected in it.
  xvt_dwin_get_font_metrics(win, &leading, &ascent, &descent);
  int width = xvt_dwin_get_text_width(win, text, -1);
  int distance = SaturateToInt32(part->choice2 * scale);
  PNT p = ShapeLabelPosition(part->shorts[0], distance, b.minX, b.maxX, b.minY, b.maxY, width,
                             leading, ascent, descent, extent);
  xvt_dwin_draw_text(win, p.h, p.v, text, -1);
}

}  // namespace

void DrawShapeLabelForPoints(WINDOW win, const Part* part, const PNT* pts, int n, double scale,
                             RCT* extent, const char* text) {
  // A missing part or null or empty text draws nothing.
  if (!part || !text || !*text) return;
  LabelBounds b;
  for (int i = 0; pts && i < n; ++i) b.Grow(pts[i].h, pts[i].v);
  PlaceAndDrawLabel(win, part, b, scale, extent, text);
}

void DrawShapeLabelForRect(WINDOW win, const Part* part, const RCT* r, double scale, RCT* extent) {
  // The label text is the part's text2; an empty one draws nothing.
  if (!part || !r || !part->text2[0]) return;
  LabelBounds b;
  // Two opposite corners give the same bounds as all four.
  b.Grow(r->left, r->top);
  b.Grow(r->right, r->bottom);
  PlaceAndDrawLabel(win, part, b, scale, extent, part->text2);
}
