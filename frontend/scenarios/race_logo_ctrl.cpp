/*
 * Holds one badge icon at a time: SetSide drops the old one before creating the next, and the
 * destructor drops the last.
 */
#include "frontend/scenarios/race_logo_ctrl.h"

#include "core/base/texts/text_table.h"
#include "frontend/scenarios/race_sides.h"
#include "ui/controls/pictures/icon.h"
#include "ui/drop_child.h"

XRaceLogoCtrl::~XRaceLogoCtrl() {
    DropBadge();
}

void XRaceLogoCtrl::DropBadge() {
    DropChild(badge_);
}

void XRaceLogoCtrl::SetSide(int32_t side) {
    side_ = side;
    DropBadge();
    const XRaceSide& shown = RaceSideOf(side);
    badge_ = new XIcon(shown.badge, GetText(shown.nameKey).c_str());
    AddChild(badge_, true);
    badge_->MoveToInParent(10, 13);
    // Done last, since the size comes from the new badge.
    SetSize(badge_->GetWidth(), badge_->GetHeight());
}
