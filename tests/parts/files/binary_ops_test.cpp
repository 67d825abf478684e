// Binary values, raw cells and string layouts on streams, checked against
// Python's struct module and byte strings written out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "numeric/binary_file_ops.h"
#include "parts/files/files_fixture.h"
#include "testsupport/python_oracle.h"

using vxtest::FileDesk;
using vxtest::Hex;

namespace {

// Flushing and rewinding first means every written byte is read from the start; the stream is left
// at its end.
std::string Contents(FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
  return s;
}

// The temporary file holds exactly the given bytes, and its position is back at the start.
FILE* WithBytes(const std::string& bytes) {
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

TEST(BinaryValues, EveryTypeInBothOrdersMatchesPythonStruct) {
  // The format table makes types 0 to 5 double, float, 32-bit, 16-bit and two 8-bit kinds. For
  // integer types, Python truncates toward zero and masks to the width. For example, 300 as type 5
  // becomes 300 & 0xFF = 0x2c, 70000 as type 3 becomes 0x1170, and -3.9 as type 2 becomes -3, that
  // is fffffffd.
  const std::vector<std::pair<int, double>> cases = {
      {0, 3.141592653589793}, {0, -1e-300}, {1, 0.1}, {1, -2.5e10}, {2, 3.9}, {2, -3.9},
      {2, -2147483648.0},     {3, 70000.0}, {3, -2.0}, {4, -1.0},   {4, 200.0}, {5, 300.0},
      {5, -1.0},              {5, 256.0}};
  std::string script = "import struct, math\n";
  std::string mine;
  // Both byte orders are run, little-endian first. %.17g prints each double with enough digits to
  // reach Python unchanged.
  for (int big = 0; big < 2; ++big)
    for (const auto& [type, v] : cases) {
      unsigned char bytes[8];
      const int n = FileValueEncode(v, type, big != 0, bytes);
      mine += Hex(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(n))) + "\n";
      const char* fmt[] = {"d", "f", "I", "H", "B", "B"};
      const char* mask[] = {"", "", "0xFFFFFFFF", "0xFFFF", "0xFF", "0xFF"};
      char line[200];
      if (type < 2)
        std::snprintf(line, sizeof line, "print(struct.pack('%c%s', %.17g).hex())\n", big ? '>' : '<', fmt[type], v);
      else
        std::snprintf(line, sizeof line, "print(struct.pack('%c%s', int(math.trunc(%.17g)) & %s).hex())\n",
                      big ? '>' : '<', fmt[type], v, mask[type]);
      script += line;
    }
  std::string theirs;
  ASSERT_TRUE(vxtest::RunPython(script, &theirs));
  EXPECT_EQ(mine, theirs);
  // Decoding: known byte patterns and the values they hold.
  const unsigned char one[] = {1, 0, 0, 0};
  // The bytes 01 00 00 00 read as 1 in little-endian order and as 0x01000000 = 16777216 in
  // big-endian order.
  EXPECT_EQ(FileValueDecode(one, 2, false), 1.0);
  EXPECT_EQ(FileValueDecode(one, 2, true), 16777216.0);
  const unsigned char fffe[] = {0xFF, 0xFE};
  // Read big-endian, ff fe is the signed 16-bit value -2. The first byte alone is 255 as type 5
  // and -1 as type 4, so type 4 decodes as signed and type 5 as unsigned.
  EXPECT_EQ(FileValueDecode(fffe, 3, true), -2.0);
  EXPECT_EQ(FileValueDecode(fffe, 5, false), 255.0);
  EXPECT_EQ(FileValueDecode(fffe, 4, false), -1.0);
  // Every encoded case decodes to what Python's struct reads from it.
  std::string unpack = "import struct\n";
  std::string decoded;
  for (const auto& [type, v] : cases) {
    unsigned char bytes[8];
    const int n = FileValueEncode(v, type, true, bytes);
    // Decoding uses signed formats for types 2 to 4, so a value masked when encoding can come back
    // changed; for example, 200 as type 4 reads back as -56.
    const char* fmt[] = {"d", "f", "i", "h", "b", "B"};
    unpack += "print(repr(float(struct.unpack('>" + std::string(fmt[type]) + "', bytes.fromhex('" +
              Hex(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(n))) + "'))[0])))\n";
    char line[64];
    std::snprintf(line, sizeof line, "%.17g\n", FileValueDecode(bytes, type, true));
    decoded += line;
  }
  // The script prints one number per case. The loop below re-encodes each case big-endian and
  // requires the decoder to give Python's value.
  const std::vector<double> want = vxtest::PythonNumbers(unpack);
  ASSERT_EQ(want.size(), cases.size());
  size_t k = 0;
  for (const auto& [type, v] : cases) {
    unsigned char bytes[8];
    FileValueEncode(v, type, true, bytes);
    EXPECT_EQ(FileValueDecode(bytes, type, true), want[k++]) << "type " << type << " value " << v;
  }
}

