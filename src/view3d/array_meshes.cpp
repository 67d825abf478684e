// Meshes of the array-driven 3D parts. Positions are single precision, as
// OpenGL gets them; quadrilaterals become two triangles with the quad's
// normal; caps go through the shared tessellator.
#include "view3d/array_meshes.h"

#include <cmath>

#include "support/geometry.h"
#include "view3d/end_caps.h"

namespace {

// Single-precision point or vector, the precision the mesh buffers hold and OpenGL receives.
struct V3 {
  float x, y, z;
};

V3 Sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Copies both vectors into float arrays for CrossProductNormalized and returns its three results
// as a V3. Callers choose the order of a and b, and swapping them turns the normal to the opposite
// side.
V3 Normal(const V3& a, const V3& b) {
  const float fa[3] = {a.x, a.y, a.z}, fb[3] = {b.x, b.y, b.z};
  float n[3];
  CrossProductNormalized(fa, fb, n);
  return {n[0], n[1], n[2]};
}

// Appends three vertices of 6 floats each, the normal then the position, so every triangle adds 18
// floats, the stride TriangleCount divides by. All three vertices share one normal, so each
// triangle is lit flat.
void Triangle(ShapeMesh* m, const V3& n, const V3& a, const V3& b, const V3& c) {
  for (const V3* v : {&a, &b, &c}) m->faces.insert(m->faces.end(), {n.x, n.y, n.z, v->x, v->y, v->z});
}
// Splits a-b-c-d along the diagonal a-c into a,b,c and a,c,d, so the four points must be given in
// order around the quad. Both halves keep that winding and the single normal n.
void Quad(ShapeMesh* m, const V3& n, const V3& a, const V3& b, const V3& c, const V3& d) {
  Triangle(m, n, a, b, c);
  Triangle(m, n, a, c, d);
}
// One segment is 6 floats, the two ends one after the other, the stride SegmentCount divides by.
void Segment(ShapeMesh* m, const V3& a, const V3& b) {
  m->lines.insert(m->lines.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
}

// The cap over pts (the last may repeat the first) with normal n.
void Cap(ShapeMesh* m, const std::vector<V3>& pts, const V3& n) {
  // Both buffers are shared by every call of Cap, so two Cap calls must not run at the same time.
  // xyz is rebuilt on each call and tri is refilled by TessellateCap.
  static std::vector<double> xyz, tri;  // reused: a redraw allocates nothing new
  xyz.clear();
  for (const V3& p : pts) xyz.insert(xyz.end(), {double{p.x}, double{p.y}, double{p.z}});
  // The points go in as interleaved doubles with their count, including a repeated closing point
  // when the caller passes one.
  TessellateCap(xyz.data(), static_cast<int>(pts.size()), &tri);
  // The tessellator's output is read as 9 doubles per triangle, three xyz vertices; a leftover
  // shorter than 9 is ignored.
  for (size_t k = 0; k + 9 <= tri.size(); k += 9) {
    auto at = [&](size_t j) {
      return V3{static_cast<float>(tri[k + j]), static_cast<float>(tri[k + j + 1]), static_cast<float>(tri[k + j + 2])};
    };
    // The tessellator's vertex order is kept, but the caller's normal n is used rather than one
    // derived from the triangle, so the whole cap is lit as facing n.
    Triangle(m, n, at(0), at(3), at(6));
  }
}

// Narrows double coordinates to float for storage in a mesh.
V3 F(double x, double y, double z) { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

// Double-precision vectors for the bender's frames.
struct D3 {
  // Tangents and frames are worked out in double and only narrowed to float when a section point
  // is stored.
  double x, y, z;
};
D3 operator+(const D3& a, const D3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(const D3& a, const D3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(double s, const D3& a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(const D3& a) { return std::sqrt(Dot(a, a)); }
// A length not above 1e-12, or NaN, or infinite leaves a unchanged and returns false. A zero
// vector therefore stays zero, and callers can test the result for "no direction".
bool Unit(D3* a) {
  const double l = Length(*a);
  if (!(l > 1e-12) || !std::isfinite(l)) return false;
  *a = (1.0 / l) * *a;
  return true;
}
// a turned about the unit axis k by the angle whose cosine is c and sine s.
D3 Turn(const D3& a, const D3& k, double c, double s) {
  // Rodrigues' rotation formula, so k must be a unit vector. Example: a = (1,0,0), k = (0,0,1), c
  // = 0, s = 1 gives c·a = 0, s·Cross(k, a) = (0,1,0) and no axial term, so the result is (0,1,0).
  return c * a + s * Cross(k, a) + ((1.0 - c) * Dot(k, a)) * k;
}

}  // namespace

bool ExtrusionMesh(const Points2D& pr, const double at[3], double halfDepth, double scale, int what,
                   ShapeMesh* out) {
  // The mesh is cleared first, so a false return leaves it empty.
  out->Clear();
  const int n = pr.n;
  // A profile needs at least one edge; the upper bound keeps the two point arrays within
  // kMaxMeshPoints.
  if (n < 2 || n > kMaxMeshPoints) return false;
  const double h = scale * halfDepth;
  // The front face is at z + h and the back at z − h; a negative scale or halfDepth swaps them.
  const double zf = at[2] + h, zb = at[2] - h;
  std::vector<V3> front(n), back(n);
  for (int k = 0; k < n; ++k) {
    // Profile x and y are scaled and then shifted by at; only z differs between front and back.
    // Example: scale 2, point (3, 4), at (10, 0, 0) gives (16, 8).
    const double x = scale * pr.x[k] + at[0], y = scale * pr.y[k] + at[1];
    front[k] = F(x, y, zf);
    back[k] = F(x, y, zb);
  }
  // The wall normal: the edge crossed with the way from front to back.
  const V3 depth = F(0.0, 0.0, -h);
  // Wall k runs from front[k] to front[k+1]. A profile traced the other way reverses every edge
  // and lights the walls from the other side.
  auto wall = [&](int k, int k1) { return Normal(Sub(front[k1], front[k]), depth); };
  if (what & kMeshFill) {
    // Caps need both flags and a closed profile, one whose last point equals the first. They face
    // +z at the front and −z at the back.
    if ((what & kMeshCaps) && pr.Closed()) {
      Cap(out, front, {0.0f, 0.0f, 1.0f});
      Cap(out, back, {0.0f, 0.0f, -1.0f});
    }
    // There is one wall per edge, n − 1 in all. A closed profile needs no wrap-around wall because
    // its repeated last point already closes the ring. The order front[k], back[k], back[k+1],
    // front[k+1] goes round the wall.
    for (int k = 0; k + 1 < n; ++k) Quad(out, wall(k, k + 1), front[k], back[k], back[k + 1], front[k + 1]);
  }
  if (what & kMeshLines) {
    for (int k = 0; k + 1 < n; ++k) {
      Segment(out, front[k], front[k + 1]);
      Segment(out, back[k], back[k + 1]);
    }
    // Each point gets one depth line, n in all; for a closed profile the first and last of them
    // coincide. Example: a closed square given as 5 points yields 4 + 4 + 5 = 13 segments.
    for (int k = 0; k < n; ++k) Segment(out, front[k], back[k]);
  }
  // Returns true even when what asks for nothing and the mesh stays empty.
  return true;
}

bool RevolutionMesh(const Points2D& pr, int steps, int axis, const double at[3], double scale, int what,
                    ShapeMesh* out) {
  out->Clear();
  const int n = pr.n, S = steps;
  // Needs two profile points, at least three steps so that each ring is a polygon, an axis from 0
  // to 2, and n·S within the limit. The product is formed in long long so that it cannot overflow
  // int.
  if (n < 2 || S < 3 || axis < 0 || axis > 2 || 1LL * n * S > kMaxMeshPoints) return false;
  std::vector<V3> P(static_cast<size_t>(n) * S);
  // The point of profile index k at step j; points are stored ring by ring.
  auto p = [&](int k, int j) -> V3& { return P[static_cast<size_t>(k) * S + j]; };
  for (int j = 0; j < S; ++j) {
    // Step j is at angle j·2π/S, stopping one step short of a full turn. Example: S = 4 gives 0°,
    // 90°, 180° and 270°, and each ring closes by wrapping back to step 0.
    const double a = j * 6.283185307179586 / S, c = std::cos(a), d = std::sin(a);
    for (int k = 0; k < n; ++k) {
      // Profile x is the radius and profile y the position along the axis; both are scaled.
      const double r = scale * pr.x[k], w = scale * pr.y[k];
      switch (axis) {
        // Axis 0 puts w on x and starts the circle at +y in the y-z plane. Axis 1 starts the
        // circle at +z in the z-x plane. Any other axis puts w on z and starts the circle at +x.
        case 0: p(k, j) = F(w + at[0], r * c + at[1], r * d + at[2]); break;
        case 1: p(k, j) = F(r * d + at[0], w + at[1], r * c + at[2]); break;
        default: p(k, j) = F(r * c + at[0], r * d + at[1], w + at[2]); break;
      }
    }
  }
  if (what & kMeshFill) {
    for (int k = 0; k + 1 < n; ++k)
      for (int j = 0; j < S; ++j) {
        // Wraps the last step back to the first, so each band closes with S quads.
        const int j1 = (j + 1) % S;
        // The normal comes from the ring edge back from step j1 to step j and the profile edge
        // from ring k to ring k+1 at step j1. Reversing the profile's direction turns every band's
        // normal to the other side.
        Quad(out, Normal(Sub(p(k, j), p(k, j1)), Sub(p(k + 1, j1), p(k, j1))), p(k, j), p(k + 1, j), p(k + 1, j1),
             p(k, j1));
      }
    if (what & kMeshCaps) {
      // Each ring is a convex polygon; its normal points along the axis,
      // away from the rest of the profile.
      auto cap = [&](int k, int inward) {
        // The cap faces +axis when its ring lies further along the axis than its neighbour, and
        // −axis when it lies behind. Example: w running from 0 to 10 gives the first ring −axis
        // and the last ring +axis.
        const double away = pr.y[k] - pr.y[inward];
        // When both rings sit at the same axial position, the last ring faces +axis and the first
        // −axis.
        const float sign = away > 0 || (away == 0 && k > inward) ? 1.0f : -1.0f;
        const V3 nrm = axis == 0 ? V3{sign, 0, 0} : axis == 1 ? V3{0, sign, 0} : V3{0, 0, sign};
        // A fan from the ring's step-0 point makes S − 2 triangles, which cover the ring because
        // it is convex. The caps are built whether or not the profile reaches the axis.
        for (int j = 1; j + 1 < S; ++j) Triangle(out, nrm, p(k, 0), p(k, j), p(k, j + 1));
      };
      cap(0, 1);
      cap(n - 1, n - 2);
    }
  }
  if (what & kMeshLines) {
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < S; ++j) Segment(out, p(k, j), p(k, (j + 1) % S));
    // Each of the S meridians gets n − 1 segments. Example: n = 2 and S = 4 give 8 + 4 = 12
    // segments.
    for (int j = 0; j < S; ++j)
      for (int k = 0; k + 1 < n; ++k) Segment(out, p(k, j), p(k + 1, j));
  }
  return true;
}

bool BenderMesh(const Points2D& sec, const double* path, int m, const double* sx, const double* sy,
                const double* twist, const double at[3], int what, ShapeMesh* out) {
  out->Clear();
  const int n = sec.n;
  // A section needs at least 3 points and a path at least 2; the long long product guards against
  // int overflow.
  if (n < 3 || m < 2 || 1LL * n * m > kMaxMeshPoints) return false;
  // Path point i, read from interleaved x, y, z.
  auto P = [&](int i) { return D3{path[3 * i], path[3 * i + 1], path[3 * i + 2]}; };
  // Tangents: along the first and last segments at the ends, halfway
  // between the two segments inside; a point that repeats its neighbour
  // keeps the tangent before it.
  std::vector<D3> T(m);
  // any records whether some point got a direction; last carries the most recent non-zero tangent
  // forward to points that have none.
  bool any = false;
  D3 last{0, 0, 0};
  for (int i = 0; i < m; ++i) {
    // in runs from the previous point and ahead to the next; each is zero at its end of the path.
    D3 in = i > 0 ? P(i) - P(i - 1) : D3{0, 0, 0}, ahead = i + 1 < m ? P(i + 1) - P(i) : D3{0, 0, 0};
    // A repeated point makes a zero-length segment, which Unit leaves at zero.
    const bool hasIn = Unit(&in), hasAhead = Unit(&ahead);
    D3 t = (hasIn ? in : D3{0, 0, 0}) + (hasAhead ? ahead : D3{0, 0, 0});
    // The sum cannot be normalized when both segments are missing or point exactly opposite ways.
    // In that case ahead, then in, then last is used, and last is still zero until a direction has
    // been found.
    if (!Unit(&t)) t = hasAhead ? ahead : hasIn ? in : last;
    T[i] = t;
    // Comma operator: both updates happen only for a non-zero tangent.
    if (Length(t) > 0) any = true, last = t;
  }
  // Every path point is at the same place, so there is no direction anywhere.
  if (!any) return false;
  // Points before the first with a direction take the first direction.
  int first = 0;
  while (Length(T[first]) == 0) ++first;
  // Example: for the path A, A, B, T[0] is zero, and T[1] points from A to B and is copied into
  // T[0].
  for (int i = 0; i < first; ++i) T[i] = T[first];
  // The first frame: the section's x along world x laid across the path
  // (world y when the path runs along x), y completing a right-handed frame
  // with the path, so that a path along +z keeps the section as drawn.
  D3 U = D3{1, 0, 0} - T[0].x * T[0];
  if (!Unit(&U)) {
    U = D3{0, 1, 0} - T[0].y * T[0];
    // With T[0] along ±x, world y is already perpendicular to it, so this normalization succeeds.
    // Example: T[0] = +z gives U = +x and V = Cross(T, U) = +y, the section as drawn.
    Unit(&U);
  }
  // Section point k at path point i; points are stored section by section.
  std::vector<V3> S(static_cast<size_t>(m) * n);
  auto s = [&](int i, int k) -> V3& { return S[static_cast<size_t>(i) * n + k]; };
  const D3 offset{at[0], at[1], at[2]};
  for (int i = 0; i < m; ++i) {
    if (i > 0) {
      // Carry the frame to the next tangent by the smallest turn.
      D3 k = Cross(T[i - 1], T[i]);
      // With both tangents unit, the length of k and their dot are the sine and cosine of the
      // angle between them. Parallel or opposite tangents give a zero k, which Unit rejects, and U
      // is not turned.
      const double sine = Length(k), cosine = Dot(T[i - 1], T[i]);
      if (Unit(&k)) U = Turn(U, k, cosine, sine);
      // Removes any part of U along the new tangent, whether left by rounding or by a skipped
      // turn, and renormalizes so U stays a unit vector across the path.
      U = U - Dot(U, T[i]) * T[i];
      Unit(&U);
    }
    // V completes the right-handed frame T, U, V.
    const D3 V = Cross(T[i], U);
    const double c = std::cos(twist[i]), d = std::sin(twist[i]);
    // The twist turns the section axes within the plane across the path. Example: a twist of π/2
    // gives u = V and v = −U.
    const D3 u = c * U + d * V, v = c * V - d * U;
    const D3 base = P(i) + offset;
    for (int k = 0; k < n; ++k) {
      // Section x is scaled by sx[i] along u and section y by sy[i] along v, starting from the
      // path point shifted by at.
      const D3 q = base + (sx[i] * sec.x[k]) * u + (sy[i] * sec.y[k]) * v;
      s(i, k) = F(q.x, q.y, q.z);
    }
  }
  if (what & kMeshFill) {
    if ((what & kMeshCaps) && sec.Closed()) {
      std::vector<V3> ring(n);
      for (int k = 0; k < n; ++k) ring[k] = s(0, k);
      // The start cap faces back along the first tangent, and the end cap forward along the last.
      Cap(out, ring, F(-T[0].x, -T[0].y, -T[0].z));
      for (int k = 0; k < n; ++k) ring[k] = s(m - 1, k);
      Cap(out, ring, F(T[m - 1].x, T[m - 1].y, T[m - 1].z));
    }
    // The wall normal: the section's step crossed with the path's step back.
    for (int i = 0; i + 1 < m; ++i)
      for (int k = 0; k + 1 < n; ++k)
        Quad(out, Normal(Sub(s(i, k + 1), s(i, k)), Sub(s(i, k), s(i + 1, k))), s(i, k), s(i + 1, k),
             s(i + 1, k + 1), s(i, k + 1));
  }
  if (what & kMeshLines) {
    // A closed section's last point repeats the first, so its lengthwise line would retrace k = 0
    // and is skipped.
    const int along = sec.Closed() ? n - 1 : n;
    // There are m cross-sections, each with n − 1 segments.
    for (int i = 0; i < m; ++i)
      for (int k = 0; k + 1 < n; ++k) Segment(out, s(i, k), s(i, k + 1));
    for (int i = 0; i + 1 < m; ++i)
      for (int k = 0; k < along; ++k) Segment(out, s(i, k), s(i + 1, k));
  }
  return true;
}

bool SurfaceMesh(const double* h, int n0, int n1, const double at[3], double width, double height, double scale,
                 int axis, int what, ShapeMesh* out) {
  out->Clear();
  // Each side needs two points to span at least one cell.
  if (n0 < 2 || n1 < 2 || axis < 0 || axis > 2 || 1LL * n0 * n1 > kMaxMeshPoints) return false;
  // W and H are scaled, and the spacings divide them over n1 − 1 and n0 − 1 gaps. Example: width
  // 100, scale 1 and n1 = 3 give across positions −50, 0 and 50.
  const double W = scale * width, H = scale * height, dW = W / (n1 - 1), dH = H / (n0 - 1);
  std::vector<V3> P(static_cast<size_t>(n0) * n1);
  // The index is i + n0·j, with the first index fastest, the same layout as h.
  auto p = [&](int i, int j) -> V3& { return P[static_cast<size_t>(i) + static_cast<size_t>(n0) * j]; };
  for (int j = 0; j < n1; ++j)
    for (int i = 0; i < n0; ++i) {
      // The height v is added unscaled along the chosen axis.
      const double v = h[i + static_cast<size_t>(n0) * j], across = -W / 2 + j * dW, down = -H / 2 + i * dH;
      switch (axis) {
        // Axis 0: height on x, across on y, down on z. Axis 1: down on x, height on y, across on
        // z. Any other axis: across on x, down on y, height on z.
        case 0: p(i, j) = F(v + at[0], at[1] + across, at[2] + down); break;
        case 1: p(i, j) = F(at[0] + down, v + at[1], at[2] + across); break;
        default: p(i, j) = F(at[0] + across, at[1] + down, v + at[2]); break;
      }
    }
  // Makes one quad per cell, (n0 − 1)(n1 − 1) in all.
  if (what & kMeshFill)
    for (int i = 0; i + 1 < n0; ++i)
      for (int j = 0; j + 1 < n1; ++j)
        Quad(out, Normal(Sub(p(i + 1, j + 1), p(i + 1, j)), Sub(p(i, j), p(i + 1, j))), p(i, j), p(i + 1, j),
             p(i + 1, j + 1), p(i, j + 1));
  if (what & kMeshLines) {
    // Draws n0 lines along the second index, then n1 lines along the first.
    for (int i = 0; i < n0; ++i)
      for (int j = 0; j + 1 < n1; ++j) Segment(out, p(i, j), p(i, j + 1));
    for (int j = 0; j < n1; ++j)
      for (int i = 0; i + 1 < n0; ++i) Segment(out, p(i, j), p(i + 1, j));
  }
  return true;
}

bool SheetMesh(const double* x, const double* y, const double* z, int n0, int n1, const double at[3],
               const double f[3], int mode, int what, ShapeMesh* out) {
  out->Clear();
  if (n0 < 2 || n1 < 2 || 1LL * n0 * n1 > kMaxMeshPoints) return false;
  // Points are computed on demand from the three arrays and not stored. Each coordinate is
  // multiplied by its own factor in f and then shifted by at.
  auto p = [&](int i, int j) {
    const size_t e = static_cast<size_t>(i) + static_cast<size_t>(n0) * j;
    return F(f[0] * x[e] + at[0], f[1] * y[e] + at[1], f[2] * z[e] + at[2]);
  };
  // Uses the same two cell edges as SurfaceMesh, passed to Normal in swapped order.
  if (what & kMeshFill)
    for (int i = 0; i + 1 < n0; ++i)
      for (int j = 0; j + 1 < n1; ++j)
        Quad(out, Normal(Sub(p(i, j), p(i + 1, j)), Sub(p(i + 1, j + 1), p(i + 1, j))), p(i, j), p(i + 1, j),
             p(i + 1, j + 1), p(i, j + 1));
  if (what & kMeshLines) {
    // With mode 3 both line sets are skipped, and kMeshLines adds nothing.
    if (!(mode & 1))
      for (int i = 0; i < n0; ++i)
        for (int j = 0; j + 1 < n1; ++j) Segment(out, p(i, j), p(i, j + 1));
    if (!(mode & 2))
      for (int j = 0; j < n1; ++j)
        for (int i = 0; i + 1 < n0; ++i) Segment(out, p(i, j), p(i + 1, j));
  }
  return true;
}

bool PolylineMesh(const double* x, const double* y, const double* z, int n, const double at[3], const double f[3],
                  ShapeMesh* out) {
  out->Clear();
  if (n < 2 || n > kMaxMeshPoints) return false;
  auto p = [&](int e) { return F(f[0] * x[e] + at[0], f[1] * y[e] + at[1], f[2] * z[e] + at[2]); };
  // Makes n − 1 segments and never any faces, whatever the caller wants.
  for (int e = 0; e + 1 < n; ++e) Segment(out, p(e), p(e + 1));
  return true;
}

void ArrowMesh(const double p0[3], const double p1[3], bool head, ShapeMesh* out) {
  out->Clear();
  const V3 a = F(p0[0], p0[1], p0[2]), b = F(p1[0], p1[1], p1[2]);
  Segment(out, a, b);
  // Without a head, only the shaft segment remains.
  if (!head) return;
  // The barbs start one tenth of the way back from b toward a; the arithmetic is in float.
  const V3 base{0.9f * b.x + 0.1f * a.x, 0.9f * b.y + 0.1f * a.y, 0.9f * b.z + 0.1f * a.z};
  // (ex, −ey) is the head's x-y projection turned a quarter turn and cut to a third. Example: a =
  // (0,0,0) and b = (10,0,0) give base (9,0,0), ex = 0, ey = 1/3, so the barbs run from (9, −1/3,
  // 0) and (9, 1/3, 0) to b.
  const float ex = (b.y - base.y) / 3, ey = (b.x - base.x) / 3;
  // Both barb ends take base.z, so a shaft along z gets ex = ey = 0, and both barbs lie on the
  // shaft.
  Segment(out, {base.x + ex, base.y - ey, base.z}, b);
  Segment(out, b, {base.x - ex, base.y + ey, base.z});
}
