// dragonlanes-server — the game backend as a program.
//
//   dragonlanes-server --listen 127.0.0.1:8470 --database backend.sqlite3
//   dragonlanes-server --database backend.sqlite3 ban ID4XK7QW2M9PA12345
//   dragonlanes-server --database backend.sqlite3 add-platform-account phone-1
//   dragonlanes-server --database backend.sqlite3 admin-user add alice   # asks for the password
//   dragonlanes-server --config server.toml      # postgres = "postgresql://..."
//
// Without a subcommand it serves until SIGTERM or SIGINT, then lets requests
// in flight finish and closes the database. Subcommands work on the database
// file directly and may run beside a serving process.
#include "server/Admin.h"
#include "server/Log.h"
#include "server/Server.h"
#include "server/Validation.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <optional>
#include <pthread.h>
#include <sys/resource.h>

namespace {

bool ParseListen(const std::string& text, std::string& host, int& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    // Zero is allowed because it asks for any free port. The upper bound also makes the later
    // narrowing to int lossless.
    const auto value = dls::ParseInteger(std::string_view(text).substr(colon + 1), 0, 65535);
    if (!value) return false;
    host = text.substr(0, colon);
    port = static_cast<int>(*value);
    return true;
}

// Every connection is a descriptor: take all the process may have.
void RaiseDescriptorLimit() {
    rlimit limit{};
    // A process may raise its soft limit up to the hard one without privileges. If either call
    // fails the server still starts, with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int Serve(dls::ServerOptions options) {
    RaiseDescriptorLimit();
    // Block the stop signals in every thread the server starts; this thread
    // takes them with sigwait and stops the server in an orderly way.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // A new thread inherits the signal mask of its creator, so this must come before the server is
    // constructed and started. A thread with these signals unblocked could receive one and end the
    // process by the default action, skipping Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    dls::Server server(options);
    server.Start();
    // A line for scripts that start the server with port 0.
    std::cout << "listening " << options.host << ":" << server.Port() << std::endl;
    int signal = 0;
    // A signal that arrives while the server is still starting stays pending, and sigwait then
    // returns with it at once.
    sigwait(&stopSignals, &signal);
    dls::Log::Info(signal == SIGTERM ? "SIGTERM: draining" : "SIGINT: draining");
    // The stop signals are still blocked here, so a second SIGTERM or SIGINT stays pending in this
    // thread and does not cut the draining short.
    server.Stop();
    return 0;
}

// A password from the terminal (asked twice, not echoed) or, when standard
// input is not a terminal, its first line.
std::string ReadPassword(const std::string& name) {
    // Reads one line without its newline, and also drops the carriage return left by input with
    // CRLF endings. At end of input it gives an empty string.
    const auto line = [] {
        std::string text;
        std::getline(std::cin, text);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        return text;
    };
    // Piped input is read once, with no prompt and no repeat, so a script sends a single line.
    if (!isatty(STDIN_FILENO)) return line();
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    // Only ECHO is cleared. The terminal keeps its line editing, so backspace still works and
    // getline still waits for Enter.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    // Prompts go to standard error, which keeps them out of redirected standard output.
    std::cerr << "password for " << name << ": " << std::flush;
    const std::string first = line();
    // The Enter that ended the first password was not echoed, so the line break has to be printed
    // here.
    std::cerr << "\nagain: " << std::flush;
    const std::string second = line();
    std::cerr << "\n";
    // Restored before the comparison, because the throw below would otherwise leave the user's
    // shell without echo.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    if (first != second) throw dls::AdminError("the two passwords differ");
    return first;
}

// Looks at the prefix only, and case matters. It guards --postgres; a value for --database goes to
// the store as it was given.
bool IsPostgresUrl(const std::string& text) {
    return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

} // namespace

// Parses the options, then either serves or runs one subcommand against the store. Returns 0 on
// success, 2 for a bad --log-level or --listen value and 1 for an exception caught below; parse
// errors return the code CLI11 chooses.
int main(int argc, char** argv) {
    // The live heap stays near 4 MB under a long fuzz, but glibc gives each of
    // the ~90 threads an arena of its own and their freed pieces stay behind:
    // resident memory crept from 16 to 37 MB over ten minutes. Four shared
    // arenas keep it under 2x idle at the same read and post rates.
    // MALLOC_ARENA_MAX in the environment still decides when set.
    if (!std::getenv("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, 4);
    CLI::App app{"dragonlanes-server: the dragonlanes game backend (HTTP/JSON, SQLite or PostgreSQL)"};
    // At most one subcommand is accepted, and having none is the request to serve. The dispatch
    // below and the variables shared between subcommands depend on this.
    app.require_subcommand(0, 1);

    // CLI11 writes the parsed values straight into these variables, so they must live until
    // parsing is done. An option that is not given leaves its initial value here as the default.
    std::string listen = "127.0.0.1:8470";
    std::string database = "backend.sqlite3";
    std::string titleId = "dragonlanes";
    std::string logLevel = "info";
    int threads = 0;
    int writeThreads = 0;
    std::size_t maxConnections = 20000;
    std::size_t maxPerAddress = 256;
    int headerTimeoutMs = 5000;
    int bodyTimeoutMs = 10000;
    int idleTimeoutMs = 5000;
    double loginBurst = 10;
    double loginPerMinute = 10;
    // capture_default_str records the variable's value at this moment for the help text, so each
    // variable must be initialised before its option is added.
    app.add_option("--listen", listen, "HOST:PORT to listen on (port 0: any free port)")->capture_default_str();
    std::size_t databasePool = 16;
    app.add_option("--database", database, "SQLite database file, or a postgresql://... URL")->capture_default_str();
    std::string postgres;
    // A CLI11 check returns an empty string to accept the value and an error message to reject it.
    app.add_option("--postgres", postgres, "a postgresql://... URL to use instead of --database")
        ->check([](const std::string& text) {
            return IsPostgresUrl(text) ? std::string() : std::string("must be a postgresql:// or postgres:// URL");
        });
    // The default file name is empty, so no file is read unless --config names one. An option
    // given on the command line wins over the same one in the file.
    app.set_config("--config", "", "a TOML file of these options by their long names (postgres = \"postgresql://...\")");
    app.add_option("--database-pool", databasePool, "connections to PostgreSQL kept open at most")
        ->capture_default_str()
        ->check(CLI::Range(1, 10000));
    app.add_option("--title-id", titleId, "the title id logins must name")->capture_default_str();
    app.add_option("--log-level", logLevel, "debug, info, warning, error or off")->capture_default_str();
    app.add_option("--threads", threads, "handler threads for the database work (0: one per core)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1024));
    app.add_option("--write-threads", writeThreads,
                   "handler threads for writes, which wait on the disk (0: four per read thread)")
        ->capture_default_str()
        ->check(CLI::Range(0, 4096));
    app.add_option("--max-connections", maxConnections, "connections open at once")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    app.add_option("--max-connections-per-address", maxPerAddress, "connections open at once from one address")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    app.add_option("--header-timeout-ms", headerTimeoutMs, "a request head must arrive within this of its first byte")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600000));
    app.add_option("--body-timeout-ms", bodyTimeoutMs, "a request body must arrive within this of its head")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600000));
    app.add_option("--idle-timeout-ms", idleTimeoutMs, "an open connection may wait this long for a request")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600000));
    app.add_option("--login-burst", loginBurst, "login attempts an address may make at once")->capture_default_str();
    app.add_option("--login-per-minute", loginPerMinute, "login attempts an address earns a minute")
        ->capture_default_str();

    // Several subcommands share a variable: id serves ban, unban and set-score-add, name serves
    // both account commands, and statistic serves leaderboard and bulk-load. They cannot collide
    // because only one of those commands can be parsed in a run.
    std::string id, key, value, name, statistic, prefix = "bulk";
    std::int32_t number = 0;
    std::size_t count = 0, limit = 1000;
    int max = 50;
    std::uint32_t seed = 1;

    auto* ban = app.add_subcommand("ban", "block a player (custom id or player id)");
    ban->add_option("ID", id)->required();
    auto* unban = app.add_subcommand("unban", "lift a player's block");
    unban->add_option("ID", id)->required();
    auto* scoreAdd = app.add_subcommand("set-score-add", "set the score the game posts for a player at login");
    scoreAdd->add_option("ID", id)->required();
    scoreAdd->add_option("N", number)->required();
    auto* titleData = app.add_subcommand("title-data", "title data");
    // A bare "title-data" is a parse error, so the dispatch needs to test only the nested set
    // command. The admin-user group works the same way.
    titleData->require_subcommand(1);
    auto* titleSet = titleData->add_subcommand("set", "set KEY to VALUE");
    titleSet->add_option("KEY", key)->required();
    titleSet->add_option("VALUE", value)->required();
    auto* platform = app.add_subcommand("add-platform-account", "create a platform account; prints its secret once");
    platform->add_option("NAME", name)->required();
    auto* players = app.add_subcommand("players", "list players");
    players->add_option("--limit", limit, "at most this many")->capture_default_str();
    auto* board = app.add_subcommand("leaderboard", "show the top of a statistic");
    board->add_option("STATISTIC", statistic)->required();
    // This range is the command line's own: up to 100000 entries, where limits::kLeaderboardMax is
    // 100.
    board->add_option("--max", max, "entries")->capture_default_str()->check(CLI::Range(1, 100000));
    auto* bulk = app.add_subcommand("bulk-load", "add COUNT generated players to a statistic (load tests)");
    bulk->add_option("STATISTIC", statistic)->required();
    bulk->add_option("COUNT", count)->required();
    bulk->add_option("--prefix", prefix, "custom-id prefix")->capture_default_str();
    bulk->add_option("--seed", seed, "random seed of the values")->capture_default_str();

    auto* staff = app.add_subcommand("admin-user", "studio console staff accounts");
    staff->require_subcommand(1);
    auto* staffAdd = staff->add_subcommand("add", "create a staff account; reads its password from the terminal or stdin");
    staffAdd->add_option("NAME", name)->required();

    // The macro returns from main when parsing ends early. That covers --help as well as errors,
    // so nothing below runs in either case.
    CLI11_PARSE(app, argc, argv);
    // Done after parsing so that it also covers a value from the config file. A non-empty
    // --postgres wins even when --database is given too.
    if (!postgres.empty()) database = postgres;

    dls::LogLevel level{};
    // Checked by hand after the parse, and before the split below, so a bad level stops serving
    // and subcommands alike.
    if (!dls::Log::ParseLevel(logLevel, level)) {
        std::cerr << "--log-level: unknown level \"" << logLevel << "\"\n";
        return 2;
    }
    dls::Log::SetLevel(level);

    try {
        // get_subcommands lists the subcommands that were parsed, not those that were declared.
        if (app.get_subcommands().empty()) {
            dls::ServerOptions options;
            // Fills the host and port of options directly. A bad value returns here, before Serve
            // is entered.
            if (!ParseListen(listen, options.host, options.port)) {
                std::cerr << "--listen: expected HOST:PORT, got \"" << listen << "\"\n";
                return 2;
            }
            options.databasePath = database;
            options.databasePool = databasePool;
            options.titleId = titleId;
            options.threads = threads;
            options.writeThreads = writeThreads;
            options.maxConnections = maxConnections;
            options.maxConnectionsPerAddress = maxPerAddress;
            // The options hold plain milliseconds; their range checks have already kept them
            // between 1 and 3600000.
            options.headerTimeout = std::chrono::milliseconds(headerTimeoutMs);
            options.bodyTimeout = std::chrono::milliseconds(bodyTimeoutMs);
            options.idleTimeout = std::chrono::milliseconds(idleTimeoutMs);
            options.loginLimit.burst = loginBurst;
            options.loginLimit.perMinute = loginPerMinute;
            // Called inside the try block, so an exception from starting or stopping the server is
            // reported below and ends with 1.
            return Serve(options);
        }

        auto store = dls::OpenStore(database, {}, databasePool);
        dls::SystemClock clock;
        // The store and the clock are declared first, so both are destroyed after the Admin that
        // is built from them.
        dls::Admin admin(*store, clock);
        // At most one of these tests is true, so their order does not matter. For the two grouped
        // commands the nested one is tested, since that is where the arguments are bound.
        if (ban->parsed())
            admin.Ban(id);
        else if (unban->parsed())
            admin.Unban(id);
        else if (scoreAdd->parsed())
            admin.SetScoreAdd(id, number);
        else if (titleSet->parsed())
            admin.SetTitleData(key, value);
        else if (platform->parsed())
            std::cout << admin.AddPlatformAccount(name) << std::endl;
        else if (players->parsed())
            std::cout << admin.Players(limit);
        else if (board->parsed())
            std::cout << admin.Leaderboard(statistic, max);
        else if (staffAdd->parsed()) {
            // ReadPassword runs before AddStaffUser is entered, so two differing passwords throw
            // and no account is created.
            admin.AddStaffUser(name, ReadPassword(name));
            std::cout << "staff account " << name << " made\n";
        } else if (bulk->parsed())
            std::cout << admin.BulkLoad(statistic, count, prefix, seed) << " players added\n";
        store->Close();
        return 0;
    } catch (const dls::AdminError& e) {
        // Printed without the program name, unlike the handler below, as the message is meant to
        // stand by itself.
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "dragonlanes-server: " << e.what() << "\n";
        return 1;
    }
}
