#pragma once
// The record of a returning player for the benchmarks that fly the real game
// scene: the tutorial done, the first dragon owned, energy to spare, the high
// graphics level.
#include <memory>

#include "game/director/GameMeneger.h"
#include "game/progression/CardTemplatesFile.h"
#include "game/record/DataPlayer.h"

namespace benchrecord {

inline std::unique_ptr<dl::DataPlayer> ReturningPlayer(int level, int location = 0) {
    auto record = std::make_unique<dl::DataPlayer>();
    record->Language = 1;
    record->cards = dl::DataPlayer::FromCardMassive(dl::DragonTemplates::Load().cards);
    record->cards[0].count = 1;
    record->FirstStudy = true;
    record->Level = level;
    record->needXp = 100000;
    record->Energy = 30;
    record->EnergyMax = 32;
    record->ftime = dl::GameMeneger::timeEnergy;
    record->GraphicsLevel = 1;
    record->locaction = location;
    record->timeDayReward = 86400.0;  // no daily reward due: its panel would open over the lobby
    record->StartPack = true;         // the start pack's offer taken: nothing covers Play
    return record;
}

} // namespace benchrecord
