/*
 * Sets up a local game from a scenario file: two players, a country table, the game and, where the
 * mode has one, the computer player's copy. The scenario is loaded first, since it may name the
 * player's faction and is needed to deal the countries, and it is released before the games are
 * built from the same path. Both games receive the same table, so they agree on the countries. The
 * built-in table is turned into its serial form and read back from it.
 */
#include "model/games/local_game.h"

#include "core/base/streams/memory_stream.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/links/local_game_link.h"
#include "model/player.h"

namespace {

// The slot number is not stored: it follows from the row's position, so a row inserted in the
// middle renumbers all rows after it.
struct DefaultCountry {
    const char* name;
    int32_t sizeClass;
    XPOS capital;
    uint8_t airportClosed;
};

// The countries of a game that brings no table of its own, slots 1..17: the sample planet's
// twelve, then five that a larger map of the same world adds.
constexpr DefaultCountry kDefaultCountries[] = {
    {"Vardun", kSizeMedium, {6, 8}, 0},     {"Osterlin", kSizeLarge, {14, 6}, 0},
    {"Kell Marsh", kSizeSmall, {4, 16}, 1}, {"Tavira", kSizeMedium, {12, 16}, 0},
    {"Sorrel", kSizeSmall, {8, 24}, 0},     {"Dunmere", kSizeMedium, {16, 24}, 0},
    {"Nyx Coast", kSizeMedium, {30, 6}, 0}, {"Brannoch", kSizeSmall, {40, 6}, 0},
    {"Calder", kSizeLarge, {32, 14}, 0},    {"Essary", kSizeLarge, {42, 18}, 0},
    {"Lowen", kSizeSmall, {32, 24}, 0},     {"Isle of Rue", kSizeSmall, {23, 25}, 0},
    {"Aldmark", kSizeLarge, {50, 8}, 0},    {"Brenica", kSizeMedium, {56, 14}, 0},
    {"Corvany", kSizeSmall, {52, 22}, 0},   {"Dastrel", kSizeLarge, {60, 28}, 0},
    {"Elvora", kSizeMedium, {48, 30}, 0},
};

std::unique_ptr<XPlayer> MakePlayer(int32_t faction, int32_t side, int32_t computer, const std::wstring& name,
                                    int32_t flags, int32_t counter2) {
    auto player = std::make_unique<XPlayer>();
    player->faction = faction;
    player->side = side;
    player->computer = computer;
    player->SetName(name);
    player->flags = flags;
    player->counter2 = counter2;
    return player;
}

// Secret allies by mode; a mode without dealing leaves every country neutral.
void DealCountries(XLocalScenario& scenario, XCountryList& countries, const XLocalGameOptions& o,
                   const XPlayer& local, const XPlayer& opponent) {
    // The whole flag value is compared, not single bits, so a mode combined with a further flag
    // matches no case here unless that sum is a case itself.
    switch (o.modeFlags) {
        case kModeRandomCountries:
            scenario.AssignRandomCountries(countries, local.GetSide(), o.aiLevel, nullptr, nullptr, o.density,
                                           o.revenue);
            break;
        case kModeHotSeat:
        case kModeHotSeatDealt:
            // The sides are fixed as 1 and 2, whichever faction the local player has.
            scenario.AssignRandomCountries(countries, 1, 2, nullptr, nullptr, o.density, o.revenue);
            break;
        case kModeRandomOrder: {
            // Sorts the two players by faction, so that faction 1 is passed first whether it is
            // the local player or the opponent.
            const XPlayer& faction1 = local.GetFaction() == 1 ? local : opponent;
            const XPlayer& other = &faction1 == &local ? opponent : local;
            scenario.AssignRandomCountries(countries, 1, -1, &faction1, &other, o.density, o.revenue);
            break;
        }
        default:
            ResetCountriesForLocalGame(countries);
            break;
    }
}

}  // namespace

