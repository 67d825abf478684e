// The shell the icon families share (signal light, gate, and the cars): the
// picker over the circuit files that hold exactly one template of the
// family, the icon's creation, its inner circuit stepped on every tick, and
// the reset of the inner circuits. A family is one row of IconFamily.
#pragma once

#include <string>
#include <vector>

#include "core/part.h"
#include "toolkit/xvt_types.h"

struct Workspace;

struct IconFamily {
  int templateType;
  int iconType;
  int32_t resource;       // picker dialog
  const char* title;      // picker title
  const char* progress;   // progress window text while the list is built
  const char* emptyText;  // no circuit file qualifies
  bool numbered;          // entries "%d) %s", else the name up to its first "."
  int startDx, startDy;   // a new icon's point from the scroll origin
  void (*initNew)(Part& icon);  // the family's start state (may be null)
};

// The family's picker list: file names (sorted, each once ignoring case),
// the Circuits folder each was found in (0 local, 1 remote) and the last
// chosen index.
struct IconPickerList {
  std::vector<std::string> names;
  std::vector<int> folders;
  int last = 0;
  bool built = false;
};
IconPickerList& IconListOf(const IconFamily& f);
void FindIcons(const IconFamily& f);
std::string IconListEntry(const IconFamily& f, int k);
void IconListsResetForTests();

// The picker: partIndex -1 creates a new icon. Nonzero unless cancelled.
int IconDialog(const IconFamily& f, WINDOW win, int partIndex);
// Appends an icon for the named file and starts placing it.
void IconCreateNamed(const IconFamily& f, WINDOW win, const char* fileName);

// Tick, first steps: runs one clock step of the inner circuit and returns
// the inner template (null without inner circuit or template).
Part* IconStepInner(const IconFamily& f, Part& icon, Workspace* ws, double dt);
// The first part of the family's template type in the icon's interior.
Part* IconTemplate(const IconFamily& f, Part& icon);
// Writes the icon position record into the template.
void IconWritePosition(Part& tmpl, const Part& icon, double direction);
// The inner circuit's reset of a family reset hook.
void IconResetInner(Part& icon);
