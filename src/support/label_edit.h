// Label editors over a LabelString (up to 32 tab-separated labels of at most
// 19 characters) and the user guide command.
#pragma once

#include <cstdint>

inline constexpr int LABEL_EDITOR_RESOURCE = 8754;
inline constexpr int MAX_LABELS = 32;
inline constexpr int LABEL_SIZE = 20;

bool EditLabelsDialog(int count, char* labels, int size);
void OpenUserGuide(int which);

// Splitting and rebuilding label strings.
// Splits text into up to max labels cut to 19 characters; skips one leading
// tab when skipLeadingTab. Returns the labels found.
int LabelStringSplit(const char* text, bool skipLeadingTab, char labels[][LABEL_SIZE], int max);
// A tab before every label while the string stays below size; trailing tabs
// removed.
void LabelStringBuild(char labels[][LABEL_SIZE], int count, char* out, int size);
// The path of a user guide in the Documentation folder ("" for other values).
bool UserGuidePath(int which, char* out, int size);
