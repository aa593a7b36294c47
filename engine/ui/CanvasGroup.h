#pragma once
// CanvasGroup — fades, disables or makes touch-transparent a whole subtree.
//
//   auto* g = menu->AddComponent<eng::CanvasGroup>();
//   g->alpha = 0;                 // invisible (children too: alphas multiply down)
//   g->blocksRaycasts = false;    // touches pass through to what is behind
//   g->interactable = false;      // buttons, sliders... below stop reacting
//
// Alpha alone does not let touches through: an invisible group that still
// blocks raycasts swallows them, as on the usual engines. ignoreParentGroups
// stops the walk up at this group.
#include "engine/core/Component.h"

namespace eng {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Over the object and its ancestors, stopping after a group that ignores
    // its parents. Disabled groups count as absent.
    static float AlphaOf(const GameObject* object);
    static bool BlocksRaycasts(const GameObject* object);
    static bool Interactable(const GameObject* object);

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace eng
