#pragma once
// What the file browser asks of the rest of the game: its questions (message boxes), the
// scenario status of a replay or saved game, the lobby's special map data, the developer switch
// of the script button and the keyboard. XGameFileBrowserHost answers from the real services;
// tests record and answer as they like.
#include <cstdint>
#include <string>

// Button flags of the questions: OK, and OK with Cancel.
constexpr uint32_t kAskOk = 4;
constexpr uint32_t kAskOkCancel = 6;
// The index of OK among the buttons of a question.
constexpr int32_t kAnswerOk = 0;

class XFileBrowserHost {
public:
    virtual ~XFileBrowserHost() = default;
    // Shows the text of the key in a message box with the buttons, modally; the index of the
    // button pressed (OK first).
    virtual int32_t Ask(const char* textKey, uint32_t buttonFlags) = 0;
    // The status code of the scenario-info cache for the name (a scenario file, a saved game's
    // scenario path or a replay's map); one the cache does not know is playable when the
    // scenario or map file it names is there.
    virtual int32_t ScenarioStatus(const std::string& name) = 0;
    // The lobby's special map data of the scenario can be opened. None is known yet.
    virtual bool IsMapDataAvailable(const std::string& name) = 0;
    // Misc "ShowAI" (default off): the "Generate Script" button.
    virtual bool ShowAI() = 0;
    // Clears the keyboard state, so that the key that accepted does not reach the window below.
    virtual void FlushKeyboard() = 0;
};

// The game's host: the message box, the scenario-info cache, the settings and the engine's keyboard.
class XGameFileBrowserHost : public XFileBrowserHost {
public:
    int32_t Ask(const char* textKey, uint32_t buttonFlags) override;
    int32_t ScenarioStatus(const std::string& name) override;
    bool IsMapDataAvailable(const std::string& name) override;
    bool ShowAI() override;
    void FlushKeyboard() override;
};

// The registered host; the game's host when none is. Set null to go back.
XFileBrowserHost& GetFileBrowserHost();
void SetFileBrowserHost(XFileBrowserHost* host);
