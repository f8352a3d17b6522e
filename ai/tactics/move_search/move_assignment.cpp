// The assignment of a move's open units to distinct hexes: a max-gain chain search. Each unit's
// gain is what moving to its best other candidate adds; a unit may take a hex another unit holds
// when that unit moves on, so gains pass backwards along chains, and the best chain is carried
// out, again and again, until no chain gains.
#include <algorithm>
#include <cmath>

#include "ai/tactics/move_search/move_store.h"

namespace {

constexpr int32_t kAssignAirKind = 12;
constexpr int32_t kAssignOuterLimit = 1000;
constexpr int32_t kAssignPopsPerUnit = 100;
constexpr int32_t kAssignChainLimit = 10000;
constexpr int32_t kAssignMoveLimit = 1000;
constexpr size_t kAssignHeapPerUnit = 40;

struct GainEntry {
    XPOS hex;
    double gain;
};

bool GainLess(const GainEntry& a, const GainEntry& b) {
    return a.gain < b.gain;
}

}  // namespace

// One run of the chain search over the move's open units.
class ai2Move::AssignmentSearch {
public:
    explicit AssignmentSearch(ai2Move& m)
        : m_(m),
          variants_(m.variants),
          n_(m.open.size()),
          heapRoom_(std::max<size_t>(n_, 1) * kAssignHeapPerUnit),
          seen_(n_, -1),
          leave_(n_, 0.0) {}

    void Run() {
        for (size_t i = 0; i < n_; ++i) variants_[i].savedDestination = variants_[i].destination;
        for (int32_t outer = 0; outer < kAssignOuterLimit; ++outer) {
            if (!FormGroups()) {
                if (++restores_ > 1) return;
                Rebuild();
                m_.restored_ = true;
                continue;
            }
            SeedGains();
            if (!PassGainsBackwards()) return;
            const int32_t head = BestChainHead();
            if (head < 0 || variants_[static_cast<size_t>(head)].bestGain <= 0.00001) return;
            CarryOutChain(head, outer);
        }
    }

private:
    bool Eligible(size_t i) const {
        const ai2TacticUnit& u = m_.open[i];
        return u.Kind() != kAssignAirKind && u.CodeAt(u.currentStep) != kCodeBoard &&
               variants_[i].start != kNoPos;
    }

    // What unit u gives up by leaving its destination: fixed while the destinations stand, so it
    // is taken once per round of gains (SeedGains) rather than once per candidate.
    double LeaveOf(size_t u) const {
        const ai2MoveVariant& v = variants_[u];
        return v.destination == kNoPos ? 1000.0 - m_.Value(u, v.start) : -m_.Value(u, v.destination);
    }

    double GainOf(size_t u, XPOS k) const {
        const ai2MoveVariant& v = variants_[u];
        const double take = k == kNoPos ? m_.Value(u, v.start) - 1000.0 : m_.Value(u, k);
        return leave_[u] + take;
    }

    // The unit standing at the start of the search on the hex, when it is an open record.
    int32_t Starter(XPOS hex) const {
        const int32_t o = m_.Occupancy(hex);
        return (o >= 0 && o < kPlacedMark) ? o : -1;
    }

    bool AdmissibleStart(size_t y, XPOS k) const {
        const int32_t o = Starter(k);
        if (m_.Occupancy(k) == -1 || k == variants_[y].start) return true;
        return o >= 0 && variants_[static_cast<size_t>(o)].destination != kNoPos &&
               variants_[static_cast<size_t>(o)].group != variants_[y].group;
    }

    bool Admissible(size_t y, XPOS k) const {
        if (k == kNoPos) return true;
        return m_.AssignedAt(k) == -1 && AdmissibleStart(y, k);
    }

    // The assignment as it was before the last chain was carried out.
    void Rebuild() {
        m_.assignment_.Fill(-1);
        for (size_t i = 0; i < n_; ++i) {
            variants_[i].destination = variants_[i].savedDestination;
            const XPOS d = variants_[i].destination;
            if (d != kNoPos && m_.assignment_.Contains(d.x, d.y))
                m_.assignment_.At(d) = static_cast<int32_t>(i);
        }
    }

