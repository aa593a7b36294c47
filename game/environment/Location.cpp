/*
 * Turns the location table into LocationSet values and samples their curves over the day. FromNode
 * passes each lighting array to one shared key reader, which refuses times outside 0..1 or running
 * backwards. Both Evaluate overloads count on that order: they handle zero or one key themselves,
 * then ask Segment for two neighbouring keys and a weight, and blend the pair.
 */
#include "game/environment/Location.h"

#include <algorithm>
#include <cmath>

namespace dl {

namespace {

// Key must be an aggregate that starts with the time, followed by whatever `read` returns.
template <class Key, class Read>
std::vector<Key> Keys(const DataNode& n, std::string_view key, Read read) {
    std::vector<Key> out;
    float last = -1.0f;
    for (const DataNode& k : n.Array(key, 1)) {
        Key entry{k.Float("time"), read(k)};
        if (entry.time < 0.0f || entry.time > 1.0f) k.Fail("time", "must lie in 0..1");
        // Equal times pass and make a step: with two keys at 0.5, Segment blends toward the first
        // until 0.5 and starts from the second at 0.5.
        if (entry.time < last) k.Fail("time", "must not be earlier than the key before it");
        last = entry.time;
        out.push_back(entry);
    }
    return out;
}

std::vector<ColorKey> ColorKeys(const DataNode& n, std::string_view key) {
    return Keys<ColorKey>(n, key, [](const DataNode& k) { return k.Color("color"); });
}
std::vector<FloatKey> FloatKeys(const DataNode& n, std::string_view key) {
    return Keys<FloatKey>(n, key, [](const DataNode& k) { return k.Float("value"); });
}

// Index of the key at or before t and the blend toward the next one; the
// curve wraps from the last key back to the first across midnight.
template <class Key>
std::pair<std::size_t, float> Segment(const std::vector<Key>& keys, float t) {
    // Needs at least one key, since n - 1 would wrap around on an empty list.
    const std::size_t n = keys.size();
    t = t - std::floor(t);
    // Starting from the last key covers a t before the first one, where the loop finds nothing.
    // With keys at 0.2 and 0.8 and t = 0.1, i stays 1; t becomes 1.1 and b 1.2, so the weight is
    // 0.3 / 0.4 = 0.75.
    std::size_t i = n - 1;
    for (std::size_t k = 0; k < n; ++k)
        if (keys[k].time <= t) i = k;
    const std::size_t j = (i + 1) % n;
    float a = keys[i].time, b = keys[j].time;
    if (t < a) t += 1.0f;       // before the first key: wrapped from the last
    if (b <= a) b += 1.0f;      // the segment crosses midnight
    const float span = b - a;
    // A key at 1 followed by one at 0 spans nothing once wrapped; the weight is then 0 instead of
    // a division by zero.
    return {i, span > 0.0f ? (t - a) / span : 0.0f};
}

} // namespace

eng::Color Evaluate(const std::vector<ColorKey>& keys, float t) {
    if (keys.empty()) return eng::Color::white;
    if (keys.size() == 1) return keys[0].color;
    auto [i, w] = Segment(keys, t);
    return eng::Lerp(keys[i].color, keys[(i + 1) % keys.size()].color, w);
}

float Evaluate(const std::vector<FloatKey>& keys, float t) {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys[0].value;
    auto [i, w] = Segment(keys, t);
    return eng::Lerp(keys[i].value, keys[(i + 1) % keys.size()].value, w);
}

std::vector<LocationSet> LocationSet::LoadAll() { return FromNode(DataFile::Open(kFile).root()); }

std::vector<LocationSet> LocationSet::FromNode(const DataNode& root) {
    const auto list = root.Array("locations", 3);
    if (list.size() != 3) root.Fail("locations", "must hold exactly 3 locations");
    std::vector<LocationSet> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataNode& n = list[i];
        LocationSet s;
        s.id = n.Int("id");
        // Ids match positions, so the returned vector can be indexed by location id.
        if (s.id != static_cast<int>(i)) n.Fail("id", "must equal the entry's index " + std::to_string(i));
        s.nameRow = n.Int("nameRow");
        s.unlockLevel = n.Int("unlockLevel");
        s.rocks = n.Strings("rocks", 1);
        s.borderRocksLeft = n.Strings("borderRocksLeft", 1);
        s.borderRocksRight = n.Strings("borderRocksRight", 1);
        const DataNode l = n.Object("lighting");
        s.lighting.sky = ColorKeys(l, "sky");
        s.lighting.fog = ColorKeys(l, "fog");
        s.lighting.sun = ColorKeys(l, "sun");
        s.lighting.ambient = ColorKeys(l, "ambient");
        s.lighting.sunIntensity = FloatKeys(l, "sunIntensity");
        s.lighting.sunHeight = FloatKeys(l, "sunHeight");
        s.lighting.fogDensity = l.Float("fogDensity");
        s.lighting.fogHeight = l.Float("fogHeight");
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace dl

