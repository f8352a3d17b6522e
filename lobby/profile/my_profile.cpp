/*
 * Shows the player's own account on one page and lets the player edit it: the standing with award
 * and avatar, the personal details, the status settings and the awards gallery. The constructor
 * creates the controls once, with provisional sizes, and OnScreenResize gives them their real
 * places. Data comes from the net data store through LoadAccount into account_, the copy that the
 * display methods read. Refresh writes the standing from it, FillOptions the editable fields, and
 * both end in a new layout. Tick keeps the buttons, the e-mail box and the connection indicator in
 * step with the input and the connection.
 */
#include "lobby/profile/my_profile.h"

#include <algorithm>
#include <cstring>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "core/render/text_measure.h"
#include "frontend/profiles/country_select_ctrl.h"
#include "frontend/profiles/profiles.h"
#include "lobby/profile/awards_gallery.h"
#include "lobby/profile/manage_avatar.h"
#include "lobby/profile/profile_screen_dialogs.h"
#include "lobby/profile/traffic_lights.h"
#include "lobby/window/conn_info.h"
#include "net/connection/game_server.h"
#include "net/rules/name_checks.h"
#include "net/rules/rank_names.h"
#include "net/rules/rating_estimates.h"
#include "net/store/net_data_store.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr uint32_t kPageTitleColour = 0xFFFF8000;
constexpr uint32_t kPageValueColour = 0xFFFFFFFF;
constexpr uint32_t kPageLabelColour = 0xFF67A3D4;
constexpr uint32_t kPageNoAwardsColour = 0xFF63A2D6;
constexpr uint32_t kPageCentred = 1;
constexpr int32_t kPageSelectorRows = 8;
constexpr int32_t kPageStatusWidth = 125;
// The status block's selectors hold longer texts than the personal inputs.
constexpr int32_t kPageOptionWidth = 220;
constexpr int32_t kPageLightsGap = 20;
constexpr int32_t kPageButtonWidth = 150;
constexpr int32_t kPageButtonSkin = 0;
constexpr int32_t kPageBlockStyle = 0;
constexpr int32_t kPageInset = 24;
constexpr int32_t kPageTopInset = 10;
constexpr int32_t kPageValueGap = 10;
constexpr int32_t kPageGalleryBand = 90;
// The top rank has no next one, so Refresh computes the points still missing for ranks 1 to 10
// only.
constexpr int32_t kPageHighestRank = 11;
constexpr uint32_t kPageInputColour = 0xFFFFFFFF;

// The position of a key is also the index of its label in labels_ and of its value in values_, so
// the order must match the Value enumerators.
constexpr const char* kPageValueKeys[XMyProfile::kValueCount] = {
    "alias", "rank", "place", "score", "next_rank_points_txt", "victories_txt", "defeats_txt", "draws_txt",
    "in_progress_txt"};
// Same order as detailInputs in OnScreenResize, which pairs labels and controls by index.
constexpr const char* kPageDetailKeys[] = {"name", "gender", "country", "reg_pwd", "reg_email"};
// Same order as statusControls in OnScreenResize; a key moved here alone would put its label
// beside the wrong selector.
constexpr const char* kPageStatusKeys[] = {"online_status", "auto_refresh_time", "reconnect_period_txt",
                                            "my_status_now", "prefer_rating_system"};
struct XPageKeyedId {
    const char* key;
    int32_t id;
};
// The ids are seconds, the unit of GetAutoRefreshSeconds: the entry for 2 minutes has the id 120,
// and 0 turns the refresh off.
constexpr XPageKeyedId kPageRefreshPeriods[] = {
    {"refresh_time_none", 0},     {"refresh_time_sec_30", 30},   {"refresh_time_min_1", 60},
    {"refresh_time_min_2", 120},  {"refresh_time_min_3", 180},   {"refresh_time_min_5", 300},
    {"refresh_time_min_10", 600}, {"refresh_time_min_15", 900},  {"refresh_time_min_30", 1800}};
// The online-status preference: the entries in the order shown, each with the record's value.
constexpr XPageKeyedId kPageOnlineStatuses[] = {{"ni_plst02", 0}, {"ni_plst01", 1}, {"ni_plst00", 2}};

