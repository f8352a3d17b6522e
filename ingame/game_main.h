#pragma once
// XGameMain: the in-game screen and the controller of one running game. A full-screen window of
// the toolkit that owns the game (and, against the computer, the computer player's own copy),
// updates it every frame, turns the player's keys and clicks into commands, applies them one by
// one with their sounds and scenario events, and waits for camera flights, sounds and scripted
// scenes through invisible modal dialogs, so that frames go on meanwhile.
//
// One screen exists at a time (gGameMain); making a new one first makes the old one leave. Its
// method groups live in files by concern: game_main.cpp (life), game_main_exit.cpp,
// game_main_tick.cpp, game_main_keys.cpp, game_main_services.cpp, the links to the rooms in links/.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ingame/game_screen.h"
#include "ingame/kept_window.h"
#include "ingame/phase_title.h"
#include "model/commands/basic_cmd.h"
#include "model/grid/xpos.h"
#include "model/links/script_event.h"
#include "model/links/view_event.h"
#include "ui/win.h"

class XAITemplate;
class XComputerPlayerRoom;
class XCountry;
class XGameData;
class XHelpMessageCtrl;
class XHudPanels;
class XHudPanelsScreen;
class XHudRoom;
class XHudScreen;
class XMemoryStream;
class XNetPlay;
class XNetworkRoom;
class XNetworkScreen;
class XPromptHost;
class XTextCtrl;
class XUndoRoom;
class XUndoScreen;
class XPhasesRoom;
class XPhaseScreen;
class XPipelineRoom;
class XPipelineScreen;
class XSavesRoom;
class XSavesScreen;
class XBoardRoom;
class XBoardScreen;
class XClicksRoom;
class XClickScreen;
class XViewRoom;
class XViewRoomScreen;
class XSceneWaits;
class XSceneWaitsScreen;
class XClickPanelsScreen;
class XEventNoticeScreen;
class enScreenText;
class XUnit;
// The state records, each declared in the room whose handlers keep it.
struct XScreenMode;
template <class T>
class XValueGrid;
using XByteGrid = XValueGrid<uint8_t>;

class XGameMain : public XWin, public XGameScreen {
public:
    // Camera state word: idle, and the state a click or key sends a flight to (fly back).
    // (The pipeline room starts idle: game_main.cpp checks that both agree.)
    static constexpr int32_t kCameraIdle = -1;
    static constexpr int32_t kCameraFlyBack = 3;
    // The state word while the landing display of an assault game runs.
    static constexpr int32_t kCameraLanding = 10;
    // Seconds of engine time between two hint refreshes.
    static constexpr float kHintInterval = 0.25f;

    XGameMain();
    ~XGameMain() override;

    // Second-stage construction; always true.
    bool Init();
    // Makes the current screen, when one exists, leave without a menu question, then forgets it
    // and re-reads the engine's drawing switches.
    static void CloseCurrent();
    // Leaves the game: 0 when there was no game or the screen was already leaving, else 1. The
    // second and fourth arguments are not used.
    int Exit(bool noMenu, int32_t unused1, bool refreshOnReturn, int32_t unused2);
    // The quick menu's leave choice.
    int ExitToMenu() override { return Exit(false, 0, true, 1); }

    // ---- Window slots ---------------------------------------------------------------------------
    // The prompt balloon goes first: destroying the children would leave the prompt's pointer
    // behind.
    void Destroy() override;
    // In watch mode the screen itself is never hit; its children still are.
    XWin* HitTest(XPoint point) override;
    int OnLButtonDown(XPoint point) override;
    int OnRButtonDown(XPoint point) override;
    int OnMouseMove(XPoint point, XPoint delta) override;
    int OnChar(uint32_t character) override;
    int OnMouseWheel(XPoint point) override;
    int OnKeyDown() override;
    void Tick() override;
    int OnScreenResize() override;

    // ---- Services -------------------------------------------------------------------------------
    void OnHelp() override;
    int OpenQuickMenu();
    void PlayIngameMusic();
    bool IsThreatViewOn() const override;

    // ---- Command pipeline: hands over to the pipeline room (links/pipeline_link.cpp). The model's
    // commands reach the first and the last through XGameScreen, the phase flow applies, and the
    // clicks, the selection and the landing display show their events here. -----------------------
    // Takes the command: appends it to the main history or, refused, deletes it.
    void AddCommand(XBasicCmdPtr cmd) override;
    void ApplyPendingCommand();
    // Shows an event; the caller keeps it.
    void ShowEvent(const XViewEvent& ev);
    // Chooses, queues and returns a sound kind of the group; 775 for none.
    int32_t PickSoundVariant(int32_t group) override;
    bool IsWatchedByObserver();

