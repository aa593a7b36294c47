/*
 * Builds the settings window and turns its four callbacks into calls on the music controller, the
 * link table and the language manager. The targets are looked up when a callback fires, not when
 * it is wired, so the page can be built before the music controller is assigned.
 */
#include "game/scenes/SettingsPage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/WindowStack.h"
#include "game/audio/MusicController.h"
#include "game/director/GameMeneger.h"
#include "game/director/StudioLinks.h"
#include "game/localization/LangManager.h"
#include "game/screens/SettingsScreen.h"

namespace dl {

void BuildSettingsPage(eng::World& w, SceneParts& p) {
    GameMeneger& gm = *p.gm;
    // No canvas, no page: gm.settings and the language hook stay as they were. p.gm, read one line
    // earlier, must be set.
    if (!p.canvas) return;
    eng::GameObject* menu = gm.menuGroup ? gm.menuGroup->gameObject() : nullptr;
    SettingsScreen* s =
        SettingsScreen::Build(w, p.canvas, p.canvas, p.canvas->GetComponent<eng::WindowStack>(), menu);
    gm.settings = s;
    const eng::Ref<GameMeneger> g(&gm);
    s->onMusic = [g](float f) {
        if (MusicController* m = g ? g->musicController.get() : nullptr) m->VolumeMusic(f);
    };
    s->onSfx = [g](float f) {
        if (MusicController* m = g ? g->musicController.get() : nullptr) m->VolumeSFX(f);
    };
    s->onLink = [](const std::string& name) {
        const auto& links = StudioLinks();
        // A name that is not in the link table does nothing.
        if (auto it = links.find(name); it != links.end()) GameMeneger::OpenURL(it->second);
    };
    s->onLanguage = [](int l) {
        if (LangManager* lang = LangManager::langManager) lang->SwitchLanguage(l);
    };
    // After a switch: the texts the lobby builds itself (header, cards, eggs,
    // the missions page's rows) are drawn again in the new language.
    LangManager::afterLanguageSwitch = [g] {
        if (g) g->UPDTLANG();
    };
}

} // namespace dl
