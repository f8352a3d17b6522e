// What the rules, the in-game screen and the computer player ask the history about the current
// phase and turn: unit commands, fires, set-ups, disclosures, power changes.
#include <algorithm>

#include "model/commands/command_types.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/scripted/power_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/history/history.h"
#include "model/unit_desc.h"

namespace {

// Both set-up kinds count as one here. SetupCountry, SetupHex and SetupUnitType rely on this test.
bool IsSetup(const XBasicCmd& c) {
    return c.GetTypeId() == cmdtype::kSetup || c.GetTypeId() == cmdtype::kDumbSetup;
}

// Precondition: IsSetup(c) holds. Whatever is not kSetup is cast to XDumbSetupCmd without a check,
// so a command of another type would be undefined behaviour. The same goes for the two helpers
// below.
int32_t SetupCountry(const XBasicCmd& c) {
    return c.GetTypeId() == cmdtype::kSetup ? static_cast<const XSetupCmd&>(c).CountryId()
                                            : static_cast<const XDumbSetupCmd&>(c).CountryId();
}

XPOS SetupHex(const XBasicCmd& c) {
    return c.GetTypeId() == cmdtype::kSetup ? static_cast<const XSetupCmd&>(c).Hex()
                                            : static_cast<const XDumbSetupCmd&>(c).Hex();
}

int32_t SetupUnitType(const XBasicCmd& c) {
    return c.GetTypeId() == cmdtype::kSetup ? static_cast<const XSetupCmd&>(c).UnitType()
                                            : static_cast<const XDumbSetupCmd&>(c).UnitType();
}

const XEndPhaseCmd* AsEndPhase(const XBasicCmd& c) {
    return c.GetTypeId() == cmdtype::kEndPhase ? &static_cast<const XEndPhaseCmd&>(c) : nullptr;
}

}  // namespace

// Example: the applied part ends with a change into phase 3, a fire, then a change into phase 4.
// Without skipEmpty the result is 4; with it the change into 4 has nothing ordinary after it and
// is passed over, the fire sets ordinarySeen, and the result is 3.
int32_t XHistory::GetRecordedPhase(bool skipEmpty) const {
    bool ordinarySeen = false;
    for (auto it = List::const_iterator(position_); it != commands_.cbegin();) {
        // Stepping back before reading keeps the command at the position, which is still pending,
        // out of the search, and the end iterator is never dereferenced.
        --it;
        const XBasicCmd& c = **it;
        if (c.GetTypeId() == cmdtype::kEndTurn) return 0;
        if (const XEndPhaseCmd* end = AsEndPhase(c)) {
            if (!skipEmpty || ordinarySeen) return end->PhaseEntered();
            continue;
        }
        ordinarySeen = true;
    }
    return 0;
}

int32_t XHistory::GetLastPlayedPhase() const {
    bool ordinarySeen = false;
    for (auto it = commands_.cend(); it != commands_.cbegin();) {
        --it;
        const XBasicCmd& c = **it;
        if (c.GetTypeId() == cmdtype::kEndTurn) return 0;
        if (const XEndPhaseCmd* end = AsEndPhase(c)) {
            // Entering phase 6 is passed over even when ordinary commands follow it. It leaves
            // ordinarySeen as it was, so an earlier phase change still needs an ordinary command
            // after it.
            if (end->PhaseEntered() != 6 && ordinarySeen) return end->PhaseEntered();
            continue;
        }
        ordinarySeen = true;
    }
    return 0;
}

// Returns an iterator into the list, with commands_.end() for none. That value cannot be mistaken
// for a hit, because only commands before the position are returned. GetUnitCommand and HasCommand
// are built on it and share its limits.
XHistory::Iter XHistory::FindUnitCommand(int32_t unit) {
    for (Iter it = position_; it != commands_.begin();) {
        --it;
        // Tested before the unit, so the phase change itself is never returned, whatever its
        // active unit is.
        if ((*it)->GetTypeId() == cmdtype::kEndPhase) break;
        if ((*it)->GetActiveUnit() == unit) return it;
    }
    return commands_.end();
}

