#pragma once
// Delivers the analytics queue (the `events` table of progress.db) to an endpoint, on a thread of
// its own with its own connection to the file. Events go oldest first, in batches of at most
// `batchSize`, each POSTed as one JSON body, gzip-compressed (`Content-Encoding: gzip`):
//   {"client": {"game": "runshot", "install": "<32 hex digits>", "sent": 1798009300},
//    "events": [{"id": "<32 hex digits>", "kind": "level_completed", "time": 1798009262,
//                "level": 3, "scene": 3, "install": "...", "session": "<32 hex digits>",
//                "version": "1.0.0", "platform": "linux", "data": {"row": 4, "coins": 120}}]}
// (`time` and `sent` in seconds since 1970, UTC; docs/services.md has every member). With a key,
// every request carries it as `Authorization: Bearer <key>`; the key is held in memory only, and
// no line said here names it.
//
// A batch goes when Poke() says events wait (SqliteAnalytics decides when: on its timer, at a full
// batch, at pause and quit), and the next one only once the endpoint has acknowledged it with a
// 2xx answer; then its events are marked delivered in the table.
// Anything else (an HTTP error, a redirect, a timeout, no connection) leaves them pending, and the
// same batch is tried again after a wait that doubles from `firstRetry` up to `longestRetry`,
// with jitter (see RetryBackoff). An endpoint that got a batch whose answer never arrived gets it
// again: the event ids let it drop the copies.
//
// Quitting gives what is under way up to `quitWait`, then cancels it; nothing pending is lost.
//
// In a browser page the same happens without a thread: the batch goes through the browser's
// fetch (compressed by the browser), the next one starts from its answer, and the page's timers
// wait out a failure (a page that closes drops the exchange under way; its events stay pending).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/HttpClient.h"
#include "platform/services/RetryBackoff.h"

struct sqlite3;

namespace rs {

class ProgressDatabase;

class AnalyticsDelivery {
  public:
    struct Options {
        std::chrono::milliseconds timeout{3000};  // one exchange
        std::chrono::milliseconds firstRetry{std::chrono::seconds(2)};
        std::chrono::milliseconds longestRetry{std::chrono::minutes(5)};
        std::chrono::milliseconds quitWait{1000};
        std::size_t batchSize = 50;
        std::string caCertFile;  // https: trust only this file's certificates (tests)
        std::string install;     // the install id every event carries
        std::string key;         // sent as a bearer token; empty: no Authorization header
        bool gzip = true;
    };

    // nullptr (with a line said) when the store cannot be written, so nothing can be marked.
    static std::unique_ptr<AnalyticsDelivery> Start(const ProgressDatabase& db, HttpUrl endpoint,
                                                    Options options);
    ~AnalyticsDelivery();
    AnalyticsDelivery(const AnalyticsDelivery&) = delete;
    AnalyticsDelivery& operator=(const AnalyticsDelivery&) = delete;

    // Any thread: new events are in the table.
    void Poke();
    // Events acknowledged, and exchanges finished (good or bad), this run. Tests and benchmarks
    // wait on them.
    std::uint64_t Delivered() const;
    std::uint64_t Attempts() const;
    bool WaitForDelivered(std::uint64_t events, std::chrono::milliseconds limit) const;
    bool WaitForAttempts(std::uint64_t exchanges, std::chrono::milliseconds limit) const;

  private:
    struct Row;
    AnalyticsDelivery(sqlite3* connection, HttpUrl endpoint, Options options);
    void StartDelivering();
    void StopDelivering();
    // The next batch: what was acknowledged is marked, and the oldest pending events are read
    // (none: nothing to send). False with `problem` when the queue cannot be read.
    bool NextBatch(std::vector<Row>& rows, std::string& problem);
    // Under the lock: what the exchange of `rows` (or the failure to read them) came to. Answers
    // when the next batch may go (now, or after a wait when it failed).
    std::chrono::steady_clock::time_point Account(const std::vector<Row>& rows, const HttpAnswer& answer,
                                                  std::string problem);
#ifdef __EMSCRIPTEN__
    void TryNow();
    static void TryLater(void* self);
    bool sending_ = false;
    long timer_ = 0;
#else
    void Run();
#endif
    // The oldest pending events after `after`, up to `upTo`.
    bool ReadBatch(std::int64_t after, std::int64_t upTo, std::vector<Row>& rows);
    bool MarkDelivered(std::int64_t first, std::int64_t last);
    std::string Body(const std::vector<Row>& rows) const;
    HttpRequest Request(const std::vector<Row>& rows) const;

    sqlite3* db_ = nullptr;  // the thread's own
    const Options options_;
    HttpClient http_;
    // The delivering side's: the newest event the endpoint acknowledged this run, and the newest
    // marked delivered in the table.
    std::int64_t acknowledged_ = 0, marked_ = 0;
    RetryBackoff backoff_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool poked_ = true;  // events of an earlier run may wait
    // The newest event that has been let go: at first the newest of an earlier run.
    std::int64_t upTo_ = 0;
    bool stopping_ = false, exited_ = false;
    std::uint64_t delivered_ = 0, attempts_ = 0;
    std::thread thread_;
};

}  // namespace rs
