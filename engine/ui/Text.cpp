/*
 * Splits a label with markup into runs of one style each. ParseRichText scans the text, asks
 * ReadTag about each '<' and keeps the open tags on a stack, from which the style of the next
 * piece is computed. Text caches the runs and their joined characters; both getters go through
 * Refresh, which parses again only when an input has changed.
 */
#include "engine/ui/Text.h"

#include <charconv>
#include <string_view>

namespace eng {

namespace {

// An open tag on the parser's stack. Only the field that belongs to kind has meaning: color for
// Color_, size for Size.
struct Style {
    enum Kind { Color_, Bold, Italic, Size } kind;
    Color color;
    float size = 0.0f;
};

struct Parsed {
    bool closing = false;
    Style::Kind kind = Style::Bold;
    Color color;
    float size = 0.0f;
};

// Reads a tag at text[i] == '<'; returns its length, 0 when it is no tag of ours.
std::size_t ReadTag(std::string_view text, std::size_t i, Parsed& out) {
    // The nearest '>' ends the tag, so in "<a <b>" the first '<' yields the body "a <b", which is
    // rejected, and the scan later finds <b> by itself.
    const std::size_t end = text.find('>', i);
    if (end == std::string_view::npos) return 0;
    std::string_view body = text.substr(i + 1, end - i - 1);
    out = Parsed{};
    if (!body.empty() && body[0] == '/') {
        out.closing = true;
        body.remove_prefix(1);
    }
    if (out.closing) {
        if (body == "color") out.kind = Style::Color_;
        else if (body == "b") out.kind = Style::Bold;
        else if (body == "i") out.kind = Style::Italic;
        else if (body == "size") out.kind = Style::Size;
        else return 0;
        // Counts both brackets: "</b>" at i = 3 has its '>' at 6 and returns 4.
        return end - i + 1;
    }
    if (body == "b") {
        out.kind = Style::Bold;
    } else if (body == "i") {
        out.kind = Style::Italic;
    } else if (body.starts_with("color=")) {
        std::string_view v = body.substr(6);
        // The size test keeps a lone quote from matching itself as both opening and closing quote.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        out.kind = Style::Color_;
        if (!ParseHtmlColor(v, out.color)) return 0;
    } else if (body.starts_with("size=")) {
        const std::string_view v = body.substr(5);
        int px = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), px);
        // The number must fill the whole value: "12px" leaves characters over, and zero, negative
        // or overflowing sizes fail too.
        if (ec != std::errc() || p != v.data() + v.size() || px <= 0) return 0;
        out.kind = Style::Size;
        out.size = float(px);
    } else {
        return 0;
    }
    return end - i + 1;
}

} // namespace

std::vector<TextRun> ParseRichText(const std::string& text, const Color& baseColor, float fontSize, bool bold) {
    std::vector<TextRun> runs;
    std::vector<Style> stack;
    // Replays the stack from the outermost tag inward, so the innermost colour and size win, and
    // popping a tag brings the outer style back.
    auto current = [&] {
        TextRun r;
        r.color = baseColor;
        r.bold = bold;
        r.fontSize = fontSize;
        for (const Style& s : stack) {
            // Fading the label fades tagged text as well: a tag alpha of 0.5 under a base alpha of
            // 0.5 gives 0.25.
            if (s.kind == Style::Color_) r.color = Color{s.color.r, s.color.g, s.color.b, s.color.a * baseColor.a};
            if (s.kind == Style::Bold) r.bold = true;
            if (s.kind == Style::Italic) r.italic = true;
            if (s.kind == Style::Size) r.fontSize = s.size;
        }
        return r;
    };
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        TextRun style = current();
        // Joins equal neighbours, so "a<b></b>b" becomes one run "ab".
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
            runs.back().italic == style.italic && runs.back().fontSize == style.fontSize) {
            runs.back().text.append(piece);
            return;
        }
        style.text = std::string(piece);
        runs.push_back(std::move(style));
    };

    const std::string_view s = text;
    // literalStart marks the first character not yet appended. It moves only past a consumed tag,
    // which is how rejected tags stay in the text.
    std::size_t i = 0, literalStart = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        Parsed tag;
        const std::size_t len = ReadTag(s, i, tag);
        bool consumed = false;
        if (len > 0) {
            if (!tag.closing) {
                // The text before the tag must be appended before the stack changes, or it would
                // take the new style.
                append(s.substr(literalStart, i - literalStart));
                stack.push_back(Style{tag.kind, tag.color, tag.size});
                consumed = true;
            } else if (!stack.empty() && stack.back().kind == tag.kind) {
                append(s.substr(literalStart, i - literalStart));
                stack.pop_back();
                consumed = true;
            }
        }
        if (consumed) {
            i += len;
            literalStart = i;
        } else {
            ++i;  // shown as written
        }
    }
    // Adds the tail in whatever style is still open; it is empty when the text ends with a
    // consumed tag.
    append(s.substr(literalStart));
    return runs;
}

void Text::Refresh() const {
    // cacheValid_ forces the first parse even if the fields happen to equal the cache's initial
    // values.
    if (cacheValid_ && cachedSource_ == text && cachedColor_ == color && cachedSize_ == fontSize &&
        cachedRich_ == richText && cachedBold_ == bold)
        return;
    cachedSource_ = text;
    cachedColor_ = color;
    cachedSize_ = fontSize;
    cachedRich_ = richText;
    cachedBold_ = bold;
    cacheValid_ = true;
    if (richText) {
        runs_ = ParseRichText(text, color, fontSize, bold);
    } else {
        runs_.clear();
        if (!text.empty()) runs_.push_back(TextRun{text, color, bold, false, fontSize});
    }
    plain_.clear();
    for (const TextRun& r : runs_) plain_ += r.text;
}

// The reference points into the cache, whose contents are rewritten by the first getter call after
// a change.
const std::string& Text::plainText() const {
    Refresh();
    return plain_;
}

const std::vector<TextRun>& Text::runs() const {
    Refresh();
    return runs_;
}

} // namespace eng
