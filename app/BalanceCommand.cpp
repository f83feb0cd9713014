// runshot balance: plays the levels from fresh progress once for every combination of the tuning
// values asked (--vary KEY=v1,v2,...; several --vary multiply), and for every player asked
// (--players idle,wander,bot), each run a `runshot simulate --autoplay` of its own in a process of
// its own, as many at once as there are cores. Writes DIR/table.csv (a line per run and level) and
// DIR/plot.png (the finale row and the coins of each level, a line per combination), and prints the
// table of the means.
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/AppCommand.h"
#include "app/BalancePlot.h"
#include "app/LevelTable.h"
#include "app/ThrowawayFolder.h"
#include "game/level/TuningKeys.h"
#include "platform/core/ClosestName.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/JsonFile.h"

// The parent's environment, handed to every child by posix_spawn in Start. POSIX leaves its
// declaration to the program.
extern char** environ;

namespace rs {
namespace {

// Limits combinations times players times seeds. Two keys with 3 and 4 values, 3 players and 30
// seeds make 1080 runs, which Balance refuses before it makes a folder or starts a process.
constexpr int kMaxRuns = 1000;

struct BalanceOptions {
    int levels = 9;
    // Raw KEY=v1,v2,... texts, one per --vary; ParseVary checks them later, in Balance.
    std::vector<std::string> vary;
    // A comma-separated list; left empty, the runs use the simulation's own bot.
    std::string players;
    std::string out;
    int jobs = 0;  // 0: one per core
    int seeds = 1;
    // With several seeds, the runs use seed, seed + 1 and so on.
    long long seed = 1;
};

// One tuning key and the values to try. ParseVary has already checked them against the key's kind
// and range; whole-number keys hold theirs as doubles too.
struct Variation {
    std::string key;
    std::vector<double> values;
};

// One run: the values it plays with, and what came of it.
struct Run {
    // In the order of the --vary options. The header of table.csv is written from that same order,
    // so the two must stay in step.
    std::vector<std::pair<std::string, double>> values;
    // Empty when no --players was given: Name() then leaves the player out, and table.csv says
    // bot.
    std::string player;
    long long seed = 1;
    // Holds the run's tuning.json, its data folder, levels.json and run.log.
    std::filesystem::path folder;
    pid_t pid = -1;
    // Stays -1 until the child has been waited for; 127 when it could not be started, 128 plus the
    // signal number when a signal ended it.
    int exitCode = -1;
    // The rows of levels.json, or an empty array for a failed run, so the loops that build the
    // tables need no check of their own.
    nlohmann::json levels;

    // Labels the run by its values and player, such as "StartFireRate=1.5 idle". The seed is left
    // out on purpose: runs that differ just in seed share a name, and Balance averages the runs of
    // one name.
    std::string Name() const {
        std::string name;
        for (const auto& [key, value] : values) {
            char v[32];
            std::snprintf(v, sizeof v, "%g", value);
            name += (name.empty() ? "" : " ") + key + "=" + v;
        }
        if (!player.empty()) name += (name.empty() ? "" : " ") + player;
        return name.empty() ? "as tuned" : name;
    }
};

// Splits at the first '=' and checks the key, then each value. On false, error says why and out
// may be partly filled, so the caller must drop it.
bool ParseVary(const std::string& text, Variation& out, std::string& error) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "--vary takes KEY=v1,v2,..., not '" + text + "'";
        return false;
    }
    out.key = text.substr(0, eq);
    std::vector<std::string> names;
    const TuningKey* row = nullptr;
    // One pass finds the key's row and gathers names for the suggestion. Document keys stay out of
    // the suggestions, as they cannot be varied, but are still matched so that the message can say
    // what is wrong with them.
    for (const TuningKey& key : Tuning::Table()) {
        if (key.kind != TuningKind::Document) names.emplace_back(key.name);
        if (key.name == out.key) row = &key;
    }
    if (!row || row->kind == TuningKind::Document) {
        error = "--vary " + out.key + ": " + (row ? "a document, not a number" : "not a tuning key") +
                DidYouMean(out.key, names) + " (runshot tuning lists them)";
        return false;
    }
    std::string rest = text.substr(eq + 1);
    // The <= lets a trailing comma or an empty list yield an empty item, which is then refused.
    // "1,2" gives items at 0 and 2, then at becomes 4 and the loop ends; "1,2," gives one more,
    // empty, item at 4.
    for (std::size_t at = 0; at <= rest.size();) {
        // find returns npos for the last item; min turns that into the end of the text.
        const std::size_t comma = std::min(rest.find(',', at), rest.size());
        const std::string item = rest.substr(at, comma - at);
        double v = 0;
        // from_chars ignores the locale, so the decimal sign is a point everywhere. It stops at
        // the first character that does not fit, hence the check that ptr reached the end: "1.5x"
        // is refused. It also reads "inf" and "nan", which isfinite turns away.
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        if (item.empty() || ec != std::errc() || ptr != item.data() + item.size() || !std::isfinite(v)) {
            error = "--vary " + out.key + ": '" + item + "' is not a number";
            return false;
        }
        // Judged by value, not spelling: 2.0 passes for a whole-number key, 2.5 does not.
        if (row->kind == TuningKind::Int && std::floor(v) != v) {
            error = "--vary " + out.key + ": '" + item + "' is not a whole number";
            return false;
        }
        // Both limits are allowed values; a key without a range takes any finite number.
        if (row->range && (v < row->range->lowest || v > row->range->highest)) {
            char range[96];
            std::snprintf(range, sizeof range, "%g to %g", row->range->lowest, row->range->highest);
            error = "--vary " + out.key + ": " + item + " is outside its range, " + range;
            return false;
        }
        out.values.push_back(v);
        at = comma + 1;
    }
    return true;
}

