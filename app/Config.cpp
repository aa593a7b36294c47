/*
 * Reads the TOML configuration into a `Config` and lays the command line over it. The text is
 * parsed as a whole, then each known section found goes to its own function, which pulls typed
 * values through a `SectionReader`, checks them and ends with `Finish` to refuse unknown keys.
 * Values left out keep the defaults already in `Config`. The first problem found is thrown as a
 * `ConfigError` that names the file and, for faults in the text, the line. `ApplyCommandLine` has
 * to come after loading, since it overwrites what the file set.
 */
#include "app/Config.h"

#include "app/CommandLine.h"

#include <toml++/toml.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace app {
namespace {

// Gives "file:line", the usual form that editors and terminals can jump to.
std::string Where(const std::string& file, const toml::source_region& at) {
    return file + ":" + std::to_string(at.begin.line);
}

// Accepts the characters from space to tilde. Tabs, line breaks and every byte of a non-ASCII
// UTF-8 letter fail; an empty text passes, so callers that need content must check for it
// separately.
bool IsAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// Reads the known keys of one [section] and rejects the rest.
class SectionReader {
public:
    // The table and the file name are held by reference and must outlive the reader; the section
    // name is copied. Readers here are locals of one function call, which keeps within that.
    SectionReader(const toml::table& table, std::string section, const std::string& file)
        : table_(table), section_(std::move(section)), file_(file) {}

    // A missing key leaves `out` untouched, which is how the defaults survive; the other typed
    // readers work the same way. A key of the wrong type is an error and is not converted.
    void String(const char* key, std::string& out) {
        if (const toml::node* node = Find(key)) {
            if (!node->is_string()) Fail(*node, key, "must be a text in quotes");
            out = node->as_string()->get();
        }
    }

    void Bool(const char* key, bool& out) {
        if (const toml::node* node = Find(key)) {
            if (!node->is_boolean()) Fail(*node, key, "must be true or false");
            out = node->as_boolean()->get();
        }
    }

    void Int(const char* key, int& out, int min, int max) {
        if (const toml::node* node = Find(key)) {
            if (!node->is_integer()) Fail(*node, key, "must be a whole number");
            const std::int64_t value = node->as_integer()->get();
            // The range is checked on the 64-bit value, before the cast. Narrowed first, a port of
            // 4294967297 would turn into 1 and pass.
            if (value < min || value > max) Fail(*node, key, Range(min, max));
            out = static_cast<int>(value);
        }
    }

    void Real(const char* key, double& out, double min, double max) {
        if (const toml::node* node = Find(key)) {
            double value = 0;
            // TOML tells 5 from 5.0, so whole numbers are accepted here too and `watch_seconds =
            // 5` works.
            if (node->is_integer()) value = static_cast<double>(node->as_integer()->get());
            else if (node->is_floating_point()) value = node->as_floating_point()->get();
            else Fail(*node, key, "must be a number");
            // TOML can spell inf and nan. Comparisons with nan are false, so the two range tests
            // alone would let it through.
            if (!std::isfinite(value) || value < min || value > max) Fail(*node, key, Range(min, max));
            out = value;
        }
    }

    // Checks a value already read; `key` must have been read before.
    void Require(bool ok, const char* key, const std::string& what) {
        if (!ok) Fail(*table_.get(key), key, what);
    }

    // Every key of the section must be one this reader asked for.
    void Finish() {
        // Compares the table with the keys asked for so far, so it must come after the last read;
        // a key read later would be reported as unknown. This is what catches a misspelled
        // setting, which would otherwise silently keep its default.
        for (auto&& [key, node] : table_) {
            if (!known_.count(std::string(key.str())))
                throw ConfigError(Where(file_, key.source()) + ": unknown setting '" + section_ + "." +
                                  std::string(key.str()) + "'");
        }
    }

private:
    const toml::node* Find(const char* key) {
        // The key is noted even when the table doesn't have it: `known_` lists what the section
        // may contain, not what it does.
        known_.insert(key);
        return table_.get(key);
    }

    template <typename T>
    static std::string Range(T min, T max) {
        // A stream prints doubles without trailing zeros, so the limits 0.0 and 3600.0 read "must
        // be from 0 to 3600"; `std::to_string` would give six decimals.
        std::ostringstream s;
        s << "must be from " << min << " to " << max;
        return s.str();
    }

