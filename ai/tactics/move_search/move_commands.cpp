// A candidate move's planned steps as game commands: pending loads and hops first, then stage by
// stage the moves (in sweeps, so that a unit waits for the unit standing on its target), the
// transport variant of the stage, loads, unloads and the remaining hops. Each command reaches the
// game at once, so the next one is checked against the game as the earlier ones left it.
#include "ai/base/resources.h"
#include "ai/tactics/move_search/move_store.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/units/unit.h"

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

bool IssueSkips(const ai2TacticUnit& u) {
    return u.resource == nullptr || u.Kind() == kIssueAirKind;
}

// The first step of a record issued, re-based on the game: where the unit stands, aboard or not.
void RebaseRecord(ai2TacticUnit& u) {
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

}  // namespace

// One issuing of the records' planned steps, stage by stage.
class ai2Move::CommandIssuer {
public:
    CommandIssuer(ai2Move& m, XGameData& game, const ai2CommandSink& sink, std::vector<ai2TacticUnit>& records)
        : m_(m), game_(game), sink_(sink), records_(records), moved_(records.size()), target_(records.size()) {}

    // False when a load, unload or hop the rules refuse ended the issuing.
    bool Run() {
        const ai2TacticUnit* ref = nullptr;
        for (const ai2TacticUnit& u : records_) {
            if (!IssueSkips(u)) {
                ref = &u;
                break;
            }
        }
        if (ref == nullptr) return true;
        int32_t stages = ref->currentStep - ref->issuedStep;
        for (int32_t s = ref->issuedStep; s < ref->currentStep; ++s)
            stages -= ref->hopCount[static_cast<size_t>(ai2TacticUnit::Clamp(s))];

        IssuePending();
        bool ok = true;
        for (int32_t k = 1; k <= stages && ok; ++k) {
            PrepareStage(k);
            const int32_t variant = IssueStageMoves();
            if (variant != 0 && m_.specialOps) m_.specialOps->IssueVariant(variant);
            ok = IssueStageLoads() && IssueStageUnloads() && IssueStageHops();
        }
        return ok;
    }

private:
    bool Offer(XBasicCmdPtr c, ai2IssueError code) { return ai2OfferCommand(game_, sink_, std::move(c), code) != 0; }

    bool Hop(ai2TacticUnit& u, int32_t from, ai2IssueError code) {
        return Offer(std::make_unique<XMoveCmd>(u.UnitId(), u.path[static_cast<size_t>(ai2TacticUnit::Clamp(from))],
                                                u.path[static_cast<size_t>(ai2TacticUnit::Clamp(from + 1))]),
                     code);
    }

    // Whether the hop from step `from` ends on a hex another unit of the side holds, where the
    // rules refuse to stop.
    bool PassesThrough(const ai2TacticUnit& u, int32_t from) const {
        const XPOS to = u.path[static_cast<size_t>(ai2TacticUnit::Clamp(from + 1))];
        const XUnit* held = game_.GetUnitAt(to);
        if (!held || held->id == u.UnitId() || held->side != game_.GetLocalSide()) return false;
        XMoveCmd hop(u.UnitId(), u.path[static_cast<size_t>(ai2TacticUnit::Clamp(from))], to);
        hop.SetOwner(&game_);
        return hop.CanBeMade() == 0;
    }

    // The loads and hops left pending from an earlier issuing.
    void IssuePending() {
        for (ai2TacticUnit& u : records_) {
            if (IssueSkips(u) || u.ActionAt(u.issuedStep) != kActionToLoad) continue;
            if (Offer(std::make_unique<XLoadCmd>(CarrierId(u), u.UnitId()), ai2IssueError::kPendingLoad)) u.issued = 1;
        }
        for (ai2TacticUnit& u : records_) {
            if (IssueSkips(u)) continue;
            const int32_t s = u.issuedStep;
            const int32_t h = u.hopCount[static_cast<size_t>(ai2TacticUnit::Clamp(s))];
            if (h <= 0) continue;
            for (int32_t j = 1; j <= h; ++j) {
                // A hop cannot end on a hex a unit of its side holds, but the unit may pass it:
                // its next hop is checked from where the unit stands and takes it on through.
                if (j < h && PassesThrough(u, s + j - 1)) continue;
                Hop(u, s + j - 1, ai2IssueError::kPendingHop);
            }
            u.issuedStep = ai2TacticUnit::Clamp(s + h);
            u.issued = 1;
        }
    }

    // Each record's target step in stage k; a unit riding its carrier counts as moved.
    void PrepareStage(int32_t k) {
        for (size_t i = 0; i < records_.size(); ++i) {
            ai2TacticUnit& u = records_[i];
            moved_[i] = 0;
            if (IssueSkips(u)) continue;
            if (u.CodeAt(u.issuedStep + k - 1) == kCodeBoard) moved_[i] = 1;  // it rides its carrier
            u.issuedStep = ai2TacticUnit::Clamp(
                u.issuedStep + u.hopCount[static_cast<size_t>(ai2TacticUnit::Clamp(u.issuedStep + k - 1))]);
            target_[i] = u.issuedStep + k;
        }
    }

