/*
 * Answers the new-unit chooser from the in-game screen registered here and from that screen's
 * game. Two pointers hold the state: the host in use, which is never null, and the screen, which
 * is null while none runs. The game is reached through the screen on each call, so forgetting the
 * screen turns the game queries into their zero or false answers at once. The unit panel and help
 * calls do not depend on the screen.
 */
#include "ingame/hud/new_unit_chooser_host.h"

#include "ingame/clicks/click_panels.h"
#include "ingame/hud/hud_panels_screen.h"
#include "model/game_data.h"
#include "model/units/unit_desc.h"

namespace {

XScreenNewUnitChooserHost gGameChooserHost;
XNewUnitChooserHost* gChooserHostInUse = &gGameChooserHost;
XHudPanelsScreen* gChooserScreen = nullptr;

XGameData* ChooserGame() {
    return gChooserScreen ? gChooserScreen->Game() : nullptr;
}

// Null stands for no screen, no game or no such country alike, so one check by the caller covers
// them.
XCountry* ChooserCountry(int32_t countryId) {
    XGameData* game = ChooserGame();
    return game ? game->GetCountry(countryId) : nullptr;
}

}  // namespace

int32_t XScreenNewUnitChooserHost::LocalFaction() {
    XGameData* game = ChooserGame();
    return game ? game->GetLocalPlayer().GetFaction() : 0;
}

bool XScreenNewUnitChooserHost::IsBothSidesMode() {
    return gChooserScreen && gChooserScreen->BothSidesMode();
}

int32_t XScreenNewUnitChooserHost::CurrentPhase() {
    XGameData* game = ChooserGame();
    return game ? game->GetPhase() : 0;
}

bool XScreenNewUnitChooserHost::CountryExists(int32_t countryId) {
    return ChooserCountry(countryId) != nullptr;
}

bool XScreenNewUnitChooserHost::IsPurchaseAllowed(int32_t type, int32_t countryId) {
    XGameData* game = ChooserGame();
    // Row 1 of the purchase table is the local side's.
    return game && game->IsPurchaseAllowed(1, type, countryId);
}

bool XScreenNewUnitChooserHost::HasEnterableHex(int32_t countryId, int32_t moveClass) {
    XGameData* game = ChooserGame();
    const XCountry* country = ChooserCountry(countryId);
    if (!game || !country) return false;
    // The game fills the list with the hexes the movement class can enter; only whether it is
    // empty matters here.
    XPosList hexes;
    game->CollectEnterableHexes(hexes, *country, moveClass);
    return !hexes.empty();
}

int32_t XScreenNewUnitChooserHost::GuerrillaMoney(int32_t countryId) {
    const XCountry* country = ChooserCountry(countryId);
    return country ? country->guerillaMoney : 0;
}

int32_t XScreenNewUnitChooserHost::AvailableMoney(int32_t countryId) {
    XGameData* game = ChooserGame();
    const XCountry* country = ChooserCountry(countryId);
    return game && country ? game->GetAvailableMoney(country, 0, 0) : 0;
}

int32_t XScreenNewUnitChooserHost::OnNewUnitTypeChosen(int32_t countryId, const UNIT& type, bool flag) {
    // Counting (flag clear) or marking the country's set-up hexes; an aircraft chosen with the flag
    // goes to the capital at once.
    XGameData* game = ChooserGame();
    const XCountry* country = ChooserCountry(countryId);
    if (!game || !country || !gChooserScreen) return 0;
    // This comes before the flag is looked at, so in this mode a chosen type neither marks hexes
    // nor is placed at the capital.
    if (IsBothSidesMode()) return 1;
    // Ability 4 is the aircraft case. Aircraft with the flag clear are still counted here like
    // other types.
    if (type.ability != 4 || !flag) return gChooserScreen->HighlightSetupHexes(countryId, type.type, flag);
    // Marks left from hovering are cleared before the placement, and the 0 returned afterwards is
    // no count of hexes.
    gChooserScreen->ClearHoverMarks();
    gChooserScreen->SetUpAt(country->capital.x, country->capital.y);
    return 0;
}

void XScreenNewUnitChooserHost::ClearMoveRange() {
    if (gChooserScreen) gChooserScreen->ClearMoveRange();
}

void XScreenNewUnitChooserHost::ShowUnitTypeInfo(int32_t type) {
    GetClickPanels().ShowUnitTypeInfo(type);
}

void XScreenNewUnitChooserHost::HideUnitInfo() {
    GetClickPanels().ShowUnitInfo(nullptr);
}

// The leading colons call the free function of the same name; without them the method would call
// itself without end.
void XScreenNewUnitChooserHost::ShowUnitHelp(int32_t type) {
    ::ShowUnitHelp(type);
}

bool XScreenNewUnitChooserHost::IsScreenRunning() {
    return gChooserScreen != nullptr;
}

XNewUnitChooserHost& GetNewUnitChooserHost() {
    return *gChooserHostInUse;
}

void SetNewUnitChooserHost(XNewUnitChooserHost* host) {
    // Null is replaced here, which lets GetNewUnitChooserHost dereference the pointer without a
    // check.
    gChooserHostInUse = host ? host : &gGameChooserHost;
}

void SetNewUnitChooserScreen(XHudPanelsScreen* screen) {
    gChooserScreen = screen;
}

void ForgetNewUnitChooserScreen(const XHudPanelsScreen& screen) {
    // The comparison keeps a newer screen registered when an older one goes away after it.
    if (gChooserScreen == &screen) gChooserScreen = nullptr;
}
