// The view picture: what the 3D view showed of every unit and capital flag before something was
// taken back, and bringing the view in line with the game afterwards without rebuilding it. Only
// the units whose hex, movement points, hit points, base or shots changed are touched.
#include <algorithm>
#include <set>
#include <vector>

#include "ingame/undo/undo_marks.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_steps.h"
#include "ingame/undo/undo_view_queue.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/units/unit_roles.h"

namespace {

constexpr int32_t kPictureBaseType = 99;
constexpr int32_t kPictureAircraftClass = 4;
constexpr int32_t kPictureUnitTypes = 43;

}  // namespace

int32_t XUndoRoom::CapitalFlagState(int32_t countryId) {
    XGameData* game = steps_.Game();
    const XCountry* country = game ? game->GetCountry(countryId) : nullptr;
    if (!country || country->IsNeutral() || Partners().IsFlagExempt(panels_, countryId)) return 0;
    const int32_t side = country->IsAllyOf(1) ? 16 : country->IsAllyOf(2) ? 32 : 0;
    if (country->IsDisclosed()) return side | 2;
    if (game->IsLocalSecretAlly(country) || game->CheckDisclosureRule(country)) return side | 1;
    return 0;
}

void XUndoRoom::CaptureViewPicture(XViewPicture& picture) {
    picture.clear();
    XGameData* game = steps_.Game();
    if (!game) return;
    const XHistory& history = game->GetMainHistory();
    for (const auto& [id, unit] : game->GetUnitStore().Units()) {
        if (unit->GetType() == kPictureBaseType) continue;
        XViewPictureRecord record;
        record.kind = kPictureUnit;
        record.id = id;
        record.movePoints = unit->GetMovePoints(0);
        record.hitPoints = unit->hitPoints;
        record.hex = unit->pos;
        if (unit->baseId != 0) {
            record.carrierId = unit->baseId;
            if (const XUnit* base = game->GetUnit(unit->baseId)) {
                record.carrierHex = base->pos;
                record.carrierType = base->GetType();
            }
        }
        history.CollectFires(id, record.fires);
        picture.push_back(std::move(record));
    }
    game->GetCountries().ForEachCountry([&](XCountry& country) {
        XViewPictureRecord record;
        record.kind = kPictureCountry;
        record.id = country.GetUid();
        record.flagState = CapitalFlagState(country.id);
        picture.push_back(std::move(record));
    });
}

