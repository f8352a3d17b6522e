// The simpler fire allocation: destroy the most valuable target the free fire can destroy, again
// and again, then harass; and the kill search of one group without adopting its answer.
#include "ai/tactics/fire/tactic_fire.h"

// Leaves its answer in best_ and bestValue_ alone, since Search puts the shooters' targets and the
// hit points back before it returns. nodes_, pathValue_ and bestValue_ are used as they stand, so
// what they hold from before counts in this search.
void ai2TacticFire::SearchGroup(int32_t group) {
    BuildKillList(group);
    Search(0);
}

// Adds up the damage of shooters that have no target, are not committed and reach this one, and
// stops as soon as the sum covers hpLeft. It aims nothing; AssignFree uses the same filter, so a
// yes here means AssignFree can finish the kill.
bool ai2TacticFire::CanDestroyWithFree(int32_t target) const {
    const ai2FireTarget& t = targets_[static_cast<size_t>(target)];
    if (t.hpLeft <= 0) return false;  // overkill leaves it below 0: nothing more to destroy
    int32_t sum = 0;
    for (size_t i = 0; i < shooters_.size(); ++i) {
        const ai2FireShooter& s = shooters_[i];
        if (s.target >= 0 || s.committed || !Reaches(static_cast<int32_t>(i), target)) continue;
        sum += s.damage;
        if (sum >= t.hpLeft) return true;
    }
    return false;
}

void ai2TacticFire::AssignFree(int32_t target) {
    ai2FireTarget& t = targets_[static_cast<size_t>(target)];
    if (t.hpLeft <= 0) return;
    std::vector<int32_t> aimed;
    for (size_t i = 0; i < shooters_.size() && t.hpLeft > 0; ++i) {
        const ai2FireShooter& s = shooters_[i];
        if (s.target >= 0 || s.committed || !Reaches(static_cast<int32_t>(i), target)) continue;
        Aim(static_cast<int32_t>(i), target);
        aimed.push_back(static_cast<int32_t>(i));
    }
    if (t.hpLeft == 0 || aimed.empty()) return;
    // Overkill: earlier shots the kill does not need are taken back, latest first.
    for (size_t n = aimed.size() - 1; n-- > 0;) {
        const int32_t i = aimed[n];
        // With hpLeft 5 and shots of 2, 1 and 4 the target falls to -2. The 4 was needed and is
        // not looked at; the 1 goes back (-1), the 2 stays because without it 1 hit point would be
        // left.
        if (t.hpLeft + shooters_[static_cast<size_t>(i)].damage <= 0) TakeBack(i);
        if (t.hpLeft == 0) break;
    }
}

// Looks for the first shooter on the destroyed target whose damage elsewhere is worth more than
// this whole target. If there is one, the kill is given up: the uncommitted shots on it are freed
// and that shooter alone is aimed again.
void ai2TacticFire::MoveCheapShots(int32_t target) {
    const ai2FireTarget& k = targets_[static_cast<size_t>(target)];
    const auto partial = [&](int32_t b, int32_t damage) {
        const ai2FireTarget& t = targets_[static_cast<size_t>(b)];
        // Worth of the hit points really removed: value 6, maxHp 10, hpLeft 3 and damage 4 give 6
        // * 3 / 10 = 1.8.
        return t.value * std::min(t.hpLeft, damage) / std::max(t.maxHp, 1);
    };
    for (size_t i = 0; i < shooters_.size(); ++i) {
        const ai2FireShooter& s = shooters_[i];
        if (s.target != target) continue;
        const std::vector<int32_t>& list = reachLists_[i];
        size_t at = 0;
        for (; at < list.size(); ++at) {
            const int32_t b = list[at];
            if (b != target && targets_[static_cast<size_t>(b)].hpLeft > 0 && partial(b, s.damage) > k.value)
                break;
        }
        if (at == list.size()) continue;
        for (size_t j = 0; j < shooters_.size(); ++j) {
            if (shooters_[j].target == target && !shooters_[j].committed) TakeBack(static_cast<int32_t>(j));
        }
        // The first better target only proved the move worthwhile; the rest of the list may hold a
        // better one still.
        int32_t pick = list[at];
        double best = partial(pick, s.damage);
        for (size_t n = at + 1; n < list.size(); ++n) {
            const int32_t b = list[n];
            if (b == target || targets_[static_cast<size_t>(b)].hpLeft <= 0) continue;
            const double worth = partial(b, s.damage);
            if (worth > best) {
                best = worth;
                pick = b;
            }
        }
        Aim(static_cast<int32_t>(i), pick);
        return;
    }
}

void ai2TacticFire::AllocateGreedy() {
    for (;;) {
        int32_t chosen = -1;
        for (size_t i = 0; i < targets_.size(); ++i) {
            if (!CanDestroyWithFree(static_cast<int32_t>(i))) continue;
            // The strict comparison keeps the lower index among targets of equal value.
            if (chosen < 0 || targets_[i].value > targets_[static_cast<size_t>(chosen)].value) {
                chosen = static_cast<int32_t>(i);
            }
        }
        if (chosen < 0) break;
        AssignFree(chosen);
        MoveCheapShots(chosen);
    }
    for (ai2FireShooter& s : shooters_) {
        if (s.target >= 0) s.committed = 1;
    }
    Harass();
}
