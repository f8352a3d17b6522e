#include "ai/tactics/history_optimizer.h"

#include <algorithm>

#include "model/commands/command_types.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"

namespace {

// A score must be below this to choose a unit.
constexpr int32_t kNoScore = 0x01010101;
// The first position a unit gets from an unload or a reload: "placed later", not "nowhere yet".
constexpr XPOS kPlacedLater{-2, -2};

bool IsMove(const XBasicCmd* c) {
    return c->GetTypeId() == cmdtype::kMove;
}
bool IsUnload(const XBasicCmd* c) {
    return c->GetTypeId() == cmdtype::kUnload;
}
bool IsLoad(const XBasicCmd* c) {
    return c->GetTypeId() == cmdtype::kLoad;
}
bool IsFire(const XBasicCmd* c) {
    return c->GetTypeId() == cmdtype::kFire || c->GetTypeId() == cmdtype::kFire2;
}

XPOS MoveTarget(const XBasicCmd* c) {
    return static_cast<const XMoveCmd*>(c)->To();
}
XPOS MoveStart(const XBasicCmd* c) {
    return static_cast<const XMoveCmd*>(c)->From();
}
XPOS UnloadHex(const XBasicCmd* c) {
    return static_cast<const XUnloadCmd*>(c)->Hex();
}

// Movement classes whose walk differs: aircraft show only where they cross countries, and the
// jumping class enters only the hex it lands on.
constexpr int32_t kJumpClass = 8;
bool IsAirClass(int32_t moveClass) {
    return moveClass == 5 || moveClass == 6;
}

// The hexes a placed command took its unit through on this copy, after its start: an applied
// move's stored path (air moves only to their target, as their path is thinned anyway), else
// the hex it ends on.
void AppendWalked(const XBasicCmd* c, XPOS target, XPosList& path) {
    if (IsMove(c)) {
        const auto* move = static_cast<const XMoveCmd*>(c);
        const XUnit* unit = c->GetOwner() ? c->GetOwner()->GetUnit(move->UnitId()) : nullptr;
        const bool air = unit && IsAirClass(unit->GetMoveClass());
        if (!air && !move->Path().empty() && XPOS{move->Path().back().x, move->Path().back().y} == target) {
            for (const XPathPoint& p : move->Path()) path.push_back({p.x, p.y});
            return;
        }
    }
    path.push_back(target);
}

template <class T>
void AddAt(XValueGrid<T>& grid, XPOS p, T delta) {
    if (grid.Contains(p.x, p.y)) grid.At(p) = static_cast<T>(grid.At(p) + delta);
}
template <class T>
void SetAt(XValueGrid<T>& grid, XPOS p, T value) {
    if (grid.Contains(p.x, p.y)) grid.At(p) = value;
}
template <class T>
T GetAt(const XValueGrid<T>& grid, XPOS p) {
    return grid.Contains(p.x, p.y) ? grid.At(p) : T{};
}

}  // namespace

struct ai2HistoryOptimizer::RunState {
    explicit RunState(XHistory& h) : history(h) {}
    XHistory& history;
    XHistory::List extracted;             // the combat commands not yet placed, in issue order
    std::map<int32_t, CommandList> units;  // by unit id: the unit's commands, in issue order
    std::map<int32_t, XPOS> positions;     // where each unit stands in the new order
    std::vector<int32_t> deferred;
    XPOS lastShown = kNoPos;
    // Moves by which a unit leaves its carrier, with the carrier's id: each also sits in the
    // carrier's list, so that neither goes on before the other has caught up.
    std::map<const XBasicCmd*, int32_t> disembarks;

    int32_t CarrierLeft(const XBasicCmd* move) const {
        auto it = disembarks.find(move);
        return it == disembarks.end() ? 0 : it->second;
    }

