// GameStart: the start-up steps of the game scene, in order, and the
// opening sequence that runs over its first second.
#include "game/director/GameStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/services/Services.h"
#include "game/audio/MusicController.h"
#include "game/combat/CameraController.h"
#include "game/combat/PlayerController.h"
#include "game/environment/TimeCycle.h"
#include "game/record/DataPlayer.h"
#include "game/record/DataPlayerTime.h"
#include "game/director/FPS.h"
#include "game/director/GameMeneger.h"
#include "game/screens/HeaderScreen.h"
#include "game/screens/SettingsScreen.h"
#include "game/localization/LangManager.h"
#include "game/missions/MissonManager.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"

namespace dl {

namespace {

void Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void ShowAt(const std::vector<eng::Ref<eng::GameObject>>& list, std::size_t i, bool on) {
    if (i < list.size()) Show(list[i], on);
}

} // namespace

// ---- the record against the templates -------------------------------------------------------

void GameStart::CompleteCards(DataPlayer& rec, const CardList& templates) {
    if (rec.cards.empty()) {
        rec.cards = DataPlayer::FromCardMassive(templates);
        return;
    }
    if (rec.cards.size() != templates.size()) {
        // A record from a build with another template count: the saved cards
        // keep their fixed fields and stats but start again at count and
        // level 0 (written back into the saved card too); places past the
        // saved ones take the templates; saved cards beyond the templates go.
        CardList migrated;
        migrated.reserve(templates.size());
        for (std::size_t i = 0; i < templates.size(); ++i) {
            if (i < rec.cards.size()) {
                rec.cards[i].count = 0;
                rec.cards[i].Level = 0;
                migrated.push_back(DataPlayer::FromStruct(rec.cards[i]));
            } else {
                migrated.push_back(templates[i]);
            }
        }
        rec.cards = DataPlayer::FromCardMassive(migrated);
    }
}

void GameStart::CompleteEggs(DataPlayer& rec) {
    // The incubator has three seats; a shorter list (missing, or cut short by
    // a damaged record) is filled up with empty seats so that every seat the
    // screens address exists. Longer lists are left alone: nothing is lost.
    while (rec.EggsSiting.size() < static_cast<std::size_t>(kSeats)) rec.EggsSiting.push_back(DataPlayer::Egg{});
    // A missing egg list is an empty one already (DataPlayer.h).
}

// ---- start-up -------------------------------------------------------------------------

void GameStart::Awake() { RunStartUp(); }

void GameStart::Start() { RunStartUp(); }

void GameStart::RunStartUp() {
    GameMeneger* g = gm.get();
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (ran_ || !g || !rec) return;
    ran_ = true;
    InventoryCrad* inventory = g->inventoryCrad.get();
    EggInventory* eggs = g->eggInventory.get();

    // 1. The template lists.
    if (inventory) InventoryCrad::cardsDragonsUNIVERSALPREFAB = inventory->cardsDragons;
    if (eggs) EggInventory::EggsStructPrefab = eggs->EgsssPrefab;
    // 2.-5.
    g->scoreMultiple = 1.0f;
    g->floatPowerUp = std::vector<float>(10, 0.0f);
    GameMeneger::ParentObjects = g->ParentObjectsReference;
    GameMeneger::gm = g;
    g->f3ee = 1000.0f;
    g->hashT = eng::Animator::StringToHash("T");
    // 6.
    eng::Services::graphics().quality.targetFrameRate = kTargetFrameRate;
    // 7.
    StartCoroutine(IESTART_GAME_AFTER_0_SCENE());
    // 8.
    if (TimeCycle* cycle = g->timeCycle.get()) {
        cycle->StopTime = true;
        cycle->TimeSet(kStartTimeOfDay);
    }
    // 9.
    if (PlayerController* pc = g->playerController.get()) {
        dragonstart = pc->transform()->position();
        dragonstartQ = pc->transform()->rotation();
    }
    if (eng::Transform* back = g->MovingBack.get()) moveStart = back->position();
    if (CameraController* cam = g->virtualCamera.get()) startoffsrt = cam->FollowOffset;

    // 10.-12. Cards and eggs.
    const CardList templates = inventory ? inventory->cardsDragons : InventoryCrad::cardsDragonsUNIVERSALPREFAB;
    const bool hadCards = !rec->cards.empty();
    CompleteCards(*rec, templates);
    if (hadCards && inventory) inventory->cardsDragons = DataPlayer::FromStructMassive(rec->cards);
    CompleteEggs(*rec);
    if (!rec->FirstStudy && !templates.empty() && !rec->cards.empty())
        rec->cards[static_cast<std::size_t>(DataPlayer::FindCard(*templates[0]))].count = 1;

    // 13.-15.
    rec->lastSession = FormatSessionTime(LocalNow());
    g->SecondDragon = rec->SecondDragon;
    g->ThirdDragon = rec->ThirdDragon;
    if (LangManager* lang = LangManager::langManager.get()) lang->ChangeLang(rec->Language);
    else LangManager::UploadLangOfScripts(rec->Language);

    // 16.-18.
    if (inventory) inventory->UpdateCards(DataPlayer::FromStructMassive(rec->cards));
    if (eggs) eggs->UpdateCards(rec->eggs);
    if (rec->FirstStudy) g->GiveXp(0);
    g->UpdateGUI();

    // 19. Settings. A first-time player hears everything at full volume, and
    // the record keeps it; the graphics level is the frame-rate test's.
    MusicController* music = g->musicController.get();
    if (rec->FirstStudy) {
        if (music) {
            music->VolumeMusic(rec->MusicF);
            music->VolumeSFX(rec->SFXF);
        }
        GraphicsLevel(rec->GraphicsLevel);
    } else {
        rec->MusicF = 1.0f;
        rec->SFXF = 1.0f;
        if (music) {
            music->VolumeMusic(1.0f);
            music->VolumeSFX(1.0f);
        }
    }

    if (SettingsScreen* settings = g->settings.get()) settings->UpdateSett();

    // 20.-22.
    g->StartCoroutine(g->UpdateReapeat(1.0f));
    if (music) music->RandomMainTheme();
    if (MissonManager* missions = MissonManager::GetMissonManager) missions->UpdateMisson();
    g->UpdateGUI();
    g->MissonLobbySelect(0);
    g->DayRewardUpdate();
}

void GameStart::GraphicsLevel(int level) {
    if (DataPlayer* rec = DataPlayer::dataPlayer.get()) rec->GraphicsLevel = level;
    SettingsScreen::ApplyGraphicsLevel(level);
}

// ---- the opening sequence ---------------------------------------------------------------------

eng::Routine GameStart::IESTART_GAME_AFTER_0_SCENE() {
    co_await eng::WaitForSecondsRealtime(0.2);
    GameMeneger* g = gm.get();
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!g || !rec) co_return;

