/*
 * Builds the boot scene's object tree in code and hands its handles to StartScript, which then
 * runs the boot. BuildBootScene creates StartScript first, because the panel builders write their
 * handles into it and wire their buttons to its methods. Panels are built hidden, and nothing here
 * shows them again. Creation order on the canvas is also stacking order: panels, black overlay,
 * intro, skip button, splash. Collecting the translated texts comes last, since it finds only what
 * already exists.
 */
#include "game/scenes/BootScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/director/LoadingLine.h"
#include "game/localization/LangManager.h"
#include "game/localization/TextTranslate.h"
#include "game/scenes/StartScript.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/UiKit.h"

#include <cmath>

namespace dl {
namespace {

using namespace dl::ui;
using eng::Color;

// UI text rows of the boot.
enum : int { kNext = 1, kWelcome = 2, kAgreement = 3, kPrivacy = 4, kTerms = 5, kMakeName = 6, kClickToEnter = 9, kSupport = 48,
             kBlocked = 91, kCopyId = 92, kBlockedWhy = 94, kNewUpdate = 95, kPleaseUpdate = 96, kUpdate = 97,
             kLoading = 125, kSkip = 129 };

const Color kSky{0.16f, 0.11f, 0.3f, 1};
const Color kSand{0.86f, 0.6f, 0.3f, 1};
const Color kSandDark{0.7f, 0.42f, 0.22f, 1};
const Color kDragon{0.2f, 0.65f, 0.45f, 1};

// The title sequence: the dragon crosses the sky over the dunes, its wings
// beating, while the dunes drift by. Runs on real time.
class IntroSequence : public eng::Component {
public:
    eng::Ref<eng::RectTransform> dragon;
    eng::Ref<eng::RectTransform> wingUp;
    eng::Ref<eng::RectTransform> wingDown;
    std::vector<eng::Ref<eng::RectTransform>> dunes;
    // Seconds of real time added up by Update. Positions and wing poses are computed from this
    // total, not from the previous frame, so a long frame causes a jump but no lasting drift.
    float t = 0.0f;

