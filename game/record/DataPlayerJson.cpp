#include "game/record/DataPlayerJson.h"

#include "game/record/DataPlayerFields.h"
#include "game/record/RecordText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace dl {
namespace {

template <class T>
concept HasFields = fields::Is<T, DataPlayer::CardStruct> || fields::Is<T, DataPlayer::Egg> ||
                    fields::Is<T, MissonElement> || fields::Is<T, eng::Color>;

// A record with 200 eggs is about 40 kB of JSON; reserving that once saves
// a dozen reallocations per save.
constexpr std::size_t kTypicalSaveSize = 48 * 1024;

// ---- save form: writing ----------------------------------------------------
//
// The save text is written straight from the field list rather than through
// a document: nlohmann's dump writes 1.0f as "1.0" and 0.7f (held as a
// double) as "0.699999988079071", and its Grisu2 digits are not always the
// shortest, while the saves on the players' disks hold the shortest text that
// reads back as the same float or double (std::to_chars). Texts go through
// nlohmann's escaping. Non-finite numbers are the strings "NaN", "Infinity"
// and "-Infinity"; a negative zero is "-0.0", as nlohmann reads "-0" as the
// whole number 0.

struct SaveWriter {
    std::string out;

    template <class N>
    void Number(N v) {
        if (!std::isfinite(v)) {
            out += std::isnan(v) ? "\"NaN\"" : (v > 0 ? "\"Infinity\"" : "\"-Infinity\"");
            return;
        }
        if (v == 0 && std::signbit(v)) {
            out += "-0.0";
            return;
        }
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back as v
        if constexpr (std::is_same_v<N, float>) {
            // The reader goes through a double, and for two floats (+-7.038531e-26)
            // the shortest text lands exactly between two floats there; the
            // double's own shortest text reads back exactly.
            double d = 0;
            std::from_chars(buf, r.ptr, d);
            if (static_cast<float>(d) != v) r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v));
        }
        out.append(buf, r.ptr);
    }
    void Whole(std::int64_t v) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
    }
    void Value(const ByteArray& v) {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            Whole(v[i]);
        }
        out += ']';
    }
    void Value(const std::string& v) { out += nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
    void Value(const SafeInt& v) { Words(v.Words()); }
    void Value(const SafeFloat& v) { Words(v.Words()); }
    void Value(bool v) { out += v ? "true" : "false"; }
    void Value(std::int32_t v) { Whole(v); }
    void Value(float v) { Number(v); }
    void Value(double v) { Number(v); }
    template <class T>
        requires HasFields<T> || fields::Is<T, DataPlayer>
    void Value(const T& v) {
        out += '{';
        bool first = true;
        fields::Record(v, [&](std::string_view name, const auto& member) {
            if (!first) out += ',';
            first = false;
            out += '"';
            out += name; // the field names are plain identifiers
            out += "\":";
            Value(member);
        });
        out += '}';
    }
    template <class T>
    void Value(const std::vector<T>& list) {
        out += '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) out += ',';
            Value(list[i]);
        }
        out += ']';
    }
    void Words(SafeWords words) {
        out += "{\"value\":";
        Whole(words.value);
        out += ",\"salt\":";
        Whole(words.salt);
        out += '}';
    }
};

// ---- save form: reading ----------------------------------------------------
//
// nlohmann parses (strict RFC 8259; at most kMaxDepth levels of nesting), then
// the field list takes its members out of the document, strict about each
// value's type and range.

constexpr int kMaxDepth = 64;

struct SaveReader {
    // Where the reader stands, as member names and list places; spelled out
    // ("eggs[0].time") only when a value fails, so a read allocates no text
    // per value.
    struct Step {
        std::string_view name;   // a member, or empty for a list place
        std::size_t index = 0;
    };
    std::vector<Step> path;

