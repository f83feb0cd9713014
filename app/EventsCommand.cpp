// runshot events: the stored analytics events, oldest first, one line each.
#include <cstdio>
#include <memory>

#include "app/AppCommand.h"
#include "app/ServiceSetup.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

struct EventsOptions {
    std::size_t last = 0;  // 0: all
};

int PrintEvents(const AppOptions& shared, const EventsOptions& opts) {
    if (!InstallServices(shared)) return 1;
    const std::vector<AnalyticsEvent> events = Services::Events().Events();
    const std::size_t first = opts.last && opts.last < events.size() ? events.size() - opts.last : 0;
    for (std::size_t i = first; i < events.size(); ++i)
        std::printf("%s\n", FormatAnalyticsEvent(events[i]).c_str());
    return 0;
}

const AppCommandRegistration kEvents{
    AppCommand{"events", "Print the stored analytics events, oldest first",
               [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
                   auto opts = std::make_shared<EventsOptions>();
                   sub.add_option("--last", opts->last, "Print only the newest N events");
                   return [opts, &shared]() -> int { return PrintEvents(shared, *opts); };
               }}};

}  // namespace
}  // namespace rs
