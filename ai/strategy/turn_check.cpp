/*
 * Tries the computer player's finished turn on a second game seen from the opponent's side, and
 * reports refused commands and the first unit or country that ends up different. Check drives the
 * work: it brings the kept copy up to date through CatchUp or replaces it through Rebuild, and
 * goes on only if the copy's digest equals the one NoteTurnStart took. That digest must therefore
 * be taken before the own turn changes the game. The count taken_ ties the steps together, telling
 * CatchUp where in the game's previous history to resume.
 */
#include "ai/strategy/turn_check.h"

#include "ai/strategy/ai2_player.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"
#include "model/history/refusal_run.h"
#include "model/links/scenario_link.h"

namespace {

// The disclosure numbers of the game's scenario, fixed when the copy is built: the copy has no
// scenario script of its own (building one would reset the running game's script state).
class ai2FixedDisclosureRules final : public XScenarioRules {
public:
    explicit ai2FixedDisclosureRules(const XScenarioRules& rules)
        : first_(rules.GetFirstDisclose()),
          further_(rules.GetFurtherDisclose()),
          obliged_(rules.IsFirstDisclosureObliged()) {}
    int32_t GetFirstDisclose() const override { return first_; }
    int32_t GetFurtherDisclose() const override { return further_; }
    bool IsFirstDisclosureObliged() const override { return obliged_; }

private:
    int32_t first_;
    int32_t further_;
    bool obliged_;
};

// One line for the first unit or country in which the copy differs from the game (what the
// state digest covers), so that a parted game says where it parted.
void LogFirstDifference(const XGameData& game, const XGameData& copy) {
    const auto& a = game.GetUnitStore().Units();
    const auto& b = copy.GetUnitStore().Units();
    // Walks both stores in step and relies on ascending ids. With ids 3, 5, 9 here and 3, 9 in the
    // copy, the second step compares 5 with 9, and the smaller id is the one the copy lacks. When
    // one store ends first, the next unit of the other is reported.
    for (auto i = a.begin(), j = b.begin(); i != a.end() || j != b.end();) {
        if (j == b.end() || (i != a.end() && i->first < j->first)) {
            LogError("ai2TurnCheck: unit %d is missing on the other side's copy", i->first);
            return;
        }
        if (i == a.end() || j->first < i->first) {
            LogError("ai2TurnCheck: unit %d is only on the other side's copy", j->first);
            return;
        }
        const XUnit& u = *i->second;
        const XUnit& v = *j->second;
        if (u.pos != v.pos || u.hitPoints != v.hitPoints || u.baseId != v.baseId || u.carried != v.carried ||
            u.side != v.side || u.type.type != v.type.type) {
            LogError("ai2TurnCheck: unit %d: (%d, %d) hp %d base %d carried %d here, (%d, %d) hp %d base %d "
                     "carried %d on the other side's copy",
                     u.id, u.pos.x, u.pos.y, u.hitPoints, u.baseId, u.carried, v.pos.x, v.pos.y, v.hitPoints,
                     v.baseId, v.carried);
            return;
        }
        ++i;
        ++j;
    }
    // Reached only when the units agree. A country absent from either game is passed over, not
    // reported.
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = game.GetCountry(id);
        const XCountry* d = copy.GetCountry(id);
        if (!c || !d) continue;
        if (c->capitalOwnerSide != d->capitalOwnerSide || c->invaderSide != d->invaderSide ||
            c->disclosed != d->disclosed) {
            LogError("ai2TurnCheck: country %d: capital %d invader %d disclosed %d here, %d %d %d on the other "
                     "side's copy",
                     id, c->capitalOwnerSide, c->invaderSide, c->disclosed, d->capitalOwnerSide, d->invaderSide,
                     d->disclosed);
            return;
        }
    }
}

}  // namespace

ai2TurnCheck::ai2TurnCheck(XGameData& game) : game_(game) {}

// Defined here because the header only declares XGameData, and unique_ptr needs the complete type
// to delete the copy.
ai2TurnCheck::~ai2TurnCheck() = default;

void ai2TurnCheck::NoteTurnStart() {
    startDigest_ = ai2GameStateDigest(game_);
    started_ = true;
}

