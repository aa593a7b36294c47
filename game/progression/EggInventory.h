#pragma once
// EggInventory — the incubator screen: egg kinds, the egg list, the three
// seats, the hatch reveal and reveal sequences, and the autosave that stamps
// lastSession every 10 s of real time outside a run. The busy flag m
// serialises reveals, seat placements and hatches: a hatch asked for while it
// is set grants nothing, and the seat's open button checks it first.
//
//   inv->EgsssPrefab = dl::EggInventory::LoadKinds(dragons.cards);  // data/eggs.json
//   dl::DataPlayer::Egg e = dl::EggInventory::EggGive(2);   // a new egg of kind 2
//   dl::DataPlayer::Egg r = dl::EggInventory::EggGiveRandom(); // a random kind
//   dl::EggInventory::timeOpenn = 5.0f;                      // incubation of eggs made from now on
//   eggInventory->UpdateTime(1.0);                           // the one-second lobby tick
#include <string>
#include <string_view>
#include <vector>

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/record/CardData.h"
#include "game/record/DataPlayer.h"
#include "game/record/SafeFloat.h"

namespace dl {

class InventoryCrad;
class EggUI;

// One egg kind (editor data; index = kind).
struct EggItem {
    std::int32_t UNIVERSAL_ID = 0;
    std::int32_t NameEgg = 0;    // row of the EGGS table; 0 = no egg
    PictureRef icon;
    PictureRef Background;
    MaterialRef OpenGradient;
    CardList carts;              // the dragons this kind can hatch
};

class EggInventory : public eng::Component {
public:
    static inline std::vector<EggItem> EggsStructPrefab;
    static inline SafeFloat timeOpenn = 0.0f;

    std::vector<EggItem> EgsssPrefab;     // editor data
    float timeOpenInstatiate = 0.0f;      // editor data

    void Awake() override { timeOpenn = timeOpenInstatiate; }

    // A new egg of kind id: NameEgg of the kind, not in a seat, time = timeOpenn.
    // An id outside the kinds gives an egg with NameEgg 0 (no egg).
    static DataPlayer::Egg EggGive(int id) {
        DataPlayer::Egg e;
        e.UNIVERSAL_ID = id;
        if (id >= 0 && id < static_cast<int>(EggsStructPrefab.size())) e.NameEgg = EggsStructPrefab[static_cast<std::size_t>(id)].NameEgg;
        e.time = static_cast<float>(timeOpenn);
        return e;
    }

    // A new egg of a uniformly random kind (the current world's generator);
    // an egg with NameEgg 0 when there are no kinds.
    static DataPlayer::Egg EggGiveRandom();

    // The egg kinds of data/eggs.json; each entry of `carts` names a dragon
    // of `dragons` by its UNIVERSAL_ID. A missing or wrong field, or a
    // dragon that is not in the list, stops with a DataError naming it.
    static constexpr std::string_view kFile = "eggs.json";
    static std::vector<EggItem> LoadKinds(const CardList& dragons);
    // The normal incubation time of the same file (seconds, above 0).
    static float LoadIncubation();

    static constexpr int kSeats = 3;
    static constexpr double kHatchLock = 2.0;          // real time before a hatch reveal may close
    static constexpr double kSequenceStep = 1.5;       // real time each reveal of a sequence stands first
    static constexpr double kSwapSeconds = 0.175;
    static constexpr double kStampSeconds = 10.0;      // the autosave's period, real time

    // State.
    bool m = false;          // busy: a reveal, a seat placement or a hatch runs
    bool many = false;       // a reveal sequence runs
    bool k = false;          // the current reveal of the sequence is still open
    std::vector<std::shared_ptr<CardData>> kEgg;      // the sequence's hatched cards
    std::vector<DataPlayer::Egg> kEgg2;                // its eggs
    int idf = 0;             // list index of the egg taken for a seat
    eng::Ref<eng::Transform> MoveCard;
    bool MovingT = false;
    eng::Vec2 MovingPoint{0.0f, 0.0f};
    float speedMove = 0.0f, speedMoveTake = 2400.0f, speedMoveSwap = 3600.0f;

