/*
 * Passes the array store's texts to the toolkit's error and message boxes as a %s argument, and
 * registers five store queries in the support library's hook table so that its helpers can reach
 * arrays.
 */
#include "arrays/array_messages.h"

#include "arrays/arraylist.h"
#include "support/core_hooks.h"
#include "toolkit/xvt.h"

// Texts are shown literally, never taken as a format.
void ArrayPostError(const char* text) { xvt_dm_post_error("%s", text); }

void ArrayPostMessage(const char* text) { xvt_dm_post_message("%s", text); }

void ArrayInstallCoreHooks() {
  CoreHooks& hooks = CoreHooksGet();
  hooks.isArray = IsArray;
  hooks.arrayChecksumOf = ArrayChecksumOf;
  hooks.arrayGetShapeAndTypes = ArrayGetShapeAndTypes;
  hooks.arrayGetChangeCount = ArrayGetChangeCount;
  hooks.arrayIndexOf = ArrayIndexOf;
}
