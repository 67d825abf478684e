// The Create slots of a table of part rows: a class record's Create slot
// takes no row, so each row gets a function of its own that hands its row
// to the family's init.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "core/dispatch.h"
#include "toolkit/xvt.h"

template <const auto& Rows, auto Init, size_t K>
void RowCreateSlot(WINDOW win, int) {
  Init(win, Rows[K]);
}
template <const auto& Rows, auto Init, size_t... K>
constexpr std::array<PartCreateFn, sizeof...(K)> RowCreateSlotsOf(std::index_sequence<K...>) {
  return {RowCreateSlot<Rows, Init, K>...};
}
// Slot k calls Init(win, Rows[k]).
template <const auto& Rows, auto Init>
constexpr auto RowCreateSlots() {
  return RowCreateSlotsOf<Rows, Init>(std::make_index_sequence<std::size(Rows)>());
}
