// PNG files of rendered pictures (3 bytes per pixel, top row first): the
// golden pictures of the 3D View's tests and the View's own snapshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool View3DWritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);
bool View3DReadPng(const std::string& path, std::vector<uint8_t>* rgb, int* width, int* height);
