#pragma once
// MeshRenderer — draws a Mesh with a Material at its object's transform.
//
//   auto* r = obj->AddComponent<eng::MeshRenderer>();
//   r->mesh = rockMesh;                 // shared: many rocks, one mesh
//   r->material = rockMaterial;         // shared too; copy it to tint one object
//   r->castShadows = false;
//
// Drawn while the component is enabled and its object is active in the
// hierarchy. A renderer without a mesh draws nothing; one without a material
// draws its vertex colours lit, as white "Lit" would.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    MaterialPtr material;
    bool castShadows = true;
    bool receiveShadows = true;

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace eng
