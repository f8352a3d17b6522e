#pragma once
// Weak opponents the computer player must beat, for tests only: one that only ends its turns, and
// one that plays random legal turns. The random player draws its candidates from the rules'
// own checks (reach, fire, set-up) and issues only commands the rules say can be made, so every
// turn it plays is legal; it draws from a generator of its own, seeded per game, so that it never
// disturbs the game's.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "model/commands/basic_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/computer_player.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"
#include "model/history/persona.h"
#include "model/history/turn_handover.h"
#include "model/unit.h"

namespace aitest {

enum class TestOpponent { kNone, kEndsTurns, kRandomLegal };

// Called when a test player has taken the other side's turn (sent false) and when it hands its
// own on (sent true), as the computer player tells its turn observer.
using TestTurnObserver = std::function<void(const XGameData& game, bool sent)>;

// What the test players of a run did, summed over their turns.
struct TestPlayerCounts {
    int64_t refusedIssued = 0;    // commands of their own the rules refused
    int64_t refusedReceived = 0;  // commands of the other side their copy could not apply
    int64_t issued = 0;           // commands of their own the rules took, phase ends aside
};

class TestPlayer : public XAITemplate {
public:
    TestPlayer(XGameData& game, TestOpponent kind, uint32_t seed, TestTurnObserver observer,
               TestPlayerCounts& counts)
        : game_(game), kind_(kind), random_(seed), observer_(std::move(observer)), counts_(counts) {}

    void PlayTurn() override {
        TakeTurn();
        PlayOwnTurn();
    }
    // The other side's finished turn, applied behind the earlier ones (as the screen plays it).
    void TakeTurn() {
        PullSharedCommands(game_);
        XHistory& previous = game_.GetPreviousHistory();
        game_.GetMainHistory().AppendTo(previous, true, false);
        while (previous.GetCurrent() != nullptr) {
            if (previous.RedoNext(false) == 0) ++counts_.refusedReceived;
        }
        if (observer_) observer_(game_, false);
    }
    // This side's own turn, ended and sent on.
    void PlayOwnTurn() {
        game_.SetPhase(kPhaseShowMovement);
        EndPhase(kPhaseGuerilla);
        EndPhase(kPhaseCombat);
        if (kind_ == TestOpponent::kRandomLegal) {
            MoveAtRandom();
            FireAtRandom();
        }
        EndPhase(kPhaseDeployment);
        if (kind_ == TestOpponent::kRandomLegal) BuyAtRandom();
        EndPhase(kPhaseDisclose);
        if (kind_ == TestOpponent::kRandomLegal) DiscloseAtRandom();
        EndPhase(kPhaseEndTurn);
        SendTurn(game_);
        if (observer_) observer_(game_, true);
    }
    bool Load(XStream&) override { return true; }
    bool Save(XStream&) override { return true; }

private:
    int32_t Side() const { return game_.GetLocalSide(); }

    // Offers a command: issued only when the rules say it can be made.
    bool Offer(XBasicCmdPtr command) {
        command->SetOwner(&game_);
        if (command->CanBeMade() == 0) return false;
        if (AddToHistory(game_, command, false) == 0) {
            ++counts_.refusedIssued;
            return false;
        }
        ++counts_.issued;
        return true;
    }

    void EndPhase(int32_t phase) {
        XBasicCmdPtr end = std::make_unique<XEndPhaseCmd>(game_.GetPhase(), phase, Side());
        if (AddToHistory(game_, end, false) == 0) ++counts_.refusedIssued;
        game_.SetPhase(phase);
        if (phase != kPhaseEndTurn) return;
        XBasicCmdPtr endTurn = std::make_unique<XEndTurnCmd>(Side());
        if (AddToHistory(game_, endTurn, false) == 0) ++counts_.refusedIssued;
    }

