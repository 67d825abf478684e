// The 3D View's window in a desktop session: a Qt window with a menu bar
// and an OpenGL widget (compatibility profile, double buffered, depth of at
// least 16 bits) whose paint calls Render3DScene. Never made under the
// offscreen platform (the toolkit window with offscreen rendering stands in
// for it there).
#pragma once

#include "toolkit/xvt_types.h"

// Opens the window of owner's scene at (x, y), or lower where that covers
// owner's bars, with the client size; false when it cannot.
bool View3DQtOpen(WINDOW owner, const char* title, int x, int y, int clientWidth, int clientHeight);
bool View3DQtIsOpen();
void View3DQtRaise();
void View3DQtSetTitle(const char* title);
void View3DQtClose();
// Asks for a paint (coalesced by Qt until the event loop runs).
void View3DQtUpdate();
