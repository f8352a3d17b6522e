#pragma once
// The sequences of server actions the lobby queues on the one action queue: the lobby refresh,
// the upload of an accepted challenge, the fetch and opening of one game, the sending of prepared
// challenges and the watching of a game; the switch of the server session around them, and how
// the outcome of a chat request reaches the user. All of it runs on the UI thread.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "net/records/challenge_record.h"
#include "net/records/game_record.h"

class XActionQueue;

// Queues and starts the refresh; false (nothing done) while a background connection exists,
// without a game server or with the online switch off.
bool RequestLobbyRefresh();
// The refresh sequence, after clearing the queue (its done handler kept); it is not started.
void MakeLobbyRefreshQueue(XActionQueue* queue);
void MakeAcceptChallengeQueue(XActionQueue* queue, const XChallengeRecord& record);
// Stops what runs, queues the log-in and the fetch of the game, starts, and marks the lobby as
// opening a game.
void MakeOpenGameQueue(int32_t gameId);
// Queues the log-in and the challenge synchronisation, with the record as context when given;
// false when the synchronisation cannot be made or appended. The caller starts the queue.
bool MakeSendChallengesQueue(const XChallengeRecord* record);
// Appends a challenge synchronisation (the answer of an accepted challenge follows its game).
void AppendChallengeSync(XActionQueue* queue);
// Sends the challenges answered on a page: a log-in first when the queue is idle (it is cleared
// then), the synchronisation, and the queue started when it was idle.
void QueueChallengeAnswers(const char* clearLogLine);
void MakeObserveGameQueue(XActionQueue* queue, const XNetGameRecord& record);
void ObserveGame(const XNetGameRecord* record);
void SetServerOnline(bool on);

// The requests that carry a change of the game lists to the server.
enum class XLobbyStep { SyncChallenges, GetGames, PlayerList, OwnProfile, TimeoutGames, BrokenGames };
// Appends the steps behind whatever runs. An idle queue is cleared first (its done handler kept),
// gets the log-in in front of the steps and is started; a running one is left to run them.
void QueueLobbySteps(std::initializer_list<XLobbyStep> steps);
void ShowRequestResult(bool success, const std::string& message);
