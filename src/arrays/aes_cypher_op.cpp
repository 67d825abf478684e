/*
 * Runs the AES Cypher on an array. The result gets the data's parameter codes, one dimension and
 * an element count padded so that each parameter's bytes fill whole 32-byte blocks. Key and data
 * bytes come from ParameterBytes, and each parameter is then ciphered block by block with its own
 * key setup. The key comes from the key array's single parameter, or from its parameter with the
 * same number.
 */
#include "arrays/aes_cypher_op.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/rijndael.h"
#include "toolkit/xvt.h"

namespace {

// Block and key length in bytes; every cipher step moves this many.
constexpr int kBlock = 32;

// The bytes of a parameter that take part: a text cell's bytes after its
// terminator are treated as zeros, so equal texts give equal keys and
// equal ciphertext whatever the cell held before.
std::vector<uint8_t> ParameterBytes(int index, int param) {
  const ArrayRecord& r = ArrayRecordAt(index);
  const std::vector<unsigned char>& raw = r.data[static_cast<size_t>(param)];
  std::vector<uint8_t> bytes(raw.begin(), raw.end());
  if (ArrayIsTextCode(r.types[static_cast<size_t>(param)])) {
    const size_t width = static_cast<size_t>(ArrayTypeSize(r.types[static_cast<size_t>(param)]));
    // Only whole cells are touched; any trailing bytes short of a cell are left as stored.
    for (size_t cell = 0; cell + width <= bytes.size(); cell += width) {
      const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(cell);
      const auto end = begin + static_cast<std::ptrdiff_t>(width);
      std::fill(std::find(begin, end, uint8_t{0}), end, uint8_t{0});
    }
  }
  return bytes;
}

}  // namespace

bool AesCypherArrayOp(Part* parts, int partIndex, double data, double key, int direction) {
  if (direction != 0 && direction != 1) {
    xvt_dm_post_error("The AES Cypher mode must be Encryption or Decryption.");
    return false;
  }
  int d = -1, k = -1;
  if (!ArrayFind(data, &d) || !ArrayFind(key, &k)) return false;
  const int params = ArrayRecordAt(d).parameters;
  const int keyParams = ArrayRecordAt(k).parameters;
  // The key must be one-dimensional, with either one parameter shared by every data parameter or
  // one parameter per data parameter.
  if (ArrayRecordAt(k).dimensions != 1 || (keyParams != 1 && keyParams != params)) return false;
  const int32_t n = ArrayRecordAt(d).elementCount;
  int64_t padded = n;
  std::vector<char> codes(ArrayRecordAt(d).types.begin(), ArrayRecordAt(d).types.end());
  for (int p = 0; p < params; ++p) {
    const int64_t s = ArrayTypeSize(codes[static_cast<size_t>(p)]);
    // Adds the elements that complete this parameter's last block, e.g. 10 doubles are 80 bytes,
    // 16 short of 96, so padded becomes 12; each later parameter starts from the count the earlier
    // ones set.
    if (s > 0 && (s * padded) % kBlock != 0) padded += (kBlock - (s * padded) % kBlock) / s;
  }
  if (padded > INT32_MAX) return false;
  const int32_t size = static_cast<int32_t>(padded);
  bool created = false;
  const int out = ArrayPrepareResult(parts, partIndex, params, 1, &size, codes.data(), true, &created);
  // d and k are looked up again after the result is prepared, so the indexing below does not rest
  // on positions found before it.
  if (out < 0 || !ArrayFind(data, &d) || !ArrayFind(key, &k)) return false;
  for (int p = 0; p < params; ++p) {
    std::vector<uint8_t> keyBytes = ParameterBytes(k, keyParams == 1 ? 0 : p);
    // A key shorter than 32 bytes is padded with spaces; only a length of 32 is passed to the key
    // setup.
    keyBytes.resize(std::max<size_t>(keyBytes.size(), kBlock), ' ');
    RijndaelContext ctx;
    RijndaelSetKey(keyBytes.data(), kBlock, 3, &ctx);
    const std::vector<uint8_t> source = ParameterBytes(d, p);
    std::vector<unsigned char>& dest = ArrayRecordAt(out).data[static_cast<size_t>(p)];
    for (size_t at = 0; at + kBlock <= dest.size(); at += kBlock) {
      uint8_t block[kBlock] = {};
      // Bytes past the end of the source stay zero, which fills the padded elements, and a block
      // wholly past the source is all zeros.
      if (at < source.size()) std::memcpy(block, source.data() + at, std::min<size_t>(kBlock, source.size() - at));
      if (direction == 0) RijndaelEncryptBlock(block, dest.data() + at, &ctx);
      else RijndaelDecryptBlock(block, dest.data() + at, &ctx);
    }
  }
  ArrayChanged(out);
  return true;
}
