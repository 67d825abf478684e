#include "media/jpeg_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "arrays/arraylist.h"
#include "circuit/folders.h"
#include "core/run_control.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "media/image_array.h"
#include "media/jpeg_codec.h"
#include "support/confined_files.h"
#include "support/crc32.h"
#include "support/numeric_helpers.h"
#include "support/part_files.h"
#include "support/part_symbols.h"
#include "support/safe_save.h"
#include "support/say_once.h"
#include "toolkit/xvt.h"

namespace {

constexpr int kNameSize = 512;

std::filesystem::path StartupFolderPath() {
  DIRECTORY dir;
  xvt_fsys_get_dir(&dir);
  SetStartupDirectory(&dir);
  return std::filesystem::path(dir.path);
}

// Rows of a toolkit image, red green blue per pixel.
struct ImageRows {
  XVT_IMAGE image;
  int32_t width;
};
void ImageRow(void* ctx, int32_t y, unsigned char* row) {
  const auto* s = static_cast<const ImageRows*>(ctx);
  for (int32_t x = 0; x < s->width; ++x) {
    const COLOR c = xvt_image_get_pixel(s->image, x, y);
    row[3 * x] = static_cast<unsigned char>((c >> 16) & 255);
    row[3 * x + 1] = static_cast<unsigned char>((c >> 8) & 255);
    row[3 * x + 2] = static_cast<unsigned char>(c & 255);
  }
}

bool WriteImageFile(const char* path, XVT_IMAGE image, std::string* error) {
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(image, &w, &h);
  ImageRows rows{image, w};
  return JpegEncodeFile(path, w, h, 3, ImageRow, &rows, error);
}

// How a picture named by circuit data came out.
enum class StartupRead { kRead, kMissing, kRefused };

// The file of a name from circuit data read whole, inside the start-up
// folder and without following links, then decoded. A refusal is said once,
// naming shown, the name as the circuit gives it; a name with no file
// behind it is the caller's to report.
StartupRead ReadInStartup(const std::string& rel, const std::string& shown, JpegPicture* pic) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ConfinedReadAll(StartupFolderPath().string(), rel, &bytes, static_cast<size_t>(JPEG_MAX_FILE_BYTES),
                       &shown)) {
    const int err = errno;
    if (ConfinedRefusedAsSpecial(err)) return StartupRead::kRefused;  // said by the open
    if (ConfinedRefusedByLink(err)) {
      FileRefusedOnce(shown, kConfinedLinkReason);
      return StartupRead::kRefused;
    }
    if (err == EFBIG) why = "it is larger than " + std::to_string(JPEG_MAX_FILE_BYTES >> 20) + " MB";
    else if (err == EISDIR) why = "it is a folder";
    else return StartupRead::kMissing;
  } else if (JpegDecodeMemory(bytes.data(), bytes.size(), pic, &why)) {
    return StartupRead::kRead;
  }
  SayOnce("The file " + shown + " is not read: " + why + ".");
  return StartupRead::kRefused;
}

// A picture made in memory and saved under a name from circuit data: inside
// the start-up folder, reached without following links.
bool SaveInStartup(const std::string& rel, const std::vector<unsigned char>& bytes, std::string* error) {
  if (SafeSaveBytesIn(StartupFolderPath().string(), rel, bytes.data(), bytes.size())) return true;
  *error = "can't open " + rel;
  return false;
}

// Rows of an ImageArray: RGB for 3 or 4 channels, grey for 1 or 2, alpha
// premultiplied.
void ArrayRow(void* ctx, int32_t y, unsigned char* row) {
  const auto* s = static_cast<const ImageArrayShape*>(ctx);
  const bool colour = s->channels >= 3;
  for (int32_t x = 0; x < s->width; ++x) {
    const uint32_t c = ImageArrayPixel(*s, x, y);
    if (colour) {
      row[3 * x] = static_cast<unsigned char>((c >> 16) & 255);
      row[3 * x + 1] = static_cast<unsigned char>((c >> 8) & 255);
      row[3 * x + 2] = static_cast<unsigned char>(c & 255);
    } else {
      row[x] = static_cast<unsigned char>(c & 255);
    }
  }
}

}  // namespace

