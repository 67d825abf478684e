/*
 * Allocates, resizes and frees blocks through the toolkit's memory calls, raising every size to at
 * least one byte. The checked forms wrap the raw ones and pass a null result to ErrorReport, with
 * code 1000 for allocation and 1001 for resizing.
 */
#include "support/mem.h"

#include "support/error_report.h"
#include "toolkit/xvt.h"

// A zero size still gives a block of its own, so null always means failure.
static size_t AtLeastOne(size_t size) { return size ? size : 1; }

void* MemAllocRaw(size_t size) { return xvt_mem_alloc(AtLeastOne(size)); }
void* MemZallocRaw(size_t size) { return xvt_mem_zalloc(AtLeastOne(size)); }
void* MemReallocRaw(void* block, size_t size) { return xvt_mem_realloc(block, AtLeastOne(size)); }

void* MemAlloc(size_t size) {
  void* p = MemAllocRaw(size);
  if (!p) ErrorReport(1000, "Out of memory (malloc)!");
  return p;
}

void* MemZalloc(size_t size) {
  void* p = MemZallocRaw(size);
  if (!p) ErrorReport(1000, "Out of memory (zmalloc)!");
  return p;
}

void* MemRealloc(void* block, size_t size) {
  void* p = MemReallocRaw(block, size);
  if (!p) ErrorReport(1001, "Out of memory (realloc)!");
  return p;
}

// A null block is skipped, so freeing it does nothing.
void MemFree(void* block) {
  if (block) xvt_mem_free(block);
}
