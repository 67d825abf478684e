/*
 * Checks that CircuitRelativeName prefixes a file name with its folder's path below the Circuits
 * folder, joined by backslashes. The name stays bare for the Circuits folder itself and for any
 * folder outside it. The Circuits location comes from the folderPath hook, which here returns an
 * upper-case spelling, so the match ignores letter case.
 */
#include "support/circuit_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/core_hooks.h"
#include "testsupport/fresh_folder.h"

namespace {

std::string Relative(const std::string& name, const std::filesystem::path& folder, int size = 300) {
  DIRECTORY dir;
  std::snprintf(dir.path, sizeof dir.path, "%s", folder.string().c_str());
  char out[300];
  CircuitRelativeName(name.c_str(), &dir, out, size);
  return out;
}

}  // namespace

TEST(CircuitNames, RelativeToTheCircuitsFolder) {
  vxtest::FreshFolder folder;
  namespace fs = std::filesystem;
  fs::create_directories(folder.path() / "Circuits" / "Cars" / "Old");
  fs::create_directories(folder.path() / "Circuits2");
  fs::create_directories(folder.path() / "Elsewhere");
  // The Circuits folder given in another letter case.
  static std::string circuits;
  circuits = (folder.path() / "CIRCUITS").string();
  CoreHooksGet().folderPath = [](const char*, char* out, int size) {
    std::snprintf(out, static_cast<size_t>(size), "%s", circuits.c_str());
    return true;
  };
  EXPECT_EQ(Relative("car.cct", folder.path() / "Circuits"), "car.cct");
  EXPECT_EQ(Relative("car.cct", folder.path() / "Circuits" / "Cars"), "Cars\\car.cct");
  EXPECT_EQ(Relative("car.cct", folder.path() / "Circuits" / "Cars" / "Old"),
            "Cars\\Old\\car.cct");
  EXPECT_EQ(Relative("car.cct", folder.path() / "Elsewhere"), "car.cct");
  // Circuits2 begins with the same letters but is not below Circuits, so the name stays bare.
  EXPECT_EQ(Relative("car.cct", folder.path() / "Circuits2"), "car.cct");
  // A size of 8 keeps seven characters of Cars\car.cct plus the terminator.
  EXPECT_EQ(Relative("car.cct", folder.path() / "Circuits" / "Cars", 8), "Cars\\ca");
  // Cleared so that later tests do not see this folder.
  CoreHooksGet().folderPath = nullptr;
}
