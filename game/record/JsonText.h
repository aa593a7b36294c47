#pragma once
// JsonText — a small, strict JSON writer and pull reader for the save record.
//
// The save is written and read on the main thread every few seconds, so the
// record's JSON is produced and consumed directly, without building a
// document tree: writing and reading a large record take a few tens of
// microseconds instead of close to a millisecond.
//
//   jsontext::Writer w;  w.BeginObject(); w.Key("Level"); w.Int(3); w.EndObject();
//   jsontext::Reader r(w.Text());
//   r.BeginObject();
//   std::string key;
//   while (r.NextKey(key)) { if (key == "Level") level = r.Int32(); else r.Skip(); }
//   r.End();
//
// The reader accepts exactly RFC 8259 JSON (no comments, no trailing commas,
// no leading zeros), nests at most kMaxDepth levels, and reports every fault by
// throwing jsontext::Error with what was expected and the byte offset.
// Non-finite floats are written as the strings "NaN", "Infinity" and
// "-Infinity" (JSON has no such numbers) and read back from them.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dl::jsontext {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Writer {
public:
    explicit Writer(std::size_t reserve = 0) { out_.reserve(reserve); }
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // A member name inside an object; the value follows.
    void Key(std::string_view name);
    void Int(std::int64_t v);
    void Float(float v);
    void Double(double v);
    void Bool(bool v);
    void Null();
    // Escapes quotes, backslashes and control characters; other bytes pass
    // through unchanged.
    void String(std::string_view v);
    // An array of byte numbers, e.g. [66,111,98].
    void Bytes(const std::uint8_t* data, std::size_t size);
    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    void BeforeValue();
    void Open(char c);
    void Close(char c);
    void AppendQuoted(std::string_view v);
    std::string out_;
    // Bit d set: the container open at depth d has no element yet. The
    // record nests four levels; 64 is far beyond any caller.
    std::uint64_t firstBits_ = 0;
    int depth_ = 0;
    bool afterKey_ = false;
};

class Reader {
public:
    static constexpr std::size_t kMaxDepth = 64;

    explicit Reader(std::string_view text) : text_(text) {}

    void BeginObject();
    // The next member's name; false (and the object closed) at its end.
    bool NextKey(std::string& key);
    void BeginArray();
    // True when another element follows; false (and the array closed) at its end.
    bool NextElement();

    // Consumes a null when one is next.
    bool TryNull();
    bool Bool();
    std::int32_t Int32();
    float Float();
    double Double();
    std::string String();
    // Skips any one value.
    void Skip();
    // Only white space may follow the value read.
    void End();

    // Names the member being read, for error messages.
    void SetContext(std::string_view context) { context_ = context; }

private:
    enum class Kind { Object, Array };
    [[noreturn]] void Fail(std::string_view what) const;
    void SkipSpace();
    char Peek();
    void Expect(char c, std::string_view what);
    void Literal(std::string_view word);
    std::string_view NumberToken(bool& integral);
    void ParseString(std::string* out);
    void Push(Kind kind);
    bool NextIn(Kind kind, char close);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<Kind> stack_;
    std::vector<bool> first_;
    std::string_view context_;
};

} // namespace dl::jsontext
