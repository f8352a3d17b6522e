// Every search against the plain reference on random maps: random terrain, auras, block masks,
// extra costs, classes, move points and budgets.
#include <algorithm>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "core/base/random.h"
#include "model/grid/hex_grid.h"
#include "model/tests/grid/grid_test_support.h"
#include "model/tests/grid/reference_search.h"

namespace {

using gridtest::RandomIn;
using reftest::RefSearch;

// Rounds in each test below. SetUp sets the seed again before each test, so raising this number
// adds cases after the present ones and leaves those as they are.
constexpr int kRounds = 300;

// True for the lowest `percent` of the hundred values 0 to 99: Chance(15) is true for 0 to 14.
// Chance(0) is never true and Chance(100) always is.
bool Chance(int percent) {
    return RandomIn(0, 99) < percent;
}

// One random case: a map and the inputs every member shares.
struct Case {
    // The inputs as the searches take them: a is the points of one turn, b the whole budget, and
    // kImpassable as b or flat means no limit or no flat cost. The two has-flags decide whether a
    // grid is handed over at all.
    XHexGrid grid;
    int32_t cls = 0;
    int32_t a = 30;
    int32_t b = kImpassable;
    bool leave = false;
    XByteGrid blockMask;
    bool hasBlock = false;
    XIntGrid extraGrid;
    bool hasExtra = false;
    int32_t flat = kImpassable;
    XPosList starts;

    // Null stands for "no mask", so the searches are tried both without a mask and with one. The
    // pointer leads into this case: its contents change with the next Make, so a reference built
    // from it is good for one round.
    const XByteGrid* Block() const { return hasBlock ? &blockMask : nullptr; }
    const XIntGrid* Extra() const { return hasExtra ? &extraGrid : nullptr; }

    // Draws cells until one is a hex. Only cells whose column and row are both even or both odd
    // are hexes, so about every second draw fails. It ends because Make keeps the map at 2 x 3 or
    // more, where (0, 0) is a hex; the grid must have its size before the call.
    XPOS RandomHex() const {
        for (;;) {
            const XPOS p{RandomIn(0, grid.GetWidth() - 1), RandomIn(0, grid.GetHeight() - 1)};
            if (grid.IsValidPos(p)) return p;
        }
    }

    // Sets every field anew, so nothing of the last round stays. The steps depend on each other:
    // the size comes before the masks and the starts, and a before b. Each draw moves the random
    // sequence on, so a draw added or taken out here changes all the cases after it.
    void Make() {
        const int32_t w = RandomIn(2, 12);
        const int32_t h = RandomIn(3, 12);
        grid.Resize(w, h);
        for (int32_t y = 0; y < h; ++y) {
            // Starting at y & 1 and going by twos visits just the hexes of the row: row 3 has
            // columns 1, 3, 5. Terrain 2 comes up for almost half of them, 45 in 100 plus a
            // thirteenth of the rest, which keeps most maps passable.
            for (int32_t x = y & 1; x < w; x += 2) grid.SetTerrain(x, y, Chance(45) ? 2 : RandomIn(0, 12));
        }
        for (int i = RandomIn(0, 3); i > 0; --i)
            grid.AddAura(RandomIn(0, w - 1), RandomIn(0, h - 1), RandomIn(1, 2));
        // Classes 5 and 6 move in flights, which the reference handles by rules of their own. The
        // extra weight brings them to about 46 cases in 100 instead of 2 in 9.
        cls = Chance(30) ? RandomIn(5, 6) : RandomIn(0, 8);
        const int32_t points[] = {10, 20, 25, 30, 40, 50, 60, 100};
        a = points[RandomIn(0, 7)];
        // Budgets below, at and between whole turns, as the last part of a turn is where flights
        // differ. With a = 30 they are 15, 30, 65, 90, 75 and 150; the last two entries make a
        // quarter of the cases unlimited.
        const int32_t budgets[] = {a / 2, a, 2 * a + 5, 3 * a, 75, 150, kImpassable, kImpassable};
        b = budgets[RandomIn(0, 7)];
        leave = Chance(50);
        hasBlock = Chance(50);
        // The mask gets the map's size even when it goes unused, so a later round cannot meet one
        // of an old size.
        blockMask.Resize(w, h, 0);
        if (hasBlock) {
            for (uint8_t* m = blockMask.Data(); m != blockMask.Data() + blockMask.Count(); ++m)
                *m = Chance(15);
        }
        hasExtra = Chance(30);
        extraGrid.Resize(w, h, 0);
        if (hasExtra) {
            // Now and then costs too large for the cost maps' bucket queue: they take the heap.
            const int32_t most = Chance(20) ? 3000 : 15;
            for (int32_t* e = extraGrid.Data(); e != extraGrid.Data() + extraGrid.Count(); ++e) {
                *e = RandomIn(0, most);
            }
        }
        // A flat cost of 0 is among them: hexes that are not starts can then be reached for
        // nothing.
        const int32_t flats[] = {0, 5, 20, 30};
        flat = Chance(30) ? flats[RandomIn(0, 3)] : kImpassable;
        starts.clear();
        // The first start is always a hex of the map, since the odd entries below are added behind
        // it. Starts may still fall on blocked hexes or inside an aura; StartSeeds sorts those out
        // for the reference.
        for (int i = RandomIn(1, 3); i > 0; --i) starts.push_back(RandomHex());
        if (Chance(10)) starts.push_back(starts.front());  // listed twice
        if (Chance(10)) starts.push_back(XPOS{-2, 0});     // not a hex
    }

