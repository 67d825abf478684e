// Lesson checking: at Next, the parts the learner placed during a step are
// compared with the lesson's reference parts of that step. A mismatch is
// explained; the step's user action decides whether the lesson goes on
// ('N'), keeps the learner at the step ('R'), or offers to let the program
// do it (any other code). Wires and roads drawn the other way round count
// as right, and the reference part's points are reversed to match.
#pragma once

#include <string>

struct Workspace;

inline constexpr int LESSON_MESSAGE2_RESOURCE = 4823;
inline constexpr int LESSON_MESSAGE1_RESOURCE = 4824;
inline constexpr int LESSON_CHECK_RECORDS = 10;

// True lets the lesson go on.
bool CheckLessonStep(Workspace* ws);
// The description of the one part a step expects (" Integrated Circuit
// named: INTEGCKT", " Sine function ", "Wire" ...) and its article index
// (0 "a", 1 "an").
std::string LessonPartDescription(int type, int choice, int* article);
// The message windows: the two-button one answers true for its second
// button (and Enter); the one-button one always answers false.
bool LessonAskTwo(const char* message, const char* first, const char* second);
void LessonTellOne(const char* message, const char* button);