    // The stage's moves in sweeps, so that a unit waits for the unit standing on its target;
    // returns the stage's transport variant (0 for none).
    int32_t IssueStageMoves() {
        int32_t variant = 0;
        for (int32_t marks = 1; marks > 0;) {
            marks = 0;
            for (size_t i = 0; i < records_.size(); ++i) {
                ai2TacticUnit& u = records_[i];
                if (IssueSkips(u) || moved_[i]) continue;
                const int32_t t = target_[i];
                if (u.VariantAt(t - 1) != 0) {
                    variant = u.VariantAt(t - 1);  // the variant's commands move it
                    continue;
                }
                moved_[i] = 1;
                ++marks;
                const int32_t action = u.ActionAt(t);
                if (action == kActionLoaded || action == kActionToUnload) continue;
                const XPOS to = u.MoveHexAt(t);
                if (TargetHeld(i, to)) {
                    moved_[i] = 0;  // waits for a later sweep
                    --marks;
                    continue;
                }
                const XPOS from = u.MoveHexAt(t - 1);
                if (from == to) continue;
                if (u.pairingRole == 3 || u.pairingRole == 4) SetDownCargoOutOfReach(u, to);
                Offer(std::make_unique<XMoveCmd>(u.UnitId(), from, to), ai2IssueError::kStageMove);
                u.issued = 1;
            }
        }
        return variant;
    }

    // Whether another record that has not moved yet still stands on the hex.
    bool TargetHeld(size_t i, XPOS to) const {
        for (size_t j = 0; j < records_.size(); ++j) {
            if (j != i && !IssueSkips(records_[j]) && !moved_[j] && records_[j].MoveHexAt(target_[j] - 1) == to)
                return true;
        }
        return false;
    }

    // Cargo that lands out of reach of the carrier's new hex is set down first.
    void SetDownCargoOutOfReach(ai2TacticUnit& u, XPOS to) {
        for (int32_t c = 0; c < u.cargoCount && c < kAiCargoSlots; ++c) {
            const int32_t e = u.cargoEntry[static_cast<size_t>(c)];
            if (e < 0 || static_cast<size_t>(e) >= records_.size()) continue;
            ai2TacticUnit& cargo = records_[static_cast<size_t>(e)];
            const int32_t ct = target_[static_cast<size_t>(e)];
            if (cargo.ActionAt(ct) != kActionToUnload) continue;
            const XPOS landing = cargo.path[static_cast<size_t>(ai2TacticUnit::Clamp(ct))];
            if (HexDistanceBetween(landing, to) == 1) continue;
            Offer(std::make_unique<XUnloadCmd>(u.UnitId(), cargo.UnitId(), landing.x, landing.y),
                  ai2IssueError::kEarlyUnload);
            cargo.stepRecord[static_cast<size_t>(ai2TacticUnit::Clamp(ct))].action = kActionUnloaded;
            cargo.issued = 1;
        }
    }

    bool IssueStageLoads() {
        bool ok = true;
        for (size_t i = 0; i < records_.size() && ok; ++i) {
            ai2TacticUnit& u = records_[i];
            if (IssueSkips(u) || u.ActionAt(target_[i]) != kActionToLoad) continue;
            ok = Offer(std::make_unique<XLoadCmd>(CarrierId(u), u.UnitId()), ai2IssueError::kLoad);
            if (ok) u.issued = 1;
        }
        return ok;
    }

    bool IssueStageUnloads() {
        bool ok = true;
        for (size_t i = 0; i < records_.size() && ok; ++i) {
            ai2TacticUnit& u = records_[i];
            const int32_t t = target_[i];
            if (IssueSkips(u) || u.VariantAt(t - 1) != 0 || u.ActionAt(t) != kActionToUnload) continue;
            const XPOS landing = u.path[static_cast<size_t>(ai2TacticUnit::Clamp(t))];
            ok = Offer(std::make_unique<XUnloadCmd>(CarrierId(u), u.UnitId(), landing.x, landing.y),
                       ai2IssueError::kUnload);
            if (ok) u.issued = 1;
        }
        return ok;
    }

    bool IssueStageHops() {
        bool ok = true;
        for (size_t i = 0; i < records_.size() && ok; ++i) {
            ai2TacticUnit& u = records_[i];
            const int32_t t = target_[i];
            if (IssueSkips(u) || u.VariantAt(t - 1) != 0) continue;
            const int32_t h = u.hopCount[static_cast<size_t>(ai2TacticUnit::Clamp(t))];
            for (int32_t j = 1; j <= h && ok; ++j) ok = Hop(u, t + j - 1, ai2IssueError::kHop);
            if (h > 0) u.issuedStep = ai2TacticUnit::Clamp(u.issuedStep + h);
        }
        return ok;
    }

    ai2Move& m_;
    XGameData& game_;
    const ai2CommandSink& sink_;
    std::vector<ai2TacticUnit>& records_;
    std::vector<uint8_t> moved_;
    std::vector<int32_t> target_;
};

bool ai2Move::IssueCommands(XGameData& game, const ai2CommandSink& sink, std::vector<ai2TacticUnit>& records,
                            bool rebase) {
    const bool ok = CommandIssuer(*this, game, sink, records).Run();
    if (rebase) {
        for (ai2TacticUnit& u : records)
            if (!IssueSkips(u)) RebaseRecord(u);
    }
    return ok;
}