    // Goes into the trace of each round, so a failed check names its inputs. The terrain, auras
    // and masks are not in it; they come back by running the test again from its seed.
    std::string Describe() const {
        std::ostringstream s;
        s << "map " << grid.GetWidth() << "x" << grid.GetHeight() << " class " << cls << " a " << a << " b "
          << b << " leave " << leave << " block " << hasBlock << " extra " << hasExtra << " flat " << flat
          << " starts";
        for (const XPOS& p : starts) s << " (" << p.x << "," << p.y << ")";
        return s.str();
    }

    // The reference for this case's inputs. The two flags must follow what the search under test
    // is given: a search without an extra-cost parameter needs withExtra false, or the reference
    // would charge costs the search never saw.
    RefSearch Reference(bool withFlat, bool withExtra) const {
        RefSearch ref(grid);
        ref.cls = cls;
        ref.a = a;
        ref.b = b;
        ref.leave = leave;
        ref.block = Block();
        ref.flat = withFlat ? flat : kImpassable;
        ref.extra = withExtra ? Extra() : nullptr;
        return ref;
    }

    // The starts the reference allows, each with the value it begins at. A start listed twice
    // gives two equal seeds. The seeds depend on ref's class, mask and leave flag, so ref must be
    // set up first.
    std::vector<std::pair<XPOS, int64_t>> StartSeeds(const RefSearch& ref) const {
        std::vector<std::pair<XPOS, int64_t>> seeds;
        for (const XPOS& s : starts) {
            if (ref.StartAllowed(s)) seeds.push_back({s, ref.StepValue(s)});
        }
        return seeds;
    }
};

class SearchAgainstReference : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, and with the seed set here a test
    // gets the same cases whether it runs alone or after others.
    void SetUp() override { XSrand(20240611); }
    // One grid object serves all rounds of a test, so the searches also have to cope with a map
    // that changes its size between two calls.
    Case c;
};

TEST_F(SearchAgainstReference, CostMaps) {
    for (int round = 0; round < kRounds; ++round) {
        c.Make();
        SCOPED_TRACE(c.Describe());
        RefSearch ref = c.Reference(true, true);
        ref.Run(c.StartSeeds(ref));
        XIntGrid map;
        c.grid.ComputeCostMap(map, c.cls, c.starts, c.a, c.b, c.leave, c.Block(), c.flat, c.Extra());
        // Compares the hexes only; what the map holds in the cells between them is left open.
        for (const XPOS& p : ref.Hexes()) {
            ASSERT_EQ(map.At(p), ref.MapValue(p)) << "at " << p.x << "," << p.y;
        }
    }
}

