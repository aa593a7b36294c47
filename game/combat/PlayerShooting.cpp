// PlayerController: the enemy table and the dragon's automatic fire.
#include "engine/core/Time.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunDirector.h"
#include "game/events/RunEvents.h"

namespace dl {

namespace {
// Enemies fire, and are fired at, only once this close.
constexpr float kFireDepth = 260.0f;
} // namespace

int PlayerController::EnemyCount() {
    int n = 0;
    for (const auto& e : enemy) n += e ? 1 : 0;
    return n;
}

// Gives the lowest empty slot. 0 is also the answer when every slot is taken, so the result alone
// does not prove that slot 0 is free.
int PlayerController::FreeIndexEnemy() {
    for (std::size_t i = 0; i < enemy.size(); ++i)
        if (!enemy[i]) return static_cast<int>(i);
    return 0;
}

// Takes the first occupied slot in table order, so repeated calls give the same enemy until the
// table changes.
Enemy* PlayerController::EnemyRandom() {
    for (const auto& e : enemy)
        if (Enemy* p = e) return p;
    return nullptr;
}

void PlayerController::FiringCheck(float fdt) {
    // The timer stops growing once it passes the reload time and is reset only by a shot, so a
    // dragon that has waited with nothing in range fires as soon as an enemy comes close enough.
    if (fa > timeReload * ieragefloat) {
        for (const auto& slot : enemy) {
            Enemy* e = slot;
            if (!e || e->isDead || e->transform()->position().z >= kFireDepth) continue;
            fa = 0.0f;
            const float damage = GM() ? static_cast<float>(GM()->DamageDragon) : 0.0f;
            // The enemy found by the loop only permits the shot; IESHOOT picks the bullet's target
            // later. The break below keeps it to one volley per reload.
            ShootEnemy(BulletPrefab, damage, 0.0f);
            if (DoubleShoot) ShootEnemy(BulletPrefab, damage, 2.0f);
            break;
        }
    } else {
        fa += fdt;
    }
}

void PlayerController::ShootEnemy(eng::Template pref, float damage, float time) {
    StartCoroutine(IESHOOT(std::move(pref), damage, time));
}

eng::Routine PlayerController::IESHOOT(eng::Template pref, float damage, float time) {
    co_await eng::WaitForSeconds(time + 0.01f);
    // Checked after the wait because the state may have changed since the shot was ordered, above
    // all for the second shot of DoubleShoot, which waits 2.01 s.
    if (enemy.empty() || isDead || Rocket) co_return;
    if (animatorDragon) animatorDragon->SetTrigger(_idAttack);
    co_await eng::WaitForSeconds(0.1);
    if (!pref) co_return;
    const eng::Vec3 muzzle = shootDir ? shootDir->position() : transform()->position();
    eng::GameObject* shot = world().Instantiate(pref, muzzle, eng::QuatIdentity(), RunFields::ParentObjects);
    if (Bullet* b = shot ? shot->GetComponentInChildren<Bullet>(true) : nullptr) {
        b->damage = damage;
        if (Enemy* target = EnemyRandom()) b->Targt = target->shootDir ? target->shootDir.get() : target->transform();
    }
    RunEvents::Emit({RunEventKind::ShotFired});
}

} // namespace dl
