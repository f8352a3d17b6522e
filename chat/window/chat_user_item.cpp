/*
 * Builds one row of the chat's member list: a name tile with a presence icon inside it and, for
 * other users, the buttons and the ignore box beside it. The row decides nothing about games or
 * challenges itself; it asks its XChatRowSource and passes clicks back to it, and manages without
 * one when the pointer is null. Presence comes in through SetPresence or Update, while the watch
 * button is asked about anew on every Tick. The player's own row has a disabled name and none of
 * the controls.
 */
#include "chat/window/chat_user_item.h"

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/pictures/icon.h"
#include "ui/drop_child.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kNameSkin = 8;
constexpr int32_t kIconX = 4;
constexpr int32_t kIconY = 5;
constexpr int32_t kIgnoreX = 2;
constexpr int32_t kChallengeX = 32;
constexpr int32_t kSharedX = 63;
constexpr int32_t kControlY = 1;

struct XPresenceLook {
    const char* texture;
    const char* tooltip;
};
// Indexed by the presence code, 0 to 5, so the order of the entries is fixed by those codes.
constexpr XPresenceLook kPresenceLooks[6] = {
    {"8519.dds", "opp_this_game2"}, {"8521.dds", "opp_instant"}, {"8517.dds", "opp_online"},
    {"8520.dds", "opp_observe"},    {"8518.dds", "opp_agame"},   {"8516.dds", "opp_offline"},
};

const wchar_t* IgnoreTip(bool ignored) {
    return GetText(ignored ? "chat_017" : "chat_018").c_str();
}

}  // namespace

// Null for a code outside the table; SetTilePresence takes that as a sign to leave the row as it
// is.
const char* PresenceIconTexture(int32_t presence) {
    return presence >= 0 && presence <= 5 ? kPresenceLooks[presence].texture : nullptr;
}

const char* PresenceTooltipKey(int32_t presence) {
    return presence >= 0 && presence <= 5 ? kPresenceLooks[presence].tooltip : nullptr;
}

XChatUserItem::XChatUserItem(const std::string& alias, bool own, bool ignored, bool mayChallenge, int32_t presence,
                             XChatRowSource* source)
    : alias_(alias), own_(own), ignored_(ignored), mayChallenge_(mayChallenge), source_(source) {
    name_ = new XTiledLocalCtrlItem(NarrowToWString(alias), kNameWidth, 20, -1, kNameSkin);
    name_->SetClickHandler(XCallback<>(&XChatUserItem::OnNameClick, this));
    AddChildAt(0, 0, name_, false);
    // No valid code equals -1, so the first call sets the icon. The name tile must exist by then,
    // since the icon becomes its child.
    presence_ = -1;
    SetTilePresence(presence);
    UpdateTooltip();
    if (own_) {
        name_->Disable();
    } else {
        if (mayChallenge_) ShowChallengeButton(true);
        MakeIgnoreBox();
        UpdateWatchButton();
        if (WantsCreateGame(presence_)) ShowCreateGameButton(true);
    }
    SetSize(kWidth, kHeight);
}

XChatUserItem::~XChatUserItem() = default;

XLocalButton* XChatUserItem::AddButton(const char* name, const char* tooltip, int32_t x, int (XChatUserItem::*click)()) {
    auto* button = new XLocalButton(XCallback<>(click, this), name);
    button->SetHelpText(GetText(tooltip).c_str());
    AddChildAt(kNameWidth + x, kControlY, button, false);
    return button;
}

// Code 1 is enough by itself; code 0 needs a challenge of this user as well, which only the source
// can tell.
bool XChatUserItem::WantsCreateGame(int32_t presence) {
    return presence == 1 || (presence == 0 && source_ && source_->HasChallengesOf(alias_));
}

void XChatUserItem::MakeIgnoreBox() {
    // The old box is dropped and a new one made with the current state. A tick means the user is
    // heard, so the box shows the opposite of ignored_.
    DropChild(ignoreBox_);
    ignoreBox_ = new XCheckBox(L"", !ignored_, XCallback<>(&XChatUserItem::OnIgnoreClick, this),
                               gUIFonts[kSystemFont13], true);
    ignoreBox_->SetHelpText(IgnoreTip(ignored_));
    AddChildAt(kNameWidth + kIgnoreX, kControlY, ignoreBox_, false);
}

void XChatUserItem::ShowChallengeButton(bool show) {
    if (!show) {
        DropChild(challengeButton_);
    } else if (!challengeButton_) {
        challengeButton_ = AddButton("chat_send_challenge", "chat_016", kChallengeX, &XChatUserItem::OnChallengeClick);
    }
}

void XChatUserItem::ShowCreateGameButton(bool show) {
    if (!show) {
        DropChild(createButton_);
    } else if (!createButton_) {
        createButton_ = AddButton("chat_create_game", "tt_create_game", kSharedX, &XChatUserItem::OnCreateGameClick);
    }
}

