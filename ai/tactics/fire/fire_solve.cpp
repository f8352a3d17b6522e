// The fire allocation's solve: forced shots, kill groups, the country stage and harassing fire.
#include <algorithm>
#include <cmath>

#include "ai/tactics/fire/tactic_fire.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/sides.h"
#include "model/units/unit.h"

// One entry per shooter in the order of shooters_, -1 for none; the form best_, Search and Adopt
// share.
std::vector<int32_t> ai2TacticFire::CurrentTargets() const {
    std::vector<int32_t> out(shooters_.size());
    for (size_t i = 0; i < shooters_.size(); ++i) out[i] = shooters_[i].target;
    return out;
}

// Goes through TakeBack and Aim so that hpLeft follows the shots. Shooters whose target does not
// change are left alone.
void ai2TacticFire::Adopt(const std::vector<int32_t>& assignment) {
    for (size_t i = 0; i < shooters_.size() && i < assignment.size(); ++i) {
        if (shooters_[i].target == assignment[i]) continue;
        TakeBack(static_cast<int32_t>(i));
        if (assignment[i] >= 0) Aim(static_cast<int32_t>(i), assignment[i]);
    }
}

// Needs the tables and the reach filled first. Shooters without a choice are fixed, then countries
// are cleared (not in defence mode), then each group of linked targets is searched by itself, and
// what is left over harasses. Each stage builds on the shots the one before adopted.
void ai2TacticFire::Solve() {
    nodes_ = 0;
    mustDestroyAll_ = 0;
    heap_.assign(1, HeapEntry{});
    stamp_ = -1;
    // The stamp counter starts again, so a stamp left from an earlier solve could otherwise pass
    // for a current one.
    for (LevelSlot& slot : levels_) slot.stamp = -1;
    EnsureLevels(lowestLevel_);

    ForceSingleTargets();
    MarkKillable();
    ResetSearch();
    if (!defenceMode_) CountryStage();

    // In defence mode a group is destroyed as a whole or its search changes nothing.
    mustDestroyAll_ = defenceMode_;
    // A search that finds nothing better leaves best_ alone, so it has to start as the current
    // assignment for Adopt to be harmless.
    best_ = CurrentTargets();
    GroupTargets();
    for (;;) {
        // Groups in the order of their lowest-indexed target.
        int32_t group = -1;
        for (const ai2FireTarget& t : targets_) {
            if (t.group >= 0) {
                group = t.group;
                break;
            }
        }
        if (group < 0) break;
        bestValue_ = 0.0;
        pathValue_ = 0.0;
        // Each group gets the whole node limit for itself.
        nodes_ = 0;
        BuildKillList(group);
        Search(0);
        Adopt(best_);
        for (ai2FireTarget& t : targets_) {
            // Taking the finished group out of the running is what ends the loop.
            if (t.group == group) t.group = -1;
        }
    }
    for (ai2FireShooter& s : shooters_) {
        if (s.target >= 0) s.committed = 1;
    }
    if (defenceMode_) return;
    for (size_t i = 0; i < shooters_.size(); ++i) {
        ai2FireShooter& s = shooters_[i];
        // A shot that helped no kill is freed, the forced ones included, so Harass can choose its
        // target again. Shots on destroyed targets stay committed.
        if (s.target >= 0 && targets_[static_cast<size_t>(s.target)].hpLeft > 0) {
            TakeBack(static_cast<int32_t>(i));
            s.committed = 0;
        }
    }
    Harass();
}

// A shooter with exactly one living target in reach is aimed there and committed. The passes
// repeat because a kill can take away another's choice: if A reaches only X and destroys it, B,
// which reaches X and Y, is left with Y.
void ai2TacticFire::ForceSingleTargets() {
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < shooters_.size(); ++i) {
            ai2FireShooter& s = shooters_[i];
            if (s.committed || s.target >= 0) continue;
            int32_t only = -1, living = 0;
            for (int32_t t : reachLists_[i]) {
                if (targets_[static_cast<size_t>(t)].hpLeft > 0) {
                    only = t;
                    ++living;
                }
            }
            if (living != 1) continue;
            Aim(static_cast<int32_t>(i), only);
            s.committed = 1;
            changed = true;
        }
    }
}

