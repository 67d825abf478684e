// The array search, value, fitting and sequencing part types: rows of the
// array part shell, registered as one family.
#pragma once

#include "core/dispatch.h"
#include "parts/arraybuild/array_shell.h"
#include "toolkit/xvt.h"

inline constexpr int ARRAYGETVALUE_TYPE = 150;
inline constexpr int ARRAYSTATISTICS_TYPE = 151;
inline constexpr int ARRAYSYNTH_TYPE = 158;
inline constexpr int ARRAYFINDVALUE_TYPE = 164;
inline constexpr int ARRAYSUM_TYPE = 175;
inline constexpr int ARRAYFINDINDEX_TYPE = 178;
inline constexpr int ARRAYLOOKUP_TYPE = 179;
inline constexpr int ARRAYREPLACE_TYPE = 184;
inline constexpr int ARRAYCONSTANT_TYPE = 188;
inline constexpr int ARRAYFORMAT_TYPE = 189;
inline constexpr int ARRAYFINDMATCH_TYPE = 230;
inline constexpr int ARRAYGENERATOR_TYPE = 242;
inline constexpr int ARRAYSINGVARDEC_TYPE = 248;
inline constexpr int ARRAYSEQUENCER_TYPE = 273;
inline constexpr int ARRAYLABELER_TYPE = 276;
inline constexpr int ARRAYLABELS_TYPE = 277;
inline constexpr int ARRAYZEROCROSSING_TYPE = 298;
inline constexpr int ARRAYSCAN_TYPE = 299;
inline constexpr int ARRAYSEGMENTER_TYPE = 301;
inline constexpr int ARRAYSIMPLEX_TYPE = 303;
inline constexpr int ARRAYCOMBINE_TYPE = 332;
inline constexpr int ARRAYSPLINE_TYPE = 337;

const PartClass* ArrayFindIndexClass();
const PartClass* ArrayFindValueClass();
const PartClass* ArrayFindMatchClass();
const PartClass* ArrayLookupClass();
const PartClass* ArrayGetValueClass();
const PartClass* ArrayScanClass();
const PartClass* ArrayZeroCrossingClass();
const PartClass* ArraySegmenterClass();
const PartClass* ArrayReplaceClass();
const PartClass* ArrayLabelerClass();
const PartClass* ArrayLabelsClass();
const PartClass* ArraySynthesizerClass();
const PartClass* ArrayGeneratorClass();
const PartClass* ArrayConstantClass();
const PartClass* ArrayFormatClass();
const PartClass* ArrayStatisticsClass();
const PartClass* ArrayInnerSumClass();
const PartClass* ArrayCombineClass();
const PartClass* ArraySvdClass();
const PartClass* ArraySplineClass();
const PartClass* ArraySimplexClass();
const PartClass* ArraySequencerClass();

// The search parts' parameter text: the label of parameter `param` of the
// array, or `fallback` with the number when it has none.
void SearchParameterText(double array, int param, const char* fallback, char* buf, int size);
// The three lines of comparison row `mode` (clamped to 0..last) at x, from
// the baseline y down 16 px a line; `label` appended to the symbols unless
// null or the symbol is "n/a".
void SearchModeLines(WINDOW win, int mode, int last, int x, int y, const char* label);
// The descriptions of the comparison rows 0..13, for the mode lists.
extern const char* const SearchModeTexts[14];

// Output above, input below: Inner Sum and Combine.
extern const PNT kOutAboveInBelow[2];

// The Array Sequencer's list of circuits with pins in the Circuits folders
// (built when its dialog first opens, again by "Refresh List").
void FindSequencerCircuits();
void ForgetSequencerCircuits();

void RegisterArraySearchParts();
