#pragma once
// Review — the platform's in-app review prompt.
//
//   eng::Review& review = eng::Services::review();      // never null
//   review.RequestReviewFlow([](bool ok, eng::ReviewInfo info) { ... });   // later, main thread
//   review.LaunchReviewFlow(info, [](int stars) { ... });                 // when the prompt ends
//
// A flow is requested first and, when that succeeded, launched with the
// information it returned. Both answers come on the main thread, never from
// inside the call. `stars` is the rating the player gave, 1 to 5, or 0 when
// the platform doesn't say or the player put it off ("later"). A phone's own
// prompt decides by itself whether to show at all; a prompt the app draws
// (the desktop's) takes its texts from SetTexts and can be put off by Close.
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

struct ReviewInfo {
    std::uint64_t id = 0;  // the platform's token of one requested flow
};

struct ReviewTexts {
    std::string title = "Enjoying dragonlanes?";
    std::string rate = "Rate";
    std::string later = "Later";
};

class Review {
public:
    virtual ~Review() = default;
    virtual void RequestReviewFlow(std::function<void(bool ok, ReviewInfo info)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(int stars)> done) = 0;
    // The texts of a prompt the app draws, in the game's language.
    virtual void SetTexts(const ReviewTexts&) {}
    // A prompt covers the screen now.
    virtual bool Showing() const { return false; }
    // Puts a showing prompt off, as its "later" button does.
    virtual void Close() {}
};

// The fallback: no review service. Every request fails at once (it has no
// frame loop to answer from later); the game's failure path is silent.
class NullReview final : public Review {
public:
    void RequestReviewFlow(std::function<void(bool, ReviewInfo)> done) override {
        if (done) done(false, {});
    }
    void LaunchReviewFlow(const ReviewInfo&, std::function<void(int)> done) override {
        if (done) done(0);
    }
};

} // namespace eng
