// Building blocks of the array text files and the other text array files:
// locale-independent number text, a line source that reads LF, CR LF and CR
// line ends alike (and keeps an unterminated last line), the token reader
// and writer of the array text format, and saving through a temporary file
// renamed over the old one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/safe_save.h"

// ---- Number text -------------------------------------------------------------
inline constexpr int ARRAY_NUMBER_TEXT = 40;  // room for any formatted number

// Shortest text that reads back as the same double (or single); returns the
// length, the text is terminated.
int ArrayFormatDouble(char* out, double v);
int ArrayFormatSingle(char* out, float v);
int ArrayFormatInteger(char* out, int64_t v);
// What atof gives for the text [p, end): leading blanks skipped, the longest
// numeric prefix converted, 0 when there is none; out-of-range values give
// an infinity or 0 as strtod does.
double ArrayParseDouble(const char* p, const char* end);
// What atol gives, as a 32-bit long (values beyond the range are clamped).
int32_t ArrayParseLong(const char* p, const char* end);

// ---- Reading lines -----------------------------------------------------------
// Lines longer than this are damage: the source reports them as missing.
inline constexpr size_t ARRAY_TEXT_LINE_MAX = 1u << 20;

struct ArrayTextLines {
  FILE* file = nullptr;
  std::vector<char> buffer;
  size_t pos = 0;
  size_t len = 0;
  bool atEnd = false;
  std::string line;
};

void ArrayTextLinesInit(ArrayTextLines& in, FILE* file);
// Next line without its line end; false at the end of the file or for a line
// longer than ARRAY_TEXT_LINE_MAX. The view lives until the next call.
bool ArrayTextReadLine(ArrayTextLines& in, std::string_view* line);

// ---- Tokens of the array text format -----------------------------------------
// The reader's cursor into the current line; inactive means that the next
// token starts on the next line.
struct ArrayTextCursor {
  ArrayTextLines* in = nullptr;
  std::string_view line;
  size_t pos = 0;
  bool active = false;
};

// An empty token gives NOVALUE (double) or -6 (long); false when a new line
// was needed and none could be read.
bool ArrayFileReadDoubleToken(ArrayTextCursor& c, double* out);
bool ArrayFileReadLongToken(ArrayTextCursor& c, int32_t* out);
// At most width - 1 characters; a line end inside a text token is not part
// of it; the rest of an over-long token is skipped to the next tab of its line.
bool ArrayFileReadTextToken(ArrayTextCursor& c, char* out, int width);

// The writer packs tokens into lines of at most 99 characters.
struct ArrayTextOut {
  FILE* file = nullptr;
  std::string pending;
  bool failed = false;
};

// Writes text and one line feed.
void ArrayTextWriteLine(ArrayTextOut& out, std::string_view text);
// D (and unknown codes) in the shortest exact form, NOVALUE as the empty
// token; F in the shortest form of the single.
void ArrayFileWriteDoubleToken(ArrayTextOut& out, char code, double v);
void ArrayFileWriteIntegerToken(ArrayTextOut& out, char code, int32_t v);
// Tabs and line ends inside the text are written as blanks, so that a text
// never breaks the token structure of the file.
void ArrayFileWriteTextToken(ArrayTextOut& out, char code, const char* text);
// Writes the pending line when it is not empty.
void ArrayTextFlush(ArrayTextOut& out);

// ---- Saving ------------------------------------------------------------------
// A file written as a temporary file in the target's folder and renamed over
// the target by Commit; dropped without Commit, the target stays untouched.
class ArrayFileSaver {
 public:
  ArrayFileSaver() = default;
  ArrayFileSaver(const ArrayFileSaver&) = delete;
  ArrayFileSaver& operator=(const ArrayFileSaver&) = delete;
  ~ArrayFileSaver();

  // Opens the temporary file; with append the target's present contents
  // are copied into it first.
  bool Open(const std::filesystem::path& target, bool append = false);
  FILE* file() const { return save_.file; }
  // Closes and renames; false (target untouched) on any write error.
  bool Commit();

 private:
  SafeSave save_;
};

// ---- Reading whole files -----------------------------------------------------
// Opens path for reading in binary mode; nullptr when it cannot be opened.
// The unique_ptr closes the file.
struct ArrayFileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using ArrayFilePtr = std::unique_ptr<FILE, ArrayFileCloser>;
ArrayFilePtr ArrayOpenForReading(const std::filesystem::path& path);
// Length of an open file in bytes, -1 when it cannot be had; the position is
// left at the start.
int64_t ArrayFileLength(FILE* f);

// ---- Cells ---------------------------------------------------------------------
// Copies text into a text cell of the given width: at most width - 1
// characters, terminated, the rest of the cell zeroed so that no stale bytes
// reach the checksum.
void ArrayStoreText(char* cell, int width, const char* text, size_t length);
// An empty token gives the Single marker, as does NOVALUE; otherwise the
// single nearest to the text.
bool ArrayFileReadSingleToken(ArrayTextCursor& c, float* out);
