/*
 * Writes JSON straight into a string and reads it back by pulling one token at a time, with no
 * tree in between. Each Writer value first passes BeforeValue, which decides on the comma from one
 * bit per open container. Reader keeps a position and a stack of open containers; NextKey and
 * NextElement step through them, and the caller must read or Skip each value before asking for the
 * next. Faults in the text leave through Fail as an Error that carries the current offset.
 */
#include "game/record/JsonText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dl::jsontext {

// ---- writer ------------------------------------------------------------------

void Writer::BeforeValue() {
    // Key has already placed the comma for this member, so the value after it only clears the
    // flag.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0) return;
    // The innermost container is at depth_ - 1. In [1,2] the 1 finds its bit set and clears it,
    // and the 2 finds it clear and writes the comma.
    const std::uint64_t bit = std::uint64_t{1} << (depth_ - 1);
    if (firstBits_ & bit) firstBits_ &= ~bit;
    else out_ += ',';
}

void Writer::Open(char c) {
    BeforeValue();
    // Must come before the shift below: with 64 containers open it would shift a 64-bit value by
    // 64, which is undefined.
    if (depth_ >= 64) throw Error("JSON writer: nesting too deep");
    out_ += c;
    firstBits_ |= std::uint64_t{1} << depth_;
    ++depth_;
}

// Does not check that the bracket matches the open container; callers must pair their Begin and
// End calls. An empty container leaves its bit set, which does no harm because Open sets it again.
void Writer::Close(char c) {
    out_ += c;
    --depth_;
}

void Writer::BeginObject() { Open('{'); }
void Writer::EndObject() { Close('}'); }
void Writer::BeginArray() { Open('['); }
void Writer::EndArray() { Close(']'); }

void Writer::Bytes(const std::uint8_t* data, std::size_t size) {
    BeforeValue();
    out_ += '[';
    for (std::size_t i = 0; i < size; ++i) {
        if (i) out_ += ',';
        // Digits are written by hand without leading zeros. For 105 the tests give '1', then 10 %
        // 10 = '0', then '5', so the inner zero is kept.
        const unsigned b = data[i];
        if (b >= 100) out_ += static_cast<char>('0' + b / 100);
        if (b >= 10) out_ += static_cast<char>('0' + b / 10 % 10);
        out_ += static_cast<char>('0' + b % 10);
    }
    out_ += ']';
}

void Writer::Key(std::string_view name) {
    BeforeValue();
    AppendQuoted(name);
    out_ += ':';
    afterKey_ = true;
}

