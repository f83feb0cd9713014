/*
 * Runs each exchange on a worker thread while the caller waits, so a stuck network holds the
 * caller no longer than the deadline and a short grace. Send() makes a shared Exchange, starts
 * Run() on it and waits; Run() drives the HTTP library and leaves its answer there. The deadline,
 * overlong headers and Cancel() go through Stop(), which keeps the reason and shuts the socket
 * down to wake the worker. The Exchange's mutex guards what both threads touch, the client's mutex
 * guards the cancelled flag and the current exchange, and the two are never held together.
 */
#include "platform/services/HttpClient.h"

#include <fcntl.h>
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/services/Gzip.h"
#include "platform/services/SocketBytes.h"

namespace rs {
namespace {

// How long a stopped exchange's thread gets to notice; one still busy after it is left alone.
constexpr std::chrono::milliseconds kStopGrace{250};
// The library's own timeouts stand behind the deadline, so the deadline is what ends a slow
// exchange (and says so).
constexpr std::chrono::seconds kLibraryMargin{1};
// How often the headers' length is looked at while they arrive.
constexpr std::chrono::milliseconds kHeaderWatch{5};

std::string Words(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "could not connect";
        case httplib::Error::ConnectionTimeout:
            return "connecting timed out";
        case httplib::Error::Read:
            return "the connection broke while reading the answer";
        case httplib::Error::Write:
            return "the connection broke while sending";
        case httplib::Error::SSLConnection:
            return "the secure connection failed";
        case httplib::Error::SSLLoadingCerts:
            return "the trusted certificates could not be loaded";
        case httplib::Error::SSLServerVerification:
            return "the server's certificate was refused";
        default:
            return httplib::to_string(error);
    }
}

// Shared by the two header checks, the watch in Send() and the count in Run(), so both report the
// same text; with the default options it names 65536 bytes and 256 lines.
std::string HeadersTooLong(const HttpClient::Options& options) {
    return "an answer whose headers are longer than " + std::to_string(options.maxHeaderBytes) +
           " bytes or " + std::to_string(options.maxHeaderLines) + " lines";
}

// Used by Run() and by Send(), so a stopped exchange reads the same whether or not its worker
// ended in time.
std::string StoppedWords(HttpAnswer::Outcome why, const HttpClient::Options& options) {
    if (why == HttpAnswer::Outcome::TimedOut)
        return "no complete answer within " + std::to_string(options.timeout.count()) + " ms";
    if (why == HttpAnswer::Outcome::TooLarge) return HeadersTooLong(options);
    return "cancelled";
}

template <class Duration>
void SetTimeouts(httplib::ClientImpl& client, Duration timeout) {
    // The library takes whole seconds and the remaining microseconds: a timeout of 2500 ms plus
    // the margin is 3500000 us, passed as 3 and 500000.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(timeout + kLibraryMargin).count();
    client.set_connection_timeout(us / 1000000, us % 1000000);
    client.set_read_timeout(us / 1000000, us % 1000000);
    client.set_write_timeout(us / 1000000, us % 1000000);
}

}  // namespace

// Owned jointly by Send() and its worker, so the mutex and the answer outlive whichever of them
// leaves first.
struct HttpClient::Exchange {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    bool stopping = false;
    // Means something only once `stopping` is set.
    HttpAnswer::Outcome stopReason = HttpAnswer::Outcome::Cancelled;
    int socketCopy = -1;  // the socket in use, through a descriptor of our own (closed by us only)
    bool headersDone = false;
    HttpAnswer answer;

    // Any thread.
    void Stop(HttpAnswer::Outcome why) {
        std::lock_guard lock(mutex);
        // The first stop decides the reason, and a stop after the end leaves the finished answer
        // as it is.
        if (finished || stopping) return;
        stopping = true;
        stopReason = why;
        // Done under the lock because Run() closes this descriptor under it too; otherwise the
        // number could already belong to another file.
        if (socketCopy >= 0) ::shutdown(socketCopy, SHUT_RDWR);  // wakes a connect, a send or a read
        changed.notify_all();
    }
    bool Stopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }
    // Under the lock: the headers are still coming and are already longer than `cap`.
    bool HeadersPast(std::size_t cap) const {
        // Once the headers are in, further bytes belong to the body, which has its own cap.
        if (headersDone || socketCopy < 0) return false;
        const std::int64_t received = SocketBytesReceived(socketCopy);
        return received > static_cast<std::int64_t>(cap);
    }

    // The exchange's own thread.
    void Run(const HttpUrl& url, const Options& options, const std::string& method, HttpRequest sent);
};