namespace {

// The file name of a part operation as the circuit gives it: the text, the
// name input's suffix and ".jpg" unless the name ends in it.
std::string JpegPartFullName(const char* text, bool withSuffix, double suffixValue) {
  char name[kNameSize];
  std::snprintf(name, sizeof name, "%s", text ? text : "");
  if (withSuffix) {
    int index = -1;
    const size_t len = std::strlen(name);
    if (ArrayFind(suffixValue, &index)) {
      if (ArrayParameterCountAt(index) > 0 && ArrayElementCountAt(index) > 0 &&
          ArrayIsTextParameter(index, 0) && len < 501) {
        const char* cell = ArrayTextCell(index, 0, 0);
        const size_t room = 501 - len;
        std::strncat(name, cell, std::min(room, strnlen(cell, static_cast<size_t>(ArrayTextLength(index, 0)))));
      }
    } else if (suffixValue <= ARRAY_FIRST_ID) {
      // an array id that names no live array adds nothing
    } else {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%d", SaturateToInt32(suffixValue));
      std::strncat(name, digits, sizeof name - len - 1);
    }
  }
  // Room for ".jpg" is kept by the 501 limit above and by the buffer size.
  if (std::strlen(name) > sizeof name - 5) name[sizeof name - 5] = '\0';
  EnsureExtension(name, sizeof name, "jpg");
  return name;
}

}  // namespace

bool JpegPartFileName(const char* text, bool withSuffix, double suffixValue, std::string* path) {
  // An absolute name inside the start-up folder is taken as the rest of it.
  return ConfinedRelativeName(StartupFolderPath().string(), JpegPartFullName(text, withSuffix, suffixValue), path);
}

uint32_t JpegPartFileCrc(const char* text) {
  std::string rel;
  if (!JpegPartFileName(text, false, 0.0, &rel)) return 0;
  FILE* f = ConfinedFopen(StartupFolderPath().string(), rel, "rb");
  if (!f) return 0;
  const uint32_t crc = Crc32Stream(f);
  std::fclose(f);
  return crc;
}

bool ImageReaderJpegOp(Part* parts, int part, const double* values) {
  Part& p = parts[part];
  const bool suffix = p.term[1].driven && parts[p.term[1].driverPart].hasValue;
  // Messages name the file as the circuit does, before the start-up folder
  // is taken off an absolute name or the letter case is matched.
  const std::string name = JpegPartFullName(p.text2, suffix, values ? values[1] : NOVALUE);
  const std::string shown = PartFilePath(name.c_str());
  const std::filesystem::path startup = StartupFolderPath();
  std::string path;
  if (!ConfinedRelativeName(startup.string(), name, &path)) {
    PartFileRefused(name.c_str());
    return false;
  }
  // A name read from a circuit may differ in letter case from the file.
  std::filesystem::path found;
  if (ResolveNameInFolder(startup, path.c_str(), &found)) path = found.lexically_relative(startup).generic_string();
  JpegPicture pic;
  const StartupRead read = ReadInStartup(path, shown, &pic);
  if (read == StartupRead::kMissing) std::fprintf(stderr, "can't open %s\n", shown.c_str());
  if (read != StartupRead::kRead) return false;
  const int32_t sizes[2] = {pic.width, pic.height};
  const char codes[3] = {'c', 'c', 'c'};
  const int channels = pic.components;
  int index = -1;
  if (!ArrayFind(p.arraySlots[0], &index)) {
    if (!ArrayNewPartArray(parts, part, 0, channels, 2, sizes, codes)) return false;
    if (!ArrayFind(parts[part].arraySlots[0], &index)) return false;
  } else {
    bool same = ArrayParameterCountAt(index) == channels && ArrayDimensionCountAt(index) == 2 &&
                ArrayDimensionSizeAt(index, 0) == sizes[0] && ArrayDimensionSizeAt(index, 1) == sizes[1];
    for (int k = 0; same && k < channels; ++k) same = ArrayTypeCodeAt(index, k) == 'c';
    if (!same && !ArrayResize(index, channels, 2, sizes, codes)) return false;
  }
  const size_t n = static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height);
  for (int k = 0; k < channels; ++k) {
    unsigned char* dst = ArrayParameterData(index, k);
    for (size_t e = 0; e < n; ++e) dst[e] = pic.samples[e * static_cast<size_t>(channels) + static_cast<size_t>(k)];
  }
  ArrayChanged(index);
  return true;
}

