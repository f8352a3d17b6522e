#pragma once
// XInstantMenu: the quick tools strip at the top centre of the screen during a game: hex grid,
// distance measuring, threat display, screenshot, help and the game menu, with a hot key for
// each. It is the toolkit's top layer (gInstantMenu): hit-tested before every other window, given
// every new key press first and drawn after everything else; it is no window's child.
//
// Four layouts: 0 a single menu button, 1 the panel slid up behind the top edge with a tab to
// pull it down, 2 the panel slid down with a tab to push it up, 3 hidden. The player switches
// between 1 and 2 with the tabs and the choice is kept in misc "InstantMenuDefaultIngame".
// Screens outside a game hide the strip; scripted scenes suspend it. The threat view's key is a tap
// of Left Ctrl alone: pressed and released with no other key between.
#include <cstdint>

#include "ui/win.h"

class XIcon;
class XLocalButton;

// The slide's running time in seconds; back to 0 at every switch to layout 1 or 2 and when a
// slide ends.
extern float gInstantMenuSlideTime;

class XInstantMenu : public XWin {
public:
    enum Layout : int32_t { kShortButton = 0, kRetracted = 1, kShown = 2, kHidden = 3 };
    static constexpr int32_t kPanelWidth = 307;
    static constexpr int32_t kPanelHeight = 57;
    static constexpr int32_t kStripWidth = 331;
    static constexpr int32_t kStripHeight = 25;
    // Pixels per second per second of the slide.
    static constexpr float kSlideSpeed = 50.0f;

    XInstantMenu();
    ~XInstantMenu() override;

    void SetLayout(int32_t layout);
    int32_t GetLayout() const { return layout_; }
    // misc "InstantMenuDefaultIngame" (default 1); anything but 1 and 2 counts as 2.
    void ApplyDefaultLayout();
    // true: remember the layout and hide; false: back to the remembered layout.
    void SetEnabled(bool suspend);
    bool IsEnabled() const { return enabled_ != 0; }
    int OnLongUp();
    int OnLongDown();

    bool IsGridShown() const { return gridShown_ != 0; }
    void SetGrid(bool on);
    void ToggleGrid();
    bool IsDistanceToolOn() const { return distanceOn_ != 0; }
    void SetDistanceTool(bool on);
    void ToggleDistanceTool();
    void ToggleThreat();
    bool IsThreatOn() const { return threatOn_ != 0; }

    void TakeScreenshot();
    int ShowHelp();
    int OpenMenu();
    void UpdateButtons();

    XWin* HitTest(XPoint point) override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    void Tick() override;
    int OnScreenResize() override;

    XLocalButton* GridSkinButton() const { return gridSkin_; }
    XLocalButton* DistanceButton() const { return distance_; }
    XLocalButton* ThreatSkinButton() const { return threatSkin_; }
    XLocalButton* ScreenshotButton() const { return screenshot_; }
    XLocalButton* HelpButton() const { return help_; }
    XLocalButton* MenuButton() const { return menu_; }
    XLocalButton* DownTab() const { return downTab_; }
    XLocalButton* UpTab() const { return upTab_; }
    XLocalButton* ShortButton() const { return short_; }
    XIcon* Panel() const { return panel_; }

private:
    void Attach(XWin* child);
    void Detach(XWin* child);
    void Slide();
    void ReportScreenshot();

    XLocalButton* gridSkin_ = nullptr;
    XLocalButton* distance_ = nullptr;
    XLocalButton* threatSkin_ = nullptr;
    XLocalButton* screenshot_ = nullptr;
    XLocalButton* help_ = nullptr;
    XLocalButton* menu_ = nullptr;
    XLocalButton* downTab_ = nullptr;
    XLocalButton* upTab_ = nullptr;
    XLocalButton* short_ = nullptr;
    XIcon* panel_ = nullptr;
    uint8_t gridShown_ = 0;
    uint8_t distanceOn_ = 0;
    uint8_t threatOn_ = 0;
    uint8_t enabled_ = 1;
    // Left Ctrl went down alone: its release toggles the threat view.
    uint8_t ctrlTapArmed_ = 0;
    int32_t layout_ = kHidden;
    int32_t suspendedLayout_ = kHidden;
};

// gInstantMenu as the strip, or null.
XInstantMenu* GetInstantMenu();
