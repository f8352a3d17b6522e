// Path and reach searches: one cost-ordered search (Dijkstra over the grid's own heap) with two
// ways of moving, steps to a neighbour paying the terrain cost and, for the flight classes 5 and
// 6, flights of several hexes paying 10 a hex and counted in whole turns. The members differ only
// in where they start, when they stop and what they hand back; each plugs its rules into the
// shared loops as a small hooks object.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <type_traits>

#include "core/base/user_data/log.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"

// The per-neighbour step of the hexes-only search is written out six times; it must not become
// six calls.
#define QRV_ALWAYS_INLINE __attribute__((always_inline))

namespace {

constexpr int32_t X = kImpassable;
// Far more pushes per cell than any search with the table's costs makes (a step search pushes a
// hex at most twice, a flight search once per improving flight).
constexpr int64_t kPushesPerCell = 64;

int32_t Clamp32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The smallest multiple of a that is t or more.
int64_t RoundUpToTurn(int64_t t, int64_t a) {
    int64_t r = t % a;
    if (r < 0) r += a;
    return r ? t + (a - r) : t;
}

// Marks a grid busy for the length of one public search call. A second search on the same grid
// would overwrite the first one's heap and buffers: it is refused instead.
class XSearchGuard {
public:
    XSearchGuard(std::atomic<bool>& busy, const char* member) : busy_(busy) {
        acquired_ = !busy_.exchange(true, std::memory_order_acquire);
        if (!acquired_) LogError("%s: another search is running on this grid; nothing searched", member);
    }
    ~XSearchGuard() {
        if (acquired_) busy_.store(false, std::memory_order_release);
    }
    XSearchGuard(const XSearchGuard&) = delete;
    XSearchGuard& operator=(const XSearchGuard&) = delete;
    bool Acquired() const { return acquired_; }

private:
    std::atomic<bool>& busy_;
    bool acquired_ = false;
};

// Hooks with no rules of their own: cost-map members.
struct CostMapHooks {
    bool startReentry = false;
    void Stale(const XHexHeapEntry&, int32_t) {}
    bool Settled(int32_t, int32_t, int32_t, int32_t, int64_t) { return true; }
    bool Accept(int32_t, int64_t) { return true; }
    void Expanded(int32_t, int32_t, int32_t, int64_t, bool) {}
};

// One search's inputs beside its starts.
struct XSearchInputs {
    int32_t moveClass = 0;
    int32_t turnPoints = 0;
    int32_t budget = 0;
    bool leaveCost = false;
    const XByteGrid* block = nullptr;
    int32_t flatWaterCost = X;
    const XIntGrid* extraCost = nullptr;
    bool flatInFlights = false;
};

// A further grid a member reads (a mask, seeds, scores), named for the log line when its shape
// is not the map's.
struct XSearchShape {
    bool present = false;
    int32_t width = 0;
    int32_t height = 0;
    const char* what = "";
};

template <class T>
XSearchShape ShapeOf(const XValueGrid<T>* grid, const char* what) {
    if (!grid) return XSearchShape{false, 0, 0, what};
    return XSearchShape{true, grid->GetWidth(), grid->GetHeight(), what};
}

}  // namespace

class XHexSearchRun {
    // What a search reads per cell code (terrain and aura bits): the cost of stepping in, whether a
    // flight may land there, and whether a landing there costs the flat water cost.
    struct XCodeTables {
        int32_t stepCost[XHexGrid::kCodeCount] = {};
        bool landable[XHexGrid::kCodeCount] = {};
        bool flatLanding[XHexGrid::kCodeCount] = {};
    };

    static void FillCodeTables(XCodeTables& t, int32_t moveClass, int32_t flatWaterCost, bool flatInFlights) {
        for (int code = 0; code < XHexGrid::kCodeCount; ++code) {
            const int terrain = code & XHexGrid::kCodeTerrainMask;
            const int32_t table = terrain < kTerrainCount ? gMoveCostTable[terrain][moveClass] : X;
            t.stepCost[code] = (terrain == kTerrainWater && flatWaterCost != X) ? flatWaterCost : table;
            // A flight lands where the class may enter and the other side's aura does not reach.
            const uint8_t barring = moveClass == kMoveClassFlight1   ? XHexGrid::kCodeAura2
                                    : moveClass == kMoveClassFlight2 ? XHexGrid::kCodeAura1
                                                                     : 0;
            t.landable[code] = table != X && (code & barring) == 0;
            t.flatLanding[code] = flatInFlights && terrain == kTerrainWater;
        }
    }

    // The tables of every class without a flat water cost, made once.
    static const XCodeTables* PlainCodeTables() {
        static const auto* tables = [] {
            static XCodeTables all[kMoveClassCount];
            for (int32_t c = 0; c < kMoveClassCount; ++c) FillCodeTables(all[c], c, X, false);
            return all;
        }();
        return tables;
    }

public:
    // The grid is claimed for as long as the run lives: a second search on it would overwrite
    // this one's heap and buffers.
    XHexSearchRun(XHexGrid& grid, const char* member)
        : guard_(grid.scratch_->Busy(), member),
          grid_(grid),
          member_(member),
          cells_(grid.cells_.data()),
          codes_(grid.codes_.data()),
          width_(grid.width_),
          height_(grid.height_),
          heap_(grid.heap_),
          scratch_(*grid.scratch_),
          pushLimit_(kPushesPerCell * static_cast<int64_t>(grid.cells_.size())) {}

    // Takes one search's inputs. False, with a log line, when they cannot be searched.
    bool Configure(const XSearchInputs& in) {
        const int32_t moveClass = in.moveClass;
        const int32_t flatWaterCost = in.flatWaterCost;
        if (!IsValidMoveClass(moveClass)) {
            LogError("%s: movement class %d is not 0..8; nothing searched", member_, moveClass);
            return false;
        }
        if (!CheckShape(ShapeOf(in.block, "block mask")) ||
            !CheckShape(ShapeOf(in.extraCost, "extra cost grid")))
            return false;
        cls_ = moveClass;
        flights_ = IsFlightClass(moveClass);
        a_ = in.turnPoints > 0 ? in.turnPoints : 0;
        b_ = in.budget > 0 ? in.budget : 0;
        leave_ = in.leaveCost;
        block_ = in.block ? in.block->Data() : nullptr;
        extra_ = in.extraCost ? in.extraCost->Data() : nullptr;
        flat_ = flatWaterCost;
        flatInFlights_ = in.flatInFlights && flatWaterCost != X;
        if (flatWaterCost == X) {
            // The tables of a class without a flat water cost are the same for every search.
            const XCodeTables& tables = PlainCodeTables()[moveClass];
            stepCost_ = tables.stepCost;
            landable_ = tables.landable;
            flatLanding_ = tables.flatLanding;
        } else {
            FillCodeTables(ownTables_, moveClass, flatWaterCost, flatInFlights_);
            stepCost_ = ownTables_.stepCost;
            landable_ = ownTables_.landable;
            flatLanding_ = ownTables_.flatLanding;
        }
        // The points left in the current turn: the part of the budget that is not whole turns.
        if (a_ > 0 && b_ > 0) {
            int32_t f = b_ % a_;
            if (f == 0 || b_ == X) f = a_;
            partial_ = std::min(f, b_);
        }
        return true;
    }

