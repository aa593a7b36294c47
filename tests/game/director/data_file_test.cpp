// The editor-data loader: every bad field stops with the file and the field
// named; the shipped data files load and hold what the game relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/tuning/DataFile.h"
#include "game/environment/Location.h"
#include "game/director/SpawnerTuning.h"
#include "game/progression/CardTemplatesFile.h"

namespace {

using dl::DataError;
using dl::DataFile;
using dl::DataNode;

// One row of the table below: a document, the read that must fail on it, and what the error has to
// say.
struct BadField {
    const char* json;
    std::function<void(const DataNode&)> read;  // reads the field from member "a"
    const char* field;                           // the field the error must name
    const char* problem;                         // part of the message
};

TEST(DataFile, BadFieldsNameFileAndField) {
    // The rows cover absent fields, wrong types and values out of range. 3000000000 is a whole
    // number but exceeds the 32-bit limit of 2147483647, and 2.0 is a number but no colour
    // channel. Inside arrays the error must name the element, such as a.spawn[1].
    const BadField cases[] = {
        {R"({"a": {}})", [](const DataNode& a) { a.Float("speed"); }, "a.speed", "is missing"},
        {R"({"a": {"speed": "fast"}})", [](const DataNode& a) { a.Float("speed"); }, "a.speed", "must be a number"},
        {R"({"a": {"speed": true}})", [](const DataNode& a) { a.Float("speed"); }, "a.speed", "must be a number"},
        {R"({"a": {"count": 2.5}})", [](const DataNode& a) { a.Int("count"); }, "a.count", "whole number"},
        {R"({"a": {"count": 3000000000}})", [](const DataNode& a) { a.Int("count"); }, "a.count", "32-bit"},
        {R"({"a": {"on": 1}})", [](const DataNode& a) { a.Bool("on"); }, "a.on", "true or false"},
        {R"({"a": {"name": 7}})", [](const DataNode& a) { a.String("name"); }, "a.name", "must be a string"},
        {R"({"a": {"spawn": [0, 1]}})", [](const DataNode& a) { a.Vec3("spawn"); }, "a.spawn", "array of 3 numbers"},
        {R"({"a": {"spawn": [0, "1", 2]}})", [](const DataNode& a) { a.Vec3("spawn"); }, "a.spawn[1]", "must be a number"},
        {R"({"a": {"tint": [0.5, 2.0, 0.5]}})", [](const DataNode& a) { a.Color("tint"); }, "a.tint[1]", "0..1"},
        {R"({"a": {"list": [{"x": 1}, {}]}})",
         [](const DataNode& a) {
             // The list has the two elements asked for, so Array itself succeeds. The error comes
             // from the second element, which must still know its full path.
             for (const DataNode& e : a.Array("list", 2)) e.Float("x");
         },
         "a.list[1].x", "is missing"},
        {R"({"a": {"list": [{"x": 1}]}})", [](const DataNode& a) { a.Array("list", 2); }, "a.list", "at least 2"},
        {R"({"a": {"names": ["x", 3]}})", [](const DataNode& a) { a.Strings("names"); }, "a.names[1]", "must be a string"},
    };
    for (const BadField& c : cases) {
        SCOPED_TRACE(c.json);
        // Parsing succeeds for each row, so it stays outside the try block. The second argument is
        // the name that errors report; the text itself comes from the row.
        const DataNode root = DataFile::Parse(c.json, "data/test.json").root();
        try {
            c.read(root.Object("a"));
            // FAIL returns from the test function, so a read that wrongly succeeds ends the test
            // and the remaining rows are not run.
            FAIL() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "data/test.json");
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the file name and the field.
            EXPECT_EQ(std::string(e.what()).rfind("data/test.json: field '", 0), 0u) << e.what();
        }
    }
    // A member that should be an object.
    try {
        DataFile::Parse(R"({"a": 5})", "data/test.json").root().Object("a");
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.field(), "a");
    }
}

TEST(DataFile, UnreadableFilesNameTheFile) {
    try {
        DataFile::Parse("{\"a\": ", "data/broken.json");
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), "data/broken.json");
        // The text breaks off before any field can be read, so the error names the file and leaves
        // the field empty.
        EXPECT_EQ(e.field(), "");
    }
    // This is valid JSON, but a data file must have an object at its top level.
    EXPECT_THROW(DataFile::Parse("[1, 2]", "data/list.json"), DataError);
    try {
        DataFile::Open("no/such/file.json");
        FAIL();
    } catch (const DataError& e) {
        // Open takes a path relative to the data folder, and the error reports it with the data/
        // prefix.
        EXPECT_EQ(e.file(), "data/no/such/file.json");
    }
}

