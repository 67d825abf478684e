// The Multiplex and Selector parts with an array on their control input:
// every cell chosen from (or, cross-fading, mixed between) the data inputs,
// which are numbers or arrays of the control array's parameter and element
// counts.
#pragma once

struct Part;

// Switching: a cell of select above 2.0 takes b, any other (NaN too) a,
// as the part does with a single value.
bool MultiplexArrayOp(Part* parts, int partIndex, double a, double b, double select);
// Cross-fading: f = select / 5 clipped to 0..1, cell = f b + (1 - f) a;
// a NOVALUE cell gives NOVALUE.
bool MultiplexArrayOp2(Part* parts, int partIndex, double a, double b, double select);
// Index array on pin 0, data inputs on pins 2 .. inputCount.
bool SelectorArrayOp(Part* parts, int partIndex);
