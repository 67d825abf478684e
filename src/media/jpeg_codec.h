// JPEG coding through libjpeg with an error manager of our own: a damaged
// file, a failed write or a library error ends the one operation with a
// message text and a false result, never the program. Every JPEG we write
// is baseline at quality 100, RGB or greyscale, with nothing of our own in
// it; a file is written under a temporary name and renamed over the target,
// so a failed save leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pictures larger than this on a side are refused (toolkit images keep
// their sizes in 16 bits), and so is anything over the pixel cap, before
// any sample buffer is allocated. A file of a few hundred bytes can ask
// for the cap and be decoded whole (missing data reads as zeros): its
// samples (3 bytes a pixel), the Image Reader's array of them (as much
// again) and libjpeg's working memory, up to JPEG_WORK_MEMORY for a
// progressive file's coefficients, stay within 400 MB (48 + 48 + 128 MB at
// 16 M pixels), and its decoding well within 5 s.
inline constexpr int32_t JPEG_MAX_SIDE = 32767;
inline constexpr int64_t JPEG_MAX_PIXELS = int64_t{16} * 1024 * 1024;
inline constexpr long JPEG_WORK_MEMORY = 128L * 1024 * 1024;
// Decoding work is bounded too: every scan of a progressive file walks all
// the blocks it covers, so a file of a few dozen bytes a scan could keep the
// decoder busy for minutes. The blocks of all scans together may be 64 full
// passes over the largest colour picture (3 x pixels / 64 blocks a pass), a
// fraction of a second at some 10 ns a block; an ordinary progressive file
// makes about 5 such passes (10 scans), and a small picture may have
// thousands of scans.
inline constexpr int64_t JPEG_MAX_SCAN_BLOCKS = JPEG_MAX_PIXELS * 3;
// Files larger than this are not read: twice the samples of the largest
// picture, which no JPEG of it needs, so that the file read whole fits in
// the same 400 MB beside its picture.
inline constexpr int64_t JPEG_MAX_FILE_BYTES = JPEG_MAX_PIXELS * 3 * 2;
static_assert(JPEG_MAX_FILE_BYTES + JPEG_MAX_PIXELS * 3 * 2 + JPEG_WORK_MEMORY <= int64_t{400} * 1024 * 1024);

// A decoded picture: rows from the top, `components` samples per pixel
// (1 grey, 3 red green blue).
struct JpegPicture {
  int32_t width = 0;
  int32_t height = 0;
  int32_t components = 0;
  std::vector<unsigned char> samples;
};

// Decoding. On failure *error (may be null) holds the reason and *out is
// left empty. A file that ends early is refused, as its lower part would be
// made up.
bool JpegDecodeMemory(const unsigned char* data, size_t size, JpegPicture* out,
                      std::string* error);
bool JpegDecodeFile(const char* path, JpegPicture* out, std::string* error);

// Fills row y (width x components bytes) of a picture being written.
using JpegRowSource = void (*)(void* ctx, int32_t y, unsigned char* row);

// Encodes width x height pixels of 1 (grey) or 3 (RGB) components into the
// named file through a temporary file in the same folder. False, with the
// reason in *error, when the file cannot be created or written; the target
// is then untouched.
bool JpegEncodeFile(const char* path, int32_t width, int32_t height, int32_t components,
                    JpegRowSource rows, void* ctx, std::string* error);
// The same into memory (tests, seeds).
bool JpegEncodeMemory(std::vector<unsigned char>* out, int32_t width, int32_t height,
                      int32_t components, JpegRowSource rows, void* ctx, std::string* error);
