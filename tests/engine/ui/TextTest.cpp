/*
 * Checks how tagged text becomes styled runs, first through the parser with a table of cases, then
 * through a Text component whose fields are changed directly. The component is used alone, without
 * a world or canvas.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
const Color kOrange = Color::FromBytes(0xFF, 0x79, 0x00);
}

TEST(RichText, SplitsTaggedTextIntoStyledRuns) {
    struct Case {
        const char* text;
        std::string plain;
        std::vector<TextRun> runs;
    };
    // Runs without a colour tag take the base colour given to the parser, so this must stay the
    // same as the colour passed in the loop below.
    const Color w = Color::white;
    const Case cases[] = {
        {"plain", "plain", {{"plain", w}}},
        {"<color=#FF7900>Dragon</color>\nCollect 5",
         "Dragon\nCollect 5",
         {{"Dragon", kOrange}, {"\nCollect 5", w}}},
        {"a<b>b<i>c</i></b>d", "abcd",
         {{"a", w}, {"b", w, true}, {"c", w, true, true}, {"d", w}}},
        {"<size=20>s</size>", "s", {{"s", w, false, false, 20.0f}}},
        {"<color=red>r<color=#00FF0080>g</color>r</color>", "rgr",
         {{"r", Color::red}, {"g", Color{0, 1, 0, 128 / 255.0f}}, {"r", Color::red}}},
        // Not ours, or unbalanced: shown as written.
        {"a<u>b</u>", "a<u>b</u>", {{"a<u>b</u>", w}}},
        {"x</b>y", "x</b>y", {{"x</b>y", w}}},
        {"<color=#XYZ>q</color>", "<color=#XYZ>q</color>", {{"<color=#XYZ>q</color>", w}}},
        {"<b>open", "open", {{"open", w, true}}},
        {"1 < 2 > 0", "1 < 2 > 0", {{"1 < 2 > 0", w}}},
        {"Привет, <b>дракон</b>", "Привет, дракон", {{"Привет, ", w}, {"дракон", w, true}}},
    };
    for (const Case& c : cases) {
        std::vector<TextRun> expected = c.runs;
        // A size of 0 in the table means "not set by a tag" and is replaced by the base size, 40.
        // Only the size-tag case gives its own value, 20.
        for (TextRun& r : expected)
            if (r.fontSize == 0.0f) r.fontSize = 40.0f;
        const std::vector<TextRun> runs = ParseRichText(c.text, Color::white, 40.0f);
        EXPECT_EQ(runs, expected) << c.text;
        std::string plain;
        for (const TextRun& r : runs) plain += r.text;
        EXPECT_EQ(plain, c.plain) << c.text;
    }
}

TEST(RichText, TextComponentRecomputesWhenItsFieldsChange) {
    Text t;
    t.text = "<b>5</b> crystals";
    EXPECT_EQ(t.plainText(), "5 crystals");
    t.text = "<b>6</b>";
    EXPECT_EQ(t.plainText(), "6");
    t.color = Color{1, 1, 1, 0.5f};
    // The new alpha shows in the runs with no refresh call between the write and the read.
    EXPECT_EQ(t.runs()[0].color.a, 0.5f);
    t.richText = false;
    EXPECT_EQ(t.plainText(), "<b>6</b>");
    t.text.clear();
    // Empty text gives no runs at all, so indexing the first run is valid only for text that isn't
    // empty.
    EXPECT_TRUE(t.runs().empty());
}
