#pragma once
// Camera — where the scene is seen from.
//
//   auto* cam = obj->AddComponent<eng::Camera>();
//   obj->tag = "MainCamera";                         // Camera::Main finds it first
//   cam->fieldOfView = 60; cam->farClipPlane = 400;
//   cam->clearFlags = eng::CameraClearFlags::Skybox; // or SolidColor with backgroundColor
//   eng::Vec3 vp = cam->WorldToViewportPoint(p, 9.0f / 16.0f);  // (0..1, 0..1, depth)
//
// The camera looks along its transform's forward (+Z) with +Y up and +X to
// the right, the engine's convention. View matrices follow OpenGL's (looking
// down -Z); the conversion mirrors Z, so the renderer treats the winding of
// MeshBuilder shapes as clockwise on screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderPipeline.h"

namespace eng {

class World;

enum class CameraClearFlags { Skybox, SolidColor };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;               // among several cameras, the lowest is the main one

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    CameraData MakeCameraData(int targetWidth, int targetHeight) const;
    // x, y in 0..1 from the bottom-left of the view; z the distance along forward.
    Vec3 WorldToViewportPoint(const Vec3& world, float aspect) const;

    // The enabled camera on an active object tagged "MainCamera", else the
    // enabled camera with the lowest depth; nullptr when there is none.
    static Camera* Main(World& world);

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace eng
