// What Data Fetch and Data Logger share: pin labels from a header line of
// tab-separated names, the round body's outline and hit test, and their
// settings dialogs' count list, file name and OK/Cancel/Delete steps.
#pragma once

#include <functional>
#include <string>

#include "core/part.h"
#include "toolkit/xvt.h"

// Field `field` (from 0) of a header of tab-separated names, a leading tab
// skipped, cut to 250 characters; "A<field+1>" when missing or empty.
std::string HeaderFieldLabel(const char* header, int field);

using NamedFileBodyFn = RCT (*)(const Part& p, int x, int y);
using NamedFileLayoutFn = void (*)(Part& p, int x, int y);
void NamedFileOutline(WINDOW win, int i, NamedFileBodyFn body, NamedFileLayoutFn layout);
int NamedFileHitTest(WINDOW win, int i, PNT where, NamedFileBodyFn body);

// The head of both dialog records: the number of data pins, the file name,
// whether the part is new (Delete hidden) and the button that ended it.
struct NamedFileDialog {
  int count = 1;
  char name[PART_TEXT_SIZE] = {};
  bool isNew = true;
  int result = 2;
};

// Buttons 1 OK, 2 Cancel, 3 Delete; list 6 holds the counts 1..maxCount
// (Tab steps through them); the name edit and its browse button.
struct NamedFileDialogSpec {
  int maxCount = 1;
  int nameEdit = 0, browse = 0;
  bool write = false;  // browse picks a file to write
};

// The common steps of one event, after the dialog's own; closes the dialog
// when the event ends it.
void NamedFileDialogStep(WINDOW dlg, const EVENT* ev, NamedFileDialog* r, const NamedFileDialogSpec& spec);
// After OK: a new part (i = -1) is made by `make` to be placed; a placed
// part i is made anew, unplaced, where it stood. Returns 1.
int NamedFileMake(WINDOW win, int i, const std::function<int(short place)>& make);
