#pragma once
// The game model's view of a stored network game, answered from the online data store and the
// game's own folder.
#include "model/links/net_game_link.h"

class XStoreNetGameLink : public XNetGameLink {
public:
    bool GetGameRecord(int32_t gameId, XNetGameInfo& out) override;
    bool ReadGameClock(int32_t gameId, XChessClock& out) override;
    bool ReadGameHistory(int32_t gameId, XMemoryStream& out) override;
    bool ReadGamePacketIn(int32_t gameId, XMemoryStream& out) override;
    bool OpenGamePacketOut(int32_t gameId) override;
    bool WritePendingTurn(int32_t gameId, XMemoryStream& frames) override;
    bool WritePendingMentorNote(int32_t gameId, XMemoryStream& frames) override;
    bool AppendGameHistory(int32_t gameId, XMemoryStream& frames) override;
    bool DeleteGamePacketIn(int32_t gameId) override;
    std::string LastWriteFailure() override;
};
