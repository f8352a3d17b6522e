/*
 * Decides whether a replay or a saved game can be opened from the scenario it names. The two Read
 * functions take that name out of the raw bytes, and IsReplayPlayable and IsSavedGameLoadable put
 * it to the host, which knows the scenario's status. Bytes that do not parse end in false at the
 * first failed step, and the output name is written only on success.
 */
#include "frontend/files/file_headers.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "core/base/user_data/log.h"
#include "frontend/files/file_browser_host.h"
#include "model/history/replay.h"
#include "script/scenario/scenario_info.h"

namespace {

// The camera block that opens a saved game's first packet.
constexpr int32_t kSavedCameraBytes = 64;
// The scenario name's buffer holds 256 bytes with its terminating zero.
constexpr size_t kMaxScenarioName = 255;

std::string LowerScenarioName(std::string name) {
    // tolower is undefined for a negative char, so each byte is made unsigned first.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool IsKnownScenario(const std::string& name, XFileBrowserHost& host) {
    const int32_t status = host.ScenarioStatus(name);
    return status != kScenarioNotCached && status != kScenarioMapChecksumZero;
}

}  // namespace

bool ReadSavedGameScenario(std::span<const uint8_t> bytes, std::string* name) {
    XMemoryStream serial(kDefaultMemoryBlockSize);
    // The stream counts in int32_t, so a larger span is turned down before the cast could cut its
    // size.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !serial.Write(bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
    serial.Seek(0, 0);
    XPacket packet;
    if (!packet.Receive(serial)) {
        LogNotice("File browser: the saved game's header cannot be read (%d)", packet.GetStatus());
        return false;
    }
    std::array<uint8_t, kSavedCameraBytes> camera{};
    int32_t length = kSavedCameraBytes;
    // The game's saves name the map first and the scenario file after it; the computer-against-
    // computer runs write the scenario alone.
    std::string scenario;
    int32_t next = -1;
    bool named = packet.Pop(kPacketRaw, camera.data(), kSavedCameraBytes, &length) &&
                 length == kSavedCameraBytes && packet.PopText(&scenario) && scenario.size() <= kMaxScenarioName;
    // A second text replaces the first: map then scenario yields the scenario, and a lone text is
    // kept as it is.
    if (named && packet.PeekType(&next) && next == kPacketText)
        named = packet.PopText(&scenario) && scenario.size() <= kMaxScenarioName;
    if (!named) {
        LogNotice("File browser: the saved game names no scenario");
        return false;
    }
    *name = std::move(scenario);
    return true;
}

bool ReadReplayScenario(std::span<const uint8_t> bytes, std::string* name) {
    XReplayRecord record;
    if (!ParseReplay(bytes, record)) return false;
    *name = std::move(record.mapName);
    return true;
}

bool IsReplayPlayable(std::span<const uint8_t> bytes, XFileBrowserHost& host) {
    std::string name;
    if (!ReadReplayScenario(bytes, &name)) return false;
    name = LowerScenarioName(name);
    // Special map data is a second chance for replays alone; a saved game has to have a known
    // scenario.
    return IsKnownScenario(name, host) || host.IsMapDataAvailable(name);
}

bool IsSavedGameLoadable(std::span<const uint8_t> bytes, XFileBrowserHost& host) {
    std::string name;
    if (!ReadSavedGameScenario(bytes, &name)) return false;
    return IsKnownScenario(name, host);
}
