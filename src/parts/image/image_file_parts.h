// What the Image Reader and Image Writer share: their settings dialog (a
// file name with a "..." chooser) and their body.
#pragma once

#include "core/part.h"
#include "toolkit/xvt.h"

struct FileNameDialogIds {
  int32_t resource;
  int ok, cancel, del, edit, pick;
  bool pickForSave;
};

struct FileNameDialog {
  const FileNameDialogIds* ids;
  char name[PART_TEXT_SIZE];
  bool exists;
  int result;
};

// Runs the dialog on d (name preset); the id of the button that closed it.
int RunFileNameDialog(FileNameDialog* d);

// The rounded body and rectangles of the reader and the writer at window
// point (x, y); the bounding rectangle grows 11 pixels on the pin side.
void FilePartRects(Part& p, int x, int y, bool pinsAbove);
// The file name inside the body, cut to 100 pixels.
void DrawFilePartName(WINDOW win, const Part& p, int x, const char* text);

// Pins 0 and 1 on the left, pin 2 on the top (above) or bottom edge.
void FilePartLayout(WINDOW win, int i, bool pinsAbove);
// The ghost while placing: body, pin 2 unlit, the two circles.
void FilePartOutline(WINDOW win, int i, bool pinsAbove);
int FilePartHitTest(WINDOW win, int i, PNT where);
