// Array Generator: a Double array of one, two or three dimensions filled
// with peaks summed over components (Gaussian, pulse, triangle, Gaussian
// ridge, a shape from another array, Lorentzian) on a grid centred on 0,
// a constant, or random values from the process-wide stream.
#pragma once

struct Part;

enum ArrayGeneratorKind {
  GENERATOR_GAUSSIAN, GENERATOR_PULSE, GENERATOR_TRIANGLE, GENERATOR_GAUSSIAN_LINE,
  GENERATOR_RANDOM, GENERATOR_ARRAY_INPUT, GENERATOR_CONSTANT, GENERATOR_LORENTZIAN,
  GENERATOR_KIND_COUNT
};
extern const char* const ArrayGeneratorKindNames[GENERATOR_KIND_COUNT];

// count and step: numbers or arrays (one value per dimension: both of one
// element give one dimension, both of 3 or more three, else two). amplitude,
// width and center (and extra, the angle in radians, for the Gaussian line)
// are numbers or arrays of one element per component; extra is the shape
// array for GENERATOR_ARRAY_INPUT. Counts below 1 (below 2 beyond one
// dimension) and sizes the store cannot hold fail before anything is
// allocated. A shape lookup that meets NOVALUE gives NOVALUE.
bool ArrayGeneratorOp(Part* parts, int partIndex, int kind, double count, double step, double amplitude,
                      double width, double center, double extra);