// Every combination of the variations' values, times every player, times every seed.
std::vector<Run> Combinations(const std::vector<Variation>& vary, const std::vector<std::string>& players,
                              int seeds, long long firstSeed) {
    // Starts from one run with no values, so without --vary there is still a run with the tuning
    // as it is. Each variation then multiplies the list: keys with 2 and 3 values take it from 1
    // to 2 to 6.
    std::vector<Run> runs(1);
    for (const Variation& v : vary) {
        std::vector<Run> more;
        for (const Run& r : runs)
            for (double value : v.values) {
                Run next = r;
                next.values.emplace_back(v.key, value);
                more.push_back(std::move(next));
            }
        runs = std::move(more);
    }
    std::vector<Run> all;
    // Seeds vary fastest, then players. Six combinations, 3 players and 2 seeds make 36 runs, with
    // the seeds of one combination and player next to each other.
    for (const Run& r : runs)
        for (const std::string& player : players)
            for (int s = 0; s < seeds; ++s) {
                Run run = r;
                run.player = player;
                run.seed = firstSeed + s;
                all.push_back(std::move(run));
            }
    return all;
}

// Starts `runshot simulate` for the run, its output in the run's folder.
bool Start(const std::filesystem::path& runshot, Run& run, int levels) {
    // Each run has a data folder and tuning file of its own, so runs going on at the same time
    // share no progress. The shared options stand before the subcommand's name, its own options
    // after it.
    std::vector<std::string> args = {runshot.string(),
                                     "--data-dir",
                                     (run.folder / "data").string(),
                                     "--tuning",
                                     (run.folder / "tuning.json").string(),
                                     "simulate",
                                     "--autoplay",
                                     "--levels",
                                     std::to_string(levels),
                                     "--seed",
                                     std::to_string(run.seed),
                                     "--table-out",
                                     (run.folder / "levels.json").string()};
    // The bot is the simulation's own player; the others are asked for by name.
    if (!run.player.empty() && run.player != "bot") {
        args.push_back("--player");
        args.push_back(run.player);
    }
    // The pointers lead into the strings of args, so args must not change from here until the
    // spawn. posix_spawn needs the closing null to find the end.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string log = (run.folder / "run.log").string();
    // The child's standard output is dropped so that it cannot mix with the table printed at the
    // end. Its stderr goes to run.log, from which LastLines quotes when the run fails.
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawn returns an error number instead of setting errno, so 0 means the child was
    // started.
    const int rc = posix_spawn(&run.pid, runshot.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0;
}

std::string LastLines(const std::filesystem::path& file) {
    std::string text, error;
    JsonFile::ReadText(file, text, error, 1u << 20);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // Walks back one newline per turn, four at most. In "a\nb\nc\nd\ne" the newlines at 7, 5, 3
    // and 1 are found in turn, and the text from 2 on is returned: b to e.
    std::size_t at = text.size();
    for (int lines = 0; lines < 4 && at != std::string::npos && at > 0; ++lines)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

// A missing key or a value that is no number becomes NaN, which carries through the means and
// shows up as a gap in the plot and a dash in the table.
double Number(const nlohmann::json& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : std::nan("");
}

// Checks everything asked before it makes a folder, so bad usage leaves nothing behind. Then it
// writes the runs' inputs, keeps the children going, gathers their tables, and writes table.csv,
// plot.png and the printed means in that order.
int Balance(const BalanceOptions& o, const AppOptions& shared) {
    std::vector<Variation> vary;
    for (const std::string& text : o.vary) {
        Variation v;
        std::string error;
        if (!ParseVary(text, v, error)) {
            std::fprintf(stderr, "balance: %s\n", error.c_str());
            return kExitUsage;
        }
        vary.push_back(std::move(v));
    }
    std::vector<std::string> players;
    // Here a trailing comma is harmless, as the loop ends at the text's length, but an empty name
    // in the middle, as in "idle,,bot", is refused by the check below.
    for (std::size_t at = 0; at < o.players.size();) {
        const std::size_t comma = std::min(o.players.find(',', at), o.players.size());
        const std::string name = o.players.substr(at, comma - at);
        if (name != "bot" && name != "idle" && name != "wander") {
            std::fprintf(stderr, "balance: --players takes bot, idle and wander, not '%s'\n", name.c_str());
            return kExitUsage;
        }
        players.push_back(name);
        at = comma + 1;
    }
    if (players.empty()) players.push_back("");  // the simulation's own bot, unnamed in the table
    // What every run starts from: the tuning file given, with the values tried over it.
    nlohmann::json base = nlohmann::json::object();
    if (!shared.tuningFile.empty()) {
        std::string error;
        // An empty error after this means the file was read but holds something other than an
        // object, which could not take the keys set on it later.
        if (!JsonFile::Read(shared.tuningFile, base, error) || !base.is_object()) {
            std::fprintf(stderr, "balance: --tuning %s: %s\n", shared.tuningFile.c_str(),
                         error.empty() ? "not a JSON object" : error.c_str());
            return kExitUsage;
        }
    }
    std::vector<Run> runs = Combinations(vary, players, o.seeds, o.seed);
    if (runs.size() > static_cast<std::size_t>(kMaxRuns)) {
        std::fprintf(stderr, "balance: %zu runs asked; at most %d\n", runs.size(), kMaxRuns);
        return kExitUsage;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    // The folder itself is tested rather than the result of making it, so one that was already
    // there is as good as a new one.
    if (!std::filesystem::is_directory(o.out, ec)) {
        std::fprintf(stderr, "balance: --out %s is not a folder that can be made\n", o.out.c_str());
        return kExitFailed;
    }
    // Must live until the end of the function: levels.json and run.log are read from it after the
    // children have finished.
    const ThrowawayFolder work("runshot-balance");
    if (work.Path().empty()) {
        std::fprintf(stderr, "balance: no temporary folder could be made\n");
        return kExitFailed;
    }
    // On Linux this link leads to the running executable, so the children are this same program,
    // whatever name or path it was started by.
    const std::filesystem::path runshot = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "balance: cannot tell where this program is (%s)\n", ec.message().c_str());
        return kExitFailed;
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Run& run = runs[i];
        run.folder = std::filesystem::path(work.Path()) / ("run" + std::to_string(i));
        std::filesystem::create_directories(run.folder / "data", ec);
        nlohmann::json tuning = base;
        // A value tried replaces the one from the given tuning file. Each run works on its own
        // copy of base, so nothing carries over to the next.
        for (const auto& [key, value] : run.values) tuning[key] = value;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a child can read it.
        std::ofstream(run.folder / "tuning.json") << tuning.dump(2) << "\n";
    }

    // As many at once as there are cores.
    const int jobs = o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // next is the first run not started yet, running the number of children not yet waited for.
    // With 5 runs and 2 jobs, runs 0 and 1 start together, and each child that ends makes room for
    // the next.
    std::size_t next = 0, running = 0;
    // Points into runs, which must therefore not grow or move while children are running.
    std::map<pid_t, Run*> byPid;
    while (next < runs.size() || running > 0) {
        while (running < static_cast<std::size_t>(jobs) && next < runs.size()) {
            Run& run = runs[next++];
            if (!Start(runshot, run, o.levels)) {
                // The code a shell gives for a command it cannot run. Such a run takes no slot and
                // is reported with the other failures.
                run.exitCode = 127;
                continue;
            }
            byPid[run.pid] = &run;
            ++running;
        }
        // Reached when the last starts all failed: there is no child to wait for, and the outer
        // condition then ends the loop.
        if (running == 0) continue;
        int status = 0;
        // Waits for whichever child ends first, so a slow run does not keep the other slots empty.
        const pid_t done = ::waitpid(-1, &status, 0);
        if (done < 0) break;
        const auto it = byPid.find(done);
        // A child that was not started here has no run and frees no slot.
        if (it == byPid.end()) continue;
        // Follows the shell's convention: a run killed by signal 9 gets 137.
        it->second->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        byPid.erase(it);
        --running;
    }

    int failed = 0;
    for (Run& run : runs) {
        std::string error;
        // A run counts when it ended with 0 and left a readable array. Any other exit code makes
        // it a failure, even if it wrote a table.
        if (run.exitCode == 0 && JsonFile::Read(run.folder / "levels.json", run.levels, error) &&
            run.levels.is_array())
            continue;
        ++failed;
        std::fprintf(stderr, "balance: the run %s (seed %lld) failed with exit code %d: %s\n",
                     run.Name().c_str(), run.seed, run.exitCode, LastLines(run.folder / "run.log").c_str());
        // Keeps the failed run from adding lines or values, while its name still gets a series and
        // a column.
        run.levels = nlohmann::json::array();
    }

    // table.csv: the values tried, the player and the seed, then the level's columns.
    std::string csv;
    for (const Variation& v : vary) csv += v.key + ",";
    csv += "player,seed," + LevelCsvHeader() + "\n";
    for (const Run& run : runs)
        for (const nlohmann::json& level : run.levels) {
            for (const auto& [key, value] : run.values) {
                char v[32];
                std::snprintf(v, sizeof v, "%g,", value);
                csv += v;
            }
            // The unnamed default player is written out here, so the column is filled in every
            // line.
            csv += (run.player.empty() ? "bot" : run.player) + "," + std::to_string(run.seed) + "," +
                   LevelCsvLine(level) + "\n";
        }
    const std::filesystem::path tableFile = std::filesystem::path(o.out) / "table.csv";
    // Written before the plot is drawn, so a plot that cannot be saved still leaves the table.
    std::ofstream(tableFile) << csv;

    // The means over the seeds, one series per combination and player.
    std::vector<std::string> names;
    // For each name, an entry per level, holding one value per run that played the level. The maps
    // sort by name, so names keeps the order of first appearance for the plot's colours and the
    // table's columns.
    std::map<std::string, std::vector<std::vector<double>>> rows, coins;
    for (const Run& run : runs) {
        const std::string name = run.Name();
        if (!rows.count(name)) names.push_back(name);
        auto& r = rows[name];
        auto& c = coins[name];
        // Gives every level a slot even if the run failed or stopped early. For a name's later
        // seeds the size is already right, and the values gathered so far stay.
        r.resize(static_cast<std::size_t>(o.levels));
        c.resize(static_cast<std::size_t>(o.levels));
        for (std::size_t k = 0; k < run.levels.size() && k < r.size(); ++k) {
            // A level that reached no finale row counts as row 0 in the means.
            const double row = Number(run.levels[k], "finaleRow");
            r[k].push_back(std::isfinite(row) ? row : 0);
            // Unlike the row, missing coins are not counted as 0: the NaN stays and blanks that
            // level's mean.
            c[k].push_back(Number(run.levels[k], "coinsEarned"));
        }
    }
    // No values at all give NaN rather than a division by zero, and a single NaN among them makes
    // the result NaN.
    const auto mean = [](const std::vector<double>& v) {
        if (v.empty()) return std::nan("");
        double sum = 0;
        for (double x : v) sum += x;
        return sum / static_cast<double>(v.size());
    };
    PlotPanel rowPanel{"Finale row reached", {}}, coinPanel{"Coins earned", {}};
    for (const std::string& name : names) {
        PlotSeries r{name, {}}, c{name, {}};
        for (const auto& v : rows[name]) r.y.push_back(mean(v));
        for (const auto& v : coins[name]) c.y.push_back(mean(v));
        // Both panels receive their series in the order of names, which lets the printed table
        // find them by the same index.
        rowPanel.series.push_back(std::move(r));
        coinPanel.series.push_back(std::move(c));
    }
    PictureFont font;
    font.LoadShipped("balance");
    std::string error;
    std::string title = "Levels 1 to " + std::to_string(o.levels) + " from a fresh start";
    if (o.seeds > 1) title += ", the mean of " + std::to_string(o.seeds) + " seeds";
    const Picture plot = DrawBalancePlot(title, o.levels, {rowPanel, coinPanel}, font);
    const std::filesystem::path plotFile = std::filesystem::path(o.out) / "plot.png";
    if (!plot.WritePng(plotFile, error)) {
        std::fprintf(stderr, "balance: %s\n", error.c_str());
        return kExitFailed;
    }

    // The means as a table: a line per level, a column (row, coins) per series.
    std::printf("| Level |");
    for (const std::string& name : names) std::printf(" %s: row, coins |", name.c_str());
    std::printf("\n|---|");
    for (std::size_t i = 0; i < names.size(); ++i) std::printf("---|");
    std::printf("\n");
    // Runs one turn past the last level; that extra turn prints the line of overall means.
    for (int k = 0; k <= o.levels; ++k) {
        if (k < o.levels)
            std::printf("| %d |", k + 1);
        else
            std::printf("| mean |");
        for (std::size_t s = 0; s < names.size(); ++s) {
            const PlotSeries& r = rowPanel.series[s];
            const PlotSeries& c = coinPanel.series[s];
            double row = 0, coin = 0;
            if (k < o.levels) {
                row = r.y[static_cast<std::size_t>(k)];
                coin = c.y[static_cast<std::size_t>(k)];
            } else {
                // A mean of the levels' means, so every level weighs the same. One level without
                // data turns the overall figure into a dash.
                row = mean(r.y);
                coin = mean(c.y);
            }
            if (std::isfinite(row) && std::isfinite(coin))
                std::printf(" %.1f, %.0f |", row, coin);
            else
                std::printf(" -, - |");
        }
        std::printf("\n");
    }
    std::printf("\nbalance: %zu run(s) of %d level(s); %s and %s\n", runs.size(), o.levels, tableFile.c_str(),
                plotFile.c_str());
    // The files and the table are made from the runs that worked; the exit code tells a script
    // that some did not.
    return failed == 0 ? kExitDone : kExitFailed;
}

// Constructed before main runs, which adds the command to AppCommands() without any list having to
// name it.
const AppCommandRegistration kBalance{AppCommand{
    "balance",
    "Play the levels from fresh progress for every combination of tuning values (and players), in parallel "
    "processes, and write table.csv and plot.png",
    [](CLI::App& sub, AppOptions& shared) -> std::function<int()> {
        // The options are bound by reference to these fields, and the action reads them after this
        // function has returned. Shared ownership, captured by the action, keeps them alive until
        // then.
        auto opts = std::make_shared<BalanceOptions>();
        sub.add_option("--levels", opts->levels, "Levels each run plays, from a fresh start")
            ->check(CLI::Range(1, 200))
            ->capture_default_str();
        sub.add_option("--vary", opts->vary,
                       "KEY=v1,v2,...: a tuning key (runshot tuning lists them) and the values to try; "
                       "several --vary try every combination");
        sub.add_option("--players", opts->players,
                       "Players to compare, of bot (the autoplayer), idle (never steers) and wander (steers "
                       "at random): idle,wander,bot is the skill table");
        sub.add_option("--out", opts->out, "Folder for table.csv and plot.png (made when missing)")
            ->required();
        sub.add_option("--jobs", opts->jobs, "Runs at once (default: one per core)")
            ->check(CLI::Range(1, 256));
        sub.add_option("--seeds", opts->seeds,
                       "Seeds each combination is played with; the plot shows the mean")
            ->check(CLI::Range(1, 100))
            ->capture_default_str();
        sub.add_option("--seed", opts->seed, "The first seed")
            ->check(CLI::NonNegativeNumber)
            ->capture_default_str();
        // shared is captured by reference because its fields are filled in by parsing, after this
        // setup has run; it must outlive the action.
        return [opts, &shared]() -> int { return Balance(*opts, shared); };
    }}};

}  // namespace
}  // namespace rs
#endif