TEST_F(SearchAgainstReference, SeededCostMaps) {
    for (int round = 0; round < kRounds; ++round) {
        c.Make();
        SCOPED_TRACE(c.Describe());
        XIntGrid seeds(c.grid.GetWidth(), c.grid.GetHeight(), kImpassable);
        XByteGrid marks(c.grid.GetWidth(), c.grid.GetHeight(), 0);
        // Positions off the map are skipped because At needs a cell of the grid. A start listed
        // twice keeps the value drawn last, so there is one seed for each hex.
        for (const XPOS& s : c.starts) {
            if (!c.grid.IsValidPos(s)) continue;
            seeds.At(s) = RandomIn(0, 40);
            marks.At(s) = 1;
        }
        // From seed values (flat cost, no extra costs).
        RefSearch ref = c.Reference(true, false);
        // A seed begins at its own value plus the step value of its hex. Unlike in StartSeeds, no
        // StartAllowed test comes first: the seeds go to Run as they stand.
        std::vector<std::pair<XPOS, int64_t>> seeded;
        for (const XPOS& p : ref.Hexes()) {
            if (seeds.At(p) < kImpassable) seeded.push_back({p, seeds.At(p) + ref.StepValue(p)});
        }
        ref.Run(seeded);
        XIntGrid map;
        c.grid.ComputeCostMap2(map, c.cls, seeds, c.a, c.b, c.leave, c.Block(), c.flat);
        for (const XPOS& p : ref.Hexes()) ASSERT_EQ(map.At(p), ref.MapValue(p)) << "at " << p.x << "," << p.y;

        // From marked hexes (neither flat nor extra costs).
        RefSearch marked = c.Reference(false, false);
        std::vector<std::pair<XPOS, int64_t>> fromMarks;
        for (const XPOS& p : marked.Hexes()) {
            if (marks.At(p)) fromMarks.push_back({p, marked.StepValue(p)});
        }
        marked.Run(fromMarks);
        // The map still holds the result of the search before, so a value this search failed to
        // overwrite would show up as a mismatch.
        c.grid.SearchVariantB(map, c.cls, marks, c.a, c.b, c.leave, c.Block());
        for (const XPOS& p : marked.Hexes())
            ASSERT_EQ(map.At(p), marked.MapValue(p)) << "at " << p.x << "," << p.y;
    }
}

TEST_F(SearchAgainstReference, OriginsLeadBackToAStart) {
    for (int round = 0; round < kRounds; ++round) {
        c.Make();
        SCOPED_TRACE(c.Describe());
        RefSearch ref = c.Reference(true, false);
        ref.Run(c.StartSeeds(ref));
        XIntGrid map;
        XPosGrid origins;
        c.grid.ComputeCostMapWithOrigins(map, origins, c.cls, c.starts, c.a, c.b, c.leave, c.Block(), c.flat);
        for (const XPOS& p : ref.Hexes()) {
            ASSERT_EQ(map.At(p), ref.MapValue(p)) << "at " << p.x << "," << p.y;
            const XPOS origin = origins.At(p);
            // An unreached hex must name no origin, and there is no route to check for it.
            if (map.At(p) == kImpassable) {
                ASSERT_EQ(origin, kNoPos);
                continue;
            }
            ASSERT_NE(std::find(c.starts.begin(), c.starts.end(), origin), c.starts.end());
            // The route began at that start: from it alone the hex costs the same in steps. In
            // flights other starts only take the short flight of the points left, so from one
            // start alone a hex may cost less, never more.
            RefSearch single = c.Reference(true, false);
            single.Run({{origin, single.StepValue(origin)}});
            if (single.Flights()) {
                ASSERT_LE(single.MapValue(p), map.At(p)) << "at " << p.x << "," << p.y;
            } else {
                ASSERT_EQ(single.MapValue(p), map.At(p)) << "at " << p.x << "," << p.y;
            }
        }
    }
}

