#pragma once
// XChatUserItem: one row of the chat's user list: a name tile with the user's presence icon and a
// tooltip naming where the user is. A click on the name addresses the user in the input line.
// GetTextA is the alias and GetData 0 for a user who wants to play (presence 1), which the list's
// sort mode 5 raises above the rest.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/controls/buttons/ctrl_item.h"

class XTiledLocalCtrlItem;
class XIcon;

// The presence code's icon texture and tooltip key; null for a code above 5.
const char* PresenceIconTexture(int32_t presence);
const char* PresenceTooltipKey(int32_t presence);

class XChatUserItem : public XCtrlItem {
public:
    static constexpr int32_t kWidth = 209;
    static constexpr int32_t kHeight = 30;
    static constexpr int32_t kNameWidth = 125;

    XChatUserItem(const std::string& alias, bool own, int32_t presence, std::function<void(const std::string&)> onName);
    ~XChatUserItem() override;

    const char* GetTextA() override { return alias_.c_str(); }
    int32_t GetData() override { return presence_ == 1 ? 0 : 1; }
    // Codes above 5 leave the shown icon; the same code keeps the same icon.
    void SetPresence(int32_t presence);
    int32_t Presence() const { return presence_; }
    const std::string& Alias() const { return alias_; }
    XIcon* PresenceIcon() const { return icon_; }

private:
    int OnNameClick();

    std::string alias_;
    int32_t presence_ = 5;
    XTiledLocalCtrlItem* name_ = nullptr;
    XIcon* icon_ = nullptr;
    std::function<void(const std::string&)> onName_;
};
