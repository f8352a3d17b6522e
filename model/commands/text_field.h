#pragma once
// The 8-bit texts of commands: held in 256-byte buffers (at most 255 characters and the
// terminator). Bodies come from peers, so lengths are checked and long texts cut, never stored
// past the buffer.
#include <cstdint>
#include <string>

#include "core/base/streams/stream.h"

inline constexpr int32_t kCommandTextBytes = 256;

namespace cmdtext {

// int32 length n (strlen + 1), then n bytes with the terminator.
bool Write(XStream& body, const std::string& text);
// false for a negative length or one running past the body; a longer text is cut to 255.
bool Read(XStream& body, std::string& text);
// The text of a fixed 256-byte field: up to its terminator or 255 characters.
std::string FromField(const uint8_t* field);
// Cuts to 255 characters and to the first terminator.
std::string Clip(const std::string& text);

}  // namespace cmdtext