// What the reach lists must hold, with each hex's cost, by the listing rules.
std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> ExpectedReach(const Case& c, const RefSearch& ref,
                                                                          bool includeStarts, bool onward) {
    // Each hex has a list of costs rather than one, so that a hex listed twice by mistake does not
    // pass for one listed once.
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> expected;
    const auto key = [](XPOS p) { return std::make_pair(p.x, p.y); };
    if (ref.Flights()) {
        for (const XPOS& p : ref.Hexes()) {
            if (!ref.Recorded(p)) continue;
            // t is the cost so far rounded up to a whole turn, the moment the next flight can
            // begin, and it is the cost the lists give. With a = 30 and b = 75 a hex reached at 10
            // is listed at 30 and one reached at 70 at 90, although 90 is over the budget.
            const auto [t, radius] = ref.Flight(ref.G(p));
            bool passed = false;
            for (const XPOS& v : ref.Hexes()) {
                const int64_t d = HexDistanceBetween(p, v);
                if (t > ref.b || d < 1 || d > radius || ref.Blocked(v) || !ref.FreeOfAura(v) ||
                    gMoveCostTable[c.grid.GetTerrainAt(v)][ref.cls] == kImpassable) {
                    continue;
                }
                // Each hex flown costs 10. From t = 60 with b = 75 a landing one hex away ends at
                // 70 and counts; two hexes away would be 80.
                passed |= t + 10 * d <= ref.b;
            }
            if ((includeStarts || t > 0) && (!onward || passed))
                expected[key(p)].push_back(static_cast<int32_t>(t));
        }
        return expected;
    }
    // Whether a step search could move on from p at cost g. With the leave flag g alone is held
    // against the budget; without it the neighbour's entering cost counts too, so at cost 10 with
    // a budget of 10 no further hex can be entered.
    const auto passedFrom = [&](XPOS p, int64_t g) {
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS v = HexNeighbour(p, d);
            if (!c.grid.IsValidPos(v) || (ref.Blocked(v) && ref.cls != kMoveClassPassBlock)) continue;
            if (ref.leave ? g <= ref.b : g + ref.Enter(v) <= ref.b) return true;
        }
        return false;
    };
    // Adds one entry if the rules allow it. With the leave flag g includes the hex's own cost,
    // which the lists leave out, so it is taken off first. A blocked hex passes only at cost 0,
    // that is as a start.
    const auto list = [&](XPOS p, int64_t g) {
        const int64_t e = ref.leave ? g - ref.Own(p) : g;
        if ((includeStarts || e > 0) && (!onward || passedFrom(p, g)) && (e == 0 || !ref.Blocked(p))) {
            expected[key(p)].push_back(static_cast<int32_t>(e));
        }
    };
    std::vector<char> isStart(c.grid.GetWidth() * c.grid.GetHeight(), 0);
    for (const XPOS& s : c.starts) {
        if (ref.StartAllowed(s)) isStart[ref.Idx(s)] = 1;
    }
    for (const XPOS& p : ref.Hexes()) {
        if (!ref.Recorded(p)) continue;
        list(p, ref.G(p));
        if (includeStarts || !isStart[ref.Idx(p)]) continue;
        // Without listed starts a start comes back once, at the cheapest cost of re-entering it.
        if (ref.Blocked(p) && ref.cls != kMoveClassPassBlock) continue;
        // The cheapest way back in over a recorded neighbour: at 10 a hex, out for 10 and back for
        // 20. With the leave flag the budget is held against the cost at the neighbour, without it
        // against the cost after re-entering.
        int64_t back = kImpassable;
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS u = HexNeighbour(p, d);
            if (!c.grid.IsValidPos(u) || !ref.Recorded(u)) continue;
            const int64_t gu = ref.G(u);
            const int64_t nw = gu + ref.Enter(p);
            if (nw >= kImpassable || (ref.leave ? gu > ref.b : nw > ref.b)) continue;
            back = std::min(back, nw);
        }
        if (back < kImpassable) list(p, back);
    }
    return expected;
}