XTextCtrl* AddPageLabel(XWin* page, const char* key, uint32_t colour, int32_t font) {
    auto* label = new XTextCtrl(GetText(key), colour, gUIFonts[font], -1);
    page->AddChild(label, false);
    return label;
}

XTextInputCtrl* AddPageInput(XWin* page, int32_t maxLength, bool masked) {
    auto* input = new XTextInputCtrl(XMyProfile::kInputWidth, maxLength, masked, XTextInputCtrl::kTiles);
    input->textColor = kPageInputColour;
    page->AddChild(input, false);
    return input;
}

// Gives 0 for an empty range. The layout uses the result to line up a column of values to the
// right of its labels.
int32_t WidestLabel(const XTextCtrl* const* labels, size_t count) {
    int32_t widest = 0;
    for (size_t i = 0; i < count; ++i) widest = std::max(widest, labels[i]->GetWidth());
    return widest;
}

// Where a check box's caption ends: the box is as wide as its square, the caption 4 pixels right.
int32_t CheckBoxRight(const XCheckBox* box) {
    // The result is in the same coordinates as the window rectangles, not relative to the page;
    // the layout subtracts the page's rect.left before it uses it.
    return box->rect.right + 4 + measureTextWidth(box->GetCaption(), gUIFonts[kSystemFont13], -1);
}

// MoveTo takes coordinates in the space of the page's own rect, so the page must already stand in
// its final place when its controls are placed.
void PlaceInPage(XWin* win, const XWin* page, int32_t x, int32_t y) {
    win->MoveTo(page->rect.left + x, page->rect.top + y);
}

}  // namespace

XMyProfile::XMyProfile(int32_t width, int32_t height) : XMultiplayerBgWin(4, width, height, nullptr) {
    SetName("XMyProfile");
    // Taken before anything else because LoadAccount puts it into the account copy and FillOptions
    // into the password input.
    storedPassword_ = gOwnPassword;
    BuildStanding();
    BuildDetails();
    BuildStatus();
    galleryBlock_ = new XBorderWithBg(kPageGalleryBand, kPageGalleryBand, kPageBlockStyle);
    AddChild(galleryBlock_, false);
    gallery_ = new XAwardsGallery(0);
    AddChild(gallery_, false);
    applyButton_ = new XTiledLocalCtrlItem(GetText("opt_apply"), kPageButtonWidth, -1, -1, kPageButtonSkin);
    applyButton_->SetClickHandler(XCallback<>(&XMyProfile::OnApply, this));
    // Tick enables it once there is something to apply.
    applyButton_->Disable();
    AddChild(applyButton_, false);
    removeButton_ = new XTiledLocalCtrlItem(GetText("remove_profile"), kPageButtonWidth, -1, -1, kPageButtonSkin);
    removeButton_->SetClickHandler(XCallback<>(&XMyProfile::RemoveProfile, this));
    removeButton_->Disable();
    AddChild(removeButton_, false);

    LoadAccount();
    // Kept as a member because the selector holds only texts and ids: SelectReconnect and
    // SelectedReconnect go back to this list to tell apart the entries that share an id.
    reconnectChoices_ = ReconnectChoices();
    for (const XReconnectChoice& choice : reconnectChoices_) reconnect_->AddItem(choice.text, choice.id, nullptr);
    SelectReconnect();
    rating_->SelectById(RatingSystemSetting() == 1 ? kRatingGlicko : kRatingClassic);
    refresh_->SelectById(GetAutoRefreshSeconds());
    avatar_->SetAccount(account_);
    UpdateMentoring();
    // Comes last, since it reads the sizes of the controls created above and cuts the texts to the
    // room they leave.
    OnScreenResize();
}

XMyProfile::~XMyProfile() = default;

void XMyProfile::Destroy() {
    DropChild(status_);
    DropChild(noAwards_);
    DropChild(awardIcon_);
    DropChild(mentoringBox_);
    DropChild(mentoringButton_);
    XMultiplayerBgWin::Destroy();
}

