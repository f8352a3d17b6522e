#pragma once
// XCredits: the full-screen credits the main menu runs modally. One of the eleven stock pictures
// inside a tiled frame, the lines of "credits.txt" rising in yellow through a band that fades at
// both ends and starting again from the bottom once the last has passed, "credits.ogg" as music
// and the effect sounds muted. Any key, character or mouse button closes it and puts the menu's
// "intro.ogg" back. While it is open the 3D view is off the window tree, so nothing of the
// battlefield is drawn or updated behind it.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/dialogs/dialog.h"

class XTiledWin;
class enComplexSprite;
class enScreenText;

class XCredits : public XDialog {
public:
    static constexpr const char* kTextFileName = "credits.txt";
    static constexpr const char* kMusicTrack = "credits.ogg";
    static constexpr const char* kMenuTrack = "intro.ogg";
    static constexpr int32_t kMusicRepeats = 10000000;
    static constexpr int32_t kMenuMusicRepeats = 1000000;

    struct CreditLine {
        enScreenText* text = nullptr;
        bool centred = true;
        // The width of the part before the separator; 0 for centred lines.
        int32_t splitWidth = 0;
    };

    XCredits();
    ~XCredits() override;

    void Draw() override;
    int OnChar(uint32_t character) override;
    int OnLButtonDown(XPoint point) override;
    int OnRButtonDown(XPoint point) override;
    int OnMButtonDown(XPoint point) override;
    int OnKeyDown() override;
    int OnScreenResize() override;

    // One step of the scroll by the frame's time in seconds.
    void AdvanceScroll(float frameSeconds);
    void DrawLines();

    // The name of the picture for a number of the game's generator: "%x.dds" of 0x8100 plus the
    // number modulo 11.
    static std::string PictureName(int32_t randomNumber);

    const std::vector<CreditLine>& Lines() const { return lines_; }
    const std::string& Picture() const { return pictureName_; }
    int32_t ScrollPosition() const { return scrollPosition_; }
    int32_t BottomLimit() const { return bottomLimit_; }
    int32_t TopLimit() const { return topLimit_; }
    bool IsScrolling() const { return scrolling_ != 0; }
    XTiledWin* Frame() const { return frame_; }
    // The screen x at which a line is drawn.
    int32_t LineX(const CreditLine& line) const;

private:
    void CoverDesktop();
    void UncoverDesktop();
    void ReadText();
    void AddLine(const std::wstring& line);
    // The controller plays only this track from now, switched at once rather than faded.
    static void SwitchMusic(const char* track, int32_t repeats);

    enComplexSprite* picture_ = nullptr;
    enComplexSprite* backdrop_ = nullptr;
    std::string pictureName_;
    std::vector<CreditLine> lines_;
    float savedEffectsVolume_ = 0.0f;
    int32_t bottomLimit_ = 0;
    int32_t topLimit_ = 0;
    int32_t scrollPosition_ = 0;
    float scrollTime_ = 0.0f;
    uint8_t scrolling_ = 0;
    XTiledWin* frame_ = nullptr;
    // The 3D view this screen took off the tree, held until it is put back.
    XWin* viewport_ = nullptr;
    XWin* viewportParent_ = nullptr;
    // The desktop's windows (the root window with the main menu), off the drawn tree while the
    // credits show: the renderer draws every text after every picture, so a menu below would
    // otherwise show through the backdrop.
    std::vector<XWin*> covered_;
    bool closing_ = false;
    bool reachedMiddle_ = false;
};

// Runs the credits modally and destroys them afterwards (the main menu's entry).
void RunCredits();
// Registers the credits with the main menu.
void InstallCredits();
