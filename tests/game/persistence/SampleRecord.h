/*
 * Builds a player record in memory from fixed numbers and texts, without reading a save. Single
 * values are set first, then ten cards, the eggs, the three sitting places, and the missions and
 * achievements. Equal arguments give equal values, but the counters' stored words still carry a
 * random salt, which GoldenRecord replaces when it needs identical text.
 */
#pragma once
// A record with every field away from its fresh value, in the size of a
// seasoned player's: ten cards, 200 eggs, 20 missions, 9 achievements.
#include "game/record/DataPlayer.h"
#include "game/persistence/SaveLib.h"

namespace testutil {

// The arguments size only the three lists; cards and sitting places are fixed. GoldenRecord passes
// (2, 1, 1) and then writes to eggs[1] and missonElements[0], so smaller counts would put it out
// of range.
inline dl::DataPlayer SampleRecord(int eggs = 200, int missions = 20, int achievements = 9) {
    dl::DataPlayer r;
    r.PlayerName = dl::SaveLib::StringToByteArray("Огненный \"Ralyon\" 🐉");
    r.Dimonds = 123456;
    r.lastSession = "07/14/2025 18:03:27";
    r.Energy = 31;
    r.EnergyMax = 40;
    r.Level = 17;
    r.Xp = 4321;
    r.needXp = 9000;
    r.RocketCount = 3;
    r.X2Count = 4;
    r.MagniteCount = 5;
    r.ChestStarts = 9;
    r.ChestLevel = 2;
    r.Record = 98765.4375f;
    r.InvertControl = true;
    r.locaction = 2;
    r.Ban = false;
    r.Review = true;
    r.lastSeson = 42;
    r.GraphicsLevel = 1;
    r.Language = 1;
    r.MusicF = 0.7f;
    r.SFXF = 0.1f;
    r.FirstStudy = true;
    r.StartPack = true;
    r.SecondDragon = true;
    r.ThirdDragon = false;
    r.ftime = 512.25;
    r.timeGiveMisson = 80000.125;
    r.timeDayReward = 0.1;
    r.LastDay = 6;
    for (int i = 0; i < 10; ++i) {
        dl::DataPlayer::CardStruct c;
        c.UNIVERSAL_ID = i;
        c.BakcroundColor = {0.1f * static_cast<float>(i), 0.5f, 1.0f / 3.0f, 1.0f};
        // The four text numbers of a card step by four together, so none repeats: card 0 uses 1 to
        // 4, card 1 uses 5 to 8.
        c.NameDragons = 1 + 4 * i;
        c.Reader = 2 + 4 * i;
        c.ConstHp_Inst = 100.5f + static_cast<float>(i);
        c.ConstDamage_Inst = 12.25f;
        c.ConstSpeed_Inst = 1.1f;
        c.numberSpecial = i % 5;
        c.NameSpec = 3 + 4 * i;
        c.ConstSuperSpec_Inst = 7 * i;
        c.UpdrageMultipler = i % 2 ? 1.5f : 0.5f;
        c.AddText = 4 + 4 * i;
        c.timeReload = 9.75f;
        c.count = i * 3;
        c.Level = 1 + i % 10;
        c.HP = 115.5f * static_cast<float>(i);
        c.Speed = 13.8f;
        c.Damage = 15.0f;
        c.SuperSpecial = 21.0f;
        r.cards.push_back(c);
    }
    for (int i = 0; i < eggs; ++i) r.eggs.push_back({.NameEgg = i % 4, .UNIVERSAL_ID = i % 4, .sitting = false, .time = 3600.5 * i});
    // The middle place keeps its default values, so an empty place between two taken ones is
    // covered as well.
    r.EggsSiting = {{1, 2, true, 1800.75}, {}, {3, 3, true, 12.0}};
    // Missions and achievements share this builder and differ only in the Achivment flag for the
    // same i.
    auto mission = [](int i, bool achievement) {
        dl::MissonElement m;
        m.UNIVERSAL_ID = i;
        m.NameMisson = dl::SaveLib::StringToByteArray("Собери 1000 кристаллов");
        m.ID_CLOUD_PLAY = dl::SaveLib::StringToByteArray("CgkI09d3xMQEAIQAQ");
        m.CollectText_1000 = dl::SaveLib::StringToByteArray("Собери ");
        m._AfterCollectText = dl::SaveLib::StringToByteArray(" кристаллов");
        m.Icon = i;
        m.parametrID = i % 17;
        m.parametrCurrentCount = 120 + i;
        m.parametrNeedCount = 1000;
        m.rewardItemId = 1;
        m.rewardCount = 100 + i;
        m.Achivment = achievement;
        m.Multipler = 2;
        m.Level = 1 + i % 4;
        m.MaxLevel = 4;
        m.MultiplerReward = 3;
        return m;
    };
    for (int i = 0; i < missions; ++i) r.missonElements.push_back(mission(i, false));
    for (int i = 0; i < achievements; ++i) r.Achivments.push_back(mission(i, true));
    return r;
}

} // namespace testutil
