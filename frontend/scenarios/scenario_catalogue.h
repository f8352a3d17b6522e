#pragma once
// The scenario catalogue: the scenarios a scenario folder offers, one entry per ".scl" script,
// with its title, its sort order, whether the local player has won it (and at which difficulty)
// and whether it is playable, in a fixed order: playable first, then by sort order, then by file
// name. Every scenario list of the front end is filled from it.
#include <cstdint>
#include <string>
#include <vector>

// The folders of the panel kinds (one bit each).
inline constexpr const char* kTrainingFolder = "./scenarios/train/";
inline constexpr const char* kNetworkFolder = "./scenarios/net/";
inline constexpr const char* kCampaignFolder = "./scenarios/campaign/";
inline constexpr const char* kAssaultFolder = "./scenarios/assault/";
inline constexpr const char* kScenariosFolder = "./scenarios/";
// Outside the training folder only scenarios with this in their name are listed, unless every
// file is asked for.
inline constexpr const char* kDefaultScenarioName = "ridavezu";

struct ScenarioCatalogueEntry {
    std::string fileName;  // as found, lower case, with extension; at most 511 characters
    std::wstring title;    // at most 255 characters
    int32_t sortOrder = 0;
    bool completed = false;
    int32_t completionValue = 0;
    bool unavailable = false;
};

// The folder of a panel kind: 1 training, 4, 32, 512 and 1024 network, 8 campaign, 128 assault,
// any other kind the scenarios folder.
const char* ScenarioFolderOfKind(int32_t kind);

// Appends the folder's scenarios to the list, sorted, with their completion marks. Scripts that
// cannot be loaded are left out. everyFile lists every script of a folder other than the training
// folder, whose name need not contain kDefaultScenarioName.
void ScanScenarioCatalogue(const char* folder, std::vector<ScenarioCatalogueEntry>& catalogue, bool everyFile);

// The root window's start-up pass: scans the network folder once with every file, so that the
// scenario-info cache is filled before the lobby needs it.
void ScanNetworkScenariosAtStart();
