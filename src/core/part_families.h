// The start-up list of part families: InitPartClasses calls this, and it
// calls the registration function of every family that is built. A new
// family adds one line to part_families.cpp.
#pragma once

void RegisterAllPartFamilies();
