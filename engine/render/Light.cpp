/*
 * Gives a light's direction as a unit vector, or kVec3Forward without a transform.
 */
#include "engine/render/Light.h"

namespace eng {

Vec3 Light::direction() const { return transform() ? Normalized(transform()->forward()) : kVec3Forward; }

} // namespace eng
