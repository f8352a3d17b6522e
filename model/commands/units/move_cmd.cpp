/*
 * A move command carries its end points, its cost and the hexes between them. Apply of either
 * class uses a stored path as it stands and searches for one only when there is none, then keeps
 * the result in the command. Walk, common to both, first sends the view a display path and then
 * moves the unit over the real one, so smoothing never alters which hexes are entered. XMoveCmd
 * checks the rules and charges the unit, while XDumbMoveCmd needs little more than an existing
 * unit and a path.
 */
#include "model/commands/units/move_cmd.h"

#include <algorithm>

#include "core/base/user_data/log.h"
#include "core/base/texts/string_helpers.h"
#include "model/commands/script_line.h"
#include "model/game_data.h"
#include "model/links/game_view.h"
#include "model/grid/hex_grid.h"
#include "model/grid/movement_costs.h"
#include "model/serial_io.h"
#include "model/units/unit.h"
#include "model/grid/value_grid.h"
#include "model/links/view_event.h"

namespace {

// One path point in a body: x, y and value, four bytes each.
constexpr int32_t kPointBytes = 12;

constexpr int32_t kJumpClass = 8;
// Scripted moves are not limited by move points.
constexpr int32_t kDumbMoveBudget = 10000;

bool IsAirClass(int32_t moveClass) {
    return moveClass == 5 || moveClass == 6;
}

// The display path of a jumping unit: planned around the hexes its class cannot enter, from the
// unit to the destination, then thinned. Without such a path the stored one is shown.
void PlanJumpDisplay(XGameData& game, const XUnit& unit, XPosList& display, int32_t budget) {
    XHexGrid& grid = game.GetGrid();
    // Marks the hexes that movement class 8 cannot enter; the search and the smoothing both keep
    // to this mask.
    XByteGrid mask(grid.GetWidth(), grid.GetHeight(), 0);
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        for (int32_t x = 0; x < grid.GetWidth(); ++x) {
            if (grid.GetMoveCostChecked(x, y, kJumpClass) == kImpassable) mask.At(x, y) = 1;
        }
    }
    XPathStepList steps;
    // The goal is the last point of the stored path. Returning here leaves display untouched,
    // which is what makes the stored path the fallback.
    if (grid.FindUnitPath(steps, unit, display.back(), budget, &mask) == kImpassable || steps.empty()) return;
    XPosList planned{unit.pos};
    for (const XPathStep& s : steps) planned.push_back(s.pos);
    game.SmoothViewPath(planned, unit, &mask);
    display = std::move(planned);
}

// Accepts null, so that a refusal can be logged for a unit that does not exist.
std::string MovingNameOf(const XUnit* unit) {
    return unit ? WStringToString(unit->GetDisplayName()) : std::string();
}

}  // namespace

int XPathMoveCmd::Read(XStream& body) {
    int32_t count = 0;
    if (!serial::ReadI32(body, unitId_) || !serial::ReadI32(body, from_.x) ||
        !serial::ReadI32(body, from_.y) || !serial::ReadI32(body, to_.x) || !serial::ReadI32(body, to_.y) ||
        !serial::ReadI32(body, cost_) || !serial::ReadI32(body, count))
        return 0;
    const int64_t left = body.Remaining();
    // Dividing the bytes left avoids an overflow that multiplying a huge count could cause. With
    // 30 bytes left, 30 / 12 allows 2 points and a count of 3 is refused. A negative Remaining
    // sets no upper limit.
    if (count < 0 || (left >= 0 && count > left / kPointBytes)) {
        LogError("Move command path of %d points refused", count);
        return 0;
    }
    path_.clear();
    for (int32_t i = 0; i < count; ++i) {
        XPathPoint p;
        if (!serial::ReadI32(body, p.x) || !serial::ReadI32(body, p.y) || !serial::ReadI32(body, p.value))
            return 0;
        // Points far outside any map would overflow the distance arithmetic of the walk.
        if (!serial::IsSanePos({p.x, p.y})) {
            path_.clear();
            return 0;
        }
        path_.push_back(p);
    }
    return 1;
}

bool XPathMoveCmd::WriteBody(XStream& body) const {
    if (!(serial::WriteI32(body, unitId_) && serial::WriteI32(body, from_.x) &&
          serial::WriteI32(body, from_.y) && serial::WriteI32(body, to_.x) && serial::WriteI32(body, to_.y) &&
          serial::WriteI32(body, cost_) && serial::WriteI32(body, static_cast<int32_t>(path_.size()))))
        return false;
    for (const XPathPoint& p : path_) {
        if (!(serial::WriteI32(body, p.x) && serial::WriteI32(body, p.y) && serial::WriteI32(body, p.value)))
            return false;
    }
    return true;
}

