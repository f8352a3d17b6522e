#pragma once
// The chat window's answers to its user-list rows: the data store's view of a player (tooltip,
// tint, challenges), the watch state, and the clicks that lead into the lobby's pages, the ignore
// list and the observe request.
#include "chat/window/chat_user_item.h"

class XChat;

class XChatRows : public XChatRowSource {
public:
    explicit XChatRows(XChat* chat) : chat_(chat) {}

    void AddressUser(const std::string& alias) override;
    void SetIgnored(const std::string& alias, bool ignored) override;
    void SendChallengeTo(const std::string& alias) override;
    void WatchGameOf(const std::string& alias) override;
    void CreateGameWith(const std::string& alias) override;
    XRowWatch RowWatch(const std::string& alias, int32_t presence) override;
    bool HasChallengesOf(const std::string& alias) override;
    bool ChallengesBlocked() override;
    XRowLook RowLook(const std::string& alias, int32_t presence) override;

    // The may-challenge flag of a new or updated row: the store knows the player, who does not ask
    // to be left alone.
    static bool MayChallenge(const std::string& alias);

private:
    XChat* chat_;
};
