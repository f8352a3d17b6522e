#pragma once
// The answers a scenario script gives the computer player. The player's script policy runs the
// scenario's hook functions ("aiUnit(%d)", "aiDisclosure(%d)", the buy hooks...) one at a time;
// each hook answers by calling the ai functions below, which only write these variables. The
// policy resets them before a hook and reads them right after it. The hooks run under the game
// host's lock, so one policy at a time uses them.
#include <cstdint>
#include <functional>
#include <vector>

#include "model/grid/xpos.h"

// One unit type the computer player must buy, with the policy's three further values.
struct XAIMustBuy {
    int32_t kind = 0;  // the computer player's kind index of the unit type
    int32_t value2 = -1;
    int32_t value3 = -1;
    int32_t value4 = 0;
    friend bool operator==(const XAIMustBuy&, const XAIMustBuy&) = default;
};

// The attraction hex that stands for the unit's initial position.
inline constexpr XPOS kAIInitialPosition{-2, -2};

struct XAIHints {
    // The lists the buy hooks fill: the policy points them at its lists for a country and phase;
    // while they are null (outside those hooks) the spare lists below take the calls.
    std::vector<XAIMustBuy>* mustBuy = nullptr;
    std::vector<int32_t>* mustNotBuy = nullptr;
    int32_t answer = 0;  // 1 must, -1 must not, 0 no opinion
    double lust = 1.0;
    double zeal = 1.0;
    double fear = 1.0;
    double addedValue = 0.0;
    XPOS attraction = kNoPos;        // none
    double attractionWeight1 = 5.0;  // kept across hooks
    double attractionWeight2 = 300.0;

    std::vector<XAIMustBuy> spareMustBuy;
    std::vector<int32_t> spareMustNotBuy;

    // What the policy does before each hook: every answer back to "no opinion" (the weights stay,
    // the buy lists are the policy's to empty).
    void ResetAnswers();
    // Points the buy lists at the policy's own, or back at the spare lists for null.
    void SetBuyLists(std::vector<XAIMustBuy>* buy, std::vector<int32_t>* notBuy);
    std::vector<XAIMustBuy>& MustBuyList() { return mustBuy ? *mustBuy : spareMustBuy; }
    std::vector<int32_t>& MustNotBuyList() { return mustNotBuy ? *mustNotBuy : spareMustNotBuy; }
};

extern XAIHints gAIHints;

// The computer player's kind index of a unit type; it registers its table when it exists.
// Without one the unit type itself is recorded.
void SetAIKindMapper(std::function<int32_t(int32_t unitType)> mapper);
int32_t AIKindOfUnitType(int32_t unitType);

// The script functions.
void aiMustBuy(int32_t unitType, int32_t value2 = -1, int32_t value3 = -1, int32_t value4 = 0);
void aiMustNotBuy(int32_t unitType);
void aiMust();
void aiMustNot();
void aiSetLust(double value);
void aiSetZeal(double value);
void aiSetFear(double value);
void aiAddValue(double value);
void aiHexAttraction(int32_t column, int32_t row, double weight1 = 5.0, double weight2 = 300.0);
void aiInitialPosAttraction(double weight1 = 5.0, double weight2 = 300.0);
