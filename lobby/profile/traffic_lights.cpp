/*
 * Creates the icons of all three states up front and attaches only the one to be shown, so a state
 * change swaps children without loading anything. Whether an icon is shown is read from its parent
 * pointer, not from state_; the tooltip methods and HideState rely on that. Detached icons are
 * reachable only through icons_, which is why Destroy goes through the array.
 */
#include "lobby/profile/traffic_lights.h"

#include <algorithm>

#include "core/base/texts/text_table.h"
#include "ui/controls/pictures/icon.h"
#include "ui/drop_child.h"

namespace {

// The three tables are indexed by state, and the texture numbers do not follow that order:
// connecting is 8518, online 8517.
constexpr const char* kLightsTextures[XTrafficLights::kStateCount] = {"8516.dds", "8518.dds", "8517.dds"};
constexpr const char* kLightsChatTooltips[XTrafficLights::kStateCount] = {"chat_008", "chat_010", "chat_009"};
constexpr const char* kLightsLobbyTooltips[XTrafficLights::kStateCount] = {"net_offline", "chat_010", "net_online"};

bool ValidLightsState(int32_t state) {
    return state >= 0 && state < XTrafficLights::kStateCount;
}

}  // namespace

XTrafficLights::XTrafficLights(int32_t state, bool chatTexts) {
    const char* const* tooltips = chatTexts ? kLightsChatTooltips : kLightsLobbyTooltips;
    int32_t width = 0, height = 0;
    for (int32_t i = 0; i < kStateCount; ++i) {
        icons_[static_cast<size_t>(i)] = new XIcon(kLightsTextures[i], GetText(tooltips[i]).c_str());
        // The window takes the largest width and height of the three, so its size stays the same
        // whichever icon is shown.
        width = std::max(width, icons_[static_cast<size_t>(i)]->GetWidth());
        height = std::max(height, icons_[static_cast<size_t>(i)]->GetHeight());
    }
    SetSize(width, height);
    // state_ starts at -1, so even an initial state of 0 counts as a change and attaches its icon.
    ChangeState(state);
}

XTrafficLights::~XTrafficLights() = default;

void XTrafficLights::Destroy() {
    for (XIcon*& icon : icons_) DropChild(icon);
    XWin::Destroy();
}

XIcon* XTrafficLights::Icon(int32_t state) const {
    return ValidLightsState(state) ? icons_[static_cast<size_t>(state)] : nullptr;
}

bool XTrafficLights::Shown(int32_t state) const {
    const XIcon* icon = Icon(state);
    return icon && icon->parent == this;
}

void XTrafficLights::ChangeState(int32_t state) {
    if (state == state_) return;
    // The old icon may already be gone through HideState, or the old state may have had none,
    // hence the check.
    if (Shown(state_)) Icon(state_)->RemoveFromParent();
    state_ = state;
    if (XIcon* icon = Icon(state)) {
        AddChild(icon, true);
        icon->MoveTo(rect.left, rect.top);
    }
}

void XTrafficLights::SetTooltip(const std::wstring& text) {
    for (int32_t i = 0; i < kStateCount; ++i)
        if (Shown(i)) Icon(i)->SetHelpText(text.c_str());
}

std::wstring XTrafficLights::GetTooltip() const {
    for (const int32_t state : {0, 2, 1}) {
        if (!Shown(state)) continue;
        const wchar_t* text = Icon(state)->GetHelpText();
        return text ? std::wstring(text) : std::wstring();
    }
    return std::wstring();
}

void XTrafficLights::HideState(int32_t state) {
    // state_ keeps its value, so ChangeState with the same state does not bring the icon back; a
    // different state has to come between.
    if (Shown(state)) Icon(state)->RemoveFromParent();
}