void XMyProfile::BuildStanding() {
    standingBlock_ = new XBorderWithBg(GetWidth(), GetHeight() / 4, kPageBlockStyle);
    AddChild(standingBlock_, false);
    for (int32_t v = 0; v < kValueCount; ++v) {
        labels_[static_cast<size_t>(v)] = AddPageLabel(this, kPageValueKeys[v], kPageTitleColour, kSystemFont24);
        auto* value = new XTextCtrl(L"", kPageValueColour, gUIFonts[kSystemFont24], -1);
        AddChild(value, false);
        values_[static_cast<size_t>(v)] = value;
    }
    awardLabel_ = AddPageLabel(this, "award", kPageTitleColour, kSystemFont24);
    awardFrame_ = new XBorderWithBg(kAwardFrameSize, kAwardFrameSize, kPageBlockStyle);
    AddChild(awardFrame_, false);
    // Created but not yet added to the page: ShowCurrentAward attaches it when there is no award
    // to show and detaches it when there is one.
    noAwards_ = new XTextCtrlEx(GetText("no_awards"), kPageNoAwardsColour, kAwardFrameSize, kAwardFrameSize,
                                gUIFonts[kSystemFont10], kPageCentred);
    avatar_ = new XManageAvatar();
    AddChild(avatar_, false);
}

void XMyProfile::BuildDetails() {
    detailsBlock_ = new XBorderWithBg(GetWidth() * 2 / 5, GetHeight() / 2, kPageBlockStyle);
    AddChild(detailsBlock_, false);
    detailsTitle_ = AddPageLabel(this, "pers_details", kPageTitleColour, kSystemFont24);
    for (size_t i = 0; i < detailLabels_.size(); ++i)
        detailLabels_[i] = AddPageLabel(this, kPageDetailKeys[i], kPageLabelColour, kSystemFont13);
    // Added in the order the focus walks them, top to bottom.
    name_ = AddPageInput(this, kMaxName, false);
    // The ids 0 and 1 are the gender values of the account record, so FillOptions can select by
    // the record's value directly.
    gender_ = new XSelectCtrl(kInputWidth, 0, false, kPageSelectorRows);
    gender_->AddItem(GetText("male"), 0, nullptr);
    gender_->AddItem(GetText("female"), 1, nullptr);
    AddChild(gender_, false);
    country_ = new XCountrySelectCtrl(kPageSelectorRows, kInputWidth);
    AddChild(country_, false);
    password_ = AddPageInput(this, kMaxPassword, true);
    email_ = AddPageInput(this, kMaxEmail, false);
}

void XMyProfile::BuildStatus() {
    statusBlock_ = new XBorderWithBg(GetWidth() * 3 / 5, GetHeight() / 2, kPageBlockStyle);
    AddChild(statusBlock_, false);
    statusTitle_ = AddPageLabel(this, "status_settings", kPageTitleColour, kSystemFont24);
    // Toggling it changes nothing until the changes are applied.
    emailNotify_ = new XCheckBox(GetText("email_notify_profile"), false, XCallback<>([] { return 0; }),
                                 gUIFonts[kSystemFont13], false);
    emailNotify_->SetTextColor(kPageLabelColour);
    AddChild(emailNotify_, false);
    for (size_t i = 0; i < statusLabels_.size(); ++i)
        statusLabels_[i] = AddPageLabel(this, kPageStatusKeys[i], kPageLabelColour, kSystemFont13);
    onlineStatus_ = new XSelectCtrl(kPageOptionWidth, 0, false, kPageSelectorRows);
    for (const XPageKeyedId& status : kPageOnlineStatuses) {
        // The tooltip's key is the entry's key with a suffix: "ni_plst02" takes its tooltip from
        // "ni_plst02_tt".
        const std::string tooltip = std::string(status.key) + "_tt";
        onlineStatus_->AddItem(GetText(status.key), status.id, GetText(tooltip.c_str()).c_str());
    }
    AddChild(onlineStatus_, false);
    refresh_ = new XSelectCtrl(kPageOptionWidth, 0, false, kPageSelectorRows);
    for (const XPageKeyedId& period : kPageRefreshPeriods) refresh_->AddItem(GetText(period.key), period.id, nullptr);
    AddChild(refresh_, false);
    // Left empty here; the constructor adds the entries when it has built reconnectChoices_.
    reconnect_ = new XSelectCtrl(kPageOptionWidth, 0, false, kPageSelectorRows);
    AddChild(reconnect_, false);
    status_ = new XSelectCtrl(kPageStatusWidth, 0, false, kPageSelectorRows);
    status_->AddItem(GetText("net_online"), kStatusOnline, nullptr);
    status_->AddItem(GetText("net_offline"), kStatusOffline, nullptr);
    status_->SetSelectionHandler(XCallback<XTiledLocalCtrlItem*>(&XMyProfile::OnStatusSelected, this));
    AddChild(status_, true);
    lights_ = new XTrafficLights(0, false);
    AddChild(lights_, false);
    rating_ = new XSelectCtrl(kPageOptionWidth, 0, false, kPageSelectorRows);
    rating_->AddItem(GetText("prefer_rating_tavro"), kRatingClassic, nullptr);
    rating_->AddItem(GetText("prefer_rating_glicko"), kRatingGlicko, nullptr);
    AddChild(rating_, false);
}

