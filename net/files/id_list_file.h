#pragma once
// The id lists of the profile's online folder: an int32 count, then that many int32 ids in
// ascending order without duplicates. An empty list is a file of no bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using XIdList = std::vector<int32_t>;

enum XIdListKind : int32_t {
    kIdListIgnore = 0,            // "ignore.bin": discarded challenges
    kIdListAcknowledged = 1,      // "agames.bin": own-turn games already looked at
    kIdListSeenPersonal = 2,      // "perschal.bin"
    kIdListSeenPublic = 3,        // "publchal.bin"
};

// Ascending, duplicates removed.
void SortIdList(XIdList& list);
bool IdListHas(const XIdList& list, int32_t id);
// Removes every copy; true when one was there.
bool RemoveFromIdList(XIdList& list, int32_t id);

// The ids of a file's bytes: empties the list, reads the count and then ids while the count lasts,
// stopping at the first short read. True when every read was complete, so a file of no bytes
// gives an empty list and false.
bool ParseIdList(std::span<const uint8_t> bytes, XIdList& list);
// The bytes of the list as the file holds them; sorts the list itself first.
std::vector<uint8_t> SerializeIdList(XIdList& list);

// The files of the own profile. A kind other than 0..3 is false.
bool ReadIdListFile(XIdList& list, int32_t kind);
bool WriteIdListFile(XIdList& list, int32_t kind);
// The same into the online folder of the alias's profile.
bool WriteIdListFileOf(XIdList& list, int32_t kind, const std::string& alias);