    void Update() override {
        t += eng::Time::unscaledDeltaTime();
        if (dragon) {
            // Runs from -700 to 700 at 420 units a second, so one crossing takes about 3.3 seconds
            // before x drops back to -700. At t = 1 the dragon is at -280.
            const float x = -700.0f + std::fmod(t * 420.0f, 1400.0f);
            dragon->anchoredPosition = {x, 120.0f + 40.0f * std::sin(t * 2.0f)};
        }
        // The wings swap every 0.2 seconds. Using one flag and its negation for the two pictures
        // keeps exactly one pose switched on.
        const bool up = std::fmod(t, 0.4f) < 0.2f;
        if (wingUp) wingUp->gameObject()->SetActive(up);
        if (wingDown) wingDown->gameObject()->SetActive(!up);
        for (std::size_t i = 0; i < dunes.size(); ++i) {
            if (!dunes[i]) continue;
            // The index in dunes sets the speed: row 0 drifts at 60 units a second, row 1 at 110
            // and row 2 at 160. BuildIntro must therefore push the far row first.
            const float speed = 60.0f + 50.0f * static_cast<float>(i);
            eng::Vec2 p = dunes[i]->anchoredPosition;
            // Only x is replaced, so the height given by BuildIntro stays. The wrap length of 400
            // is the spacing of the dunes within a row, and the two numbers belong together.
            p.x = -std::fmod(t * speed, 400.0f);
            dunes[i]->anchoredPosition = p;
        }
    }
};

eng::RectTransform* RectOf(eng::GameObject* o) { return o->GetComponent<eng::RectTransform>(); }

// Returns the hidden intro object and hands its sequence back through seq. The component is added
// before the scenery because the loop and the dragon below store their handles in it.
eng::GameObject* BuildIntro(eng::World& w, eng::GameObject* canvas, IntroSequence*& seq) {
    eng::GameObject* intro = Fill(w, "Intro", canvas, kSky);
    seq = intro->AddComponent<IntroSequence>();
    // Three rows of dunes, the far ones darker and slower.
    const Color duneColors[3] = {kSandDark, {0.78f, 0.5f, 0.26f, 1}, kSand};
    // The rows sit at heights 260, 170 and 80. The nearer ones are made later and so lie over the
    // farther ones.
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* row = Panel(w, "Dunes" + std::to_string(i), intro, {0, 0}, {1, 0},
                                     {0, 260.0f - 90.0f * static_cast<float>(i)}, {800, 260}, Color::clear);
        // Six dunes, 460 wide and 400 apart, so neighbours overlap by 60. Their heights alternate
        // between 180 and 210.
        for (int k = 0; k < 6; ++k) {
            eng::Image* d = Picture(w, "Dune", row, {0, 0.5f}, {static_cast<float>(k) * 400.0f, 0},
                                    {460, 180.0f + 30.0f * static_cast<float>(k % 2)}, duneColors[i]);
            (void)d;
        }
        seq->dunes.push_back(RectOf(row));
    }
    Fill(w, "Ground", Panel(w, "GroundPanel", intro, {0, 0}, {1, 0}, {0, 40}, {0, 80}), kSand);
    // The dragon: body, head, tail and two wing poses.
    eng::GameObject* dragon = Panel(w, "IntroDragon", intro, {0.5f, 0.55f}, {0.5f, 0.55f}, {0, 0}, {300, 160});
    Picture(w, "Body", dragon, {0.5f, 0.5f}, {0, 0}, {170, 60}, kDragon);
    Picture(w, "Head", dragon, {0.5f, 0.5f}, {110, 18}, {70, 46}, kDragon);
    Picture(w, "Eye", dragon, {0.5f, 0.5f}, {124, 26}, {12, 12}, kGold);
    Picture(w, "Tail", dragon, {0.5f, 0.5f}, {-120, -8}, {90, 20}, kDragon);
    // Both wing poses are made and stay children of the dragon, so moving the dragon's rectangle
    // carries them along while Update picks the one to show.
    eng::Image* up = Picture(w, "WingUp", dragon, {0.5f, 0.5f}, {-10, 60}, {110, 70}, {0.15f, 0.5f, 0.36f, 1});
    eng::Image* down = Picture(w, "WingDown", dragon, {0.5f, 0.5f}, {-10, -55}, {110, 60}, {0.15f, 0.5f, 0.36f, 1});
    seq->dragon = RectOf(dragon);
    seq->wingUp = RectOf(up->gameObject());
    seq->wingDown = RectOf(down->gameObject());
    eng::Text* title = Label(w, "IntroTitle", intro, "DRAGON LANES", {0.5f, 0.78f}, {0, 0}, {1000, 200}, 100, kGold);
    title->bold = true;
    intro->SetActive(false);
    return intro;
}

// Builds the hidden welcome panel and stores the name field, the error label and the Next button
// in boot. Fixed captions are created empty and get their words through Bind from a row number, so
// that they can follow the language.
eng::GameObject* BuildWelcome(eng::World& w, eng::GameObject* canvas, StartScript* boot) {
    eng::GameObject* eula = Panel(w, "EULA", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 1200}, kPanelColor);
    Bind(Label(w, "WelcomeTitle", eula, "", {0.5f, 1}, {0, -90}, {880, 110}, 64, kGold), kWelcome);
    Bind(Label(w, "Agreement", eula, "", {0.5f, 1}, {0, -290}, {840, 220}, 40), kAgreement);
    // The button and field callbacks are kept by the widgets and run much later, so they hold a
    // Ref and test it before each call instead of using the raw pointer.
    eng::Ref<StartScript> self(boot);
    // OpenUrl is given a short name, not an address. The addresses come in with the scene's
    // options, which BuildBootScene copies into boot->links.
    eng::Button* privacy = Btn(w, "PrivacyPolicy", eula, "", {0.26f, 1}, {0, -490}, {420, 120}, kAccentDark,
                               [self] { if (self) self->OpenUrl("privacy"); });
    Bind(LabelOf(privacy), kPrivacy);
    LabelOf(privacy)->fontSize = 30;
    eng::Button* terms = Btn(w, "TermsOfUse", eula, "", {0.74f, 1}, {0, -490}, {420, 120}, kAccentDark,
                             [self] { if (self) self->OpenUrl("terms"); });
    Bind(LabelOf(terms), kTerms);
    LabelOf(terms)->fontSize = 30;
    Bind(Label(w, "MakeName", eula, "", {0.5f, 0.5f}, {0, -20}, {860, 90}, 52), kMakeName);

    eng::GameObject* field = Panel(w, "NameField", eula, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}, {760, 120},
                                   {0.95f, 0.93f, 0.9f, 1});
    field->AddComponent<eng::Image>()->color = {0.95f, 0.93f, 0.9f, 1};
    eng::Text* typed = Label(w, "NameText", field, "", {0.5f, 0.5f}, {0, 0}, {720, 110}, 56, Color::black);
    typed->wrap = false;
    // "Click to enter", greyed, while the field is empty.
    eng::Text* hint = Label(w, "NamePlaceholder", field, "", {0.5f, 0.5f}, {0, 0}, {720, 110}, 44,
                            {0.36f, 0.34f, 0.42f, 1});
    Bind(hint, kClickToEnter);
    auto* input = field->AddComponent<eng::InputField>();
    // The input field draws nothing of its own here: it is told which label shows the typed text
    // and which one is the placeholder. Both labels must exist before this point.
    input->textComponent = typed;
    input->placeholder = hint;
    input->characterLimit = 24;
    // Each change of the text goes to NameCheck, while the name is handed in only by EndEnterName
    // on the Next button.
    input->onValueChanged.AddListener([self](const std::string& s) { if (self) self->NameCheck(s); });
    boot->nameField = input;

    eng::Text* error = Label(w, "NameError", eula, "", {0.5f, 0.5f}, {0, -250}, {860, 80}, 44, {1, 0.45f, 0.4f, 1});
    // Left unbound, because the message is not one fixed table row; StartScript writes to it
    // through this handle.
    boot->errorTx = error;
    eng::Button* next = Btn(w, "Next", eula, "", {0.5f, 0}, {0, 150}, {520, 160}, kAccent,
                            [self] { if (self) self->EndEnterName(); });
    Bind(LabelOf(next), kNext);
    // Hidden from the start, so a new player cannot go on before StartScript shows the button
    // through boot->Next.
    next->gameObject()->SetActive(false);
    boot->Next = next->gameObject();
    eula->SetActive(false);
    return eula;
}

