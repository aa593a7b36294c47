/*
 * Builds the lobby chest from primitive meshes and animates it by code. MakeChestMeshes shapes the
 * parts in their own coordinates, BuildChest hangs them under one model object and hands the
 * moving ones to LobbyChest, and Update poses them each frame from two pieces of state: the full
 * flag and the burst's remaining seconds. SetFull and Burst set that state and switch objects on;
 * the motion itself happens in Update. A running burst takes precedence over the full chest's
 * rattle.
 */
#include "game/content/ChestModel.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/MeshBuilder.h"
#include "game/content/ModelsCommon.h"

namespace dl::content {

namespace {

using eng::Color;
using eng::Vec3;

// Mesh shapes, the hinge's place and the shards' flight all derive from these sizes, so changing
// one keeps the parts aligned.
constexpr float kWidth = 3.2f, kDepth = 2.2f, kBoxHeight = 1.7f, kLidHeight = 0.8f;
constexpr int kShards = 12;
const Color kWood = Color::FromBytes(124, 72, 38);
const Color kGoldBand = Color::FromBytes(232, 186, 62);

eng::MeshRenderer* Draw(eng::GameObject* o, eng::Mesh mesh, eng::MaterialPtr material) {
    auto* r = o->AddComponent<eng::MeshRenderer>();
    r->mesh = std::make_shared<eng::Mesh>(std::move(mesh));
    r->material = std::move(material);
    return r;
}

// Fast start, soft stop: 0.5 gives 0.75. Expects t in 0..1, since past 1 the value falls again;
// callers clamp or divide to stay inside.
float Ease(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

} // namespace

ChestMeshes MakeChestMeshes() {
    ChestMeshes m;
    // The box: planks, two gold bands round it and a lock plate in front.
    m.box = MakeBox({kWidth, kBoxHeight, kDepth}, kWood);
    // Lifted by half its height so that the base rests on y = 0 and the top edge lies at
    // kBoxHeight, where BuildChest puts the hinge.
    TransformMesh(m.box, TRS({0, kBoxHeight * 0.5f, 0}));
    // The bands are slightly larger than the planks, so their faces stand out instead of sharing a
    // plane with the wood and flickering.
    for (float x : {-kWidth * 0.3f, kWidth * 0.3f})
        Merge(m.box, MakeBox({0.28f, kBoxHeight + 0.04f, kDepth + 0.08f}, kGoldBand), TRS({x, kBoxHeight * 0.5f, 0}));
    Merge(m.box, MakeBox({kWidth + 0.08f, 0.2f, kDepth + 0.08f}, Shade(kGoldBand, 0.85f)), TRS({0, 0.1f, 0}));
    Merge(m.box, MakeBox({0.6f, 0.7f, 0.16f}, kGoldBand), TRS({0, kBoxHeight - 0.3f, -kDepth * 0.5f - 0.06f}));

    // The lid: a rounded top (a half cylinder lying along x) over a rim,
    // built with its hinge (back lower edge) at the origin.
    const float r = kDepth * 0.5f;
    eng::Mesh top = MakeCylinder(r, kWidth, 10, Shade(kWood, 1.12f));
    // The turn about z lays the cylinder along x, and the half-width shift then centres it. The
    // bands below do the same with 0.15, half of their 0.3 length.
    TransformMesh(top, TRS({kWidth * 0.5f, 0, 0}, eng::Euler({0, 0, 90})));
    // Keep only the upper half's look by lowering it into the rim.
    TransformMesh(top, TRS({0, kLidHeight - r * 0.55f, -r}));
    m.lid = MakeBox({kWidth, kLidHeight * 0.6f, kDepth}, Shade(kWood, 1.05f));
    TransformMesh(m.lid, TRS({0, kLidHeight * 0.3f, -r}));
    Merge(m.lid, top);
    for (float x : {-kWidth * 0.3f, kWidth * 0.3f}) {
        eng::Mesh band = MakeCylinder(r + 0.05f, 0.3f, 10, kGoldBand);
        TransformMesh(band, TRS({x + 0.15f, kLidHeight - r * 0.55f, -r}, eng::Euler({0, 0, 90})));
        Merge(m.lid, band);
    }

    m.glow = MakeIcosphere(1.0f, 2, Color{1.0f, 0.8f, 0.3f, 0.35f});
    // The unit sphere becomes an ellipsoid with half-axes of about 2.72, 2.04 and 2.42, enough to
    // enclose the box's corners.
    TransformMesh(m.glow, TRS({0, kBoxHeight * 0.75f, 0}, eng::QuatIdentity(), {kWidth * 0.85f, kBoxHeight * 1.2f, kDepth * 1.1f}));
    m.shard = MakeCone(0.22f, 0.6f, 5, Color::FromBytes(120, 220, 255));
    Merge(m.shard, MakeCone(0.22f, 0.6f, 5, Color::FromBytes(90, 190, 250)), TRS({0, 0, 0}, eng::Euler({180, 0, 0})));
    return m;
}

// LobbyChest sits on the root while everything drawn hangs under the model child. Update hides
// only that child, so the component stays on an active object and can show the chest again.
LobbyChest* BuildChest(eng::World& w, eng::Transform* parent, const eng::Vec3& position, float yaw) {
    eng::GameObject* root = w.CreateObject("LobbyChest", parent);
    root->transform()->SetLocalPosition(position);
    root->transform()->SetLocalRotation(eng::Euler({0, yaw, 0}));
    auto* chest = root->AddComponent<LobbyChest>();
    ChestMeshes meshes = MakeChestMeshes();

    eng::GameObject* model = w.CreateObject("ChestModel", root->transform());
    chest->model = model;
    Draw(model, std::move(meshes.box), MakeMaterial("ChestWood", Color::white));
    eng::GameObject* hinge = w.CreateObject("ChestLid", model->transform());
    // The lid mesh runs from z = 0 to -kDepth, so a hinge at +kDepth / 2 makes it cover the box
    // exactly from back to front.
    hinge->transform()->SetLocalPosition({0, kBoxHeight, kDepth * 0.5f});
    Draw(hinge, std::move(meshes.lid), MakeMaterial("ChestLid", Color::white));
    chest->lid = hinge->transform();

    eng::GameObject* glow = w.CreateObject("ChestFX2", model->transform());
    Draw(glow, std::move(meshes.glow), MakeMaterial("ChestGlow", {1.0f, 0.85f, 0.4f, 0.35f}, {1.0f, 0.7f, 0.2f, 1.0f}));
    glow->SetActive(false);
    chest->glow = glow;

    auto shardMaterial = MakeMaterial("ChestShard", Color::white, {0.3f, 0.7f, 1.0f, 1.0f});
    // All shards share one mesh and one material; Draw would wrap a separate mesh for each.
    auto shardMesh = std::make_shared<eng::Mesh>(std::move(meshes.shard));
    for (int i = 0; i < kShards; ++i) {
        eng::GameObject* s = w.CreateObject("ChestShard" + std::to_string(i), model->transform());
        auto* r = s->AddComponent<eng::MeshRenderer>();
        r->mesh = shardMesh;
        r->material = shardMaterial;
        s->SetActive(false);
        chest->shards.push_back(s->transform());
    }
    return chest;
}

void LobbyChest::SetFull(bool full) {
    full_ = full;
    if (glow) glow->SetActive(full);
}

// Calling this during a burst starts it over from the full time.
void LobbyChest::Burst() {
    burstLeft_ = kBurstSeconds;
    for (auto& s : shards)
        if (s) s->gameObject()->SetActive(true);
}

void LobbyChest::Update() {
    // Tested before any time is added, so a hidden chest freezes: a burst cut off by hiding goes
    // on from the same point when the chest is shown again.
    const bool shown = !visible || visible();
    if (model && model->activeSelf() != shown) model->SetActive(shown);
    if (!shown) return;
    // Unscaled time keeps the chest moving while the game's time scale is zero.
    const double dt = eng::Time::unscaledDeltaTime();
    clock_ += dt;
    float lidAngle = 0.0f;
    float pulse = 1.0f;
    if (burstLeft_ > 0.0) {
        burstLeft_ -= dt;
        // Progress of the burst: with 0.7 of 1.4 seconds left, t is 0.5. The max holds t at 1 on
        // the last frame, when burstLeft_ may drop below zero.
        const float t = static_cast<float>(1.0 - std::max(0.0, burstLeft_) / kBurstSeconds);  // 0..1
        // The lid flies open within the first fifth, stays, and falls shut at the end.
        lidAngle = t < 0.2f ? Ease(t / 0.2f) * 110.0f : t < 0.8f ? 110.0f : (1.0f - (t - 0.8f) / 0.2f) * 110.0f;
        for (std::size_t i = 0; i < shards.size(); ++i) {
            eng::Transform* s = shards[i].get();
            if (!s) continue;
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(shards.size());
            const float reach = 4.5f * Ease(std::min(1.0f, t * 1.6f));
            // A parabola that starts at the box's top edge, peaks about 1.5 higher near t = 0.44
            // and ends 1.0 below the edge.
            const float rise = kBoxHeight + 7.0f * t - 8.0f * t * t;
            s->SetLocalPosition({std::cos(a) * reach, rise, std::sin(a) * reach * 0.6f});
            s->SetLocalRotation(eng::Euler({t * 540.0f + static_cast<float>(i) * 30.0f, t * 360.0f, 0}));
            // Shrinks over the last 15 percent, reaching zero just as the shards are switched off;
            // at t = 0.925 the size is 0.5.
            const float size = t < 0.85f ? 1.0f : (1.0f - t) / 0.15f;
            s->SetLocalScale({size, size, size});
        }
        if (burstLeft_ <= 0.0)
            for (auto& s : shards)
                if (s) s->gameObject()->SetActive(false);
    } else if (full_) {
        // A full chest rattles its lid for a moment every two seconds.
        const double phase = std::fmod(clock_, 2.0);
        // 31.4 is about ten pi, so 0.4 seconds hold four whole bumps and the angle is back near
        // zero when the rattle stops, without a jump.
        if (phase < 0.4) lidAngle = 8.0f * static_cast<float>(std::abs(std::sin(phase * 31.4)));
        pulse = 1.0f + 0.06f * static_cast<float>(std::sin(clock_ * 4.0));
    }
    if (lid) lid->SetLocalRotation(eng::Euler({-lidAngle, 0, 0}));
    if (glow && glow->activeSelf()) glow->transform()->SetLocalScale({pulse, pulse, pulse});
}

} // namespace dl::content
