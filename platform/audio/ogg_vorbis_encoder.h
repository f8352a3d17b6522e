#pragma once
// Ogg Vorbis encoding through libvorbisenc, for the tools that make the sample sounds and for
// test fixtures.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Encodes interleaved 16-bit samples (frames x channels) at a VBR quality from -0.1 to 1.0. The
// stream's serial number is fixed, so the same samples always give the same bytes. Empty when
// the encoder refuses the format.
std::vector<uint8_t> EncodeOggVorbis(const int16_t* samples, size_t frames, int channels, uint32_t rate,
                                     float quality);

}  // namespace plat
