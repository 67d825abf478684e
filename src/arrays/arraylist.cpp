/*
 * Keeps every array as an ArrayRecord in one table ordered by descending id. Ids are taken from
 * nextId, which counts down outside the test reset, and new records are appended, so the order
 * holds without sorting and ids are found by binary search. Records are built, resized, reserved
 * and erased here, also on behalf of parts' array slots. ArrayChanged and ArrayChangedFrom raise
 * the change counter and recompute the checksum, reusing the per-parameter cell CRCs when only new
 * cells were added. Out-of-range cell accesses are reported through PostCellError, which posts one
 * message per outermost operation.
 */
#include "arrays/arraylist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "arrays/array_messages.h"
#include "support/crc32.h"

// Rows follow the order of the codes in MakeTypeRows, so a row found through kTypeRows indexes
// this table; the last field is the cell size in bytes, which for text codes is the width
// including the terminator.
const ArrayTypeInfo ArrayTypeTable[ARRAY_TYPE_COUNT] = {
    {'D', "Double", "Double", 8},        {'F', "Single", "Single", 4},
    {'L', "Long", "Long Integer", 4},    {'S', "Short", "Short Integer", 2},
    {'C', "Char.", "Character", 1},      {'c', "U Char.", "Unsigned Char.", 1},
    {'s', "Tx 16", "Text 16", 16},       {'t', "Tx 32", "Text 32", 32},
    {'u', "Tx 64", "Text 64", 64},       {'v', "Tx 128", "Text 128", 128},
    {'w', "Tx 256", "Text 256", 256},    {'x', "Tx 512", "Text 512", 512},
    {'y', "Tx 1K", "Text 1024", 1024},   {'z', "Tx 2K", "Text 2048", 2048},
};

namespace arraylist_detail {
// Ordered by descending id; ArrayDelete's erase keeps that order but moves every later record down
// one index.
std::vector<ArrayRecord> records;
// Next id to hand out; every live id lies in (nextId, ARRAY_FIRST_ID], the range that MayBeId
// checks before any search.
double nextId = ARRAY_FIRST_ID;
}  // namespace arraylist_detail

using arraylist_detail::records;
using arraylist_detail::nextId;

