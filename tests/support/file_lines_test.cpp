/*
 * Checks text line reading and writing over binary streams. Reading treats CR LF, LF or a lone CR
 * as the end of a line and enforces the buffer size; writing enforces a line length. It also
 * checks the byte order helpers that read and write shorts, words, longs, 64-bit values and
 * decimals, and that skip bytes, on streams and buffers. A short read returns -1 and leaves the
 * value as it was, and each call tried with a null stream returns -1.
 */
#include "support/file_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/byte_order.h"

namespace {

// A stream over the bytes, read in binary mode as the callers do.
FILE* Stream(const std::string& bytes) {
  // tmpfile opens in binary update mode, so the bytes go in unchanged; rewinding lets reads start
  // at the first byte.
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

std::vector<std::string> ReadAll(const std::string& bytes, int size = 64) {
  FILE* f = Stream(bytes);
  std::vector<std::string> lines;
  std::vector<char> buf(static_cast<size_t>(size));
  int n;
  while ((n = ReadTextLine(f, buf.data(), size)) != -1) {
    // The return counts the terminator, so a line of n characters returns n + 1.
    EXPECT_EQ(n, static_cast<int>(std::string(buf.data()).size()) + 1);
    lines.push_back(buf.data());
  }
  std::fclose(f);
  return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(FileLines, LineEndsOfEveryKind) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // Each kind of line end, and the end of input with or without one, splits lines the same way;
  // empty input gives no lines, and a lone LF gives one empty line.
  const Case cases[] = {
      {"a\r\nb\n\nc\n", {"a", "b", "", "c"}},
      {"a\r\nb\r\n\r\nc\n", {"a", "b", "", "c"}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"last line without end", {"last line without end"}},
      {"x\n", {"x"}},
      {"", {}},
      {"\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.bytes;
}

TEST(FileLines, SizeLimit) {
  char buf[10];
  FILE* f = Stream("123456789\n12345678\n");
  EXPECT_EQ(ReadTextLine(f, buf, 10), -1);   // 9 characters do not fit with the end
  EXPECT_EQ(ReadTextLine(f, buf, 10), 1);    // the rest of that line: its end
  // Eight characters plus the terminator fill 9 of the 10 bytes, and the call returns 9.
  EXPECT_EQ(ReadTextLine(f, buf, 10), 9);
  EXPECT_STREQ(buf, "12345678");
  std::fclose(f);
  EXPECT_EQ(ReadTextLine(nullptr, buf, 10), -1);
}

TEST(FileLines, WriteTextLine) {
  FILE* f = std::tmpfile();
  // Trailing CR and LF are replaced by one LF, and the return is the number of bytes written: a
  // plus LF makes 2, and a line of only ends writes one LF, returning 1.
  EXPECT_EQ(WriteTextLine("a\r\n", f), 2);
  EXPECT_EQ(WriteTextLine("\r\n\r", f), 1);
  EXPECT_EQ(WriteTextLine("plain", f), 6);
  // 600 characters are too many and write nothing, while 599 fit and write 600 bytes with the LF.
  EXPECT_EQ(WriteTextLine(std::string(600, 'x').c_str(), f), -1);
  EXPECT_EQ(WriteTextLine(std::string(599, 'x').c_str(), f), 600);
  std::rewind(f);
  char buf[700];
  size_t n = std::fread(buf, 1, sizeof buf, f);
  EXPECT_EQ(std::string(buf, 9), "a\n\nplain\n");
  // 9 plus 600 bytes shows that the refused line wrote nothing.
  EXPECT_EQ(n, 9u + 600u);
  std::fclose(f);
  EXPECT_EQ(WriteTextLine("x", nullptr), -1);
}

TEST(ByteOrder, ShortsAndLongs) {
  FILE* f = Stream(std::string("\x34\x12", 2));
  int16_t v = 0;
  EXPECT_EQ(ReadShortLE(&v, f), 0);
  EXPECT_EQ(v, 0x1234);
  std::rewind(f);
  EXPECT_EQ(ReadShortBE(&v, f), 0);
  EXPECT_EQ(v, 0x3412);
  std::fclose(f);

  f = Stream(std::string("\x01", 1));
  v = 77;
  // With one byte in the stream, each of these reads fails with -1 and leaves its output alone.
  EXPECT_EQ(ReadShortLE(&v, f), -1);
  std::rewind(f);
  EXPECT_EQ(ReadShortBE(&v, f), -1);
  EXPECT_EQ(v, 77);
  uint32_t u = 5;
  std::rewind(f);
  EXPECT_EQ(ReadLongLE(&u, f), -1);
  EXPECT_EQ(u, 5u);
  std::fclose(f);

  f = std::tmpfile();
  EXPECT_EQ(WriteShortLE(0x1234, f), 0);
  EXPECT_EQ(WriteShortBE(0x1234, f), 0);
  EXPECT_EQ(WriteLongLE(-2, f), 0);
  std::rewind(f);
  unsigned char b[8];
  ASSERT_EQ(std::fread(b, 1, 8, f), 8u);
  // 0x1234 goes out low byte first, then high byte first; -2 as a little-endian long is FE FF FF
  // FF.
  const unsigned char expect[8] = {0x34, 0x12, 0x12, 0x34, 0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(b, expect, 8), 0);
  std::rewind(f);
  // Skipping the two shorts lands on the long.
  SkipBytes(f, 4);
  EXPECT_EQ(ReadLongLE(&u, f), 0);
  EXPECT_EQ(u, 0xFFFFFFFEu);
  std::fclose(f);
  EXPECT_EQ(WriteShortLE(1, nullptr), -1);
  EXPECT_EQ(ReadShortLE(&v, nullptr), -1);
}

TEST(ByteOrder, SkipDecimalWord) {
  FILE* f = Stream("abc -42x 17 1-2 9");
  // Non-digits before a number are skipped, and reading stops at the next non-digit.
  EXPECT_EQ(ReadDecimal(f), -42);
  EXPECT_EQ(ReadDecimal(f), 17);
  // 1-2 reads as -12, and at the end of input the result is 0.
  EXPECT_EQ(ReadDecimal(f), -12);
  EXPECT_EQ(ReadDecimal(f), 9);
  EXPECT_EQ(ReadDecimal(f), 0);
  std::fclose(f);
  f = Stream("--5 ");
  // A doubled minus sign gives 0.
  EXPECT_EQ(ReadDecimal(f), 0);
  std::fclose(f);
  f = Stream(std::string("\xff\x01\x02", 3));
  EXPECT_EQ(SkipBytes(f, 0), 0);
  // FF then 01 read as a little-endian word make 0x01FF.
  EXPECT_EQ(ReadWordLE(f), 0x01FF);
  // Skipping 2 bytes with one left fails, and the next word read returns -1.
  EXPECT_EQ(SkipBytes(f, 2), -1);
  EXPECT_EQ(ReadWordLE(f), -1);
  std::fclose(f);
  EXPECT_EQ(ReadDecimal(nullptr), -1);
  EXPECT_EQ(SkipBytes(nullptr, 1), -1);
}

TEST(ByteOrder, MachineOrderAndBufferReads) {
  EXPECT_EQ(MachineByteOrder(), 1);
  const uint8_t bytes[] = {0, 0x11, 0x22, 0x33, 0x44};
  // From offset 1, a width of 2 or 4 reads the bytes there with the least significant first.
  EXPECT_EQ(ReadLittleEndianAt(bytes, 1, 2), 0x2211u);
  EXPECT_EQ(ReadLittleEndianAt(bytes, 1, 4), 0x44332211u);
  uint8_t buf[8];
  StoreLE64(buf, 0x0102030405060708ull);
  EXPECT_EQ(LoadLE64(buf), 0x0102030405060708ull);
  // StoreLE64 puts the low byte first, StoreBE32 puts the high byte first, and each load reverses
  // its store.
  EXPECT_EQ(buf[0], 0x08);
  StoreBE32(buf, 0x01020304u);
  EXPECT_EQ(buf[0], 0x01);
  EXPECT_EQ(LoadBE32(buf), 0x01020304u);
}
