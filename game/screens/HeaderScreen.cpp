/*
 * Lays out the lobby header and the best-distance plate, then copies figures from the player's
 * record into them on request. Nothing here refreshes by itself: the values stand until the owner
 * calls the matching Show method again. Build makes the figures, the experience bar and the energy
 * timer; the mission and achievement badges and the mission, daily and season texts are Refs that
 * have to be set from outside.
 */
#include "game/screens/HeaderScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/FormatString.h"
#include "game/record/DataPlayer.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {
using eng::Color;
using namespace dl::ui;
// UI text rows for the captions; the figures themselves are written by ShowFigures.
enum Row : int { kRecord = 16, kEnergy = 30, kCrystals = 31, kLevel = 117 };
} // namespace

HeaderScreen* HeaderScreen::Build(eng::World& w, eng::GameObject* menu, eng::GameObject* host) {
    auto* s = host->AddComponent<HeaderScreen>();
    // Anchored to both top corners of the menu, so its width follows the menu's.
    eng::GameObject* header = Panel(w, "Header", menu, {0, 1}, {1, 1}, {0, -110}, {0, 220}, kPanelColor);
    // Each figure with its caption above it, inside the header's top edge.
    eng::GameObject* crystals = Panel(w, "HeaderCrystals", header, {0.17f, 0.6f}, {0.17f, 0.6f}, {0, 0}, {330, 90});
    Bind(Label(w, "CrystalsLabel", crystals, "", {0.5f, 1.0f}, {0, 4}, {330, 40}, kTextCaption, kCaption), kCrystals);
    s->DimondsText = Label(w, "DimondsText", crystals, "0", {0.5f, 0.4f}, {0, 0}, {330, 70}, 50, {0.45f, 0.9f, 1, 1});

    eng::GameObject* energy = Panel(w, "HeaderEnergy", header, {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {330, 90});
    Bind(Label(w, "EnergyLabel", energy, "", {0.5f, 1.0f}, {0, 4}, {330, 40}, kTextCaption, kCaption), kEnergy);
    s->EnergyText = Label(w, "EnergyText", energy, "0 / 0", {0.5f, 0.4f}, {0, 0}, {330, 70}, 50, kGold);
    // The negative anchor puts the timer below the energy panel: 0.3 of its 90 height is 27 under
    // the bottom edge.
    eng::GameObject* timer = Panel(w, "ObjectTimeEnegry", energy, {0.5f, -0.3f}, {0.5f, -0.3f}, {0, 0}, {300, 50});
    s->TimeEnegryText = Label(w, "TimeEnegryText", timer, "", {0.5f, 0.5f}, {0, 0}, {300, 50}, 30);
    timer->SetActive(false);
    s->ObjectTimeEnegry = timer;

    eng::GameObject* level = Panel(w, "HeaderLevel", header, {0.83f, 0.6f}, {0.83f, 0.6f}, {0, 0}, {330, 90});
    Bind(Label(w, "LevelLabel", level, "", {0.3f, 0.4f}, {0, 0}, {200, 70}, 40), kLevel);
    s->LevelText = Label(w, "LevelText", level, "0", {0.8f, 0.4f}, {0, 0}, {120, 70}, 50, Color::white);
    s->XpSlider = Bar(w, "XpSlider", header, {0.5f, 0.2f}, {0, 0}, {960, 26}, {0.5f, 0.85f, 0.3f, 1}, 1);
    s->XpText = Label(w, "XpText", header, "0 / 0", {0.83f, 0.2f}, {0, 30}, {330, 40}, 28);
    s->NameText = Label(w, "NameText", header, "", {0.17f, 0.2f}, {0, 30}, {330, 40}, 30);

    // On a plate of its own: the sky behind it is pale in every location.
    eng::GameObject* record = Panel(w, "recordt", menu, {0.5f, 1}, {0.5f, 1}, {0, -270}, {700, 80}, kPanelColor);
    Bind(Label(w, "RecordLabel", record, "", {0.3f, 0.5f}, {0, 0}, {350, 70}, kTextBody, kCaption), kRecord);
    s->RecordText = Label(w, "RecordText", record, "0m", {0.72f, 0.5f}, {0, 0}, {350, 70}, 48, kGold);
    s->recordt = record;

    return s;
}

void HeaderScreen::ShowFigures(const DataPlayer& rec) {
    // With 1200 crystals in the record and 200 pending, the header shows 1000. After
    // pendingCrystals changes, this has to run again for the figure to follow.
    SetText(DimondsText, FormatString::NumberString(static_cast<std::int32_t>(rec.Dimonds) - pendingCrystals));
    // Halves round to the even metre, so 2.5 shows as 2 and 3.5 as 4.
    SetText(RecordText,
            FormatString::NumberString(static_cast<std::int32_t>(eng::RoundHalfEven(static_cast<float>(rec.Record)))) +
                MetresUnit());
    SetText(EnergyText, FormatString::NumberString(rec.Energy) + " / " + FormatString::NumberString(rec.EnergyMax));
    SetText(NameText, SaveLib::ByteArrayToString(rec.PlayerName));
    SetText(LevelText, std::to_string(static_cast<std::int32_t>(rec.Level)));
    SetText(XpText, FormatString::NumberString(rec.Xp) + " / " + FormatString::NumberString(rec.needXp));
    if (XpSlider) {
        // The bar's range is updated first, since needXp may have changed along with Xp.
        XpSlider->maxValue = static_cast<float>(static_cast<std::int32_t>(rec.needXp));
        XpSlider->SetValueWithoutNotify(static_cast<float>(static_cast<std::int32_t>(rec.Xp)));
    }
}

void HeaderScreen::ShowBadges(const DataPlayer& rec) {
    const auto missions = rec.missonElements.size();
    Show(MissonBadge, missions > 0);
    if (missions > 0) SetText(MissonBadgeText, std::to_string(missions));
    // One ready achievement is enough. With a needed count of 10 and Multipler 3 it is ready from
    // 30 on, as long as Level is below MaxLevel.
    bool achievementReady = false;
    // A finished achievement's counter keeps growing: it has nothing to claim.
    for (const MissonElement& a : rec.Achivments)
        if (a.Level < a.MaxLevel && a.parametrCurrentCount >= a.parametrNeedCount * a.Multipler) achievementReady = true;
    Show(AchivmentBadge, achievementReady);
}

void HeaderScreen::ShowEnergyTimer(bool running, double secondsLeft) {
    // A stopped timer is hidden with its old text, which is rewritten the next time it runs.
    Show(ObjectTimeEnegry, running);
    if (running) SetText(TimeEnegryText, FormatString::TimeString(secondsLeft));
}

void HeaderScreen::ShowMissionTime(double seconds) { SetText(TimeMissonText, FormatString::TimeString(seconds)); }
void HeaderScreen::ShowDayRewardTime(double seconds) { SetText(TimeDayReward, FormatString::TimeString(seconds)); }
// Only switches the badge on; no method of this class hides it.
void HeaderScreen::ShowDayRewardNote() { Show(DayRewardNote, true); }
void HeaderScreen::ShowSeasonTime(double seconds) { SetText(SesonEndTime, FormatString::TimeString(seconds)); }

} // namespace dl