    // ---- Network play (links/network_link.cpp): the network room's answers that the front end,
    // the lobby and the screen's other rooms ask of the screen itself ----------------------------
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    int32_t GetPlayersOnlineState() override;
    // Ends the worker of a persona game and takes the screen off its parent.
    void StopAIThread() override;

    // ---- Script waits: the objectives and the message hand over to the scene waits
    // (links/scene_waits_link.cpp); the front end and the keys ask them here. ---------------------
    void OnShowObjectives() override;
    int AskMessageText() override;
    int ShowStatistics() override {
        ShowStatisticsDialog();
        return 1;
    }

    // ---- Handlers of the screen's parts (selection, hover, undo, saves, the connection panel) -----
    // The hints, the selection, the balloon preview and the move range hand over to the clicks
    // room (links/clicks_link.cpp): the tick, the keys and the other rooms call them here.
    void OnUpdate();
    void SelectUnit(int32_t unitId, int32_t flag);
    void SelectNextIdleUnit();
    // The undo room's ways of taking back, as the keys, clicks, buttons and the network status
    // ask for them (links/undo_link.cpp).
    int RewindPhase(int32_t mode, bool quiet, bool interactive);
    int UndoUnit(int32_t unitId, const XBasicCmd* fire, const XBasicCmd* secondFire, bool quiet,
                 bool interactive);
    int UndoFire(int32_t unitId, int32_t weapon, bool interactive, bool quiet = false);
    void OnRewindButton();
    void OnUndoButton();
    // The saves room's dialogs, which the front end, the lobby and the keys ask of the screen
    // (links/saves_link.cpp).
    void SaveGameDialog() override;
    void LoadGameDialog() override;
    void PreviewBalloon(XPOS hex);
    void RemoveHistoryModels();
    void ClearMoveRange();
    void SaveGameCamera();
    void TakePhaseSnapshot();
    // The phases room's statistics dialog, modally (the scripts' wait asks for it).
    void ShowStatisticsDialog();

    // ---- Starting games (game_start.cpp, restart_scenario.cpp, menu_background.cpp) -------------
    // Takes both games (the second: the computer player's or the other hot-seat side's copy, or
    // none) and starts play; 1.
    int StartGame(std::unique_ptr<XGameData> newGame, std::unique_ptr<XGameData> second) override;
    int OnGameStarted() override;
    // The same scenario again (the victory screen's play-again); 0 when it cannot be built.
    int RestartScenario() override;

    // The quick tools strip takes its in-game layout (a game starts outside watch mode).
    void ApplyQuickMenuLayout();
    void SetMinimapMapName(const std::string& mapName);
    // The minimap's marked countries (an empty list clears them).
    void SetMinimapMarks(const std::vector<int32_t>& countryIds);
    // The new-unit chooser's chosen country, 0 none.
    int32_t GetChooserCountry() const;
    // A fresh new-unit chooser; a fresh weapon-choice panel and, when there is none, a passengers
    // panel, both answering the clicks room.
    void RenewChooserAndPanels();
    // Hands over to the saves room (saves/saves_room.h, links/saves_link.cpp).
    bool LoadReplay(const std::string& path, bool watch, int32_t exportScript, int32_t consume) override;
    void BeginShowMovement();
    void ClearHoverMarks();

