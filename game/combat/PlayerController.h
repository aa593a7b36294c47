#pragma once
// PlayerController — the player's dragon during a run: take-off, the five
// lanes, jump and dive, the depth hold at z 100, the distance counter and the
// world speed factor, health and death, the six power-ups, automatic fire at
// the enemy table, and the dragon's side of a continue.
//
//   auto* pc = dragon->AddComponent<dl::PlayerController>();
//   pc->gameMeneger = director;             // editor references: plain fields
//   pc->T_Points = {lane1, ..., lane5};     // x to the side, y up, z ahead
//   pc->colliders = dragon->AddComponent<eng::BoxCollider>();
//   dragon->layer = dl::CombatLayers::Dragon;
//   ...
//   pc->StartMove();                         // the director, when a run starts
//   pc->Right(); pc->JumpPlayer();           // what JoystickRunner calls
//   dl::PlayerController::SpeedJobects;      // world speed: units per physics step
//
// The dragon never travels along the track: it is held at depth 100 and only
// moves sideways and up; every spawned object moves toward negative z by
// SpeedJobects units per physics step. Its state lives in two places: the run
// values the whole scene shows (distance, health, damage, armour, the gauge,
// crystals, `spawnobjects`) are fields of the run's director (RunDirector.h),
// which this controller writes; the flight state is here.
//
// Class-wide state (statics) is set when the controller is created and cleared
// when it is destroyed, so every test world starts clean: `transformThis`,
// `SpeedJobects`, `isDead`, the power-up flags `Rocket`, `Rage`, `Invisible`,
// `Magnite`, and the two-place enemy table `enemy`.
//
// Timed routines (IE...) are owned by this component; DragonDeadVoid stops all
// of them. The abilities and the squad relay run on the director instead
// (see Abilities.h), so the dragon's death does not stop them.
//
// Contacts: the dragon's box collider `colliders` is a trigger in the lobby,
// during take-off and for a while after a continue; then solid. Rocks and
// borders (CombatLayers::Obstacle) have solid colliders, so a solid dragon
// gets OnCollisionEnter (death) and a trigger dragon passes through; pickups
// (CombatLayers::Pickup) are triggers and reach OnTriggerEnter either way.
// Layers: CombatLayers.h.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Physics.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace dl {

class RunDirector;
class CardData;
class Enemy;

class PlayerController : public eng::Component {
public:
    // ---- tuning (editor data; data/tuning/dragon.json) -----------------------
    float speed_X = 45.0f;          // approach to the lane point, sideways and in height, units/s
    float speed_Jump = 9.0f;        // height added to the lane point during a jump
    float speed_Z = 60.0f;          // approach to depth 100, units/s
    float speed_moveTarget = 40.0f; // take-off flight, wingmen, fall and rise after death, units/s
    float speed_Rotation = 120.0f;  // turn rate of the take-off and the wingmen, degrees/s
    float speed_AnimDamping_MAX = 9.0f;
    float speed_AnimDamping_MIN = 3.0f;
    float speed_AnimDamping = 3.0f; // the rate in use
    float _animooffset = 0.05f;     // snap band of the animation values
    eng::Vec3 MoveTrans{0.0f, 9.0f, -22.0f};     // camera follow offset in flight
    eng::Vec3 MoveTransDead{0.0f, 14.0f, -30.0f}; // camera follow offset after death
    float timeReload = 0.55f;       // firing interval, seconds

    // Seconds each pickup's power-up lasts, the invulnerability after a
    // continue, and the times of abilities 7 (random power-up) and 8 (armour).
    struct PickupDurations {
        float shield = 4.0f, rocket = 12.0f, x2 = 15.0f, rage = 6.0f, invisible = 10.0f, magnet = 16.0f;
    };
    PickupDurations pickupDurations;
    float continueShieldTime = 4.0f;
    float abilityRandomTime = 6.0f;
    float abilityArmourTime = 10.0f;

    // Power-up durations: the last duration each start method stored.
    float ImpossibleDuration = 0.0f;
    float RocketDuration = 0.0f;
    float X2ScoreDuration = 0.0f;
    float RageDuration = 0.0f;
    float InvisibleDuration = 0.0f;
    float MagniteDuration = 0.0f;

