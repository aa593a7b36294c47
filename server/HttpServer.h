#pragma once
// HttpServer — an event-driven HTTP/1.1 server with hard bounds, for the API.
//
//   dls::HttpOptions o;                  // host, port, limits, deadlines
//   dls::HttpServer http(o, [&](dls::HttpRequest& req, dls::HttpResponse& res) { ... });
//   int port = http.Listen();            // binds (port 0: an ephemeral one)
//   http.Start();                        // event threads + workers
//   ...
//   http.Stop();                         // stops accepting, finishes what is in flight
//
// A few event threads own every socket (non-blocking, epoll); they read,
// parse (Debian's http-parser), enforce the deadlines and write. A complete
// request goes to a bounded pool of worker threads that run the handler (the
// database work), and its response comes back to the connection's event
// thread. So a connection that sends nothing or sends slowly costs a socket
// and a small buffer, never a thread.
//
// Per connection one request is handled at a time, and pipelined requests
// are parsed one after another once the previous response is written, so
// answers come in order. The bounds:
//   * connections in all and per remote address (refused with a 503 and a
//     short JSON body, then closed);
//   * the request head: its size, and an absolute deadline from its first
//     byte (or from the accept / the previous answer for an idle connection);
//   * the body: its size (413) and an absolute deadline from the end of the
//     head;
//   * a request the server refuses before reading all of it (413, 400, 501)
//     is answered, the write side shut down, and the rest of its input read
//     and discarded for a short bounded time, so the client gets the answer
//     rather than a reset.
// A POST or PUT with neither Content-Length nor Transfer-Encoding has an
// empty body (HTTP/1.1) and is handled at once; a transfer coding other
// than plain "chunked" is answered 501, a bad Content-Length 400.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dls {

struct HttpRequest {
    std::string method; // "GET", "POST", ...
    std::string path;   // percent-decoded, without the query
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case, in order
    std::multimap<std::string, std::string> params;           // the decoded query
    std::string body;
    std::string remoteAddr;
    std::vector<std::string> matches; // filled by the router: [0] the path, then its captures

    // The first value of a header ("" when absent); `name` in lower case.
    std::string Header(std::string_view name) const;
    bool HasParam(const std::string& name) const { return params.count(name) != 0; }
    std::string Param(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    // Event threads (0: one per 2 cores, 1 to 8; they also answer the reads
    // served from memory). Handler threads: GET
    // requests (reads, CPU-bound) go to `workers`; the others (writes, which
    // mostly wait for their group commit to reach the disk) to `writeWorkers`,
    // so a batch can hold more writes than there are cores.
    int eventThreads = 0;
    int workers = 8;
    int writeWorkers = 64;
    std::size_t maxConnections = 20000;
    std::size_t maxConnectionsPerAddress = 256;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 64 * 1024;
    // The head must arrive within this from its first byte.
    std::chrono::milliseconds headerTimeout = std::chrono::seconds(5);
    // The body must arrive within this from the end of the head.
    std::chrono::milliseconds bodyTimeout = std::chrono::seconds(10);
    // An open connection may wait this long for its next request.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(5);
    // A response must be taken by the client within this.
    std::chrono::milliseconds writeTimeout = std::chrono::seconds(10);
    // After a refusal: how long the rest of the input is read and discarded.
    std::chrono::milliseconds lingerTimeout = std::chrono::seconds(2);
    // Stop() waits this long for requests in flight to be answered.
    std::chrono::milliseconds drainTimeout = std::chrono::seconds(30);
};

// Runs on a worker thread; fills the response. Must not throw.
using HttpHandler = std::function<void(HttpRequest&, HttpResponse&)>;
// Runs on the event thread first: answers from memory alone and returns
// true, or returns false (the response untouched) and the request goes to a
// worker. Must not block or throw.
using HttpQuickHandler = std::function<bool(const HttpRequest&, HttpResponse&)>;

class HttpServer {
public:
    HttpServer(HttpOptions options, HttpHandler handler, HttpQuickHandler quick = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; returns the port. Throws std::runtime_error.
    int Listen();
    void Start();
    // Stops accepting, lets requests in flight be answered (up to the drain
    // timeout), then closes every connection and joins the threads.
    void Stop();

    // Connections open right now (for tests and the health of the process).
    std::size_t OpenConnections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The JSON error body every refusal uses: {"error": {"code", "message"}}.
std::string HttpErrorBody(std::string_view code, std::string_view message);

} // namespace dls
