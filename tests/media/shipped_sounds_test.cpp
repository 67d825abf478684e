// The clock and wiring sounds the program ships in data/Sounds: each one is
// a short, quiet 16-bit PCM WAVE file our own reader accepts, the six differ,
// and each plays through the program's sound service from the Sounds folder
// to ALSA's file plugin, which receives the very samples sox decodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/app.h"
#include "core/family_hooks.h"
#include "media/sound_device.h"
#include "media/wave_file.h"
#include "support/settings.h"
#include "testsupport/fresh_folder.h"
#include "toolkit/xvt_test.h"

namespace fs = std::filesystem;

namespace {

const char* const kSounds[] = {"Click.wav", "PlugIn.wav", "Unplug.wav", "Neaten.wav", "Release.wav", "Straighten.wav"};

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string SoxSamples(const fs::path& wav) {
  std::string out;
  const std::string cmd = "sox '" + wav.string() + "' -t raw -e signed -b 16 -L - 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  if (p) pclose(p);
  return out;
}

TEST(ShippedSounds, ShortQuietDistinctAndPlayedFromTheSoundsFolder) {
  const fs::path shipped = vxtest::SourceDir() / "data" / "Sounds";
  vxtest::FreshFolder folder;
  // The start-up folder as a first start leaves it: the shipped sounds copied in.
  fs::create_directories(folder.path() / "Sounds");
  for (const char* name : kSounds) fs::copy_file(shipped / name, folder.path() / "Sounds" / name);
  xvt_test_start(TaskEventHandler);
  auto play = EngineServicesGet().PlaySoundFile;
  ASSERT_NE(play, nullptr);

  std::set<std::string> seen;
  for (const char* name : kSounds) {
    SCOPED_TRACE(name);
    const std::string file = ReadAll(shipped / name);
    WavInfo info;
    ASSERT_TRUE(WavParse(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &info));
    EXPECT_EQ(info.formatTag, 1);
    EXPECT_EQ(info.bits, 16);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.dataPresent, info.dataSize);
    const double seconds = info.dataSize / 2.0 / info.rate;
    EXPECT_GT(seconds, 0.005);
    EXPECT_LT(seconds, 0.25);
    const std::string samples = file.substr(info.dataOffset, info.dataSize);
    EXPECT_EQ(samples, SoxSamples(shipped / name));
    int peak = 0;
    for (size_t k = 0; k + 1 < samples.size(); k += 2) {
      const int v = static_cast<int16_t>(static_cast<uint8_t>(samples[k]) | static_cast<uint8_t>(samples[k + 1]) << 8);
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 1000);    // audible
    EXPECT_LT(peak, 0.7 * 32768);  // but never at full scale
    EXPECT_TRUE(seen.insert(samples).second) << "same samples as another sound";

    // Played as the wiring and the clock play it: by name, from the Sounds folder.
    const std::string raw = std::string(name) + ".raw";
    SettingsSetString("SOUND_DEVICE", ("file:'" + raw + "',raw").c_str());
    play(name);
    SoundWaitIdle();
    const std::string played = ReadAll(folder.path() / raw);
    ASSERT_GE(played.size(), samples.size());
    EXPECT_EQ(played.substr(0, samples.size()), samples);
  }
}

}  // namespace