eng::GameObject* BuildBans(eng::World& w, eng::GameObject* canvas, StartScript* boot) {
    eng::GameObject* bans = Panel(w, "Bans", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 1100}, kPanelColor);
    Bind(Label(w, "BansTitle", bans, "", {0.5f, 1}, {0, -110}, {860, 130}, 72, {1, 0.45f, 0.4f, 1}), kBlocked);
    Bind(Label(w, "BansText", bans, "", {0.5f, 1}, {0, -380}, {840, 380}, 40), kBlockedWhy);
    // The account line has no table row and stays empty until StartScript fills it. The captions
    // around it are bound as usual.
    boot->idText = Label(w, "IdText", bans, "", {0.5f, 0.5f}, {0, -60}, {880, 90}, 36, kGold);
    eng::Ref<StartScript> self(boot);
    eng::Button* copy = Btn(w, "CopyId", bans, "", {0.5f, 0}, {0, 330}, {520, 130}, kAccent,
                            [self] { if (self) self->CopyId(); });
    Bind(LabelOf(copy), kCopyId);
    eng::Button* support = Btn(w, "Support", bans, "", {0.5f, 0}, {0, 160}, {520, 130}, kAccentDark,
                               [self] { if (self) self->OpenUrl("support"); });
    Bind(LabelOf(support), kSupport);
    bans->SetActive(false);
    return bans;
}

// The panel's only button opens the store link. There is no button to close it, so a player cannot
// dismiss it from here.
eng::GameObject* BuildUpdate(eng::World& w, eng::GameObject* canvas, StartScript* boot) {
    eng::GameObject* panel = Panel(w, "UpdatePanel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 800},
                                   kPanelColor);
    Bind(Label(w, "UpdateTitle", panel, "", {0.5f, 1}, {0, -110}, {860, 130}, 64, kGold), kNewUpdate);
    Bind(Label(w, "UpdateText", panel, "", {0.5f, 0.5f}, {0, 40}, {840, 240}, 44), kPleaseUpdate);
    eng::Ref<StartScript> self(boot);
    eng::Button* update = Btn(w, "UpdateButton", panel, "", {0.5f, 0}, {0, 150}, {520, 150}, kAccent,
                              [self] { if (self) self->OpenUrl("store"); });
    Bind(LabelOf(update), kUpdate);
    panel->SetActive(false);
    return panel;
}

// Returns nothing, unlike the other panel builders, because StartScript needs two handles: the
// group to show or hide, and the LoadingLine to drive the progress.
void BuildLoading(eng::World& w, eng::GameObject* canvas, StartScript* boot) {
    eng::GameObject* group = Panel(w, "Loading", canvas, {0.5f, 0}, {0.5f, 0}, {0, 260}, {900, 220});
    Bind(Label(w, "LoadingText", group, "", {0.5f, 1}, {0, -40}, {860, 80}, 48), kLoading);
    eng::GameObject* bar = Panel(w, "LoadingLine", group, {0.5f, 0}, {0.5f, 0}, {0, 60}, {860, 60},
                                 {0.1f, 0.08f, 0.16f, 1});
    bar->AddComponent<eng::Image>()->color = {0.1f, 0.08f, 0.16f, 1};
    // Anchored to all four edges of the bar with no offsets, so it starts out as large as the bar
    // itself.
    eng::GameObject* fill = Panel(w, "Fill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fillImage = fill->AddComponent<eng::Image>();
    fillImage->color = kAccent;
    eng::Text* percent = Label(w, "LoadingPercent", bar, "0%", {0.5f, 0.5f}, {0, 0}, {300, 60}, 40);
    auto* line = bar->AddComponent<LoadingLine>();
    line->Fill = fillImage;
    // The reference rectangle is the bar, not the canvas, so the line measures against the 860
    // units it has to fill.
    line->canvasReference = RectOf(bar);
    line->textProgress = percent;
    line->StartValue = 0.0f;
    boot->loadingMenu = line;
    boot->loadingGroup = group;
    group->SetActive(false);
}

} // namespace

