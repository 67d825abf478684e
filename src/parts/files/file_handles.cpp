/*
 * Keeps a process-wide table from handle numbers to open streams, so that wires carry numbers
 * rather than pointers. FileHandleOpen opens the real stream, takes the next number counting up
 * from 1, and returns an owner stream made with fopencookie. Closing that owner stream removes the
 * entry and closes the real stream. FileHandleStream maps a number back to its stream, and
 * FileHandleOf finds an owner's number by scanning the table. An exit hook registered on the first
 * open closes whatever is still open.
 */
#include "parts/files/file_handles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "support/part_files.h"

namespace {

struct Entry {
  FILE* stream = nullptr;
  FILE* owner = nullptr;
};

// Never destroyed: the exit hook still closes through it.
std::map<int32_t, Entry>& Table() {
  static auto* table = new std::map<int32_t, Entry>;
  return *table;
}

int32_t& NextNumber() {
  static int32_t next = 1;
  return next;
}

// The owner stream reads nothing and reports every write as done, so writing to or flushing it
// never fails.
ssize_t NoRead(void*, char*, size_t) { return 0; }
ssize_t NoWrite(void*, const char*, size_t size) { return static_cast<ssize_t>(size); }

int CloseEntry(void* cookie) {
  const auto number = static_cast<int32_t>(reinterpret_cast<intptr_t>(cookie));
  auto it = Table().find(number);
  // A number that was already removed, for example by FileHandleCloseAll, closes as success.
  if (it == Table().end()) return 0;
  FILE* stream = it->second.stream;
  Table().erase(it);
  return stream && std::fclose(stream) == 0 ? 0 : EOF;
}

void CloseAtExit() { FileHandleCloseAll(); }

}  // namespace

FILE* FileHandleOpen(const char* name, const char* mode, double* handle) {
  *handle = 0.0;
  static bool exitHooked = false;
  if (!exitHooked) {
    exitHooked = true;
    std::atexit(CloseAtExit);
  }
  FILE* stream = OpenPartFile(name, mode);
  if (!stream) return nullptr;
  int32_t number = NextNumber();
  if (number >= 0x7FFFFFFF) {  // 2^31 - 1 streams later: numbers are exhausted
    std::fclose(stream);
    return nullptr;
  }
  NextNumber() = number + 1;
  const cookie_io_functions_t io{NoRead, NoWrite, nullptr, CloseEntry};
  FILE* owner = fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(number)), "w", io);
  if (!owner) {
    std::fclose(stream);
    return nullptr;
  }
  Table()[number] = Entry{stream, owner};
  *handle = number;
  return owner;
}

FILE* FileHandleStream(double handle) {
  // Negative values, fractions such as 3.5, values of 2^31 and above, and NaN all fail these tests
  // and give null.
  if (!(handle >= 1.0 && handle < 2147483648.0) || handle != std::floor(handle)) return nullptr;
  auto it = Table().find(static_cast<int32_t>(handle));
  return it == Table().end() ? nullptr : it->second.stream;
}

double FileHandleOf(FILE* owner) {
  if (!owner) return 0.0;
  for (const auto& [number, e] : Table())
    if (e.owner == owner) return number;
  return 0.0;
}

int FileHandleCount() { return static_cast<int>(Table().size()); }

void FileHandleCloseAll() {
  while (!Table().empty()) {
    auto it = Table().begin();
    FILE* stream = it->second.stream;
    Table().erase(it);
    // Each entry is erased before its stream is closed. Owner streams stay open, and closing one
    // later finds no entry.
    if (stream) std::fclose(stream);
  }
}
