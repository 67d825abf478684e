/*
 * Writes and reads the program's line-oriented XML. Each writer builds one line through LineOut,
 * which sends it to a FILE or appends it to a caller's buffer; the value writers skip values equal
 * to their default. Reading pulls bytes from an XmlSource, a file or a buffer with a position.
 * XmlParseElement reads one element, looks its name up in a chain of ElementDescriptors, and
 * either stores its text by kind or recurses into a structure's child chain. Problems are
 * recorded, not thrown: damage holds the first fatal reason and stops parsing, and flaw holds the
 * first one the reader stepped over.
 */
#include "circuit/xml.h"

#include <charconv>
#include <cstring>

#include "toolkit/xvt.h"

namespace {

// Three spaces per level, one entry for each depth 0..XML_MAX_DEPTH; Indent keeps every lookup
// inside the table.
const char* const kIndent[XML_MAX_DEPTH + 1] = {
    "",
    "   ",
    "      ",
    "         ",
    "            ",
    "               ",
    "                  ",
    "                     ",
    "                        ",
    "                           ",
    "                              ",
};

// Clamps instead of failing: depth -1 writes no indent, and a depth past XML_MAX_DEPTH writes the
// deepest one.
const char* Indent(int32_t depth) {
  if (depth < 0) depth = 0;
  if (depth > XML_MAX_DEPTH) depth = XML_MAX_DEPTH;
  return kIndent[depth];
}

// Collects the pieces of one written line. With a file every piece goes
// straight to the stream (stdio buffers it); with a buffer it is appended
// within bufferSize. The result is what the file took, or the text's length.
class LineOut {
 public:
  // A buffer is appended to after the text it already holds, so several writes build up one string
  // in it.
  LineOut(FILE* file, char* buffer, int32_t bufferSize)
      : file_(file), buffer_(buffer), size_(bufferSize) {
    if (buffer_ && size_ > 0) used_ = static_cast<int32_t>(strnlen(buffer_, size_));
  }
  // Example with bufferSize 8 holding "ab": Put("hello world") copies the 5 bytes that leave room
  // for the terminator, giving "abhello", while produced_ grows by 11. The buffer stays terminated
  // after each call.
  void Put(const char* text, size_t n) {
    if (file_) written_ += static_cast<int32_t>(fwrite_unlocked(text, 1, n, file_));
    if (buffer_ && size_ > 0) {
      size_t room = static_cast<size_t>(size_ - 1 - used_);
      size_t take = n < room ? n : room;
      std::memcpy(buffer_ + used_, text, take);
      used_ += static_cast<int32_t>(take);
      buffer_[used_] = '\0';
    }
    produced_ += static_cast<int32_t>(n);
  }
  void Put(const char* text) { Put(text, std::strlen(text)); }
  // With a file, the result is the bytes fwrite took. Without one it is the full text length, even
  // when the buffer cut the text, so comparing it with the room shows whether the line was cut.
  int32_t Result() const { return file_ ? written_ : produced_; }

