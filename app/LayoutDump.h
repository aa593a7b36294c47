#pragma once
// LayoutDump — the `layout` command: what a player would notice is wrong
// with the screen as it is now.
//
//   nlohmann::json out;
//   if (!app::LayoutReport(host, world, out, error)) ...;   // needs a window
//   out["findings"]   // [{"kind", "path", "figure", ...}], empty when the screen is clean
//
// Kinds of finding:
//   overflow      a text's glyphs run past its box (figure: by how many pixels)
//   broken-word   a line was broken inside a word
//   cut           a text runs past the window's edge
//   contrast      a text against what is drawn behind it is below 4.5:1
//                 (3:1 for large text); measured on the drawn frame
//   overlap       two touchable widgets overlap and neither contains the other
//   covered       a touchable widget of the top window is not the top hit at its centre
//   no-picture    a visible image names a picture that doesn't exist, or is
//                 named an icon and has no picture at all (a blank square)
// Texts and touchables under a window that is not the top one are not
// judged: the top window covers them.
#include <nlohmann/json.hpp>

#include <string>

namespace eng {
class World;
}
namespace plat {
class Host;
}

namespace app {

bool LayoutReport(plat::Host& host, eng::World& world, nlohmann::json& out, std::string& error);

// WCAG contrast ratio of two sRGB colours (components 0..1): 1 to 21.
double ContrastRatio(double r1, double g1, double b1, double r2, double g2, double b2);

}  // namespace app
