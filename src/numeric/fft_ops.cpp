/*
 * Array-level FFT, direct convolution and FFT deconvolution, each writing its result into the
 * part's slot 0 through ArrayPrepareResultIn. Input table indices are looked up again by id after
 * the result is prepared, and only those fresh indices are read. For the transforms, cells are
 * copied into 1-based interleaved float buffers as fft.h lays them out. A NOVALUE cell is tracked
 * in a flag apart from the number fed in, and that flag turns the affected output entirely into
 * NOVALUE. ChoosePair validates both convolution inputs and decides which one is the signal;
 * FindPair refreshes their indices.
 */
#include "numeric/fft_ops.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/op_steps.h"
#include "numeric/fft.h"

namespace {

// A cell as the transforms take it: infinite and NaN cells enter as 0.
float SingleCell(int t, int e, int p) {
  // ArrayGetSingle is read separately from ArrayGetValue, and callers detect NOVALUE through the
  // latter.
  const float v = ArrayGetSingle(t, e, p);
  return std::isfinite(v) ? v : 0.0f;
}

// Result labels: the signal's where it has one, else the response's.
void SignalLabels(int rt, int st, int kt) {
  // Every result parameter gets a label, but dimension labels only reach the signal's dimension
  // count. Indexing the response's labels by p and d relies on ChoosePair's equal counts.
  ArrayRecord& r = ArrayRecordAt(rt);
  const ArrayRecord& s = ArrayRecordAt(st);
  const ArrayRecord& k = ArrayRecordAt(kt);
  auto pick = [](ArrayLabel& out, const ArrayLabel& a, const ArrayLabel& b) {
    if (!ArrayLabelEmpty(a))
      ArraySetLabelText(out, a.text);
    else if (!ArrayLabelEmpty(b))
      ArraySetLabelText(out, b.text);
  };
  for (size_t p = 0; p < static_cast<size_t>(r.parameters); ++p)
    pick(r.parameterLabels[p], s.parameterLabels[p], k.parameterLabels[p]);
  for (size_t d = 0; d < static_cast<size_t>(r.dimensions) && d < static_cast<size_t>(s.dimensions); ++d)
    pick(r.dimensionLabels[d], s.dimensionLabels[d], k.dimensionLabels[d]);
}

struct Pair {
  // Filled by FindPair from the ids, not by ChoosePair.
  int st, kt;          // table indices of signal and response
  double signal, response;
  std::vector<char> codes;  // common codes in pin order
};

// Checks two inputs of equal parameter counts (at most 32) and equal
// dimension counts (1..maxDims) and picks the larger as the signal.
bool ChoosePair(Part* parts, int partIndex, double first, double second, int maxDims, Pair* out) {
  // Size means the dimension size for one dimension and the element count otherwise; on a tie the
  // first input is the signal.
  int a = 0, b = 0;
  if (!parts || !ArrayFind(first, &a) || !ArrayFind(second, &b)) return false;
  const int np = ArrayParameterCountAt(a), nd = ArrayDimensionCountAt(a);
  if (np != ArrayParameterCountAt(b) || np > 32 || nd != ArrayDimensionCountAt(b) || nd < 1 ||
      nd > maxDims)
    return false;
  // Its own result on an input would be overwritten while it is read.
  const double slot = parts[partIndex].arraySlots[0];
  if (slot == first || slot == second) return false;
  const int64_t sizeA = nd == 1 ? ArrayDimensionSizeAt(a, 0) : ArrayElementCountAt(a);
  const int64_t sizeB = nd == 1 ? ArrayDimensionSizeAt(b, 0) : ArrayElementCountAt(b);
  const bool firstIsSignal = sizeA >= sizeB;
  out->signal = firstIsSignal ? first : second;
  out->response = firstIsSignal ? second : first;
  out->codes.clear();
  // Types are combined in pin order, first then second, whichever of the two is the signal.
  for (int p = 0; p < np; ++p) out->codes.push_back(ArrayCommonType(ArrayTypeCodeAt(a, p), ArrayTypeCodeAt(b, p)));
  return true;
}

bool FindPair(Pair* pair) {
  // Called again after every result preparation, so st and kt are current.
  return ArrayFind(pair->signal, &pair->st) && ArrayFind(pair->response, &pair->kt);
}

}  // namespace

