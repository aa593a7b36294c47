// The connection layer over raw sockets: framing the service answers at
// once, pipelining, per-address refusals, deadlines and the answer to a
// request refused half-way.
#include "ServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <optional>
#include <thread>

namespace dlstest {
namespace {

struct RawReply {
    int status = 0;
    std::string head;
    std::string body;
    bool Closes() const { return head.find("Connection: close") != std::string::npos; }
};

// One TCP connection with hand-written requests. Every read waits at most
// `guardSeconds` (a guard against a hang, not a measurement).
class RawConnection {
public:
    explicit RawConnection(int port, int guardSeconds = 60) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        timeval guard{guardSeconds, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawConnection() { Close(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    bool Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // The next response; nullopt when the connection ends (or the guard
    // runs out) before a whole one arrived.
    std::optional<RawReply> Read() {
        std::size_t headEnd;
        while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
            if (!Fill()) return std::nullopt;
        RawReply reply;
        reply.head = buffer_.substr(0, headEnd + 4);
        reply.status = std::atoi(reply.head.c_str() + 9);
        std::size_t length = 0;
        if (auto at = reply.head.find("Content-Length: "); at != std::string::npos)
            length = std::stoul(reply.head.substr(at + 16));
        while (buffer_.size() < headEnd + 4 + length)
            if (!Fill()) return std::nullopt;
        reply.body = buffer_.substr(headEnd + 4, length);
        buffer_.erase(0, headEnd + 4 + length);
        return reply;
    }
    // True when the server closed the connection (after what it sent).
    bool ClosedByServer() {
        while (Fill()) {}
        return eof_;
    }

private:
    bool Fill() {
        char chunk[4096];
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            eof_ = n == 0;
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool eof_ = false;
    std::string buffer_;
};

std::string Code(const RawReply& r) {
    const json body = json::parse(r.body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"].value("code", "") : "";
}

std::string Request(const std::string& method, const std::string& path, const std::string& headers = "",
                    const std::string& body = "") {
    return method + " " + path + " HTTP/1.1\r\nHost: test\r\n" + headers + "\r\n" + body;
}

std::string LoginBody(const std::string& customId) {
    return json{{"title_id", "dragonlanes"}, {"custom_id", customId}, {"create_account", true}}.dump();
}

// Deadlines far longer than any test: an answer that comes is an answer
// the server gave without waiting for one.
class Http : public ServerFixture {
protected:
    dls::ServerOptions Configure(dls::ServerOptions o) override {
        o.headerTimeout = o.bodyTimeout = o.idleTimeout = std::chrono::minutes(10);
        return o;
    }
};

TEST_F(Http, PipelinedRequestsAreAnsweredInOrder) {
    RawConnection c(server->Port());
    ASSERT_TRUE(c.Connected());
    const std::string body = LoginBody("IDPIPELINED");
    std::string burst = Request("GET", "/v1/health") + Request("GET", "/v1/nothing") +
                        Request("POST", "/v1/client/login-custom-id",
                                "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\n",
                                body) +
                        Request("POST", "/v1/client/login-custom-id",
                                "Transfer-Encoding: chunked\r\n", "5\r\n{\"tit\r\n0\r\n\r\n") +
                        Request("GET", "/v1/health");
    ASSERT_TRUE(c.Send(burst));
    const int expected[] = {200, 404, 200, 400, 200};
    for (int status : expected) {
        auto r = c.Read();
        ASSERT_TRUE(r) << "answer for " << status << " missing";
        EXPECT_EQ(r->status, status) << r->body;
    }
    const auto third = json::parse(LoginReply("IDPIPELINED", false).body.dump());
    EXPECT_FALSE(third["newly_created"].get<bool>()); // the pipelined login did create it
}

TEST_F(Http, FramingIsJudgedFromTheHeadAlone) {
    struct Case {
        const char* what;
        std::string headers;
        int status;
        std::string code;
        bool keepsConnection;
    };
    const Case cases[] = {
        // HTTP/1.1: neither Content-Length nor Transfer-Encoding is an empty body.
        {"no length", "", 400, "malformed_json", true},
        {"gzip then chunked", "Transfer-Encoding: gzip, chunked\r\n", 501, "not_implemented", false},
        {"gzip", "Transfer-Encoding: gzip\r\n", 501, "not_implemented", false},
        {"negative length", "Content-Length: -1\r\n", 400, "bad_request", false},
        {"length and chunked", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", 400, "bad_request", false},
        {"length over the limit", "Content-Length: 70000\r\n", 413, "body_too_large", false},
    };
    for (const Case& k : cases) {
        RawConnection c(server->Port());
        ASSERT_TRUE(c.Connected());
        ASSERT_TRUE(c.Send(Request("POST", "/v1/client/login-custom-id", k.headers)));
        auto r = c.Read();
        ASSERT_TRUE(r) << k.what;
        EXPECT_EQ(r->status, k.status) << k.what;
        EXPECT_EQ(Code(*r), k.code) << k.what;
        EXPECT_EQ(r->Closes(), !k.keepsConnection) << k.what;
        if (k.keepsConnection) {
            ASSERT_TRUE(c.Send(Request("GET", "/v1/health")));
            auto next = c.Read();
            ASSERT_TRUE(next) << k.what;
            EXPECT_EQ(next->status, 200) << k.what;
        } else {
            EXPECT_TRUE(c.ClosedByServer()) << k.what;
        }
    }
}

TEST_F(Http, ARefusedUploadStillGetsItsAnswer) {
    // The client keeps sending after the refusal; the server reads and drops
    // the rest rather than closing on unread input (which would reset the
    // connection and lose the answer).
    for (int round = 0; round < 20; ++round) {
        RawConnection c(server->Port());
        ASSERT_TRUE(c.Connected());
        std::string upload = Request("POST", "/v1/client/user-data", "Transfer-Encoding: chunked\r\n");
        const std::string piece(4096, 'v');
        for (int i = 0; i < 24; ++i) upload += "1000\r\n" + piece + "\r\n";
        upload += "0\r\n\r\n";
        c.Send(upload); // may fail part-way once the server has shut its side
        auto r = c.Read();
        ASSERT_TRUE(r) << "round " << round;
        EXPECT_EQ(r->status, 413);
        EXPECT_EQ(Code(*r), "body_too_large");
        EXPECT_TRUE(c.ClosedByServer());
    }
}

class HttpLimits : public ServerFixture {
protected:
    dls::ServerOptions Configure(dls::ServerOptions o) override {
        o.maxConnectionsPerAddress = 3;
        o.headerTimeout = std::chrono::milliseconds(300);
        o.idleTimeout = std::chrono::milliseconds(300);
        return o;
    }
};

TEST_F(HttpLimits, AnAddressOverItsConnectionCapIsRefusedWith503) {
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(server->Port()));
        ASSERT_TRUE(held.back()->Send(Request("GET", "/v1/health", "Connection: keep-alive\r\n")));
        auto r = held.back()->Read();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
    }
    RawConnection extra(server->Port());
    ASSERT_TRUE(extra.Connected());
    extra.Send(Request("GET", "/v1/health"));
    auto refused = extra.Read();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(Code(*refused), "too_many_connections");
    EXPECT_TRUE(extra.ClosedByServer());

    // A closed connection gives its place back (once the server has seen it go).
    held.pop_back();
    bool served = false;
    for (int attempt = 0; attempt < 200 && !served; ++attempt) {
        RawConnection again(server->Port());
        again.Send(Request("GET", "/v1/health"));
        auto r = again.Read();
        served = r && r->status == 200;
        if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(served);
}

TEST_F(HttpLimits, HeadsAndIdleConnectionsAreCutAtTheirDeadlines) {
    // A head that never ends: a 408 once its deadline passes, then the close,
    // however the bytes trickle in.
    RawConnection slow(server->Port());
    ASSERT_TRUE(slow.Send("GET /v1/health HTTP/1.1\r\n"));
    for (int i = 0; i < 4 && slow.Send("X-Slow: 1\r\n"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto r = slow.Read();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 408);
    EXPECT_EQ(Code(*r), "request_timeout");
    EXPECT_TRUE(slow.ClosedByServer());

    // A connection that sends nothing is closed without an answer.
    RawConnection idle(server->Port());
    ASSERT_TRUE(idle.Connected());
    EXPECT_FALSE(idle.Read());
    EXPECT_TRUE(idle.ClosedByServer());

    EXPECT_EQ(Get("/v1/health").status, 200);
}

} // namespace
} // namespace dlstest
