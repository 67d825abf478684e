// Text primitives of the circuit document. The writer formats one line per
// call into a file, a memory buffer, or neither (to measure). The reader works
// byte by byte on a file or a memory buffer: a line reader for the header and
// for searches, and a descriptor-driven parser that reads one element with
// its children straight into the caller's records. The parser is bounded:
// tag names, attributes, texts and nesting have caps. What it cannot make
// sense of stops it (damage); what it can step over (a value past a list's
// end, a number out of range, a mismatched end tag) is noted as a flaw and
// reading goes on. Either way the caller keeps what was read.
#pragma once

#include <cstdint>
#include <cstdio>

// Caps of the reader. Real documents stay far below them.
inline constexpr int XML_MAX_DEPTH = 10;
inline constexpr int XML_NAME_SIZE = 64;        // tag and attribute names
inline constexpr int XML_ATTR_VALUE_SIZE = 64;  // attribute values
inline constexpr int XML_TEXT_SIZE = 4096;      // stored part of an element's text
inline constexpr int32_t XML_TEXT_LIMIT = 65536;  // a longer text is damage
inline constexpr int XML_LINE_SIZE = 4096;      // stored part of a line

// The reader's input: a stdio stream, or a memory buffer when file is null.
struct XmlSource {
  FILE* file = nullptr;
  const char* buffer = nullptr;
  int32_t position = 0;
  int32_t length = 0;
  // Set at the first damage that stopped reading (null while it reads on).
  const char* damage = nullptr;
  // The first problem that was stepped over (null when there was none).
  const char* flaw = nullptr;
  // Set when the parser met the `workspace` end tag.
  bool endOfDocument = false;
  // The lesson action that the circuit reader gives the next step it reads.
  char pendingAction = 'O';
};

XmlSource XmlSourceOfFile(FILE* file);
XmlSource XmlSourceOfBuffer(const char* buffer, int32_t length);
// Records the first damage found; later ones keep the first reason.
void XmlMarkDamaged(XmlSource* src, const char* reason);
// Records the first flaw stepped over; later ones keep the first reason.
void XmlNoteFlaw(XmlSource* src, const char* reason);

enum ElementKind : int32_t {
  XML_TEXT = 1,
  XML_BOOL = 2,
  XML_SHORT = 3,
  XML_INT = 4,
  XML_LONG = 5,
  XML_DOUBLE = 6,
  XML_STRUCT = 7,
  XML_BOOL_AT = 12,
  XML_SHORT_AT = 13,
  XML_INT_AT = 14,
  XML_LONG_AT = 15,
  XML_DOUBLE_AT = 16,
  XML_BOOL_APPEND = 22,
  XML_SHORT_APPEND = 23,
  XML_INT_APPEND = 24,
  XML_LONG_APPEND = 25,
  XML_DOUBLE_APPEND = 26,
  XML_STRUCT_LIST = 36,
};

// One entry of a reader table, built by the caller for each call.
struct ElementDescriptor {
  const char* name = nullptr;
  ElementKind kind = XML_TEXT;
  // The value's destination; for structures the first child descriptor
  // (null: the children are skipped).
  void* destination = nullptr;
  // Entries the destination holds (bytes for a text); nothing is stored at
  // or past it.
  int32_t capacity = 0;
  // Times read (structures and single values), or the index the next value
  // goes to (lists).
  int32_t count = 0;
  ElementDescriptor* next = nullptr;
  // The text's full length when it was longer than the stored part.
  int32_t textLength = 0;
};

// Writer. Each writes to the file when given and appends to the buffer
// (bounded by bufferSize) when given; returns the length of the text
// produced. Lines end with "\n".
int32_t XmlEmit(FILE* file, char* buffer, int32_t bufferSize, const char* text);
int32_t XmlWriteDeclaration(FILE* file, char* buffer, int32_t bufferSize);
int32_t XmlWriteComment(FILE* file, char* buffer, int32_t bufferSize, const char* text);
int32_t XmlWriteOpenTag(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                        const char* name);
int32_t XmlWriteCloseTag(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                         const char* name);
int32_t XmlWriteBlankLine(FILE* file, char* buffer, int32_t bufferSize);
// The text is written as given; callers escape it first.
int32_t XmlWriteText(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                     const char* name, const char* text);
int32_t XmlWriteInt(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                    const char* name, int32_t value, int32_t defaultValue);
int32_t XmlWriteDouble(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                       const char* name, double value, double defaultValue);
int32_t XmlWriteBool(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                     const char* name, int16_t value, int16_t defaultValue);
int32_t XmlWritePoint(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                      const char* name, const char* attr1, int32_t value1, const char* attr2,
                      int32_t value2);
// List entries: written whatever their value, so none is lost.
int32_t XmlWriteIntAlways(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                          const char* name, int32_t value);
int32_t XmlWriteDoubleAlways(FILE* file, char* buffer, int32_t bufferSize, int32_t depth,
                             const char* name, double value);

// A double as the document writes it: "%-30.15g" without the trailing
// blanks, in every locale. out must hold 32 bytes; returns the length.
int32_t XmlFormatDouble(double value, char* out);

// Locale-independent conversions of element texts. Leading blanks are
// skipped and the number ends at the first byte that cannot continue it;
// a text without a number gives 0. False when the number does not fit.
bool XmlTextToInt32(const char* text, int32_t* out);
bool XmlTextToInt16(const char* text, int16_t* out);
// A long (colour) may also come as an unsigned 32-bit number.
bool XmlTextToLong(const char* text, int32_t* out);
bool XmlTextToDouble(const char* text, double* out);

// Reader.
int32_t XmlGetChar(XmlSource* src);
void XmlUngetChar(int32_t c, XmlSource* src);
// Reads one line without its end into out (XML_LINE_SIZE bytes; a longer
// line is cut there); its full length, or -1 when the input had ended.
int32_t XmlReadLine(XmlSource* src, char* out);
bool XmlCheckDeclaration(XmlSource* src);
int32_t XmlReadComment(XmlSource* src, char* out, int32_t size);
bool XmlFindElementLine(XmlSource* src, const char* name);
// Reads one element with its children; 0 at the end of the document (the
// `workspace` end tag, the end of input, or damage), else 1.
int32_t XmlParseElement(XmlSource* src, ElementDescriptor* chain, const char lookahead[2]);
// Reads a tag name (XML_NAME_SIZE bytes) with the byte that ended it; the
// count of bytes stored, 0 when the input ended first or the name is too long.
int32_t XmlReadTagName(const char lookahead[2], XmlSource* src, char* name);
void XmlSkipToCloseTag(XmlSource* src, const char* name);
bool XmlSkipEmptyElement(XmlSource* src);
// Reads an element's text (XML_TEXT_SIZE bytes) and its end tag; the text's
// length, or 0 when the end tag does not match (the text stays read, the
// rest of that tag is skipped, a flaw is noted and endTagMatched, when given,
// is set false). totalLength, when given, receives the full length of a text
// longer than what was stored.
int32_t XmlReadTextContent(XmlSource* src, char* text, const char* name,
                           int32_t* totalLength = nullptr, bool* endTagMatched = nullptr);
int32_t XmlReadUntilSlash(XmlSource* src, char* text);
void XmlStoreValue(ElementDescriptor* d, const char* text, XmlSource* src = nullptr);
bool XmlParseAttribute(XmlSource* src, ElementDescriptor* children);
// Name and value buffers hold XML_NAME_SIZE and XML_ATTR_VALUE_SIZE bytes.
bool XmlReadAttribute(XmlSource* src, char* name, char* value);
