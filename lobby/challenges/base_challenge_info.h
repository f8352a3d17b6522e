#pragma once
// XBaseChallengeInfo: the base of the lobby's challenge lists (the three of the play-now tab and
// the two of sent challenges): one table row per challenge the page includes, and the accept,
// reject and discard buttons. Answers are written into the data store's challenge list and sent to
// the game server with the next challenge synchronisation; an accepted challenge is opened as a
// game at once.
#include <cstdint>
#include <string>
#include <vector>

#include "lobby/window/base_menu_info.h"
#include "net/records/challenge_record.h"

class XListItemData;
class XTable;
class XTiledLocalCtrlItem;

// One column of a challenge table: its header key (the help text), its width in per cent of the
// table and its layout code, and an icon for its header.
struct XChallengeColumn {
    const char* headerKey;
    int32_t percent;
    int32_t layout;
    const char* icon;
    int32_t iconWidth;
    int32_t iconHeight;
    const char* iconHelpKey;
};

class XBaseChallengeInfo : public XBaseMenuInfo {
public:
    XBaseChallengeInfo(int32_t width, int32_t height, int32_t kind, const std::string& tableId, const char* captionKey);
    ~XBaseChallengeInfo() override;

    void Destroy() override;
    void Tick() override;
    void OnPlayerPresence(const std::string& alias, int32_t state) override;
    void OnSelectionChanged() override;
    void LayoutPanes() override;
    bool Refresh() override;

    // Refills the table keeping the challenge of that id selected (negative: the selected one).
    void RefreshList(int32_t selectId);
    virtual bool CanAccept(const XChallengeRecord& record);
    virtual int OnTableItemSelected(XListItemData* row);
    virtual bool IsPlayable(const XChallengeRecord& record);
    // Adds the record's row; false when it is left out.
    virtual bool FillRow(const XChallengeRecord& record);

    int OnAcceptChallenge();
    int OnRejectChallenge();
    int OnDiscardChallenge();

    int32_t PageKind() const { return pageKind_; }
    XTiledLocalCtrlItem* AcceptButton() const { return accept_; }
    XTiledLocalCtrlItem* RejectButton() const { return reject_; }
    XTiledLocalCtrlItem* DiscardButton() const { return discard_; }
    // The records of the selected rows.
    const std::vector<XChallengeRecord>& Selection() const { return selection_; }
    // The records the table shows, in row order.
    std::vector<XChallengeRecord> Rows() const;

protected:
    // Builds the table of these columns and binds it to the page.
    void MakeTable(const std::vector<XChallengeColumn>& columns);
    // Adds one row whose first cell carries a copy of the record.
    void AddRecordRow(std::vector<XListItemData>& cells, const XChallengeRecord& record);
    int32_t OpponentPresence(const XChallengeRecord& record) const;

private:
    void ShowButtons(bool accept, bool reject, bool discard);
    void TakeSelection();
    // The first pane shows the record's terms (made on the first selection, refilled after).
    void ShowDetails(const XChallengeRecord& record);
    void LogPositions();
    // Marks the accepted challenge in the data store's list and queues the accepted game.
    void MarkAccepted(const XChallengeRecord& record);
    // Stores the answered list, refreshes the page and sends the answers when there are any.
    void StoreAnswers(const std::vector<XChallengeRecord>& list, bool answered, const char* clearLogLine);
    bool AskAcceptWarning(const XChallengeRecord& record, const std::string& opponent);

    int32_t pageKind_ = 0;
    XTiledLocalCtrlItem* accept_ = nullptr;
    XTiledLocalCtrlItem* reject_ = nullptr;
    XTiledLocalCtrlItem* discard_ = nullptr;
    std::vector<int32_t> layout_;
    std::vector<XChallengeRecord> selection_;
    std::string loggedPositions_;
};
