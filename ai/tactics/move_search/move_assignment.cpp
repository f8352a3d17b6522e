// The assignment of a move's open units to distinct hexes: a max-gain chain search. Each unit's
// gain is what moving to its best other candidate adds; a unit may take a hex another unit holds
// when that unit moves on, so gains pass backwards along chains, and the best chain is carried
// out, again and again, until no chain gains.
//
// The search runs up to a thousand rounds of up to a hundred heap pops per unit, and each pop
// offers a hex to every unit listed for it: what the rounds read stays put while they run (which
// units take part, their values, the occupancy), so it is read once into flat tables here.
//
// A round depends only on the state it starts from (destinations, saved destinations, the
// assignment at the hexes the search reads, the restores); when a round starts from the state an
// earlier round started from, the rounds between repeat until the round limit. The whole cycles
// left are then skipped and only the rounds of the last part cycle are run: the search ends in
// the state the thousand rounds would have left, without running them.
#include <algorithm>
#include <cmath>
#include <unordered_map>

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

struct GainLess {
    bool operator()(const GainEntry& a, const GainEntry& b) const { return a.gain < b.gain; }
};

// A unit's values as one flat grid: the grid Value reads for a hex inside it.
struct ValueSource {
    const double* cells = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace

// One run of the chain search over the move's open units.
class ai2Move::AssignmentSearch {
public:
    explicit AssignmentSearch(ai2Move& m)
        : m_(m),
          variants_(m.variants),
          n_(m.open.size()),
          heapRoom_(std::max<size_t>(n_, 1) * kAssignHeapPerUnit),
          width_(m.occupancy_.GetWidth()),
          height_(m.occupancy_.GetHeight()),
          occupancy_(m.occupancy_.Data()),
          assignment_(m.assignment_.Data()),
          assignWidth_(m.assignment_.GetWidth()),
          assignHeight_(m.assignment_.GetHeight()),
          seen_(n_, -1),
          leave_(n_, 0.0),
          eligible_(n_, 0),
          startValue_(n_, 0.0),
          values_(n_),
          stamp_(n_, 0) {
        heap_.reserve(heapRoom_);
        for (size_t i = 0; i < n_; ++i) {
            const ai2TacticUnit& u = m_.open[i];
            const ai2MoveVariant& v = variants_[i];
            eligible_[i] =
                u.Kind() != kAssignAirKind && u.CodeAt(u.currentStep) != kCodeBoard && v.start != kNoPos;
            startValue_[i] = v.start != kNoPos ? m_.Value(i, v.start) : 0.0;
            // The grid Value would read first: the spread values when they are ready and cover
            // the hex, else the unit's own grid; hexes outside it go to Value itself.
            if (m_.variantGridsReady && v.spread.GetWidth() > 0) {
                values_[i] = {v.spread.Data(), v.spread.GetWidth(), v.spread.GetHeight()};
            } else if (const XDoubleGrid* own = u.valueGrid; own && own->GetWidth() > 0) {
                values_[i] = {own->Data(), own->GetWidth(), own->GetHeight()};
            }
        }
    }

