// The assignment of a move's open units to distinct hexes: a max-gain chain search. Each unit's
// gain is what moving to its best other candidate adds; a unit may take a hex another unit holds
// when that unit moves on, so gains pass backwards along chains, and the best chain is carried
// out, again and again, until no chain gains.
#include <algorithm>
#include <cmath>

#include "ai/tactics/move_store.h"

namespace {

constexpr int32_t kAssignAirKind = 12;
// Each round carries out at most one chain, and a round spent on restoring a ring counts as well.
constexpr int32_t kAssignOuterLimit = 1000;
constexpr int32_t kAssignPopsPerUnit = 100;
constexpr int32_t kAssignChainLimit = 10000;
constexpr int32_t kAssignMoveLimit = 1000;
// The queue may hold 40 entries per unit less a reserve of ten: with one unit the search ends once
// 30 entries wait.
constexpr size_t kAssignHeapPerUnit = 40;

// An offer to vacate: the unit assigned to the hex would gain this much by moving on. Entries are
// not updated in the heap, so an outdated one is recognised only when it is popped.
struct GainEntry {
    XPOS hex;
    double gain;
};

bool GainLess(const GainEntry& a, const GainEntry& b) {
    return a.gain < b.gain;
}

}  // namespace

// Each round groups the units that depend on each other, finds every unit's best direct gain,
// passes gains back through a heap and carries out the best chain. Every exit returns true, so the
// result does not tell whether anything moved.
bool ai2Move::ResolveAssignment() {
    const size_t n = open.size();
    const auto eligible = [&](size_t i) {
        const ai2TacticUnit& u = open[i];
        return u.Kind() != kAssignAirKind && u.CodeAt(u.currentStep) != kCodeBoard &&
               variants[i].start != kNoPos;
    };
    // Having no destination counts as the start's value less 1000, so placing an unplaced unit
    // outweighs ordinary improvements. With the start worth 5 and the candidate worth 8, an
    // unplaced unit gains 1000 - 5 + 8 = 1003; one already holding a hex worth 6 gains 2.
    const auto gainOf = [&](size_t u, XPOS k) {
        const ai2MoveVariant& v = variants[u];
        const double leave = v.destination == kNoPos ? 1000.0 - Value(u, v.start) : -Value(u, v.destination);
        const double take = k == kNoPos ? Value(u, v.start) - 1000.0 : Value(u, k);
        return leave + take;
    };
    // The unit standing at the start of the search on the hex, when it is an open record.
    const auto starter = [&](XPOS hex) {
        const int32_t o = Occupancy(hex);
        return (o >= 0 && o < kPlacedMark) ? o : -1;
    };
    // A hex occupied at the start is open only if its occupant is an open record that has a
    // destination and belongs to another group. If A moves to B's start, both share a group, so B
    // is refused A's start and the two cannot wait for each other.
    const auto admissibleStart = [&](size_t y, XPOS k) {
        const int32_t o = starter(k);
        if (Occupancy(k) == -1 || k == variants[y].start) return true;
        return o >= 0 && variants[static_cast<size_t>(o)].destination != kNoPos &&
               variants[static_cast<size_t>(o)].group != variants[y].group;
    };
    // For a direct move the hex must also be unassigned; taking an assigned hex is left to the
    // heap stage, which charges for moving its holder on.
    const auto admissible = [&](size_t y, XPOS k) {
        if (k == kNoPos) return true;
        return AssignedAt(k) == -1 && admissibleStart(y, k);
    };
    // The grid is refilled from the saved destinations, because the grid and the variants must
    // agree for AssignedAt to find the right holder.
    const auto rebuild = [&]() {
        assignment_.Fill(-1);
        for (size_t i = 0; i < n; ++i) {
            variants[i].destination = variants[i].savedDestination;
            const XPOS d = variants[i].destination;
            if (d != kNoPos && assignment_.Contains(d.x, d.y)) assignment_.At(d) = static_cast<int32_t>(i);
        }
    };
    // The units that move into the hexes vacated from u onwards join group g.
    const auto joinBackwards = [&](size_t u, int32_t g) {
        size_t at = u;
        for (int32_t steps = 0; steps < kAssignChainLimit; ++steps) {
            variants[at].group = g;
            const int32_t next = AssignedAt(variants[at].start);
            if (next < 0 || static_cast<size_t>(next) == at || variants[static_cast<size_t>(next)].group == g)
                return true;
            at = static_cast<size_t>(next);
        }
        return false;
    };

    // Saved before the first round too, so that a ring already present in the incoming assignment
    // has something to be restored to.
    for (size_t i = 0; i < n; ++i) variants[i].savedDestination = variants[i].destination;
    int32_t restores = 0;
    int32_t groupCounter = 0;
    std::vector<GainEntry> heap;
    const size_t heapRoom = std::max<size_t>(n, 1) * kAssignHeapPerUnit;
    std::vector<int32_t> seen(n, -1);

    for (int32_t outer = 0; outer < kAssignOuterLimit; ++outer) {
        // Groups: a unit, the unit that starts on its destination, and so on.
        for (size_t i = 0; i < n; ++i) variants[i].group = -1;
        bool inconsistent = false;
        // If A goes to B's start and B to C's, all three get one group; a unit D that goes to A's
        // start later adopts it. Coming back to the first unit means a ring in which each waits
        // for the next.
        for (size_t i = 0; i < n && !inconsistent; ++i) {
            if (!eligible(i) || variants[i].group != -1) continue;
            std::vector<size_t> chain{i};
            int32_t found = -1;
            size_t cur = i;
            for (int32_t steps = 0; steps < kAssignChainLimit; ++steps) {
                const XPOS d = variants[cur].destination;
                const int32_t w = (d == kNoPos || d == variants[cur].start) ? -1 : starter(d);
                if (w < 0 || static_cast<size_t>(w) == cur) break;
                if (static_cast<size_t>(w) == i) {
                    inconsistent = true;
                    break;
                }
                if (variants[static_cast<size_t>(w)].group != -1) {
                    found = variants[static_cast<size_t>(w)].group;
                    break;
                }
                if (std::find(chain.begin(), chain.end(), static_cast<size_t>(w)) != chain.end()) break;
                chain.push_back(static_cast<size_t>(w));
                cur = static_cast<size_t>(w);
            }
            const int32_t g = found >= 0 ? found : groupCounter++;
            for (size_t c : chain) variants[c].group = g;
        }
        // The first ring brings back the saved assignment and makes the heap stage stricter
        // through restored_; a second one ends the search.
        if (inconsistent) {
            if (++restores > 1) return true;
            rebuild();
            restored_ = true;
            continue;
        }

        heap.clear();
        for (size_t i = 0; i < n; ++i) {
            ai2MoveVariant& v = variants[i];
            v.bestAlternative = kNoPos;
            v.bestGain = -1e10;
            if (!eligible(i)) continue;
            bool any = false;
            // A negative best gain is kept as well: a unit that loses 1 by moving on may free a
            // hex on which another gains 4.
            for (const XPOS& k : v.candidates) {
                if (k == v.destination || !admissible(i, k)) continue;
                const double g = gainOf(i, k);
                if (g > v.bestGain) {
                    v.bestGain = g;
                    v.bestAlternative = k;
                    any = true;
                }
            }
            if (!any || v.bestGain <= -1e9) {
                v.bestAlternative = kNoPos;
                continue;
            }
            // A unit without a destination has no hex to vacate, so it gets no entry, but it can
            // still head a chain.
            if (v.destination != kNoPos) {
                heap.push_back({v.destination, v.bestGain});
                std::push_heap(heap.begin(), heap.end(), GainLess);
            }
        }

        bool ended = false;
        // Running out of pops still lets the best chain found so far be carried out, whereas ended
        // leaves the round without a move.
        for (int32_t pops = 0;
             !heap.empty() && pops < kAssignPopsPerUnit * static_cast<int32_t>(std::max<size_t>(n, 1)) &&
             !ended;
             ++pops) {
            std::pop_heap(heap.begin(), heap.end(), GainLess);
            const GainEntry top = heap.back();
            heap.pop_back();
            if (top.hex == kNoPos) continue;
            const int32_t vi = AssignedAt(top.hex);
            if (vi < 0) continue;
            ai2MoveVariant& v = variants[static_cast<size_t>(vi)];
            // The unit's best gain has changed since this entry was pushed, and a newer entry
            // stands for it.
            if (std::fabs(top.gain - v.bestGain) > 0.1) continue;
            if (v.bestAlternative == kNoPos) {
                v.group = groupCounter++;
            } else {
                // v would depend on the unit that starts on its alternative, so v and those moving
                // into the starts behind it take over that unit's group before others are tested
                // against it.
                const int32_t o = starter(v.bestAlternative);
                if (o >= 0 && o != vi &&
                    !joinBackwards(static_cast<size_t>(vi), variants[static_cast<size_t>(o)].group)) {
                    ended = true;
                    break;
                }
            }
            // The chain that starts with the unit standing on v's destination.
            std::vector<int32_t> ahead;
            // These units are waited for, directly or in turn, by whoever takes top.hex. One of
            // them taking that hex itself would close a ring, so they are passed over below.
            for (int32_t w = starter(top.hex), steps = 0; w >= 0 && steps < kAssignChainLimit; ++steps) {
                if (std::find(ahead.begin(), ahead.end(), w) != ahead.end()) break;
                ahead.push_back(w);
                const XPOS d = variants[static_cast<size_t>(w)].destination;
                w = (d == kNoPos || d == variants[static_cast<size_t>(w)].start) ? -1 : starter(d);
            }
            const auto it = listed_.find(Index(top.hex));
            if (it == listed_.end()) continue;
            for (int32_t y : it->second) {
                ai2MoveVariant& yv = variants[static_cast<size_t>(y)];
                if (y == vi || yv.destination == top.hex || !eligible(static_cast<size_t>(y))) continue;
                if (restored_ && yv.group == v.group) continue;
                if (!admissibleStart(static_cast<size_t>(y), top.hex)) continue;
                if (std::find(ahead.begin(), ahead.end(), y) != ahead.end()) continue;
                // The taker's gain includes what the holder gains by leaving: 3 for y plus 2 for v
                // makes 5, which y can in turn pass on to a unit that wants its hex.
                const double f = gainOf(static_cast<size_t>(y), top.hex) + top.gain;
                // The margin keeps rounding differences from raising the same units over and over.
                // It is 0.001 up to a best gain of 100 and grows from there, to 0.01 at 1000. The
                // negated test also skips a gain that is not a number.
                if (!(f >= yv.bestGain + std::max(0.001, std::fabs(yv.bestGain) * 0.00001))) continue;
                yv.bestGain = f;
                yv.bestAlternative = top.hex;
                if (yv.destination != kNoPos) {
                    if (heap.size() + 10 >= heapRoom) {
                        ended = true;
                        break;
                    }
                    heap.push_back({yv.destination, f});
                    std::push_heap(heap.begin(), heap.end(), GainLess);
                }
                if (!joinBackwards(static_cast<size_t>(y), v.group)) {
                    ended = true;
                    break;
                }
            }
        }
        if (ended) return true;

        // The best chain is carried out from its head.
        int32_t head = -1;
        // The head may be a unit without a destination. On equal gains the lower index wins.
        for (size_t i = 0; i < n; ++i) {
            if (!eligible(i) || variants[i].bestAlternative == kNoPos) continue;
            if (head < 0 || variants[i].bestGain > variants[static_cast<size_t>(head)].bestGain)
                head = static_cast<int32_t>(i);
        }
        // Without this threshold, chains that gain nothing but rounding would use up the remaining
        // rounds.
        if (head < 0 || variants[static_cast<size_t>(head)].bestGain <= 0.00001) return true;
        // The state before this chain, to which both an unfinished chain and a ring found in the
        // next round go back.
        for (size_t i = 0; i < n; ++i) variants[i].savedDestination = variants[i].destination;
        std::fill(seen.begin(), seen.end(), -1);
        int32_t cur = head;
        bool finished = false;
        for (int32_t moves = 0; moves < kAssignMoveLimit && cur >= 0; ++moves) {
            if (seen[static_cast<size_t>(cur)] == outer) break;  // met twice: the chain closes here
            seen[static_cast<size_t>(cur)] = outer;
            const XPOS k = variants[static_cast<size_t>(cur)].bestAlternative;
            // The holder is looked up before Assign gives the hex to cur; it must then take its
            // own best alternative, and so on until a hex without another holder is reached.
            const int32_t displaced = k == kNoPos ? -1 : AssignedAt(k);
            Assign(static_cast<size_t>(cur), k);
            if (displaced < 0 || displaced == cur) {
                finished = true;
                break;
            }
            variants[static_cast<size_t>(displaced)].destination = kNoPos;  // its hex was taken
            cur = displaced;
        }
        if (!finished) {
            // A chain longer than the limit, or one that closed on itself: the assignment before it.
            rebuild();
        }
    }
    return true;
}
