#pragma once
// What the notices of the opponent's moves need beyond the game and the screen's own event
// display: the screen's country-owner refresh and camera focus, the scene's flag objects and the
// game's flag exemptions, the tips, the invasion's message box and the waits. XScreenEventNoticeHost
// answers over the current screen's XEventNoticeScreen and its 3D view; tests install a recording
// fake.
#include <cstdint>
#include <string>
#include <vector>

// What the default host asks of the in-game screen: its country-owner refresh and camera focus.
// The screen's link answers it and the screen hands it over while it is the current screen.
class XEventNoticeScreen {
public:
    virtual ~XEventNoticeScreen() = default;
    virtual void RefreshCountryOwner(int32_t countryId, bool show) = 0;
    // The camera flies to the country and the screen waits for it.
    virtual void FocusCountry(int32_t countryId) = 0;
};

// The screen the default host serves; null when none (its refresh and focus then do nothing). The
// current screen sets itself, and a screen that goes forgets itself.
void SetEventNoticeScreen(XEventNoticeScreen* screen);
void ForgetEventNoticeScreen(const XEventNoticeScreen& screen);

class XEventNoticeHost {
public:
    virtual ~XEventNoticeHost() = default;

    // The country's owner display (flag and colours) made current; show as the screen's own call.
    virtual void RefreshCountryOwner(int32_t countryId, bool show) = 0;
    // Whether the 3D scene holds the object with the id (one whose state word is 0 counts as none).
    virtual bool HasSceneObject(int32_t uid) = 0;
    // Whether the country's capital flag is withdrawn (no flag may stand over it).
    virtual bool IsFlagWithdrawn(int32_t countryId) = 0;
    // The camera flies to the country and the screen waits for it.
    virtual void FocusCountry(int32_t countryId) = 0;
    // A numbered tip with its text; the id of the pressed button.
    virtual int32_t ShowTip(int32_t tip, const std::wstring& text) = 0;
    // The invasion's message box, shown (again) modally; the index of the pressed button.
    virtual int32_t AskInvasionBox(const std::wstring& text, uint32_t buttons) = 0;
    // The box goes (when one was made).
    virtual void CloseInvasionBox() = 0;
    // Until the 3D view stops animating, then one millisecond more.
    virtual void WaitForAnimations() = 0;
};

// The current screen's host: its XEventNoticeScreen, the 3D view, the tip dialog, a message box
// and the invisible waits.
class XScreenEventNoticeHost : public XEventNoticeHost {
public:
    void RefreshCountryOwner(int32_t countryId, bool show) override;
    bool HasSceneObject(int32_t uid) override;
    // The game's rules withdraw no country's flag (nothing in a country record or a scenario says
    // so), so this answers no; tests answer yes to reach the removal of a withdrawn flag.
    bool IsFlagWithdrawn(int32_t countryId) override;
    void FocusCountry(int32_t countryId) override;
    int32_t ShowTip(int32_t tip, const std::wstring& text) override;
    int32_t AskInvasionBox(const std::wstring& text, uint32_t buttons) override;
    void CloseInvasionBox() override;
    void WaitForAnimations() override;

private:
    class XMessageBox* box_ = nullptr;
};

// The installed host; the default one unless another was installed. Null restores the default.
void SetEventNoticeHost(XEventNoticeHost* host);
XEventNoticeHost& GetEventNoticeHost();
