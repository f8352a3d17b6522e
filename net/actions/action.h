#pragma once
// One server action: a request with its kind, the status line shown when it is sent, a start
// handler that completes and sends the request and a finish handler that reads the reply and
// stores what it brings. Handlers pop items from the copies, so the packets themselves stay whole.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/base/streams/packet.h"

class XAction;

// Start handlers get 0, finish handlers the result of the exchange (1 good, 0 failed, -7 skipped).
using XActionHandler = std::function<int32_t(XAction*, int32_t)>;

// Action kinds.
inline constexpr int32_t kActionNoAnchor = 1;
inline constexpr int32_t kActionOpenSession = 2;
inline constexpr int32_t kActionSyncGames = 3;
inline constexpr int32_t kActionSendTurn = 4;
inline constexpr int32_t kActionGetGames = 5;
inline constexpr int32_t kActionBrokenGames = 13;
inline constexpr int32_t kActionChessClockGames = 26;
inline constexpr int32_t kActionSyncChallenges = 27;
inline constexpr int32_t kActionTimeoutGames = 28;
inline constexpr int32_t kActionMessages = 29;
inline constexpr int32_t kActionMessagesAck = 30;
inline constexpr int32_t kActionSyncAvatars = 31;
inline constexpr int32_t kActionOwnProfile = 32;
inline constexpr int32_t kActionObserveGame = 33;
inline constexpr int32_t kActionAcceptedGame = 34;
inline constexpr int32_t kActionOpenAcceptedGame = 35;
inline constexpr int32_t kActionPlayerList = 36;
inline constexpr int32_t kActionLobbyRefresh = 37;

class XAction {
public:
    // Copies the request; the status text is empty when none is given.
    XAction(int32_t kind, XPacket* request, const std::wstring& statusText);
    ~XAction();
    XAction(const XAction&) = delete;
    XAction& operator=(const XAction&) = delete;

    // Posts a fresh copy of the request with the status text on the background connection.
    static void Send(XAction* action);

    // The copies refreshed from their packets.
    XPacket& RequestCopy();
    XPacket& ReplyCopy();
    XPacket& ContextCopy();
    void SetContextPacket(XPacket& packet);
    // Replaces the request by the packet's items.
    void SetRequestPacket(XPacket& packet);

    int32_t kind;
    std::wstring statusText;
    XActionHandler start;
    XActionHandler finish;
    XPacket request;
    XPacket reply;
    XPacket context;

private:
    XPacket requestCopy_;
    XPacket replyCopy_;
    XPacket contextCopy_;
};

// A copy of the packet's items into an empty target (through the stream form).
void CopyPacket(XPacket& from, XPacket& to);

// A new action of the kind over a copy of the request, with its status text and handlers.
std::unique_ptr<XAction> MakeAction(int32_t kind, XPacket& request, const std::wstring& text,
                                    XActionHandler start, XActionHandler finish);