void XUndoRoom::ReconcileUnitViews(XViewPicture& picture) {
    XGameData* game = steps_.Game();
    if (!game) return;
    XUndoPartners& partners = Partners();
    XBattlefieldView* view = GetBattlefieldView();
    XHistory& history = game->GetMainHistory();
    const bool combat = marks_.IsCombatPhaseRecorded();
    const auto queueArrow = [&](const XFireRecord& shot) {
        int32_t key = 0;
        if (combat && marks_.FireArrowKeyOf(shot, &key)) views_.QueueArrowPlacement(key);
    };
    // The view drops an object taken out of its tree: every target taken out is placed anew at
    // the end, or its model removed when the unit is gone.
    std::set<int32_t> takenOut;
    const auto removeTargetObject = [&](const XFireRecord& shot) {
        if (view) view->RemoveFromTreeByUID(shot.target);
        takenOut.insert(shot.target);
    };

    // 1. Models hanging under the wrong object or standing on the wrong hex.
    for (const auto& [id, unit] : game->GetUnitStore().Units()) {
        const int32_t owner = partners.ModelOwnerUid(id);
        if (owner != 0 && owner != unit->baseId) views_.RefreshUnitView(game->GetUnit(owner));
        XPOS shown;
        if (partners.ModelHex(id, &shown) && shown != unit->pos) views_.RefreshUnitView(unit.get());
    }

    // 2. Models still playing a scene command: they and everything they fought are placed anew.
    std::vector<int32_t> busyIds;
    partners.CollectBusyUnitModels(busyIds);
    const std::set<int32_t> busy(busyIds.begin(), busyIds.end());
    std::vector<XBasicCmd*> involved;
    std::vector<XFireRecord> shots;
    for (int32_t id : busyIds) {
        history.CollectUnitInvolvement(id, involved);
        for (const XBasicCmd* command : involved) {
            const int32_t other = command->GetActiveUnit() == id ? command->GetPassiveUnit() : command->GetActiveUnit();
            if (other != id) views_.RefreshUnitView(game->GetUnit(other));
        }
        views_.RefreshUnitView(game->GetUnit(id));
        history.CollectFires(id, shots);
        for (const XFireRecord& shot : shots) {
            removeTargetObject(shot);
            views_.RefreshUnitView(game->GetUnit(shot.target));
            queueArrow(shot);
        }
    }

    // 3. Every recorded unit against the game as it is now.
    std::set<int32_t> recorded;
    for (XViewPictureRecord& record : picture) {
        if (record.kind != kPictureUnit) continue;
        recorded.insert(record.id);
        XUnit* unit = game->GetUnit(record.id);
        std::vector<XFireRecord> now;
        if (!unit) {
            // Taken out of the game: its model goes unless its carrier's refresh takes it along.
            if (record.carrierId == 0 || IsCarrierUnitType(record.carrierType))
                views_.QueueModelRemoval(record.id);
            std::vector<XFireRecord> before = record.fires;
            marks_.DiffFireArrows(record.id, before, now);
            continue;
        }
        const bool changed = unit->pos != record.hex || unit->GetMovePoints(0) != record.movePoints ||
                             unit->hitPoints != record.hitPoints;
        const bool baseChanged = unit->baseId != record.carrierId;
        const int32_t baseType = record.carrierId != 0 ? record.carrierType : -1;
        const int32_t baseAnswer = views_.CompareBasePosition(record.hex, record.carrierId, baseType, *unit);
        if (changed || baseChanged)
            for (const XFireRecord& shot : record.fires) removeTargetObject(shot);
        if (baseAnswer < 0) {
            // Out of a carrier: the model that hung under the carrier goes and is placed anew.
            views_.QueueModelRemoval(record.id);
            views_.RefreshUnitView(unit);
        } else if (changed || baseChanged) {
            views_.RefreshUnitView(unit);
        }
        history.CollectFires(record.id, now);
        std::vector<XFireRecord> before = record.fires;
        std::vector<XFireRecord> after = now;
        const bool shotsDiffer = marks_.DiffFireArrows(record.id, before, after) != 0;
        if (shotsDiffer)
            for (const XFireRecord& shot : before) removeTargetObject(shot);
        if (changed || baseChanged || shotsDiffer) {
            for (const std::vector<XFireRecord>* list : {&record.fires, &now}) {
                for (const XFireRecord& shot : *list) {
                    if (!busy.count(shot.target)) continue;
                    views_.RefreshUnitView(game->GetUnit(shot.target));
                    queueArrow(shot);
                }
            }
        }
    }

    // Units the picture did not know (brought back by the replay) get their models.
    for (const auto& [id, unit] : game->GetUnitStore().Units())
        if (!recorded.count(id)) views_.RefreshUnitView(unit.get());

    // The targets taken out of the tree, and the arrows of the phase's shots at them, which aimed
    // at the objects that are gone.
    for (int32_t target : takenOut) {
        if (XUnit* unit = game->GetUnit(target)) {
            views_.RefreshUnitView(unit);
        } else {
            views_.QueueModelRemoval(target);
        }
    }
    if (!takenOut.empty()) {
        history.CollectFires(0, shots);
        for (const XFireRecord& shot : shots)
            if (takenOut.count(shot.target)) queueArrow(shot);
    }
}

void XUndoRoom::RefreshCapitalFlags(const XViewPicture& picture) {
    XGameData* game = steps_.Game();
    if (!game) return;
    for (const XViewPictureRecord& record : picture) {
        if (record.kind != kPictureCountry) continue;
        const XCountry* country = game->GetCountries().FindByUid(record.id);
        if (!country) continue;
        marks_.SetCapitalFlag(record.id, record.flagState, CapitalFlagState(country->id));
    }
}

void XUndoRoom::RefreshDeadUnitViews() {
    XGameData* game = steps_.Game();
    if (!game) return;
    views_.ClearViewRefreshQueue();
    for (const auto& [id, unit] : game->GetUnitStore().Units()) {
        const int32_t type = unit->GetType();
        const bool shownType = type < kPictureUnitTypes || type == kPontoonUnitType;
        if (shownType && unit->hitPoints <= 0 && unit->GetMoveClass() != kPictureAircraftClass)
            views_.RefreshUnitView(unit.get());
    }
    views_.FlushViewRefreshes();
}