void HttpClient::Exchange::Run(const HttpUrl& url, const Options& options, const std::string& method,
                               HttpRequest sent) {
    // A peer that closes early makes a write fail here instead of ending the game.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // The mask belongs to this thread alone, so the rest of the process handles the signal as
    // before.
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    std::unique_ptr<httplib::ClientImpl> client;
    if (url.secure) {
        auto secure = std::make_unique<httplib::SSLClient>(url.host, url.port);
        if (!options.caCertFile.empty()) secure->set_ca_cert_path(options.caCertFile);
        secure->enable_server_certificate_verification(true);
        client = std::move(secure);
    } else {
        client = std::make_unique<httplib::ClientImpl>(url.host, url.port);
    }
    SetTimeouts(*client, options.timeout);
    client->set_keep_alive(false);
    // A redirect comes back as an ordinary answer with its 3xx status.
    client->set_follow_location(false);
    client->set_url_encode(false);  // the target was checked when the address was read; it goes as it is
    client->set_socket_options([this](int sock) {
        std::lock_guard lock(mutex);
        if (socketCopy >= 0) ::close(socketCopy);
        // The duplicate refers to the same socket, so shutting it down also wakes the library,
        // while the library closing its own descriptor cannot leave Stop() with a reused number.
        socketCopy = ::fcntl(sock, F_DUPFD_CLOEXEC, 0);
        // A stop that came before this socket existed had nothing to shut down, so the flag is
        // looked at again here.
        if (stopping) ::shutdown(sock, SHUT_RDWR);
    });

    httplib::Request request;
    request.method = method;
    request.path = url.target;
    // An empty body goes as it is, without the encoding header.
    if (sent.gzip && !sent.body.empty()) {
        std::optional<std::string> packed = GzipCompress(sent.body);
        if (!packed) {
            std::lock_guard lock(mutex);
            answer.outcome = HttpAnswer::Outcome::Failed;
            answer.error = "the body could not be compressed";
            // Every way out of Run() must set this and notify, or Send() would wait for the
            // deadline.
            finished = true;
            changed.notify_all();
            return;
        }
        sent.body = std::move(*packed);
        request.set_header("Content-Encoding", "gzip");
    }
    request.body = std::move(sent.body);
    request.set_header("Accept", "application/json");
    request.set_header("User-Agent", "runshot");
    if (!sent.contentType.empty()) request.set_header("Content-Type", sent.contentType);
    for (const auto& [name, value] : sent.headers) request.set_header(name, value);
    std::string received;
    bool tooLarge = false, tooManyLines = false;  // the body, the headers
    request.response_handler = [&](const httplib::Response& response) {
        {
            std::lock_guard lock(mutex);
            headersDone = true;
        }
        std::size_t headerBytes = 0;
        // The 4 stands for the colon, the space and the line end: `Content-Length: 12` counts 14 +
        // 2 + 4 = 20 bytes.
        for (const auto& [name, value] : response.headers) headerBytes += name.size() + value.size() + 4;
        if (response.headers.size() > options.maxHeaderLines || headerBytes > options.maxHeaderBytes) {
            tooManyLines = true;
            return false;
        }
        if (response.has_header("Content-Length")) {
            const std::string length = response.get_header_value("Content-Length");
            // Refuses an announced length over the cap before any body is read. Text that is no
            // number gives 0 and passes, and the receiver below still counts the real bytes.
            if (std::strtoull(length.c_str(), nullptr, 10) > options.maxAnswerBytes) tooLarge = true;
        }
        return !tooLarge && !Stopping();
    };
    request.content_receiver = [&](const char* data, std::size_t n, std::uint64_t, std::uint64_t) {
        // Checked before appending, so the buffer never exceeds the cap; a body of exactly
        // `maxAnswerBytes` is accepted.
        if (received.size() + n > options.maxAnswerBytes) {
            tooLarge = true;
            return false;
        }
        received.append(data, n);
        return !Stopping();
    };

    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    HttpAnswer out;
    // Blocks until the exchange ends, with both handlers called meanwhile. A handler that returns
    // false makes this fail, and the flags then tell a cap from a network error.
    if (client->send(request, response, error)) {
        out.outcome = HttpAnswer::Outcome::Answered;
        out.status = response.status;
        out.body = std::move(received);
    } else if (tooManyLines) {
        out.outcome = HttpAnswer::Outcome::TooLarge;
        out.error = HeadersTooLong(options);
    } else if (tooLarge) {
        out.outcome = HttpAnswer::Outcome::TooLarge;
        out.error = "an answer longer than " + std::to_string(options.maxAnswerBytes) + " bytes";
    } else {
        out.outcome = HttpAnswer::Outcome::Failed;
        out.error = Words(error);
    }
    // The library lets go of its socket first, outside the lock, since tearing down a connection
    // may take time.
    client.reset();

    std::lock_guard lock(mutex);
    if (socketCopy >= 0) ::close(socketCopy);
    socketCopy = -1;
    // A stop wins over whatever the library reported, even a complete answer, because the error
    // seen here is usually just the effect of the shutdown.
    if (stopping) {
        out = HttpAnswer{};
        out.outcome = stopReason;
        out.error = StoppedWords(stopReason, options);
    }
    answer = std::move(out);
    finished = true;
    changed.notify_all();
}