// Reads into a local record first, so that account_ keeps its former contents when there is no
// store or no record; the result is false then. Callers that ignore the result go on with the
// older copy.
bool XMyProfile::LoadAccount() {
    XNetDataStore* store = GetNetDataStore();
    XNetAccountRecord record;
    if (!store || !store->GetAccountRecord(record)) return false;
    account_ = record;
    // No notice can reach an address that is not one: the copy (and so the box filled from it)
    // leaves it off, and applying the page then clears it on the server.
    if (account_.emailNotice != 0 && !IsValidEmail(AccountText(account_.email))) account_.emailNotice = 0;
    // The store never keeps the password: the profile's own goes in.
    std::memset(account_.password, 0, sizeof account_.password);
    // Copies no more than the field can hold; after the clearing above, a shorter password is
    // followed by zeros.
    std::memcpy(account_.password, storedPassword_.data(), std::min(storedPassword_.size(), sizeof account_.password));
    return true;
}

void XMyProfile::SelectReconnect() {
    // The setting is stored in milliseconds and the choices are in seconds, so it is converted
    // before the lookup. A value without a matching choice leaves the selector as it is.
    const int32_t seconds =
        ReconnectSecondsOf(GetSettingInt("network", "ReconnectTimeLimit", kReconnectDefaultMs));
    const int32_t index = ReconnectIndexOf(reconnectChoices_, seconds);
    // By text: two entries share each id.
    if (index >= 0) reconnect_->SelectByText(reconnectChoices_[static_cast<size_t>(index)].text);
}

// Finds the entry by the text in the selector's field, as the id alone would be ambiguous. Gives
// null when the text matches no choice; otherwise the pointer leads into reconnectChoices_ and
// lasts only while that list is unchanged.
const XReconnectChoice* XMyProfile::SelectedReconnect() const {
    std::wstring shown;
    reconnect_->Field()->GetText(shown);
    const int32_t index = ReconnectIndexOfText(reconnectChoices_, shown);
    return index < 0 ? nullptr : &reconnectChoices_[static_cast<size_t>(index)];
}

// The name, e-mail and password inputs are refilled on every show, so edits that were left without
// being applied give way to the stored values.
int XMyProfile::OnShow() {
    XNetDataStore* store = GetNetDataStore();
    if (store && store->HasAccountDate() && refreshPending_) OnDataChanged(0);
    FillOptions();
    XMultiplayerBgWin::OnShow();
    LogDebug("profile page shown");
    return 0;
}

// While the page is hidden only a flag is set, so several changes in a row cost a single refresh
// later.
void XMyProfile::OnDataChanged(int32_t) {
    if (IsShown(false)) Refresh();
    else refreshPending_ = true;
}

