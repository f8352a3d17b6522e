/*
 * A bomb command finds its bomber by one of two routes, depending on the version of its body, and
 * then deals the plane's first weapon damage to the target. CanBeMade and Apply share the lookup,
 * so the plane that is checked is the plane that drops the bomb.
 */
#include "model/commands/units/bomb_cmd.h"

#include "core/base/log.h"
#include "core/base/string_helpers.h"
#include "model/commands/script_line.h"
#include "model/game_data.h"
#include "model/game_view.h"
#include "model/unit.h"
#include "model/view_event.h"

int32_t XBombCmd::GetBaseId() {
    if (version_ < kBombVersion) return fields_[0];
    const XGameData* game = GetOwner();
    const XUnit* bomber = game ? game->GetUnit(fields_[3]) : nullptr;
    // When the bomber is not found, the base stored last is returned.
    if (bomber) fields_[0] = bomber->baseId;
    return fields_[0];
}

int32_t XBombCmd::FindBomber() const {
    const XGameData* game = GetOwner();
    if (!game) return 0;
    return version_ < kBombVersion ? game->FindCargoBySlot(fields_[0], fields_[1]) : fields_[3];
}

int XBombCmd::CanBeMade() const {
    const XGameData* game = GetOwner();
    if (!game) return 0;
    return game->CanBomb(FindBomber(), fields_[2], false) ? 1 : 0;
}

int XBombCmd::Apply(bool show) {
    XGameData* game = GetOwner();
    if (!CanBeMade()) {
        LogErrorOnScreen("Bomb command cannot be executed.");
        if (game) {
            // A refused older body has no resolved bomber yet, so its base is logged instead.
            game->LogUnit(version_ < kBombVersion ? fields_[0] : fields_[3]);
            game->LogUnit(fields_[2]);
        }
        return 0;
    }
    // Stores the id found by base and strip, so that GetActiveUnit and ToScript name the plane
    // afterwards.
    if (version_ < kBombVersion) fields_[3] = FindBomber();
    XUnit& bomber = *game->GetUnit(fields_[3]);
    XUnit& target = *game->GetUnit(fields_[2]);
    ApplyDamage(target, bomber.damage, show);
    XGameView* view = GetGameView();
    if (show && view) {
        // A bomb always shows as a hit of strength 1, whatever it took off.
        const float full = target.type.HP != 0 ? static_cast<float>(target.type.HP) : 1.0f;
        // The last argument is the share of full hit points: 0.1 for a type with 10 HP.
        XViewEvent e(kViewEventFire, bomber.id, target.id, fields_[1], 0, 0, 0, 0, 1.0f / full);
        e.values[0] = 1;
        view->ShowEvent(e);
    }
    LogDebug("BOMB: %s (%d) -> %s (%d) (%d rest)", WStringToString(bomber.GetDisplayName()).c_str(),
             bomber.id, WStringToString(target.GetDisplayName()).c_str(), target.id, target.hitPoints);
    return 1;
}

int XBombCmd::ToScript(XStream& out) const {
    return WriteScriptLine(out, "--[[BOMB]]--\nFire(%d, %d)\r\n", fields_[3], fields_[2]);
}
