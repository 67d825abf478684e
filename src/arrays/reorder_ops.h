// Whole-array copies into a part's slot: mirrored along one dimension,
// rotated by quarter turns, converted to one element type, or unchanged (the
// sample of an array). Every result cell is written, so nothing is cleared.
#pragma once

struct Part;

// Rotation modes and the texts the Array Rotate part shows for them.
inline constexpr int ARRAY_ROTATE_MODES2 = 3;
inline constexpr int ARRAY_ROTATE_MODES3 = 9;
extern const char* const ArrayRotate2Entries[ARRAY_ROTATE_MODES2];
extern const char* const ArrayRotate2Names[ARRAY_ROTATE_MODES2];
extern const char* const ArrayRotate3Entries[ARRAY_ROTATE_MODES3];
extern const char* const ArrayRotate3Names[ARRAY_ROTATE_MODES3];

// Reverses the array on inputPin along one dimension into slot 0.
bool ArrayMirrorOp(Part* parts, int partIndex, int inputPin, int dimension);
// A 2-dimension array by mode2, a 3-dimension one by mode3, a 1-dimension one
// reversed, into slot 0.
bool ArrayRotateOp(Part* parts, int partIndex, int inputPin, int mode2, int mode3);
// Every parameter converted to typeCode, into slot 0.
bool ArrayConverterOp(Part* parts, int partIndex, int inputPin, char typeCode);
// An exact copy into the given slot (same id when the slot's array is reused).
bool ArrayCopyInputToSlot(Part* parts, int partIndex, int inputPin, int slot);