void XMyProfile::FillOptions() {
    SelectReconnect();
    refresh_->SelectById(GetAutoRefreshSeconds());
    // Has to run before the fields below are filled, because they all read account_.
    LoadAccount();
    // LoadAccount has already cleared the notice for an address that is not valid, so the box
    // starts unticked in that case.
    emailNotify_->checked = account_.emailNotice != 0 ? 1 : 0;
    name_->SetText(NarrowToWString(AccountText(account_.name)));
    email_->SetText(NarrowToWString(AccountText(account_.email)));
    password_->SetText(NarrowToWString(storedPassword_));
    // A country the list does not hold is shown as it stands, so that it does not count as a change.
    const std::wstring country = NarrowToWString(AccountText(account_.country));
    if (country_->SelectByText(country) == 0) country_->SetText(country, nullptr);
    // Any other value in the record leaves the selector blank instead of showing a gender the
    // account does not state.
    if (account_.gender == 0 || account_.gender == 1) gender_->SelectById(account_.gender);
    else gender_->SetText(L"", nullptr);
    for (const XPageKeyedId& status : kPageOnlineStatuses)
        if (status.id == account_.accountState) onlineStatus_->SelectByText(GetText(status.key));
    // The focus goes to the first of these three inputs that holds text; when all are empty it
    // stays where it was.
    for (XTextInputCtrl* input : {name_, password_, email_}) {
        if (input->GetText().empty()) continue;
        SetFocus(input);
        break;
    }
    avatar_->LoadPicture(false);
    OnScreenResize();
}

// Shows either the award's icon or the "no awards" text in the same frame. The old icon is dropped
// first in both cases, and the parent checks keep the text from being added or removed twice. The
// caller has to lay the page out afterwards, as a new icon has no place yet.
void XMyProfile::ShowCurrentAward(int32_t victories) {
    const XCurrentAward award = GetCurrentAward(victories);
    DropChild(awardIcon_);
    if (award.texture) {
        awardIcon_ = new XIcon(award.texture, award.tooltip.c_str());
        AddChild(awardIcon_, true);
        if (noAwards_->parent) noAwards_->RemoveFromParent();
    } else {
        if (!noAwards_->parent) AddChild(noAwards_, true);
        noAwards_->SetHelpText(award.tooltip.empty() ? nullptr : award.tooltip.c_str());
    }
}

// Brings the standing up to date from the store. The editable fields are left alone, so a refresh
// while the player is typing does not overwrite the input.
void XMyProfile::Refresh() {
    refreshPending_ = false;
    UpdateMentoring();
    LoadAccount();
    ShowCurrentAward(account_.victories);
    // The setting decides which place and score are shown; the record carries both systems side by
    // side.
    const bool glicko = GetSettingInt("network", "RatingSystem", 0) == 1;
    values_[kPlace]->SetText(std::to_wstring(glicko ? account_.glickoPlace : account_.place));
    values_[kScore]->SetText(std::to_wstring(glicko ? account_.glickoScore : account_.score));
    std::wstring next;
    if (account_.rank >= 1 && account_.rank < kPageHighestRank) {
        // With a threshold of 500 for the next rank and a score of 430 this gives 70; a score of
        // 520 gives 0 rather than -20. It counts from account_.score under both rating systems,
        // and under Glicko an asterisk and a tooltip mark the number.
        const int32_t points = std::max(0, RankThreshold(account_.rank + 1) - account_.score);
        next = std::to_wstring(points);
        if (glicko) next += L"*";
    }
    // Stays empty for the highest rank and for a rank outside the known range.
    values_[kNextRank]->SetText(next);
    values_[kNextRank]->SetHelpText(glicko && !next.empty() ? GetText("next_rank_glicko").c_str() : nullptr);
    values_[kVictories]->SetText(std::to_wstring(account_.victories));
    values_[kDefeats]->SetText(std::to_wstring(account_.defeats));
    values_[kDraws]->SetText(std::to_wstring(account_.draws));
    values_[kInProgress]->SetText(std::to_wstring(account_.gamesInProgress));
    rating_->Enable();
    gallery_->SetVictories(account_.victories);
    avatar_->SetAccount(account_);
    // Must follow the new values: it sets the alias and rank texts, cuts the long counts to their
    // column and puts a new award icon into its frame.
    OnScreenResize();
}

