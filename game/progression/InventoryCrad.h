#pragma once
// InventoryCrad — the squad screen: the player's cards as widgets, the squad
// places 1..3 (cart1Set..cart3Set; the run's leading dragon is cart1Set) and
// the list of the other dragons.
//
//   inv->cardsDragons = dl::DragonTemplates::Load().cards;   // editor data
//   dl::InventoryCrad::cardsDragonsUNIVERSALPREFAB = inv->cardsDragons;  // scene start
//   inv->UpdateCards(dl::DataPlayer::FromStructMassive(rec.cards));      // rebuild
//   dl::Card* lead = inv->cart1Set;                                      // squad place 1
//
// UpdateCards destroys the old widgets and makes one per owned card (count ≥ 1
// or Level ≥ 2) from CardPrefab: entries 0..n−1 of the record order go to the
// squad container (n = 1, 2 or 3 with the bought seats), the rest to the
// other-dragons list. It persists the record. Upgrades, swaps and buying
// places are filled in with the squad screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/record/CardData.h"
#include "game/record/SafeInt.h"
#include "game/progression/Card.h"

namespace dl {

class InventoryCrad : public eng::Component {
public:
    // All dragon templates, index = UNIVERSAL_ID (published at scene start).
    static inline CardList& cardsDragonsUNIVERSALPREFAB = CardTemplates::cardsDragonsUNIVERSALPREFAB;

    CardList cardsDragons;                 // editor data: the scene's templates

    // State.
    bool m = false;                        // busy: an upgrade or a swap runs
    int idf = 0;
    std::shared_ptr<CardData> CartDataInfo;
    int Needk = 0;
    SafeInt IntUpdrade;
    eng::Ref<Card> crs;
    eng::Ref<Card> cart1Set, cart2Set, cart3Set;   // widgets in squad places 1..3

    // Editor references.
    eng::Template CardPrefab;              // a card widget (root with a Card component)
    eng::Ref<eng::Transform> SquadContent; // the squad container (holds Set1..Set3 too)
    eng::Ref<eng::Transform> OtherContent; // the other-dragons list
    eng::Ref<eng::GameObject> Set1, Set2, Set3, State2;  // squad place holders
    // The lobby's dragon models of places 1..3 (body and eyes renderers).
    std::vector<eng::Ref<eng::GameObject>> DragonModels;
    std::vector<eng::Ref<eng::MeshRenderer>> DragonBodies, DragonEyes;
    std::function<eng::MaterialPtr(const std::string&)> FindMaterial;

    // The open squad seats (1..3) of the run's director; it publishes this
    // while it lives (as it does GameMeneger::gm). Unset: 1.
    static inline std::function<int()> OpenSeats;
    // Squad size: 3 with the third seat, 2 with the second, else 1.
    static int SquadSize();

    void UpdateCards(const CardList& cardTemp);
    Card* InstatiateCard(eng::Transform* when, const std::shared_ptr<CardData>& cd, bool SetLot, int id);

    // Filled in with the squad screen.
    void BuySlot(int /*id*/) {}
    void UnblockSlot(int /*id*/, SafeInt /*c*/) {}
    void TakeCard(int /*id*/, const std::shared_ptr<CardData>& /*car*/) {}
    void SwapingCard(int /*id*/) {}
    void OffTakeCard() {}
    void InfoCard(const std::shared_ptr<CardData>& /*car*/, int /*need*/) {}
    void UpdradeDragon() {}
    void OffBeat() {}
    Card* eggIndex(int /*index*/) { return nullptr; }
};

} // namespace dl
