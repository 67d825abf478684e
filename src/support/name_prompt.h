// The "Enter a File Name." prompt, which refuses characters that cannot
// stand in a file name and can remove them.
#pragma once

#include "toolkit/xvt.h"

inline constexpr int NAME_PROMPT_RESOURCE = 2253;

// 2 confirmed (spec->name replaced), 1 cancelled, 0 no window.
int PromptForName(FILE_SPEC* spec, const char* prompt);

bool IsRefusedNameChar(char c);
// Acceptable: no longer than maxLen and none of the refused characters.
bool NameAcceptable(const char* name, int maxLen);
// Removes refused characters, then cuts a name of maxLen or more to maxLen - 1.
void RemoveBadCharacters(char* name, int maxLen);
// The longest name allowed in the current folder: 256 minus its path length.
int FileNameRoom();