 private:
  FILE* file_;
  char* buffer_;
  int32_t size_;
  int32_t used_ = 0;
  int32_t written_ = 0;
  int32_t produced_ = 0;
};

// "%s<%s>value</%s>\n"
int32_t WriteValueLine(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                       const char* name, const char* value, size_t valueLength) {
  LineOut out(file, buffer, bufferSize);
  out.Put(Indent(depth));
  out.Put("<", 1);
  out.Put(name);
  out.Put(">", 1);
  out.Put(value, valueLength);
  out.Put("</", 2);
  out.Put(name);
  out.Put(">\n", 2);
  return out.Result();
}

// out must hold 16 bytes; the longest int32, -2147483648, takes 11 plus the terminator.
int32_t FormatInt(int32_t value, char* out) {
  auto r = std::to_chars(out, out + 16, value);
  *r.ptr = '\0';
  return static_cast<int32_t>(r.ptr - out);
}

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Decimal integer with atol's leniency about what follows the digits.
bool ParseInteger(const char* text, int64_t minValue, int64_t maxValue, int64_t* out) {
  // Leading blanks and one sign are skipped, then digits are read up to the first non-digit, which
  // is ignored: "  -7x" gives -7, and a text with no digits gives 0. Past 2^40 further digits only
  // set overflow, so the int64 never wraps and longer numbers are refused. The value must also lie
  // in minValue..maxValue.
  const char* p = text;
  while (IsBlank(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  int64_t value = 0;
  bool overflow = false;
  while (*p >= '0' && *p <= '9') {
    if (value > (int64_t{1} << 40)) overflow = true;
    else value = value * 10 + (*p - '0');
    ++p;
  }
  if (negative) value = -value;
  if (overflow || value < minValue || value > maxValue) return false;
  *out = value;
  return true;
}

// These reasons are stored in XmlSource's damage or flaw; each reads as a clause about the input.
const char* const kEndsEarly = "it ends early";
const char* const kBadNesting = "its elements are not properly nested";
const char* const kBadEndTag = "an end tag in it does not match its start tag";
const char* const kOutOfRange = "it holds a number out of range";
const char* const kListOverflow = "a part in it holds more list values than a part has room for";

}  // namespace

XmlSource XmlSourceOfFile(FILE* file) {
  XmlSource s;
  s.file = file;
  return s;
}

// A negative length reads as an empty buffer.
XmlSource XmlSourceOfBuffer(const char* buffer, int32_t length) {
  XmlSource s;
  s.buffer = buffer;
  s.length = length < 0 ? 0 : length;
  return s;
}

// Only the first reason is kept, and a null src is ignored; XmlNoteFlaw keeps the same first-wins
// rule for flaws.
void XmlMarkDamaged(XmlSource* src, const char* reason) {
  if (src && !src->damage) src->damage = reason;
}

void XmlNoteFlaw(XmlSource* src, const char* reason) {
  if (src && !src->flaw) src->flaw = reason;
}

// ---------------------------------------------------------------- writer

int32_t XmlEmit(FILE* file, char* buffer, int32_t bufferSize, const char* text) {
  // Writes the text as given, with no indent or newline added.
  LineOut out(file, buffer, bufferSize);
  out.Put(text);
  return out.Result();
}

int32_t XmlWriteDeclaration(FILE* file, char* buffer, int32_t bufferSize) {
  return XmlEmit(file, buffer, bufferSize, "<?xml version=\"1.0\" ?>\n");
}

int32_t XmlWriteComment(FILE* file, char* buffer, int32_t bufferSize, const char* text) {
  LineOut out(file, buffer, bufferSize);
  out.Put("<!-- ", 5);
  out.Put(text);
  out.Put(" -->\n", 5);
  return out.Result();
}

int32_t XmlWriteOpenTag(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                        const char* name) {
  LineOut out(file, buffer, bufferSize);
  out.Put(Indent(depth));
  out.Put("<", 1);
  out.Put(name);
  out.Put(">\n", 2);
  return out.Result();
}

int32_t XmlWriteCloseTag(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                         const char* name) {
  LineOut out(file, buffer, bufferSize);
  out.Put(Indent(depth));
  out.Put("</", 2);
  out.Put(name);
  out.Put(">\n", 2);
  return out.Result();
}

int32_t XmlWriteBlankLine(FILE* file, char* buffer, int32_t bufferSize) {
  return XmlEmit(file, buffer, bufferSize, "\n");
}

// A null or empty text writes nothing and returns 0. When the text plus twice the name plus 8
// reaches 80, e.g. a 5-letter name with 62 characters of text (62+10+8=80), the element is split
// over three unindented lines: start tag, text, end tag.
int32_t XmlWriteText(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                     const char* name, const char* text) {
  if (!text || !text[0]) return 0;
  size_t textLength = std::strlen(text);
  size_t nameLength = std::strlen(name);
  if (textLength + 2 * nameLength + 8 >= 80) {
    // Long texts stand on a line of their own, without indentation.
    LineOut out(file, buffer, bufferSize);
    out.Put("<", 1);
    out.Put(name, nameLength);
    out.Put(">\n", 2);
    out.Put(text, textLength);
    out.Put("\n</", 3);
    out.Put(name, nameLength);
    out.Put(">\n", 2);
    return out.Result();
  }
  return WriteValueLine(file, buffer, bufferSize, depth, name, text, textLength);
}

int32_t XmlWriteIntAlways(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                          const char* name, int32_t value) {
  char digits[16];
  int32_t n = FormatInt(value, digits);
  return WriteValueLine(file, buffer, bufferSize, depth, name, digits, static_cast<size_t>(n));
}

// Writes nothing and returns 0 when value equals defaultValue, so only values that differ from the
// default reach the output.
int32_t XmlWriteInt(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                    const char* name, int32_t value, int32_t defaultValue) {
  if (value == defaultValue) return 0;
  return XmlWriteIntAlways(file, buffer, bufferSize, depth, name, value);
}

// Uses general format with 15 significant digits, e.g. 0.1 gives "0.1" and 1e20 gives "1e+20"; out
// must hold 32 bytes. A failed conversion writes "0".
int32_t XmlFormatDouble(double value, char* out) {
  auto r = std::to_chars(out, out + 31, value, std::chars_format::general, 15);
  if (r.ec != std::errc()) {
    out[0] = '0';
    out[1] = '\0';
    return 1;
  }
  *r.ptr = '\0';
  return static_cast<int32_t>(r.ptr - out);
}

int32_t XmlWriteDoubleAlways(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                             const char* name, double value) {
  char text[32];
  int32_t n = XmlFormatDouble(value, text);
  return WriteValueLine(file, buffer, bufferSize, depth, name, text, static_cast<size_t>(n));
}

int32_t XmlWriteDouble(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                       const char* name, double value, double defaultValue) {
  if (value == defaultValue) return 0;
  return XmlWriteDoubleAlways(file, buffer, bufferSize, depth, name, value);
}

// Values are compared as stored numbers, so 2 against a default of 1 is still written, as "true".
int32_t XmlWriteBool(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                     const char* name, int16_t value, int16_t defaultValue) {
  if (value == defaultValue) return 0;
  if (value) return WriteValueLine(file, buffer, bufferSize, depth, name, "true", 4);
  return WriteValueLine(file, buffer, bufferSize, depth, name, "false", 5);
}

// digits is reused for both numbers; this works because each Put has written or copied its bytes
// before the second FormatInt overwrites them. The output looks like <name a="10" b="-4" />.
int32_t XmlWritePoint(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                      const char* name, const char* attr1, int32_t value1, const char* attr2,
                      int32_t value2) {
  char digits[16];
  LineOut out(file, buffer, bufferSize);
  out.Put(Indent(depth));
  out.Put("<", 1);
  out.Put(name);
  out.Put(" ", 1);
  out.Put(attr1);
  out.Put("=\"", 2);
  out.Put(digits, static_cast<size_t>(FormatInt(value1, digits)));
  out.Put("\" ", 2);
  out.Put(attr2);
  out.Put("=\"", 2);
  out.Put(digits, static_cast<size_t>(FormatInt(value2, digits)));
  out.Put("\" />\n", 5);
  return out.Result();
}

// ---------------------------------------------------------- conversions

bool XmlTextToInt32(const char* text, int32_t* out) {
  int64_t v = 0;
  if (!ParseInteger(text, INT32_MIN, INT32_MAX, &v)) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

bool XmlTextToInt16(const char* text, int16_t* out) {
  int64_t v = 0;
  // A u16 field may hold up to 65535; both read back as the same 16 bits.
  if (!ParseInteger(text, INT16_MIN, UINT16_MAX, &v)) return false;
  *out = static_cast<int16_t>(static_cast<uint16_t>(v));
  return true;
}

// Same rule at 32 bits: 4294967295 is stored as -1, and anything beyond UINT32_MAX is refused.
bool XmlTextToLong(const char* text, int32_t* out) {
  int64_t v = 0;
  if (!ParseInteger(text, INT32_MIN, UINT32_MAX, &v)) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

// Only a number too large or too small for a double fails, e.g. "1e999"; text with no number
// stores 0.0 and still succeeds. from_chars takes no '+', so one leading '+' is dropped, except
// before '-', where "+-1" fails to parse and gives 0.
bool XmlTextToDouble(const char* text, double* out) {
  const char* p = text;
  while (IsBlank(static_cast<unsigned char>(*p))) ++p;
  if (*p == '+' && p[1] != '-') ++p;
  double v = 0.0;
  auto r = std::from_chars(p, p + std::strlen(p), v);
  if (r.ec == std::errc::result_out_of_range) return false;
  if (r.ec != std::errc()) v = 0.0;
  *out = v;
  return true;
}

// ---------------------------------------------------------------- reader

int32_t XmlGetChar(XmlSource* src) {
  // Bytes come back as 0..255, so -1 alone marks the end of input for files and buffers alike.
  if (src->file) {
    int c = getc_unlocked(src->file);
    return c == EOF ? -1 : c;
  }
  if (!src->buffer || src->position >= src->length) return -1;
  return static_cast<unsigned char>(src->buffer[src->position++]);
}

// Pushing back -1 does nothing.
void XmlUngetChar(int32_t c, XmlSource* src) {
  if (c < 0) return;
  if (src->file) {
    ungetc(c, src->file);
    return;
  }
  // The buffer is the caller's; the byte pushed back is the one just read.
  if (src->position > 0) --src->position;
}

// Reads one line ending in LF, CR or CR LF and consumes the line end. Only XML_LINE_SIZE-1 bytes
// are stored, but the full length is returned, so a result at or above XML_LINE_SIZE means the
// line was cut. The result is -1 only when input ended before any byte; an empty line gives 0.
int32_t XmlReadLine(XmlSource* src, char* out) {
  int32_t n = 0;
  int32_t c = XmlGetChar(src);
  if (c < 0) {
    out[0] = '\0';
    return -1;
  }
  while (c >= 0 && c != '\n' && c != '\r') {
    if (n < XML_LINE_SIZE - 1) out[n] = static_cast<char>(c);
    ++n;
    c = XmlGetChar(src);
  }
  // A CR followed by LF counts as one line end; any other byte after the CR is pushed back.
  if (c == '\r') {
    int32_t next = XmlGetChar(src);
    if (next != '\n') XmlUngetChar(next, src);
  }
  out[n < XML_LINE_SIZE - 1 ? n : XML_LINE_SIZE - 1] = '\0';
  return n;
}

bool XmlCheckDeclaration(XmlSource* src) {
  char line[XML_LINE_SIZE];
  if (XmlReadLine(src, line) < 0) return false;
  // Only the first line is checked, and both substrings may appear anywhere in it.
  return std::strstr(line, "<?xml ") && std::strstr(line, "version=\"1.0\"");
}

// Consumes one line whether or not it is a comment. "<!-- " or "<!- " opens and " -->" or " ->"
// closes; "<!-- hi -->" gives "hi" and 2. A line under 8 bytes, a line without both markers, or a
// text that would not fit size with its terminator gives 0.
int32_t XmlReadComment(XmlSource* src, char* out, int32_t size) {
  char line[XML_LINE_SIZE];
  int32_t n = XmlReadLine(src, line);
  if (n < 8) return 0;
  const char* start = std::strstr(line, "<!-- ");
  if (start) start += 5;
  else if ((start = std::strstr(line, "<!- "))) start += 4;
  else return 0;
  const char* end = std::strstr(line, " -->");
  if (!end) end = std::strstr(line, " ->");
  if (!end || end < start) return 0;
  int32_t length = static_cast<int32_t>(end - start);
  if (length >= size) return 0;
  std::memcpy(out, start, static_cast<size_t>(length));
  out[length] = '\0';
  return length;
}

// Consumes lines until one whose first '<' and first '>' enclose exactly name: "   <parts>"
// matches "parts", but "<parts id=1>" does not. Returns false when input ends first.
bool XmlFindElementLine(XmlSource* src, const char* name) {
  char line[XML_LINE_SIZE];
  size_t nameLength = std::strlen(name);
  for (;;) {
    int32_t n = XmlReadLine(src, line);
    if (n < 0) return false;
    if (static_cast<size_t>(n) < nameLength) continue;
    const char* open = std::strchr(line, '<');
    const char* close = std::strchr(line, '>');
    if (!open || !close || close < open) continue;
    if (static_cast<size_t>(close - open - 1) == nameLength &&
        std::strncmp(open + 1, name, nameLength) == 0)
      return true;
  }
}

namespace {

// Reads the bytes of a buffer source through a cursor kept in registers:
// the stores of the bytes read could alias the source's position, which
// would then be reloaded and stored at every byte. The position is written
// back when the cursor goes.
class BufferCursor {
 public:
  // While a cursor lives, bytes must be read only through it: XmlGetChar on the same source would
  // see the old position, and the destructor would overwrite whatever that read moved. A null
  // buffer reads as length 0.
  explicit BufferCursor(XmlSource* src)
      : src_(src),
        bytes_(reinterpret_cast<const unsigned char*>(src->buffer)),
        position_(src->position),
        length_(src->buffer ? src->length : 0) {}
  ~BufferCursor() { src_->position = position_; }
  BufferCursor(const BufferCursor&) = delete;
  BufferCursor& operator=(const BufferCursor&) = delete;
  int32_t Get() { return position_ < length_ ? bytes_[position_++] : -1; }

 private:
  XmlSource* src_;
  const unsigned char* bytes_;
  int32_t position_;
  int32_t length_;
};

class FileCursor {
 public:
  explicit FileCursor(XmlSource* src) : src_(src) {}
  int32_t Get() { return XmlGetChar(src_); }

 private:
  XmlSource* src_;
};

// lookahead holds up to two bytes the caller already consumed. With {'<', c}, c is the first name
// byte. A '<' with nothing after it, or a '<' in the second slot, means the name starts at the
// next byte. Anything else skips ahead to the next '<', and input ending there returns 0 without
// damage. The name keeps its terminator, '>' or a space (tab, CR and LF count as space), so
// "<pin>" gives "pin>" and 4.
template <class Cursor>
int32_t ReadTagName(const char lookahead[2], Cursor& in, XmlSource* src, char* name) {
  int32_t c;
  if (lookahead[0] == '<' && lookahead[1] != 0) {
    c = static_cast<unsigned char>(lookahead[1]);
  } else if (lookahead[0] == '<' || lookahead[1] == '<') {
    c = in.Get();
  } else {
    do c = in.Get();
    while (c >= 0 && c != '<');
    if (c < 0) {
      name[0] = '\0';
      return 0;
    }
    c = in.Get();
  }
  int32_t n = 0;
  for (;;) {
    if (c < 0) {
      name[0] = '\0';
      XmlMarkDamaged(src, kEndsEarly);
      return 0;
    }
    if (n >= XML_NAME_SIZE - 1) {
      name[0] = '\0';
      XmlMarkDamaged(src, "it holds a tag name far longer than any real one");
      return 0;
    }
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    name[n++] = static_cast<char>(c);
    if (c == '>' || c == ' ') break;
    c = in.Get();
  }
  name[n] = '\0';
  return n;
}

}  // namespace

// Picks the cursor by source kind; a buffer cursor writes its position back when this returns.
int32_t XmlReadTagName(const char lookahead[2], XmlSource* src, char* name) {
  if (src->file) {
    FileCursor in(src);
    return ReadTagName(lookahead, in, src, name);
  }
  BufferCursor in(src);
  return ReadTagName(lookahead, in, src, name);
}

void XmlSkipToCloseTag(XmlSource* src, const char* name) {
  // Match "</name>"; the pattern holds no other "<", so a mismatch restarts
  // at a "<" or at the beginning.
  char pattern[XML_NAME_SIZE + 4];
  int32_t length = 0;
  pattern[length++] = '<';
  pattern[length++] = '/';
  // The name part stops at XML_NAME_SIZE-1 bytes, so the pattern always fits its array.
  for (const char* p = name; *p && length < XML_NAME_SIZE + 1; ++p) pattern[length++] = *p;
  pattern[length++] = '>';
  int32_t matched = 0;
  while (matched < length) {
    int32_t c = XmlGetChar(src);
    if (c < 0) {
      XmlMarkDamaged(src, kEndsEarly);
      return;
    }
    if (c == static_cast<unsigned char>(pattern[matched])) ++matched;
    else matched = (c == '<') ? 1 : 0;
  }
}

// Reads up to and including the first "/>" after the current position.
bool XmlSkipEmptyElement(XmlSource* src) {
  int32_t previous = -1;
  for (;;) {
    int32_t c = XmlGetChar(src);
    if (c < 0) {
      XmlMarkDamaged(src, kEndsEarly);
      return false;
    }
    if (previous == '/' && c == '>') return true;
    previous = c;
  }
}

namespace {

// Reads bytes up to the stop byte into text, within the caps; the stop byte
// is consumed. -1 on the end of input or an oversized text (damage marked).
template <class Cursor>
int32_t ReadTextUntilWith(Cursor& in, XmlSource* src, char* text, int32_t stop,
                          int32_t* totalLength) {
  // Stores at most XML_TEXT_SIZE-1 bytes but keeps counting, so totalLength reports the full
  // length and is set only on success. The return is the stored length. Reaching XML_TEXT_LIMIT
  // bytes before the stop byte is damage.
  int32_t n = 0;
  for (;;) {
    int32_t c = in.Get();
    if (c < 0) {
      text[n < XML_TEXT_SIZE ? n : XML_TEXT_SIZE - 1] = '\0';
      XmlMarkDamaged(src, kEndsEarly);
      return -1;
    }
    if (c == stop) break;
    if (n >= XML_TEXT_LIMIT) {
      text[XML_TEXT_SIZE - 1] = '\0';
      XmlMarkDamaged(src, "it holds a text far longer than any real one");
      return -1;
    }
    if (n < XML_TEXT_SIZE - 1) text[n] = static_cast<char>(c);
    ++n;
  }
  text[n < XML_TEXT_SIZE - 1 ? n : XML_TEXT_SIZE - 1] = '\0';
  if (totalLength) *totalLength = n;
  return n < XML_TEXT_SIZE - 1 ? n : XML_TEXT_SIZE - 1;
}

int32_t ReadTextUntil(XmlSource* src, char* text, int32_t stop, int32_t* totalLength) {
  if (src->file) {
    FileCursor in(src);
    return ReadTextUntilWith(in, src, text, stop, totalLength);
  }
  BufferCursor in(src);
  return ReadTextUntilWith(in, src, text, stop, totalLength);
}

}  // namespace

// Reads the text up to '<' and requires "/name>" right after it. Returns the stored length, or 0
// both on damage and on a mismatched end tag. endTagMatched tells these apart: it stays true when
// the source was damaged instead.
int32_t XmlReadTextContent(XmlSource* src, char* text, const char* name, int32_t* totalLength,
                           bool* endTagMatched) {
  if (endTagMatched) *endTagMatched = true;
  int32_t n = ReadTextUntil(src, text, '<', totalLength);
  if (n < 0) return 0;
  int32_t c = XmlGetChar(src);
  bool matches = (c == '/');
  for (const char* p = name; matches && *p; ++p) {
    c = XmlGetChar(src);
    matches = (c == static_cast<unsigned char>(*p));
  }
  if (matches) {
    c = XmlGetChar(src);
    matches = (c == '>');
  }
  if (!matches) {
    // The text stays read; the rest of the stray tag is stepped over.
    while (c >= 0 && c != '>' && c != '<') c = XmlGetChar(src);
    // The '<' of a following tag is pushed back so the next element read can start from it.
    if (c == '<') XmlUngetChar(c, src);
    if (c < 0) XmlMarkDamaged(src, kEndsEarly);
    XmlNoteFlaw(src, kBadEndTag);
    if (endTagMatched) *endTagMatched = false;
    return 0;
  }
  return n;
}

// Reads the "<name value/>" form: the text runs to the first '/', which must be followed by '>',
// so "<count 5/>" gives "5".
int32_t XmlReadUntilSlash(XmlSource* src, char* text) {
  int32_t n = ReadTextUntil(src, text, '/', nullptr);
  if (n < 0) return 0;
  if (XmlGetChar(src) != '>') {
    XmlMarkDamaged(src, kBadNesting);
    return 0;
  }
  return n;
}

// A null destination stores nothing. For kinds 12 to 26 the target slot is d->count, which must
// lie in 0..capacity-1. Kinds 22 to 26 then advance count themselves, even when the number did not
// parse and the slot kept its old value.
void XmlStoreValue(ElementDescriptor* d, const char* text, XmlSource* src) {
  if (!d->destination) return;
  const int32_t kind = d->kind;
  int32_t index = 0;
  if (kind >= 12 && kind <= 26) {
    index = d->count;
    if (index < 0 || index >= d->capacity) {
      // Entries past the end of the list are dropped (those of a structure
      // list are counted by its reader).
      if (kind >= 22) XmlNoteFlaw(src, kListOverflow);
      return;
    }
  }
  bool ok = true;
  switch (kind) {
    case XML_TEXT: {
      // Texts are cut to capacity-1 bytes plus the terminator, or to 511 when capacity is not
      // positive.
      int32_t size = d->capacity > 0 ? d->capacity : 512;
      char* out = static_cast<char*>(d->destination);
      size_t n = strnlen(text, static_cast<size_t>(size - 1));
      std::memcpy(out, text, n);
      out[n] = '\0';
      break;
    }
    case XML_BOOL:
    case XML_BOOL_AT:
    case XML_BOOL_APPEND:
      // Only exactly "true" stores 1; "True", "1" or any other text stores 0.
      static_cast<uint16_t*>(d->destination)[index] = std::strcmp(text, "true") == 0 ? 1 : 0;
      break;
    case XML_SHORT:
    case XML_SHORT_AT:
    case XML_SHORT_APPEND: {
      int16_t v = 0;
      ok = XmlTextToInt16(text, &v);
      if (ok) static_cast<int16_t*>(d->destination)[index] = v;
      break;
    }
    case XML_INT:
    case XML_INT_AT:
    case XML_INT_APPEND: {
      int32_t v = 0;
      ok = XmlTextToInt32(text, &v);
      if (ok) static_cast<int32_t*>(d->destination)[index] = v;
      break;
    }
    case XML_LONG:
    case XML_LONG_AT:
    case XML_LONG_APPEND: {
      int32_t v = 0;
      ok = XmlTextToLong(text, &v);
      if (ok) static_cast<int32_t*>(d->destination)[index] = v;
      break;
    }
    case XML_DOUBLE:
    case XML_DOUBLE_AT:
    case XML_DOUBLE_APPEND: {
      double v = 0.0;
      ok = XmlTextToDouble(text, &v);
      if (ok) static_cast<double*>(d->destination)[index] = v;
      break;
    }
    default:
      return;
  }
  // A number that does not fit leaves its field as it was.
  if (!ok) XmlNoteFlaw(src, kOutOfRange);
  if (kind >= 22 && kind <= 26) ++d->count;
}

// Reads one name="value" pair after optional whitespace. Returns false without damage at "/>", the
// normal end of the list. It returns false with damage at end of input, at a '>' or '<' before
// '=', on a missing quote, or on an oversized name or value. Whitespace before '=' becomes part of
// the name.
bool XmlReadAttribute(XmlSource* src, char* name, char* value) {
  name[0] = '\0';
  value[0] = '\0';
  int32_t c;
  do c = XmlGetChar(src);
  while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
  if (c == '/') {
    if (XmlGetChar(src) != '>') XmlMarkDamaged(src, kBadNesting);
    return false;
  }
  if (c < 0) {
    XmlMarkDamaged(src, kEndsEarly);
    return false;
  }
  int32_t n = 0;
  while (c != '=') {
    if (c < 0 || c == '>' || c == '<') {
      XmlMarkDamaged(src, c < 0 ? kEndsEarly : kBadNesting);
      return false;
    }
    if (n >= XML_NAME_SIZE - 1) {
      XmlMarkDamaged(src, "it holds an attribute far longer than any real one");
      return false;
    }
    name[n++] = static_cast<char>(c);
    c = XmlGetChar(src);
  }
  name[n] = '\0';
  if (XmlGetChar(src) != '"') {
    XmlMarkDamaged(src, kBadNesting);
    return false;
  }
  n = 0;
  for (;;) {
    c = XmlGetChar(src);
    if (c < 0) {
      XmlMarkDamaged(src, kEndsEarly);
      return false;
    }
    if (c == '"') break;
    if (n >= XML_ATTR_VALUE_SIZE - 1) {
      XmlMarkDamaged(src, "it holds an attribute far longer than any real one");
      return false;
    }
    value[n++] = static_cast<char>(c);
  }
  value[n] = '\0';
  return true;
}

// The value goes to the first child with that name, and unknown attributes are read and dropped.
// The result is true only while a pair was read and nothing is damaged, so callers loop until "/>"
// or damage.
bool XmlParseAttribute(XmlSource* src, ElementDescriptor* children) {
  char name[XML_NAME_SIZE];
  char value[XML_ATTR_VALUE_SIZE];
  if (!XmlReadAttribute(src, name, value)) return false;
  for (ElementDescriptor* d = children; d; d = d->next) {
    if (std::strcmp(d->name, name) == 0) {
      XmlStoreValue(d, value, src);
      break;
    }
  }
  return !src->damage;
}

namespace {

// Each structure read advances its own count. For a structure list it also advances the count of
// every child descriptor, so children that use count as their slot keep in step with the list.
void CountStructure(ElementDescriptor* d) {
  if (d->kind == XML_STRUCT_LIST) {
    for (ElementDescriptor* c = static_cast<ElementDescriptor*>(d->destination); c; c = c->next)
      ++c->count;
  }
  ++d->count;
}

// Returns 1 when an element was read or stepped over, and 0 when parsing must stop: on damage, or
// at depth 0 when the input ends or "</workspace>" sets endOfDocument.
int32_t ParseElementAt(XmlSource* src, ElementDescriptor* chain, const char lookahead[2],
                       int32_t depth) {
  if (src->damage) return 0;
  char name[XML_NAME_SIZE];
  int32_t n = XmlReadTagName(lookahead, src, name);
  if (n == 0) {
    if (depth > 0) XmlMarkDamaged(src, kEndsEarly);
    return 0;
  }
  // The last byte of the tag name is its terminator, '>' or a space, and is cut off here. For
  // example "pin/>" leaves "pin/" with '>', and the check below strips the slash.
  const char terminator = name[n - 1];
  name[--n] = '\0';
  if (std::strcmp(name, "/workspace") == 0) {
    src->endOfDocument = true;
    if (depth > 0) XmlMarkDamaged(src, kBadNesting);
    return 0;
  }
  if (name[0] == '/' && depth == 0 && terminator == '>') {
    // A stray end tag between elements: stepped over.
    XmlNoteFlaw(src, kBadEndTag);
    return 1;
  }
  if (name[0] == '/' || name[0] == '\0') {
    XmlMarkDamaged(src, kBadNesting);
    return 0;
  }
  bool empty = false;
  if (terminator == '>' && n > 0 && name[n - 1] == '/') {
    name[--n] = '\0';
    empty = true;
  }
  if (depth > XML_MAX_DEPTH) {
    XmlMarkDamaged(src, "its elements are nested too deeply");
    return 0;
  }
  ElementDescriptor* d = chain;
  while (d && std::strcmp(d->name, name) != 0) d = d->next;

  // An unknown element is skipped whole: to "</name>" after '>', to "/>" after a space, or not at
  // all when it closed itself.
  if (!d) {
    if (!empty) {
      if (terminator == '>') XmlSkipToCloseTag(src, name);
      else XmlSkipEmptyElement(src);
    }
    return src->damage ? 0 : 1;
  }

  // For value kinds the text goes to XmlStoreValue even when an end tag mismatch or a self-closing
  // tag left it as read or empty. textLength gets the full length, or 0 for the slash and
  // self-closing forms.
  if (d->kind != XML_STRUCT && d->kind != XML_STRUCT_LIST) {
    char text[XML_TEXT_SIZE];
    int32_t total = 0;
    text[0] = '\0';
    if (!empty) {
      if (terminator == '>') XmlReadTextContent(src, text, name, &total);
      else XmlReadUntilSlash(src, text);
    }
    if (src->damage) return 0;
    d->textLength = total;
    XmlStoreValue(d, text, src);
    // Single values count their readings (lists use count as their index).
    if (d->kind < XML_STRUCT) ++d->count;
    return src->damage ? 0 : 1;
  }

  ElementDescriptor* children = static_cast<ElementDescriptor*>(d->destination);
  // A start tag ended by a space carries the structure's fields as attributes and closes with
  // "/>".
  if (terminator != '>') {
    while (XmlParseAttribute(src, children)) {
    }
    if (src->damage) return 0;
    CountStructure(d);
    return 1;
  }
  if (!empty) {
    // Everything between child tags is skipped up to each '<'. A '/' after it starts this
    // element's end tag; any other byte becomes the lookahead of a child read one level deeper. A
    // child that stops parsing becomes nesting damage, unless an earlier reason was already kept.
    for (;;) {
      int32_t c;
      do c = XmlGetChar(src);
      while (c >= 0 && c != '<');
      if (c >= 0) c = XmlGetChar(src);
      if (c < 0) {
        XmlMarkDamaged(src, kEndsEarly);
        return 0;
      }
      if (c == '/') break;
      const char childLookahead[2] = {'<', static_cast<char>(c)};
      if (ParseElementAt(src, children, childLookahead, depth + 1) == 0) {
        XmlMarkDamaged(src, kBadNesting);
        return 0;
      }
    }
    // An end tag that closes another element beeps; what was read stays.
    const char* p = name;
    int32_t c = XmlGetChar(src);
    while (*p && c == static_cast<unsigned char>(*p)) {
      ++p;
      c = XmlGetChar(src);
    }
    if (*p || c != '>') {
      while (c >= 0 && c != '>') c = XmlGetChar(src);
      if (c < 0) {
        XmlMarkDamaged(src, kEndsEarly);
        return 0;
      }
      xvt_scr_beep();
      XmlNoteFlaw(src, kBadEndTag);
    }
  }
  CountStructure(d);
  return 1;
}

}  // namespace

// Top-level entry at depth 0. A return of 0 without damage means the input ended or "</workspace>"
// was reached, which endOfDocument tells apart.
int32_t XmlParseElement(XmlSource* src, ElementDescriptor* chain, const char lookahead[2]) {
  return ParseElementAt(src, chain, lookahead, 0);
}