    // What every public search does first: false, with a log line, when another search holds
    // the grid, or the inputs or a further grid the member reads cannot be searched.
    bool Begin(const XSearchInputs& in, std::initializer_list<XSearchShape> shapes = {}) {
        if (!guard_.Acquired()) return false;
        if (!Configure(in)) return false;
        for (const XSearchShape& shape : shapes) {
            if (!CheckShape(shape)) return false;
        }
        return true;
    }

    bool CheckShape(const XSearchShape& shape) const {
        if (!shape.present || (shape.width == width_ && shape.height == height_)) return true;
        LogError("%s: the %s is %d x %d, the map %d x %d; nothing searched", member_, shape.what, shape.width,
                 shape.height, width_, height_);
        return false;
    }

    // A search runs only with move points per turn and a budget.
    bool Searches() const { return a_ > 0 && b_ > 0; }
    bool Flights() const { return flights_; }
    int32_t Budget() const { return b_; }
    int32_t TurnPoints() const { return a_; }
    const uint8_t* Block() const { return block_; }

    // Results go to full-size grids the member has filled (cost unreached, positions (-1, -1)).
    void UseOutput(int32_t* cost, XPOS* pred, XPOS* origin) {
        cost_ = cost;
        pred_ = pred;
        origin_ = origin;
        track_ = false;
        buckets_ = nullptr;
        heap_.Clear();
    }
    // Step cost maps whose steps all cost 0..kBuckets - 1 and whose starts lie within that
    // range of each other come out of a bucket queue: the same map, without the heap's
    // logarithm. Call after UseOutput, before seeding; lowest and highest are the start values.
    void UseBucketsWhenTheyFit(int64_t lowest, int64_t highest) {
        buckets_ = nullptr;
        if (flights_ || track_ || lowest < 0 || highest - lowest >= XCostBuckets::kBuckets) return;
        int64_t most = 0;
        for (int code = 0; code < XHexGrid::kCodeCount; ++code) {
            const int32_t step = stepCost_[code];
            if (step == X) continue;
            if (step < 0) return;
            most = std::max<int64_t>(most, step);
        }
        if (extra_) {
            const auto [low, high] = std::minmax_element(extra_, extra_ + grid_.cells_.size());
            if (*low < 0) return;
            most += *high;
        }
        if (most + (highest - lowest) >= XCostBuckets::kBuckets) return;
        buckets_ = &scratch_.Buckets();
        buckets_->Begin(static_cast<int32_t>(lowest));
    }

    // Results go to the grid's private buffers.
    void UsePrivate(bool withPred) {
        scratch_.BeginPrivate();
        cost_ = scratch_.Cost();
        pred_ = withPred ? scratch_.Pred() : nullptr;
        origin_ = nullptr;
        track_ = true;
        buckets_ = nullptr;
        heap_.Clear();
    }
    const int32_t* Cost() const { return cost_; }

    int32_t IndexOf(XPOS p) const { return p.x + p.y * width_; }
    XPOS PosOf(int32_t index) const { return {index % width_, index / width_}; }

    // A start takes part when it is a hex and, for the flight classes, free of the other side's
    // aura.
    bool StartAllowed(XPOS p) const {
        return grid_.IsValidPos(p) && (!flights_ || FreeOfAura(cells_[IndexOf(p)]));
    }

    int32_t OwnCost(int32_t index) const { return stepCost_[codes_[index]]; }
    // The start value of a start: 0, or with the leave-cost flag in steps what it costs to enter.
    int64_t StartValue(int32_t index, int64_t base) const {
        return (leave_ && !flights_) ? base + OwnCost(index) : base;
    }

    // Records and pushes a start. A start already recorded at that value or less is not pushed
    // again, so a start listed twice is searched (and listed) once.
    void Seed(XPOS p, int64_t value) {
        const int32_t index = IndexOf(p);
        const int32_t v = Clamp32(value);
        const int32_t recorded = cost_[index];
        if (!(v < recorded || recorded == X)) return;
        Set(index, v);
        if (origin_) origin_[index] = p;
        Push(p.x, p.y, v);
    }

    // Seeds a cost map: forEach(seed) calls seed(position, value) for every start, once to
    // learn the range of the start values (which decides the queue) and once to seed them.
    template <class ForEach>
    void SeedCostMap(ForEach&& forEach) {
        int64_t lowest = INT64_MAX;
        int64_t highest = INT64_MIN;
        forEach([&](XPOS, int64_t value) {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        });
        if (lowest <= highest) UseBucketsWhenTheyFit(lowest, highest);
        forEach([&](XPOS p, int64_t value) { Seed(p, value); });
    }

    // Seeds every listed start that takes part with its start value.
    void SeedStarts(XPosSpan starts) {
        for (const XPOS& s : starts) {
            if (StartAllowed(s)) Seed(s, StartValue(IndexOf(s), 0));
        }
    }
    // The same for a cost map.
    void SeedCostMapStarts(XPosSpan starts) {
        SeedCostMap([&](auto&& seed) {
            for (const XPOS& s : starts) {
                if (StartAllowed(s)) seed(s, StartValue(IndexOf(s), 0));
            }
        });
    }

    // Whether RunStepsInHexes gives this search's results: a step search into the private
    // buffers, without leave costs, extras, predecessors or origins, whose budget stops short of
    // the impassable cost (so that the frame's off-map codes end every step onto them).
    bool StepsFitHexes() const {
        return !flights_ && !leave_ && !extra_ && track_ && !pred_ && !origin_ && !buckets_ && b_ < X;
    }

