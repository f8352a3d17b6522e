// Transports that still have move points after the destination calculation move on along a
// safe path towards their goals within this move: the path's hexes become extra steps of the
// transport's record, and the cargo aboard rides along.
#include <algorithm>
#include <cstdint>

#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "ai/tactics/transport/transport_optimizer.h"
#include "ai/tactics/transport/transport_special_ops.h"
#include "model/grid/hex_grid.h"
#include "model/grid/movement_costs.h"
#include "model/grid/path_step.h"

namespace {

constexpr int32_t kAdvanceAirKind = 12;
constexpr int32_t kAdvanceCostLimit = 10000;
constexpr int32_t kAdvanceThreatSlack = 10;
// The last step a record may reach here: the move that holds it must still be able to take
// one more step, or its next evaluation refuses it.
constexpr int32_t kAdvanceLastStep = kAiSteps - 2;

bool AdvanceTransport(const ai2TacticUnit& u) {
    return u.resource != nullptr && u.Kind() != kAdvanceAirKind && ai2KindIsTransport(u.Kind());
}

bool AdvanceMarked(const XByteGrid& g, XPOS p) {
    return g.Contains(p.x, p.y) && g.At(p) != 0;
}

}  // namespace

// Transports are handled in record order, and each one that finds a path frees its old hex and
// marks the one it ends on, so a later transport plans around where the earlier ones stopped.
void ai2AdvanceTransports(ai2TransportContext& c) {
    XHexGrid& grid = c.grid;
    std::vector<ai2TacticUnit>& records = c.records;
    // One loaded transport with points left is enough to go on; the loop below does not test
    // cargoCount, so empty transports may advance in the same call.
    const bool any = std::any_of(records.begin(), records.end(), [](const ai2TacticUnit& u) {
        return AdvanceTransport(u) && u.PointsNow() > 0 && u.cargoCount != 0;
    });
    if (!any) return;
    const int32_t w = grid.GetWidth();
    const int32_t h = grid.GetHeight();
    XByteGrid marked = c.blocked;
    if (!marked.HasSize(w, h)) marked.Resize(w, h, 0);
    for (const ai2TacticUnit& r : records) {
        if (r.resource != nullptr && r.Kind() != kAdvanceAirKind && grid.IsValidPos(r.Hex())) marked.At(r.Hex()) = 1;
    }
    const XByteGrid& ops = c.specOps.OperationHexes();
    const XByteGrid& reserved = c.specOps.ReservedHexes();
    XIntGrid toGoal;
    XPathStepList path;

    for (ai2TacticUnit& t : records) {
        if (!AdvanceTransport(t) || t.VariantAt(t.currentStep) != 0) continue;
        const int32_t p = t.PointsNow();
        const int32_t code = t.CodeAt(t.currentStep);
        // The range lets codes -3 to -1 through; transports with boarding (-4), setting down (-5)
        // or a code from 0 up stay where they are.
        if (p <= 0 || code < kCodeHold - 1 || code > kCodePlain) continue;
        const bool settingDown = std::any_of(records.begin(), records.end(), [&](const ai2TacticUnit& r) {
            return r.carrier == t.resource && r.CodeAt(r.currentStep) == kCodeSetDown;
        });
        // Cargo setting down in its current step ties the transport to its hex.
        if (settingDown || t.currentStep >= kAdvanceLastStep) continue;

        const XPOS from = t.Hex();
        const int32_t mc = t.MovementClass();
        const int32_t hp = t.resource->GetHP();
        XPosList targets;
        if (code == kCodePlain && grid.IsValidPos(t.goalHex)) {
            XByteGrid safe(w, h, 0);
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    const XPOS q{x, y};
                    const int32_t threat = c.threat.Contains(x, y) ? c.threat.At(q) : 0;
                    // A hex is safe only while its threat is below the transport's hit points:
                    // with 5 hit points, 4 passes and 5 does not.
                    if (threat < hp && !AdvanceMarked(ops, q) && !AdvanceMarked(reserved, q)) safe.At(q) = 1;
                }
            }
            const XPOS goal = t.goalHex;
            // The costs are spread from the goal outwards, so toGoal rates each hex by its way to
            // the goal for the choice of the target below.
            grid.ComputeCostMap(toGoal, mc, XPosSpan(&goal, 1), t.resource->GetTypeMP(), kAdvanceCostLimit, false,
                                &c.auxiliary);
            XPOS target = kNoPos;
            grid.SearchVariantA(target, mc, XPosSpan(&from, 1), p, p, false, &marked, toGoal, safe, false);
            if (grid.IsValidPos(target)) targets.push_back(target);
        }
        // The goal itself becomes the target for a transport whose code is not plain, and for a
        // plain one whose search found nothing.
        if (targets.empty() && grid.IsValidPos(t.goalHex)) targets.push_back(t.goalHex);
        if (targets.empty()) continue;

        path.clear();
        const int32_t cost = grid.SearchVariantC(path, mc, from.x, from.y, XPosSpan(targets.data(), targets.size()),
                                                 p, p, &c.blocked, &marked, &c.threat, hp, kAdvanceThreatSlack, 0);
        if (cost == kImpassable || cost == 0 || path.empty()) continue;

        if (grid.IsValidPos(from)) marked.At(from) = 0;
        const int32_t old = t.currentStep;
        const auto os = static_cast<size_t>(old);
        // The steps must end at kAdvanceLastStep, 13: from step 10 there is room for 3 more, and
        // the rest of the path is dropped.
        const size_t room = static_cast<size_t>(kAdvanceLastStep - old);
        int32_t last = old;
        for (size_t i = 0; i < path.size() && i < room; ++i) {
            const auto n = static_cast<size_t>(++last);
            t.path[n] = path[i].pos;
            // Path costs count from the start of the path, so they come off the points of the old
            // step: 60 points and costs of 10, 20 and 30 leave 50, 40 and 30.
            t.movePoints[n] = t.movePoints[os] - path[i].cost;
            t.stepCode[n] = t.stepCode[n - 1];
            t.stepRecord[n] = ai2StepRecord{};
            t.stepValue[n] = t.stepValue[n - 1];
            t.hopCount[n] = 0;
        }
        // The advance stops before hexes that a special operation uses or keeps free.
        while (last > old && (AdvanceMarked(ops, t.path[static_cast<size_t>(last)]) ||
                              AdvanceMarked(reserved, t.path[static_cast<size_t>(last)])))
            --last;
        // Steps written beyond last stay in the arrays, but currentStep decides which one holds.
        // If each new hex was given up, last equals old and the transport has not moved.
        t.currentStep = last;
        t.hopCount[os] = last - old;
        if (last > old) {
            t.forcedHex = kNoPos;
            c.changed = true;
        }
        const XPOS now = t.Hex();
        if (grid.IsValidPos(now)) marked.At(now) = 1;
        // Cargo keeps its own step number and only gets the transport's new hex there; a unit
        // still boarding keeps its hex.
        for (ai2TacticUnit& r : records) {
            if (r.carrier != t.resource || &r == &t) continue;
            const int32_t rc = r.CodeAt(r.currentStep);
            if (rc == kCodeSetDown || rc == kCodeBoard) r.path[static_cast<size_t>(ai2TacticUnit::Clamp(r.currentStep))] = now;
        }
    }
}
