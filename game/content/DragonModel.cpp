/*
 * Builds the dragon as a small tree of objects with code-made meshes, then poses that tree each
 * frame. BuildDragon takes the shared meshes, creates the nodes under one root and hands the rig
 * those it moves. From then on control runs through the root's Animator: LateUpdate reads its
 * parameters, smooths them into bank, pitch, wing and death values, and writes these to the nodes.
 * The parameter names hashed here must match the ones BuildDragon registers. The ground shadow
 * stands apart, a generated texture registered once by name and shown on a flat sprite.
 */
#include "game/content/DragonModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/services/Services.h"
#include "game/content/MeshBuilder.h"
#include "game/content/ModelsCommon.h"
#include "game/progression/CardTemplatesFile.h"

namespace dl::content {
using eng::Color;
using eng::Mesh;
using eng::Vec2;
using eng::Vec3;

namespace {

const int kHR = eng::Animator::StringToHash("HR");
const int kVR = eng::Animator::StringToHash("VR");
const int kDead = eng::Animator::StringToHash("Dead");
const int kStart = eng::Animator::StringToHash("Start");
const int kShot = eng::Animator::StringToHash("s");

// Vertex colours multiply the body material's colour: a pale warm belly,
// a darker back and darker wing bones, whatever the dragon's colour.
const Color kBelly{1.35f, 1.28f, 1.05f, 1.0f};
const Color kBack{0.78f, 0.78f, 0.8f, 1.0f};
const Color kMembrane{0.92f, 0.9f, 0.95f, 1.0f};
const Color kBone{0.55f, 0.52f, 0.5f, 1.0f};
const Color kHorn{1.5f, 1.45f, 1.3f, 1.0f};

// Maps a shape built along +Y onto +Z (the dragon's forward).
const eng::Quat kAlongZ = eng::Euler(90.0f, 0.0f, 0.0f);
const eng::Quat kAlongMinusZ = eng::Euler(-90.0f, 0.0f, 0.0f);

// The lathe pairs are radius and height, so the torso is 3.7 long; turned onto +Z and moved back
// by 1.6 it runs from z = -1.6 to 2.1. The tail starts at -1.3, inside the torso, which hides the
// joint.
Mesh BodyMesh() {
    Mesh torso = MakeLathe({{0.0f, 0.0f}, {0.55f, 0.5f}, {0.95f, 1.5f}, {1.0f, 2.3f}, {0.72f, 3.1f}, {0.42f, 3.6f},
                            {0.0f, 3.7f}},
                           8, Color::white);
    // The scale acts before the turn, while the torso still stands along Y, so the Z factor of
    // 0.85 ends up reducing its height.
    TransformMesh(torso, TRS({0.0f, 0.0f, -1.6f}, kAlongZ, {1.0f, 1.0f, 0.85f}));  // a little flatter than round
    Mesh tail = MakeCone(0.5f, 3.4f, 6, Color::white);
    TransformMesh(tail, TRS({0.0f, 0.05f, -1.3f}, kAlongMinusZ, {1.0f, 1.0f, 0.8f}));
    Mesh m = torso;
    Merge(m, tail);
    // Colouring comes before the spines and legs are merged, so the blend covers torso and tail
    // alone and the later parts keep the colours they were made with.
    ColorByHeight(m, kBelly, kBack);
    // A ridge of spines down the back.
    for (int i = 0; i < 5; ++i) {
        // The spines step back and down along the torso: the first sits at z = 1.6, y = 0.8, the
        // last at z = -1.4, y = 0.48.
        const float z = 1.6f - 0.75f * i;
        Merge(m, MakeCone(0.16f, 0.45f, 4, kBone), TRS({0.0f, 0.8f - 0.08f * i, z}, eng::Euler(-25.0f, 0.0f, 0.0f)));
    }
    // Four legs tucked under the body.
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 2; ++k)
            Merge(m, MakeCylinder(0.16f, 0.8f, 5, kBack),
                  TRS({0.5f * side, -0.55f, k ? -0.6f : 0.9f}, eng::Euler(120.0f, 0.0f, 0.0f)));
    return m;
}

Mesh HeadMesh() {
    Mesh head = MakeLathe({{0.0f, 0.0f}, {0.5f, 0.25f}, {0.52f, 0.8f}, {0.32f, 1.4f}, {0.0f, 1.6f}}, 7, Color::white);
    // Here the 0.85 falls on Y, the head's length before the turn: 1.6 becomes 1.36, so the head
    // runs from z = -0.2 to 1.16 and its back end sinks into the neck.
    TransformMesh(head, TRS({0.0f, 0.0f, -0.2f}, kAlongZ, {1.0f, 0.85f, 1.0f}));
    ColorByHeight(head, kBelly, kBack);
    for (int side = -1; side <= 1; side += 2)  // horns sweeping back
        Merge(head, MakeCone(0.13f, 0.9f, 4, kHorn),
              TRS({0.25f * side, 0.35f, 0.2f}, eng::Euler(-120.0f, 0.0f, -15.0f * side)));
    return head;
}

Mesh EyesMesh() {
    Mesh eyes;
    for (int side = -1; side <= 1; side += 2)
        Merge(eyes, MakeIcosphere(0.13f, 1, Color::white), TRS({0.36f * side, 0.2f, 0.55f}));
    return eyes;
}

// The right wing, lying in the XZ plane from the shoulder (origin) out to +X:
// a leading bone and a membrane with a scalloped trailing edge.
Mesh WingMesh() {
    // The points are x and y before the turn: positive y becomes the leading edge, negative y the
    // scalloped trailing edge.
    const std::vector<Vec2> outline = {{0.0f, 0.6f},  {1.5f, 0.95f}, {3.0f, 1.25f}, {4.3f, 0.2f}, {3.4f, -0.45f},
                                       {2.7f, -0.2f}, {2.0f, -0.95f}, {1.3f, -0.5f}, {0.6f, -1.05f}, {0.0f, -0.6f}};
    Mesh wing = MakeExtrusion(outline, 0.1f, kMembrane);
    TransformMesh(wing, TRS(Vec3(0.0f), eng::Euler(90.0f, 0.0f, 0.0f)));  // outline y → z; thin in y
    Mesh bone = MakeCylinder(0.09f, 3.3f, 5, kBone);
    Merge(wing, bone, TRS({0.0f, 0.06f, 0.7f}, eng::Euler(0.0f, 0.0f, -90.0f)));  // +Y onto +X
    return wing;
}

struct DragonMeshes {
    eng::MeshPtr body, head, eyes, rightWing, leftWing;
};

// Built once: every dragon shares the same meshes and differs by material.
const DragonMeshes& Meshes() {
    static const DragonMeshes m = [] {
        DragonMeshes d;
        d.body = std::make_shared<Mesh>(BodyMesh());
        d.head = std::make_shared<Mesh>(HeadMesh());
        d.eyes = std::make_shared<Mesh>(EyesMesh());
        Mesh right = WingMesh();
        // The left wing must be copied before `right` is moved into its shared pointer below.
        // Mirroring in X means the same flap needs opposite angles on the two sides.
        Mesh left = right;
        TransformMesh(left, TRS(Vec3(0.0f), eng::QuatIdentity(), {-1.0f, 1.0f, 1.0f}));
        d.rightWing = std::make_shared<Mesh>(std::move(right));
        d.leftWing = std::make_shared<Mesh>(std::move(left));
        d.body->name = "DragonBody";
        d.head->name = "DragonHead";
        d.eyes->name = "DragonEyes";
        d.rightWing->name = "DragonWingR";
        d.leftWing->name = "DragonWingL";
        return d;
    }();
    return m;
}

// Exponential smoothing that does not depend on the frame rate: two half steps land where one full
// step does. With rate 12 and dt = 1/60 it closes 1 - exp(-0.2), about 18 % of the gap; with dt =
// 0 the value stays put.
float Approach(float current, float target, float rate, float dt) {
    return current + (target - current) * (1.0f - std::exp(-rate * dt));
}

} // namespace

