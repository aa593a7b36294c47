#pragma once
// Dropdown — one choice out of a list of options; a tap opens the list.
//
//   auto* d = obj->AddComponent<eng::Dropdown>();   // with an Image to be hit
//   d->captionText = label;                          // a Text showing the choice
//   d->AddOptions({"Medium", "High"});
//   d->onValueChanged.AddListener([](int i) { panel->GraphicsLevel(i); });
//   d->SetValue(1);                                  // notifies when it changes
//   d->options[0].text = "Средне"; d->RefreshShownValue();   // relabel
//
// Opening (a tap, or Show()) puts two objects on top of the root canvas: a
// full-screen transparent "Blocker" that closes the list when tapped, and
// "Dropdown List" with one button per option, named "Item <i>: <text>", each
// with a Text child "Item Label". Tapping an item selects it and closes the
// list. value is always within the options (0 with none).
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace eng {

class Text;
class GameObject;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string sprite;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    float itemHeight = 0.0f;  // 0: the dropdown's own height
    UIEvent<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return list_ != nullptr; }
    GameObject* listObject() const { return list_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(int v, bool notify);
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    int value_ = 0;
};

} // namespace eng
