// Searching one parameter of an array for cells that pass one of fourteen
// comparisons with one or two values: the first match's indices (Array Find
// Value) or the indices of every match (Array Find Index).
#pragma once

struct Part;

inline constexpr int FIND_MODE_COUNT = 14;

struct FindModeInfo {
  const char* symbol;
  const char* connector;
  const char* secondSymbol;  // "n/a" for the one-value modes
  const char* text;
};
extern const FindModeInfo FindModes[FIND_MODE_COUNT];

// x against a (and b); a NOVALUE cell and an unknown mode never match.
bool FindValueTest(int mode, double x, double a, double b);
// First matching element of the table's parameter, its indices in out.
bool ArrayFindFirst(int tableIndex, int param, int mode, double a, double b, int indices[]);
// out[0..n-1]: the first match's indices, NOVALUE past the dimension count.
bool ArrayFindValueOp(double arrayId, int mode, double a, double b, int param, double* out, int n);
// Slot 0: a Long array, one parameter per dimension, one element per match.
bool ArrayFindIndexOp(Part* parts, int partIndex, double arrayId, int param, int mode, double a,
                      double b);
