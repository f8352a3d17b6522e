// The fire allocation's kill search: depth first over the kill list, each kill found as the
// cheapest combination of shot chains that brings enough damage onto the target.
#include <algorithm>

#include "ai/tactics/fire/tactic_fire.h"

namespace {

constexpr double kChainNever = 1e10;
// Damage totals not reached yet hold kChainNever. Testing against this lower bound tells them from
// real cost sums without comparing doubles for equality.
constexpr double kChainReachable = 1e9;

}  // namespace

// Decides one kill list entry per depth: first the branch that destroys it, then the branch that
// leaves it out. With mustDestroyAll_ there is no second branch, so one failed kill ends the
// search. Targets and hit points are as before when it returns to its caller; the result is in
// best_.
void ai2TacticFire::Search(size_t position) {
    const std::vector<int32_t> saved = CurrentTargets();
    std::vector<int32_t> savedHp(targets_.size());
    for (size_t i = 0; i < targets_.size(); ++i) savedHp[i] = targets_[i].hpLeft;
    const auto restore = [&]() {
        for (size_t i = 0; i < shooters_.size(); ++i) shooters_[i].target = saved[i];
        for (size_t i = 0; i < targets_.size(); ++i) targets_[i].hpLeft = savedHp[i];
    };

    if (position >= killList_.size()) {
        if (mustDestroyAll_) {
            // Reached only when each entry was destroyed. Otherwise best_ keeps what the caller
            // put there, the current targets, and adopting it changes nothing.
            best_ = CurrentTargets();
            return;
        }
        double total = pathValue_;
        for (size_t i = 0; i < shooters_.size(); ++i) {
            ai2FireShooter& s = shooters_[i];
            if (!s.eligible || s.committed) continue;
            // Shots on destroyed targets belong to the kills and stay. The other eligible,
            // uncommitted shooters are aimed anew at whatever is still alive.
            if (s.target >= 0 && targets_[static_cast<size_t>(s.target)].hpLeft <= 0) continue;
            TakeBack(static_cast<int32_t>(i));
            int32_t pick = -1;
            double best = 0.0;
            for (int32_t ti : reachLists_[i]) {
                const ai2FireTarget& t = targets_[static_cast<size_t>(ti)];
                if (t.hpLeft <= 0) continue;
                const double start = std::max(t.startHp, 1);
                // With value 20, startHp 10 and hpLeft 5, a shot of 3 scores 20 * 3 / 10 = 6. With
                // hpLeft 3 the same shot finishes the target and scores 6 plus killBonus.
                const double score = s.damage < t.hpLeft ? t.value * s.damage / start
                                                         : t.value * t.hpLeft / start + t.killBonus;
                if (pick < 0 || score > best) {
                    pick = ti;
                    best = score;
                }
            }
            if (pick < 0) continue;
            Aim(static_cast<int32_t>(i), pick);
            total += best;
        }
        // A tie keeps the earlier answer, and as the kill branch is tried first, that is the one
        // found with the earlier list entries destroyed.
        if (total > bestValue_) {
            bestValue_ = total;
            best_ = CurrentTargets();
        }
        restore();
        return;
    }

    // Only depths that decide an entry count as nodes, not the ends of the list. Past the limit
    // the search returns before changing anything, and the best answer so far stands.
    if (++nodes_ > nodeLimit_) return;
    const ai2FireKillEntry entry = killList_[position];
    ai2FireTarget& key = targets_[static_cast<size_t>(entry.target)];
    if (key.hpLeft > 0 && KillTarget(entry.target)) {
        pathValue_ += entry.killValue;
        // RateShooters skips targets marked here, so deeper kills do not count a target already
        // being destroyed as another use for a shooter.
        key.onPath = 1;
        Search(position + 1);
        key.onPath = 0;
        pathValue_ -= entry.killValue;
        // The branch without this kill must start from the same targets and hit points as the
        // branch with it.
        restore();
    }
    if (!mustDestroyAll_) Search(position + 1);
    restore();
}

