/*
 * Moves binary data between an open stdio stream and the array store, starting at the stream's
 * current position. It handles single values of six element types in either byte order, whole
 * array parameters as raw cells, and text cells with a chosen length coding, character width and
 * padding. FileValueEncode and FileValueDecode build values byte by byte through a 64-bit pattern,
 * and the value read and write calls wrap them. The string writer and reader share their codings:
 * 1 to 3 put a leading length and 4 to 7 a terminator. The reader's helpers expect padding and
 * terminator bytes exactly where the writer places them.
 */
#include "numeric/binary_file_ops.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/common_type.h"
#include "arrays/element_access.h"

namespace {

// Bytes per value type, in the order Double, Single, Long, Short, Character, Unsigned Character.
constexpr int kSizes[FILE_VALUE_TYPES] = {8, 4, 4, 2, 1, 1};

// count as a cell count: at least 1, within 32 bits.
bool CountOf(double count, int32_t* n) {
  // NaN, counts below 1 and counts of 2^31 or more fail; a fraction is truncated, so 3.9 gives 3.
  if (!(count >= 1.0 && count < 2147483648.0)) return false;
  *n = static_cast<int32_t>(count);
  return true;
}

// Width 0 writes one byte per character. Width 1 writes the character and then a zero byte; width
// 2 writes a zero byte and then the character. Returns 0 or -1.
int PutChar(FILE* f, int width, unsigned char c) {
  if (width == 0) return std::fputc(c, f) == EOF ? -1 : 0;
  const unsigned char pair[2] = {width == 1 ? c : static_cast<unsigned char>(0),
                                 width == 1 ? static_cast<unsigned char>(0) : c};
  return std::fwrite(pair, 1, 2, f) == 2 ? 0 : -1;
}

// One character of the width; -1 at the end of the file.
int GetChar(FILE* f, int width) {
  const int a = std::fgetc(f);
  // Two-byte widths read both bytes and keep the first (width 1) or the second (width 2). A
  // character cut short counts as the end.
  if (a == EOF || width == 0) return a;
  const int b = std::fgetc(f);
  if (b == EOF) return EOF;
  return width == 1 ? a : b;
}

// The bytes that end a text in a terminator coding (4 to 7), as the writer
// puts them: whole bytes after the characters, whatever the width.
struct Terminator {
  int bytes[2] = {0, 0};
  int count = 0;
};

// Coding 4 gives one zero byte and 5 gives two zero bytes. Coding 6 gives the low byte of term,
// and 7 its two low bytes with the high one first. Any other coding has no terminator (count 0).
// For example, term 0x1234 under coding 7 gives 0x12 then 0x34.
Terminator TerminatorOf(int coding, int32_t term) {
  switch (coding) {
    case 4: return {{0, 0}, 1};
    case 5: return {{0, 0}, 2};
    case 6: return {{term & 0xFF, 0}, 1};
    case 7: return {{(term >> 8) & 0xFF, term & 0xFF}, 2};
    default: return {};
  }
}

// What NextChar found: a character, the terminator, or the end of the stream.
enum class Next { Char, End, Eof };

// The next character, or the terminator when its bytes stand here. A one-byte
// terminator is taken alone even with two-byte characters (the byte read
// after it goes back); in MAC order every character starts with a zero byte,
// so a zero byte followed by a nonzero one is still a character.
Next NextChar(FILE* f, int width, const Terminator& t, int* kept) {
  const int a = std::fgetc(f);
  if (a == EOF) return Next::Eof;
  if (width == 0) {
    *kept = a;
    // A one-byte character unlike the terminator's first byte is a character. If a two-byte
    // terminator's second byte does not follow, the first byte stays a character and the other
    // byte is pushed back.
    if (a != t.bytes[0]) return Next::Char;
    if (t.count == 1) return Next::End;
    const int b = std::fgetc(f);
    if (b == t.bytes[1]) return Next::End;
    if (b != EOF) std::ungetc(b, f);
    return Next::Char;
  }
  const int b = std::fgetc(f);
  if (t.count == 1 && a == t.bytes[0] && !(width == 2 && a == 0 && b != EOF && b != 0)) {
    if (b != EOF) std::ungetc(b, f);
    return Next::End;
  }
  // When no one-byte terminator matched, a character cut short is the end of the stream.
  if (b == EOF) return Next::Eof;
  // A two-byte terminator matches only when it lines up with one character's two bytes.
  if (t.count == 2 && a == t.bytes[0] && b == t.bytes[1]) return Next::End;
  *kept = width == 1 ? a : b;
  return Next::Char;
}

// After an odd count with "To Even Byte" the writer puts one zero character
// before the terminator: true when it stood here (and was consumed).
bool SkipEvenPad(FILE* f, int width, int* kept, bool* isChar) {
  *isChar = false;
  // A nonzero byte goes back, and the normal read continues.
  const int a = std::fgetc(f);
  if (a == EOF) return false;
  if (a != 0) {
    std::ungetc(a, f);
    return false;
  }
  if (width == 0) return true;
  const int b = std::fgetc(f);
  if (b == EOF) return false;
  if (b == 0) return true;
  *kept = width == 1 ? a : b;  // a MAC character (0, b)
  *isChar = true;
  return false;
}

// Consumes n bytes; false if the stream ends first.
bool SkipBytes(FILE* f, int n) {
  for (int k = 0; k < n; ++k)
    if (std::fgetc(f) == EOF) return false;
  return true;
}

}  // namespace