    // Whether the carrier has made every move it made before `move` (a unit's move off it): only
    // that unit's own earlier moves off it are left before the move in the carrier's list.
    bool CarrierCaughtUp(int32_t carrier, const XBasicCmd* move) const {
        auto it = units.find(carrier);
        if (it == units.end()) return false;
        for (const XBasicCmd* d : it->second) {
            if (d == move) return true;
            if (!IsMove(d) || d->GetActiveUnit() != move->GetActiveUnit() || CarrierLeft(d) != carrier) return false;
        }
        return false;
    }

    XPOS Position(int32_t unit) const {
        auto it = positions.find(unit);
        return it == positions.end() ? kNoPos : it->second;
    }
    const XBasicCmd* Front(int32_t unit) const {
        auto it = units.find(unit);
        return it == units.end() || it->second.empty() ? nullptr : it->second.front();
    }
    // Takes the command out of the extracted list and out of every unit's list.
    XBasicCmdPtr Take(const XBasicCmd* command) {
        for (auto& [id, list] : units) list.remove(const_cast<XBasicCmd*>(command));
        for (auto it = extracted.begin(); it != extracted.end(); ++it) {
            if (it->get() != command) continue;
            XBasicCmdPtr taken = std::move(*it);
            extracted.erase(it);
            return taken;
        }
        return nullptr;
    }
    void Place(const XBasicCmd* command) {
        if (XBasicCmdPtr taken = Take(command)) history.Append(std::move(taken));
    }
};

void ai2HistoryOptimizer::Run() {
    XHistory& history = game_.GetMainHistory();
    const XHexGrid& grid = game_.GetGrid();
    if (!arrivals_.HasSize(grid.GetWidth(), grid.GetHeight())) {
        arrivals_.Resize(grid.GetWidth(), grid.GetHeight());
        occupied_.Resize(grid.GetWidth(), grid.GetHeight());
    } else {
        arrivals_.Fill(0);
        occupied_.Fill(0);
    }
    RunState run(history);
    history.DetachCombatCommands(run.extracted);

    // Who rides which carrier, followed through the commands in their issue order.
    std::map<int32_t, int32_t> aboard = aboardAtStart_;
    for (const XBasicCmdPtr& owned : run.extracted) {
        XBasicCmd* c = owned.get();
        const int32_t active = c->GetActiveUnit();
        const XUnit* passive = game_.GetUnit(c->GetPassiveUnit());
        if (active > 0) run.units[active].push_back(c);
        if (passive && !game_.IsEnemyUnit(*passive) && passive->id != active) run.units[passive->id].push_back(c);
        const bool placed = active > 0 && run.positions.count(active) != 0;
        switch (c->GetTypeId()) {
            case cmdtype::kMove:
                AddAt(arrivals_, MoveTarget(c), 1);
                if (auto ride = aboard.find(active); active > 0 && ride != aboard.end()) {
                    // It steps off its carrier from wherever the carrier is by then. A move does
                    // not end the ride: the unit stays aboard, and the carrier's next move takes
                    // it along, so each of its moves waits for the carrier's moves before it.
                    run.disembarks[c] = ride->second;
                    if (ride->second != active) run.units[ride->second].push_back(c);
                    if (!placed) run.positions[active] = kPlacedLater;
                    break;
                }
                if (active > 0 && !placed) {
                    auto standing = standingAtStart_.find(active);
                    const XPOS start = standing != standingAtStart_.end() ? standing->second : MoveStart(c);
                    run.positions[active] = start;
                    SetAt(occupied_, start, uint8_t{1});
                }
                break;
            case cmdtype::kLoad:
                if (active > 0) aboard[active] = c->GetPassiveUnit();
                if (active > 0 && !placed) {
                    const XPOS at = static_cast<const XLoadCmd*>(c)->BoardingHex();
                    run.positions[active] = at;
                    SetAt(occupied_, at, uint8_t{1});
                }
                break;
            case cmdtype::kUnload:
                aboard.erase(active);
                AddAt(arrivals_, UnloadHex(c), 1);
                if (active > 0 && !placed) run.positions[active] = kPlacedLater;
                break;
            case cmdtype::kReload:
                if (active > 0 && !placed) run.positions[active] = kPlacedLater;
                break;
            default:
                break;
        }
    }
    XUnitPtrList own;
    game_.CollectLocalUnits(own);
    for (XUnit* unit : own) {
        if (!run.positions.count(unit->id) && !unit->carried) run.positions[unit->id] = unit->pos;
    }
    for (auto& [id, p] : run.positions)
        if (p == kPlacedLater) p = kNoPos;

    while (!run.extracted.empty()) {
        if (run.deferred.size() >= run.units.size()) {
            ForcedStep(run);
            continue;
        }
        int32_t best = 0;
        int32_t bestScore = kNoScore;
        for (const auto& [id, list] : run.units) {
            if (std::find(run.deferred.begin(), run.deferred.end(), id) != run.deferred.end()) continue;
            const int32_t score = Score(run, id);
            if (score < bestScore) {
                best = id;
                bestScore = score;
            }
        }
        if (bestScore == kNoScore) {
            ForcedStep(run);
            continue;
        }
        const XUnit* winner = game_.GetUnit(best);
        run.lastShown = winner ? winner->pos : kNoPos;
        bool progressed = MoveUnit(run, best);
        progressed = PlaceLoads(run, best) || progressed;
        progressed = PlaceUnloads(run, best) || progressed;
        progressed = PlaceFire(run, best) || progressed;
        const bool empty = run.units[best].empty();
        if (progressed) {
            run.deferred.clear();
        } else if (!empty) {
            run.deferred.push_back(best);
        }
        if (empty) run.units.erase(best);
    }
    history.MoveToEnd();
    aboardAtStart_.clear();
    standingAtStart_.clear();
}

