/*
 * Keeps program options as upper-cased KEY = value text pairs in two parallel checked pointer
 * arrays, with one process-wide store loaded from the start-up folder and an optional second store
 * of defaults. SettingsLoad must run first: until it has, the getters and setters beep and refuse,
 * and it fixes the folder that SettingsSave and SettingsDefaultsLoad use. Reading passes each line
 * through SettingsParseLine, which keeps only well-formed pairs. Setters check the value, drop
 * every earlier pair of the key, append the new one and mark the store changed, and SettingsSave
 * writes the whole store through SafeSave only then.
 */
#include "support/settings.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/confined_files.h"
#include "support/file_lines.h"
#include "support/numeric_helpers.h"
#include "support/part_symbols.h"
#include "support/safe_save.h"
#include "toolkit/xvt.h"

namespace fs = std::filesystem;

// ---- Checked pointer array -------------------------------------------------

namespace {

// Each misuse of the array (a bad tag, an index out of range, a failed allocation) ends here, so
// callers have no error result to check.
[[noreturn]] void PtrArrayFail() { std::exit(1); }

// Reaches the slots by the byte offset of items, because the slots run past the one-element array
// the struct declares.
void** Items(CheckedPtrArray* a) {
  return reinterpret_cast<void**>(reinterpret_cast<char*>(a) + offsetof(CheckedPtrArray, items));
}
void* const* Items(const CheckedPtrArray* a) {
  return reinterpret_cast<void* const*>(reinterpret_cast<const char*>(a) +
                                        offsetof(CheckedPtrArray, items));
}

// Header plus capacity slots; e.g. capacity 50 gives offsetof(items) + 50 * sizeof(void*).
size_t PtrArrayBytes(uint32_t capacity) {
  return offsetof(CheckedPtrArray, items) + sizeof(void*) * static_cast<size_t>(capacity);
}

// A null pointer or a block whose tag was cleared by PtrArrayDestroy fails here.
void PtrArrayCheck(const CheckedPtrArray* a) {
  if (!a || a->tag != PTR_ARRAY_TAG) PtrArrayFail();
}

// Valid indexes are 0 .. count - 1; a negative one is caught before the unsigned compare.
void PtrArrayCheckIndex(const CheckedPtrArray* a, int index) {
  PtrArrayCheck(a);
  if (index < 0 || static_cast<uint32_t>(index) >= a->count) PtrArrayFail();
}

// Grows by PTR_ARRAY_GROWTH slots at a time (50, 100, 150 ...); realloc may move the block, so
// callers must keep the returned pointer.
CheckedPtrArray* PtrArrayGrowIfFull(CheckedPtrArray* a) {
  if (a->count < a->capacity) return a;
  uint32_t capacity = a->capacity + PTR_ARRAY_GROWTH;
  auto* grown = static_cast<CheckedPtrArray*>(std::realloc(a, PtrArrayBytes(capacity)));
  if (!grown) PtrArrayFail();
  grown->capacity = capacity;
  return grown;
}

// A heap copy with its terminator, later freed by PtrArrayDestroyAll or SettingsStoreRemoveAt.
char* CopyText(const char* s) {
  size_t n = std::strlen(s);
  auto* c = static_cast<char*>(std::malloc(n + 1));
  if (!c) PtrArrayFail();
  std::memcpy(c, s, n + 1);
  return c;
}

}  // namespace

// Only the arguments (0, 4) are accepted; anything else exits. The first block already holds
// PTR_ARRAY_GROWTH slots.
CheckedPtrArray* PtrArrayCreate(int zero, int elementSize) {
  if (zero != 0 || elementSize != 4) PtrArrayFail();
  auto* a = static_cast<CheckedPtrArray*>(std::malloc(PtrArrayBytes(PTR_ARRAY_GROWTH)));
  if (!a) PtrArrayFail();
  a->tag = PTR_ARRAY_TAG;
  a->zero = 0;
  a->elementSize = 4;
  a->count = 0;
  a->capacity = PTR_ARRAY_GROWTH;
  return a;
}

// Returns the array, possibly moved by the growth; SettingsStoreAppend stores it back for this
// reason.
CheckedPtrArray* PtrArrayAppend(CheckedPtrArray* a, void* item) {
  PtrArrayCheck(a);
  a = PtrArrayGrowIfFull(a);
  Items(a)[a->count++] = item;
  return a;
}

