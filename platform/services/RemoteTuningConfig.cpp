/*
 * Answers tuning lookups from three layers and keeps asking an endpoint for newer values. Take
 * judges each answer and caches a good one, Finish parks it in arrived_, and SceneLoading later
 * moves it into values_, which the getters read. The asking side does not touch values_, so it
 * needs no lock; arrived_, lastProblem_, fetches_ and stopping_ are shared under mutex_. The two
 * builds differ in what drives the loop: a thread that sleeps on changed_, or browser callbacks
 * that set a timer.
 */
#include "platform/services/RemoteTuningConfig.h"

#include <random>

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>
#endif

#include "platform/core/Log.h"
#include "platform/services/AnalyticsEvent.h"
#include "platform/services/RetryBackoff.h"
#include "platform/services/TuningCache.h"

namespace rs {

// backoff_ and http_ read the members, not the parameters, which have been moved from by then.
// That holds only while the header declares endpoint_ and options_ before them.
RemoteTuningConfig::RemoteTuningConfig(HttpUrl endpoint, std::unique_ptr<TuningConfig> local,
                                       std::filesystem::path cacheFile, Options options)
    : endpoint_(std::move(endpoint)),
      local_(std::move(local)),
      cacheFile_(std::move(cacheFile)),
      options_(std::move(options)),
      backoff_(options_.firstRetry, options_.refreshEvery, std::random_device{}()),
      http_(endpoint_, {options_.timeout, options_.maxAnswerBytes, options_.caCertFile}) {
    if (!cacheFile_.empty()) {
        std::string problem;
        if (std::optional<nlohmann::json> kept = TuningCache::Read(cacheFile_, endpoint_, problem))
            values_.Assign(std::move(*kept), "the kept answer of " + endpoint_.ToString());
        else if (!problem.empty())
            Log::Printf("tuning: the kept answer '%s' is not used (%s)", cacheFile_.c_str(), problem.c_str());
    }
    // Last, because the first answer may rewrite the cache file read above.
    StartAsking();
}

RemoteTuningConfig::~RemoteTuningConfig() {
    StopAsking();
}

std::chrono::milliseconds RemoteTuningConfig::Take(const HttpAnswer& answer) {
    nlohmann::json values;
    std::string problem;
    if (answer.outcome == HttpAnswer::Outcome::Answered && answer.status >= 300 && answer.status < 400)
        problem = "answered " + answer.Describe() + ", a redirect, which is not followed";
    else if (!answer.Ok())
        problem = answer.outcome == HttpAnswer::Outcome::Answered ? "answered " + answer.Describe()
                                                                  : "gave no answer: " + answer.Describe();
    else if (!TuningCache::ParseAnswer(answer.body, values, problem))
        problem = "answered something that is not a JSON object of key to value (" + problem + ")";
    if (!problem.empty()) problem += "; the values in use are kept";
    std::string kept;
    if (problem.empty() && !cacheFile_.empty() &&
        !TuningCache::Write(cacheFile_, endpoint_, values, WallClockSeconds(), kept))
        kept = "answered well, but the answer cannot be kept for the next start (" + kept + ")";
    const bool good = problem.empty();
    // A failed cache write still counts as a good answer: the values go on, with kept as the text
    // to log, and the backoff is reset below.
    Finish(good ? std::optional<nlohmann::json>(std::move(values)) : std::nullopt,
           good ? std::move(kept) : std::move(problem));
    if (!good) return backoff_.Next();
    backoff_.Succeeded();
    return options_.refreshEvery;
}

#ifdef __EMSCRIPTEN__
void RemoteTuningConfig::StartAsking() {
    Ask();
}

void RemoteTuningConfig::StopAsking() {
    if (timer_) emscripten_clear_timeout(timer_);
    timer_ = 0;
    http_.Cancel();  // an answer on its way is dropped
}

void RemoteTuningConfig::Ask() {
    timer_ = 0;
    http_.Start("GET", {}, [this](HttpAnswer answer) {
        // No new timer here: StopAsking cancels from the destructor, and a timer set now would
        // call into a destroyed object.
        if (answer.outcome == HttpAnswer::Outcome::Cancelled) return;
        const std::chrono::milliseconds wait = Take(answer);
        timer_ =
            emscripten_set_timeout(&RemoteTuningConfig::AskAgain, static_cast<double>(wait.count()), this);
    });
}

void RemoteTuningConfig::AskAgain(void* self) {
    static_cast<RemoteTuningConfig*>(self)->Ask();
}
#else
void RemoteTuningConfig::StartAsking() {
    thread_ = std::thread(&RemoteTuningConfig::Run, this);
}

void RemoteTuningConfig::StopAsking() {
    {
        // Set under the lock so that Run cannot check stopping_, miss the change and then sleep
        // the whole wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    http_.Cancel();
    thread_.join();
}

void RemoteTuningConfig::Run() {
    for (;;) {
        HttpAnswer answer = http_.Get();
        if (answer.outcome == HttpAnswer::Outcome::Cancelled) return;
        const std::chrono::milliseconds wait = Take(answer);
        std::unique_lock lock(mutex_);
        // The predicate is checked before sleeping, so a stop set during Take ends the loop at
        // once; when the wait passes without one, the next exchange starts.
        if (changed_.wait_for(lock, wait, [&] { return stopping_; })) return;
    }
}
#endif

void RemoteTuningConfig::Finish(std::optional<nlohmann::json> values, std::string problem) {
    // Said once, now: the same trouble again is not said again until something else happened.
    bool say = false;
    {
        std::lock_guard lock(mutex_);
        // An empty problem is stored too and so re-arms the message: the same failure twice, a
        // success, then that failure again logs the first and the last.
        say = problem != lastProblem_ && !problem.empty();
        lastProblem_ = problem;
    }
    if (say) Log::Printf("tuning: '%s' %s", endpoint_.ToString().c_str(), problem.c_str());
    {
        std::lock_guard lock(mutex_);
        // The values and the count change under one lock, so a new count is not seen before its
        // answer is there. A failure leaves an earlier arrived_ in place; a newer good answer
        // replaces it.
        if (values) arrived_ = std::move(values);
        ++fetches_;
    }
    changed_.notify_all();
}

void RemoteTuningConfig::SceneLoading() {
    std::optional<nlohmann::json> arrived;
    {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock) return;  // the thread is handing something over right now; the next load takes it
        arrived.swap(arrived_);
    }
    if (arrived) {
        values_.Assign(std::move(*arrived), endpoint_.ToString());
        Log::Printf("tuning: new values from '%s' are in use from this scene on",
                    endpoint_.ToString().c_str());
    }
}

std::string RemoteTuningConfig::GetString(std::string_view key, std::string_view fallback) const {
    if (!local_) return values_.GetString(key, fallback);
    return values_.GetString(key, local_->GetString(key, fallback));
}

// The local answer is passed as the fallback: with 5 in the local tuning and a caller's default of
// 3, values_ is asked with 5.
int RemoteTuningConfig::GetInt(std::string_view key, int fallback) const {
    return values_.GetInt(key, local_ ? local_->GetInt(key, fallback) : fallback);
}

float RemoteTuningConfig::GetFloat(std::string_view key, float fallback) const {
    return values_.GetFloat(key, local_ ? local_->GetFloat(key, fallback) : fallback);
}

std::uint64_t RemoteTuningConfig::Fetches() const {
    std::lock_guard lock(mutex_);
    return fetches_;
}

// count is a total since construction: pass Fetches() + 1 to wait for the next exchange. False
// means the limit passed first.
bool RemoteTuningConfig::WaitForFetches(std::uint64_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return fetches_ >= count; });
}

}  // namespace rs
