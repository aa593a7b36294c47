#pragma once
// UrlCheck — which addresses the platform agrees to hand to a browser.
//
//   plat::IsOpenableUrl("https://example.org/privacy")   // true
//   plat::IsOpenableUrl("file:///etc/passwd")           // false
//
// Opening an address starts another program (xdg-open and whatever handler
// it picks), so only web and mail links are passed on: http, https and
// mailto, with no control characters. Everything else is refused and logged.
// A scheme check by hand: a URI parser (uriparser) would accept every
// scheme and still need this list, and the browser parses the rest.
#include <string_view>

namespace plat {

bool IsOpenableUrl(std::string_view url);

} // namespace plat
