#pragma once
// XQuickMenu: the menu the quick tools open during a game: a column of entries that slides in
// from the right edge of the screen, offers what fits the running game (save, load, replay,
// options, surrender, restart, leave) and slides down off the screen when it closes. Run with
// DoModal(true); the result is 1 only after a confirmed leave or quit, which the quick tools act
// on. Every other entry is carried out by the menu itself once it has slid away.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/dialogs/dialog.h"

class XTextCtrlEx;
class XUniversalMenu;

class XQuickMenu : public XDialog {
public:
    static constexpr int32_t kWidth = 246;
    static constexpr uint32_t kTitleColour = 0xFFFF6901;
    // The result of a confirmed leave or quit.
    static constexpr int32_t kLeaveGame = 1;

    XQuickMenu();
    ~XQuickMenu() override;

    int OnShow() override;
    int OnSetFocus() override;
    int OnChar(uint32_t character) override;
    int OnRButtonUp(XPoint point) override;
    void Tick() override;
    int OnScreenResize() override;

    // Runs the entry of the key as a click on it does.
    int RunEntry(const std::string& key);
    // Closes with the slide-out, then runs the pending action (none for Esc or a right click).
    void CloseWithSlide();

    XUniversalMenu* Column() const { return column_; }
    XTextCtrlEx* Title() const { return title_; }
    const std::vector<std::string>& EntryKeys() const { return keys_; }
    bool IsClosing() const { return closing_ != 0; }

private:
    enum class Pending { kNone, kStatistics, kObjectives, kHelp, kSave, kLoad, kReplay, kMessage, kResume,
                         kRestart, kQuit };
    void Centre();
    void SlideOutThen(Pending action);
    void RunPending();
    void FocusColumn();

    XUniversalMenu* column_ = nullptr;
    XTextCtrlEx* title_ = nullptr;
    std::vector<std::string> keys_;
    uint8_t closing_ = 0;
    // Set once the slide-in has ended: entries are clicked where they stand from then on.
    uint8_t placed_ = 0;
    Pending pending_ = Pending::kNone;
};

// Runs a new quick menu modally for the quick tools; its result.
int32_t RunQuickMenu();
// Registers the quick menu with the quick tools.
void InstallQuickMenu();
