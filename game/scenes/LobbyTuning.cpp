/*
 * Copies the camera, dragon and backdrop sections of the tuning file into one plain struct. Load
 * opens the file and passes its root to FromNode, which does the reading.
 */
#include "game/scenes/LobbyTuning.h"

namespace dl {

LobbyTuning LobbyTuning::Load() { return FromNode(DataFile::Open(kFile).root()); }

LobbyTuning LobbyTuning::FromNode(const DataNode& root) {
    // The defaults set in the struct do not survive: each field is overwritten below.
    LobbyTuning t;
    const DataNode cam = root.Object("camera");
    t.camera.smoothing = cam.Float("smoothing");
    t.camera.lobbyOffset = cam.Vec3("lobbyOffset");
    t.camera.pitch = cam.Float("pitch");
    t.camera.fieldOfView = cam.Float("fieldOfView");
    t.camera.farClip = cam.Float("farClip");

    const DataNode dragon = root.Object("dragon");
    t.dragon.lobbyPosition = dragon.Vec3("lobbyPosition");
    t.dragon.lobbyYaw = dragon.Float("lobbyYaw");
    t.dragon.takeOff = dragon.Vec3("takeOff");
    // The loop reads entries 0 and 1 without a check of its own, so it relies on the count of 2
    // asked for here.
    const std::vector<DataNode> wingmen = dragon.Array("wingmen", 2);
    for (std::size_t i = 0; i < 2; ++i) {
        t.dragon.wingmen[i].lobby = wingmen[i].Vec3("lobby");
        t.dragon.wingmen[i].yaw = wingmen[i].Float("yaw");
        t.dragon.wingmen[i].formation = wingmen[i].Vec3("formation");
    }
    t.dragon.collider = dragon.Vec3("collider");
    t.dragon.muzzle = dragon.Vec3("muzzle");
    t.dragon.scale = dragon.Float("scale");

    const DataNode back = root.Object("backdrop");
    t.backdrop.hills = back.Int("hills");
    t.backdrop.hillWidth = back.Float("hillWidth");
    t.backdrop.hillHeight = back.Float("hillHeight");
    t.backdrop.hillSpacing = back.Float("hillSpacing");

    return t;
}

} // namespace dl
