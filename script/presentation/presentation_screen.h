#pragma once
// What the presentation functions of scripts (and the scripted-scene dialog) need of the in-game
// screen and its 3D view, which sit above the script layer. The in-game screen registers its
// implementation while it exists; without one these functions do nothing (HasPrompting answers
// false).
#include <cstdint>
#include <string>

struct XViewEvent;

class XPresentationScreen {
public:
    virtual ~XPresentationScreen() = default;
    // Plays the event at once in the 3D view (selection highlights 128 and 129, removal 4).
    virtual void PlayViewEvent(const XViewEvent& event) = 0;
    // The country's marker (object 111000 + country) on or off.
    virtual void ShowMarker(int32_t country, bool on) = 0;
    virtual void RefreshCountryOwner(int32_t country) = 0;
    // Places a scene object with that id between the two world points: an effect of the
    // template, alpha in 1/256 steps, size.
    virtual void AddSceneEffect(int32_t objectId, int32_t effectTemplate, const float from[3],
                                const float to[3], int32_t alpha, float size) = 0;
    // Removes the object with that id from the 3D view's world at once; none is harmless.
    virtual void RemoveSceneObject(int32_t objectId) = 0;

    // The prompt balloon at the lower left of the in-game screen (ui's XPromptHost does the work).
    virtual void ShowPrompt(const std::wstring& text) = 0;
    virtual void HidePrompt() = 0;
    virtual bool HasPrompt() = 0;
};

void SetPresentationScreen(XPresentationScreen* screen);
XPresentationScreen* GetPresentationScreen();
