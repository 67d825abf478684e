// The array search, value, fitting and sequencing parts in one table.
#include "parts/arraybuild/array_search_parts.h"

// Registers every array search, value, fitting and sequencing part type with the dispatcher in a
// single call. Each row pairs a type number with the class its accessor returns. The order of the
// rows is independent of the type numbers: for example, 178 comes before 164.
void RegisterArraySearchParts() {
  const PartFamilyEntry rows[] = {
      {ARRAYFINDINDEX_TYPE, ArrayFindIndexClass()},   {ARRAYFINDVALUE_TYPE, ArrayFindValueClass()},
      {ARRAYFINDMATCH_TYPE, ArrayFindMatchClass()},   {ARRAYLOOKUP_TYPE, ArrayLookupClass()},
      {ARRAYSCAN_TYPE, ArrayScanClass()},             {ARRAYZEROCROSSING_TYPE, ArrayZeroCrossingClass()},
      {ARRAYREPLACE_TYPE, ArrayReplaceClass()},       {ARRAYLABELER_TYPE, ArrayLabelerClass()},
      {ARRAYLABELS_TYPE, ArrayLabelsClass()},         {ARRAYFORMAT_TYPE, ArrayFormatClass()},
      {ARRAYSUM_TYPE, ArrayInnerSumClass()},          {ARRAYCOMBINE_TYPE, ArrayCombineClass()},
      {ARRAYSPLINE_TYPE, ArraySplineClass()},         {ARRAYGETVALUE_TYPE, ArrayGetValueClass()},
      {ARRAYSTATISTICS_TYPE, ArrayStatisticsClass()}, {ARRAYSINGVARDEC_TYPE, ArraySvdClass()},
      {ARRAYSEGMENTER_TYPE, ArraySegmenterClass()},   {ARRAYCONSTANT_TYPE, ArrayConstantClass()},
      {ARRAYGENERATOR_TYPE, ArrayGeneratorClass()},   {ARRAYSYNTH_TYPE, ArraySynthesizerClass()},
      {ARRAYSIMPLEX_TYPE, ArraySimplexClass()},       {ARRAYSEQUENCER_TYPE, ArraySequencerClass()},
  };
  // The array size comes from the initialiser, so adding a part takes one more row here, a type
  // constant and a class accessor.
  RegisterPartFamily(rows);
}
