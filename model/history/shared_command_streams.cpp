/*
 * Holds the command streams of the process and creates them on demand. Each pointer is null until
 * EnsureSharedCommandStreams has run, and its lock keeps two threads from creating the same stream
 * twice.
 */
#include "model/history/shared_command_streams.h"

#include <mutex>

std::shared_ptr<XMemoryStream> gLocalTurnStream;
std::shared_ptr<XMemoryStream> gPersonaTurnStream;
std::shared_ptr<XMemoryStream2> gLiveCommandStream;
uint8_t gNetworkAIGame = 0;

void EnsureSharedCommandStreams() {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (!gLocalTurnStream) gLocalTurnStream = std::make_shared<XMemoryStream>(kDefaultMemoryBlockSize);
    if (!gPersonaTurnStream) gPersonaTurnStream = std::make_shared<XMemoryStream>(kDefaultMemoryBlockSize);
    if (!gLiveCommandStream) gLiveCommandStream = std::make_shared<XMemoryStream2>();
}
