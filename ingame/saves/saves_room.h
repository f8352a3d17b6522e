#pragma once
// The saves room: the files behind the running game. It keeps the campaign script whose state
// file campaign saves carry, whether the game has been saved since its last change, and the
// replay file shown; it saves and loads games (through the file browser or by path) and loads,
// saves and replays replays. It reaches the screen only through the pieces of XSavesScreen, each part the
// pieces it calls.
#include <cstdint>
#include <string>

class XPacket;
class XSavesFiles;
class XSavesGames;
class XSavesLeftovers;
class XSavesLoadedView;
class XSavesPanels;
class XSavesScreen;
class XSavesStage;
struct XSavedGameRecord;

class XSavesRoom {
public:
    explicit XSavesRoom(XSavesScreen& screen);
    XSavesRoom(const XSavesRoom&) = delete;
    XSavesRoom& operator=(const XSavesRoom&) = delete;

    // A plain ".msl" name; empty outside campaigns.
    const std::string& CampaignScript() const { return campaignScript_; }
    void SetCampaignScript(const std::string& name) { campaignScript_ = name; }

    // Saved since the game last changed: leaving asks nothing then.
    bool IsSaved() const { return saved_; }
    // A whole save file was written.
    void MarkSaved() { saved_ = true; }
    // The game changed (a new game, or a command of the player).
    void MarkChanged() { saved_ = false; }

    // The replay file shown; empty outside replays and once the whole game is replayed.
    const std::string& ReplayPath() const { return replayPath_; }
    void SetReplayPath(const std::string& path) { replayPath_ = path; }

    // ---- The file browser (save_dialogs.cpp) ------------------------------------------------------
    // Nothing in a game kept on the game server; a cancelled browser, or a screen that lost its
    // game meanwhile, writes nothing.
    void SaveGameDialog();
    // The old folder's saves are adopted first.
    void LoadGameDialog();

    // ---- Writing (saved_game_screen_writer.cpp) -------------------------------------------------
    // The running game as a save record; false when there is no game or it cannot be described.
    bool FillSavedGameRecord(XSavedGameRecord* record);
    // Appends the running game's items to the packet; false (one log line) when it cannot.
    bool WriteSaveGame(XPacket& packet);
    // Writes the save through a temporary file renamed over the old one; the game is marked saved
    // only when the whole file was written.
    bool WriteSaveGameFile(const std::string& path);

    // ---- Loading (saved_game_screen_loader.cpp) ---------------------------------------------------
    // Reads and checks the whole file, then replaces the running game by it; false, with the
    // running game kept and one log line, when the file cannot be read or is refused.
    bool LoadSavedGame(const std::string& path);
    // The same from a received packet; 1 loaded, 0 refused.
    int ReadSaveGame(XPacket& packet);
    bool LoadSavedGameRecord(const XSavedGameRecord& record);

    // ---- Replays (replays/) ------------------------------------------------------------------------
    // Loads a saved replay into the screen; false when it cannot be (the running game then stays).
    // With exportScript the game model writes the replay as a scenario script and ends the
    // program; with consume the file is emptied once the replay is shown as an observer's game.
    bool LoadReplay(const std::string& path, bool watch, int32_t exportScript, int32_t consume);
    // The running game's replay under a name the player confirms in the file browser.
    void SaveReplayDialog();
    // The running local game from its start, in watch mode, played in a loop.
    void ReplayWholeGame();

private:
    // The pieces of the screen, each apart, so that a part names only those it calls.
    struct XScreenPieces {
        XSavesStage& stage;
        XSavesGames& games;
        XSavesLeftovers& leftovers;
        XSavesLoadedView& loaded;
        XSavesPanels& panels;
        XSavesFiles& files;
    };

    XScreenPieces screen_;
    std::string campaignScript_;
    bool saved_ = false;
    std::string replayPath_;
};
