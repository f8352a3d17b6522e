// A candidate move's planned steps as game commands: pending loads and hops first, then stage by
// stage the moves (in sweeps, so that a unit waits for the unit standing on its target), the
// transport variant of the stage, loads, unloads and the remaining hops. Each command reaches the
// game at once, so the next one is checked against the game as the earlier ones left it.
#include "ai/base/resources.h"
#include "ai/tactics/move_store.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/grid/hex_distance.h"

namespace {

constexpr int32_t kIssueAirKind = 12;

int32_t CarrierId(const ai2TacticUnit& u) {
    return u.carrier ? u.carrier->GetUnitId() : 0;
}

// The re-based first step says aboard or not as the game has the unit, not as the plan hoped: a
// load or unload the rules refused left the unit where it was. Planned aboard while it holds its
// hex, it would be ridden along by its carrier and others would be planned onto its hex; planned
// ashore while aboard, its next move would leave it aboard, dragged along by the carrier's moves.
void ReconcileWithCarrier(const ai2TacticUnit& u, ai2StepRecord& first, int32_t& code) {
    const bool aboard = u.resource->IsAboard();
    const bool plannedAboard = first.action == kActionLoaded;
    if (aboard == plannedAboard) return;
    if (aboard) {
        first.action = kActionLoaded;
        code = kCodeBoard;
    } else {
        first.action = kActionNone;
        code = kCodeApplied;
    }
}

}  // namespace

