// Inner circuits and quick scans. Some part types carry a circuit of their
// own (Integrated Circuits, the Array Sequencer, the car, signal and gate
// icons), loaded from the file their name text names; quick scans tell
// whether a circuit file can serve as an Integrated Circuit or a template.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

struct Part;

// Prepares a just-read or just-copied record and loads its inner circuit.
// fresh clears the whole run-time area; otherwise only the inner-circuit
// fields (a record restored by undo must not share the snapshot's parts).
// False when the part must be dropped (an icon without its template).
bool LoadPartSubcircuit(Part* parts, int32_t index, int16_t fresh);
// Loads a part's inner circuit anew and resets it.
void LoadAndPrimeSubcircuit(Part* parts, int32_t index);
// The file holds an Input or an Output part.
bool CircuitHasPins(const char* fileName);
// The file holds exactly one part of typeA and none of typeB.
bool CircuitHasOneTemplate(const char* fileName, int32_t typeA, int32_t typeB);

// The circuit files (".cct" in any case) and the folders directly inside
// folder, each sorted. Links are left out: a scan reads only what lies in
// the folders it was given.
std::vector<std::filesystem::path> CircuitFilesIn(const std::filesystem::path& folder);
std::vector<std::filesystem::path> CircuitSubFolders(const std::filesystem::path& folder);

// Walks the top-level parts of a circuit file: fn gets each part's type
// symbol (decoded), choice and version, and returns false to stop. checkCrc
// posts "File '%s' is corrupted." for a bad CRC. False when the file cannot
// be opened (a link in its place is not followed), is not a circuit
// document, or is damaged.
bool ScanCircuitParts(const char* fileName, bool checkCrc,
                      const std::function<bool(const char* symbol, int32_t choice,
                                               int32_t version)>& fn);
