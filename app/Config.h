#pragma once
// Config — the build settings of dragonlanes, read from a TOML file.
//
//   app::Config config = app::LoadConfigFile(path, /*required=*/false);  // throws app::ConfigError
//   app::ApplyCommandLine(config, options);   // flags win over the file
//   cipher.Setup(config.cipher._salt, config.cipher._vector, config.cipher.json_random_hash);
//
// Every field has a built-in default, so an empty or missing file gives a
// working game; config/config.example.toml documents each one. The names of
// the save cipher's and the ad placements' settings are the names the game's
// code uses for them. A file that can't be parsed, a value of the wrong kind
// or out of range, and an unknown key all throw ConfigError with the file
// and line: a typo must not silently leave a default in place.
#include "engine/services/Ads.h"
#include "platform/ads/HouseAds.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

struct Options;

// The save cipher (AES-256-CBC with a derived key). Writer and reader of one
// installation must use the same three values, or old saves stop reading.
struct CipherSettings {
    std::string _salt = "r5ynxkw0dmbe2hgtc";          // ASCII; the key derivation's salt
    std::string _vector = "p3ukecw91zfnmxvo";         // 16 ASCII characters: the initialisation vector
    std::string json_random_hash = "k2mwzpe8tunqy";   // scrambles a freshly drawn save key
};

// The public network-time server asked once per season computation (SNTP over UDP).
struct TimeServerSettings {
    std::string host = "pool.ntp.org";
    int port = 123;
};

// The four rewarded placements, the lobby interstitial, and the house-ad
// provider that serves them on the desktop.
// `units` goes to the game's AdsManeger as it is, `house` to the provider.
struct AdSettings {
    eng::AdUnits units;           // Test, RewUnitID_*, MenuID, TestStr, TestMenuID
    plat::HouseAdSettings house;  // load_delay_seconds, fail_loads, watch_seconds
};

// The game backend. An empty url starts the embedded server on a loopback
// port with its SQLite file in the data directory.
struct BackendSettings {
    std::string url;
    std::string titleId = "dragonlanes";
};

// The platform game services (sign-in and the cloud copy of the save). With
// no account configured, a game on its embedded backend makes its own at
// its first sign-in and keeps the secret in <data-dir>/platform-account (mode
// 0600); another device signs in to that account by naming it here.
struct GameServicesSettings {
    bool useCloud = true;   // UseCloud_Authtenfication: sign in at boot
    std::string account;    // the platform account's name; empty: the data folder's own
    std::string secret;     // its secret (given with the account)
};

struct WindowSettings {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
};

struct Config {
    CipherSettings cipher;
    TimeServerSettings timeServer;
    AdSettings ads;
    BackendSettings backend;
    GameServicesSettings gameServices;
    WindowSettings window;
    std::string lang;             // "", "en" or "ru"; empty: the system's language
    std::string logLevel = "info";
};

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses TOML text; `sourceName` names the file in error messages.
Config ParseConfig(std::string_view text, const std::string& sourceName);

// Reads a file. A missing file gives the defaults unless `required`.
Config LoadConfigFile(const std::filesystem::path& path, bool required);

// Copies what the command line sets (window, fullscreen, language, backend,
// log level) over the configuration.
void ApplyCommandLine(Config& config, const Options& options);

}  // namespace app
