// The language manager and the three bindings on a headless world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Platform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/record/DataPlayer.h"
#include "engine/services/Services.h"
#include "game/localization/DropdownTranslate.h"
#include "game/localization/LangManager.h"
#include "game/localization/TextTranslate.h"
#include "game/localization/TextTranslateDynamic.h"

namespace dl {
namespace {

// Drives language switching from the device code down to the text on labels and dropdowns, in a
// world without a screen. A binding names a row of the UI table; the manager loads a language into
// the shared localizator and then walks its registered bindings to rewrite their text.
// UploadLangOfScripts loads the tables, LoadLang also redraws the bindings, ChangeLang stores the
// choice as well, and SwitchLanguage runs the afterLanguageSwitch hook too. The localizator, the
// player record, the hook and the manager pointer are static, so the fixture sets up and clears
// state around each test.
constexpr int kRussian = 0;
constexpr int kEnglish = 1;

// The device language, as the platform adapter would report it.
class FakeDevice final : public eng::PlatformServices {
public:
    std::string language = "en";
    std::string Language() override { return language; }
    std::string GetClipboardText() override { return {}; }
    void SetClipboardText(std::string_view) override {}
    bool OpenURL(std::string_view) override { return false; }
    std::string Version() override { return "0.0.0"; }
};

class LangManagerTest : public ::testing::Test {
protected:
    // The localizator is reset first so that a test starts from placeholder tables, not from the
    // language an earlier test left. The device and the player record are in place before the
    // manager component exists. The manager is created last and starts its one-second countdown
    // here, so the time a test advances counts from this point.
    void SetUp() override {
        Localizator::Current().Reset();
        installedDevice.emplace(eng::ServiceSlots{.platform = &device});
        DataPlayer::dataPlayer = std::make_unique<DataPlayer>();
        canvas = eng::CreateCanvas(world, "Canvas");
        manager = world.CreateObject("LangManager")->AddComponent<LangManager>();
    }
    // The hook has to be cleared because it is static and may hold references to a test's local
    // variables, which are gone by now. The world is still alive here; it is destroyed later,
    // together with the fixture's members.
    void TearDown() override {
        DataPlayer::dataPlayer.reset();
        installedDevice.reset();
        LangManager::afterLanguageSwitch = nullptr;
        Localizator::Current().Reset();
    }

    eng::Text* Label(const std::string& name, const std::string& text = "old") {
        return eng::CreateText(world, name, canvas, text);
    }
    // A label with a static binding registered with the manager.
    TextTranslate* Bound(eng::Text* label, int index, bool rich = false, int mode = 0, int number = 0) {
        auto* t = label->gameObject()->AddComponent<TextTranslate>();
        t->index = index;
        t->UseRichLabel = rich;
        t->CustomCustom = mode;
        t->HelpCustom = number;
        manager->textTranlater.emplace_back(t);
        return t;
    }
    // Option i takes its text from UI row startindex + i: a start of 88 with two options uses rows
    // 88 and 89. The caption starts empty and is a separate label, so a test can tell whether the
    // shown value is refreshed along with the options.
    eng::Dropdown* BoundDropdown(int startindex, const std::vector<std::string>& options) {
        eng::GameObject* o = eng::CreateUIObject(world, "Dropdown", canvas);
        auto* d = o->AddComponent<eng::Dropdown>();
        d->captionText = eng::CreateText(world, "Label", o, "");
        d->AddOptions(options);
        auto* b = o->AddComponent<DropdownTranslate>();
        b->startindex = startindex;
        manager->dropdownTransletes.emplace_back(b);
        return d;
    }

