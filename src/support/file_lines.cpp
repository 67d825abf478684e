/*
 * Reads and writes single text lines on C streams, taking LF, CR LF and lone CR each as one line
 * end on input and writing LF on output.
 */
#include "support/file_lines.h"

#include <cstring>
#include <string>

int ReadTextLine(FILE* f, char* buf, int size) {
  if (!f || !buf || size < 1) return -1;
  int stored = 0;
  int c = EOF;
  while (stored < size - 1) {
    c = std::fgetc(f);
    if (c == EOF || c == '\n' || c == '\r') break;
    buf[stored++] = static_cast<char>(c);
  }
  // A line must fit together with its end: with size 4, "abc\n" fills all three places before the
  // LF is seen, so the result is -1.
  if (stored == size - 1) {
    // Full without its ending character: no usable line.
    buf[size - 1] = '\0';
    return -1;
  }
  buf[stored] = '\0';
  if (c == EOF) return stored > 0 ? stored + 1 : -1;
  if (c == '\r') {
    int next = std::fgetc(f);
    // Peeks one character so that CR LF counts as one line end; anything else is pushed back for
    // the next line.
    if (next != '\n' && next != EOF) std::ungetc(next, f);
  }
  return stored + 1;
}

int WriteTextLine(const char* text, FILE* f) {
  if (!text || !f) return -1;
  size_t n = std::strlen(text);
  // The limit applies to the text before its trailing CR and LF are dropped.
  if (n >= static_cast<size_t>(TEXT_LINE_WRITE_MAX)) return -1;
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) --n;
  std::string line(text, n);
  line.push_back('\n');
  if (std::fwrite(line.data(), 1, line.size(), f) != line.size()) return -1;
  return static_cast<int>(line.size());
}