    std::string PathText() const {
        std::string t;
        for (const Step& s : path) {
            if (!s.name.empty()) {
                if (!t.empty()) t += '.';
                t += s.name;
            } else {
                t += '[' + std::to_string(s.index) + ']';
            }
        }
        return t;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw SaveJsonError(path.empty() ? what : what + " for \"" + PathText() + "\"");
    }
    std::int32_t Int32(const nlohmann::json& j) const {
        if (!j.is_number_integer()) Fail("expected a whole number");
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                                   : j.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min())
            Fail("whole number out of 32-bit range");
        return static_cast<std::int32_t>(j.get<std::int64_t>());
    }
    template <class N>
    N Number(const nlohmann::json& j) const {
        if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            if (s == "NaN") return std::numeric_limits<N>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<N>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<N>::infinity();
        }
        if (j.is_number_unsigned()) return static_cast<N>(j.get<std::uint64_t>());
        if (j.is_number_integer()) return static_cast<N>(j.get<std::int64_t>());
        if (!j.is_number_float()) Fail("expected a number");
        const double d = j.get<double>(); // the parser refuses what overflows a double
        if constexpr (std::is_same_v<N, float>) {
            // Out of range unless it rounds to the largest float.
            constexpr double kLimit = 3.4028235677973366e38; // FLT_MAX + half its last step
            if (std::fabs(d) >= kLimit) Fail("number out of float range");
        }
        return static_cast<N>(d);
    }

    void Value(const nlohmann::json& j, ByteArray& v) {
        v.clear();
        if (j.is_null()) return;
        if (!j.is_array()) Fail("expected an array");
        v.reserve(j.size());
        for (const auto& e : j) {
            const std::int32_t b = Int32(e);
            if (b < 0 || b > 255) Fail("byte value " + std::to_string(b) + " out of range");
            v.push_back(static_cast<std::uint8_t>(b));
        }
    }
    void Value(const nlohmann::json& j, std::string& v) {
        if (j.is_null()) v.clear();
        else if (j.is_string()) v = j.get<std::string>();
        else Fail("expected a string");
    }
    void Value(const nlohmann::json& j, SafeInt& v) {
        SafeWords w = Words(j);
        v = SafeInt::FromWords(w.value, w.salt);
    }
    void Value(const nlohmann::json& j, SafeFloat& v) {
        SafeWords w = Words(j);
        v = SafeFloat::FromWords(w.value, w.salt);
    }
    void Value(const nlohmann::json& j, bool& v) {
        if (!j.is_boolean()) Fail("expected true or false");
        v = j.get<bool>();
    }
    void Value(const nlohmann::json& j, std::int32_t& v) { v = Int32(j); }
    void Value(const nlohmann::json& j, float& v) { v = Number<float>(j); }
    void Value(const nlohmann::json& j, double& v) { v = Number<double>(j); }
    template <class T>
        requires HasFields<T> || fields::Is<T, DataPlayer>
    void Value(const nlohmann::json& j, T& v) {
        if (!j.is_object()) Fail("expected an object");
        fields::Record(v, [&](std::string_view name, auto& field) {
            auto it = j.find(name);
            if (it == j.end()) return;
            path.push_back({name});
            Value(*it, field);
            path.pop_back();
        });
    }
    template <class T>
    void Value(const nlohmann::json& j, std::vector<T>& list) {
        list.clear();
        if (j.is_null()) return;
        if (!j.is_array()) Fail("expected an array");
        list.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            path.push_back({{}, i});
            Value(j[i], list[i]);
            path.pop_back();
        }
    }
    SafeWords Words(const nlohmann::json& j) {
        if (!j.is_object()) Fail("expected an object");
        SafeWords w;
        if (auto it = j.find("value"); it != j.end()) w.value = Int32(*it);
        if (auto it = j.find("salt"); it != j.end()) w.salt = Int32(*it);
        return w;
    }
};

// The deepest nesting of arrays and objects in the text, brackets inside
// strings not counted. A linear scan before parsing is much cheaper than a
// parser callback on every value, and refuses a deep text before any of it is
// built.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

void PadSeats(DataPlayer& rec) {
    // The incubator has three seats and the screens index all three; a
    // present but short seat list gets empty seats rather than a crash later.
    if (!rec.EggsSiting.empty() && rec.EggsSiting.size() < 3) rec.EggsSiting.resize(3);
}

// ---- plain form ------------------------------------------------------------

struct PlainWriter {
    nlohmann::ordered_json Value(const ByteArray& v) { return RecordText::ByteArrayToString(v); }
    nlohmann::ordered_json Value(const std::string& v) { return v; }
    nlohmann::ordered_json Value(const SafeInt& v) { return v.Get(); }
    nlohmann::ordered_json Value(const SafeFloat& v) { return Number(v.Get()); }
    nlohmann::ordered_json Value(bool v) { return v; }
    nlohmann::ordered_json Value(std::int32_t v) { return v; }
    nlohmann::ordered_json Value(float v) { return Number(v); }
    nlohmann::ordered_json Value(double v) { return Number(v); }
    template <class T>
        requires HasFields<T>
    nlohmann::ordered_json Value(const T& v) {
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        fields::Record(v, [&](std::string_view name, const auto& field) { o[std::string(name)] = Value(field); });
        return o;
    }
    template <class T>
    nlohmann::ordered_json Value(const std::vector<T>& list) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const auto& e : list) a.push_back(Value(e));
        return a;
    }
    static nlohmann::ordered_json Number(double v) {
        if (std::isfinite(v)) return v;
        return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
    }
};

