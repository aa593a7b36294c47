/*
 * Serves HTTP/1.1 from a few epoll threads and leaves slower work to pools of worker threads. A
 * loop owns the connections it accepted and reads, parses and writes them on its own thread, so
 * they need no lock. A complete request goes to the quick handler if there is one, then to a pool;
 * the worker's answer comes back through Complete, which wakes the loop by an eventfd, and is
 * matched to its connection by id. The counters and the address table in Impl are shared by the
 * loops. Listen must come before Start, and Stop drains requests before it joins the threads.
 */
#include "server/HttpServer.h"

#include "server/Log.h"

#include <http_parser.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace dls {
namespace {

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;

// Epoll data of the two descriptors that are not connections. nextId_ starts at 2, so a
// connection's id cannot equal either tag.
constexpr std::uint64_t kListenerTag = 0;
constexpr std::uint64_t kWakeTag = 1;
// Input discarded after a refusal before the connection is closed anyway.
constexpr std::size_t kLingerDiscardBytes = 1 << 20;
// Buffers larger than this are given back once they are empty again.
constexpr std::size_t kKeptBufferBytes = 16 * 1024;

// Value of one hex digit, or -1, so that the caller can tell a malformed escape from a real zero.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes in one pass and does not scan its own result again, so %2541 gives %41. For %2F the
// digits give 2 * 16 + 15 = 47, a slash. A % without two hex digits after it is copied as it
// stands, as in 100% or %zz. plusIsSpace is for query text; in a path a plus stays a plus.
std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

// Splits first and decodes afterwards, so an escaped & or = inside a value is data and not a
// separator. /find?q=a+b&&x gives the path /find, q with the value "a b" and x with an empty
// value; the empty pair between the two & is skipped.
void ParseTarget(const std::string& target, HttpRequest& req) {
    const auto question = target.find('?');
    // Without a query find gives npos, and as a length npos means the rest, so the whole target
    // becomes the path.
    req.path = PercentDecode(std::string_view(target).substr(0, question), false);
    if (question == std::string::npos) return;
    std::string_view query = std::string_view(target).substr(question + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!pair.empty()) {
            const auto eq = pair.find('=');
            req.params.emplace(PercentDecode(pair.substr(0, eq), true),
                               eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1), true));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
}

std::string Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return std::string(text);
}

std::string Lower(std::string text) {
    // The cast matters: tolower is undefined for negative values, which bytes from 0x80 up have
    // where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Text form of the peer's address, used as the key of the per-address limit and as the request's
// remoteAddr. An IPv4 client on a dual-stack IPv6 socket appears as a mapped address; it is
// written in plain IPv4 form, so it counts under the same key either way.
std::string AddressOf(const sockaddr_storage& addr) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(addr).sin_addr, text, sizeof text);
    } else if (addr.ss_family == AF_INET6) {
        const auto& a6 = reinterpret_cast<const sockaddr_in6&>(addr);
        if (IN6_IS_ADDR_V4MAPPED(&a6.sin6_addr))
            inet_ntop(AF_INET, &a6.sin6_addr.s6_addr[12], text, sizeof text);
        else
            inet_ntop(AF_INET6, &a6.sin6_addr, text, sizeof text);
    }
    return text;
}

// Appends to `out` rather than replacing it, since an unsent 100 Continue may still be in there.
// Content-Length comes from the body's real size, which is how the client finds the end of the
// answer on a connection that stays open; a handler that also put one into headers would send it
// twice.
void AppendResponse(std::string& out, const HttpResponse& res, bool close) {
    const char* reason = http_status_str(static_cast<http_status>(res.status));
    out += "HTTP/1.1 ";
    out += std::to_string(res.status);
    out += ' ';
    out += reason;
    out += "\r\nContent-Type: ";
    out += res.contentType;
    out += "\r\nContent-Length: ";
    out += std::to_string(res.body.size());
    out += "\r\n";
    for (const auto& [name, value] : res.headers) {
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    }
    if (close) out += "Connection: close\r\n";
    out += "\r\n";
    out += res.body;
}

HttpResponse ErrorResponse(int status, std::string_view code, std::string_view message) {
    HttpResponse res;
    res.status = status;
    res.body = HttpErrorBody(code, message);
    return res;
}

// Why the server refuses a request it has not read to the end.
enum class Refusal { None, BadRequest, TooLarge, HeadTooLarge, BadCoding };

// Parse stores a reason before it asks for the answer, so the default branch is the one for
// BadRequest.
HttpResponse RefusalResponse(Refusal why) {
    switch (why) {
        case Refusal::TooLarge: return ErrorResponse(413, "body_too_large", "the body is larger than 64 KiB");
        case Refusal::HeadTooLarge: return ErrorResponse(431, "header_too_large", "the request head is too large");
        case Refusal::BadCoding:
            return ErrorResponse(501, "not_implemented", "only the chunked transfer coding is understood");
        default: return ErrorResponse(400, "bad_request", "the request could not be read");
    }
}

