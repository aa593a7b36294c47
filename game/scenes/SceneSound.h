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

// The sounds are made once a process, at the sample rate of the first call.
MusicController* BuildMusic(eng::World& world, eng::GameObject* parent, int sampleRate = 44100);

} // namespace dl
