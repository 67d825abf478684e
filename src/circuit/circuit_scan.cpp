/*
 * Gives parts of the six circuit-carrying types their inner circuit and scans circuit files
 * without building parts. LoadPartSubcircuit and LoadAndPrimeSubcircuit first clear the record's
 * run-time or inner-circuit fields. They then open the file named by the part's name text through
 * OpenCircuitFile, straight into the part's own interior array. ScanCircuitParts reads a whole
 * file of at most kMaxScanSize into memory, checks its declaration and optionally its CRC, and
 * hands each top-level part's type, choice and version to a callback; CircuitHasPins and
 * CircuitHasOneTemplate are built on it. Folder listings leave out links and come back sorted.
 */
#include "circuit/circuit_scan.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "circuit/circuit_reader.h"
#include "circuit/xml.h"
#include "core/dispatch.h"
#include "core/part.h"
#include "core/parts_array.h"
#include "support/confined_files.h"
#include "support/part_symbols.h"
#include "toolkit/xvt.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kTypeIntegratedCircuit = 47;
constexpr int32_t kTypeArraySequencer = 273;
constexpr int32_t kTypeVehicle = 60;
constexpr int32_t kTypeAnalogCarIcon = 66;
constexpr int32_t kTypeTrafficIcon = 62;
constexpr int32_t kTypeGateIcon = 78;
constexpr int32_t kTypeInput = 45;
constexpr int32_t kTypeOutput = 46;
// No more than a circuit load itself would read.
constexpr size_t kMaxScanSize = size_t{256} << 20;

// Parts of any other type get no interior.
bool CarriesCircuit(int32_t type) {
  return type == kTypeIntegratedCircuit || type == kTypeArraySequencer || type == kTypeVehicle ||
         type == kTypeAnalogCarIcon || type == kTypeTrafficIcon || type == kTypeGateIcon;
}

bool LoadInner(Part& p) {
  char name[PART_TEXT_SIZE];
  // The field is copied and cut at its last byte, so OpenCircuitFile gets a terminated string even
  // when the name fills the field.
  std::memcpy(name, p.name, sizeof name);
  name[sizeof name - 1] = '\0';
  // The file is looked for in the Circuits folders and read by the table reader, with no workspace
  // or 2D View to fill.
  return OpenCircuitFile(name, &p.interior, &p.interiorCount, &p.interiorCapacity, nullptr,
                         CIRCUIT_OPEN_SEARCH, 0, nullptr, 1, 1);
}

// A fresh record keeps what its file gave (identity, geometry, texts,
// parameters, terminal flags and links) and starts with no run state,
// handles, values or marks.
void ClearRunState(Part& p) {
  std::memset(p.held, 0, sizeof p.held);
  for (Terminal& t : p.term) {
    t.value = 0.0;
    t.hash = 0;
  }
  std::fill(std::begin(p.pinRect), std::end(p.pinRect), RCT{});
  std::memset(p.typeArea, 0, sizeof p.typeArea);
  p.pixmap = nullptr;
  p.image = nullptr;
  std::memset(p.words, 0, sizeof p.words);
  p.boundsRect = RCT{};
  p.bodyRect = RCT{};
  std::memset(p.state, 0, sizeof p.state);
  // After a copy these still name the source record's inner circuit; they are cleared, not freed,
  // so the two records never share one.
  p.interior = nullptr;
  p.interiorCount = 0;
  p.interiorCapacity = 0;
  p.selected = 0;
  p.bandMark = 0;
  p.innerPinsMapped = 0;
  std::memset(p.innerPin, 0, sizeof p.innerPin);
  p.shorted = 0;
  p.window = nullptr;
  p.startAnchored = 0;
  p.endAnchored = 0;
  std::memset(p.arraySlots, 0, sizeof p.arraySlots);
  std::memset(p.slotFlags, 0, sizeof p.slotFlags);
  p.hasValue = 0;
  p.needsPropagate = 0;
  p.propagateThisPass = 0;
  p.file = nullptr;
}

// The file itself, not what a link planted in its place points at.
bool ReadFileBounded(const char* path, std::vector<uint8_t>* data) {
  const fs::path p(path);
  // Folder and file name go to ConfinedReadAll apart, and the read is capped at kMaxScanSize. A
  // path with no file name part fails.
  return p.has_filename() && ConfinedReadAll(p.parent_path().string(), p.filename().string(), data, kMaxScanSize);
}

bool HasCctExtension(const fs::path& p) {
  std::string ext = p.extension().string();
  // Lowercased first, so ".CCT" and ".Cct" match too.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".cct";
}

