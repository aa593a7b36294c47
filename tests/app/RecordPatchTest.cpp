/*
 * Pins down how a JSON patch is merged into a record, as a table of target, patch and expected
 * result. Null has two meanings: in an object it removes the member, in an array it leaves the
 * element at that index alone.
 */
#include "app/RecordPatch.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(RecordPatch, MergesObjectsArraysAndNulls) {
    struct Case {
        const char* target;
        const char* patch;
        const char* expected;
    };
    // The case with the most rules at once is [1] patched with [null,null,{"k":1,"drop":null}].
    // Index 0 keeps its 1, index 1 lies past the end and is appended as null, and the appended
    // object loses its null member, which gives [1,null,{"k":1}].
    const Case cases[] = {
        // objects: members merge, nulls remove, nesting recurses
        {R"({"a":1,"b":2})", R"({"a":5})", R"({"a":5,"b":2})"},
        {R"({"a":1,"b":2})", R"({"b":null})", R"({"a":1})"},
        {R"({"a":1})", R"({"missing":null})", R"({"a":1})"},
        {R"({"o":{"x":1,"y":2}})", R"({"o":{"y":3,"z":4}})", R"({"o":{"x":1,"y":3,"z":4}})"},
        {R"({"o":5})", R"({"o":{"x":1,"gone":null}})", R"({"o":{"x":1}})"},
        // arrays: element by element; null keeps; extras append; the rest stays
        {R"({"c":[{"L":1,"n":"a"},{"L":2,"n":"b"}]})", R"({"c":[null,{"L":7}]})",
         R"({"c":[{"L":1,"n":"a"},{"L":7,"n":"b"}]})"},
        {R"({"c":[1,2,3]})", R"({"c":[9]})", R"({"c":[9,2,3]})"},
        {R"({"c":[1]})", R"({"c":[null,null,{"k":1,"drop":null}]})", R"({"c":[1,null,{"k":1}]})"},
        {R"({"c":[[1,2],[3]]})", R"({"c":[[null,5]]})", R"({"c":[[1,5],[3]]})"},
        {R"({"c":"text"})", R"({"c":[1,2]})", R"({"c":[1,2]})"},
        // scalars and type changes replace
        {R"({"a":{"x":1}})", R"({"a":3})", R"({"a":3})"},
        {R"({"a":[1,2]})", R"({"a":"s"})", R"({"a":"s"})"},
        {R"({"a":1})", R"({})", R"({"a":1})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::MergeRecordPatch(json::parse(c.target), json::parse(c.patch)), json::parse(c.expected))
            << c.target << " + " << c.patch;
    }
}

}  // namespace
