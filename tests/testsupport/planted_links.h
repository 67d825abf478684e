// A file outside the start-up folder, reached from a folder inside through
// a planted linked folder ("linked/<leaf>") and a planted linked file; the
// inside folder also holds a plain copy ("plain" plus the leaf's extension).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vxtest {

struct PlantedLinks {
  std::filesystem::path outside;
  PlantedLinks(const std::filesystem::path& inside, const std::string& leaf, const std::string& text,
               const std::string& linkedFile) {
    namespace fs = std::filesystem;
    const fs::path in = inside.empty() ? fs::current_path() : inside;
    // A fresh folder of its own: a fixed name under the shared temporary
    // folder could be planted by someone else first.
    std::string made = (fs::temp_directory_path() / "vx-outside-XXXXXX").string();
    if (!mkdtemp(made.data())) throw std::runtime_error("mkdtemp failed");
    outside = made;
    std::ofstream(outside / leaf, std::ios::binary) << text;
    std::ofstream(in / ("plain" + fs::path(leaf).extension().string()), std::ios::binary) << text;
    fs::create_directory_symlink(outside, in / "linked");
    fs::create_symlink(outside / leaf, in / linkedFile);
  }
  ~PlantedLinks() {
    std::error_code ec;
    std::filesystem::remove_all(outside, ec);
  }
  PlantedLinks(const PlantedLinks&) = delete;
  PlantedLinks& operator=(const PlantedLinks&) = delete;
};

}  // namespace vxtest
