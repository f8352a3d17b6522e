#include "model/commands/units/fire_cmd.h"

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "model/commands/script_line.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/links/game_view.h"
#include "model/links/view_event.h"
#include "model/units/unit.h"

namespace {

std::string FiringNameOf(const XUnit& unit) {
    return WStringToString(unit.GetDisplayName());
}

// The shot may be made when both units exist, the attacker has not fired this weapon (any
// weapon: -1) in the turn or the game is in god mode, and the rules allow it.
int CanShoot(const XGameData* game, int32_t attacker, int32_t target, int32_t weapon) {
    if (!game) return 0;
    const XUnit* a = game->GetUnit(attacker);
    const XUnit* t = game->GetUnit(target);
    if (!a || !t) return 0;
    if (game->GetMainHistory().FindFire(attacker, weapon) != 0 && !game->GetGodMode()) return 0;
    return game->CanFire(*a, *t) ? 1 : 0;
}

void ShowShot(bool show, int32_t weapon, const XUnit& attacker, const XUnit& target, int32_t damage) {
    XGameView* view = GetGameView();
    if (!show || !view) return;
    const float full = target.type.HP != 0 ? static_cast<float>(target.type.HP) : 1.0f;
    XViewEvent e(weapon == 0 ? 149 : 150, attacker.id, target.id, 0, 0, 0, 0, 0,
                 static_cast<float>(damage) / full);
    e.values[0] = damage;
    view->ShowEvent(e);
}

// A shot of the checked fire commands, once made: both units and the damage dealt. Null units
// when it was refused.
struct Shot {
    XUnit* attacker = nullptr;
    XUnit* target = nullptr;
    int32_t damage = 0;
};

// The shot both checked fire commands make. When the command cannot be made, its refusal is
// logged with both units and nothing changes. Otherwise the damage of the first weapon (of the
// second with secondWeapon) is dealt, the attacker turns to its target, the weapon field is
// chosen now with chooseWeapon (it only picks the animation) and the shot is shown.
Shot MakeCheckedShot(XBasicCmd& cmd, bool show, const char* refusal, int32_t& weapon, bool secondWeapon,
                     bool chooseWeapon) {
    XGameData* game = cmd.GetOwner();
    const int32_t attackerId = cmd.GetActiveUnit();
    const int32_t targetId = cmd.GetPassiveUnit();
    if (!cmd.CanBeMade()) {
        LogErrorOnScreen("%s", refusal);
        if (game) {
            game->LogUnit(attackerId);
            game->LogUnit(targetId);
        }
        return Shot{};
    }
    XUnit& a = *game->GetUnit(attackerId);
    XUnit& t = *game->GetUnit(targetId);
    const int32_t damage = secondWeapon ? a.damage2 : a.damage;
    cmd.ApplyDamage(t, damage, show);
    a.facing = t.pos;
    if (chooseWeapon) weapon = game->SelectWeapon(a.id, t.id);
    ShowShot(show, weapon, a, t, damage);
    return Shot{&a, &t, damage};
}

// The type name of a unit for a script line; empty for a unit that is gone.
const char* TypeNameOf(const XUnit* unit) {
    return unit ? unit->type.scn_name.c_str() : "";
}

// "Fire(attacker, target)-- (attacker type) -damage->(target type) (hit points rest)".
int WeaponShotLine(XStream& out, const XGameData* game, const std::array<int32_t, 3>& f) {
    const XUnit* a = game ? game->GetUnit(f[0]) : nullptr;
    const XUnit* t = game ? game->GetUnit(f[1]) : nullptr;
    const int32_t damage = a ? (f[2] < 1 ? a->damage : a->damage2) : 0;
    return WriteScriptLine(out, "Fire(%d, %d)-- (%s) -%d->(%s) (%d rest)\r\n", f[0], f[1], TypeNameOf(a),
                           damage, TypeNameOf(t), t ? t->hitPoints : 0);
}

}  // namespace

