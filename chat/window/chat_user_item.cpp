#include "chat/window/chat_user_item.h"

#include "core/base/string_helpers.h"
#include "core/base/text_format.h"
#include "core/base/text_table.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/pictures/icon.h"

namespace {

constexpr int32_t kNameSkin = 8;
constexpr int32_t kIconX = 4;
constexpr int32_t kIconY = 5;

struct XPresenceLook {
    const char* texture;
    const char* tooltip;
};
constexpr XPresenceLook kPresenceLooks[6] = {
    {"8519.dds", "opp_this_game2"}, {"8521.dds", "opp_instant"}, {"8517.dds", "opp_online"},
    {"8520.dds", "opp_observe"},    {"8518.dds", "opp_agame"},   {"8516.dds", "opp_offline"},
};

}  // namespace

const char* PresenceIconTexture(int32_t presence) {
    return presence >= 0 && presence <= 5 ? kPresenceLooks[presence].texture : nullptr;
}

const char* PresenceTooltipKey(int32_t presence) {
    return presence >= 0 && presence <= 5 ? kPresenceLooks[presence].tooltip : nullptr;
}

XChatUserItem::XChatUserItem(const std::string& alias, bool own, int32_t presence,
                             std::function<void(const std::string&)> onName)
    : alias_(alias), onName_(std::move(onName)) {
    SetSize(kWidth, kHeight);
    name_ = new XTiledLocalCtrlItem(NarrowToWString(alias), kNameWidth, 20, -1, kNameSkin);
    name_->SetClickHandler(XCallback<>(&XChatUserItem::OnNameClick, this));
    AddChildAt(0, 0, name_, false);
    presence_ = -1;
    SetPresence(presence);
    if (own) name_->Disable();
}

XChatUserItem::~XChatUserItem() = default;

void XChatUserItem::SetPresence(int32_t presence) {
    if (presence == presence_ && icon_ && icon_->parent) return;
    const char* texture = PresenceIconTexture(presence);
    if (!texture) return;
    if (icon_) {
        XIcon* old = icon_;
        icon_ = nullptr;
        old->RemoveFromParent();
    }
    presence_ = presence;
    const std::wstring tip = FormatText(GetText(PresenceTooltipKey(presence)), NarrowToWString(alias_));
    icon_ = new XIcon(texture, tip.c_str());
    name_->AddChildAt(kIconX, kIconY, icon_, false);
    name_->SetHelpText(tip.c_str());
}

int XChatUserItem::OnNameClick() {
    if (!alias_.empty() && onName_) onName_(alias_);
    return 0;
}
