#pragma once
// What the notices of the opponent's moves need beyond the game and the screen's own event
// display: the screen's country-owner refresh and camera focus, the scene's flag objects and the
// game's flag exemptions, the tips, the invasion's message box and the waits. The defaults below
// answer over the current screen's XEventNoticeScreen and its 3D view (the game model keeps no
// withdrawn flags yet, so none is withdrawn); tests install a recording fake.
#include <cstdint>
#include <string>
#include <vector>

#include "model/countries/country_list.h"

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
    virtual void RefreshCountryOwner(int32_t countryId, bool show);
    // Whether the 3D scene holds the object with the id (one whose state word is 0 counts as none).
    virtual bool HasSceneObject(int32_t uid);
    // Whether the country's capital flag is withdrawn (no flag may stand over it). The game's rules
    // withdraw no country's flag (nothing in a country record or a scenario says so), so the
    // screen's host answers no; tests answer yes to reach the removal of a withdrawn flag.
    virtual bool IsFlagWithdrawn(int32_t countryId);
    // The camera flies to the country and the screen waits for it.
    virtual void FocusCountry(int32_t countryId);
    // The countries' names joined for a message.
    virtual std::wstring JoinCountryNames(const XCountryPtrList& countries);
    // A numbered tip with its text; the id of the pressed button.
    virtual int32_t ShowTip(int32_t tip, const std::wstring& text);
    // The invasion's message box, shown (again) modally; the index of the pressed button.
    virtual int32_t AskInvasionBox(const std::wstring& text, uint32_t buttons);
    // The box goes (when one was made).
    virtual void CloseInvasionBox();
    // Until the 3D view stops animating, then one millisecond more.
    virtual void WaitForAnimations();

private:
    class XMessageBox* box_ = nullptr;
};

// The installed host; the default one unless another was installed. Null restores the default.
void SetEventNoticeHost(XEventNoticeHost* host);
XEventNoticeHost& GetEventNoticeHost();
