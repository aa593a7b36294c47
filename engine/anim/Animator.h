#pragma once
// Animator — named animation parameters and a current state, read by whoever
// poses the object (the renderer, a procedural model, a UI effect).
//
//   static const int kActive = eng::Animator::StringToHash("Active");  // once
//   auto* anim = button->AddComponent<eng::Animator>();
//   anim->SetBool(kActive, true);
//   anim->SetFloat("Speed", 1.5f);          // by name works too (hashes it)
//   anim->SetTrigger(kHit);                 // stays set until consumed or reset
//   if (anim->ConsumeTrigger(kHit)) StartFlash();   // the reader's side
//   anim->Play("Fly");  anim->currentStateName();  anim->stateTime();
//   anim->AddTransition("", "Hit", "Hit");  // any state --trigger "Hit"--> "Hit"
//
// Parameters are addressed by hash: StringToHash is a constexpr 32-bit FNV-1a,
// so the hash of a name can be computed once (or at compile time) and kept.
// A parameter exists once declared with AddParameter or first set; its type is
// fixed from then on, and setting it as another type is refused with a
// warning (a bool can be set on a trigger and the other way round). Getting a
// parameter that doesn't exist returns 0 / false.
//
// Time: stateTime advances by deltaTime × speed each Update (unscaled time
// when unscaledTime is set, for UI that animates during a pause). A trigger
// transition moves to its target state (and consumes the trigger) on the next
// Update; "" as the source means any state.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

class Animator : public Component {
public:
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<std::uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    float speed = 1.0f;
    bool unscaledTime = false;

    void AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0.0f);
    bool HasParameter(int id) const { return Find(id) != nullptr; }
    // The name a hash was declared with ("" when unknown).
    std::string_view ParameterName(int id) const;
    int parameterCount() const { return int(params_.size()); }

    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    void SetBool(int id, bool value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    float GetFloat(int id) const;
    int GetInteger(int id) const;
    bool GetBool(int id) const;  // also a trigger's state
    bool IsTriggerSet(int id) const { return GetBool(id); }
    // True (and clears it) when the trigger was set.
    bool ConsumeTrigger(int id);

    void SetFloat(std::string_view name, float value) {
        SetFloat(StringToHash(name), value);
        Remember(name);
    }
    void SetInteger(std::string_view name, int value) {
        SetInteger(StringToHash(name), value);
        Remember(name);
    }
    void SetBool(std::string_view name, bool value) {
        SetBool(StringToHash(name), value);
        Remember(name);
    }
    void SetTrigger(std::string_view name) {
        SetTrigger(StringToHash(name));
        Remember(name);
    }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    // States.
    void Play(std::string_view state, float time = 0.0f);
    const std::string& currentStateName() const { return state_; }
    int currentStateHash() const { return StringToHash(state_); }
    bool IsInState(std::string_view state) const { return state_ == state; }
    float stateTime() const { return stateTime_; }
    void AddTransition(std::string_view from, std::string_view to, std::string_view trigger);

    void Update() override;

private:
    struct Param {
        int id;
        AnimatorParameterType type;
        float value;  // ints and bools are stored as floats (exact for game values)
        std::string name;
    };
    struct Transition {
        std::string from, to;
        int trigger;
    };
    const Param* Find(int id) const;
    Param* Find(int id);
    Param* Ensure(int id, AnimatorParameterType type);
    void Remember(std::string_view name);

    std::vector<Param> params_;
    std::vector<Transition> transitions_;
    std::string state_;
    float stateTime_ = 0.0f;
};

} // namespace eng