class WorkerPool;
class Loop;

// One client's socket and what is in progress on it. It is created, used and destroyed on its
// loop's thread; a worker gets its id and the request moved out of it, so the connection may close
// while the worker is busy.
struct Connection {
    // A served request goes through Reading, Busy (a handler has it) and Writing, then back to
    // Reading, or to Linger if the connection is to close. A refusal goes from Reading straight to
    // Writing. Sweep passes over Busy, so a slow handler is not cut short by a deadline.
    enum class State { Reading, Busy, Writing, Linger };

    std::uint64_t id = 0;
    int fd = -1;
    std::string addr;
    State state = State::Reading;
    // When Sweep gives the connection up. What it measures changes on the way: idle, header, body,
    // write or linger time.
    TimePoint deadline;

    http_parser parser{};
    std::string in;
    // Bytes before inPos are parsed, the rest are not; outPos divides `out` the same way into sent
    // and unsent.
    std::size_t inPos = 0;
    std::string out;
    std::size_t outPos = 0;
    bool readBlocked = false; // stopped reading: the buffer is full
    // The client sends nothing more but may still be reading, so a request that arrived whole is
    // answered all the same.
    bool peerClosed = false;
    bool closeAfterWrite = false;
    std::size_t discarded = 0;

    // The request being parsed.
    HttpRequest req;
    std::string target;
    std::string field;
    bool inValue = false;
    std::size_t headBytes = 0;
    // Set at the first byte of a message. It lets Sweep tell a late request, which gets a 408,
    // from an idle connection, which is closed silently.
    bool headStarted = false;
    bool headDone = false;
    bool messageDone = false;
    bool keepAlive = true;
    Refusal refusal = Refusal::None;
    std::string transferCoding;
    bool expectContinue = false;
    bool counted = false;   // holds a slot of its address
    bool answering = false; // writing a worker's answer (counted in flight)
};

struct Completion {
    std::uint64_t connection;
    HttpResponse response;
};

} // namespace

struct HttpServer::Impl {
    HttpOptions options;
    HttpHandler handler;
    HttpQuickHandler quick;
    int listenFd = -1;
    int spareFd = -1;
    // Shutdown has two steps: after `stopping` nothing is accepted and answers carry Connection:
    // close; after `exiting` the loops leave Run.
    std::atomic<bool> stopping{false};
    std::atomic<bool> exiting{false};
    std::atomic<std::size_t> open{0};
    // Counts a request from Dispatch until the last byte of its answer is handed to the kernel, or
    // until its connection is gone. Stop waits for zero, so each raise needs exactly one matching
    // decrease.
    std::atomic<std::size_t> inFlight{0};
    std::mutex addressMutex;
    std::unordered_map<std::string, std::size_t> perAddress;
    std::vector<std::unique_ptr<Loop>> loops;
    std::unique_ptr<WorkerPool> workers;
    std::unique_ptr<WorkerPool> writeWorkers;
    bool started = false;
    bool stopped = false;

    // Takes one of the address's places if any is left. Success must be paired with one
    // ReleaseAddressSlot, which the connection's `counted` flag keeps track of. The table is
    // shared under a mutex because one client's connections can land on different loops.
    bool TakeAddressSlot(const std::string& addr) {
        std::lock_guard lock(addressMutex);
        auto& n = perAddress[addr];
        if (n >= options.maxConnectionsPerAddress) return false;
        ++n;
        return true;
    }
    void ReleaseAddressSlot(const std::string& addr) {
        std::lock_guard lock(addressMutex);
        auto it = perAddress.find(addr);
        if (it == perAddress.end()) return;
        // Entries that reach zero are dropped, or the table would grow with every address that
        // ever connected.
        if (--it->second == 0) perAddress.erase(it);
    }
};

namespace {

struct Job {
    Loop* loop;
    std::uint64_t connection;
    HttpRequest request;
};

// A job queue with a fixed set of threads. They call one shared handler, so it runs on several
// threads at once and has to allow for that. The answer goes to the loop named in the job, which
// must therefore outlive these threads.
class WorkerPool {
public:
    WorkerPool(int count, HttpHandler& handler) : handler_(handler) {
        // At least one thread, since with a count of zero queued jobs would never run.
        for (int i = 0; i < std::max(1, count); ++i) threads_.emplace_back([this] { Run(); });
    }
    ~WorkerPool() { Stop(); }

    void Push(Job job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    // Runs what is queued, then joins the threads.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex: a thread that has just found the queue empty but is not waiting
            // yet would otherwise miss the notify, and the join below would hang.
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_)
            if (t.joinable()) t.join();
        threads_.clear();
    }

private:
    void Run();