    // RunSteps for a search that StepsFitHexes, for hooks that read nothing but what they are
    // handed. The costs are worked on in the hexes-only layout of the grid's hexCodes_ (half the
    // memory of the cell layout, every neighbour inside the frame): a small search far from the
    // last one touches half the cache lines. The queue is the eight-byte step heap, which takes
    // over the seeded entries slot for slot and sifts as the grid heap does; with the order of
    // the neighbours and the relaxations of RunSteps, the hexes come out in the very same order.
    // Afterwards the cell-layout costs hold the starts only.
    template <class Hooks>
    void RunStepsInHexes(Hooks& hooks) {
        const int32_t w = width_;
        const int32_t stride = grid_.hexStride_;
        const uint8_t* codes = grid_.hexCodes_.data();
        int32_t* cost = scratch_.BeginHexSteps();
        std::vector<int32_t>& touched = scratch_.HexTouched();
        for (int32_t index : scratch_.Touched()) {
            const XPOS p = PosOf(index);
            const int32_t hp = grid_.HexIndex(p.x, p.y);
            cost[hp] = cost_[index];
            touched.push_back(hp);
        }
        XHexStepHeap& heap = scratch_.StepHeap();
        heap.TakeOver(heap_);
        heap_.Clear();
        // Per direction: the step in cell indexes and in packed positions (x + 65536 y, as the
        // entries carry them).
        const int32_t delta[kHexDirections] = {1 - w, 1 + w, 2 * w, w - 1, -1 - w, -2 * w};
        uint32_t packedDelta[kHexDirections];
        for (int d = 0; d < kHexDirections; ++d)
            packedDelta[d] = XHexStepHeap::Pack(gHexNeighbourOffsets[d].x, 0) +
                             (static_cast<uint32_t>(gHexNeighbourOffsets[d].y) << 16);
        const uint8_t* block = cls_ == kMoveClassPassBlock ? nullptr : block_;
        const int32_t* stepCost = stepCost_;
        const int64_t b = b_;
        bool stop = false;
        // One neighbour of the popped hex; false when the search must stop.
        auto relax = [&](int32_t g, int32_t pn, int32_t n, uint32_t xy, bool& passed) QRV_ALWAYS_INLINE {
            // Off the map the code costs kImpassable, past any budget this search runs with.
            const int64_t next = static_cast<int64_t>(g) + stepCost[codes[pn]];
            if (next > b) return;
            if (block && block[n]) return;
            passed = true;
            if (!hooks.Accept(n, next)) return;
            const int32_t recorded = cost[pn];
            if (next < recorded || (hooks.startReentry && recorded == 0 && next != 0 && next < X)) {
                if (recorded == X) touched.push_back(pn);
                const int32_t v = Clamp32(next);
                cost[pn] = v;
                if (!PushStep(heap, xy, v)) stop = true;
            }
        };
        while (!heap.IsEmpty()) {
            const XHexStepEntry e = heap.Pop();
            const int32_t x = XHexStepHeap::X(e);
            const int32_t y = XHexStepHeap::Y(e);
            const int32_t p = grid_.HexIndex(x, y);
            const int32_t index = x + y * w;
            const int32_t g = e.cost;
            if (g > cost[p]) {
                hooks.Stale(XHexHeapEntry{x, y, g}, index);
                continue;
            }
            if (!hooks.Settled(index, x, y, g, g)) break;
            bool passed = false;
            // The six directions in their fixed order, written out: in the hexes-only layout the
            // diagonal steps depend on the row's parity (odd rows sit half a hex further on).
            const int32_t odd = y & 1;
            const uint32_t xy = e.xy;
            relax(g, p - stride + odd, index + delta[0], xy + packedDelta[0], passed);
            if (stop) return;
            relax(g, p + stride + odd, index + delta[1], xy + packedDelta[1], passed);
            if (stop) return;
            relax(g, p + 2 * stride, index + delta[2], xy + packedDelta[2], passed);
            if (stop) return;
            relax(g, p + stride - 1 + odd, index + delta[3], xy + packedDelta[3], passed);
            if (stop) return;
            relax(g, p - stride - 1 + odd, index + delta[4], xy + packedDelta[4], passed);
            if (stop) return;
            relax(g, p - 2 * stride, index + delta[5], xy + packedDelta[5], passed);
            if (stop) return;
            hooks.Expanded(index, x, y, g, passed);
        }
    }

    template <class Hooks>
    void Run(Hooks& hooks) {
        if (flights_) {
            RunFlights(hooks);
        } else if (buckets_ && std::is_same_v<Hooks, CostMapHooks>) {
            // A bucket-queued run writes a cost map alone (no predecessors, origins or touched
            // list): the lean loop gives the same map.
            if (block_) {
                extra_ ? RunBucketCostMap<true, true>() : RunBucketCostMap<true, false>();
            } else {
                extra_ ? RunBucketCostMap<false, true>() : RunBucketCostMap<false, false>();
            }
        } else {
            RunSteps(hooks);
        }
    }

    // Class 8 passes blocked hexes but never ends a move on one.
    void ClearBlockedForPassClass(int32_t* cost, XPOS* origin) const {
        if (cls_ != kMoveClassPassBlock || !block_) return;
        for (int32_t y = 0; y < height_; ++y) {
            for (int32_t x = y & 1; x < width_; x += 2) {
                const int32_t index = x + y * width_;
                if (!block_[index]) continue;
                cost[index] = X;
                if (origin) origin[index] = kNoPos;
            }
        }
    }

    // The path that ends at a hex, back through the predecessors to its start: from the first
    // hex after the start (the start too with includeStart), each with its recorded cost.
    void BuildPath(int32_t endIndex, bool includeStart, XPathStepList& out) const {
        out.clear();
        int32_t index = endIndex;
        // A predecessor chain never holds more hexes than the grid; the bound also ends any loop
        // that negative costs given by a caller could make.
        for (size_t guard = grid_.cells_.size() + 1; guard > 0; --guard) {
            const XPOS prev = pred_[index];
            if (prev == kNoPos) {
                if (includeStart) out.push_back(XPathStep{PosOf(index), cost_[index]});
                break;
            }
            out.push_back(XPathStep{PosOf(index), cost_[index]});
            index = IndexOf(prev);
        }
        std::reverse(out.begin(), out.end());
    }

private:
    bool FreeOfAura(const XHexCell& cell) const {
        if (cls_ == kMoveClassFlight1) return cell.aura2 <= 0;
        if (cls_ == kMoveClassFlight2) return cell.aura1 <= 0;
        return true;
    }

    void Set(int32_t index, int32_t value) {
        if (track_ && cost_[index] == X) scratch_.Touched().push_back(index);
        cost_[index] = value;
    }

    // False, with a log line, when the search must stop: the queue is full, or it has made
    // far more pushes than the table's costs ever need (only odd caller costs such as negative
    // extras keep improving hexes, and those searches must still end). Never grows the queue.
    bool Push(int32_t x, int32_t y, int32_t cost) {
        const XHexHeapEntry entry{x, y, cost};
        if (++pushes_ <= pushLimit_ && (buckets_ ? buckets_->Push(entry) : heap_.Push(entry))) return true;
        if (!overflowed_) {
            LogError("%s: search stopped after %lld entries (queue room %d)", member_,
                     static_cast<long long>(pushes_), heap_.GetCapacity());
        }
        overflowed_ = true;
        heap_.Clear();
        return false;
    }

    // Push for the step heap, with the same limits and log line.
    bool PushStep(XHexStepHeap& heap, uint32_t xy, int32_t cost) {
        if (++pushes_ <= pushLimit_ && heap.Push(xy, cost)) return true;
        if (!overflowed_) {
            LogError("%s: search stopped after %lld entries (queue room %d)", member_,
                     static_cast<long long>(pushes_), heap_.GetCapacity());
        }
        overflowed_ = true;
        heap.Clear();
        return false;
    }

