#pragma once
// MissonManager — the daily missions and achievements of the lobby; the
// scene's one instance is published in GetMissonManager while it lives.
//
//   if (auto* mm = dl::MissonManager::GetMissonManager) mm->UpdateMisson();
//
// Present now, filled in with the missions screen.
#include "engine/core/Component.h"

namespace dl {

class MissonManager : public eng::Component {
public:
    static inline MissonManager* GetMissonManager = nullptr;

    void Awake() override { GetMissonManager = this; }
    void OnDestroy() override {
        if (GetMissonManager == this) GetMissonManager = nullptr;
    }

    // Filled in with the missions screen: redraws the mission lists.
    void UpdateMisson() {}
    // Filled in with the missions screen: draws a new set of daily missions.
    void NewMissons() {}
};

} // namespace dl
