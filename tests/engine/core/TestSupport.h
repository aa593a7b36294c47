#pragma once
// Shared fixtures for the engine core tests: a world with a manual clock and a
// component that writes its life cycle into a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace enginetest {

using Events = std::vector<std::string>;

// Logs "<label>.<Callback>" for every life-cycle call it gets.
class Probe : public eng::Component {
public:
    explicit Probe(Events* log, std::string label = {}) : log_(log), label_(std::move(label)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool p) override { Add(p ? "Pause(true)" : "Pause(false)"); }
    void OnTriggerEnter(eng::Collider& o) override { Add("TriggerEnter:" + o.gameObject()->name); }
    void OnTriggerExit(eng::Collider& o) override { Add("TriggerExit:" + o.gameObject()->name); }
    void OnCollisionEnter(eng::Collider& o) override { Add("CollisionEnter:" + o.gameObject()->name); }
    void OnCollisionExit(eng::Collider& o) override { Add("CollisionExit:" + o.gameObject()->name); }

    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : *log_) n += (e == Prefix() + what) ? 1 : 0;
        return n;
    }

private:
    std::string Prefix() const { return label_.empty() ? std::string{} : label_ + "."; }
    void Add(const std::string& what) { log_->push_back(Prefix() + what); }
    Events* log_;
    std::string label_;
};

// Keeps only the entries that start with one of the prefixes.
inline Events Only(const Events& all, std::initializer_list<std::string> prefixes) {
    Events out;
    for (const auto& e : all)
        for (const auto& p : prefixes)
            if (e.rfind(p, 0) == 0) {
                out.push_back(e);
                break;
            }
    return out;
}

inline int CountOf(const Events& all, const std::string& what) {
    int n = 0;
    for (const auto& e : all) n += e == what ? 1 : 0;
    return n;
}

constexpr double kFrame = 1.0 / 60.0;

} // namespace enginetest
