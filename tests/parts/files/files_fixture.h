// A workspace for the file part tests in a fresh start-up folder: parts
// placed from their palette slot, sources on their inputs, and file bytes
// written and read back.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "parts/files/files_parts.h"

namespace vxtest {

struct FileDesk : MathDesk {
  using MathDesk::MathDesk;
  // A source on every left-hand input and the handle pin (value 0.0).
  int PlaceWired(int type) {
    const int i = Place(type);
    for (int k = 0; k < ws.parts[i].terminalCount; ++k)
      if (ws.parts[i].term[k].isInput) Wire(i, k, AddSource(0.0));
    return i;
  }
  // Drives pin of part i from output pin of part driver.
  void Link(int i, int pin, int driver, int driverPin) { Wire(i, pin, driver, driverPin); }
  // A rising edge on pin 0 (low, run, high, run).
  void Strobe(int i, int pin = 0) {
    Set(i, pin, 0.0);
    Run(i);
    Set(i, pin, 5.0);
    Run(i);
  }
  std::string Bytes(const std::string& name) const { return folder.ReadFile(name); }
  // A one-parameter text array of the code holding the texts.
  static double Texts(std::vector<std::string> texts, char code = 's') {
    const auto n = static_cast<int32_t>(texts.size());
    const int t = ArrayNew(1, 1, &n, &code);
    for (int k = 0; k < n; ++k) std::strcpy(ArrayTextCell(t, k, 0), texts[static_cast<size_t>(k)].c_str());
    ArrayChanged(t);
    return ArrayRecordAt(t).id;
  }
  static std::string Text(double id, int element) {
    int t = -1;
    if (!ArrayFind(id, &t)) return "<none>";
    return ArrayTextCell(t, element, 0);
  }
};

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace vxtest
