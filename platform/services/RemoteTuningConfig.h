#pragma once
// Tuning from a remote service, answered from memory. The service at `endpoint` answers one JSON
// object of key to value. A value the service gave wins; a key it did not give is answered by the
// local tuning (the tuning file), then by the caller's default.
//
// On start the values are the last good answer kept in `cacheFile` (when it came from this same
// endpoint). A thread of its own then asks the service (each exchange bounded by `timeout`) and
// again every `refreshEvery`, sooner after a failure (see RetryBackoff). A good answer is kept in
// the cache file and waits; it takes effect at the next SceneLoading(), so the values a running
// scene reads never change under it. A bad answer (an HTTP error, a redirect, a timeout, one too
// large, not JSON, not an object, nested too deep) is said once and ignored: the values in use and
// the cache file stay. Nothing in an answer is ever run or used as a file name.
//
// In a browser page the same happens without a thread: each exchange goes through the browser's
// fetch, and the page's timers start the next one.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "platform/services/HttpClient.h"
#include "platform/services/RetryBackoff.h"
#include "platform/services/TuningConfig.h"
#include "platform/services/TuningValues.h"

namespace rs {

class RemoteTuningConfig : public TuningConfig {
  public:
    struct Options {
        std::chrono::milliseconds timeout{3000};
        std::chrono::milliseconds refreshEvery{std::chrono::minutes(15)};
        std::chrono::milliseconds firstRetry{std::chrono::seconds(30)};
        std::size_t maxAnswerBytes = 1u << 20;
        std::string caCertFile;  // https: trust only this file's certificates (tests)
    };

    // `local` may be null (no tuning file: the callers' defaults stand below the service);
    // `cacheFile` may be empty (nothing is kept between runs).
    RemoteTuningConfig(HttpUrl endpoint, std::unique_ptr<TuningConfig> local, std::filesystem::path cacheFile,
                       Options options);
    // Ends the exchange under way at once and stops the thread.
    ~RemoteTuningConfig() override;

    // Frame thread, at a scene load: a good answer that arrived since the last one takes effect,
    // and what went wrong since is said. Never waits.
    void SceneLoading() override;
    void RereadLocalFile() override {
        if (local_) local_->RereadLocalFile();
    }

    std::string GetString(std::string_view key, std::string_view fallback) const override;
    int GetInt(std::string_view key, int fallback) const override;
    float GetFloat(std::string_view key, float fallback) const override;

    // Exchanges finished so far, good or bad (tests and benchmarks wait on it).
    std::uint64_t Fetches() const;
    bool WaitForFetches(std::uint64_t count, std::chrono::milliseconds limit) const;

  private:
    void StartAsking();
    void StopAsking();
    // One exchange's answer: a good one is kept for the next scene load (and in the cache file),
    // a bad one said. Answers how long to wait before the next exchange.
    std::chrono::milliseconds Take(const HttpAnswer& answer);
    void Finish(std::optional<nlohmann::json> values, std::string problem);
#ifdef __EMSCRIPTEN__
    void Ask();
    static void AskAgain(void* self);
    long timer_ = 0;
#else
    void Run();
#endif

    const HttpUrl endpoint_;
    const std::unique_ptr<TuningConfig> local_;
    const std::filesystem::path cacheFile_;
    const Options options_;
    TuningValues values_;  // frame thread: in force since the last scene load

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::optional<nlohmann::json> arrived_;  // a good answer waiting for the next scene load
    std::string lastProblem_;                // what went wrong last, said once from the thread
    std::uint64_t fetches_ = 0;
    bool stopping_ = false;
    RetryBackoff backoff_;  // the asking side's
    HttpClient http_;
    std::thread thread_;
};

}  // namespace rs
