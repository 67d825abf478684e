#include "circuit/shipped_data.h"
#include "core/app.h"

int main(int argc, char** argv) {
  EnterStartupFolder();
  return AppMain(argc, argv);
}
