#pragma once
// Component — behaviour attached to a GameObject, with the engine's life cycle.
//
//   class Spinner : public eng::Component {
//   public:
//       float speed = 90.0f;                            // tunable field
//       void Update() override {
//           transform()->Rotate({0, speed * eng::Time::deltaTime(), 0});
//       }
//   };
//   auto* s = obj->AddComponent<Spinner>();  s->speed = 45;
//   s->enabled = false;                      // OnDisable now; Update stops
//
// Life cycle, as the frame loop calls it (World.h has the whole order):
//   Awake       once, when the component exists on an object active in the
//               hierarchy (at AddComponent, or when the object first becomes
//               active; for objects built by a template or a scene builder,
//               after the whole tree is built)
//   OnEnable    after Awake and whenever it becomes enabled and active again
//   Start       once, before its first FixedUpdate/Update (the next frame at the
//               earliest), only once it is enabled
//   FixedUpdate every fixed step; Update and LateUpdate every frame
//   OnDisable   when disabled, deactivated or destroyed
//   OnDestroy   when destroyed (only if Awake ran)
//   OnApplicationPause(paused), OnTriggerEnter/Exit(other), OnCollisionEnter/Exit(other)
// Contact callbacks are delivered to every component of the colliding object,
// enabled or not (so a disabled behaviour can re-enable itself on contact).
// The constructor runs before the component is attached: gameObject() is
// nullptr there; do set-up in Awake.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class World;
class Collider;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    World& world() const;
    const std::string& name() const;  // the object's name
    bool CompareTag(std::string_view tag) const;

    // `enabled` reads and assigns like a bool; assigning calls OnEnable/OnDisable.
    class EnabledFlag {
    public:
        explicit EnabledFlag(Component* owner) : owner_(owner) {}
        EnabledFlag(const EnabledFlag&) = delete;
        operator bool() const { return owner_->enabled_; }
        EnabledFlag& operator=(bool on) {
            owner_->SetEnabled(on);
            return *this;
        }
        EnabledFlag& operator=(const EnabledFlag& other) { return *this = static_cast<bool>(other); }

    private:
        Component* owner_;
    };
    EnabledFlag enabled{this};
    void SetEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and awake.
    bool isActiveAndEnabled() const { return live_; }

    // Shortcuts to the object's own lookups (GameObject.h).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Routines (Routine.h). The routine belongs to this component.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool IsRunning(RoutineHandle handle) const;
    // Calls fn after delay seconds of game time (a routine owned by this component).
    RoutineHandle Invoke(std::function<void()> fn, float delay);
    // Calls fn after delay, then every rate seconds, until stopped.
    RoutineHandle InvokeRepeating(std::function<void()> fn, float delay, float rate);

    // Life cycle; all optional. The base FixedUpdate, Update and LateUpdate do
    // nothing and say so: after its first call the frame loop stops calling a
    // component whose type leaves one of them out (an override never calls them).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { quietPhases_ |= 1u; }
    virtual void Update() { quietPhases_ |= 2u; }
    virtual void LateUpdate() { quietPhases_ |= 4u; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}

    bool hasStarted() const { return started_; }
    bool isAwake() const { return awoken_; }

protected:
    // Return false when the type has no FixedUpdate/Update/LateUpdate, to keep
    // it off the per-frame lists (Transform, colliders, passive widgets).
    virtual bool WantsFrameCalls() const { return true; }

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    friend class Transform;
    friend class Collider;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;       // OnEnable called without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool collider_ = false;   // a Collider: the world hands it to the physics as it goes live or not
    std::uint8_t quietPhases_ = 0;  // bit per frame phase whose call is the empty base one
    std::uint32_t frameSlot_[3] = {0, 0, 0};  // index in the world's FixedUpdate/Update/LateUpdate list + 1 (0: none)
    std::uint32_t bucket_ = 0;      // per-type registry
    std::uint32_t bucketSlot_ = 0;
    std::vector<RoutineTask*> routines_;
};

} // namespace eng

// Transform.h (and through it GameObject.h, which defines the templates above)
// always comes with this header.
#include "engine/core/Transform.h"
