/*
 * Collects full-screen passes from the active features and runs them event by event. CollectPasses
 * builds one list sorted by event, and ExecutePasses picks out of it the passes for the event it
 * is given. The list holds raw pointers, so whatever owns the passes must outlive it.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

namespace eng {

void RenderPipeline::AddFeature(std::shared_ptr<RenderFeature> feature) {
    if (!feature) return;
    // Create runs before the feature joins the list, so a feature whose Create throws is not
    // added.
    feature->Create();
    features_.push_back(std::move(feature));
}

void RenderPipeline::RemoveFeature(const RenderFeature* feature) {
    // Matches by address and erases each entry for that feature, even if it was added twice.
    std::erase_if(features_, [feature](const auto& f) { return f.get() == feature; });
}

std::vector<FullScreenPass*> RenderPipeline::CollectPasses(const CameraData& camera) const {
    PassQueue queue;
    // Copy: a feature's AddRenderPasses may add or remove features.
    std::vector<std::shared_ptr<RenderFeature>> features = features_;
    for (const auto& feature : features)
        if (feature->isActive) feature->AddRenderPasses(queue, camera);
    std::vector<FullScreenPass*> passes = queue.passes();
    std::stable_sort(passes.begin(), passes.end(), [](const FullScreenPass* a, const FullScreenPass* b) {
        return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
    });
    return passes;
}

void RenderPipeline::ExecutePasses(const std::vector<FullScreenPass*>& passes, RenderPassEvent event,
                                   PassContext& ctx) {
    for (FullScreenPass* pass : passes) {
        if (pass->renderPassEvent != event) continue;
        pass->OnCameraSetup(ctx.target);
        pass->Execute(ctx);
        pass->OnCameraCleanup();
    }
}

} // namespace eng
