#pragma once
// XScenarioCtrl: the panel of the single-player screen: the scenario list of one folder on the
// left, the chosen scenario's picture and description on the right, the difficulty and side
// choosers, and the row of buttons (back, deathmatch options, start). The panel chooses; its
// owner starts the game with what the panel holds (kind, chosen scenario, folder, side, density
// and revenue turns; the difficulty is [misc] "AILevel").
#include <cstdint>
#include <string>

#include "ui/callback.h"
#include "ui/win.h"

class XButtonsBlock;
class XCtrlItem;
class XDeathMatchOptions;
class XMultiLineCtrl;
class XScenarioList;
class XTiledLocalCtrlItem;
class XTolvAILevel;
class XTolvListWin;
class XTolvRaceLogoCtrl;

class XScenarioCtrl : public XWin {
public:
    static constexpr const char* kFrameName = "Big_map_frame.dds";
    static constexpr const char* kRightConnectorName = "Skills_right_connector.dds";
    static constexpr const char* kUpperConnectorName = "Skills_upper_connector.dds";
    static constexpr size_t kMaxScenarioName = 255;
    static constexpr int32_t kListHeight = 430;
    static constexpr XPoint kFramePlace{270, 0};
    static constexpr XPoint kPreviewPlace{294, 23};
    static constexpr XPoint kDescriptionPlace{300, 261};
    static constexpr int32_t kDescriptionWidth = 381;
    static constexpr int32_t kDescriptionHeight = 110;
    static constexpr XPoint kUpperConnectorPlace{295, 393};
    static constexpr XPoint kRightConnectorPlace{408, 393};
    static constexpr XPoint kSideChooserPlace{430, 395};
    static constexpr XPoint kLevelChooserPlace{276, 410};
    static constexpr XPoint kSideChangePlace{548, 484};
    static constexpr int32_t kButtonsCentreX = 578;

    explicit XScenarioCtrl(int32_t kind);
    ~XScenarioCtrl() override;

    int OnShow() override;
    // Nothing: the panel shows no tooltip of its own.
    void Tick() override;
    void Draw() override;

    void SetStartHandler(XCallback<> start) { start_ = std::move(start); }
    // The row of buttons: back, "dm_options" for the kinds 4, 32 and 1024, then start (disabled
    // while nothing is chosen), centred on x 578.
    void SetButtons(XCallback<> start, XCallback<> back);
    const char* GetFolder() const;

    // Handlers.
    int OnScenarioSelected(XCtrlItem* row);
    int OnScenarioActivated(XCtrlItem* row);
    int OnLevelChanged(int32_t level);
    int ShowDeathMatchOptions();
    int OnDeathMatchOptions(int32_t density, int32_t revenueTurns);
    int OnChangeSide();

    int32_t GetKind() const { return kind_; }
    const std::string& GetChosenScenario() const { return chosen_; }
    // The folder, "/" and the chosen scenario.
    std::string GetScenarioPath() const;
    int32_t GetDensity() const { return density_; }
    int32_t GetRevenueTurns() const { return revenueTurns_; }
    // The side chooser's side; 0 without a chooser.
    int32_t GetSide() const;

    XScenarioList* GetList() const { return list_; }
    XTolvListWin* GetListWin() const { return listWin_; }
    XTolvRaceLogoCtrl* GetSideChooser() const { return sideChooser_; }
    XTolvAILevel* GetLevelChooser() const { return levelChooser_; }
    XTiledLocalCtrlItem* GetSideChangeItem() const { return sideChange_; }
    bool IsSideChangeShown() const;
    XMultiLineCtrl* GetDescription() const { return description_; }
    XButtonsBlock* GetButtons() const { return buttons_; }
    XDeathMatchOptions* GetPreparedOptions() const { return prepared_; }
    enComplexSprite* GetPreview() const { return preview_; }
    bool HasConnectors() const { return rightConnector_ != nullptr; }

private:
    void NewDescription(const std::wstring& text);
    void DropPreparedOptions();
    void PrepareOptions();

    std::string chosen_;
    XTiledLocalCtrlItem* sideChange_ = nullptr;
    XMultiLineCtrl* description_ = nullptr;
    enComplexSprite* frame_ = nullptr;
    enComplexSprite* preview_ = nullptr;
    enComplexSprite* rightConnector_ = nullptr;
    enComplexSprite* upperConnector_ = nullptr;
    XDeathMatchOptions* prepared_ = nullptr;
    int32_t kind_ = 0;
    XCallback<> start_;
    XButtonsBlock* buttons_ = nullptr;
    int32_t density_ = -1;
    int32_t revenueTurns_ = -1;
    XScenarioList* list_ = nullptr;
    XTolvRaceLogoCtrl* sideChooser_ = nullptr;
    XTolvAILevel* levelChooser_ = nullptr;
    XTolvListWin* listWin_ = nullptr;
};

// The path of a scenario's preview picture: the folder followed by the picture's name. The name
// comes from the script, so only a plain file name is accepted; anything else gives an empty
// path (and one log line).
std::string ScenarioPicturePath(const std::string& folder, const std::string& picture);

// The folder and a file name in it, with one separator between them.
std::string JoinScenarioPath(const std::string& folder, const std::string& name);
