#pragma once
// HeaderScreen — the lobby header: crystals, energy with its refill timer,
// level and experience, the player's name, the best distance, the mission
// and achievement badges, and the lobby's timers (missions, daily reward,
// season).
//
//   auto* header = dl::HeaderScreen::Build(world, menu, host);
//   header->ShowFigures(record);  header->ShowBadges(record);
//   header->ShowEnergyTimer(true, 412.0);      // the refill countdown, or hidden
//
// Widgets (each may be missing): DimondsText, RecordText, EnergyText,
// NameText, LevelText, XpText, XpSlider, MissonBadge(+Text), AchivmentBadge,
// ObjectTimeEnegry with TimeEnegryText, TimeMissonText, DayRewardNote,
// TimeDayReward, SesonEndTime, recordt (the best-distance display).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {
class World;
}  // namespace eng

namespace dl {

class DataPlayer;

class HeaderScreen : public eng::Component {
public:
    eng::Ref<eng::Text> DimondsText, RecordText, EnergyText, NameText, LevelText, XpText;
    eng::Ref<eng::Slider> XpSlider;
    eng::Ref<eng::GameObject> MissonBadge, AchivmentBadge;
    eng::Ref<eng::Text> MissonBadgeText;
    eng::Ref<eng::GameObject> ObjectTimeEnegry;  // the energy timer
    eng::Ref<eng::Text> TimeEnegryText, TimeMissonText;
    // The daily badge and the two countdowns live on the daily panel and the
    // rating page; the scene points these at them.
    eng::Ref<eng::GameObject> DayRewardNote;
    eng::Ref<eng::Text> TimeDayReward, SesonEndTime;
    eng::Ref<eng::GameObject> recordt;
    // Crystals already in the record that the header doesn't count yet (a
    // level's gift while its window waits for "Take").
    std::int32_t pendingCrystals = 0;

    // The header on `menu` (with recordt under it), the component on `host`.
    static HeaderScreen* Build(eng::World& w, eng::GameObject* menu, eng::GameObject* host);

    void ShowFigures(const DataPlayer& rec);  // crystals, best distance, energy, name, level, experience
    void ShowBadges(const DataPlayer& rec);   // missions waiting, an achievement ready
    void ShowEnergyTimer(bool running, double secondsLeft);
    void ShowMissionTime(double seconds);
    void ShowDayRewardTime(double seconds);
    void ShowDayRewardNote();
    void ShowSeasonTime(double seconds);
};

} // namespace dl
