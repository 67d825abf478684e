#include <csignal>

#include "circuit/shipped_data.h"
#include "core/app.h"

int main(int argc, char** argv) {
  // A pipe or a peer that goes away mid-write fails that write; it never
  // ends the program.
  std::signal(SIGPIPE, SIG_IGN);
  EnterStartupFolder();
  return AppMain(argc, argv);
}
