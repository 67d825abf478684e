// What the image operations share: finding their input pictures, making the
// result array in slot 0, refusing with a reason, and pin values as
// integers.
#pragma once

#include <cstdint>

#include "arrays/arraylist.h"
#include "core/part.h"

namespace imageop {

// A live array of exactly two dimensions (x, y).
struct Plane {
  int t = -1;
  int channels = 0;
  int32_t w = 0;
  int32_t h = 0;
};

// Records why the operation gives no result (written once to the standard
// error stream while the reason repeats) and returns false.
bool Refuse(const char* why);
// The operation succeeded: the last refusal is forgotten.
bool Succeed();

// A live two-dimensional array; `bytes` also asks every channel to be of
// type c. False (refused, naming `what`) otherwise.
bool FindPlane(double id, Plane* out, bool bytes, const char* what);
// Looks a plane up again after the result was made (table indices move).
bool Refind(double id, Plane* plane);
bool AllBytes(int t);

// Slot 0 of the part as an array of this shape (reused, reshaped or made);
// its table index, or -1 (refused).
int Output(Part* parts, int i, int channels, int dims, const int32_t* sizes, const char* codes, bool clear);
// The same with the plane's shape and types.
int OutputLike(Part* parts, int i, const Plane& img, int32_t w, int32_t h, bool clear);

// A pin's current value truncated toward zero, saturating at the 32-bit ends.
int32_t PinInt(const Part& p, int pin);
// The table index of the array whose id is v truncated to an integer; -1
// when that names no live array.
int MapIndex(int32_t v);

inline uint8_t* Bytes(int t, int k) { return ArrayParameterData(t, k); }
inline uint8_t ClampByte(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Channel layout of the byte images that the blending operations accept.
inline bool IsColour(int channels) { return channels == 3 || channels == 4; }
inline bool HasAlpha(int channels) { return channels == 2 || channels == 4; }

}  // namespace imageop
