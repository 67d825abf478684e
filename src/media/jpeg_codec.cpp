#include "media/jpeg_codec.h"

#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <jerror.h>

#include "support/safe_save.h"

namespace {

// libjpeg's default error manager prints and calls exit(); ours jumps back
// to the operation, which cleans up and reports. The state lives on the heap
// so that nothing the operation reads after the jump is an automatic object
// changed after setjmp.
struct JpegErrorState {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;  // the data ended early (a warning to libjpeg, fatal to us)
};

JpegErrorState* StateOf(j_common_ptr cinfo) {
  // mgr is the first member, so the manager's address is the state's.
  return reinterpret_cast<JpegErrorState*>(cinfo->err);
}

void ErrorExit(j_common_ptr cinfo) {
  JpegErrorState* st = StateOf(cinfo);
  cinfo->err->format_message(cinfo, st->message);
  std::longjmp(st->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  // Level -1 is a warning about the data; trace messages are ignored.
  if (level >= 0) return;
  JpegErrorState* st = StateOf(cinfo);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
    st->truncated = true;
    cinfo->err->format_message(cinfo, st->message);
  }
  cinfo->err->num_warnings++;
}

void OutputMessage(j_common_ptr) {}

std::unique_ptr<JpegErrorState> NewErrorState() {
  auto st = std::make_unique<JpegErrorState>();
  std::memset(st.get(), 0, sizeof *st);
  jpeg_std_error(&st->mgr);
  st->mgr.error_exit = ErrorExit;
  st->mgr.emit_message = EmitMessage;
  st->mgr.output_message = OutputMessage;
  return st;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// A progressive file may hold any number of scans, and each scan walks
// every block it covers however few bytes it takes: the work of a decode is
// counted in blocks, scan by scan, and a file that would take more is
// stopped before the scan that goes over.
struct ScanWatch {
  jpeg_progress_mgr mgr;  // first member, as with the error state
  int scan;
  int64_t blocks;
};

void WatchScans(j_common_ptr common) {
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* watch = reinterpret_cast<ScanWatch*>(common->progress);
  // Called at every row of every pass; a scan counts once, when it starts.
  if (cinfo->input_scan_number == watch->scan) return;
  watch->scan = cinfo->input_scan_number;
  watch->blocks += static_cast<int64_t>(cinfo->MCUs_per_row) * cinfo->MCU_rows_in_scan * cinfo->blocks_in_MCU;
  if (watch->blocks <= JPEG_MAX_SCAN_BLOCKS) return;
  JpegErrorState* st = StateOf(common);
  std::snprintf(st->message, sizeof st->message,
                "it has too many scans for its size (decoding stopped at scan %d)", watch->scan);
  std::longjmp(st->jump, 1);
}

// The decoder's working state, on the heap for the same reason.
struct DecodeState {
  jpeg_decompress_struct cinfo;
  ScanWatch watch;
  bool created = false;
};

bool DecodeInto(const unsigned char* data, size_t size, JpegPicture* out, std::string* error) {
  std::unique_ptr<JpegErrorState> err = NewErrorState();
  auto ds = std::make_unique<DecodeState>();
  ds->cinfo.err = &err->mgr;
  if (setjmp(err->jump)) {
    if (ds->created) jpeg_destroy_decompress(&ds->cinfo);
    *out = JpegPicture{};
    SetError(error, err->message);
    return false;
  }
  jpeg_CreateDecompress(&ds->cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
  ds->created = true;
  // Big files must not make libjpeg hoard memory either: a progressive file
  // whose coefficients would need more is refused.
  ds->cinfo.mem->max_memory_to_use = JPEG_WORK_MEMORY;
  std::memset(&ds->watch, 0, sizeof ds->watch);
  ds->watch.mgr.progress_monitor = WatchScans;
  ds->cinfo.progress = &ds->watch.mgr;
  jpeg_mem_src(&ds->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&ds->cinfo, TRUE);
  const int64_t w = ds->cinfo.image_width, h = ds->cinfo.image_height;
  if (w < 1 || h < 1 || w > JPEG_MAX_SIDE || h > JPEG_MAX_SIDE || w * h > JPEG_MAX_PIXELS) {
    jpeg_destroy_decompress(&ds->cinfo);
    *out = JpegPicture{};
    SetError(error, "the picture is too large (" + std::to_string(w) + " x " + std::to_string(h) + ")");
    return false;
  }
  jpeg_start_decompress(&ds->cinfo);
  const int comps = ds->cinfo.output_components;
  if (comps != 1 && comps != 3) {
    jpeg_destroy_decompress(&ds->cinfo);
    *out = JpegPicture{};
    SetError(error, "pictures of " + std::to_string(comps) + " components are not read");
    return false;
  }
  out->width = static_cast<int32_t>(ds->cinfo.output_width);
  out->height = static_cast<int32_t>(ds->cinfo.output_height);
  out->components = comps;
  const size_t rowBytes = static_cast<size_t>(out->width) * static_cast<size_t>(comps);
  out->samples.assign(rowBytes * static_cast<size_t>(out->height), 0);
  while (ds->cinfo.output_scanline < ds->cinfo.output_height && !err->truncated) {
    JSAMPROW row = out->samples.data() + rowBytes * ds->cinfo.output_scanline;
    if (jpeg_read_scanlines(&ds->cinfo, &row, 1) != 1) break;
  }
  if (err->truncated || ds->cinfo.output_scanline < ds->cinfo.output_height) {
    jpeg_destroy_decompress(&ds->cinfo);
    *out = JpegPicture{};
    SetError(error, err->message[0] ? err->message : "Premature end of JPEG file");
    return false;
  }
  jpeg_finish_decompress(&ds->cinfo);
  jpeg_destroy_decompress(&ds->cinfo);
  if (err->truncated) {
    *out = JpegPicture{};
    SetError(error, err->message);
    return false;
  }
  return true;
}

struct EncodeState {
  jpeg_compress_struct cinfo;
  bool created = false;
  unsigned char* memBuffer = nullptr;
  unsigned long memSize = 0;
};

// Compresses into the stdio file (when given) or into memory.
bool EncodeTo(FILE* file, std::vector<unsigned char>* mem, int32_t width, int32_t height,
              int32_t components, JpegRowSource rows, void* ctx, std::string* error) {
  if (width < 1 || height < 1 || width > JPEG_MAX_SIDE || height > JPEG_MAX_SIDE ||
      (components != 1 && components != 3) || rows == nullptr) {
    SetError(error, "no picture to write");
    return false;
  }
  std::vector<unsigned char> row(static_cast<size_t>(width) * static_cast<size_t>(components));
  std::unique_ptr<JpegErrorState> err = NewErrorState();
  auto es = std::make_unique<EncodeState>();
  es->cinfo.err = &err->mgr;
  if (setjmp(err->jump)) {
    if (es->created) jpeg_destroy_compress(&es->cinfo);
    std::free(es->memBuffer);
    SetError(error, err->message);
    return false;
  }
  jpeg_CreateCompress(&es->cinfo, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
  es->created = true;
  if (file)
    jpeg_stdio_dest(&es->cinfo, file);
  else
    jpeg_mem_dest(&es->cinfo, &es->memBuffer, &es->memSize);
  es->cinfo.image_width = static_cast<JDIMENSION>(width);
  es->cinfo.image_height = static_cast<JDIMENSION>(height);
  es->cinfo.input_components = components;
  es->cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&es->cinfo);
  jpeg_set_quality(&es->cinfo, 100, TRUE);
  jpeg_start_compress(&es->cinfo, TRUE);
  while (es->cinfo.next_scanline < es->cinfo.image_height) {
    rows(ctx, static_cast<int32_t>(es->cinfo.next_scanline), row.data());
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&es->cinfo, &r, 1);
  }
  jpeg_finish_compress(&es->cinfo);
  jpeg_destroy_compress(&es->cinfo);
  if (mem) mem->assign(es->memBuffer, es->memBuffer + es->memSize);
  std::free(es->memBuffer);
  return true;
}

}  // namespace

bool JpegDecodeMemory(const unsigned char* data, size_t size, JpegPicture* out,
                      std::string* error) {
  *out = JpegPicture{};
  if (data == nullptr || size == 0) {
    SetError(error, "the file is empty");
    return false;
  }
  return DecodeInto(data, size, out, error);
}

bool JpegDecodeFile(const char* path, JpegPicture* out, std::string* error) {
  *out = JpegPicture{};
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) {
    SetError(error, std::string("can't open ") + (path ? path : ""));
    return false;
  }
  std::vector<unsigned char> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && size <= JPEG_MAX_FILE_BYTES && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  if (!ok) {
    SetError(error, size > JPEG_MAX_FILE_BYTES ? "the file is too large" : "the file cannot be read");
    return false;
  }
  return JpegDecodeMemory(bytes.data(), bytes.size(), out, error);
}

bool JpegEncodeFile(const char* path, int32_t width, int32_t height, int32_t components,
                    JpegRowSource rows, void* ctx, std::string* error) {
  if (path == nullptr || *path == '\0') {
    SetError(error, "no file name");
    return false;
  }
  SafeSave save;
  if (!SafeSaveBegin(&save, path)) {
    SetError(error, std::string("can't open ") + path);
    return false;
  }
  const bool encoded = EncodeTo(save.file, nullptr, width, height, components, rows, ctx, error);
  if (!encoded) save.failed = true;
  if (!SafeSaveCommit(&save)) {
    if (encoded) SetError(error, std::string("can't write ") + path);
    return false;
  }
  return true;
}

bool JpegEncodeMemory(std::vector<unsigned char>* out, int32_t width, int32_t height,
                      int32_t components, JpegRowSource rows, void* ctx, std::string* error) {
  out->clear();
  return EncodeTo(nullptr, out, width, height, components, rows, ctx, error);
}
