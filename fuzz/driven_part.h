// Two parts for driving one part's inputs by hand: parts[0] stands for
// whatever drives parts[1]'s first inputs (its pin k drives pin k), and
// parts[1] is the part under test, its inputs first, then its outputs.
#pragma once

#include <cstdio>

#include "core/part.h"
#include "core/parts_array.h"

// The part under test: parts[1], of type, named name, with terminals pins of
// which the first inputs are driven by parts[0]'s pins of the same number.
inline Part& FuzzDrivenPart(Part (&parts)[2], int32_t type, int terminals, int inputs, const char* name) {
  InitPart(parts, 0);
  InitPart(parts, 1);
  Part& source = parts[0];
  source.hasValue = 1;
  source.terminalCount = inputs;
  for (int k = 0; k < inputs; ++k) source.term[k].isOutput = 1;
  Part& part = parts[1];
  part.type = type;
  part.terminalCount = terminals;
  std::snprintf(part.name, sizeof part.name, "%s", name);
  for (int k = 0; k < terminals; ++k) {
    part.term[k].isInput = k < inputs;
    part.term[k].isOutput = k >= inputs;
  }
  for (int k = 0; k < inputs; ++k) {
    part.term[k].driven = 1;
    part.term[k].driverPart = 0;
    part.term[k].driverPin = k;
  }
  return part;
}