bool ImageWriterJpegOp(Part* parts, int part, double arrayValue, double nameValue) {
  ImageArrayShape shape;
  if (!ImageArrayGetShape(arrayValue, &shape) || shape.width < 1 || shape.height < 1) return false;
  std::string path;
  if (!JpegPartFileName(parts[part].name, nameValue != NOVALUE, nameValue, &path)) {
    PartFileRefused(parts[part].name);
    return false;
  }
  std::string error;
  const int comps = shape.channels >= 3 ? 3 : 1;
  std::vector<unsigned char> bytes;
  if (!JpegEncodeMemory(&bytes, shape.width, shape.height, comps, ArrayRow, &shape, &error) ||
      !SaveInStartup(path, bytes, &error)) {
    std::fprintf(stderr, "can't open %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WriteImageJpeg(const char* name, XVT_IMAGE image) {
  if (!image) return false;
  std::string error;
  if (!WriteImageFile(name, image, &error)) {
    std::fprintf(stderr, "can't open %s\n", name ? name : "");
    return false;
  }
  return true;
}

bool WriteImageJpegInStartup(const char* name, XVT_IMAGE image) {
  if (!image || !name) return false;
  int32_t w = 0, h = 0;
  xvt_image_get_dimensions(image, &w, &h);
  ImageRows rows{image, w};
  std::vector<unsigned char> bytes;
  std::string error;
  if (!JpegEncodeMemory(&bytes, w, h, 3, ImageRow, &rows, &error) || !SaveInStartup(name, bytes, &error)) {
    std::fprintf(stderr, "can't open %s\n", name);
    return false;
  }
  return true;
}

bool SavePixmapJpeg(PIXMAP pmap, const char* path, std::string* error) {
  if (!pmap) {
    if (error) *error = "no picture";
    return false;
  }
  RCT r;
  xvt_vobj_get_client_rect(pmap, &r);
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  XVT_IMAGE image = xvt_image_create(XVT_IMAGE_RGB, w, h, nullptr);
  if (!image) {
    if (error) *error = "no picture";
    return false;
  }
  const RCT area{0, 0, h, w};
  xvt_image_get_from_pmap(image, pmap, &area, &area);
  const bool ok = WriteImageFile(path, image, error);
  xvt_image_destroy(image);
  return ok;
}

namespace {

// The save dialog and the write behind both entries; clockWin (may be null)
// names the workspace whose clock stands still while the dialog is up.
bool SavePixmapWithDialog(PIXMAP pmap, WINDOW clockWin) {
  FILE_SPEC fs;
  const std::string folder = StartupFolderPath().string();
  std::snprintf(fs.dir.path, sizeof fs.dir.path, "%s", folder.c_str());
  std::snprintf(fs.type, sizeof fs.type, "jpg");
  std::snprintf(fs.name, sizeof fs.name, "image");
  std::snprintf(fs.creator, sizeof fs.creator, "    ");
  Workspace* ws = clockWin ? WorkspaceOfWindow(clockWin) : nullptr;
  const bool holdClock = ws && ws->running && !ws->paused;
  if (holdClock) StopClock(clockWin);
  const FL_STATUS st = xvt_dm_post_file_save(&fs, "Save the image.");
  if (holdClock) StartClock(clockWin);
  if (st == FL_BAD) {
    xvt_dm_post_message("Bad file - not saved.");
    return false;
  }
  if (st != FL_OK) return false;
  const std::string path = (std::filesystem::path(fs.dir.path) / fs.name).string();
  std::string error;
  if (!SavePixmapJpeg(pmap, path.c_str(), &error)) {
    std::fprintf(stderr, "can't open %s\n", path.c_str());
    xvt_dm_post_error("The image could not be saved to %s: %s", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool SaveImageDialog(WINDOW win, int part) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (!ws || part < 0 || part >= ws->partCount || !ws->parts[part].pixmap) return false;
  return SavePixmapWithDialog(ws->parts[part].pixmap, win);
}

bool SaveImageJpegTo(PIXMAP pmap) {
  if (!pmap) return false;
  return SavePixmapWithDialog(pmap, NULL_WIN);
}