    // Records the better value of hex n (nx, ny), reached from the popped entry, and queues it;
    // false when the search must stop.
    bool Improve(int32_t n, int32_t nx, int32_t ny, int64_t next, const XHexHeapEntry& from,
                 int32_t fromIndex) {
        const int32_t v = Clamp32(next);
        Set(n, v);
        if (pred_) pred_[n] = XPOS{from.x, from.y};
        if (origin_) origin_[n] = origin_[fromIndex];
        return Push(nx, ny, v);
    }

    template <class Hooks>
    void RunSteps(Hooks& hooks) {
        const uint8_t* codes = codes_;
        const int32_t w = width_;
        const int32_t h = height_;
        const int32_t delta[kHexDirections] = {1 - w, 1 + w, 2 * w, w - 1, -1 - w, -2 * w};
        const bool passBlock = cls_ == kMoveClassPassBlock;
        const uint8_t* block = block_;
        const int32_t* extra = extra_;
        int32_t* cost = cost_;
        const int64_t b = b_;
        XCostBuckets* buckets = buckets_;
        while (buckets ? !buckets->IsEmpty() : !heap_.IsEmpty()) {
            const XHexHeapEntry e = buckets ? buckets->Pop() : heap_.Pop();
            const int32_t index = e.x + e.y * w;
            const int32_t g = e.cost;
            if (g > cost[index]) {
                hooks.Stale(e, index);
                continue;
            }
            int64_t value = g;
            if (leave_) {
                // Settled: from now on the hex holds what leaving it costs.
                value = static_cast<int64_t>(g) - stepCost_[codes[index]];
                Set(index, Clamp32(value));
            }
            if (!hooks.Settled(index, e.x, e.y, g, value)) break;
            bool passed = false;
            if (!leave_ || g <= b) {
                for (int d = 0; d < kHexDirections; ++d) {
                    const int32_t nx = e.x + gHexNeighbourOffsets[d].x;
                    const int32_t ny = e.y + gHexNeighbourOffsets[d].y;
                    if (static_cast<uint32_t>(nx) >= static_cast<uint32_t>(w) ||
                        static_cast<uint32_t>(ny) >= static_cast<uint32_t>(h)) {
                        continue;
                    }
                    const int32_t n = index + delta[d];
                    if (block && block[n] && !passBlock) continue;
                    int64_t step = stepCost_[codes[n]];
                    if (extra) step += extra[n];
                    const int64_t next = g + step;
                    if (!leave_ && next > b) continue;
                    passed = true;
                    if (!hooks.Accept(n, next)) continue;
                    const int32_t recorded = cost[n];
                    // Without listed starts, a start (value 0) takes the cost of coming back,
                    // when it can be entered at all.
                    if (next < recorded || (hooks.startReentry && recorded == 0 && next != 0 && next < X)) {
                        if (!Improve(n, nx, ny, next, e, index)) return;
                    }
                }
            }
            hooks.Expanded(index, e.x, e.y, value, passed);
        }
    }

