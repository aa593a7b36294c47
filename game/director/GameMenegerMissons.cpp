// GameMeneger: the missions page's tab switch and what its claims pay; the
// redraw after a language switch.
#include "game/director/GameMeneger.h"

#include "game/missions/MissonManager.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"
#include "game/screens/SettingsScreen.h"
#include "game/record/DataPlayer.h"

namespace dl {

void GameMeneger::MissonLobbySelect(int tab) {
    if (MissonManager* mm = MissonManager::GetMissonManager) mm->SelectTab(tab);
}

void GameMeneger::MissonReward(int kind, int count) {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec || count <= 0) return;
    if (kind < 3 || kind > 7) {
        GiveBeautifulResorse(kind, count);
        return;
    }
    // Egg rewards: 3 eggs of random kinds, 4..7 eggs of kinds 0, 3, 2, 1.
    // They join the record's eggs, where the incubator takes them.
    static constexpr int kKindOf[] = {-1, 0, 3, 2, 1};
    for (int i = 0; i < count; ++i) {
        DataPlayer::Egg egg = kind == 3 ? EggInventory::EggGiveRandom() : EggInventory::EggGive(kKindOf[kind - 3]);
        if (egg.NameEgg != 0) rec->eggs.push_back(egg);
    }
    if (EggInventory* eggs = eggInventory.get()) eggs->UpdateCards(rec->eggs);
}

void GameMeneger::UPDTLANG() {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return;
    if (InventoryCrad* cards = inventoryCrad.get()) cards->UpdateCards(DataPlayer::FromStructMassive(rec->cards));
    if (EggInventory* eggs = eggInventory.get()) eggs->UpdateCards(rec->eggs);
    UpdateGUI();  // the header and the missions page's rows
    if (SettingsScreen* s = settings.get()) s->UpdateSett();
}

} // namespace dl
