#pragma once
// The scenario script's guidance: in every management pass the policy runs the script's hook
// functions ("aiMustBuyOnGuerilla(%d)" ... per country id, "aiUnit(%d)" per unit), and the
// script answers through the ai functions (gAIHints), which the policy stores here for the plans,
// the distribution and the tactics to ask. A hook the script does not define leaves the defaults.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "model/grid/value_grid.h"
#include "model/scenario/ai_hints.h"

class XCountry;
class XGameData;
class ai2RealUnit;
class ai2Tables;

class ai2ScriptPolicy {
public:
    static constexpr int32_t kCountryIds = 255;
    static constexpr int32_t kSlots = 3;
    // Hook indices of the per-country answers.
    static constexpr int32_t kDisclosure = 0;
    static constexpr int32_t kInvasion = 1;
    static constexpr int32_t kDefence = 2;
    static constexpr int32_t kCapitalCapture = 3;

    ai2ScriptPolicy(XGameData& game, const ai2Tables& tables);

    // Asks the script about every country id and every unit of the list (in order); the units
    // take their behaviour coefficients and usable flag from the answers.
    void Run(const std::vector<ai2RealUnit*>& units);

    // The answer of the hook for the country (country id 0 for none): must, must not.
    bool Must(int32_t hook, const XCountry* country) const;
    bool MustNot(int32_t hook, const XCountry* country) const;
    void CopyMustBuyList(std::vector<XAIMustBuy>& out, const XCountry* country, int32_t slot) const;
    // The game forbids the kind's unit type for the player, or the script does for the country
    // and slot.
    bool IsPurchaseForbidden(int32_t kind, const XCountry* country, int32_t slot) const;
    // Only the player's own kinds can be unavailable: the game's purchase table forbids them.
    bool IsKindUnavailable(int32_t kind, bool own) const;
    // The unit's attraction cost grid, made empty when it has none.
    XIntGrid& GetUnitRecord(const ai2RealUnit& unit);
    bool HasUnitRecord(const ai2RealUnit& unit) const;

private:
    int32_t Answer(int32_t hook, const XCountry* country) const;
    // Runs "name(value)" in the game's script host when the scenario defines the hook.
    void RunHook(const char* name, int32_t value) const;
    void BuildAttraction(const ai2RealUnit& unit, XPOS hex, const XByteGrid& closed);

    XGameData& game_;
    const ai2Tables& tables_;
    std::array<std::array<std::vector<XAIMustBuy>, kCountryIds>, kSlots> mustBuy_;
    std::array<std::array<std::vector<int32_t>, kCountryIds>, kSlots> mustNotBuy_;
    std::array<std::array<int32_t, 4>, kCountryIds> answers_{};
    std::map<int32_t, XIntGrid> unitRecords_;  // by unit id
};