    // Editor references (each may be missing).
    eng::Template EggPrefab;                           // an egg widget (root with an EggUI)
    eng::Ref<eng::Transform> EggContent;               // the egg list
    eng::Ref<eng::GameObject> ItemCardMenu;            // the seat menu
    std::vector<eng::Ref<eng::GameObject>> SeatButtons;  // its buttons, seats 0..2
    eng::Ref<eng::Transform> TakeTransform, Middle, tSet1, tSet2, tSet3;
    std::vector<eng::Ref<eng::Image>> Lot;             // seat images 1..3
    std::vector<eng::Ref<eng::Text>> Lt;               // seat texts
    std::vector<eng::Ref<eng::Image>> icon;            // seat egg icons
    std::vector<eng::Ref<eng::GameObject>> OpenButtons;  // seat open buttons: shown on a ready seat only
    MaterialRef M1 = "seat_normal", M2 = "seat_ready";
    eng::Color pink{1.0f, 0.62f, 0.78f, 1.0f};
    // The hatch reveal.
    eng::Ref<eng::GameObject> IEOpenEggObj, Nubersl;
    eng::Ref<eng::Text> couner, RevealName;
    eng::Ref<eng::Image> RevealBackground, RevealDragon;

    // What the incubator asks of its host (the scene wires them; each may be unset).
    eng::Ref<InventoryCrad> inventoryCrad;             // rebuilt after a hatch
    std::function<void(const std::string&)> NoteText;  // the note
    std::function<void(int id, int n)> ParametrChange; // a mission counter
    std::function<void(int clip, float volume, float hold)> ChangeMusic_WithHide;
    std::function<void()> HideMusicOutput;
    std::function<void()> onClick;
    std::function<void(int seat)> onSeatChosen;        // a seat button was pressed (the tutorial listens)
    // The reveal window was shown for this egg and card (its animation starts).
    std::function<void(const DataPlayer::Egg&, const CardData&)> onRevealShown;
    std::function<bool()> runInProgress;               // the autosave waits while it says so
    std::function<void(const std::string&, const std::string&, int, int, std::function<void(int, SafeInt)>, int)> BuyItem;

    void Start() override;                             // starts the autosave
    void Update() override;                            // the flying egg

    // Advances the seats by `time` seconds and redraws them.
    void UpdateTime(double time);
    // Rebuilds the egg list from the record (persisting it).
    void UpdateCards(const std::vector<DataPlayer::Egg>& eggs);
    void TakeCard(int id, EggUI* car);
    void SwapingCard(int seat);
    eng::Routine IESWAP(int seat);
    void OffTakeCard();
    void ButtonOpenEgg(int id);
    // The chance that an egg of a random kind hatches dragon `id`: the mean
    // over the kinds of its share of each kind's list (0 when no kind lists it).
    static double HatchShare(int id);
    // Picks the hatched card of egg `eg` by its kind's weighted list (null: no kind).
    static std::shared_ptr<CardData> DrawCard(const DataPlayer::Egg& eg, eng::Random& rng);
    // Adds one duplicate of `card` to the record.
    static void GrantDuplicate(const CardData& card);
    void OpenEgg(const DataPlayer::Egg& eg);
    eng::Routine IESWAP2();
    void OpenManyEggs(int count);
    void OpenManyEggs(int count, int id);
    void OpenEggMany(const std::vector<DataPlayer::Egg>& eg);
    // OpenManyEggs in two halves, for a reward that changes the record in one
    // step and animates later: HatchNow makes `count` eggs (of kind `id`, or
    // random kinds for -1), counts them for the missions and adds their
    // duplicates at once; RevealGranted shows those eggs' reveal sequence.
    void HatchNow(int count, int id = -1);
    void RevealGranted();
    // The duplicates of `eg` added to the record now; kEgg, kEgg2 keep them for the reveals.
    void GrantEggs(const std::vector<DataPlayer::Egg>& eg);
    eng::Routine IEOPEN();
    void OffBeat();
    void StopSee();
    void BuyEgg(int id);
    void IEgiveEgg(int id, SafeInt c);
    EggUI* eggIndex(int index);
    EggItem EggGiveItem(const DataPlayer::Egg& s) const;
    eng::Routine SaveerUpdate();

private:
    void ShowReveal(const DataPlayer::Egg& eg, const CardData& card);
    void StartFlight(eng::Transform* egg, eng::Transform* target, float speed);
    eng::RoutineHandle open_;
};

// One egg of the list (or of a seat) as a widget.
class EggUI : public eng::Component {
public:
    EggItem cardData;
    int number = 0;
    bool SetLot = false;
    eng::Ref<EggInventory> inv;
    eng::Ref<eng::Image> Icon, Background;
    eng::Ref<eng::Text> NameText;
    eng::Ref<eng::GameObject> Info;                    // its menu

    void Tap();
    void TakeCard();
    void OffInfo();
    void OutputGlobal();
    void UpdateCrad();
};

} // namespace dl
