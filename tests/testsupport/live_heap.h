// The bytes the process holds in live heap allocations: the sanitizer's
// count in the test build, the allocator's in use bytes otherwise.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VX_LIVE_HEAP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_LIVE_HEAP_ASAN 1
#endif
#endif

#ifdef VX_LIVE_HEAP_ASAN
// The sanitizer runtime's own count (its header does not ship with every
// compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace vxtest {

inline size_t LiveHeapBytes() {
#ifdef VX_LIVE_HEAP_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

}  // namespace vxtest
