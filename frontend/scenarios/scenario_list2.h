#pragma once
// XScenarioList2 and its rows XScenarioItem2: the scenario list of the lobby's challenge dialogs,
// one row per catalogue entry of the network folder, captioned "title (map size)", with the
// completion medal; rows can be greyed out by the dialog and are reordered in place when the
// catalogue's order changes.
#include <cstdint>
#include <string>

#include "ui/callback.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/tolv_list_ctrl.h"

class XIcon;

class XScenarioItem2 : public XTiledLocalCtrlItem {
public:
    static constexpr const char* kOverlayName = "8513.dds";
    static constexpr int32_t kSkin = 8;
    static constexpr size_t kMaxText = 259;

    // words: two values of the creator's, kept and not read.
    XScenarioItem2(const std::string& fileName, const std::wstring& title, const std::wstring& caption,
                   int32_t completionValue, int32_t word1, int32_t word2, int32_t width);
    ~XScenarioItem2() override;

    void Select() override;
    void Disable() override;
    void Enable() override;
    const char* GetName() override;
    // The medal, the tiled row, then the grey overlay over a disabled row.
    void Draw() override;

    bool IsRowEnabled() const { return enabled_ != 0; }
    XIcon* GetIcon() const { return icon_; }
    const std::string& GetNarrowTitle() const { return title_; }
    const std::string& GetFileName() const { return fileName_; }

private:
    int32_t words_[2] = {0, 0};
    bool hasIcon_ = false;
    XIcon* icon_ = nullptr;
    enComplexSprite* overlay_ = nullptr;
    uint8_t enabled_ = 1;
    std::string fileName_;
    std::string title_;
};

class XScenarioList2 : public XTolvListCtrl {
public:
    static constexpr int32_t kRowHeight = 32;

    XScenarioList2(const std::string& folder, XCallback<XCtrlItem*> select, XCallback<XCtrlItem*> activate,
                   int32_t height, bool unused, bool everyFile, int32_t width);
    ~XScenarioList2() override;

    int OnScreenResize() override;

    // Rebuilds the rows of the folder's catalogue.
    void Populate(const std::string& folder, bool everyFile, int32_t rowWidth);
    // Brings the rows into the folder's current catalogue order without rebuilding them: every row
    // enabled, its data word its place in the catalogue (from 1), then sorted by the words.
    void Fill();
    // Selects the row of exactly that name (the first row when none matches), scrolled into view
    // when it matched; whether one matched.
    bool SelectByName(const char* name);

    const std::string& GetFolder() const { return folder_; }

private:
    std::string folder_;
    uint8_t everyFile_ = 0;
};
