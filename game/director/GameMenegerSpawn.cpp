// GameMeneger: the track spawner. Every interval is a distance: its timer
// grows by Δt × SpeedJobects each physics step, and when it is strictly above
// its interval the spawn happens and the timer restarts from 0 (that step does
// not also advance it). The spawner keeps no lists: ParentObjects holds the
// objects, and each moves and removes itself (MovingObject).
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/Enemy.h"
#include "game/combat/PlayerController.h"
#include "game/director/GameMeneger.h"

namespace dl {

namespace {

template <class T>
const T* Pick(eng::Random& rng, const std::vector<T>& list, int from = 0) {
    const int n = static_cast<int>(list.size());
    if (n <= from) return nullptr;
    return &list[static_cast<std::size_t>(rng.Range(from, n))];
}

// Distance the world moved in this step: the timers' unit.
float Travel() { return eng::Time::deltaTime() * PlayerController::SpeedJobects; }

} // namespace

float GameMeneger::LaneX(int index) const {
    if (!playerController) return 0.0f;
    const auto& lanes = playerController->T_Points;
    if (index < 0 || index >= static_cast<int>(lanes.size()) || !lanes[static_cast<std::size_t>(index)]) return 0.0f;
    return lanes[static_cast<std::size_t>(index)]->position().x;
}

eng::GameObject* GameMeneger::SpawnAt(const eng::Template& t, float x) {
    if (!t) return nullptr;
    const eng::Vec3 at(x, spawnPostitonYZ.y, spawnPostitonYZ.z);
    return world().Instantiate(t, at, eng::QuatIdentity(), ParentObjects.get());
}

void GameMeneger::BorderSpawn() {
    if (fds3 > intensitiTime) {
        fds3 = 0.0f;
        if (const auto* l = Pick(Rng(), borderRocksLeft)) SpawnAt(*l, T_border_left ? T_border_left->position().x : 0.0f);
        if (const auto* r = Pick(Rng(), borderRocksRight)) SpawnAt(*r, T_border_right ? T_border_right->position().x : 0.0f);
    } else {
        fds3 += Travel();
    }
}

void GameMeneger::ObjcectSpawn() {
    if (f > timeInvokeLine) {
        f = 0.0f;
        if (const auto* rock = Pick(Rng(), rocks)) SpawnAt(*rock, LaneX(Rng().Range(0, 5)));
        // A crystal line of 2..10 in its own lane: it may follow the rock or run beside it.
        const int count = Rng().Range(2, 11);
        const int lane = Rng().Range(0, 5);
        StartCoroutine(IEDIMONDLINE(count, lane));
    } else {
        f += Travel();
    }
}

eng::Routine GameMeneger::IEDIMONDLINE(int countD, int linett) {
    for (int i = 0; i < countD; ++i) {
        if (!powerUps.empty()) SpawnAt(powerUps[0], LaneX(linett));
        // Game time, not distance: a started line goes on dropping while the world stands still.
        co_await eng::WaitForSeconds(0.5);
    }
}

void GameMeneger::PowerUpLineSpawn() {
    if (fds > timeInvokeLinePower) {
        fds = 0.0f;
        // The bound is drawn again before every pass, so a line is usually
        // shorter than maxInLinePower.
        for (int i = 0;; ++i) {
            const int n = Rng().Range(minInLinePower, maxInLinePower + 1);
            if (!(i < n)) break;
            const float x = LaneX(Rng().Range(0, 5));
            const eng::Template* t = Pick(Rng(), powerUps, 1);  // never place 0, the crystal
            if (!t) break;
            SpawnAt(*t, x);
        }
    } else {
        fds += Travel();
    }
}

void GameMeneger::EnemyWaveSpawn() {
    if (!(f3ee > timeInvokeLineEnemy)) {
        f3ee += Travel();
        return;
    }
    // Due, but a wave is still alive: wait (the timer keeps its value), so the
    // next wave comes on the first step with the table empty.
    if (PlayerController::EnemyCount() != 0) return;

    const DataPlayer* rec = DataPlayer::dataPlayer.get();
    const int level = rec ? static_cast<int>(rec->Level) : 0;
    auto spawnOne = [this](float damageCap) {
        f3ee = 0.0f;
        const eng::Template* t = Pick(Rng(), enemyObj);
        if (!t) return;
        const float x = Rng().Range(DistanceX.x, DistanceX.y + 1.0f);
        eng::GameObject* obj = SpawnAt(*t, x);
        Enemy* e = obj ? obj->GetComponentInChildren<Enemy>(true) : nullptr;
        if (!e) return;
        auto& table = PlayerController::enemy;
        if (table.size() < 2) table.resize(2);
        table[static_cast<std::size_t>(PlayerController::FreeIndexEnemy())] = e;
        e->ReloadSpeed = Rng().Range(0.6f, 1.0f);
        e->BulletSpeed = Rng().Range(1.5f, 3.0f);
        const float d = distance;
        // Stronger with the distance flown: health up to 1000 from 10000 on,
        // damage up to the cap from 100 × cap on.
        e->Health = Rng().Range(100.0f, std::clamp(d / 10.0f, 101.0f, 1000.0f));
        e->Damage = Rng().Range(10.0f, std::clamp(d / 100.0f, 11.0f, damageCap));
        if (const auto* m = Pick(Rng(), bodyMat); m && e->Body) e->Body->material = *m;
        if (const auto* m = Pick(Rng(), EyesForBody); m && e->Eyes) e->Eyes->material = *m;
        if (const auto* b = Pick(Rng(), BulletPrefabForEnemy)) e->BulletPrefab = *b;
        e->CheckDistance();
    };

    if (level < 2) {
        spawnOne(50.0f);  // a beginner meets one enemy at a time, and weaker shots
        return;
    }
    for (int i = 0;; ++i) {
        const int n = Rng().Range(1, 3);  // 1 or 2, drawn before every pass
        if (!(i < n)) break;
        spawnOne(150.0f);
    }
}

eng::Routine GameMeneger::IeStartSpawn() {
    // Fill the sides of the track before the next run: borders spawned at a
    // raised world speed travel far enough to line the whole view.
    PlayerController::SpeedJobects = 12.0f;
    for (int i = 0; i < 60; ++i) {
        BorderSpawn();
        co_await eng::WaitForSecondsRealtime(eng::Time::fixedDeltaTime());
    }
    PlayerController::SpeedJobects = 0.0f;
}

} // namespace dl
