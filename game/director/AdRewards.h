#pragma once
// WireAdRewards — what the director does when an ad's reward arrives.
//
//   auto* ads = director->AddComponent<dl::AdsManeger>();
//   dl::WireAdRewards(*ads, *gm);  gm->adsManeger = ads;
//
// The continue goes on only for a fallen dragon on the open death panel (a
// reward after the results would otherwise restart a finished run); the x2
// counts once per results panel (a claim under way has taken them); each pack
// is given and the lobby header redrawn. A reward after the director is gone
// does nothing.
namespace dl {

class AdsManeger;
class GameMeneger;

void WireAdRewards(AdsManeger& ads, GameMeneger& gm);

} // namespace dl
