#pragma once
// SaveSettings — the three build settings of the save cipher. The app reads
// them from the configuration file and passes them to SaveLib::Configure;
// writer and reader of one installation must use the same values, or every
// earlier save becomes unreadable.
#include <string>

namespace dl {

struct SaveSettings {
    // Key-derivation salt, used as its ASCII bytes.
    std::string salt = "r5ynxkw0dmbe2hgtc";
    // AES initialisation vector, used as its ASCII bytes: exactly 16 characters.
    std::string vector = "p3ukecw91zfnmxvo";
    // Password that scrambles a fresh random text into the save key
    // (SaveLib::json_random_hash).
    std::string keyPassword = "k2mwzpe8tunqy";
};

} // namespace dl
