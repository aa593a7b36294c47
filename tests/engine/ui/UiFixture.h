/*
 * Gives UI tests a fresh world, canvas and event system for each test, with helpers that place
 * counting buttons and tap points. Tests send touches through the event system and read the
 * counters afterwards. At scale 1, canvas units and window pixels are the same size.
 */
#pragma once
// A world with one 1080 × 1920 canvas at scale 1 and an event system.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

struct UiFixture : ::testing::Test {
    eng::World world;
    eng::GameObject* root = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::EventSystem* events = nullptr;

    UiFixture() {
        root = eng::CreateCanvas(world, "Canvas");
        canvas = root->GetComponent<eng::Canvas>();
        canvas->SetScreenSize({1080.0f, 1920.0f});
        events = world.CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
    }

    // Gives null when the object's transform is not a RectTransform.
    static eng::RectTransform* RT(eng::GameObject* go) { return dynamic_cast<eng::RectTransform*>(go->transform()); }
    static eng::RectTransform* RT(eng::Component* c) { return RT(c->gameObject()); }

    // A button at a canvas position (its centre) that counts its clicks.
    eng::Button* CountingButton(const char* name, eng::GameObject* parent, eng::Vec2 center, int& clicks,
                                eng::Vec2 size = {200.0f, 100.0f}) {
        eng::Button* b = eng::CreateButton(world, name, parent, size);
        auto* rt = RT(b);
        // Both anchors sit at the parent's bottom-left corner, so the centre is measured from
        // there: it is a canvas position only when the parent is the canvas root.
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->anchoredPosition = center;
        // The counter is captured by reference and must outlive any click on the button.
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }

    void Tap(eng::Vec2 p) {
        events->PointerDown(p, 7);
        events->PointerUp(p, 7);
    }
};
