/*
 * Supplies the help browser's unit card: the registered maker's, or a plain card that does nothing
 * when there is no maker or it returns null.
 */
#include "ui/controls/dialogs/help_unit_card.h"

std::function<XHelpUnitCard*()> gHelpUnitCardFactory;

void XHelpUnitCard::SetUnitType(int32_t) {}
int XHelpUnitCard::ShowPrevUnitType() {
    return 0;
}
int XHelpUnitCard::ShowNextUnitType() {
    return 0;
}

XHelpUnitCard* MakeHelpUnitCard() {
    XHelpUnitCard* card = gHelpUnitCardFactory ? gHelpUnitCardFactory() : nullptr;
    return card ? card : new XHelpUnitCard();
}
