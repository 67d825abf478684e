// The settings store: the process-wide KEY = value table of program options
// and part defaults, read once at start from "userset.dat" (or "default.dat")
// in the start-up folder and written back as "userset.dat" when it changed.
// A query for a key that is not stored yields the caller's default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/xvt_types.h"

// Result codes of the settings operations.
inline constexpr int SETTINGS_OK = 0;
inline constexpr int SETTINGS_NO_FOLDER = 123;         // save before any load
inline constexpr int SETTINGS_WRITE_FAILED = 124;      // the file could not be written
inline constexpr int SETTINGS_FILE_REFUSED = 125;      // "userset.dat" was refused at start: kept as it is
inline constexpr int SETTINGS_KEY_TOO_LONG = 234;      // indexed key over 31 characters
inline constexpr int SETTINGS_NOT_LOADED = 274;        // store used before the load
inline constexpr int SETTINGS_LOAD_FAILED = 432;       // not even an empty store
inline constexpr int SETTINGS_NOT_FOUND = 543;         // no value and no built-in default
inline constexpr int SETTINGS_DEFAULTS_NO_FOLDER = 877;
inline constexpr int SETTINGS_SET_REFUSED = 879;       // bad key or value; old value kept
inline constexpr int SETTINGS_REMOVE_FAILED = 983;

inline constexpr int SETTINGS_KEY_MAX = 32;
inline constexpr int SETTINGS_VALUE_MAX = 128;
inline constexpr int SETTINGS_LINE_MAX = 165;  // longer lines (line end counted) are damaged
// A larger settings file is refused: a real one holds a few kB.
inline constexpr int64_t SETTINGS_FILE_MAX = int64_t{1} << 20;

// ---- Checked pointer array -------------------------------------------------
// A growable array of pointers in one heap block that checks its own
// integrity; any misuse ends the program with exit status 1.
inline constexpr uint32_t PTR_ARRAY_TAG = 0xEE1D5;
inline constexpr uint32_t PTR_ARRAY_GROWTH = 50;

struct CheckedPtrArray {
  uint32_t tag;
  uint32_t zero;
  uint32_t elementSize;
  uint32_t count;
  uint32_t capacity;
  void* items[1];  // capacity slots follow in the same block
};

CheckedPtrArray* PtrArrayCreate(int zero, int elementSize);
CheckedPtrArray* PtrArrayAppend(CheckedPtrArray* a, void* item);
void* PtrArrayGet(const CheckedPtrArray* a, int index);
int PtrArrayCount(const CheckedPtrArray* a);
void* PtrArrayRemove(CheckedPtrArray* a, int index);
void PtrArrayDestroy(CheckedPtrArray* a);
// Frees every non-null item (allocated with malloc), then the array.
void PtrArrayDestroyAll(CheckedPtrArray* a);

// ---- Store record and internals ------------------------------------------
// Parallel arrays of heap texts: item i of keys and values form one pair.
struct SettingsStore {
  CheckedPtrArray* keys = nullptr;
  CheckedPtrArray* values = nullptr;
  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  ~SettingsStore();
};

std::unique_ptr<SettingsStore> SettingsStoreNew();
// Reads a settings file; null when the path is empty, the file is missing,
// refused or holds no valid pair. Damaged lines are skipped. A file that is
// there but not read (a pipe, a device, a folder, over SETTINGS_FILE_MAX,
// unreadable) is refused, and *refusal, when given, says why.
std::unique_ptr<SettingsStore> SettingsReadFile(const char* path, std::string* refusal = nullptr);
// Writes every pair to path through a temporary file in the same folder
// renamed over it; 1 on success, 0 on failure (the old file stays intact).
int SettingsWriteFile(const SettingsStore* store, const char* path);
int SettingsStoreAppend(SettingsStore* store, const char* key, const char* value);
int SettingsStoreCount(const SettingsStore* store);
bool SettingsStoreGetPair(const SettingsStore* store, int index, const char** key,
                          const char** value);
const char* SettingsStoreLookup(const SettingsStore* store, const char* key);
int SettingsStoreFind(const SettingsStore* store, const char* key);
bool SettingsStoreRemoveAt(SettingsStore* store, int index);
void SettingsStoreFree(SettingsStore* store);
// key + "_" + index into out (at least 32 bytes); false when over 31 characters.
bool SettingsIndexedKey(const char* key, int index, char* out, int size);

// ---- Public operations -----------------------------------------------------
int SettingsLoad();
int SettingsSave();
int SettingsGetInt(const char* key, int defaultValue);
int SettingsSetInt(const char* key, int value);
double SettingsGetFloat(const char* key, double defaultValue);
int SettingsSetFloat(const char* key, double value);
int SettingsGetString(const char* key, char* buf, int size);
int SettingsSetString(const char* key, const char* text);
int SettingsGetIndexedInt(const char* key, int index, int defaultValue);
int SettingsSetIndexedInt(const char* key, int value, int index);
bool SettingsGetRect(const char* key, RCT* r);
bool SettingsSetRect(const char* key, const RCT* r);
bool SettingsSetWindowPlacement(const char* key, int index, int a, int b, const RCT* r,
                                const char* title);
bool SettingsGetWindowPlacement(const char* key, int index, int* a, int* b, RCT* r,
                                char* title, int size);

// True once the store is loaded; true while a change awaits saving.
bool SettingsIsLoaded();
bool SettingsIsChanged();

// Second store read from "default.dat" in the settings folder.
int SettingsDefaultsLoad();
int SettingsDefaultsGetInt(const char* key);
int SettingsDefaultsGetString(const char* key, char* buf, int size);

// Returns both stores to not loaded and forgets the settings folder.
void SettingsResetForTests();
