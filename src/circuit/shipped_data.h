// What the program ships (sample circuits, lessons, sounds, tables, data
// sets) is found by the program itself: in a "data" folder next to the
// executable (the build tree links it there) or in "share/vorlanix" of the
// install prefix. A program started in a folder that is not one of its own
// (no settings file there) starts in the user's data folder instead, which
// first receives every shipped file it does not have yet; a user's own files
// are never replaced.
#pragma once

#include <chrono>
#include <filesystem>

// The shipped data beside the executable; empty when there is none.
std::filesystem::path ShippedDataFolder(const std::filesystem::path& executable);
// ${XDG_DATA_HOME:-$HOME/.local/share}/vorlanix; empty without a home.
std::filesystem::path UserDataFolder();
// A folder the program keeps its settings in ("userset.dat" or "default.dat").
bool IsStartupFolder(const std::filesystem::path& folder);
// Copies every file of `from` (sub-folders included) that `to` lacks; the
// number copied, -1 when `to` cannot be made.
int CopyMissingFiles(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes the temporary files that saves cut short by a kill left in the
// start-up folder and every folder below it (only our own pattern, only
// those no save holds and old enough; no link followed, at most
// kSweepDepth levels down and for at most kSweepTime); the number removed.
inline constexpr int kSweepDepth = 16;
inline constexpr std::chrono::milliseconds kSweepTime{1500};
int RemoveStaleTemporaries(const std::filesystem::path& startup);
// The folder to start in: `current` when it is a start-up folder, else the
// user's folder filled from the shipped data (`current` again when the user's
// folder cannot be made). Stale temporaries of the chosen folder are removed.
std::filesystem::path ChooseStartupFolder(const std::filesystem::path& executable,
                                          const std::filesystem::path& current,
                                          const std::filesystem::path& userFolder);
// Makes the chosen folder current; called once before the program starts.
void EnterStartupFolder();
