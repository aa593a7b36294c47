/*
 * Keeps one program-wide list of listeners and calls them in turn for each event. Subscribing adds
 * an entry under a fresh id, and the handle later removes it by that id. While a delivery is
 * running, removal only blanks the entry; the outermost Emit sweeps out the blanks at its end, so
 * positions hold still for every loop in progress.
 */
#include "game/events/RunEvents.h"

#include <algorithm>
#include <vector>

namespace dl {

namespace {

struct Entry {
    std::uint64_t id;
    RunEvents::Listener listener;  // empty once removed during a delivery
};

struct Channel {
    std::vector<Entry> entries;
    // Starts at 1 because 0 marks an empty handle.
    std::uint64_t nextId = 1;
    int delivering = 0;  // nesting depth of Emit
};

Channel& TheChannel() {
    static Channel c;
    return c;
}

void Remove(std::uint64_t id) {
    Channel& c = TheChannel();
    auto it = std::find_if(c.entries.begin(), c.entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == c.entries.end()) return;
    // Erasing here would shift later entries down one place, and the running loop would skip a
    // listener.
    if (c.delivering > 0) it->listener = nullptr;  // compacted when the delivery ends
    else c.entries.erase(it);
}

} // namespace

RunEvents::Subscription& RunEvents::Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        Release();
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

void RunEvents::Subscription::Release() {
    if (id_ != 0) Remove(id_);
    id_ = 0;
}

bool RunEvents::Subscription::active() const {
    if (id_ == 0) return false;
    const auto& entries = TheChannel().entries;
    return std::any_of(entries.begin(), entries.end(),
                       [this](const Entry& e) { return e.id == id_ && e.listener; });
}

RunEvents::Subscription RunEvents::Subscribe(Listener listener) {
    if (!listener) return {};
    Channel& c = TheChannel();
    // Ids are not handed out again, so a handle left over from Clear finds no entry and cannot
    // remove a newer listener.
    const std::uint64_t id = c.nextId++;
    c.entries.push_back({id, std::move(listener)});
    return Subscription(id);
}

void RunEvents::Emit(const RunEvent& event) {
    Channel& c = TheChannel();
    ++c.delivering;
    // Listeners added during this delivery sit past `n`: they hear later events only.
    const std::size_t n = c.entries.size();
    for (std::size_t i = 0; i < n && i < c.entries.size(); ++i) {
        // A copy: the listener may subscribe another one and move the vector.
        if (Listener l = c.entries[i].listener) l(event);
    }
    // A listener that emits raises the depth to 2; its inner Emit drops it to 1 and leaves the
    // sweep to the outer one, which is still using its index.
    if (--c.delivering == 0)
        std::erase_if(c.entries, [](const Entry& e) { return !e.listener; });
}

void RunEvents::Clear() {
    Channel& c = TheChannel();
    if (c.delivering > 0) {
        for (Entry& e : c.entries) e.listener = nullptr;
    } else {
        c.entries.clear();
    }
}

std::size_t RunEvents::ListenerCount() {
    const auto& entries = TheChannel().entries;
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return bool(e.listener); }));
}

} // namespace dl
