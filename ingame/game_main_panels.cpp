// The screen's requests to its panels on behalf of the views and the game start.
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"

void XGameMain::SetMinimapMapName(const std::string& mapName) { hud->SetMinimapMapName(mapName); }

void XGameMain::SetMinimapMarks(const std::vector<int32_t>& countryIds) { hud->SetMinimapMarks(countryIds); }

int32_t XGameMain::GetChooserCountry() const { return hud->ChooserCountry(); }

void XGameMain::RenewChooserAndPanels() {
    hud->RenewChooser();
    hud->RenewCombatPanels();
}
