#pragma once
// Everything the client knows about the online world: the own account record, the known players,
// the network games, the challenges, the lists of game and challenge ids the lobby marks as new or
// seen, the caches of per-game files waiting for upload, the server time offset and the chat
// switch. One instance, made on first use and loaded from the current profile's cache files;
// every change that must survive a restart is written through at once.
//
// Every member takes the store's lock: the lobby, the chat and the game screen use the store on
// the UI thread, and the computer player of a game against a built-in opponent reaches it from its
// own thread when it hands over a turn. Lists and maps are handed out as copies for that reason.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/streams/packet.h"
#include "core/base/streams/stream.h"
#include "net/files/id_list_file.h"
#include "net/records/challenge_record.h"
#include "net/records/game_record.h"
#include "net/records/net_account_record.h"
#include "net/records/player_record.h"

// Masks of BuildChallengeList: category bits, or one of the two exact modes.
inline constexpr int32_t kChallengesOwnPublic = 0x01;
inline constexpr int32_t kChallengesOwnPersonal = 0x02;
inline constexpr int32_t kChallengesOthersPublic = 0x04;
inline constexpr int32_t kChallengesOthersPersonal = 0x08;
inline constexpr int32_t kChallengesOthersClosed = 0x10;
inline constexpr int32_t kChallengesOwnClosed = 0x20;
inline constexpr int32_t kChallengesAll = 127;
inline constexpr int32_t kChallengesActiveMentoring = 0x40;
inline constexpr int32_t kChallengesLive = 0x80;

class XNetDataStore {
public:
    // Loads players, games, challenges and the account record of the current profile.
    XNetDataStore();
    // Writes the four persisted id lists.
    ~XNetDataStore();
    XNetDataStore(const XNetDataStore&) = delete;
    XNetDataStore& operator=(const XNetDataStore&) = delete;

    // Players, games, challenges and the account again from the files.
    void Reload();
    // The profile whose files the store was loaded from.
    const std::string& OwnerAlias() const { return ownerAlias_; }

    // --- Account ---
    bool GetAccountRecord(XNetAccountRecord& out);
    // Stores the record (with the own place from the player map), saves the time offset from its
    // server time and writes "player_info220.bin"; the loaded flag becomes the write's result.
    bool SetAccountRecord(const XNetAccountRecord& record);
    bool HasAccountDate();
    bool IsMentor();
    bool IsStudent();

    // --- Players ---
    std::optional<XNetPlayerRecord> FindPlayer(const std::string& alias);
    bool GetPlayer(const std::string& alias, XNetPlayerRecord& out);
    void StorePlayer(const XNetPlayerRecord& record);
    // Writes "pll.bin" and its time stamp, then replaces the map; false (map unchanged) when the
    // file cannot be written.
    bool SetPlayers(const std::vector<XNetPlayerRecord>& records);
    bool LoadPlayers();
    void ClearPlayers();
    std::map<std::string, XNetPlayerRecord> Players();
    // Without copying the map (the lobby's pages ask every frame).
    bool HasPlayers();

    // --- Games ---
    bool GetGameRecord(int32_t id, XNetGameRecord* out);
    bool UpdateGameRecord(int32_t id, const XNetGameRecord& record);
    bool AcknowledgeGame(int32_t id);
    bool IsNewTurnGame(int32_t id);
    void LoadGames();
    bool ReadGameRecordFile(int32_t id, XNetGameRecord& out);
    bool WriteGameRecordFile(int32_t id, const XNetGameRecord& record);
    std::map<int32_t, XNetGameRecord> Games();
    bool CanPlayGame(const XNetGameRecord* record);

    // --- The per-game turn files, with the store's rules on which game may use them ---
    // "packet.out" of a known game; not while the built-in opponent's side is to move unless
    // includeAITurn. With a stream, the whole file is copied into it.
    bool OpenGamePacketOut(int32_t id, XStream* out, bool includeAITurn);
    // "mentor.out" of a known game against a built-in opponent whose side is to move (any side
    // with anySide).
    bool OpenGameAITurn(int32_t id, XStream* out, bool anySide);
    // Stores the opponent's turn; refused while an own turn waits or a "packet.in" is there.
    bool WriteGamePacketIn(int32_t id, XPacket& packet);