    // The units that move into the hexes vacated from u onwards join group g.
    bool JoinBackwards(size_t u, int32_t g) {
        size_t at = u;
        for (int32_t steps = 0; steps < kAssignChainLimit; ++steps) {
            variants_[at].group = g;
            const int32_t next = m_.AssignedAt(variants_[at].start);
            if (next < 0 || static_cast<size_t>(next) == at ||
                variants_[static_cast<size_t>(next)].group == g)
                return true;
            at = static_cast<size_t>(next);
        }
        return false;
    }

    // Groups: a unit, the unit that starts on its destination, and so on. False when a chain
    // leads back to its first unit (the assignment is inconsistent).
    bool FormGroups() {
        for (size_t i = 0; i < n_; ++i) variants_[i].group = -1;
        bool inconsistent = false;
        for (size_t i = 0; i < n_ && !inconsistent; ++i) {
            if (!Eligible(i) || variants_[i].group != -1) continue;
            std::vector<size_t> chain{i};
            int32_t found = -1;
            size_t cur = i;
            for (int32_t steps = 0; steps < kAssignChainLimit; ++steps) {
                const XPOS d = variants_[cur].destination;
                const int32_t w = (d == kNoPos || d == variants_[cur].start) ? -1 : Starter(d);
                if (w < 0 || static_cast<size_t>(w) == cur) break;
                if (static_cast<size_t>(w) == i) {
                    inconsistent = true;
                    break;
                }
                if (variants_[static_cast<size_t>(w)].group != -1) {
                    found = variants_[static_cast<size_t>(w)].group;
                    break;
                }
                if (std::find(chain.begin(), chain.end(), static_cast<size_t>(w)) != chain.end()) break;
                chain.push_back(static_cast<size_t>(w));
                cur = static_cast<size_t>(w);
            }
            const int32_t g = found >= 0 ? found : groupCounter_++;
            for (size_t c : chain) variants_[c].group = g;
        }
        return !inconsistent;
    }

