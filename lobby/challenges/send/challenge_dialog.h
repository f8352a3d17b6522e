#pragma once
// XChallengeDialog: the send-challenge page's dialog, the challenge options (XBaseSendChallengeDialog)
// plus what sending needs. Public mode (0) challenges anybody: the number of games offered and the
// range of ranks allowed to accept. Personal mode (1) challenges one chosen player: a filtered table
// of the known players, a comparison of the player with the chosen opponent, and buttons to show the
// opponent's information and to send a private message. Sending builds one challenge record with an
// optional message, adds it to the data store's challenge list and queues its synchronisation.
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/challenges/send/base_send_challenge_dialog.h"

class XListItemData;
class XMarkupText;
class XMultiLineCtrl;
class XSimpleSelectBox;
class XTable;
class XTextCtrlAlign;

inline constexpr int32_t kChallengeModePublic = 0;
inline constexpr int32_t kChallengeModePersonal = 1;

class XChallengeDialog : public XBaseSendChallengeDialog {
public:
    XChallengeDialog(int32_t mode, int32_t width, int32_t height);
    ~XChallengeDialog() override;

    void Destroy() override;
    int OnShow() override;
    void SetSize(int32_t width, int32_t height) override;
    int OnChar(uint32_t character) override;
    void Tick() override;
    int OnScreenResize() override;
    void OnPlayerPresence(const std::string& alias, int32_t state) override;
    void OnDataChanged(int32_t kind) override;
    int OnScenarioSelected(XCtrlItem* item) override;

    void SetMode(int32_t mode);
    int32_t Mode() const { return mode_; }
    // Refills the opponent table keeping that alias (else the selected one) selected.
    void FillOpponents(bool resort, const std::string* keepAlias);
    // The refill, side and scenario of a challenge the chat asks for, in the current mode.
    void ChallengeAlias(const std::string& alias, int32_t side, const std::string& scenarioFile);
    bool BuildChallenge(XChallengeRecord& record);
    bool CanSendChallenge(const XCtrlItem* scenario, const XListItemData* row);
    int SendChallenge();
    int SendMessageToOpponent();
    int ShowOpponentInfo();
    int OnRefreshClicked();
    int OnOpponentSelected(XListItemData* row);
    int UpdateComparison(const XListItemData* row);
    int OnSortChanged(int32_t column, bool ascending);
    int OnOfflineFilterToggled();
    int OnOldVersionsFilterToggled();

    // The alias of the selected row, empty without one.
    std::string SelectedOpponent() const;
    XTable* Opponents() const { return opponents_; }
    XTiledLocalCtrlItem* SendButton() const { return send_; }
    XTiledLocalCtrlItem* InfoButton() const { return info_; }
    XTiledLocalCtrlItem* MessageButton() const { return message_; }
    XTiledLocalCtrlItem* RefreshButton() const { return refresh_; }
    XSelectCtrl* LowestRankList() const { return lowestRank_; }
    XSelectCtrl* HighestRankList() const { return highestRank_; }
    XSimpleSelectBox* GamesCountBox() const { return gamesCount_; }
    XCheckBox* OfflineFilter() const { return offlineFilter_; }
    XCheckBox* OldVersionsFilter() const { return oldFilter_; }
    XMultiLineCtrl* ComparisonText() const { return compareText_; }
    bool IsRefillPending() const { return refillPending_; }

private:
    void BuildControls();
    void LayoutPersonal();
    void LayoutPublic();
    void UpdateRankLists();
    void LogPositions();
    XTiledLocalCtrlItem* MakeButton(const char* caption, int32_t width, int32_t skin, const char* help,
                                    XCallback<> click);

    int32_t mode_ = kChallengeModePublic;
    bool refillPending_ = true;
    XTiledLocalCtrlItem* send_ = nullptr;
    XTiledLocalCtrlItem* info_ = nullptr;
    XTiledLocalCtrlItem* message_ = nullptr;
    XTiledLocalCtrlItem* refresh_ = nullptr;
    XBorderWithBg* compareFrame_ = nullptr;
    XMultiLineCtrl* compareText_ = nullptr;
    XBorderWithBg* publicFrame_ = nullptr;
    XCheckBox* offlineFilter_ = nullptr;
    XCheckBox* oldFilter_ = nullptr;
    XTable* opponents_ = nullptr;
    std::unique_ptr<XMarkupText> compareMarkup_;
    XTiledWin* filterPanel_ = nullptr;
    XTextCtrl* skipLabel_ = nullptr;
    XTextCtrlAlign* gamesCountText_ = nullptr;
    XMultiLineCtrl* publicInfo_ = nullptr;
    XTextCtrl* fromLabel_ = nullptr;
    XTextCtrl* toLabel_ = nullptr;
    XSelectCtrl* lowestRank_ = nullptr;
    XSelectCtrl* highestRank_ = nullptr;
    XSimpleSelectBox* gamesCount_ = nullptr;
    // A message to a player whose sending failed, offered again the next time.
    std::wstring unsentMessage_;
    std::string lastLoggedOpponents_;
    std::vector<XWin*> ownedHere_;
};
