// The image operation parts: each type is a row of the part module frame
// (body, pins, titles, settings, dialog) plus an ImageOpRow saying which
// pins its operation needs and the operation itself. The shell reads the
// inputs, runs the operation into array slot 0 and puts that array's id on
// the output (NOVALUE when an input is missing or the operation refuses).
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt.h"

struct ImageOpRow {
  const ModuleRow* frame = nullptr;
  const int* required = nullptr;  // read in order; the first missing ends the reading
  int requiredCount = 0;
  const int* optional = nullptr;  // read as 0.0 when missing
  int optionalCount = 0;
  bool allInputs = false;         // pins 1 .. input count all required
  int output = 0;
  bool (*run)(Part* parts, int i) = nullptr;
};

void ImageOpPropagate(WINDOW win, Part* parts, int count, int i, const ImageOpRow& row);

// Create of a type whose palette entries pick a mode: the mode becomes the
// default of `key` and the name is formed from it.
void ImageOpCreateWithMode(WINDOW win, const ModuleRow& row, const char* key, int mode, const char* name);

// Bodies of the image operation parts: the module frame's rows with their
// pin looks (tabs on the top and bottom edges, circles on the left).
inline constexpr ModulePin ImageTab(int dx, int dy, bool input) { return ModulePin{dx, dy, input, PinLook::Terminal}; }
inline constexpr ModulePin ImageCircle(int dx, int dy, const char* label = nullptr, int gap = 4) {
  return ModulePin{dx, dy, true, PinLook::Oval, label, label ? LabelAt::RightOfPin : LabelAt::None, gap};
}

#define VX_IMAGE_OP_SLOTS(stem, frameRow, opRow)                      \
  VX_MODULE_SLOTS(stem, frameRow)                                     \
  void stem##Propagate(WINDOW win, Part* parts, int count, int i) {   \
    ImageOpPropagate(win, parts, count, i, opRow);                    \
  }
