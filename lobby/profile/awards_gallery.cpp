/*
 * Builds one row of award icons and afterwards only lays shades over the ones a victory count does
 * not reach. The constructor stores its count but shades nothing, so the row shows what is still
 * to be won only after a call to SetVictories. That call can be repeated with any count: shades
 * are made when first needed, kept while they still apply and dropped once the award is won.
 * GetCurrentAward works apart from the row and turns a count into one texture and one tooltip.
 */
#include "lobby/profile/awards_gallery.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "net/rules/lobby_helpers.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/pictures/tiled_sprite.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/drop_child.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr uint32_t kGalleryTitleColour = 0xFFFF8000;
constexpr int32_t kGalleryFrameMargin = 3;
constexpr int32_t kGalleryIconGap = 5;
constexpr int32_t kGalleryTitleGap = 10;
constexpr int32_t kGalleryFirstAwardWins = 25;
constexpr int32_t kGalleryLastAwardRow = kAwardCount - 1;

}  // namespace

XAwardsGallery::XAwardsGallery(int32_t victories) : victories_(victories) {
    title_ = new XTextCtrl(GetText("awards_gallery"), kGalleryTitleColour, gUIFonts[kSystemFont24], -1);
    AddChild(title_, false);
    title_->MoveToInParent(0, (kHeight - title_->GetHeight()) / 2);
    int32_t x = title_->GetWidth() + kGalleryTitleGap;
    for (int32_t row = 0; row < AwardGalleryIndex(true); ++row) {
        const int32_t wins = AwardThreshold(row);
        auto* icon = new XIcon(AwardTexture(wins), GetText(AwardTooltip(wins)).c_str());
        // The frame is 3 larger than the icon, and the icon sits 3 in from its left and top, so
        // the margin shows on those two sides only. The next frame starts 5 past the icon's width,
        // which leaves 2 between frames.
        auto* frame = new XBorderWithBg(icon->GetWidth() + kGalleryFrameMargin, icon->GetHeight() + kGalleryFrameMargin, 0);
        AddChild(frame, false);
        frame->MoveToInParent(x, 0);
        AddChild(icon, false);
        icon->MoveToInParent(x + kGalleryFrameMargin, kGalleryFrameMargin);
        entries_.push_back({wins, icon, {nullptr, nullptr}});
        x += icon->GetWidth() + kGalleryIconGap;
    }
    SetSize(x, kHeight);
}

XAwardsGallery::~XAwardsGallery() = default;

// Shades go before the base class takes the window apart, while the entries still point at live
// icons and shades.
void XAwardsGallery::Destroy() {
    for (Entry& entry : entries_) DropShades(entry);
    XWin::Destroy();
}

void XAwardsGallery::DropShades(Entry& entry) {
    for (XTiledSprite*& shade : entry.shades) DropChild(shade);
}

// An index past the end answers false. Asking for the first shade is enough, as the two are added
// and dropped together.
bool XAwardsGallery::IsShaded(size_t entry) const {
    return entry < entries_.size() && entries_[entry].shades[0] && entries_[entry].shades[0]->parent == this;
}

void XAwardsGallery::SetVictories(int32_t victories) {
    victories_ = victories;
    for (Entry& entry : entries_) {
        // With 30 victories an award needing 25 loses its shades, while one needing 31 gets or
        // keeps them.
        if (victories >= entry.winsNeeded) {
            DropShades(entry);
            continue;
        }
        const int32_t width = entry.icon->GetWidth() + kGalleryFrameMargin;
        const int32_t height = entry.icon->GetHeight() + kGalleryFrameMargin;
        for (XTiledSprite*& shade : entry.shades) {
            if (!shade) shade = new XTiledSprite(kShadeTexture, width, height);
            // A shade already in the row keeps its place, so repeated calls never stack more than
            // two on an icon.
            if (shade->parent == this) continue;
            AddChild(shade, true);
            shade->MoveTo(entry.icon->rect.left - kGalleryFrameMargin, entry.icon->rect.top - kGalleryFrameMargin);
        }
        // The upper shade answers the mouse: it carries the award's text.
        entry.shades[1]->SetHelpText(entry.icon->GetHelpText());
    }
}

XCurrentAward GetCurrentAward(int32_t victories) {
    XCurrentAward award;
    award.texture = AwardTexture(victories);
    if (award.texture) {
        award.tooltip = GetText(AwardTooltip(victories));
        const int32_t row = AwardIndex(victories);
        // Leaving out the last row keeps row + 1 inside the thresholds.
        if (row != kGalleryLastAwardRow) {
            award.tooltip = FormatText(L"%s[br] [br]%d %s", award.tooltip, AwardThreshold(row + 1) - victories,
                                       GetText("victories_next_award"));
        }
    } else if (victories < kGalleryFirstAwardWins) {
        // With 20 victories the text is given 25 - 20 = 5.
        award.tooltip = FormatText(GetText("no_victories_tooltip"), kGalleryFirstAwardWins - victories);
    }
    return award;
}
