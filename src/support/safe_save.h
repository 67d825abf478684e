// Saving a file so that a crash, a full disk or a planted link never leaves
// a damaged or misplaced file under the target's name. The bytes go to a
// temporary file of its own in the target's folder, named
// ".<name>.vxsave-XXXXXX", created exclusively (never through a link),
// readable by the owner alone and marked by its mode (sticky bit and 0600);
// the commit gives it the target's permissions (a new file: the usual ones
// for the umask) and renames it over the target. A save holds a lock on its
// temporary file until it ends, so temporary files of that name and mode
// whose lock is free were left by a save that died; they are removed when
// their folder is next saved into (at most once in SAFE_SAVE_STALE_SECONDS
// per folder), and at start-up.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

struct SafeSave {
  FILE* file = nullptr;  // the temporary file, open for writing bytes
  std::string temp;      // its path
  std::string target;
  int lockFd = -1;       // holds the lock until the save ends
  int dirFd = -1;        // the target's folder, for the *at calls
  std::string tempLeaf, leaf;  // the names in that folder
  bool keepExisting = false;   // the commit never replaces a file already there
  bool failed = false;   // a step before the rename went wrong
};

// Makes the temporary file for target (after removing dead temporaries of
// the folder). False, with nothing created, when it cannot be made.
bool SafeSaveBegin(SafeSave* s, const char* target);
// The same for a name from circuit data, a wire or a peer: rel is reached
// beneath folder without following any link (support/confined_files.h).
bool SafeSaveBeginIn(SafeSave* s, const std::string& folder, const std::string& rel);
// Flushes, syncs and closes the temporary file; the path s->temp stays
// valid for a last touch (the circuit writer patches its CRC there) until
// SafeSaveCommit or SafeSaveAbandon.
bool SafeSaveClose(SafeSave* s);
// Closes (when still open), gives the temporary file the target's
// permissions and renames it over the target.
// False when anything failed: the temporary file is removed and the target
// is as it was.
bool SafeSaveCommit(SafeSave* s);
// Drops the save: the temporary file is removed, the target untouched.
void SafeSaveAbandon(SafeSave* s);
// The whole file in one call.
bool SafeSaveBytes(const char* target, const void* data, size_t size);
bool SafeSaveBytesIn(const std::string& folder, const std::string& rel, const void* data, size_t size);

// Whether a file name (no folder) has the pattern of our temporary files:
// ".", a name of at least one character, ".vxsave-" and six letters or
// digits.
bool SafeSaveIsTempName(std::string_view leaf);
// Removes the temporary files of the open folder whose save is no longer
// running and that are older than minAgeSeconds; returns how many went.
int SafeSaveRemoveStaleAt(int dirFd, int minAgeSeconds);
// The age below which a temporary file may still belong to a save that is
// about to lock it.
inline constexpr int SAFE_SAVE_STALE_SECONDS = 10;
// Forgets which folders were swept lately, so the next save into each
// sweeps it (tests).
void SafeSaveForgetSweepsForTests();
