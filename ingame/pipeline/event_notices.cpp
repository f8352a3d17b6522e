// The notices of the opponent's moves: after each command the movement display plays, the
// scenario events it posted are taken from the queue. Disclosed countries get their flag over
// the capital at once; the first other event refreshes its country's owner display and tells the
// player, in a tip that can be switched off, what the move did to the country. Later events stay
// queued for the next command.
#include <algorithm>
#include <string>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ingame/board/unit_views.h"
#include "ingame/clicks/pointer/context_hints.h"
#include "ingame/pipeline/event_notice_host.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/pipeline/pipeline_stage.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/links/script_event.h"
#include "model/links/view_event.h"
#include "ui/controls/dialogs/std_dialog.h"

namespace {

// Tips and their models.
constexpr int32_t kNoticeTipLastAlly = 1;
constexpr int32_t kNoticeTipDisclosed = 20;
constexpr int32_t kNoticeTipInvaded = 28;
constexpr int32_t kNoticeTipEnemyCapital = 29;
constexpr int32_t kNoticeTipOwnCapital = 30;
constexpr int32_t kNoticeTipEnemyIndemnity = 31;
constexpr int32_t kNoticeTipOwnIndemnity = 32;
constexpr int32_t kNoticeTipOwnCountry = 33;
constexpr int32_t kNoticeTipEnemyCountry = 34;
constexpr int32_t kNoticeTipLostControl = 35;
constexpr int32_t kNoticeTipOwnCleared = 40;
constexpr int32_t kNoticeTipEnemyCleared = 41;
constexpr int32_t kNoticeDisclosureSounds = 708;
constexpr uint32_t kNoticeBoxOne = 0x20000004u;
constexpr uint32_t kNoticeBoxSeveral = 0x100004u;

// A flag's id is the country's id plus one, so uid 40 has flag 41. The scene lookups and the view
// events here all rely on this.
int32_t FlagUid(const XCountry& country) {
    return country.GetUid() + 1;
}

std::wstring NoticeText(const char* key, const XCountry& country) {
    return FormatText(GetText(key), country.GetName());
}

std::wstring NoticeText(const char* key, const XCountry& country, int32_t money) {
    return FormatText(GetText(key), country.GetName(), money);
}

// Two texts of one notice, one after the other.
std::wstring Joined(const std::wstring& first, const std::wstring& second) {
    return second.empty() ? first : first + L" " + second;
}

}  // namespace