    // ---- scene references (editor-set; every one may be missing) -------------
    eng::Ref<eng::Animator> animatorDragon;
    eng::Ref<eng::Animator> OtherAnimatorDragon;
    eng::Ref<eng::Animator> OtherAnimatorDragon2;
    eng::Ref<eng::Transform> Dragon2T, Dragon3T;
    eng::Ref<eng::GameObject> Dragon2G, Dragon3G;
    eng::Ref<eng::Transform> T0;              // take-off target
    eng::Ref<eng::Transform> FL1, FL2;        // wingmen formation points
    std::vector<eng::Ref<eng::Transform>> T_Points; // the five lane points
    std::vector<eng::Ref<eng::SpriteRenderer>> spShadow; // the lobby's three shadows
    eng::Ref<eng::BoxCollider> colliders;
    eng::Ref<RunDirector> gameMeneger;       // the run's director
    eng::Ref<eng::Transform> shootDir;        // muzzle point
    eng::Ref<eng::Transform> cameraTransform; // taken from the director's camera at creation if unset

    // In-run display parts (the same objects the panel controller holds).
    eng::Ref<eng::Slider> sliderHealth;
    eng::Ref<eng::Text> Healtht;
    eng::Ref<eng::Text> Dimondt;
    eng::Ref<eng::GameObject> JoystickControl;

    // Effects.
    eng::Ref<eng::ParticleSystem> HealthAddPatric;   // healing
    eng::Ref<eng::ParticleSystem> ShildPatricle;     // invulnerability
    eng::Ref<eng::ParticleSystem> ShildSuper;        // the Shield ability's armour
    eng::Ref<eng::ParticleSystem> takeDimondParticle;
    eng::Ref<eng::GameObject> RocketObject, RocketLens;
    eng::Ref<eng::GameObject> ScoreObjectPowerUp;
    eng::Ref<eng::GameObject> RageObjectPowerUp;
    eng::Ref<eng::GameObject> MagtiteObjectPowerUp;
    eng::Ref<eng::MeshRenderer> Dragon1S, Dragon1EYE; // the flying dragon's body and eyes
    eng::Ref<eng::MeshRenderer> Dragon2S, Dragon2EYE; // second squad dragon (wingman)
    eng::Ref<eng::MeshRenderer> Dragon3S, Dragon3EYE; // third squad dragon (wingman)

    // Projectile templates: the card's (set at take-off and relay) and two abilities'.
    eng::Template BulletPrefab;
    eng::Template LightPrefab;
    eng::Template EmeraldPrefab;

    // Named content of the cards (CardData::BulletPrefab, BodyTexture,
    // BodyInvisible are names). The scene builder sets these lookups; without
    // one the name resolves to nothing and the current template or material stays.
    std::function<eng::Template(const std::string&)> FindTemplate;
    std::function<eng::MaterialPtr(const std::string&)> FindMaterial;

    // ---- run state -------------------------------------------------------------
    bool isMove = false;
    bool isMoveTarget = false;
    eng::Ref<eng::Transform> _target;
    int currentTransform = 3;                 // lane 1..5
    eng::Ref<eng::Transform> currentT;
    bool isJump = false;
    bool isJumpFly = false;
    float yJump = 0.0f;
    eng::RoutineHandle rutineJump;
    bool isSlide = false;
    eng::RoutineHandle rutine;
    float rockkt = 0.0f;                      // 30 while a rocket flies
    eng::Vec2 _moveAnim{0.0f};
    float _currenAnimJoystick_x = 0.0f;
    float _currenAnimJoystick_y = 0.0f;
    eng::Vec3 _vectorMoveTarget{0.0f};
    bool dragons2Fly = false;
    eng::Vec3 pos1{0.0f}, pos2{0.0f};
    eng::Quat qua1{1, 0, 0, 0}, qua2{1, 0, 0, 0};
    float i_sSpeed = 0.0f;
    int Lives = 0;

    // Health: invulnerable (the values themselves live on the director).
    bool Impossible = false;

    // Power-ups.
    bool X2Score = false;
    eng::RoutineHandle ImpossibleTemp, RocketTempTemp, X2ScoreTemp, RageTemp, InvisibleTemp, MagniteTemp;
    float ieragefloat = 1.0f;                 // firing interval factor: 0.45 under rage

    // Shooting.
    float fa = 0.0f;                          // seconds since the last shot
    bool DoubleShoot = false;