    // RunSteps with CostMapHooks on the bucket queue, for a map written to the caller's grid. The
    // costs are worked on in the hexes-only layout of the grid's hexCodes_ (half the memory of
    // the cell layout, every neighbour inside the frame), gathered from the caller's grid first
    // (the starts are there) and scattered back at the end. The relaxations are RunSteps' own;
    // a frame entry is never improved, since its working cost is below any path cost.
    template <bool kBlock, bool kExtra>
    void RunBucketCostMap() {
        const int32_t w = width_;
        const int32_t h = height_;
        const int32_t stride = grid_.hexStride_;
        const uint8_t* codes = grid_.hexCodes_.data();
        int32_t* hexCost = scratch_.HexCost();
        int32_t* cost = cost_;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = y & 1; x < w; x += 2) hexCost[grid_.HexIndex(x, y)] = cost[x + y * w];
        }
        RunBucketCostMapLoop<kBlock, kExtra>(codes, hexCost, stride);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = y & 1; x < w; x += 2) cost[x + y * w] = hexCost[grid_.HexIndex(x, y)];
        }
    }

    template <bool kBlock, bool kExtra>
    void RunBucketCostMapLoop(const uint8_t* codes, int32_t* hexCost, int32_t stride) {
        const int32_t w = width_;
        // Cell-layout and hexes-only steps to the six neighbours; in the hexes-only layout the
        // diagonal steps depend on the row's parity.
        const int32_t delta[kHexDirections] = {1 - w, 1 + w, 2 * w, w - 1, -1 - w, -2 * w};
        const int32_t hexDelta[2][kHexDirections] = {
            {-stride, stride, 2 * stride, stride - 1, -stride - 1, -2 * stride},
            {1 - stride, stride + 1, 2 * stride, stride, -stride, -2 * stride},
        };
        const bool passBlock = cls_ == kMoveClassPassBlock;
        const uint8_t* block = block_;
        const int32_t* extra = extra_;
        const int32_t* stepCost = stepCost_;
        const int64_t b = b_;
        const bool leave = leave_;
        XCostBuckets& buckets = *buckets_;
        while (!buckets.IsEmpty()) {
            const XHexHeapEntry e = buckets.Pop();
            const int32_t p = grid_.HexIndex(e.x, e.y);
            const int32_t g = e.cost;
            if (g > hexCost[p]) continue;
            if (leave) {
                // Settled: from now on the hex holds what leaving it costs.
                hexCost[p] = Clamp32(static_cast<int64_t>(g) - stepCost[codes[p]]);
                if (g > b) continue;
            }
            const int32_t index = e.x + e.y * w;
            const int32_t* hd = hexDelta[e.y & 1];
            for (int d = 0; d < kHexDirections; ++d) {
                const int32_t pn = p + hd[d];
                int64_t next = static_cast<int64_t>(g) + stepCost[codes[pn]];
                // Extras are never negative on the bucket queue: they cannot make up for this.
                if (next >= hexCost[pn]) continue;
                const int32_t n = index + delta[d];
                if (kBlock && block[n] && !passBlock) continue;
                if (kExtra) {
                    next += extra[n];
                    if (next >= hexCost[pn]) continue;
                }
                if (!leave && next > b) continue;
                const int32_t v = Clamp32(next);
                hexCost[pn] = v;
                if (!Push(e.x + gHexNeighbourOffsets[d].x, e.y + gHexNeighbourOffsets[d].y, v)) return;
            }
        }
    }

    template <class Hooks>
    void RunFlights(Hooks& hooks) {
        const uint8_t* codes = codes_;
        const int32_t w = width_;
        const int32_t h = height_;
        // No two hexes of the grid are further apart than its larger side: longer rings add
        // nothing but offsets off the map.
        const int32_t maxRadius = std::max(w, h);
        const int32_t fullRadius = std::min(a_ / 10, maxRadius);
        const int32_t partialRadius = std::min(partial_ / 10, maxRadius);
        int32_t ringCount = 0;
        const XRingOffset* rings = scratch_.RingOffsets(std::max(fullRadius, partialRadius), ringCount);
        const int32_t fullCount = 3 * fullRadius * (fullRadius + 1);
        const int32_t partialCount = 3 * partialRadius * (partialRadius + 1);
        const uint8_t* block = block_;
        const int32_t* extra = extra_;
        int32_t* cost = cost_;
        const int64_t a = a_;
        const int64_t b = b_;
        const int64_t lastFlightStart = b - partial_;
        // Each ring costs 10 more than the one inside it; unless a landing can cost less than its
        // distance (a flat water cost, negative extras), the rings beyond the budget are skipped.
        bool rangeBounded = !flatInFlights_;
        if (rangeBounded && extra) rangeBounded = *std::min_element(extra, extra + grid_.cells_.size()) >= 0;
        while (!heap_.IsEmpty()) {
            const XHexHeapEntry e = heap_.Pop();
            const int32_t index = e.x + e.y * w;
            if (e.cost > cost[index]) {
                hooks.Stale(e, index);
                continue;
            }
            // A flight starts at a turn boundary; the short flight of the points left in the
            // current turn comes first (flag off) or last (flag on).
            int64_t t = e.cost;
            int32_t count;
            int32_t radius;
            if (!leave_) {
                if (t == 0) {
                    count = partialCount;
                    radius = partialRadius;
                } else {
                    t = RoundUpToTurn(t, a);
                    count = fullCount;
                    radius = fullRadius;
                }
            } else {
                t = RoundUpToTurn(t, a);
                const bool last = t == lastFlightStart;
                count = last ? partialCount : fullCount;
                radius = last ? partialRadius : fullRadius;
            }
            if (rangeBounded && t <= b && (b - t) / 10 < radius) {
                const int64_t within = (b - t) / 10;
                count = static_cast<int32_t>(3 * within * (within + 1));
            }
            if (!hooks.Settled(index, e.x, e.y, e.cost, t)) break;
            bool passed = false;
            if (t <= b) {
                for (int32_t i = 0; i < count; ++i) {
                    const XRingOffset& o = rings[i];
                    const int32_t nx = e.x + o.dx;
                    const int32_t ny = e.y + o.dy;
                    if (static_cast<uint32_t>(nx) >= static_cast<uint32_t>(w) ||
                        static_cast<uint32_t>(ny) >= static_cast<uint32_t>(h)) {
                        continue;
                    }
                    const int32_t n = index + o.delta;
                    if (block && block[n]) continue;
                    const uint8_t code = codes[n];
                    if (!landable_[code]) continue;
                    int64_t next = t + (flatLanding_[code] ? flat_ : 10 * o.distance);
                    if (extra) next += extra[n];
                    if (next > b) continue;
                    passed = true;
                    if (!hooks.Accept(n, next)) continue;
                    if (next < cost[n] && !Improve(n, nx, ny, next, e, index)) return;
                }
            }
            hooks.Expanded(index, e.x, e.y, t, passed);
        }
    }

    XSearchGuard guard_;
    XHexGrid& grid_;
    const char* member_;
    const XHexCell* cells_;
    const uint8_t* codes_;
    int32_t width_;
    int32_t height_;
    XHexHeap& heap_;
    XPathSearchScratch& scratch_;

    int32_t cls_ = 0;
    bool flights_ = false;
    int32_t a_ = 0;
    int32_t b_ = 0;
    int32_t partial_ = 0;
    bool leave_ = false;
    const uint8_t* block_ = nullptr;
    const int32_t* extra_ = nullptr;
    int32_t flat_ = X;
    bool flatInFlights_ = false;
    // By cell code: the shared tables of the class, or ownTables_ with a flat water cost.
    const int32_t* stepCost_ = nullptr;
    const bool* landable_ = nullptr;
    const bool* flatLanding_ = nullptr;
    XCodeTables ownTables_;

    int32_t* cost_ = nullptr;
    XPOS* pred_ = nullptr;
    XPOS* origin_ = nullptr;
    bool track_ = false;
    bool overflowed_ = false;
    XCostBuckets* buckets_ = nullptr;
    int64_t pushes_ = 0;
    int64_t pushLimit_;
};

namespace {

// Reach lists: hexes in the order they are settled.
struct ReachHooks {
    bool startReentry = false;
    bool includeStarts = false;
    bool onward = false;
    bool flights = false;
    const uint8_t* block = nullptr;
    XPosList* list = nullptr;
    XPathStepList* steps = nullptr;

    void Stale(const XHexHeapEntry&, int32_t) {}
    bool Settled(int32_t, int32_t, int32_t, int32_t, int64_t) { return true; }
    bool Accept(int32_t, int64_t) { return true; }
    QRV_ALWAYS_INLINE void Expanded(int32_t index, int32_t x, int32_t y, int64_t value, bool passed) {
        if (!includeStarts && value <= 0) return;
        if (onward && !passed) return;
        // A blocked hex is listed only as a start (value 0) of a step search.
        if (!flights && value != 0 && block && block[index]) return;
        if (list) list->push_back(XPOS{x, y});
        if (steps) steps->push_back(XPathStep{XPOS{x, y}, Clamp32(value)});
    }
};

// Searches that end at one hex: the first settled hex the member's rule takes (IsEnd), within
// the budget.
template <class Derived>
struct EndHooks {
    bool startReentry = false;
    bool flights = false;
    const uint8_t* block = nullptr;
    int64_t budget = 0;
    int32_t end = -1;
    bool found = false;

    void Stale(const XHexHeapEntry&, int32_t) {}
    bool Settled(int32_t index, int32_t x, int32_t y, int32_t popped, int64_t) {
        if (popped > budget) return false;
        // A step search never ends on a blocked hex, not even with class 8 passing through.
        if (!flights && block && block[index]) return true;
        if (!static_cast<Derived*>(this)->IsEnd(index, x, y, popped)) return true;
        end = index;
        found = true;
        return false;
    }
    bool Accept(int32_t, int64_t) { return true; }
    void Expanded(int32_t, int32_t, int32_t, int64_t, bool) {}
};

// Paths: the target itself, or with an approach distance the first hex that near it.
struct PathHooks : EndHooks<PathHooks> {
    XPOS target;
    int32_t targetIndex = -1;
    int32_t approach = 0;

    bool IsEnd(int32_t index, int32_t x, int32_t y, int32_t) const {
        if (approach == 0) return index == targetIndex;
        return HexDistance(x, y, target.x, target.y) <= approach;
    }
};

// Goal paths: the first hex whose goal byte is set (a start only without skipStartGoal).
struct GoalHooks : EndHooks<GoalHooks> {
    const uint8_t* goals = nullptr;
    bool skipStartGoal = false;

    bool IsEnd(int32_t index, int32_t, int32_t, int32_t popped) const {
        return goals[index] && !(skipStartGoal && popped == 0);
    }
};

// Best target: every entry that comes out of the heap, stale or not, is scored.
struct TargetHooks {
    bool startReentry = false;
    const uint8_t* targets = nullptr;
    const int32_t* scores = nullptr;
    bool addCost = false;
    int64_t turnPoints = 1;
    int64_t best = X;
    XPOS bestPos = kNoPos;