// Marks allowed targets that the uncommitted shooters in reach could destroy together. Each target
// is tested as if it had those shooters to itself, so two killable targets need not both be
// destroyable.
void ai2TacticFire::MarkKillable() {
    for (size_t ti = 0; ti < targets_.size(); ++ti) {
        ai2FireTarget& t = targets_[ti];
        if (!allowed_[ti] || t.hpLeft <= 0) continue;
        int32_t sum = 0;
        for (size_t si = 0; si < shooters_.size(); ++si) {
            const ai2FireShooter& s = shooters_[si];
            if (!Reaches(static_cast<int32_t>(si), static_cast<int32_t>(ti)) || s.committed) continue;
            if (s.target >= 0) {
                const ai2FireTarget& on = targets_[static_cast<size_t>(s.target)];
                // A shot that holds up an existing kill is not available: at -1 hit points, taking
                // a shot of 3 away would leave 2.
                if (on.hpLeft <= 0 && on.hpLeft + s.damage > 0) continue;
            }
            sum += s.damage;
            if (sum >= t.hpLeft) {
                t.killable = 1;
                break;
            }
        }
    }
}

void ai2TacticFire::ResetSearch() {
    for (ai2FireTarget& t : targets_) t.onPath = 0;
    pathValue_ = 0.0;
    bestValue_ = 0.0;
    best_.assign(shooters_.size(), -1);
}

// Picks countries whose living targets are all killable, drops those without a good enough plan or
// with the capital in the opponent's hands, and then tries to destroy everything in each, heaviest
// weight first.
void ai2TacticFire::CountryStage() {
    struct Taken {
        int32_t country;
        double weight;
    };
    std::vector<Taken> list;
    const XHexGrid& grid = game_.GetGrid();
    const int32_t own = game_.GetLocalSide();
    std::vector<int32_t> qualifying;
    for (size_t i = 0; i < targets_.size(); ++i) {
        const int32_t c = targets_[i].country;
        if (c <= 0) continue;
        bool clear = true;
        for (size_t j = i; j < targets_.size(); ++j) {
            ai2FireTarget& t = targets_[j];
            if (t.country != c) continue;
            if (t.hpLeft > 0 && !t.killable) clear = false;
            // Setting country to -1 marks it as seen, so each country is tested once. The loop
            // below reads the ids back from the grid.
            t.country = -1;
        }
        if (clear) qualifying.push_back(c);
    }
    for (ai2FireTarget& t : targets_) {
        if (grid.IsValidHex(t.col, t.row)) t.country = grid.GetCountryId(t.col, t.row);
    }
    for (int32_t c : qualifying) {
        XCountry* country = game_.GetCountry(c);
        if (country == nullptr) continue;
        const ai2CountryPlanWorth* plan = nullptr;
        for (const ai2CountryPlanWorth& p : countryPlans_) {
            if (p.country == country) {
                plan = &p;
                break;
            }
        }
        if (plan == nullptr || plan->value < 6.0) continue;
        // With controlTest_ the owner of the capital decides; without it, whether an opposing unit
        // stands on the capital's hex.
        if (controlTest_) {
            if (country->capitalOwnerSide == OppositeSide(own)) continue;
        } else if (grid.IsValidPos(country->capital)) {
            const XHexUnit* at = grid.GetUnitAtPos(country->capital);
            if (at != nullptr && at->HexUnitSide() == OppositeSide(own)) continue;
        }
        const double weight = plan->value + plan->valueBonus;
        // Inserts before the first lighter entry, which keeps the list heaviest first and equal
        // weights in the order found.
        auto where =
            std::find_if(list.begin(), list.end(), [&](const Taken& e) { return e.weight < weight; });
        list.insert(where, Taken{c, weight});
    }

    mustDestroyAll_ = 1;
    for (const Taken& taken : list) {
        killList_.clear();
        for (size_t i = 0; i < targets_.size(); ++i) {
            const ai2FireTarget& t = targets_[i];
            if (t.country == taken.country && t.hpLeft > 0) {
                // The two worths carry no weight here: with mustDestroyAll_ Search compares no
                // totals, and the list stays in target order.
                killList_.push_back({static_cast<int32_t>(i), 0.5, 0.5 * t.hpLeft});
            }
        }
        best_ = CurrentTargets();
        for (size_t si = 0; si < shooters_.size(); ++si) {
            shooters_[si].eligible = 0;
            for (const ai2FireKillEntry& k : killList_) {
                if (Reaches(static_cast<int32_t>(si), k.target)) {
                    shooters_[si].eligible = 1;
                    break;
                }
            }
        }
        // nodes_ is not reset between countries, so they share one node limit.
        Search(0);
        Adopt(best_);
    }
}

