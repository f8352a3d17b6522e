// The deferred view refresh list: corrections collected over several operations (an undo
// collects, then flushes once) and played at once, each object once.
#include <algorithm>
#include <utility>
#include <vector>

#include "ingame/board/unit_views.h"
#include "ingame/board/board_room.h"
#include "ingame/board/board_screen.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"

namespace {

using Entry = XViewRefreshEntry;

uint32_t RefreshId(const Entry& e) {
    return static_cast<uint32_t>(e.id);
}

}  // namespace

bool XBoardRoom::IsCombatPhaseRecorded() const {
    XGameData* const game = screen_.Game();
    return game && game->GetMainHistory().GetRecordedPhase(false) == kPhaseCombat;
}

void XBoardRoom::QueueViewRefresh(const XViewRefreshEntry& entry) {
    XGameData* const game = screen_.Game();
    if (!game || game->IsCountryUid(entry.id)) return;
    queue_.push_back(entry);
    const XUnit* unit = game->GetUnit(entry.id);
    if (!unit || unit->type.transport <= 0) return;
    for (int slot = 0; slot < kCargoSlots; ++slot) {
        const int32_t carried = unit->GetCargo(slot);
        if (carried != 0 && game->GetUnit(carried))
            queue_.push_back({carried, kRefreshPlaceUnit, 0});
    }
}

void XBoardRoom::FlushViewRefreshes() {
    XGameData* const game = screen_.Game();
    std::vector<Entry> list = std::exchange(queue_, {});
    XBattlefieldView* view = GetBattlefieldView();
    if (!game || !view) return;
    const bool combat = IsCombatPhaseRecorded();

    // A creation and a removal of the same object: the creation stays. The removal is remembered,
    // so that a unit that is gone by now still loses its model.
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        if (RefreshId(a) != RefreshId(b)) return RefreshId(a) < RefreshId(b);
        return a.kind < b.kind;
    });
    std::vector<Entry> merged;
    std::vector<int32_t> removalMerged;
    for (const Entry& e : list) {
        if (!merged.empty()) {
            const Entry& kept = merged.back();
            if (kept.id == e.id && (kept.kind ^ e.kind) == 1) {
                if (kept.kind == kRefreshPlaceUnit) removalMerged.push_back(e.id);
                continue;
            }
        }
        merged.push_back(e);
    }

    std::sort(merged.begin(), merged.end(), [](const Entry& a, const Entry& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if ((a.extra & 0xFF) != (b.extra & 0xFF)) return (a.extra & 0xFF) > (b.extra & 0xFF);
        return RefreshId(a) < RefreshId(b);
    });
    merged.erase(std::unique(merged.begin(), merged.end(),
                             [](const Entry& a, const Entry& b) { return a.id == b.id && a.kind == b.kind; }),
                 merged.end());

    for (const Entry& e : merged) {
        switch (e.kind) {
            case kRefreshPlaceUnit: {
                XUnit* unit = game->IsCountryUid(e.id) ? nullptr : game->GetUnit(e.id);
                const bool shown = unit && unit->GetType() != 99 && !(unit->GetMoveClass() == 4 && unit->hitPoints <= 0);
                if (shown) {
                    RefreshUnitView(unit, true);
                } else if (std::find(removalMerged.begin(), removalMerged.end(), e.id) != removalMerged.end()) {
                    // The re-place won over a removal, but there is nothing left to place: without
                    // the removal its model would stay behind.
                    RemoveUnitModel(e.id);
                }
                break;
            }
            case kRefreshRemoveUnit:
                RemoveUnitModel(e.id);
                break;
            case kRefreshPlaceArrow:
                if (!combat) break;
                view->PlayEvent(XViewEvent(kViewEventUnitRemoved, e.id, 0));
                view->PlayEvent(XViewEvent(kViewEventSetup, e.id, 0, 0, 0, kModelFireArrow, 0, 0, 0.0f));
                break;
            case kRefreshRemoveArrow:
                view->PlayEvent(XViewEvent(kViewEventUnitRemoved, e.id, 0));
                break;
            default:
                break;
        }
    }
    // Events may have queued again meanwhile; those wait for the next flush.
}