    void Score(int32_t index, int32_t x, int32_t y, int32_t popped) {
        if (!targets[index]) return;
        const int64_t score = 6 * static_cast<int64_t>(scores[index]) + (addCost ? popped : 0);
        if (score < best) {
            best = score;
            bestPos = XPOS{x, y};
        }
    }
    void Stale(const XHexHeapEntry& e, int32_t index) { Score(index, e.x, e.y, e.cost); }
    bool Settled(int32_t index, int32_t x, int32_t y, int32_t popped, int64_t) {
        Score(index, x, y, popped);
        return true;
    }
    // A hex reached exactly at the end of a turn is kept only when it is a target.
    bool Accept(int32_t n, int64_t next) { return next % turnPoints != 0 || targets[n]; }
    void Expanded(int32_t, int32_t, int32_t, int64_t, bool) {}
};

// Second stage of the two-stage searches: hexes that bring the unit nearer to the sources
// within the allowed detour.
struct DetourHooks {
    bool startReentry = false;
    const int32_t* sourceMap = nullptr;
    const int32_t* scores = nullptr;
    const uint8_t* block = nullptr;
    bool useScores = false;
    int32_t mode = 0;
    int64_t threshold = 0;
    int64_t allowance = 0;  // the from-hex's source value plus the slack
    int64_t budget = 0;
    int64_t bestValue = X;
    int64_t bestScore = 0;
    int32_t best = -1;
    bool failed = false;

    void Stale(const XHexHeapEntry&, int32_t) {}
    bool Settled(int32_t index, int32_t, int32_t, int32_t popped, int64_t) {
        if (popped > budget) {
            failed = true;
            return false;
        }
        if (block && block[index]) return true;
        const int64_t value = sourceMap[index];
        if (!useScores) {
            if (value < bestValue) Take(index, value, 0);
            return true;
        }
        const int64_t score = scores ? scores[index] : 0;
        if (mode != 0) {
            if (score < threshold && value < bestValue) Take(index, value, score);
        } else if (value < bestValue || (value == bestValue && score < bestScore)) {
            Take(index, value, score);
        }
        return true;
    }
    void Take(int32_t index, int64_t value, int64_t score) {
        best = index;
        bestValue = value;
        bestScore = score;
    }
    bool Accept(int32_t n, int64_t next) { return allowance >= next + sourceMap[n]; }
    void Expanded(int32_t, int32_t, int32_t, int64_t, bool) {}
};

}  // namespace

// --- Cost maps ---

void XHexGrid::ComputeCostMap(XIntGrid& out, int32_t moveClass, XPosSpan starts, int32_t turnPoints,
                              int32_t budget, bool leaveCost, const XByteGrid* block, int32_t flatWaterCost,
                              const XIntGrid* extraCost) {
    out.Resize(width_, height_, X);
    XHexSearchRun run(*this, "XHexGrid::ComputeCostMap");
    if (!run.Begin({moveClass, turnPoints, budget, leaveCost, block, flatWaterCost, extraCost})) return;
    run.UseOutput(out.Data(), nullptr, nullptr);
    if (!run.Searches()) {
        for (const XPOS& s : starts) {
            if (run.StartAllowed(s)) out.At(s) = 0;
        }
        return;
    }
    run.SeedCostMapStarts(starts);
    CostMapHooks hooks;
    run.Run(hooks);
    run.ClearBlockedForPassClass(out.Data(), nullptr);
}

void XHexGrid::ComputeCostMap2(XIntGrid& out, int32_t moveClass, const XIntGrid& seeds, int32_t turnPoints,
                               int32_t budget, bool leaveCost, const XByteGrid* block,
                               int32_t flatWaterCost) {
    out.Resize(width_, height_, X);
    XHexSearchRun run(*this, "XHexGrid::ComputeCostMap2");
    if (!run.Begin({moveClass, turnPoints, budget, leaveCost, block, flatWaterCost},
                   {ShapeOf(&seeds, "seed grid")})) {
        return;
    }
    run.UseOutput(out.Data(), nullptr, nullptr);
    auto forEachSeed = [&](auto&& seed) {
        for (int32_t y = 0; y < height_; ++y) {
            for (int32_t x = y & 1; x < width_; x += 2) {
                const XPOS p{x, y};
                const int32_t value = seeds.At(p);
                if (value < X && run.StartAllowed(p)) seed(p, value);
            }
        }
    };
    if (!run.Searches()) {
        forEachSeed([&](XPOS p, int32_t value) { out.At(p) = value; });
        return;
    }
    run.SeedCostMap([&](auto&& seed) {
        forEachSeed([&](XPOS p, int32_t value) { seed(p, run.StartValue(run.IndexOf(p), value)); });
    });
    CostMapHooks hooks;
    run.Run(hooks);
    run.ClearBlockedForPassClass(out.Data(), nullptr);
}

void XHexGrid::SearchVariantB(XIntGrid& out, int32_t moveClass, const XByteGrid& seeds, int32_t turnPoints,
                              int32_t budget, bool leaveCost, const XByteGrid* block) {
    out.Resize(width_, height_, X);
    XHexSearchRun run(*this, "XHexGrid::SearchVariantB");
    if (!run.Begin({moveClass, turnPoints, budget, leaveCost, block}, {ShapeOf(&seeds, "seed mask")})) return;
    run.UseOutput(out.Data(), nullptr, nullptr);
    auto forEachSeed = [&](auto&& seed) {
        for (int32_t y = 0; y < height_; ++y) {
            for (int32_t x = y & 1; x < width_; x += 2) {
                const XPOS p{x, y};
                if (seeds.At(p) && run.StartAllowed(p)) seed(p);
            }
        }
    };
    if (!run.Searches()) {
        forEachSeed([&](XPOS p) { out.At(p) = 0; });
        return;
    }
    run.SeedCostMap(
        [&](auto&& seed) { forEachSeed([&](XPOS p) { seed(p, run.StartValue(run.IndexOf(p), 0)); }); });
    CostMapHooks hooks;
    run.Run(hooks);
    run.ClearBlockedForPassClass(out.Data(), nullptr);
}

void XHexGrid::ComputeCostMapWithOrigins(XIntGrid& out, XPosGrid& origins, int32_t moveClass, XPosSpan starts,
                                         int32_t turnPoints, int32_t budget, bool leaveCost,
                                         const XByteGrid* block, int32_t flatWaterCost) {
    out.Resize(width_, height_, X);
    origins.Resize(width_, height_, kNoPos);
    XHexSearchRun run(*this, "XHexGrid::ComputeCostMapWithOrigins");
    if (!run.Begin({moveClass, turnPoints, budget, leaveCost, block, flatWaterCost})) return;
    run.UseOutput(out.Data(), nullptr, origins.Data());
    if (!run.Searches()) {
        for (const XPOS& s : starts) {
            if (!run.StartAllowed(s)) continue;
            out.At(s) = 0;
            origins.At(s) = s;
        }
        return;
    }
    run.SeedStarts(starts);
    CostMapHooks hooks;
    run.Run(hooks);
    run.ClearBlockedForPassClass(out.Data(), origins.Data());
}

