// Saying a refusal once. A part that names a file it may not open names it
// again at every step of a run, and a picture is read again at every paste
// or undo: what is refused is said the first time, not at every try.
// Several parts may keep naming different files, so the last few things
// said are remembered rather than only the very last.
#pragma once

#include <string>

// True when text is not among the things said lately; it is then
// remembered as said.
bool SayOnceIsNew(const std::string& text);
// Writes text and a line end on the standard error stream, when new: no box
// that would hold a running circuit.
void SayOnce(const std::string& text);
// "The file <path> is not opened: <why>", said once on the error stream.
void FileRefusedOnce(const std::string& path, const char* why);
// Forgets what was said, as at start-up (tests).
void SayOnceResetForTests();

// Where the program shows what is said besides the error stream: the
// workspaces' status lines, which a user started from the desktop looks at.
// show runs on the thread that installed it (the event thread); a text said
// on another thread waits for that thread's next SayOnceShowPending. Null
// takes the hook away.
void SayOnceSetShow(void (*show)(const std::string& text));
void SayOnceShowPending();
