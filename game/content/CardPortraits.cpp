#include "game/content/CardPortraits.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/services/Services.h"
#include "game/content/DragonModel.h"

namespace dl::content {

namespace {

// The light of the picture: a warm key from the upper left of the viewer,
// a bright ambient so the dark bodies read on a small card, no fog.
eng::RenderSettings PortraitLight() {
    eng::RenderSettings rs;
    rs.fog = false;
    rs.ambientLight = {0.62f, 0.6f, 0.68f, 1.0f};
    rs.sunDirection = eng::Normalized(eng::Vec3{0.45f, -0.7f, -0.55f});
    rs.sunColor = {1.0f, 0.95f, 0.86f, 1.0f};
    rs.sunIntensity = 1.15f;
    return rs;
}

} // namespace

eng::TexturePtr RenderPortrait(const std::string& name, const DragonLook& look, const eng::Color& tint) {
    // A world of its own, never the current one: the scene's objects,
    // routines and random sequence are not touched.
    eng::World stage(eng::WorldOptions{.makeCurrent = false});
    DragonParts d = BuildDragon(stage, nullptr, DragonMaterials::FromLook(look), "Portrait");
    // The wings raised in mid-beat, the head a little up: the model's rest
    // pose has them flat, which from the front is a thin line.
    if (d.rig) {
        if (eng::Transform* w = d.rig->rightWing) w->SetLocalRotation(eng::Euler(0.0f, 0.0f, 28.0f));
        if (eng::Transform* w = d.rig->leftWing) w->SetLocalRotation(eng::Euler(0.0f, 0.0f, -28.0f));
        if (eng::Transform* p = d.rig->pivot) p->SetLocalRotation(eng::Euler(-12.0f, 0.0f, 0.0f));
        for (eng::MeshRenderer* r : {d.rig->leftWingRenderer.get(), d.rig->rightWingRenderer.get(), d.rig->headRenderer.get()})
            if (r && d.body) r->material = d.body->material;
    }
    eng::GameObject* cam = stage.CreateObject("PortraitCamera");
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->fieldOfView = 27.0f;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 60.0f;
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = tint;
    cam->transform()->SetPosition({-6.5f, 4.0f, 10.0f});
    cam->transform()->LookAt(eng::Vec3{0.0f, 0.8f, 0.5f});

    eng::Graphics lighting;
    lighting.renderSettings = PortraitLight();
    auto tex = std::make_shared<eng::Texture>(name, kPortraitSize, kPortraitSize);
    eng::RenderList list;
    if (eng::BuildRenderList(stage, lighting, kPortraitSize, kPortraitSize, list))
        eng::Services::offscreen().Render(list, lighting.renderSettings, *tex);
    return tex;
}

int EnsureCardPortraits(const CardList& cards, const std::vector<DragonLook>& looks) {
    eng::TextureLibrary& lib = eng::Services::graphics().textures;
    int made = 0;
    for (std::size_t i = 0; i < cards.size() && i < looks.size(); ++i) {
        const CardData* card = cards[i].get();
        if (!card || card->DragonPrewie.empty() || lib.Find(card->DragonPrewie)) continue;
        lib.Set(RenderPortrait(card->DragonPrewie, looks[i], card->BakcroundColor));
        ++made;
    }
    return made;
}

} // namespace dl::content
