// The Part record: one placed part (wires included) in a parts array. Parts
// are addressed by index; index order is drawing order, settle order and the
// order in which drivers claim terminals. Records are plain data and are
// copied bitwise (undo snapshots, clipboard, duplicates); whoever installs a
// copy repairs the owned handles.
#pragma once

#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "toolkit/xvt_types.h"

inline constexpr uint32_t PART_MAGIC = 123456;
inline constexpr int MAX_TERMINALS = 33;
inline constexpr int MAX_POINTS = 10;
inline constexpr int PART_TEXT_SIZE = 512;
inline constexpr int PART_ARRAY_SLOTS = 16;
inline constexpr int PART_TYPE_COUNT = 347;

inline constexpr double NOVALUE = -1.7976e308;

// One terminal's settle state. A propagation reads and writes these fields
// of a pin together, so they sit together: 32 bytes, half a cache line.
struct Terminal {
  double value;
  int32_t driverPart;
  int32_t driverPin;
  uint32_t hash;
  uint16_t driven;
  uint16_t isInput;
  uint16_t isOutput;
  uint16_t spare[3];  // always zero; fills the record without padding
};

static_assert(sizeof(Terminal) == 32, "terminals carry no padding");

// Field order follows access, not the order of the file elements (the
// reader and writer go by name): the fields a propagation reads and writes
// come first and together (the header, the array slots every scalar output
// report checks, then the terminals pin by pin), so a small part's settle
// work touches few cache lines of its record and of its drivers' records;
// names, texts, geometry, pixmaps and state arrays follow. The record has no
// padding, so bytewise compares and hashes of records (undo) see only fields.
struct Part {
  // Settle loop and dispatch.
  int32_t type;
  int32_t terminalCount;
  uint16_t hasValue;           // the outputs last reported were not all NOVALUE
  uint16_t needsPropagate;     // settle marks
  uint16_t propagateThisPass;
  uint16_t invertOutput;
  int32_t inputCount;
  int32_t inputCount2;  // for the type's use (an IC keeps its output count here)
  RCT boundsRect;       // invalidated at every output change shown in a window
  // Read at every scalar output report (arrays are freed when none is left).
  double arraySlots[PART_ARRAY_SLOTS];
  Terminal term[MAX_TERMINALS];  // indexed by pin
  int32_t choice;
  uint16_t stabilizer;
  uint16_t reserved;  // always zero; keeps the record free of padding
  int16_t slotFlags[PART_ARRAY_SLOTS];

  // Cold: identity, geometry, texts, parameters, owned handles, state.
  uint32_t magic;
  int32_t pointCount;
  int32_t x[MAX_POINTS];
  int32_t y[MAX_POINTS];
  int32_t direction;
  uint32_t version;
  char name[PART_TEXT_SIZE];
  char text2[PART_TEXT_SIZE];
  double setting;
  double setting2;
  double multiplier;
  int32_t colors[32];
  int32_t choice2;
  int32_t words[7];
  double doubles[16];
  int16_t shorts[16];
  double held[MAX_TERMINALS];
  RCT pinRect[MAX_TERMINALS];
  unsigned char typeArea[64];
  PIXMAP pixmap;
  XVT_IMAGE image;
  RCT bodyRect;
  double state[32];
  Part* interior;
  int32_t interiorCount;
  int32_t interiorCapacity;
  WINDOW window;
  FILE* file;
  int32_t innerPin[MAX_TERMINALS];
  uint16_t selected;
  uint16_t bandMark;
  uint16_t innerPinsMapped;
  uint16_t shorted;
  uint16_t startAnchored;
  uint16_t endAnchored;
};

static_assert(std::is_trivially_copyable_v<Part>, "Part records are copied bitwise");
static_assert(sizeof(Part) == 4048, "Part records carry no padding");

// Copies the values of terminals 0..n-1 to out (a part's pins as they were
// before it changes them).
inline void CopyTerminalValues(const Part& part, double* out, int n = MAX_TERMINALS) {
  for (int k = 0; k < n; ++k) out[k] = part.term[k].value;
}

// The connection point of terminal p: the centre of its rectangle.
inline PNT TerminalCentre(const Part& part, int p) {
  const RCT& r = part.pinRect[p];
  return PNT{(r.top + r.bottom) / 2, (r.left + r.right) / 2};
}
