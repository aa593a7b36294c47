/*
 * Exercises sliders, dropdowns, input fields and buttons inside lists, through both their own
 * setters and the events a player would cause. Direct pointer calls and taps by name act at once,
 * while input posted to the world is handled when the next frame runs. Listeners append to local
 * vectors, so the tests can check the number and order of notifications as well as the final
 * value.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using namespace eng;

TEST_F(UiFixture, SlidersClampRoundAndNotifyOnlyOnChange) {
    GameObject* go = CreateUIObject(world, "Music", root, {1000, 60});  // x 40..1040
    // The image gives touches something to hit; the slider object has no other graphic.
    go->AddComponent<Image>();
    GameObject* fill = CreateUIObject(world, "Fill", go);
    auto* slider = go->AddComponent<Slider>();
    slider->fillRect = RT(fill);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    struct Case { float set, expected; };
    // NaN comes last, when the slider is already at 0. It has to read 0 and adds no call, which is
    // why four sets give three reports.
    for (Case c : {Case{0.25f, 0.25f}, Case{2.0f, 1.0f}, Case{-3.0f, 0.0f}, Case{std::nanf(""), 0.0f}})
    {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f, 0.0f})) << "no call when the value stays";
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen.size(), 3u);
    // Setting without notifying still moves the fill at once, with no frame in between.
    EXPECT_EQ(RT(fill)->anchorMax.x, 0.5f);

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 11 is above the maximum and
    // gives 10.
    for (Case c : {Case{2.5f, 2.0f}, Case{3.5f, 4.0f}, Case{7.2f, 7.0f}, Case{11.0f, 10.0f}})
    {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
    }

    // A touch jumps to the touched point; a drag follows the pointer.
    slider->wholeNumbers = false;
    slider->maxValue = 1;
    events->PointerDown({290, 960});
    // The slider starts at x 40 and is 1000 wide, so (290 - 40) / 1000 = 0.25, and 790 gives 0.75.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
    events->PointerMove({790, 960});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5f) << "sliders follow at once, no drag threshold";
    // This is past the right end at 1040. The drag still belongs to the slider, and the value is
    // held at its maximum.
    events->PointerMove({2000, 960});
    EXPECT_EQ(slider->value(), 1.0f);
    events->PointerUp({2000, 960});
    EXPECT_NEAR(slider->normalizedValue(), 1.0f, 1e-6f);
}

TEST_F(UiFixture, DropdownOpensAListAndSelectsAnOption) {
    Image* holder = CreateImage(world, "Graphics", root, {400, 100});
    auto* dd = holder->gameObject()->AddComponent<Dropdown>();
    Text* caption = CreateText(world, "Label", holder->gameObject(), "");
    dd->captionText = caption;
    dd->AddOptions({"Medium", "High"});
    // Adding options fills the caption from option 0 without any selection or notification.
    EXPECT_EQ(caption->text, "Medium");
    std::vector<int> changes;
    dd->onValueChanged.AddListener([&](int v) { changes.push_back(v); });

    dd->SetValue(7);
    EXPECT_EQ(dd->value(), 1) << "clamped to the options";
    dd->SetValue(-2);
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));

    ASSERT_TRUE(events->TapByName("Graphics"));
    ASSERT_TRUE(dd->IsExpanded());
    // The list hangs under the canvas, not under the dropdown, so paths to its items begin with
    // the list's own name.
    EXPECT_EQ(EventSystem::PathOf(dd->listObject()), "Canvas/Dropdown List");
    GameObject* high = events->FindTappable("Dropdown List/Item 1: High");
    // Stops the test here if the item is missing, since the next line taps it.
    ASSERT_NE(high, nullptr);
    ASSERT_TRUE(events->Tap(high));
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(caption->text, "High");
    EXPECT_EQ(changes.back(), 1);
    EXPECT_EQ(events->FindTappable("Item 1: High"), nullptr) << "the list is gone at once";

    // A tap beside the open list closes it and changes nothing.
    int behind = 0;
    CountingButton("Behind", root, {100, 100}, behind);
    ASSERT_TRUE(events->TapByName("Graphics"));
    Tap({100, 100});
    EXPECT_FALSE(dd->IsExpanded());
    // The open list takes the tap that closes it, so the button under that point gets nothing.
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(dd->value(), 1);

    // Relabelled options show after a refresh.
    dd->options[1].text = "Высоко";
    dd->RefreshShownValue();
    EXPECT_EQ(caption->text, "Высоко");
    world.Frames(1);
}

TEST_F(UiFixture, InputFieldsTakeTypedTextWithinTheirLimit) {
    GameObject* go = CreateImage(world, "Name", root, {600, 100})->gameObject();
    auto* field = go->AddComponent<InputField>();
    Text* label = CreateText(world, "Text", go, "");
    field->textComponent = label;
    field->characterLimit = 5;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    // Not focused: typing goes nowhere.
    world.PostInput(InputEvent::Text("abc"));
    world.Frames(1);
    EXPECT_EQ(field->text(), "");

    ASSERT_TRUE(events->TapByName("Name"));
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(events->WantsTextInput());
    world.PostInput(InputEvent::Text("Дра"));
    world.PostInput(InputEvent::Text("<b>on"));
    world.Frames(1);
    // Three of the five places are taken, so only the first two characters of the second text fit.
    // In UTF-8 the three Cyrillic letters alone are six bytes, already over a limit counted in
    // bytes.
    EXPECT_EQ(field->text(), "Дра<b") << "the limit counts characters, not bytes";
    EXPECT_EQ(label->plainText(), "Дра<b") << "typed text is shown as typed";
    world.PostInput(InputEvent::KeyDown(Key::Backspace));
    world.PostInput(InputEvent::KeyDown(Key::Backspace));
    world.PostInput(InputEvent::KeyDown(Key::Backspace));
    world.Frames(1);
    EXPECT_EQ(field->text(), "Др");
    // One report comes for each input event, not for each character: two texts and three
    // backspaces give five. The last backspace removes a whole two-byte letter.
    EXPECT_EQ(changes, (std::vector<std::string>{"Дра", "Дра<b", "Дра<", "Дра", "Др"}));

    world.PostInput(InputEvent::KeyDown(Key::Enter));
    world.Frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Др"}));

    // A press elsewhere ends an edit too; SetText notifies and is limited.
    ASSERT_TRUE(events->Tap(go));
    Tap({50, 50});
    // The second end comes from the press alone, as (50, 50) is far outside the field. The first
    // came from Enter.
    EXPECT_EQ(ends.size(), 2u);
    field->SetText("1234567");
    EXPECT_EQ(field->text(), "12345");
    EXPECT_EQ(changes.back(), "12345");

    field->contentType = InputField::ContentType::IntegerNumber;
    field->SetText("");
    // The press elsewhere took the focus away, so the field is activated again before text is
    // handed to it.
    field->ActivateInputField();
    field->ProcessText("-4a2.");
    // The letter and the dot are dropped one by one; the rest of the text is kept.
    EXPECT_EQ(field->text(), "-42");
}

TEST_F(UiFixture, ADragTakenByAListCancelsTheButtonPress) {
    GameObject* view = CreateImage(world, "View", root, {400, 400})->gameObject();  // x 340..740, y 760..1160
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = CreateUIObject(world, "Content", view, {400, 1200});
    scroll->content = RT(content);
    scroll->horizontal = false;
    int clicks = 0;
    // The content is centred in the view and spans y 360 to 1560, so 600 above its bottom puts the
    // row's centre at canvas (540, 960), right under the press.
    CountingButton("Row", content, {200, 600}, clicks);

    events->PointerDown({540, 960});
    events->PointerMove({540, 900});
    events->PointerUp({540, 900});
    // The list carried the row down by 60, so the pointer is still over it at release. The click
    // is missing because the drag took over the press, not because the pointer slid off.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(RT(content)->anchoredPosition.y, -60.0f, 1e-3f) << "the list moved with the pointer";
    Tap({540, 900});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, HandlersMayDestroyWhatTheyTouch) {
    Button* b = CreateButton(world, "Once", root, {200, 100});
    // The handler destroys the button whose click is still being delivered, so the code that
    // called it must cope with its target being destroyed.
    b->onClick.AddListener([&] { world.Destroy(b->gameObject()); });
    EXPECT_TRUE(events->TapByName("Once"));
    world.Frames(1);
    EXPECT_EQ(world.Find("Once"), nullptr);
    // A press on a widget destroyed before the release is forgotten safely.
    Button* c = CreateButton(world, "Gone", root, {200, 100});
    events->PointerDown({540, 960});
    world.Destroy(c->gameObject());
    // The frames let the pending destruction finish, so the move and release below arrive when the
    // pressed object is really gone. They have no expectations: they only need to return normally.
    world.Frames(2);
    events->PointerMove({600, 960});
    events->PointerUp({600, 960});
}
