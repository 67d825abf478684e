/*
 * Rijndael with an eight-column block. Constexpr builders compute the S-box, its inverse and
 * per-row lookup tables into kT at compile time. RijndaelSetKey expands the key into encryption
 * round keys and, when asked, reversed keys for the equivalent inverse cipher. Each block is
 * loaded as eight column words, passes through 13 table-driven rounds and a final S-box round, and
 * is stored back.
 */
#include "arrays/rijndael.h"

#include <array>
#include <cstring>

namespace {

// Multiplies by x in GF(2^8): a shift, reduced by XOR when the top bit overflows.
constexpr uint8_t Xtime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

// Shift-and-add multiplication: a is doubled by Xtime at each step and added in wherever b has a
// set bit. Mul(a, 3) is therefore a ^ Xtime(a).
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = Xtime(a);
    b >>= 1;
  }
  return r;
}

// The S-box from its definition: inverse in GF(2^8) (through powers of the
// generator 3, which keeps the compile-time work small), then the affine map.
constexpr std::array<uint8_t, 256> MakeSbox() {
  std::array<uint8_t, 256> exp{}, log{};
  uint8_t x = 1;
  for (int i = 0; i < 255; ++i) {
    exp[i] = x;
    log[x] = static_cast<uint8_t>(i);
    x = static_cast<uint8_t>(x ^ Xtime(x));  // x * 3
  }
  std::array<uint8_t, 256> s{};
  for (int v = 0; v < 256; ++v) {
    // The inverse of v is 3 raised to 255 - log v. Zero has no inverse and goes to the affine step
    // as 0.
    const uint8_t inv = v == 0 ? 0 : exp[(255 - log[v]) % 255];
    uint8_t b = inv, r = 0x63;
    // XORs the inverse with its four one-bit left rotations and with the constant.
    for (int k = 0; k < 5; ++k) {
      r ^= b;
      b = static_cast<uint8_t>((b << 1) | (b >> 7));
    }
    s[v] = r;
  }
  return s;
}

constexpr uint32_t Pack(uint8_t r0, uint8_t r1, uint8_t r2, uint8_t r3) {
  return uint32_t(r0) | (uint32_t(r1) << 8) | (uint32_t(r2) << 16) | (uint32_t(r3) << 24);
}
constexpr uint32_t Rot8(uint32_t w) { return (w << 8) | (w >> 24); }

struct Tables {
  std::array<uint8_t, 256> s{}, si{};
  std::array<std::array<uint32_t, 256>, 4> fwd{}, inv{}, mixInv{};
  std::array<uint32_t, 30> rcon{};
};

constexpr Tables MakeTables() {
  Tables t;
  t.s = MakeSbox();
  for (int x = 0; x < 256; ++x) t.si[t.s[x]] = static_cast<uint8_t>(x);
  for (int x = 0; x < 256; ++x) {
    const uint8_t s = t.s[x], si = t.si[x];
    // fwd combines SubBytes and MixColumns for one input byte. fwd[k] is fwd[0] rotated by 8k
    // bits, so a byte from row k lands with its coefficients on the right rows.
    uint32_t f = Pack(Mul(s, 2), s, s, Mul(s, 3));
    uint32_t i = Pack(Mul(si, 0x0E), Mul(si, 0x09), Mul(si, 0x0D), Mul(si, 0x0B));
    // mixInv is InvMixColumns alone. It turns encryption round keys into decryption keys.
    uint32_t m = Pack(Mul(static_cast<uint8_t>(x), 0x0E), Mul(static_cast<uint8_t>(x), 0x09),
                      Mul(static_cast<uint8_t>(x), 0x0D), Mul(static_cast<uint8_t>(x), 0x0B));
    for (int k = 0; k < 4; ++k) {
      t.fwd[k][x] = f;
      t.inv[k][x] = i;
      t.mixInv[k][x] = m;
      f = Rot8(f);
      i = Rot8(i);
      m = Rot8(m);
    }
  }
  uint8_t r = 1;
  // Successive powers of x. With a 16-byte key, the expansion reads up to rcon[28].
  for (int j = 0; j < 29; ++j) {
    t.rcon[j] = r;
    r = Xtime(r);
  }
  t.rcon[29] = 0;
  return t;
}

constexpr Tables kT = MakeTables();

constexpr int kNb = 8;
// Row r of output column c comes from column c + kShift[r].
constexpr int kShift[4] = {0, 1, 3, 4};

uint32_t SubWord(uint32_t w) {
  return Pack(kT.s[w & 0xFF], kT.s[(w >> 8) & 0xFF], kT.s[(w >> 16) & 0xFF], kT.s[w >> 24]);
}
uint32_t RotWord(uint32_t w) { return (w >> 8) | (w << 24); }  // rows (a1, a2, a3, a0)

uint32_t InvMixColumn(uint32_t w) {
  return kT.mixInv[0][w & 0xFF] ^ kT.mixInv[1][(w >> 8) & 0xFF] ^ kT.mixInv[2][(w >> 16) & 0xFF] ^
         kT.mixInv[3][w >> 24];
}

void Load(const uint8_t in[32], uint32_t s[8]) {
  for (int c = 0; c < 8; ++c) s[c] = Pack(in[4 * c], in[4 * c + 1], in[4 * c + 2], in[4 * c + 3]);
}