TEST(BinaryValues, ReadsStopAtTheEndAndMoveByTheSize) {
  // The seven bytes hold a 32-bit 1, a 16-bit 2 and one spare byte. Each read moves the position
  // by the type's size, so the position is 4 after the first read and 6 after the second.
  FILE* f = WithBytes(std::string("\x01\x00\x00\x00\x02\x00\x07", 7));
  double v = 0;
  EXPECT_TRUE(FileReadValue(f, 2, false, &v));
  EXPECT_EQ(v, 1.0);
  EXPECT_EQ(std::ftell(f), 4);
  EXPECT_TRUE(FileReadValue(f, 3, false, &v));
  EXPECT_EQ(v, 2.0);
  EXPECT_FALSE(FileReadValue(f, 3, true, &v));  // one byte left of two
  EXPECT_FALSE(FileReadValue(nullptr, 0, false, &v));
  // Type 9 is outside the types 0 to 5 used above, and the write fails.
  EXPECT_FALSE(FileWriteValue(f, 9, false, 1.0));
  std::fclose(f);
}

TEST(BinaryCells, ManyWritesParametersInTurnAndReadsThemBack) {
  FileDesk d;
  const int32_t n = 3;
  const int t = ArrayNew(2, 1, &n, "DS");
  for (int k = 0; k < 3; ++k) {
    ArraySetValue(t, k, 0, k + 0.5);
    ArraySetValue(t, k, 1, -k);
  }
  const double id = ArrayRecordAt(t).id;
  FILE* f = std::tmpfile();
  ASSERT_TRUE(FileWriteManyOp(f, id));
  const std::string bytes = Contents(f);
  // The array's two parameters are laid out one after the other: three doubles of 8 bytes, then
  // three shorts of 2 bytes. This matches struct's '<3d3h'.
  ASSERT_EQ(bytes.size(), 30u);  // 24 bytes of doubles, then 6 of shorts
  std::string oracle;
  ASSERT_TRUE(vxtest::RunPython("import struct\nprint(struct.pack('<3d3h', 0.5, 1.5, 2.5, 0, -1, -2).hex())\n",
                                &oracle));
  EXPECT_EQ(Hex(bytes) + "\n", oracle);
  // The number 7.0 is not an array id, so nothing is written.
  EXPECT_FALSE(FileWriteManyOp(f, 7.0));
  // Read back: the doubles, then the shorts; the same id while the shape stays.
  const int reader = d.AddSource(0.0);
  std::rewind(f);
  // A count of 3.7 reads 3 doubles, the 24 bytes written first.
  ASSERT_TRUE(FileReadManyOp(d.ws.parts, reader, f, 3.7, 0));
  const double first = d[reader].arraySlots[0];
  EXPECT_EQ(FileDesk::Cells(first), (std::vector<double>{0.5, 1.5, 2.5}));
  std::fseek(f, 0, SEEK_SET);
  // Reading the same count and type again reuses the array, so the id in the slot is unchanged.
  ASSERT_TRUE(FileReadManyOp(d.ws.parts, reader, f, 3, 0));
  EXPECT_EQ(d[reader].arraySlots[0], first);
  // Type 3 reads the three shorts from bytes 24 to 29, leaving the stream at its end.
  ASSERT_TRUE(FileReadManyOp(d.ws.parts, reader, f, 3, 3));
  EXPECT_EQ(FileDesk::Cells(d[reader].arraySlots[0]), (std::vector<double>{0, -1, -2}));
  EXPECT_FALSE(FileReadManyOp(d.ws.parts, reader, f, 1, 3));  // at the end
  // A count of 0.5 also fails.
  EXPECT_FALSE(FileReadManyOp(d.ws.parts, reader, f, 0.5, 0));
  std::fclose(f);
}

