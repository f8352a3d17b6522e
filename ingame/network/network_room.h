#pragma once
// The network room: what the screen of a network game keeps between frames. It answers who is at
// the table, runs the chess clock (its label, its countdown, the warning that a clock ran out and
// the time-out of the local side's turn), shows the header's turn and watch pictures, reads the
// game's stored record, reports broken games, and runs the worker of a game against a built-in AI
// persona. What it needs of the screen goes through XNetworkScreen.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "ingame/kept_window.h"

class XNetPlay;
class XNetworkScreen;
class XPersonaWorker;
class XTextCtrl;
class XWin;
struct XNetGameTurns;
struct XTurnIndicatorChanges;
enum class XIndicatorChange : uint8_t;

// Where the persona's turn stands between its worker and the screen: the worker plays, the screen
// lets it send once the opponent's turn is in, the worker ends its turn, and the screen queues the
// upload and shows the turn. Every step that touches the screen or the server runs on the main
// thread.
enum XPersonaStage : uint8_t {
    kPersonaIdle = 0,
    kPersonaPlayed = 1,   // its commands are made; waiting for leave to send
    kPersonaMaySend = 2,  // the opponent's turn is in
    kPersonaSent = 3,     // the turn is ended and stored for upload
};

class XNetworkRoom {
public:
    // The header's pictures of network games and replays.
    enum class XIndicator : uint8_t { kYourTurn, kOpponentTurn, kWatch };

    explicit XNetworkRoom(XNetworkScreen& screen);
    // The worker, when one still runs, is asked to stop and joined.
    ~XNetworkRoom();
    XNetworkRoom(const XNetworkRoom&) = delete;
    XNetworkRoom& operator=(const XNetworkRoom&) = delete;

    // A screen's start: a turn may time out, and nothing is asked of the persona.
    void Reset();

    // ---- Who is at the table (network_room.cpp) ------------------------------------------------
    // 0 none, 1 one, 2 both players in the game's room of the chat (a persona is always there).
    int32_t PlayersOnlineState();
    // Someone other than the players watches the game.
    bool IsWatchedByObserver();
    // The opponent of a running network game left the table while it is his turn.
    bool HasOpponentLeft();

    // ---- The chess clock (network_status.cpp) --------------------------------------------------
    // The label of a network game with a limited clock, made once at the start of play.
    void SetUpChessClockLabel();
    // The tick's network status: the turn and watch pictures; the chess clock counts down, shows
    // and beeps; the warning that a clock ran out; at the clock's end the turn times out once.
    void UpdateStatus();
    // The turn's time-out was handled: once per time-out; a new turn may time out again.
    bool TimeOutHandled() const { return timeOutHandled_; }
    void SetTimeOutHandled(bool handled) { timeOutHandled_ = handled; }
    XTextCtrl* ChessClockLabel() const { return clockLabel_; }
    // Takes a label made elsewhere as the clock's (it goes with the room's own).
    void AdoptChessClockLabel(XTextCtrl* label) { clockLabel_ = label; }
    void DestroyChessClockLabel();
    // Program-wide: the player was told that the clock of the side to move ran out.
    static bool ClockOutWarned() { return clockOutWarned_; }
    static void ForgetClockOutWarning() { clockOutWarned_ = false; }

    // ---- The stored record of the game (stored_record_answers.cpp) -----------------------------
    // The game's chess clock from the record; unchanged when the record is unknown.
    void SetChessClockFromRecord();
    // The local side's chess clock still has time (true without a record or a chess clock), and
    // it is the local side's turn (true without a record).
    bool RecordClockTimeLeft();
    bool RecordLocalSideToMove();

    // ---- The header's pictures (turn_indicators.cpp) -------------------------------------------
    // The picture, made on first use; empty before.
    const XKeptWindow& Indicator(XIndicator which) const;
    // The picture is on the screen.
    bool IsShown(XIndicator which) const;
    // The turn picture shown (yours or the opponent's), and the watch picture shown; null when none.
    XWin* ShownTurnIndicator() const;
    XWin* ShownWatchIndicator() const;
    void ApplyTurnIndicators(const XTurnIndicatorChanges& changes);
    // Presence 2 shows that the opponent watches (and re-lays the header out); any other takes
    // the picture off. Only while the chat exists.
    void UpdateWatchIndicator(int32_t presence);
    // A replay outside watch mode shows whose turn the recording is at.
    void UpdateReplayIndicators();
    // The pictures go with the game and the screen: none outlives them (nor the device).
    void ReleaseIndicators();

