/*
 * Builds a list row from a file name, a title and a completion value, and draws it. The
 * constructor settles whatever depends on the medal: whether there is one, how much room the
 * caption gets and whether the title needs a tooltip. Drawing afterwards only shifts the medal and
 * the caption by a pixel according to the row's state. The row releases its caption sprite itself,
 * while the medal is handed over as a child window.
 */
#include "frontend/scenarios/scenario_item.h"

#include "core/render/screen_text.h"
#include "ui/controls/pictures/icon.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr XPoint kItemIconPlace{20, -3};
constexpr XPoint kItemIconPressedPlace{21, -2};
constexpr int32_t kItemCaptionXWithIcon = 45;
constexpr int32_t kItemCaptionXWithoutIcon = 34;
constexpr int32_t kItemCaptionY = 6;

}  // namespace

const char* CompletionIconName(int32_t value) {
    if (value <= 0) return nullptr;
    if (value < 25) return "8507.dds";
    if (value < 50) return "8508.dds";
    if (value < 75) return "8509.dds";
    if (value < 100) return "850A.dds";
    return "850B.dds";
}

XScenarioItem::XScenarioItem(const std::string& fileName, const std::wstring& title, int32_t completionValue)
    : XLocalCtrlItem(kLookName),
      title_(title.substr(0, kMaxTitle)),
      fileName_(fileName.substr(0, kMaxFileName)) {
    const char* iconName = CompletionIconName(completionValue);
    hasIcon_ = iconName != nullptr;
    enFont* font = gUIFonts[kMenuFont];
    // hasIcon_ must be settled first, because it decides whether the title is fitted to 180 or 193
    // pixels.
    const std::wstring shown =
        EllipsizeText(title_, hasIcon_ ? kCaptionRoomWithIcon : kCaptionRoomWithoutIcon, font);
    if (shown != title_) SetHelpText(title_.c_str());
    caption_ = CreateTextSprite(shown, font);
    if (hasIcon_) {
        icon_ = new XIcon(iconName, nullptr);
        AddChild(icon_, false);
        icon_->MoveToInParent(kItemIconPlace.x, kItemIconPlace.y);
    }
}

XScenarioItem::~XScenarioItem() {
    if (caption_) caption_->Release();
}

bool XScenarioItem::ShowsPressed() {
    return IsSelected() || state == kPressed;
}

XPoint XScenarioItem::CaptionPlace() {
    // With a medal the caption sits at (45, 6) at rest and at (46, 7) when selected or pressed.
    const int32_t x = hasIcon_ ? kItemCaptionXWithIcon : kItemCaptionXWithoutIcon;
    return ShowsPressed() ? XPoint{x + 1, kItemCaptionY + 1} : XPoint{x, kItemCaptionY};
}

void XScenarioItem::Draw() {
    if (icon_) {
        // The medal is placed anew at each draw, before the base class draws, since the row's
        // state may have changed meanwhile.
        const XPoint place = ShowsPressed() ? kItemIconPressedPlace : kItemIconPlace;
        icon_->MoveToInParent(place.x, place.y);
    }
    XLocalCtrlItem::Draw();
    const XPoint place = CaptionPlace();
    DrawText(place.x, place.y, caption_, kCaptionColour);
}

const char* XScenarioItem::GetName() {
    return fileName_.c_str();
}

const char* XScenarioItem::GetTextA() {
    return fileName_.c_str();
}

const wchar_t* XScenarioItem::GetTextW() {
    return title_.c_str();
}

std::wstring XScenarioItem::GetShownCaption() const {
    return caption_ ? caption_->text() : std::wstring();
}
