#pragma once
// What every part of the phases room asks of the in-game screen: its game, its window, whether it
// shows its tips and boxes, and the tips and boxes themselves. The narrower interfaces of the
// room's parts build on it (virtually: the screen's one link answers them all).
#include <cstdint>
#include <string>

class XGameData;
class XWin;

class XPhaseHostScreen {
public:
    virtual ~XPhaseHostScreen() = default;

    // The running game; null when none (a modal wait may have left it meanwhile).
    virtual XGameData* Game() const = 0;
    // The screen's window, held while modal waits run frames.
    virtual XWin& Window() = 0;
    // The tips and boxes are shown: outside watch mode, on a screen in the window tree.
    virtual bool ShowsDialogs() const = 0;
    // One player plays both sides.
    virtual bool BothSides() const = 0;
    // A tip of the phase flow (the switched-off answer when the screen shows none) and a message
    // box, modally: the answer, the pressed button's index.
    virtual int32_t AskPhaseTip(int32_t id, const std::wstring& text, const std::wstring& moreText) = 0;
    virtual int32_t AskFlowBox(const std::wstring& text, uint32_t buttons) = 0;
};