// The entries of folder of one kind, sorted; links of either kind are left
// out, so that a scan stays inside the folders it was given.
std::vector<fs::path> EntriesOf(const fs::path& folder, fs::file_type kind) {
  std::vector<fs::path> out;
  std::error_code ec;
  const fs::path listed = folder.empty() ? fs::path(".") : folder;
  // Listing stops at the first error, so an unreadable folder yields only what was listed so far.
  for (fs::directory_iterator it(listed, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // symlink_status does not follow links, so a link reports its own type and never passes as a
    // file or a folder.
    if (it->symlink_status(typeError).type() != kind) continue;
    if (kind == fs::file_type::regular && !HasCctExtension(it->path())) continue;
    out.push_back(it->path());
  }
  // Sorted, so files are scanned and listed in a fixed order.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool LoadPartSubcircuit(Part* parts, int32_t index, int16_t fresh) {
  Part& p = parts[index];
  if (fresh) {
    ClearRunState(p);
  } else {
    p.interior = nullptr;
    p.interiorCount = 0;
    p.interiorCapacity = 0;
  }
  // Parts that carry no circuit are always kept.
  if (!CarriesCircuit(p.type)) return true;
  const bool loaded = LoadInner(p);
  switch (p.type) {
    case kTypeIntegratedCircuit:
      // Reset as a new part's is: its Output parts then hold what the
      // interior computes, not the numbers their records were read with, by
      // the time the outer circuit first reads them (a merge runs without a
      // rebuild first).
      if (p.interior && p.interiorCount > 0) ResetAllParts(nullptr, p.interior, p.interiorCount, 0);
      return true;
    case kTypeArraySequencer:
      // An Array Sequencer, like an Integrated Circuit, is kept even when its file did not load.
      return true;
    case kTypeVehicle:
    case kTypeAnalogCarIcon:
      // False tells the caller to drop the icon.
      if (!loaded) return false;
      // The icon's simulated position starts at its anchor.
      p.state[0] = p.x[0];
      p.state[1] = p.y[0];
      return true;
    // The traffic and gate icons are kept only when their circuit loaded.
    default:
      return loaded;
  }
}

void LoadAndPrimeSubcircuit(Part* parts, int32_t index) {
  Part& p = parts[index];
  if (p.interior) {
    // The template chosen before is replaced, not leaked.
    Part holder = p;
    // The copy keeps the old interior but loses the handles, window, file and array slots, so
    // FreePartResources on it leaves those with the live part.
    holder.pixmap = nullptr;
    holder.image = nullptr;
    holder.window = nullptr;
    holder.file = nullptr;
    std::memset(holder.arraySlots, 0, sizeof holder.arraySlots);
    FreePartResources(&holder, 0);
  }
  p.interior = nullptr;
  p.interiorCount = 0;
  p.interiorCapacity = 0;
  if (!CarriesCircuit(p.type)) return;
  LoadInner(p);
  if (p.interior && p.interiorCount > 0) ResetAllParts(nullptr, p.interior, p.interiorCount, 0);
}

std::vector<fs::path> CircuitFilesIn(const fs::path& folder) {
  return EntriesOf(folder, fs::file_type::regular);
}

std::vector<fs::path> CircuitSubFolders(const fs::path& folder) {
  return EntriesOf(folder, fs::file_type::directory);
}

bool ScanCircuitParts(const char* fileName, bool checkCrc,
                      const std::function<bool(const char*, int32_t, int32_t)>& fn) {
  std::vector<uint8_t> data;
  if (!fileName || !ReadFileBounded(fileName, &data)) return false;
  XmlSource src = XmlSourceOfBuffer(reinterpret_cast<const char*>(data.data()), static_cast<int32_t>(data.size()));
  if (!XmlCheckDeclaration(&src)) return false;
  if (checkCrc) {
    if (!CheckCircuitHeader(&src)) {
      xvt_dm_post_error("File '%s' is corrupted.", fileName);
      return false;
    }
  }
  if (!XmlFindElementLine(&src, "workspace")) return false;

  char type[XML_TEXT_SIZE];
  int32_t choice = 0;
  int32_t version = 0;
  ElementDescriptor dType;
  dType.name = "type";
  dType.kind = XML_TEXT;
  dType.destination = type;
  dType.capacity = XML_TEXT_SIZE;
  ElementDescriptor dChoice;
  dChoice.name = "choice";
  dChoice.kind = XML_INT;
  dChoice.destination = &choice;
  ElementDescriptor dVersion;
  dVersion.name = "version";
  dVersion.kind = XML_INT;
  dVersion.destination = &version;
  // A part element fills type, choice and version; frame is listed beside part, with no fields of
  // its own.
  dType.next = &dChoice;
  dChoice.next = &dVersion;
  ElementDescriptor dPart;
  dPart.name = "part";
  dPart.kind = XML_STRUCT;
  dPart.destination = &dType;
  ElementDescriptor dFrame;
  dFrame.name = "frame";
  dFrame.kind = XML_STRUCT;
  dPart.next = &dFrame;

  const char lookahead[2] = {' ', ' '};
  for (;;) {
    // Reset for each element, so a part lacking a field reports an empty type or 0, not the
    // previous part's value.
    type[0] = '\0';
    choice = 0;
    version = 0;
    dPart.count = 0;
    if (XmlParseElement(&src, &dPart, lookahead) == 0) break;
    // Only a part element sets dPart.count; other elements are passed over.
    if (!dPart.count) continue;
    TrimLineBreaks(type);
    UnescapeXmlText(type);
    // A scan that fn stopped counts as a complete read.
    if (!fn(type, choice, version)) return true;
  }
  // Reaching the end still fails when the parser recorded damage.
  return src.damage == nullptr;
}

bool CircuitHasPins(const char* fileName) {
  bool pins = false;
  // The scan stops at the first Input or Output part, so read is true then even when the file is
  // damaged further on.
  bool read = ScanCircuitParts(fileName, true, [&](const char* symbol, int32_t, int32_t) {
    const int type = PartTypeFromSymbol(symbol);
    if (type == kTypeInput || type == kTypeOutput) pins = true;
    return !pins;
  });
  return read && pins;
}

bool CircuitHasOneTemplate(const char* fileName, int32_t typeA, int32_t typeB) {
  int32_t countA = 0;
  int32_t countB = 0;
  bool read = ScanCircuitParts(fileName, true, [&](const char* symbol, int32_t, int32_t) {
    const int type = PartTypeFromSymbol(symbol);
    if (type == typeA) ++countA;
    if (type == typeB) ++countB;
    return true;
  });
  // Counted over the whole file: two typeA parts, or one typeA and one typeB, both give false.
  return read && countA == 1 && countB == 0;
}
