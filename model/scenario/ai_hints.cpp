/*
 * Records a hook's answers in the single global gAIHints. Repeated calls overwrite the answer,
 * factors and attraction, while the buy functions append to whichever list is active. Unit types
 * pass through the registered mapper before they are listed.
 */
#include "model/scenario/ai_hints.h"

XAIHints gAIHints;

namespace {
std::function<int32_t(int32_t)> gKindMapper;
}

void XAIHints::ResetAnswers() {
    answer = 0;
    lust = 1.0;
    zeal = 1.0;
    fear = 1.0;
    addedValue = 0.0;
    attraction = kNoPos;
}

void XAIHints::SetBuyLists(std::vector<XAIMustBuy>* buy, std::vector<int32_t>* notBuy) {
    mustBuy = buy;
    mustNotBuy = notBuy;
}

void SetAIKindMapper(std::function<int32_t(int32_t)> mapper) {
    gKindMapper = std::move(mapper);
}

int32_t AIKindOfUnitType(int32_t unitType) {
    // Calling an empty std::function throws, so the mapper is tested first.
    return gKindMapper ? gKindMapper(unitType) : unitType;
}

void aiMustBuy(int32_t unitType, int32_t value2, int32_t value3, int32_t value4) {
    gAIHints.MustBuyList().push_back({AIKindOfUnitType(unitType), value2, value3, value4});
}

void aiMustNotBuy(int32_t unitType) {
    gAIHints.MustNotBuyList().push_back(AIKindOfUnitType(unitType));
}

void aiMust() {
    gAIHints.answer = 1;
}

void aiMustNot() {
    gAIHints.answer = -1;
}

void aiSetLust(double value) {
    gAIHints.lust = value;
}

void aiSetZeal(double value) {
    gAIHints.zeal = value;
}

void aiSetFear(double value) {
    gAIHints.fear = value;
}

void aiAddValue(double value) {
    gAIHints.addedValue = value;
}

void aiHexAttraction(int32_t column, int32_t row, double weight1, double weight2) {
    gAIHints.attraction = {column, row};
    gAIHints.attractionWeight1 = weight1;
    gAIHints.attractionWeight2 = weight2;
}

void aiInitialPosAttraction(double weight1, double weight2) {
    // The marker position (-2, -2) is stored like any other hex; whoever reads the attraction has
    // to recognise it and substitute the unit's position.
    aiHexAttraction(kAIInitialPosition.x, kAIInitialPosition.y, weight1, weight2);
}
