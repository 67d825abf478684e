// The file commands of a workspace window around the readers and the
// writer: Save and Save As, the Load and Delete dialogs, loading a named
// circuit into a window, and merging a circuit into the current workspace
// (the demo circuit). Window work that belongs to the workspace window goes
// through circuit_hooks.h.
#pragma once

#include <cstdint>

#include "toolkit/xvt.h"

struct Part;
struct View2DSettings;

// "Load a circuit." dialog; loads into the window's workspace. The Lessons
// folder and the element reader with its lesson steps when lessonFolder is
// set. True when the file was loaded.
bool LoadCircuitDialog(WINDOW win, Part** parts, int32_t* count, int32_t* capacity,
                       int16_t lessonFolder, View2DSettings* views);
// Loads fileName from the folder of the workspace's file specification
// (set by the caller: the Circuits folder, or the folder of a circuit the
// search found), opened beneath that folder without following a link
// there. plain: the table reader and no lesson
// reference.
bool LoadCircuitCommand(WINDOW win, Part** parts, int32_t* count, int32_t* capacity,
                        int16_t plain, const char* fileName, View2DSettings* views);
// "Delete a circuit." dialog and deletion.
void DeleteCircuitDialog();
// Loads the named circuit (looked for in the Circuits folders) in place of
// the workspace's parts and animates its building. A missing or bad file
// leaves the workspace as it was.
void MergeCircuitFile(WINDOW win, const char* fileName);
