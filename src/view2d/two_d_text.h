// Helpers of the 2D text parts shared with their tests.
#pragma once

#include <string>

#include "core/part.h"
#include "toolkit/xvt.h"

// The 2D Label's text: prefix (name text), the value with at most `choice`
// significant digits, suffix (second text); as long as it needs to be.
std::string TwoDLabelText(const Part& p, double value);
// Writes text from (x, y) in lines that break at line feeds and before a
// character that would make a line wider than maxWidth - 6; at most
// maxLines lines. Returns the lines written.
int DrawWrappedText(WINDOW target, int x, int y, const char* text, int maxWidth, int maxLines, int fontSize);
