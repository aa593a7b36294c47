#pragma once
// SceneSound — the game scene's sound component: the MusicController with its
// music, jingle and three effect players, and the clips of the sound bank.
//
//   gm->musicController = dl::BuildMusic(world, directorObject);
//
// The clips are rendered once per process (synthesis takes a moment) and
// shared by every load of the scene.
namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace dl {

class MusicController;

MusicController* BuildMusic(eng::World& world, eng::GameObject* parent);

} // namespace dl