    size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random_); }

    // Own fighting units standing on the map, by id.
    std::vector<int32_t> OwnUnits() const {
        std::vector<int32_t> ids;
        for (const auto& [id, unit] : game_.GetUnitStore().Units()) {
            if (unit->side == Side() && unit->hitPoints > 0 && unit->type.type < 43 && !unit->carried)
                ids.push_back(id);
        }
        return ids;
    }

    // Each unit goes to a hex drawn from where it can go, staying where it is among them.
    void MoveAtRandom() {
        XPosList reach;
        for (int32_t id : OwnUnits()) {
            XUnit* unit = game_.GetUnit(id);
            if (!unit) continue;
            reach.clear();
            game_.FindReachableHexes(reach, *unit, nullptr, 0, false);
            const XPOS from = unit->pos;
            std::vector<XPOS> choices{from};
            for (const XPOS& h : reach) {
                if (h != from && game_.IsMoveValid(h, *unit)) choices.push_back(h);
            }
            const XPOS to = choices[Pick(choices.size())];
            if (to != from) Offer(std::make_unique<XMoveCmd>(id, from, to));
        }
    }

    // Each unit fires at an enemy drawn from those the rules let it hit.
    void FireAtRandom() {
        for (int32_t id : OwnUnits()) {
            const XUnit* unit = game_.GetUnit(id);
            if (!unit) continue;
            std::vector<int32_t> targets;
            for (const auto& [targetId, target] : game_.GetUnitStore().Units()) {
                if (target->side != Side() && target->hitPoints > 0 && game_.CanFire(*unit, *target))
                    targets.push_back(targetId);
            }
            if (targets.empty()) continue;
            const int32_t target = targets[Pick(targets.size())];
            if (unit->damage != 0 && unit->damage2 != 0) {
                Offer(std::make_unique<XFire2Cmd>(id, target, static_cast<int32_t>(Pick(2))));
            } else {
                Offer(std::make_unique<XFireCmd>(id, target));
            }
        }
    }

    // In every country it may deploy in, a few units of drawn types on drawn hexes.
    void BuyAtRandom() {
        constexpr int kTriesPerCountry = 30;
        XCountryPtrList countries;
        game_.CollectDeploymentCountries(countries);
        for (XCountry* country : countries) {
            std::vector<XPOS> hexes(country->landHexes.begin(), country->landHexes.end());
            hexes.insert(hexes.end(), country->waterHexes.begin(), country->waterHexes.end());
            if (hexes.empty()) continue;
            for (int i = 0; i < kTriesPerCountry; ++i) {
                const XPOS at = hexes[Pick(hexes.size())];
                const auto type = static_cast<int32_t>(Pick(43));
                Offer(std::make_unique<XSetupCmd>(type, country->id, at.x, at.y, game_.GetPhase(), -1));
            }
        }
    }

    // Discloses a drawn secret ally when the rules oblige it to (and now and then when not).
    void DiscloseAtRandom() {
        XCountryPtrList allies;
        game_.CollectSecretAllies(allies);
        if (allies.empty()) return;
        if (!game_.IsDisclosureObliged() && Pick(4) != 0) return;
        Offer(std::make_unique<XDiscloseCountryCmd>(allies[Pick(allies.size())]->id, Side()));
    }

    XGameData& game_;
    TestOpponent kind_;
    std::mt19937 random_;
    TestTurnObserver observer_;
    TestPlayerCounts& counts_;
};

// Makes the test player for the game whose local side is testSide, the computer player of the
// factory it replaces for the other; puts that factory back when it goes.
class MixedPlayerFactory : public XComputerPlayerFactory {
public:
    MixedPlayerFactory(TestOpponent kind, int32_t testSide, uint32_t seed, TestTurnObserver observer)
        : computer_(GetComputerPlayerFactory()),
          kind_(kind),
          testSide_(testSide),
          seed_(seed),
          observer_(std::move(observer)) {
        SetComputerPlayerFactory(this);
    }
    ~MixedPlayerFactory() override { SetComputerPlayerFactory(computer_); }
    MixedPlayerFactory(const MixedPlayerFactory&) = delete;
    MixedPlayerFactory& operator=(const MixedPlayerFactory&) = delete;

    std::unique_ptr<XAITemplate> Create(XGameData& game) override {
        if (game.GetLocalSide() != testSide_) return computer_ ? computer_->Create(game) : nullptr;
        return std::make_unique<TestPlayer>(game, kind_, seed_, observer_, counts);
    }
    TestPlayerCounts counts;

private:
    XComputerPlayerFactory* computer_;
    TestOpponent kind_;
    int32_t testSide_;
    uint32_t seed_;
    TestTurnObserver observer_;
};

}  // namespace aitest
