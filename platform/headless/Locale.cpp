/*
 * Reduces a locale name to a two-letter language: "C.UTF-8" is cut to "C", which is too short and
 * gives "en".
 */
#include "platform/headless/Locale.h"

#include <cctype>
#include <cstdlib>

namespace plat {

std::string LanguageFromLocale(std::string_view locale) {
    std::size_t end = locale.find_first_of("_.@-");
    std::string_view lang = locale.substr(0, end);
    if (lang.size() != 2) return "en";
    std::string out;
    for (char c : lang) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return "en";
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string ProcessLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides, even when unreadable: LC_ALL=C with LANG=de_DE
        // gives "en".
        if (value && *value) return LanguageFromLocale(value);
    }
    return "en";
}

} // namespace plat
