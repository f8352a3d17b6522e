#pragma once
// XMorePlayersDialog: the local profiles that do not fit into the main menu's profile list, one
// row each, at most 13 rows in view. OK gives 0 with the chosen alias, Cancel 1, Esc 3.
#include <cstdint>
#include <string>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XCtrlItem;
class XSimpleListCtrl;
class XTextCtrlEx;
class enComplexSprite;

class XMorePlayersDialog : public XDialog {
public:
    static constexpr const char* kUpperTileName = "Scenarios_upper_tile.dds";
    static constexpr const char* kMiddleTileName = "Scenarios_middle_tile.dds";
    static constexpr const char* kLowerTileName = "Scenarios_lower_tile.dds";
    static constexpr const char* kSliderName = "slider_background.dds";
    static constexpr int32_t kMaxVisibleRows = 13;
    static constexpr int32_t kListTop = 55;
    // The room of the title above and the lower tile below the rows.
    static constexpr int32_t kFrameHeight = 114;
    static constexpr uint32_t kTitleColour = 0xFFFF6901;
    static constexpr int32_t kResultOk = 0;
    static constexpr int32_t kResultCancel = 1;

    XMorePlayersDialog();
    ~XMorePlayersDialog() override;

    void AddRow(const std::string& alias);

    int OnShow() override;
    void Draw() override;
    int OnScreenResize() override;

    int OnOK();
    int OnCancel();
    int OnSelect(XCtrlItem* row);

    const std::string& GetChosenAlias() const { return chosen_; }
    int32_t GetVisibleRows() const { return visibleRows_; }
    XSimpleListCtrl* List() const { return list_; }
    XButtonsBlock* Buttons() const { return buttons_; }
    XTextCtrlEx* Title() const { return title_; }
    int32_t TileWidth() const;
    int32_t RowHeight() const;

private:
    XTextCtrlEx* title_ = nullptr;
    enComplexSprite* upperTile_ = nullptr;
    enComplexSprite* middleTile_ = nullptr;
    enComplexSprite* lowerTile_ = nullptr;
    enComplexSprite* slider_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    XSimpleListCtrl* list_ = nullptr;
    int32_t visibleRows_ = 0;
    std::string chosen_;
};
