/*
 * Turns JSON text into a shared document and reads typed values out of it, throwing a DataError at
 * the first value that doesn't fit. Open and Load read the bytes and hand them to Parse, and
 * root() gives the node from which lookups start. Named getters go through Member and then a
 * converter such as ToFloat, while the As getters convert the node's own value. Each child node
 * carries its full path, so an error deep in the file can name the exact field. The data folder
 * override is process-wide state and affects only later calls.
 */
#include "game/tuning/DataFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace dl {

namespace {

// A function-local static is built on first use, so the override can be set even during static
// initialisation. An empty path means no override.
std::filesystem::path& DataDirOverride() {
    static std::filesystem::path dir;
    return dir;
}

// The wording is made to follow "not " in an error message. The default case covers the signed,
// unsigned and floating kinds of number.
const char* TypeName(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a number";
    }
}

} // namespace

// The base class is initialised first, so the message is composed while file and field still hold
// their text; the moves come after.
DataError::DataError(std::string file, std::string field, const std::string& problem)
    : std::runtime_error(field.empty() ? file + ": " + problem : file + ": field '" + field + "' " + problem),
      file_(std::move(file)),
      field_(std::move(field)) {}

// ---- DataNode ------------------------------------------------------------------

std::string DataNode::PathOf(std::string_view key) const {
    // Key "x" under path "lanes[2]" gives "lanes[2].x", while a key starting with a bracket is
    // joined without a dot. An empty key names the node itself, which the As getters rely on.
    if (key.empty()) return path_;
    if (path_.empty()) return std::string(key);
    if (key.front() == '[') return path_ + std::string(key);
    return path_ + "." + std::string(key);
}

void DataNode::Fail(std::string_view key, const std::string& problem) const {
    throw DataError(*file_, PathOf(key), problem);
}

bool DataNode::IsObject() const { return value_->is_object(); }

// Answers false on a value that isn't an object, where the getters would throw. A member holding
// null still counts as present.
bool DataNode::Has(std::string_view key) const {
    return value_->is_object() && value_->contains(std::string(key));
}

// The reference points into the shared document, so it stays valid only while some node or file
// holds that document. When this value is no object, the error names this node and not the key
// asked for.
const nlohmann::json& DataNode::Member(std::string_view key) const {
    if (!value_->is_object()) throw DataError(*file_, path_.empty() ? "(top level)" : path_, "must be an object");
    auto it = value_->find(std::string(key));
    if (it == value_->end()) Fail(key, "is missing");
    return *it;
}

namespace {

float ToFloat(const DataNode& n, std::string_view key, const nlohmann::json& v) {
    if (!v.is_number()) n.Fail(key, std::string("must be a number, not ") + TypeName(v));
    // Read as a double so that the range is checked before narrowing: 1e39 is a finite double but
    // too large for a float.
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        n.Fail(key, "is out of range for a float");
    return static_cast<float>(d);
}

std::int32_t ToInt(const DataNode& n, std::string_view key, const nlohmann::json& v) {
    if (!v.is_number()) n.Fail(key, std::string("must be a whole number, not ") + TypeName(v));
    // A number written as 3.0 or 1e3 is stored as floating but is accepted as whole; 2.5 is
    // refused. The range test must precede the cast, which is undefined for values that don't fit.
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d != std::floor(d)) n.Fail(key, "must be a whole number");
        if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
            n.Fail(key, "is out of range for a 32-bit integer");
        return static_cast<std::int32_t>(d);
    }
    // The parser stores non-negative integers as unsigned, so 3000000000 is refused here, and
    // negative ones reach the signed test below.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            n.Fail(key, "is out of range for a 32-bit integer");
        return static_cast<std::int32_t>(u);
    }
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
        n.Fail(key, "is out of range for a 32-bit integer");
    return static_cast<std::int32_t>(i);
}

std::string ToString(const DataNode& n, std::string_view key, const nlohmann::json& v) {
    if (!v.is_string()) n.Fail(key, std::string("must be a string, not ") + TypeName(v));
    return v.get<std::string>();
}

// An array of numbers of one of the allowed lengths.
std::vector<float> Numbers(const DataNode& n, std::string_view key, const nlohmann::json& v, std::size_t minLen,
                           std::size_t maxLen) {
    auto want = [&] {
        return minLen == maxLen ? "must be an array of " + std::to_string(minLen) + " numbers"
                                : "must be an array of " + std::to_string(minLen) + " to " + std::to_string(maxLen) +
                                      " numbers";
    };
    if (!v.is_array() || v.size() < minLen || v.size() > maxLen) n.Fail(key, want());
    std::vector<float> out;
    // The index becomes part of the key, so a bad second entry of "spawn" is reported as
    // "spawn[1]".
    for (std::size_t i = 0; i < v.size(); ++i)
        out.push_back(ToFloat(n, std::string(key) + "[" + std::to_string(i) + "]", v[i]));
    return out;
}

} // namespace

