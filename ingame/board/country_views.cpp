// Countries in the view: owner colours of the border strips, and the money markers and
// highlights of the purchase phases.
#include <vector>

#include "ingame/board/unit_views.h"
#include "ingame/board/board_screen.h"
#include "ingame/board/board_room.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/sides.h"

namespace {

// The player's disclosure bonus: a secret ally offers two more when disclosed.
constexpr int32_t kDisclosureBonusFlag = 0x40;
constexpr int32_t kDisclosureBonus = 2;

// The combat phase and the movement display show no money.
bool ShowsMoney(int32_t phase) {
    return phase != kPhaseCombat && phase != kPhaseShowMovement;
}

// The amount goes in the event's column, where the view's marker and label read the number.
XViewEvent MoneyEvent(int32_t kind, const XCountry& country, int32_t amount) {
    XViewEvent e(kind, country.GetUid(), 0);
    e.column = amount;
    return e;
}

}  // namespace

void XBoardRoom::RefreshCountryOwner(int32_t countryId, bool withColour) {
    XGameData* const game = screen_.Game();
    if (!game) return;
    XCountry* country = game->GetCountry(countryId);
    if (!country) return;
    const int32_t control = country->GetCountryControl(game->GetGrid());
    const int32_t holder = country->capitalOwnerSide;
    int32_t shown = control;
    int32_t sideA = control;
    int32_t sideB = 0;
    // In a hot-seat game's first turn the side not at the controls keeps its countries to itself.
    // The first turn of a side is the one before its own first end of turn (the scenario's set-up
    // commands may already stand in the previous-turn history). The second side's copy takes the
    // first side's turn into its previous-turn history when it has shown it, in the middle of its
    // own first turn: counting that end of turn would show the countries it hid at the hand-over
    // as soon as anything refreshed the owners (an undo), and hide them again never.
    const XHistory& previous = game->GetPreviousHistory();
    const bool firstTurn = previous.CountEndTurns(game->GetLocalSide(), false) == 0;
    const bool hiddenFirstTurn =
        (game->GetModeFlags() & kModeHotSeat) != 0 && firstTurn && control == game->GetOpponentSide();
    if (hiddenFirstTurn || control == -1) {
        shown = -1;
        sideA = holder;
        sideB = OppositeSide(holder);
    }
    XBattlefieldView* view = GetBattlefieldView();
    if (view) view->SetBorderSides(countryId, sideA, sideB);
    // The commands detect a change of control against this record: a hidden owner written here
    // would make every unit the other side sets up there in its first turn count as taking the
    // country again, and the watching player was told once per unit.
    if (!hiddenFirstTurn) country->recordedControl = shown;
    if (withColour && view) view->PlayEvent(XViewEvent(kViewEventCapitalColour, country->GetUid(), holder));
}

void XBoardRoom::RefreshCountryOwners(bool withColour) {
    XGameData* const game = screen_.Game();
    if (!game) return;
    for (int32_t id = 1; id <= kMaxCountryId; ++id)
        if (game->GetCountry(id)) RefreshCountryOwner(id, withColour);
}

void XBoardRoom::ClearCountryMarkers() {
    XGameData* const game = screen_.Game();
    if (!game || game->GetPhase() == kPhaseShowMovement) return;
    if (XBattlefieldView* view = GetBattlefieldView()) {
        game->GetCountries().ForEachCountry([view](XCountry& c) {
            view->PlayEvent(XViewEvent(kViewEventMarkerCleared, c.GetUid(), 0));
            view->ShowTerritoryMarker(c.id, false);
        });
    }
    screen_.SetMinimapMarks({});
}

int32_t XBoardRoom::ShowCountryMoney(XCountry* country) {
    XGameData* const game = screen_.Game();
    if (!game || !country || !ShowsMoney(game->GetPhase())) return 0;
    int32_t amount = game->GetAvailableMoney(country, 0, 0);
    if (game->GetPhase() == kPhaseDisclose && game->IsLocalSecretAlly(country)) amount = country->disclosureMoney;
    if (amount > 0)
        if (XBattlefieldView* view = GetBattlefieldView()) view->PlayEvent(MoneyEvent(kViewEventMoneyMarker, *country, amount));
    return amount;
}

void XBoardRoom::RefreshMoneyMarkers() {
    XGameData* const game = screen_.Game();
    if (!game || !ShowsMoney(game->GetPhase())) return;
    XBattlefieldView* view = GetBattlefieldView();
    const int32_t side = game->GetLocalSide();
    const int32_t chosen = screen_.ChooserCountry();
    const bool bonus = (game->GetLocalPlayer().flags & kDisclosureBonusFlag) != 0;
    std::vector<int32_t> marked;
    game->GetCountries().ForEachCountry([&](XCountry& c) {
        int32_t amount = game->GetAvailableMoney(&c, 0, 0);
        if (game->GetPhase() == kPhaseDisclose && game->IsLocalSecretAlly(&c))
            amount = c.disclosureMoney + (bonus ? kDisclosureBonus : 0);
        if (view) {
            view->PlayEvent(MoneyEvent(kViewEventMoneyLabel, c, amount));
            view->SetTerritoryMarkerSides(c.id, side, side);
        }
        if (amount <= 0) return;
        marked.push_back(c.id);
        if (c.id != chosen && view) view->ShowTerritoryMarker(c.id, true);
    });
    screen_.SetMinimapMarks(marked);
}

void XBoardRoom::MarkPurchaseCountries(std::vector<int32_t>* countries) {
    XGameData* const game = screen_.Game();
    if (!game || !ShowsMoney(game->GetPhase())) return;
    std::vector<int32_t> own;
    std::vector<int32_t>& marked = countries ? *countries : own;
    XBattlefieldView* view = GetBattlefieldView();
    const int32_t side = game->GetLocalSide();
    const int32_t chosen = screen_.ChooserCountry();
    game->GetCountries().ForEachCountry([&](XCountry& c) {
        if (ShowCountryMoney(&c) <= 0) {
            if (view) view->ShowTerritoryMarker(c.id, false);
            return;
        }
        if (view) view->SetTerritoryMarkerSides(c.id, side, side);
        if (c.id == chosen) return;
        if (view) view->ShowTerritoryMarker(c.id, true);
        marked.push_back(c.id);
    });
    screen_.SetMinimapMarks(marked);
    RefreshMoneyMarkers();
}

void XBoardRoom::MarkSpentCountries(const std::vector<int32_t>& countryIds) {
    XGameData* const game = screen_.Game();
    if (!game || !ShowsMoney(game->GetPhase()) || screen_.BothSidesMode()) return;
    XBattlefieldView* view = GetBattlefieldView();
    const int32_t side = game->GetLocalSide();
    std::vector<int32_t> collected;
    for (int32_t id : countryIds) {
        XCountry* c = game->GetCountry(id);
        if (!c) continue;
        const int32_t left =
            game->GetPhase() == kPhaseGuerilla ? c->guerillaMoney : game->GetAvailableMoney(c, 0, 0);
        if (left != 0) continue;
        if (view) {
            view->PlayEvent(MoneyEvent(kViewEventMoneyMarker, *c, 0));
            view->PlayEvent(MoneyEvent(kViewEventMoneyLabel, *c, 0));
            view->SetTerritoryMarkerSides(id, side, side);
            view->ShowTerritoryMarker(id, true);
        }
        collected.push_back(id);
    }
    MarkPurchaseCountries(&collected);
    RefreshMoneyMarkers();
}
