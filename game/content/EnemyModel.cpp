/*
 * Assembles the flyer from shared code-made meshes and animates it from two Animator parameters.
 * BuildEnemyFlyer puts the Animator, collider, rig and Enemy on the root, and hangs the visible
 * parts from a pivot below it. LateUpdate moves only the pivot and wings, so the collider stays
 * with the root while the look lunges, bobs and spins. The Enemy and the rig share the same
 * Animator and body renderer, so a material set on the body reaches the wings in the rig's next
 * update. The two lists at the end supply materials for bodies and eyes.
 */
#include "game/content/EnemyModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Physics.h"
#include "engine/core/Time.h"
#include "game/combat/Enemy.h"
#include "game/content/MeshBuilder.h"
#include "game/content/ModelsCommon.h"

namespace dl::content {
using eng::Color;
using eng::Mesh;
using eng::Vec2;
using eng::Vec3;

namespace {

// Both names must match the parameters BuildEnemyFlyer registers: "s" as a trigger, "d" as a bool.
const int kAttack = eng::Animator::StringToHash("s");
const int kDead = eng::Animator::StringToHash("d");

// These vertex colours are factors on the body's material: above 1 lightens it, below 1 darkens
// it, so one mesh serves all body colours.
const Color kLight{1.3f, 1.25f, 1.2f, 1.0f};
const Color kDark{0.6f, 0.58f, 0.62f, 1.0f};
const Color kHorn = Color::FromBytes(235, 225, 200);

// Built facing +Z; the flyer's node turns it round to face the dragon.
Mesh FlyerBody() {
    Mesh body = MakeIcosphere(1.0f, 1, Color::white);
    TransformMesh(body, TRS(Vec3(0.0f), eng::QuatIdentity(), {1.1f, 1.0f, 1.3f}));
    // The height blend is applied before jaw, horns and tail are merged, so those keep their own
    // colours.
    ColorByHeight(body, kLight, kDark);
    // Jaw and horns.
    Mesh jaw = MakeCone(0.6f, 1.0f, 5, kDark);
    Merge(body, jaw, TRS({0.0f, -0.35f, 1.05f}, eng::Euler(90.0f, 0.0f, 0.0f)));
    for (int side = -1; side <= 1; side += 2)
        Merge(body, MakeCone(0.22f, 1.0f, 4, kHorn), TRS({0.55f * side, 0.7f, 0.3f}, eng::Euler(-30.0f, 0.0f, -25.0f * side)));
    // A barbed tail.
    Merge(body, MakeCone(0.3f, 1.8f, 4, kDark), TRS({0.0f, -0.1f, -1.0f}, eng::Euler(-100.0f, 0.0f, 0.0f)));
    return body;
}

Mesh FlyerEyes() {
    Mesh eyes;
    for (int side = -1; side <= 1; side += 2)
        Merge(eyes, MakeIcosphere(0.24f, 1, Color::white), TRS({0.42f * side, 0.25f, 1.05f}));
    return eyes;
}

// The right wing, a bat wing of three fingers, lying in XZ out to +X.
Mesh FlyerWing() {
    // The outline is drawn in XY with the shoulder at x = 0; the turn below lays it flat, with
    // positive y becoming the front edge.
    const std::vector<Vec2> outline = {{0.0f, 0.4f}, {1.2f, 0.9f}, {2.6f, 0.6f}, {2.2f, -0.1f},
                                       {1.7f, -0.6f}, {1.2f, -0.2f}, {0.6f, -0.8f}, {0.0f, -0.4f}};
    Mesh wing = MakeExtrusion(outline, 0.08f, Color{0.85f, 0.8f, 0.85f, 1.0f});
    TransformMesh(wing, TRS(Vec3(0.0f), eng::Euler(90.0f, 0.0f, 0.0f)));
    return wing;
}

struct FlyerMeshes {
    eng::MeshPtr body, eyes, rightWing, leftWing;
};

// Made on first use and then shared by all flyers, which differ only by material. The left wing is
// copied from the right before the right is moved away.
const FlyerMeshes& Meshes() {
    static const FlyerMeshes m = [] {
        FlyerMeshes f;
        f.body = std::make_shared<Mesh>(FlyerBody());
        f.eyes = std::make_shared<Mesh>(FlyerEyes());
        Mesh right = FlyerWing();
        Mesh left = right;
        TransformMesh(left, TRS(Vec3(0.0f), eng::QuatIdentity(), {-1.0f, 1.0f, 1.0f}));
        f.rightWing = std::make_shared<Mesh>(std::move(right));
        f.leftWing = std::make_shared<Mesh>(std::move(left));
        return f;
    }();
    return m;
}

} // namespace

// Turns the attack trigger and the dead flag into a pose. This rig does not look up an Animator
// itself, so the builder must assign one; without it the flyer just beats and bobs.
void FlyerRig::LateUpdate() {
    const float dt = eng::Time::deltaTime();
    eng::Animator* a = animator;
    const bool dead = a && a->GetBool(kDead);
    if (a && a->ConsumeTrigger(kAttack)) lunge_ = 1.0f;
    // A lunge starts at full strength and fades over a third of a second.
    lunge_ = std::max(0.0f, lunge_ - dt * 3.0f);
    // Smoothing that does not depend on the frame rate: about 63 % of the way to the dead pose
    // after 0.2 seconds.
    dead_ += ((dead ? 1.0f : 0.0f) - dead_) * (1.0f - std::exp(-5.0f * dt));
    // The spin runs at 540 degrees per second, one and a half turns, and only while the dead flag
    // is set.
    if (dead) spin_ += dt * 540.0f;

    // An attack also hurries the wings: at full lunge the rate doubles from 3 to 6 beats per
    // second.
    phase_ = std::fmod(phase_ + beatRate * (1.0f + lunge_) * dt * 2.0f * eng::kPi, 2.0f * eng::kPi);
    // As dead_ rises the beat fades and the wings settle at 50 degrees, folded upward.
    wing_ = beatAmplitude * std::sin(phase_) * (1.0f - dead_) + 50.0f * dead_;

    if (eng::Transform* p = pivot) {
        // Facing the dragon (-Z); an attack thrusts the head forward and down.
        p->SetLocalPosition({0.0f, 0.3f * std::sin(phase_ + 1.5f) * (1.0f - dead_), -0.8f * lunge_});
        // The rotation is replaced as a whole, so the half turn that faces the dragon has to be
        // included each frame.
        p->SetLocalRotation(eng::Euler(20.0f * lunge_ + 60.0f * dead_, 180.0f, std::fmod(spin_, 360.0f)));
    }
    if (eng::Transform* w = rightWing) w->SetLocalRotation(eng::Euler(0.0f, 0.0f, wing_));
    if (eng::Transform* w = leftWing) w->SetLocalRotation(eng::Euler(0.0f, 0.0f, -wing_));
    if (eng::MeshRenderer* b = body) {
        if (eng::MeshRenderer* l = leftWingRenderer) l->material = b->material;
        if (eng::MeshRenderer* r = rightWingRenderer) r->material = b->material;
    }
}

namespace {
// Applies to the pivot only; with the root's 1.6 the meshes are drawn at 2.4 times their built
// size.
constexpr float kFlyerLookScale = 1.5f;
} // namespace

EnemyParts BuildEnemyFlyer(eng::World& world, eng::Transform* parent, const eng::MaterialPtr& body,
                           const eng::MaterialPtr& eyes) {
    const FlyerMeshes& meshes = Meshes();
    EnemyParts parts;
    parts.root = world.CreateObject("EnemyFlyer", parent);
    // This scale reaches everything on the flyer, including the collider and the muzzle's offset.
    parts.root->transform()->SetLocalScale(Vec3(1.6f));
    auto* anim = parts.root->AddComponent<eng::Animator>();
    anim->AddParameter("s", eng::AnimatorParameterType::Trigger);
    anim->AddParameter("d", eng::AnimatorParameterType::Bool);

    eng::GameObject* pivot = world.CreateObject("Pivot", parts.root->transform());
    pivot->transform()->SetLocalRotation(eng::Euler(0.0f, 180.0f, 0.0f));  // facing the dragon from the start
    // The look is drawn larger than the body that takes hits, so a player
    // sees a flyer coming from far off; the muzzle stays where it was.
    pivot->transform()->SetLocalScale(Vec3(kFlyerLookScale));
    parts.body = pivot->AddComponent<eng::MeshRenderer>();
    parts.body->mesh = meshes.body;
    parts.body->material = body;
    eng::GameObject* eyeObj = world.CreateObject("Eyes", pivot->transform());
    parts.eyes = eyeObj->AddComponent<eng::MeshRenderer>();
    parts.eyes->mesh = meshes.eyes;
    parts.eyes->material = eyes;
    parts.eyes->castShadows = false;
    eng::GameObject* muzzle = world.CreateObject("Muzzle", pivot->transform());
    // Dividing by the look scale cancels the pivot's enlargement: 1.8 / 1.5 = 1.2 locally, which
    // comes back as 1.8 in the root's space. Changing the look scale therefore leaves the firing
    // point alone.
    muzzle->transform()->SetLocalPosition(Vec3{0.0f, -0.3f, 1.8f} / kFlyerLookScale);

    // Both wings hang from the pivot and start with the body's material, so they match even before
    // the rig first runs.
    auto wing = [&](const char* name, float side, const eng::MeshPtr& mesh) {
        eng::GameObject* w = world.CreateObject(name, pivot->transform());
        w->transform()->SetLocalPosition({0.7f * side, 0.35f, 0.0f});
        auto* r = w->AddComponent<eng::MeshRenderer>();
        r->mesh = mesh;
        r->material = body;
        return r;
    };
    eng::MeshRenderer* right = wing("WingR", 1.0f, meshes.rightWing);
    eng::MeshRenderer* left = wing("WingL", -1.0f, meshes.leftWing);

    // The collider sits on the root, outside the look scale: its radius is 1.8 × 1.6 = 2.88 units
    // under an unscaled parent.
    auto* col = parts.root->AddComponent<eng::SphereCollider>();
    col->isTrigger = true;
    col->radius = 1.8f;  // × the 1.6 scale: the body and the roots of the wings

    auto* rig = parts.root->AddComponent<FlyerRig>();
    rig->animator = anim;
    rig->pivot = pivot->transform();
    rig->rightWing = right->transform();
    rig->leftWing = left->transform();
    rig->body = parts.body;
    rig->rightWingRenderer = right;
    rig->leftWingRenderer = left;

    // The fields are filled in after AddComponent returns, so code that runs inside that call
    // cannot rely on them yet.
    parts.enemy = parts.root->AddComponent<Enemy>();
    parts.enemy->Body = parts.body;
    parts.enemy->Eyes = parts.eyes;
    parts.enemy->shootDir = muzzle->transform();
    parts.enemy->animator_e = anim;
    return parts;
}

// The order matters to callers that pick by index: 0 is violet, 4 is sand.
std::vector<eng::MaterialPtr> EnemyBodyMaterials() {
    return {MakeMaterial("EnemyViolet", Color::FromBytes(110, 60, 150)),
            MakeMaterial("EnemyMoss", Color::FromBytes(70, 110, 60)),
            MakeMaterial("EnemyCrimson", Color::FromBytes(150, 40, 45)),
            MakeMaterial("EnemySlate", Color::FromBytes(70, 80, 100)),
            MakeMaterial("EnemySand", Color::FromBytes(160, 130, 80))};
}

std::vector<eng::MaterialPtr> EnemyEyeMaterials() {
    // The glow is derived from the eye's own colour, so a new eye needs just a name and one
    // colour.
    auto glow = [](const char* name, const Color& c) { return MakeMaterial(name, c, Shade(c, 1.1f)); };
    return {glow("EnemyEyesAmber", Color::FromBytes(255, 190, 40)), glow("EnemyEyesRed", Color::FromBytes(255, 50, 40)),
            glow("EnemyEyesToxic", Color::FromBytes(140, 255, 60))};
}

} // namespace dl::content