float DataNode::Float(std::string_view key) const { return ToFloat(*this, key, Member(key)); }
std::int32_t DataNode::Int(std::string_view key) const { return ToInt(*this, key, Member(key)); }

bool DataNode::Bool(std::string_view key) const {
    const auto& v = Member(key);
    if (!v.is_boolean()) Fail(key, std::string("must be true or false, not ") + TypeName(v));
    return v.get<bool>();
}

std::string DataNode::String(std::string_view key) const { return ToString(*this, key, Member(key)); }

eng::Vec2 DataNode::Vec2(std::string_view key) const {
    auto n = Numbers(*this, key, Member(key), 2, 2);
    return {n[0], n[1]};
}

eng::Vec3 DataNode::Vec3(std::string_view key) const {
    auto n = Numbers(*this, key, Member(key), 3, 3);
    return {n[0], n[1], n[2]};
}

eng::Color DataNode::Color(std::string_view key) const {
    auto n = Numbers(*this, key, Member(key), 3, 4);
    // Components outside the range are refused, not clamped: [1, 0.5, 1.2] fails on entry [2].
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] < 0.0f || n[i] > 1.0f) Fail(std::string(key) + "[" + std::to_string(i) + "]", "must lie in 0..1");
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

DataNode DataNode::Object(std::string_view key) const {
    const auto& v = Member(key);
    if (!v.is_object()) Fail(key, std::string("must be an object, not ") + TypeName(v));
    return Child(v, PathOf(key));
}

// Checks only the container and its length; the entries' types are checked when they are read.
// With minSize 0 an empty array gives an empty vector.
std::vector<DataNode> DataNode::Array(std::string_view key, std::size_t minSize) const {
    const auto& v = Member(key);
    if (!v.is_array()) Fail(key, std::string("must be an array, not ") + TypeName(v));
    if (v.size() < minSize) Fail(key, "must hold at least " + std::to_string(minSize) + " entries");
    std::vector<DataNode> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(Child(v[i], PathOf(key) + "[" + std::to_string(i) + "]"));
    return out;
}

std::vector<float> DataNode::Floats(std::string_view key, std::size_t minSize) const {
    std::vector<float> out;
    for (const DataNode& n : Array(key, minSize)) out.push_back(n.AsFloat());
    return out;
}

std::vector<std::string> DataNode::Strings(std::string_view key, std::size_t minSize) const {
    std::vector<std::string> out;
    for (const DataNode& n : Array(key, minSize)) out.push_back(n.AsString());
    return out;
}

float DataNode::AsFloat() const { return ToFloat(*this, "", *value_); }
std::int32_t DataNode::AsInt() const { return ToInt(*this, "", *value_); }
std::string DataNode::AsString() const { return ToString(*this, "", *value_); }

// ---- DataFile -------------------------------------------------------------------

std::filesystem::path DataFile::DataDir() {
    // The override wins over the build's folder; with neither, "data" is taken relative to the
    // working directory.
    if (!DataDirOverride().empty()) return DataDirOverride();
#ifdef DL_DATA_DIR
    return std::filesystem::path(DL_DATA_DIR);
#else
    return std::filesystem::path("data");
#endif
}

void DataFile::SetDataDir(std::filesystem::path dir) { DataDirOverride() = std::move(dir); }

DataFile DataFile::Parse(std::string_view text, std::string fileName) {
    auto doc = std::make_shared<nlohmann::json>();
    try {
        *doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(fileName, "", std::string("is not valid JSON (") + e.what() + ")");
    }
    // An array or plain value at the top is refused here, so root() is an object for every parsed
    // file.
    if (!doc->is_object()) throw DataError(fileName, "", "must hold one JSON object");
    return DataFile(std::move(doc), std::make_shared<const std::string>(std::move(fileName)));
}

DataFile DataFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path.string(), "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

DataFile DataFile::Open(std::string_view relative) {
    std::filesystem::path path = DataDir() / std::filesystem::path(relative);
    // The shown name starts with "data/" even when an override points elsewhere, so messages don't
    // depend on the folder in use.
    std::string shown = "data/" + std::string(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(shown, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), shown);
}

// The empty path makes a top-level field's path just its key.
DataNode DataFile::root() const { return DataNode(doc_, doc_.get(), file_, ""); }

} // namespace dl