// Sets what each uncommitted shooter would give up by firing at key: its best worth on another
// living target. Value 10, maxHp 10, hpLeft 4 and damage 3 give 3 * 10 / 10 * 1.3 = 3.9. The last
// factor makes strong shots dearer, so weaker ones are spent first where they suffice.
void ai2TacticFire::RateShooters(int32_t key) {
    for (size_t i = 0; i < shooters_.size(); ++i) {
        ai2FireShooter& s = shooters_[i];
        if (s.committed) continue;
        // The floor gives even a shooter with no other use a price, so two such shooters cost 0.02
        // and one that does the job alone costs 0.01.
        double best = 0.01;
        for (int32_t ti : reachLists_[i]) {
            const ai2FireTarget& t = targets_[static_cast<size_t>(ti)];
            if (ti == key || t.onPath || t.hpLeft <= 0) continue;
            const double worth =
                std::min(t.hpLeft, s.damage) * t.value / std::max(t.maxHp, 1) * (1.0 + 0.1 * s.damage);
            best = std::max(best, worth);
        }
        s.opportunity = best;
    }
}

// Works up through damage totals: states_[s] holds the cheapest assignment found that puts s
// damage on key, and each chain from FindChains leads from s to s + k. Targets with more than
// kMaxShotDamage hit points left are refused. Shooters and hit points change only on success, so a
// caller needs no undo after false.
bool ai2TacticFire::KillTarget(int32_t key) {
    const int32_t need = targets_[static_cast<size_t>(key)].hpLeft;
    if (need > kMaxShotDamage || need <= 0) return false;
    RateShooters(key);
    states_.resize(kMaxShotDamage + 2);
    for (SearchState& st : states_) st.cost = kChainNever;
    states_[0].cost = 0.0;
    states_[0].shooterTargets = CurrentTargets();
    states_[0].hpLeft.resize(targets_.size());
    for (size_t i = 0; i < targets_.size(); ++i) states_[0].hpLeft[i] = targets_[i].hpLeft;

    // Chains add at least 1 damage, so totals grow and states_[s] is final by the time it is
    // extended. Totals from need upwards already kill and are not extended.
    for (int32_t s = 0; s < need; ++s) {
        if (states_[static_cast<size_t>(s)].cost > kChainReachable) continue;
        FindChains(key, states_[static_cast<size_t>(s)]);
        for (int32_t k = 1; k <= kMaxShotDamage - s; ++k) {
            const ChainResult& r = results_[k];
            if (r.cost > kChainReachable) continue;
            const double cost = states_[static_cast<size_t>(s)].cost + r.cost;
            SearchState& next = states_[static_cast<size_t>(s + k)];
            if (!(cost < next.cost)) continue;
            // Each total carries its own copy of targets and hit points, since the next chain
            // depends on which shooters are already used. ApplyChain has to run before the next
            // FindChains, which reuses the slots the chain is read from.
            next = states_[static_cast<size_t>(s)];
            next.cost = cost;
            ApplyChain(next, r, key);
        }
    }
    int32_t chosen = -1;
    for (int32_t s = need; s <= kMaxShotDamage; ++s) {
        // Any total from need upwards kills, so the cheapest wins even if it overshoots. On equal
        // cost the smaller total, with less overkill, stays.
        if (chosen < 0 || states_[static_cast<size_t>(s)].cost < states_[static_cast<size_t>(chosen)].cost)
            chosen = s;
    }
    const SearchState& pick = states_[static_cast<size_t>(chosen)];
    if (pick.cost > kChainReachable) return false;
    for (size_t i = 0; i < shooters_.size(); ++i) shooters_[i].target = pick.shooterTargets[i];
    for (size_t i = 0; i < targets_.size(); ++i) targets_[i].hpLeft = pick.hpLeft[i];
    return true;
}

