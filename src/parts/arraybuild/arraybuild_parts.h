// The array construction part types: each module defines its row's slot
// functions (ArrayMirrorCreate ... ArrayMirrorPropagate) and its class
// record; the family registers them in one table.
#pragma once

#include "core/dispatch.h"
#include "toolkit/xvt.h"

// Type codes used as the first field of each row in RegisterArrayBuildParts; the values are not
// consecutive.
inline constexpr int ARRAYSUBSET_TYPE = 153;
inline constexpr int ARRAYCOMPRESS_TYPE = 157;
inline constexpr int ARRAYCONCAT_TYPE = 160;
inline constexpr int ARRAYSPLITTER_TYPE = 161;
inline constexpr int ARRAYJOINER_TYPE = 162;
inline constexpr int ARRAYEXPAND_TYPE = 166;
inline constexpr int ARRAYSORTER_TYPE = 169;
inline constexpr int ARRAYSHUFFLE_TYPE = 183;
inline constexpr int ARRAYRAVEL_TYPE = 185;
inline constexpr int ARRAYRANGES_TYPE = 193;
inline constexpr int ARRAYASSEMBLE_TYPE = 194;
inline constexpr int ARRAYCONVERTER_TYPE = 195;
inline constexpr int ARRAYMIRROR_TYPE = 196;
inline constexpr int ARRAYREPEAT_TYPE = 200;
inline constexpr int ARRAYTRANSPOSE_TYPE = 224;
inline constexpr int ARRAYJOINER2_TYPE = 226;
inline constexpr int ARRAYSPLITTER2_TYPE = 227;
inline constexpr int ARRAYPARAMETER_TYPE = 304;
inline constexpr int ARRAYPARAMDIM_TYPE = 326;
inline constexpr int ARRAYRESAMPLE_TYPE = 330;
inline constexpr int ARRAYPERMUTE_TYPE = 334;
inline constexpr int ARRAYROTATE_TYPE = 342;

// Each accessor returns the class record that RegisterArrayBuildParts pairs with the matching type
// constant.
const PartClass* ArrayMirrorClass();
const PartClass* ArrayRotateClass();
const PartClass* ArrayConverterClass();
const PartClass* ArraySorterClass();
const PartClass* ArrayResampleClass();
const PartClass* ArrayCompressClass();
const PartClass* ArrayExpandClass();
const PartClass* ArrayConcatenateClass();
const PartClass* ArrayParameterJoinerClass();
const PartClass* ArrayParameterSplitterClass();
const PartClass* ArrayParameterClass();
const PartClass* ArraySubsetClass();
const PartClass* ArrayAssembleClass();
const PartClass* ArrayParamsDimsClass();
const PartClass* ArrayRangesClass();
const PartClass* ArrayRavelClass();
const PartClass* ArrayShuffleClass();
const PartClass* ArrayRepeatClass();
const PartClass* ArrayTransposeClass();
const PartClass* ArrayPermuteClass();
const PartClass* ArrayScalarJoinerClass();
const PartClass* ArrayScalarSplitterClass();

// Digit-key pin counts.
bool ArrayCompressSetPinCount(WINDOW win, int i, int n);
// Each setter takes the window, the part index and the digit count, and returns a bool; the family
// installs them with SetPinCountSetter.
bool ArrayExpandSetPinCount(WINDOW win, int i, int n);
bool ArrayParameterJoinerSetPinCount(WINDOW win, int i, int n);
// The splitters' setters change the number of outputs, unlike the joiners' setters, which change
// the pin count.
bool ArrayParameterSplitterSetOutputs(WINDOW win, int i, int n);
bool ArrayScalarJoinerSetPinCount(WINDOW win, int i, int n);
bool ArrayScalarSplitterSetOutputs(WINDOW win, int i, int n);

// The family's registration (one line in the start-up list).
void RegisterArrayBuildParts();
