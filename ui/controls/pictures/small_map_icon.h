#pragma once
// XSmallMapIcon: a scenario's mini-map picture; greyed, with a notice over it, when the map
// cannot be used.
#include "ui/controls/pictures/icon.h"

class XSmallMapIcon : public XIcon {
public:
    static constexpr uint32_t kNoticeColor = 0xFFFF6901;
    static constexpr int32_t kNoticeSize = 128;

    // noAccess: greyed with the "net_map_no_access" text; greyed: greyed, with the notice when
    // one is given.
    XSmallMapIcon(enComplexSprite* sprite, const wchar_t* helpText, bool noAccess, bool greyed,
                  const wchar_t* notice);
};
