/*
 * Fills the screen hooks the main menu calls; that menu's constructor leaves out the single-player
 * and hot-seat entries while their hook is empty, so InstallMenuScreens must run before the menu
 * is built.
 */
#include "frontend/menus/menus_install.h"

#include "frontend/menus/train_with_ai_menu.h"
#include "frontend/profiles/more_players_dialog.h"
#include "frontend/profiles/name_input.h"
#include "frontend/root/front_screens.h"

void RunNameInput(int32_t player) {
    (new XNameInput(player))->DoModal(true);
}

int32_t RunMorePlayers(const std::vector<std::string>& names, std::string* chosen) {
    auto* dialog = new XMorePlayersDialog();
    for (const std::string& name : names) dialog->AddRow(name);
    const int32_t result = dialog->DoModal(false);
    // Any result but OK empties the caller's string, so an old alias cannot pass for a choice.
    if (chosen) *chosen = result == XMorePlayersDialog::kResultOk ? dialog->GetChosenAlias() : std::string();
    // Destroyed whatever the answer: the alias is copied out first.
    dialog->Destroy();
    return result;
}

void InstallMenuScreens() {
    gFrontScreens.createSinglePlayerScreen = []() -> XWin* { return new XTrainWithAIMenu(); };
    gFrontScreens.runNameInput = &RunNameInput;
    gFrontScreens.runMoreProfiles = &RunMorePlayers;
}