// Body and eyes have their alpha forced to 1, so a translucent input colour cannot make them
// see-through; only the invisible variant gets 0.3.
DragonMaterials DragonMaterials::FromColors(const Color& body, const Color& eyes) {
    DragonMaterials m;
    m.body = MakeMaterial("DragonBody", WithAlpha(body, 1.0f));
    m.invisible = MakeMaterial("DragonInvisible", WithAlpha(body, 0.3f), Shade(body, 0.15f));
    m.invisible->renderQueue = 3000;
    m.eyes = MakeMaterial("DragonEyes", WithAlpha(eyes, 1.0f), Shade(eyes, 0.9f));
    return m;
}

DragonMaterials DragonMaterials::FromLook(const DragonLook& look) { return FromColors(look.body, look.eyes); }

// An animator assigned beforehand is kept. BuildDragon adds the Animator before the rig, so this
// lookup can find it even if Awake runs before the field is set.
void DragonRig::Awake() {
    if (!animator) animator = GetComponent<eng::Animator>();
}

// Poses the dragon from the Animator's current values. With no animator it reads as alive and
// idle, and each node or renderer is tested before use, so a partly wired rig still works.
void DragonRig::LateUpdate() {
    const float dt = eng::Time::deltaTime();
    eng::Animator* a = animator;
    const float hr = a ? eng::Clamp(a->GetFloat(kHR), -1.0f, 1.0f) : 0.0f;
    const float vr = a ? a->GetFloat(kVR) : 0.0f;
    const bool dead = a && a->GetBool(kDead);
    // A trigger sets its timer to 1, and the timer then runs down to 0: the stroke lasts one
    // second, the snap a fifth of a second. A new trigger during either restarts it at full
    // strength.
    if (a && a->ConsumeTrigger(kStart)) stroke_ = 1.0f;
    if (a && a->ConsumeTrigger(kShot)) snap_ = 1.0f;
    stroke_ = std::max(0.0f, stroke_ - dt);
    snap_ = std::max(0.0f, snap_ - dt * 5.0f);

    dead_ = Approach(dead_, dead ? 1.0f : 0.0f, 4.0f, dt);
    // The animator's values are already smoothed by the controller; the rig
    // only adds a little lag so the body trails the wings.
    bank_ = Approach(bank_, -hr * bankDegrees, 12.0f, dt);
    yaw_ = Approach(yaw_, hr * yawDegrees, 12.0f, dt);
    // Only the part above level flight pitches the nose up, and up is negative: vr = 0.8 gives
    // 0.48 × 45, or -21.6 degrees.
    const float climb = std::max(0.0f, vr - 0.32f);
    // A dive (the dragon dropping out of a jump) dips the nose.
    const float y = transform()->position().y;
    // Fall speed as a share of 30 units per second: falling at 15 gives 0.5, a dip of 12 degrees.
    // The dt test avoids dividing by zero, and haveY_ keeps the first frame from measuring a fall
    // from the initial lastY_ of 0.
    const float sinking = dt > 0.0f && haveY_ ? std::clamp((lastY_ - y) / dt / 30.0f, 0.0f, 1.0f) : 0.0f;
    lastY_ = y;
    haveY_ = true;
    pitch_ = Approach(pitch_, -climb * pitchDegrees + sinking * diveDegrees * (1.0f - dead_), 10.0f, dt);

    // Wing beat: faster in flight and while climbing; a take-off stroke is a
    // few big, quick beats. The dead dragon's wings fold and stop.
    const bool flying = vr > 0.0f || stroke_ > 0.0f;
    // The climb rate starts at vr above 0.42, so small wobbles around level flight do not speed up
    // the wings.
    float rate = flying ? (climb > 0.1f ? climbBeatRate : flightBeatRate) : idleBeatRate;
    rate += stroke_ * 2.0f;
    // Adding to a phase, rather than computing it from the time, lets the rate change without a
    // jump in the wings; wrapping at a full turn keeps the float precise.
    phase_ = std::fmod(phase_ + rate * dt * 2.0f * eng::kPi, 2.0f * eng::kPi);
    const float amplitude = beatAmplitude * (1.0f + 0.5f * stroke_);
    // The offset of 6 raises the middle of the beat: in normal flight the wings swing between 40
    // and -28 degrees.
    const float beating = amplitude * std::sin(phase_) + 6.0f;
    // dead_ fades the beat out while it fades in the folded angle of -35, so death has no sudden
    // switch.
    wing_ = beating * (1.0f - dead_) + (-35.0f) * dead_;

    // The pivot's position and rotation are overwritten each frame. Anything that places the
    // dragon must move the root, which the rig leaves alone.
    if (eng::Transform* p = pivot) {
        const float roll = bank_ + dead_ * 150.0f;
        const float pitchNow = pitch_ + dead_ * 35.0f;
        // Level flight bobs gently with the beat.
        p->SetLocalPosition({0.0f, 0.12f * std::sin(phase_ + 1.2f) * (1.0f - dead_), 0.0f});
        p->SetLocalRotation(eng::Euler(pitchNow, yaw_, roll));
    }
    // Negative pitch throws the head up by as much as 12 degrees for a shot; death lets it droop
    // by 6.
    if (eng::Transform* h = head) h->SetLocalRotation(eng::Euler(-12.0f * snap_ + 6.0f * dead_, 0.0f, 0.0f));
    if (eng::Transform* w = rightWing) w->SetLocalRotation(eng::Euler(0.0f, 0.0f, wing_));
    // The mirrored wing takes the negated angle so that both tips rise together.
    if (eng::Transform* w = leftWing) w->SetLocalRotation(eng::Euler(0.0f, 0.0f, -wing_));

    // The eyes are not in this copy, so a caller that swaps the body's material must change theirs
    // separately.
    if (eng::MeshRenderer* b = body) {
        if (eng::MeshRenderer* l = leftWingRenderer) l->material = b->material;
        if (eng::MeshRenderer* r = rightWingRenderer) r->material = b->material;
        if (eng::MeshRenderer* h = headRenderer) h->material = b->material;
    }
}

