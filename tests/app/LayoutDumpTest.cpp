// The layout check's contrast measure against the ratios the guidelines give.
#include "app/LayoutDump.h"

#include <gtest/gtest.h>

namespace {

TEST(LayoutContrast, MatchesTheKnownRatios) {
    struct Case {
        double fg[3], bg[3], ratio;
    };
    const double grey = 0x76 / 255.0;  // #767676, the lightest grey that passes 4.5:1 on white
    const Case cases[] = {
        {{1, 1, 1}, {0, 0, 0}, 21.0},
        {{0.3, 0.6, 0.9}, {0.3, 0.6, 0.9}, 1.0},
        {{grey, grey, grey}, {1, 1, 1}, 4.54},
        {{1, 0, 0}, {1, 1, 1}, 4.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(app::ContrastRatio(c.fg[0], c.fg[1], c.fg[2], c.bg[0], c.bg[1], c.bg[2]), c.ratio, 0.01);
        // The order of the two colours doesn't matter.
        EXPECT_NEAR(app::ContrastRatio(c.bg[0], c.bg[1], c.bg[2], c.fg[0], c.fg[1], c.fg[2]), c.ratio, 0.01);
    }
}

}  // namespace
