#pragma once
// LobbyTuning — the game scene's layout from data/tuning/lobby.json: the
// camera, the lobby dragons, the take-off point, the wingmen's formation
// and the drifting hills.
//
//   dl::LobbyTuning t = dl::LobbyTuning::Load();   // throws DataError naming the field
//   camera->fieldOfView = t.camera.fieldOfView;
//
// Every field is required; the file says why each value is what it is.
#include <array>
#include <string_view>

#include "engine/core/Math.h"
#include "game/tuning/DataFile.h"

namespace dl {

struct LobbyTuning {
    struct Camera {
        float smoothing = 0.3f;
        eng::Vec3 lobbyOffset{0.0f};
        float pitch = 12.0f;
        float fieldOfView = 60.0f;
        float farClip = 2500.0f;
    } camera;
    struct Wingman {
        eng::Vec3 lobby{0.0f};
        float yaw = 0.0f;
        eng::Vec3 formation{0.0f};
    };
    struct Dragon {
        eng::Vec3 lobbyPosition{0.0f};
        float lobbyYaw = 0.0f;
        eng::Vec3 takeOff{0.0f};
        std::array<Wingman, 2> wingmen{};
        eng::Vec3 collider{1.0f};
        eng::Vec3 muzzle{0.0f};
        float scale = 1.0f;
    } dragon;
    struct Backdrop {
        int hills = 0;
        float hillWidth = 0.0f, hillHeight = 0.0f, hillSpacing = 0.0f;
    } backdrop;

    static constexpr std::string_view kFile = "tuning/lobby.json";
    static LobbyTuning Load();
    static LobbyTuning FromNode(const DataNode& root);
};

} // namespace dl
