// Small text, time and path utilities of the support library.
#pragma once

#include <cstdint>
#include <ctime>

// The current local time as the runtime's 24-character text
// ("Wed Jan  1 12:00:00 2020"): form 1 only the time (hh:mm:ss), form 2 the
// date with the year, any other form the whole text. Static buffer.
char* TimeText(int form);
// The 24-character text of a time, without line feed (static buffer).
char* TimeToText(std::time_t t);
std::time_t TimeNow();
// Milliseconds of a monotonic clock.
int64_t TimeNowPrecise();
void WaitMilliseconds(int ms);

// Cuts s to at most n - 1 characters.
char* TruncateText(char* s, int n);
// Compares at most n characters case-insensitively: -1 or 1 at the first
// difference, 0 when n characters agreed; a text that ends first gives -1 if
// it is a, else 1 (so equal texts shorter than n give -1).
int CompareNoCaseN(const char* a, const char* b, int n);
// 0 when b begins with a, case ignored.
int CompareNoCasePrefix(const char* a, const char* b);
// Whole-text comparison, case ignored (<0, 0, >0).
int CompareNoCase(const char* a, const char* b);
// Fits a path into size - 1 characters as head + "..." + tail; 0 when it
// was copied unchanged, 1 when shortened.
int ShortenPath(const char* path, char* out, int size, char separator);
// The text between double quotes when s (after white space) starts with
// one; otherwise s itself.
char* TrimQuotes(char* s);