void* PtrArrayGet(const CheckedPtrArray* a, int index) {
  PtrArrayCheckIndex(a, index);
  return Items(a)[index];
}

int PtrArrayCount(const CheckedPtrArray* a) {
  PtrArrayCheck(a);
  return static_cast<int>(a->count);
}

// Shifts the later slots down one so the order is kept, and hands the item back for the caller to
// free.
void* PtrArrayRemove(CheckedPtrArray* a, int index) {
  PtrArrayCheckIndex(a, index);
  void** items = Items(a);
  void* item = items[index];
  std::memmove(items + index, items + index + 1,
               sizeof(void*) * (a->count - static_cast<uint32_t>(index) - 1));
  a->count--;
  return item;
}

// The tag is cleared before the free, so the block no longer carries it.
void PtrArrayDestroy(CheckedPtrArray* a) {
  PtrArrayCheck(a);
  a->tag = 0;
  std::free(a);
}

// Items are released with free, so they must come from malloc, as CopyText's do.
void PtrArrayDestroyAll(CheckedPtrArray* a) {
  PtrArrayCheck(a);
  for (uint32_t i = 0; i < a->count; ++i) std::free(Items(a)[i]);
  PtrArrayDestroy(a);
}

// ---- Store internals ---------------------------------------------------------

namespace {

// Upper-cased copy of key into out; false when it is empty or too long.
bool NormalizeKey(const char* key, char (&out)[SETTINGS_KEY_MAX + 1]) {
  if (!key) return false;
  size_t n = std::strlen(key);
  if (n == 0 || n > SETTINGS_KEY_MAX) return false;
  // The loop runs to i == n to copy the terminator too; out has room for SETTINGS_KEY_MAX
  // characters plus it.
  for (size_t i = 0; i <= n; ++i) out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[i])));
  return true;
}

bool IsKeyChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A byte that has no business in a text file line: it marks the line damaged.
bool IsDamageByte(unsigned char c) {
  // Control bytes other than tab, carriage return and line feed, and DEL; e.g. a NUL or an escape
  // byte marks the line damaged.
  return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

// Run of characters not in delims, starting after any delims (strtok rules);
// the run ends at the first delimiter, which is consumed.
bool NextToken(const std::string& line, size_t& pos, const char* delims, std::string& token) {
  while (pos < line.size() && std::strchr(delims, line[pos])) ++pos;
  if (pos >= line.size()) return false;
  size_t start = pos;
  while (pos < line.size() && !std::strchr(delims, line[pos])) ++pos;
  token.assign(line, start, pos - start);
  // Consuming the delimiter makes the next call start past it; e.g. on "A = 1" with " \t=", the
  // key "A" ends at the blank and the next call finds "=" as a token of its own.
  if (pos < line.size()) ++pos;
  return true;
}

// Judges one line (its line end removed); appends its pair when it is a
// valid one.
void SettingsParseLine(SettingsStore* store, const std::string& line) {
  // A line of 165 characters or more is skipped, since with its line end it passes
  // SETTINGS_LINE_MAX.
  if (line.size() + 1 > static_cast<size_t>(SETTINGS_LINE_MAX)) return;  // one line end counted
  for (unsigned char c : line)
    if (IsDamageByte(c)) return;
  size_t pos = 0;
  std::string key, sep, value;
  // The key run also stops at "=", so the separator must stand alone: "A = 1" is read, while "A=1"
  // yields "1" as the separator and the line is skipped.
  if (!NextToken(line, pos, " \t=", key)) return;
  if (key.size() > static_cast<size_t>(SETTINGS_KEY_MAX)) return;
  for (char& c : key) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!IsKeyChar(static_cast<unsigned char>(c))) return;  // comments, empty lines
  }
  if (!NextToken(line, pos, " \t", sep) || sep != "=") return;
  // The value runs to the next tab or line end, so blanks inside it stay; a line ending right
  // after "=" and one blank has no token and is skipped.
  if (!NextToken(line, pos, "\t\n\r", value)) return;
  if (value.size() > static_cast<size_t>(SETTINGS_VALUE_MAX)) return;
  // Blanks at both ends are trimmed, and a value of blanks alone becomes empty: the writer's "KEY
  // =  " line loses one blank as the separator's delimiter and reads the second as an empty value.
  size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos) {
    value.clear();
  } else {
    value.erase(0, first);
    value.erase(value.find_last_not_of(' ') + 1);
  }
  // Duplicate keys are all appended; SettingsStoreFind returns the first of them.
  SettingsStoreAppend(store, key.c_str(), value.c_str());
}

}  // namespace

