#pragma once
// The test game server's world, in memory: accounts with their pictures, games with their country
// lists, histories and chess clocks, the turns and new games waiting for each player, challenges
// (draw offers among them) and messages. It answers one request at a time for the user a
// connection logged in as. Handle routes each request id to its handler; the handlers live by
// concept: game_world_accounts.cpp (accounts, profiles, pictures, the player list),
// game_world_games.cpp (games, turns, deliveries, chess clocks), game_world_challenges.cpp
// (challenges and draw offers), game_world_messages.cpp (messages between players).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/base/streams/packet.h"
#include "model/games/chess_clock.h"
#include "net/records/challenge_record.h"
#include "net/records/game_record.h"
#include "net/records/message_record.h"
#include "net/records/net_account_record.h"

// What one connection remembers between its requests.
struct XConnectionState {
    std::string user;
    int32_t lastRequest = 0;
    // The game delivered by the last games reply, waiting for the client's follow-up.
    int32_t offeredGame = 0;
    int32_t offeredKind = 0;
    // Deliveries the client did not take in this session.
    std::set<std::pair<int32_t, int32_t>> declined;
};

// The alias of the administrator's log-in, the only one that registers new accounts.
inline constexpr const char* kTestAdministrator = "admin";

class XGameWorld {
public:
    struct Account {
        std::string password;
        std::string systemInfo;  // what the registration told of the machine
        XNetAccountRecord record;
        std::vector<uint8_t> picture;
    };
    struct Game {
        XNetGameRecord record;
        std::vector<uint8_t> countryList;
        std::vector<uint8_t> history;   // the accepted turns' data, one after the other
        std::vector<uint8_t> lastTurn;  // the turn the player to move has not fetched yet
        XChessClock clock;
        bool clockOnDelivery = false;  // side 1's clock waits for the game's first delivery to it
    };
    struct Delivery {
        int32_t kind = 0;  // 1 a turn, 2 a new game
        int32_t gameId = 0;
    };

    // The server's clock, seconds since 1970: it dates new games, challenges and the moves of
    // accepted turns. The system clock unless a test sets another.
    void SetClock(std::function<int64_t()> clock);

    // A test or the program's options make the accounts; the server has no built-in one.
    void AddAccount(const std::string& alias, const std::string& password);
    // The country list every new game gets from now on (the serial form of a country table).
    void SetCountryList(std::vector<uint8_t> list);
    // A running game between two accounts (side 1 moves first); both players will be told of it.
    int32_t AddGame(const std::string& alias1, const std::string& alias2, const std::string& scenario,
                    int32_t flags);
    // A running chess-clock game: each side's clock holds that many seconds; side 1's (the side to
    // move) starts running when the game first reaches side 1's player, so that a seeded game is
    // still playable when that player's lobby gets it. It has a challenge's default in-game
    // limit of 15 minutes a turn.
    int32_t AddChessClockGame(const std::string& alias1, const std::string& alias2, const std::string& scenario,
                              int32_t seconds);
    // A draw offer of one player of a running game, as that player's challenge sync would have
    // left it on the server; false when the game is unknown or the alias does not play it.
    bool AddDrawOffer(int32_t gameId, const std::string& alias);
    bool GetGame(int32_t id, Game* out);
    bool GetAccount(const std::string& alias, Account* out);
    size_t PendingDeliveries(const std::string& alias);
    // The challenges the server holds, by id.
    std::vector<XChallengeRecord> Challenges();

    // The login: the account record, or false with the server's error text.
    bool Login(const std::string& user, const std::string& password, XNetAccountRecord* record,
               std::string* error);
    // The reply to one request; false when the request is not understood (the reply then holds
    // the error).
    bool Handle(XConnectionState& connection, XPacket& request, XPacket& reply);

    // Keeps the world in the file from now on (game_world_file.cpp): a world the file holds
    // replaces the one made so far, and every request that changes the world writes it again (a
    // new file renamed over the old). False, with one log line, when the file exists but cannot be
    // read as a world, or cannot be written.
    bool KeepInFile(const std::string& path);

private:
    // The handlers, each called with the lock held; false when the request is refused (the reply
    // then holds the error).
    bool HandleLocked(XConnectionState& c, int32_t id, XPacket& request, XPacket& reply);
    bool FollowUp(XConnectionState& c, int32_t id, XPacket& reply);
    // Accounts (game_world_accounts.cpp).
    bool Register(XConnectionState& c, XPacket& request, XPacket& reply);
    bool OwnProfile(Account* own, XPacket& request, XPacket& reply);
    bool ChangeProfile(Account* own, XPacket& request, XPacket& reply);
    bool UploadAvatar(Account* own, XPacket& request, XPacket& reply);
    bool DeleteAvatar(Account* own, XPacket& reply);
    // Request 33 carries nothing after its id; it deletes the logged-in player's own account
    // (never the administrator's) with the messages and deliveries that wait for it.
    bool DeleteAccount(XConnectionState& c, Account* own, XPacket& request, XPacket& reply);
    bool SyncAvatars(XPacket& request, XPacket& reply);
    bool PlayerInfo(XPacket& request, XPacket& reply);
    void PlayerList(XPacket& reply);
    void RefreshPicture(Account& account);
    // Games (game_world_games.cpp).
    void TakeOfferedDelivery(XConnectionState& c, int32_t id);
    void GamesReply(XConnectionState& c, XPacket& reply);
    bool SendTurn(XConnectionState& c, XPacket& request, XPacket& reply);
    bool ObserveGame(XPacket& request, XPacket& reply);
    void SyncGames(XConnectionState& c, XPacket& reply);
    bool ChessClockGames(XPacket& request, XPacket& reply);
    int32_t NewGameLocked(const std::string& alias1, const std::string& alias2, const std::string& scenario,
                          int32_t flags);
    // Challenges and draw offers (game_world_challenges.cpp).
    bool AcceptChallenge(XConnectionState& c, XPacket& request, XPacket& reply);
    bool SyncChallenges(XConnectionState& c, XPacket& request, XPacket& reply);
    // Messages (game_world_messages.cpp).
    bool SendMessage(XConnectionState& c, XPacket& request, XPacket& reply);
    void Messages(XConnectionState& c, XPacket& reply);

    XDateTime NowLocked() const;
    // The world file's content and its writing.
    void WriteLocked(XPacket& out) const;
    bool ReadLocked(XPacket& in);
    bool SaveLocked();

    std::mutex lock_;
    std::function<int64_t()> clock_;
    std::map<std::string, Account> accounts_;
    std::map<int32_t, Game> games_;
    std::map<std::string, std::deque<Delivery>> deliveries_;
    std::map<int32_t, XChallengeRecord> challenges_;
    std::map<std::string, std::vector<XNetMessageRecord>> messages_;
    std::vector<uint8_t> countryList_;
    int32_t nextGameId_ = 1;
    int32_t nextChallengeId_ = 1;
    int32_t nextAccountNumber_ = 1;
    std::string worldFile_;            // empty: the world lives in memory only
    std::vector<uint8_t> savedWorld_;  // what the file holds, so that an unchanged world is not written
};
