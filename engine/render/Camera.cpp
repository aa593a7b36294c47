/*
 * Builds a camera's view and projection matrices from its transform and lens fields, and picks a
 * world's main camera. Nothing is cached, so a changed field shows in the next call. The data
 * bundle and the point projection share the same two matrix methods, so they agree for equal
 * aspects.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace eng {

Mat4 Camera::ViewMatrix() const {
    // The inverse of the camera's pose (position and rotation; its scale must
    // not distort the view), then Z mirrored: the engine's camera looks along
    // +Z, OpenGL's along -Z.
    Mat4 pose(1.0f);
    if (transform()) {
        pose = glm::mat4_cast(transform()->rotation());
        pose[3] = Vec4(transform()->position(), 1.0f);
    }
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.301.
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    return glm::perspective(glm::radians(Clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f), nearPlane,
                            farPlane);
}

CameraData Camera::MakeCameraData(int targetWidth, int targetHeight) const {
    CameraData d;
    d.aspect = targetHeight > 0 ? static_cast<float>(targetWidth) / static_cast<float>(targetHeight) : 1.0f;
    d.view = ViewMatrix();
    d.projection = ProjectionMatrix(d.aspect);
    d.inverseProjection = glm::inverse(d.projection);
    // Lacks the Z mirror that view carries, so it is not the inverse of view.
    d.cameraToWorld = transform() ? transform()->localToWorldMatrix() : Mat4(1.0f);
    d.position = transform() ? transform()->position() : Vec3(0.0f);
    d.fieldOfView = fieldOfView;
    d.nearClip = nearClipPlane;
    d.farClip = farClipPlane;
    d.targetWidth = targetWidth;
    d.targetHeight = targetHeight;
    return d;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix(aspect) * view;
    // Here w is the distance along forward, so a point level with the camera would divide by zero.
    // Behind the camera w is negative and x and y come out mirrored.
    if (std::fabs(clip.w) < 1e-6f) return {0.5f, 0.5f, -view.z};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

Camera* Camera::Main(World& world) {
    Camera* best = nullptr;
    world.ForEachObjectOfType<Camera>([&](Camera* c) {
        if (!c->enabled) return;
        const bool tagged = c->gameObject()->CompareTag("MainCamera");
        const bool bestTagged = best && best->gameObject()->CompareTag("MainCamera");
        // The tag outranks depth: tagged at 5 beats untagged at 0. A full tie keeps the first
        // visited.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth < best->depth)) best = c;
    });
    return best;
}

} // namespace eng
