// An offscreen OpenGL context for drawing without a window: EGL on Mesa's
// surfaceless platform (software rendering where there is no GPU) with a
// framebuffer object of the size asked for. One context per process, made
// on first use; the 3D View renders through it under the offscreen
// platform, and tests and benchmarks read its pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Makes the offscreen context current with a framebuffer of width x height
// (RGBA, 24-bit depth) bound. False, with the reason, when no context can
// be made.
bool GLOffscreenBegin(int width, int height, std::string* why = nullptr);
// The framebuffer's pixels, top row first, 3 bytes (red, green, blue) each.
void GLOffscreenReadRgb(int width, int height, std::vector<uint8_t>* rgb);
