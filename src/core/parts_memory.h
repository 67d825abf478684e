// Memory of large parts arrays.
#pragma once

#include <cstddef>

// Asks for huge pages for a large block of records: a record is about one
// small page, so a walk over a big array would otherwise miss the TLB at
// every part, and in a virtual machine each small page's first touch costs
// microseconds. Asked only while the kernel has enough of them free; only a
// hint; nothing changes for a small block.
void PreferHugePages(void* block, size_t bytes);

// Huge pages the kernel has free now (0 when it does not say).
size_t FreeHugePageCount();

// Backs bytes [from, to) of a block with memory in one call, before they are
// first written: in a virtual machine a page fault per page costs far more
// than the same pages populated together. Only a hint; a kernel without the
// call leaves the pages to fault in as they are touched.
void PrefaultBlock(void* block, size_t from, size_t to);
