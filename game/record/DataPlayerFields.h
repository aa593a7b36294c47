/*
 * Walks the persisted members of the record and its nested types, handing a visitor each member's
 * name and a reference to it. The overloads share one name and are chosen by the argument's type.
 * The walk goes one level deep: to reach the members of a card, egg, mission or colour, the
 * visitor calls Record again on that value. A member left out of these lists is neither written
 * nor read, and the compiler doesn't report it.
 */
#pragma once
// DataPlayerFields — the persisted fields of the record and its nested types,
// each as (name, member) in declaration order. The save's writer and reader
// and the plain JSON view all walk these lists, so the three can't disagree
// about a name or the order.
//
//   dl::fields::Record(rec, [](std::string_view name, auto& member) { ... });
#include "game/record/DataPlayer.h"

#include <concepts>
#include <type_traits>

namespace dl::fields {

// Const is dropped before comparing, so T and const T both match; otherwise the types must be
// identical, and a derived class doesn't qualify.
template <class T, class U>
concept Is = std::same_as<std::remove_const_t<T>, U>;

// R is deduced with the argument's constness, so a const record gives the visitor const members to
// write out and a mutable one gives members to assign. The same visitor object is called for every
// field, so state it keeps, such as a first-field flag, lasts through the walk.
template <class R, class F>
    requires Is<R, DataPlayer>
void Record(R& d, F&& f) {
    // These names are the save's keys. After a rename the save reader would no longer find the old
    // key and would leave the field at its fresh value.
    f("PlayerName", d.PlayerName);
    f("ID", d.ID);
    f("Dimonds", d.Dimonds);
    f("lastSession", d.lastSession);
    f("Energy", d.Energy);
    f("EnergyMax", d.EnergyMax);
    f("Level", d.Level);
    f("Xp", d.Xp);
    f("needXp", d.needXp);
    f("RocketCount", d.RocketCount);
    f("X2Count", d.X2Count);
    f("MagniteCount", d.MagniteCount);
    f("ChestStarts", d.ChestStarts);
    f("ChestLevel", d.ChestLevel);
    f("Record", d.Record);
    f("InvertControl", d.InvertControl);
    f("locaction", d.locaction);
    f("Ban", d.Ban);
    f("Review", d.Review);
    f("lastSeson", d.lastSeson);
    f("GraphicsLevel", d.GraphicsLevel);
    f("Language", d.Language);
    f("MusicF", d.MusicF);
    f("SFXF", d.SFXF);
    f("FirstStudy", d.FirstStudy);
    f("StartPack", d.StartPack);
    f("SecondDragon", d.SecondDragon);
    f("ThirdDragon", d.ThirdDragon);
    f("ftime", d.ftime);
    f("timeGiveMisson", d.timeGiveMisson);
    f("timeDayReward", d.timeDayReward);
    f("LastDay", d.LastDay);
    // Lists are passed as whole vectors; going through their elements is left to the visitor.
    f("cards", d.cards);
    f("eggs", d.eggs);
    f("EggsSiting", d.EggsSiting);
    f("missonElements", d.missonElements);
    f("Achivments", d.Achivments);
}

template <class R, class F>
    requires Is<R, DataPlayer::CardStruct>
void Record(R& c, F&& f) {
    f("UNIVERSAL_ID", c.UNIVERSAL_ID);
    f("BakcroundColor", c.BakcroundColor);
    f("NameDragons", c.NameDragons);
    f("Reader", c.Reader);
    f("ConstHp_Inst", c.ConstHp_Inst);
    f("ConstDamage_Inst", c.ConstDamage_Inst);
    f("ConstSpeed_Inst", c.ConstSpeed_Inst);
    f("numberSpecial", c.numberSpecial);
    f("NameSpec", c.NameSpec);
    f("ConstSuperSpec_Inst", c.ConstSuperSpec_Inst);
    f("UpdrageMultipler", c.UpdrageMultipler);
    f("AddText", c.AddText);
    f("timeReload", c.timeReload);
    f("count", c.count);
    f("Level", c.Level);
    f("HP", c.HP);
    f("Speed", c.Speed);
    f("Damage", c.Damage);
    f("SuperSpecial", c.SuperSpecial);
}

// The walk doesn't skip zero values, so an empty seat is visited with the same four members as a
// real egg.
template <class R, class F>
    requires Is<R, DataPlayer::Egg>
void Record(R& e, F&& f) {
    f("NameEgg", e.NameEgg);
    f("UNIVERSAL_ID", e.UNIVERSAL_ID);
    f("sitting", e.sitting);
    f("time", e.time);
}

template <class R, class F>
    requires Is<R, MissonElement>
void Record(R& m, F&& f) {
    f("UNIVERSAL_ID", m.UNIVERSAL_ID);
    f("NameMisson", m.NameMisson);
    f("ID_CLOUD_PLAY", m.ID_CLOUD_PLAY);
    f("CollectText_1000", m.CollectText_1000);
    f("_AfterCollectText", m._AfterCollectText);
    f("Icon", m.Icon);
    f("parametrID", m.parametrID);
    f("parametrCurrentCount", m.parametrCurrentCount);
    f("parametrNeedCount", m.parametrNeedCount);
    f("rewardItemId", m.rewardItemId);
    f("rewardCount", m.rewardCount);
    f("Achivment", m.Achivment);
    f("Multipler", m.Multipler);
    f("Level", m.Level);
    f("MaxLevel", m.MaxLevel);
    f("MultiplerReward", m.MultiplerReward);
}

// Gives a colour the same treatment as the record's own types, so a visitor handles it as an
// object of four floats without a special case.
template <class R, class F>
    requires Is<R, eng::Color>
void Record(R& c, F&& f) {
    f("r", c.r);
    f("g", c.g);
    f("b", c.b);
    f("a", c.a);
}

} // namespace dl::fields