TEST_F(SearchAgainstReference, ReachLists) {
    for (int round = 0; round < kRounds; ++round) {
        c.Make();
        const bool includeStarts = Chance(50);
        const bool onward = Chance(30);
        SCOPED_TRACE(c.Describe() + " include " + std::to_string(includeStarts) + " onward " +
                     std::to_string(onward));
        RefSearch ref = c.Reference(false, false);
        ref.Run(c.StartSeeds(ref));
        XPathStepList costs;
        XPosList list;
        c.grid.ComputeReachableCosts(costs, c.cls, c.starts, c.a, c.b, c.leave, c.Block(), includeStarts,
                                     onward);
        c.grid.ComputeReachableList(list, c.cls, c.starts, c.a, c.b, c.leave, c.Block(), includeStarts,
                                    onward);
        ASSERT_EQ(list.size(), costs.size());
        std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> got;
        for (size_t i = 0; i < costs.size(); ++i) {
            // Both searches get the same arguments and must give the same hexes in the same order,
            // not just the same set.
            ASSERT_EQ(list[i], costs[i].pos);
            got[{costs[i].pos.x, costs[i].pos.y}].push_back(costs[i].cost);
        }
        auto expected = ExpectedReach(c, ref, includeStarts, onward);
        // The order of several costs of one hex does not matter here, so both sides are sorted
        // before they are compared.
        for (auto& [p, v] : got) std::sort(v.begin(), v.end());
        for (auto& [p, v] : expected) std::sort(v.begin(), v.end());
        if (!includeStarts && c.leave && !ref.Flights()) {
            // With the leave flag a start counts as one only once it was settled, so whether a
            // neighbouring start's offer comes back to it depends on which of the two settles
            // first: compare the other hexes.
            for (const XPOS& s : c.starts) {
                got.erase({s.x, s.y});
                expected.erase({s.x, s.y});
            }
        }
        ASSERT_EQ(got, expected);
        // Settled cheapest first.
        if (ref.Flights() || !c.leave) {
            // Steps with the leave flag are left out because their own cost is taken off after
            // settling: hexes settled at 20 and 22 with own costs 5 and 10 are listed as 15 and
            // 12.
            for (size_t i = 1; i < costs.size(); ++i)
                ASSERT_LE(costs[i - 1].cost, costs[i].cost) << "entry " << i;
        }
    }
}

TEST_F(SearchAgainstReference, Paths) {
    for (int round = 0; round < kRounds; ++round) {
        c.Make();
        const XPOS target = c.RandomHex();
        SCOPED_TRACE(c.Describe() + " to " + std::to_string(target.x) + "," + std::to_string(target.y));
        // The path search has no leave flag, so the reference must run without it as well; this
        // has to come before Reference copies the field.
        c.leave = false;
        RefSearch ref = c.Reference(false, false);
        ref.Run(c.StartSeeds(ref));
        XPathStepList steps;
        const int32_t cost =
            c.grid.ComputePathSteps(steps, c.cls, c.starts, target, c.a, c.b, c.Block(), 0, true);
        // A step search may record a blocked hex, as a start or for the class that passes blocked
        // hexes, but a path must not end there.
        const bool reachable = ref.Recorded(target) && (ref.Flights() || !ref.Blocked(target));
        if (!reachable) {
            ASSERT_EQ(cost, kImpassable);
            ASSERT_TRUE(steps.empty());
            continue;
        }
        ASSERT_EQ(cost, ref.G(target));
        // CheckPath answers with an empty text when it finds nothing wrong. The route itself is
        // not compared with a fixed one, since several may cost the same.
        ASSERT_EQ(ref.CheckPath(steps), "");
        ASSERT_EQ(steps.back(), (XPathStep{target, cost}));
    }
}

