#pragma once
// Moves of a unit along a path: XMoveCmd (a player's move, paid with move points) and
// XDumbMoveCmd (a scripted move, not limited by move points). A move keeps the path it planned,
// so that a replay or the opponent's copy walks the same hexes without a new search.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/commands/basic_cmd.h"
#include "model/commands/command_types.h"
#include "model/grid/xpos.h"

class XUnit;

struct XPathPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t value = 0;
    friend bool operator==(const XPathPoint&, const XPathPoint&) = default;
};

class XPathMoveCmd : public XBasicCmd {
public:
    XPathMoveCmd(int32_t typeId, int32_t unitId, XPOS from, XPOS to)
        : XBasicCmd(typeId, kCommandVersion), unitId_(unitId), from_(from), to_(to) {}
    int32_t UnitId() const { return unitId_; }
    XPOS From() const { return from_; }
    XPOS To() const { return to_; }
    int32_t Cost() const { return cost_; }
    const std::vector<XPathPoint>& Path() const { return path_; }
    void SetPath(const std::vector<XPathPoint>& path, int32_t cost) {
        path_ = path;
        cost_ = cost;
    }

    // The point count is checked against the body: a frame cannot announce more than it holds.
    int Read(XStream& body) override;
    int32_t GetActiveUnit() const override { return unitId_; }
    int ToScript(XStream& out) const override;

protected:
    bool WriteBody(XStream& body) const override;
    // Shows the move and walks the unit along from + path, with the hex effects in path order.
    // Units of movement class 8 jump; their display path is planned anew with the budget.
    void Walk(XUnit& unit, bool show, bool airStraight, int32_t jumpBudget);

    int32_t unitId_;
    XPOS from_;
    XPOS to_;
    int32_t cost_ = 0;
    std::vector<XPathPoint> path_;
};

class XMoveCmd : public XPathMoveCmd {
public:
    XMoveCmd(int32_t unitId = 0, XPOS from = {}, XPOS to = {})
        : XPathMoveCmd(cmdtype::kMove, unitId, from, to) {}
    int Apply(bool show) override;
    int CanBeMade() const override;
    std::unique_ptr<XBasicCmd> Clone() const override;
};

class XDumbMoveCmd : public XPathMoveCmd {
public:
    XDumbMoveCmd(int32_t unitId = 0, XPOS from = {}, XPOS to = {})
        : XPathMoveCmd(cmdtype::kDumbMove, unitId, from, to) {}
    int Apply(bool show) override;
    int CanBeMade() const override;
    std::unique_ptr<XBasicCmd> Clone() const override;
};
