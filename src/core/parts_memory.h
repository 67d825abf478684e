// Memory of large parts arrays.
#pragma once

#include <cstddef>

// Asks for huge pages for a large block of records: a record is about one
// small page, so a walk over a big array would otherwise miss the TLB at
// every part. Only a hint; nothing changes for a small block.
void PreferHugePages(void* block, size_t bytes);