// Unknown types have size 0, which the value read and write calls reject.
int FileValueSize(int type) { return type >= 0 && type < FILE_VALUE_TYPES ? kSizes[type] : 0; }

int FileValueEncode(double v, int type, bool bigEndian, unsigned char out[8]) {
  const int n = FileValueSize(type);
  uint64_t bits = 0;
  switch (type) {
    // Double and Single keep their bit patterns. The integer types keep the low n bytes of the
    // 32-bit value, so -1 as Short gives 0xFF 0xFF.
    case 0: bits = std::bit_cast<uint64_t>(v); break;
    case 1: bits = std::bit_cast<uint32_t>(ArrayRoundToSingle(v)); break;
    default: bits = static_cast<uint32_t>(ArrayTruncToLong(v)); break;
  }
  for (int k = 0; k < n; ++k) {
    const auto byte = static_cast<unsigned char>(bits >> (8 * k));
    // Byte k, counted from the low end, goes to position k, or to n-1-k in big-endian order.
    out[bigEndian ? n - 1 - k : k] = byte;
  }
  return n;
}

double FileValueDecode(const unsigned char* bytes, int type, bool bigEndian) {
  const int n = FileValueSize(type);
  uint64_t bits = 0;
  // Reassembles the low n bytes, then sign-extends by casting to the signed type of that size.
  // Unsigned Character stays in 0..255.
  for (int k = 0; k < n; ++k) bits |= static_cast<uint64_t>(bytes[bigEndian ? n - 1 - k : k]) << (8 * k);
  switch (type) {
    case 0: return std::bit_cast<double>(bits);
    case 1: return std::bit_cast<float>(static_cast<uint32_t>(bits));
    case 2: return static_cast<int32_t>(static_cast<uint32_t>(bits));
    case 3: return static_cast<int16_t>(static_cast<uint16_t>(bits));
    case 4: return static_cast<signed char>(static_cast<unsigned char>(bits));
    case 5: return static_cast<unsigned char>(bits);
    default: return 0.0;
  }
}

bool FileReadValue(FILE* f, int type, bool bigEndian, double* out) {
  const int n = FileValueSize(type);
  if (!f || n == 0) return false;
  unsigned char bytes[8] = {};
  // A short read fails and leaves out unchanged.
  if (std::fread(bytes, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n)) return false;
  *out = FileValueDecode(bytes, type, bigEndian);
  return true;
}

bool FileWriteValue(FILE* f, int type, bool bigEndian, double v) {
  const int n = FileValueSize(type);
  if (!f || n == 0) return false;
  unsigned char bytes[8] = {};
  FileValueEncode(v, type, bigEndian, bytes);
  return std::fwrite(bytes, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n);
}

