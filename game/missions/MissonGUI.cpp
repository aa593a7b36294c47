// MissonGUI: the two counter operations on the record's mission lists.
#include "game/missions/MissonGUI.h"

#include "game/record/DataPlayer.h"

namespace dl {

namespace {

template <typename F>
void ForEachFollowing(int id, F&& f) {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return;
    for (auto* list : {&rec->missonElements, &rec->Achivments})
        for (MissonElement& m : *list)
            if (m.parametrID == id) f(m);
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
        if (m.parametrCurrentCount < m.parametrNeedCount) m.parametrCurrentCount = n;
    });
}

} // namespace dl