    HttpHandler& handler_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// One epoll thread with its connections. Other threads come in through Complete, Join and
// StopListening, and of these just Complete touches shared data, under mutex_. Many calls here can
// close a connection and free it: after Parse, Flush, Answer or Refuse, look the id up again, or
// check the result of Flush, before using the reference.
class Loop {
public:
    Loop(HttpServer::Impl& server) : server_(server) {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (epoll_ < 0 || wakeFd_ < 0) throw std::runtime_error("epoll: " + std::string(std::strerror(errno)));
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = kWakeTag;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeFd_, &ev);
        // Every loop watches the same listener; EPOLLEXCLUSIVE keeps one new connection from
        // waking all of them.
        ev.events = EPOLLIN | EPOLLEXCLUSIVE;
        ev.data.u64 = kListenerTag;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, server_.listenFd, &ev);
        http_parser_settings_init(&settings_);
        settings_.on_message_begin = &Loop::OnMessageBegin;
        settings_.on_url = &Loop::OnUrl;
        settings_.on_header_field = &Loop::OnHeaderField;
        settings_.on_header_value = &Loop::OnHeaderValue;
        settings_.on_headers_complete = &Loop::OnHeadersComplete;
        settings_.on_body = &Loop::OnBody;
        settings_.on_message_complete = &Loop::OnMessageComplete;
    }
    ~Loop() {
        // CloseSocket and not Close, which would erase from the map while it is being walked.
        for (auto& [id, c] : connections_) CloseSocket(*c);
        if (epoll_ >= 0) close(epoll_);
        if (wakeFd_ >= 0) close(wakeFd_);
    }

    void Start() {
        thread_ = std::thread([this] { Run(); });
    }
    void Join() {
        // The loop may be asleep in epoll_wait; the wake lets it see `exiting` at once instead of
        // after the timeout.
        Wake();
        if (thread_.joinable()) thread_.join();
    }
    // Called from the thread that runs Stop. With `stopping` set AcceptAll accepts nothing, so a
    // connection left waiting on this level-triggered descriptor would wake the loop over and over
    // if it stayed in the set.
    void StopListening() { epoll_ctl(epoll_, EPOLL_CTL_DEL, server_.listenFd, nullptr); }

    // From a worker: the answer to a connection's request.
    void Complete(Completion done) {
        {
            std::lock_guard lock(mutex_);
            completions_.push_back(std::move(done));
        }
        Wake();
    }

