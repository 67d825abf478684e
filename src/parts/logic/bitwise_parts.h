// Bitwise Compress reads 8 to 32 logic inputs as the bits of an integer;
// Bitwise Expand splits an integer into 8 to 32 logic outputs.
#pragma once

#include <cstdint>

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int BITWISEEXPAND_TYPE = 141;
inline constexpr int BITWISECOMPRESS_TYPE = 142;
inline constexpr int BITWISECOMPRESS_DIALOG = 8473;
inline constexpr int BITWISEEXPAND_DIALOG = 8575;

void RegisterBitwiseParts();

// The bit count of a mode (0..3): 8, 16, 24 or 32.
int BitwiseBitCount(int mode);
// The integer of n bits (bit k set when bits[k]), sign-extended from bit
// n - 1 when signExtend; always signed for 32 bits.
int32_t BitwiseCompressValue(const bool* bits, int n, bool signExtend);
// The integer an Expand input stands for: truncated toward zero, with
// values outside the 32-bit range giving the pattern 0x80000000.
int32_t BitwiseExpandInteger(double v);

void BitwiseCompressCreate(WINDOW win);
int BitwiseCompressDialog(WINDOW win, int i);
void BitwiseCompressLayout(WINDOW win, int i);
void BitwiseCompressDraw(WINDOW win, int i, const RCT* clip);
void BitwiseCompressOutline(WINDOW win, int i);
int BitwiseCompressHitTest(WINDOW win, int i, PNT p);
void BitwiseCompressPropagate(WINDOW win, Part* parts, int count, int i);

void BitwiseExpandCreate(WINDOW win);
int BitwiseExpandDialog(WINDOW win, int i);
void BitwiseExpandLayout(WINDOW win, int i);
void BitwiseExpandDraw(WINDOW win, int i, const RCT* clip);
void BitwiseExpandOutline(WINDOW win, int i);
int BitwiseExpandHitTest(WINDOW win, int i, PNT p);
void BitwiseExpandPropagate(WINDOW win, Part* parts, int count, int i);
