// Wires the subsystems' services into the hook tables of the modules that
// call them (workspace windows, circuit files), once at start.
#pragma once

void InstallSubsystemServices();