DragonParts BuildDragon(eng::World& world, eng::Transform* parent, const DragonMaterials& materials,
                        const std::string& name, float scale) {
    // These meshes are shared by all dragons, so changing one through a renderer would change
    // every dragon.
    const DragonMeshes& meshes = Meshes();
    DragonParts parts;
    parts.root = world.CreateObject(name, parent);
    parts.root->transform()->SetLocalScale(Vec3(scale));
    parts.animator = parts.root->AddComponent<eng::Animator>();
    parts.animator->AddParameter("HR", eng::AnimatorParameterType::Float);
    parts.animator->AddParameter("VR", eng::AnimatorParameterType::Float);
    parts.animator->AddParameter("Dead", eng::AnimatorParameterType::Bool);
    for (const char* t : {"Start", "Idle", "Idle2", "Idle3", "s"})
        parts.animator->AddParameter(t, eng::AnimatorParameterType::Trigger);

    // The pivot separates the animated pose from the root's own scale and placement. Head and
    // wings hang below it and inherit bank, pitch and bob.
    eng::GameObject* pivot = world.CreateObject("Pivot", parts.root->transform());
    parts.body = pivot->AddComponent<eng::MeshRenderer>();
    parts.body->mesh = meshes.body;
    parts.body->material = materials.body;

    eng::GameObject* head = world.CreateObject("Head", pivot->transform());
    head->transform()->SetLocalPosition({0.0f, 0.45f, 2.0f});
    auto* headR = head->AddComponent<eng::MeshRenderer>();
    headR->mesh = meshes.head;
    headR->material = materials.body;
    eng::GameObject* eyes = world.CreateObject("Eyes", head->transform());
    parts.eyes = eyes->AddComponent<eng::MeshRenderer>();
    parts.eyes->mesh = meshes.eyes;
    parts.eyes->material = materials.eyes;
    parts.eyes->castShadows = false;
    // Being a child of the head, the muzzle follows its snap and the body's bank. At z = 1.5 it
    // sits just ahead of the snout's tip at 1.16.
    eng::GameObject* muzzle = world.CreateObject("Muzzle", head->transform());
    muzzle->transform()->SetLocalPosition({0.0f, 0.0f, 1.5f});
    parts.muzzle = muzzle->transform();

    auto wing = [&](const char* wingName, float side, const eng::MeshPtr& mesh) {
        eng::GameObject* w = world.CreateObject(wingName, pivot->transform());
        w->transform()->SetLocalPosition({0.55f * side, 0.55f, 0.55f});
        auto* r = w->AddComponent<eng::MeshRenderer>();
        r->mesh = mesh;
        r->material = materials.body;
        return r;
    };
    eng::MeshRenderer* right = wing("WingR", 1.0f, meshes.rightWing);
    eng::MeshRenderer* left = wing("WingL", -1.0f, meshes.leftWing);
    parts.rig = parts.root->AddComponent<DragonRig>();
    parts.rig->animator = parts.animator;
    parts.rig->pivot = pivot->transform();
    parts.rig->head = head->transform();
    parts.rig->rightWing = right->transform();
    parts.rig->leftWing = left->transform();
    parts.rig->body = parts.body;
    parts.rig->rightWingRenderer = right;
    parts.rig->leftWingRenderer = left;
    parts.rig->headRenderer = headR;
    return parts;
}