    // ---- The begin of combat and the phase display (phase_display.cpp, links/phases_link.cpp) -------
    // Hands over to the phases room, which begins the combat phase or asks for deployment when the
    // opponent has nothing left to fight with; 0. The playback calls it.
    int BeginCombatPhase();
    // Applies every pending command at once instead of showing it; 0.
    int onSkipMovement();
    // The clicks room points the new-unit chooser at a country (0 closes it) and drops the
    // selection (links/clicks_link.cpp); the rooms ask them here.
    int SelectCountry(int32_t countryId, int32_t flag);
    int ClearSelection();
    // Hands over to the view room (links/view_link.cpp); the phase flow asks it here.
    void FlyCameraToHex(int32_t col, int32_t row, bool wait);
    // The phases room's hot-seat notice and landing display at the end of the drop in assault games
    // (the saves' loader and the flow call them).
    void ShowHotSeatTurn();
    void ShowAssaultLanding();
    bool IsShowingLanding() const;
    // Operations of network play and replays that the playback calls.
    // The problem report of a broken network game (network/problem_report.h) with the running
    // game's id, the player's alias and address; 1 when the mail program was started.
    int ReportProblem(int32_t reason);
    // The same report for a game the screen does not hold: one that could not be built.
    int ReportBrokenGame(int32_t gameId, int32_t reason) override;
    // By the stored record of the network game: the local side's chess clock still has time
    // (true without a record or a chess clock), and it is the local side's turn (true without a
    // record).
    bool RecordClockTimeLeft() override;
    bool RecordLocalSideToMove() override;
    // The HUD room's replay bar shows the end of the replay (links/hud_link.cpp); the replay bar
    // after a skip.
    void ShowReplayEnd();
    void RefreshReplayBar();
    // The hint panel's width and place beside or without the chooser: its left edge at x, its
    // bottom bottomGap above the screen's (nothing while the panel has not been made).
    void PlaceHelpMessage(int32_t maxWidth, int32_t x, int32_t bottomGap);
    // ---- Saved games and replays: hand over to the saves room (saves/saves_room.h, through
    // links/saves_link.cpp). The end of turn, the victory check and the playback call them here.
    // ---------------------------------------------------------------------------------------------
    // Writes the save; the game is marked saved only when the whole file was written.
    bool WriteSaveGameFile(const std::string& path);
    // Replaces the running game by the save; false (the running game kept) when it is refused.
    bool LoadSavedGame(const std::string& path);
    void SaveReplayDialog() override;
    // The running local game from its start, in watch mode, played in a loop.
    void ReplayWholeGame();
    // ---- Phase and turn flow, end of turn and victory. The phase flow's handlers and shared
    // steps, the end of turn, the victory check, starting the scenario again and the per-game
    // camera hand over to the phases room (phases/phases_room.h, through links/phases_link.cpp);
    // the playback, the clicks, the saves, the right panel and tests call them here. -----------------
    // The end-phase handlers: 1 when the request for the next phase was issued, 0 (or, for the
    // guerilla phase, the answer of its tip) when the phase goes on.
    int EndGuerillaPhase();
    int OnEndCombat();
    int EndDeploymentPhase();
    int EndDisclosePhase();
    // The begin handlers of phases 1, 5 and 4, run by the playback for a phase request of the
    // local side; each skips its phase (requesting the next) when it has nothing to do. 0.
    int BeginGuerillaPhase();
    int OnBeginDeployment();
    int BeginDisclosePhase();
    // The first turn's disclose introduction; empty for the table's own text.
    std::wstring FirstDiscloseTipText() const;
    // Clears the selection; with record (and not into the movement display) records the change
    // and applies it; sets the phase and refreshes the right panel.
    void SetPhase(int32_t phase, bool record);
    // The begin handler of the end of turn, handed to the phases room's end of turn (the playback,
    // the chess clock and the end-phase button call it here): 1 when the game ended in it.
    int onBeginEndTurn();
    // The per-game camera file (none in local games): the camera's angles and position.
    bool LoadGameCamera(float angles[3], float position[3]);
    // A tip of the phase flow: shown only on an attached screen outside watch mode, else the
    // tip's switched-off answer.
    int32_t AskPhaseTip(int32_t id, const std::wstring& text, const std::wstring& moreText);
    int32_t AskPhaseTip(int32_t id) { return AskPhaseTip(id, std::wstring(), std::wstring()); }
    // A message box of the phase flow and the victory check, modally: the pressed button's index.
    int32_t AskFlowBox(const std::wstring& text, uint32_t buttons);
    // Appends a phase request (from-phase 0) of the local side.
    void RequestPhase(int32_t phase);
    // The steps every begin handler that does not skip its phase shares: the change recorded
    // and applied, the phase set, the right panel refreshed.
    void EnterPhase(int32_t phase);
    // The scenario's OnBeginPhase event with the phase; the phase-begun byte; a debug line that
    // the phase has begun.
    void AnnouncePhase(int32_t phase);
    void RefreshRightPanel();
    // The camera event (kind 184) on a country's object.
    void VisitCountry(const XCountry& country);
    // The scenario's victory rule (through the local-game link the script host registers) and the
    // computer player's turn (its room's player), which the end of turn asks for through the screen.
    int32_t AskScenarioForVictory();
    int32_t CheckDecisiveBalance();
    void PlayComputerTurn();
    // ---- The clicks room's handlers the screen keeps (links/clicks_link.cpp): those the rooms ask
    // through the screen, the map calls of the 3D view, the front end's threat view and the
    // window's drawing ---------------------------------------------------------------------------
    // The hexes of the country where the type can be set up now; with show they are marked.
    int32_t HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show);
    bool CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier);
    bool AllUnitsActed();
    bool DisclosedMoneySpent();
    // The tip's answer; 0 in watch mode or while the screen is off the window tree.
    int32_t ShowTip(int32_t tipId, const std::wstring& text, const std::wstring& moreText);
    // The screen's windows, then the clicks room's pointer: the mouse's hex and the distance
    // tool's label.
    void Draw() override;
    int OnMapClick(int32_t column, int32_t row, int32_t pickedUid, bool alt);
    int OnRightMapClick(int32_t column, int32_t row, int32_t pickedUid);
    int OnMapHover(int32_t column, int32_t row);
    void ToggleThreatView() override;

    // ---- The game -------------------------------------------------------------------------------
    XGameData* GetGame() const override { return game.get(); }
    // The screen owns the game from here on; the game's ready state is the caller's to check.
    void SetGame(std::unique_ptr<XGameData> newGame);
    XGameData* GetAIGame() const { return aiGame.get(); }
    void SetAIGame(std::unique_ptr<XGameData> copy);
    XHudPanels& Hud() const { return *hud; }
    // What the HUD's panels ask of the screen (links/hud_panels_link.cpp), given to the panels.
    XHudPanelsScreen& PanelsScreen() const;
    // The scripts' prompt balloon at the screen's lower left.
    XPromptHost& Prompt() const { return *prompt; }
    // Later parts put their panels in place of the plain set.
    void SetHud(std::unique_ptr<XHudPanels> panels);
    bool IsExiting() const override;
    bool IsGameOver() const override;
    bool IsGameSaved() const override;
    XWin& Window() override { return *this; }
    void ResumeReplayBar() override;
    void StopWaitingForOpponent() override;
    void SetServerEndState(int32_t state) override;
    void ShowChatStrip(XWin& chat) override { AddChild(&chat, true); }

    // ---- The rooms that keep their state privately, each reached through its narrow interface:
    // the undo room's busy ways, phase snapshot and partners (undo/undo_room.h); the saves room's
    // campaign script, saved flag and replay shown (saves/saves_room.h); the board room's pieces of
    // the 3D view and their deferred corrections (board/board_room.h). -----------------------------
    XUndoRoom& Undo() const { return undoRoom; }
    XSavesRoom& Saves() const { return savesRoom; }
    XBoardRoom& Board() const { return boardRoom; }
    // The network room: who is at the table, the chess clock, the header's turn and watch
    // pictures, the stored record's answers and the persona's worker (network/network_room.h).
    XNetworkRoom& Network() const { return networkRoom; }
    // The HUD room: the refresh of the panels every frame and the header (hud/room/hud_room.h).
    XHudRoom& HudRoom() const { return hudRoom; }
    // The clicks room: the selection and the tests of a unit's action, the map clicks, the hover,
    // the hints, the threat view and the distance tool (clicks/clicks_room.h).
    XClicksRoom& Clicks() const { return clicksRoom; }
    // The phases room: the phase flow, the victory check and the per-game camera, and the flow's
    // record (phases/phases_room.h).
    XPhasesRoom& Phases() const { return phasesRoom; }
    // The pipeline room: commands applied, their events and notices, the playback's camera state
    // word, pace and pause, the close cameras (pipeline/pipeline_room.h).
    XPipelineRoom& Pipeline() const { return pipelineRoom; }
    // The computer player of the second copy, whether it plays to the end, and the locks its
    // worker shares with the screen (computer_player/computer_player_room.h).
    XComputerPlayerRoom& ComputerPlayer() const { return computerPlayerRoom; }
    // The view room: the screen's link installed into the 3D view while it runs, the camera sent
    // to an object, a country or a hex, and the camera parked for the computer's turn
    // (view/room/view_room.h).
    XViewRoom& ViewRoom() const { return viewRoom; }
    // The scene waits: what scripts and the player wait for, the objectives and the message
    // (waits/scene_waits.h).
    XSceneWaits& SceneWaits() const { return sceneWaits; }
    // How the screen runs (screen_mode.h): watching, both sides on one screen, the ShowAI switch,
    // leaving. Read by the rooms beside the screen; set by the screen's own steps, a replay's
    // start and end, and tests.
    const XScreenMode& Mode() const { return screenMode; }
    void SetWatchMode(bool watching);
    void SetBothSidesMode(bool bothSides);
    void SetShowAI(bool showAI);
    void SetExiting(bool exiting);

    // ---- The screen's state: each room keeps its own, and the screen keeps only how it runs. The
    // rooms live together in one block made with the screen, each after the link it asks the
    // screen through; they go in the reverse order: the network room (its worker plays through the
    // computer player) first, the HUD room last. ------------------------------------------------