// --- Reach lists ---

namespace {

// Both reach lists: the member hands its list (hexes, or hexes with costs).
void Reach(XHexGrid& grid, const char* member, const XSearchInputs& in, XPosSpan starts, bool includeStarts,
           bool onward, XPosList* list, XPathStepList* steps) {
    XHexSearchRun run(grid, member);
    if (!run.Begin(in)) return;
    ReachHooks hooks;
    hooks.includeStarts = includeStarts;
    hooks.onward = onward;
    hooks.list = list;
    hooks.steps = steps;
    if (!run.Searches()) {
        if (!hooks.includeStarts || hooks.onward) return;
        // Each start once, with cost 0; the private cost grid marks those already listed.
        run.UsePrivate(false);
        for (const XPOS& s : starts) {
            if (!run.StartAllowed(s) || run.Cost()[run.IndexOf(s)] == 0) continue;
            run.Seed(s, 0);
            if (hooks.list) hooks.list->push_back(s);
            if (hooks.steps) hooks.steps->push_back(XPathStep{s, 0});
        }
        grid.GetHeap().Clear();
        return;
    }
    run.UsePrivate(false);
    run.SeedStarts(starts);
    hooks.startReentry = !hooks.includeStarts;
    hooks.flights = run.Flights();
    hooks.block = run.Block();
    if (run.StepsFitHexes()) {
        run.RunStepsInHexes(hooks);
    } else {
        run.Run(hooks);
    }
}

}  // namespace

void XHexGrid::ComputeReachableList(XPosList& out, int32_t moveClass, XPosSpan starts, int32_t turnPoints,
                                    int32_t budget, bool leaveCost, const XByteGrid* block,
                                    bool includeStarts, bool onward) {
    out.clear();
    Reach(*this, "XHexGrid::ComputeReachableList", {moveClass, turnPoints, budget, leaveCost, block}, starts,
          includeStarts, onward, &out, nullptr);
}

void XHexGrid::ComputeReachableCosts(XPathStepList& out, int32_t moveClass, XPosSpan starts,
                                     int32_t turnPoints, int32_t budget, bool leaveCost,
                                     const XByteGrid* block, bool includeStarts, bool onward) {
    out.clear();
    Reach(*this, "XHexGrid::ComputeReachableCosts", {moveClass, turnPoints, budget, leaveCost, block}, starts,
          includeStarts, onward, nullptr, &out);
}

// --- Paths ---

namespace {

// Runs a search that ends at one hex (the hooks say which) and hands back the path to it.
template <class Hooks>
int32_t RunToEnd(XHexSearchRun& run, XPosSpan starts, Hooks& hooks, bool includeStart, XPathStepList& out) {
    run.UsePrivate(true);
    run.SeedStarts(starts);
    hooks.flights = run.Flights();
    hooks.block = run.Block();
    hooks.budget = run.Budget();
    run.Run(hooks);
    if (!hooks.found) return X;
    run.BuildPath(hooks.end, includeStart, out);
    return run.Cost()[hooks.end];
}

}  // namespace

int32_t XHexGrid::ComputePathSteps(XPathStepList& out, int32_t moveClass, XPosSpan starts, XPOS target,
                                   int32_t turnPoints, int32_t budget, const XByteGrid* block,
                                   int32_t approach, bool includeStart) {
    out.clear();
    XHexSearchRun run(*this, "XHexGrid::ComputePathSteps");
    if (!run.Begin({moveClass, turnPoints, budget, false, block})) return X;
    // A position between hexes or off the map is never reached, however near a hex lies to it.
    if (!IsValidPos(target)) {
        LogError("XHexGrid::ComputePathSteps: target (%d, %d) is not a hex of the map; no path", target.x,
                 target.y);
        return X;
    }
    if (!run.Searches()) {
        for (const XPOS& s : starts) {
            if (s == target && run.StartAllowed(s)) {
                out.push_back(XPathStep{target, 0});
                return 0;
            }
        }
        return X;
    }
    PathHooks hooks;
    hooks.target = target;
    hooks.targetIndex = run.IndexOf(target);
    hooks.approach = approach;
    return RunToEnd(run, starts, hooks, includeStart, out);
}

int32_t XHexGrid::SearchVariantD(XPathStepList& out, int32_t moveClass, XPosSpan starts,
                                 const XByteGrid& goals, int32_t turnPoints, int32_t budget,
                                 const XByteGrid* block, bool skipStartGoal, int32_t flatWaterCost,
                                 bool includeStart) {
    out.clear();
    XHexSearchRun run(*this, "XHexGrid::SearchVariantD");
    if (!run.Begin({moveClass, turnPoints, budget, false, block, flatWaterCost, nullptr, true},
                   {ShapeOf(&goals, "goal mask")})) {
        return X;
    }
    if (!run.Searches()) {
        for (const XPOS& s : starts) {
            if (run.StartAllowed(s) && goals.At(s)) {
                out.push_back(XPathStep{s, 0});
                return 0;
            }
        }
        return X;
    }
    GoalHooks hooks;
    hooks.goals = goals.Data();
    hooks.skipStartGoal = skipStartGoal;
    return RunToEnd(run, starts, hooks, includeStart, out);
}

// --- Best target ---

bool XHexGrid::SearchVariantA(XPOS& out, int32_t moveClass, XPosSpan starts, int32_t turnPoints,
                              int32_t budget, bool leaveCost, const XByteGrid* block, const XIntGrid& scores,
                              const XByteGrid& targets, bool addCost) {
    out = kNoPos;
    XHexSearchRun run(*this, "XHexGrid::SearchVariantA");
    if (!run.Begin({moveClass, turnPoints, budget, leaveCost, block},
                   {ShapeOf(&scores, "score grid"), ShapeOf(&targets, "target mask")})) {
        return false;
    }
    if (!run.Searches()) {
        for (const XPOS& s : starts) {
            if (run.StartAllowed(s) && targets.At(s)) out = s;
        }
        return out != kNoPos;
    }
    run.UsePrivate(false);
    run.SeedStarts(starts);
    TargetHooks hooks;
    hooks.targets = targets.Data();
    hooks.scores = scores.Data();
    hooks.addCost = addCost;
    hooks.turnPoints = run.TurnPoints();
    run.Run(hooks);
    out = hooks.bestPos;
    return out != kNoPos;
}

// --- Two-stage searches ---