void BuildBootScene(eng::World& w, const BootSceneOptions& options) {
    w.CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
    auto* lang = w.CreateObject("LangManager")->AddComponent<LangManager>();
    eng::GameObject* canvas = eng::CreateCanvas(w, "Canvas");
    Fill(w, "BootBackground", canvas, kSky);
    Picture(w, "BootDunes", Panel(w, "BootGround", canvas, {0, 0}, {1, 0}, {0, 150}, {0, 300}), {0.5f, 0.5f},
            {0, 0}, {1080, 300}, kSandDark);
    Label(w, "BootTitle", canvas, "DRAGON LANES", {0.5f, 0.88f}, {0, 0}, {1000, 160}, 100, kGold)->bold = true;

    eng::GameObject* host = w.CreateObject("StartScript");
    auto* boot = host->AddComponent<StartScript>();
    // The options are copied into StartScript while the scene is being built, so changing the
    // caller's options afterwards has no effect on this boot.
    boot->appVersion = options.appVersion;
    boot->UseCloud_Authtenfication = options.useCloud;
    boot->freshLanguage = options.freshLanguage;
    boot->DurationIntro = options.introSeconds;
    boot->links = options.links;
    boot->autoName = options.autoName;

    // The three panels and the loading group are made before the black overlay and therefore lie
    // beneath it.
    boot->EULA = BuildWelcome(w, canvas, boot);
    boot->Bans = BuildBans(w, canvas, boot);
    boot->UpdatePanel = BuildUpdate(w, canvas, boot);
    BuildLoading(w, canvas, boot);
    eng::Text* notice = Label(w, "BootNotice", canvas, "", {0.5f, 0.74f}, {0, 0}, {960, 200}, 42, {1, 0.8f, 0.6f, 1});
    notice->gameObject()->SetActive(false);
    boot->noticeText = notice;

    // The black overlay fades out after the intro; the intro and its skip
    // button lie over it.
    eng::GameObject* black = Fill(w, "StartBlackImg", canvas, Color::black);
    auto* blackImage = black->AddComponent<eng::Image>();
    blackImage->color = Color::black;
    boot->StartBlackImg = blackImage;
    IntroSequence* seq = nullptr;
    boot->intro = BuildIntro(w, canvas, seq);
    eng::Ref<StartScript> self(boot);
    // A clear button of 1080 by 1920, so a tap anywhere on the intro skips it, not just one on the
    // caption.
    eng::Button* skip = Btn(w, "StartBlackBt", canvas, "", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, Color::clear,
                            [self] { if (self) self->Skip(); });
    if (eng::Text* t = LabelOf(skip)) {
        // A caption on a plate at the bottom, readable over the sand.
        t->fontSize = 40;
        t->color = Color::white;
        // With the label stretched over the button, 1080 - 680 by 1920 - 1820 leaves 400 by 100,
        // and 860 below the middle is 100 above the bottom edge. That is exactly the plate made
        // next, so change both together.
        RectOf(t->gameObject())->anchoredPosition = {0, -860};
        RectOf(t->gameObject())->sizeDelta = {-680, -1820};
        eng::GameObject* plate = Panel(w, "SkipPlate", skip->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 100},
                                       kPanelColor);
        // The plate is decoration; without this it could take the taps meant for the button under
        // it.
        plate->GetComponent<eng::Image>()->raycastTarget = false;
        // The caption was made together with the button, before the plate, so the plate has to
        // move to the front of the child list to be drawn behind it.
        plate->transform()->SetSiblingIndex(0);
        Bind(t, kSkip);
    }
    skip->gameObject()->SetActive(false);
    boot->StartBlackBt = skip;

    // Over everything until the boot shows a panel of its own.
    SplashScreen* splash = SplashScreen::Build(w, canvas, canvas);
    // Set after the builders because it copies the handles they filled in. The notice label is not
    // in the list, so showing a notice alone does not end the splash.
    splash->until = {boot->intro, boot->EULA, boot->loadingGroup, boot->Bans, boot->UpdatePanel};

    // The argument true includes inactive objects. Without it the texts of the hidden panels would
    // be missed and would not follow a change of language.
    for (TextTranslate* t : canvas->GetComponentsInChildren<TextTranslate>(true)) lang->textTranlater.push_back(t);
}

void RegisterBootScene(eng::SceneManager& scenes, const BootSceneOptions& options, int index) {
    // The options are captured by value, because the builder runs when the scene is loaded, by
    // which time the caller's object, often a temporary, may be gone.
    scenes.Register(index, "Boot", [options](eng::World& w) { BuildBootScene(w, options); });
}

} // namespace dl
