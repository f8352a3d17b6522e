#pragma once
// XAICreateGame: the first page of the play-now tab: ready-made games against the two built-in
// opponents (the starter scenario and scenarios drawn by map size, each against both), the
// options of the selected game beside them and a play button that starts that game at once, as if
// the opponent had accepted the challenge. Every row holds a whole challenge record; changing an
// option rewrites the selected row's record.
#include <cstdint>
#include <string>
#include <vector>

#include "lobby/challenges/send/base_send_challenge_dialog.h"
#include "net/records/challenge_record.h"

class XListItemData;
class XTable;
class XTiledLocalCtrlItem;

class XAICreateGame : public XBaseSendChallengeDialog {
public:
    XAICreateGame(int32_t width, int32_t height);
    ~XAICreateGame() override;

    void Destroy() override;
    void SetSize(int32_t width, int32_t height) override;
    void Tick() override;
    int OnScreenResize() override;
    void OnPlayerPresence(const std::string& alias, int32_t state) override;
    void OnDataChanged(int32_t kind) override;

    // Rebuilds the offered games, keeping the selected opponent on another scenario.
    void FillList();
    // Adds the row of one offered game; `side` is the opponent's entry side.
    bool AddGameRow(const XChallengeRecord& record, int32_t side);
    int OnRowSelected(XListItemData* row);
    // The dialog's or an option's change: the selected row takes the options.
    int OnSettingsChanged();
    // Starts the selected game; 0 without a selection, or when it cannot start (a box says why).
    int OnPlay();
    // Whether the play button may start the selected game now.
    bool CanPlay() const;
    // Why the selected game cannot start now (the server or the chat away, its scenario not on
    // this machine); empty when it can, or when nothing is selected.
    std::wstring WhyNotPlayable() const;

    XTable* Table() const { return table_; }
    XTiledLocalCtrlItem* PlayButton() const { return play_; }
    // The records the table shows, in row order, and the selected one (null without one).
    std::vector<XChallengeRecord> Rows() const;
    const XChallengeRecord* SelectedRecord() const;

private:
    void LogPositions();
    // The row's cells that follow the record's scenario (points and scenario).
    void FillScenarioCells(XListItemData* cells, const XChallengeRecord& record) const;

    XTable* table_ = nullptr;
    XTiledLocalCtrlItem* play_ = nullptr;
    // The options' change events while a row's record is shown are not the player's.
    bool skip_ = false;
    std::string loggedPositions_;
};

// Registers the page as page 0 of the play-now tab.
void InstallAIGamesPage();
