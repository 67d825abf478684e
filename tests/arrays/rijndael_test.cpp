// The 256-bit-block Rijndael cipher against libmcrypt's "rijndael-256", and
// the AES Cypher operation's padding, keys and round trips.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "arrays/aes_cypher_op.h"
#include "arrays/op_fixture.h"
#include "arrays/rijndael.h"
#include "support/numeric_helpers.h"
#include "testsupport/python_oracle.h"

namespace {

// Writes two lowercase digits per byte, high nibble first, the same form Python's bytes.hex()
// prints, so the strings compare directly.
std::string Hex(const uint8_t* b, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += {d[b[i] >> 4], d[b[i] & 15]};
  return s;
}

// libmcrypt's Rijndael-256 in ECB mode over the given bytes.
std::string Mcrypt(const std::string& keyHex, const std::string& dataHex) {
  std::string out;
  // Opens rijndael-256 in ECB mode with no IV through ctypes, encrypts the buffer in place and
  // prints the first n bytes as hex; callers pass whole 32-byte blocks.
  EXPECT_TRUE(vxtest::RunPython(
      "import ctypes\n"
      "m=ctypes.CDLL('libmcrypt.so.4')\n"
      "m.mcrypt_module_open.restype=ctypes.c_void_p\n"
      "td=ctypes.c_void_p(m.mcrypt_module_open(b'rijndael-256',None,b'ecb',None))\n"
      "k=bytes.fromhex('" + keyHex + "')\n"
      "b=ctypes.create_string_buffer(bytes.fromhex('" + dataHex + "'))\n"
      "assert m.mcrypt_generic_init(td,k,len(k),None)==0\n"
      "m.mcrypt_generic(td,b," + std::to_string(dataHex.size() / 2) + ")\n"
      "print(b.raw[:" + std::to_string(dataHex.size() / 2) + "].hex())\n",
      &out));
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  // If Python fails, out stays empty and the caller's comparison fails along with the EXPECT.
  return out;
}

// Each byte advances a 32-bit linear congruential state and keeps bits 16..23, so a seed always
// gives the same key or block.
std::vector<uint8_t> Bytes(int n, uint32_t seed) {
  std::vector<uint8_t> b(static_cast<size_t>(n));
  for (uint8_t& x : b) x = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  return b;
}

TEST(Rijndael, MatchesLibmcryptForItsKeyLengths) {
  for (int length : {16, 24, 32}) {
    for (uint32_t seed : {1u, 77u}) {
      const std::vector<uint8_t> key = Bytes(length, seed), block = Bytes(64, seed + 5);
      RijndaelContext ctx;
      // Mode 3 keys the context for both directions; the last lines of the next test show that 1
      // and 2 allow only one direction each.
      ASSERT_EQ(RijndaelSetKey(key.data(), length, 3, &ctx), 1);
      // All three libmcrypt key lengths give 14 rounds here.
      EXPECT_EQ(ctx.rounds, 14u);
      uint8_t out[64];
      // Two separate 32-byte calls must equal libmcrypt's ECB pass over the 64 bytes, so each
      // block is enciphered on its own.
      ASSERT_EQ(RijndaelEncryptBlock(block.data(), out, &ctx), 1);
      ASSERT_EQ(RijndaelEncryptBlock(block.data() + 32, out + 32, &ctx), 1);
      EXPECT_EQ(Hex(out, 64), Mcrypt(Hex(key.data(), key.size()), Hex(block.data(), 64))) << length;
    }
  }
}

TEST(Rijndael, EveryKeyLengthRoundTripsAndBadKeysAreRefused) {
  // 20 and 28 have no libmcrypt reference, so these lengths are checked only by round trip.
  for (int length : {16, 20, 24, 28, 32}) {
    const std::vector<uint8_t> key = Bytes(length, 9), block = Bytes(32, 3);
    RijndaelContext ctx;
    ASSERT_EQ(RijndaelSetKey(key.data(), length, 3, &ctx), 1);
    // A null key with length 0 and mode 0 rekeys nothing and returns the stored key length.
    EXPECT_EQ(RijndaelSetKey(nullptr, 0, 0, &ctx), length);  // a query
    uint8_t enc[32], dec[32], inPlace[32];
    RijndaelEncryptBlock(block.data(), enc, &ctx);
    std::memcpy(inPlace, block.data(), 32);
    // Passing the same buffer as input and output must give the same ciphertext as separate
    // buffers.
    RijndaelEncryptBlock(inPlace, inPlace, &ctx);
    EXPECT_EQ(0, std::memcmp(enc, inPlace, 32));
    EXPECT_NE(0, std::memcmp(enc, block.data(), 32));
    RijndaelDecryptBlock(enc, dec, &ctx);
    EXPECT_EQ(0, std::memcmp(dec, block.data(), 32)) << length;
  }
  const std::vector<uint8_t> key = Bytes(32, 1);
  uint8_t in[32] = {}, out[32] = {7};
  for (int length : {15, 17, 36}) {
    RijndaelContext ctx;
    // ctx is keyed validly first, so a refused length must also leave it unusable: both directions
    // return 0 and out[0] keeps its 7.
    RijndaelSetKey(key.data(), 32, 3, &ctx);
    EXPECT_EQ(RijndaelSetKey(key.data(), length, 3, &ctx), 0);
    EXPECT_EQ(RijndaelEncryptBlock(in, out, &ctx), 0);
    EXPECT_EQ(RijndaelDecryptBlock(in, out, &ctx), 0);
    EXPECT_EQ(out[0], 7);
  }
  // enc allows only encryption and dec only decryption, and each refuses the other direction; mode
  // 0 is refused outright.
  RijndaelContext enc, dec;
  RijndaelSetKey(key.data(), 32, 1, &enc);
  RijndaelSetKey(key.data(), 32, 2, &dec);
  EXPECT_EQ(RijndaelDecryptBlock(in, out, &enc), 0);
  EXPECT_EQ(RijndaelEncryptBlock(in, out, &dec), 0);
  EXPECT_EQ(RijndaelSetKey(key.data(), 32, 0, &enc), 0);
}

class AesCypherTest : public ArrayOpTest {};

TEST_F(AesCypherTest, PadsEachParameterToWholeBlocks) {
  struct Case { const char* codes; int32_t n; int32_t padded; };
  // Each parameter rounds its bytes up to whole 32-byte blocks and the result takes the largest
  // count; for DL with 3 cells, D needs 4 cells (32 bytes) and L needs 8 (its 12 bytes fill one
  // 32-byte block), so 8.
  const Case cases[] = {{"D", 3, 4}, {"D", 4, 4}, {"s", 3, 4}, {"L", 9, 16}, {"c", 1, 32}, {"DL", 3, 8}};
  // The key is a one-cell text array held in part 2 across every case.
  const double key = MakeTexts(2, {1}, 's', {"secret"});
  for (const Case& c : cases) {
    const double data = Make(1, {c.n}, c.codes);
    ASSERT_TRUE(AesCypherArrayOp(parts(), 0, data, key, 0)) << c.codes;
    EXPECT_EQ(Sizes(Result()), std::vector<int32_t>{c.padded}) << c.codes << c.n;
    EXPECT_EQ(Codes(Result()), c.codes);
  }
}

TEST_F(AesCypherTest, EnciphersLikeLibmcryptAndRoundTrips) {
  const double key = MakeTexts(2, {1}, 's', {"secret"});
  const double data = Make(1, {2, 2}, "D", {1.5, -2.0, 3.25, 1e300});  // two-dimensional data
  ASSERT_TRUE(AesCypherArrayOp(parts(), 0, data, key, 0));
  const ArrayRecord& r = ArrayRecordAt(Result());
  // The 2x2 input comes back with one dimension: four doubles padded as a single 32-byte block.
  ASSERT_EQ(r.dimensions, 1);
  // The reference key is 32 bytes: the 6 text bytes, 10 zero bytes (20 hex digits) and 16 bytes of
  // 0x20; libmcrypt agreeing shows that the op builds its key this way from the text.
  std::string keyHex = Hex(reinterpret_cast<const uint8_t*>("secret"), 6) + std::string(20, '0');
  for (int k = 0; k < 16; ++k) keyHex += "20";
  const std::vector<unsigned char>& plain = ArrayRecordAt(Index(data)).data[0];
  EXPECT_EQ(Hex(r.data[0].data(), 32), Mcrypt(keyHex, Hex(plain.data(), 32)));
  const double cipher = r.id;
  // Parking the cipher id in part 3 and clearing slot 0 makes deciphering allocate a new result
  // instead of overwriting its own input.
  parts_[3].arraySlots[0] = cipher;  // keep it while slot 0 of part 0 is reused
  parts_[0].arraySlots[0] = 0.0;
  // Mode 1 deciphers, and the four original values come back flat.
  ASSERT_TRUE(AesCypherArrayOp(parts(), 0, cipher, key, 1));
  EXPECT_EQ(Cells(Result()), (std::vector<double>{1.5, -2.0, 3.25, 1e300}));
}

TEST_F(AesCypherTest, EqualBlocksAndTextsGiveEqualCiphertext) {
  const double key = Make(2, {32}, "c");
  const double data = MakeTexts(1, {4}, 's', {"same", "same", "same", "same"});
  // Bytes after a text's terminator are not part of the text.
  std::memcpy(ArrayTextCell(Index(data), 2, 0) + 5, "junk", 4);
  ASSERT_TRUE(AesCypherArrayOp(parts(), 0, data, key, 0));
  const std::vector<unsigned char>& out = ArrayRecordAt(Result()).data[0];
  // Four texts fill two 32-byte blocks, and equal plaintext blocks must encipher to equal halves.
  ASSERT_EQ(out.size(), 64u);
  EXPECT_EQ(0, std::memcmp(out.data(), out.data() + 32, 32));
}

TEST_F(AesCypherTest, RefusesBadKeysAndModes) {
  const double data = Make(1, {3}, "DDL");
  const double twoParams = Make(2, {4}, "DD");
  const double twoDims = Make(3, {2, 2}, "D");
  // The key must be a single parameter with a single dimension, the data must be an array, and
  // mode 2 is refused.
  EXPECT_FALSE(AesCypherArrayOp(parts(), 0, data, twoParams, 0));
  EXPECT_FALSE(AesCypherArrayOp(parts(), 0, data, twoDims, 0));
  EXPECT_FALSE(AesCypherArrayOp(parts(), 0, 5.0, twoParams, 0));
  EXPECT_FALSE(AesCypherArrayOp(parts(), 0, data, Make(4, {1}, "D"), 2));
}

}  // namespace