TEST_F(SearchAgainstReference, GoalPaths) {
    for (int round = 0; round < kRounds; ++round) {
        c.Make();
        const bool skipStartGoal = Chance(50);
        XByteGrid goals(c.grid.GetWidth(), c.grid.GetHeight(), 0);
        for (uint8_t* g = goals.Data(); g != goals.Data() + goals.Count(); ++g) *g = Chance(10);
        // Puts a goal on a start often enough for skipStartGoal to make a difference.
        if (Chance(30) && c.grid.IsValidPos(c.starts.front())) goals.At(c.starts.front()) = 1;
        SCOPED_TRACE(c.Describe() + " skip " + std::to_string(skipStartGoal));
        c.leave = false;
        RefSearch ref = c.Reference(true, false);
        // Set for this search alone: the cost maps with a flat cost are compared without it, so
        // their reference cannot be reused here.
        ref.flatInFlights = true;
        ref.Run(c.StartSeeds(ref));
        int64_t best = kImpassable;
        for (const XPOS& p : ref.Hexes()) {
            if (!ref.Recorded(p) || !goals.At(p) || (!ref.Flights() && ref.Blocked(p))) continue;
            // Judged by the cost, not by the list of starts: a hex reached for nothing over a flat
            // cost of 0 is skipped too.
            if (skipStartGoal && ref.G(p) == 0) continue;
            best = std::min(best, ref.G(p));
        }
        XPathStepList steps;
        const int32_t cost = c.grid.SearchVariantD(steps, c.cls, c.starts, goals, c.a, c.b, c.Block(),
                                                   skipStartGoal, c.flat, true);
        ASSERT_EQ(cost, best);
        if (best == kImpassable) {
            ASSERT_TRUE(steps.empty());
            continue;
        }
        ASSERT_EQ(ref.CheckPath(steps), "");
        // Which goal was taken is left open, as two may be equally cheap; it must be a goal and
        // cost the best value.
        ASSERT_EQ(steps.back().cost, cost);
        ASSERT_TRUE(goals.At(steps.back().pos));
    }
}

TEST_F(SearchAgainstReference, BestTargets) {
    for (int round = 0; round < kRounds; ++round) {
        c.Make();
        const bool addCost = Chance(50);
        XByteGrid targets(c.grid.GetWidth(), c.grid.GetHeight(), 0);
        XIntGrid scores(c.grid.GetWidth(), c.grid.GetHeight(), 0);
        for (const XPOS& p : gridtest::AllHexes(c.grid)) {
            targets.At(p) = Chance(20);
            scores.At(p) = RandomIn(0, 30);
        }
        SCOPED_TRACE(c.Describe() + " add " + std::to_string(addCost));
        RefSearch ref = c.Reference(false, false);
        // A hex reached exactly at a turn's end is kept only when it is a target.
        ref.accept = [&](XPOS p, int64_t nw) { return nw % c.a != 0 || targets.At(p); };
        // The rule above must be set before the run. With a = 20 and 10 a hex, the hexes at 20 are
        // refused unless they are targets, so a target at 30 behind them is not found.
        ref.Run(c.StartSeeds(ref));
        // Lower is better, and one point of score weighs as much as 6 points of movement: score 2
        // at cost 40 gives 52 and loses to score 3 at cost 20, which gives 38.
        const auto scoreOf = [&](XPOS p) {
            return 6 * static_cast<int64_t>(scores.At(p)) + (addCost ? ref.G(p) : 0);
        };
        int64_t best = kImpassable;
        for (const XPOS& p : ref.Hexes()) {
            if (ref.Recorded(p) && targets.At(p)) best = std::min(best, scoreOf(p));
        }
        XPOS out;
        const bool found = c.grid.SearchVariantA(out, c.cls, c.starts, c.a, c.b, c.leave, c.Block(), scores,
                                                 targets, addCost);
        ASSERT_EQ(found, best < kImpassable);
        if (!found) {
            ASSERT_EQ(out, kNoPos);
            continue;
        }
        ASSERT_TRUE(targets.At(out));
        ASSERT_TRUE(ref.Recorded(out));
        // Compares the values, not the hexes, because several targets can share the best one.
        ASSERT_EQ(scoreOf(out), best);
    }
}

