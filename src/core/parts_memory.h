// Memory of large parts arrays.
#pragma once

#include <cstddef>

// Asks for huge pages for a large block of records, over every page of it
// (so that a reallocation grows it in place): a record is about one small
// page, so a walk over a big array would otherwise miss the TLB at every
// part, and in a virtual machine each small page's first touch and each of
// those misses cost microseconds. The kernel may move other memory to
// gather them, which a long-lived array walked at every rebuild and settle
// repays. Only a hint; nothing changes for a small block.
void PreferHugePages(void* block, size_t bytes);

// Huge pages the kernel has free now (0 when it does not say).
size_t FreeHugePageCount();

// Backs bytes [from, to) of a block with memory in one call, before they are
// first written: in a virtual machine a page fault per page costs far more
// than the same pages populated together. Only a hint; a kernel without the
// call leaves the pages to fault in as they are touched.
void PrefaultBlock(void* block, size_t from, size_t to);

// Backs the whole of a new block that is read once and freed (a file's
// bytes) with memory now: in huge pages as far as the kernel has them free,
// the rest in small pages; the block stays one mapping. Nothing for a small
// block.
void BackPassingBlock(void* block, size_t bytes);
