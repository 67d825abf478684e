// Propagation: reading inputs from the outputs that drive them, reporting
// outputs through hashes so that only a changed output wakes its readers,
// marking readers, and the settle loop that propagates marked parts in
// passes until a pass asks for no other.
//
// A part's Propagate reads with GetInputValue, writes its outputs' `value`,
// reports them with OutputChanged or OutputsChanged, and when anything
// changed invalidates its bounds (with a window), then calls
// MarkDependents and PropagateChanges.
#pragma once

#include <cstdint>

#include "core/part.h"
#include "support/crc32.h"
#include "toolkit/xvt_types.h"

inline constexpr int SETTLE_TABLE_SIZE = 15;

// Reading inputs. An input that is not driven, or whose driver holds no
// value, reads NOVALUE (and the call returns 0).
inline short GetInputValue(Part* parts, int i, int pin) {
  Part& p = parts[i];
  if (p.term[pin].driven) {
    const Part& d = parts[p.term[pin].driverPart];
    if (d.hasValue) {
      p.term[pin].value = d.term[p.term[pin].driverPin].value;
      return 1;
    }
  }
  p.term[pin].value = NOVALUE;
  return 0;
}

inline short ReadInputValue(const Part* parts, int i, int pin, double* out) {
  const Part& p = parts[i];
  if (p.term[pin].driven) {
    const Part& d = parts[p.term[pin].driverPart];
    if (d.hasValue) {
      *out = d.term[p.term[pin].driverPin].value;
      return 1;
    }
  }
  *out = NOVALUE;
  return 0;
}

// Hash of a value: the array's checksum for a live array id, else DoubleCrc.
uint32_t ValueHash(double v);

// Reporting outputs (the part has already written the output's value).
bool OutputChanged(Part* parts, int i, int pin);
bool OutputsChanged(Part* parts, int i);

// Input-change tests of the display parts; each updates `hasValue`.
bool InputLevelsChanged(Part* parts, int i, int n, const double old[]);
bool InputValuesChanged(Part* parts, int i, int n, const double old[]);
bool ValueArrayChanged(Part* parts, int i, int n, const double old[], const double cur[]);
bool PinsChangedInt(Part* parts, int i, int n, int ignored, const double vals[],
                    const int oldCodes[], const int curCodes[]);

// Marks every part that reads any output of the driver (wires included,
// Buss Outs never).
void MarkDependents(Part* parts, int driver, int count);
// True while any settle loop runs (in this call chain).
bool SettleInProgress();
// The settle loop; win may be null (interior circuits, reset-time settles).
void PropagateChanges(WINDOW win, Part* parts, int count);

// The common tail of a Propagate whose outputs changed: invalidate the part
// (with a window), mark its readers and settle.
void SettleAfterChange(WINDOW win, Part* parts, int count, int i);
