// Text lines on an open stream. Lines end with LF, CR LF or a lone CR, so
// files from any platform read alike; a last line without a line end is
// delivered too. Writers write LF.
#pragma once

#include <cstdio>

inline constexpr int TEXT_LINE_WRITE_MAX = 600;

// Reads one line into buf (its end removed). Returns strlen(buf) + 1, or -1
// for a null stream, the end of the file, or a line that does not fit in
// size - 1 characters with its line end (those characters stay consumed).
int ReadTextLine(FILE* f, char* buf, int size);
// Writes text with its trailing CR and LF characters replaced by one LF.
// Returns the bytes written, or -1 for a text of 600 characters or more, a
// null stream or a failed write.
int WriteTextLine(const char* text, FILE* f);