void ai2HistoryOptimizer::NoteCombatStart() {
    aboardAtStart_.clear();
    standingAtStart_.clear();
    XUnitPtrList own;
    game_.CollectLocalUnits(own);
    for (const XUnit* unit : own) {
        if (unit->carried != 0 && unit->baseId > 0 && game_.GetUnit(unit->baseId) != nullptr)
            aboardAtStart_[unit->id] = unit->baseId;
        else if (unit->carried == 0)
            standingAtStart_[unit->id] = unit->pos;
    }
}

void ai2HistoryOptimizer::LeadingChain(RunState& run, int32_t unit, XPosList& chain) const {
    chain.clear();
    const XPOS own = run.Position(unit);
    // A jumping unit enters only the hex it lands on: two jumps made one would skip the hex
    // between them, and with it what entering that hex did on this copy.
    const XUnit* u = game_.GetUnit(unit);
    const bool jumps = u && u->GetMoveClass() == kJumpClass;
    bool moved = false;
    for (const XBasicCmd* c : run.units[unit]) {
        XPOS hex;
        if (IsMove(c)) {
            if (jumps && moved) break;
            moved = true;
            // A unit's move off this carrier waits for that unit; the unit's own move off its
            // carrier waits until the carrier has made every move it made before.
            if (c->GetActiveUnit() != unit) break;
            if (const int32_t carrier = run.CarrierLeft(c); carrier != 0 && !run.CarrierCaughtUp(carrier, c)) break;
            hex = MoveTarget(c);
        } else if (IsUnload(c) && c->GetActiveUnit() == unit && run.Front(c->GetPassiveUnit()) == c) {
            hex = UnloadHex(c);
        } else {
            break;
        }
        if (GetAt(occupied_, hex) == 1 && hex != own) break;
        if (IsMove(c) && !PassesFreeHexes(c, own)) break;
        chain.push_back(hex);
    }
}

bool ai2HistoryOptimizer::PassesFreeHexes(const XBasicCmd* move, XPOS own) const {
    XPosList walked;
    AppendWalked(move, MoveTarget(move), walked);
    for (const XPOS& p : walked)
        if (GetAt(occupied_, p) == 1 && p != own) return false;
    return true;
}