    bool HasPendingTurn(int32_t id);
    bool WritePendingTurn(int32_t id, XStream& turn);
    bool DeletePendingTurn(int32_t id);
    bool HasPendingAITurn(int32_t id);
    bool WritePendingAITurn(int32_t id, XStream& turn);
    bool DeletePendingAITurn(int32_t id);
    bool IsGameIdle(int32_t id);

    // --- Server time ---
    // The offset becomes now minus the server time, written to "time.bin".
    bool SaveTimeOffset(int64_t serverTime);
    // The stored offset, else that of "time.bin" (0 without one); always true.
    bool GetTimeOffset(int64_t& out);

    // --- Chat switch ---
    void SetChatEnabled(bool enabled);
    bool IsChatEnabled();

    // --- Challenges ---
    bool CanAcceptChallenge(const XChallengeRecord& record);
    // Copies of the challenges in the mask's categories for the alias (the own alias when none).
    void BuildChallengeList(std::vector<XChallengeRecord>& out, int32_t mask, const std::string* alias);
    bool HasChallengesFor(const std::string& alias);
    bool GetChallenge(int32_t id, XChallengeRecord& out);
    bool IsNewPublicChallenge(int32_t id);
    bool IsNewPersonalChallenge(int32_t id);
    bool IsIgnored(int32_t id);
    bool AddToIgnoreList(int32_t id);
    bool MarkChallengeSeen(int32_t id);
    bool AddNewChallengeId(int32_t id, bool isPublic);
    void RebuildChallengeLists();
    bool SetChallenges(const std::vector<XChallengeRecord>& list);
    bool LoadChallenges();
    bool AddMentoringChallenge(bool asMentor);
    bool CancelMentoring();
    std::vector<XChallengeRecord> ChallengeList();

    // --- Id lists (copies) ---
    XIdList NewTurnGames();
    XIdList AcknowledgedGames();
    XIdList NewPublicChallenges();
    XIdList NewPersonalChallenges();
    XIdList OnlinePublicChallenges();
    XIdList OfflinePublicChallenges();
    XIdList SeenPublicChallenges();
    XIdList SeenPersonalChallenges();
    XIdList IgnoredChallenges();

private:
    void LoadAll();
    bool LoadAccount();
    void AddChallengeLocked(const XChallengeRecord& record);
    void NoteMentoringFlags(const XChallengeRecord& record);
    bool IsMentoringRole(int32_t rankCheck, const char* wishKey, bool offerFlag);
    bool IsOwnTurnAIAware(const XNetGameRecord& record);
    bool DeleteTurnFile(int32_t id, bool aiTurn);

    std::recursive_mutex lock_;
    const std::string ownerAlias_;
    std::map<std::string, XNetPlayerRecord> players_;
    std::unordered_map<int32_t, XChallengeRecord> challengeMap_;
    std::vector<XChallengeRecord> challenges_;
    std::map<int32_t, bool> pendingTurns_;
    std::map<int32_t, bool> pendingAITurns_;
    std::map<int32_t, XNetGameRecord> games_;
    XIdList acknowledgedGames_;
    XIdList seenPublic_;
    XIdList seenPersonal_;
    XIdList ignored_;
    XIdList newTurnGames_;
    XIdList newPublic_;
    XIdList newPersonal_;
    XIdList onlinePublic_;
    XIdList offlinePublic_;
    XNetAccountRecord account_;
    bool accountLoaded_ = false;
    bool ownMentorOffer_ = false;
    bool ownStudentRequest_ = false;
    int64_t timeOffset_ = 0;
    bool chatEnabled_ = true;
};

// The store of the current profile, made and loaded on first use; a store of another profile
// (the own alias changed without a release) is let go first, so one profile's lists never land
// in another's folder.
XNetDataStore* GetNetDataStore();
// Destroys the store (the next use makes a fresh one from the then current profile).
void ReleaseNetDataStore();
// The store when one exists, without making it.
XNetDataStore* PeekNetDataStore();

// Ids of the stored games and copies of their records, ascending.
void CollectGameIds(std::vector<int32_t>& list);
void CollectGameRecords(std::vector<XNetGameRecord>& list);
void CollectGamesWithPendingTurn(std::vector<int32_t>& list);
// Second-side games against a built-in opponent at the back, first-side ones at the front.
void CollectGamesWithPendingAITurn(std::vector<int32_t>& list);
void CollectChessClockGames(std::vector<int32_t>& list);
void CollectGamesWithPacketIn(std::vector<int32_t>& list);
bool IsGameKnown(int32_t id);
