// The program's entry and exit: the task window's start-up chain, the list of
// open workspace windows, the questions asked before quitting and the quit
// sequence.
#pragma once

#include <span>
#include <vector>

#include "toolkit/xvt_types.h"

struct EVENT;

int AppMain(int argc, char** argv);
int32_t TaskEventHandler(WINDOW task, EVENT* ev);

int WindowListCount();
void AddWindowToList(WINDOW win);
bool RemoveWindowFromList(WINDOW win, short allowLast);
// The open workspace windows in list order (sorted by title, case ignored).
// The vector is a snapshot: closing windows while walking it is safe.
std::vector<WINDOW> WindowListSnapshot();

bool AskStopRunning();
bool SaveAllWorkspaces();
bool CloseAllWorkspaces();
void AppQuit();
void PurgeIntegratedCircuit(const char* file);

// One step of the start-up chain, in the order the task window runs them.
struct StartupStep {
  const char* name;
  void (*run)();
};
std::span<const StartupStep> StartupChain();

// Forgets the window list (tests).
void AppResetForTests();
