#pragma once
// DesktopReview — the review prompt of the desktop build (engine/services/Review.h):
// a small window over the game, "Enjoying dragonlanes?", with five stars to
// rate and a "later" button.
//
//   plat::DesktopReview review(world, {.failRequests = false});
//   eng::ServiceScope in({.review = &review});   // what the game's IEREVIEW finds
//
// A request succeeds (or fails, with failRequests) at the next frame. Launch
// draws the canvas "ReviewPrompt" (sorting order above the game's, below a
// house ad's) with the buttons "ReviewStar1" .. "ReviewStar5" and
// "ReviewLater"; a star answers with its count, "later", Escape or Close with
// 0, at the next frame. If the canvas is destroyed under it (a scene load),
// the flow ends with 0. Everything runs on the main thread in a frame hook.
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/services/Review.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace plat {

struct DesktopReviewSettings {
    bool failRequests = false;  // every request fails (the game's silent path)
};

class DesktopReview final : public eng::Review {
public:
    static constexpr int kSortingOrder = 900;

    DesktopReview(eng::World& world, DesktopReviewSettings settings);
    ~DesktopReview() override;
    DesktopReview(const DesktopReview&) = delete;
    DesktopReview& operator=(const DesktopReview&) = delete;

    void RequestReviewFlow(std::function<void(bool ok, eng::ReviewInfo info)> done) override;
    void LaunchReviewFlow(const eng::ReviewInfo& info, std::function<void(int stars)> done) override;
    void SetTexts(const eng::ReviewTexts& texts) override { texts_ = texts; }
    bool Showing() const override { return static_cast<bool>(launched_); }
    void Close() override { Answer(0); }

    void SetFailRequests(bool fail) { settings_.failRequests = fail; }

private:
    void OnFrame();
    void BuildView();
    void Answer(int stars);

    eng::World& world_;
    DesktopReviewSettings settings_;
    eng::ReviewTexts texts_;
    eng::FrameHookId hook_ = 0;
    std::uint64_t next_ = 0;
    std::function<void(bool, eng::ReviewInfo)> requested_;  // answered at the next frame
    std::function<void(int)> launched_;                     // the prompt shows
    int answer_ = -1;                                       // given, delivered at the next frame
    eng::Ref<eng::GameObject> view_;
};

}  // namespace plat
