// The image operations behind the image operation parts. Each reads its
// inputs from the current values of the part's pins, writes its picture into
// the part's array slot 0 (reused while the shape stays) and returns true;
// false leaves no result (the part's output becomes NOVALUE). Pixels are
// worked on in the channel buffers directly.
#pragma once

#include <cstdint>
#include <string>

#include "core/part.h"

// Filter modes (the part's choice).
enum ImageFilterMode : int { IMAGE_MINIMUM, IMAGE_MAXIMUM, IMAGE_GAUSSIAN, IMAGE_BRIGHTNESS, IMAGE_CONTRAST };

bool ImageFilterOp(Part* parts, int part, int imagePin, int amountPin, int mode);
bool ImageInvertOp(Part* parts, int part, int imagePin, int mode);
// ids: the two images; the part's setting and setting2 bound the difference.
bool ImageDifferenceOp(Part* parts, int part, const double ids[2]);
bool ImageSilhouetteOp(Part* parts, int part, int imagePin, int thresholdPin, int mode);
bool ImageOffsetOp(Part* parts, int part, int imagePin, int xPin, int yPin, int edgeMode);
bool Image2DProjectOp(Part* parts, int part, int imagePin, int transformPin, int mode);
bool ImageMixerOp(Part* parts, int part, const double* inputs, int count, short* result);
bool ImageFaderOp(Part* parts, int part, const double* inputs, int count, short* result);
bool ImageThresholdOp(Part* parts, int part, int imagePin, int levelPin, int mode);
bool ImageTransitionOp(Part* parts, int part, int fromPin, int toPin, int progressPin, int pattern);

// Line functions of the filter: n bytes in, n bytes out. The minimum and
// maximum take O(1) per pixel whatever the radius; the Gaussian line makes
// `passes` passes of a quarter, a half and a quarter, each truncated on its
// own, with zero past the line's ends.
void ImageFilterLineMin(const uint8_t* in, uint8_t* out, int n, int r);
void ImageFilterLineMax(const uint8_t* in, uint8_t* out, int n, int r);
void ImageFilterLineGauss(uint8_t* in, uint8_t* out, int n, int passes);
// The plain forms (every window offset visited), kept for comparison.
void ImageFilterLineMinNaive(const uint8_t* in, uint8_t* out, int n, int r);
void ImageFilterLineMaxNaive(const uint8_t* in, uint8_t* out, int n, int r);
// One channel plane of w x h bytes through the minimum, maximum or Gaussian:
// rows, then columns. Naive: the plain line scans, column by column (the
// reference of the benchmark and tests).
void ImageFilterPlane(const uint8_t* src, uint8_t* dst, int32_t w, int32_t h, int mode, int amount,
                      bool naive = false);

// Why the last operation of this process was refused (empty after success);
// the refusal is also written once to the standard error stream.
const std::string& ImageOpLastRefusal();
