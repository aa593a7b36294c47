#pragma once
// ChestModel — the dragon chest that stands beside the resting dragons in the
// lobby: a wooden box with gold bands and a hinged lid, a glow that pulses
// while the chest is full, and a burst of crystal shards when it opens.
//
//   dl::content::LobbyChest* chest = dl::content::BuildChest(world, nullptr, {5.5f, 0, 78}, 200.0f);
//   chest->SetFull(true);          // the glow, and the lid rattles now and then
//   chest->Burst();                // the lid flies open, shards spray out, then it settles shut
//   chest->visible = [gm] { return gm->MainMenu; };   // shown only in the lobby
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

namespace eng {
class GameObject;
class Transform;
class World;
}  // namespace eng

namespace dl::content {

// The chest's two solid parts: the box standing on y = 0 and the lid whose
// hinge is at its back lower edge (the origin), closed over the box.
struct ChestMeshes {
    eng::Mesh box;
    eng::Mesh lid;
    eng::Mesh glow;   // a soft shell around the box for the full chest
    eng::Mesh shard;  // one crystal of the burst
};
ChestMeshes MakeChestMeshes();

class LobbyChest : public eng::Component {
public:
    static constexpr double kBurstSeconds = 1.4;

    eng::Ref<eng::Transform> lid;
    eng::Ref<eng::GameObject> glow, model;
    std::vector<eng::Ref<eng::Transform>> shards;
    std::function<bool()> visible;  // empty: always

    void SetFull(bool full);
    void Burst();
    bool full() const { return full_; }
    bool bursting() const { return burstLeft_ > 0.0; }

    void Update() override;

private:
    bool full_ = false;
    double burstLeft_ = 0.0;
    double clock_ = 0.0;
};

// The chest at `position` (yaw in degrees) under `parent`.
LobbyChest* BuildChest(eng::World& w, eng::Transform* parent, const eng::Vec3& position, float yaw);

} // namespace dl::content