bool ArrayFftOp(Part* parts, int partIndex, int pin, int sign) {
  ArrayOperationScope scope;
  if (!parts) return false;
  const double input = ArrayPinValue(parts, partIndex, pin);
  int st = 0;
  if (!ArrayFind(input, &st) || ArrayDimensionCountAt(st) != 1) return false;
  const int np = ArrayParameterCountAt(st);
  const int n = ArrayElementCountAt(st);
  // For example, n = 100 fails the power-of-two test and n = 4 is below the minimum of 8.
  if (np < 1 || np > 2 || n < 8 || n > 32768 || !FftIsPowerOfTwo(static_cast<unsigned>(n))) return false;
  // Copied out of the record before ArrayPrepareResultIn runs.
  const std::vector<int32_t> sizes = ArrayRecordAt(st).sizes;
  const std::vector<char> codes = ArrayRecordAt(st).types;
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, 1, sizes.data(), codes.data(), true, true, nullptr);
  // st is found again after preparation before any cell is read.
  if (rt < 0 || !ArrayFind(input, &st)) return false;
  std::vector<float> data;
  try {
    // 2n + 1 floats: slot 0 is unused and element e sits at 2e + 1 (real) and 2e + 2 (imaginary).
    // With one parameter the imaginary parts stay 0.
    data.assign(2 * static_cast<size_t>(n) + 1, 0.0f);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // A missing value has no place in a transform: it spoils every output.
  bool missing = false;
  for (int e = 0; e < n; ++e)
    for (int p = 0; p < np; ++p) {
      missing |= ArrayGetValue(st, e, p) == NOVALUE;
      data[2 * static_cast<size_t>(e) + 1 + static_cast<size_t>(p)] = SingleCell(st, e, p);
    }
  // The transform is skipped entirely when any cell is missing.
  if (!missing) ComplexFft(data.data(), static_cast<unsigned>(n), sign >= 0 ? 1 : -1);
  // A NaN in element 0's real part after the transform also sends every cell to NOVALUE.
  if (missing || std::isnan(data[1])) {
    for (int p = 0; p < np; ++p)
      for (int e = 0; e < n; ++e) ArraySetValue(rt, e, p, NOVALUE);
  } else {
    // The 1/n on the inverse makes forward-then-inverse return the input.
    const float scale = sign >= 0 ? 1.0f : static_cast<float>(1.0 / n);
    for (int e = 0; e < n; ++e)
      for (int p = 0; p < np; ++p)
        ArraySetSingle(rt, e, p, data[2 * static_cast<size_t>(e) + 1 + static_cast<size_t>(p)] * scale);
  }
  ArrayCopyLabels(rt, st);
  ArrayChanged(rt);
  return true;
}

bool ArrayConvolutionOp(Part* parts, int partIndex, double first, double second) {
  ArrayOperationScope scope;
  Pair pair;
  if (!ChoosePair(parts, partIndex, first, second, 2, &pair) || !FindPair(&pair)) return false;
  const std::vector<int32_t> sizes = ArrayRecordAt(pair.st).sizes;
  const int np = static_cast<int>(pair.codes.size());
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, static_cast<int>(sizes.size()), sizes.data(),
                                      pair.codes.data(), false, false, nullptr);
  if (rt < 0 || !FindPair(&pair)) return false;
  const int st = pair.st, kt = pair.kt;
  for (int p = 0; p < np; ++p) {
    if (sizes.size() == 1) {
      // For example, kn = 3 (h = 1) gives result[i] = S[i−1]R[2] + S[i]R[1] + S[i+1]R[0], and
      // indices outside the signal are skipped, counting as 0.
      const int n = sizes[0], kn = ArrayDimensionSizeAt(kt, 0), h = kn / 2;
      for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        // Stops once sum is NOVALUE, since no later term can change it.
        for (int j = 0; j < kn && sum != NOVALUE; ++j) {
          const int at = i + j - h;
          if (at < 0 || at >= n) continue;
          const double s = ArrayGetValue(st, at, p), r = ArrayGetValue(kt, kn - 1 - j, p);
          sum = s == NOVALUE || r == NOVALUE ? NOVALUE : sum + s * r;
        }
        ArraySetValue(rt, i, p, sum);
      }
      continue;
    }
    const int nx = sizes[0], ny = sizes[1];
    const int kx = ArrayDimensionSizeAt(kt, 0), ky = ArrayDimensionSizeAt(kt, 1);
    const int hx = kx / 2, hy = ky / 2;
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) {
        const int e = x + nx * y;
        // A cell is interior when the whole response lies over the signal. For example, kx = 4
        // gives hx = 2, so x runs over 2..nx − 2 and reads x − 2..x + 1. A response wider than the
        // signal along a dimension leaves no interior cell, and the whole result becomes a copy.
        const bool interior = x >= hx && x <= nx - (kx - 1 - hx) - 1 && y >= hy && y <= ny - (ky - 1 - hy) - 1;
        if (!interior) {
          ArrayCopyElement(rt, e, p, st, e, p);
          continue;
        }
        double sum = 0.0;
        for (int j = 0; j < ky && sum != NOVALUE; ++j)
          for (int i = 0; i < kx && sum != NOVALUE; ++i) {
            const double s = ArrayGetValue(st, (x - hx + i) + nx * (y - hy + j), p);
            const double r = ArrayGetValue(kt, (kx - 1 - i) + kx * (ky - 1 - j), p);
            sum = s == NOVALUE || r == NOVALUE ? NOVALUE : sum + s * r;
          }
        ArraySetValue(rt, e, p, sum);
      }
  }
  SignalLabels(rt, st, kt);
  ArrayChanged(rt);
  return true;
}

