/*
 * Builds the rows of a scenario list with the map size in each caption, and can later reorder them
 * without rebuilding. Populate scans the folder and creates the rows; Fill scans again, enables
 * the existing rows, numbers them by catalogue place and sorts them. A row draws and destroys its
 * medal itself instead of adding it as a child. The list keeps the folder and the everyFile flag
 * so that Fill repeats the scan with the same settings.
 */
#include "frontend/scenarios/scenario_list2.h"

#include <algorithm>
#include <vector>

#include "core/base/texts/text_format.h"
#include "core/render/complex_sprite.h"
#include "frontend/scenarios/scenario_catalogue.h"
#include "frontend/scenarios/scenario_item.h"
#include "frontend/scenarios/scenario_list.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_info.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/pictures/icon.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"

namespace {

constexpr XPoint kItem2IconPlace{20, -3};
constexpr XPoint kItem2IconPressedPlace{21, -2};

// Keeps the low byte of each character, after cutting the title to 259 characters, so only
// characters up to 0xFF keep their value: U+0416 becomes 0x16.
std::string NarrowTitle(const std::wstring& title) {
    std::string out;
    for (wchar_t c : title.substr(0, XScenarioItem2::kMaxText)) out.push_back(static_cast<char>(c & 0xFF));
    return out;
}

}  // namespace

XScenarioItem2::XScenarioItem2(const std::string& fileName, const std::wstring& title, const std::wstring& caption,
                               int32_t completionValue, int32_t word1, int32_t word2, int32_t width)
    : XTiledLocalCtrlItem(caption, width, -1, -1, kSkin),
      fileName_(fileName.substr(0, kMaxText)),
      title_(NarrowTitle(title)) {
    words_[0] = word1;
    words_[1] = word2;
    overlay_ = LoadSprite(kOverlayName);
    if (const char* iconName = CompletionIconName(completionValue)) {
        hasIcon_ = true;
        icon_ = new XIcon(iconName, nullptr);
    }
}

XScenarioItem2::~XScenarioItem2() {
    if (overlay_) overlay_->Release();
    // The medal was never added as a child, so the row has to destroy it here.
    if (icon_) icon_->Destroy();
}

void XScenarioItem2::Select() {
    selected = 1;
}

void XScenarioItem2::Disable() {
    // The state is set only on a real change, so disabling a row twice leaves its state alone the
    // second time. Enable works the same way, and a row that is already enabled keeps a selected
    // or pressed state.
    const bool was = enabled_ != 0;
    enabled_ = 0;
    if (was) SetState(kDisabled);
}

void XScenarioItem2::Enable() {
    const bool was = enabled_ != 0;
    enabled_ = 1;
    if (!was) SetState(kNormal);
}

const char* XScenarioItem2::GetName() {
    return fileName_.c_str();
}

void XScenarioItem2::Draw() {
    if (icon_) {
        const XPoint place = (IsSelected() || state == kPressed) ? kItem2IconPressedPlace : kItem2IconPlace;
        // The medal takes absolute coordinates from the row's rectangle: for a row at (100, 64) it
        // is drawn at (120, 61), or at (121, 62) when selected or pressed.
        icon_->MoveTo(rect.left + place.x, rect.top + place.y);
        icon_->Draw();
    }
    XTiledLocalCtrlItem::Draw();
    if (!enabled_)
        StretchSprite(overlay_, static_cast<float>(rect.left), static_cast<float>(rect.top),
                      static_cast<float>(rect.right), static_cast<float>(rect.bottom));
}

XScenarioList2::XScenarioList2(const std::string& folder, XCallback<XCtrlItem*> select,
                               XCallback<XCtrlItem*> activate, int32_t height, bool, bool everyFile, int32_t width)
    : XTolvListCtrl(0, width, height, true, kScrollCompact, false),
      folder_(folder.substr(0, 255)),
      everyFile_(everyFile ? 1 : 0) {
    SetScrollBarOffset(2, 0);
    SetSelectHandler(std::move(select));
    SetActivateHandler(std::move(activate));
    // The handlers must be stored by now, since the rows copy the activate handler. Rows are 26
    // pixels narrower than the list.
    Populate(folder_, everyFile, width - 26);
    SetSize(width, std::min(height, kRowHeight * GetItemCount()));
    // The first row is clicked last, once the handlers, the rows and the size are in place; an
    // empty list skips it.
    if (GetItemCount() > 0) OnItemClicked(GetItem(0));
}

XScenarioList2::~XScenarioList2() = default;

int XScenarioList2::OnScreenResize() {
    Relayout();
    return 0;
}

void XScenarioList2::Populate(const std::string& folder, bool everyFile, int32_t rowWidth) {
    XWinRef self(this);
    Clear();
    const bool training = folder.find("/train/") != std::string::npos;
    std::vector<ScenarioCatalogueEntry> catalogue;
    ScanScenarioCatalogue(folder.c_str(), catalogue, everyFile);
    for (const ScenarioCatalogueEntry& entry : catalogue) {
        const int32_t value = !entry.completed ? 0 : (training ? 10 : entry.completionValue);
        // Each entry gets a fresh parser, so one scenario's map size cannot carry over into the
        // next caption.
        XLuaScriptParser parser(0);
        char path[600];
        // The name is cut at its first dot, so "duel.v2.lua" is looked up as "duel"; a name
        // without a dot is kept whole.
        const std::string cut = entry.fileName.substr(0, entry.fileName.find('.'));
        GetScenarioInfo(parser, cut.c_str(), path, sizeof(path));
        const std::wstring caption = FormatText(L"%s (%s)", entry.title, parser.GetMapSizeText());
        auto* item = new XScenarioItem2(entry.fileName, entry.title, caption, value, 0, 0, rowWidth);
        item->SetDoubleClickHandler(ActivateHandler());
        AddItem(item);
        scrollBar->SetRange(GetItemCount(), firstVisible, scrollBar->GetPage());
    }
    Relayout();
}

void XScenarioList2::Fill() {
    if (GetItemCount() == 0) return;
    XWinRef self(this);
    std::vector<ScenarioCatalogueEntry> catalogue;
    ScanScenarioCatalogue(folder_.c_str(), catalogue, everyFile_ != 0);
    // An empty scan leaves the rows as they are, neither enabled nor reordered.
    if (catalogue.empty()) return;
    for (XCtrlItem* row : items) {
        row->Enable();
        const char* name = row->GetName();
        for (size_t i = 0; i < catalogue.size(); ++i) {
            if (name && catalogue[i].fileName == name) {
                // Places count from 1, so the second catalogue entry gives its row 2. A row whose
                // name is not in the catalogue keeps its earlier data word.
                row->SetData(static_cast<int32_t>(i + 1));
                break;
            }
        }
    }
    Sort(0x1004);
}

bool XScenarioList2::SelectByName(const char* name) {
    const bool matched = SelectRowByName(*this, name) != nullptr;
    if (matched) ScrollToEnd();
    return matched;
}
