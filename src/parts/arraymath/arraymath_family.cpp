// The array math family's registration: one row per part type.
#include "parts/arraymath/array_editor.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/array_table_parts.h"

// Each row pairs a part type number with the class returned by that module's Class function. A new
// array math part needs its type constant, its module and one row here.
void RegisterArrayMathParts() {
  // The table is a local array built on each call, so every Class function runs when registration
  // runs and not at static start-up. The first 23 rows come from arraymath_parts.h and the other
  // 11 from the two other headers.
  const PartFamilyEntry rows[] = {
      {ARRAYFFT_TYPE, &ArrayFftClass()},
      {ARRAYCONVOLUTION_TYPE, &ArrayConvolutionClass()},
      {ARRAYHISTOGRAM_TYPE, &ArrayHistogramClass()},
      {LINEARFILTERA_TYPE, &ArrayLinearFilterClass()},
      {ARRAYINVERTER_TYPE, &MatrixInverterClass()},
      {MATRIXMULTIPLY_TYPE, &MatrixMultiplyClass()},
      {OUTERPRODUCT_TYPE, &ArrayOuterProductClass()},
      {ARRAYCHEBYSHEVFIT_TYPE, &ArrayChebyshevFitClass()},
      {ARRAYPOLYNOMIALFIT_TYPE, &ArrayPolynomialFitClass()},
      {ARRAYLINREGR_TYPE, &ArrayLinearRegressionClass()},
      {ARRAYLOESS_TYPE, &ArrayLoessClass()},
      {ARRAYCHEBYSHEV_TYPE, &ArrayChebyshevClass()},
      {ARRAYPOLYNOMIAL_TYPE, &ArrayPolynomialClass()},
      {ARRAYMOTORDRIVE_TYPE, &ArrayMotorDriveClass()},
      {ARRAYINTEGRATE_TYPE, &ArrayIntegrateClass()},
      {ARRAYDIFFERENT_TYPE, &ArrayDifferentiateClass()},
      {SETDIFFERENCE_TYPE, &ArraySetDifferenceClass()},
      {SETINTERSECTION_TYPE, &ArraySetIntersectionClass()},
      {SETUNION_TYPE, &ArraySetUnionClass()},
      {ARRAYDOSPLINE_TYPE, &ArrayAnalogSplineClass()},
      {ARRAYDIGITALSPLINE_TYPE, &ArrayDigitalSplineClass()},
      {ARRAYLISTER_TYPE, &ArrayListerClass()},
      {ARRAYPLOTTER_TYPE, &ArrayPlotterClass()},
      {ARRAYEDITOR_TYPE, &ArrayEditorClass()},
      {ARRAYGRIDINPUT_TYPE, &ArrayGridInputClass()},
      {ARRAYGEOMETRY_TYPE, &ArrayGeometryClass()},
      {ARRAYFILECRC_TYPE, &ArrayFileCrcClass()},
      {ARRAYFILEINFO_TYPE, &ArrayFileInfoClass()},
      {ARRAYSAVER_TYPE, &ArraySaverClass()},
      {ARRAYTABBEDSAVER_TYPE, &ArrayTabbedSaverClass()},
      {ARRAYTABBEDREADER_TYPE, &ArrayTabbedReaderClass()},
      {ARRAYTABLE_TYPE, &ArrayTableClass()},
      {ARRAYDATAGATHER_TYPE, &ArrayDataGatherClass()},
      {ARRAYDATASTORE_TYPE, &ArrayDataStoreClass()},
  };
  // All 34 rows are handed over in one call.
  RegisterPartFamily(rows);
}