bool FileReadManyOp(Part* parts, int partIndex, FILE* f, double count, int typeIndex) {
  int32_t n = 0;
  if (typeIndex < 0 || typeIndex >= ARRAY_TYPE_COUNT || !CountOf(count, &n)) return false;
  const char code = ArrayTypeTable[typeIndex].code;
  // One dimension of n cells, with the cell code taken from the store's type table.
  const int t = ArrayPrepareResult(parts, partIndex, 1, 1, &n, &code, true, nullptr);
  if (t < 0 || !f) return false;
  const size_t size = static_cast<size_t>(ArrayTypeSize(code));
  // Reads straight into the cells, so the file must hold them in the store's layout. A short read
  // fails without ArrayChanged.
  if (std::fread(ArrayParameterData(t, 0), size, static_cast<size_t>(n), f) != static_cast<size_t>(n))
    return false;
  ArrayChanged(t);
  return true;
}

bool FileWriteManyOp(FILE* f, double array) {
  int t = -1;
  if (!f || !ArrayFind(array, &t)) return false;
  const size_t count = static_cast<size_t>(ArrayElementCountAt(t));
  for (int p = 0; p < ArrayParameterCountAt(t); ++p) {
    const size_t size = static_cast<size_t>(ArrayTypeSize(ArrayTypeCodeAt(t, p)));
    // Each parameter's cells go out as one block; an empty array writes nothing and succeeds.
    if (count && std::fwrite(ArrayParameterData(t, p), size, count, f) != count) return false;
  }
  return true;
}

bool FileWriteStringOp(FILE* f, double array, double terminator, int sizing, int width, int coding) {
  int t = -1;
  if (!f || !ArrayFind(array, &t)) return false;
  // Widths outside 0..2 fall back to one byte per character.
  if (width < 0 || width > 2) width = 0;
  const int32_t term = ArrayTruncToLong(terminator);
  for (int p = 0; p < ArrayParameterCountAt(t); ++p) {
    if (!ArrayIsTextParameter(t, p)) continue;
    const int cell = ArrayElementSize(t, p);
    for (int e = 0; e < ArrayElementCountAt(t); ++e) {
      const char* text = ArrayTextCell(t, e, p);
      // The length runs up to the first zero byte, at most the cell size.
      int len = static_cast<int>(strnlen(text, static_cast<size_t>(cell)));
      bool ok = true;
      switch (coding) {
        case 1:
          // Coding 1 writes one length byte and cuts the text to 255 characters. Coding 2 writes a
          // 16-bit length low byte first, and coding 3 high byte first.
          if (len > 255) len = 255;
          ok = std::fputc(len, f) != EOF;
          break;
        case 2: {
          const unsigned char b[2] = {static_cast<unsigned char>(len), static_cast<unsigned char>(len >> 8)};
          ok = std::fwrite(b, 1, 2, f) == 2;
          break;
        }
        case 3: {
          const unsigned char b[2] = {static_cast<unsigned char>(len >> 8), static_cast<unsigned char>(len)};
          ok = std::fwrite(b, 1, 2, f) == 2;
          break;
        }
        default: break;
      }
      for (int k = 0; ok && k < len; ++k) ok = PutChar(f, width, static_cast<unsigned char>(text[k])) == 0;
      int pad = 0;
      // Sizing 2 pads to the full cell, and sizing 1 adds one zero character after an odd length.
      // Each pad character takes the character width.
      if (sizing == 2) pad = cell - len;
      else if (sizing == 1) pad = len & 1;
      for (int k = 0; ok && k < pad; ++k) ok = PutChar(f, width, 0) == 0;
      if (ok) {
        switch (coding) {
          // The terminator is written as whole bytes whatever the width, and only after the text
          // and padding succeeded.
          case 4: ok = std::fputc(0, f) != EOF; break;
          case 5: ok = std::fputc(0, f) != EOF && std::fputc(0, f) != EOF; break;
          case 6: ok = std::fputc(term & 0xFF, f) != EOF; break;
          case 7: ok = std::fputc((term >> 8) & 0xFF, f) != EOF && std::fputc(term & 0xFF, f) != EOF; break;
          default: break;
        }
      }
      if (!ok) return false;
    }
  }
  return true;
}

