// Array FFT: the fast Fourier transform of an array, or its inverse.
#include "numeric/fft_ops.h"
#include "parts/arraymath/arraymath_parts.h"
#include "parts/arraymath/module_frame.h"
#include "toolkit/xvt_res.h"

// Forward and Reverse are one radio group with ids 10 and 11, and the chosen button sets choice to
// 0 or 1.
XVT_RES_WINDOW(8923, "Array FFT", Radio(10, "Forward").NewGroup(), Radio(11, "Reverse"), DefButton(1, "OK"),
               Button(2, "Cancel"), Button(3, "Delete"));

namespace {

constexpr const char* kForward[] = {"FFT"};
// Indexed by choice: entry 0 is empty and entry 1 is "1/FFT", so this line of text goes with the
// Reverse choice.
constexpr const char* kReverse[] = {"", "1/FFT"};
constexpr const char* kDirections[] = {"Forward", "Reverse"};
// Pin 0, below the centre, takes the input array. Pin 1, above it, is the output, and its array
// fills the body (fillPin 1).
constexpr ModulePin kPins[] = {{0, 25, true}, {0, -25, false}};
constexpr ModuleText kTexts[] = {{-12, 5, TextAlign::Left, nullptr, {ModuleField::Choice}, kForward, 1},
                                 {-20, 5, TextAlign::Left, nullptr, {ModuleField::Choice}, kReverse, 2}};
constexpr ModuleParam kParams[] = {{{ModuleField::Choice}, "ARRAYFFT_DIRECTION", 0}};
constexpr ModuleControl kControls[] = {{ModuleCtl::Radio, 10, 0, kDirections, 2}};
constexpr int kInputs[] = {0};

const ModuleRow kRow{
    .type = ARRAYFFT_TYPE,
    .name = "Array FFT",
    .pins = kPins,
    .pinCount = 2,
    .inputCount = 1,
    .body = {-20, -40, 20, 40},
    .texts = kTexts,
    .textCount = 2,
    .fill = FillFrom::ArrayOfPin,
    .fillPin = 1,
    .params = kParams,
    .paramCount = 1,
    .dialog = {.resource = 8923, .controls = kControls, .controlCount = 1},
    .op = {.inputs = kInputs,
           .inputCount = 1,
           .output = 1,
           .run = [](Part* parts, int i, const double*) {
             // Forward (choice 0) passes direction 1 and Reverse passes -1. The 0 names the first
             // of the op's inputs, which is pin 0.
             return ArrayFftOp(parts, i, 0, parts[i].choice == 0 ? 1 : -1);
           }},
};

}  // namespace

// The macros build the part's standard functions from kRow, and Propagate runs the op above.
VX_MODULE_SLOTS(ArrayFft, kRow)
VX_MODULE_OP_PROPAGATE(ArrayFft, kRow)
