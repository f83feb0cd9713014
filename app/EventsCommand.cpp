// runshot events: the stored analytics events, oldest first, one line each, with whether the
// analytics endpoint has acknowledged them ("delivered") or not yet ("pending"). It only reads: the
// store is opened read-only, and a folder without one is left as it is.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/AppCommand.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/ProgressDatabase.h"
#include "platform/services/SqliteAnalytics.h"

namespace rs {
namespace {

struct EventsOptions {
    std::size_t last = 0;  // 0: all
    bool pending = false;
    bool json = false;
};

// The events journal a run that ended early left behind holds events not yet in the store.
bool JournalWaits(const std::filesystem::path& store) {
    // Looks at two files beside the store, named after it with "-events0" and "-events1" added. A
    // missing file sets ec and counts as empty.
    for (const char* n : {"0", "1"}) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(store.string() + "-events" + n, ec);
        if (!ec && size > 0) return true;
    }
    return false;
}

// False (said on stderr) when the store is there but cannot be read.
bool ReadStore(const std::filesystem::path& store, std::vector<QueuedEvent>& out) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        // The game may be running and hold a lock on the store, so reads wait for up to this time
        // instead of failing at once.
        sqlite3_busy_timeout(db, ProgressDatabase::kOpenBusyMillis);
        out = SqliteAnalytics::ReadStored(db);
    } else {
        // sqlite3_errstr needs only the code, so it works without a usable connection.
        std::fprintf(stderr, "events: %s cannot be read: %s\n", store.c_str(), sqlite3_errstr(rc));
    }
    // SQLite usually hands back a handle even when opening fails, so it is closed on both paths;
    // closing null does nothing.
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

int PrintEvents(const AppOptions& shared, const EventsOptions& opts) {
    const std::filesystem::path folder = DataDirectory::Resolve(shared.dataDir);
    if (folder.empty()) {
        std::fprintf(stderr, "events: there is no data folder (no HOME); name one with --data-dir\n");
        return kExitFailed;
    }
    std::error_code ec;
    // A --tuning name that is not a regular file ends the command before anything is printed,
    // although the listing itself does not use the tuning.
    if (!shared.tuningFile.empty() && !std::filesystem::is_regular_file(shared.tuningFile, ec)) {
        std::fprintf(stderr, "runshot: --tuning '%s' is not a readable file\n", shared.tuningFile.c_str());
        return kExitFailed;
    }
    const std::filesystem::path store = folder / ProgressDatabase::kFileName;
    std::vector<QueuedEvent> events;
    // A missing store is no failure: the list stays empty and the command still ends with
    // kExitDone. Only a store that exists but cannot be opened gives kExitFailed.
    if (std::filesystem::exists(store, ec) && !ReadStore(store, events)) return kExitFailed;
    // Done before --last is applied, so the two together give the newest N pending events, not the
    // pending ones among the newest N.
    if (opts.pending) std::erase_if(events, [](const QueuedEvent& e) { return e.delivered; });
    // The list runs oldest first, so the newest are at its end: with 10 events and --last 3,
    // printing starts at index 7. Zero, or a number not below the count, prints them all.
    const std::size_t first = opts.last && opts.last < events.size() ? events.size() - opts.last : 0;
    const bool waiting = JournalWaits(store);
    if (opts.json) {
        nlohmann::json list = nlohmann::json::array();
        for (std::size_t i = first; i < events.size(); ++i) {
            const QueuedEvent& e = events[i];
            // With exceptions switched off, text that does not parse gives a discarded value. That
            // is not an object, so "data" below becomes {} and one bad event cannot stop the
            // listing.
            nlohmann::json data = nlohmann::json::parse(e.event.Data(), nullptr, false);
            // A text the event does not carry is written as null, as is a negative scene, so every
            // entry has the same members.
            const auto text = [](const std::string& t) {
                return t.empty() ? nlohmann::json() : nlohmann::json(t);
            };
            list.push_back({{"id", e.id},
                            {"event", e.event.Kind()},
                            {"level", e.event.level},
                            {"scene", e.event.scene >= 0 ? nlohmann::json(e.event.scene) : nlohmann::json()},
                            {"time", e.event.unixSeconds},
                            {"session", text(e.session)},
                            {"version", text(e.version)},
                            {"platform", text(e.platform)},
                            {"data", data.is_object() ? data : nlohmann::json::object()},
                            {"delivered", e.delivered}});
        }
        // Returns before the plain notes below, so that stdout holds a single JSON document.
        std::printf("%s\n", nlohmann::json{{"events", list}, {"waitingInJournal", waiting}}.dump(2).c_str());
        return kExitDone;
    }
    for (std::size_t i = first; i < events.size(); ++i)
        std::printf("%s %s\n", FormatAnalyticsEvent(events[i].event).c_str(),
                    events[i].delivered ? "delivered" : "pending");
    if (events.empty())
        std::printf(opts.pending ? "events: none pending in %s\n" : "events: none recorded in %s\n",
                    folder.c_str());
    if (waiting)
        std::printf(
            "events: more from a run that ended early wait in its journal; the game stores them "
            "when it next starts\n");
    return kExitDone;
}

const AppCommandRegistration kEvents{AppCommand{
    "events", "Print the stored analytics events, oldest first, delivered or pending (only reads)",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        // Shared because CLI11 writes the parsed values into it after this function has returned,
        // and the returned action reads them later still. `shared` is held by reference and has to
        // outlive that action.
        auto opts = std::make_shared<EventsOptions>();
        sub.add_option("--last", opts->last, "Print only the newest N events");
        sub.add_flag("--pending", opts->pending, "Print only the events not delivered yet");
        sub.add_flag("--json", opts->json,
                     "Print {\"events\": [{\"id\", \"event\", \"level\", \"scene\", \"time\", \"session\", "
                     "\"version\", \"platform\", \"data\", \"delivered\"}], "
                     "\"waitingInJournal\"} instead");
        return [opts, &shared]() -> int { return PrintEvents(shared, *opts); };
    }}};

}  // namespace
}  // namespace rs
