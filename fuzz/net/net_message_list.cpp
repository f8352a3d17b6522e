// "msgl.bin": the cached messages. Parses any bytes as message records and checks that the
// texts stay inside their fields and write back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "net/files/profile_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto messages = ParseMessageList(std::span<const uint8_t>(data, size));
    if (messages.size() != size / XNetMessageRecord::kSize) std::abort();
    for (const XNetMessageRecord& m : messages) {
        if (m.Alias().size() > 32 || m.Text().size() > 512) std::abort();
    }
    std::vector<uint8_t> written;
    for (const XNetMessageRecord& m : messages) {
        const auto raw = SerializeMessageRecord(m);
        written.insert(written.end(), raw.begin(), raw.end());
    }
    if (!written.empty() && std::memcmp(written.data(), data, written.size()) != 0) std::abort();
    return 0;
}
