#include "game/record/DataPlayerJson.h"

#include "game/record/DataPlayerFields.h"
#include "game/record/JsonText.h"
#include "game/record/RecordText.h"

#include <cmath>
#include <limits>

namespace dl {
namespace {

template <class T>
concept HasFields = fields::Is<T, DataPlayer::CardStruct> || fields::Is<T, DataPlayer::Egg> ||
                    fields::Is<T, MissonElement> || fields::Is<T, eng::Color>;

// A record with 200 eggs is about 40 kB of JSON; reserving that once saves
// a dozen reallocations per save.
constexpr std::size_t kTypicalSaveSize = 48 * 1024;

// ---- save form: writing ----------------------------------------------------

struct SaveWriter {
    jsontext::Writer& w;

    void Value(const ByteArray& v) { w.Bytes(v.data(), v.size()); }
    void Value(const std::string& v) { w.String(v); }
    void Value(const SafeInt& v) { Words(v.Words()); }
    void Value(const SafeFloat& v) { Words(v.Words()); }
    void Value(bool v) { w.Bool(v); }
    void Value(std::int32_t v) { w.Int(v); }
    void Value(float v) { w.Float(v); }
    void Value(double v) { w.Double(v); }
    template <class T>
        requires HasFields<T>
    void Value(const T& v) {
        w.BeginObject();
        fields::Record(v, *this);
        w.EndObject();
    }
    template <class T>
    void Value(const std::vector<T>& list) {
        w.BeginArray();
        for (const auto& e : list) Value(e);
        w.EndArray();
    }
    void Words(SafeWords words) {
        w.BeginObject();
        w.Key("value");
        w.Int(words.value);
        w.Key("salt");
        w.Int(words.salt);
        w.EndObject();
    }
    template <class T>
    void operator()(std::string_view name, const T& member) {
        w.Key(name);
        Value(member);
    }
};

// ---- save form: reading ----------------------------------------------------

struct SaveReader {
    jsontext::Reader& r;

    void Value(ByteArray& v) {
        v.clear();
        if (r.TryNull()) return;
        r.BeginArray();
        while (r.NextElement()) {
            std::int32_t b = r.Int32();
            if (b < 0 || b > 255) throw jsontext::Error("byte value " + std::to_string(b) + " out of range");
            v.push_back(static_cast<std::uint8_t>(b));
        }
    }
    void Value(std::string& v) {
        if (r.TryNull()) v.clear();
        else v = r.String();
    }
    void Value(SafeInt& v) {
        SafeWords w = Words();
        v = SafeInt::FromWords(w.value, w.salt);
    }
    void Value(SafeFloat& v) {
        SafeWords w = Words();
        v = SafeFloat::FromWords(w.value, w.salt);
    }
    void Value(bool& v) { v = r.Bool(); }
    void Value(std::int32_t& v) { v = r.Int32(); }
    void Value(float& v) { v = r.Float(); }
    void Value(double& v) { v = r.Double(); }
    template <class T>
        requires HasFields<T>
    void Value(T& v) {
        r.BeginObject();
        std::string key;
        while (r.NextKey(key)) Member(v, key);
    }
    template <class T>
    void Value(std::vector<T>& list) {
        list.clear();
        if (r.TryNull()) return;
        r.BeginArray();
        while (r.NextElement()) {
            list.emplace_back();
            Value(list.back());
        }
    }
    SafeWords Words() {
        SafeWords w;
        r.BeginObject();
        std::string key;
        while (r.NextKey(key)) {
            if (key == "value") w.value = r.Int32();
            else if (key == "salt") w.salt = r.Int32();
            else r.Skip();
        }
        return w;
    }
    // Reads the value of member `key` into the field of that name, or skips it.
    template <class T>
    void Member(T& object, const std::string& key) {
        bool found = false;
        fields::Record(object, [&](std::string_view name, auto& field) {
            if (found || name != key) return;
            found = true;
            r.SetContext(name);
            Value(field);
        });
        if (!found) r.Skip();
    }
    // Same, noting which top-level members were present.
    bool sawId = false;
    void TopMember(DataPlayer& rec, const std::string& key) {
        if (key == "ID") sawId = true;
        Member(rec, key);
    }
};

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
    jsontext::Writer w(kTypicalSaveSize);
    SaveWriter sw{w};
    w.BeginObject();
    fields::Record(record, sw);
    w.EndObject();
    return w.Take();
}

std::unique_ptr<DataPlayer> FromSaveJson(std::string_view json) {
    auto rec = std::make_unique<DataPlayer>(DataPlayer::NoId{});
    try {
        jsontext::Reader r(json);
        SaveReader sr{r};
        r.BeginObject();
        std::string key;
        while (r.NextKey(key)) sr.TopMember(*rec, key);
        r.SetContext({});
        r.End();
        if (!sr.sawId) rec->ID = RecordText::StringToByteArray(DataPlayer::NewIdText());
    } catch (const jsontext::Error& e) {
        throw SaveJsonError(e.what());
    }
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
