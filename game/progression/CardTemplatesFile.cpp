/*
 * Turns the dragon data file into level 1 card templates and their look colours. Load opens the
 * file and passes its root to FromNode, which walks the entries in order, refuses a bad index or
 * charge time through Fail, and computes a card's stats once its bases are read. Card and look are
 * appended in the same pass, so one index serves both lists.
 */
#include "game/progression/CardTemplatesFile.h"

#include "game/progression/Card.h"

namespace dl {

DragonTemplates DragonTemplates::Load() { return FromNode(DataFile::Open(kFile).root()); }

DragonTemplates DragonTemplates::FromNode(const DataNode& root) {
    DragonTemplates out;
    const auto dragons = root.Array("dragons", 1);
    for (std::size_t i = 0; i < dragons.size(); ++i) {
        const DataNode& d = dragons[i];
        auto c = std::make_shared<CardData>();
        c->UNIVERSAL_ID = d.Int("UNIVERSAL_ID");
        // LoadKinds finds a dragon by using its id as an index into this list, so entry 3 must
        // carry id 3.
        if (c->UNIVERSAL_ID != static_cast<int>(i)) d.Fail("UNIVERSAL_ID", "must equal the entry's index " + std::to_string(i));
        c->DragonPrewie = d.String("DragonPrewie");
        c->Background = d.String("Background");
        c->BakcroundColor = d.Color("BakcroundColor");
        c->BodyTexture = d.String("BodyTexture");
        c->BodyInvisible = d.String("BodyInvisible");
        c->EyesTextute = d.String("EyesTextute");
        c->GradientMaterial = d.String("GradientMaterial");
        c->BulletPrefab = d.String("BulletPrefab");
        c->NameDragons = d.Int("NameDragons");
        c->Reader = d.Int("Reader");
        c->NameSpec = d.Int("NameSpec");
        c->AddText = d.Int("AddText");
        c->ConstHp_Inst = d.Float("ConstHp_Inst");
        c->ConstDamage_Inst = d.Float("ConstDamage_Inst");
        c->ConstSpeed_Inst = d.Float("ConstSpeed_Inst");
        c->numberSpecial = d.Int("numberSpecial");
        c->ConstSuperSpec_Inst = d.Int("ConstSuperSpec_Inst");
        c->UpdrageMultipler = d.Float("UpdrageMultipler");
        c->timeReload = d.Float("timeReload");
        // The negated comparison refuses NaN as well as zero and negative values.
        if (!(c->timeReload > 0.0f)) d.Fail("timeReload", "must be above 0 (the gauge fills in that many seconds)");
        c->IconSuperSpec = d.String("IconSuperSpec");
        c->BakgroundPrewie = d.String("BakgroundPrewie");
        c->count = 0;
        c->Level = 1;
        // Needs the bases, UpdrageMultipler and Level set above: a ConstHp_Inst of 100 at level 1
        // gives HP 115.
        Card::ComputeStats(*c);

        const DataNode look = d.Object("look");
        out.looks.push_back({look.Color("body"), look.Color("belly"), look.Color("wings"), look.Color("eyes")});
        out.cards.push_back(std::move(c));
    }
    return out;
}

} // namespace dl