// Puts killable living targets into one group when a shooter reaches both, directly or through
// others. If A reaches 0 and 1, and B reaches 1 and 2, then 1 takes group 0 and after it 2 does
// too. No shooter reaches killable targets of two groups, so they can be solved one after another.
void ai2TacticFire::GroupTargets() {
    for (size_t i = 0; i < targets_.size(); ++i) {
        ai2FireTarget& t = targets_[i];
        t.group = (t.killable && t.hpLeft > 0) ? static_cast<int32_t>(i) : -1;
    }
    for (ai2FireShooter& s : shooters_) s.eligible = 0;
    for (size_t j = 0; j < targets_.size(); ++j) {
        if (targets_[j].group < 0) continue;
        for (size_t si = 0; si < shooters_.size(); ++si) {
            if (!Reaches(static_cast<int32_t>(si), static_cast<int32_t>(j))) continue;
            for (int32_t x : reachLists_[si]) {
                const int32_t g = targets_[static_cast<size_t>(x)].group;
                const int32_t mine = targets_[j].group;
                if (g < 0 || g == mine) continue;
                for (ai2FireTarget& t : targets_) {
                    if (t.group == g) t.group = mine;
                }
            }
        }
    }
}

// Lists the group's targets by worth per hit point left, highest first, so the search meets good
// kills before its node limit: 12 for 4 hit points (3.0) goes before 20 for 10 (2.0). Shooters
// that reach none of them are not eligible.
void ai2TacticFire::BuildKillList(int32_t group) {
    for (ai2FireShooter& s : shooters_) s.eligible = 0;
    killList_.clear();
    for (size_t i = 0; i < targets_.size(); ++i) {
        const ai2FireTarget& t = targets_[i];
        if (t.group != group || t.hpLeft <= 0 || !t.killable) continue;
        const ai2FireKillEntry entry{static_cast<int32_t>(i), (t.killBonus + t.value) / t.hpLeft,
                                     t.killBonus + t.value};
        auto where = std::find_if(killList_.begin(), killList_.end(),
                                  [&](const ai2FireKillEntry& e) { return e.key < entry.key; });
        killList_.insert(where, entry);
        for (size_t si = 0; si < shooters_.size(); ++si) {
            if (Reaches(static_cast<int32_t>(si), static_cast<int32_t>(i))) shooters_[si].eligible = 1;
        }
    }
}

// Aims each free shooter at its best living target, one after another. Aim lowers hpLeft at once,
// so later shooters see the damage and skip targets already destroyed.
void ai2TacticFire::Harass() {
    for (size_t i = 0; i < shooters_.size(); ++i) {
        ai2FireShooter& s = shooters_[i];
        if (s.target >= 0 || s.committed) continue;
        int32_t pick = -1;
        double best = 0.0;
        for (int32_t ti : reachLists_[i]) {
            const ai2FireTarget& t = targets_[static_cast<size_t>(ti)];
            if (t.hpLeft <= 0) continue;
            // This is the share of hit points left, so damaged targets score higher: a full one
            // gets its value times 1, one at a quarter its value times 1.75 to the power 0.8,
            // about 1.57.
            const double worn = static_cast<double>(t.hpLeft) / static_cast<double>(std::max(t.maxHp, 1));
            // Extra hit points above the type's could make the base negative.
            const double score = t.value * std::pow(std::max(2.0 - worn, 0.0), 0.8);
            if (pick < 0 || score > best) {
                pick = ti;
                best = score;
            }
        }
        if (pick < 0) continue;
        Aim(static_cast<int32_t>(i), pick);
        s.committed = 1;
    }
}
