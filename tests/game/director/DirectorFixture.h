#pragma once
// A headless game scene for the director's tests: a world at the manual
// clock, a fresh player record, the director with a container for spawned
// objects, the dragon with its five lane points, and stand-in templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <optional>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Services.h"
#include "game/combat/Enemy.h"
#include "game/combat/PlayerController.h"
#include "game/record/DataPlayer.h"
#include "game/director/GameMeneger.h"
#include "game/combat/MovingObject.h"
#include "game/localization/LangManager.h"
#include "game/localization/TextTables.h"
#include "game/persistence/SaveLib.h"
#include "tests/engine/prefs/TempDir.h"

namespace directortest {

// Counts the world's physics steps.
class StepCounter : public eng::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// A template of one named object that moves like track objects do.
inline eng::Template Track(const std::string& name, bool gem = false) {
    return eng::Template(
        [name, gem](eng::World& w) {
            eng::GameObject* o = w.CreateObject(name);
            auto* m = o->AddComponent<dl::MovingObject>();
            m->Gem = gem;
            m->ItemObject = gem;
            return o;
        },
        name);
}

inline eng::Template EnemyTemplate() {
    return eng::Template([](eng::World& w) {
        eng::GameObject* o = w.CreateObject("Enemy");
        o->AddComponent<dl::Enemy>();
        return o;
    }, "Enemy");
}

class DirectorTest : public ::testing::Test {
protected:
    eng::World world;
    dl::GameMeneger* gm = nullptr;
    dl::PlayerController* pc = nullptr;
    eng::Transform* container = nullptr;
    StepCounter* counter = nullptr;

    testutil::TempDir dir{"dl-director"};
    std::unique_ptr<eng::Prefs> prefs;
    std::optional<eng::ServiceScope> installedPrefs;  // prefs, in the registry

    void SetUp() override {
        // The real save in a temporary store: records with the tutorial done are written.
        dl::SaveLib::Configure(dl::SaveSettings{});
        dl::SaveLib::KEY_VALUE_JSON.clear();
        prefs = std::make_unique<eng::Prefs>(dir.path());
        installedPrefs.emplace(eng::ServiceSlots{.prefs = prefs.get()});
        dl::LangManager::localizator.Use(dl::TextTables::English());
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        rec().FirstStudy = true;   // a returning player (the tutorial's record is never written)

        container = world.CreateObject("ParentObjects")->transform();
        counter = world.CreateObject("Steps")->AddComponent<StepCounter>();

        eng::GameObject* dragon = world.CreateObject("Dragon");
        dragon->SetActive(false);  // wired before it wakes, as a scene builder does
        pc = dragon->AddComponent<dl::PlayerController>();
        for (int i = 0; i < 5; ++i) {
            eng::Transform* lane = world.CreateObject("Lane" + std::to_string(i + 1))->transform();
            lane->SetPosition({-16.0f + 8.0f * static_cast<float>(i), 5.0f, 100.0f});
            pc->T_Points.push_back(lane);
        }
        dragon->transform()->SetPosition({0.0f, 5.0f, 100.0f});

        eng::GameObject* director = world.CreateObject("Director");
        director->SetActive(false);
        gm = director->AddComponent<dl::GameMeneger>();
        gm->ParentObjectsReference = container;
        gm->playerController = pc;
        pc->gameMeneger = gm;
        director->SetActive(true);
        dragon->SetActive(true);
        world.Frames(1);
    }

    void TearDown() override {
        dl::DataPlayer::dataPlayer.reset();
        installedPrefs.reset();
        dl::SaveLib::KEY_VALUE_JSON.clear();
    }

    dl::DataPlayer& rec() { return *dl::DataPlayer::dataPlayer; }

    // Runs frames of exactly one physics step each.
    void Steps(int n) {
        const int target = counter->steps + n;
        while (counter->steps < target) world.Frame(static_cast<double>(world.time().fixedDeltaTime));
    }

    int CountNamed(const std::string& name) const {
        int n = 0;
        for (eng::Transform* t : container->children())
            if (t->gameObject()->name == name && !t->gameObject()->isPendingDestroy()) ++n;
        return n;
    }
};

} // namespace directortest