// Needs an owner, which is dereferenced unchecked. The event must be built before the first
// MoveTo, because the display path starts at the unit's present position.
void XPathMoveCmd::Walk(XUnit& unit, bool show, bool airStraight, int32_t jumpBudget) {
    const bool jump = unit.GetMoveClass() == kJumpClass;
    XGameData& game = *GetOwner();
    XGameView* view = GetGameView();
    if (show && view && !path_.empty()) {
        XPosList display{unit.pos};
        for (const XPathPoint& p : path_) display.push_back({p.x, p.y});
        if (airStraight) {
            // Only the two ends are kept, so the view gets a straight line; the hexes walked below
            // stay the same.
            display = {display.front(), display.back()};
        } else if (jump) {
            PlanJumpDisplay(game, unit, display, jumpBudget);
        } else {
            XByteGrid mask;
            game.BuildMoveMask(mask, unit.side);
            game.SmoothViewPath(display, unit, &mask);
        }
        // Drops the hex the unit stands on: the event lists just the points ahead.
        if (!display.empty()) display.erase(display.begin());
        view->ShowEvent(XViewEvent(1, unit.id, display));
    }
    // Starts at from_ so that the first step also has a hex to leave.
    std::vector<XPathPoint> walk{{from_.x, from_.y, 0}};
    walk.insert(walk.end(), path_.begin(), path_.end());
    if (jump) {
        // A jump goes to the last point at once, and the hexes between get no effects.
        const XPathPoint& last = walk.back();
        unit.MoveTo(last.x, last.y);
        OnHexEntered(from_, nullptr, show);
        OnHexEntered({last.x, last.y}, &unit, show);
        return;
    }
    // Each step moves the unit, then handles the hex left (null unit), then the hex entered. From
    // (2, 3) over (3, 3) to (4, 3) the calls are (2, 3) null, (3, 3) unit, (3, 3) null, (4, 3)
    // unit.
    for (size_t i = 1; i < walk.size(); ++i) {
        unit.MoveTo(walk[i].x, walk[i].y);
        OnHexEntered({walk[i - 1].x, walk[i - 1].y}, nullptr, show);
        OnHexEntered({walk[i].x, walk[i].y}, &unit, show);
    }
}

int XMoveCmd::CanBeMade() const {
    XGameData* game = GetOwner();
    XUnit* unit = game ? game->GetUnit(unitId_) : nullptr;
    if (!unit) return 0;
    // A stored path is checked as a whole; version 1, or a move without a path, has only its
    // destination checked.
    if (!path_.empty() && version_ != 1) {
        XPosList path;
        for (const XPathPoint& p : path_) path.push_back({p.x, p.y});
        return game->IsPathValid(*unit, path) ? 1 : 0;
    }
    return game->IsMoveValid(to_, *unit) ? 1 : 0;
}

int XMoveCmd::Apply(bool show) {
    XGameData* game = GetOwner();
    XUnit* unit = game ? game->GetUnit(unitId_) : nullptr;
    if (!CanBeMade()) {
        LogErrorOnScreen("Can't Apply MoveCmd: %s (%d) from (%d, %d) -> to (%d, %d)", MovingNameOf(unit).c_str(),
                         unitId_, from_.x, from_.y, to_.x, to_.y);
        return 0;
    }
    if (unit->id != unitId_) return 0;
    if (path_.empty()) {
        // Versions up to 5 named their destination only by the last stored point.
        if (version_ <= 5) return 0;
        XByteGrid mask;
        game->BuildMoveMask(mask, unit->side);
        const int32_t destCountry = game->GetGrid().GetCountryIdAt(to_);
        XHexGrid& grid = game->GetGrid();
        for (int32_t y = 0; y < grid.GetHeight() && y < mask.GetHeight(); ++y) {
            for (int32_t x = 0; x < grid.GetWidth() && x < mask.GetWidth(); ++x) {
                const int32_t id = grid.GetCountryId(x, y);
                // The destination's own country stays open, otherwise a move into it could find no
                // path.
                if (id == destCountry) continue;
                const XCountry* c = game->GetCountry(id);
                // The mover's own allies, not the applying copy's: every copy must walk the
                // same hexes, whichever side it belongs to.
                if (c && !c->IsAllyOf(unit->side) && c->invaderSide == 0 && c->guerillaMoney > 0)
                    mask.At(x, y) = 1;
            }
        }
        XPathStepList steps;
        // The first search avoids the countries masked above. If that fails, the second uses the
        // plain move mask, so they are a detour where possible and not a ban.
        int32_t cost = game->FindPath(steps, *unit, to_, unit->GetMovePoints(0), &mask);
        if (cost == kImpassable) {
            XByteGrid plain;
            game->BuildMoveMask(plain, unit->side);
            steps.clear();
            cost = game->FindPath(steps, *unit, to_, unit->GetMovePoints(0), &plain);
        }
        if (cost == kImpassable) steps.clear();
        path_.clear();
        // Keeping the path and cost in the command lets a later Apply of it skip the search.
        for (const XPathStep& s : steps) path_.push_back({s.pos.x, s.pos.y, s.cost});
        cost_ = cost == kImpassable ? 0 : cost;
    }
    if (path_.empty()) return 0;
    const XPOS dest{path_.back().x, path_.back().y};
    Walk(*unit, show, IsAirClass(unit->GetMoveClass()), unit->GetMovePoints(0));
    // Subtracts in 64 bits and stops at zero: 3 points left and a cost of 5 give 0. This comes
    // after Walk, whose jump budget is the move points before payment.
    unit->movesLeft = std::max<int64_t>(0, static_cast<int64_t>(unit->movesLeft) - cost_);
    // Facing follows from the two ends of the whole move, not from its last step.
    unit->facing = XHexGrid::MirrorPoint(from_, dest);
    LogDebug("MOVE: %s (%d) from (%d, %d) -> to (%d, %d)", MovingNameOf(unit).c_str(), unitId_, from_.x, from_.y,
             to_.x, to_.y);
    return 1;
}

