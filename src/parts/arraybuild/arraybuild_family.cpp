// The array construction family: one row per type, and the digit-key hooks
// of the types whose pin count a digit sets.
#include "core/open_circuit.h"
#include "parts/arraybuild/arraybuild_parts.h"

void RegisterArrayBuildParts() {
  // Each row pairs a type constant from arraybuild_parts.h with the class accessor that describes
  // it.
  const PartFamilyEntry rows[] = {
      {ARRAYMIRROR_TYPE, ArrayMirrorClass()},       {ARRAYROTATE_TYPE, ArrayRotateClass()},
      {ARRAYCONVERTER_TYPE, ArrayConverterClass()}, {ARRAYSORTER_TYPE, ArraySorterClass()},
      {ARRAYRESAMPLE_TYPE, ArrayResampleClass()},   {ARRAYCOMPRESS_TYPE, ArrayCompressClass()},
      {ARRAYEXPAND_TYPE, ArrayExpandClass()},       {ARRAYCONCAT_TYPE, ArrayConcatenateClass()},
      {ARRAYJOINER_TYPE, ArrayParameterJoinerClass()}, {ARRAYSPLITTER_TYPE, ArrayParameterSplitterClass()},
      {ARRAYPARAMETER_TYPE, ArrayParameterClass()}, {ARRAYSUBSET_TYPE, ArraySubsetClass()},
      {ARRAYASSEMBLE_TYPE, ArrayAssembleClass()},   {ARRAYPARAMDIM_TYPE, ArrayParamsDimsClass()},
      {ARRAYRANGES_TYPE, ArrayRangesClass()},       {ARRAYRAVEL_TYPE, ArrayRavelClass()},
      {ARRAYSHUFFLE_TYPE, ArrayShuffleClass()},     {ARRAYREPEAT_TYPE, ArrayRepeatClass()},
      {ARRAYTRANSPOSE_TYPE, ArrayTransposeClass()}, {ARRAYPERMUTE_TYPE, ArrayPermuteClass()},
      {ARRAYJOINER2_TYPE, ArrayScalarJoinerClass()}, {ARRAYSPLITTER2_TYPE, ArrayScalarSplitterClass()},
  };
  // The whole table is registered in one call.
  RegisterPartFamily(rows);
  // Six types get digit-key hooks: compress, expand and the two joiners set their pin count, and
  // the two splitters set their output count.
  SetPinCountSetter(ARRAYCOMPRESS_TYPE, ArrayCompressSetPinCount);
  SetPinCountSetter(ARRAYEXPAND_TYPE, ArrayExpandSetPinCount);
  SetPinCountSetter(ARRAYJOINER_TYPE, ArrayParameterJoinerSetPinCount);
  SetPinCountSetter(ARRAYSPLITTER_TYPE, ArrayParameterSplitterSetOutputs);
  SetPinCountSetter(ARRAYJOINER2_TYPE, ArrayScalarJoinerSetPinCount);
  SetPinCountSetter(ARRAYSPLITTER2_TYPE, ArrayScalarSplitterSetOutputs);
}
