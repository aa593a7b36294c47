#pragma once
// BottomMenu — the lobby's bottom bar: one button per page of the main
// pager, following it and driving it.
//
//   auto* bar = tabs->AddComponent<dl::BottomMenu>();
//   bar->snapScroll = pager;  bar->Buttons = {...};  bar->AnimatorButtons = {...};
//   bar->buttonGraph = {...};  bar->Norm = purple;  bar->Tap = orange;
//   bar->MinSize = 190;  bar->MaxSize = 290;  bar->speed = 900;
//   tab i's onClick: bar->ActiveButton(i + 1);     // ids count from 1
//
// ActiveButton(id) sends the pager to page id − 1 and makes that button
// current: its animator's "Active" is true (false on the others), its image
// is coloured Tap (the others Norm), and its width grows towards MaxSize
// while the others shrink towards MinSize, `speed` pixels a second, on real
// time. Every page change of the pager (a swipe, a button, the director)
// comes back as OnChange, so the current page and button always go
// together. A layout group on the bar's object places the buttons at their
// widths.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

namespace dl {

class BottomMenu : public eng::Component {
public:
    static constexpr int kActive = eng::Animator::StringToHash("Active");

    std::vector<eng::Ref<eng::Button>> Buttons;
    std::vector<eng::Ref<eng::Animator>> AnimatorButtons;
    std::vector<eng::Ref<eng::Image>> buttonGraph;
    eng::Color Norm = eng::Color::white, Tap = eng::Color::white;
    float MinSize = 100.0f, MaxSize = 150.0f;
    float speed = 1.0f;
    float offsetWidth = 1.0f;
    eng::Ref<eng::PageView> snapScroll;

    int ButtonActive = 0;
    bool Resize = false, resizeMain = false, resiseOther = false;

    void ActiveButton(int id);
    void OnChange();

    void Start() override;
    void Update() override;

private:
    bool subscribed_ = false;
};

// Poses a bar button from its animator's "Active": the label a little
// larger and lifted while its page shows.
class BottomTabLook : public eng::Component {
public:
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Text> label;
    float baseFontSize = 0.0f;  // 0: the label's size when first seen
    void Update() override;

private:
    float lift_ = 0.0f;
};

} // namespace dl