    void Run() {
        for (size_t i = 0; i < n_; ++i) variants_[i].savedDestination = variants_[i].destination;
        CollectReadHexes();
        m_.lastRounds_ = {};
        bool skipped = false;
        for (int32_t outer = 0; outer < kAssignOuterLimit; ++outer) {
            if (!skipped) {
                const int32_t earlier = RecordRoundStart(outer);
                if (earlier >= 0) {
                    const int32_t period = outer - earlier;
                    const int32_t skip = (kAssignOuterLimit - outer) / period * period;
                    outer += skip;
                    m_.lastRounds_.period = period;
                    m_.lastRounds_.skipped = skip;
                    skipped = true;
                    if (outer >= kAssignOuterLimit) return;
                }
            }
            ++m_.lastRounds_.run;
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
    // The hexes whose assignment a round can read: every candidate, start and destination.
    void CollectReadHexes() {
        std::vector<uint8_t> taken(static_cast<size_t>(assignWidth_) * static_cast<size_t>(assignHeight_), 0);
        const auto add = [&](XPOS h) {
            if (h.x < 0 || h.y < 0 || h.x >= assignWidth_ || h.y >= assignHeight_) return;
            const size_t at =
                static_cast<size_t>(h.x) + static_cast<size_t>(h.y) * static_cast<size_t>(assignWidth_);
            if (taken[at]) return;
            taken[at] = 1;
            readCells_.push_back(at);
        };
        for (size_t i = 0; i < n_; ++i) {
            add(variants_[i].start);
            add(variants_[i].destination);
            for (const XPOS& k : variants_[i].candidates) add(k);
        }
    }

    // Notes the state a round starts from; the round that started from the same state before, or
    // -1 when none did.
    int32_t RecordRoundStart(int32_t outer) {
        state_.clear();
        state_.push_back(restores_);
        state_.push_back(m_.restored_ ? 1 : 0);
        for (size_t i = 0; i < n_; ++i) {
            const ai2MoveVariant& v = variants_[i];
            state_.insert(state_.end(),
                          {v.destination.x, v.destination.y, v.savedDestination.x, v.savedDestination.y});
        }
        for (size_t at : readCells_) state_.push_back(assignment_[at]);
        uint64_t hash = 1469598103934665603ull;
        for (int32_t word : state_) hash = (hash ^ static_cast<uint32_t>(word)) * 1099511628211ull;
        const size_t length = state_.size();
        auto [first, last] = roundsByHash_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            const int32_t* earlier = states_.data() + static_cast<size_t>(it->second) * length;
            if (std::equal(state_.begin(), state_.end(), earlier)) return it->second;
        }
        // Rounds are recorded in order, so round r's state sits at r * length.
        states_.insert(states_.end(), state_.begin(), state_.end());
        roundsByHash_.emplace(hash, outer);
        return -1;
    }

    // What ai2Move::Value gives, without its tests for the common case.
    double ValueAt(size_t u, XPOS hex) const {
        if (hex == kNoPos) return startValue_[u] - 1000.0;
        const ValueSource& s = values_[u];
        if (hex.x >= 0 && hex.y >= 0 && hex.x < s.width && hex.y < s.height)
            return s.cells[static_cast<size_t>(hex.x) +
                           static_cast<size_t>(hex.y) * static_cast<size_t>(s.width)];
        return m_.Value(u, hex);
    }

    int32_t OccupancyAt(XPOS hex) const {
        if (hex.x < 0 || hex.y < 0 || hex.x >= width_ || hex.y >= height_) return -1;
        return occupancy_[static_cast<size_t>(hex.x) +
                          static_cast<size_t>(hex.y) * static_cast<size_t>(width_)];
    }

    int32_t AssignedAt(XPOS hex) const {
        if (hex.x < 0 || hex.y < 0 || hex.x >= assignWidth_ || hex.y >= assignHeight_) return -1;
        return assignment_[static_cast<size_t>(hex.x) +
                           static_cast<size_t>(hex.y) * static_cast<size_t>(assignWidth_)];
    }

    bool Eligible(size_t i) const { return eligible_[i] != 0; }

    // What unit u gives up by leaving its destination: fixed while the destinations stand, so it
    // is taken once per round of gains (SeedGains) rather than once per candidate.
    double LeaveOf(size_t u) const {
        const ai2MoveVariant& v = variants_[u];
        return v.destination == kNoPos ? 1000.0 - ValueAt(u, v.start) : -ValueAt(u, v.destination);
    }

    double GainOf(size_t u, XPOS k) const {
        const ai2MoveVariant& v = variants_[u];
        const double take = k == kNoPos ? ValueAt(u, v.start) - 1000.0 : ValueAt(u, k);
        return leave_[u] + take;
    }

    // The unit standing at the start of the search on the hex, when it is an open record.
    int32_t Starter(XPOS hex) const {
        const int32_t o = OccupancyAt(hex);
        return (o >= 0 && o < kPlacedMark) ? o : -1;
    }

    // AdmissibleStart with the hex's occupancy read beforehand.
    bool AdmissibleStartOn(size_t y, XPOS k, int32_t occupancy) const {
        if (occupancy == -1 || k == variants_[y].start) return true;
        if (occupancy < 0 || occupancy >= kPlacedMark) return false;
        const ai2MoveVariant& o = variants_[static_cast<size_t>(occupancy)];
        return o.destination != kNoPos && o.group != variants_[y].group;
    }

    bool Admissible(size_t y, XPOS k) const {
        if (k == kNoPos) return true;
        return AssignedAt(k) == -1 && AdmissibleStartOn(y, k, OccupancyAt(k));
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
            const int32_t next = AssignedAt(variants_[at].start);
            if (next < 0 || static_cast<size_t>(next) == at ||
                variants_[static_cast<size_t>(next)].group == g)
                return true;
            at = static_cast<size_t>(next);
        }
        return false;
    }

    // A fresh mark for the units of one chain walk.
    uint32_t NextStamp() {
        if (++stampCounter_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0u);
            stampCounter_ = 1;
        }
        return stampCounter_;
    }

