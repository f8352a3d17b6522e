/*
 * Puts the network scan's address into the shared front-screen table without running it.
 */
#include "frontend/scenarios/scenarios_install.h"

#include "frontend/root/front_screens.h"
#include "frontend/scenarios/scenario_catalogue.h"

void InstallScenarioScreens() {
    gFrontScreens.scanNetworkScenarios = &ScanNetworkScenariosAtStart;
}
