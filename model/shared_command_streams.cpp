/*
 * Holds one set of three streams for the process. The Ensure call creates the absent ones under a
 * lock and keeps the others; the plain getter creates nothing, so Ensure has to come first.
 */
#include "model/shared_command_streams.h"

#include <mutex>

namespace {

XSharedCommandStreams gStreams;
std::mutex gStreamsLock;

}  // namespace

XSharedCommandStreams& EnsureSharedCommandStreams() {
    std::lock_guard<std::mutex> guard(gStreamsLock);
    if (!gStreams.localTurn) gStreams.localTurn = std::make_shared<XMemoryStream>(kDefaultMemoryBlockSize);
    if (!gStreams.personaTurn)
        gStreams.personaTurn = std::make_shared<XMemoryStream>(kDefaultMemoryBlockSize);
    if (!gStreams.liveCommands) gStreams.liveCommands = std::make_shared<XMemoryStream2>();
    return gStreams;
}

XSharedCommandStreams& GetSharedCommandStreams() {
    return gStreams;
}
