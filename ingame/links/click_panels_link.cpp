// What the game's click panels and the default notice host ask of the screen, answered by link
// objects made with the records block; the screen hands them over while it is the current screen.
#include <memory>

#include "ingame/clicks/click_panels_screen.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/game_main.h"
#include "ingame/pipeline/event_notice_host.h"
#include "ui/controls/dialogs/help_message_ctrl.h"

class XGameMain::XClickPanelsLink final : public XClickPanelsScreen {
public:
    // The link holds nothing but this reference, so its answers follow the screen's present state,
    // and it must not outlive the screen.
    explicit XClickPanelsLink(XGameMain& screen) : screen_(screen) {}

    XGameData* Game() const override { return screen_.GetGame(); }
    // Dereferences the panels unchecked, so the screen must have made them before this is called.
    XHudPanels& Hud() override { return *screen_.hud; }
    int32_t ChooserCountry() const override { return screen_.GetChooserCountry(); }
    // With make set, a missing panel is created as a child of the screen and recorded in the
    // clicks room, so that later calls find it instead of adding a second one. Without make the
    // answer can be null.
    XHelpMessageCtrl* HintPanel(bool make) override {
        XClicksRoom& clicks = screen_.clicksRoom;
        if (!clicks.HintPanel() && make) {
            auto* panel = new XHelpMessageCtrl();
            screen_.AddChild(panel, false);
            clicks.SetHintPanel(panel);
        }
        return clicks.HintPanel();
    }
    // An index of -1 stands for no chosen weapon.
    void ResetChosenWeapon() override { screen_.clicksRoom.SetChosenWeapon(-1); }
    int32_t ChosenWeapon() const override { return screen_.clicksRoom.ChosenWeapon(); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XClickPanelsScreen> XGameMain::MakeClickPanelsLink(XGameMain& screen) {
    return std::make_unique<XClickPanelsLink>(screen);
}

class XGameMain::XNoticeLink final : public XEventNoticeScreen {
public:
    explicit XNoticeLink(XGameMain& screen) : screen_(screen) {}

    // Goes through the screen's own function, not straight to a room.
    void RefreshCountryOwner(int32_t countryId, bool show) override { screen_.RefreshCountryOwner(countryId, show); }
    void FocusCountry(int32_t countryId) override { screen_.clicksRoom.Selection().FocusCountry(countryId, true); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XEventNoticeScreen> XGameMain::MakeNoticeLink(XGameMain& screen) {
    return std::make_unique<XNoticeLink>(screen);
}
