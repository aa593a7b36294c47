#pragma once
// DataFile — reads one editor-data file of data/ (JSON) and hands out its
// fields checked: a field that is missing or of the wrong type stops with a
// DataError naming the file and the field, never with a default.
//
//   dl::DataFile f = dl::DataFile::Open("tuning/track.json");  // under DataDir()
//   dl::DataNode root = f.root();
//   float border = root.Float("intensitiTime");
//   eng::Vec3 spawn = root.Vec3("spawnPostitonYZ");            // [x, y, z]
//   for (const dl::DataNode& lane : root.Array("lanes", 5))    // at least 5
//       xs.push_back(lane.Float("x"));
//   // error: "data/tuning/track.json: field 'lanes[2].x' is missing"
//
// Field paths read like the JSON: "sets[1].rocks[0]". Members whose name
// starts with '_' ("_why") are comments for the reader and are never asked
// for. Numbers: Int() refuses fractions and values outside 32 bits; Float()
// takes any number that fits a float. Vec2/Vec3/Color are arrays of 2, 3 and
// 3 or 4 numbers (a colour's alpha defaults to 1; components 0..1).
//
// DataDir() is the build's data folder (DL_DATA_DIR) unless the app or a test
// points it elsewhere with SetDataDir().
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace dl {

// A data file that cannot be used. what() is "<file>: <problem>"; field() is
// the path of the field at fault ("" when the file itself is unreadable).
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string field, const std::string& problem);
    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

private:
    std::string file_;
    std::string field_;
};

// A checked view of one JSON value inside a DataFile; cheap to copy. It
// shares the parsed document, so it may outlive the DataFile it came from.
class DataNode {
public:
    const std::string& file() const { return *file_; }
    const std::string& path() const { return path_; }
    bool Has(std::string_view key) const;
    bool IsObject() const;

    // Members of this object.
    float Float(std::string_view key) const;
    std::int32_t Int(std::string_view key) const;
    bool Bool(std::string_view key) const;
    std::string String(std::string_view key) const;
    eng::Vec2 Vec2(std::string_view key) const;
    eng::Vec3 Vec3(std::string_view key) const;
    eng::Color Color(std::string_view key) const;
    DataNode Object(std::string_view key) const;
    // An array of at least minSize entries.
    std::vector<DataNode> Array(std::string_view key, std::size_t minSize = 0) const;
    std::vector<float> Floats(std::string_view key, std::size_t minSize = 0) const;
    std::vector<std::string> Strings(std::string_view key, std::size_t minSize = 0) const;

    // This value itself (for entries of an array of plain values).
    float AsFloat() const;
    std::int32_t AsInt() const;
    std::string AsString() const;

    // Stops with "<file>: field '<path>.<key>' <problem>".
    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;

private:
    friend class DataFile;
    DataNode(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* value,
             std::shared_ptr<const std::string> file, std::string path)
        : doc_(std::move(doc)), value_(value), file_(std::move(file)), path_(std::move(path)) {}
    const nlohmann::json& Member(std::string_view key) const;
    DataNode Child(const nlohmann::json& v, std::string childPath) const { return DataNode(doc_, &v, file_, std::move(childPath)); }
    std::string PathOf(std::string_view key) const;

    std::shared_ptr<const nlohmann::json> doc_;
    const nlohmann::json* value_;
    std::shared_ptr<const std::string> file_;
    std::string path_;
};

class DataFile {
public:
    // Reads DataDir()/relative; errors name the file as "data/<relative>".
    static DataFile Open(std::string_view relative);
    // Reads a file by path; errors name it by that path.
    static DataFile Load(const std::filesystem::path& path);
    // Parses text; errors name it `fileName`.
    static DataFile Parse(std::string_view text, std::string fileName);

    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);  // empty: back to the build's folder

    const std::string& file() const { return *file_; }
    DataNode root() const;

private:
    DataFile(std::shared_ptr<const nlohmann::json> doc, std::shared_ptr<const std::string> file)
        : doc_(std::move(doc)), file_(std::move(file)) {}
    std::shared_ptr<const nlohmann::json> doc_;
    std::shared_ptr<const std::string> file_;
};

} // namespace dl