void XMyProfile::SetStandingTexts() {
    // Alias and rank are cut to the room left of the second column, the whole text as tooltip.
    const int32_t firstValues = kPageInset + WidestLabel(labels_.data(), kVictories) + kPageValueGap;
    // The same formula stands in OnScreenResize; if one changes, the other must too, or the texts
    // are cut to a width that differs from the real column. At a page width of 1000 the second
    // column starts at 435.
    const int32_t secondLabels = GetWidth() * 2 / 5 + 35;
    enFont* font = gUIFonts[kSystemFont24];
    const std::pair<Value, std::wstring> cut[] = {
        {kAlias, NarrowToWString(gOwnAlias)},
        {kRank, GetText(RankName(account_.rank))},
    };
    for (const auto& [value, text] : cut) {
        // With the second column at 435 and the first values at 184, a text gets 435 - 184 - 10 =
        // 241 pixels.
        const std::wstring shown = EllipsizeText(text, secondLabels - firstValues - kPageValueGap, font);
        values_[value]->SetText(shown);
        values_[value]->SetHelpText(shown != text ? text.c_str() : nullptr);
    }
    // Built from the record's numbers, not from the value controls, whose texts may be cut.
    const std::wstring details = FormatText(GetText("score_details"), account_.victories, account_.defeats,
                                            account_.draws);
    values_[kScore]->SetHelpText(details.c_str());
}