XBasicCmd* XHistory::GetUnitCommand(int32_t unit) {
    const Iter it = FindUnitCommand(unit);
    return it == commands_.end() ? nullptr : it->get();
}

bool XHistory::HasCommand(int32_t unit) {
    return FindUnitCommand(unit) != commands_.end();
}

XBasicCmd* XHistory::FindFireCommand(int32_t unit, int32_t weapon) const {
    for (auto it = commands_.cbegin(); it != List::const_iterator(position_); ++it) {
        const XBasicCmd& c = **it;
        if (c.GetActiveUnit() != unit) continue;
        // The two searches do not overlap: -1 matches only XFireCmd, and a weapon number matches
        // only XFire2Cmd. An XFireCmd is therefore not found by asking for its weapon number.
        if (weapon == -1 && c.GetTypeId() == cmdtype::kFire) return it->get();
        if (weapon != -1 && c.GetTypeId() == cmdtype::kFire2 &&
            static_cast<const XFire2Cmd&>(c).Weapon() == weapon)
            return it->get();
    }
    return nullptr;
}

int32_t XHistory::FindFireTarget(int32_t unit) const {
    const XBasicCmd* c = FindFireCommand(unit, -1);
    return c ? c->GetPassiveUnit() : 0;
}

int32_t XHistory::CollectFires(int32_t unit, std::vector<XFireRecord>& list) const {
    list.clear();
    for (auto it = List::const_iterator(position_); it != commands_.cbegin();) {
        --it;
        const XBasicCmd& c = **it;
        const int32_t type = c.GetTypeId();
        if (type == cmdtype::kEndPhase) break;
        // Filtered before the type is looked at; unit 0 switches the filter off.
        if (unit != 0 && c.GetActiveUnit() != unit) continue;
        int32_t weapon = 0;
        if (type == cmdtype::kFire) {
            weapon = static_cast<const XFireCmd&>(c).Weapon();
        } else if (type == cmdtype::kDumbFire) {
            weapon = static_cast<const XDumbFireCmd&>(c).Weapon();
        } else if (type == cmdtype::kFire2) {
            weapon = static_cast<const XFire2Cmd&>(c).Weapon();
        } else if (type != cmdtype::kBomb) {
            // Bombs do not come here: they pass the chain with weapon still 0 and are recorded as
            // shots. Every other type that is not a fire is skipped.
            continue;
        }
        // A weapon of -1 is stored as 0, so unit 7 firing at unit 9 with weapon -1 gives {7, 9,
        // 0}.
        list.push_back({c.GetActiveUnit(), c.GetPassiveUnit(), weapon == -1 ? 0 : weapon});
    }
    return static_cast<int32_t>(list.size());
}

// The pointers stay owned by the history, so they dangle once their commands are erased from it.
void XHistory::CollectUnitInvolvement(int32_t unit, std::vector<XBasicCmd*>& list) const {
    list.clear();
    for (auto it = List::const_iterator(position_); it != commands_.cbegin();) {
        --it;
        XBasicCmd& c = **it;
        if (c.GetTypeId() == cmdtype::kEndPhase) break;
        if (c.GetActiveUnit() == unit || c.GetPassiveUnit() == unit) list.push_back(&c);
    }
}

// Searches from the end of the whole list, not from the position, and does not stop at a phase
// change; a pending power command counts too. A value of 0 gives 1.
int32_t XHistory::FindPowerChange(int32_t unit) const {
    for (auto it = commands_.cend(); it != commands_.cbegin();) {
        --it;
        if ((*it)->GetTypeId() != cmdtype::kPower) continue;
        const auto& power = static_cast<const XPowerCmd&>(**it);
        if (power.UnitId() == unit) return power.Value() < 0 ? -1 : 1;
    }
    return 0;
}

