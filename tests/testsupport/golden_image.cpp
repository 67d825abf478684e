/*
 * Checks an offscreen drawing against a stored picture. Crop copies the requested area of the
 * image into packed RGB bytes. MatchesGolden then takes one of two paths. When VX_UPDATE_GOLDEN is
 * exactly "1", it writes those bytes as a binary PPM under SourceDir()/folder/name.ppm. Otherwise
 * it reads that PPM back and counts the pixels in which any channel is off by more than 64. If too
 * many pixels differ, the current drawing is written to the temporary folder so that the failure
 * message can name it.
 */
#include "testsupport/golden_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "testsupport/fresh_folder.h"

namespace vxtest {

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// The area is clamped to the image first. For example, a 100x50 image with an area from left -5 to
// right 120 crops columns 0 to 99, a width of 100. An area lying wholly outside the image gives
// width or height 0 and no bytes.
Picture Crop(XVT_IMAGE img, const RCT& area) {
  Picture p;
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(img, &w, &h);
  const int left = std::max<int>(0, area.left), top = std::max<int>(0, area.top);
  const int right = std::min<int>(w, area.right), bottom = std::min<int>(h, area.bottom);
  p.width = std::max(0, right - left);
  p.height = std::max(0, bottom - top);
  p.rgb.reserve(static_cast<size_t>(p.width) * p.height * 3);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const COLOR c = xvt_image_get_pixel(img, x, y);
      // Channels are taken from bits 16–23, 8–15 and 0–7, in the red, green, blue order that a P6
      // file stores.
      p.rgb.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
      p.rgb.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
      p.rgb.push_back(static_cast<unsigned char>(c & 0xFF));
    }
  return p;
}

bool WritePpm(const std::filesystem::path& path, const Picture& p) {
  // The folder is made first, so that regenerating into a new golden folder does not fail on open.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << p.width << " " << p.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
  return static_cast<bool>(out);
}

bool ReadPpm(const std::filesystem::path& path, Picture* p) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  // Only a P6 header with a maxval of 255 is accepted, which means exactly one byte per channel.
  if (!(in >> magic >> p->width >> p->height >> maxval) || magic != "P6" || maxval != 255) return false;
  // This skips the single whitespace byte after maxval, so that the pixel bytes are read from
  // their true start.
  in.get();
  // The 10000 limit bounds the buffer resized below.
  if (p->width <= 0 || p->height <= 0 || p->width > 10000 || p->height > 10000) return false;
  p->rgb.resize(static_cast<size_t>(p->width) * p->height * 3);
  in.read(reinterpret_cast<char*>(p->rgb.data()), static_cast<std::streamsize>(p->rgb.size()));
  // A file shorter than width*height*3 bytes leaves the stream failed, and the read counts as
  // failed.
  return static_cast<bool>(in);
}

}  // namespace

bool MatchesGolden(XVT_IMAGE img, const RCT& area, const std::string& folder, const std::string& name,
                   std::string* why) {
  const Picture now = Crop(img, area);
  const std::filesystem::path path = SourceDir() / folder / (name + ".ppm");
  const char* update = std::getenv("VX_UPDATE_GOLDEN");
  // Only the exact value "1" switches to writing. In that mode the picture is stored and reported
  // as matching, with no comparison.
  if (update && std::strcmp(update, "1") == 0) {
    if (!WritePpm(path, now)) {
      if (why) *why = "cannot write " + path.string();
      return false;
    }
    return true;
  }
  Picture want;
  if (!ReadPpm(path, &want)) {
    if (why) *why = "no golden picture " + path.string() + " (scripts/update-goldens makes it)";
    return false;
  }
  // Sizes are checked before the pixel loop, which indexes both byte arrays with the same k and
  // needs them to be equal in length.
  if (want.width != now.width || want.height != now.height) {
    std::ostringstream s;
    s << name << ": size " << now.width << "x" << now.height << ", golden " << want.width << "x" << want.height;
    if (why) *why = s.str();
    return false;
  }
  int differing = 0;
  for (size_t k = 0; k < now.rgb.size(); k += 3) {
    for (size_t c = 0; c < 3; ++c) {
      // The break counts a pixel once, however many of its channels differ.
      if (std::abs(int{now.rgb[k + c]} - int{want.rgb[k + c]}) > 64) {
        ++differing;
        break;
      }
    }
  }
  // For example, 200x100 pixels allow 200 differing pixels, while 30x20 = 600 pixels gives 6,
  // which is raised to 8.
  const int allowed = std::max(8, now.width * now.height / 100);
  if (differing > allowed) {
    // The picture as drawn now, next to the test program, for a look.
    const std::filesystem::path actual = std::filesystem::temp_directory_path() / (name + ".actual.ppm");
    // The write's result is not checked; the message names the path either way.
    WritePpm(actual, now);
    std::ostringstream s;
    s << name << ": " << differing << " pixels differ (at most " << allowed << "); drawn now: " << actual.string();
    if (why) *why = s.str();
    return false;
  }
  return true;
}

}  // namespace vxtest