HttpClient::HttpClient(HttpUrl url, Options options) : url_(std::move(url)), options_(std::move(options)) {}

HttpClient::~HttpClient() {
    // Does not wait for a worker left behind, which has its own copies of the address and options.
    Cancel();
}

HttpAnswer HttpClient::Get() {
    return Send("GET", {});
}

HttpAnswer HttpClient::Post(std::string body, std::string contentType) {
    return Send("POST", HttpRequest{std::move(body), std::move(contentType), {}, false});
}

HttpAnswer HttpClient::Post(HttpRequest request) {
    return Send("POST", std::move(request));
}

void HttpClient::Cancel() {
    std::shared_ptr<Exchange> exchange;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        exchange = current_;
    }
    // Called after the client's mutex is released, on a copy of the pointer that keeps the
    // exchange alive even if Send() drops it meanwhile.
    if (exchange) exchange->Stop(HttpAnswer::Outcome::Cancelled);
}

HttpAnswer HttpClient::Send(std::string method, HttpRequest request) {
    auto exchange = std::make_shared<Exchange>();
    {
        std::lock_guard lock(mutex_);
        // The check and the store below share one lock, so a Cancel() either is seen here or finds
        // the exchange to stop; none falls between.
        if (cancelled_) {
            HttpAnswer cancelled;
            cancelled.outcome = HttpAnswer::Outcome::Cancelled;
            cancelled.error = "cancelled";
            return cancelled;
        }
        current_ = exchange;
    }
    // Taken before the thread starts, so starting it and compressing the body count against the
    // timeout.
    const auto deadline = std::chrono::steady_clock::now() + options_.timeout;
    std::thread worker;
    try {
        // Everything is copied or moved into the thread, because a detached worker may outlive
        // this client.
        worker = std::thread([exchange, url = url_, options = options_, method = std::move(method),
                              request = std::move(request)]() mutable {
            exchange->Run(url, options, method, std::move(request));
        });
    } catch (const std::system_error& e) {  // no thread to be had: a failed exchange, tried again later
        std::lock_guard lock(mutex_);
        current_.reset();
        HttpAnswer failed;
        failed.error = std::string("no thread for the exchange (") + e.what() + ")";
        return failed;
    }
    bool finished = false;
    {
        std::unique_lock lock(exchange->mutex);
        const auto endedOrStopped = [&] { return exchange->finished || exchange->stopping; };
        // Until the deadline, looking now and then at how long the headers have grown.
        while (!endedOrStopped()) {
            const auto now = std::chrono::steady_clock::now();
            HttpAnswer::Outcome stop = HttpAnswer::Outcome::TimedOut;
            if (now < deadline) {
                // Wakes every 5 ms at the latest, or at once on a notify. With nothing ended and
                // the headers within their cap, the loop goes round again.
                if (!exchange->changed.wait_until(lock, std::min(deadline, now + kHeaderWatch),
                                                  endedOrStopped) &&
                    !exchange->HeadersPast(options_.maxHeaderBytes))
                    continue;
                if (endedOrStopped()) break;
                stop = HttpAnswer::Outcome::TooLarge;
            }
            // Stop() takes the same mutex, so it must be free here.
            lock.unlock();
            exchange->Stop(stop);
            lock.lock();
        }
        // Returns at once for a finished exchange. A stopped one gets 250 ms, so a 3000 ms timeout
        // returns after about 3250 ms at worst.
        finished = exchange->changed.wait_for(lock, kStopGrace, [&] { return exchange->finished; });
    }
    if (finished)
        worker.join();
    else
        worker.detach();  // it holds only the exchange, and ends when the network lets it
    {
        std::lock_guard lock(mutex_);
        current_.reset();
    }
    // A detached worker may still be writing its answer, so the reason is read under the lock.
    // Without `finished`, the loop above can only have ended on a stop, so the reason is set.
    std::lock_guard lock(exchange->mutex);
    if (finished) return std::move(exchange->answer);
    HttpAnswer stopped;
    stopped.outcome = exchange->stopReason;
    stopped.error = StoppedWords(exchange->stopReason, options_);
    return stopped;
}

}  // namespace rs
