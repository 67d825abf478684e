// Opening the files that circuit data, a wire or a peer names. Such a name
// belongs beneath one folder (the start-up folder, or a kind folder such as
// Shapes or Circuits) and is opened from that folder one component at a
// time without following any link, on a folder or on the file: a link
// planted inside the folder leads nowhere and the open fails. The folder
// itself may be reached through links (the user chose it).
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The name as a path relative to folder ("" for the current folder): "\"
// separates folders, and an absolute name is taken when it lies inside the
// folder. False for an empty name, ".." anywhere, a drive letter, or an
// absolute name elsewhere.
bool ConfinedRelativeName(const std::string& folder, const std::string& name, std::string* rel);

// open(2) of rel beneath folder; -1 with errno set on failure (ELOOP for a
// link on the way or in the file's place, EXDEV for a name that leaves the
// folder, ENXIO for a pipe, device or socket in the file's place, which is
// never waited on and is said once: FileRefusedOnce). Only a regular file or
// a folder is opened.
int ConfinedOpen(const std::string& folder, const std::string& rel, int flags, mode_t mode = 0666);
// The folder that holds rel, opened beneath folder for the *at calls; its
// last component goes to *leaf. -1 on failure.
int ConfinedOpenParent(const std::string& folder, const std::string& rel, std::string* leaf);
// A stdio stream on rel beneath folder; mode as for fopen ("rb", "w", "ab",
// "r+b" ...). Null on failure.
FILE* ConfinedFopen(const std::string& folder, const std::string& rel, const char* mode);
// The whole of the regular file rel beneath folder, when it holds at most
// limit bytes. False with errno set otherwise (EFBIG when too large). A pipe,
// device or socket in its place is said once naming shown when it is given
// (the name as the circuit gives it), else folder and rel.
bool ConfinedReadAll(const std::string& folder, const std::string& rel, std::vector<uint8_t>* out,
                     size_t limit = SIZE_MAX, const std::string* shown = nullptr);
// A path the user chose (links followed), opened as fopen would but
// without waiting on a pipe: null, with errno ENXIO and the refusal said
// once, for anything but a regular file (EISDIR for a folder).
FILE* OpenRegularPath(const std::string& path, const char* mode);
// The file at path itself, in its folder as the path names it: a link in
// its place is not followed. For files a listing or the program's own data
// names; fopen modes as above.
FILE* ConfinedFopenFile(const std::string& path, const char* mode);
// The whole of that file; false when it cannot be opened or read.
bool ConfinedReadFile(const std::string& path, std::string* out);

// True for the errno of a name refused for a link on its way or for leaving
// its folder. ENOTDIR is not one: it comes from a plain file named as a
// folder.
inline bool ConfinedRefusedByLink(int err) { return err == ELOOP || err == EXDEV; }
// What a reader says of a name refused so.
inline constexpr char kConfinedLinkReason[] = "it is reached through a link, which parts do not follow";
// True for the errno of a name refused for not being a regular file.
inline bool ConfinedRefusedAsSpecial(int err) { return err == ENXIO; }
inline constexpr char kConfinedSpecialReason[] =
    "it is not a regular file (a pipe, a device or a socket), which parts do not open";

// Removes the file rel beneath folder (a link there is removed, not followed).
bool ConfinedRemove(const std::string& folder, const std::string& rel);

// Tests: walk component by component even where the kernel offers openat2.
void ConfinedForceWalk(bool on);
