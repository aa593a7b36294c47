/*
 * Judges an address by its scheme once control bytes are ruled out, comparing in lower case so
 * "HTTPS:" passes too.
 */
#include "platform/headless/UrlCheck.h"

#include <cctype>
#include <string>

namespace plat {

bool IsOpenableUrl(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    if (scheme == "mailto") return !rest.empty();
    return false;
}

} // namespace plat