private:
    struct XRecords;
    std::unique_ptr<XRecords> records;

    // What the undo room (links/undo_link.cpp) and the phases room (links/phases_link.cpp) ask of the
    // screen, made with the records block.
    class XUndoLink;
    static std::unique_ptr<XUndoScreen> MakeUndoLink(XGameMain& screen);
    class XPhaseLink;
    static std::unique_ptr<XPhaseScreen> MakePhaseLink(XGameMain& screen);
    // What the clicks room asks of the screen (links/clicks_link.cpp).
    class XClickLink;
    static std::unique_ptr<XClickScreen> MakeClickLink(XGameMain& screen);
    // What the game's click panels and the default notice host ask of the current screen
    // (links/clicks_link.cpp).
    class XClickPanelsLink;
    static std::unique_ptr<XClickPanelsScreen> MakeClickPanelsLink(XGameMain& screen);
    class XNoticeLink;
    static std::unique_ptr<XEventNoticeScreen> MakeNoticeLink(XGameMain& screen);
    class XHudPanelsLink;
    static std::unique_ptr<XHudPanelsScreen> MakeHudPanelsLink(XGameMain& screen);
    // What the pipeline room asks of the screen (links/pipeline_link.cpp).
    class XPipelineLink;
    static std::unique_ptr<XPipelineScreen> MakePipelineLink(XGameMain& screen);
    // What the view room asks of the screen (links/view_link.cpp).
    class XViewLink;
    static std::unique_ptr<XViewRoomScreen> MakeViewLink(XGameMain& screen);
    // What the scene waits ask of the screen (links/scene_waits_link.cpp).
    class XSceneWaitsLink;
    static std::unique_ptr<XSceneWaitsScreen> MakeSceneWaitsLink(XGameMain& screen);
    // What the board room asks of the screen (links/board_link.cpp).
    class XBoardLink;
    static std::unique_ptr<XBoardScreen> MakeBoardLink(XGameMain& screen);
    // What the saves room asks of the screen (links/saves_link.cpp).
    class XSavesLink;
    static std::unique_ptr<XSavesScreen> MakeSavesLink(XGameMain& screen);
    // The rooms, in the same block as the records.
    XUndoRoom& undoRoom;
    XPhasesRoom& phasesRoom;
    XSavesRoom& savesRoom;
    XBoardRoom& boardRoom;
    XNetworkRoom& networkRoom;
    XHudRoom& hudRoom;
    XClicksRoom& clicksRoom;
    XPipelineRoom& pipelineRoom;
    XComputerPlayerRoom& computerPlayerRoom;
    XViewRoom& viewRoom;
    XSceneWaits& sceneWaits;
    XScreenMode& screenMode;

    // What the network room and the HUD room ask of the screen (links/network_link.cpp,
    // links/hud_link.cpp), made with the records block before their rooms.
    class XNetworkLink;
    static std::unique_ptr<XNetworkScreen> MakeNetworkLink(XGameMain& screen);
    class XHudLink;
    static std::unique_ptr<XHudScreen> MakeHudLink(XGameMain& screen);

    // The scripted scene of the tick, when a resumed instance asked for one.
    void PlayScriptedScene();

    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> aiGame;
    std::unique_ptr<XHudPanels> hud;
    // Goes before the window's children, taking its balloon with it.
    std::unique_ptr<XPromptHost> prompt;
};

// The one in-game screen, null when none.
extern XGameMain* gGameMain;

// The developer camera file: the camera's 16 floats as one line of text.
inline constexpr const char* kDebugCameraFile = "camera.tmp";
// Writes the camera's state to the file (through a temporary file) and the clipboard.
void SaveDebugCamera(const std::string& path = kDebugCameraFile);
// Sets the camera from the file; a missing file, or fewer than 16 numbers, changes nothing.
void LoadDebugCamera(const std::string& path = kDebugCameraFile);
