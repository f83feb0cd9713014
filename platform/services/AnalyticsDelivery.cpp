/*
 * Sends queued analytics rows from SQLite to an HTTP endpoint, one batch at a time. A round is
 * NextBatch, Request, the exchange and then Account, which records the result and says when the
 * next round may go. Run loops over rounds on a thread; under Emscripten TryNow does one round and
 * a page timer starts the next. poked_ says a round is wanted and upTo_ how far it may read; both
 * are guarded by mutex_, as are the counters and stop flags. db_, acknowledged_ and marked_ belong
 * to the delivering side and are used without the lock.
 */
#include "platform/services/AnalyticsDelivery.h"

#include <sqlite3.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>
#endif

#include "platform/core/Log.h"
#include "platform/services/AnalyticsEvent.h"
#include "platform/services/ProgressDatabase.h"
#include "platform/services/RetryBackoff.h"
#include "platform/services/SqliteStatement.h"

namespace rs {

// ReadBatch fills the first five members by position, so their order matters. `id` is the table's
// row number, which orders the queue; `uid` is the id the endpoint sees.
struct AnalyticsDelivery::Row {
    std::int64_t id = 0;
    std::string uid, kind;
    std::int64_t level = 0, time = 0;
    std::optional<std::int64_t> scene;
    std::string session, version, platform, data;
};

std::unique_ptr<AnalyticsDelivery> AnalyticsDelivery::Start(const ProgressDatabase& db, HttpUrl endpoint,
                                                            Options options) {
    sqlite3* connection = db.OpenConnection();
    if (!connection) {
        Log::Warn("analytics: events are not delivered to '%s' in this run: '%s' cannot be written",
                  endpoint.ToString().c_str(), db.Path().c_str());
        return nullptr;
    }
    return std::unique_ptr<AnalyticsDelivery>(
        new AnalyticsDelivery(connection, std::move(endpoint), std::move(options)));
}

AnalyticsDelivery::AnalyticsDelivery(sqlite3* connection, HttpUrl endpoint, Options options)
    : db_(connection),
      options_(std::move(options)),
      http_(std::move(endpoint), {options_.timeout, 64u << 10, options_.caCertFile}),
      backoff_(options_.firstRetry, options_.longestRetry, std::random_device{}()) {
    // What an earlier run left goes at once; this run's events wait until they are let go (Poke).
    SqliteStatement newest(db_, "SELECT coalesce(max(id), 0) FROM events");
    // If this read fails, upTo_ stays 0 and the first round asks for ids above 0 and up to 0,
    // which matches nothing until Poke lifts the bound.
    if (newest.Ready() && newest.Step() == SQLITE_ROW) upTo_ = newest.Int(0);
    StartDelivering();
}

AnalyticsDelivery::~AnalyticsDelivery() {
    // Delivery has to end before the connection is closed, since rounds read and mark rows through
    // it.
    StopDelivering();
    sqlite3_close_v2(db_);
}

void AnalyticsDelivery::Poke() {
    {
        std::lock_guard lock(mutex_);
        poked_ = true;
        upTo_ = std::numeric_limits<std::int64_t>::max();
    }
    // The delivery thread and callers of the Wait methods share changed_, so waking a single
    // waiter could wake the wrong one.
    changed_.notify_all();
#ifdef __EMSCRIPTEN__
    // With an exchange or a timer pending, the flag is enough: the answer sets a timer, and TryNow
    // checks poked_ when it fires.
    if (!sending_ && !timer_) TryNow();
#endif
}

std::uint64_t AnalyticsDelivery::Delivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

std::uint64_t AnalyticsDelivery::Attempts() const {
    std::lock_guard lock(mutex_);
    return attempts_;
}

// `events` is a total since the start of the run, not since this call; false when the limit passes
// first.
bool AnalyticsDelivery::WaitForDelivered(std::uint64_t events, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return delivered_ >= events; });
}

bool AnalyticsDelivery::WaitForAttempts(std::uint64_t exchanges, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return attempts_ >= exchanges; });
}

bool AnalyticsDelivery::NextBatch(std::vector<Row>& rows, std::string& problem) {
    // Catches up on a failed update. If rows 51 to 100 were acknowledged but not marked, marked_
    // is still 50 and this marks 51 to 100. Reading goes on after acknowledged_ in either case, so
    // this run does not send them again.
    if (marked_ < acknowledged_ && MarkDelivered(marked_ + 1, acknowledged_)) marked_ = acknowledged_;
    std::int64_t upTo;
    {
        std::lock_guard lock(mutex_);
        upTo = upTo_;
    }
    if (ReadBatch(acknowledged_, upTo, rows)) return true;
    // Worded to follow the endpoint's address in Account's log line.
    problem = std::string("cannot be sent the queue, which cannot be read (") + sqlite3_errmsg(db_) + ")";
    return false;
}

