#pragma once
// What a click on the map issues: commands, tips, the camera's flight to a country, and the
// country markers the commands change; and whether a click is taken now at all.
#include <cstdint>
#include <string>

#include "model/commands/basic_cmd.h"

class XClickCommands {
public:
    virtual ~XClickCommands() = default;

    // A click is refused meanwhile: an undo runs, the game is decided, or a camera flight of the
    // playback runs.
    virtual bool IsClickHeldBack() const = 0;
    // The running game differs from its last save.
    virtual void MarkGameChanged() = 0;
    virtual void AddCommand(XBasicCmdPtr cmd) = 0;
    // The view room sends the camera to the country; with wait, frames run until it arrives.
    virtual void FocusCountry(int32_t countryId, bool wait) = 0;
    // The tip's answer; 0 in watch mode or while the screen is off the window tree.
    virtual int32_t ShowTip(int32_t tipId, const std::wstring& text, const std::wstring& moreText) = 0;
    virtual void RefreshMoneyMarkers() = 0;
    virtual void RefreshCountryOwners() = 0;
};