bool FileReadStringOp(Part* parts, int partIndex, FILE* f, double count, double terminator, int sizing,
                      int width, int coding, int textType) {
  int32_t n = 0;
  // Text types start at 6, so smaller indexes fail.
  if (textType < 6 || textType >= ARRAY_TYPE_COUNT || !CountOf(count, &n)) return false;
  if (width < 0 || width > 2) width = 0;
  const char code = ArrayTypeTable[textType].code;
  const int t = ArrayPrepareResult(parts, partIndex, 1, 1, &n, &code, true, nullptr);
  if (t < 0 || !f) return false;
  const int cell = ArrayTypeSize(code);
  const Terminator term = TerminatorOf(coding, ArrayTruncToLong(terminator));
  const bool terminated = term.count > 0;
  // Holds one cell's bytes and is zeroed for each string. keep stores at most cell-1 characters,
  // so the cell always ends in a zero byte, but it counts every character taken.
  std::vector<char> kept(static_cast<size_t>(cell));
  for (int s = 0; s < n; ++s) {
    std::fill(kept.begin(), kept.end(), 0);
    int taken = 0;
    auto keep = [&](int c) {
      if (taken < cell - 1) kept[static_cast<size_t>(taken)] = static_cast<char>(c);
      ++taken;
    };
    if (terminated && sizing == 2) {
      // The writer fills the whole cell, then puts the terminator.
      for (int k = 0; k < cell; ++k) {
        const int c = GetChar(f, width);
        if (c == EOF) return false;
        keep(c);
      }
      // A full-cell text is followed by exactly the terminator's bytes, which are skipped without
      // being checked.
      if (!SkipBytes(f, term.count)) return false;
    } else if (terminated) {
      // Characters up to the terminator, at most a cell's worth.
      while (taken < cell) {
        int c = 0;
        // With sizing 1, after an odd number of characters a zero pad may stand before the
        // terminator. SkipEvenPad consumes it, and the terminator bytes after it are skipped.
        if (sizing == 1 && (taken & 1)) {
          bool isChar = false;
          if (SkipEvenPad(f, width, &c, &isChar)) {
            if (!SkipBytes(f, term.count)) return false;
            break;
          }
          // A character already read by SkipEvenPad is kept without reading it again.
          if (isChar) {
            keep(c);
            continue;
          }
        }
        const Next next = NextChar(f, width, term, &c);
        if (next == Next::Eof) return false;
        // If cell characters are taken without meeting a terminator, the loop stops and the next
        // string starts right there in the stream.
        if (next == Next::End) break;
        keep(c);
      }
    } else {
      int len = cell;  // coding 0: exactly a cell of characters
      if (coding >= 1 && coding <= 3) {
        const int a = std::fgetc(f);
        if (a == EOF) return false;
        if (coding == 1) {
          // A coding-1 length is one byte, 0..255. Codings 2 and 3 read a signed 16-bit length,
          // and a negative one is taken as 0.
          len = a;
        } else {
          const int b = std::fgetc(f);
          if (b == EOF) return false;
          len = static_cast<int16_t>(coding == 2 ? (a | (b << 8)) : ((a << 8) | b));
          if (len < 0) len = 0;
        }
      }
      // Characters beyond cell-1 are read but dropped by keep.
      for (int k = 0; k < len; ++k) {
        const int c = GetChar(f, width);
        if (c == EOF) return false;
        keep(c);
      }
      // Padding after a text of leading length, as the writer puts it.
      int skip = 0;
      // Padding is skipped only after a leading length; coding 0 reads a full cell and nothing
      // more.
      if (coding >= 1 && coding <= 3) {
        if (sizing == 2 && len < cell) skip = cell - len;
        else if (sizing == 1) skip = len & 1;
      }
      for (int k = 0; k < skip; ++k)
        if (GetChar(f, width) == EOF) return false;
    }
    // The whole zeroed buffer is copied, so a shorter text ends in zeros.
    std::memcpy(ArrayTextCell(t, s, 0), kept.data(), static_cast<size_t>(cell));
  }
  ArrayChanged(t);
  return true;
}
