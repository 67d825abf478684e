/*
 * Finds the name under which a circuit file is recorded by comparing its folder, as text,
 * case-insensitively with the Circuits folder text. If either text cannot be obtained, the plain
 * name is used.
 */
#include "support/circuit_names.h"

#include <cstring>
#include <string>

#include "support/core_hooks.h"
#include "support/text_utils.h"
#include "toolkit/xvt.h"

// Weak, so a strong definition elsewhere replaces it at link time.
__attribute__((weak)) bool CircuitsLocalFolderText(char* out, int size) {
  return HookFolderPath("Circuits", out, size);
}

namespace {

void CopyOut(const std::string& s, char* out, int size) {
  if (!out || size < 1) return;
  // Longer text is cut to size - 1 bytes so the terminator fits.
  size_t n = s.size() < static_cast<size_t>(size - 1) ? s.size() : static_cast<size_t>(size - 1);
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string WithoutTrailingSeparators(std::string s) {
  while (s.size() > 1 && IsSeparator(s.back())) s.pop_back();
  return s;
}

}  // namespace

void CircuitRelativeName(const char* name, const DIRECTORY* dir, char* out, int size) {
  const char* base = name ? name : "";
  char dText[301] = "";
  char cText[301] = "";
  if (!dir || !xvt_fsys_convert_dir_to_str(dir, dText, sizeof dText) ||
      !CircuitsLocalFolderText(cText, sizeof cText)) {
    CopyOut(base, out, size);
    return;
  }
  std::string d = WithoutTrailingSeparators(dText);
  std::string c = WithoutTrailingSeparators(cText);
  if (c.empty() || CompareNoCase(d.c_str(), c.c_str()) == 0) {
    CopyOut(base, out, size);
    return;
  }
  // Below the Circuits folder only when a separator follows its path, so a
  // sibling such as "Circuits2" is not taken for a subfolder.
  if (d.size() > c.size() + 1 && CompareNoCaseN(d.c_str(), c.c_str(), static_cast<int>(c.size())) == 0 &&
      IsSeparator(d[c.size()])) {
    // With Circuits at "C:\Circuits" and the folder "C:\Circuits\Lab/A" this gives "Lab\A", and
    // the recorded name becomes "Lab\A\name".
    std::string rel = d.substr(c.size() + 1);
    for (char& ch : rel)
      if (ch == '/') ch = '\\';
    CopyOut(rel + "\\" + base, out, size);
    return;
  }
  CopyOut(base, out, size);
}
