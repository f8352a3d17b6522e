/*
 * Buys a unit for a country and puts it on a hex, or aboard the capital object when it is a plane.
 * Apply first repeats CanBeMade, then builds the unit and records its id in fields_[1], which the
 * destructor, the log line and the script line all read. Each refusal in Apply comes before the
 * price is paid and before the unit enters the store. From then on created_ ties the unit's life
 * to the command's.
 */
#include "model/commands/units/setup_cmd.h"

#include <memory>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "model/commands/script_line.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/links/game_view.h"
#include "model/links/view_event.h"
#include "model/player.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"
#include "model/units/unit_store.h"

namespace {

constexpr int32_t kSetupPlaneClass = 4;
constexpr int32_t kCapitalType = 99;
constexpr int32_t kContestedId = 4097;

// Hands back a reference so that Apply can subtract the price in place. A unit worth 10 set up in
// phase 4 lowers disclosureMoney by 10 and leaves bank alone.
int32_t& PoolOf(XCountry& c, int32_t phase) {
    return phase == 1 ? c.guerillaMoney : phase == 4 ? c.disclosureMoney : c.bank;
}

// Each group of types tests one bit of the owner's flags. The paired labels lie 13 apart, from 0
// and 13 to 5 and 18, so both types of a pair get the same bonus. A type without a case stays as
// built.
void ApplyBonus(XUnit& unit, int32_t flags) {
    auto hp = [&unit](int32_t v) {
        // The type's HP and the current points move together, so the unit starts undamaged at its
        // new value.
        unit.type.HP = v;
        unit.hitPoints = v;
    };
    switch (unit.type.type) {
        case 0:
        case 13:
            if (flags & 0x20) hp(5);
            break;
        case 4:
        case 17:
            if (flags & 0x200000) hp(5);
            break;
        case 3:
        case 16:
            if (flags & 0x400000) hp(4);
            break;
        case 1:
        case 14:
            if (flags & 0x8000) hp(9);
            break;
        case 2:
        case 15:
            if (flags & 0x100000) {
                hp(4);
                unit.type.MP = 30;
                unit.movesLeft = 30;
            }
            break;
        case 5:
        case 18:
            if (flags & 0x800000) {
                unit.damage = 3;
                unit.range = 5;
            }
            break;
        // Type 6 is left out on purpose: recorded games replay with this rule, and it has always
        // given the bonus to these three alone.
        case 10:
        case 19:
        case 23:
            if (flags & 0x2000) {
                // This bonus adds to MP where the others set fixed values: a type with 40 MP gets
                // 60, and movesLeft follows.
                unit.type.MP += 20;
                unit.movesLeft = unit.type.MP;
            }
            break;
        default:
            break;
    }
}

}  // namespace

XSetupCmd::~XSetupCmd() {
    // A refused command or a copy has created_ false, so its end leaves a unit that another
    // command made in the game.
    if (created_ && GetOwner() && UnitId() != 0) GetOwner()->GetUnitStore().Erase(UnitId());
}

int XSetupCmd::CanBeMade() const {
    XGameData* game = GetOwner();
    if (!game || !IsValidUnitType(UnitType()) || !game->GetCountry(CountryId())) return 0;
    // An id of 0 means that none has been chosen yet, so there is nothing to look up; Apply tests
    // the id it gets.
    if (UnitId() != 0 && game->GetUnit(UnitId())) {
        LogError("Unit %d already exists...", UnitId());
        return 0;
    }
    // A given id tells the side by its range: below kSide2FirstUnitId it is side 1, from there on
    // side 2.
    const int32_t side = UnitId() == 0 ? game->GetLocalSide() : UnitId() < kSide2FirstUnitId ? 1 : 2;
    return game->CanSetupUnit(fields_[4], fields_[5], *GetUnitDesc(UnitType()), side, Phase()) ? 1 : 0;
}

