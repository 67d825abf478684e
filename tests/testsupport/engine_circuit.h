// Small circuits built in code for the engine's tests and benchmarks: part
// type ids, propagation slots of a constant source and a two-input gate, and
// a builder of part arrays. Pins sit on 10 x 10 rectangles centred on the
// given points, so touching terminals share a centre. Header only, so that
// the benchmarks can use it without the test library.
#pragma once

#include <cstring>
#include <vector>

#include "core/dispatch.h"
#include "core/part.h"
#include "core/propagate.h"

namespace vxtest {

inline constexpr int kSource = 22;    // class record, Source, Connects
inline constexpr int kGate = 38;      // inputs 1 and 2, output 0 = their sum
inline constexpr int kInverter = 41;  // input 1, output 0 = 5 when low, 0 when high
inline constexpr int kCounter = 80;   // time-driven: output 0 = ticks seen
inline constexpr int kWire = 29;
inline constexpr int kBussIn = 318;
inline constexpr int kBussOut = 319;

// Passes a changed output 0 on to the parts that read it.
inline void ReportOutput(WINDOW win, Part* parts, int count, int i) {
  if (OutputChanged(parts, i, 0)) {
    MarkDependents(parts, i, count);
    PropagateChanges(win, parts, count);
  }
}

inline void SourcePropagate(WINDOW win, Part* parts, int count, int i) {
  parts[i].term[0].value = parts[i].setting;
  ReportOutput(win, parts, count, i);
}

// Reads two inputs and writes one output, as the gates do.
inline void GatePropagate(WINDOW win, Part* parts, int count, int i) {
  const bool a = GetInputValue(parts, i, 1), b = GetInputValue(parts, i, 2);
  Part& p = parts[i];
  p.term[0].value = a || b ? (a ? p.term[1].value : 0.0) + (b ? p.term[2].value : 0.0) : NOVALUE;
  ReportOutput(win, parts, count, i);
}

inline PartClass SourceClass() {
  PartClass c;
  c.Propagate = SourcePropagate;
  c.ClassRecord = 1;
  c.Connects = 1;
  c.Source = 1;
  return c;
}

inline PartClass GateClass() {
  PartClass c;
  c.Propagate = GatePropagate;
  return c;
}

// The part classes set up afresh with the source and the gate alone, once
// per process (the benchmarks' types; the tests register more).
inline void RegisterSourceAndGate() {
  static bool done = false;
  if (done) return;
  done = true;
  InitPartClasses();
  static const PartClass source = SourceClass();
  static const PartClass gate = GateClass();
  static const PartFamilyEntry rows[] = {{kSource, &source}, {kGate, &gate}};
  RegisterPartFamily(rows);
}

// A zeroed record of one point; no terminal driven.
inline Part BlankPart(int type) {
  Part p;
  std::memset(static_cast<void*>(&p), 0, sizeof p);
  p.magic = PART_MAGIC;
  p.type = type;
  p.pointCount = 1;
  for (int k = 0; k < MAX_TERMINALS; ++k) p.term[k].driverPart = p.term[k].driverPin = -1;
  return p;
}

inline void PlacePin(Part& p, int pin, int x, int y, bool input, bool output) {
  p.pinRect[pin] = RCT{y - 5, x - 5, y + 5, x + 5};
  p.term[pin].isInput = input;
  p.term[pin].isOutput = output;
  if (p.terminalCount < pin + 1) p.terminalCount = pin + 1;
}

// Parts of one array, built by hand.
struct Circuit {
  std::vector<Part> parts;
  Part* data() { return parts.data(); }
  int count() const { return static_cast<int>(parts.size()); }
  Part& operator[](int i) { return parts[static_cast<size_t>(i)]; }

  int Add(int type) {
    parts.push_back(BlankPart(type));
    return count() - 1;
  }
  void Pin(int i, int pin, int x, int y, bool input, bool output) {
    PlacePin((*this)[i], pin, x, y, input, output);
  }
  // A part of the type at (x, y).
  int Place(int type, int x, int y) {
    const int i = Add(type);
    (*this)[i].x[0] = x;
    (*this)[i].y[0] = y;
    return i;
  }
  // Output at (x, y).
  int Source(int x, int y, double value) {
    const int i = Place(kSource, x, y);
    (*this)[i].setting = value;
    Pin(i, 0, x, y, false, true);
    return i;
  }
  // Output at (x+20, y), inputs at (x-20, y-10) and (x-20, y+10).
  int Gate(int x, int y) {
    const int i = Place(kGate, x, y);
    Pin(i, 0, x + 20, y, false, true);
    Pin(i, 1, x - 20, y - 10, true, false);
    Pin(i, 2, x - 20, y + 10, true, false);
    return i;
  }
  // Output at (x+20, y), input at (x-20, y).
  int Inverter(int x, int y) {
    const int i = Place(kInverter, x, y);
    Pin(i, 0, x + 20, y, false, true);
    Pin(i, 1, x - 20, y, true, false);
    return i;
  }
  // Output at (x+20, y).
  int Counter(int x, int y) {
    const int i = Place(kCounter, x, y);
    Pin(i, 0, x + 20, y, false, true);
    return i;
  }
  // Ends are pins 0 and 1.
  int Wire(int x0, int y0, int x1, int y1) {
    const int i = Place(kWire, x0, y0);
    Part& p = (*this)[i];
    p.pointCount = 2;
    p.x[1] = x1;
    p.y[1] = y1;
    Pin(i, 0, x0, y0, false, false);
    Pin(i, 1, x1, y1, false, false);
    return i;
  }
  // Pin 0 at (x, y).
  int Buss(int type, int x, int y, const char* name) {
    const int i = Place(type, x, y);
    std::strncpy((*this)[i].text2, name, PART_TEXT_SIZE - 1);
    Pin(i, 0, x, y, type == kBussIn, false);
    return i;
  }
};

}  // namespace vxtest
