/*
 * Lists a folder's scenario scripts, loads each for its title and sort order, then sorts the list
 * and marks the wins. Sorting and marking cover the whole vector, including entries the caller had
 * already put in it. The network folder is read through GetScenarioInfo and the others by loading
 * the script directly. A wait cursor is up during the work and is removed at the end.
 */
#include "frontend/scenarios/scenario_catalogue.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/base/texts/name_compare.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "frontend/scenarios/completion_record.h"
#include "platform/sys/files.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_info.h"
#include "script/scenario/scenario_paths.h"
#include "ui/looks/wait_cursor.h"

namespace {

constexpr size_t kCatalogueNameMax = 511;
constexpr size_t kCatalogueTitleMax = 255;

// Where a folder text such as "./scenarios/net/" lies on disk: below the scenario root, its
// folders found without regard to letter case (only the found names are lower-cased, so a
// folder written with capitals still opens).
std::string CatalogueFolderOnDisk(const std::string& folder) {
    std::string relative = plat::NormalizeSeparators(folder);
    while (relative.rfind("./", 0) == 0) relative.erase(0, 2);
    const std::string& root = GetScenarioRoot();
    // With root "data", "./scenarios/net/" becomes "data/scenarios/net/"; an empty or "." root
    // leaves the relative path alone.
    const std::string path = root.empty() || root == "." ? relative : root + "/" + relative;
    // An empty path stands for the current folder and is spelled "." before it is resolved.
    return plat::ResolvePath(path.empty() ? std::string(".") : path);
}

bool EndsWithScl(const std::string& name) {
    // The length test comes first because size() - 4 would wrap for a shorter name.
    return name.size() >= 4 && EqualNoCase(std::string_view(name).substr(name.size() - 4), ".scl");
}

bool CatalogueNameLess(const std::string& a, const std::string& b) {
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return c != 0 ? c < 0 : a.size() < b.size();
}

}  // namespace

// Kinds are matched as whole values, not bit by bit: a combination such as 12 (4 and 8) gets the
// scenarios folder.
const char* ScenarioFolderOfKind(int32_t kind) {
    switch (kind) {
        case 1: return kTrainingFolder;
        case 4:
        case 32:
        case 512:
        case 1024: return kNetworkFolder;
        case 8: return kCampaignFolder;
        case 128: return kAssaultFolder;
        default: return kScenariosFolder;
    }
}

void ScanScenarioCatalogue(const char* folderText, std::vector<ScenarioCatalogueEntry>& catalogue, bool everyFile) {
    if (!gWaitCursor) new XWaitCursor();
    const std::string folder = folderText ? folderText : "";
    // The folder is recognised by its exact text, so another spelling of the same path gets
    // neither the training nor the network treatment.
    const bool training = folder == kTrainingFolder;
    const bool network = folder == kNetworkFolder;

    std::vector<plat::DirEntry> found = plat::ListDirectory(CatalogueFolderOnDisk(folder));
    {
        // One parser serves every file of the folder, and the block frees it before the sorting
        // and marking begin.
        auto parser = std::make_unique<XLuaScriptParser>(0);
        for (const plat::DirEntry& entry : found) {
            if (entry.isDirectory || !EndsWithScl(entry.name)) continue;
            const std::string lower = StrLower(entry.name);
            // The filter looks at the lower-cased name, so capitals in a file name do not hide a
            // scenario.
            if (!everyFile && !training && lower.find(kDefaultScenarioName) == std::string::npos) continue;
            bool loaded = false;
            if (network) {
                const std::string cut = entry.name.substr(0, entry.name.find('.'));
                char path[600];
                loaded = GetScenarioInfo(*parser, cut.c_str(), path, sizeof(path)) != 0;
            } else {
                // Uses the name as found on disk; only the stored row is lower-cased.
                loaded = parser->Load(folder + entry.name);
            }
            if (!loaded) continue;
            ScenarioCatalogueEntry row;
            row.fileName = lower.substr(0, kCatalogueNameMax);
            row.title = parser->GetTitle().substr(0, kCatalogueTitleMax);
            row.sortOrder = parser->GetSortOrder();
            row.unavailable = GetScenarioStatus(row.fileName.c_str(), false) != kScenarioPlayable;
            catalogue.push_back(std::move(row));
        }
    }

    const std::vector<CompletionRecord> records = ReadCompletionRecords();
    std::stable_sort(catalogue.begin(), catalogue.end(),
                     [](const ScenarioCatalogueEntry& a, const ScenarioCatalogueEntry& b) {
                         // Availability outranks the sort order: a playable entry of order 9 comes
                         // before an unavailable one of order 1.
                         if (a.unavailable != b.unavailable) return !a.unavailable;
                         if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
                         return CatalogueNameLess(a.fileName, b.fileName);
                     });
    for (ScenarioCatalogueEntry& row : catalogue) {
        row.completed = false;
        // Records keep the letter case they were saved with while rows are lower case, so the
        // comparison must ignore case.
        const auto record = std::find_if(records.begin(), records.end(), [&row](const CompletionRecord& r) {
            return EqualNoCase(r.fileName, row.fileName);
        });
        if (record == records.end()) continue;
        // Completion and value are separate: a win at a difficulty outside 0 to 2 is marked
        // completed with the value 0.
        row.completed = true;
        row.completionValue = CompletionValueOfDifficulty(record->difficulty);
    }

    if (gWaitCursor) {
        XWaitCursor* cursor = gWaitCursor;
        // Cleared before Destroy so that nothing running during the destruction finds the dying
        // cursor through the global.
        gWaitCursor = nullptr;
        cursor->Destroy();
    }
}

// The list itself is thrown away; the pass is run for what reading each scenario leaves behind.
void ScanNetworkScenariosAtStart() {
    std::vector<ScenarioCatalogueEntry> discarded;
    ScanScenarioCatalogue(kNetworkFolder, discarded, true);
}