    // Always throws, so the typed readers can go on after a failed test without an else. A message
    // looks like "config.toml:12: time.port must be from 1 to 65535".
    [[noreturn]] void Fail(const toml::node& node, const char* key, const std::string& what) {
        throw ConfigError(Where(file_, node.source()) + ": " + section_ + "." + key + " " + what);
    }

    const toml::table& table_;
    std::string section_;
    const std::string& file_;
    std::set<std::string> known_;
};

// An absent section is fine and gives null, so its reader isn't run. The name used for a plain
// value, as in `window = 5`, is an error.
const toml::table* Section(const toml::table& root, const char* name, const std::string& file) {
    const toml::node* node = root.get(name);
    if (!node) return nullptr;
    if (!node->is_table()) throw ConfigError(Where(file, node->source()) + ": '" + name + "' must be a [section]");
    return node->as_table();
}

void ReadCipher(const toml::table& t, const std::string& file, CipherSettings& c) {
    SectionReader r(t, "cipher", file);
    r.String("_salt", c._salt);
    r.String("_vector", c._vector);
    r.String("json_random_hash", c.json_random_hash);
    r.Require(IsAscii(c._salt), "_salt", "must be printable ASCII characters");
    // The vector is one AES block, used as its ASCII bytes.
    r.Require(c._vector.size() == 16 && IsAscii(c._vector), "_vector", "must be exactly 16 printable ASCII characters");
    r.Require(!c.json_random_hash.empty(), "json_random_hash", "must not be empty");
    r.Finish();
}

void ReadTimeServer(const toml::table& t, const std::string& file, TimeServerSettings& s) {
    SectionReader r(t, "time", file);
    r.String("host", s.host);
    r.Int("port", s.port, 1, 65535);
    r.Require(!s.host.empty(), "host", "must not be empty");
    r.Finish();
}

// Fills two structures from one section: `units` holds the ad unit names and the test switch,
// `house` the timing and failure settings of the house ads.
void ReadAds(const toml::table& t, const std::string& file, AdSettings& a) {
    SectionReader r(t, "ads", file);
    eng::AdUnits& u = a.units;
    r.Bool("Test", u.Test);
    r.String("RewUnitID_Live", u.RewUnitID_Live);
    r.String("RewUnitID_X2", u.RewUnitID_X2);
    r.String("RewUnitID_StartPack", u.RewUnitID_StartPack);
    r.String("RewUnitID_LevelUp", u.RewUnitID_LevelUp);
    r.String("MenuID", u.MenuID);
    r.String("TestStr", u.TestStr);
    r.String("TestMenuID", u.TestMenuID);
    r.Real("load_delay_seconds", a.house.loadDelaySeconds, 0.0, 3600.0);
    r.Bool("fail_loads", a.house.failLoads);
    r.Real("watch_seconds", a.house.watchSeconds, 0.0, 3600.0);
    r.Finish();
}

void ReadBackend(const toml::table& t, const std::string& file, BackendSettings& b) {
    SectionReader r(t, "backend", file);
    r.String("url", b.url);
    r.String("title_id", b.titleId);
    // `rfind` with position 0 looks only at the start of the text, so it acts as a prefix test.
    r.Require(b.url.empty() || b.url.rfind("http://", 0) == 0 || b.url.rfind("https://", 0) == 0, "url",
              "must be empty (the embedded backend) or an http:// or https:// address");
    r.Require(!b.titleId.empty(), "title_id", "must not be empty");
    r.Finish();
}

void ReadGameServices(const toml::table& t, const std::string& file, GameServicesSettings& g) {
    SectionReader r(t, "game_services", file);
    r.Bool("use_cloud", g.useCloud);
    r.String("account", g.account);
    r.String("secret", g.secret);
    r.Require(g.account.empty() == g.secret.empty(), "secret", "must be given together with account");
    r.Finish();
}

void ReadWindow(const toml::table& t, const std::string& file, WindowSettings& w) {
    SectionReader r(t, "window", file);
    r.Int("width", w.width, 1, 16384);
    r.Int("height", w.height, 1, 16384);
    r.Bool("fullscreen", w.fullscreen);
    r.Finish();
}

void ReadGame(const toml::table& t, const std::string& file, Config& c) {
    SectionReader r(t, "game", file);
    r.String("lang", c.lang);
    r.String("log_level", c.logLevel);
    // An empty language is allowed and leaves the choice to the system's language at start;
    // `log_level` has no such empty form.
    r.Require(c.lang.empty() || c.lang == "en" || c.lang == "ru", "lang", "must be \"en\", \"ru\" or empty");
    const std::set<std::string> levels{"debug", "info", "warning", "error", "off"};
    r.Require(levels.count(c.logLevel) > 0, "log_level", "must be debug, info, warning, error or off");
    r.Finish();
}

}  // namespace

