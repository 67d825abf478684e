// A workspace for the array math part tests: parts placed from their
// palette slot, inputs driven by source parts, arrays made from cells.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "arrays/arraylist.h"
#include "arrays/element_access.h"
#include "core/dispatch.h"
#include "core/parts_index.h"
#include "parts/display/display_fixture.h"

namespace vxtest {

struct MathDesk : DisplayDesk {
  using DisplayDesk::DisplayDesk;
  // A part of the type from its palette slot, dropped at (300, 250); input
  // pins take sources holding the values, in pin order.
  int Place(int type, std::initializer_list<std::pair<int, double>> inputs = {}) {
    PartClassOf(type).Create(win(), 0);
    const int i = ws.partCount - 1;
    Drop(i, 300, 250);
    for (const auto& [pin, v] : inputs) Wire(i, pin, AddSource(v));
    return i;
  }
  // Hand-made links, made known to the engine's index.
  void Wire(int reader, int pin, int driver, int driverPin = 0) {
    DisplayDesk::Wire(reader, pin, driver, driverPin);
    NotePartLinksChanged();
  }
  void Run(int i) { PartClassOf(ws.parts[i].type).Propagate(win(), ws.parts, ws.partCount, i); }
  void Set(int i, int pin, double v) { ws.parts[ws.parts[i].term[pin].driverPart].term[0].value = v; }
  void Unset(int i, int pin) { ws.parts[ws.parts[i].term[pin].driverPart].hasValue = 0; }
  // An array of the sizes with one column of cells per parameter (first
  // dimension fastest), all Double.
  static double Make(std::vector<int32_t> sizes, std::vector<std::vector<double>> params) {
    const std::string codes(params.size(), 'D');
    const int t = ArrayNew(static_cast<int>(params.size()), static_cast<int>(sizes.size()), sizes.data(),
                           codes.c_str());
    for (size_t p = 0; p < params.size(); ++p)
      for (size_t k = 0; k < params[p].size(); ++k)
        ArraySetValue(t, static_cast<int>(k), static_cast<int>(p), params[p][k]);
    ArrayChanged(t);
    return ArrayRecordAt(t).id;
  }
  static std::vector<double> Cells(double id, int param = 0) {
    std::vector<double> out;
    int t = -1;
    if (!ArrayFind(id, &t)) return out;
    for (int k = 0; k < ArrayRecordAt(t).elementCount; ++k) out.push_back(ArrayGetValue(t, k, param));
    return out;
  }
};

}  // namespace vxtest
