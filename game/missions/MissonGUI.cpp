// MissonGUI: the counter operations on the record's mission lists, and the row.
#include "game/missions/MissonGUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/missions/MissonManager.h"
#include "game/record/RecordText.h"

namespace dl {

namespace {

// Calls f on each entry of both lists that follows counter id, so one event can move a daily
// mission and an achievement together. f gets a reference into the record and must not add or
// remove entries, which would break the running loop.
template <typename F>
void ForEachFollowing(int id, F&& f) {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return;
    for (auto* list : {&rec->missonElements, &rec->Achivments})
        for (MissonElement& m : *list)
            if (m.parametrID == id) f(m);
}

void SetActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

void MissonGUI::ParametrChange(int id, int n) {
    ForEachFollowing(id, [n](MissonElement& m) {
        // Wraps like the stored 32-bit counter rather than overflowing.
        m.parametrCurrentCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(m.parametrCurrentCount) +
                                                           static_cast<std::uint32_t>(n));
    });
}

void MissonGUI::ParametrZeroChange(int id, int n) {
    ForEachFollowing(id, [n](MissonElement& m) {
        // With a need of 500, a count of 300 becomes n, while 500 or more is left alone. A flight
        // of 700 therefore still reads 700 after the next run start and can be claimed later.
        if (m.parametrCurrentCount < m.parametrNeedCount) m.parametrCurrentCount = n;
    });
}

int MissonGUI::Parametr(int id) const {
    const DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return 0;
    const auto& list = mis.Achivment ? rec->Achivments : rec->missonElements;
    for (const MissonElement& m : list)
        if (m.parametrID == id) return m.parametrCurrentCount;
    return 0;
}

std::int64_t MissonGUI::Goal(const MissonElement& m) {
    // The cast comes before the product so that it is worked out in 64 bits: 2,000,000 times 2,000
    // would not fit in an int.
    return m.Achivment ? static_cast<std::int64_t>(m.parametrNeedCount) * m.Multipler : m.parametrNeedCount;
}

std::string MissonGUI::Title(const MissonElement& m) {
    const std::string name = RecordText::ByteArrayToString(m.NameMisson);
    if (!m.Achivment) return name;
    std::string verb = RecordText::ByteArrayToString(m.CollectText_1000);
    while (!verb.empty() && verb.back() == ' ') verb.pop_back();  // some verb rows end in a space
    return "<color=#FF7900>" + name + "</color>\n" + verb + " " +
           std::to_string(Goal(m)) + " " + RecordText::ByteArrayToString(m._AfterCollectText);
}

void MissonGUI::UpdateMissGUI() {
    const std::int64_t goal = Goal(mis);
    // Progress comes from the live record, since the count inside mis is only a copy from when the
    // row was filled.
    const std::int64_t progress = Parametr(mis.parametrID);
    if (NameMisson) NameMisson->text = Title(mis);
    // A count of 700 for a goal of 500 reads "500 / 500". The inner max keeps the upper bound from
    // dropping below 0, which std::clamp does not allow.
    if (CurrentCount)
        CurrentCount->text = std::to_string(std::clamp<std::int64_t>(progress, 0, std::max<std::int64_t>(goal, 0))) +
                             " / " + std::to_string(goal);
    if (RewardCount) RewardCount->text = std::to_string(mis.rewardCount);
    if (SliderProgress) {
        SliderProgress->maxValue = static_cast<float>(std::max<std::int64_t>(goal, 1));
        SliderProgress->SetValueWithoutNotify(static_cast<float>(progress));
    }
    SetActive(Resorse, true);
    // A finished achievement overrides the count and bar set above and returns before the goal
    // test, so its claim button stays hidden whatever the count is.
    if (mis.Achivment && mis.Level >= mis.MaxLevel) {
        SetActive(Resorse, false);
        if (Tab) Tab->color = Max;
        SetActive(ClaimButton, false);
        if (SliderProgress) {
            SliderProgress->maxValue = 1.0f;
            SliderProgress->SetValueWithoutNotify(1.0f);
        }
        if (CurrentCount) CurrentCount->text = kFinished;
        return;
    }
    const bool done = progress >= goal;
    if (Tab) Tab->color = done ? Done : Normal;
    SetActive(ClaimButton, done);
}

void MissonGUI::Claim() {
    // A claim that succeeds destroys this row through UpdateMisson, so no member may be used after
    // the manager call.
    MissonManager* mm = missonManager.get();
    if (!mm) return;
    // The manager re-reads the record's entry and builds new rows, this one included.
    if (mis.Achivment) mm->ClaimAchivment(mis.UNIVERSAL_ID);
    else mm->ClaimMisson(mis.UNIVERSAL_ID);
}

} // namespace dl