int32_t ai2HistoryOptimizer::Score(RunState& run, int32_t unit) const {
    const XUnit* u = game_.GetUnit(unit);
    const int32_t d = HexDistanceBetween(run.lastShown, u ? u->pos : kNoPos);
    int32_t n = 0;
    for (const XBasicCmd* c : run.units[unit])
        if (IsMove(c) || IsUnload(c)) ++n;
    XPosList chain;
    LeadingChain(run, unit, chain);
    int32_t i = 0;
    for (size_t k = 0; k < chain.size(); ++k)
        if (GetAt(arrivals_, chain[k]) == 1) i = static_cast<int32_t>(k + 1);
    const int64_t score = static_cast<int64_t>(d) + 3 * static_cast<int64_t>(n) - 3 * static_cast<int64_t>(i);
    return static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, kNoScore));
}

void ai2HistoryOptimizer::ForcedStep(RunState& run) {
    const XBasicCmd* c = run.extracted.front().get();
    const int32_t active = c->GetActiveUnit();
    const XUnit* a = game_.GetUnit(active);
    run.lastShown = a ? a->pos : kNoPos;
    if (IsMove(c)) {
        // The unit leaves the hex it holds in the new order, which need not be the move's from hex:
        // that is where the planner thought it stood, and another unit may hold it. The carrier a
        // unit steps off still holds its hex.
        const XPOS left = run.Position(active);
        if (run.CarrierLeft(c) == 0 && left != kNoPos) SetAt(occupied_, left, uint8_t{0});
        AddAt(arrivals_, MoveTarget(c), -1);
        SetAt(occupied_, MoveTarget(c), uint8_t{1});
        run.positions[active] = MoveTarget(c);
    } else if (IsLoad(c)) {
        const XPOS at = run.Position(active);
        if (at != kNoPos) SetAt(occupied_, at, uint8_t{0});
        run.positions[active] = kNoPos;
    } else if (IsUnload(c)) {
        AddAt(arrivals_, UnloadHex(c), -1);
        SetAt(occupied_, UnloadHex(c), uint8_t{1});
        run.positions[active] = UnloadHex(c);
    }
    run.Place(c);
    run.deferred.clear();
}

bool ai2HistoryOptimizer::MoveUnit(RunState& run, int32_t unit) {
    XPosList chain;
    LeadingChain(run, unit, chain);
    for (XPOS hex : chain) AddAt(arrivals_, hex, -1);
    while (!chain.empty() && GetAt(arrivals_, chain.back()) > 0) {
        AddAt(arrivals_, chain.back(), 1);
        chain.pop_back();
    }
    if (chain.empty()) return false;
    const XBasicCmd* first = run.Front(unit);
    if (first && IsUnload(first)) {
        const XPOS hex = UnloadHex(first);
        run.Place(first);
        SetAt(occupied_, hex, uint8_t{1});
        run.positions[unit] = hex;
        chain.erase(chain.begin());
    }
    if (chain.empty()) return false;
    // A unit aboard starts from its carrier's hex, which the carrier goes on holding.
    const int32_t carrier = run.CarrierLeft(run.Front(unit));
    if (carrier != 0) run.positions[unit] = run.Position(carrier);
    // The commands the chain covers give way to the rewritten moves, which walk the hexes those
    // moves walked here: a move's from hex is the planner's, and its path may pass hexes (and
    // countries) that a straight line between the targets would not.
    XPosList path;
    const XPOS start = run.Position(unit);
    path.push_back(start);
    for (size_t k = 0; k < chain.size(); ++k) {
        const XBasicCmd* c = run.Front(unit);
        AppendWalked(c, chain[k], path);
        run.Take(c);
    }
    AppendPath(run, unit, std::move(path));
    if (carrier != 0) SetAt(occupied_, start, uint8_t{1});
    return true;
}