namespace {

// 2 << 30 is 2^31 bytes; ArraySetSizeCap replaces it and the test reset restores it.
constexpr int64_t kDefaultSizeCap = int64_t{2} << 30;  // 2 GiB per array
int64_t g_sizeCap = kDefaultSizeCap;
// Nesting depth of ArrayOperationBegin and ArrayOperationEnd; while it is above 0,
// g_operationPosted lets only the first cell error through.
int g_operationDepth = 0;
bool g_operationPosted = false;

// Row of every byte value in the type table, -1 for no type code: cell
// accesses look their cell size up through it.
struct TypeRows {
  int8_t row[256];
};
constexpr TypeRows MakeTypeRows() {
  TypeRows r{};
  // Every byte starts as no type, so any byte outside the fourteen code characters maps to -1.
  for (int c = 0; c < 256; ++c) r.row[c] = -1;
  const char codes[] = "DFLSCcstuvwxyz";
  for (int i = 0; i < ARRAY_TYPE_COUNT; ++i)
    r.row[static_cast<unsigned char>(codes[i])] = static_cast<int8_t>(i);
  return r;
}
constexpr TypeRows kTypeRows = MakeTypeRows();

// The cast keeps bytes above 127 from indexing below the table when char is signed.
inline int TypeRow(char code) { return kTypeRows.row[static_cast<unsigned char>(code)]; }

void PostCellError(const char* format, int n) {
  // Inside an operation only the first error is posted; outside one every error is.
  if (g_operationDepth > 0) {
    if (g_operationPosted) return;
    g_operationPosted = true;
  }
  char text[96];
  // format must hold exactly one integer conversion for n; a message longer than 95 characters is
  // cut.
  std::snprintf(text, sizeof text, format, n);
  ArrayPostError(text);
}

// Builds the record's shape and zeroed buffers into r (id and counter are the
// caller's). Nothing is left half-made: on failure r is untouched.
bool BuildRecord(ArrayRecord& r, int np, int nd, const int32_t sizes[], const char codes[]) {
  int64_t elements = 0;
  // ArrayShapeFits rejects bad counts, unknown codes and shapes over the size cap, and yields the
  // element count, which is 0 when nd is 0.
  if (!ArrayShapeFits(np, nd, sizes, codes, &elements, nullptr)) return false;
  ArrayRecord built;
  // Allocations go into a separate record, so a bad_alloc midway leaves r as it was.
  try {
    built.sizes.assign(sizes, sizes + nd);
    built.types.assign(codes, codes + np);
    built.parameterLabels.assign(static_cast<size_t>(np), ArrayLabel{});
    built.dimensionLabels.assign(static_cast<size_t>(nd), ArrayLabel{});
    built.data.resize(static_cast<size_t>(np));
    // Each parameter gets its own zeroed buffer of elements times its cell size; example: 10
    // elements of 'D' and of 't' give buffers of 80 and 320 bytes.
    for (int p = 0; p < np; ++p)
      built.data[static_cast<size_t>(p)].assign(
          static_cast<size_t>(elements) * static_cast<size_t>(ArrayTypeSize(codes[p])), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  built.parameters = static_cast<int16_t>(np);
  built.dimensions = static_cast<int16_t>(nd);
  built.elementCount = static_cast<int32_t>(elements);
  built.checksum = 0;
  // Only the id and the change counter carry over; labels, cells, checksum and cell CRCs all come
  // from the fresh record.
  built.id = r.id;
  built.changeCount = r.changeCount;
  r = std::move(built);
  return true;
}

// Position of id v in the table (ids descend along it), or -1.
int SearchId(double v) {
  // The comparator treats a larger id as lower, matching the descending order; lower_bound stops
  // at the first id not greater than v, which is v itself when v is live.
  auto it = std::lower_bound(records.begin(), records.end(), v,
                             [](const ArrayRecord& r, double id) { return r.id > id; });
  if (it == records.end() || it->id != v) return -1;
  return static_cast<int>(it - records.begin());
}

// A quick range test against the ids handed out so far; values outside it are never searched.
bool MayBeId(double v) {
  // NaN fails every comparison, so it is refused explicitly.
  return !std::isnan(v) && v <= ARRAY_FIRST_ID && v > nextId;
}

// The checksum is a CRC from 0 without final inversion, so it is linear:
// crc(A B) = crc(A) * x^(8|B|) ^ crc(B) modulo the polynomial. That lets the
// cell buffers' CRCs be kept apart and folded in, and extended by an append.
// Products below are in the reflected bit order of the table (bit 31 is x^0).
uint32_t MulModPoly(uint32_t a, uint32_t b) {
  // Carry-less multiplication modulo the CRC-32 polynomial in reflected order: each bit of a, from
  // x^0 onward, adds the current b, and b is then multiplied by x with a right shift, reduced by
  // 0xEDB88320 when its x^31 term (bit 0) leaves.
  uint32_t product = 0;
  for (uint32_t m = 1u << 31; m != 0; m >>= 1) {
    if (a & m) product ^= b;
    b = (b & 1u) ? (b >> 1) ^ 0xEDB88320u : b >> 1;
  }
  return product;
}

// x^(8 * 2^k) for k = 0..63: the shift over 2^k zero bytes.
struct ZeroBytePowers {
  uint32_t p[64];
  ZeroBytePowers() {
    // In the reflected order bit 31 - k stands for x^k, so x^8 is bit 23; squaring doubles the
    // exponent, so p[k] is x^(8 * 2^k).
    p[0] = 1u << 23;  // x^8
    for (int k = 1; k < 64; ++k) p[k] = MulModPoly(p[k - 1], p[k - 1]);
  }
};

// crc continued over n zero bytes, in O(log n).
uint32_t Crc32Shift(uint32_t crc, uint64_t n) {
  static const ZeroBytePowers powers;
  // n is taken bit by bit; example: 5 zero bytes multiply by p[0] and p[2], that is x^8 times
  // x^32, which is x^40.
  for (int k = 0; n != 0; n >>= 1, ++k)
    if (n & 1u) crc = MulModPoly(powers.p[k], crc);
  return crc;
}

uint32_t LabelCrc(uint32_t crc, const char* label) {
  // The label's bytes up to its terminator, at most ARRAY_LABEL_SIZE of them, enter the CRC; the
  // terminator itself does not.
  return Crc32UpdateSize(crc, reinterpret_cast<const uint8_t*>(label), strnlen(label, ARRAY_LABEL_SIZE));
}

// Brings r.cellCrcs up to the whole array. Cells before `from` must be as
// they were at the last checksum; anything less known rereads every cell.
void UpdateCellCrcs(ArrayRecord& r, int32_t from) {
  const auto np = static_cast<size_t>(r.parameters);
  // cellCrcCount is the number of leading elements that the stored CRCs cover. It is discarded
  // when it is marked unknown (-1), when it reaches past from or past the current element count,
  // or when the parameter count has changed. Example: with 10 covered, from 10 and 15 elements,
  // only the last 5 elements of each buffer are read.
  if (r.cellCrcCount < 0 || r.cellCrcCount > from || r.cellCrcCount > r.elementCount ||
      r.cellCrcs.size() != np) {
    r.cellCrcs.assign(np, 0);
    r.cellCrcCount = 0;
  }
  for (size_t p = 0; p < np; ++p) {
    const auto cell = static_cast<size_t>(ArrayTypeSize(r.types[p]));
    const size_t start = static_cast<size_t>(r.cellCrcCount) * cell;
    const size_t end = static_cast<size_t>(r.elementCount) * cell;
    // Crc32UpdateSize continues the stored CRC over the new bytes only, which is what makes an
    // append cheap.
    r.cellCrcs[p] = Crc32UpdateSize(r.cellCrcs[p], r.data[p].data() + start, end - start);
  }
  r.cellCrcCount = r.elementCount;
}

// CRC of the header (counts and the first type code), then per parameter its
// cells and label, then the dimension labels.
uint32_t ComputeChecksum(ArrayRecord& r, int32_t from) {
  // The cell CRCs are brought up to date before they are folded in below.
  UpdateCellCrcs(r, from);
  uint8_t head[9];
  const auto np = static_cast<uint16_t>(r.parameters);
  const auto nd = static_cast<uint16_t>(r.dimensions);
  const auto ne = static_cast<uint32_t>(r.elementCount);
  // Counts go in as little-endian bytes, two each for parameters and dimensions and four for
  // elements; only the first type code follows, when there is one.
  head[0] = static_cast<uint8_t>(np);
  head[1] = static_cast<uint8_t>(np >> 8);
  head[2] = static_cast<uint8_t>(nd);
  head[3] = static_cast<uint8_t>(nd >> 8);
  for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<uint8_t>(ne >> (8 * i));
  size_t headLen = 8;
  if (r.parameters > 0) head[headLen++] = static_cast<uint8_t>(r.types[0]);
  uint32_t crc = Crc32UpdateSize(0, head, headLen);
  for (size_t p = 0; p < static_cast<size_t>(r.parameters); ++p) {
    // By linearity, shifting the running CRC over the buffer's length in zero bytes and adding the
    // buffer's own CRC equals continuing the CRC over the buffer itself; example: a 24-byte buffer
    // shifts by x^192.
    crc = Crc32Shift(crc, r.data[p].size()) ^ r.cellCrcs[p];
    crc = LabelCrc(crc, r.parameterLabels[p].text);
  }
  for (size_t d = 0; d < static_cast<size_t>(r.dimensions); ++d)
    crc = LabelCrc(crc, r.dimensionLabels[d].text);
  return crc;
}

void SetIdentity(int t, int n) {
  ArrayRecord& r = records[static_cast<size_t>(t)];
  // Treats parameter 0 as n by n doubles in row order and writes the identity; the caller must
  // have built that shape, as ArrayListInit does.
  auto* cells = reinterpret_cast<double*>(r.data[0].data());
  for (int i = 0; i < n * n; ++i) cells[i] = 0.0;
  for (int i = 0; i < n; ++i) cells[i * n + i] = 1.0;
}

}  // namespace

namespace arraylist_detail {
// Answers true when t, p and e all lie in range; otherwise it posts the first check that fails and
// answers false.
bool CheckCellFailed(int t, int e, int p) {
  if (t < 0) {
    PostCellError("Memory Error: ArrayList of %d < 0", t);
    return false;
  }
  if (t >= ArrayListCount()) {
    PostCellError("Memory Error: ArrayList of %d > ArrayListCount", t);
    return false;
  }
  // t is known to be a valid row only after both table checks, so the record is read here and not
  // earlier.
  const ArrayRecord& r = records[static_cast<size_t>(t)];
  if (p < 0)
    PostCellError("Memory Error: parameter of %d < 0", p);
  else if (p >= r.parameters)
    PostCellError("Memory Error: parameter of %d >= parameters", p);
  else if (e < 0)
    PostCellError("Memory Error: element of %d < 0", e);
  else if (e >= r.elementCount)
    PostCellError("Memory Error: element of %d >= elementCount", e);
  else
    return true;
  return false;
}
}  // namespace arraylist_detail

void ArrayOperationBegin() {
  // Only the outermost Begin re-arms posting, so nested operations share one message.
  if (g_operationDepth++ == 0) g_operationPosted = false;
}

void ArrayOperationEnd() {
  // An End without a Begin leaves the depth at 0 instead of going negative.
  if (g_operationDepth > 0) --g_operationDepth;
}

// ---------------------------------------------------------------------------

int ArrayTypeIndex(char code) {
  // An unknown code falls back to row 0, the Double row.
  int row = TypeRow(code);
  return row < 0 ? 0 : row;
}

int ArrayTypeSize(char code) {
  int row = TypeRow(code);
  // Size 0 marks an unknown code; ArrayShapeFits refuses any shape containing one.
  return row < 0 ? 0 : ArrayTypeTable[row].size;
}

bool ArrayIsTypeCode(char code) { return TypeRow(code) >= 0; }
// The range s..z holds exactly the eight text codes of the table.
bool ArrayIsTextCode(char code) { return code >= 's' && code <= 'z'; }
bool ArrayIsIntegerCode(char code) {
  return code == 'C' || code == 'c' || code == 'S' || code == 'L';
}
bool ArrayIsNumericCode(char code) { return code == 'D' || code == 'F' || ArrayIsIntegerCode(code); }

double ArrayNextId() { return nextId; }
int64_t ArraySizeCap() { return g_sizeCap; }
// A negative cap is stored as 0, which only shapes of zero bytes fit.
void ArraySetSizeCap(int64_t bytes) { g_sizeCap = bytes < 0 ? 0 : bytes; }

bool ArrayShapeFits(int np, int nd, const int32_t sizes[], const char codes[], int64_t* elements,
                    int64_t* bytes) {
  // The counts must fit the records' int16 fields.
  if (np < 0 || nd < 0 || np > INT16_MAX || nd > INT16_MAX) return false;
  if ((nd > 0 && !sizes) || (np > 0 && !codes)) return false;
  // No dimensions means no elements, and a zero size anywhere also gives 0.
  int64_t count = nd > 0 ? 1 : 0;
  for (int d = 0; d < nd; ++d) {
    if (sizes[d] < 0) return false;
    count *= sizes[d];
    // The count is checked after each factor, so a product never exceeds INT32_MAX * INT32_MAX and
    // cannot overflow; example: sizes 70000 and 70000 give 4.9e9 and are refused.
    if (count > INT32_MAX) return false;
  }
  int64_t cellBytes = 0;
  for (int p = 0; p < np; ++p) {
    int size = ArrayTypeSize(codes[p]);
    if (size == 0) return false;
    cellBytes += size;
  }
  // count <= 2^31 and cellBytes <= 2^15 * 2048: the product fits 64 bits.
  int64_t total = count * cellBytes;
  // Example: 1000 by 1000 elements of D and L need 12000000 bytes, well under the default cap.
  if (total > g_sizeCap) return false;
  if (elements) *elements = count;
  if (bytes) *bytes = total;
  return true;
}

// ---------------------------------------------------------------------------

bool ArrayFind(double value, uint32_t* index) {
  if (!MayBeId(value)) return false;
  // *index is a hint in and the answer out: a hint naming the right record skips the search, and
  // on failure *index keeps its old value.
  const uint32_t cached = *index;
  // Comparing the id catches hints made stale by an erase.
  if (cached < records.size() && records[cached].id == value) return true;
  int found = SearchId(value);
  if (found < 0) return false;
  *index = static_cast<uint32_t>(found);
  return true;
}

bool ArrayFind(double value, int* index) {
  // A negative hint becomes a huge unsigned value, fails the bounds test and falls back to the
  // search.
  uint32_t i = static_cast<uint32_t>(*index);
  if (!ArrayFind(value, &i)) return false;
  *index = static_cast<int>(i);
  return true;
}

bool arraylist_detail::IsLiveId(double value) { return MayBeId(value) && SearchId(value) >= 0; }

uint32_t ArrayChecksumOf(double value) {
  // 0 for anything that is not a live id; no hint is used here, so every call searches.
  if (!MayBeId(value)) return 0;
  int t = SearchId(value);
  return t < 0 ? 0 : records[static_cast<size_t>(t)].checksum;
}

// ---------------------------------------------------------------------------

int ArrayNew(int np, int nd, const int32_t sizes[], const char codes[]) {
  ArrayRecord r;
  // The record is fully built before it joins the table, so a failure adds nothing and uses no id.
  if (!BuildRecord(r, np, nd, sizes, codes)) return -1;
  try {
    // When the table is full its capacity grows by ten records, so its memory grows linearly.
    if (records.size() == records.capacity()) records.reserve(records.size() + 10);
    records.push_back(std::move(r));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  ArrayRecord& added = records.back();
  // The id is taken only after the push succeeded, so a failed creation consumes none; ids
  // descend, which keeps the table order.
  added.id = nextId;
  nextId -= 1.0;
  // A new array starts with change count 1 and checksum 0; nothing here computes the checksum.
  added.changeCount = 1;
  return ArrayListCount() - 1;
}

bool ArrayNewPartArray(Part* parts, int partIndex, int slot, int np, int nd,
                       const int32_t sizes[], const char codes[]) {
  if (!parts || slot < 0 || slot >= PART_ARRAY_SLOTS) return false;
  Part& part = parts[partIndex];
  // An occupied slot frees every array of the part, not only the one in this slot, before the new
  // array is made.
  if (part.arraySlots[slot] != 0.0) ArrayFreePartArrays(parts, partIndex);
  int t = ArrayNew(np, nd, sizes, codes);
  if (t < 0) return false;
  part.arraySlots[slot] = records[static_cast<size_t>(t)].id;
  return true;
}

bool ArrayNewPartArray3(Part* parts, int partIndex, int slot, int np, int nd, int32_t size0,
                        int32_t size1, int32_t size2, const char codes[]) {
  const int32_t sizes[3] = {size0, size1, size2};
  if (nd > 3) return false;  // only three sizes are given
  return ArrayNewPartArray(parts, partIndex, slot, np, nd, sizes, codes);
}

bool ArrayResize(int t, int np, int nd, const int32_t sizes[], const char codes[]) {
  if (t < 0 || t >= ArrayListCount()) return false;
  ArrayRecord& r = records[static_cast<size_t>(t)];
  // The cells can stay when the counts and types are the same and every size but the last matches;
  // only the last dimension may change, so the first min(old, new) elements keep their place.
  bool keep = r.dimensions == nd && r.parameters == np && (nd == 0 || sizes) && (np == 0 || codes);
  for (int d = 0; keep && d < nd - 1; ++d) keep = r.sizes[static_cast<size_t>(d)] == sizes[d];
  for (int p = 0; keep && p < np; ++p) keep = r.types[static_cast<size_t>(p)] == codes[p];

  if (!keep) {
    // Any other change builds a fresh, zeroed record with empty labels; only on this path does the
    // change count rise.
    if (!BuildRecord(r, np, nd, sizes, codes)) return false;
    r.changeCount = static_cast<uint16_t>(r.changeCount + 1);
    return true;
  }
  // With no dimensions there is nothing to resize.
  if (nd == 0) return true;
  int64_t m = 0;
  if (!ArrayShapeFits(np, nd, sizes, codes, &m, nullptr)) return false;
  const int32_t old = r.elementCount;
  if (m < r.cellCrcCount) r.cellCrcCount = -1;  // cells it covered may come back changed
  // Within the reserved room the buffers change length in place (no copy,
  // no allocation); a large shrink gives its memory back below.
  bool inPlace = true;
  for (int p = 0; inPlace && p < np; ++p) {
    const size_t want = static_cast<size_t>(m) * static_cast<size_t>(ArrayTypeSize(codes[p]));
    const size_t room = r.data[static_cast<size_t>(p)].capacity();
    // A buffer is reused only when the new length fits its capacity and fills at least a quarter
    // of it; example: with capacity 4000 bytes a wanted 800 is below 1000, so a smaller buffer is
    // made and the memory given back.
    inPlace = want <= room && want >= room / 4;
  }
  if (inPlace) {
    for (int p = 0; p < np; ++p)
      r.data[static_cast<size_t>(p)].resize(static_cast<size_t>(m) *
                                             static_cast<size_t>(ArrayTypeSize(codes[p])));
    r.elementCount = static_cast<int32_t>(m);
    // Only the last size can differ on this path.
    r.sizes[static_cast<size_t>(nd - 1)] = sizes[nd - 1];
    for (int p = 0; p < np; ++p)
      for (int32_t e = old; e < r.elementCount; ++e) ArraySetValue(t, e, p, 0.0);
    return true;
  }
  // Every new buffer is made before any is swapped in, so a failure leaves
  // the record whole.
  std::vector<std::vector<unsigned char>> fresh;
  try {
    fresh.resize(static_cast<size_t>(np));
    for (int p = 0; p < np; ++p) {
      const size_t cell = static_cast<size_t>(ArrayTypeSize(codes[p]));
      auto& buf = fresh[static_cast<size_t>(p)];
      buf.assign(static_cast<size_t>(m) * cell, 0);
      // The kept elements are the first min(old, m); the rest of the fresh buffer is already zero.
      const size_t keepBytes = static_cast<size_t>(std::min<int64_t>(old, m)) * cell;
      if (keepBytes) std::memcpy(buf.data(), r.data[static_cast<size_t>(p)].data(), keepBytes);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Swapping vectors cannot throw, so the record switches to the new buffers all at once.
  for (int p = 0; p < np; ++p) r.data[static_cast<size_t>(p)].swap(fresh[static_cast<size_t>(p)]);
  r.elementCount = static_cast<int32_t>(m);
  r.sizes[static_cast<size_t>(nd - 1)] = sizes[nd - 1];
  for (int p = 0; p < np; ++p)
    for (int32_t e = old; e < r.elementCount; ++e) ArraySetValue(t, e, p, 0.0);
  return true;
}

bool ArrayResizePartArray(Part* parts, int partIndex, int slot, int np, int nd,
                          const int32_t sizes[], const char codes[]) {
  if (!parts || slot < 0 || slot >= PART_ARRAY_SLOTS) return false;
  uint32_t t = 0;
  // The slot's id is resolved afresh; an empty or stale slot answers false.
  if (!ArrayFind(parts[partIndex].arraySlots[slot], &t)) return false;
  return ArrayResize(static_cast<int>(t), np, nd, sizes, codes);
}

bool ArrayReserve(int t, int64_t elements) {
  if (t < 0 || t >= ArrayListCount() || elements < 0 || elements > INT32_MAX) return false;
  ArrayRecord& r = records[static_cast<size_t>(t)];
  int64_t cellBytes = 0;
  for (char code : r.types) cellBytes += ArrayTypeSize(code);
  // Reservation obeys the same size cap as creation; elements * cellBytes cannot overflow, since
  // elements is at most INT32_MAX.
  if (elements * cellBytes > g_sizeCap) return false;
  try {
    // Only capacity grows, which lets a later ArrayResize of the last dimension stay in place; a
    // request smaller than the present capacity changes nothing.
    for (int p = 0; p < r.parameters; ++p)
      r.data[static_cast<size_t>(p)].reserve(
          static_cast<size_t>(elements) *
          static_cast<size_t>(ArrayTypeSize(r.types[static_cast<size_t>(p)])));
  } catch (const std::bad_alloc&) {
    return false;  // the cells and the shape are untouched either way
  }
  return true;
}

void ArrayDelete(int t) {
  if (t < 0 || t >= ArrayListCount()) return;
  // Every later record moves down one row, so table indices held elsewhere go stale while ids stay
  // valid.
  records.erase(records.begin() + t);
}

bool ArrayFreePartArrays(Part* parts, int partIndex) {
  if (!parts) return true;
  Part& part = parts[partIndex];
  // Each slot is looked up with a fresh hint; a slot whose value is not a live id is left as it
  // is.
  for (double& slot : part.arraySlots) {
    uint32_t t = 0;
    if (ArrayFind(slot, &t)) {
      ArrayDelete(static_cast<int>(t));
      slot = 0.0;
    }
  }
  return true;
}

bool ArrayClear(double value) {
  uint32_t t = 0;
  if (!ArrayFind(value, &t)) return false;
  ArrayRecord& r = records[t];
  for (int p = 0; p < r.parameters; ++p) {
    auto& buf = r.data[static_cast<size_t>(p)];
    const char code = r.types[static_cast<size_t>(p)];
    if (ArrayIsTextCode(code)) {
      const size_t width = static_cast<size_t>(ArrayTypeSize(code));
      // Text cells get only their first byte zeroed, which makes each text empty; the bytes after
      // it stay and still enter the checksum.
      for (size_t at = 0; at < buf.size(); at += width) buf[at] = 0;
    } else if (!buf.empty()) {
      std::memset(buf.data(), 0, buf.size());  // 0, 0.0 and 0.0f are all zero bytes
    }
  }
  // The full checksum pass, from 0, rereads every cell.
  ArrayChanged(static_cast<int>(t));
  return true;
}

uint32_t ArrayChangedFrom(int t, int32_t firstNew) {
  if (t < 0 || t >= ArrayListCount()) return 0;
  ArrayRecord& r = records[static_cast<size_t>(t)];
  // Read as int16, the counter wraps to 0 once it passes 30000; example: 30001 becomes 0, so
  // counts stay in 0..30001.
  if (static_cast<int16_t>(r.changeCount) > 30000)
    r.changeCount = 0;
  else
    r.changeCount = static_cast<uint16_t>(r.changeCount + 1);
  // firstNew tells UpdateCellCrcs how many leading elements are unchanged since the last checksum;
  // ArrayChanged passes 0, which rereads every cell.
  r.checksum = ComputeChecksum(r, firstNew);
  return r.checksum;
}

uint32_t ArrayChanged(int t) { return ArrayChangedFrom(t, 0); }

bool ArrayChangedById(double value) {
  uint32_t t = 0;
  if (!ArrayFind(value, &t)) return false;
  ArrayChanged(static_cast<int>(t));
  return true;
}

bool ArrayListInit() {
  const char codes[1] = {'D'};
  const int32_t three[2] = {3, 3};
  // Must run on an empty table: the two identity matrices have to land in rows 0 and 1, and any
  // record already there makes this answer false.
  if (ArrayNew(1, 2, three, codes) != 0) return false;
  SetIdentity(0, 3);
  const int32_t four[2] = {4, 4};
  if (ArrayNew(1, 2, four, codes) != 1) return false;
  SetIdentity(1, 4);
  // Hooks are installed only after both arrays exist; the checksums of these two arrays are left
  // at 0.
  ArrayInstallCoreHooks();
  return true;
}

void ArrayListResetForTests() {
  records.clear();
  // shrink_to_fit asks to give the table's memory back, so each test starts from nothing.
  records.shrink_to_fit();
  nextId = ARRAY_FIRST_ID;
  g_sizeCap = kDefaultSizeCap;
  g_operationDepth = 0;
  g_operationPosted = false;
}

bool ArrayValidatePartSlots(Part* parts, int count, int level) {
  if (!parts) return true;
  for (int i = 0; i < count; ++i) {
    Part& part = parts[i];
    for (int s = 0; s < PART_ARRAY_SLOTS; ++s) {
      const double v = part.arraySlots[s];
      // 0.0 marks an empty slot; any other value must be a live array id.
      if (v != 0.0 && !IsArray(v)) {
        char text[128];
        std::snprintf(text, sizeof text, "level %d Part %d id %d has bad array %d", level, i, s,
                      static_cast<int>(ArrayTruncToLong(v)));
        ArrayPostError(text);
        return false;
      }
    }
    // Interior parts are checked recursively, one level deeper each time.
    if (part.interior && part.interiorCount > 0 &&
        !ArrayValidatePartSlots(part.interior, part.interiorCount, level + 1))
      return false;
  }
  return true;
}

// ---------------------------------------------------------------------------

int ArrayElementSize(int t, int p) { return ArrayTypeSize(ArrayTypeCodeAt(t, p)); }
bool ArrayIsTextParameter(int t, int p) { return ArrayIsTextCode(ArrayTypeCodeAt(t, p)); }
bool ArrayIsIntegerParameter(int t, int p) { return ArrayIsIntegerCode(ArrayTypeCodeAt(t, p)); }
// Width of a text parameter in bytes, terminator included, and 0 for a numeric one.
int ArrayTextLength(int t, int p) {
  const char code = ArrayTypeCodeAt(t, p);
  return ArrayIsTextCode(code) ? ArrayTypeSize(code) : 0;
}
// Non-text parameters give nullptr; a text cell starts e times the width into the parameter's
// buffer, so element 3 of a 't' parameter starts at byte 96.
char* ArrayTextCell(int t, int e, int p) {
  const char code = ArrayTypeCodeAt(t, p);
  if (!ArrayIsTextCode(code)) return nullptr;
  return reinterpret_cast<char*>(ArrayParameterData(t, p)) +
         static_cast<size_t>(e) * static_cast<size_t>(ArrayTypeSize(code));
}
int ArrayParameterCountAt(int t) { return ArrayRecordAt(t).parameters; }
int ArrayDimensionCountAt(int t) { return ArrayRecordAt(t).dimensions; }
int ArrayDimensionSizeAt(int t, int d) { return ArrayRecordAt(t).sizes[static_cast<size_t>(d)]; }
char ArrayTypeCodeAt(int t, int p) { return ArrayRecordAt(t).types[static_cast<size_t>(p)]; }
int ArrayElementCountAt(int t) { return ArrayRecordAt(t).elementCount; }