int XFireCmd::CanBeMade() const {
    return CanShoot(GetOwner(), fields_[0], fields_[1], -1);
}

int XFireCmd::Apply(bool show) {
    const Shot shot =
        MakeCheckedShot(*this, show, "Fire command cannot be executed.", fields_[2], false, true);
    if (!shot.attacker) return 0;
    LogDebug("FIRE: %s (%d) -> %s (%d) (%d rest)", FiringNameOf(*shot.attacker).c_str(), shot.attacker->id,
             FiringNameOf(*shot.target).c_str(), shot.target->id, shot.target->hitPoints);
    return 1;
}

int XFire2Cmd::CanBeMade() const {
    return CanShoot(GetOwner(), fields_[0], fields_[1], fields_[2]);
}

int XFire2Cmd::Apply(bool show) {
    const Shot shot = MakeCheckedShot(*this, show, "Fire2hands command cannot be executed.", fields_[2],
                                      fields_[2] != 0, false);
    if (!shot.attacker) return 0;
    LogDebug("FIRE2HANDS: %s (%d) --[-%d]--> %s (%d, weap %d) (%d rest)", FiringNameOf(*shot.attacker).c_str(),
             shot.attacker->id, shot.damage, FiringNameOf(*shot.target).c_str(), shot.target->id, fields_[2],
             shot.target->hitPoints);
    return 1;
}

int XDumbFireCmd::CanBeMade() const {
    XGameData* game = GetOwner();
    if (!game) return 0;
    const XUnit* a = game->GetUnit(fields_[0]);
    const XUnit* t = game->GetUnit(fields_[1]);
    if (!a) {
        LogErrorOnScreen("DumbFire command failed: (%d)->(%d). Unit %d not found.", fields_[0], fields_[1],
                         fields_[0]);
        return 0;
    }
    if (!t && a->hitPoints > 0) {
        LogErrorOnScreen("DumbFire command failed: (%d)->(%d). Unit %d not found.", fields_[0], fields_[1],
                         fields_[1]);
        return 0;
    }
    if (a->hitPoints <= 0) {
        LogErrorOnScreen("DumbFire command failed: (%d)->(%d). Unit %d is dead.", fields_[0], fields_[1],
                         fields_[0]);
        return 0;
    }
    return 1;
}

int XDumbFireCmd::Apply(bool show) {
    XGameData* game = GetOwner();
    if (!CanBeMade()) return 0;
    XUnit* a = game->GetUnit(fields_[0]);
    XUnit* t = game->GetUnit(fields_[1]);
    if (!a || !t) return 0;
    if (fields_[2] == -1) fields_[2] = game->SelectWeapon(a->id, t->id);
    const int32_t damage = (fields_[2] == 1 && a->damage2 != 0) ? a->damage2 : a->damage;
    ApplyDamage(*t, damage, show);
    ShowShot(show, fields_[2], *a, *t, damage);
    LogDebug("DUMBFIRE: %s (%d) -> %s (%d) (%d rest)", FiringNameOf(*a).c_str(), a->id, FiringNameOf(*t).c_str(), t->id,
             t->hitPoints);
    return 1;
}

int XFireCmd::ToScript(XStream& out) const {
    const XGameData* game = GetOwner();
    const XUnit* a = game ? game->GetUnit(fields_[0]) : nullptr;
    const XUnit* t = game ? game->GetUnit(fields_[1]) : nullptr;
    const int32_t rest = t ? t->hitPoints : 0;
    return WriteScriptLine(out, "Fire(%d, %d)--%s shots on %s (%d rest) %s\r\n", fields_[0], fields_[1],
                           TypeNameOf(a), TypeNameOf(t), rest, rest < 1 ? "DEAD" : "");
}

int XFire2Cmd::ToScript(XStream& out) const {
    return WeaponShotLine(out, GetOwner(), fields_);
}

int XDumbFireCmd::ToScript(XStream& out) const {
    return WeaponShotLine(out, GetOwner(), fields_);
}
