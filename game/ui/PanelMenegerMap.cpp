// The location map page of the panel controller: its arrows and the
// background that blends towards the colour of the location shown.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ui/PanelMeneger.h"

namespace dl {

void PanelMeneger::WatchMap() {
    eng::PageView* pager = mapScroll.get();
    if (!pager) return;
    if (!watchingMap_) {
        watchingMap_ = true;
        pager->onPageChanged.AddListener([self = eng::Ref<PanelMeneger>(this)](int) {
            if (self) self->OnChange();
        });
    }
    OnChange();
}

void PanelMeneger::OnChange() {
    eng::PageView* pager = mapScroll.get();
    if (!pager) return;
    const int page = pager->currentPage();
    if (Prewios) Prewios->SetActive(page != 0);
    if (Next) Next->SetActive(page + 1 != pager->pageCount());
    hg = 0.0f;
}

void PanelMeneger::Update() {
    if (hg > 1.0f) return;
    // Real time: the map is a lobby page, and the blend runs the same under any time scale.
    hg += eng::Time::unscaledDeltaTime() * 0.125f;
    eng::Image* fon = Fon.get();
    eng::PageView* pager = mapScroll.get();
    if (!fon || !pager || Gradients.empty()) return;
    const int page = pager->currentPage();
    const eng::Color goal = Gradients[static_cast<std::size_t>(page) < Gradients.size() ? page : Gradients.size() - 1];
    const float t = hg < 1.0f ? hg : 1.0f;
    fon->color = fon->color + (goal - fon->color) * t;
}

} // namespace dl
