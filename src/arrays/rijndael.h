// The Rijndael block cipher with a 256-bit block (Nb = 8) and keys of 16,
// 20, 24, 28 or 32 bytes, always 14 rounds: the cipher of the AES Cypher
// part. Not FIPS-197 AES (whose block is 128 bits). No state but the
// caller's context; table lookups per column, no allocation.
#pragma once

#include <cstdint>

struct RijndaelContext {
  uint32_t keyWords = 0;  // Nk
  uint32_t rounds = 0;    // Nr
  uint32_t encrypt[128] = {};
  uint32_t decrypt[128] = {};
  uint8_t mode = 0;  // bit 0: keyed to encipher, bit 1: to decipher
};

// flags: 1 encipher, 2 decipher, 3 both. 1 on success; 0 for a refused
// length or flags (the context then refuses both directions). A length of 0
// asks for the context's key length in bytes.
int16_t RijndaelSetKey(const uint8_t* key, int length, int flags, RijndaelContext* ctx);
// One 32-byte block; in and out may be the same. 0 (out untouched) when the
// context is not keyed for the direction.
int RijndaelEncryptBlock(const uint8_t in[32], uint8_t out[32], const RijndaelContext* ctx);
int RijndaelDecryptBlock(const uint8_t in[32], uint8_t out[32], const RijndaelContext* ctx);