struct PlainReader {
    std::string path;

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::invalid_argument("record." + path + ": " + what);
    }
    double Number(const nlohmann::json& j) const {
        if (j.is_number()) return j.get<double>();
        if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<double>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
        }
        Fail("expected a number");
    }
    std::int32_t Whole(const nlohmann::json& j) const {
        if (!j.is_number_integer()) Fail("expected a whole number");
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) Fail("out of range");
            return static_cast<std::int32_t>(u);
        }
        auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            Fail("out of range");
        return static_cast<std::int32_t>(v);
    }

    void Value(const nlohmann::json& j, ByteArray& v) {
        if (j.is_string()) {
            v = RecordText::StringToByteArray(j.get_ref<const std::string&>());
            return;
        }
        if (!j.is_array()) Fail("expected a text or an array of bytes");
        ByteArray out;
        for (const auto& e : j) {
            std::int32_t b = Whole(e);
            if (b < 0 || b > 255) Fail("byte out of range");
            out.push_back(static_cast<std::uint8_t>(b));
        }
        v = std::move(out);
    }
    void Value(const nlohmann::json& j, std::string& v) {
        if (!j.is_string()) Fail("expected a text");
        v = j.get<std::string>();
    }
    void Value(const nlohmann::json& j, SafeInt& v) { v = Whole(j); }
    void Value(const nlohmann::json& j, SafeFloat& v) { v = static_cast<float>(Number(j)); }
    void Value(const nlohmann::json& j, bool& v) {
        if (!j.is_boolean()) Fail("expected true or false");
        v = j.get<bool>();
    }
    void Value(const nlohmann::json& j, std::int32_t& v) { v = Whole(j); }
    void Value(const nlohmann::json& j, float& v) { v = static_cast<float>(Number(j)); }
    void Value(const nlohmann::json& j, double& v) { v = Number(j); }
    template <class T>
        requires HasFields<T>
    void Value(const nlohmann::json& j, T& v) {
        if (!j.is_object()) Fail("expected an object");
        Merge(j, v);
    }
    // Element by element: patch element i merges into element i.
    template <class T>
    void Value(const nlohmann::json& j, std::vector<T>& list) {
        if (!j.is_array()) Fail("expected an array");
        const std::string here = path;
        for (std::size_t i = 0; i < j.size(); ++i) {
            path = here + "[" + std::to_string(i) + "]";
            if (j[i].is_null()) continue;
            if (i >= list.size()) list.resize(i + 1);
            Value(j[i], list[i]);
        }
        path = here;
    }
    // Merge patch over the members of one object.
    template <class T>
    void Merge(const nlohmann::json& patch, T& object) {
        const std::string here = path;
        fields::Record(object, [&](std::string_view name, auto& field) {
            auto it = patch.find(std::string(name));
            if (it == patch.end()) return;
            path = here.empty() ? std::string(name) : here + "." + std::string(name);
            if (it->is_null()) field = std::remove_reference_t<decltype(field)>{};
            else Value(*it, field);
        });
        path = here;
    }
};

} // namespace

std::string ToSaveJson(const DataPlayer& record) {
    SaveWriter w;
    w.out.reserve(kTypicalSaveSize);
    w.Value(record);
    return std::move(w.out);
}

std::unique_ptr<DataPlayer> FromSaveJson(std::string_view json) {
    auto rec = std::make_unique<DataPlayer>(DataPlayer::NoId{});
    if (NestingDepth(json) > kMaxDepth) throw SaveJsonError("nesting too deep");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        throw SaveJsonError(e.what());
    }
    SaveReader{}.Value(doc, *rec);
    if (!doc.contains("ID")) rec->ID = RecordText::StringToByteArray(DataPlayer::NewIdText());
    PadSeats(*rec);
    return rec;
}

nlohmann::ordered_json ToPlainJson(const DataPlayer& record) {
    PlainWriter pw;
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    fields::Record(record, [&](std::string_view name, const auto& field) { o[std::string(name)] = pw.Value(field); });
    return o;
}

void MergePlainJson(DataPlayer& record, const nlohmann::json& patch) {
    if (!patch.is_object()) throw std::invalid_argument("record: expected an object");
    DataPlayer merged = record; // all or nothing: the live record changes only on success
    PlainReader pr;
    pr.Merge(patch, merged);
    PadSeats(merged);
    record = std::move(merged);
}

} // namespace dl
