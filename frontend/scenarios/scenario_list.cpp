/*
 * Fills a list with one row per entry of a folder's catalogue and selects rows by file name. The
 * constructor stores both handlers before filling, because each new row copies the activate
 * handler as its double-click handler. The look-up by name is a free function over any simple
 * container, so other lists can share it.
 */
#include "frontend/scenarios/scenario_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "frontend/scenarios/scenario_catalogue.h"
#include "frontend/scenarios/scenario_item.h"
#include "ui/controls/lists/scroll_bar.h"

XCtrlItem* SelectRowByName(XSimpleContainer& list, const char* name) {
    XWinRef self(&list);
    for (int32_t i = 0; i < list.GetItemCount(); ++i) {
        XCtrlItem* item = list.items[static_cast<size_t>(i)];
        const char* itemName = item->GetName();
        if (name && itemName && std::strcmp(itemName, name) == 0) {
            // Clearing the old selection first leaves the match as the only selected row.
            list.DeselectAll();
            list.SelectIndex(i);
            return item;
        }
    }
    list.DeselectAll();
    list.SelectIndex(0);
    return nullptr;
}

XScenarioList::XScenarioList(const std::string& folder, XCallback<XCtrlItem*> select,
                             XCallback<XCtrlItem*> activate, int32_t height, bool, bool everyFile)
    : XSimpleListCtrl(kWidth, height, true, kScrollCompact, false), givenHeight_(height) {
    SetSelectHandler(std::move(select));
    SetActivateHandler(std::move(activate));
    Fill(folder, everyFile);
}

void XScenarioList::Fill(const std::string& folder, bool everyFile) {
    XWinRef self(this);
    Clear();
    folder_ = folder;
    training_ = folder.find("/train/") != std::string::npos;
    std::vector<ScenarioCatalogueEntry> catalogue;
    ScanScenarioCatalogue(folder.c_str(), catalogue, everyFile);
    for (const ScenarioCatalogueEntry& entry : catalogue) {
        // A completed scenario of value 60 passes 10 under "/train/" and 60 elsewhere; one not
        // completed passes 0, which gives no medal.
        const int32_t value = !entry.completed ? 0 : (training_ ? 10 : entry.completionValue);
        auto* item = new XScenarioItem(entry.fileName, entry.title, value);
        item->SetDoubleClickHandler(ActivateHandler());
        AddItem(item);
        scrollBar->SetRange(GetItemCount(), firstVisible, scrollBar->GetPage());
    }
    // The list shrinks to its rows but never exceeds the given height: with 430 given, 5 rows make
    // 160 and 20 rows stay at 430.
    SetSize(kWidth, std::min(givenHeight_, kRowHeight * GetItemCount()));
    Relayout();
}

XCtrlItem* XScenarioList::SelectByName(const char* name) {
    return SelectRowByName(*this, name);
}