// The old copy is dropped first and the new one stored only at the very end, so a failure on the
// way leaves copy_ empty.
bool ai2TurnCheck::Rebuild() {
    copy_.reset();
    XMemoryStream frames(kDefaultMemoryBlockSize);
    game_.GetPreviousHistory().Write(frames);
    // Writing leaves the stream at its end; the copy has to read the frames from the beginning.
    frames.Seek(0, 0);
    auto copy = std::make_unique<XGameData>(game_.GetMapName(), &game_.GetStartCountries(), &frames,
                                            game_.GetOpponent().GetFaction(), false, nullptr);
    if (!copy->IsReady()) {
        LogError("ai2TurnCheck: the other side's copy of the game cannot be built");
        return false;
    }
    copy->SetModeFlags(game_.GetModeFlags() & ~kModeNetwork);
    copy->SetGameType(game_.GetGameType());
    copy->SetScenarioType(game_.GetScenarioType());
    copy->SetAILevel(game_.GetAILevel());
    // The computer flags are crossed over, since the copy's local player is the game's opponent.
    copy->GetLocalPlayer().computer = game_.GetOpponent().computer;
    copy->GetOpponent().computer = game_.GetLocalPlayer().computer;
    if (const XScenarioRules* rules = game_.GetScenarioRules())
        copy->SetScenarioRules(std::make_unique<ai2FixedDisclosureRules>(*rules));
    // The earlier commands are replayed from the copy's main history and then appended to its
    // previous history, where CatchUp and Check add the later ones.
    XHistory& main = copy->GetMainHistory();
    const int32_t refused = main.RedoToEnd(false);
    main.AppendTo(copy->GetPreviousHistory(), false, false);
    if (refused != 0) {
        LogError("ai2TurnCheck: the other side's copy refuses %d earlier commands of the game", refused);
        return false;
    }
    taken_ = game_.GetPreviousHistory().Count();
    copy_ = std::move(copy);
    return true;
}

bool ai2TurnCheck::CatchUp() {
    const XHistory::List& commands = game_.GetPreviousHistory().Commands();
    // A history shorter than taken_ means the copy holds commands the game's previous history does
    // not. They are not undone here; the false answer makes Check build a new copy.
    if (static_cast<int32_t>(commands.size()) < taken_) return false;
    XHistory& previous = copy_->GetPreviousHistory();
    auto it = commands.begin();
    std::advance(it, taken_);
    // With taken_ at 40 and 47 commands in the history, indexes 40 to 46 are added. They are
    // cloned so that the game keeps its own command objects.
    for (; it != commands.end(); ++it) previous.Append((*it)->Clone());
    taken_ = static_cast<int32_t>(commands.size());
    return previous.RedoToEnd(false) == 0;
}

ai2TurnCheckResult ai2TurnCheck::Check() {
    ai2TurnCheckResult result;
    if (!started_) NoteTurnStart();
    // The order matters: CatchUp needs a copy, and the digest means something only once the copy
    // has caught up. A failure at any point leads to one rebuild, judged by the same start digest.
    bool ready = copy_ && CatchUp() && ai2GameStateDigest(*copy_) == startDigest_;
    if (!ready) {
        if (copy_) LogNotice("ai2TurnCheck: the other side's copy fell behind the game; it is built again");
        ready = Rebuild() && ai2GameStateDigest(*copy_) == startDigest_;
    }
    if (!ready) {
        LogError("ai2TurnCheck: no copy of the game as the other side holds it; the turn of side %d is not tried",
                 game_.GetLocalSide());
        // Without a copy the next Check goes straight to Rebuild.
        copy_.reset();
        return result;
    }
    // As the receiver takes a turn: the frames read into its main history, behind its earlier
    // turns, and applied one by one.
    XMemoryStream frames(kDefaultMemoryBlockSize);
    game_.GetMainHistory().Write(frames);
    frames.Seek(0, 0);
    XHistory& main = copy_->GetMainHistory();
    main.Read(frames, false);
    main.MoveToStart();
    XHistory& previous = copy_->GetPreviousHistory();
    main.AppendTo(previous, true, false);
    result.checked = true;
    XRefusalRun run("ai2TurnCheck");
    while (const XBasicCmd* command = previous.GetCurrent()) {
        // Type and unit are read before RedoNext moves the history on, because the refusal message
        // needs them afterwards.
        const int32_t type = command->GetTypeId();
        const int32_t unit = command->GetActiveUnit();
        ++result.commands;
        // Nonzero here means the command was taken, whereas RedoToEnd returns 0 when nothing was
        // refused. A refusal does not stop the loop, so the rest of the turn is still tried.
        if (run.RedoNext(previous, false) != 0) continue;
        // The first refusal is said in full; the run counts the others.
        if (++result.refused == 1)
            LogError("ai2TurnCheck: the other side's copy refuses command %d of unit %d in the turn of side %d", type,
                     unit, game_.GetLocalSide());
    }
    // The copy now holds the tried turn as well. With 47 previous and 12 main commands taken_
    // becomes 59; a second Check while the previous history still has 47 fails in CatchUp and
    // rebuilds.
    taken_ = game_.GetPreviousHistory().Count() + game_.GetMainHistory().Count();
    // Compared even when nothing was refused, since commands can all be taken and still lead to
    // another state.
    result.differs = ai2GameStateDigest(*copy_) != ai2GameStateDigest(game_);
    if (result.differs) {
        LogError("ai2TurnCheck: after the turn of side %d the other side's copy differs from the game",
                 game_.GetLocalSide());
        LogFirstDifference(game_, *copy_);
    }
    return result;
}
