// What the victory screen and the in-game quick menu ask of the engine itself: the music, the
// questions, the options menu and closing the program. The engine's answers are the product's
// (XEngineGameEnd); a test registers its own to note the calls instead of opening boxes.
#pragma once
#include <cstdint>
#include <string>

// Button flags and answers of the questions.
constexpr uint32_t kGameEndAskOk = 4;
constexpr uint32_t kGameEndAskOkCancel = 6;
constexpr int32_t kGameEndAnswerOk = 0;

class XGameEndEngine {
public:
    virtual ~XGameEndEngine() = default;
    // Opens the options menu modally and destroys it afterwards.
    virtual void RunOptionsMenu() = 0;
    // Asks the main window to close (the program ends).
    virtual void CloseMainWindow() = 0;
    // The music controller plays only this track from now: the playlist cleared (the current
    // track fades out), the track as its only entry, started at once.
    virtual void PlayOnlyTrack(const std::string& track) = 0;
    // The playlist cleared; the current track fades out.
    virtual void ClearPlaylist() = 0;
    // The text of the key in a message box with the buttons, modally; the index of the button.
    virtual int32_t Ask(const char* textKey, uint32_t buttonFlags) = 0;
};

// The running engine: gEngine, the sound controller, the front end's options menu and the
// toolkit's message box.
class XEngineGameEnd : public XGameEndEngine {
public:
    void RunOptionsMenu() override;
    void CloseMainWindow() override;
    void PlayOnlyTrack(const std::string& track) override;
    void ClearPlaylist() override;
    int32_t Ask(const char* textKey, uint32_t buttonFlags) override;
};

// The registered engine, or the running one. Set null to go back.
XGameEndEngine& GetGameEndEngine();
void SetGameEndEngine(XGameEndEngine* engine);
