// What File Open and the nine file operation parts share beyond the module
// frame: inputs read as 0.0 when not driven, the rising edge of the action
// pin, the handle turned into its stream, Done and Error pulses, and the
// report after every evaluation.
#pragma once

#include <cstdio>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct FileOpSpec {
  int handlePin = 0;
  int done = 0, error = 0;
  int result = -1;              // result output, -1 for none
  double failResult = 0.0;      // what the result shows after a failure
  bool latch = false;           // acts again while held high until one success
  int terminatorPin = -1;       // reads 10.0 (a line feed) when not driven
  // Fails without calling the operation (a missing count, no array ...).
  bool (*refuse)(const Part& p) = nullptr;
  // The operation on the handle's stream (null when it names none), with
  // the inputs in the pins' current values; sets *result on success.
  bool (*run)(Part* parts, int i, FILE* f, double* result) = nullptr;
};

// Reads every input pin: the driver's value when driven by a part with a
// value, else 0.0 (10.0 for the terminator pin). Returns the old value of
// pin 0 (the action pin).
double FileOpReadInputs(Part* parts, int i, int terminatorPin = -1);
// A rising edge: old below 2.0 and new above 2.0.
inline bool FileOpRose(double before, double now) { return before < 2.0 && now > 2.0; }
void FileOpPropagate(WINDOW win, Part* parts, int count, int i, const FileOpSpec& spec);

#include <string>

// The first text cell of a text array on a wire (at most max characters);
// false for a number or an array without text.
bool FileNameFromInput(double v, std::string* out, int max = 511);
// Draws text at (x, baseline), dropping characters from its end until it
// is narrower than width pixels.
void DrawTextCut(WINDOW win, int x, int baseline, const char* text, int width);
// The dialogs' note on what file names may name.
inline constexpr const char* FILE_READ_NOTE = "Any file may be read.";
inline constexpr const char* FILE_WRITE_NOTE = "Files are written inside the start-up folder only.";
