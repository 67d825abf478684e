// The folders that array files live in, and the rule that turns a name from
// circuit data into a path inside one of them. Until the folder set of the
// circuit-files subsystem is set up they answer the current folder.
#pragma once

#include <filesystem>
#include <string>

#include "support/core_hooks.h"

// Array text files (.arr) and table files: the Funcgen folder of the folder
// set once it is in force, whatever folder is current.
inline std::filesystem::path ArrayFuncgenFolder() {
  char folder[4096];
  const CoreHooks& hooks = CoreHooksGet();
  if (hooks.folderPath && hooks.folderPath("Funcgen", folder, sizeof folder) && folder[0])
    return std::filesystem::path(folder);
  return std::filesystem::path(".");
}
// Delimited text, raw array files, file CRC and file information.
inline std::filesystem::path ArrayStartupFolder() { return std::filesystem::path("."); }

// Resolves name against folder. "\" separators become "/". A name that
// leaves the folder (absolute, a drive, "..", or a linked sub-folder that
// points outside) is refused: false, with the reason in *why. For reading,
// when the exact name is missing a case-insensitive match in its folder is
// used.
bool ArrayResolveFileName(const std::filesystem::path& folder, const std::string& name,
                          bool forWriting, std::filesystem::path* out, std::string* why);
// The same for reading any file the user names (file CRC and information):
// names may lead anywhere.
bool ArrayResolveAnyFileName(const std::filesystem::path& folder, const std::string& name,
                             std::filesystem::path* out);