void EnsureShadowTexture() {
    eng::TextureLibrary& lib = eng::Services::graphics().textures;
    // The name is the cache key: a texture already registered under it is kept, and later calls
    // cost one lookup.
    if (lib.Find("dragon_shadow")) return;
    constexpr int kSize = 64;
    auto t = std::make_shared<eng::Texture>("dragon_shadow", kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // An ellipse twice as long as it is wide, soft toward its rim.
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float d = std::sqrt(u * u * 1.8f + v * v * 0.9f);
            const float a = eng::Clamp01(1.0f - d);
            // A smoothstep on alpha gives no hard edge at centre or rim: a = 0.25 becomes about
            // 0.16, while 0.5 stays 0.5. The pixels are white so that the sprite's colour decides
            // the tint.
            t->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)});
        }
    lib.Set(t);
}

eng::SpriteRenderer* BuildShadow(eng::World& world, eng::Transform* parent, float size) {
    EnsureShadowTexture();
    eng::GameObject* o = world.CreateObject("Shadow", parent);
    o->transform()->SetLocalRotation(eng::Euler(90.0f, 0.0f, 0.0f));  // flat, facing up
    auto* s = o->AddComponent<eng::SpriteRenderer>();
    s->sprite = "dragon_shadow";
    // After the turn the sprite's height lies along Z, so the shadow is longer in the flight
    // direction: size 7 gives 7 × 9.1.
    s->size = {size, size * 1.3f};
    s->color = {0.0f, 0.0f, 0.0f, 0.8f};
    s->sortingOrder = -1;
    return s;
}

} // namespace dl::content
