#pragma once
// SquadCards — the cards of the squad places as the run reads them: place 1
// leads the run, places 2 and 3 take over in the squad relay.
//
//   std::shared_ptr<dl::CardData> lead = dl::SquadCard(*gm, 1);   // null when unset
#include <memory>

namespace dl {

class CardData;
class RunDirector;

// The card in squad place 1..3 (the director's squad: cart1Set..cart3Set).
std::shared_ptr<CardData> SquadCard(const RunDirector& gm, int place);

} // namespace dl
