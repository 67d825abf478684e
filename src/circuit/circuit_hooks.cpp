/*
 * Hands out the one shared hook table, built on first use with every pointer unset.
 */
#include "circuit/circuit_hooks.h"

CircuitHooks& CircuitHooksGet() {
  static CircuitHooks hooks;
  return hooks;
}
