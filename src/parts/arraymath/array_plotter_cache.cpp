/*
 * Holds what an Array Plotter draw derives from an array, the exact value ranges and the reduced
 * line strokes, in fixed-size tables that live for the whole program, so redrawing an array whose
 * key is unchanged skips scanning its cells. PlotArrayKeyOf builds the key from the array store's
 * record, the Cached functions look an entry up and the Keep functions store one. A lookup
 * compares whole keys against every used slot, one by one.
 */
#include "parts/arraymath/array_plotter_cache.h"

#include <array>
#include <utility>

#include "arrays/arraylist.h"

namespace {

// A few entries, replaced in turn: a circuit shows a handful of arrays, and
// an entry of a changed array is never found again.
template <typename Key, typename Value, size_t N>
struct RoundRobin {
  std::array<std::pair<Key, Value>, N> entries{};
  std::array<bool, N> used{};
  size_t next = 0;
  Value* Find(const Key& k) {
    for (size_t i = 0; i < N; ++i)
      if (used[i] && entries[i].first == k) return &entries[i].second;
    return nullptr;
  }
  void Put(const Key& k, Value v) {
    if (Value* old = Find(k)) {
      *old = std::move(v);
      return;
    }
    // A new key overwrites the oldest written slot, and the cursor wraps after N puts: with N =
    // 16, the 17th distinct stroke replaces the first.
    entries[next] = {k, std::move(v)};
    used[next] = true;
    next = (next + 1) % N;
  }
};

struct RangeKey {
  PlotArrayKey array;
  int first = 0, last = 0;
  bool operator==(const RangeKey&) const = default;
};

RoundRobin<RangeKey, std::pair<double, double>, 64>& Ranges() {
  static RoundRobin<RangeKey, std::pair<double, double>, 64> r;
  return r;
}

RoundRobin<PlotStrokeKey, std::vector<PlotSegment>, 16>& Strokes() {
  static RoundRobin<PlotStrokeKey, std::vector<PlotSegment>, 16> s;
  return s;
}

}  // namespace

PlotArrayKey PlotArrayKeyOf(int table) {
  const ArrayRecord& r = ArrayRecordAt(table);
  return PlotArrayKey{r.id, r.changeCount, r.checksum, r.elementCount, r.parameters};
}

bool PlotCachedRange(const PlotArrayKey& key, int first, int last, double* lo, double* hi) {
  const auto* v = Ranges().Find(RangeKey{key, first, last});
  if (!v) return false;
  *lo = v->first;
  *hi = v->second;
  return true;
}

void PlotKeepRange(const PlotArrayKey& key, int first, int last, double lo, double hi) {
  Ranges().Put(RangeKey{key, first, last}, {lo, hi});
}

// The pointer addresses a slot of the table, so its contents change when a later Put rewrites that
// slot.
const std::vector<PlotSegment>* PlotCachedStroke(const PlotStrokeKey& key) { return Strokes().Find(key); }

void PlotKeepStroke(const PlotStrokeKey& key, std::vector<PlotSegment> segments) {
  Strokes().Put(key, std::move(segments));
}
