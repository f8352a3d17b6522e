// "packet.in" of a game's folder: the opponent's turn as the server sent it, one packet in its
// stream form. Parses any bytes as that packet and takes out the turn block and a chess-clock
// block as the turn exchange does.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/base/streams/memory_stream.h"
#include "net/files/game_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XPacket packet;
    ParseGamePacketIn(std::span<const uint8_t>(data, size), packet);
    XMemoryStream turn(4096);
    PopTurnBlock(packet, turn, 1);
    XChessClock clock;
    PopChessClockBlock(packet, clock);
    if (turn.Size() < 0) std::abort();
    return 0;
}
