#pragma once
// UIEvent — a list of callbacks a widget calls (a button's onClick, a slider's
// onValueChanged).
//
//   button->onClick.AddListener([] { StartGame(); });
//   auto id = slider->onValueChanged.AddListener([](float v) { SetVolume(v); });
//   slider->onValueChanged.RemoveListener(id);
//
// Listeners run in the order they were added. Invoke works on a copy of the
// list, so a listener may add or remove listeners (the change applies from the
// next Invoke) or destroy the widget that owns the event.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener fn) {
        const ListenerId id = next_++;
        listeners_.emplace_back(id, std::move(fn));
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const auto copy = listeners_;
        for (const auto& l : copy)
            if (l.second) l.second(args...);
    }

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId next_ = 1;
};

} // namespace eng
