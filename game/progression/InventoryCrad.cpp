#include "game/progression/InventoryCrad.h"

#include "engine/core/GameObject.h"
#include "game/record/DataPlayer.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Services.h"
#include "game/persistence/SaveLib.h"

namespace dl {

namespace {

bool Owned(const CardData& c) { return c.count >= 1 || c.Level >= 2; }

void Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

int InventoryCrad::SquadSize() { return OpenSeats ? OpenSeats() : 1; }

Card* InventoryCrad::InstatiateCard(eng::Transform* when, const std::shared_ptr<CardData>& cd, bool SetLot, int id) {
    if (!cd || !Owned(*cd)) return nullptr;
    if (cd->Level == 0) {
        // An owned card never shows level 0: a migrated card that got a
        // duplicate starts at level 1, in the record as in the copy.
        cd->Level = 1;
        if (DataPlayer::dataPlayer) {
            auto& cards = DataPlayer::dataPlayer->cards;
            const int at = DataPlayer::FindCard(*cd);
            if (at >= 0 && at < static_cast<int>(cards.size())) cards[static_cast<std::size_t>(at)].Level = 1;
        }
    }
    if (!CardPrefab) return nullptr;
    eng::GameObject* obj = world().Instantiate(CardPrefab, when);
    if (!obj) return nullptr;
    Card* card = obj->GetComponent<Card>();
    if (!card) card = obj->AddComponent<Card>();
    card->cardData = cd;
    card->SetLot = SetLot;
    card->number = id;
    card->invCard = this;
    card->UpdateCrad();
    return card;
}

void InventoryCrad::UpdateCards(const CardList& cardTemp) {
    // 1. Destroy the old widgets (the place holders stay).
    auto clear = [this](const eng::Ref<eng::Transform>& container) {
        if (!container) return;
        for (eng::Transform* child : container->children()) {
            eng::GameObject* o = child->gameObject();
            if (o == Set1.get() || o == Set2.get() || o == Set3.get()) continue;
            if (o->GetComponent<Card>()) world().Destroy(o);
        }
    };
    clear(SquadContent);
    clear(OtherContent);
    cart1Set = nullptr;
    cart2Set = nullptr;
    cart3Set = nullptr;

    // 2. Squad size and the lobby's dragon models.
    const int n = SquadSize();
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool inSquad = i < n && at < cardTemp.size() && cardTemp[at];
        if (at < DragonModels.size()) Show(DragonModels[at], inSquad);
        if (!inSquad || !FindMaterial) continue;
        if (at < DragonBodies.size() && DragonBodies[at])
            if (auto m = FindMaterial(cardTemp[at]->BodyTexture)) DragonBodies[at]->material = m;
        if (at < DragonEyes.size() && DragonEyes[at])
            if (auto m = FindMaterial(cardTemp[at]->EyesTextute)) DragonEyes[at]->material = m;
    }

    // 3. Widgets: the squad places, then the other dragons in record order.
    for (std::size_t i = 0; i < cardTemp.size(); ++i) {
        const bool squad = static_cast<int>(i) < n;
        Card* w = InstatiateCard(squad ? SquadContent.get() : OtherContent.get(), cardTemp[i], squad, static_cast<int>(i));
        if (i == 0) cart1Set = w;
        if (i == 1 && squad) cart2Set = w;
        if (i == 2 && squad) cart3Set = w;
    }

    // 4. Place holders.
    Show(Set1, false);
    if (n >= 3) {
        Show(Set2, false);
        Show(Set3, false);
    } else if (n == 2) {
        Show(Set2, false);
        Show(State2, true);
    }

    // 5. Persist (the writer itself does nothing during the tutorial).
    SaveLib::MarkDirty();
}

} // namespace dl