// Works on the state's own copy; shooters_ and targets_ are left alone until KillTarget has picked
// a state.
void ai2TacticFire::MoveShot(SearchState& state, int32_t shooter, int32_t target) const {
    const int32_t damage = shooters_[static_cast<size_t>(shooter)].damage;
    int32_t& on = state.shooterTargets[static_cast<size_t>(shooter)];
    if (on >= 0) state.hpLeft[static_cast<size_t>(on)] += damage;
    state.hpLeft[static_cast<size_t>(target)] -= damage;
    on = target;
}

// Walks the chain backwards from key. If A can leave X for key because free shooter B takes over
// X, result names A, the slot of key points back to X, and the slot of X names B. So A moves
// first, then B, and prevTarget -1 ends the walk.
void ai2TacticFire::ApplyChain(SearchState& state, const ChainResult& result, int32_t key) {
    int32_t shooter = result.shooter;
    int32_t target = key;
    int32_t level = result.level;
    // A chain visits each (level, target) slot once; the bound only guards a damaged table.
    for (size_t guard = 0; guard <= levels_.size(); ++guard) {
        MoveShot(state, shooter, target);
        const LevelSlot& slot = Slot(level, target);
        if (slot.prevTarget < 0) return;
        level = slot.prevLevel;
        target = slot.prevTarget;
        shooter = Slot(level, target).shooter;
        if (shooter < 0) return;
    }
}

// Levels are hit points left after a shot and can be negative, so the rows run from lowestLevel_
// up to kMaxShotDamage, one column per target. lowestLevel_ only ever falls here. Growing wipes
// the slots, because a new lowest level shifts the rows.
void ai2TacticFire::EnsureLevels(int32_t lowest) {
    const size_t columns = std::max<size_t>(targets_.size(), 1);
    const int32_t from = std::min(lowest, lowestLevel_);
    const size_t rows = static_cast<size_t>(kMaxShotDamage - from + 1);
    if (from == lowestLevel_ && levels_.size() >= rows * columns) return;
    lowestLevel_ = from;
    levels_.assign(rows * columns, LevelSlot{});
}

ai2TacticFire::LevelSlot& ai2TacticFire::Slot(int32_t level, int32_t target) {
    const size_t columns = std::max<size_t>(targets_.size(), 1);
    // With lowestLevel_ -10 and 4 targets, level -3 of target 2 is at 7 * 4 + 2 = 30. The level
    // must not lie below lowestLevel_.
    return levels_[static_cast<size_t>(level - lowestLevel_) * columns + static_cast<size_t>(target)];
}

void ai2TacticFire::PushHeap(const HeapEntry& entry) {
    heap_.push_back(entry);
    size_t i = heap_.size() - 1;
    // The heap starts at index 1, with index 0 as filler, so the parent of i is i / 2 and the
    // cheapest entry is at 1.
    while (i > 1 && heap_[i / 2].cost > heap_[i].cost) {
        std::swap(heap_[i / 2], heap_[i]);
        i /= 2;
    }
}

ai2TacticFire::HeapEntry ai2TacticFire::PopHeap() {
    // Needs at least one entry besides the filler; FindChains checks size() > 1 first.
    const HeapEntry top = heap_[1];
    heap_[1] = heap_.back();
    heap_.pop_back();
    const size_t n = heap_.size();
    size_t i = 1;
    for (;;) {
        const size_t l = 2 * i, r = 2 * i + 1;
        if (l >= n) break;
        size_t child = l;
        if (r < n && heap_[l].cost > heap_[r].cost) child = r;
        if (!(heap_[i].cost > heap_[child].cost)) break;
        std::swap(heap_[i], heap_[child]);
        i = child;
    }
    return top;
}

