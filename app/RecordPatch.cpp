/*
 * Merges recursively and returns the result: object patches go by key, array patches by index, and
 * other values replace the target. The target comes by value, so each level can move a subtree
 * down and store what comes back.
 */
#include "app/RecordPatch.h"

namespace app {

nlohmann::json MergeRecordPatch(nlohmann::json target, const nlohmann::json& patch) {
    using nlohmann::json;
    if (patch.is_object()) {
        if (!target.is_object()) target = json::object();
        for (auto it = patch.begin(); it != patch.end(); ++it) {
            if (it.value().is_null()) {
                target.erase(it.key());
                continue;
            }
            auto existing = target.find(it.key());
            json base = existing != target.end() ? std::move(*existing) : json();
            target[it.key()] = MergeRecordPatch(std::move(base), it.value());
        }
        return target;
    }
    if (patch.is_array()) {
        if (!target.is_array()) target = json::array();
        for (std::size_t i = 0; i < patch.size(); ++i) {
            const json& element = patch[i];
            if (i < target.size()) {
                if (!element.is_null()) target[i] = MergeRecordPatch(std::move(target[i]), element);
            } else {
                // A null past the end is still appended to keep later positions: [1] patched with
                // [null, null, 5] gives [1, null, 5].
                target.push_back(element.is_null() ? json() : MergeRecordPatch(json(), element));
            }
        }
        return target;
    }
    return patch;
}

}  // namespace app
