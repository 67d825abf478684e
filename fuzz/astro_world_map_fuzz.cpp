// Any bytes as world map files: the first byte picks the outline pair, the
// boundary file or the shoreline triple. The shoreline catalogue (259,200
// bytes) is given as runs of (cell count, address) that fill it in order,
// the last address standing for the cells left, so that a small input can
// point many cells at one description. What a reader accepts must hold
// together, as the drawing relies on it.
#include <cstdint>
#include <cstring>
#include <string>

#include "astro/world_map.h"

namespace {

constexpr int kCells = 180 * 360;

struct Input {
  const uint8_t* at;
  size_t left;
  uint32_t Take(int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes && left > 0; ++k, ++at, --left) v |= static_cast<uint32_t>(*at) << (8 * k);
    return v;
  }
  std::string Piece(size_t n) {
    n = n < left ? n : left;
    std::string s(reinterpret_cast<const char*>(at), n);
    at += n;
    left -= n;
    return s;
  }
  std::string Rest() { return Piece(left); }
};

void Append32(std::string* s, uint32_t v) {
  for (int k = 0; k < 4; ++k) s->push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

void CheckOutline(const WorldOutlineSet& set) {
  for (const WorldOutlineRecord& r : set.records)
    if (r.first < 0 || r.count < 0 || 2 * (static_cast<size_t>(r.first) + r.count) > set.points.size())
      __builtin_trap();
}

void CheckBoundary(const WorldBoundarySet& set) {
  for (const WorldBoundaryRecord& r : set.records)
    if (r.first < 0 || r.count < 0 || 2 * (static_cast<size_t>(r.first) + r.count) > set.points.size())
      __builtin_trap();
}

void CheckShoreline(const WorldShorelineSet& set) {
  if (set.cellFirst.size() != kCells || set.cellEnd.size() != kCells) __builtin_trap();
  for (int c = 0; c < kCells; ++c)
    if (set.cellFirst[c] < 0 || set.cellFirst[c] > set.cellEnd[c] ||
        static_cast<size_t>(set.cellEnd[c]) > set.polygons.size())
      __builtin_trap();
  for (const WorldShorePolygon& p : set.polygons) {
    if (p.firstPoint < 0 || p.pointCount < 0 || 2 * (static_cast<size_t>(p.firstPoint) + p.pointCount) > set.points.size())
      __builtin_trap();
    if (p.firstRim < 0 || p.rimCount < 0 || static_cast<size_t>(p.firstRim) + p.rimCount > set.rims.size())
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  Input in{data + 1, size - 1};
  std::string why;
  switch (data[0] % 3) {
    case 0: {
      const std::string index = in.Piece(in.Take(2));
      WorldOutlineSet set;
      if (WorldOutlineDecode(index, in.Rest(), &set, &why)) CheckOutline(set);
      else if (why.empty()) __builtin_trap();
      break;
    }
    case 1: {
      WorldBoundarySet set;
      if (WorldBoundaryDecode(in.Rest(), &set, &why)) CheckBoundary(set);
      else if (why.empty()) __builtin_trap();
      break;
    }
    default: {
      std::string catalogue;
      catalogue.reserve(kCells * 4);
      uint32_t address = 1;
      for (uint32_t runs = in.Take(1), k = 0; k < runs && catalogue.size() < kCells * 4; ++k) {
        uint32_t count = in.Take(2);
        address = in.Take(4);
        while (count-- > 0 && catalogue.size() < kCells * 4) Append32(&catalogue, address);
      }
      while (catalogue.size() < kCells * 4) Append32(&catalogue, address);
      const std::string cells = in.Piece(in.Take(4));
      WorldShorelineSet set;
      if (WorldShorelineDecode(catalogue, cells, in.Rest(), &set, &why)) CheckShoreline(set);
      else if (why.empty()) __builtin_trap();
      break;
    }
  }
  return 0;
}
