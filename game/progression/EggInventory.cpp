// EggInventory: random eggs and the egg kinds of data/eggs.json.
#include "game/progression/EggInventory.h"

#include "engine/core/World.h"
#include "game/tuning/DataFile.h"
#include "engine/services/Services.h"

namespace dl {

DataPlayer::Egg EggInventory::EggGiveRandom() {
    const int kinds = static_cast<int>(EggsStructPrefab.size());
    eng::World* w = eng::Services::world();
    if (kinds == 0 || !w) return EggGive(-1);
    return EggGive(w->random().Range(0, kinds));
}

std::vector<EggItem> EggInventory::LoadKinds(const CardList& dragons) {
    const DataNode root = DataFile::Open(kFile).root();
    std::vector<EggItem> out;
    const auto eggs = root.Array("eggs", 4);  // kinds 0, 2 and 3 are used by index
    for (std::size_t i = 0; i < eggs.size(); ++i) {
        const DataNode& e = eggs[i];
        EggItem item;
        item.UNIVERSAL_ID = e.Int("UNIVERSAL_ID");
        if (item.UNIVERSAL_ID != static_cast<int>(i)) e.Fail("UNIVERSAL_ID", "must equal the entry's index " + std::to_string(i));
        item.NameEgg = e.Int("NameEgg");
        item.icon = e.String("icon");
        item.Background = e.String("Background");
        item.OpenGradient = e.String("OpenGradient");
        const auto carts = e.Array("carts", 1);
        for (std::size_t c = 0; c < carts.size(); ++c) {
            const int id = carts[c].AsInt();
            if (id < 0 || id >= static_cast<int>(dragons.size()) || !dragons[static_cast<std::size_t>(id)])
                e.Fail("carts[" + std::to_string(c) + "]", "names no dragon of dragons.json (" + std::to_string(id) + ")");
            item.carts.push_back(dragons[static_cast<std::size_t>(id)]);
        }
        out.push_back(std::move(item));
    }
    return out;
}

} // namespace dl