int XMyProfile::OnScreenResize() {
    // The base class goes first, because everything below is placed relative to the page's
    // rectangle and size.
    XMultiplayerBgWin::OnScreenResize();
    const int32_t w = GetWidth();
    const int32_t h = GetHeight();
    // Without a real size the widths below would come out negative.
    if (w <= 0 || h <= 0) return 0;
    SetStandingTexts();

    // Standing: two columns of labels with their values, the award and the avatar at the right.
    const int32_t standingH = h / 4;
    standingBlock_->SetSize(w, standingH);
    PlaceInPage(standingBlock_, this, 0, 0);
    // Five rows share the block's height less the inset at top and bottom: a page 768 high gives a
    // block of 192 and a step of (192 - 20) / 5 = 34.
    const int32_t rowStep = (standingH - 2 * kPageTopInset) / 5;
    const int32_t firstValues = kPageInset + WidestLabel(labels_.data(), kVictories) + kPageValueGap;
    const int32_t secondLabels = w * 2 / 5 + 35;
    const int32_t secondValues = secondLabels + WidestLabel(labels_.data() + kVictories, kValueCount - kVictories) +
                                 kPageValueGap;
    // The second column's values get a fifth of the width left after their labels. At a width of
    // 1000 with values from 565, the right part starts at 565 + 435 / 5 = 652.
    const int32_t right = secondValues + (w - secondValues) / 5;
    for (int32_t v = 0; v < kValueCount; ++v) {
        // Values before kVictories form the first column; the others start again at row 0 in the
        // second.
        const bool first = v < kVictories;
        const int32_t row = first ? v : v - kVictories;
        const int32_t y = kPageTopInset + row * rowStep;
        PlaceInPage(labels_[static_cast<size_t>(v)], this, first ? kPageInset : secondLabels, y);
        XTextCtrl* value = values_[static_cast<size_t>(v)];
        if (!first) {
            // The counts are cut to their column, the whole number as tooltip.
            const std::wstring whole = value->GetText();
            const std::wstring shown = EllipsizeText(whole, right - secondValues - kPageValueGap, gUIFonts[kSystemFont24]);
            if (shown != whole) {
                value->SetText(shown);
                value->SetHelpText(whole.c_str());
            }
        }
        PlaceInPage(value, this, first ? firstValues : secondValues, y);
    }
    // This strip is split into halves: the award is centred in the left one, the avatar in the
    // right one.
    const int32_t rightRoom = w - right;
    PlaceInPage(awardLabel_, this, right + (rightRoom / 2 - awardLabel_->GetWidth()) / 2, kPageTopInset);
    PlaceInPage(awardFrame_, this, right + (rightRoom / 2 - kAwardFrameSize) / 2, kPageTopInset + awardLabel_->GetHeight() + 15);
    if (awardIcon_) awardIcon_->MoveTo(awardFrame_->rect.left + 2, awardFrame_->rect.top + 2);
    noAwards_->MoveTo(awardFrame_->rect.left, awardFrame_->rect.top);
    PlaceInPage(avatar_, this, right + rightRoom / 2 + (rightRoom / 2 - avatar_->GetWidth()) / 2, kPageTopInset);

    // Personal details at the left, status settings beside them.
    const int32_t blocksTop = standingH - 2;
    // The 170 pixels kept free hold the gallery band and the space below it. A page 768 high gives
    // 768 - 192 - 170 = 406; on a low page the height stops at 120.
    const int32_t blocksH = std::max(120, h - standingH - 170);
    const int32_t detailsW = w * 2 / 5;
    detailsBlock_->SetSize(detailsW, blocksH);
    PlaceInPage(detailsBlock_, this, 0, blocksTop);
    PlaceInPage(detailsTitle_, this, (detailsW - detailsTitle_->GetWidth()) / 2, blocksTop + kPageTopInset);
    const int32_t detailsRowsTop = blocksTop + kPageTopInset + detailsTitle_->GetHeight() + kPageTopInset;
    // The height below the title, less the bottom inset, is shared by five rows. With a block of
    // 406 and a title 30 high this is (406 - 50 - 10) / 5 = 69.
    const int32_t detailStep = (blocksH - (detailsRowsTop - blocksTop) - kPageTopInset) / 5;
    XWin* const detailInputs[] = {name_, gender_, country_, password_, email_};
    for (size_t i = 0; i < detailLabels_.size(); ++i) {
        const int32_t y = detailsRowsTop + static_cast<int32_t>(i) * detailStep;
        PlaceInPage(detailLabels_[i], this, kPageInset, y + 4);
        PlaceInPage(detailInputs[i], this, detailsW - kPageInset - kInputWidth, y);
    }

    const int32_t statusX = detailsW;
    const int32_t statusW = w - detailsW;
    statusBlock_->SetSize(statusW, blocksH);
    PlaceInPage(statusBlock_, this, statusX, blocksTop);
    PlaceInPage(statusTitle_, this, statusX + (statusW - statusTitle_->GetWidth()) / 2, blocksTop + kPageTopInset);
    const int32_t notifyY = blocksTop + kPageTopInset + statusTitle_->GetHeight() + kPageTopInset;
    PlaceInPage(emailNotify_, this, statusX + kPageInset, notifyY);
    const int32_t statusRowsTop = notifyY + emailNotify_->GetHeight() + kPageTopInset;
    const int32_t statusStep = (blocksTop + blocksH - kPageTopInset - statusRowsTop) / 5;
    // All the controls start right of the widest label, so a longer translation moves the whole
    // column and not just one row.
    const int32_t controlsX = statusX + kPageInset + WidestLabel(statusLabels_.data(), statusLabels_.size()) + kPageValueGap;
    XWin* const statusControls[] = {onlineStatus_, refresh_, reconnect_, status_, rating_};
    for (size_t i = 0; i < statusLabels_.size(); ++i) {
        const int32_t y = statusRowsTop + static_cast<int32_t>(i) * statusStep;
        PlaceInPage(statusLabels_[i], this, statusX + kPageInset, y + 4);
        // The indicator stands 20 pixels left of the online/offline selector.
        const int32_t x = statusControls[i] == status_ ? controlsX + lights_->GetWidth() + kPageLightsGap : controlsX;
        PlaceInPage(statusControls[i], this, x, y);
        if (statusControls[i] == status_) PlaceInPage(lights_, this, controlsX, y + 4);
    }
    // The mentoring row shares the e-mail box's row.
    if (mentoringButton_) {
        PlaceInPage(mentoringButton_, this, statusX + statusW - 10 - mentoringButton_->GetWidth(), notifyY);
        if (mentoringBox_) {
            // Needs the e-mail box and the mentoring button in their places already, as the free
            // space is measured between them with 30 pixels kept at each side. Subtracting
            // rect.left turns the positions into page coordinates.
            const int32_t from = CheckBoxRight(emailNotify_) + 30 - rect.left;
            const int32_t to = mentoringButton_->rect.left - 30 - rect.left;
            const int32_t width = CheckBoxRight(mentoringBox_) - mentoringBox_->rect.left;
            // Centres the box in the gap: from 500 to 800 with a width of 200 it starts at 550. If
            // it is wider than the gap, it starts at 500 and runs over to the right, not back over
            // the e-mail caption.
            PlaceInPage(mentoringBox_, this, from + std::max(0, (to - from - width) / 2), notifyY);
        }
    }

    // The awards band under the status settings; the buttons at the bottom-left corner.
    const int32_t bandTop = blocksTop + blocksH;
    galleryBlock_->SetSize(statusW, kPageGalleryBand);
    PlaceInPage(galleryBlock_, this, statusX, bandTop);
    PlaceInPage(gallery_, this, statusX + (statusW - gallery_->GetWidth()) / 2,
          bandTop + (kPageGalleryBand - gallery_->GetHeight()) / 2);
    // The buttons are stacked upwards from the bottom edge, so the apply button's position depends
    // on the height of the remove button.
    PlaceInPage(removeButton_, this, 0, h - removeButton_->GetHeight());
    PlaceInPage(applyButton_, this, 0, h - removeButton_->GetHeight() - 10 - applyButton_->GetHeight());
    return 0;
}

