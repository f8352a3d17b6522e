// The screen's side of the board room: what the board asks of the screen, answered from its own
// members. The chooser's country and the minimap's marks go through the screen's own functions,
// so that a test's override of them sees the board's calls.
#include <memory>
#include <vector>

#include "ingame/board/board_screen.h"
#include "ingame/game_main.h"
#include "ingame/screen_mode.h"

class XGameMain::XBoardLink final : public XBoardScreen {
public:
    explicit XBoardLink(XGameMain& screen) : screen_(screen) {}

    XGameData* Game() const override { return screen_.game.get(); }
    bool BothSidesMode() const override { return screen_.screenMode.bothSidesMode != 0; }
    int32_t ChooserCountry() const override { return screen_.GetChooserCountry(); }
    void SetMinimapMarks(const std::vector<int32_t>& countryIds) override { screen_.SetMinimapMarks(countryIds); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XBoardScreen> XGameMain::MakeBoardLink(XGameMain& screen) {
    return std::make_unique<XBoardLink>(screen);
}
