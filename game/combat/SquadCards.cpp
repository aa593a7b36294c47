/*
 * Finds the card data of a squad place through the director's inventory, returning null when the
 * inventory or the card is missing.
 */
#include "game/combat/SquadCards.h"

#include "game/combat/RunDirector.h"
#include "game/progression/Card.h"
#include "game/progression/InventoryCrad.h"

namespace dl {

std::shared_ptr<CardData> SquadCard(const RunDirector& gm, int place) {
    InventoryCrad* inv = gm.Squad();
    if (!inv) return nullptr;
    // A place outside 1..3, such as 0 or 4, falls through to null.
    Card* card = place == 1 ? inv->cart1Set.get() : place == 2 ? inv->cart2Set.get() : place == 3 ? inv->cart3Set.get() : nullptr;
    return card ? card->cardData : nullptr;
}

} // namespace dl