std::unique_ptr<XBasicCmd> XMoveCmd::Clone() const {
    auto c = std::make_unique<XMoveCmd>(*this);
    // The copy keeps path and cost but belongs to no game; it needs an owner before it can be
    // applied.
    c->SetOwner(nullptr);
    return c;
}

int XDumbMoveCmd::CanBeMade() const {
    return GetOwner() && GetOwner()->GetUnit(unitId_) ? 1 : 0;
}

int XDumbMoveCmd::Apply(bool show) {
    XGameData* game = GetOwner();
    XUnit* unit = game ? game->GetUnit(unitId_) : nullptr;
    if (!unit) {
        LogErrorOnScreen("Can't Apply DumbMoveCmd(unit not found): %s (%d) from (%d, %d) -> to (%d, %d)", "",
                         unitId_, from_.x, from_.y, to_.x, to_.y);
        return 0;
    }
    // A start of (-1, -1) stands for wherever the unit is now, and is replaced by that position in
    // the command.
    if (from_.x == -1 && from_.y == -1) from_ = unit->pos;
    // Nothing to walk counts as success, before any search.
    if (from_ == to_) return 1;
    if (path_.empty()) {
        XByteGrid mask;
        game->BuildMoveMask(mask, unit->side);
        XPathStepList steps;
        const int32_t cost = game->FindPath(steps, *unit, to_, kDumbMoveBudget, &mask);
        if (cost != kImpassable && !steps.empty()) {
            if (IsAirClass(unit->GetMoveClass())) {
                // An air unit gets a single point, so Walk takes it straight to the destination
                // and only the start and end hexes get effects.
                path_ = {{to_.x, to_.y, cost}};
            } else {
                for (const XPathStep& s : steps) path_.push_back({s.pos.x, s.pos.y, s.cost});
            }
            cost_ = cost;
        }
    }
    if (path_.empty()) {
        LogErrorOnScreen("Can't Apply DumbMoveCmd(path not found): %s (%d) from (%d, %d) -> to (%d, %d)",
                         MovingNameOf(unit).c_str(), unitId_, from_.x, from_.y, to_.x, to_.y);
        return 0;
    }
    // Here movesLeft is not charged; the large budget serves only to plan a jump's display.
    Walk(*unit, show, false, kDumbMoveBudget);
    LogDebug("DUMBMOVE: %s (%d) from (%d, %d) -> to (%d, %d)", MovingNameOf(unit).c_str(), unitId_, from_.x,
             from_.y, to_.x, to_.y);
    return 1;
}

std::unique_ptr<XBasicCmd> XDumbMoveCmd::Clone() const {
    auto c = std::make_unique<XDumbMoveCmd>(*this);
    c->SetOwner(nullptr);
    return c;
}

int XPathMoveCmd::ToScript(XStream& out) const {
    // The script line holds the two ends of the move, without the path or its cost.
    return WriteScriptLine(out, "MoveUnit(%d, %d, %d, %d, %d)\r\n", unitId_, from_.x, from_.y, to_.x, to_.y);
}
