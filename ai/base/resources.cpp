/*
 * Answers what a unit resource is worth and can do from one of two sources: a real unit reads its
 * live game unit, a planned one falls back to the kind tables through the base class. GetKind
 * joins the two, since the base class methods look up whatever kind the derived class reports.
 * ai2CollectRealUnits wraps one side's units and then links cargo to carriers, which CollectCargo
 * later lists.
 */
#include "ai/base/resources.h"

#include <map>

#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/links/view_event.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"

int32_t ai2GenericUnit::GetTransport() const {
    return ai2KindTransport(GetKind());
}
int32_t ai2GenericUnit::GetMovementClass() const {
    return ai2KindMovementClass(GetKind());
}
int32_t ai2GenericUnit::GetTypeMP() const {
    return ai2KindMovePoints(GetKind());
}
int32_t ai2GenericUnit::GetTypeHP() const {
    return ai2KindHP(GetKind());
}
int32_t ai2GenericUnit::GetWD() const {
    return ai2KindWD(GetKind());
}
int32_t ai2GenericUnit::GetWD2() const {
    return ai2KindWD2(GetKind());
}
int32_t ai2GenericUnit::GetWR() const {
    return ai2KindWR(GetKind());
}
int32_t ai2GenericUnit::GetMinWR() const {
    return ai2KindMinWR(GetKind());
}

double ai2RealUnit::GetWorth() const {
    const double denominator = static_cast<double>(unit_->type.HP) + unit_->damage;
    // A type without hit points and damage has nothing to lose: its full value.
    if (denominator <= 0.0) return unit_->type.value;
    // With type HP 10, damage 2, value 12 and 4 hit points left, this gives (4 + 2) / (10 + 2) *
    // 12 = 6. The casts make it a floating-point division.
    return (static_cast<double>(unit_->hitPoints) + unit_->damage) / denominator * unit_->type.value;
}
int32_t ai2RealUnit::GetTransport() const {
    return unit_->type.transport;
}
int32_t ai2RealUnit::GetMovementClass() const {
    return unit_->type.ability;
}
int32_t ai2RealUnit::GetTypeMP() const {
    return unit_->type.MP;
}
int32_t ai2RealUnit::GetTypeHP() const {
    return unit_->type.HP;
}
int32_t ai2RealUnit::GetWD() const {
    return unit_->damage;
}
int32_t ai2RealUnit::GetWD2() const {
    return unit_->damage2;
}
int32_t ai2RealUnit::GetWR() const {
    return unit_->GetWR();
}
int32_t ai2RealUnit::GetMinWR() const {
    return unit_->type.min_WR;
}
XPOS ai2RealUnit::GetPosition() const {
    return unit_->pos;
}
int32_t ai2RealUnit::GetCargoCount() const {
    return unit_->GetCargoCount();
}
// Lists only the cargo linked through AddCargo; GetCargoCount asks the game unit instead.
void ai2RealUnit::CollectCargo(ai2ResourceList& out) const {
    for (ai2RealUnit* c : cargo_) out.push_back(c);
}
bool ai2RealUnit::IsAboard() const {
    // Air units sit in capitals (ids from 13000) or on carriers; only the latter are aboard.
    if (GetKind() == 12) return unit_->baseId < 10000;
    return unit_->carried != 0;
}
int32_t ai2RealUnit::GetKind() const {
    return ai2KindToTypeIndex(unit_->type.type);
}
// addedValue counts in this figure only; GetWorth leaves it out.
double ai2RealUnit::GetValue() const {
    return unit_->type.value + addedValue;
}
int32_t ai2RealUnit::GetMovePoints() const {
    return unit_->GetMovePoints(0);
}
int32_t ai2RealUnit::GetHP() const {
    return unit_->hitPoints;
}
int32_t ai2RealUnit::GetUnitId() const {
    return unit_->id;
}
int32_t ai2RealUnit::GetBaseId() const {
    return unit_->baseId;
}
void ai2RealUnit::ShowLabel(const std::string& text) const {
    if (unit_->carried != 0) return;
    XViewEvent event;
    event.kind = kViewEventUnitMessage;
    event.executor = unit_->id;
    event.text = text;
    ai2ShowDebugEvent(event);
}

ai2MyVirtualUnit::ai2MyVirtualUnit(XGameData& game, int32_t kind, XCountry* country, int32_t slot, int32_t turn,
                                   bool noCandidates)
    : kind_(kind), country_(country), slot_(slot), turn_(turn) {
    // Leaving here keeps hasCandidates_ at 0, whereas a null country still ends with it at 1 and
    // an empty list.
    if (noCandidates) return;
    if (country) game.CollectEnterableHexes(candidates_, *country, ai2KindMovementClass(kind));
    hasCandidates_ = 1;
}

double ai2MyVirtualUnit::GetWorth() const {
    return ai2KindValue(kind_);
}

int32_t ai2MyVirtualUnit::CountPaymentsForTurn(int32_t turn) const {
    int32_t count = 0;
    for (const ai2MoneyResource* payment : payments_)
        if (payment->GetTurn() == turn) ++count;
    return count;
}

void ai2CollectRealUnits(XGameData& game, bool own, std::vector<std::unique_ptr<ai2RealUnit>>& out) {
    XUnitPtrList units;
    if (own) {
        game.CollectLocalUnits(units);
    } else {
        game.CollectOpponentUnits(units);
    }
    std::map<int32_t, ai2RealUnit*> byId;
    for (XUnit* unit : units) {
        // Asked of each unit rather than taken from `own`. It also decides lateness: from phase 3
        // on an own unit is ready in turn 1, otherwise in turn 0.
        const bool isOwn = !game.IsEnemyUnit(*unit);
        out.push_back(std::make_unique<ai2RealUnit>(unit, isOwn, isOwn && game.GetPhase() > 2));
        // The pointer stays valid while `out` grows, because the vector moves its unique_ptrs, not
        // the units they hold.
        byId[unit->id] = out.back().get();
    }
    // Cargo needs a second pass because a carrier may come after its cargo in the list; only now
    // is every unit in byId.
    for (XUnit* unit : units) {
        const XUnit* base = game.GetUnit(unit->baseId);
        if (!base || base->type.type == kUnitTypeCapital) continue;
        // A carrier outside the collected list is skipped, leaving the unit as a resource of its
        // own without a cargo link.
        auto carrier = byId.find(base->id);
        if (carrier != byId.end()) carrier->second->AddCargo(byId[unit->id]);
    }
}
