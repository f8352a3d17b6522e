#pragma once
// XCountrySelectCtrl: the drop-down list of countries of the registration screen and the lobby's
// profile page: every country of the table read at start-up, sorted, or "World Wide" alone when
// the table is empty.
#include <cstdint>

#include "ui/controls/menus/select_ctrl.h"

class XCountrySelectCtrl : public XSelectCtrl {
public:
    // Entry ids: the single "World Wide" entry, and every country.
    static constexpr int32_t kWorldWideId = 0;
    static constexpr int32_t kCountryId = 1;

    XCountrySelectCtrl(int32_t listRows, int32_t width);
    ~XCountrySelectCtrl() override;
};
