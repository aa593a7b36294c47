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
// other-dragons list. It persists the record. The busy flag m serialises an
// upgrade and a swap: while it is set the improve button, the place buttons,
// closing the take menu and closing the upgrade popup do nothing.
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
#include "game/record/DataPlayer.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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

    // ---- the take menu and the flying card --------------------------------------
    eng::Ref<eng::GameObject> ItemCardMenu;            // the take menu
    eng::Ref<eng::GameObject> FirstAdd, SecondAdd, ThirdAdd;  // its place buttons
    eng::Ref<eng::Transform> TakeTransform;            // a taken card flies under it
    eng::Ref<eng::Transform> Middle, tSet1, tSet2, tSet3;     // flight targets
    eng::Ref<eng::Transform> MoveCard;                 // the card in flight (null: none)
    bool MovingT = false;                              // the flight runs
    eng::Vec2 MovingPoint{0.0f, 0.0f};                 // its target, in TakeTransform's space
    float speedMove = 0.0f;                            // the speed in use (pixels a second)
    float speedMoveTake = 2400.0f, speedMoveSwap = 3600.0f;
    static constexpr double kSwapSeconds = 0.175;      // real time the swap's flight is given

    // ---- the information popup and the upgrade popup ---------------------------
    eng::Ref<eng::GameObject> InfoPanel;               // the information popup
    eng::Ref<eng::Text> InfoTitle, InfoSpecName, InfoHealth, InfoDamage, InfoSpeed, InfoSuper, InfoReader;
    eng::Ref<eng::Text> InfoPrice;                     // the improve button's text
    eng::Ref<eng::Image> InfoTint, InfoButton, InfoIcon;
    eng::Ref<eng::Transform> InfoCardSlot;             // its card widget goes here
    eng::Ref<eng::GameObject> Updrage;                 // the upgrade popup
    eng::Ref<eng::Transform> UpdrageCardSlot;
    eng::Ref<eng::Image> UpdrageBackground;
    static constexpr double kUpgradeLock = 1.5;        // real time before the upgrade popup may close

    // What the squad screen asks of its host (the scene wires them; each may be unset).
    // The purchase confirmation: title, question, price, amount, callback, call id.
    std::function<void(const std::string&, const std::string&, int, int, std::function<void(int, SafeInt)>, int)> BuyItem;
    std::function<void()> onUpgraded;                  // refresh the lobby, the mission counter, the sound
    std::function<void()> onUpgradeClosed;             // the upgrade popup closed: the music comes back
    std::function<void()> onClick;                     // the click of Tap, InfoCard and TakeCard
    std::function<void(int)> onSeatsChanged;           // place 2 or 3 was bought

    // Squad places: the price and the condition to offer place id (2 or 3).
    static int SlotPrice(int id) { return id == 2 ? 10000 : id == 3 ? 100000 : 0; }
    static bool SlotOffered(const DataPlayer& rec, int id);
    // The stable sort by count, largest first, of the bought place.
    static void SortByCount(std::vector<DataPlayer::CardStruct>& cards);

    void Update() override;                            // the flight

    void BuySlot(int id);
    void UnblockSlot(int id, SafeInt c);
    void TakeCard(int id, Card* car);
    void SwapingCard(int id);
    eng::Routine IESWAP(int place);
    void OffTakeCard();
    void InfoCard(const std::shared_ptr<CardData>& car, int need);
    void UpdradeDragon();
    eng::Routine IEUPGRADE();
    void OffBeat();
    void OffInfo();                                     // closes the information popup
    // The card widget at position index of the other-dragons list (null: none).
    Card* eggIndex(int index);
    // Rebuilds from the record.
    void Rebuild();

private:
    void StartFlight(eng::Transform* card, eng::Transform* target, float speed);
    void FillInfo();
};

} // namespace dl
