#pragma once
// XTolvListWin: the framed window around a scenario list: an upper tile with the folder's title,
// one middle tile per visible row, a lower tile, and, while every row fits (no scroll bar), the
// slider background pieces filling the scroll bar's column.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/win.h"

class XCtrlItem;
class XScenarioList;
class XTextCtrlEx;

class XTolvListWin : public XWin {
public:
    static constexpr const char* kUpperTileName = "Scenarios_upper_tile.dds";
    static constexpr const char* kMiddleTileName = "Scenarios_middle_tile.dds";
    static constexpr const char* kLowerTileName = "Scenarios_lower_tile.dds";
    static constexpr const char* kSliderBackgroundName = "slider_background.dds";
    static constexpr uint32_t kTitleColour = 0xFFFF6901;
    // The room of the tiles above and below the rows.
    static constexpr int32_t kFrameHeight = 114;
    static constexpr int32_t kListTop = 55;
    static constexpr int32_t kSliderX = 235;

    // height <= 0: the screen's height. unused is passed on to the list, which ignores it too.
    XTolvListWin(const std::string& folder, XCallback<XCtrlItem*> select, XCallback<XCtrlItem*> activate,
                 int32_t height, bool unused, bool everyFile);
    ~XTolvListWin() override;

    // The rows that fit, their tiles and the slider pieces; the window's size follows.
    int OnScreenResize() override;
    void Draw() override;

    XScenarioList* GetList() const { return list_; }
    int32_t GetVisibleRows() const { return static_cast<int32_t>(middleTiles_.size()); }
    int32_t GetSliderPieceCount() const { return static_cast<int32_t>(sliderPieces_.size()); }
    XTextCtrlEx* GetTitle() const { return title_; }
    // The title's text key of a folder: campaign "menuca_selca", training "menuca_seltr",
    // network "menuca_selmap", any other "menuca_selsc".
    static const char* TitleKeyOfFolder(const std::string& folder);

private:
    void ReleaseRowSprites();

    enComplexSprite* upperTile_ = nullptr;
    enComplexSprite* lowerTile_ = nullptr;
    std::vector<enComplexSprite*> middleTiles_;
    std::vector<enComplexSprite*> sliderPieces_;
    int32_t height_ = 0;
    XScenarioList* list_ = nullptr;
    XTextCtrlEx* title_ = nullptr;
};
