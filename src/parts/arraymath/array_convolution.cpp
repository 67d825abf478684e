// Array Convolution: the convolution of two arrays, or the deconvolution
// of the first by the second.
#include "numeric/fft_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt_res.h"

// Radios 21 and 22 form one group. The OK, Cancel and Delete ids 11, 13 and 14 match the ids given
// in kRow.dialog.
XVT_RES_WINDOW(2077, "Array Convolution", Radio(21, "Convolute").NewGroup(), Radio(22, "Deconvolute"),
               DefButton(11, "OK"), Button(13, "Cancel"), Button(14, "Delete"));

namespace {

constexpr const char* kTitles[] = {"Convolution", "Deconvolution"};
// Pin 0 at the top is the output. Pins 1 and 2 at the bottom left and right are the two input
// arrays.
constexpr ModulePin kPins[] = {{0, -30, false}, {-16, 30, true}, {16, 30, true}};
constexpr ModuleText kTexts[] = {{0, -9, TextAlign::Centre, "Array"},
                                 {0, 5, TextAlign::Centre, nullptr, {ModuleField::Choice}, kTitles, 2}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAYCONVOLUTION_DIRECTION", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::Radio, 21, 0, kTitles, 2}};
// The inputs are read in this order, so in[0] is pin 1 and in[1] is pin 2.
constexpr int kInputs[] = {1, 2};

// Choice 0 convolves pin 1 with pin 2 and choice 1 runs the second op, the deconvolution. Any
// other choice gives false.
bool Convolve(Part* parts, int i, const double* in) {
  switch (parts[i].choice) {
    case 0: return ArrayConvolutionOp(parts, i, in[0], in[1]);
    case 1: return ArrayConvolutionOp2(parts, i, in[0], in[1]);
    default: return false;
  }
}

// The body is filled from array slot 0, and the layout writes the terminal count. The generic op
// runner reads pins 1 and 2, calls Convolve and puts the result on pin 0.
const ModuleRow kRow{
    .type = ARRAYCONVOLUTION_TYPE,
    .name = "Array Convolution",
    .pins = kPins,
    .pinCount = 3,
    .layoutWritesTerminalCount = true,
    .body = {-25, -45, 25, 45},
    .texts = kTexts,
    .textCount = 2,
    .fill = FillFrom::ArraySlot0,
    .params = kParams,
    .paramCount = 1,
    .dialog = {.resource = 2077, .ok = 11, .cancel = 13, .del = 14, .controls = kControls, .controlCount = 1},
    .op = {.inputs = kInputs, .inputCount = 2, .output = 0, .run = Convolve},
};

}  // namespace

// The slot functions and the propagate step are both generated from kRow.
VX_MODULE_SLOTS(ArrayConvolution, kRow)
VX_MODULE_OP_PROPAGATE(ArrayConvolution, kRow)
