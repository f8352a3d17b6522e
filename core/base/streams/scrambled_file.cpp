#include "core/base/streams/scrambled_file.h"

#include <climits>
#include <optional>
#include <cstring>

#include "core/base/user_data/log.h"
#include "core/base/random.h"
#include "platform/sys/files.h"
#include "platform/sys/byte_order.h"

namespace {

// The container's fixed constants, shared by every writer and reader: the body addend and mask,
// and the offsets added to the filler words.
constexpr uint8_t kScrambleAddend = 0x5B;
constexpr uint8_t kScrambleMask = 0xA7;
constexpr int32_t kFillerOffset1 = 0x2F17A3C5;
constexpr int32_t kFillerOffset2 = 0x13D86E29;

constexpr uint8_t kMagic[4] = {'B', 'R', 'A', 'K'};
constexpr uint8_t kMagic2[4] = {'E', 'N', 'C', 'R'};
// The other accepted pair: 0x5E252423 and 0x6D483D5F as little-endian words.
constexpr uint8_t kAltMagic[4] = {0x23, 0x24, 0x25, 0x5E};
constexpr uint8_t kAltMagic2[4] = {0x5F, 0x3D, 0x48, 0x6D};

// i x i mod 256 depends only on i mod 256; the products wrap in 32 bits, which keeps their low byte.
uint8_t PositionTerm(size_t i) {
    const auto low = static_cast<uint32_t>(i);
    return static_cast<uint8_t>(low * low);
}

}  // namespace

bool IsScrambled(std::span<const uint8_t> bytes) {
    if (bytes.size() < static_cast<size_t>(kScrambledHeaderSize)) return false;
    const uint8_t* b = bytes.data();
    if (std::memcmp(b, kMagic, 4) == 0 && std::memcmp(b + 16, kMagic2, 4) == 0) return true;
    return std::memcmp(b, kAltMagic, 4) == 0 && std::memcmp(b + 16, kAltMagic2, 4) == 0;
}

std::vector<uint8_t> EncodeScrambled(std::span<const uint8_t> plain, const XScrambleHeader& header) {
    std::vector<uint8_t> out(static_cast<size_t>(kScrambledHeaderSize) + plain.size());
    std::memcpy(out.data(), kMagic, 4);
    plat::StoreLe32(out.data() + 4, header.filler1);
    plat::StoreLe32(out.data() + 8, header.filler2);
    plat::StoreLe32(out.data() + 12, header.key);
    std::memcpy(out.data() + 16, kMagic2, 4);
    const auto k = static_cast<uint8_t>(header.key);
    uint8_t* body = out.data() + kScrambledHeaderSize;
    for (size_t i = 0; i < plain.size(); ++i) {
        body[i] =
            static_cast<uint8_t>((PositionTerm(i) + plain[i] + k + kScrambleAddend) & 0xFF) ^ kScrambleMask;
    }
    return out;
}

std::vector<uint8_t> DecodeScrambled(std::span<const uint8_t> bytes) {
    if (!IsScrambled(bytes)) return std::vector<uint8_t>(bytes.begin(), bytes.end());
    const uint8_t k = bytes[12];  // low byte of the little-endian key word
    const std::span<const uint8_t> body = bytes.subspan(kScrambledHeaderSize);
    std::vector<uint8_t> out(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        out[i] = static_cast<uint8_t>((body[i] ^ kScrambleMask) - PositionTerm(i) - k - kScrambleAddend);
    }
    return out;
}

bool SaveScrambledFile(XStream& source, const std::string& path) {
    const int32_t size = source.Size();
    if (size < 0) {
        LogError("SaveScrambledFile: source size %d refused for %s", size, path.c_str());
        return false;
    }
    std::vector<uint8_t> plain(static_cast<size_t>(size));
    if (size > 0 && !source.Read(plain.data(), size)) {
        LogError("SaveScrambledFile: reading %d bytes for %s failed", size, path.c_str());
        return false;
    }
    XScrambleHeader header;
    header.filler1 = XRand() + kFillerOffset1;
    header.filler2 = XRand() + kFillerOffset2;
    header.key = XRand();
    const std::vector<uint8_t> file = EncodeScrambled(plain, header);
    // Through a temporary file, so a failed write never leaves half a replay behind.
    if (!plat::WriteFileAtomically(path, file.data(), file.size())) {
        LogError("SaveScrambledFile: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

bool LoadFile(XStream& stream, const std::string& path, size_t maxBytes) {
    plat::ReadRefusal why = plat::ReadRefusal::kNone;
    const std::optional<std::vector<uint8_t>> read = plat::ReadRegularFile(path, maxBytes, &why);
    if (!read) {
        if (why == plat::ReadRefusal::kMissing) {
            LogWarning("LoadFile: cannot open %s", path.c_str());
        } else {
            LogError("LoadFile: %s is %s", path.c_str(), plat::ReadRefusalText(why));
        }
        return false;
    }
    const std::vector<uint8_t>& bytes = *read;
    const std::vector<uint8_t> plain = DecodeScrambled(bytes);
    // An empty file adds nothing; even an empty Write would cut a memory stream at its position.
    if (plain.empty()) return true;
    if (plain.size() > static_cast<size_t>(INT32_MAX) ||
        !stream.Write(plain.data(), static_cast<int32_t>(plain.size()))) {
        LogError("LoadFile: the stream refused %d bytes of %s", static_cast<int32_t>(plain.size()),
                 path.c_str());
        return false;
    }
    return true;
}
