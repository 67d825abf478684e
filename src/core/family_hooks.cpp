/*
 * Keeps one slot per PartHook, holding a routine and an optional part type. RunPartHook calls the
 * routine only when the slot is filled and, for a typed slot, only when PartsOfType finds that
 * type in the array. EngineServicesGet returns one function-local static record.
 */
#include "core/family_hooks.h"

#include "core/parts_index.h"

namespace {

struct HookSlot {
  PartHookFn fn = nullptr;
  int type = -1;
};

HookSlot g_hooks[static_cast<int>(PartHook::Count)];

}  // namespace

void RegisterPartHook(PartHook hook, int type, PartHookFn fn) {
  const int k = static_cast<int>(hook);
  if (k < 0 || k >= static_cast<int>(PartHook::Count)) return;
  // Registering again replaces the slot's routine and type.
  g_hooks[k] = HookSlot{fn, type};
}

void RunPartHook(PartHook hook, WINDOW win, Part* parts, int count) {
  const HookSlot& slot = g_hooks[static_cast<int>(hook)];
  if (!slot.fn) return;
  if (slot.type >= 0 && PartsOfType(parts, count, slot.type).empty()) return;
  slot.fn(win, parts, count);
}

void ClearPartHooks() {
  for (HookSlot& s : g_hooks) s = HookSlot{};
}

EngineServices& EngineServicesGet() {
  static EngineServices services;
  return services;
}