    // Animation parameter hashes.
    static constexpr const char* START_ANIM_NAME = "Start";
    int _idVertical = eng::Animator::StringToHash("VR");
    int _idHorizpntal = eng::Animator::StringToHash("HR");
    int _idDead = eng::Animator::StringToHash("Dead");
    int _idIdle = eng::Animator::StringToHash("Idle");
    int _idIdle2 = eng::Animator::StringToHash("Idle2");
    int _idIdle3 = eng::Animator::StringToHash("Idle3");
    int _idAttack = eng::Animator::StringToHash("s");

    // ---- class-wide state --------------------------------------------------------
    static eng::Ref<eng::Transform> transformThis;
    static float SpeedJobects;
    static bool isDead;
    static bool Rocket, Rage, Invisible, Magnite;
    // The two-place enemy table; empty ("missing") until a dragon exists. A
    // slot is empty when it holds nothing or a destroyed enemy.
    static std::vector<eng::Ref<Enemy>> enemy;

    // ---- movement (flight) ---------------------------------------------------------
    void StartMove();
    eng::Routine IESTARTGAME();
    void JumpPlayer();
    void EndJump();
    eng::Routine IEJUMP();
    void Slide(int side);
    eng::Routine IESLIDE(int s);
    void WindChange(float need);
    eng::Routine IEWIND(float need);
    void AnimationUpdate();
    void ShadowActive(bool activeShadow, float spt);
    eng::Routine IESHADOW(bool ac, float spt);
    // Lane changes (JoystickRunner calls these after its gating).
    void Right();
    void Left();
    // The wait of the speed ramp after a step to speed v (= i + 1).
    static float WindWait(float v);

    // ---- health, damage, death ---------------------------------------------------------
    void TakeDamage(float damageT);
    void AddHealth(float healht);
    void UpdateHealhValue();
    void DragonDeadVoid();
    void DisableVoid();
    void ContineGame();
    eng::Routine IEREPEAT();
    void CamShake();
    eng::Routine IESHAKE();

    // ---- power-ups ---------------------------------------------------------------------
    void ImpossibleVoid(float time);
    void RocketVoid(float time);
    void X2ScoreVoid(float time);
    void RageVoid(float time);
    void InvisibleVoid(float time);
    void MaginteVoid(float time);
    // One of the six by its indicator slot: 0 shield, 1 rocket, 2 x2, 3 rage,
    // 4 invisibility, anything else magnet.
    void StartPowerUp(int slot, float time);
    eng::Routine IEIIMPOSSIBLE(float time);
    eng::Routine IEROCKET(float time);
    eng::Routine IEX2SCORE(float time);
    eng::Routine IERAGE(float time);
    eng::Routine IEINVISIBLE(float time);
    eng::Routine IEMAGNITE(float time);
    void UpdateTakeDimond();
    // Applies the pickup of kind idObject (1 crystal ... 9 chest star); any
    // other kind applies nothing. The trigger handler calls it and destroys the pickup.
    void ApplyPickup(int idObject);

    // ---- shooting ----------------------------------------------------------------------
    static int EnemyCount();
    static int FreeIndexEnemy();
    static Enemy* EnemyRandom();
    void ShootEnemy(eng::Template pref, float damage, float time);
    eng::Routine IESHOOT(eng::Template pref, float damage, float time);

    // ---- squad look (used by the relay) --------------------------------------------------
    // The card the dragon flies with now (the director's currentDragonData), or null.
    CardData* CurrentCard() const;
    // Takes the card's HP, damage, projectile, gauge 0 and ability icons (take-off, relay).
    void ApplyCard(const std::shared_ptr<CardData>& card, bool refreshHealthMax);

    // ---- engine callbacks ----------------------------------------------------------------
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnCollisionEnter(eng::Collider& other) override;

    // The guided run's move gating is on: the record's FirstStudy is false
    // and the director's normMove is not set.
    bool TutorialStage() const;
    // Clears a guided-run prompt: time scale 1 and hides startrocks[index] if present.
    void ReleaseTutorialPrompt(int hintIndex);

private:
    void HoldDepth(float dt);     // per-frame pass of the flight
    void FiringCheck(float fdt);
    void MoveCameraOffsetToward(const eng::Vec3& target, float maxDelta);
    RunDirector* GM() const;
    void RestartPowerUp(float& durationField, eng::RoutineHandle& routineField, eng::Routine routine, float time);
    eng::Transform* LanePoint(int lane) const; // lane 1..5, or null
};

} // namespace dl
