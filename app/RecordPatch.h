#pragma once
// RecordPatch — how the driver's `record JSON` changes the player record.
//
//   nlohmann::json record = hooks.RecordJson();            // counters as plain numbers
//   record = app::MergeRecordPatch(std::move(record), patch);
//   hooks.ApplyRecordJson(record);
//
// A JSON merge patch (RFC 7386) with one difference: arrays merge element by
// element instead of being replaced, so `{"cards": [null, {"Level": 3}]}`
// raises the second card's level and leaves the first card and every other
// field alone. In detail:
//   - object into object: each member merges into the member of that name;
//     a null member removes it;
//   - array into array: element i merges into element i; a null element
//     keeps the element that is there; elements past the end are appended;
//     elements the patch doesn't reach stay;
//   - anything else replaces the target (an object or array patch merges
//     into an empty object or array first, so it never carries nulls in).
// Written on nlohmann::json by hand because its merge_patch() is RFC 7386
// to the letter: arrays replaced whole.
#include <nlohmann/json.hpp>

namespace app {

nlohmann::json MergeRecordPatch(nlohmann::json target, const nlohmann::json& patch);

}  // namespace app