bool ai2Move::IssueCommands(XGameData& game, const ai2CommandSink& sink, std::vector<ai2TacticUnit>& records,
                            bool rebase) {
    const auto skip = [](const ai2TacticUnit& u) {
        return u.resource == nullptr || u.Kind() == kIssueAirKind;
    };
    const ai2TacticUnit* ref = nullptr;
    for (const ai2TacticUnit& u : records) {
        if (!skip(u)) {
            ref = &u;
            break;
        }
    }
    if (ref == nullptr) return true;
    int32_t stages = ref->currentStep - ref->issuedStep;
    for (int32_t s = ref->issuedStep; s < ref->currentStep; ++s)
        stages -= ref->hopCount[static_cast<size_t>(ai2TacticUnit::Clamp(s))];

    const auto offer = [&](XBasicCmdPtr c, ai2IssueError code) {
        return ai2OfferCommand(game, sink, std::move(c), code) != 0;
    };
    const auto hop = [&](ai2TacticUnit& u, int32_t from, ai2IssueError code) {
        return offer(std::make_unique<XMoveCmd>(u.UnitId(),
                                                u.path[static_cast<size_t>(ai2TacticUnit::Clamp(from))],
                                                u.path[static_cast<size_t>(ai2TacticUnit::Clamp(from + 1))]),
                     code);
    };

    for (ai2TacticUnit& u : records) {
        if (skip(u) || u.ActionAt(u.issuedStep) != kActionToLoad) continue;
        if (offer(std::make_unique<XLoadCmd>(CarrierId(u), u.UnitId()), ai2IssueError::kPendingLoad)) u.issued = 1;
    }
    for (ai2TacticUnit& u : records) {
        if (skip(u)) continue;
        const int32_t s = u.issuedStep;
        const int32_t h = u.hopCount[static_cast<size_t>(ai2TacticUnit::Clamp(s))];
        if (h <= 0) continue;
        for (int32_t j = 1; j <= h; ++j) hop(u, s + j - 1, ai2IssueError::kPendingHop);
        u.issuedStep = ai2TacticUnit::Clamp(s + h);
        u.issued = 1;
    }

    bool ok = true;
    std::vector<uint8_t> moved(records.size());
    std::vector<int32_t> target(records.size());
    for (int32_t k = 1; k <= stages && ok; ++k) {
        for (size_t i = 0; i < records.size(); ++i) {
            ai2TacticUnit& u = records[i];
            moved[i] = 0;
            if (skip(u)) continue;
            if (u.CodeAt(u.issuedStep + k - 1) == kCodeBoard) moved[i] = 1;  // it rides its carrier
            u.issuedStep = ai2TacticUnit::Clamp(
                u.issuedStep + u.hopCount[static_cast<size_t>(ai2TacticUnit::Clamp(u.issuedStep + k - 1))]);
            target[i] = u.issuedStep + k;
        }
        int32_t variant = 0;
        for (int32_t marks = 1; marks > 0;) {
            marks = 0;
            for (size_t i = 0; i < records.size(); ++i) {
                ai2TacticUnit& u = records[i];
                if (skip(u) || moved[i]) continue;
                const int32_t t = target[i];
                if (u.VariantAt(t - 1) != 0) {
                    variant = u.VariantAt(t - 1);  // the variant's commands move it
                    continue;
                }
                moved[i] = 1;
                ++marks;
                const int32_t action = u.ActionAt(t);
                if (action == kActionLoaded || action == kActionToUnload) continue;
                const XPOS to = u.MoveHexAt(t);
                bool held = false;
                for (size_t j = 0; j < records.size() && !held; ++j) {
                    held =
                        j != i && !skip(records[j]) && !moved[j] && records[j].MoveHexAt(target[j] - 1) == to;
                }
                if (held) {
                    moved[i] = 0;  // waits for a later sweep
                    --marks;
                    continue;
                }
                const XPOS from = u.MoveHexAt(t - 1);
                if (from == to) continue;
                if (u.pairingRole == 3 || u.pairingRole == 4) {
                    // Cargo that lands out of reach of the carrier's new hex is set down first.
                    for (int32_t c = 0; c < u.cargoCount && c < kAiCargoSlots; ++c) {
                        const int32_t e = u.cargoEntry[static_cast<size_t>(c)];
                        if (e < 0 || static_cast<size_t>(e) >= records.size()) continue;
                        ai2TacticUnit& cargo = records[static_cast<size_t>(e)];
                        const int32_t ct = target[static_cast<size_t>(e)];
                        if (cargo.ActionAt(ct) != kActionToUnload) continue;
                        const XPOS landing = cargo.path[static_cast<size_t>(ai2TacticUnit::Clamp(ct))];
                        if (HexDistanceBetween(landing, to) == 1) continue;
                        offer(std::make_unique<XUnloadCmd>(u.UnitId(), cargo.UnitId(), landing.x, landing.y),
                              ai2IssueError::kEarlyUnload);
                        cargo.stepRecord[static_cast<size_t>(ai2TacticUnit::Clamp(ct))].action =
                            kActionUnloaded;
                        cargo.issued = 1;
                    }
                }
                offer(std::make_unique<XMoveCmd>(u.UnitId(), from, to), ai2IssueError::kStageMove);
                u.issued = 1;
            }
        }
        if (variant != 0 && specialOps) specialOps->IssueVariant(variant);

        for (size_t i = 0; i < records.size() && ok; ++i) {
            ai2TacticUnit& u = records[i];
            if (skip(u) || u.ActionAt(target[i]) != kActionToLoad) continue;
            ok = offer(std::make_unique<XLoadCmd>(CarrierId(u), u.UnitId()), ai2IssueError::kLoad);
            if (ok) u.issued = 1;
        }
        for (size_t i = 0; i < records.size() && ok; ++i) {
            ai2TacticUnit& u = records[i];
            const int32_t t = target[i];
            if (skip(u) || u.VariantAt(t - 1) != 0 || u.ActionAt(t) != kActionToUnload) continue;
            const XPOS landing = u.path[static_cast<size_t>(ai2TacticUnit::Clamp(t))];
            ok = offer(std::make_unique<XUnloadCmd>(CarrierId(u), u.UnitId(), landing.x, landing.y),
                       ai2IssueError::kUnload);
            if (ok) u.issued = 1;
        }
        for (size_t i = 0; i < records.size() && ok; ++i) {
            ai2TacticUnit& u = records[i];
            const int32_t t = target[i];
            if (skip(u) || u.VariantAt(t - 1) != 0) continue;
            const int32_t h = u.hopCount[static_cast<size_t>(ai2TacticUnit::Clamp(t))];
            for (int32_t j = 1; j <= h && ok; ++j) ok = hop(u, t + j - 1, ai2IssueError::kHop);
            if (h > 0) u.issuedStep = ai2TacticUnit::Clamp(u.issuedStep + h);
        }
    }

    if (rebase) {
        for (ai2TacticUnit& u : records) {
            if (skip(u)) continue;
            u.movePoints[0] = u.resource->GetMovePoints();
            u.path[0] = u.resource->GetPosition();
            u.hopCount[0] = 0;
            ai2StepRecord first = u.stepRecord[static_cast<size_t>(ai2TacticUnit::Clamp(u.currentStep))];
            first.variant = 0;
            first.hex = kNoPos;
            int32_t code = u.stepCode[0];
            switch (first.action) {
                case kActionToLoad:
                    first.action = kActionLoaded;
                    code = kCodeBoard;
                    break;
                case kActionLoaded:
                    code = kCodeBoard;
                    break;
                case kActionToUnload:
                    first.action = kActionUnloaded;
                    code = kCodeApplied;
                    break;
                case kActionUnloaded:
                    code = kCodeApplied;
                    break;
                default:
                    break;
            }
            ReconcileWithCarrier(u, first, code);
            u.stepRecord[0] = first;
            u.stepCode[0] = code;
            u.currentStep = u.issuedStep = 0;
            u.forcedHex = kNoPos;
        }
    }
    return ok;
}