TEST_F(SearchAgainstReference, DetourSearches) {
    for (int round = 0; round < kRounds; ++round) {
        c.Make();
        const XPOS from = c.RandomHex();
        const int32_t slack = RandomIn(0, 3) * 10;
        const bool withScores = Chance(50);
        const int32_t mode = RandomIn(0, 1);
        const int32_t threshold = RandomIn(0, 20);
        XByteGrid second(c.grid.GetWidth(), c.grid.GetHeight(), 0);
        for (uint8_t* m = second.Data(); m != second.Data() + second.Count(); ++m) *m = Chance(10);
        XIntGrid scores(c.grid.GetWidth(), c.grid.GetHeight(), 0);
        for (int32_t* s = scores.Data(); s != scores.Data() + scores.Count(); ++s) *s = RandomIn(0, 20);
        SCOPED_TRACE(c.Describe() + " from " + std::to_string(from.x) + "," + std::to_string(from.y) +
                     " slack " + std::to_string(slack) + " scores " + std::to_string(withScores) + " mode " +
                     std::to_string(mode) + " threshold " + std::to_string(threshold));

        // The sources' leave-cost map over the first mask.
        c.leave = true;
        RefSearch sources = c.Reference(false, false);
        sources.Run(c.StartSeeds(sources));
        // What the sources' map gives for the from-hex, the value to beat. It may be kImpassable;
        // the sums with slack are made in 64 bits and cannot overflow.
        const int64_t k = sources.MapValue(from);
        // From the from-hex within the detour, over the second mask.
        RefSearch way(c.grid);
        way.cls = c.cls;
        way.a = c.a;
        way.b = c.b;
        way.block = &second;
        // Keeps a hex only if the way to it plus its value on the sources' map is at most slack
        // more than k. With k = 30 and slack 10, a hex 20 away with value 20 just fits at 40; with
        // slack 0 it would not.
        way.accept = [&](XPOS p, int64_t nw) { return k + slack >= nw + sources.MapValue(p); };
        way.Run({{from, 0}});

        std::pair<int64_t, int64_t> best{k, withScores ? scores.At(from) : 0};
        for (const XPOS& p : way.Hexes()) {
            if (!way.Recorded(p) || second.At(p)) continue;
            const std::pair<int64_t, int64_t> candidate{sources.MapValue(p), withScores ? scores.At(p) : 0};
            // Without scores, or in mode 1, only the value on the sources' map is compared, and
            // mode 1 drops hexes scoring at or above the threshold. Mode 0 compares pairs: the map
            // value first, then the lower score among equals.
            if (!withScores || mode == 1) {
                if (withScores && candidate.second >= threshold) continue;
                if (candidate.first < best.first) best = {candidate.first, candidate.second};
            } else if (candidate < best) {
                best = candidate;
            }
        }
        // The best value only: among equals the first settled wins, which the order decides.
        const bool better =
            way.StartAllowed(from) &&
            (withScores && mode == 0 ? best < std::make_pair(k, int64_t{scores.At(from)}) : best.first < k);

        XPathStepList steps;
        const int32_t cost = withScores
                                 ? c.grid.SearchVariantC(steps, c.cls, from.x, from.y, c.starts, c.a, c.b,
                                                         c.Block(), &second, &scores, threshold, slack, mode)
                                 : c.grid.SearchVariantE(steps, c.cls, from.x, from.y, c.starts, c.a, c.b,
                                                         c.Block(), &second, slack);
        if (!better) {
            ASSERT_EQ(cost, kImpassable);
            ASSERT_TRUE(steps.empty());
            continue;
        }
        ASSERT_FALSE(steps.empty());
        const XPOS end = steps.back().pos;
        ASSERT_EQ(sources.MapValue(end), best.first);
        // In mode 1 hexes with the same map value may have different scores, so the score of the
        // end is fixed in mode 0 only.
        if (withScores && mode == 0) {
            ASSERT_EQ(scores.At(end), best.second);
        }
        ASSERT_EQ(cost, way.G(end));
        // These searches return the steps without the from-hex, while CheckPath is given whole
        // routes, so it is put in front at cost 0.
        XPathStepList withStart{XPathStep{from, 0}};
        withStart.insert(withStart.end(), steps.begin(), steps.end());
        ASSERT_EQ(way.CheckPath(withStart), "");
    }
}

}  // namespace
