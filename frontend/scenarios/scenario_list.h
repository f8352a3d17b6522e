#pragma once
// XScenarioList: the scenario list of the single-player panel, one XScenarioItem per catalogue
// entry of its folder, rows 32 pixels high, 249 pixels wide, with a compact scroll bar when the
// rows overflow.
#include <cstdint>
#include <string>

#include "ui/callback.h"
#include "ui/controls/lists/simple_list_ctrl.h"

class XScenarioList : public XSimpleListCtrl {
public:
    static constexpr int32_t kRowHeight = 32;
    static constexpr int32_t kWidth = 249;

    // unused: a flag the callers pass that the list has no use for. everyFile goes to the
    // catalogue (see ScanScenarioCatalogue).
    XScenarioList(const std::string& folder, XCallback<XCtrlItem*> select, XCallback<XCtrlItem*> activate,
                  int32_t height, bool unused, bool everyFile);

    // Rebuilds the rows from the folder's catalogue: a completed scenario shows the training medal
    // (value 10) in a training folder, its catalogue value elsewhere.
    void Fill(const std::string& folder, bool everyFile);
    // Selects the first row of exactly that name alone and returns it; without one the first row
    // is selected and null returned. The selection callback runs either way (when there are rows).
    XCtrlItem* SelectByName(const char* name);

    const std::string& GetFolder() const { return folder_; }
    bool IsTrainingFolder() const { return training_; }

private:
    std::string folder_;
    bool training_ = false;
    int32_t givenHeight_ = 0;
};

// The selection by name the scenario lists share (exact, case-sensitive comparison).
XCtrlItem* SelectRowByName(XSimpleContainer& list, const char* name);
