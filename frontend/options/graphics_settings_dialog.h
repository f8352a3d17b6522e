#pragma once
// XGraphicsSettingsDialog: the graphics options: display mode and size, textures, particles,
// vertical sync, cursor, shadows, tree shadows, camera, hit points and water, shown from the
// engine's settings record and applied together through the engine's video-mode switch ("Apply",
// which also stores them); "Back" and Esc change nothing. The gamma slider is the exception: the
// display follows it at once and "Back" does not undo it. A further button tries another refresh
// rate.
#include <cstdint>
#include <vector>

#include "core/engine/engine_settings.h"
#include "platform/window/main_window.h"
#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XGammaSlider;
class XSelectCtrl;
class XSimpleSelectBox;
class XTextCtrl;
class XTiledWin;

class XGraphicsSettingsDialog : public XDialog {
public:
    static constexpr int32_t kWidth = 510;
    static constexpr int32_t kHeight = 485;
    static constexpr int32_t kSkinHeight = 415;
    static constexpr int32_t kButtonsY = 420;
    static constexpr uint32_t kOptionColor = 0xFF67A3D4;
    static constexpr uint32_t kCheckedOptionColor = 0xFF30A4E8;

    // The radio groups, in the order they are built.
    enum Group : int32_t {
        kFullScreen = 0,
        kTextures,
        kParticles,
        kVSync,
        kCursor,
        kShadows,
        kTreeShadows,
        kCamera,
        kHitPoints,
        kWater,
        kGroupCount
    };

    XGraphicsSettingsDialog();
    ~XGraphicsSettingsDialog() override;

    int OnShow() override;
    int OnSetFocus() override;
    int OnChar(uint32_t character) override;
    int OnScreenResize() override;
    void Draw() override;

    // Sets every choice to what the engine's record and the settings hold now, as a new dialog
    // shows them (the offered sizes stay those of the adapter).
    void ShowStoredValues();
    // Puts the choices into a copy of the engine's record and switches the video mode with it;
    // the dialog stays open.
    int Apply();
    // A copy of the engine's record with the choices put in, as Apply hands it over.
    enEngineSettings ChosenRecord() const;
    int Back();
    int RunRefreshRate();

    XSimpleSelectBox* GetGroup(int32_t group) const { return groups_[static_cast<size_t>(group)]; }
    XSelectCtrl* GetModes() const { return modes_; }
    XGammaSlider* GetGamma() const { return gamma_; }
    XButtonsBlock* GetButtons() const { return buttons_; }
    const std::vector<plat::DisplayMode>& OfferedModes() const { return offered_; }
    // The checked option's value of a group (0 when none is checked).
    int32_t GroupValue(int32_t group) const;

private:
    XSimpleSelectBox* AddGroup(int32_t group, const char* captionKey, int32_t x, int32_t y);
    void AddOption(int32_t group, const char* captionKey, int32_t value);
    void ShowGroupChoice(int32_t group, int32_t index);

    XTiledWin* background_ = nullptr;
    XSimpleSelectBox* groups_[kGroupCount] = {};
    XTextCtrl* modesLabel_ = nullptr;
    XSelectCtrl* modes_ = nullptr;
    XGammaSlider* gamma_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    std::vector<plat::DisplayMode> offered_;
};