// Fills results_ with the cheapest way found to bring each amount of damage onto key from this
// state. A chain starts with a spare shooter, which hits key itself or lands on a destroyed target
// so that a shooter there can leave. The heap extends the cheapest chains first.
void ai2TacticFire::FindChains(int32_t key, const SearchState& state) {
    // Overkill can push a level below what the table holds: it grows first, so nothing overruns.
    int32_t lowestHp = 0, strongest = 0;
    for (int32_t hp : state.hpLeft) lowestHp = std::min(lowestHp, hp);
    for (const ai2FireShooter& s : shooters_) strongest = std::max(strongest, s.damage);
    if (lowestHp - strongest < lowestLevel_ ||
        levels_.size() <
            static_cast<size_t>(kMaxShotDamage - lowestLevel_ + 1) * std::max<size_t>(targets_.size(), 1)) {
        EnsureLevels(lowestHp - strongest);
        stamp_ = -1;
    }
    // A new stamp makes the slots of earlier calls count as empty without clearing the table each
    // time.
    ++stamp_;
    heap_.assign(1, HeapEntry{});
    for (ChainResult& r : results_) r = ChainResult{};
    const int32_t keyHp = state.hpLeft[static_cast<size_t>(key)];
    const auto hp = [&](int32_t t) { return state.hpLeft[static_cast<size_t>(t)]; };
    const auto on = [&](size_t s) { return state.shooterTargets[s]; };

    for (size_t i = 0; i < shooters_.size(); ++i) {
        const ai2FireShooter& s = shooters_[i];
        if (!s.eligible || s.committed) continue;
        if (on(i) >= 0) {
            const int32_t h = hp(on(i));
            // An aimed shooter is spare only if its target stays destroyed without it: at -3 a
            // shot of 3 may leave, a shot of 4 may not.
            if (!(h < 0 && s.damage <= -h)) continue;
        }
        for (int32_t x : reachLists_[i]) {
            if (x == key) {
                if (s.opportunity < results_[ResultIndex(s.damage)].cost) {
                    const int32_t level = keyHp - s.damage;
                    results_[ResultIndex(s.damage)] = {s.opportunity, level, key, static_cast<int32_t>(i)};
                    Slot(level, key) = {s.opportunity, stamp_, 0, -1, static_cast<int32_t>(i)};
                }
            } else if (hp(x) <= 0 && x != on(i)) {
                // Chains pass through destroyed targets only; the level shows how much overkill
                // the new shot creates there.
                const int32_t level = hp(x) - s.damage;
                Slot(level, x) = {s.opportunity, stamp_, 0, -1, static_cast<int32_t>(i)};
                PushHeap({s.opportunity, level, x, static_cast<int32_t>(i)});
            }
        }
    }

    while (heap_.size() > 1) {
        const HeapEntry e = PopHeap();
        const LevelSlot& here = Slot(e.level, e.target);
        // A slot may have been taken over by another shooter or a lower cost after this entry was
        // pushed; such entries are stale.
        if (e.cost > here.cost || here.shooter != e.shooter || e.target == key) continue;
        for (size_t j = 0; j < shooters_.size(); ++j) {
            const ai2FireShooter& s = shooters_[j];
            // At level -4 the target can spare a shot of up to 4 and still be at 0 or below.
            if (on(j) != e.target || s.committed || !s.eligible || s.damage > -e.level) continue;
            for (int32_t y : reachLists_[j]) {
                if (y == key) {
                    if (e.cost < results_[ResultIndex(s.damage)].cost) {
                        const int32_t level = keyHp - s.damage;
                        // The cost is passed on unchanged: shooters further along only swap
                        // targets, and the one use given up is that of the shooter that started
                        // the chain.
                        results_[ResultIndex(s.damage)] = {e.cost, level, key, static_cast<int32_t>(j)};
                        Slot(level, key) = {e.cost, stamp_, e.level, e.target, static_cast<int32_t>(j)};
                    }
                } else if (hp(y) <= 0 && y != e.target) {
                    const int32_t level = hp(y) - s.damage;
                    LevelSlot& slot = Slot(level, y);
                    // A slot used in this call is reopened only for a gain of more than 0.001, so
                    // paths of equal cost do not push it again.
                    if (slot.stamp != stamp_ || e.cost < slot.cost - 0.001) {
                        slot = {e.cost, stamp_, e.level, e.target, static_cast<int32_t>(j)};
                        PushHeap({e.cost, level, y, static_cast<int32_t>(j)});
                    }
                }
            }
        }
    }
}