// Called from every Tick, so the indicator and the selector follow the connection even when it
// changes without the player's doing.
void XMyProfile::UpdateConnectionState() {
    // Off remains the answer unless there is a game server, a store with chat enabled and the
    // connection info; only then is the real state asked for.
    int32_t state = kOnlineOff;
    std::string tooltipKey;
    XNetDataStore* store = GetNetDataStore();
    if (PeekGameServer() && store && store->IsChatEnabled() && gConnInfo)
        state = gConnInfo->GetOnlineButtonTip(&tooltipKey);
    // Compared below so that an entry is selected only when it differs from the present one, and
    // not again in each frame.
    const int32_t selected = status_->Field()->GetValue();
    if (state == kOnlineOff) {
        lights_->ChangeState(0);
        if (selected != kStatusOffline) status_->SelectById(kStatusOffline);
        status_->SetText(GetText("net_offline"), nullptr);
    } else if (state == kOnlinePartly) {
        lights_->ChangeState(1);
        if (!tooltipKey.empty()) lights_->SetTooltip(GetText(tooltipKey.c_str()));
        // While connecting, only the shown text changes; neither the online nor the offline entry
        // is selected.
        status_->SetText(GetText("trying_connect_btn"), GetText("trying_connect_btn_tt").c_str());
    } else {
        lights_->ChangeState(2);
        if (selected != kStatusOnline) status_->SelectById(kStatusOnline);
        status_->SetText(GetText("net_online"), nullptr);
    }
}

// The avatar's change is taken up before the buttons are set, so that the comparison for the apply
// button already works on the reloaded account.
void XMyProfile::Tick() {
    UpdateMentoring();
    if (avatar_->TakeAccountChanged()) Refresh();
    XNetDataStore* store = GetNetDataStore();
    // Until the store has an account date there is nothing reliable to compare the input with, so
    // neither applying nor removing is offered.
    const bool dated = store && store->HasAccountDate();
    if (dated && HasChanges()) {
        applyButton_->Enable();
        if (!applyButton_->IsChecked()) applyButton_->SetChecked();
    } else {
        applyButton_->Disable();
        if (applyButton_->IsChecked()) applyButton_->ClearChecked();
    }
    std::string unusedKey;
    // A connection that is only partly up is enough here; the key is asked for by the call but not
    // needed.
    const bool connected = dated && gConnInfo && gConnInfo->GetOnlineButtonTip(&unusedKey) != kOnlineOff;
    if (connected) removeButton_->Enable();
    else removeButton_->Disable();
    // Goes by the address as it is being typed, not by the stored one. Once the text stops being
    // valid the tick is lost, and making it valid again enables the box but does not tick it.
    if (IsValidEmail(NarrowInput(email_->GetText()))) {
        emailNotify_->Enable();
    } else {
        emailNotify_->checked = 0;
        emailNotify_->Disable();
    }
    UpdateConnectionState();
    XMultiplayerBgWin::Tick();
}
