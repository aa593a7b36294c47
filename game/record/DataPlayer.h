#pragma once
// DataPlayer — the whole persisted state of one player, and the card
// conversions between the stored card and the card object.
//
//   dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();   // fresh, new ID
//   dl::DataPlayer& rec = *dl::DataPlayer::dataPlayer;
//   rec.Dimonds += 100;                     // SafeInt: a plain counter to its users
//   rec.eggs.push_back({.NameEgg = 2, .UNIVERSAL_ID = 1});
//   dl::SaveLib::WriteSave();               // persists the live record
//
// Exactly one record is live, in the static `dataPlayer` (null until the boot
// makes or reads one). Fields are public and keep the save's names and order:
// the save's JSON (game/record/DataPlayerJson.h) writes them in declaration
// order under these names.
//
// Absent values. The record's byte arrays and lists start absent ("null");
// here an absent list or byte array is an empty vector, and the two are one
// state: code that asks "does the record have cards?" asks `cards.empty()`.
// Byte-array texts go through RecordText::StringToByteArray / ByteArrayToString.
#include "engine/core/Math.h"
#include "game/record/CardData.h"
#include "game/record/SafeFloat.h"
#include "game/record/SafeInt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dl {

using ByteArray = std::vector<std::uint8_t>;

// One mission or achievement (its use is the missions').
class MissonElement {
public:
    std::int32_t UNIVERSAL_ID = 0;
    ByteArray NameMisson;
    ByteArray ID_CLOUD_PLAY;
    ByteArray CollectText_1000;
    ByteArray _AfterCollectText;
    std::int32_t Icon = 0;
    std::int32_t parametrID = 0;
    std::int32_t parametrCurrentCount = 0;
    std::int32_t parametrNeedCount = 0;
    std::int32_t rewardItemId = 0;
    std::int32_t rewardCount = 0;
    bool Achivment = false;
    std::int32_t Multipler = 0;
    std::int32_t Level = 0;
    std::int32_t MaxLevel = 0;
    std::int32_t MultiplerReward = 0;

    bool operator==(const MissonElement&) const = default;
};

class DataPlayer {
public:
    // One dragon card as stored in the record.
    struct CardStruct {
        std::int32_t UNIVERSAL_ID = 0;
        eng::Color BakcroundColor{0.0f, 0.0f, 0.0f, 0.0f};
        std::int32_t NameDragons = 0;
        std::int32_t Reader = 0;
        float ConstHp_Inst = 0.0f;
        float ConstDamage_Inst = 0.0f;
        float ConstSpeed_Inst = 0.0f;
        std::int32_t numberSpecial = 0;
        std::int32_t NameSpec = 0;
        std::int32_t ConstSuperSpec_Inst = 0;
        float UpdrageMultipler = 0.0f;
        std::int32_t AddText = 0;
        float timeReload = 0.0f;
        SafeInt count;
        SafeInt Level;
        SafeFloat HP;
        SafeFloat Speed;
        SafeFloat Damage;
        SafeFloat SuperSpecial;
    };

    // One egg; an empty incubator seat is an Egg with every field zero.
    struct Egg {
        std::int32_t NameEgg = 0;
        std::int32_t UNIVERSAL_ID = 0;
        bool sitting = false;
        double time = 0.0;
        bool operator==(const Egg&) const = default;
    };

    // The live record (not persisted).
    static std::unique_ptr<DataPlayer> dataPlayer;

    ByteArray PlayerName;
    ByteArray ID;
    SafeInt Dimonds;
    std::string lastSession;
    SafeInt Energy;
    SafeInt EnergyMax;
    SafeInt Level;
    SafeInt Xp;
    SafeInt needXp;
    SafeInt RocketCount;
    SafeInt X2Count;
    SafeInt MagniteCount;
    SafeInt ChestStarts;
    SafeInt ChestLevel;
    SafeFloat Record;
    bool InvertControl = false;
    std::int32_t locaction = 0;
    bool Ban = false;
    bool Review = false;
    std::int32_t lastSeson = 0;
    std::int32_t GraphicsLevel = 0;
    std::int32_t Language = 0;
    float MusicF = 0.0f;
    float SFXF = 0.0f;
    bool FirstStudy = false;
    bool StartPack = false;
    bool SecondDragon = false;
    bool ThirdDragon = false;
    double ftime = 0.0;
    double timeGiveMisson = 0.0;
    double timeDayReward = 0.0;
    SafeInt LastDay;
    std::vector<CardStruct> cards;
    std::vector<Egg> eggs;
    std::vector<Egg> EggsSiting;
    std::vector<MissonElement> missonElements;
    std::vector<MissonElement> Achivments;

    // A fresh record: every field at its fresh value and a newly drawn ID.
    DataPlayer();

    // A record with every field at its fresh value and no ID, for readers
    // that fill the fields themselves.
    struct NoId {};
    explicit DataPlayer(NoId) {}

    // "ID", 10 characters of A-Z 0-9, a number 10000..99998: 17 characters,
    // drawn with RecordText's generator.
    static std::string NewIdText();

    // Index in dataPlayer->cards of the first card whose UNIVERSAL_ID equals
    // cr's; 0 when none does (or there is no live record).
    static int FindCard(const CardData& cr);
    // A new card object: the stored fields (counters word for word) plus the
    // presentation fields of template UNIVERSAL_ID. An id outside the template
    // list gives a card without presentation fields.
    static std::shared_ptr<CardData> FromStruct(CardStruct sr);
    static CardStruct FromCard(const CardData& sr);
    // Element by element, same order; an empty input gives an empty (absent) result.
    static CardList FromStructMassive(const std::vector<CardStruct>& sr);
    static std::vector<CardStruct> FromCardMassive(const CardList& sr);
};

} // namespace dl
