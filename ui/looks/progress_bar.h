#pragma once
// The loading screen: a panel with a badge, a caption and a bar at the foot of the screen, for
// the game-loading screen (kind 1) also a backdrop, the scenario's picture, a frame, the logo
// and a footer. While it shows, the render pass draws it alone above the desktop and typed
// characters are held back. Progress rendering is synchronous, so loading code can report
// progress without returning to the main loop.
#include <cstdint>
#include <string>

#include "ui/win.h"

class XTiledWin;
class XWaitCursor;

// Kinds of loading screen.
constexpr int32_t kProgressGameLoading = 1;
constexpr int32_t kProgressLeague = 2;
constexpr int32_t kProgressComputer = 3;

class XProgressBar : public XWin {
public:
    static constexpr int32_t kWidth = 296;
    static constexpr int32_t kHeight = 128;

    // picture: the kind-1 background, or null/empty for one of the eleven stock pictures.
    XProgressBar(int32_t kind, const char* picture);
    ~XProgressBar() override;

    // Values above 100 show 100; renders one whole frame at once.
    void SetPercent(int32_t percent);
    int32_t GetPercent() const { return percent_; }
    int32_t GetKind() const { return kind_; }
    const std::string& BackgroundName() const { return backgroundName_; }
    XTiledWin* Frame() const { return frame_; }

    void Draw() override;

private:
    int32_t kind_ = 0;
    int32_t percent_ = 0;
    std::string backgroundName_;
    enComplexSprite* bar_ = nullptr;
    enComplexSprite* badge_ = nullptr;
    enComplexSprite* panel_ = nullptr;
    enComplexSprite* backdrop_ = nullptr;
    enComplexSprite* background_ = nullptr;
    enComplexSprite* logo_ = nullptr;
    enComplexSprite* footer_ = nullptr;
    XTiledWin* frame_ = nullptr;
    // The busy cursor this screen started, with a reference; one started by someone else is
    // theirs to end.
    XWaitCursor* ownWaitCursor_ = nullptr;
};

// The last value given to SetProgress, and the value that means 100 % (100 unless a batch run
// sets its turn limit).
extern int32_t gProgressValue;
extern int32_t gProgressTotal;

// Holds back typed characters, replaces the current loading screen by a new one and returns it.
XProgressBar* ShowProgressBar(int32_t kind, const char* picture);
// Lets typed characters through again and ends the loading screen.
void HideProgressBar();
// Stores the value; with a loading screen pumps the window messages and shows
// value x 100 / gProgressTotal per cent (0 for a total of 0 or less).
void SetProgress(int32_t value);
void AdvanceProgress(int32_t delta);
// The current loading screen, or null.
XProgressBar* CurrentProgressBar();