// Starts at the end of the list, so pending commands are included and a pending phase change ends
// the search as well.
bool XHistory::IsDisclosedThisPhase(int32_t country) const {
    for (auto it = commands_.cend(); it != commands_.cbegin();) {
        --it;
        const int32_t type = (*it)->GetTypeId();
        if (type == cmdtype::kEndPhase) break;
        if (type == cmdtype::kDiscloseCountry &&
            static_cast<const XDiscloseCountryCmd&>(**it).CountryId() == country)
            return true;
    }
    return false;
}

bool XHistory::IsDeployed(int32_t unit) const {
    // Id 0 stands for a set-up that never made its unit.
    if (unit == 0) return false;
    for (auto it = commands_.cbegin(); it != List::const_iterator(position_); ++it) {
        if (IsSetup(**it) && (*it)->GetActiveUnit() == unit) return true;
    }
    return false;
}

// Runs forward over the whole list, pending commands included, so the earliest set-up wins if the
// same id appears twice.
XPOS XHistory::FindSetupHex(int32_t unit) const {
    for (const XBasicCmdPtr& c : commands_) {
        if (IsSetup(*c) && c->GetActiveUnit() == unit) return SetupHex(*c);
    }
    return {-1, -1};
}

// The sum is returned only when the walk back meets a phase change.
int32_t XHistory::GetSetupSpendingThisPhase(int32_t country) const {
    int64_t sum = 0;
    for (auto it = List::const_iterator(position_); it != commands_.cbegin();) {
        --it;
        const XBasicCmd& c = **it;
        if (c.GetTypeId() == cmdtype::kEndPhase) {
            // The sum is kept in 64 bits and clamped here, so a very large total stops at the
            // int32 limit instead of wrapping round.
            return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
        }
        // Scripted set-ups cost nothing: only XSetupCmd adds its price.
        if (c.GetTypeId() != cmdtype::kSetup) continue;
        const auto& setup = static_cast<const XSetupCmd&>(c);
        // The type is checked before GetUnitDesc, whose result is dereferenced on the next line.
        if (setup.CountryId() != country || !IsValidUnitType(setup.UnitType())) continue;
        sum += GetUnitDesc(setup.UnitType())->value;
    }
    return 0;
}

// The scenario's own units come from scripted set-ups: without them every unit the game began
// with would count as a loss below zero.
void XHistory::CountSetupsByType(int32_t* counts) const {
    for (auto it = commands_.cbegin(); it != List::const_iterator(position_); ++it) {
        if (!IsSetup(**it)) continue;
        const int32_t type = SetupUnitType(**it);
        // Types outside 0 to 99 are dropped, since they would write past the 100 entries. The
        // counts are added to and not zeroed, so the caller sets their starting values.
        if (type >= 0 && type < 100) ++counts[type];
    }
}

// Appends in history order without clearing the list or removing repeats.
void XHistory::CollectSetupUnitIds(std::vector<int32_t>& list) const {
    for (auto it = commands_.cbegin(); it != List::const_iterator(position_); ++it) {
        if (IsSetup(**it) && (*it)->GetActiveUnit() != 0) list.push_back((*it)->GetActiveUnit());
    }
}

void XHistory::CollectSetupsSincePhase(std::vector<int32_t>& list) const {
    for (auto it = List::const_iterator(position_); it != commands_.cbegin();) {
        --it;
        // The very first command is never taken.
        if (it == commands_.cbegin()) break;
        const XBasicCmd& c = **it;
        if (c.GetTypeId() == cmdtype::kEndPhase) break;
        // Country 0 is left out of the result.
        if (IsSetup(c) && SetupCountry(c) != 0) list.push_back(SetupCountry(c));
    }
    // std::unique removes only neighbouring repeats, so the sort must come first: 5, 3, 5 becomes
    // 3, 5, 5 and then 3, 5. The list is not cleared on entry, so what the caller left in it is
    // sorted and merged too.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}