void XChatUserItem::UpdateWatchButton() {
    const XRowWatch watch = source_ ? source_->RowWatch(alias_, presence_) : XRowWatch{};
    // These three states keep the button. With a map problem or another game mode it stays visible
    // but disabled, and its tooltip gives the reason; in other states it is removed.
    if (watch.state != kWatchCan && watch.state != kWatchMapProblem && watch.state != kWatchOtherMode) {
        DropChild(watchButton_);
        return;
    }
    if (!watchButton_)
        watchButton_ = AddButton("chat_watch_button", "tool_tip_observ_icon", kSharedX, &XChatUserItem::OnWatchClick);
    const char* key = "tool_tip_observ_icon";
    if (watch.state == kWatchMapProblem) key = "observe_problem_map";
    if (watch.state == kWatchOtherMode) key = watch.clanWar ? "observe_problem_diffmodes_1" : "observe_problem_diffmodes_2";
    if (watch.state == kWatchCan) {
        // Tick comes here every frame, so the state is set only when the button was disabled and
        // is otherwise left alone.
        if (watchButton_->state == XLocalButton::kDisabled) watchButton_->SetWindowStateEnabled();
    } else {
        watchButton_->SetWindowStateDisabled();
    }
    watchButton_->SetHelpText(FormatText(GetText(key), watch.title).c_str());
}

void XChatUserItem::Tick() {
    if (!own_) {
        UpdateWatchButton();
        // Only takes the button away. Update puts it back, when mayChallenge changes to true.
        if (source_ && source_->ChallengesBlocked()) ShowChallengeButton(false);
    }
    XCtrlItem::Tick();
}

void XChatUserItem::SetTilePresence(int32_t presence) {
    // The parent test makes a new icon even for the same presence when the old one is no longer
    // attached.
    if (presence == presence_ && icon_ && icon_->parent) return;
    const char* texture = PresenceIconTexture(presence);
    if (!texture) return;
    DropChild(icon_);
    presence_ = presence;
    const std::wstring tip = FormatText(GetText(PresenceTooltipKey(presence)), NarrowToWString(alias_));
    icon_ = new XIcon(texture, tip.c_str());
    name_->AddChildAt(kIconX, kIconY, icon_, false);
}

void XChatUserItem::SetPresence(int32_t presence) {
    // The button is decided from the new code, as presence_ still holds the old one. The tooltip
    // comes last because it reads presence_, which SetTilePresence has just set.
    if (!own_) ShowCreateGameButton(WantsCreateGame(presence));
    SetTilePresence(presence);
    UpdateTooltip();
}

void XChatUserItem::UpdateTooltip() {
    if (!source_) {
        name_->SetHelpText(NarrowToWString(alias_).c_str());
        return;
    }
    const XRowLook look = source_->RowLook(alias_, presence_);
    if (look.known) {
        plat::gfx::Material material;
        material.emissive = {1.0f, 1.0f, look.novice ? kNoviceGreen : 1.0f, 1.0f};
        name_->SetCaptionData(material);
    }
    name_->SetHelpText(look.tooltip.c_str());
}

// Changes only what differs, so unchanged controls survive a list update. On the own row a change
// of ignored is passed over.
void XChatUserItem::Update(bool ignored, bool mayChallenge, int32_t presence) {
    if (presence != presence_) SetPresence(presence);
    if (ignored != ignored_ && !own_) {
        ignored_ = ignored;
        MakeIgnoreBox();
    }
    if (mayChallenge != mayChallenge_) {
        mayChallenge_ = mayChallenge;
        if (own_) {
            name_->Disable();
            return;
        }
        ShowChallengeButton(false);
        if (mayChallenge_) ShowChallengeButton(true);
    }
}

int XChatUserItem::OnNameClick() {
    if (!alias_.empty() && source_) source_->AddressUser(alias_);
    return 0;
}

int XChatUserItem::OnIgnoreClick() {
    // The click has already changed the box, so unticked now means ignored.
    ignored_ = !ignoreBox_->checked;
    ignoreBox_->SetHelpText(IgnoreTip(ignored_));
    if (source_) source_->SetIgnored(alias_, ignored_);
    return 0;
}

int XChatUserItem::OnChallengeClick() {
    if (!alias_.empty() && source_) source_->SendChallengeTo(alias_);
    return 0;
}

int XChatUserItem::OnWatchClick() {
    // Only presence 4 leads to a game to watch; a click after the presence has changed does
    // nothing.
    if (presence_ == 4 && source_) source_->WatchGameOf(alias_);
    return 0;
}

int XChatUserItem::OnCreateGameClick() {
    if (source_) source_->CreateGameWith(alias_);
    return 0;
}
