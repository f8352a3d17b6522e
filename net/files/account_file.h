#pragma once
// "player_info220.bin": the account record of a profile, readable by its owner only, with the
// password field scrambled by the front end's routine. The front end registers the routine; with
// none registered the record is neither written nor read, so that a password never reaches the
// disk in the clear.
#include <span>
#include <string>

#include "net/records/net_account_record.h"

inline constexpr const char* kPlayerInfoFileName = "player_info220.bin";

struct XProfileFieldScrambler {
    void (*scramble)(char* field14) = nullptr;
    void (*unscramble)(char* field14) = nullptr;
};
void SetProfileFieldScrambler(const XProfileFieldScrambler& scrambler);
bool HasProfileFieldScrambler();

// The record of the file's bytes as stored (the password still scrambled); false unless the bytes
// hold at least a whole record, of which the first 776 bytes are taken.
bool ParseAccountFile(std::span<const uint8_t> bytes, XNetAccountRecord& out);

// Zeroes out, reads the own profile's file and restores the password; false when the file is
// missing or short.
bool ReadPlayerInfoFile(XNetAccountRecord& out);
// The same from the profile folder of another alias.
bool ReadPlayerInfoFileFor(XNetAccountRecord& out, const std::string& alias);
// Writes a copy with the password scrambled into the profile folder of the record's own alias,
// owner-only, through a temporary file. False for an alias that may not name a folder.
bool WriteAccountFile(const XNetAccountRecord& record);
