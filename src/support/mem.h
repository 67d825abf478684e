// Memory blocks on the toolkit heap. The checked forms report a failure
// through the error reporter (which ends the program); the raw forms return
// null instead.
#pragma once

#include <cstddef>

void* MemAlloc(size_t size);
void* MemZalloc(size_t size);
void* MemRealloc(void* block, size_t size);
void* MemAllocRaw(size_t size);
void* MemZallocRaw(size_t size);
void* MemReallocRaw(void* block, size_t size);
void MemFree(void* block);
