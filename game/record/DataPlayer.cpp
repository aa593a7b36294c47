/*
 * Draws the ID text of a new record and converts cards between the stored struct and the shared
 * card object. FromStruct joins the stored numbers with the presentation names of the template
 * list, FromCard keeps just the stored part, and the Massive forms apply these two to whole lists.
 * The template list has to be filled before cards are converted, since the names are copied at
 * that moment and a card made earlier isn't updated afterwards.
 */
#include "game/record/DataPlayer.h"

#include "game/record/RecordText.h"

namespace dl {

std::unique_ptr<DataPlayer> DataPlayer::dataPlayer;

DataPlayer::DataPlayer() { ID = RecordText::StringToByteArray(NewIdText()); }

std::string DataPlayer::NewIdText() {
    std::string id = "ID" + RecordText::RandomString(10);
    id += std::to_string(RecordText::Generator().Range(10000, 99999));
    return id;
}

int DataPlayer::FindCard(const CardData& cr) {
    if (!dataPlayer) return 0;
    const auto& cards = dataPlayer->cards;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].UNIVERSAL_ID == cr.UNIVERSAL_ID) return static_cast<int>(i);
    // A result of 0 means either the first card or no match, so indexing with it needs a non-empty
    // card list.
    return 0;
}

std::shared_ptr<CardData> DataPlayer::FromStruct(CardStruct sr) {
    auto card = std::make_shared<CardData>();
    card->UNIVERSAL_ID = sr.UNIVERSAL_ID;
    card->NameDragons = sr.NameDragons;
    // The colour comes from the stored card, unlike the pictures and materials further down, which
    // come from the template.
    card->BakcroundColor = sr.BakcroundColor;
    card->Reader = sr.Reader;
    card->ConstHp_Inst = sr.ConstHp_Inst;
    card->ConstDamage_Inst = sr.ConstDamage_Inst;
    card->ConstSpeed_Inst = sr.ConstSpeed_Inst;
    card->numberSpecial = sr.numberSpecial;
    card->NameSpec = sr.NameSpec;
    card->ConstSuperSpec_Inst = sr.ConstSuperSpec_Inst;
    card->UpdrageMultipler = sr.UpdrageMultipler;
    card->AddText = sr.AddText;
    card->timeReload = sr.timeReload;
    card->count = sr.count;
    card->Level = sr.Level;
    card->HP = sr.HP;
    card->Speed = sr.Speed;
    card->Damage = sr.Damage;
    card->SuperSpecial = sr.SuperSpecial;

    // A stored id can come from an older build or a tampered save; such a
    // card keeps its data and simply has no pictures.
    const auto& templates = CardTemplates::cardsDragonsUNIVERSALPREFAB;
    // The range is tested before the slot is read, because the vector's indexing checks nothing
    // itself; the last test passes over a null entry. With 5 templates, ids 0 to 4 can match,
    // while -1 or 5 leaves the presentation names empty.
    if (sr.UNIVERSAL_ID >= 0 && static_cast<std::size_t>(sr.UNIVERSAL_ID) < templates.size() &&
        templates[static_cast<std::size_t>(sr.UNIVERSAL_ID)]) {
        const CardData& t = *templates[static_cast<std::size_t>(sr.UNIVERSAL_ID)];
        card->DragonPrewie = t.DragonPrewie;
        card->Background = t.Background;
        card->BodyTexture = t.BodyTexture;
        card->BodyInvisible = t.BodyInvisible;
        card->EyesTextute = t.EyesTextute;
        card->GradientMaterial = t.GradientMaterial;
        card->BulletPrefab = t.BulletPrefab;
        card->IconSuperSpec = t.IconSuperSpec;
        card->BakgroundPrewie = t.BakgroundPrewie;
    }
    return card;
}

// Presentation names are dropped here. A later FromStruct takes them from the template again, so a
// change made to them on a card object doesn't survive the round trip.
DataPlayer::CardStruct DataPlayer::FromCard(const CardData& sr) {
    CardStruct s;
    s.UNIVERSAL_ID = sr.UNIVERSAL_ID;
    s.NameDragons = sr.NameDragons;
    s.BakcroundColor = sr.BakcroundColor;
    s.Reader = sr.Reader;
    s.ConstHp_Inst = sr.ConstHp_Inst;
    s.ConstDamage_Inst = sr.ConstDamage_Inst;
    s.ConstSpeed_Inst = sr.ConstSpeed_Inst;
    s.numberSpecial = sr.numberSpecial;
    s.NameSpec = sr.NameSpec;
    s.ConstSuperSpec_Inst = sr.ConstSuperSpec_Inst;
    s.UpdrageMultipler = sr.UpdrageMultipler;
    s.AddText = sr.AddText;
    s.timeReload = sr.timeReload;
    s.count = sr.count;
    s.Level = sr.Level;
    s.HP = sr.HP;
    s.Speed = sr.Speed;
    s.Damage = sr.Damage;
    s.SuperSpecial = sr.SuperSpecial;
    return s;
}

// Each call makes new card objects, so two conversions of the same list don't see each other's
// changes.
CardList DataPlayer::FromStructMassive(const std::vector<CardStruct>& sr) {
    CardList out;
    out.reserve(sr.size());
    for (const auto& s : sr) out.push_back(FromStruct(s));
    return out;
}

std::vector<DataPlayer::CardStruct> DataPlayer::FromCardMassive(const CardList& sr) {
    std::vector<CardStruct> out;
    out.reserve(sr.size());
    // A missing card object keeps its place as a blank card so the result
    // stays index-aligned with the input.
    for (const auto& c : sr) out.push_back(c ? FromCard(*c) : CardStruct{});
    return out;
}

} // namespace dl
