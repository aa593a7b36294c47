/*
 * Keeps a small table of typed values keyed by name hash, plus a current state with its running
 * time. Setters go through Ensure, which creates a missing entry or refuses a clashing type, while
 * getters only look up and fall back to zero. Update advances the state time and then lets a set
 * trigger move the state along a registered transition.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

namespace eng {

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
bool BoolLike(AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}
} // namespace

const Animator::Param* Animator::Find(int id) const {
    for (const Param& p : params_)
        if (p.id == id) return &p;
    return nullptr;
}

Animator::Param* Animator::Find(int id) {
    for (Param& p : params_)
        if (p.id == id) return &p;
    return nullptr;
}

// Returns a pointer into params_, which is valid only until the next parameter is added. A bool
// and a trigger may stand in for each other, and the entry keeps its first type.
Animator::Param* Animator::Ensure(int id, AnimatorParameterType type) {
    if (Param* p = Find(id)) {
        if (p->type == type || (BoolLike(p->type) && BoolLike(type))) return p;
        Log::Warning("Animator: parameter '" + (p->name.empty() ? std::to_string(id) : p->name) + "' is a " +
                     TypeName(p->type) + ", not a " + TypeName(type));
        return nullptr;
    }
    params_.push_back(Param{id, type, 0.0f, {}});
    return &params_.back();
}

// Fills in a name only where none is stored, so the first name given to a hash stays.
void Animator::Remember(std::string_view name) {
    if (Param* p = Find(StringToHash(name)); p && p->name.empty()) p->name = std::string(name);
}

void Animator::AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue) {
    if (Param* p = Ensure(StringToHash(name), type)) {
        // Declaring an existing parameter again resets its value to the default.
        p->name = std::string(name);
        p->value = defaultValue;
    }
}

std::string_view Animator::ParameterName(int id) const {
    const Param* p = Find(id);
    return p ? std::string_view(p->name) : std::string_view();
}

void Animator::SetFloat(int id, float value) {
    if (Param* p = Ensure(id, AnimatorParameterType::Float)) p->value = value;
}
void Animator::SetInteger(int id, int value) {
    // A float holds whole numbers exactly up to 16777216; 16777217 would read back as 16777216.
    if (Param* p = Ensure(id, AnimatorParameterType::Int)) p->value = float(value);
}
void Animator::SetBool(int id, bool value) {
    if (Param* p = Ensure(id, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(int id) {
    if (Param* p = Ensure(id, AnimatorParameterType::Trigger)) p->value = 1.0f;
}
void Animator::ResetTrigger(int id) {
    // Uses Find, so resetting an unknown trigger does not create it.
    if (Param* p = Find(id); p && BoolLike(p->type)) p->value = 0.0f;
}

float Animator::GetFloat(int id) const {
    const Param* p = Find(id);
    return p ? p->value : 0.0f;
}
int Animator::GetInteger(int id) const {
    const Param* p = Find(id);
    // Rounds to nearest, so a float parameter of 2.6 reads as 3.
    return p ? int(std::lround(p->value)) : 0;
}
bool Animator::GetBool(int id) const {
    const Param* p = Find(id);
    return p && p->value != 0.0f;
}

bool Animator::ConsumeTrigger(int id) {
    Param* p = Find(id);
    if (!p || !BoolLike(p->type) || p->value == 0.0f) return false;
    p->value = 0.0f;
    return true;
}

void Animator::Play(std::string_view state, float time) {
    state_ = std::string(state);
    stateTime_ = time;
}

void Animator::AddTransition(std::string_view from, std::string_view to, std::string_view trigger) {
    const int id = StringToHash(trigger);
    // Declared only when missing, because AddParameter would reset a trigger that is already set.
    if (!Find(id)) AddParameter(trigger, AnimatorParameterType::Trigger);
    transitions_.push_back(Transition{std::string(from), std::string(to), id});
}

void Animator::Update() {
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    stateTime_ += dt * speed;
    for (const Transition& t : transitions_) {
        // The source state is tested first so that a transition which doesn't apply leaves the
        // trigger set. Transitions are tried in the order they were added, and at most one fires
        // per Update.
        if ((t.from.empty() || t.from == state_) && ConsumeTrigger(t.trigger)) {
            Play(t.to);
            break;
        }
    }
}

} // namespace eng
