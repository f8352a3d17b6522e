#pragma once
// What the board room needs of the in-game screen, and nothing more: the running game, whether
// both sides share the screen (no capital flags then), and the two HUD parts the country markers
// touch: the new-unit chooser's country and the minimap's marks. The screen implements it; tests
// of the board may implement it by themselves.
#include <cstdint>
#include <vector>

class XGameData;

class XBoardScreen {
public:
    virtual ~XBoardScreen() = default;

    // The running game; null when none.
    virtual XGameData* Game() const = 0;
    // Both sides play on this screen.
    virtual bool BothSidesMode() const = 0;
    // The new-unit chooser's chosen country, 0 none: its marker stays hidden.
    virtual int32_t ChooserCountry() const = 0;
    // The minimap's marked countries (an empty list clears them).
    virtual void SetMinimapMarks(const std::vector<int32_t>& countryIds) = 0;
};