// The fields are handed to FileWriteStringOp as texts, terminator, sizing, width and coding. hex
// holds the expected bytes, with spaces only for grouping.
struct StringCase {
  std::vector<std::string> texts;
  int sizing, width, coding;
  double terminator;
  const char* hex;
};

TEST(BinaryStrings, WriterLayouts) {
  FileDesk d;
  // For example, with coding 1 each text gets a leading length byte, so "ab" and "" give 02 61 62
  // 00. With coding 7, the terminator 3338 = 0x0D0A is written high byte first as 0d 0a.
  const StringCase cases[] = {
      {{"ab", ""}, 0, 0, 1, 10, "02616200"},
      {{"abc"}, 1, 1, 2, 10, "03006100620063000000"},
      {{"abc"}, 0, 2, 3, 10, "00030061006200 63"},
      {{"abc"}, 2, 0, 4, 10, "61626300000000000000000000000000 00"},
      {{"abc"}, 0, 0, 7, 3338, "6162630d0a"},
      {{"abc"}, 0, 0, 6, 10, "6162630a"},
      {{"abc"}, 1, 1, 3, 10, "0003610062006300 0000"},
      {{""}, 0, 0, 1, 10, "00"},
      {{"hi"}, 0, 0, 5, 10, "68690000"},
  };
  for (const StringCase& c : cases) {
    FILE* f = std::tmpfile();
    ASSERT_TRUE(FileWriteStringOp(f, FileDesk::Texts(c.texts), c.terminator, c.sizing, c.width, c.coding));
    std::string want = c.hex;
    std::erase(want, ' ');
    EXPECT_EQ(Hex(Contents(f)), want) << c.texts[0] << " coding " << c.coding;
    std::fclose(f);
  }
  // Only text parameters are written; a number is no array.
  const int32_t n = 1;
  // Parameter 0 is a number and parameter 1 is text. Under coding 4 only the text is written,
  // followed by a zero byte.
  const int t = ArrayNew(2, 1, &n, "Ds");
  std::strcpy(ArrayTextCell(t, 0, 1), "x");
  FILE* f = std::tmpfile();
  ASSERT_TRUE(FileWriteStringOp(f, ArrayRecordAt(t).id, 10, 0, 0, 4));
  EXPECT_EQ(Hex(Contents(f)), "7800");
  EXPECT_FALSE(FileWriteStringOp(f, 3.0, 10, 0, 0, 4));
  std::fclose(f);
}

// The remaining fields are the arguments to FileReadStringOp.
struct ReadCase {
  const char* hex;
  int count, sizing, width, coding, textType;
  double terminator;
  std::vector<std::string> texts;  // empty: the read fails
};

