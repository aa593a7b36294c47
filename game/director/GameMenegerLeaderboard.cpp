// GameMeneger: the rating page. The refresh posts the current distance, then
// asks for the player's own entry and the top 50; the rows are rebuilt from
// what arrives, and the cover stays up while the board is unavailable.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/director/GameMeneger.h"
#include "game/online/OnlineManeger.h"

#include <cmath>

namespace dl {

eng::Routine GameMeneger::LeaderboardUpdate() {
    co_await eng::WaitForFixedUpdate{};
    const bool started = OnlineManeger::SendLeaderboard(static_cast<std::int32_t>(std::lround(distance))) &&
                         OnlineManeger::GetUserPosit() && OnlineManeger::GetLeaderboard();
    if (!started) ShowLeaderboard(false);
}

void GameMeneger::ShowLeaderboard(bool available) {
    if (BlockLeadrs) BlockLeadrs->SetActive(!available);
    if (BlockLeadrs2) BlockLeadrs2->SetActive(available);
}

void GameMeneger::InstatiteLeaderboard() {
    eng::Transform* content = LeaderboardContentStatic.get();
    if (!content || !LeaderboardRowStatic || !gm) return;
    eng::World& w = gm->world();
    for (std::size_t i = content->childCount(); i-- > 0;) eng::Destroy(content->GetChild(i)->gameObject());
    for (const eng::LeaderboardRow& entry : OnlineManeger::listBoard) {
        eng::GameObject* row = w.Instantiate(LeaderboardRowStatic, content);
        if (auto* list = row ? row->GetComponent<LeaderboardList>() : nullptr)
            list->UpdateList(static_cast<int>(entry.position), entry.displayName, std::to_string(entry.value));
    }
    gm->ShowLeaderboard(true);
}

} // namespace dl
