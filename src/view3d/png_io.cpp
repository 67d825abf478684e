/*
 * Converts between PNG files and packed RGB buffers (three bytes per pixel, top row first) through
 * Qt's QImage. Pixels are copied row by row because QImage rows can be padded.
 */
#include "view3d/png_io.h"

#include <QImage>
#include <QString>
#include <cstring>

bool View3DWritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
  // A buffer shorter than width × height × 3 is rejected (2×2 needs 12 bytes); extra bytes are
  // ignored.
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) return false;
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y)
    std::memcpy(image.scanLine(y), rgb.data() + static_cast<size_t>(y) * width * 3, static_cast<size_t>(width) * 3);
  return image.save(QString::fromStdString(path), "PNG");
}

bool View3DReadPng(const std::string& path, std::vector<uint8_t>* rgb, int* width, int* height) {
  QImage image;
  if (!image.load(QString::fromStdString(path), "PNG")) return false;
  // Any loaded format becomes RGB888, so each row copies as exactly width × 3 bytes.
  image = image.convertToFormat(QImage::Format_RGB888);
  *width = image.width();
  *height = image.height();
  rgb->resize(static_cast<size_t>(*width) * *height * 3);
  for (int y = 0; y < *height; ++y)
    std::memcpy(rgb->data() + static_cast<size_t>(y) * *width * 3, image.constScanLine(y),
                static_cast<size_t>(*width) * 3);
  return true;
}
