// The record fields behind the circuit document's settings elements
// (`frame`, `view`, `view3D`): one table per element that the writer and both
// readers walk, so the three always agree on names, forms and defaults.
#pragma once

#include <cstddef>
#include <cstdint>

#include "circuit/circuit_records.h"
#include "core/workspace.h"

enum class FieldForm : uint8_t {
  Int,     // i32 written "%d"
  Long,    // i32 or u32 colour written as a signed decimal
  Bool,    // u16 written "true" or "false"
  Double,  // f64
  Float,   // f32, written as a double
  Ignored, // read and dropped (`latestPartVersion`)
};

struct FieldRow {
  const char* name;
  FieldForm form;
  size_t offset;        // of the field in its record
  double defaultValue;  // the value that is not written
};

extern const FieldRow kFrameFields[];
extern const int kFrameFieldCount;  // without `latestPartVersion`
extern const FieldRow kViewFields[];
extern const int kViewFieldCount;
extern const FieldRow kView3DFields[];
extern const int kView3DFieldCount;

// Sets every field of a table to its default.
void FieldsSetDefaults(const FieldRow* rows, int count, void* record);
// Reads a field as a double (for comparing with its default) and writes one.
double FieldGet(const FieldRow& row, const void* record);
void FieldSet(const FieldRow& row, void* record, double value);