void Writer::Int(std::int64_t v) {
    BeforeValue();
    // The longest value, the lowest 64-bit integer, takes 20 characters, so to_chars cannot run
    // out of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void Writer::Float(float v) {
    // Returns before BeforeValue because String calls it itself; calling it twice would add a
    // stray comma inside an array.
    if (!std::isfinite(v)) return String(std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"));
    BeforeValue();
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back as this float
    out_.append(buf, r.ptr);
}

void Writer::Double(double v) {
    if (!std::isfinite(v)) return String(std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"));
    BeforeValue();
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void Writer::Bool(bool v) {
    BeforeValue();
    out_ += v ? "true" : "false";
}

void Writer::Null() {
    BeforeValue();
    out_ += "null";
}

void Writer::String(std::string_view v) {
    BeforeValue();
    AppendQuoted(v);
}

void Writer::AppendQuoted(std::string_view v) {
    out_ += '"';
    std::size_t start = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto c = static_cast<unsigned char>(v[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out_.append(v.substr(start, i - start));
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += hex[c >> 4];
            out_ += hex[c & 15];
        }
        }
        start = i + 1;
    }
    out_.append(v.substr(start));
    out_ += '"';
}

// ---- reader ------------------------------------------------------------------

void Reader::Fail(std::string_view what) const {
    std::string msg(what);
    // context_ is only a view, so the text given to SetContext must stay alive while reading goes
    // on.
    if (!context_.empty()) msg += " for \"" + std::string(context_) + "\"";
    msg += " at offset " + std::to_string(pos_);
    throw Error(msg);
}

void Reader::SkipSpace() {
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
        ++pos_;
    }
}

char Reader::Peek() {
    SkipSpace();
    // The '\0' at the end of the text matches no token, so callers fail with their usual message
    // and need no separate end check.
    return pos_ < text_.size() ? text_[pos_] : '\0';
}

void Reader::Expect(char c, std::string_view what) {
    if (Peek() != c) Fail(what);
    ++pos_;
}

void Reader::Literal(std::string_view word) {
    // Looks only at the word itself. In nullx the x stays unread and is turned down by whichever
    // check comes next.
    if (text_.substr(pos_, word.size()) != word) Fail("expected " + std::string(word));
    pos_ += word.size();
}

void Reader::Push(Kind kind) {
    if (stack_.size() >= kMaxDepth) Fail("nesting too deep");
    // stack_ and first_ grow and shrink together; NextIn relies on the back of both describing the
    // same container.
    stack_.push_back(kind);
    first_.push_back(true);
}

// Steps to the next item or closes the container. Only the comma is consumed here, so [1,] returns
// true after the comma and the value reader then fails on the bracket; [,1] fails the same way,
// because no comma is taken before the first item.
bool Reader::NextIn(Kind kind, char close) {
    if (stack_.empty() || stack_.back() != kind) Fail("reader misuse: no open container");
    char c = Peek();
    if (c == close) {
        ++pos_;
        stack_.pop_back();
        first_.pop_back();
        return false;
    }
    if (!first_.back()) {
        if (c != ',') Fail(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
        ++pos_;
    }
    first_.back() = false;
    return true;
}

void Reader::BeginObject() {
    Expect('{', "expected an object");
    Push(Kind::Object);
}

bool Reader::NextKey(std::string& key) {
    if (!NextIn(Kind::Object, '}')) return false;
    if (Peek() != '"') Fail("expected a member name");
    // ParseString appends, so without this the new name would be joined to the previous one.
    key.clear();
    ParseString(&key);
    Expect(':', "expected ':'");
    return true;
}

void Reader::BeginArray() {
    Expect('[', "expected an array");
    Push(Kind::Array);
}

bool Reader::NextElement() { return NextIn(Kind::Array, ']'); }

bool Reader::TryNull() {
    if (Peek() != 'n') return false;
    Literal("null");
    return true;
}

bool Reader::Bool() {
    char c = Peek();
    if (c == 't') {
        Literal("true");
        return true;
    }
    if (c == 'f') {
        Literal("false");
        return false;
    }
    Fail("expected true or false");
}

// Checks the JSON number grammar and returns the matching text unconverted. pos_ moves only on
// success, so a malformed number is reported at its start. integral describes the spelling, not
// the value: 1e3 counts as not integral.
std::string_view Reader::NumberToken(bool& integral) {
    SkipSpace();
    const std::size_t start = pos_;
    auto digit = [&](std::size_t i) { return i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; };
    std::size_t i = pos_;
    if (i < text_.size() && text_[i] == '-') ++i;
    if (!digit(i)) Fail("expected a number");
    // A leading zero ends the whole part. Of 012 only the 0 is taken, and the 12 left behind fails
    // the next check.
    if (text_[i] == '0') ++i;
    else while (digit(i)) ++i;
    integral = true;
    if (i < text_.size() && text_[i] == '.') {
        integral = false;
        ++i;
        if (!digit(i)) Fail("expected digits after '.'");
        while (digit(i)) ++i;
    }
    if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
        integral = false;
        ++i;
        if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
        if (!digit(i)) Fail("expected an exponent");
        while (digit(i)) ++i;
    }
    pos_ = i;
    return text_.substr(start, i - start);
}

std::int32_t Reader::Int32() {
    bool integral = false;
    std::string_view tok = NumberToken(integral);
    if (!integral) Fail("expected a whole number");
    // Most numbers of the record are short; nine digits can't overflow.
    if (tok.size() <= 9 && tok[0] != '-') {
        std::int32_t small = 0;
        for (char c : tok) small = small * 10 + (c - '0');
        return small;
    }
    // Negative and longer tokens go through 64 bits, so 2147483648 is parsed in full and then
    // refused instead of wrapping. A token too long even for 64 bits is caught by r.ec.
    std::int64_t v = 0;
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    if (r.ec != std::errc() || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        Fail("whole number out of 32-bit range");
    return static_cast<std::int32_t>(v);
}

namespace {
// Accepts exactly the three spellings the Writer produces and leaves out untouched for anything
// else.
template <class T>
bool NonFinite(std::string_view s, T& out) {
    if (s == "NaN") out = std::numeric_limits<T>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<T>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<T>::infinity();
    else return false;
    return true;
}
} // namespace

float Reader::Float() {
    if (Peek() == '"') {
        float v = 0;
        if (!NonFinite(String(), v)) Fail("expected a number");
        return v;
    }
    bool integral = false;
    std::string_view tok = NumberToken(integral);
    float v = 0;
    // Parsed directly as a float, since going through a double could round twice. from_chars would
    // also take words such as inf, but NumberToken has already insisted on a digit. A value like
    // 1e39 fails as out of range.
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    if (r.ec != std::errc()) Fail("number out of float range");
    return v;
}

double Reader::Double() {
    if (Peek() == '"') {
        double v = 0;
        if (!NonFinite(String(), v)) Fail("expected a number");
        return v;
    }
    bool integral = false;
    std::string_view tok = NumberToken(integral);
    double v = 0;
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    if (r.ec != std::errc()) Fail("number out of double range");
    return v;
}

std::string Reader::String() {
    if (Peek() != '"') Fail("expected a string");
    std::string s;
    ParseString(&s);
    return s;
}

namespace {
// Encodes one code point in one to four bytes. U+00E9 takes the second branch: 0xC0 | 3 gives C3
// and 0x80 | 0x29 gives A9. Surrogates must be replaced beforehand, as ParseString does, because
// they would be encoded here like any other value.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

// Reads the string at pos_ (which is at its opening quote) into *out, or
// only checks it when out is null.
void Reader::ParseString(std::string* out) {
    ++pos_; // opening quote
    auto hex4 = [&]() -> std::uint32_t {
        // One check covers all four digits, so the loop can index without testing the end again.
        if (pos_ + 4 > text_.size()) Fail("incomplete \\u escape");
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else Fail("bad \\u escape");
        }
        return v;
    };
    // start marks the first byte not yet copied. Plain stretches are appended whole at an escape
    // or at the closing quote; bytes from 0x80 up pass through without a UTF-8 check.
    std::size_t start = pos_;
    while (true) {
        if (pos_ >= text_.size()) Fail("unterminated string");
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            if (out) out->append(text_.substr(start, pos_ - start));
            ++pos_;
            return;
        }
        if (c < 0x20) Fail("control character in string");
        if (c != '\\') {
            ++pos_;
            continue;
        }
        if (out) out->append(text_.substr(start, pos_ - start));
        ++pos_;
        if (pos_ >= text_.size()) Fail("unterminated string");
        char e = text_[pos_++];
        char plain = 0;
        switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
            std::uint32_t cp = hex4();
            if (cp >= 0xD800 && cp <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
                std::size_t save = pos_;
                pos_ += 2;
                std::uint32_t lo = hex4();
                if (lo >= 0xDC00 && lo <= 0xDFFF) cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                else pos_ = save; // not a pair: the high half stands alone
            }
            if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD; // a lone surrogate is no character
            if (out) AppendUtf8(*out, cp);
            break;
        }
        default: Fail("bad escape in string");
        }
        if (plain && out) *out += plain;
        start = pos_;
    }
}

