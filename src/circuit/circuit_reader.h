// The circuit file readers. The element reader (descriptor parser) knows the
// lesson elements and serves the Lessons menu, opening in a new window and
// paste; the table reader walks fixed row tables, knows the configuration
// groups and serves File Open, merging and every inner circuit.
// `OpenCircuitFile` finds the file, checks its header and CRC, reads it into
// a scratch array and appends what was read: a missing or corrupted file
// changes nothing; a damaged one keeps what stood before the damage (values
// past a list's end are dropped) and says so. One load, inner circuits
// included, builds at most CIRCUIT_LOAD_PART_LIMIT parts, reads its inner
// circuits within the CIRCUIT_LOAD_INNER_* budget and never ends the program
// when memory runs out: each refuses the whole load with one message and
// leaves the open circuit as it was. The boxes of a load are shown once each
// when it ends. Links read from a file are checked before anything uses
// them.
#pragma once

#include <cstdint>

#include "circuit/xml.h"

struct Part;
struct Workspace;
struct View2DSettings;

// Kinds of a table row.
enum CircuitRowKind : uint8_t {
  ROW_INT = 0,
  ROW_LONG = 1,
  ROW_BOOL = 2,
  ROW_DOUBLE = 3,
  ROW_FLOAT = 4,
  ROW_TEXT = 5,
  ROW_POINT = 6,
  ROW_DOUBLES_LIST = 7,
  ROW_SHORTS_LIST = 8,
  ROW_TERMINAL = 9,
  ROW_COLOR_LIST = 10,
  ROW_TYPE_SYMBOL = 11,
  ROW_IGNORED = 12,
  ROW_END = 13,
  ROW_SECTION = 14,
};

struct CircuitTableRow {
  const char* name;
  uint8_t kind;
  uint32_t offset;  // of the field in the destination record
  uint32_t size;    // of a text field
};

// Parts that one load, with all its inner circuits, may build (a user's
// 100,000-gate circuit has about 300,000 parts with its wires).
inline constexpr int32_t CIRCUIT_LOAD_PART_LIMIT = 500000;
// What the inner circuits of one load (Integrated Circuits, Array
// Sequencers, icons, nested to any depth) may read: inner circuits that fan
// out multiply, so a few small files could ask for millions of records.
// Each inner circuit counts every time it is read. A part record takes
// 4 KB, so the parts bound keeps the inner circuits within about 100 MB and
// a circuit file of 1 MB, inner circuits included, within 400 MB; a
// hand-built hierarchy (five hundred instances of a 50-part circuit) fits.
inline constexpr int32_t CIRCUIT_LOAD_INNER_LIMIT = 10000;              // inner circuits read
inline constexpr int64_t CIRCUIT_LOAD_INNER_BYTES = int64_t{64} << 20;  // their file bytes
inline constexpr int32_t CIRCUIT_LOAD_INNER_PART_LIMIT = 25000;         // their part records

// How OpenCircuitFile finds its file (its search argument): a path the user
// chose in a file dialog, opened as it is; a name from circuit data, looked
// for in the Circuits folders; or a file the program named itself (a lesson
// of the menu, a circuit found by the circuit search or unpacked from a
// package), opened beneath the folder the caller gives (ownFolder; the name
// a path inside it or relative to it) without following any link. A file
// refused so is told as a missing one.
inline constexpr int16_t CIRCUIT_OPEN_CHOSEN = 0;
inline constexpr int16_t CIRCUIT_OPEN_SEARCH = 1;
inline constexpr int16_t CIRCUIT_OPEN_OWN = 2;

bool OpenCircuitFile(const char* name, Part** parts, int32_t* count, int32_t* capacity,
                     Workspace* ws, int16_t search, int16_t noReference, View2DSettings* views,
                     int16_t tableReader, int16_t keep3DView, const char* ownFolder = nullptr);
bool CheckCircuitHeader(XmlSource* src);
// Reads one top-level element; true at the end of the document (or of the
// input, or at damage: src->damage tells). Parts are stored from index
// count + *partsRead on, growing the array as needed (its capacity may then
// exceed count + *partsRead; the caller sets the final size).
bool ReadCircuitElements(XmlSource* src, Part** parts, int32_t* count, int32_t* capacity,
                         int32_t* partsRead, Workspace* ws, const int32_t* skipTypes,
                         int32_t skipCount, int32_t* latestPartVersion, View2DSettings* views);
// Reads the whole body, appending parts at *count; true when it reached the
// `workspace` end tag or a lesson element (which this reader leaves alone).
bool ReadCircuitTables(XmlSource* src, Workspace* ws, View2DSettings* views, Part** parts,
                       int32_t* count, int32_t* capacity, int16_t keep3DView);
bool TableReadConfigure(XmlSource* src, Workspace* ws);
void UnescapeXmlText(char* text);
void TrimLineBreaks(char* text);

// After a load: every driver reference of parts first .. count - 1 that does
// not name an output pin of a part of the array is dropped.
void ValidatePartLinks(Part* parts, int32_t count, int32_t first);
// Frees the interior arrays of records that own nothing else (scratch
// records of a load that was given up).
void FreeLoadedInteriors(Part* parts, int32_t count);

// How the last OpenCircuitFile ended, for callers and tests.
enum CircuitLoadResult : int32_t {
  LOAD_OK = 0,
  LOAD_CANT_OPEN,
  LOAD_NOT_XML,
  LOAD_CORRUPTED,
  LOAD_UNRECOGNIZED,
  LOAD_DAMAGED,
  LOAD_RECURSIVE,
  LOAD_REFUSED,  // too large for the part limit or for memory
};
CircuitLoadResult LastCircuitLoadResult();
// Whether the last outermost load read a `view3D` element into the 3D View.
bool LastCircuitLoadRead3DView();
// Tests lower the part limit; 0 restores it.
void SetCircuitLoadPartLimit(int32_t limit);
// What the last outermost load read, inner circuits included.
struct CircuitLoadStats {
  int64_t parts = 0;
  int64_t innerCircuits = 0;
  int64_t innerBytes = 0;
  int64_t innerParts = 0;
};
CircuitLoadStats LastCircuitLoadStats();
// Tests lower the inner-circuit budget; 0 restores each.
void SetCircuitLoadInnerLimits(int32_t circuits, int64_t bytes, int32_t parts);
