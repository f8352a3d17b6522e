/*
 * Draws a unit's window from two steps kept apart: ShowUnit turns a unit's values into row texts,
 * a picture and a layout number, and Draw reads that state to choose the background sprite and put
 * the rows in place. ShowUnitObject only gathers a map unit's values and hands them to ShowUnit.
 * SetCompact decides whether the rows are children at all, so texts can be set in either form.
 * Rows are attached as kept alive, which lets them leave and return without being destroyed. The
 * panel holds one reference on each loaded sprite until it is replaced or the panel ends.
 */
#include "ingame/hud/tolv_info_ctrl.h"

#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "ingame/hud/hud_colors.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/drop_child.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kTolvLastUnitType = 42;
// Rows of the full form as they are attached: labels at x 43, icons at x 11.
constexpr int32_t kTolvAttachLabelX = 43;
constexpr int32_t kTolvAttachIconX = 11;
// 46 + 25 * row. These are starting places only, as Draw moves the rows each time according to the
// layout.
constexpr int32_t kTolvAttachRowY[XTolvInfoCtrl::kRowCount] = {46, 71, 96, 121, 146, 171, 196};
// Out of sight.
constexpr int32_t kTolvAway = 10000;

// Indexed by Row. The last entry repeats that of kRowWD, so both damage rows share one tip.
const char* const kTolvRowTips[XTolvInfoCtrl::kRowCount] = {"tt_01", "tt_02", "tt_03", "tt_04",
                                                            "tt_05", "tt_06", "tt_03"};

}  // namespace

XTolvInfoCtrl::XTolvInfoCtrl(bool compact) {
    MoveTo(0, 0);
    name_ = new XTextCtrlEx(L"", HudShownColor(kHudHeadingColor), 138, 30, gUIFonts[kSystemFont10],
                            kTextCentreLines | kTextCentreBlock);
    AddChildAt(67, 7, name_, false);
    for (int32_t row = 0; row < kRowCount; ++row) {
        labels_[static_cast<size_t>(row)] = new XTextCtrlEx(L"", HudShownColor(kHudHeadingColor), 25, 21,
                                                            gUIFonts[kSystemFont13], kTextCentreLines);
        // Labels and icons are only made here; SetCompact attaches them when the full form is
        // asked for.
        icons_[static_cast<size_t>(row)] = new XIcon(54, 22, GetText(kTolvRowTips[row]).c_str());
    }
    rowsPlain_ = LoadSprite("Unit_parameters.dds");
    rowsSix_ = LoadSprite("Unit_parameters_2.dds");
    capacityIcon_ = LoadSprite("Capacity_icon.dds");
    secondWeaponIcon_ = LoadSprite("Second_weapon_damage_icon.dds");
    frame_ = LoadSprite("Big_unit_window.dds");
    layout_ = kLayoutPlain;
    // The rows start detached, so that the full form attaches them in their places.
    compact_ = true;
    SetCompact(compact);
}

XTolvInfoCtrl::~XTolvInfoCtrl() {
    // The rows were attached kept alive: they are the panel's to destroy.
    for (int32_t row = 0; row < kRowCount; ++row) {
        DropChild(labels_[static_cast<size_t>(row)]);
        DropChild(icons_[static_cast<size_t>(row)]);
    }
    for (enComplexSprite* sprite : {picture_, rowsPlain_, rowsSix_, capacityIcon_, secondWeaponIcon_, frame_})
        if (sprite) sprite->Release();
}

// May be called repeatedly with the same value: the parent checks keep a row from being attached
// twice or removed when it is already out.
void XTolvInfoCtrl::SetCompact(bool compact) {
    compact_ = compact;
    if (compact) {
        for (int32_t row = 0; row < kRowCount; ++row) {
            if (labels_[static_cast<size_t>(row)]->parent) labels_[static_cast<size_t>(row)]->RemoveFromParent();
            if (icons_[static_cast<size_t>(row)]->parent) icons_[static_cast<size_t>(row)]->RemoveFromParent();
        }
        SetSize(kCompactWidth, kHeight);
        return;
    }
    for (int32_t row = 0; row < kRowCount; ++row) {
        const int32_t y = kTolvAttachRowY[row];
        if (!labels_[static_cast<size_t>(row)]->parent)
            AddChildAt(kTolvAttachLabelX, y, labels_[static_cast<size_t>(row)], true);
        if (!icons_[static_cast<size_t>(row)]->parent)
            AddChildAt(kTolvAttachIconX, y, icons_[static_cast<size_t>(row)], true);
    }
    SetSize(kFullWidth, kHeight);
}

void XTolvInfoCtrl::SetRow(int32_t row, const std::wstring& text, uint32_t argb) {
    rowTexts_[static_cast<size_t>(row)] = text;
    labels_[static_cast<size_t>(row)]->WrapText(text, argb, -1);
}