private:
    void Wake() {
        const std::uint64_t one = 1;
        // An eventfd adds up its writes, so several completions may cost one wake-up. The write
        // can fail when the counter is full, but the descriptor is readable then anyway.
        [[maybe_unused]] auto n = write(wakeFd_, &one, sizeof one);
    }

    void Run() {
        epoll_event events[256];
        auto lastSweep = SteadyClock::now();
        auto lastTrim = lastSweep;
        while (!server_.exiting.load()) {
            // The timeout of 100 ms keeps deadlines checked when no descriptor has anything to
            // report.
            const int n = epoll_wait(epoll_, events, 256, 100);
            for (int i = 0; i < n; ++i) {
                const std::uint64_t tag = events[i].data.u64;
                if (tag == kListenerTag) {
                    AcceptAll();
                } else if (tag == kWakeTag) {
                    std::uint64_t count;
                    // The counter is reset before the completions are taken. The other way round,
                    // an answer added between the two would lose its signal and lie there until
                    // some later wake-up.
                    [[maybe_unused]] auto r = read(wakeFd_, &count, sizeof count);
                    TakeCompletions();
                } else {
                    // An earlier event of the same batch may have closed this connection. Ids are
                    // not used twice, so a stale event finds nothing, whereas a descriptor number
                    // could already belong to a new client.
                    auto it = connections_.find(tag);
                    if (it == connections_.end()) continue;
                    Connection& c = *it->second;
                    // Writing comes first: finishing an answer puts the connection back into
                    // Reading, so input reported by the same event can be parsed right away.
                    if (events[i].events & EPOLLOUT) {
                        if (!Flush(c)) continue;
                    }
                    if (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) OnReadable(c);
                }
            }
            ParseReady();
            const auto now = SteadyClock::now();
            if (now - lastSweep >= std::chrono::milliseconds(100)) {
                lastSweep = now;
                Sweep(now);
            }
            // Buffers of closed connections go back to the system now and
            // then rather than staying in the allocator's free lists.
            if (this == server_.loops.front().get() && now - lastTrim >= std::chrono::seconds(10)) {
                lastTrim = now;
                malloc_trim(0);
            }
        }
        // Gives answers that came in last one try at being written before the sockets close.
        TakeCompletions();
        // Close erases from connections_, so the ids are copied before the walk.
        std::vector<std::uint64_t> ids;
        for (auto& [id, c] : connections_) ids.push_back(id);
        for (auto id : ids) Close(*connections_[id]);
    }

    // Accepts until nothing waits. Over the limit a client gets a 503, but past an eighth more it
    // is dropped without a word: with maxConnections at 800, connections 801 to 900 are told and
    // later ones are just closed.
    void AcceptAll() {
        if (server_.stopping.load()) return;
        for (;;) {
            sockaddr_storage addr{};
            socklen_t len = sizeof addr;
            const int fd = accept4(server_.listenFd, reinterpret_cast<sockaddr*>(&addr), &len,
                                   SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if (errno == EMFILE || errno == ENFILE) {
                    // Out of descriptors: take the waiting connection off the
                    // queue with the spare one and close it, so the listener
                    // does not spin.
                    if (server_.spareFd >= 0) {
                        close(server_.spareFd);
                        const int shed = accept(server_.listenFd, nullptr, nullptr);
                        if (shed >= 0) close(shed);
                        server_.spareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
                    }
                }
                return; // EAGAIN: another loop took it, or nothing waits
            }
            const std::string address = AddressOf(addr);
            if (server_.open.load() >= server_.options.maxConnections + server_.options.maxConnections / 8) {
                close(fd); // far over the limit: not even a refusal
                continue;
            }
            const int one = 1;
            // An answer is gathered in one buffer before it is sent, so holding back small packets
            // to merge them would only add delay.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            auto c = std::make_unique<Connection>();
            c->id = nextId_++;
            c->fd = fd;
            c->addr = address;
            server_.open.fetch_add(1);
            http_parser_init(&c->parser, HTTP_REQUEST);
            c->parser.data = this;
            epoll_event ev{};
            // Edge-triggered in both directions and never changed later, which saves an epoll_ctl
            // at each switch between reading and writing. In return a read or write has to go on
            // until EAGAIN, or what is left is not reported again.
            ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
            ev.data.u64 = c->id;
            if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) != 0) {
                server_.open.fetch_sub(1);
                close(fd);
                continue;
            }
            Connection& conn = *c;
            connections_.emplace(c->id, std::move(c));
            // `open` already includes this connection. The total is tested first, so a full server
            // takes no address slot, and a refused connection keeps `counted` false, so closing it
            // releases none.
            const bool overTotal = server_.open.load() > server_.options.maxConnections;
            if (overTotal || !server_.TakeAddressSlot(address)) {
                Log::Debug("refusing a connection from " + address + (overTotal ? " (server full)" : " (address limit)"));
                Refuse(conn, ErrorResponse(503, "too_many_connections",
                                           overTotal ? "the server has too many connections; retry later"
                                                     : "too many connections from this address; retry later"));
                continue;
            }
            conn.counted = true;
            conn.deadline = SteadyClock::now() + server_.options.idleTimeout;
        }
    }

    // Answers, then lingers: the client reads the answer rather than a reset.
    void Refuse(Connection& c, const HttpResponse& res) {
        c.state = Connection::State::Writing;
        c.closeAfterWrite = true;
        c.deadline = SteadyClock::now() + server_.options.writeTimeout;
        AppendResponse(c.out, res, true);
        // This can run on through StartLinger to Close, so `c` may be gone when Refuse returns.
        Flush(c);
    }

    // Reads and parses in turn until the socket is drained or the connection leaves Reading. While
    // a request is with a handler or its answer is being written, input is still taken in to wait
    // its turn, which is also how a client that has gone is noticed.
    void OnReadable(Connection& c) {
        if (c.state == Connection::State::Linger) {
            Discard(c);
            return;
        }
        const std::uint64_t id = c.id;
        for (;;) {
            if (!ReadInto(c)) return;
            if (c.state == Connection::State::Writing && c.closeAfterWrite) {
                c.in.clear(); // refused: what follows is never parsed
                c.inPos = 0;
            }
            if (c.state != Connection::State::Reading) return;
            const bool blocked = c.readBlocked;
            Parse(c);
            // A full buffer stopped the reading: edge-triggered epoll will not
            // say so again, so read on once the parser has made room.
            if (!blocked || !connections_.count(id) || c.state != Connection::State::Reading) return;
        }
    }

    // Reads what is there into the buffer; false when the connection closed.
    bool ReadInto(Connection& c) {
        // The limit is on unparsed bytes. Pipelined requests gather here while an answer is
        // pending; at the limit reading stops, the kernel's buffer fills and TCP slows the client
        // down. The test comes before the read, so the buffer can pass the limit by up to one
        // chunk.
        const std::size_t limit = server_.options.maxHeaderBytes + server_.options.maxBodyBytes + 64 * 1024;
        char chunk[16 * 1024];
        for (;;) {
            if (c.in.size() - c.inPos >= limit) {
                c.readBlocked = true;
                return true;
            }
            const ssize_t n = read(c.fd, chunk, sizeof chunk);
            if (n > 0) {
                // Everything buffered is parsed, so start at the front again; otherwise the buffer
                // would grow with each read while inPos moves along behind.
                if (c.inPos > 0 && c.inPos == c.in.size()) {
                    c.in.clear();
                    c.inPos = 0;
                }
                c.in.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) {
                c.peerClosed = true;
                break;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            Close(c);
            return false;
        }
        c.readBlocked = false;
        return true;
    }

    // Feeds the buffer to the parser up to the end of one message. OnMessageComplete pauses the
    // parser, so execute returns with that message's bytes used, and a pipelined request behind it
    // stays in the buffer until the answer is written.
    void Parse(Connection& c) {
        while (c.state == Connection::State::Reading) {
            const std::size_t available = c.in.size() - c.inPos;
            if (available == 0) break;
            current_ = &c;
            const std::size_t used = http_parser_execute(&c.parser, &settings_, c.in.data() + c.inPos, available);
            current_ = nullptr;
            c.inPos += used;
            const auto error = HTTP_PARSER_ERRNO(&c.parser);
            if (error == HPE_PAUSED) {
                // Lifted at once, so that the next execute can start on the following message.
                http_parser_pause(&c.parser, 0);
                Dispatch(c); // may answer (and even close) at once: `c` is done with
                return;
            }
            if (error != HPE_OK) {
                // A callback that stopped the parser has stored its own reason; the parser's error
                // code decides when none did.
                if (c.refusal == Refusal::None)
                    c.refusal = error == HPE_INVALID_TRANSFER_ENCODING ? Refusal::BadCoding
                                : error == HPE_HEADER_OVERFLOW      ? Refusal::HeadTooLarge
                                                                    : Refusal::BadRequest;
                Refuse(c, RefusalResponse(c.refusal));
                return;
            }
            if (used < available) break; // cannot happen without an error; be safe
        }
        if (c.state != Connection::State::Reading) return;
        Compact(c);
        if (c.peerClosed) {
            Close(c); // the client is gone, or stopped half-way through a request
            return;
        }
        // A client that asked for 100-continue may hold its body back until it is told to go on.
        // If the body came along with the head, the message is complete and this point is not
        // reached. Clearing the flag keeps it to one per request.
        if (c.expectContinue && c.headDone && !c.messageDone) {
            c.expectContinue = false;
            c.out += "HTTP/1.1 100 Continue\r\n\r\n";
            Flush(c);
        }
    }

    // Drops parsed bytes. Unparsed ones behind them would have to be moved to the front, so that
    // is put off until more than 16 KiB before them is used up.
    static void Compact(Connection& c) {
        if (c.inPos == c.in.size()) {
            c.inPos = 0;
            if (c.in.capacity() > kKeptBufferBytes)
                std::string().swap(c.in);
            else
                c.in.clear();
        } else if (c.inPos > kKeptBufferBytes) {
            c.in.erase(0, c.inPos);
            c.inPos = 0;
        }
    }

    void Dispatch(Connection& c) {
        c.state = Connection::State::Busy;
        ParseTarget(c.target, c.req);
        c.req.method = http_method_str(static_cast<http_method>(c.parser.method));
        c.req.remoteAddr = c.addr;
        // Raised before either handler runs, because the decrease in Flush is the same for quick
        // and pooled answers.
        server_.inFlight.fetch_add(1);
        if (server_.quick) {
            HttpResponse res;
            // Runs on the loop's own thread, where the loop's other connections wait for it, so it
            // must be short and must not block. True means `res` is the answer; false passes the
            // request on to a pool.
            if (server_.quick(c.req, res)) {
                // Done before Answer, which may close the connection and free `c`. The reset
                // leaves keepAlive alone because Answer still needs it.
                ResetMessage(c);
                Answer(c, res);
                return;
            }
        }
        // GET and HEAD have a pool of their own, so slow writes do not use up the threads that
        // reads need. The method is looked at before the request is moved away.
        auto& pool = c.req.method == "GET" || c.req.method == "HEAD" ? server_.workers : server_.writeWorkers;
        pool->Push(Job{this, c.id, std::move(c.req)});
        ResetMessage(c);
    }

    // Queues the answer to the connection's request and starts writing it.
    void Answer(Connection& c, const HttpResponse& res) {
        const bool close = !c.keepAlive || server_.stopping.load();
        AppendResponse(c.out, res, close);
        c.closeAfterWrite = close;
        // Tells Flush and Close that this output holds a place in inFlight; a refusal or a 100
        // Continue does not.
        c.answering = true;
        c.state = Connection::State::Writing;
        c.deadline = SteadyClock::now() + server_.options.writeTimeout;
        Flush(c);
    }

    static void ResetMessage(Connection& c) {
        c.req = HttpRequest{};
        c.target.clear();
        c.field.clear();
        c.inValue = false;
        c.headBytes = 0;
        c.headStarted = false;
        c.headDone = false;
        c.messageDone = false;
        c.transferCoding.clear();
        c.expectContinue = false;
    }

    void TakeCompletions() {
        std::vector<Completion> done;
        {
            std::lock_guard lock(mutex_);
            // Swapped out so that workers do not wait for the mutex while the answers are written.
            done.swap(completions_);
        }
        for (auto& d : done) {
            auto it = connections_.find(d.connection);
            if (it == connections_.end()) {
                server_.inFlight.fetch_sub(1);
                continue;
            }
            Answer(*it->second, d.response);
        }
    }

    // Writes what is queued; false when the connection was closed.
    bool Flush(Connection& c) {
        // Sends until all is out or the socket is full, with outPos keeping the place. With
        // nothing queued it does no harm, which matters because EPOLLOUT is also reported for
        // connections that have nothing to send.
        while (c.outPos < c.out.size()) {
            // Without MSG_NOSIGNAL a client that has gone would raise SIGPIPE, which by default
            // ends the process.
            const ssize_t n = send(c.fd, c.out.data() + c.outPos, c.out.size() - c.outPos, MSG_NOSIGNAL);
            if (n > 0) {
                c.outPos += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true; // EPOLLOUT resumes
            Close(c);
            return false;
        }
        c.outPos = 0;
        if (c.out.capacity() > kKeptBufferBytes)
            std::string().swap(c.out);
        else
            c.out.clear();
        // Only a 100 Continue was sent, or nothing at all; no answer is finished, so the state
        // stays.
        if (c.state != Connection::State::Writing) return true;
        if (c.answering) {
            c.answering = false;
            server_.inFlight.fetch_sub(1);
        }
        // StartLinger may free `c`, so its id is kept to find out afterwards whether it still
        // exists.
        const std::uint64_t id = c.id;
        if (c.closeAfterWrite) {
            StartLinger(c);
            return connections_.count(id) != 0;
        }
        // Ready for the next request; one may already be buffered
        // (pipelining). It is parsed from the loop, not from here, so answers
        // given at once never nest.
        c.state = Connection::State::Reading;
        c.deadline = SteadyClock::now() + server_.options.idleTimeout;
        ready_.push_back(id);
        return true;
    }

    // Goes on with connections whose answer has been written. A next request may be in the buffer
    // already, and no epoll event would announce those bytes again. A quick answer given inside
    // Parse puts the id back at the end, so connections with many pipelined requests take turns.
    void ParseReady() {
        while (!ready_.empty()) {
            const std::uint64_t id = ready_.front();
            ready_.pop_front();
            auto it = connections_.find(id);
            if (it == connections_.end() || it->second->state != Connection::State::Reading) continue;
            Connection& c = *it->second;
            const bool blocked = c.readBlocked;
            Parse(c);
            if (blocked && connections_.count(id) && c.state == Connection::State::Reading) OnReadable(c);
        }
    }

    void StartLinger(Connection& c) {
        // Ends the sending side but keeps reading: closing a socket with unread input makes TCP
        // send a reset, which can destroy the answer before the client has read it. lingerTimeout
        // bounds this in time, kLingerDiscardBytes in size.
        shutdown(c.fd, SHUT_WR);
        c.state = Connection::State::Linger;
        c.deadline = SteadyClock::now() + server_.options.lingerTimeout;
        c.in.clear();
        c.inPos = 0;
        if (c.peerClosed) {
            Close(c);
            return;
        }
        Discard(c);
    }

    void Discard(Connection& c) {
        char chunk[16 * 1024];
        for (;;) {
            const ssize_t n = read(c.fd, chunk, sizeof chunk);
            if (n > 0) {
                c.discarded += static_cast<std::size_t>(n);
                if (c.discarded > kLingerDiscardBytes) break;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            break; // end of input or an error
        }
        Close(c);
    }

    // Collects ids first, because Refuse and Close can erase from the map. It runs about every 100
    // ms, so a deadline can be noticed that much late.
    void Sweep(TimePoint now) {
        std::vector<std::uint64_t> late;
        for (auto& [id, c] : connections_) {
            if (c->state != Connection::State::Busy && now >= c->deadline) late.push_back(id);
        }
        for (auto id : late) {
            auto it = connections_.find(id);
            if (it == connections_.end()) continue;
            Connection& c = *it->second;
            if (c.state == Connection::State::Reading && c.headStarted) {
                // A request that did not arrive in time: say so, then close.
                Refuse(c, ErrorResponse(408, "request_timeout", "the request did not arrive in time"));
            } else {
                Close(c);
            }
        }
    }

    void CloseSocket(Connection& c) {
        if (c.fd < 0) return;
        close(c.fd);
        // Marks the socket as given back, so a second call does not lower the counts twice.
        c.fd = -1;
        server_.open.fetch_sub(1);
        if (c.counted) server_.ReleaseAddressSlot(c.addr);
    }

    void Close(Connection& c) {
        CloseSocket(c);
        // A request still with a worker is accounted for when its answer
        // finds no connection; one being written is done with here.
        if (c.answering) server_.inFlight.fetch_sub(1);
        // Destroys `c`; the reference must not be used after this.
        connections_.erase(c.id);
    }

    // --- parser callbacks (current_ is the connection being parsed) -----------

    static Connection& Of(http_parser* p) { return *static_cast<Loop*>(p->data)->current_; }
    static const HttpOptions& OptionsOf(http_parser* p) { return static_cast<Loop*>(p->data)->server_.options; }

    // Counts the target and the header names and values, which the parser hands over in pieces. On
    // false the callback returns nonzero, execute stops with an error and Parse sends the refusal
    // stored here.
    static bool CountHead(http_parser* p, std::size_t length) {
        Connection& c = Of(p);
        c.headBytes += length;
        if (c.headBytes <= OptionsOf(p).maxHeaderBytes) return true;
        c.refusal = Refusal::HeadTooLarge;
        return false;
    }

    static int OnMessageBegin(http_parser* p) {
        Connection& c = Of(p);
        c.headStarted = true;
        // Set once per message and not at each read, so bytes that trickle in do not push the
        // deadline back. OnHeadersComplete does the same for the body.
        c.deadline = SteadyClock::now() + OptionsOf(p).headerTimeout;
        return 0;
    }
    static int OnUrl(http_parser* p, const char* at, std::size_t length) {
        if (!CountHead(p, length)) return 1;
        Of(p).target.append(at, length);
        return 0;
    }
    // Names and values can arrive in pieces, cut where a read ended. A name piece after a value
    // opens a new header; otherwise it continues the current name. The name pieces Ho and st and
    // the value piece a give one header, Host: a, and the next name piece opens the second.
    static int OnHeaderField(http_parser* p, const char* at, std::size_t length) {
        if (!CountHead(p, length)) return 1;
        Connection& c = Of(p);
        if (c.inValue || c.req.headers.empty()) {
            c.req.headers.emplace_back();
            c.inValue = false;
        }
        c.req.headers.back().first.append(at, length);
        return 0;
    }
    static int OnHeaderValue(http_parser* p, const char* at, std::size_t length) {
        if (!CountHead(p, length)) return 1;
        Connection& c = Of(p);
        if (c.req.headers.empty()) return 1;
        c.inValue = true;
        c.req.headers.back().second.append(at, length);
        return 0;
    }
    static int OnHeadersComplete(http_parser* p) {
        Connection& c = Of(p);
        const HttpOptions& o = OptionsOf(p);
        // Names and values are complete only now, so this is where they are normalised; Header
        // relies on the lowercase names.
        for (auto& [name, value] : c.req.headers) {
            name = Lower(std::move(name));
            value = Trim(value);
            if (name == "transfer-encoding") c.transferCoding = Lower(value);
            if (name == "expect" && Lower(value) == "100-continue") c.expectContinue = true;
        }
        c.headDone = true;
        // Only plain chunked is read; "gzip, chunked" and the like are not.
        if (p->uses_transfer_encoding && c.transferCoding != "chunked") {
            c.refusal = Refusal::BadCoding;
            return -1; // 1 would mean "no body" to the parser
        }
        // The flag is needed because without a Content-Length header the parser keeps the largest
        // possible number in content_length. Refusing here saves taking in a body that would be
        // thrown away.
        if ((p->flags & F_CONTENTLENGTH) && p->content_length > o.maxBodyBytes) {
            c.refusal = Refusal::TooLarge;
            return -1; // 1 would mean "no body" to the parser
        }
        c.keepAlive = http_should_keep_alive(p) != 0;
        c.deadline = SteadyClock::now() + o.bodyTimeout;
        return 0;
    }
    static int OnBody(http_parser* p, const char* at, std::size_t length) {
        Connection& c = Of(p);
        // A chunked body does not announce its length, so the sum is checked before each piece is
        // added.
        if (c.req.body.size() + length > OptionsOf(p).maxBodyBytes) {
            c.refusal = Refusal::TooLarge;
            return 1;
        }
        c.req.body.append(at, length);
        return 0;
    }
    static int OnMessageComplete(http_parser* p) {
        Connection& c = Of(p);
        c.messageDone = true;
        c.keepAlive = http_should_keep_alive(p) != 0;
        http_parser_pause(p, 1); // one request at a time: answers stay in order
        return 0;
    }

    HttpServer::Impl& server_;
    int epoll_ = -1;
    int wakeFd_ = -1;
    http_parser_settings settings_{};
    std::thread thread_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::uint64_t nextId_ = 2;
    std::deque<std::uint64_t> ready_; // connections to parse on: their last answer is written
    Connection* current_ = nullptr;
    std::mutex mutex_;
    std::vector<Completion> completions_;
};

void WorkerPool::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // An empty queue after the wait means the pool is stopping. While jobs are left the
            // thread goes on, so what was queued still runs.
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpResponse res;
        try {
            handler_(job.request, res);
        } catch (const std::exception& e) {
            Log::Error(std::string("http handler: ") + e.what());
            // Replaces whatever the handler had filled in so far. The exception's text goes to the
            // log and not to the client.
            res = ErrorResponse(500, "internal", "the service could not complete the call");
        }
        // Needed after a failure too: without it the connection would stay Busy, which Sweep
        // passes over, and inFlight would not come down.
        job.loop->Complete(Completion{job.connection, std::move(res)});
    }
}

} // namespace

