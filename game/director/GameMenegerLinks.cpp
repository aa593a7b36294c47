// The director's web links: the support, privacy-policy and terms buttons.
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/director/GameMeneger.h"

namespace dl {

bool GameMeneger::IsSafeLink(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || url.size() > 2048) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = url[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != kScheme[i]) return false;
    }
    // Printable ASCII only: no spaces, quotes or control characters a shell
    // or a browser's command line could read as something else.
    for (char c : url) {
        if (c <= ' ' || c > '~' || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
    }
    // The host: letters, digits, dots and hyphens, then an optional port and
    // path; no "user@" in front of it, which would hide the real host.
    const std::string_view rest = url.substr(kScheme.size());
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    const std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.' || host.back() == '-')
        return false;
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    if (host.find("..") != std::string_view::npos) return false;
    if (authority.size() > host.size()) {
        const std::string_view port = authority.substr(host.size() + 1);
        if (port.empty() || port.size() > 5) return false;
        long value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value == 0 || value > 65535) return false;
    }
    return true;
}

void GameMeneger::OpenURL(const std::string& url) {
    if (!IsSafeLink(url)) {
        eng::Log::Warning("OpenURL: refused \"" + url.substr(0, 200) + "\" (only https addresses are opened)");
        return;
    }
    if (!eng::Services::platform().OpenURL(url)) eng::Log::Warning("OpenURL: the platform could not open " + url);
}

} // namespace dl