TEST(BinaryStrings, ReaderLayoutsAndFailures) {
  FileDesk d;
  const ReadCase cases[] = {
      {"02616200", 2, 0, 0, 1, 6, 10, {"ab", ""}},
      {"0300610062006300 0000", 1, 1, 1, 2, 6, 10, {"abc"}},
      {"6869 0a 6a6f 0a", 2, 0, 0, 6, 6, 10, {"hi", "jo"}},
      {"6162630d0a", 1, 0, 0, 7, 6, 3338, {"abc"}},
      {"6b65793a3b 7a3a3b", 2, 0, 0, 7, 6, 0x3A3B, {"key", "z"}},
      {"610062000000", 1, 0, 1, 5, 6, 10, {"ab"}},  // a zero short after two-byte characters
      // A leading length of 20 into Text 16: 15 characters kept, 20 consumed.
      {"14 6162636465666768696a6b6c6d6e6f7071727374 7a", 2, 0, 0, 1, 6, 10, {}},
      {"14 6162636465666768696a6b6c6d6e6f7071727374 01 7a", 2, 0, 0, 1, 6, 10,
       {"abcdefghijklmno", "z"}},
      // No size: exactly the cell width per text.
      {"61620000000000000000000000000000 63000000000000000000000000000000", 2, 0, 0, 0, 6, 10, {"ab", "c"}},
      {"6869", 1, 0, 0, 4, 6, 10, {}},      // no terminator before the end
      {"02 61", 1, 0, 0, 1, 6, 10, {}},     // the end inside the text
      {"0161", 1, 0, 0, 1, 3, 10, {}},      // a numeric type is no text type
  };
  for (const ReadCase& c : cases) {
    std::string hex = c.hex;
    std::erase(hex, ' ');
    std::string bytes;
    // Each pair of hex digits becomes one byte.
    for (size_t k = 0; k + 1 < hex.size(); k += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16)));
    FILE* f = WithBytes(bytes);
    // Every case reads into a new source, so arraySlots[0] holds only that read's result.
    const int part = d.AddSource(0.0);
    const bool ok = FileReadStringOp(d.ws.parts, part, f, c.count, c.terminator, c.sizing, c.width, c.coding,
                                     c.textType);
    EXPECT_EQ(ok, !c.texts.empty()) << c.hex;
    for (size_t k = 0; ok && k < c.texts.size(); ++k)
      EXPECT_EQ(FileDesk::Text(d[part].arraySlots[0], static_cast<int>(k)), c.texts[k]) << c.hex;
    std::fclose(f);
  }
}

// Whatever the sizing, character width, length coding and terminator, a
// text written reads back as itself and the reader stops where the writer
// did.
TEST(BinaryStrings, EveryWriterLayoutReadsBack) {
  FileDesk d;
  // The texts include an empty one, odd and even lengths, and one of 15 characters, the most a
  // text-16 cell keeps.
  const std::vector<std::string> texts = {"alpha", "", "odd", "even", "fifteen chars.."};
  // Codings 6 and 7 are also tried with a zero terminator and with other one- and two-byte values.
  const std::vector<double> terminators[8] = {{10}, {10}, {10}, {10}, {10}, {10}, {10, 0, 58, 266}, {3338, 0x3A3B, 10, 0x0A00}};
  for (int sizing = 0; sizing < 3; ++sizing)
    for (int width = 0; width < 3; ++width)
      for (int coding = 0; coding < 8; ++coding)
        for (double terminator : terminators[coding]) {
          if (coding == 0 && sizing != 2) continue;  // without a length or an end only whole cells come back
          const std::string what = "sizing " + std::to_string(sizing) + " width " + std::to_string(width) +
                                   " coding " + std::to_string(coding) + " terminator " + std::to_string(terminator);
          FILE* f = std::tmpfile();
          ASSERT_TRUE(FileWriteStringOp(f, FileDesk::Texts(texts), terminator, sizing, width, coding)) << what;
          std::rewind(f);
          const int part = d.AddSource(0.0);
          ASSERT_TRUE(FileReadStringOp(d.ws.parts, part, f, static_cast<double>(texts.size()), terminator, sizing,
                                       width, coding, 6))
              << what;
          for (size_t k = 0; k < texts.size(); ++k)
            EXPECT_EQ(FileDesk::Text(d[part].arraySlots[0], static_cast<int>(k)), texts[k]) << what;
          // The reader must have used every byte the writer produced.
          EXPECT_EQ(std::fgetc(f), EOF) << what;
          std::fclose(f);
        }
}

}  // namespace
