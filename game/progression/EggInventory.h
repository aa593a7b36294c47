#pragma once
// EggInventory — the incubator screen: egg kinds, the egg list and the three
// seats. What the run needs is here now; the screen itself is filled in with
// the incubator.
//
//   inv->EgsssPrefab = dl::EggInventory::LoadKinds(dragons.cards);  // data/eggs.json
//   dl::DataPlayer::Egg e = dl::EggInventory::EggGive(2);   // a new egg of kind 2
//   dl::DataPlayer::Egg r = dl::EggInventory::EggGiveRandom(); // a random kind
//   dl::EggInventory::timeOpenn = 5.0f;                      // incubation of eggs made from now on
//   eggInventory->UpdateTime(1.0);                           // the one-second lobby tick
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/record/CardData.h"
#include "game/record/DataPlayer.h"
#include "game/record/SafeFloat.h"

namespace dl {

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

    // Filled in with the incubator screen: counts the seats down by `time` seconds.
    void UpdateTime(double /*time*/) {}
    // Filled in with the incubator screen: rebuilds the egg list.
    void UpdateCards(const std::vector<DataPlayer::Egg>& /*eggs*/) {}
};

} // namespace dl