bool ArrayConvolutionOp2(Part* parts, int partIndex, double first, double second) {
  ArrayOperationScope scope;
  Pair pair;
  if (!ChoosePair(parts, partIndex, first, second, 1, &pair) || !FindPair(&pair)) return false;
  // ChoosePair made the signal at least as long as the response, so m ≤ len ≤ n.
  const int len = ArrayElementCountAt(pair.st), m = ArrayElementCountAt(pair.kt);
  if (m < 8 || len > 32768) return false;
  // The signal length rounded up to a power of two; for example, len = 100 gives n = 128. The
  // result has n cells, padding included.
  int32_t n = 1;
  while (n < len) n *= 2;
  const int np = static_cast<int>(pair.codes.size());
  const int rt = ArrayPrepareResultIn(parts, partIndex, 0, np, 1, &n, pair.codes.data(), false, false, nullptr);
  if (rt < 0 || !FindPair(&pair)) return false;
  std::vector<float> s, r;
  try {
    s.resize(2 * static_cast<size_t>(n) + 1);
    r.resize(2 * static_cast<size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const int h = m / 2, centre = m - 1 - h;  // the tap at lag 0, as the direct convolution has it
  for (int p = 0; p < np; ++p) {
    std::fill(s.begin(), s.end(), 0.0f);
    std::fill(r.begin(), r.end(), 0.0f);
    bool missing = false;
    for (int k = 0; k < len; ++k) {
      missing |= ArrayGetValue(pair.st, k, p) == NOVALUE;
      s[2 * static_cast<size_t>(k) + 1] = SingleCell(pair.st, k, p);
    }
    for (int k = 0; k < m; ++k) {
      missing |= ArrayGetValue(pair.kt, k, p) == NOVALUE;
      // Tap k goes to circular lag k − centre, wrapped into 0..n−1, which makes s circularly
      // convolved with r equal ArrayConvolutionOp's direct sum. For example, m = 9 gives centre =
      // 4, putting tap 0 at lag n − 4 and tap 4 at lag 0.
      const int lag = ((k - centre) % n + n) % n;
      r[2 * static_cast<size_t>(lag) + 1] += SingleCell(pair.kt, k, p);
    }
    if (missing) {
      for (int k = 0; k < n; ++k) ArraySetValue(rt, k, p, NOVALUE);
      continue;
    }
    ComplexFft(s.data(), static_cast<unsigned>(n), 1);
    ComplexFft(r.data(), static_cast<unsigned>(n), 1);
    for (size_t k = 0; k < static_cast<size_t>(n); ++k) {
      // (a + ib)/(c + id) = ((ac + bd) + i(bc − ad))/(c² + d²), computed in double.
      const double a = s[2 * k + 1], b = s[2 * k + 2], c = r[2 * k + 1], d = r[2 * k + 2];
      const double den = c * c + d * d;
      // Only the division is guarded: a frequency the response removes
      // cannot be brought back.
      s[2 * k + 1] = den > 0 ? static_cast<float>((a * c + b * d) / den) : 0.0f;
      s[2 * k + 2] = den > 0 ? static_cast<float>((b * c - a * d) / den) : 0.0f;
    }
    ComplexFft(s.data(), static_cast<unsigned>(n), -1);
    // ComplexFft leaves the inverse unscaled, so 1/n restores it; only the real parts are stored.
    const float scale = static_cast<float>(1.0 / n);
    for (int k = 0; k < n; ++k) ArraySetSingle(rt, k, p, s[2 * static_cast<size_t>(k) + 1] * scale);
  }
  SignalLabels(rt, pair.st, pair.kt);
  ArrayChanged(rt);
  return true;
}
