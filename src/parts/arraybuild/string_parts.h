// The string part types and the AES Cypher part: rows of the array part
// shell, registered as one family.
#pragma once

#include "core/dispatch.h"
#include "parts/arraybuild/array_shell.h"
#include "toolkit/xvt.h"

inline constexpr int SUBSTRING_TYPE = 236;
inline constexpr int STRINGFIND_TYPE = 237;
inline constexpr int STRINGLENGTH_TYPE = 238;
inline constexpr int STRINGCRC_TYPE = 239;
inline constexpr int STRINGTRIMMER_TYPE = 240;
inline constexpr int STRINGBUILDER_TYPE = 257;
inline constexpr int AES_CYPHER_TYPE = 311;
inline constexpr int ARRAYSTRINGSUBSET_TYPE = 341;

const PartClass* SubstringClass();
const PartClass* StringLengthClass();
const PartClass* StringCrcClass();
const PartClass* StringTrimmerClass();
const PartClass* StringFindClass();
const PartClass* StringBuilderClass();
const PartClass* StringSubsetClass();
const PartClass* AesCypherClass();

// String Length, String CRC and String Trimmer: output above, text below,
// and "String" over the second word of the name.
inline constexpr PNT kStringPairPins[2] = {ShellCorner(-5, -35), ShellCorner(-5, 25)};
inline constexpr RCT kStringPairBody = ShellRect(-35, -25, 35, 25);
void StringPairTexts(WINDOW win, int x, int y, const char* word);

// String Builder's current cell (kept in the part's per-type area).
int StringBuilderPosition(const Part& p);

void RegisterStringParts();
