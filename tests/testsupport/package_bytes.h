// The bytes of one package entry as the package writer lays it out: the
// category byte, then the name and the data, each after its length as four
// little-endian bytes. A package is such entries and a final '!'.
#pragma once

#include <cstdint>
#include <string>

namespace vxtest {

inline std::string PackageEntryBytes(uint8_t category, const std::string& name, const std::string& data) {
  std::string s(1, static_cast<char>(category));
  auto i32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  };
  i32(static_cast<uint32_t>(name.size()));
  s += name;
  i32(static_cast<uint32_t>(data.size()));
  s += data;
  return s;
}

}  // namespace vxtest