// Compares exactly, so `name` must be given in lower case. If a header is repeated, the first one
// counts.
std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (n == name) return v;
    return {};
}

// An absent parameter and an empty one look the same to the caller.
std::string HttpRequest::Param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// Puts both pieces in without escaping, so they must already be fit for a JSON string: no quotes,
// backslashes or control characters.
std::string HttpErrorBody(std::string_view code, std::string_view message) {
    std::string out = "{\"error\":{\"code\":\"";
    out += code;
    out += "\",\"message\":\"";
    out += message;
    out += "\"}}";
    return out;
}

HttpServer::HttpServer(HttpOptions options, HttpHandler handler, HttpQuickHandler quick)
    : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->handler = std::move(handler);
    impl_->quick = std::move(quick);
}

// Stop closes the listener of a started server and sets it to -1; the close here is for one that
// listened but was never started.
HttpServer::~HttpServer() {
    Stop();
    if (impl_->listenFd >= 0) close(impl_->listenFd);
    if (impl_->spareFd >= 0) close(impl_->spareFd);
}

// Tries the addresses the host resolves to in turn and keeps the first that can be bound. The
// result is read back from the socket, so with port 0 the caller learns which port the system
// picked.
int HttpServer::Listen() {
    auto& o = impl_->options;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(o.port);
    if (getaddrinfo(o.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        throw std::runtime_error("cannot resolve " + o.host);
    int fd = -1;
    for (addrinfo* a = found; a; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int one = 1;
        // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 4096) == 0) break;
        close(fd);
        fd = -1;
    }
    freeaddrinfo(found);
    if (fd < 0) throw std::runtime_error("cannot listen on " + o.host + ":" + port + ": " + std::strerror(errno));
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    impl_->listenFd = fd;
    impl_->spareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(addr).sin6_port)
                                      : ntohs(reinterpret_cast<sockaddr_in&>(addr).sin_port);
}

void HttpServer::Start() {
    auto& s = *impl_;
    if (s.listenFd < 0) throw std::logic_error("HttpServer::Start before Listen");
    if (s.started) return;
    s.started = true;
    // Every connection is a descriptor: stay below what the process may open.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
        // Keeps 128 descriptors for other uses: a soft limit of 1024 leaves 896 for connections.
        // The comparison stops the unsigned subtraction from wrapping at 128 or below; 16 is used
        // then.
        const std::size_t usable = files.rlim_cur > 128 ? files.rlim_cur - 128 : 16;
        s.options.maxConnections = std::min(s.options.maxConnections, usable);
    }
    int events = s.options.eventThreads;
    // Half the cores, within 1 to 8: 12 cores give 6 loops and 32 give 8. hardware_concurrency may
    // return 0, which the clamp turns into 1.
    if (events <= 0) events = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 8);
    s.workers = std::make_unique<WorkerPool>(s.options.workers, s.handler);
    s.writeWorkers = std::make_unique<WorkerPool>(s.options.writeWorkers, s.handler);
    // All loops are built before the first one starts, because Run reads loops.front() and the
    // vector must not grow under a running thread. The pools exist earlier still, since Dispatch
    // pushes to them.
    for (int i = 0; i < events; ++i) s.loops.push_back(std::make_unique<Loop>(s));
    for (auto& l : s.loops) l->Start();
}

void HttpServer::Stop() {
    auto& s = *impl_;
    if (!s.started || s.stopped) return;
    s.stopped = true;
    s.stopping = true;
    for (auto& l : s.loops) l->StopListening();
    // Requests in flight are answered (with Connection: close) before the
    // connections go.
    const auto until = SteadyClock::now() + s.options.drainTimeout;
    // The loops are still running here and write the answers; the count is simply polled until it
    // is zero or the time is up.
    while (s.inFlight.load() > 0 && SteadyClock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    s.exiting = true;
    for (auto& l : s.loops) l->Join();
    close(s.listenFd); // the port is free again once Stop returns
    s.listenFd = -1;
    // The workers are joined while the loops still exist, because a handler that outlasted the
    // drain calls Complete on its loop. Its answer is no longer sent, but the handler is waited
    // for, beyond drainTimeout if need be.
    s.workers->Stop();
    s.writeWorkers->Stop();
    s.loops.clear();
    s.workers.reset();
    s.writeWorkers.reset();
}

// Includes connections that are being refused or are lingering, not just those being served.
std::size_t HttpServer::OpenConnections() const { return impl_->open.load(); }

} // namespace dls