namespace {

int32_t SearchDetour(XHexGrid& grid, XPathSearchScratch& scratch, const char* member, XPathStepList& out,
                     int32_t moveClass, XPOS from, XPosSpan sources, int32_t turnPoints, int32_t budget,
                     const XByteGrid* sourceBlock, const XByteGrid* block, const XIntGrid* scores,
                     int32_t threshold, int32_t slack, int32_t mode, bool useScores) {
    out.clear();
    XHexSearchRun run(grid, member);
    if (!run.Begin({moveClass, turnPoints, budget, true, sourceBlock},
                   {ShapeOf(block, "second block mask"), ShapeOf(scores, "score grid")})) {
        return X;
    }
    // Nothing to do without move points or budget.
    if (!run.Searches()) return 0;
    if (!grid.IsValidPos(from)) {
        LogError("%s: (%d, %d) is not a hex of the map; nothing searched", member, from.x, from.y);
        return X;
    }

    // Stage 1: what each hex costs to leave towards the nearest source.
    XIntGrid& sourceMap = scratch.SourceMap();
    sourceMap.Resize(grid.GetWidth(), grid.GetHeight(), X);
    run.UseOutput(sourceMap.Data(), nullptr, nullptr);
    run.SeedCostMapStarts(sources);
    CostMapHooks costHooks;
    run.Run(costHooks);
    run.ClearBlockedForPassClass(sourceMap.Data(), nullptr);
    const int32_t fromIndex = run.IndexOf(from);
    const int64_t fromValue = sourceMap.Data()[fromIndex];

    // Stage 2: from the from-hex, within the detour the slack allows.
    run.Configure({moveClass, turnPoints, budget, false, block});
    run.UsePrivate(true);
    if (!run.StartAllowed(from)) return X;
    run.Seed(from, 0);
    DetourHooks hooks;
    hooks.sourceMap = sourceMap.Data();
    hooks.scores = scores ? scores->Data() : nullptr;
    hooks.block = run.Block();
    hooks.useScores = useScores;
    hooks.mode = mode;
    hooks.threshold = threshold;
    hooks.allowance = fromValue + slack;
    hooks.budget = run.Budget();
    hooks.best = fromIndex;
    hooks.bestValue = fromValue;
    hooks.bestScore = (useScores && scores) ? scores->Data()[fromIndex] : 0;
    run.Run(hooks);
    if (hooks.failed || hooks.best == fromIndex) return X;
    run.BuildPath(hooks.best, false, out);
    return run.Cost()[hooks.best];
}

}  // namespace

int32_t XHexGrid::SearchVariantC(XPathStepList& out, int32_t moveClass, int32_t fromX, int32_t fromY,
                                 XPosSpan sources, int32_t turnPoints, int32_t budget,
                                 const XByteGrid* sourceBlock, const XByteGrid* block, const XIntGrid* scores,
                                 int32_t threshold, int32_t slack, int32_t mode) {
    return SearchDetour(*this, *scratch_, "XHexGrid::SearchVariantC", out, moveClass, XPOS{fromX, fromY},
                        sources, turnPoints, budget, sourceBlock, block, scores, threshold, slack, mode,
                        true);
}

int32_t XHexGrid::SearchVariantE(XPathStepList& out, int32_t moveClass, int32_t fromX, int32_t fromY,
                                 XPosSpan sources, int32_t turnPoints, int32_t budget,
                                 const XByteGrid* sourceBlock, const XByteGrid* block, int32_t slack) {
    return SearchDetour(*this, *scratch_, "XHexGrid::SearchVariantE", out, moveClass, XPOS{fromX, fromY},
                        sources, turnPoints, budget, sourceBlock, block, nullptr, 0, slack, 0, false);
}

// --- One-start and per-unit forms ---

int32_t XHexGrid::FindPathSteps(XPathStepList& steps, int32_t moveClass, XPOS start, XPOS target,
                                int32_t turnPoints, int32_t budget, const XByteGrid* block,
                                int32_t approach) {
    return ComputePathSteps(steps, moveClass, XPosSpan(&start, 1), target, turnPoints, budget, block,
                            approach, false);
}

int32_t XHexGrid::FindUnitPath(XPathStepList& steps, const XHexUnit& unit, XPOS target, int32_t budget,
                               const XByteGrid* block, int32_t approach) {
    return FindUnitPathFrom(steps, unit, unit.HexUnitPos(), target, budget, block, approach);
}

int32_t XHexGrid::FindUnitPathFrom(XPathStepList& steps, const XHexUnit& unit, XPOS start, XPOS target,
                                   int32_t budget, const XByteGrid* block, int32_t approach) {
    return FindPathSteps(steps, unit.HexUnitMoveClass(), start, target, unit.HexUnitTurnPoints(), budget,
                         block, approach);
}

int32_t XHexGrid::FindGoalPathFrom(XPathStepList& steps, int32_t moveClass, XPOS start,
                                   const XByteGrid& goals, int32_t turnPoints, int32_t budget,
                                   const XByteGrid* block, bool skipStartGoal, int32_t flatWaterCost) {
    return SearchVariantD(steps, moveClass, XPosSpan(&start, 1), goals, turnPoints, budget, block,
                          skipStartGoal, flatWaterCost, false);
}

int32_t XHexGrid::FindUnitGoalPath(XPathStepList& steps, const XHexUnit& unit, const XByteGrid& goals,
                                   int32_t budget, const XByteGrid* block) {
    return FindUnitGoalPathFrom(steps, unit, unit.HexUnitPos(), goals, budget, block);
}

int32_t XHexGrid::FindUnitGoalPathFrom(XPathStepList& steps, const XHexUnit& unit, XPOS start,
                                       const XByteGrid& goals, int32_t budget, const XByteGrid* block) {
    return FindGoalPathFrom(steps, unit.HexUnitMoveClass(), start, goals, unit.HexUnitTurnPoints(), budget,
                            block, false, X);
}

void XHexGrid::FindReachableHexes(XPosList& list, int32_t moveClass, XPOS start, int32_t turnPoints,
                                  int32_t budget, bool leaveCost, const XByteGrid* block, bool includeStarts,
                                  bool onward) {
    ComputeReachableList(list, moveClass, XPosSpan(&start, 1), turnPoints, budget, leaveCost, block,
                         includeStarts, onward);
}

void XHexGrid::FindUnitReachableHexes(XPosList& list, const XHexUnit& unit, int32_t budget, bool leaveCost,
                                      const XByteGrid* block, bool includeStarts, bool onward) {
    FindReachableHexes(list, unit.HexUnitMoveClass(), unit.HexUnitPos(), unit.HexUnitTurnPoints(), budget,
                       leaveCost, block, includeStarts, onward);
}

void XHexGrid::ComputeUnitCostMap(XIntGrid& out, const XHexUnit& unit, int32_t budget, bool leaveCost,
                                  const XByteGrid* block) {
    const XPOS pos = unit.HexUnitPos();
    ComputeCostMap(out, unit.HexUnitMoveClass(), XPosSpan(&pos, 1), unit.HexUnitTurnPoints(), budget,
                   leaveCost, block, X, nullptr);
}
