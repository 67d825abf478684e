// Decoding JPEG files the Image Reader may be given: the JPEG fuzz target's
// progressive 4096 x 4096 grey of 7,000 scans that skip every block (258 KB),
// the same picture with the most such scans a file may have (192), and the
// shipped Sunset.jpg. The scan counter says where the decoder stopped. Run
// from the source tree (or set VX_SOURCE_DIR) so that the files are found.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/jpeg_codec.h"

namespace fs = std::filesystem;

namespace {

fs::path SourceFolder() {
  std::error_code ec;
  std::vector<fs::path> tries;
  if (const char* env = std::getenv("VX_SOURCE_DIR")) tries.push_back(env);
  for (fs::path p = fs::current_path(ec); !p.empty(); p = p.parent_path()) {
    tries.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (const fs::path& p : tries)
    if (fs::is_regular_file(p / "scripts" / "make_scan_flood_jpeg", ec)) return p;
  return {};
}

std::vector<unsigned char> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Decode(benchmark::State& state, const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) {
    state.SkipWithError("file not found (run from the source tree or set VX_SOURCE_DIR)");
    return;
  }
  bool read = false;
  std::string error;
  for (auto _ : state) {
    JpegPicture pic;
    read = JpegDecodeMemory(bytes.data(), bytes.size(), &pic, &error);
    benchmark::DoNotOptimize(pic.samples.data());
  }
  state.counters["read"] = read ? 1 : 0;
  const size_t at = error.find("scan ");
  state.counters["stopped_at_scan"] = at == std::string::npos ? 0 : std::atoi(error.c_str() + at + 5);
  state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024.0;
}

void BM_JpegDecodeScanFlood7000(benchmark::State& state) {
  const fs::path root = SourceFolder();
  Decode(state, root.empty() ? std::vector<unsigned char>{}
                             : ReadBytes(root / "fuzz" / "regressions" / "jpeg_reader_fuzz" /
                                         "progressive_7000_empty_scans_of_4096_by_4096"));
}
BENCHMARK(BM_JpegDecodeScanFlood7000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegDecodeScanFloodAtTheBound(benchmark::State& state) {
  const fs::path root = SourceFolder();
  std::vector<unsigned char> bytes;
  if (!root.empty()) {
    const fs::path out = fs::temp_directory_path() / ("vx-scan-flood-" + std::to_string(getpid()) + ".jpg");
    const std::string cmd = "python3 '" + (root / "scripts" / "make_scan_flood_jpeg").string() + "' 4096 4096 191 '" +
                            out.string() + "'";
    if (std::system(cmd.c_str()) == 0) bytes = ReadBytes(out);
    std::error_code ec;
    fs::remove(out, ec);
  }
  Decode(state, bytes);
}
BENCHMARK(BM_JpegDecodeScanFloodAtTheBound)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegDecodeSunset(benchmark::State& state) {
  const fs::path root = SourceFolder();
  Decode(state, root.empty() ? std::vector<unsigned char>{} : ReadBytes(root / "data" / "Sunset.jpg"));
}
BENCHMARK(BM_JpegDecodeSunset)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