    FakeDevice device;
    // Holds a pointer to the device declared above it, so the device must outlive this scope.
    // Being optional lets SetUp install it and TearDown remove it at a chosen moment.
    std::optional<eng::ServiceScope> installedDevice;
    eng::World world;
    eng::GameObject* canvas = nullptr;
    // Owned by the world through its game object; this pointer dangles once a test destroys that
    // object.
    LangManager* manager = nullptr;
};

TEST_F(LangManagerTest, DefaultLanguageIsRussianForRussianUkrainianAndBelarusianDevices) {
    // The code before the first separator is compared as a whole and without regard to case:
    // "UK-ua" counts as "uk", but "rus" is not "ru". Belarusian is "be", so "by" falls to English,
    // as does an empty code.
    const std::vector<std::pair<const char*, int>> cases = {
        {"ru", kRussian}, {"uk", kRussian}, {"be", kRussian},   {"ru_RU.UTF-8", kRussian}, {"UK-ua", kRussian},
        {"en", kEnglish}, {"de", kEnglish}, {"by", kEnglish},   {"rus", kEnglish},         {"", kEnglish},
    };
    for (const auto& [code, language] : cases) {
        device.language = code;
        EXPECT_EQ(LangManager::DefualLanguage(), language) << '"' << code << '"';
    }
}

TEST_F(LangManagerTest, FreshInstallOnAUkrainianDeviceStartsInRussian) {
    device.language = "uk";
    // Starting from the opposite value shows that ChangeLang overwrites the stored choice.
    DataPlayer::dataPlayer->Language = kEnglish;
    manager->ChangeLang(LangManager::DefualLanguage());
    EXPECT_EQ(DataPlayer::dataPlayer->Language, kRussian);
    EXPECT_EQ(LangManager::localizator.UI[0], "Русский");
}

TEST_F(LangManagerTest, ChangeLangStoresTheChoiceAndAnyNonZeroLoadsEnglish) {
    for (int language : {1, 7, -3}) {
        // Going back to Russian first makes each pass a real switch; without it, the second and
        // third passes could succeed on the English tables left by the pass before.
        manager->ChangeLang(kRussian);
        manager->ChangeLang(language);
        EXPECT_EQ(DataPlayer::dataPlayer->Language, language);
        EXPECT_EQ(LangManager::localizator.UI[0], "English") << language;
        EXPECT_EQ(LangManager::localizator.SYSTEMS[0], "s ");
    }
    // With no record yet (early boot) the language still loads.
    DataPlayer::dataPlayer.reset();
    manager->ChangeLang(kRussian);
    EXPECT_EQ(LangManager::localizator.UI[0], "Русский");
}

TEST_F(LangManagerTest, StaticBindingModes) {
    struct Case {
        const char* what;
        bool rich;
        int mode;
        int index;
        int number;
        const char* shown;
    };
    // Mode 0 shows the row alone, so the 9 on the second case is ignored. Mode 1 on a rich label
    // appends the number: row 117 is "LEVEL ", which with 5 gives "LEVEL 5". Each label starts as
    // "old", so that text in the last column means the binding wrote nothing. Row 103 exists but
    // is empty, and is applied, unlike a row outside the table.
    const std::vector<Case> cases = {
        {"plain label shows the row", false, 0, 57, 0, "Lack Of Energy"},
        {"rich label shows the row", true, 0, 57, 9, "Lack Of Energy"},
        {"rich label, row then number", true, 1, 117, 5, "LEVEL 5"},
        {"rich label, negative number", true, 1, 113, -2, "DAY -2"},
        {"plain label ignores mode 1", false, 1, 117, 5, "old"},
        {"other modes leave it alone", true, 2, 57, 0, "old"},
        {"row past the table", false, 0, TextTables::Rows::UI, 0, "old"},
        {"mode 1 row past the table", true, 1, TextTables::Rows::UI + 100, 5, "old"},
        {"negative row", false, 0, -1, 0, "old"},
        {"empty row is applied", false, 0, 103, 0, ""},
    };
    std::vector<eng::Text*> labels;
    // Bindings are registered in case order and the label pointers are kept in the same order, so
    // one LoadLang covers the whole table and index i matches label to case.
    for (const auto& c : cases) Bound(labels.emplace_back(Label(c.what)), c.index, c.rich, c.mode, c.number);
    manager->LoadLang(kEnglish);
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(labels[i]->text, cases[i].shown) << cases[i].what;
}

TEST_F(LangManagerTest, BindingWithoutALabelDoesNothing) {
    auto* bare = world.CreateObject("NoLabel")->AddComponent<TextTranslate>();
    bare->index = 57;
    manager->textTranlater.emplace_back(bare);
    eng::Text* label = Label("After");
    // Registered after the bare binding on purpose: a walk that stopped at the first binding
    // without a label would leave this one as "old".
    Bound(label, 20);
    manager->LoadLang(kEnglish);
    EXPECT_EQ(label->text, "Play"); // the walk went on past the bare binding
}

TEST_F(LangManagerTest, LoadLangSwitchesEveryKindOfBindingAndSkipsDestroyedOnes) {
    eng::Text* title = Label("Title");
    Bound(title, 34);
    eng::Text* gone = Label("Gone");
    Bound(gone, 35);
    eng::Dropdown* graphics = BoundDropdown(88, {"a", "b"});
    // Destruction takes effect as the world advances, and the binding's entry stays on the
    // manager's list. LoadLang has to recognise the dead entry and pass over it. The 0.1 seconds
    // also stay well short of the manager's own fill at one second.
    world.Destroy(gone->gameObject());
    world.Advance(0.1);

    manager->LoadLang(kEnglish);
    EXPECT_EQ(title->text, "Settings");
    EXPECT_EQ(graphics->options[0].text, "Medium");
    EXPECT_EQ(graphics->options[1].text, "High");

    manager->LoadLang(kRussian);
    EXPECT_EQ(title->text, "Настройки");
    EXPECT_EQ(graphics->options[0].text, "Средняя");
    EXPECT_EQ(graphics->options[1].text, "Высокая");
    EXPECT_EQ(graphics->captionText->text, "Средняя"); // the shown value follows
}

TEST_F(LangManagerTest, DropdownOptionsPastTheTableKeepTheirText) {
    // The last two rows every language must write, then the table's last row and one past its end.
    eng::Dropdown* d = BoundDropdown(TextTables::Rows::UIRequired - 2, {"x", "y"});
    // Option 0 reads row UI - 1, which is inside the table though unwritten, so its "y" is
    // replaced. Option 1 would read row UI, which is outside, so "z" survives.
    eng::Dropdown* end = BoundDropdown(TextTables::Rows::UI - 1, {"y", "z"});
    manager->LoadLang(kEnglish);
    EXPECT_EQ(d->options[0].text, "Your save could not be read, and no copy of it was found. The damaged file was kept aside.");
    EXPECT_EQ(d->options[1].text, "Tap to skip");
    EXPECT_EQ(end->options[0].text, "") << "a row no feature has written reads empty";
    EXPECT_EQ(end->options[1].text, "z");
}

TEST_F(LangManagerTest, ManagerFillsTheSceneOneSecondAfterItIsCreated) {
    EXPECT_EQ(LangManager::langManager.get(), manager);
    // Loads the tables without going through the manager's bindings. The label can then stay "old"
    // until the countdown ends, and the fill at one second needs no further language call.
    LangManager::UploadLangOfScripts(kEnglish); // as the boot scene left it
    eng::Text* play = Label("Play");
    Bound(play, 20);
    eng::Dropdown* d = BoundDropdown(88, {"a", "b"});

    // The two steps bracket the deadline: 0.9 seconds is too early, and 0.9 + 0.2 = 1.1 is just
    // past it.
    world.Advance(0.9);
    EXPECT_EQ(play->text, "old");
    world.Advance(0.2);
    EXPECT_EQ(play->text, "Play");
    EXPECT_EQ(d->options[1].text, "High");

    // Only once: a later relabel is not undone.
    play->text = "changed";
    world.Advance(2.0);
    EXPECT_EQ(play->text, "changed");

    world.Destroy(manager->gameObject());
    world.Advance(0.1);
    EXPECT_EQ(LangManager::langManager.get(), nullptr);
}

// A row widget: a label and a dynamic binding, woken together.
eng::Template RowWidget(int index, int mode = 0) {
    // Index and mode are captured by value because the builder runs later, when this function's
    // parameters no longer exist. They are set inside the builder so that the binding already has
    // its row when Instantiate wakes the widget.
    return eng::Template([index, mode](eng::World& w) {
        eng::GameObject* o = w.CreateObject("Row");
        o->AddComponent<eng::Text>()->text = "old";
        auto* binding = o->AddComponent<TextTranslateDynamic>();
        binding->index = index;
        binding->CustomCustom = mode;
        return o;
    });
}

TEST_F(LangManagerTest, DynamicBindingsShowTheCurrentLanguageAndFollowSwitches) {
    manager->ChangeLang(kEnglish);
    eng::GameObject* before = world.Instantiate(RowWidget(37));
    EXPECT_EQ(before->GetComponent<eng::Text>()->text, "Pick up");

    manager->ChangeLang(kRussian);
    eng::GameObject* after = world.Instantiate(RowWidget(38));
    EXPECT_EQ(after->GetComponent<eng::Text>()->text, "Забрать x2");
    EXPECT_EQ(before->GetComponent<eng::Text>()->text, "Забрать");

    // Destroyed rows are dropped at the next registration.
    world.Destroy(before);
    world.Advance(0.1);
    world.Instantiate(RowWidget(20));
    // Three rows were instantiated, for indexes 37, 38 and 20. The first was destroyed, and
    // registering the third removed its entry, which leaves two.
    EXPECT_EQ(manager->dynamicsText.size(), 2u);
    manager->LoadLang(kEnglish); // and never touched
    EXPECT_EQ(after->GetComponent<eng::Text>()->text, "x2 Pick Up");
}

TEST_F(LangManagerTest, DynamicBindingModesAndRows) {
    manager->ChangeLang(kEnglish);
    // Each call builds a fresh widget whose label starts as "old", so one result cannot carry over
    // into the next.
    auto shown = [&](int index, int mode) {
        return world.Instantiate(RowWidget(index, mode))->GetComponent<eng::Text>()->text;
    };
    EXPECT_EQ(shown(40, 0), "Ready!");
    EXPECT_EQ(shown(40, 1), "old"); // every non-zero mode leaves the label alone
    EXPECT_EQ(shown(40, -1), "old");
    EXPECT_EQ(shown(TextTables::Rows::UI, 0), "old");
    EXPECT_EQ(shown(-1, 0), "old");
}

TEST_F(LangManagerTest, DynamicBindingWithoutAManagerAppliesItself) {
    LangManager::UploadLangOfScripts(kEnglish);
    // DestroyImmediate removes the manager at once, with no need to advance the world first. The
    // loaded tables belong to the shared localizator and outlive the manager, so the new binding
    // can still read row 35 by itself when it wakes.
    world.DestroyImmediate(manager->gameObject());
    eng::GameObject* row = world.Instantiate(RowWidget(35));
    EXPECT_EQ(row->GetComponent<eng::Text>()->text, "Empty");
}

TEST_F(LangManagerTest, FindAllObjectCollectsInactiveBindingsAndLogsTheCount) {
    eng::Text* shown = Label("Shown");
    shown->gameObject()->AddComponent<TextTranslate>()->index = 18;
    eng::Text* hidden = Label("Hidden");
    hidden->gameObject()->AddComponent<TextTranslate>()->index = 19;
    hidden->gameObject()->SetActive(false);
    eng::GameObject* o = eng::CreateUIObject(world, "Graphics", canvas);
    auto* d = o->AddComponent<eng::Dropdown>();
    d->AddOptions({"a", "b"});
    o->AddComponent<DropdownTranslate>()->startindex = 88;

    // The capture has to be open before the search for its log line to be caught. Nothing was
    // registered by hand here, so the list sizes come from the search alone, and the logged 2
    // counts the text bindings without the dropdown.
    eng::Log::CaptureScope log;
    manager->FindAllObject();
    EXPECT_EQ(manager->textTranlater.size(), 2u);
    EXPECT_EQ(manager->dropdownTransletes.size(), 1u);
    EXPECT_TRUE(log.Contains("Find 2"));

    manager->LoadLang(kEnglish);
    EXPECT_EQ(shown->text, "Shop");
    EXPECT_EQ(hidden->text, "Squad");
    EXPECT_EQ(d->options[0].text, "Medium");
}

TEST_F(LangManagerTest, SwitchLanguageRedrawsTheDirectorAfterTheTablesChange) {
    std::vector<std::string> seen;
    // Recording the table's first row at the moment of the call proves the order: a hook that ran
    // before the load would not see the Russian name. A single entry in the list also shows that
    // ChangeLang did not call it.
    LangManager::afterLanguageSwitch = [&] { seen.push_back(LangManager::localizator.UI[0]); };
    manager->SwitchLanguage(kRussian);
    manager->ChangeLang(kEnglish); // the boot path does not redraw
    EXPECT_EQ(seen, std::vector<std::string>{"Русский"});
}

} // namespace
} // namespace dl
