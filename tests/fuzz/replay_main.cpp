// Runs a fuzz target's entry function once over each checked-in input, the
// way libFuzzer runs a list of files, but in the sanitizer test build: each
// argument is an input file or a folder of them. Any sanitizer report ends
// the process with an error status. No inputs at all is an error too, so that
// a target whose seeds went missing does not pass unseen. Under the
// sanitizers an allocation past the inputs' memory budget is a failure too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));

namespace {

// As scripts/fuzz's -malloc_limit_mb: no input may make one allocation
// larger than a whole input's memory budget.
constexpr size_t kMallocLimit = size_t{400} << 20;

void MallocHook(const volatile void*, size_t size) {
  if (size <= kMallocLimit) return;
  char text[160];
  const int n = std::snprintf(text, sizeof text, "==ERROR: replay: one allocation of %zu MB, more than %zu MB\n",
                              size >> 20, kMallocLimit >> 20);
  if (n > 0) fwrite(text, 1, static_cast<size_t>(n), stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // Absolute names first: the targets' set-up may change the current folder.
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    const fs::path arg = fs::absolute(argv[i], ec);
    if (fs::is_directory(arg, ec)) {
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(arg, ec))
        if (e.is_regular_file(ec)) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (fs::is_regular_file(arg, ec)) {
      inputs.push_back(arg);
    } else {
      // A target may have seeds but no regression inputs yet.
      std::printf("replay: no %s\n", argv[i]);
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "replay: no inputs\n");
    return 2;
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  if (__sanitizer_install_malloc_and_free_hooks)
    __sanitizer_install_malloc_and_free_hooks(MallocHook, [](const volatile void*) {});
  for (const fs::path& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
      return 2;
    }
    std::printf("replay: %s\n", path.c_str());
    std::fflush(stdout);
    // A buffer of exactly the input's size, so that a read past its end is
    // reported as libFuzzer's would be.
    const std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
    std::memcpy(data.get(), bytes.data(), bytes.size());
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
  }
  std::printf("replay: %zu inputs\n", inputs.size());
  return 0;
}
