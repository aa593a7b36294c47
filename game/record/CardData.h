#pragma once
// CardData — one dragon card as the menus and the run use it: the card
// template's editor data plus the card's own counters. The squad screen keeps
// a list of them; DataPlayer::FromStruct / FromCard convert to and from the
// stored form DataPlayer::CardStruct.
//
//   auto card = dl::DataPlayer::FromStruct(dl::DataPlayer::dataPlayer->cards[0]);
//   card->Level = 3;                       // SafeInt: reads and writes as int
//   dl::DataPlayer::dataPlayer->cards[dl::DataPlayer::FindCard(*card)] = dl::DataPlayer::FromCard(*card);
//
// Cards are shared objects (std::shared_ptr), as several screens point at the
// same card. The presentation fields (pictures, materials, the projectile
// template) are names of content shared with the template and never owned;
// they are not persisted and always come from the template list below.
#include "engine/core/Math.h"
#include "game/record/SafeFloat.h"
#include "game/record/SafeInt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dl {

// Names of shared content: a picture, a material, an object template.
using PictureRef = std::string;
using MaterialRef = std::string;
using TemplateRef = std::string;

class CardData {
public:
    std::int32_t UNIVERSAL_ID = 0;
    PictureRef DragonPrewie;
    PictureRef Background;
    eng::Color BakcroundColor{};
    MaterialRef BodyTexture;
    MaterialRef BodyInvisible;
    MaterialRef EyesTextute;
    MaterialRef GradientMaterial;
    TemplateRef BulletPrefab;
    std::int32_t NameDragons = 0;
    std::int32_t Reader = 0;
    std::int32_t NameSpec = 0;
    std::int32_t AddText = 0;
    float ConstHp_Inst = 0.0f;
    float ConstDamage_Inst = 0.0f;
    float ConstSpeed_Inst = 0.0f;
    std::int32_t numberSpecial = 0;
    std::int32_t ConstSuperSpec_Inst = 0;
    float UpdrageMultipler = 0.0f;
    float timeReload = 0.0f;
    PictureRef IconSuperSpec;
    PictureRef BakgroundPrewie;
    SafeInt count;
    SafeInt Level;
    SafeFloat HP;
    SafeFloat Speed;
    SafeFloat Damage;
    SafeFloat SuperSpecial;
};

using CardList = std::vector<std::shared_ptr<CardData>>;

// The universal dragon template list, index = UNIVERSAL_ID. The squad screen
// publishes the scene's templates here at game-scene start (it is the list the
// squad screen calls `InventoryCrad::cardsDragonsUNIVERSALPREFAB`); the card
// conversions read the presentation fields from it.
struct CardTemplates {
    static CardList cardsDragonsUNIVERSALPREFAB;
};

} // namespace dl