void Store(const uint32_t s[8], uint8_t out[32]) {
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 4; ++r) out[4 * c + r] = static_cast<uint8_t>(s[c] >> (8 * r));
}

uint8_t Row(uint32_t w, int r) { return static_cast<uint8_t>(w >> (8 * r)); }

}  // namespace

int16_t RijndaelSetKey(const uint8_t* key, int length, int flags, RijndaelContext* ctx) {
  // Only a query: it returns the byte length of the last accepted key and changes nothing.
  if (length == 0) return static_cast<int16_t>(4 * ctx->keyWords);
  if (length % 4 != 0 || length < 16 || length > 32 || (flags & 3) == 0) {
    ctx->mode &= static_cast<uint8_t>(~3u);
    return 0;
  }
  const int nk = length / 4;
  ctx->keyWords = static_cast<uint32_t>(nk);
  // There are 14 rounds whatever the key length, so 15 round keys of 8 words fill 120 of the 128
  // words.
  ctx->rounds = 14;
  uint32_t* w = ctx->encrypt;
  for (int i = 0; i < nk; ++i) w[i] = Pack(key[4 * i], key[4 * i + 1], key[4 * i + 2], key[4 * i + 3]);
  const int total = kNb * 15;
  for (int i = nk; i < total; ++i) {
    uint32_t t = w[i - 1];
    if (i % nk == 0) t = SubWord(RotWord(t)) ^ kT.rcon[i / nk - 1];
    else if (nk > 6 && i % nk == 4) t = SubWord(t);
    w[i] = w[i - nk] ^ t;
  }
  if (flags & 2) {
    for (int k = 0; k <= 14; ++k) {
      for (int c = 0; c < kNb; ++c) {
        const uint32_t v = w[kNb * (14 - k) + c];
        // Takes the round keys in reverse order. All but the outermost pass through InvMixColumns,
        // so decryption rounds can use the same lookup structure as encryption.
        ctx->decrypt[kNb * k + c] = (k == 0 || k == 14) ? v : InvMixColumn(v);
      }
    }
  }
  // Mode bits are set only on success, after the schedules are written.
  ctx->mode = static_cast<uint8_t>((ctx->mode & ~3u) | (flags & 3));
  return 1;
}

int RijndaelEncryptBlock(const uint8_t in[32], uint8_t out[32], const RijndaelContext* ctx) {
  if (!(ctx->mode & 1)) return 0;
  uint32_t a[8], b[8];
  Load(in, a);
  const uint32_t* rk = ctx->encrypt;
  for (int c = 0; c < 8; ++c) a[c] ^= rk[c];
  for (int round = 1; round < 14; ++round) {
    rk += 8;
    for (int c = 0; c < 8; ++c) {
      // One lookup per row gives SubBytes, ShiftRows and MixColumns together, and the round key is
      // XORed last.
      b[c] = kT.fwd[0][Row(a[c], 0)] ^ kT.fwd[1][Row(a[(c + kShift[1]) & 7], 1)] ^
             kT.fwd[2][Row(a[(c + kShift[2]) & 7], 2)] ^ kT.fwd[3][Row(a[(c + kShift[3]) & 7], 3)] ^ rk[c];
    }
    std::memcpy(a, b, sizeof a);
  }
  rk += 8;
  for (int c = 0; c < 8; ++c) {
    // The last round has no MixColumns, so plain S-box bytes are packed.
    b[c] = Pack(kT.s[Row(a[c], 0)], kT.s[Row(a[(c + 1) & 7], 1)], kT.s[Row(a[(c + 3) & 7], 2)],
                kT.s[Row(a[(c + 4) & 7], 3)]) ^
           rk[c];
  }
  Store(b, out);
  return 1;
}

int RijndaelDecryptBlock(const uint8_t in[32], uint8_t out[32], const RijndaelContext* ctx) {
  if (!(ctx->mode & 2)) return 0;
  uint32_t a[8], b[8];
  Load(in, a);
  const uint32_t* rk = ctx->decrypt;
  for (int c = 0; c < 8; ++c) a[c] ^= rk[c];
  for (int round = 1; round < 14; ++round) {
    rk += 8;
    for (int c = 0; c < 8; ++c) {
      // Shifts run the other way: row r comes from column c - kShift[r], written with + 8 to stay
      // non-negative. The final round's 7, 5, 4 are the same offsets modulo 8.
      b[c] = kT.inv[0][Row(a[c], 0)] ^ kT.inv[1][Row(a[(c + 8 - 1) & 7], 1)] ^ kT.inv[2][Row(a[(c + 8 - 3) & 7], 2)] ^
             kT.inv[3][Row(a[(c + 8 - 4) & 7], 3)] ^ rk[c];
    }
    std::memcpy(a, b, sizeof a);
  }
  rk += 8;
  for (int c = 0; c < 8; ++c) {
    b[c] = Pack(kT.si[Row(a[c], 0)], kT.si[Row(a[(c + 7) & 7], 1)], kT.si[Row(a[(c + 5) & 7], 2)],
                kT.si[Row(a[(c + 4) & 7], 3)]) ^
           rk[c];
  }
  Store(b, out);
  return 1;
}
