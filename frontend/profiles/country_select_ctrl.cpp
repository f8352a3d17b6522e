#include "frontend/profiles/country_select_ctrl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/texts/country_names.h"
#include "core/base/user_data/log.h"
#include "ui/controls/lists/smart_list.h"

namespace {

// The field's skin: the plain tiled look of the profile pages.
constexpr int32_t kCountrySelectSkin = 0;

}  // namespace

XCountrySelectCtrl::XCountrySelectCtrl(int32_t listRows, int32_t width)
    : XSelectCtrl(width, kCountrySelectSkin, false, listRows) {
    LogDebug("Begin XCountrySelectCtrl()");
    std::vector<std::wstring> names;
    for (const auto& [code, name] : gCountryNames.nameByCode) names.push_back(name);
    if (names.empty()) {
        AddItem(L"World Wide", kWorldWideId, nullptr);
    } else {
        // Character codes decide the order, whatever the locale.
        std::sort(names.begin(), names.end());
        for (const std::wstring& name : names) AddItem(name, kCountryId, nullptr);
        List()->Relayout();
    }
    LogDebug("End XCountrySelectCtrl()");
}

XCountrySelectCtrl::~XCountrySelectCtrl() {
    LogDebug("~XCountrySelectCtrl()");
}
