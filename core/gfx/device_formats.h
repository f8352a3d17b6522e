#pragma once
// What the device's log and mode list say about pixel formats: bytes per pixel by format number
// and the names of the formats it logs.
#include <cstdint>

// Fills the bytes-per-pixel table (the device does it at initialisation; the table answers 0
// before).
void FillFormatBytesPerPixel();
// Bytes per pixel of a format number: the table for numbers up to 102, then DXT1 2, DXT2 to DXT5
// 4, YUY2 and UYVY 1, others 0.
int32_t FormatBytesPerPixel(uint32_t format);
// The name of a format for the log; "" for the formats that have none.
const char* FormatName(uint32_t format);
