// The game scene's 3D part: the follow camera rig, the sun with the day/night
// cycle, the floor and the drifting hills, the lane and take-off points, the
// run's container, and the dragon with its two wingmen and their lobby
// shadows. Positions come from data/tuning/track.json (lanes, borders, the
// backdrop) and data/tuning/lobby.json (everything of the lobby and the
// take-off).
#include "engine/core/GameObject.h"
#include "engine/core/Physics.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/CameraController.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunLook.h"
#include "game/environment/AtmosphericFog.h"
#include "game/environment/TimeCycle.h"
#include "game/environment/TimeCycleTuning.h"
#include "engine/render/Graphics.h"
#include "engine/services/Services.h"
#include "game/content/DragonModel.h"
#include "game/content/TrackModel.h"
#include "game/record/DataPlayer.h"
#include "game/director/GameMeneger.h"
#include "game/progression/CardTemplatesFile.h"
#include "game/progression/InventoryCrad.h"
#include "game/scenes/GameSceneParts.h"

#include <memory>

namespace dl {

namespace {

using eng::Vec3;

// Makes an empty object that serves as a marker or a parent for others. The pose is local to
// `parent`; with no parent it is the world pose. `yaw` turns it about the vertical axis, in
// degrees.
eng::GameObject* Point(eng::World& w, const std::string& name, const Vec3& at, eng::Transform* parent = nullptr,
                       float yaw = 0.0f) {
    eng::GameObject* o = w.CreateObject(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalRotation(eng::Euler({0.0f, yaw, 0.0f}));
    return o;
}

// The fog pass belongs to the rendering pipeline, which outlives scenes: it
// is added once per process and every load of the scene links its cycle to it.
std::shared_ptr<AtmosphericFogRenderFeature> FogPass() {
    eng::Graphics& g = eng::Services::graphics();
    // The search by type makes repeated calls harmless: from the second scene load on, the pass
    // already in the pipeline is returned and nothing below runs. Without it each load would stack
    // one more fog pass on the last. It also means the settings below are read only when the pass
    // is first made.
    for (const auto& f : g.pipeline.features())
        if (auto fog = std::dynamic_pointer_cast<AtmosphericFogRenderFeature>(f)) return fog;
    if (!g.shaders.Find(kAtmosphericFogShader)) RegisterAtmosphericFogShader(g.shaders);
    auto fog = std::make_shared<AtmosphericFogRenderFeature>();
    fog->settings = EnvironmentTuning::Load().fog;
    g.pipeline.AddFeature(fog);
    return fog;
}

// The saved location is used only when it lies in 0..2; a missing record, or a value such as -1 or
// 3, falls back to 0.
int StartLocation() {
    const DataPlayer* rec = DataPlayer::dataPlayer.get();
    return rec && rec->locaction >= 0 && rec->locaction <= 2 ? rec->locaction : 0;
}

// Leaves the follow camera and the time cycle on the director, where BuildGround and BuildDragons
// pick them up, so it has to run before both. `p.gm` must already be set.
void BuildCameraAndSun(eng::World& w, SceneParts& p) {
    const LobbyTuning::Camera& c = p.lobby.camera;
    eng::GameObject* rig = w.CreateObject("Main Camera");
    rig->tag = "MainCamera";
    rig->transform()->SetLocalRotation(eng::Euler({c.pitch, 0.0f, 0.0f}));
    auto* camera = rig->AddComponent<eng::Camera>();
    camera->fieldOfView = c.fieldOfView;
    camera->farClipPlane = c.farClip;
    auto* follow = rig->AddComponent<CameraController>();
    follow->time = c.smoothing;
    follow->FollowOffset = c.lobbyOffset;
    p.gm->virtualCamera = follow;

    eng::GameObject* sun = w.CreateObject("Sun");
    sun->transform()->SetLocalRotation(eng::Euler({50.0f, -30.0f, 0.0f}));
    auto* light = sun->AddComponent<eng::Light>();
    light->color = eng::Color::FromBytes(255, 244, 214);
    light->intensity = 1.1f;
    auto* cycle = sun->AddComponent<TimeCycle>();
    const EnvironmentTuning env = EnvironmentTuning::Load();
    env.ApplyTo(*cycle);
    env.ApplySceneFog(eng::Services::graphics().renderSettings);
    cycle->Sun = light;
    cycle->SunTransform = sun->transform();
    // Called for its effect alone: the result is dropped, and what matters is that the pass is in
    // the pipeline.
    FogPass();
    p.gm->timeCycle = cycle;
}

void BuildGround(eng::World& w, SceneParts& p) {
    const int location = StartLocation();
    eng::GameObject* floor = content::BuildBackdrop(w, nullptr, location);
    floor->name = "Floor";
    // The callback may be called after the floor is gone, so it holds a Ref and tests it instead
    // of keeping the raw pointer. With no cycle the floor simply keeps the look of the starting
    // location.
    if (TimeCycle* cycle = p.gm->timeCycle.get())
        cycle->OnLocationChanged = [f = eng::Ref<eng::GameObject>(floor)](int id) {
            if (f) content::DressBackdrop(*f, id);
        };

    // The hills far ahead drift toward the dragon during a run (MovingBack).
    const LobbyTuning::Backdrop& b = p.lobby.backdrop;
    eng::GameObject* hills = Point(w, "MovingBack", p.track.backdropStart);
    auto stone = content::StoneMaterial();
    auto accent = content::AccentMaterial(location);
    for (int i = 0; i < b.hills; ++i) {
        // Centres the row on x = 0: five hills 100 apart stand at -200, -100, 0, 100 and 200.
        const float x = (static_cast<float>(i) - static_cast<float>(b.hills - 1) * 0.5f) * b.hillSpacing;
        // Varies the heights without a random source, so they are the same on each load: (i * 7) %
        // 4 runs 0, 3, 2, 1 and repeats, giving factors of 0.7, 1.15, 1.0 and 0.85 of the tuned
        // height.
        const float height = b.hillHeight * (0.7f + 0.15f * static_cast<float>((i * 7) % 4));
        content::RockModel hill = content::MakeRock(location, i, b.hillWidth, height, static_cast<std::uint32_t>(11 + i));
        // The negative y cancels the parent's height, so the hill's origin sits at world height 0:
        // under a parent at y = 20 the piece is at local y = -20.
        eng::GameObject* piece = Point(w, "Hill" + std::to_string(i), {x, -p.track.backdropStart.y, 0.0f},
                                       hills->transform());
        auto* r = piece->AddComponent<eng::MeshRenderer>();
        r->mesh = std::make_shared<eng::Mesh>(std::move(hill.stone));
        r->material = stone;
        // A rock without accent vertices gets no second renderer. The accent mesh is still intact
        // here, as only the stone mesh was moved out above.
        if (!hill.accent.positions.empty()) {
            auto* glow = Point(w, "Accent", {0, 0, 0}, piece->transform())->AddComponent<eng::MeshRenderer>();
            glow->mesh = std::make_shared<eng::Mesh>(std::move(hill.accent));
            glow->material = accent;
        }
    }
    // The hills are children of this one transform, so moving it carries the whole row.
    p.gm->MovingBack = hills->transform();
}

void BuildTrackPoints(eng::World& w, SceneParts& p) {
    GameMeneger& gm = *p.gm;
    PlayerController& pc = *p.pc;
    gm.ParentObjectsReference = w.CreateObject("ParentObjects")->transform();
    gm.T_border_left = Point(w, "T_border_left", {p.track.borderLeftX, 0.0f, 0.0f})->transform();
    gm.T_border_right = Point(w, "T_border_right", {p.track.borderRightX, 0.0f, 0.0f})->transform();
    eng::GameObject* lanes = w.CreateObject("T_Points");
    // T_Points keeps the order of the tuned lane points: index 0 is the object named Lane1.
    for (std::size_t i = 0; i < p.track.lanePoints.size(); ++i)
        pc.T_Points.push_back(Point(w, "Lane" + std::to_string(i + 1), p.track.lanePoints[i], lanes->transform())->transform());
    const LobbyTuning::Dragon& d = p.lobby.dragon;
    pc.T0 = Point(w, "T0", d.takeOff)->transform();
    // The order of the wingmen list ties these points to bodies: entry 0 also makes Dragon2 in
    // BuildDragons, entry 1 makes Dragon3.
    pc.FL1 = Point(w, "FL1", d.wingmen[0].formation)->transform();
    pc.FL2 = Point(w, "FL2", d.wingmen[1].formation)->transform();
}

// Fills the references to the three dragons on the PlayerController and the matching lists on the
// inventory. `p.pc`, `p.gm` and `p.inventory` must be set.
void BuildDragons(eng::World& w, SceneParts& p, const std::vector<DragonLook>& looks) {
    PlayerController& pc = *p.pc;
    const LobbyTuning::Dragon& d = p.lobby.dragon;
    // Look 0 dresses the leader, looks 1 and 2 the wingmen. A short list is allowed: with one look
    // given, both wingmen get the fixed red and yellow.
    auto materials = [&looks](std::size_t i) {
        return i < looks.size() ? content::DragonMaterials::FromLook(looks[i])
                                : content::DragonMaterials::FromColors(eng::Color::FromBytes(196, 58, 46), eng::Color::yellow);
    };

    // The leader: the PlayerController is on the root the rig poses.
    eng::GameObject* dragon = pc.gameObject();
    dragon->transform()->SetLocalPosition(d.lobbyPosition);
    dragon->transform()->SetLocalRotation(eng::Euler({0.0f, d.lobbyYaw, 0.0f}));
    dragon->layer = CombatLayers::Dragon;
    auto* box = dragon->AddComponent<eng::BoxCollider>();
    box->size = d.collider;
    box->isTrigger = true;  // solid only once the take-off is over
    pc.colliders = box;
    content::DragonParts lead = content::BuildDragon(w, dragon->transform(), materials(0), "DragonModel", d.scale);
    pc.animatorDragon = lead.animator;
    pc.Dragon1S = lead.body;
    pc.Dragon1EYE = lead.eyes;
    // A model without a muzzle of its own gets a point at the tuned offset, in the leader's local
    // space, so it moves and turns with the dragon.
    pc.shootDir = lead.muzzle ? lead.muzzle : Point(w, "ShootDir", d.muzzle, dragon->transform())->transform();
    // The follow camera starts where it would settle in the lobby.
    if (CameraController* follow = p.gm->virtualCamera.get()) {
        follow->LookTarget = dragon->transform();
        // Both objects have no parent, so local positions add up as world ones: a dragon at (0, 3,
        // 0) with an offset of (0, 4, -10) puts the camera at (0, 7, -10).
        follow->transform()->SetLocalPosition(d.lobbyPosition + follow->FollowOffset);
    }

    // The wingmen rest beside it in the lobby and join the take-off.
    eng::Ref<eng::GameObject> wingObjects[2];
    for (int i = 0; i < 2; ++i) {
        const LobbyTuning::Wingman& wm = d.wingmen[static_cast<std::size_t>(i)];
        eng::GameObject* root = Point(w, i == 0 ? "Dragon2" : "Dragon3", wm.lobby, nullptr, wm.yaw);
        // Material index i + 1, because 0 is the leader's. Wingmen are built at 85% of the
        // leader's size: a scale of 2 gives 1.7.
        content::DragonParts wing = content::BuildDragon(w, root->transform(), materials(static_cast<std::size_t>(i + 1)),
                                                         "WingmanModel", d.scale * 0.85f);
        wingObjects[i] = root;
        if (i == 0) {
            pc.Dragon2T = root->transform();
            pc.Dragon2G = root;
            pc.OtherAnimatorDragon = wing.animator;
            pc.Dragon2S = wing.body;
            pc.Dragon2EYE = wing.eyes;
        } else {
            pc.Dragon3T = root->transform();
            pc.Dragon3G = root;
            pc.OtherAnimatorDragon2 = wing.animator;
            pc.Dragon3S = wing.body;
            pc.Dragon3EYE = wing.eyes;
        }
        p.inventory->DragonBodies.push_back(wing.body);
        p.inventory->DragonEyes.push_back(wing.eyes);
    }
    // The leader's entry is the model root that BuildDragon returned, not the object carrying the
    // PlayerController; the wingmen's entries are their outer objects, which their shadows hang
    // from too.
    p.inventory->DragonModels = {eng::Ref<eng::GameObject>(lead.root), wingObjects[0], wingObjects[1]};
    // The loop appended the wingmen first, so the leader goes in at the front. This keeps bodies,
    // eyes and models in step: 0 the leader, 1 Dragon2, 2 Dragon3.
    p.inventory->DragonBodies.insert(p.inventory->DragonBodies.begin(), lead.body);
    p.inventory->DragonEyes.insert(p.inventory->DragonEyes.begin(), lead.eyes);

    // Shadows lie on the ground under the three resting dragons; each goes
    // with its dragon, so a wingman hidden in the lobby hides its shadow too
    // (they fade out as the take-off starts).
    content::EnsureShadowTexture();
    eng::Transform* owners[3] = {dragon->transform(), pc.Dragon2T.get(), pc.Dragon3T.get()};
    for (int i = 0; i < 3; ++i) {
        // Takes off the owner's height so that the shadow ends up at world height 0.05, just above
        // ground level: for a dragon resting at y = 3 the local y is -2.95.
        eng::GameObject* spot = Point(w, "Shadow", {0.0f, 0.05f - owners[i]->localPosition().y, 0.0f}, owners[i]);
        pc.spShadow.push_back(content::BuildShadow(w, spot->transform(), 7.0f * d.scale));
    }
}

} // namespace

// The order matters: the ground hooks into the time cycle and the dragons place the follow camera,
// both made in the first step. The director, player controller, inventory and tuning in `p` must
// be filled in beforehand.
void BuildSceneWorld(eng::World& w, SceneParts& p, const std::vector<DragonLook>& looks) {
    CombatLayers::Configure(w.physics());
    BuildCameraAndSun(w, p);
    BuildGround(w, p);
    BuildTrackPoints(w, p);
    BuildDragons(w, p, looks);
    CameraController* follow = p.gm->virtualCamera.get();
    RunLook::Build(w, *p.pc, follow ? follow->transform() : nullptr);
}

} // namespace dl