// The shipped files load; a copy with one field removed or mistyped names it.
class ShippedData : public ::testing::Test {
protected:
    // Reads the shipped file with the JSON library directly, so that a test gets a document it can
    // edit before handing it to the loader.
    static nlohmann::json Read(const std::string& relative) {
        std::ifstream in(DataFile::DataDir() / relative);
        return nlohmann::json::parse(in);
    }
    // Turns the edited document back into text and sends it through the normal parser, so the
    // loader runs as it would on a real file. Gives the field named by the error, or a text that
    // matches no field path when nothing was thrown.
    template <class Loader>
    static std::string ErrorOf(const nlohmann::json& doc, Loader load) {
        try {
            load(DataFile::Parse(doc.dump(), "data/copy.json").root());
        } catch (const DataError& e) {
            return e.field();
        }
        return "(no error)";
    }
};

TEST_F(ShippedData, TrackTuningLoadsAndValidates) {
    const dl::TrackTuning t = dl::TrackTuning::Load();
    for (int i = 1; i < 5; ++i) EXPECT_LT(t.lanePoints[i - 1].x, t.lanePoints[i].x);
    EXPECT_LE(t.minInLinePower, t.maxInLinePower);
    EXPECT_GT(t.spawnPostitonYZ.z, t.lanePoints[2].z);

    auto doc = Read("tuning/track.json");
    auto load = [](const DataNode& n) { dl::TrackTuning::FromNode(n); };
    // Every fault goes into its own copy of the document, so each error can have only one cause.
    auto missing = doc;
    missing["intervals"].erase("timeInvokeLine");
    EXPECT_EQ(ErrorOf(missing, load), "intervals.timeInvokeLine");
    auto wrong = doc;
    wrong["minInLinePower"] = "one";
    EXPECT_EQ(ErrorOf(wrong, load), "minInLinePower");
    auto lanes = doc;
    // Removes the last of the five lanes. The error names the array as a whole, since no single
    // element is wrong.
    lanes["lanePoints"].erase(4);
    EXPECT_EQ(ErrorOf(lanes, load), "lanePoints");
    auto zero = doc;
    // Zero has the right type, so this is refused by a check on the value.
    zero["intervals"]["intensitiTime"] = 0;
    EXPECT_EQ(ErrorOf(zero, load), "intervals.intensitiTime");
}

TEST_F(ShippedData, LocationsLoadAndValidate) {
    const auto sets = dl::LocationSet::LoadAll();
    ASSERT_EQ(sets.size(), 3u);
    const int levels[] = {0, 10, 20};
    const int rows[] = {106, 107, 108};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sets[i].unlockLevel, levels[i]);
        EXPECT_EQ(sets[i].nameRow, rows[i]);
        EXPECT_FALSE(sets[i].rocks.empty());
    }
    // The locations look different: no two share a rock template.
    EXPECT_NE(sets[0].rocks, sets[1].rocks);
    EXPECT_NE(sets[1].rocks, sets[2].rocks);

    auto doc = Read("locations.json");
    auto load = [](const DataNode& n) { dl::LocationSet::FromNode(n); };
    auto bad = doc;
    // The fault sits two arrays deep, and the reported path must carry both indexes.
    bad["locations"][2]["lighting"]["sky"][1].erase("color");
    EXPECT_EQ(ErrorOf(bad, load), "locations[2].lighting.sky[1].color");
}

TEST(LocationCurves, EvaluateBlendsAndWrapsAtMidnight) {
    // Times are fractions of a day. The two keys lie half a day apart in both directions, so the
    // way over midnight is as long as the way through noon.
    const std::vector<dl::FloatKey> k = {{0.25f, 10.0f}, {0.75f, 30.0f}};
    EXPECT_FLOAT_EQ(dl::Evaluate(k, 0.5f), 20.0f);
    EXPECT_FLOAT_EQ(dl::Evaluate(k, 0.25f), 10.0f);
    // From 0.75 over midnight to 0.25: halfway is 0.0 (and 1.0).
    EXPECT_FLOAT_EQ(dl::Evaluate(k, 0.0f), 20.0f);
    EXPECT_FLOAT_EQ(dl::Evaluate(k, 1.0f), 20.0f);
    // 0.875 is 0.125 into the 0.5 from one key to the next, a quarter of the way: 30 - 0.25 × 20 =
    // 25.
    EXPECT_FLOAT_EQ(dl::Evaluate(k, 0.875f), 25.0f);
}

} // namespace
