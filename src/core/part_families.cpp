#include "core/part_families.h"

#include "core/buss.h"

// One line per family, in any order: each registers its rows and hooks.
void RegisterAllPartFamilies() {
  RegisterBussParts();
}
