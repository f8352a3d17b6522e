/*
 * Keeps each kind of id list in its own file of the online folder. A read looks up the file name,
 * loads the whole file and parses it; a write sorts the caller's list, turns it into bytes and
 * replaces the file. Both directions share one name table, so an unknown kind fails before any
 * file is touched.
 */
#include "net/files/id_list_file.h"

#include <algorithm>

#include "core/base/user_data/user_folders.h"
#include "net/files/file_io.h"
#include "net/files/net_folders.h"
#include "net/records/record_bytes.h"

namespace {

const char* IdListFileName(int32_t kind) {
    switch (kind) {
        case kIdListIgnore: return "ignore.bin";
        case kIdListAcknowledged: return "agames.bin";
        case kIdListSeenPersonal: return "perschal.bin";
        case kIdListSeenPublic: return "publchal.bin";
        default: return nullptr;
    }
}

}  // namespace

void SortIdList(XIdList& list) {
    std::sort(list.begin(), list.end());
    // std::unique only joins equal neighbours, so the sort has to come first: 5, 3, 5 becomes 3,
    // 5, 5 and then 3, 5.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

bool IdListHas(const XIdList& list, int32_t id) {
    // A linear search, so the list need not be sorted.
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool RemoveFromIdList(XIdList& list, int32_t id) {
    const auto end = std::remove(list.begin(), list.end(), id);
    // Taken before the erase, which invalidates the iterator.
    const bool found = end != list.end();
    list.erase(end, list.end());
    return found;
}

bool ParseIdList(std::span<const uint8_t> bytes, XIdList& list) {
    list.clear();
    if (bytes.size() < 4) return false;
    XRecordReader in(bytes);
    int32_t count = in.Int();
    // The count claims, the bytes decide: never more ids than the file holds.
    while (count > 0) {
        // With a count of 3 in a 12-byte file, two ids are kept and the third check (12 + 4 > 12)
        // returns false. A count of zero or below skips the loop and gives true.
        if (in.Position() + 4 > bytes.size()) return false;
        list.push_back(in.Int());
        --count;
    }
    return true;
}

std::vector<uint8_t> SerializeIdList(XIdList& list) {
    SortIdList(list);
    if (list.empty()) return {};
    std::vector<uint8_t> bytes(4 * (list.size() + 1));
    XRecordWriter w(bytes);
    w.Int(static_cast<int32_t>(list.size()));
    for (int32_t id : list) w.Int(id);
    return bytes;
}

bool ReadIdListFile(XIdList& list, int32_t kind) {
    list.clear();
    const char* name = IdListFileName(kind);
    if (!name) return false;
    const std::string path = NetProfileFile(name);
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadFileBytes(path, bytes)) return false;
    return ParseIdList(bytes, list);
}

bool WriteIdListFile(XIdList& list, int32_t kind) {
    return WriteIdListFileOf(list, kind, gOwnAlias);
}

bool WriteIdListFileOf(XIdList& list, int32_t kind, const std::string& alias) {
    const char* name = IdListFileName(kind);
    // This sorts the caller's list even when the checks below then fail.
    const std::vector<uint8_t> bytes = SerializeIdList(list);
    if (!name || !EnsureNetProfileFolderOf(alias)) return false;
    return ReplaceFileBytes(NetProfileFolderOf(alias) + "/" + name, bytes);
}