    // Each unit's best other candidate and its gain; the units with a destination go on the heap.
    void SeedGains() {
        heap_.clear();
        for (size_t i = 0; i < n_; ++i) {
            ai2MoveVariant& v = variants_[i];
            v.bestAlternative = kNoPos;
            v.bestGain = -1e10;
            if (!Eligible(i)) continue;
            leave_[i] = LeaveOf(i);
            bool any = false;
            for (const XPOS& k : v.candidates) {
                if (k == v.destination || !Admissible(i, k)) continue;
                const double g = GainOf(i, k);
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
            if (v.destination != kNoPos) Push({v.destination, v.bestGain});
        }
    }

    void Push(const GainEntry& e) {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), GainLess);
    }

    // Gains pass backwards along chains, best first; false when a bound ends the search.
    bool PassGainsBackwards() {
        const int32_t popLimit = kAssignPopsPerUnit * static_cast<int32_t>(std::max<size_t>(n_, 1));
        for (int32_t pops = 0; !heap_.empty() && pops < popLimit; ++pops) {
            std::pop_heap(heap_.begin(), heap_.end(), GainLess);
            const GainEntry top = heap_.back();
            heap_.pop_back();
            if (top.hex == kNoPos) continue;
            const int32_t vi = m_.AssignedAt(top.hex);
            if (vi < 0) continue;
            ai2MoveVariant& v = variants_[static_cast<size_t>(vi)];
            if (std::fabs(top.gain - v.bestGain) > 0.1) continue;
            if (v.bestAlternative == kNoPos) {
                v.group = groupCounter_++;
            } else {
                const int32_t o = Starter(v.bestAlternative);
                if (o >= 0 && o != vi &&
                    !JoinBackwards(static_cast<size_t>(vi), variants_[static_cast<size_t>(o)].group))
                    return false;
            }
            if (!OfferVacatedHex(top, vi)) return false;
        }
        return true;
    }

    // The chain that starts with the unit standing on the hex.
    std::vector<int32_t> ChainAhead(XPOS hex) const {
        std::vector<int32_t> ahead;
        for (int32_t w = Starter(hex), steps = 0; w >= 0 && steps < kAssignChainLimit; ++steps) {
            if (std::find(ahead.begin(), ahead.end(), w) != ahead.end()) break;
            ahead.push_back(w);
            const XPOS d = variants_[static_cast<size_t>(w)].destination;
            w = (d == kNoPos || d == variants_[static_cast<size_t>(w)].start) ? -1 : Starter(d);
        }
        return ahead;
    }

    // The hex unit vi leaves is offered to the other units listed for it; false when a bound
    // ends the search.
    bool OfferVacatedHex(const GainEntry& top, int32_t vi) {
        const ai2MoveVariant& v = variants_[static_cast<size_t>(vi)];
        const auto it = m_.listed_.find(m_.Index(top.hex));
        if (it == m_.listed_.end()) return true;
        // The chain ahead is walked only when a listed unit gets as far as asking for it.
        std::vector<int32_t> ahead;
        bool aheadWalked = false;
        for (int32_t y : it->second) {
            ai2MoveVariant& yv = variants_[static_cast<size_t>(y)];
            if (y == vi || yv.destination == top.hex || !Eligible(static_cast<size_t>(y))) continue;
            if (m_.restored_ && yv.group == v.group) continue;
            if (!AdmissibleStart(static_cast<size_t>(y), top.hex)) continue;
            if (!aheadWalked) {
                ahead = ChainAhead(top.hex);
                aheadWalked = true;
            }
            if (std::find(ahead.begin(), ahead.end(), y) != ahead.end()) continue;
            const double f = GainOf(static_cast<size_t>(y), top.hex) + top.gain;
            if (!(f >= yv.bestGain + std::max(0.001, std::fabs(yv.bestGain) * 0.00001))) continue;
            yv.bestGain = f;
            yv.bestAlternative = top.hex;
            if (yv.destination != kNoPos) {
                if (heap_.size() + 10 >= heapRoom_) return false;
                Push({yv.destination, f});
            }
            if (!JoinBackwards(static_cast<size_t>(y), v.group)) return false;
        }
        return true;
    }

    int32_t BestChainHead() const {
        int32_t head = -1;
        for (size_t i = 0; i < n_; ++i) {
            if (!Eligible(i) || variants_[i].bestAlternative == kNoPos) continue;
            if (head < 0 || variants_[i].bestGain > variants_[static_cast<size_t>(head)].bestGain)
                head = static_cast<int32_t>(i);
        }
        return head;
    }

    // The best chain is carried out from its head.
    void CarryOutChain(int32_t head, int32_t outer) {
        for (size_t i = 0; i < n_; ++i) variants_[i].savedDestination = variants_[i].destination;
        std::fill(seen_.begin(), seen_.end(), -1);
        int32_t cur = head;
        for (int32_t moves = 0; moves < kAssignMoveLimit && cur >= 0; ++moves) {
            if (seen_[static_cast<size_t>(cur)] == outer) break;  // met twice: the chain closes here
            seen_[static_cast<size_t>(cur)] = outer;
            const XPOS k = variants_[static_cast<size_t>(cur)].bestAlternative;
            const int32_t displaced = k == kNoPos ? -1 : m_.AssignedAt(k);
            m_.Assign(static_cast<size_t>(cur), k);
            if (displaced < 0 || displaced == cur) return;
            variants_[static_cast<size_t>(displaced)].destination = kNoPos;  // its hex was taken
            cur = displaced;
        }
        // A chain longer than the limit, or one that closed on itself: the assignment before it.
        Rebuild();
    }

    ai2Move& m_;
    std::vector<ai2MoveVariant>& variants_;
    const size_t n_;
    const size_t heapRoom_;
    std::vector<int32_t> seen_;
    std::vector<double> leave_;
    std::vector<GainEntry> heap_;
    int32_t restores_ = 0;
    int32_t groupCounter_ = 0;
};

bool ai2Move::ResolveAssignment() {
    AssignmentSearch(*this).Run();
    return true;
}