    // 2. The lobby's middle page, and the current location.
    if (g->sp) g->sp->JumpToPage(kMenuStartPage);
    co_await g->IELOADLOCATION_ALLOCATE(rec->locaction);

    // 3.
    if (!rec->FirstStudy) co_await IEFPSSETTING();
    co_await eng::WaitForSecondsRealtime(0.5);

    // 4.
    if (menuBackground) menuBackground->raycastTarget = false;
    Show(g->StudyObject, false);
    if (mapScroll) mapScroll->JumpToPage(rec->locaction);
    Show(g->LoactionPan, false);

    // 5.
    if (!rec->FirstStudy) GuidedRunSetup();

    // 6. The cover fades out, one step per frame, in about half a second;
    // the lobby answers as soon as it shows.
    if (g->StartGameGroup) g->StartGameGroup->blocksRaycasts = false;
    for (float i = 1.0f; i > 0.0f; i -= 2.0f * eng::Time::unscaledDeltaTime()) {
        if (g->StartGameGroup) g->StartGameGroup->alpha = i;
        co_await eng::NextFrame();
    }
    if (g->StartGameGroup) {
        g->StartGameGroup->alpha = 0.0f;
        // The faded cover no longer swallows the lobby's touches.
        g->StartGameGroup->blocksRaycasts = false;
    }
    opened = true;
}

void GameStart::GuidedRunSetup() {
    GameMeneger* g = gm.get();
    if (g->header) Show(g->header->recordt, false);
    for (std::size_t i = 1; i <= 4; ++i) ShowAt(g->OffWhenDie, i, false);
    if (g->menuGroup) {
        g->menuGroup->alpha = 0.0f;
        g->menuGroup->blocksRaycasts = false;
    }
    Show(g->StudyObject, true);
    g->spawnObject_STUDY = true;
    g->spawnEnemy_STUDY = true;
    g->spawnPowerUp_STUDY = true;
    for (std::size_t i = 0; i <= 3; ++i) ShowAt(g->startrocks, i, true);
}

eng::Routine GameStart::IEFPSSETTING() {
    FPS* meter = fps_.get();
    if (meter) meter->HideText = true;
    GraphicsLevel(1);
    if (meter) meter->enabled = true;
    co_await eng::WaitForSecondsRealtime(1.0);
    meter = fps_.get();
    if (!meter) co_return;
    meter->enabled = false;
    if (meter->fps_ < kMinFrameRateForHigh) GraphicsLevel(0);
}

} // namespace dl
