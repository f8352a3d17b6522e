// Fire arrows of the combat phase, and the undo's reconciliation of arrows and bases.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/base/user_data/log.h"
#include "ingame/board/unit_views.h"
#include "ingame/board/board_room.h"
#include "ingame/board/board_screen.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/units/unit_roles.h"

// The old arrow is removed first, so showing the same key twice leaves one arrow. Hex and facing
// are passed as zeros; the key alone tells this arrow from others.
void ShowFireArrow(int32_t key) {
    XBattlefieldView* view = GetBattlefieldView();
    if (!view) return;
    view->PlayEvent(XViewEvent(kViewEventUnitRemoved, key, 0));
    view->PlayEvent(XViewEvent(kViewEventSetup, key, 0, 0, 0, kModelFireArrow, 0, 0, 0.0f));
    LogDebug("SETUP ARROW %X", static_cast<uint32_t>(key));
}

// On false, *key is left untouched, so callers must test the result before using it.
bool XBoardRoom::FireArrowKeyOf(const XFireRecord& shot, int32_t* key) {
    if (!FitsFireArrowKey(shot.attacker, shot.target, shot.weapon)) {
        // The exchange returns the old value while setting the flag, so only the first misfit is
        // logged by this board room; later ones are still refused, silently.
        if (!std::exchange(arrowKeyWarned_, true))
            LogError("fire arrow of unit %d at unit %d (weapon %d) left out: the ids do not fit its key",
                     shot.attacker, shot.target, shot.weapon);
        return false;
    }
    *key = FireArrowKey(shot.attacker, shot.target, shot.weapon);
    return true;
}

// Reads the main history only and draws at once, without the queue. A shot whose key does not fit
// is skipped and the rest are still shown.
void XBoardRoom::ShowFireArrowsOfUnit(int32_t unitId) {
    XGameData* const game = screen_.Game();
    if (!game) return;
    std::vector<XFireRecord> shots;
    game->GetMainHistory().CollectFires(unitId, shots);
    for (const XFireRecord& shot : shots) {
        int32_t key = 0;
        if (FireArrowKeyOf(shot, &key)) ShowFireArrow(key);
    }
}

void XBoardRoom::RemoveAllFireArrows() {
    XGameData* const game = screen_.Game();
    if (!game) return;
    XBattlefieldView* view = GetBattlefieldView();
    if (!view) return;
    std::vector<XFireRecord> shots;
    // Both histories are walked, because arrows may stand for shots of the previous turn as well
    // as of the current one.
    for (const XHistory* history : {&game->GetPreviousHistory(), &game->GetMainHistory()}) {
        history->CollectFires(0, shots);
        for (const XFireRecord& shot : shots) {
            view->RemoveFromTreeByUID(shot.target);
            int32_t key = 0;
            if (FireArrowKeyOf(shot, &key)) view->PlayEvent(XViewEvent(kViewEventUnitRemoved, key, 0));
        }
    }
}

void XBoardRoom::RemoveFireMarkers() {
    XGameData* const game = screen_.Game();
    if (!game) return;
    XBattlefieldView* view = GetBattlefieldView();
    if (!view) return;
    for (const XHistory* history : {&game->GetPreviousHistory(), &game->GetMainHistory()}) {
        std::vector<XFireRecord> shots;
        history->CollectFires(0, shots);
        for (const XFireRecord& shot : shots) {
            int32_t key = 0;
            // Without a key there is no arrow to address, so the shot is passed over and the loop
            // goes on.
            if (!FireArrowKeyOf(shot, &key)) continue;
            view->RemoveWorldObject(key);
            view->PlayEvent(XViewEvent(kViewEventUnitRemoved, key, 0));
        }
    }
}

// Works on the lists as multisets: each shot in one cancels at most one equal shot in the other.
// With before {A, A, B} and after {A, C}, before becomes {A, B} and after {C}, and the result is
// 1. The order of the remaining shots is kept.
int32_t XBoardRoom::DiffFireArrows(int32_t /*unitId*/, std::vector<XFireRecord>& before, std::vector<XFireRecord>& after) {
    const auto same = [](const XFireRecord& a, const XFireRecord& b) {
        // The attacker is not compared, so both lists must hold shots of the same unit; otherwise
        // shots of different units would cancel each other.
        return a.target == b.target && a.weapon == b.weapon;
    };
    std::vector<XFireRecord> onlyBefore;
    // Marks the entries of after already used up, so that two equal shots in before need two
    // partners.
    std::vector<bool> matched(after.size(), false);
    for (const XFireRecord& shot : before) {
        bool found = false;
        for (size_t i = 0; i < after.size(); ++i) {
            if (!matched[i] && same(shot, after[i])) {
                matched[i] = true;
                found = true;
                break;
            }
        }
        if (!found) onlyBefore.push_back(shot);
    }
    std::vector<XFireRecord> onlyAfter;
    for (size_t i = 0; i < after.size(); ++i)
        if (!matched[i]) onlyAfter.push_back(after[i]);
    // The callers' lists now hold only the differences, and the loop below relies on that: run
    // before the swap, it would queue the removal of arrows that should stay.
    before.swap(onlyBefore);
    after.swap(onlyAfter);

    // Arrows are queued for removal only in combat, and only for shots left in before. Those left
    // in after are handed back to the caller with nothing queued for them.
    if (IsCombatPhaseRecorded()) {
        for (const XFireRecord& shot : before) {
            int32_t key = 0;
            if (FireArrowKeyOf(shot, &key)) QueueViewRefresh({key, kRefreshRemoveArrow, 0});
        }
    }
    return !before.empty() || !after.empty();
}

// Besides comparing, this may queue arrow corrections, so it takes effect on screen only after a
// later flush.
int32_t XBoardRoom::CompareBasePosition(const XRecordedBase& recorded, const XUnit& unit) {
    XGameData* const game = screen_.Game();
    if (!game) return 0;
    if (unit.baseId == recorded.baseId) {
        // With the base unchanged, arrows need placing again only if the unit now stands on
        // another hex than recorded, and only in combat.
        if (unit.pos == recorded.hex || !IsCombatPhaseRecorded()) return 0;
        std::vector<XFireRecord> shots;
        game->GetMainHistory().CollectFires(unit.id, shots);
        for (const XFireRecord& shot : shots) {
            int32_t key = 0;
            if (FireArrowKeyOf(shot, &key)) QueueViewRefresh({key, kRefreshPlaceArrow, 0});
        }
        return 0;
    }
    // Id 0 means no base and is not looked up; a base that is not found is treated the same way.
    const XUnit* base = unit.baseId != 0 ? game->GetUnit(unit.baseId) : nullptr;
    // The new base is tested first, so a move from one carrier to another counts as going into one
    // and gives 1.
    if (base && IsCarrierUnitType(base->GetType())) return 1;
    if (recorded.baseId == 0 || IsCarrierUnitType(recorded.baseType)) return -1;
    return 0;
}
