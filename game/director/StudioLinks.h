#pragma once
// The studio's web pages the game links to, by name: the welcome panel's and
// the settings' "support", "privacy" and "terms", the update panel's "store".
// GameMeneger::OpenURL opens them (an https address only).
#include <map>
#include <string>

namespace dl {

inline const std::map<std::string, std::string>& StudioLinks() {
    static const std::map<std::string, std::string> links{
        {"support", "https://dragonlanes.example/support"},
        {"privacy", "https://dragonlanes.example/privacy"},
        {"terms", "https://dragonlanes.example/terms"},
        {"store", "https://dragonlanes.example/download"},
    };
    return links;
}

} // namespace dl