void Reader::Skip() {
    // Iterative, so a hostile document can't exhaust the stack; depth is
    // bounded by Push like everything else.
    const std::size_t base = stack_.size();
    do {
        if (stack_.size() > base) {
            const bool more = stack_.back() == Kind::Object ? NextIn(Kind::Object, '}') : NextIn(Kind::Array, ']');
            // In a do-while, continue jumps to the condition, so closing the outermost skipped
            // container ends the loop instead of reading another value.
            if (!more) continue;
            if (stack_.back() == Kind::Object) {
                if (Peek() != '"') Fail("expected a member name");
                ParseString(nullptr);
                Expect(':', "expected ':'");
            }
        }
        switch (Peek()) {
        case '{': ++pos_; Push(Kind::Object); break;
        case '[': ++pos_; Push(Kind::Array); break;
        case '"': ParseString(nullptr); break;
        case 't': Literal("true"); break;
        case 'f': Literal("false"); break;
        case 'n': Literal("null"); break;
        // Anything else must be a number; a stray character or the end of the text fails inside
        // NumberToken.
        default: {
            bool integral = false;
            NumberToken(integral);
        }
        }
    } while (stack_.size() > base);
}

void Reader::End() {
    SkipSpace();
    // Catches leftovers such as a second object, which the value readers leave unread.
    if (pos_ != text_.size()) Fail("unexpected text after the record");
}

} // namespace dl::jsontext