int32_t XPipelineRoom::ShowEventNotices() {
    if (pendingEvents_.empty() || !Game()) return 0;
    XEventNoticeHost& host = GetEventNoticeHost();

    // Disclosures raise their flags at once; the first other event ends the loop.
    XScriptEvent entry;
    int32_t previousDisclosed = -1;
    while (!pendingEvents_.empty()) {
        entry = pendingEvents_.front();
        // The entry leaves the queue before it is examined, so it is used up whichever way the
        // method returns.
        pendingEvents_.erase(pendingEvents_.begin());
        // If the queue runs out on disclosures instead, entry still holds the last of them and
        // goes through the tests below.
        if (entry.kind != kScriptEventDisclosedEntered) break;
        const XCountry* country = Game()->GetCountry(entry.id);
        // Catches only neighbours in the queue: for ids 7, 7, 9, 7 the second 7 is dropped here,
        // while the last one must be stopped by the scene test.
        const bool repeated = entry.id == previousDisclosed;
        previousDisclosed = entry.id;
        // The event may be out of date by now, so the flag rises only over a country that is still
        // disclosed and unconquered and has no flag in the scene. The null test must stay ahead of
        // the calls on country.
        if (repeated || !country || !country->IsDisclosed() || country->HasConqueror() ||
            host.IsFlagWithdrawn(entry.id) || host.HasSceneObject(FlagUid(*country)))
            continue;
        // The order matters: the first event sets the flag up and the second addresses it by its
        // id.
        ShowEvent(CapitalFlagSetupEvent(Game()->GetGrid(), *country));
        ShowEvent(XViewEvent(kViewEventFire, FlagUid(*country), 0));
    }

    const int32_t kind = entry.kind;
    const XCountry* country = Game()->GetCountry(entry.id);
    // This is a range test, so it depends on the order of the event kinds: a new kind that should
    // be told must lie between these two.
    if (!country || kind < kScriptEventCountryInvaded || kind > kScriptEventLossChangedControl) return 0;
    // Done before the filters below, so the owner display is current even when no tip follows, as
    // in a replay.
    host.RefreshCountryOwner(entry.id, true);
    // The second option is the entry's show field. The third matters only for an invasion, where
    // it asks for the revealed allies.
    const bool option1 = entry.firstOption != 0, option2 = entry.show != 0, option3 = entry.lastOption != 0;
    if (option2 && (kind == kScriptEventCountryLeft || kind == kScriptEventCountryCaptured) &&
        host.IsFlagWithdrawn(entry.id))
        ShowEvent(XViewEvent(kViewEventUnitRemoved, FlagUid(*country), 0));
    // Events of a scripted scene, events without both options and replays tell nothing.
    if (entry.replay || !option1 || !option2 || (Game()->GetModeFlags() & kModeReplay)) return 0;
    // A notice that cannot be shown is skipped; its entry is used up all the same.
    if (!screen_.stage.ShowsDialogs()) return 0;

    const int32_t local = Game()->GetLocalSide();
    const int32_t opponent = Game()->GetOpponentSide();
    const XHexGrid& grid = Game()->GetGrid();
    switch (kind) {
        case kScriptEventCountryInvaded: {
            // Only the opponent's invasion is told; the local side's own ends here.
            if (!country->IsInvadedBy(opponent)) return 0;
            // A country not allied to the local side gets tip_013. A local ally gets tip_011 when
            // disclosed and tip_012 while still secret.
            const char* key = !Game()->IsLocalAlly(country) ? "tip_013"
                              : country->IsDisclosed()      ? "tip_011"
                                                            : "tip_012";
            const int32_t answer = host.ShowTip(kNoticeTipInvaded, NoticeText(key, *country));
            if (!option3) return answer;
            XCountryPtrList revealed;
            Game()->GetCountries().ForEachCountry([&](XCountry& c) {
                // Gathers the opponent's other secret allies of the same size class: for an
                // invaded country of class 2, a secret ally of class 2 is listed and one of class
                // 3 is not.
                if (&c != country && c.sizeClass == country->sizeClass && c.IsSecretAllyOf(opponent))
                    revealed.push_back(&c);
            });
            if (revealed.empty()) return answer;
            std::wstring names;
            JoinCountryNames(revealed, names);
            const std::wstring text =
                FormatText(GetText(revealed.size() == 1 ? "tip_049" : "tip_050"), names);
            // The buttons follow the same count as the text: one country takes tip_049 and
            // kNoticeBoxOne, two or more take tip_050 and kNoticeBoxSeveral.
            const uint32_t buttons = revealed.size() < 2 ? kNoticeBoxOne : kNoticeBoxSeveral;
            bool declined = false;
            for (XCountry* c : revealed) {
                // The box comes back before each country until button 0 is pressed; the remaining
                // flags then rise without question, flight or wait. With three countries and
                // answers 1 and 0, the first is flown to and waited for, and the other two just
                // get their flags.
                if (!declined) {
                    if (host.AskInvasionBox(text, buttons) == 0)
                        declined = true;
                    else
                        host.FocusCountry(c->id);
                }
                // A flag already in the scene is not set up twice.
                if (!host.HasSceneObject(FlagUid(*c))) {
                    ShowEvent(CapitalFlagSetupEvent(Game()->GetGrid(), *c));
                    if (!declined) host.WaitForAnimations();
                }
            }
            // Closed only after the loop, since each question reuses the same box. The value
            // returned is the answer to the first tip, not to the box.
            host.CloseInvasionBox();
            return answer;
        }
        case kScriptEventCountryLeft:
            // During the movement display the loss is not told, though the entry is used up and
            // the owner display refreshed.
            if (Game()->GetPhase() == kPhaseShowMovement) return 0;
            return host.ShowTip(kNoticeTipLostControl, NoticeText("warning_001", *country));
        case kScriptEventCapitalCaptured: {
            // The capture is the side's that now holds the capital: the country's alliance names
            // the side that lost it when the local side took it.
            if (country->capitalOwnerSide == opponent)
                return host.ShowTip(kNoticeTipEnemyCapital, NoticeText("tip_014", *country));
            // The added sentence is tip_028 when the local side does not control the territory.
            // When it does, tip_027 is added only after its own invasion with guerilla money above
            // 0; otherwise the first text stands alone.
            std::wstring second;
            if (country->GetTerritoryControl(grid) != local)
                second = GetText("tip_028");
            else if (country->IsInvadedBy(local) && country->guerillaMoney > 0)
                second = GetText("tip_027");
            return host.ShowTip(kNoticeTipOwnCapital, Joined(NoticeText("tip_006", *country), second));
        }
        case kScriptEventCountryCaptured:
            // Any controller other than the opponent falls through to the local side's texts
            // below.
            if (country->GetCountryControl(grid) == opponent) {
                // The sum is named only for a disclosed ally of the local side with a contribution
                // other than 0; other countries get the plain text.
                if (country->IsDisclosedAllyOf(local) && country->contribution != 0)
                    return host.ShowTip(kNoticeTipEnemyIndemnity,
                                        NoticeText("tip_015", *country, country->contribution));
                return host.ShowTip(kNoticeTipEnemyCountry, NoticeText("tip_016", *country));
            }
            // The mirror case: a disclosed enemy of the local side with a contribution names the
            // sum.
            if (country->IsDisclosedEnemyOf(local) && country->contribution != 0)
                return host.ShowTip(kNoticeTipOwnIndemnity, NoticeText("tip_004", *country, country->contribution));
            {
                std::wstring second;
                // The amount told is capped by what the country has left: a dose of 3 with a total
                // of 2 tells 2, and a total of 0 adds no sentence.
                if (country->totalRevenue >= 1)
                    second = FormatText(GetText("tip_026"), std::min(country->revenueDose, country->totalRevenue));
                return host.ShowTip(kNoticeTipOwnCountry, Joined(NoticeText("tip_005", *country), second));
            }
        case kScriptEventCountryDisclosed: {
            if (!country->IsDisclosedAllyOf(opponent)) return 0;
            // The sound belongs to the tip, so with the tip switched off the neighbours are not
            // even collected.
            if (IsTipEnabled(kNoticeTipDisclosed)) {
                std::vector<int32_t> neighbours;
                Game()->CollectNeighbourCountries(entry.id, neighbours);
                // One neighbour that is a local ally without a conqueror is enough; ids without a
                // country are passed over.
                const bool threatened = std::any_of(neighbours.begin(), neighbours.end(), [&](int32_t id) {
                    const XCountry* n = Game()->GetCountry(id);
                    return n && Game()->IsLocalAlly(n) && !n->HasConqueror();
                });
                if (threatened) PickSoundVariant(kNoticeDisclosureSounds);
            }
            int32_t answer =
                host.ShowTip(kNoticeTipDisclosed, NoticeText("tip_017", *country, country->contribution));
            // In a deathmatch, once the opponent has no undisclosed ally left, a second tip
            // follows and its answer replaces the first.
            if (Game()->GetCountries().CountUndisclosedAllies(opponent) == 0 && Game()->IsDeathmatch())
                answer = host.ShowTip(kNoticeTipLastAlly, NoticeText("tip_038", *country));
            return answer;
        }
        case kScriptEventLossChangedControl:
            // Decided by who controls the territory now; any holder but the local side gets the
            // enemy text.
            if (country->GetTerritoryControl(grid) == local)
                return host.ShowTip(kNoticeTipOwnCleared, NoticeText("tip_041", *country));
            return host.ShowTip(kNoticeTipEnemyCleared, NoticeText("tip_041b", *country));
        default:
            return 0;
    }
}
