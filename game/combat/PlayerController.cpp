// PlayerController: creation, the flight (take-off, lanes, jump, depth hold,
// distance, speed ramp, animation values, wingmen, lobby shadows).
// Health and death: PlayerHealth.cpp; power-ups and pickups: PlayerPowerUps.cpp;
// shooting and the enemy table: PlayerShooting.cpp.
#include "game/combat/PlayerController.h"

#include "engine/core/Time.h"
#include "game/combat/CameraController.h"
#include "game/combat/Enemy.h"
#include "game/combat/SquadCards.h"
#include "game/combat/RunDirector.h"
#include "game/record/DataPlayer.h"
#include "game/events/RunEvents.h"

#include <cmath>

namespace dl {

// Flies the player's dragon by separating goals from motion. Input methods and timed routines only
// set targets such as currentT, yJump and _moveAnim, and FixedUpdate moves the transform and
// animation values toward them at limited rates. StartMove launches IESTARTGAME, which flies the
// take-off under isMoveTarget, then hands over to lane flight under isMove and starts the speed
// ramp. Update and LateUpdate keep the depth and count distance only during lane flight. The
// statics are shared with every moving object, so Awake and OnDestroy both reset them.
eng::Ref<eng::Transform> PlayerController::transformThis;
float PlayerController::SpeedJobects = 1.0f;
bool PlayerController::isDead = false;
bool PlayerController::Rocket = false;
bool PlayerController::Rage = false;
bool PlayerController::Invisible = false;
bool PlayerController::Magnite = false;
std::vector<eng::Ref<Enemy>> PlayerController::enemy;

namespace {
// As the ramp's limit this is never reached, so IEWIND goes on until its routine is stopped.
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
constexpr float kCameraOffsetSpeed = 14.0f; // units per second of the follow offset
}

RunDirector* PlayerController::GM() const { return gameMeneger.get(); }

// Lane 1 is T_Points[0] and lane 5 is T_Points[4]. A lane outside the list gives null, and
// FixedUpdate then leaves the position alone.
eng::Transform* PlayerController::LanePoint(int lane) const {
    const int i = lane - 1;
    if (i < 0 || i >= static_cast<int>(T_Points.size())) return nullptr;
    return T_Points[static_cast<std::size_t>(i)].get();
}

CardData* PlayerController::CurrentCard() const {
    RunDirector* gm = GM();
    return gm ? gm->currentDragonData.get() : nullptr;
}

// ---- creation ------------------------------------------------------------------

void PlayerController::Awake() {
    // Statics outlive a single controller, so values left from an earlier run have to be
    // overwritten here.
    SpeedJobects = 1.0f;
    ieragefloat = 1.0f;
    isDead = false;
    Rocket = Rage = Invisible = Magnite = false;
    transformThis = transform();
    if (CameraController* cam = GM() ? GM()->FollowCamera() : nullptr; !cameraTransform && cam)
        cameraTransform = cam->transform();
    if (Dragon2T) {
        // The wingman's pose is recorded before the take-off moves it to its formation point.
        pos1 = Dragon2T->position();
        qua1 = Dragon2T->rotation();
    }
    if (Dragon3T) {
        pos2 = Dragon3T->position();
        qua2 = Dragon3T->rotation();
    }
    enemy.assign(2, eng::Ref<Enemy>());
    if (OtherAnimatorDragon) OtherAnimatorDragon->SetTrigger(_idIdle2);
    if (OtherAnimatorDragon2) OtherAnimatorDragon2->SetTrigger(_idIdle3);
    currentT = LanePoint(currentTransform);
}

void PlayerController::OnDestroy() {
    // Only the controller that transformThis still points to may clear the shared state. If a
    // newer one has registered itself, its values must survive this destruction.
    if (transformThis.get() == transform()) {
        transformThis.reset();
        enemy.clear();
        SpeedJobects = 1.0f;
        isDead = false;
        Rocket = Rage = Invisible = Magnite = false;
    }
}

// ---- run start and take-off ------------------------------------------------------

void PlayerController::StartMove() {
    RunDirector* gm = GM();
    if (gm) {
        gm->floatSupers = 0.0f;
        gm->ClearDistance();
        // Further squad dragons for this run.
        Lives = gm->ThirdDragon ? 2 : (gm->SecondDragon ? 1 : 0);
    } else {
        Lives = 0;
    }
    Rocket = false;
    // rockkt is added to the lane height in FixedUpdate, so a leftover value would make the new
    // run start too high.
    rockkt = 0.0f;
    SpeedJobects = 1.0f;
    StartCoroutine(IESTARTGAME());
}

// Does nothing without both a director and a card. An unknown projectile name keeps the current
// BulletPrefab, and passing false for refreshHealthMax leaves the health bar's scale as it was.
// CurrentCard reports the new card once currentDragonData is set here.
void PlayerController::ApplyCard(const std::shared_ptr<CardData>& card, bool refreshHealthMax) {
    RunDirector* gm = GM();
    if (!gm || !card) return;
    gm->HealthDragon = static_cast<float>(card->HP);
    gm->DamageDragon = static_cast<float>(card->Damage);
    if (refreshHealthMax && sliderHealth) sliderHealth->maxValue = card->HP;
    if (FindTemplate) {
        eng::Template t = FindTemplate(card->BulletPrefab);
        if (t) BulletPrefab = t;
    }
    gm->currentDragonData = card;
    gm->floatSupers = 0.0f;
    gm->ShowAbility(*card);
}

// The start runs on a timeline: from 0 s the dragon flies to T0, at 2 s lane flight and the
// controls begin, and at 6 s the wingmen are hidden.
eng::Routine PlayerController::IESTARTGAME() {
    RunDirector* gm = GM();
    if (gm) ApplyCard(SquadCard(*gm, 1), true);
    UpdateHealhValue();
    UpdateTakeDimond();
    _target = T0;
    if (animatorDragon) animatorDragon->SetTrigger(START_ANIM_NAME);
    if (OtherAnimatorDragon) OtherAnimatorDragon->SetTrigger(START_ANIM_NAME);
    if (OtherAnimatorDragon2) OtherAnimatorDragon2->SetTrigger(START_ANIM_NAME);
    isMoveTarget = true;
    ShadowActive(false, 4.0f);
    // The lane is chosen before isMove is set, so the first step of lane flight already has a
    // point to steer to.
    currentTransform = 3;
    currentT = LanePoint(3);
    if (gm) gm->spawnobjects = true;
    dragons2Fly = true;
    co_await eng::WaitForSeconds(2.0);

    if (colliders) colliders->isTrigger = false;
    if (gm) gm->StartDayCycle();
    isMoveTarget = false;
    if (JoystickControl) JoystickControl->SetActive(true);
    isMove = true;
    // The ramp begins only now, so the whole take-off runs at the speed factor 1 set by StartMove.
    WindChange(kUnbounded);
    if (gm) gm->OfferBoosters();
    co_await eng::WaitForSeconds(4.0);

    dragons2Fly = false;
    if (Dragon2G) Dragon2G->SetActive(false);
    if (Dragon3G) Dragon3G->SetActive(false);
}

// ---- tutorial gating -----------------------------------------------------------------

bool PlayerController::TutorialStage() const {
    // A missing player record counts as an unfinished tutorial, so the gating then stays on unless
    // the director's normMove is set.
    const bool finished = DataPlayer::dataPlayer && DataPlayer::dataPlayer->FirstStudy;
    RunDirector* gm = GM();
    return !finished && !(gm && gm->normMove);
}

void PlayerController::ReleaseTutorialPrompt(int hintIndex) {
    world().time().timeScale = 1.0f;
    if (RunDirector* gm = GM()) gm->HideTutorialHint(hintIndex);
}

// ---- lanes, bank, jump -----------------------------------------------------------------

void PlayerController::Right() {
    // The bank plays even in lane 5, where the lane number no longer changes.
    Slide(-1);
    if (currentTransform != 5) {
        currentTransform += 1;
        currentT = LanePoint(currentTransform);
    }
}

void PlayerController::Left() {
    Slide(1);
    if (currentTransform != 1) {
        currentTransform -= 1;
        currentT = LanePoint(currentTransform);
    }
}

// The sign is flipped on the way: Right passes -1, so IESLIDE gets 1 and banks toward positive x.
// The previous bank is stopped first, otherwise its timer would end the new one early. While
// isSlide is set, FixedUpdate does not reset _moveAnim.x.
void PlayerController::Slide(int side) {
    StopCoroutine(rutine);
    rutine = StartCoroutine(IESLIDE(-side));
    isSlide = true;
    speed_AnimDamping = speed_AnimDamping_MAX;
    RunEvents::Emit({RunEventKind::LaneChanged});
}

// At the default fast rate of 9 per second the value needs about 0.11 s from 0 to 1, so the full
// bank is reached within the 0.26 s. The return uses the slower rate.
eng::Routine PlayerController::IESLIDE(int s) {
    _moveAnim = {static_cast<float>(s), _moveAnim.y};
    co_await eng::WaitForSeconds(0.26);
    isSlide = false;
    speed_AnimDamping = speed_AnimDamping_MIN;
    _moveAnim = {0.0f, _moveAnim.y};
}

void PlayerController::JumpPlayer() {
    if (TutorialStage()) {
        RunDirector* gm = GM();
        // During the tutorial a jump is accepted only while mv3 is set, and it uses that
        // permission up.
        if (!gm || !gm->mv3) return;
        gm->mv3 = false;
        ReleaseTutorialPrompt(6);
    }
    // A jump can't be restarted in the air, and under the rocket the height belongs to rockkt.
    if (isJump || Rocket) return;
    isJump = true;
    rutineJump = StartCoroutine(IEJUMP());
    RunEvents::Emit({RunEventKind::Jumped});
}

// Stopping the routine keeps the timer of a jump cut short from ending a later one. The position
// isn't snapped: with yJump at 0, FixedUpdate brings the dragon down at speed_X.
void PlayerController::EndJump() {
    StopCoroutine(rutineJump);
    yJump = 0.0f;
    isJump = false;
    isJumpFly = false;
}

// With the defaults, 9 units of height at 45 units/s take about 0.2 s to climb; the dragon then
// stays up until the second is over. isJump keeps FixedUpdate from replacing the 0.8 pose.
eng::Routine PlayerController::IEJUMP() {
    _moveAnim = {_moveAnim.x, 0.8f};
    yJump = speed_Jump;
    co_await eng::WaitForSeconds(1.0);
    EndJump();
}

// ---- speed ramp ---------------------------------------------------------------------------

float PlayerController::WindWait(float v) {
    // The ramp enters with 1.03, 1.13 and so on. Ten steps below 2 take about 6.5 s and ten below
    // 3 another 27 s, so factor 3.03 comes after about 33.5 s, and later steps are far slower.
    if (v < 2.0f) return 0.65f;
    if (v < 3.0f) return 2.7f;
    if (v < 3.5f) return 10.0f;
    if (v < 4.0f) return 30.0f;
    if (v < 5.0f) return 180.0f;
    return 360.0f;
}

void PlayerController::WindChange(float need) { StartCoroutine(IEWIND(need)); }

eng::Routine PlayerController::IEWIND(float need) {
    float i = 0.03f;
    while (i < need) {
        i_sSpeed = i;
        // Under the rocket the ramp keeps counting in i_sSpeed but leaves the world speed alone.
        // The first step after the rocket writes the factor reached meanwhile.
        if (!Rocket) SpeedJobects = i + 1.0f;
        co_await eng::WaitForSeconds(WindWait(i + 1.0f));
        i += 0.1f;
    }
}

// ---- animation values ------------------------------------------------------------------------

void PlayerController::AnimationUpdate() {
    // Values move by a fixed step, not by a fraction of the gap. At rate 3 and a 0.02 s physics
    // step that is 0.06: toward 0.32 the value goes 0.06, 0.12 up to 0.30, which is within 0.05
    // and snaps to 0.32.
    const float step = eng::Time::fixedDeltaTime() * speed_AnimDamping;
    auto smooth = [&](float& value, float target) {
        if (value != target) value += value < target ? step : -step;
        if (std::fabs(value - target) < _animooffset) value = target;
    };
    smooth(_currenAnimJoystick_x, _moveAnim.x);
    smooth(_currenAnimJoystick_y, _moveAnim.y);
    if (animatorDragon) {
        animatorDragon->SetFloat(_idHorizpntal, _currenAnimJoystick_x);
        animatorDragon->SetFloat(_idVertical, _currenAnimJoystick_y);
    }
}

// ---- physics step and frames -------------------------------------------------------------------

void PlayerController::MoveCameraOffsetToward(const eng::Vec3& target, float maxDelta) {
    CameraController* cam = GM() ? GM()->FollowCamera() : nullptr;
    if (!cam) return;
    cam->FollowOffset = eng::MoveTowards(cam->FollowOffset, target, maxDelta);
}

// The flags are tested in order, so isMove hides the other two states. The wingmen are handled
// apart, because they keep flying for four seconds after the dragon has entered lane flight.
void PlayerController::FixedUpdate() {
    const float fdt = eng::Time::fixedDeltaTime();
    eng::Transform* t = transform();
    if (isMove) {
        if (currentT) {
            const eng::Vec3 lane = currentT->position();
            // Jump and rocket heights are offsets on the lane point, so a lane change in mid-air
            // keeps its height. The approach is a straight line, so sideways and vertical travel
            // share the one speed_X.
            const eng::Vec3 target{lane.x, lane.y + yJump + rockkt, lane.z};
            t->SetPosition(eng::MoveTowards(t->position(), target, fdt * speed_X));
        }
        if (!isJump) _moveAnim.y = 0.32f;
        if (!isSlide) _moveAnim.x = 0.0f;
        AnimationUpdate();
        MoveCameraOffsetToward(MoveTrans, fdt * kCameraOffsetSpeed);
        // Firing is checked only in lane flight, so this step fires nothing during the take-off or
        // after death.
        FiringCheck(fdt);
    } else if (isMoveTarget) {
        if (_target) {
            t->SetPosition(eng::MoveTowards(t->position(), _target->position(), fdt * speed_moveTarget));
            t->SetRotation(eng::RotateTowards(t->rotation(), _target->rotation(), fdt * speed_Rotation));
        }
        MoveCameraOffsetToward(MoveTrans, fdt * kCameraOffsetSpeed);
        AnimationUpdate();
        _moveAnim = {0.0f, 0.32f};
    } else if (isDead) {
        _moveAnim = {0.0f, 0.0f};
        // The target is whatever _vectorMoveTarget holds, approached at twice the take-off speed,
        // 80 units/s by default.
        t->SetPosition(eng::MoveTowards(t->position(), _vectorMoveTarget, fdt * speed_moveTarget * 2.0f));
    }
    if (dragons2Fly) {
        auto follow = [&](eng::Transform* wing, eng::Transform* point) {
            if (!wing || !point) return;
            wing->SetPosition(eng::MoveTowards(wing->position(), point->position(), fdt * speed_moveTarget));
            wing->SetRotation(eng::RotateTowards(wing->rotation(), point->rotation(), fdt * speed_Rotation));
        };
        follow(Dragon2T, FL1);
        follow(Dragon3T, FL2);
    }
}

// Snaps the rotation to identity, dropping any turn left from the take-off, and changes only z. It
// runs in both Update and LateUpdate, so the depth can close by up to twice speed_Z per second.
void PlayerController::HoldDepth(float dt) {
    eng::Transform* t = transform();
    t->SetRotation(eng::QuatIdentity());
    const eng::Vec3 p = t->position();
    t->SetPosition(eng::MoveTowards(p, eng::Vec3{p.x, p.y, 100.0f}, speed_Z * dt));
}

void PlayerController::Update() {
    if (!isMove) return;
    const float dt = eng::Time::deltaTime();
    HoldDepth(dt);
    RunDirector* gm = GM();
    if (!gm) return;
    // At speed factor 2 and multiple 1 this adds 34 per second. The total keeps its fraction and
    // only the displayed number is rounded, so small frame steps aren't lost.
    gm->distance += dt * 17.0f * SpeedJobects * static_cast<float>(gm->scoreMultiple);
    gm->ShowDistance(eng::RoundHalfEven(static_cast<float>(gm->distance)), X2Score);
}

void PlayerController::LateUpdate() {
    if (isMove) HoldDepth(eng::Time::deltaTime());
}

// ---- lobby shadows ---------------------------------------------------------------------------------

void PlayerController::ShadowActive(bool activeShadow, float spt) { StartCoroutine(IESHADOW(activeShadow, spt)); }

// Both fades use unscaled time, so they run on when the time scale is changed.
eng::Routine PlayerController::IESHADOW(bool ac, float spt) {
    auto paint = [this](float alpha) {
        for (auto& s : spShadow)
            if (s) s->color = eng::Color{0.0f, 0.0f, 0.0f, alpha};
    };
    if (!ac) {
        // Each pass lowers the alpha by spt times the frame time; at the take-off's rate of 4,
        // going from 0.8 to 0 uses up 0.2 s of frame time.
        float v = 0.8f;
        while (true) {
            paint(v);
            co_await eng::WaitForSecondsRealtime(eng::Time::unscaledDeltaTime());
            v -= eng::Time::unscaledDeltaTime() * spt;
            if (v <= 0.0f) break;
        }
        // The loop leaves before painting a value at or below zero, so the final alpha is set
        // here.
        paint(0.0f);
    } else {
        float v = 0.0f;
        while (true) {
            paint(1.0f - v);
            co_await eng::WaitForSecondsRealtime(eng::Time::unscaledDeltaTime());
            v += eng::Time::unscaledDeltaTime() * spt;
            if (v >= 0.2f) break;
        }
        paint(0.8f);
    }
}

} // namespace dl