std::chrono::steady_clock::time_point AnalyticsDelivery::Account(const std::vector<Row>& rows,
                                                                 const HttpAnswer& answer,
                                                                 std::string problem) {
    if (problem.empty() && !rows.empty()) {
        if (answer.Ok()) {
            acknowledged_ = rows.back().id;
            if (MarkDelivered(rows.front().id, acknowledged_)) marked_ = acknowledged_;
        } else {
            problem = answer.outcome == HttpAnswer::Outcome::Answered
                          ? "answered " + answer.Describe()
                          : "gave no answer: " + answer.Describe();
        }
    }
    // Taken after the database write above, so Poke and the counters' readers do not wait on the
    // disk.
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    auto next = now;
    if (!rows.empty()) ++attempts_;
    if (problem.empty()) {
        if (!rows.empty()) {
            // With a batchSize of 50 and 120 rows waiting, rounds send 50, 50 and 20: the first
            // two set poked_ again, the third does not.
            delivered_ += rows.size();
            // A full batch may have more behind it; a shorter one was all there was, and what came
            // since waits for its own time (SqliteAnalytics lets it go).
            if (rows.size() >= options_.batchSize) poked_ = true;
            backoff_.Succeeded();
        }
    } else {
        // acknowledged_ has not moved, so the next round starts reading at the same row.
        poked_ = true;
        next = now + backoff_.Next();
        if (backoff_.Failures() == 1)  // said once for a run of failures, where it happened, at once
            Log::Printf("analytics: '%s' %s; the events wait in the queue and are tried again",
                        http_.Url().ToString().c_str(), problem.c_str());
    }
    changed_.notify_all();
    return next;
}

#ifdef __EMSCRIPTEN__
void AnalyticsDelivery::StartDelivering() {
    TryNow();  // events of an earlier run may wait
}

void AnalyticsDelivery::StopDelivering() {
    if (timer_) emscripten_clear_timeout(timer_);
    timer_ = 0;
    http_.Cancel();  // the batch under way stays pending
}

void AnalyticsDelivery::TryNow() {
    timer_ = 0;
    {
        std::lock_guard lock(mutex_);
        if (!poked_) return;
        poked_ = false;
    }
    // The callback runs after this function has returned, so it shares ownership of the rows
    // Account needs.
    auto rows = std::make_shared<std::vector<Row>>();
    std::string problem;
    const bool read = NextBatch(*rows, problem);
    if (read && rows->empty()) return;  // nothing waits; a new event pokes
    const auto wait = [this](std::chrono::steady_clock::time_point next) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
        // After a success `next` is already slightly past, so the difference is raised to 0. The
        // timer is set even when nothing waits; TryNow then returns at its poked_ check.
        timer_ = emscripten_set_timeout(&AnalyticsDelivery::TryLater,
                                        static_cast<double>(std::max<long long>(0, ms.count())), this);
    };
    if (!read) {
        wait(Account(*rows, HttpAnswer{}, std::move(problem)));
        return;
    }
    sending_ = true;
    http_.Start("POST", Request(*rows), [this, rows, wait](HttpAnswer answer) {
        sending_ = false;
        if (answer.outcome == HttpAnswer::Outcome::Cancelled) return;
        wait(Account(*rows, answer, {}));
    });
}

void AnalyticsDelivery::TryLater(void* self) {
    static_cast<AnalyticsDelivery*>(self)->TryNow();
}
#else
void AnalyticsDelivery::StartDelivering() {
    thread_ = std::thread(&AnalyticsDelivery::Run, this);
}

void AnalyticsDelivery::StopDelivering() {
    {
        std::unique_lock lock(mutex_);
        // This alone does not end Run: it keeps sending while a round is due, and sets exited_
        // once none is.
        stopping_ = true;
        changed_.notify_all();
        // What is under way (or waiting, outside a wait after a failure) gets a short while.
        if (!changed_.wait_for(lock, options_.quitWait, [&] { return exited_; })) {
            // Released before the cancel because Run needs the mutex to finish, and the join below
            // waits for that.
            lock.unlock();
            http_.Cancel();
        }
    }
    thread_.join();
}