// Works on text alone, without touching the disk; `sourceName` serves only to label the errors.
Config ParseConfig(std::string_view text, const std::string& sourceName) {
    toml::table root;
    try {
        root = toml::parse(text, sourceName);
    } catch (const toml::parse_error& error) {
        const auto& at = error.source().begin;
        // Syntax errors carry the column as well, as in "config.toml:3:7: ...", while errors about
        // values give only the line.
        throw ConfigError(sourceName + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                          std::string(error.description()));
    }

    Config config;
    using Reader = void (*)(const toml::table&, const std::string&, Config&);
    // Lambdas without captures convert to plain function pointers, so the table needs no
    // allocation. Sections are read in this order, not the file's, which decides the error
    // reported when several sections are wrong. A new section needs just one more entry, since
    // `known` is filled from the same table.
    const std::pair<const char*, Reader> sections[] = {
        {"cipher", [](const toml::table& t, const std::string& f, Config& c) { ReadCipher(t, f, c.cipher); }},
        {"time", [](const toml::table& t, const std::string& f, Config& c) { ReadTimeServer(t, f, c.timeServer); }},
        {"ads", [](const toml::table& t, const std::string& f, Config& c) { ReadAds(t, f, c.ads); }},
        {"backend", [](const toml::table& t, const std::string& f, Config& c) { ReadBackend(t, f, c.backend); }},
        {"game_services",
         [](const toml::table& t, const std::string& f, Config& c) { ReadGameServices(t, f, c.gameServices); }},
        {"window", [](const toml::table& t, const std::string& f, Config& c) { ReadWindow(t, f, c.window); }},
        {"game", [](const toml::table& t, const std::string& f, Config& c) { ReadGame(t, f, c); }},
    };
    std::set<std::string> known;
    for (const auto& [name, read] : sections) {
        known.insert(name);
        if (const toml::table* table = Section(root, name, sourceName)) read(*table, sourceName, config);
    }
    // Keys written above the first [section] belong to the root, so a stray `width = 800` at the
    // top is also refused here, as unknown section 'width'.
    for (auto&& [key, node] : root) {
        if (!known.count(std::string(key.str())))
            throw ConfigError(Where(sourceName, key.source()) + ": unknown section '" + std::string(key.str()) + "'");
    }
    return config;
}

Config LoadConfigFile(const std::filesystem::path& path, bool required) {
    std::error_code ec;
    // The overload with `ec` doesn't throw; a path that can't be examined counts as missing. That
    // is an error only for a required file, otherwise the defaults are used.
    if (!std::filesystem::exists(path, ec)) {
        if (required) throw ConfigError(path.string() + ": no such configuration file");
        return Config{};
    }
    // Checked before opening, because on Linux a directory can be opened as a stream and would
    // fail only when read.
    if (!std::filesystem::is_regular_file(path, ec)) throw ConfigError(path.string() + ": is not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError(path.string() + ": can't be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseConfig(text.str(), path.string());
}

void ApplyCommandLine(Config& config, const Options& options) {
    if (options.window) {
        config.window.width = options.window->width;
        config.window.height = options.window->height;
    }
    // The flag can only switch full screen on; without it the file's setting stays.
    if (options.fullscreen) config.window.fullscreen = true;
    if (options.lang) config.lang = *options.lang;
    if (options.backend) config.backend.url = *options.backend;
    if (options.logLevel) config.logLevel = *options.logLevel;
}

}  // namespace app
