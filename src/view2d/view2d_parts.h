// The 2D part types of the view: the shape shell (one table row per closed
// shape type), the 2D Button, the 2D Mouse, the 2D Canvas, the 2D View
// Exporter and the Pixel Painter.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

struct Workspace;

void RegisterView2DPartTypes();

// 2D Button.
void TwoDButtonCreate(WINDOW win, int variant);
int TwoDButtonViewHitTest(const Part* part, int originX, int originY, PNT where);
void TwoDButtonResetInit(WINDOW workspace, Workspace* ws, Part* parts, int count, int i);
// 2D Mouse.
void TwoDMouseDown(WINDOW workspace, int i);
void TwoDMouseUp(WINDOW workspace, int i);
void TwoDMouseMove(WINDOW workspace, int i, int x, int y);
void TwoDMouseResetInit(WINDOW workspace, Workspace* ws, Part* parts, int count, int i);
// 2D View Exporter: writes the region now (the trigger's rising edge).
bool TwoDViewExporterExport(WINDOW workspace, const Part& part);
// Pixel Painter.
void PixelPainterRebuildPixmap(WINDOW win, int i);
void PixelPainterClearPixmap(WINDOW win, int i);
