// The shell the 2D and 3D transform parts share: Reference, Translate, Scale,
// Rotate, Compress, Expand and Transform. Each is a row of a table (body,
// pins, title, dialog, matrix order); one set of slot functions lays out,
// draws and edits them all, and each row's propagate builds, splits or
// applies 4 x 4 (3D, order 4) or 3 x 3 (2D, order 3) coordinate systems.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "core/dispatch.h"
#include "toolkit/xvt.h"

enum class TransformPinKind : uint8_t { Value, TransformIn, TransformOut, ValueOut };

struct TransformPinSpot {
  TransformPinKind kind;
  int16_t dx, dy;  // centre relative to the part's point
  const char* label;
};

enum class TransformRole : uint8_t { Reference, Translate, Scale, Rotate, Compress, Expand, Transform };

struct TransformRow {
  int type;
  TransformRole role;
  const char* displayName;
  int16_t left, top, right, bottom;  // body relative to the part's point
  int16_t growTop, growBottom;       // bounding rectangle beyond the body
  const char* title[2];
  int16_t titleX[2], titleY[2];
  int dialogResource;
  int pinCount;
  int colorPin;                         // whose array colours the body
  TransformPinSpot (*spot)(int k);      // pin k's kind, place and label
  int order = 4;                        // 3 for the 2D parts
  int16_t growLeft = 11, growRight = 11;  // bounding rectangle beyond the body
  const char* angleModeKey = nullptr;   // Rotate: the settings key of its angle unit
};

// Places a new part of the row (a table's Create slot calls it).
void TransformInit(WINDOW win, const TransformRow& row);

// Registers each row with its dialog resource and class record; creates[k]
// is row k's Create slot.
void RegisterTransformRows(std::span<const TransformRow> table, std::span<const PartCreateFn> creates,
                           std::deque<PartClass>* store, std::vector<PartFamilyEntry>* rows);