int XSetupCmd::Apply(bool show) {
    if (!CanBeMade()) {
        LogErrorOnScreen("Can't Apply SetupCmd");
        return 0;
    }
    XGameData& game = *GetOwner();
    const UNIT& desc = *GetUnitDesc(UnitType());
    XCountry& country = *game.GetCountry(CountryId());
    // Until the store takes it, the unit belongs to this pointer, so an early return destroys it.
    auto unit =
        UnitId() != 0 ? std::make_unique<XUnit>(desc, UnitId(), &game) : std::make_unique<XUnit>(desc, &game);
    // A refused purchase must not cost anything: every test comes before the payment.
    if (unit->id == kContestedId && game.CountEndTurns(1, false, true) == 2) {
        LogError("Unit 4097 already exists!!!");
        return 0;
    }
    // A fresh id can meet a unit that no set-up made (a reinforcement, a loaded game): the store
    // would keep that unit and drop this one.
    if (game.GetUnit(unit->id)) {
        LogError("Unit %d already exists...", unit->id);
        return 0;
    }
    // With an id of 0 the constructor picked the number. It must be kept here, or the destructor
    // and the log would look for unit 0.
    fields_[1] = unit->id;
    XGameView* view = GetGameView();
    if (desc.ability == kSetupPlaneClass) {
        // Only old bodies carry a strip, and -1 asks for a free one in the capital.
        if (version_ < 4 && fields_[6] == -1) fields_[6] = game.FindFreeStrip(country.GetUid());
        XUnit* capital = game.GetUnit(country.GetUid());
        if (capital) {
            // An existing capital object is brought up to date, as the owner may have changed
            // since it was made.
            capital->hitPoints = 1;
            capital->side = country.capitalOwnerSide;
        } else {
            // The object takes the country's uid as its id, so the next plane set up here finds it
            // through GetUnit.
            auto object = std::make_unique<XUnit>(*GetUnitDesc(kCapitalType), country.GetUid(), &game);
            object->side = country.capitalOwnerSide;
            object->SetPosition(country.capital.x, country.capital.y);
            capital = object.get();
            game.GetUnitStore().Add(std::move(object));
        }
        PoolOf(country, Phase()) -= desc.value;
        // The hex of the command is not used as a plane's position; the capital is its place.
        unit->SetPosition(-10, -10);
        unit->Board(*capital);
        unit->movesLeft = desc.MP;
        if (version_ < 4) unit->strip = fields_[6];
        XUnit* placed = unit.get();
        game.GetUnitStore().Add(std::move(unit));
        created_ = true;
        if (show && view) {
            XViewEvent e(3, placed->id, country.GetUid(), placed->pos.x, placed->pos.y,
                         static_cast<int32_t>(desc.unit_res_id), 0, 0, 1.0f);
            e.values[0] = desc.HP;
            view->ShowEvent(e);
        }
    } else {
        // The bonus comes before the entry test and the store, so the later steps see the raised
        // values.
        ApplyBonus(*unit, game.GetUnitOwner(*unit).flags);
        // Last point of refusal: the unit is not stored and nothing has been paid.
        if (!unit->CanEnterHex(fields_[4], fields_[5])) return 0;
        // The move empties the smart pointer, so the steps after it need this plain one.
        XUnit* placed = unit.get();
        game.GetUnitStore().Add(std::move(unit));
        created_ = true;
        placed->MoveTo(fields_[4], fields_[5]);
        PoolOf(country, Phase()) -= desc.value;
        placed->facing = game.GetInitialFacing(*placed);
        if (show && view) view->RefreshUnitView(*placed);
        OnHexEntered(Hex(), placed, show);
    }
    LogDebug("SETUP %s (%d) at (%d, %d) %s",
             WStringToString(game.GetUnit(UnitId())->GetDisplayName()).c_str(), UnitId(), fields_[4],
             fields_[5], country.GetAsciiName().c_str());
    return 1;
}

int XSetupCmd::ToScript(XStream& out) const {
    const UNIT* desc = GetUnitDesc(UnitType());
    // An unknown type gives an empty name instead of a null access.
    const char* name = desc ? desc->scn_name.c_str() : "";
    if (fields_[6] != -1)
        return WriteScriptLine(out, "SetupUnit(%d, %s, %d, %d, %d)\r\n", UnitId(), name, fields_[4],
                               fields_[5], fields_[6]);
    return WriteScriptLine(out, "SetupUnit(%d, %s, %d, %d)\r\n", UnitId(), name, fields_[4], fields_[5]);
}
