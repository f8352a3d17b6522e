#pragma once
// A line of text drawn into a texture being written (a picture that says something: the victory
// and defeat pictures), through FreeType from a font of the DejaVu folder.
#include <cstdint>
#include <string>
#include <vector>

// Draws text centred on centreX with its baseline at y into the BGRA pixels (width x height), the
// glyphs' coverage laid over what is there in the colour argb (its alpha scales the coverage).
// False with the reason in error when the font cannot be opened.
bool DrawTextureText(std::vector<uint8_t>& bgra, uint32_t width, uint32_t height, const std::string& fontFile,
                     int pixels, double centreX, double baseline, uint32_t argb, const std::string& text,
                     std::string* error);
