/*
 * Builds a help page for one unit type and pages to its neighbours. SetUnitType does all the
 * filling: it replaces the name label, the table and the picture, but keeps the description
 * control and only refills it. Paging looks for a type in the same race first, then wraps into the
 * other race, and hands the result to SetUnitType.
 */
#include "ingame/hud/unit_card_ctrl.h"

#include <algorithm>
#include <string>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "ingame/hud/hud_colors.h"
#include "ingame/hud/mini_info_card.h"
#include "model/units/unit_desc.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/text/markup_text.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace {

// The race of a type; -2 (no race) for a type without a record.
int32_t UnitCardRace(int32_t type) {
    const UNIT* desc = GetUnitDesc(type);
    return desc ? desc->race : -2;
}

// Race 0 leads to 1; every other value leads to 0.
int32_t UnitCardOtherRace(int32_t race) {
    return race == 0 ? 1 : 0;
}

}  // namespace

XUnitCardCtrl::XUnitCardCtrl(int32_t unitType) {
    underlay_ = LoadSprite("Unit_window_underlay.dds");
    description_ = new XMultiLineCtrl(363, 202, gUIFonts[kSystemFont13], kScrollCompact);
    AddChildAt(21, 224, description_, false);
    // Needs description_ in place, since SetUnitType clears and refills it.
    SetUnitType(unitType);
    SetSize(kWidth, kHeight);
}

XUnitCardCtrl::~XUnitCardCtrl() {
    if (underlay_) underlay_->Release();
    if (picture_) picture_->Release();
}

int32_t XUnitCardCtrl::FindNextType(int32_t t) {
    if (!GetUnitDesc(t)) return t;
    const int32_t race = UnitCardRace(t);
    // From type 41 this loop does not run, so the search goes straight to the other race's first
    // type.
    for (int32_t i = t + 1; i <= kLastPagedType; ++i)
        if (UnitCardRace(i) == race) return i;
    const int32_t other = UnitCardOtherRace(race);
    for (int32_t i = 0; i <= kLastPagedType; ++i)
        if (UnitCardRace(i) == other) return i;
    return t;
}

int32_t XUnitCardCtrl::FindPreviousType(int32_t t) {
    if (!GetUnitDesc(t)) return t;
    const int32_t race = UnitCardRace(t);
    // A type above the paged range starts at 41: from 60 the search begins there, not at 59.
    for (int32_t i = std::min(t - 1, kLastPagedType); i >= 0; --i)
        if (UnitCardRace(i) == race) return i;
    const int32_t other = UnitCardOtherRace(race);
    for (int32_t i = kLastPagedType; i >= 0; --i)
        if (UnitCardRace(i) == other) return i;
    return t;
}

int XUnitCardCtrl::ShowNextType() {
    SetUnitType(FindNextType(unitType_));
    return 0;
}

int XUnitCardCtrl::ShowPreviousType() {
    SetUnitType(FindPreviousType(unitType_));
    return 0;
}

void XUnitCardCtrl::SetUnitType(int32_t unitType) {
    XWinRef self(this);
    unitType_ = unitType;
    if (picture_) picture_->Release();
    // Nulled because a type without a record or a big picture loads none, and Draw then skips it.
    picture_ = nullptr;
    const UNIT* desc = GetUnitDesc(unitType);

    // Both parts belong to the tree: removing them destroys them.
    if (name_) name_->RemoveFromParent();
    name_ = new XTextCtrlEx(desc ? GetText(desc->scn_name) : std::wstring(), HudShownColor(kHudCardColor), 367, 20,
                            gUIFonts[kSystemFont13], kTextCentreLines);
    AddChildAt(0, 46, name_, false);

    if (table_) table_->RemoveFromParent();
    table_ = new XMiniInfoCard(unitType);
    AddChildAt(165, 60, table_, false);

    // The description is a text of any length: it goes into the markup whole.
    const std::string key = FormatTextNarrow("ud_%02d", unitType);
    markupText_ = L"[chapter xxx]";
    // The chapter name must match the one given to RenderChapter below. Type 7 reads the text
    // "ud_07".
    markupText_ += GetText(key);
    markupText_ += L"[/chapter]";
    description_->Clear();
    // Without this a new text would open at the line the last one was scrolled to.
    description_->firstVisible = 0;
    XMarkupText markup(markupText_, true);
    markup.RenderChapter(L"xxx", *description_);
    if (XScrollBar* bar = description_->GetScrollBar()) {
        // The last line's index is the upper end: ten lines give 9.
        bar->SetRange(description_->GetLineCount() - 1, 0, 1);
        bar->SetPosition(0);
    }
    description_->Relayout();

    if (desc && !desc->big_icon_id.empty()) picture_ = LoadSprite(desc->big_icon_id);
}

void XUnitCardCtrl::Draw() {
    DrawSpriteAt(15, 40, underlay_);
    if (picture_) DrawSpriteAt(22, 72, picture_);
    XWin::Draw();
}
