#pragma once
// XBaseSendChallengeDialog: the options half of the two lobby pages on which a new network game is
// set up (the send-challenge dialog and the games against the built-in opponents): the network
// scenarios with a small map, the side badge and the game options (chess clock, rated game, units
// set, revenue rounds, allies density, turn limit or limit per player, in-game limit per turn).
// The options are remembered per scenario under [maps]; they turn into XChallengeOptions or straight
// into a challenge record, and a record shows back in the controls. Kind kChallengePageAI shows
// only the scenarios, the side, revenue rounds, allies density and the in-game limit.
#include <cstdint>
#include <string>
#include <vector>

#include "lobby/challenges/send/challenge_options.h"
#include "lobby/window/multiplayer_bg_win.h"
#include "ui/callback.h"

class XBorderWithBg;
class XChallengeMapPreview;
class XCheckBox;
class XCtrlItem;
class XRaceLogoCtrl;
class XScenarioItem2;
class XScenarioList2;
class XSelectCtrl;
class XTextCtrl;
class XTiledLocalCtrlItem;
class XTiledWin;

// The folder of the network scenarios.
inline constexpr const char* kNetScenarioFolder = "./scenarios/net/";

class XBaseSendChallengeDialog : public XMultiplayerBgWin {
public:
    XBaseSendChallengeDialog(int32_t kind, int32_t width, int32_t height, const char* infoKey);
    ~XBaseSendChallengeDialog() override;

    void Destroy() override;
    void SetSize(int32_t width, int32_t height) override;
    void Tick() override;
    int OnScreenResize() override;
    // A scenario row was chosen: 1 when handled, 0 for none or the row handled last.
    virtual int OnScenarioSelected(XCtrlItem* item);
    // The units list follows what the page offers, then the options are stored.
    virtual void UpdateUnitSetChoice();

    // The controls' values (their entry ids).
    XChallengeControls ReadControls() const;
    // False when a list or box the options need is missing.
    bool ReadOptions(XChallengeOptions& options) const;
    bool ReadSettingsInto(XChallengeRecord& record) const;
    void ShowRecord(const XChallengeRecord& record);
    void LoadScenarioSettings(const std::string& fileName);
    void StoreScenarioSettings();
    void ShowMapIcon(const std::string& fileName);
    // Selects the row of that file name (the first row when none has it); true when one matched.
    bool SelectScenario(const std::string& fileName);
    void SetSide(int32_t side);
    int32_t GetSide() const;
    XScenarioItem2* GetSelectedScenario() const;
    const std::string& GetScenarioName() const { return currentScenario_; }
    void SetSettingsChanged(XCallback<> callback) { settingsChanged_ = std::move(callback); }
    int OnChessClockToggled();
    int OnChangeSideClicked();

    int32_t PageKind() const { return pageKind_; }
    XScenarioList2* ScenarioList() const { return scenarios_; }
    XSelectCtrl* TurnLimitList() const { return turnLimit_; }
    XSelectCtrl* IngameList() const { return ingame_; }
    XSelectCtrl* DensityList() const { return density_; }
    XSelectCtrl* RevenueList() const { return revenue_; }
    XSelectCtrl* UnitsList() const { return units_; }
    XSelectCtrl* LimitPerPlayerList() const { return limitPerPlayer_; }
    XCheckBox* ChessClockBox() const { return chessClock_; }
    XCheckBox* RatingBox() const { return rating_; }
    XRaceLogoCtrl* SideBadge() const { return side_; }
    XTiledLocalCtrlItem* ChangeSideButton() const { return changeSide_; }

protected:
    // Attached when absent.
    void Attach(XWin* control);
    void Detach(XWin* control);
    bool IsAttached(const XWin* control) const;
    bool IsConstructed() const { return constructed_; }
    void NotifySettingsChanged();

private:
    XSelectCtrl* MakeList(int32_t rows);
    XTextCtrl* MakeLabel(const char* key);
    void FillLists();
    int32_t MapSizeOf(const std::string& fileName) const;

    int32_t pageKind_ = 0;
    XBorderWithBg* chessFrame_ = nullptr;
    XSelectCtrl* turnLimit_ = nullptr;
    XBorderWithBg* ratingFrame_ = nullptr;
    XCheckBox* rating_ = nullptr;
    XCheckBox* chessClock_ = nullptr;
    XTextCtrl* limitPerPlayerLabel_ = nullptr;
    XTextCtrl* turnLimitLabel_ = nullptr;
    XTextCtrl* ingameLabel_ = nullptr;
    XSelectCtrl* ingame_ = nullptr;
    XTextCtrl* densityLabel_ = nullptr;
    XSelectCtrl* density_ = nullptr;
    XTextCtrl* revenueLabel_ = nullptr;
    XSelectCtrl* revenue_ = nullptr;
    XSelectCtrl* units_ = nullptr;
    XTextCtrl* unitsLabel_ = nullptr;
    XSelectCtrl* limitPerPlayer_ = nullptr;
    XRaceLogoCtrl* side_ = nullptr;
    XTiledWin* mapFrame_ = nullptr;
    XScenarioList2* scenarios_ = nullptr;
    XChallengeMapPreview* mapIcon_ = nullptr;
    XTiledLocalCtrlItem* changeSide_ = nullptr;
    std::string currentScenario_;
    XCallback<> settingsChanged_;
    // Every control the page made and holds a reference on (released by Destroy).
    std::vector<XWin*> owned_;
    bool constructed_ = false;
};
