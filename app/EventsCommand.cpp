// runshot events: the stored analytics events, oldest first, one line each, with whether the
// analytics endpoint has acknowledged them ("delivered") or not yet ("pending").
#include <cstdio>
#include <memory>

#include "app/AppCommand.h"
#include "app/ServiceSetup.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteAnalytics.h"

namespace rs {
namespace {

struct EventsOptions {
    std::size_t last = 0;  // 0: all
    bool pending = false;
};

int PrintEvents(const AppOptions& shared, const EventsOptions& opts) {
    // Only shows: nothing is fetched or delivered.
    if (!InstallServices(shared, ServiceNetwork::Off)) return 1;
    std::vector<QueuedEvent> events;
    if (const auto* stored = dynamic_cast<const SqliteAnalytics*>(&Services::Events()))
        events = stored->Queue();
    if (opts.pending) std::erase_if(events, [](const QueuedEvent& e) { return e.delivered; });
    const std::size_t first = opts.last && opts.last < events.size() ? events.size() - opts.last : 0;
    for (std::size_t i = first; i < events.size(); ++i)
        std::printf("%s %s\n", FormatAnalyticsEvent(events[i].event).c_str(),
                    events[i].delivered ? "delivered" : "pending");
    return 0;
}

const AppCommandRegistration kEvents{
    AppCommand{"events", "Print the stored analytics events, oldest first, delivered or pending",
               [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
                   auto opts = std::make_shared<EventsOptions>();
                   sub.add_option("--last", opts->last, "Print only the newest N events");
                   sub.add_flag("--pending", opts->pending, "Print only the events not delivered yet");
                   return [opts, &shared]() -> int { return PrintEvents(shared, *opts); };
               }}};

}  // namespace
}  // namespace rs
