// Array label editors: the parameter and dimension names of an array (as
// tab-separated label strings or 20-byte name buffers), the dimension ranges
// with the parameter type codes, and the type codes alone. Each runs a modal
// dialog and writes the caller's data back only on OK.
#pragma once

#include <cstdint>

inline constexpr int ARRAY_LABEL_EDITOR_RESOURCE = 8787;
inline constexpr int ARRAY_RANGE_TYPE_RESOURCE = 9442;
inline constexpr int ARRAY_TYPE_EDITOR_RESOURCE = 9472;

inline constexpr int ARRAY_EDIT_MAX_PARAMS = 32;
inline constexpr int ARRAY_EDIT_MAX_DIMS = 16;
inline constexpr int ARRAY_TYPES_MAX_PARAMS = 16;
// Parameter names of a fixed slot block: slots 0..2; dimension name i is in
// slot 3 + i.
inline constexpr int ARRAY_FIXED_PARAM_SLOTS = 3;

// Control ids of "Array Label Editor".
inline constexpr int ALE_OK = 12;
inline constexpr int ALE_CANCEL = 13;
inline constexpr int ALE_PARAM_NUMBER = 20;  // 20..51
inline constexpr int ALE_PARAM_FIELD = 60;   // 60..91
inline constexpr int ALE_DIM_NUMBER = 100;   // 100..115
inline constexpr int ALE_DIM_FIELD = 120;    // 120..135

// Control ids of "Array Range & Type" and "Array Type Editor".
inline constexpr int ART_OK = 20;
inline constexpr int ART_CANCEL = 21;
inline constexpr int ART_DIM_NUMBER = 60;     // 60..75
inline constexpr int ART_DIM_FIELD = 80;      // 80..95
inline constexpr int ART_PARAM_NUMBER = 100;  // 100..131
inline constexpr int ART_PARAM_LIST = 140;    // 140..171
inline constexpr int ATE_PARAM_NUMBER = 80;   // 80..95
inline constexpr int ATE_PARAM_LIST = 100;    // 100..115

// One string: nParams parameter labels, then nDims dimension labels.
bool EditArrayLabelsDialog(int nParams, int nDims, char* labels, int size);
// Two strings of size bytes each.
bool EditArrayLabelsDialog2(int nParams, int nDims, char* params, char* dims, int size);
// Arrays of 20-byte name buffers.
bool EditParameterNamesDialog(int nParams, int nDims, char** paramNames, char** dimNames);
// One block of 20-byte slots (see ARRAY_FIXED_PARAM_SLOTS).
bool EditFixedLabelSlotsDialog(int nParams, int nDims, char* slots);
bool EditArrayRangeTypeDialog(int nDims, uint32_t* ranges, int nParams, char* typeCodes);
bool EditArrayTypesDialog(int n, char* typeCodes);

// Labels joined by tabs (no tab before the first when leadingTab is false),
// stopping before the label that would make the string reach size; trailing
// tabs removed.
void ArrayLabelsJoin(const char (*labels)[20], int count, bool leadingTab, char* out, int size);
// A range field's text as a dimension size: leading digits, 0 when there are
// none or the text is negative, at most 4294967295.
uint32_t ArrayRangeFromText(const char* text);
