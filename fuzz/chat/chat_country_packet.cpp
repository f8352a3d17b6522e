// The country list an opponent-joined notice carries, from another chat user: a packet whose one
// buffer (compressed or plain) must hold a readable country list. Checks that what is accepted
// reads again as a country list and that the list writes back.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "chat/notices/country_packet.h"
#include "core/base/streams/memory_stream.h"
#include "model/countries/country_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> serial;
    if (!ParseCountryPacket(std::span<const uint8_t>(data, size), serial)) return 0;
    if (serial.empty()) std::abort();
    XMemoryStream stream;
    stream.Write(serial.data(), static_cast<int32_t>(serial.size()));
    stream.Seek(0, 0);
    XCountryList list;
    if (!list.Read(stream)) std::abort();
    XMemoryStream again;
    if (!list.Write(again)) std::abort();
    return 0;
}