SettingsStore::~SettingsStore() { SettingsStoreFree(this); }

// PtrArrayCreate exits rather than return null, so both arrays exist from the start.
std::unique_ptr<SettingsStore> SettingsStoreNew() {
  auto store = std::make_unique<SettingsStore>();
  store->keys = PtrArrayCreate(0, 4);
  store->values = PtrArrayCreate(0, 4);
  return store;
}

namespace {

// What the reader says of a settings file it did not read.
std::string SettingsRefusal(int err) {
  // EFBIG comes from this file's own size checks and EIO from a read error; 1 << 20 shifted down
  // by 20 shows as 1 MB.
  switch (err) {
    case ENXIO: return "it is not a regular file (a pipe, a device or a socket)";
    case EISDIR: return "it is a folder";
    case EFBIG: return "it is larger than " + std::to_string(SETTINGS_FILE_MAX >> 20) + " MB";
    default: return std::string("it cannot be read (") + std::strerror(err) + ")";
  }
}

// Drops what is left of a line too long for the reader's buffer, up to
// limit bytes; the number dropped.
int64_t SkipRestOfLine(FILE* f, int64_t limit) {
  // Stops at end of file, at either line end, or once more than limit bytes were counted; the line
  // end is read but not counted.
  int64_t skipped = 0;
  int c;
  do c = std::fgetc(f);
  while (c != EOF && c != '\n' && c != '\r' && ++skipped <= limit);
  return skipped;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsReadFile(const char* path, std::string* refusal) {
  if (refusal) refusal->clear();
  if (!path || !*path) return nullptr;
  // Opened as every file the program reads: a pipe or a device in its place
  // is refused without waiting on it.
  FILE* f = OpenRegularPath(path, "rb");
  // errno is taken at once, before fstat or any other call can change it.
  int err = f ? 0 : errno;
  struct stat st;
  // A file whose size is already over the bound is refused before any line is read.
  if (f && fstat(fileno(f), &st) == 0 && st.st_size > SETTINGS_FILE_MAX) err = EFBIG;
  auto store = SettingsStoreNew();
  // A file that grows while it is read stops at the same bound.
  for (int64_t consumed = 0; f && !err;) {
    char buf[256];
    const int n = ReadTextLine(f, buf, sizeof buf);
    // A negative n is end of file, a read error or a line longer than buf, told apart by feof and
    // ferror.
    if (n < 0) {
      if (std::ferror(f)) err = EIO;
      if (std::feof(f) || err) break;
      // A line too long is damaged; the next one counts.
      consumed += static_cast<int64_t>(sizeof buf) + SkipRestOfLine(f, SETTINGS_FILE_MAX - consumed);
    } else {
      // The last of the n bytes, the line end, is left out before the line is judged.
      SettingsParseLine(store.get(), std::string(buf, static_cast<size_t>(n - 1)));
      consumed += n;
    }
    // The running count catches a file that grew past the bound after fstat.
    if (consumed > SETTINGS_FILE_MAX) err = EFBIG;
  }
  if (f) std::fclose(f);
  if (err) {
    // A missing file (ENOENT) gives null without a refusal, so SettingsLoad moves on silently.
    if (refusal && err != ENOENT) *refusal = SettingsRefusal(err);
    return nullptr;
  }
  // A file read through without one valid pair also gives null, so the caller falls back as for a
  // missing file.
  if (SettingsStoreCount(store.get()) == 0) return nullptr;
  return store;
}

int SettingsWriteFile(const SettingsStore* store, const char* path) {
  if (!store || !path || !*path) return 0;
  SafeSave save;
  if (!SafeSaveBegin(&save, path)) return 0;
  int n = SettingsStoreCount(store);
  // A failed fprintf sets save.failed, which ends the loop and makes SafeSaveCommit remove the
  // temporary file and return false, leaving the old file.
  for (int i = 0; i < n && !save.failed; ++i) {
    const char* key = "";
    const char* value = "";
    SettingsStoreGetPair(store, i, &key, &value);
    // An empty value (a file line of blanks after its "=") needs a blank of
    // its own, or the line would end at the separator and be skipped.
    if (std::fprintf(save.file, *value ? "%s = %s\n" : "%s =  \n", key, value) < 0) save.failed = true;
  }
  return SafeSaveCommit(&save) ? 1 : 0;
}

// Copies both texts as given, neither upper-casing nor looking for an existing key;
// SettingsSetValue does both before calling it.
int SettingsStoreAppend(SettingsStore* store, const char* key, const char* value) {
  if (!store || !key || !value) return 0;
  store->keys = PtrArrayAppend(store->keys, CopyText(key));
  store->values = PtrArrayAppend(store->values, CopyText(value));
  return 1;
}

int SettingsStoreCount(const SettingsStore* store) {
  return store ? PtrArrayCount(store->keys) : 0;
}

bool SettingsStoreGetPair(const SettingsStore* store, int index, const char** key,
                          const char** value) {
  // key and value may each be null to skip them; an index outside 0 .. count - 1 gives false and
  // leaves them untouched.
  if (!store || index < 0 || index >= SettingsStoreCount(store)) return false;
  if (key) *key = static_cast<const char*>(PtrArrayGet(store->keys, index));
  if (value) *value = static_cast<const char*>(PtrArrayGet(store->values, index));
  return true;
}

// Stored keys are upper-cased by the reader and SettingsSetValue, so comparing with the
// upper-cased query finds a key in any case; an empty or over-long key gives -1.
int SettingsStoreFind(const SettingsStore* store, const char* key) {
  char upper[SETTINGS_KEY_MAX + 1];
  if (!store || !NormalizeKey(key, upper)) return -1;
  int n = SettingsStoreCount(store);
  for (int i = 0; i < n; ++i)
    if (std::strcmp(static_cast<const char*>(PtrArrayGet(store->keys, i)), upper) == 0) return i;
  return -1;
}

// Null when the key is absent; the text stays owned by the store and lasts until its pair is
// removed or the store is freed.
const char* SettingsStoreLookup(const SettingsStore* store, const char* key) {
  int i = SettingsStoreFind(store, key);
  return i < 0 ? nullptr : static_cast<const char*>(PtrArrayGet(store->values, i));
}

// Both arrays shift together, so pair i stays aligned.
bool SettingsStoreRemoveAt(SettingsStore* store, int index) {
  if (!store || index < 0 || index >= SettingsStoreCount(store)) return false;
  std::free(PtrArrayRemove(store->keys, index));
  std::free(PtrArrayRemove(store->values, index));
  return true;
}

// The pointers are nulled so the destructor, which calls this again, finds nothing left to free.
void SettingsStoreFree(SettingsStore* store) {
  if (!store) return;
  if (store->keys) PtrArrayDestroyAll(store->keys);
  if (store->values) PtrArrayDestroyAll(store->values);
  store->keys = nullptr;
  store->values = nullptr;
}

// The check uses the full length snprintf reports, not what fit in composed; e.g. "WINDOW" and 3
// give "WINDOW_3", 8 characters, while a result over 31 characters, or not fitting size, empties
// out and fails.
bool SettingsIndexedKey(const char* key, int index, char* out, int size) {
  if (!key || !out || size < 1) return false;
  char composed[64];
  int n = std::snprintf(composed, sizeof composed, "%s_%d", key, index);
  if (n < 0 || n > 31 || n >= size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, composed, static_cast<size_t>(n) + 1);
  return true;
}

// ---- Process-wide state -------------------------------------------------------

namespace {

// folder is fixed by the first SettingsLoad and used by both the save and the defaults load.
struct SettingsState {
  std::unique_ptr<SettingsStore> store;
  bool loaded = false;
  // Set by each accepted set, cleared only by a successful save.
  bool changed = false;
  bool folderTaken = false;
  bool userFileRefused = false;  // never written over: it could not be read
  fs::path folder;
  std::unique_ptr<SettingsStore> defaults;
  bool defaultsLoaded = false;
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

struct BuiltInDefault {
  const char* key;
  const char* value;
};
// Consulted only by the string getters and SettingsDefaultsGetInt; SettingsGetInt and
// SettingsGetFloat return the caller's default instead.
constexpr BuiltInDefault kBuiltInDefaults[] = {
    {"WORKSPACE_COLOR", "11711231"},
    {"VIEW_COLOR", "0"},
};

const char* BuiltInDefaultFor(const char* key) {
  char upper[SETTINGS_KEY_MAX + 1];
  if (!NormalizeKey(key, upper)) return nullptr;
  for (const auto& d : kBuiltInDefaults)
    if (std::strcmp(d.key, upper) == 0) return d.value;
  return nullptr;
}

// Used by the getters and setters: before SettingsLoad it beeps and the caller returns its
// not-loaded result.
bool NotLoaded() {
  if (State().loaded) return false;
  xvt_scr_beep();
  return true;
}

// Copies at most size - 1 bytes and ends buf; e.g. size 4 and "ABCDEF" give "ABC". A null buf or a
// size below 1 is left alone.
void CopyBounded(char* buf, int size, const char* text) {
  if (!buf || size < 1) return;
  size_t n = std::strlen(text);
  if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
  std::memcpy(buf, text, n);
  buf[n] = '\0';
}

// A value that would not read back as the same line: refused.
bool ValueIsStorable(const char* text) {
  if (!text) return false;
  size_t n = std::strlen(text);
  // An empty value is refused, as is one over SETTINGS_VALUE_MAX; a tab or other control byte is
  // refused because the reader would end the value or drop the line there.
  if (n < 1 || n > static_cast<size_t>(SETTINGS_VALUE_MAX)) return false;
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F) return false;
  return true;
}

// Blanks, "=", control bytes and DEL would split or break the "KEY = value" line on reading.
bool KeyIsStorable(const char* upper) {
  for (const char* p = upper; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c <= 0x20 || c == '=' || c == 0x7F) return false;
  }
  return true;
}

int SettingsSetValue(const char* key, const char* text) {
  if (NotLoaded()) return SETTINGS_NOT_LOADED;
  char upper[SETTINGS_KEY_MAX + 1];
  // Checked before the old pair goes, so a refused value keeps the old one.
  if (!NormalizeKey(key, upper) || !KeyIsStorable(upper) || !ValueIsStorable(text))
    return SETTINGS_SET_REFUSED;
  SettingsStore* store = State().store.get();
  // Every pair of the key goes, so a duplicate from the file cannot shadow
  // the new value.
  for (int index = SettingsStoreFind(store, upper); index >= 0;
       index = SettingsStoreFind(store, upper))
    if (!SettingsStoreRemoveAt(store, index)) return SETTINGS_REMOVE_FAILED;
  // The new pair goes at the end, so a rewritten key moves to the end of the file on the next
  // save.
  SettingsStoreAppend(store, upper, text);
  State().changed = true;
  return SETTINGS_OK;
}

// Reads a rectangle "top, left, bottom, right" and checks it is a sane window
// rectangle: at least 100 wide and high, inside 0..2000.
bool RectIsValid(const RCT& r) {
  // E.g. top 0 and bottom 100 pass, bottom 99 does not; each edge must lie in 0 .. 2000.
  auto in = [](int v) { return v >= 0 && v <= 2000; };
  return r.top + 100 <= r.bottom && r.left + 100 <= r.right && in(r.top) && in(r.left) &&
         in(r.bottom) && in(r.right);
}

}  // namespace

int SettingsLoad() {
  SettingsState& s = State();
  if (s.loaded) return SETTINGS_OK;
  std::error_code ec;
  // On failure current_path gives an empty path, so the file names below are used as bare relative
  // names.
  fs::path here = fs::current_path(ec);
  // A file that is there but cannot be read is said at start, where a user
  // started from the desktop sees it, in one box.
  std::string said;
  auto read = [&](const char* leaf) {
    const fs::path path = here / leaf;
    std::string why;
    auto got = SettingsReadFile(path.c_str(), &why);
    if (!why.empty()) said += "The settings file \"" + path.string() + "\" was not read: " + why + ".\n";
    return got;
  };
  // A missing or empty userset.dat falls through to default.dat without a message; only a refused
  // one sets userFileRefused.
  auto store = read("userset.dat");
  s.userFileRefused = !said.empty();
  if (!store) store = read("default.dat");
  if (!said.empty()) {
    said += s.userFileRefused
                ? "Vorlanix starts with the default settings and does not write over that file, so settings "
                  "changed now are not kept."
                : "Vorlanix starts with the default settings.";
    xvt_dm_post_warning("%s", said.c_str());
  }
  // With neither file usable the program starts from an empty store.
  if (!store) store = SettingsStoreNew();
  if (!store) return SETTINGS_LOAD_FAILED;
  s.store = std::move(store);
  s.loaded = true;
  // The folder comes from the first load only; SettingsResetForTests clears it.
  if (!s.folderTaken) {
    s.folder = here;
    s.folderTaken = true;
  }
  return SETTINGS_OK;
}

int SettingsSave() {
  SettingsState& s = State();
  // The checks run in this order: no folder, not loaded, nothing changed (success without
  // writing), user file refused; only then is the file written.
  if (!s.folderTaken) return SETTINGS_NO_FOLDER;
  if (!s.loaded) return SETTINGS_NOT_FOUND;
  if (!s.changed) return SETTINGS_OK;
  if (s.userFileRefused) return SETTINGS_FILE_REFUSED;  // said at start
  fs::path path = s.folder / "userset.dat";
  if (!SettingsWriteFile(s.store.get(), path.c_str())) {
    // The store keeps counting as changed, so the next save tries again.
    std::string msg = "Could not save the settings file \"" + path.string() + "\".";
    xvt_dm_post_error("%s", msg.c_str());
    return SETTINGS_WRITE_FAILED;
  }
  s.changed = false;
  return SETTINGS_OK;
}

// Before the load this gives 0, not defaultValue.
int SettingsGetInt(const char* key, int defaultValue) {
  if (NotLoaded()) return 0;
  const char* v = SettingsStoreLookup(State().store.get(), key);
  return v ? TextToInt(v) : defaultValue;
}

int SettingsSetInt(const char* key, int value) {
  // 16 bytes hold any int; "-2147483648" takes 11 plus the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return SettingsSetValue(key, text);
}

double SettingsGetFloat(const char* key, double defaultValue) {
  if (NotLoaded()) return 0.0;
  const char* v = SettingsStoreLookup(State().store.get(), key);
  return v ? TextToDouble(v) : defaultValue;
}

int SettingsSetFloat(const char* key, double value) {
  char text[40];
  FormatDoubleG(value, 15, text, sizeof text);
  // Trailing blanks come off, as the reader would trim them on the next load anyway.
  TrimTrailingSpaces(text);
  return SettingsSetValue(key, text);
}

int SettingsGetString(const char* key, char* buf, int size) {
  // buf is emptied first, so a caller sees an empty text on each failure after this.
  if (buf && size > 0) buf[0] = '\0';
  if (NotLoaded()) return SETTINGS_NOT_LOADED;
  const char* v = SettingsStoreLookup(State().store.get(), key);
  if (!v) v = BuiltInDefaultFor(key);
  if (!v) return SETTINGS_NOT_FOUND;
  CopyBounded(buf, size, v);  // cut to the caller's buffer
  return SETTINGS_OK;
}

int SettingsSetString(const char* key, const char* text) { return SettingsSetValue(key, text); }

int SettingsGetIndexedInt(const char* key, int index, int defaultValue) {
  if (NotLoaded()) return SETTINGS_NOT_LOADED;
  char composed[SETTINGS_KEY_MAX + 1];
  // Fails when key + "_" + index passes 31 characters.
  if (!SettingsIndexedKey(key, index, composed, sizeof composed)) return SETTINGS_KEY_TOO_LONG;
  return SettingsGetInt(composed, defaultValue);
}

// The value comes before the index here, unlike the getter.
int SettingsSetIndexedInt(const char* key, int value, int index) {
  if (NotLoaded()) return SETTINGS_NOT_LOADED;
  char composed[SETTINGS_KEY_MAX + 1];
  if (!SettingsIndexedKey(key, index, composed, sizeof composed)) return SETTINGS_KEY_TOO_LONG;
  return SettingsSetInt(composed, value);
}

bool SettingsGetRect(const char* key, RCT* r) {
  char text[80];
  if (SettingsGetString(key, text, sizeof text) != SETTINGS_OK || !r) return false;
  int t, l, b, rt;
  // Blanks in the format match any run of blanks, none included, so "0,0,800,600" reads as well.
  if (std::sscanf(text, "%d, %d, %d, %d", &t, &l, &b, &rt) != 4) return false;
  RCT got{t, l, b, rt};
  // A rectangle outside the bounds is not returned and *r stays as it was.
  if (!RectIsValid(got)) return false;
  *r = got;
  return true;
}

bool SettingsSetRect(const char* key, const RCT* r) {
  if (!r) return false;
  char text[64];
  // Written in the format SettingsGetRect reads; nothing is checked here, so an out-of-range
  // rectangle is stored and only refused on reading.
  std::snprintf(text, sizeof text, "%d, %d, %d, %d", r->top, r->left, r->bottom, r->right);
  return SettingsSetString(key, text) == SETTINGS_OK;
}

bool SettingsSetWindowPlacement(const char* key, int index, int a, int b, const RCT* r,
                                const char* title) {
  char composed[SETTINGS_KEY_MAX + 1];
  if (!r || !SettingsIndexedKey(key, index, composed, sizeof composed)) return false;
  char t[80];
  CopyBounded(t, sizeof t, title ? title : "");
  // Blanks become "*" because the reader takes the title with %s, which stops at the first blank.
  ReplaceChar(t, ' ', '*');
  char text[SETTINGS_VALUE_MAX + 64];
  // The edges are cut to 16 bits; an empty title leaves a trailing blank, which the reader trims,
  // and a text over SETTINGS_VALUE_MAX makes SettingsSetValue refuse, so the call returns false.
  std::snprintf(text, sizeof text, "%d, %d, %d, %d, %d, %d %s", a, b, static_cast<int16_t>(r->top),
                static_cast<int16_t>(r->left), static_cast<int16_t>(r->bottom),
                static_cast<int16_t>(r->right), t);
  return SettingsSetString(composed, text) == SETTINGS_OK;
}

bool SettingsGetWindowPlacement(const char* key, int index, int* a, int* b, RCT* r, char* title,
                                int size) {
  char composed[SETTINGS_KEY_MAX + 1];
  if (!SettingsIndexedKey(key, index, composed, sizeof composed)) return false;
  char text[SETTINGS_VALUE_MAX + 1];
  if (SettingsGetString(composed, text, sizeof text) != SETTINGS_OK) return false;
  int ga = 0, gb = 0, t = 0, l = 0, bt = 0, rt = 0;
  char name[SETTINGS_VALUE_MAX + 1] = "";
  int got = std::sscanf(text, "%d, %d, %d, %d, %d, %d %128s", &ga, &gb, &t, &l, &bt, &rt, name);
  // Six numbers are enough: the title is optional and then stays empty.
  if (got < 6) return false;
  RCT rect{t, l, bt, rt};
  if (!RectIsValid(rect)) return false;
  // A "*" that was in the original title also comes back as a blank.
  ReplaceChar(name, '*', ' ');
  if (a) *a = ga;
  if (b) *b = gb;
  if (r) *r = rect;
  CopyBounded(title, size, name);
  return true;
}

bool SettingsIsLoaded() { return State().loaded; }
bool SettingsIsChanged() { return State().changed; }

// A failed read leaves defaultsLoaded false, so the next call reads the file again.
int SettingsDefaultsLoad() {
  SettingsState& s = State();
  if (s.defaultsLoaded) return SETTINGS_OK;
  if (!s.folderTaken) return SETTINGS_DEFAULTS_NO_FOLDER;
  auto store = SettingsReadFile((s.folder / "default.dat").c_str());
  if (!store) return SETTINGS_LOAD_FAILED;
  s.defaults = std::move(store);
  s.defaultsLoaded = true;
  return SETTINGS_OK;
}

int SettingsDefaultsGetInt(const char* key) {
  SettingsState& s = State();
  // Before SettingsDefaultsLoad succeeds this beeps and gives 0; an absent key falls back to the
  // built-in defaults, then to 0.
  if (!s.defaultsLoaded) {
    xvt_scr_beep();
    return 0;
  }
  const char* v = SettingsStoreLookup(s.defaults.get(), key);
  if (!v) v = BuiltInDefaultFor(key);
  return v ? TextToInt(v) : 0;
}

int SettingsDefaultsGetString(const char* key, char* buf, int size) {
  if (buf && size > 0) buf[0] = '\0';
  SettingsState& s = State();
  if (!s.defaultsLoaded) {
    xvt_scr_beep();
    return SETTINGS_NOT_FOUND;
  }
  const char* v = SettingsStoreLookup(s.defaults.get(), key);
  if (!v) v = BuiltInDefaultFor(key);
  if (!v) return SETTINGS_NOT_FOUND;
  CopyBounded(buf, size, v);
  return SETTINGS_OK;
}

// Drops both stores without saving, so unsaved changes are lost.
void SettingsResetForTests() {
  SettingsState& s = State();
  s.store.reset();
  s.defaults.reset();
  s.loaded = false;
  s.changed = false;
  s.folderTaken = false;
  s.userFileRefused = false;
  s.folder.clear();
  s.defaultsLoaded = false;
}
