/*
 * Keeps a profile's account record on disk with the password field scrambled. Reading loads the
 * bytes, parses them and unscrambles the password; writing does the reverse on a copy. Both use
 * the registered gScrambler, so SetProfileFieldScrambler must be called first.
 */
#include "net/files/account_file.h"

#include <vector>

#include "core/base/user_data/user_folders.h"
#include "net/files/file_io.h"
#include "net/files/net_folders.h"
#include "net/records/record_bytes.h"

namespace {

XProfileFieldScrambler gScrambler;

bool ReadFrom(const std::string& folder, XNetAccountRecord& out) {
    // Reset first and assigned last, so a failed read leaves a default record, never a half-filled
    // one.
    out = XNetAccountRecord{};
    if (folder.empty() || !gScrambler.unscramble) return false;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(folder + "/" + kPlayerInfoFileName, bytes)) return false;
    XNetAccountRecord record;
    if (!ParseAccountFile(bytes, record)) return false;
    gScrambler.unscramble(record.password);
    out = record;
    return true;
}

}  // namespace

void SetProfileFieldScrambler(const XProfileFieldScrambler& scrambler) {
    gScrambler = scrambler;
}

bool HasProfileFieldScrambler() {
    return gScrambler.scramble && gScrambler.unscramble;
}

bool ParseAccountFile(std::span<const uint8_t> bytes, XNetAccountRecord& out) {
    if (bytes.size() < XNetAccountRecord::kSize) return false;
    return ParseAccountRecord(bytes.first(XNetAccountRecord::kSize), out);
}

bool ReadPlayerInfoFile(XNetAccountRecord& out) {
    return ReadFrom(NetProfileFolder(), out);
}

bool ReadPlayerInfoFileFor(XNetAccountRecord& out, const std::string& alias) {
    return ReadFrom(NetProfileFolderOf(alias), out);
}

bool WriteAccountFile(const XNetAccountRecord& record) {
    // The alias must be terminated before it can name a folder. Both routines are required, so
    // nothing is written that could not be unscrambled again.
    if (!FieldTerminated(record.alias) || !HasProfileFieldScrambler()) return false;
    const std::string folder = NetProfileFolderOf(record.Alias());
    if (folder.empty() || !EnsureNetProfileFolderOf(record.Alias())) return false;
    // Scrambling works in place, hence the copy: the caller's password stays readable.
    XNetAccountRecord stored = record;
    gScrambler.scramble(stored.password);
    const auto bytes = SerializeAccountRecord(stored);
    return ReplaceFileBytes(folder + "/" + kPlayerInfoFileName, bytes, kOwnerOnlyMode);
}
