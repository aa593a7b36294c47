#pragma once
// Text — a label, with colour and bold/italic/size tags.
//
//   auto* t = obj->AddComponent<eng::Text>();
//   t->text = "<color=#FF7900>Dragon</color>\nCollect <b>1000</b> crystals";
//   t->fontSize = 48;
//   t->alignment = eng::TextAnchor::MiddleCenter;
//   t->plainText();   // "Dragon\nCollect 1000 crystals": what is shown
//   t->runs();        // spans of one style, for the renderer
//
// Rich text (when richText is set): <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> (red, green, blue, white, black, yellow, cyan, magenta, gray,
// grey, clear), <b>, <i>, <size=N> (pixels), each closed by its </tag>. Tags
// nest. A tag that isn't one of these, or a closing tag that doesn't match the
// innermost open one, is shown as written; tags left open run to the end.
// The tags are read by hand: this markup, with its show-as-written rule, is
// the game's own and no XML or HTML parser reads it that way.
// Text is UTF-8 and may hold any Unicode the font has (Cyrillic included).
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace eng {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct TextRun {
    std::string text;   // UTF-8, may contain '\n'
    Color color;        // the Text's colour unless a tag set one
    bool bold = false;
    bool italic = false;
    float fontSize = 0.0f;
    bool operator==(const TextRun&) const = default;
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    std::string font;           // empty: the renderer's default font
    float fontSize = 40.0f;     // reference pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;           // wrap at the rect's width (otherwise overflow)
    float lineSpacing = 1.0f;
    bool bold = false;          // the whole text

    // The characters shown (tags removed), and the styled spans; recomputed
    // whenever text, colour, size or the rich-text flag changed.
    const std::string& plainText() const;
    const std::vector<TextRun>& runs() const;

private:
    void Refresh() const;
    mutable std::string cachedSource_;
    mutable Color cachedColor_;
    mutable float cachedSize_ = -1.0f;
    mutable bool cachedRich_ = true;
    mutable bool cachedBold_ = false;
    mutable bool cacheValid_ = false;
    mutable std::string plain_;
    mutable std::vector<TextRun> runs_;
};

// Parses rich text into runs (the function behind Text::runs()).
std::vector<TextRun> ParseRichText(const std::string& text, const Color& baseColor, float fontSize,
                                   bool bold = false);

} // namespace eng