    // Groups: a unit, the unit that starts on its destination, and so on. False when a chain
    // leads back to its first unit (the assignment is inconsistent).
    bool FormGroups() {
        for (size_t i = 0; i < n_; ++i) variants_[i].group = -1;
        bool inconsistent = false;
        for (size_t i = 0; i < n_ && !inconsistent; ++i) {
            if (!Eligible(i) || variants_[i].group != -1) continue;
            const uint32_t mark = NextStamp();
            chain_.clear();
            chain_.push_back(i);
            stamp_[i] = mark;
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
                if (stamp_[static_cast<size_t>(w)] == mark) break;
                chain_.push_back(static_cast<size_t>(w));
                stamp_[static_cast<size_t>(w)] = mark;
                cur = static_cast<size_t>(w);
            }
            const int32_t g = found >= 0 ? found : groupCounter_++;
            for (size_t c : chain_) variants_[c].group = g;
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
        std::push_heap(heap_.begin(), heap_.end(), GainLess{});
    }

    // Gains pass backwards along chains, best first; false when a bound ends the search.
    bool PassGainsBackwards() {
        const int32_t popLimit = kAssignPopsPerUnit * static_cast<int32_t>(std::max<size_t>(n_, 1));
        for (int32_t pops = 0; !heap_.empty() && pops < popLimit; ++pops) {
            std::pop_heap(heap_.begin(), heap_.end(), GainLess{});
            const GainEntry top = heap_.back();
            heap_.pop_back();
            if (top.hex == kNoPos) continue;
            const int32_t vi = AssignedAt(top.hex);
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

    // Marks the chain that starts with the unit standing on the hex; returns the mark.
    uint32_t MarkChainAhead(XPOS hex) {
        const uint32_t mark = NextStamp();
        for (int32_t w = Starter(hex), steps = 0; w >= 0 && steps < kAssignChainLimit; ++steps) {
            if (stamp_[static_cast<size_t>(w)] == mark) break;
            stamp_[static_cast<size_t>(w)] = mark;
            const XPOS d = variants_[static_cast<size_t>(w)].destination;
            w = (d == kNoPos || d == variants_[static_cast<size_t>(w)].start) ? -1 : Starter(d);
        }
        return mark;
    }

    // The hex unit vi leaves is offered to the other units listed for it; false when a bound
    // ends the search.
    bool OfferVacatedHex(const GainEntry& top, int32_t vi) {
        const auto it = m_.listed_.find(m_.Index(top.hex));
        if (it == m_.listed_.end()) return true;
        const int32_t occupancy = OccupancyAt(top.hex);
        // The chain ahead is marked only when a listed unit gets as far as asking for it.
        uint32_t ahead = 0;
        for (int32_t y : it->second) {
            const auto yi = static_cast<size_t>(y);
            ai2MoveVariant& yv = variants_[yi];
            if (y == vi || yv.destination == top.hex || !Eligible(yi)) continue;
            if (m_.restored_ && yv.group == variants_[static_cast<size_t>(vi)].group) continue;
            if (!AdmissibleStartOn(yi, top.hex, occupancy)) continue;
            if (ahead == 0) ahead = MarkChainAhead(top.hex);
            if (stamp_[yi] == ahead) continue;
            const double f = GainOf(yi, top.hex) + top.gain;
            if (!(f >= yv.bestGain + std::max(0.001, std::fabs(yv.bestGain) * 0.00001))) continue;
            yv.bestGain = f;
            yv.bestAlternative = top.hex;
            if (yv.destination != kNoPos) {
                if (heap_.size() + 10 >= heapRoom_) return false;
                Push({yv.destination, f});
            }
            if (!JoinBackwards(yi, variants_[static_cast<size_t>(vi)].group)) return false;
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
            const int32_t displaced = k == kNoPos ? -1 : AssignedAt(k);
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
    // The occupancy stays put during the search; the assignment changes in place (never resized).
    const int32_t width_;
    const int32_t height_;
    const int32_t* occupancy_;
    const int32_t* assignment_;
    const int32_t assignWidth_;
    const int32_t assignHeight_;
    std::vector<int32_t> seen_;
    std::vector<double> leave_;
    std::vector<uint8_t> eligible_;
    std::vector<double> startValue_;
    std::vector<ValueSource> values_;
    // Marks of the units met by one chain walk (FormGroups, MarkChainAhead).
    std::vector<uint32_t> stamp_;
    uint32_t stampCounter_ = 0;
    std::vector<size_t> chain_;
    std::vector<GainEntry> heap_;
    // The states rounds started from, for finding a cycle.
    std::vector<size_t> readCells_;
    std::vector<int32_t> state_;
    std::vector<int32_t> states_;
    std::unordered_multimap<uint64_t, int32_t> roundsByHash_;
    int32_t restores_ = 0;
    int32_t groupCounter_ = 0;
};

bool ai2Move::ResolveAssignment() {
    AssignmentSearch(*this).Run();
    return true;
}