void AnalyticsDelivery::Run() {
    auto nextTry = std::chrono::steady_clock::now();
    std::vector<Row> rows;
    std::unique_lock lock(mutex_);
    for (;;) {
        // There is work when events may wait and no wait after a failure is running.
        const auto due = [&] { return poked_ && std::chrono::steady_clock::now() >= nextTry; };
        while (!stopping_ && !due()) {
            // After a failure poked_ is set but nextTry lies ahead. A Poke during that time wakes
            // the thread, but due() is still false and it waits again, so new events do not cut
            // the retry wait short.
            if (poked_)
                changed_.wait_until(lock, nextTry);
            else
                changed_.wait(lock);
        }
        if (!due()) break;  // quitting, with nothing to do before the next try
        // Cleared before the table is read: a Poke during the read or the exchange sets it again
        // and gets a round of its own. Clearing it afterwards would lose that Poke.
        poked_ = false;
        lock.unlock();

        std::string problem;
        HttpAnswer answer;
        if (NextBatch(rows, problem) && !rows.empty()) {
            answer = http_.Post(Request(rows));
            // A cancelled exchange skips Account, so its rows stay pending and it is not counted
            // as an attempt. The lock is retaken because exited_ is set under it.
            if (answer.outcome == HttpAnswer::Outcome::Cancelled) {
                lock.lock();
                break;
            }
        }
        nextTry = Account(rows, answer, std::move(problem));
        lock.lock();
    }
    exited_ = true;
    changed_.notify_all();
}
#endif

bool AnalyticsDelivery::ReadBatch(std::int64_t after, std::int64_t upTo, std::vector<Row>& rows) {
    rows.clear();
    SqliteStatement select(
        db_,
        "SELECT id, uid, name, level, time, scene, session, version, platform, data FROM events "
        "WHERE delivered IS NULL AND id > ?1 AND id <= ?3 ORDER BY id LIMIT ?2");
    if (!select.Ready()) return false;
    select.Bind(1, after).Bind(2, static_cast<std::int64_t>(options_.batchSize)).Bind(3, upTo);
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        Row row{select.Int(0), std::string(select.Text(1)), std::string(select.Text(2)), select.Int(3),
                select.Int(4)};
        if (select.ColumnType(5) != SQLITE_NULL) row.scene = select.Int(5);
        row.session = select.Text(6);
        row.version = select.Text(7);
        row.platform = select.Text(8);
        row.data = select.Text(9);
        rows.push_back(std::move(row));
    }
    // An error partway leaves the rows read so far in `rows`, but the false answer keeps them from
    // being sent.
    return rc == SQLITE_DONE;
}

// Both ends are included. The range may span rows marked earlier; the NULL test keeps their first
// delivery time.
bool AnalyticsDelivery::MarkDelivered(std::int64_t first, std::int64_t last) {
    SqliteStatement mark(db_,
                         "UPDATE events SET delivered = ?3 WHERE id BETWEEN ?1 AND ?2 AND delivered IS NULL");
    return mark.Ready() && mark.Bind(1, first).Bind(2, last).Bind(3, WallClockSeconds()).Run();
}

std::string AnalyticsDelivery::Body(const std::vector<Row>& rows) const {
    nlohmann::json events = nlohmann::json::array();
    for (const Row& row : rows) {
        nlohmann::json e = {{"id", row.uid}, {"kind", row.kind}, {"time", row.time}, {"level", row.level}};
        e["scene"] = row.scene ? nlohmann::json(*row.scene) : nlohmann::json();
        e["install"] = options_.install;
        // An event stored by an older version has no run of its own: null, not a made-up one.
        const auto text = [](const std::string& t) {
            return t.empty() ? nlohmann::json() : nlohmann::json(t);
        };
        e["session"] = text(row.session);
        e["version"] = text(row.version);
        e["platform"] = text(row.platform);
        // Parsing without exceptions gives a discarded value for broken text. That, like valid
        // JSON such as [1,2], is no object and is sent as {}, so one bad row does not hold up the
        // queue.
        nlohmann::json data = nlohmann::json::parse(row.data, nullptr, false);
        e["data"] = data.is_object() ? std::move(data) : nlohmann::json::object();
        events.push_back(std::move(e));
    }
    const nlohmann::json body = {
        {"events", std::move(events)},
        {"client", {{"game", "runshot"}, {"install", options_.install}, {"sent", WallClockSeconds()}}}};
    // Text from the file is sent as it is; anything not UTF-8 in it is replaced, never a reason to stop.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Built anew for each try, so `sent` is the time of that try while the events keep their own ids
// and times.
HttpRequest AnalyticsDelivery::Request(const std::vector<Row>& rows) const {
    HttpRequest request{Body(rows), "application/json", {}, options_.gzip};
    if (!options_.key.empty()) request.headers.emplace_back("Authorization", "Bearer " + options_.key);
    return request;
}

}  // namespace rs