std::vector<uint8_t> DefaultCountryTableBytes() {
    XCountryList list;
    int32_t id = 1;
    for (const DefaultCountry& d : kDefaultCountries) {
        XCountry* c = list.Create(id++);
        c->SetName(d.name);
        c->sizeClass = d.sizeClass;
        c->capital = d.capital;
        c->airportClosed = d.airportClosed;
        c->SetMoneyParameters(DefaultMoneyParameters(d.sizeClass));
    }
    XMemoryStream stream(4096);
    list.Write(stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    // Writing leaves the position at the end, so the stream is rewound before its bytes are read
    // out.
    stream.Seek(0, 0);
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

bool LoadDefaultCountryTable(XCountryList& countries) {
    const std::vector<uint8_t> bytes = DefaultCountryTableBytes();
    XMemoryStream stream(4096);
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
    if (!countries.Read(stream)) {
        LogError("StartLocalGame: the built-in country table cannot be read");
        return false;
    }
    return true;
}

// Name, size class, capital and the closed-airport flag are kept; the money defaults are derived
// from the size class again.
void ResetCountriesForLocalGame(XCountryList& countries) {
    XCountryPtrList all;
    countries.CollectAll(all);
    for (XCountry* c : all) {
        c->allianceSide = 0;
        c->SetMoneyParameters(DefaultMoneyParameters(c->sizeClass));
        c->disclosed = 0;
        c->invaderSide = 0;
        c->bank = 0;
        c->disabled = 1;
    }
}

bool StartLocalGame(std::unique_ptr<XGameData>& game, std::unique_ptr<XGameData>& computerCopy,
                    const std::string& scenarioPath, const XLocalGameOptions& o) {
    XLocalGameLink* link = GetLocalGameLink();
    std::unique_ptr<XLocalScenario> scenario = link ? link->CreateScenario() : nullptr;
    if (!scenario) {
        LogError("StartLocalGame: no scenario host to load %s", scenarioPath.c_str());
        return false;
    }
    if (!scenario->Load(scenarioPath)) return false;

    // In the modes of this mask the scenario's faction wins and the caller's localFaction is
    // ignored.
    const int32_t faction =
        (o.modeFlags & kModesSideFromScenario) ? scenario->GetPlayerFaction() : o.localFaction;
    const std::wstring alias = NarrowToWString(GetSettingString("misc", kLocalPlayerNameKey, "")).substr(0, 32);
    // Faction 1 plays side 1 and any other faction side 2.
    auto local = MakePlayer(faction, faction == 1 ? 1 : 2, 0, alias, o.localFlags, o.localCounter2);
    const bool humanOpponent = o.modeFlags == kModeHotSeat || (o.modeFlags & kModesNoComputerCopy) != 0;
    // The other person at a hot-seat game has a name of their own; a LAN opponent's comes later.
    const std::wstring opponentName =
        !humanOpponent ? GetText("ai")
        : (o.modeFlags & kModeHotSeat)
            ? NarrowToWString(GetSettingString("misc", kSecondPlayerNameKey, "")).substr(0, 32)
            : std::wstring();
    // The opponent takes what the local player left: against local faction 1 it is faction 0 on
    // side 2, otherwise faction 1 on side 1.
    auto opponent = MakePlayer(faction != 1 ? 1 : 0, faction != 1 ? 1 : 2, humanOpponent ? 0 : 1, opponentName,
                               o.opponentFlags, o.opponentCounter2);
    // Cloned before the originals are moved into the first game, which leaves both pointers null.
    std::unique_ptr<XPlayer> localClone = local->Clone();
    std::unique_ptr<XPlayer> opponentClone = opponent->Clone();

    XCountryList dealt;
    XCountryList* countries = o.countries;
    // A table passed in by the caller is used as it stands, neither dealt nor reset; only the
    // built-in one goes through the mode's deal.
    if (!countries) {
        LoadDefaultCountryTable(dealt);
        DealCountries(*scenario, dealt, o, *local, *opponent);
        countries = &dealt;
    }
    scenario.reset();

    game = std::make_unique<XGameData>(scenarioPath, o.modeFlags, 0, std::move(local), std::move(opponent),
                                       countries, o.runScript);
    if (o.modeFlags & kModesNoComputerCopy) {
        // Drops a copy that an earlier game may have left in the caller's pointer, so null
        // reliably means that this mode has none.
        computerCopy.reset();
    } else {
        // The clones go in with their roles swapped: the opponent is the local player of this
        // copy, and the person at the screen is its opponent.
        computerCopy = std::make_unique<XGameData>(scenarioPath, o.modeFlags, 0, std::move(opponentClone),
                                                   std::move(localClone), countries, o.runScript);
    }
    return true;
}