void ai2HistoryOptimizer::AppendPath(RunState& run, int32_t unit, XPosList path) {
    const XUnit* u = game_.GetUnit(unit);
    const int32_t moveClass = u ? u->GetMoveClass() : 0;
    const XHexGrid& grid = game_.GetGrid();
    if (IsAirClass(moveClass)) {
        // Flights show only where they cross into another country or over a capital.
        auto countryOf = [&](XPOS p) { return grid.GetCountryIdAt(p); };
        auto isCapital = [&](XPOS p) {
            const XCountry* c = game_.GetCountry(countryOf(p));
            return c && c->capital == p;
        };
        size_t h = 0;
        while (h + 1 < path.size()) {
            const XPOS from = path[h];
            const int32_t country = countryOf(from);
            size_t k = h + 1;
            while (k + 1 < path.size()) {
                const XPOS p = path[k];
                const bool passOver =
                    p == from || countryOf(p) == 0 || (country != 0 && countryOf(p) == country && !isCapital(p));
                if (!passOver) break;
                ++k;
            }
            if (path[k] == from) {
                path.resize(h == 0 ? 0 : h + 1);
                break;
            }
            path.erase(path.begin() + static_cast<std::ptrdiff_t>(h + 1), path.begin() + static_cast<std::ptrdiff_t>(k));
            ++h;
        }
    }
    path.erase(std::unique(path.begin(), path.end()), path.end());
    size_t start = 0;
    while (start + 1 < path.size()) {
        size_t end = start + 1;
        for (; end < path.size(); ++end) {
            if (std::find(path.begin() + static_cast<std::ptrdiff_t>(start), path.begin() + static_cast<std::ptrdiff_t>(end),
                          path[end]) != path.begin() + static_cast<std::ptrdiff_t>(end)) {
                break;
            }
        }
        // path[start .. end - 1] holds no hex twice; the next piece starts at its last hex.
        std::vector<XPathPoint> steps;
        int32_t cost = 0;
        for (size_t k = start + 1; k < end; ++k) {
            const int32_t step = grid.GetMoveCostChecked(path[k].x, path[k].y, moveClass);
            cost = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(cost) + step, INT32_MAX));
            steps.push_back({path[k].x, path[k].y, cost});
        }
        const XPOS from = run.Position(unit);
        if (!steps.empty()) {
            const XPOS to{steps.back().x, steps.back().y};
            if (to != from) {
                auto move = std::make_unique<XMoveCmd>(unit, from, to);
                move->SetPath(steps, cost);
                run.history.Append(std::move(move));
                SetAt(occupied_, from, uint8_t{0});
                run.positions[unit] = to;
                SetAt(occupied_, to, uint8_t{1});
            }
        }
        start = end - 1;
    }
}

bool ai2HistoryOptimizer::PlaceLoads(RunState& run, int32_t unit) {
    bool progressed = false;
    for (const XBasicCmd* c = run.Front(unit); c && IsLoad(c); c = run.Front(unit)) {
        const int32_t loaded = c->GetActiveUnit();
        if (c->GetPassiveUnit() != unit || run.Front(loaded) != c) break;
        run.Place(c);
        const XPOS at = run.Position(loaded);
        if (at != kNoPos) SetAt(occupied_, at, uint8_t{0});
        run.positions[loaded] = kNoPos;
        progressed = true;
    }
    return progressed;
}

bool ai2HistoryOptimizer::PlaceUnloads(RunState& run, int32_t unit) {
    bool progressed = false;
    for (const XBasicCmd* c = run.Front(unit); c && IsUnload(c); c = run.Front(unit)) {
        const XPOS hex = UnloadHex(c);
        if (GetAt(occupied_, hex) == 1 || GetAt(arrivals_, hex) > 1) break;
        const int32_t unloaded = c->GetActiveUnit();
        if (c->GetPassiveUnit() != unit || run.Front(unloaded) != c) break;
        run.Place(c);
        SetAt(occupied_, hex, uint8_t{1});
        AddAt(arrivals_, hex, -1);
        run.positions[unloaded] = hex;
        progressed = true;
    }
    return progressed;
}

bool ai2HistoryOptimizer::PlaceFire(RunState& run, int32_t unit) {
    bool progressed = false;
    for (const XBasicCmd* c = run.Front(unit); c && IsFire(c) && run.Position(unit) != kNoPos; c = run.Front(unit)) {
        run.Place(c);
        progressed = true;
    }
    return progressed;
}
