// The real executable as a child process: answered writes survive kill -9,
// SIGTERM exits cleanly, requests in flight finish when the server stops.
#include "PgCluster.h"
#include "ServerFixture.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace dlstest {
namespace {

// Runs the built server and its administration commands as child processes, and checks what is
// left in the database after a kill, a clean stop or a refused command. Child starts the program
// and connects its input and output to pipes; server tests read the port from its first line, talk
// to it over HTTP through Call, and end it with Signal. The durability check takes a database
// name, so SQLite and PostgreSQL share it. The drain test at the end uses a server inside the test
// process instead, because it needs to control the clock.
const std::string kServerBinary = std::string(DL_BIN_DIR) + "/dragonlanes-server";

// Runs dragonlanes-server with `args` and `input` on its standard input;
// captures standard output.
struct Child {
    // A pid of -1 means there is no process left to kill or wait for.
    pid_t pid = -1;
    int out = -1;

    explicit Child(std::vector<std::string> args, const std::string& input = "") {
        int pipeFds[2], inFds[2];
        if (pipe(pipeFds) != 0 || pipe(inFds) != 0) throw std::runtime_error("pipe failed");
        // By convention the first argument is the program itself; execv below takes its path from
        // there.
        args.insert(args.begin(), kServerBinary);
        pid = fork();
        if (pid == 0) {
            // The child puts the pipe ends in place of its standard streams, then closes all four
            // originals. A leftover write end of its own input pipe would keep it from ever seeing
            // the end of that input.
            dup2(pipeFds[1], STDOUT_FILENO);
            dup2(inFds[0], STDIN_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            close(inFds[0]);
            close(inFds[1]);
            // The pointers refer to the strings in args, which stay alive until execv replaces the
            // process. The list must end with a null pointer.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the test process.
            _exit(127);
        }
        // The parent has to drop its copy of the write end, or reading the output would never
        // reach its end after the child exits.
        close(pipeFds[1]);
        close(inFds[0]);
        if (!input.empty() && write(inFds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
            throw std::runtime_error("write to the child failed");
        // Closing gives the child an end of input, also when there was nothing to write.
        close(inFds[1]);
        out = pipeFds[0];
    }
    ~Child() {
        // Covers tests that return early on a failed assertion: the child is killed, then waited
        // for so that it doesn't stay behind as a zombie.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
    }

    // Everything the child printed until it closed its output or
    // `untilText` appeared; gives up after 30 s so a broken child can't hang
    // the suite.
    std::string ReadUntil(const std::string& untilText) {
        std::string text;
        char buffer[512];
        while (text.find(untilText) == std::string::npos) {
            pollfd p{out, POLLIN, 0};
            // The wait starts again with each chunk of output, so a child that keeps printing
            // isn't cut off after 30 s in all.
            if (poll(&p, 1, 30000) <= 0) break;
            const ssize_t n = read(out, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    // Port from the "listening HOST:PORT" line.
    int Port() {
        // Waiting for the newline makes sure the port has arrived in full. The last colon is the
        // one before it, and atoi stops at the line end. Without a colon the result is 0, which
        // callers treat as a failed start.
        const std::string text = ReadUntil("\n");
        const auto colon = text.rfind(':');
        return colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
    }

    // Exit status after `sig` (-1 when it didn't exit normally).
    int Signal(int sig) {
        // Signal 0 delivers nothing, so the call then just waits for the child to end by itself.
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        // The process has been waited for and its id may be reused, so the destructor must not
        // signal it.
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

std::vector<std::string> ServeArgs(const std::string& db) {
    // Port 0 keeps parallel runs from colliding; the chosen port comes back in the line that Port
    // reads.
    return {"--listen", "127.0.0.1:0", "--database", db, "--log-level", "warning"};
}

// Any method other than GET or PUT is sent as a POST, and a GET ignores the body. With no answer
// the status is set to 0 and the result is a null JSON value.
json Call(httplib::Client& c, const char* method, const std::string& path, const json& body, const std::string& ticket,
          int* status = nullptr) {
    httplib::Headers h;
    if (!ticket.empty()) h.emplace("Authorization", "Bearer " + ticket);
    httplib::Result r = std::string(method) == "GET"   ? c.Get(path.c_str(), h)
                        : std::string(method) == "PUT" ? c.Put(path.c_str(), h, body.dump(), "application/json")
                                                       : c.Post(path.c_str(), h, body.dump(), "application/json");
    if (status) *status = r ? r->status : 0;
    return r ? json::parse(r->body, nullptr, false) : json();
}

// Every answered write is still there after kill -9 of the instance and a
// restart on the same database.
void CheckAnsweredWritesSurviveKill(const std::string& db) {
    std::string secret;
    {
        // The account is added by a separate process that ends before the server starts. Its
        // secret is read from the output here and used again after the restart.
        Child admin({"--database", db, "add-platform-account", "phone-d"});
        secret = admin.ReadUntil("\n");
        ASSERT_EQ(admin.Signal(0), 0); // signal 0: just wait for it
        while (!secret.empty() && secret.back() == '\n') secret.pop_back();
        ASSERT_EQ(secret.size(), 43u);
    }
    {
        Child server(ServeArgs(db));
        const int port = server.Port();
        ASSERT_GT(port, 0);
        httplib::Client c("127.0.0.1", port);
        int status = 0;
        const json login =
            Call(c, "POST", "/v1/client/login-custom-id",
                 {{"title_id", "dragonlanes"}, {"custom_id", "IDDURABLE"}, {"create_account", true}}, "", &status);
        ASSERT_EQ(status, 200);
        const std::string ticket = login["session_ticket"];
        Call(c, "POST", "/v1/client/statistics", {{"statistics", {{{"name", "ScoreDistance"}, {"value", 4242}}}}},
             ticket, &status);
        ASSERT_EQ(status, 200);
        // The value is a string that happens to contain JSON, which is why it is parsed a second
        // time when read back.
        Call(c, "POST", "/v1/client/user-data", {{"data", {{"DataClass", R"({"Level":12})"}}}}, ticket, &status);
        ASSERT_EQ(status, 200);
        const json signIn =
            Call(c, "POST", "/v1/platform/sign-in", {{"account", "phone-d"}, {"secret", secret}}, "", &status);
        ASSERT_EQ(status, 200);
        Call(c, "PUT", "/v1/platform/saved-games/manifest",
             {{"data_base64", "c2F2ZQ=="}, {"played_time_ms", 777}, {"description", "d"}, {"base_version", 0}},
             signIn["platform_ticket"], &status);
        ASSERT_EQ(status, 200);
        // SIGKILL can't be caught, so only what had been stored by the time of the answers can be
        // found after the restart.
        server.Signal(SIGKILL); // no chance to close anything
    }
    {
        Child server(ServeArgs(db));
        const int port = server.Port();
        ASSERT_GT(port, 0);
        httplib::Client c("127.0.0.1", port);
        int status = 0;
        // With create_account false the login can't make the player anew, so success means the
        // first process had stored it.
        const json login =
            Call(c, "POST", "/v1/client/login-custom-id",
                 {{"title_id", "dragonlanes"}, {"custom_id", "IDDURABLE"}, {"create_account", false}}, "", &status);
        ASSERT_EQ(status, 200) << "the account survived";
        const std::string ticket = login["session_ticket"];
        const json board = Call(c, "GET", "/v1/client/leaderboard?statistic=ScoreDistance", {}, ticket);
        ASSERT_EQ(board["entries"].size(), 1u);
        EXPECT_EQ(board["entries"][0]["value"], 4242);
        const json data = Call(c, "GET", "/v1/client/user-data", {}, ticket);
        EXPECT_EQ(json::parse(data["data"]["DataClass"]["value"].get<std::string>())["Level"], 12);
        // Tickets are fetched afresh from the second process; the secret is still the one printed
        // at the start.
        const json signIn = Call(c, "POST", "/v1/platform/sign-in", {{"account", "phone-d"}, {"secret", secret}}, "");
        const json game = Call(c, "GET", "/v1/platform/saved-games/manifest", {}, signIn["platform_ticket"], &status);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(game["data_base64"], "c2F2ZQ==");
        EXPECT_EQ(game["played_time_ms"], 777);
        EXPECT_EQ(server.Signal(SIGTERM), 0);
    }
}

TEST(Process, AnsweredWritesSurviveKillDashNineAndRestart) {
    TempDir dir;
    CheckAnsweredWritesSurviveKill(dir.File("durable.sqlite3"));
}

TEST(Process, AnsweredWritesSurviveKillDashNineOnPostgres) {
    auto& pg = PgCluster::Shared();
    if (!pg.Available()) GTEST_SKIP() << pg.Why();
    CheckAnsweredWritesSurviveKill(pg.NewDatabase());
}

TEST(Process, SigtermExitsCleanlyAndClosesTheDatabase) {
    TempDir dir;
    const std::string db = dir.File("clean.sqlite3");
    Child server(ServeArgs(db));
    const int port = server.Port();
    ASSERT_GT(port, 0);
    httplib::Client c("127.0.0.1", port);
    int status = 0;
    Call(c, "POST", "/v1/client/login-custom-id",
         {{"title_id", "dragonlanes"}, {"custom_id", "IDCLEAN"}, {"create_account", true}}, "", &status);
    ASSERT_EQ(status, 200);
    // The client's keep-alive connection is still open when the signal comes.
    EXPECT_EQ(server.Signal(SIGTERM), 0);
    // The last connection to close checkpoints and removes the write-ahead log.
    EXPECT_FALSE(std::filesystem::exists(db + "-wal"));

    // A separate command opens the same file after the shutdown and must find the player created
    // over HTTP.
    Child admin({"--database", db, "players"});
    EXPECT_NE(admin.ReadUntil("IDCLEAN").find("IDCLEAN"), std::string::npos);
}

TEST(Process, AdministrationCommandsReportUnknownPlayers) {
    TempDir dir;
    Child ban({"--database", dir.File("admin.sqlite3"), "ban", "IDNOBODY"});
    // The command fails with exit status 1; signal 0 only waits for it.
    EXPECT_EQ(ban.Signal(0), 1);
}

// A staff account from the command line, its password on standard input,
// into the PostgreSQL database a configuration file's `postgres` key names
// (over the --database given beside it).
TEST(Process, StaffAccountsGoToThePostgresOfTheConfiguration) {
    auto& pg = PgCluster::Shared();
    if (!pg.Available()) GTEST_SKIP() << pg.Why();
    TempDir dir;
    const std::string url = pg.NewDatabase();
    {
        // The inner scope closes the file, so its content is written out before a child reads it.
        std::ofstream config(dir.File("server.toml"));
        config << "postgres = \"" << url << "\"\ndatabase-pool = 2\n";
    }
    const std::vector<std::string> add = {"--config", dir.File("server.toml"), "--database", dir.File("unused.sqlite3"),
                                          "admin-user", "add"};
    // The name is the last argument, so each run below replaces just that one.
    std::vector<std::string> args = add;
    args.push_back("bob");
    Child made(args, "a long enough password\n");
    EXPECT_EQ(made.Signal(0), 0);
    args.back() = "carol";
    Child tooShort(args, "short\n");
    EXPECT_EQ(tooShort.Signal(0), 1);
    args.back() = "bob";
    Child again(args, "a long enough password\n");
    EXPECT_EQ(again.Signal(0), 1) << "the name is taken";

    // The path given with --database was never created, which shows that the configuration's
    // postgres key won.
    EXPECT_FALSE(std::filesystem::exists(dir.File("unused.sqlite3")));
    auto store = dls::OpenStore(url);
    const auto bob = store->FindStaffUser("bob");
    ASSERT_TRUE(bob);
    // The stored password is checked through VerifySecret, not compared as text. The refused
    // "carol" must have left no row.
    EXPECT_TRUE(dls::VerifySecret("a long enough password", bob->password));
    EXPECT_FALSE(store->FindStaffUser("carol"));
}

// Answers a fixed time and tells the test when a request first asks for it.
class SignallingClock final : public dls::Clock {
public:
    std::int64_t NowMs() const override {
        // exchange lets just one caller through, even with several server threads asking at once;
        // setting the promise a second time would throw.
        if (armed.exchange(false)) asked.set_value();
        return kStartMs;
    }
    // Mutable because NowMs is const. It starts unarmed, so calls during startup and account
    // creation don't use up the signal.
    mutable std::atomic<bool> armed{false};
    mutable std::promise<void> asked;
};

TEST(Drain, StopLetsARequestInFlightFinish) {
    TempDir dir;
    SignallingClock clock;
    dls::ServerOptions options;
    options.port = 0;
    options.databasePath = dir.File("drain.sqlite3");
    options.clock = &clock;
    options.threads = 4;
    dls::Server server(options);
    server.Start();
    // A slow hash makes the sign-in take a while once it has started.
    const std::string secret = dls::Admin(server.GetStore(), clock, 1'500'000).AddPlatformAccount("slow");

    // The future is taken before the clock is armed, and the clock is armed only after the account
    // exists, so the next time request comes from the sign-in and not from the setup.
    auto asked = clock.asked.get_future();
    clock.armed = true;
    auto answer = std::async(std::launch::async, [&] {
        httplib::Client c("127.0.0.1", server.Port());
        // The long timeout keeps the client from giving up while the slow hash runs.
        c.set_read_timeout(60);
        int status = 0;
        Call(c, "POST", "/v1/platform/sign-in", {{"account", "slow"}, {"secret", secret}}, "", &status);
        return status;
    });
    // Waiting for the signal puts the request inside the server before Stop is called; stopping
    // earlier could refuse the connection and test nothing.
    ASSERT_EQ(asked.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    server.Stop(); // while the sign-in is hashing
    // Had Stop dropped the request, Call would have left the status at 0.
    EXPECT_EQ(answer.get(), 200);
}

} // namespace
} // namespace dlstest
