#pragma once
// A picture as an 8-bit RGB PNG file, for the tools that write what they drew (the mesh check's
// pictures, the battlefield picture). The rows are given as B, G, R, A bytes, pitch bytes apart.
#include <cstdint>
#include <string>

bool WritePng(const std::string& path, const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch);
