// The array math part types: one module each on the part module frame
// (module_frame.h), registered by RegisterArrayMathParts.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

// ModuleRow::type holds these type numbers, and ModuleClass takes a part's tool button and menu
// command from the first catalog row with the same number. Changing a value therefore separates
// the part from its catalog entry.
inline constexpr int OUTERPRODUCT_TYPE = 159;
inline constexpr int ARRAYLINREGR_TYPE = 168;
inline constexpr int ARRAYINVERTER_TYPE = 204;
inline constexpr int MATRIXMULTIPLY_TYPE = 205;
inline constexpr int ARRAYPOLYNOMIAL_TYPE = 249;
inline constexpr int ARRAYCHEBYSHEVFIT_TYPE = 250;
inline constexpr int ARRAYCHEBYSHEV_TYPE = 251;
inline constexpr int ARRAYPOLYNOMIALFIT_TYPE = 300;
inline constexpr int ARRAYMOTORDRIVE_TYPE = 336;
inline constexpr int ARRAYLOESS_TYPE = 343;
// The values are neither sorted nor contiguous, so a new type must take a number that no other
// part type uses.
inline constexpr int ARRAYHISTOGRAM_TYPE = 201;
inline constexpr int ARRAYFFT_TYPE = 225;
inline constexpr int ARRAYCONVOLUTION_TYPE = 241;
inline constexpr int LINEARFILTERA_TYPE = 264;
inline constexpr int ARRAYINTEGRATE_TYPE = 220;
inline constexpr int ARRAYDIFFERENT_TYPE = 221;
inline constexpr int SETDIFFERENCE_TYPE = 231;
inline constexpr int SETINTERSECTION_TYPE = 232;
inline constexpr int SETUNION_TYPE = 233;
inline constexpr int ARRAYDOSPLINE_TYPE = 176;
inline constexpr int ARRAYDIGITALSPLINE_TYPE = 302;
inline constexpr int ARRAYLISTER_TYPE = 155;
inline constexpr int ARRAYPLOTTER_TYPE = 152;

// Each module's slots under its stem (module_frame.h), declared by one line.
#define VX_MODULE_DECLARE(stem)                                         \
  void stem##Create(WINDOW win, int variant);                           \
  void stem##Layout(WINDOW win, int i);                                 \
  void stem##Draw(WINDOW win, int i, const RCT* clip);                  \
  void stem##Outline(WINDOW win, int i);                                \
  int stem##HitTest(WINDOW win, int i, PNT p);                          \
  int stem##Dialog(WINDOW win, int i);                                  \
  int32_t stem##DialogHandler(WINDOW dlg, EVENT* ev);                   \
  void stem##Propagate(WINDOW win, Part* parts, int count, int i);      \
  const PartClass& stem##Class();

// Each line declares one module's create, layout, draw, outline, hit test, dialog, dialog handler
// and propagate slots. It also declares the Class accessor, whose result the family table takes
// the address of.
VX_MODULE_DECLARE(ArrayFft)
VX_MODULE_DECLARE(ArrayConvolution)
VX_MODULE_DECLARE(ArrayHistogram)
VX_MODULE_DECLARE(ArrayLinearFilter)
VX_MODULE_DECLARE(MatrixInverter)
VX_MODULE_DECLARE(MatrixMultiply)
VX_MODULE_DECLARE(ArrayOuterProduct)
VX_MODULE_DECLARE(ArrayChebyshevFit)
VX_MODULE_DECLARE(ArrayPolynomialFit)
VX_MODULE_DECLARE(ArrayLinearRegression)
VX_MODULE_DECLARE(ArrayLoess)
VX_MODULE_DECLARE(ArrayChebyshev)
VX_MODULE_DECLARE(ArrayPolynomial)
VX_MODULE_DECLARE(ArrayMotorDrive)
VX_MODULE_DECLARE(ArrayIntegrate)
VX_MODULE_DECLARE(ArrayDifferentiate)
VX_MODULE_DECLARE(ArraySetDifference)
VX_MODULE_DECLARE(ArraySetIntersection)
VX_MODULE_DECLARE(ArraySetUnion)
VX_MODULE_DECLARE(ArrayAnalogSpline)
VX_MODULE_DECLARE(ArrayDigitalSpline)
VX_MODULE_DECLARE(ArrayLister)
VX_MODULE_DECLARE(ArrayPlotter)
void ArrayPlotterDescribe(WINDOW win, int i, int zero, PNT where, char* buf, int size);

// In this header only Motor Drive declares a tick function, which receives a time step dt. In
// ModuleClass, a row with a tick makes its class time driven.
void ArrayMotorDriveTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);

// The family's registration (one line in the start-up list).
void RegisterArrayMathParts();
