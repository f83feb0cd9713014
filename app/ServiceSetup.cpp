/*
 * Builds a run's stored progress, tuning, analytics and haptics from its options and installs them
 * as the services the game uses. InstallServices finds the data folder, opens one progress
 * database there and shares it between the stored values and the analytics. A given tuning file
 * and, when online, the addresses are checked before Services::Install, so a false answer means
 * that nothing was installed. Without a data folder the database pointer stays null and progress
 * lasts for this run only.
 */
#include "app/ServiceSetup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/FileTuningConfig.h"
#include "platform/services/HttpUrl.h"
#include "platform/services/InstallId.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/ProgressDatabase.h"
#include "platform/services/RemoteTuningConfig.h"
#include "platform/services/RumbleHaptics.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteAnalytics.h"
#include "platform/services/SqlitePrefsStore.h"

namespace rs {

namespace {

// The address of an option (already checked when the options were read).
std::optional<HttpUrl> Address(const std::string& option, const std::string& text) {
    // An address left out is no error and prints nothing. The caller tells it from a refused one
    // by looking at the option's text.
    if (text.empty()) return std::nullopt;
    std::string error;
    std::optional<HttpUrl> url = HttpUrl::Parse(text, error);
    if (!url) std::fprintf(stderr, "runshot: %s: %s\n", option.c_str(), error.c_str());
    return url;
}

#ifndef RUNSHOT_VERSION_NUMBER
#define RUNSHOT_VERSION_NUMBER "0"
#endif

// What every event of this run carries besides its own.
AnalyticsClient ThisRun(const std::filesystem::path& dataDir) {
    AnalyticsClient client;
    client.install = InstallId::For(dataDir);
    // The session id is drawn anew on each call, while the install id is asked for by data folder.
    client.session = EventIdText(RandomId());
    client.version = RUNSHOT_VERSION_NUMBER;
#ifdef __EMSCRIPTEN__
    client.platform = "web";
#elif defined(__ANDROID__)
    client.platform = "android";
#elif defined(__APPLE__)
    client.platform = "apple";
#else
    client.platform = "linux";
#endif
    return client;
}

}  // namespace

// Must choose as InstallServices does: the given file, else the one in the data folder, else an
// empty path. Whether the file exists is not tested.
std::filesystem::path TuningFilePath(const AppOptions& options) {
    if (!options.tuningFile.empty()) return options.tuningFile;
    const std::filesystem::path data = DataDirectory::Resolve(options.dataDir);
    return data.empty() ? std::filesystem::path() : data / DataDirectory::kTuningFileName;
}

bool InstallServices(const AppOptions& options, ServiceNetwork network) {
    std::filesystem::path tuningFile = options.tuningFile;
    if (!tuningFile.empty()) {  // given: it must be there
        std::error_code ec;
        // The error_code form answers false when the lookup fails, where the other form would
        // throw.
        if (!std::filesystem::is_regular_file(tuningFile, ec)) {
            std::fprintf(stderr, "runshot: --tuning '%s' is not a readable file\n", tuningFile.c_str());
            return false;
        }
    }
    const std::filesystem::path dataDir = DataDirectory::Resolve(options.dataDir);
    std::shared_ptr<ProgressDatabase> db;
    if (dataDir.empty()) {
        Log::Warn(
            "progress: no data folder (no HOME and no app folder; use --data-dir); progress is kept in "
            "memory "
            "for this run");
    } else {
        db = ProgressDatabase::OpenIn(dataDir);
        // This default file may be missing; only a file named by the option must exist.
        if (tuningFile.empty()) tuningFile = dataDir / DataDirectory::kTuningFileName;
    }
    const bool online = network == ServiceNetwork::On;
    const std::optional<HttpUrl> tuningUrl =
        online ? Address("--tuning-url", options.tuningUrl) : std::nullopt;
    const std::optional<HttpUrl> analyticsUrl =
        online ? Address("--analytics-url", options.analyticsUrl) : std::nullopt;
    // An option with text but no parsed address was refused, and Address has printed why. Offline,
    // neither is parsed, so a bad address does not stop the run.
    if (online &&
        ((!options.tuningUrl.empty() && !tuningUrl) || (!options.analyticsUrl.empty() && !analyticsUrl)))
        return false;

    std::unique_ptr<TuningConfig> tuning;
    if (!tuningFile.empty()) tuning = std::make_unique<FileTuningConfig>(tuningFile);
    // The remote source takes over the file source, which is null when there is no tuning file.
    // The move happens before the assignment, so `tuning` can be both argument and target. Without
    // a data folder the cache path is empty.
    if (tuningUrl)
        tuning = std::make_unique<RemoteTuningConfig>(
            *tuningUrl, std::move(tuning),
            dataDir.empty() ? std::filesystem::path() : dataDir / DataDirectory::kTuningCacheFileName,
            RemoteTuningConfig::Options{});
    // Any other text in options.writers keeps the default.
    StoreWriter::Threading threading = StoreWriter::DefaultThreading();
    if (options.writers == "inline") threading = StoreWriter::Threading::Inline;
    if (options.writers == "thread") threading = StoreWriter::Threading::Thread;
    AnalyticsClient client = ThisRun(dataDir);
    AnalyticsDelivery::Options delivery;
    // Copied before `client` is moved into the analytics below; afterwards its fields could no
    // longer be relied on.
    delivery.install = client.install;
    // The collector's key: from the environment into the request's header, and nowhere else (no
    // option, so no command line or recording holds it; no line says it).
    if (const char* key = std::getenv("RUNSHOT_ANALYTICS_KEY")) delivery.key = key;
    auto events = std::make_unique<SqliteAnalytics>(db, WallClockSeconds, threading, std::move(client));
    if (analyticsUrl) events->StartDelivery(*analyticsUrl, std::move(delivery));
    Services::Install(std::make_unique<SqlitePrefsStore>(db, threading), std::move(tuning), std::move(events),
                      std::make_unique<RumbleHaptics>());
    std::error_code ec;
    // Looked up again because the default file was never required, so the log line names a file
    // only if it is there.
    const bool tuningFileThere = !tuningFile.empty() && std::filesystem::is_regular_file(tuningFile, ec);
    // The temporary strings behind these c_str() calls live until the whole call ends, so they
    // must stay inside it.
    Log::Printf("services: progress in %s; tuning from %s%s; analytics %s",
                dataDir.empty() ? "memory" : (dataDir / "progress.db").c_str(),
                tuningFileThere ? tuningFile.c_str() : "the shipped defaults",
                tuningUrl ? (" and " + tuningUrl->ToString()).c_str() : "",
                analyticsUrl ? ("delivered to " + analyticsUrl->ToString()).c_str() : "kept on this device");
    return true;
}

}  // namespace rs