    // ---- A game against a built-in AI persona (persona_play.cpp) -------------------------------
    // The computer player on the persona's copy and its worker; false without copy or player.
    bool StartPersonaWorker();
    // Asks the worker to stop and joins it.
    void StopPersonaWorker();
    // The persona game ends: its worker is joined and its stream emptied.
    void EndPersonaGame();
    // The persona is to play its turn (the worker wakes).
    void RequestPersonaTurn();
    // The main thread's part, every frame: asks once a second whether the played turn may go,
    // then queues its upload and shows it.
    void ServicePersona();
    XPersonaWorker* PersonaWorker() const { return worker_.get(); }
    // Takes a worker made elsewhere (its own pass) as the persona's.
    void AdoptPersonaWorker(std::unique_ptr<XPersonaWorker> worker);
    XPersonaStage PersonaStage() const { return static_cast<XPersonaStage>(personaStage_.load()); }
    bool PersonaStopRequested() const { return stopRequest_ != 0; }
    bool PersonaTurnRequested() const { return playRequest_ != 0; }

    // ---- Problems and the connection (network_room.cpp) ----------------------------------------
    // The problem report of the running game (problem_report.h) with the player's alias and
    // address; 1 when the mail program was started.
    int ReportProblem(int32_t reason);
    // The same for a game the screen does not hold (one that could not be built).
    int ReportBrokenGame(int32_t gameId, int32_t reason);
    // F9: the connection panel, modally, marked as opened by the player.
    void ShowConnectionPanel();

private:
    // One frame of a limited clock: it counts down, and its label shows and beeps when its whole
    // seconds change.
    void CountDownChessClock(bool showMovement);
    // The time-out of the local side's turn: the waiting stops, the newest dialog closes, a side
    // that still owes its first set-ups surrenders, the disclose phase's last disclosure and the
    // set-ups after it are rolled back, and the turn ends; once per time-out.
    void TimeOutTurn();
    // In a chess-clock game both players still play: a message box, once, when the clock of the
    // side to move has run out.
    void WarnOfChessClockOut(const XNetGameTurns& record);
    void ChangeIndicator(XKeptWindow& indicator, const char* picture, XIndicatorChange change);
    bool IsIndicatorShown(const XKeptWindow& indicator) const;
    // One pass of the worker (worker thread): plays the turn when asked, ends it once allowed.
    void PersonaPass();
    // Logs the persona's turn as sent once the server's record counts it.
    void ReportPersonaUpload(XNetPlay& net, int32_t gameId);

    XNetworkScreen& screen_;

    // The chess clock: its label (made at the start of play when the game has a limited clock),
    // the whole seconds it shows, and whether the turn's time-out has been handled.
    XTextCtrl* clockLabel_ = nullptr;
    int32_t clockShownSeconds_ = -1000000;
    bool timeOutHandled_ = false;
    static bool clockOutWarned_;

    // The header's pictures: whose turn it is, and the opponent watching. Made on first use,
    // added to and taken off the tree as the state changes.
    XKeptWindow yourTurn_;
    XKeptWindow opponentTurn_;
    XKeptWindow watch_;

    // The persona's worker and where its turn stands; the requests to stop it and to let it play.
    std::atomic<uint8_t> stopRequest_{0};
    std::atomic<uint8_t> playRequest_{0};
    std::atomic<uint8_t> personaStage_{kPersonaIdle};
    // When the screen last asked whether the persona may send (milliseconds of the clock).
    uint32_t lastSyncAsk_ = 0;
    // The persona's turn handed to the server and not yet counted by it: the persona's side and
    // its end-turn count before; side 0 when none waits.
    int32_t uploadSide_ = 0;
    int32_t uploadCountBefore_ = 0;
    // Last: destroyed (stopped and joined) before the rest of the room.
    std::unique_ptr<XPersonaWorker> worker_;
};
