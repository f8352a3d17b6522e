#pragma once
// The channels and private conversations a chat session had open, kept in the profile's
// "ch_ch.bin" so that the next log-in opens them again: kind, whether it was the current one, and
// the name in a 17-byte field (at most 16 characters and the terminator).
#include <span>
#include <string>
#include <vector>

#include "net/files/profile_files.h"

inline constexpr size_t kOpenChannelNameMax = 16;

struct XOpenChannel {
    bool privateTalk = false;  // a private conversation; else a channel
    bool current = false;
    std::string name;  // channel name or partner alias
    bool operator==(const XOpenChannel&) const = default;
};

// Names too long for the field are left out with a log line each, rather than stored cut, which
// would rejoin a different channel or talk to a different user.
std::vector<XChannelName> EncodeOpenChannels(std::span<const XOpenChannel> open);
// Records of an unknown kind or without a terminated name are left out with a log line.
std::vector<XOpenChannel> DecodeOpenChannels(std::span<const XChannelName> records);

// What to rejoin: the stored records, and when none names the default channel, every current flag
// cleared and the default channel appended as the current one.
std::vector<XOpenChannel> RejoinList(std::vector<XOpenChannel> stored, const std::string& defaultChannel);
