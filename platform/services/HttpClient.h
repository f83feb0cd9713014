#pragma once
// One HTTP exchange at a time with one endpoint, for the services' own threads (never the frame
// thread). Each exchange has a deadline for the whole of it (connecting, sending, answering), a cap
// on the answer's size (its headers and its body), and no redirects; Cancel() ends it at once from
// any thread. The exchange runs on a short-lived thread of its own, so the caller returns at the
// deadline or on Cancel() even when the network does not (a name lookup that hangs, say): such a
// thread is left to finish on its own and touches nothing of the caller's.
//
// In a browser page there are no threads to block: the exchange goes through the browser's
// fetch, started by Start(), and its answer comes later from the page's event loop (Get and Post
// answer Failed at once there). Same deadline, cap and no redirects.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/HttpUrl.h"

namespace rs {

struct HttpAnswer {
    enum class Outcome {
        Answered,   // a complete answer of any status
        TimedOut,   // the deadline passed first
        TooLarge,   // the answer is longer than the cap
        Failed,     // no connection, a broken one, a refused certificate
        Cancelled,  // Cancel() was called
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;     // when Answered
    std::string body;   // when Answered
    std::string error;  // otherwise, for a log line
    bool Ok() const { return outcome == Outcome::Answered && status >= 200 && status < 300; }
    // "HTTP 503", "timed out after 3 s", "connection refused"...
    std::string Describe() const;
};

// What a request sends besides its method and address.
struct HttpRequest {
    std::string body;
    std::string contentType;
    // Request headers of the caller's own (a key, say); never logged here.
    std::vector<std::pair<std::string, std::string>> headers;
    // The body goes compressed as gzip, with `Content-Encoding: gzip`.
    bool gzip = false;
};

class HttpClient {
  public:
    struct Options {
        std::chrono::milliseconds timeout{3000};  // the whole exchange
        std::size_t maxAnswerBytes = 1u << 20;
        // https: trust only the certificates in this file (tests); empty: the system's store.
        std::string caCertFile;
        // The status line and headers together, and the number of header lines: a server that
        // floods headers is cut off as it sends them.
        std::size_t maxHeaderBytes = 64u << 10;
        std::size_t maxHeaderLines = 256;
    };

    HttpClient(HttpUrl url, Options options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Block the calling thread until the answer, the deadline or Cancel().
    HttpAnswer Get();
    HttpAnswer Post(std::string body, std::string contentType);
    HttpAnswer Post(HttpRequest request);

    // Any thread: the exchange under way, and every later one, ends at once as Cancelled.
    void Cancel();

#ifdef __EMSCRIPTEN__
    // A page: starts the exchange and returns at once. `done` is called later with the answer, on
    // the page's thread, between frames; never after Cancel() or the client's end.
    void Start(std::string method, HttpRequest request, std::function<void(HttpAnswer)> done);
#endif

    const HttpUrl& Url() const {
        return url_;
    }

    struct Exchange;

  private:
    HttpAnswer Send(std::string method, HttpRequest request);

    HttpUrl url_;
    Options options_;
    std::mutex mutex_;
    bool cancelled_ = false;
    std::shared_ptr<Exchange> current_;
};

}  // namespace rs
