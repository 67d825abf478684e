// Text operations behind the string parts: each reads its input ids from the
// part's pins, builds its result in slot 0 and answers true, or false with
// slot 0 left as it was (the shell then puts NOVALUE on its output).
//
// Substring, String Trimmer, String Length and String CRC take only arrays
// whose parameters are all Text 16 .. Text 512 (codes s..x); String Find
// takes every text type (s..z), String Subset a Character array or any text
// type.
#pragma once

#include <cstdint>
#include <string_view>

struct Part;

// True when every parameter of the array (table index) is a text type from
// s (Text 16) to widest.
bool StringWidthRuleHolds(int tableIndex, char widest = 'x');
// A text cell's text, cut at its terminator and never read past the cell.
std::string_view ArrayCellText(int tableIndex, int element, int param);
// Writes text into a text cell, cut to the cell's width minus 1; the rest of
// the cell is zero, so nothing stale after the terminator reaches the checksum.
void ArraySetCellText(int tableIndex, int element, int param, std::string_view text);

// Texts cut by start and size (numbers, or one per cell from number arrays
// of the text's parameter and element counts); a single start below 0 or
// size below 1 fails; a start or size cell out of range gives the empty text.
bool SubstringOp(Part* parts, int partIndex, int textPin, int startPin, int sizePin);

// String Subset: the pieces between start and end strings as one Character
// array. Settings: choice start mode (1 keeps the start string), choice2 end
// mode (1 keeps the end string), shorts[1] repeat (0: the first piece only),
// shorts[2] separator (STRING_SUBSET_SEPARATORS). An empty start string never
// opens a piece, so the scan always moves on.
inline constexpr char STRING_SUBSET_SEPARATORS[10] = {0, ' ', '\t', ',', '-', '/', '\\', '+', '\r', '\n'};
bool StringSubsetOp(Part* parts, int partIndex, int textPin, int prefixPin, int startPin, int endPin,
                    int suffixPin);

// Leading characters in leftSet and trailing ones in rightSet removed (an
// empty or null set removes nothing).
bool StringTrimmerOp(Part* parts, int partIndex, int textPin, const char* leftSet,
                     const char* rightSet);
// The String Trimmer's set from its choice bits: bit 0 blank, bit 1 tab.
void StringTrimmerSet(int bits, char set[3]);

// Search modes (choice) and output modes (choice2) of String Find; shorts[0]
// is the occurrence (matches passed over) in the two substring modes.
enum StringFindMode { STRING_FIND_FROM_BEGINNING, STRING_FIND_FROM_END, STRING_FIND_STARTS_WITH,
                      STRING_FIND_ENDS_WITH, STRING_FIND_FULL_MATCH };
enum StringFindOutput { STRING_FIND_START, STRING_FIND_END, STRING_FIND_TRUE_FALSE,
                        STRING_FIND_INDEX };
// Position of the match in text, or -1.
int StringFindIn(std::string_view text, std::string_view find, int mode, int occurrence);
// The occurrence whose end lies furthest right, then `occurrence` earlier
// ones (overlaps allowed); -1 when missing.
int StringFindFromEnd(std::string_view text, std::string_view find, int occurrence);
bool StringFindOp(Part* parts, int partIndex, int textPin, int findPin);

// Length of each text (Short cells) and its CRC-32 from 0 (Long cells).
bool StringLengthOp(Part* parts, int partIndex, int textPin);
bool StringCrcOp(Part* parts, int partIndex, int textPin);

// Slot 0 as `count` texts of typeCode (made and cleared when missing,
// reshaped without clearing when different); c appended to text `index` when
// it has room. An index outside 0..count-1 or a code that is not a text type
// fails.
bool StringBuilderOp(Part* parts, int partIndex, char typeCode, int count, int index, char c);
