// Synthetic pointer and key input for the whole screen: a move, left-button
// clicks and typed text, built as one sequence of events and sent through
// the X Test extension (libXtst, loaded when first needed). Under the
// offscreen platform, or without an X display or the extension, the
// sequence is only recorded, and the user is told once.
#pragma once

#include <cstdint>
#include <vector>

struct SyntheticEvent {
  enum Kind : uint8_t { MOVE, BUTTON_DOWN, BUTTON_UP, KEY_DOWN, KEY_UP };
  Kind kind;
  int x;          // MOVE: screen point
  int y;
  uint32_t key;   // KEY_*: an X keysym (a printable character is its own code)
  bool operator==(const SyntheticEvent&) const = default;
};

inline constexpr uint32_t SYNTHETIC_KEY_SHIFT = 0xFFE1;    // Shift_L
inline constexpr uint32_t SYNTHETIC_KEY_CONTROL = 0xFFE3;  // Control_L
inline constexpr int SYNTHETIC_TEXT_MAX = 50;
// More clicks than this in one go would hold the program up for long.
inline constexpr int SYNTHETIC_CLICKS_MAX = 100;

// The events for a move to (x, y), clicks left clicks and the text (at most
// its first 50 characters; characters outside printable ASCII are left
// out). Every key pressed is released; a capital or shifted character is
// typed with Shift held around it.
std::vector<SyntheticEvent> SyntheticInputSequence(int x, int y, int clicks, bool withControl, const char* text);
// Sends that sequence (or records it); always true.
bool SendSyntheticInput(int x, int y, int clicks, int withControl, const char* text);

// Sends from now on to the named X display, also where the program itself
// has no screen (the end-to-end test); false when it cannot be opened.
bool SyntheticInputUseDisplay(const char* name);

// The sequences sent so far in this process, oldest first.
const std::vector<std::vector<SyntheticEvent>>& SyntheticInputRecord();
void SyntheticInputClearRecord();
// Closes the display and forgets the record and that the user was told
// (tests).
void SyntheticInputResetForTests();
