#pragma once
// XVictoryDialog: the modal screen at the end of a game: the victory or defeat picture, its
// music and sound, and a row of buttons whose set the in-game screen chooses by flag bits. It
// only reports the flag of the button that closed it (also its result) and, for the load button,
// the saved game chosen in the file browser; saving a replay and the statistics happen inside it.
#include <cstdint>
#include <string>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XTextCtrl;
class enComplexSprite;

// Button flags (and the actions reported).
constexpr uint32_t kVictorySaveReplay = 0x001;
constexpr uint32_t kVictoryPlayAgain = 0x002;
constexpr uint32_t kVictoryExit = 0x004;
constexpr uint32_t kVictoryPlayNext = 0x010;
constexpr uint32_t kVictoryStatistics = 0x020;
constexpr uint32_t kVictoryGoOn = 0x040;
constexpr uint32_t kVictoryRevenge = 0x080;
constexpr uint32_t kVictoryCampaignWon = 0x100;  // no button: the "warning_083" text on a victory
constexpr uint32_t kVictoryNextMenu = 0x200;
constexpr uint32_t kVictoryLoad = 0x400;
constexpr uint32_t kVictoryNetwork = 0x800;  // no button: the network check of the exit

class XVictoryDialog : public XDialog {
public:
    static constexpr const char* kVictoryPictureName = "Victory_pic.dds";
    static constexpr const char* kDefeatPictureName = "Defeat_pic.dds";
    static constexpr int32_t kWidth = 440;
    static constexpr int32_t kHeight = 390;
    static constexpr int32_t kButtonsY = 325;
    static constexpr int32_t kCampaignTextY = 250;
    // The name of the player the screen speaks for, under the picture's headline.
    static constexpr int32_t kPlayerNameY = 212;
    static constexpr int32_t kVictorySoundGroup = 620;
    static constexpr int32_t kDefeatSoundGroup = 608;
    // Mode flags that play no sound.
    static constexpr int32_t kSilentModeFlags = 8;

    // The player is the one whose victory or defeat it is: in a hot seat both sit at the screen.
    XVictoryDialog(uint32_t buttonFlags, const std::wstring& playerName, bool victory);
    ~XVictoryDialog() override;

    uint32_t GetChosenAction() const { return chosenAction_; }
    // The saved game chosen through the load button.
    std::string GetLoadPath() const { return loadPath_; }

    void Draw() override;
    int OnScreenResize() override;

    XButtonsBlock* Buttons() const { return buttons_; }
    XTextCtrl* CampaignText() const { return campaignText_; }
    // Null when the player has no name.
    XTextCtrl* PlayerName() const { return playerName_; }
    // The flag of each button, in the block's order.
    uint32_t ButtonFlag(int32_t index) const;

private:
    int OnButton(uint32_t flag);
    void CloseWith(uint32_t action);
    void LoadSavedGame();
    void ExitGame();

    enComplexSprite* picture_ = nullptr;
    int32_t framesDrawn_ = 0;
    // The game as it ended, built with the screen: the game behind it is replayed from its start.
    XDialog* statistics_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    XTextCtrl* campaignText_ = nullptr;
    XTextCtrl* playerName_ = nullptr;
    uint32_t chosenAction_ = 0;
    std::string loadPath_;
    uint32_t buttonFlags_ = 0;
};