// The old picture goes first, so kNoUnitType leaves the panel without a picture but with its
// former name, rows and layout.
void XTolvInfoCtrl::ShowUnit(int32_t hp, int32_t mp, int32_t wd, int32_t wr, int32_t unitType,
                             const std::string& name, const std::string& picture) {
    if (picture_) picture_->Release();
    picture_ = nullptr;
    if (unitType == kNoUnitType) return;
    const UNIT* desc = GetUnitDesc(unitType);

    if (name.empty()) {
        nameText_ = desc ? GetText(desc->scn_name) : std::wstring();
    } else if (GetTextNarrow(name)) {
        // A name that is no text key is taken literally, one character per byte. Going through
        // unsigned char keeps bytes above 127 positive: 0xE9 becomes 0x00E9, not a sign-extended
        // value.
        nameText_ = GetText(name);
    } else {
        nameText_.clear();
        for (char c : name) nameText_.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    name_->WrapText(nameText_, HudShownColor(kHudHeadingColor), -1);

    // The caller's picture wins over the type's. With no description either, the name stays empty
    // and no sprite is loaded.
    const std::string& pictureName = !picture.empty() ? picture : (desc ? desc->big_icon_id : picture);
    if (!pictureName.empty()) picture_ = LoadSprite(pictureName);

    const uint32_t color = HudShownColor(kHudHeadingColor);
    SetRow(kRowHP, std::to_wstring(hp), color);
    // Without a usable type only the hit points remain. Rows from kRowMP on are blanked so that
    // the previous unit's values don't linger, and layout_ keeps its last value.
    if (unitType < 0 || unitType > kTolvLastUnitType || !desc) {
        for (int32_t row = kRowMP; row < kRowCount; ++row) SetRow(row, L"", 0);
        return;
    }
    SetRow(kRowPrice, std::to_wstring(desc->value), color);
    // Whole hexes, rounded down: 35 movement points show as 3.
    SetRow(kRowMP, std::to_wstring(mp / 10), color);
    SetRow(kRowWR, std::to_wstring(wr), color);
    SetRow(kRowWD, std::to_wstring(wd), color);
    // Both optional rows are cleared before one is filled, because Draw relies on the unused one
    // having no text.
    SetRow(kRowTransport, L"", color);
    SetRow(kRowWD2, L"", color);
    layout_ = kLayoutPlain;
    // Transport is tested first, so a type with both a capacity and a second weapon shows only its
    // capacity.
    if (desc->transport != 0) {
        layout_ = kLayoutTransport;
        SetRow(kRowTransport, std::to_wstring(desc->transport), color);
    } else if (desc->WD2 != 0) {
        layout_ = kLayoutSecondWeapon;
        SetRow(kRowWD2, std::to_wstring(desc->WD2), color);
    }
}

void XTolvInfoCtrl::ShowUnitObject(const XUnit* unit) {
    if (!unit) return;
    // The unit's own icon replaces the type's picture; an empty unit name is left for ShowUnit to
    // resolve.
    const std::string& picture = unit->icon.empty() ? unit->type.big_icon_id : unit->icon;
    ShowUnit(unit->hitPoints, unit->GetMovePoints(0), unit->damage, unit->range, unit->type.type, unit->name,
             picture);
}

// MoveTo takes the same coordinates as rect, hence the panel's corner is added. Calling this from
// Draw makes the rows follow a moved panel.
void XTolvInfoCtrl::PlaceRow(int32_t row, int32_t labelX, int32_t iconX, int32_t y) {
    labels_[static_cast<size_t>(row)]->MoveTo(rect.left + labelX, rect.top + y);
    icons_[static_cast<size_t>(row)]->MoveTo(rect.left + iconX, rect.top + y);
}

void XTolvInfoCtrl::Draw() {
    if (compact_) {
        DrawSpriteAt(0, 0, frame_);
    } else {
        DrawSpriteAt(56, 0, frame_);
        if (layout_ == kLayoutPlain) {
            const int32_t rows[] = {kRowHP, kRowMP, kRowWD, kRowWR, kRowPrice};
            // Five rows 25 apart, at y 46, 71, 96, 121 and 146. The two unused icons are then
            // moved far off; their labels may stay, having no text.
            for (int32_t i = 0; i < 5; ++i) PlaceRow(rows[i], 43, 11, 46 + 25 * i);
            icons_[kRowTransport]->MoveTo(rect.left + kTolvAway, rect.top + kTolvAway);
            icons_[kRowWD2]->MoveTo(rect.left + kTolvAway, rect.top + kTolvAway);
            DrawSpriteAt(0, 28, rowsPlain_);
        } else {
            const int32_t extra = layout_ == kLayoutTransport ? kRowTransport : kRowWD2;
            const int32_t empty = layout_ == kLayoutTransport ? kRowWD2 : kRowTransport;
            const int32_t rows[] = {kRowHP, kRowMP, kRowWD, kRowWR, extra, kRowPrice};
            // Six rows fit by tightening the step to 21: y is 43, 64, 85, 106, 127 and 148. The
            // extra row comes fifth, at 127, ahead of the price.
            for (int32_t i = 0; i < 6; ++i) PlaceRow(rows[i], 42, 10, 43 + 21 * i);
            // The empty row sits under the sixth row's label, its icon out of sight.
            labels_[static_cast<size_t>(empty)]->MoveTo(rect.left + 42, rect.top + 127);
            icons_[static_cast<size_t>(empty)]->MoveTo(rect.left - 9890, rect.top + 10027);
            DrawSpriteAt(0, 28, rowsSix_);
            if (layout_ == kLayoutTransport)
                DrawSpriteAt(18, 129, capacityIcon_);
            else
                DrawSpriteAt(18, 128, secondWeaponIcon_);
        }
    }
    // The picture shifts by the same 56 as the frame between the two forms (19 + 56 = 75).
    if (picture_) DrawSpriteAt(compact_ ? 19 : 75, 39, picture_);
    XWin::Draw();
}
