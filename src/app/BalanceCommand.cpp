/*
 * Plays a sweep of runs for two bots and hands it out as a Markdown table, JSON lines or an SVG
 * picture. The options choose the source: files of earlier parts are merged, one part is played
 * and written as its runs end, or the whole sweep is played here or spread over forked processes.
 * Workers send back the same JSON lines that a part's file holds, so both ways go through
 * MergeBalanceParts. Whatever the source, a complete sweep holds each bot's runs in seed order,
 * which the JSON output relies on to find a run by its number.
 */
#include "app/BalanceCommand.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/BalanceReport.h"
#include "app/CommandOptions.h"
#include "app/ParseNumber.h"
#include "app/SimRun.h"
#include "content/AssetReader.h"
#include "content/GameContent.h"

namespace {

// ParseBalanceOptions refuses the mixes that cannot work, so later code may count on a shard
// coming with json and without svg, and on merging coming with at least one file.
struct BalanceCommandOptions {
    BalanceOptions balance;
    uint32_t jobs = 0;  // 0: the cores this process may use
    std::optional<BalanceShard> shard;
    bool json = false;
    std::optional<std::string> svg;
    std::vector<std::string> merge;  // with --merge: the parts' files
    bool merging = false;
};

// The most processes --jobs starts: more than any one machine's cores, few enough that a slip
// of the keyboard does not fork-bomb it.
constexpr uint32_t kMostJobs = 256;

// On Linux the affinity mask counts, so a process pinned to 2 of 16 cores gets 2. If that call
// fails, the hardware count is used; it may be 0 when unknown, hence the floor of 1.
uint32_t CoresAvailable() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<uint32_t>(std::max(CPU_COUNT(&set), 1));
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// Parts count from 1: "2/4" gives part 2 of 4, while "0/4", "5/4" and "2" give nothing. The count
// needs no test against 0, since an index of at least 1 must not exceed it.
std::optional<BalanceShard> ParseShard(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const auto index = ParseNumber<uint32_t>(text.substr(0, slash));
    const auto count = ParseNumber<uint32_t>(text.substr(slash + 1));
    if (!index || !count || *index < 1 || *index > *count) return std::nullopt;
    return BalanceShard{*index, *count};
}

// Takes --merge and its files out first, because the general option reader gets only what is left
// in `rest`. For `--merge a b --json` the files are a and b and `rest` holds --json. The checks on
// how options combine come last, when all are known.
bool ParseBalanceOptions(const std::vector<std::string>& args, BalanceCommandOptions& options,
                         std::ostream& err) {
    // --merge takes every argument after it that is not an option.
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--merge") {
            rest.push_back(args[i]);
            continue;
        }
        if (options.merging) {
            err << "turretdeck balance: --merge given twice\n";
            return false;
        }
        options.merging = true;
        while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) options.merge.push_back(args[++i]);
        if (options.merge.empty()) {
            err << "turretdeck balance: --merge needs the files that balance --shard I/M --json wrote\n";
            return false;
        }
    }
    const bool read = ReadCommandOptions(
        "balance", rest, {"--json"}, {"--seed", "--seeds", "--levels", "--jobs", "--shard", "--svg"}, {}, err,
        [&](const std::string& name, const std::string& value) {
            if (name == "--json") {
                options.json = true;
                return true;
            }
            if (name == "--svg") {
                if (value.empty()) {
                    err << "turretdeck balance: --svg needs a file name\n";
                    return false;
                }
                options.svg = value;
                return true;
            }
            if (name == "--shard") {
                options.shard = ParseShard(value);
                if (!options.shard) {
                    err << "turretdeck balance: --shard takes I/M, part I of M parts (1 <= I <= M), not '"
                        << value << "'\n";
                    return false;
                }
                return true;
            }
            const auto number = ParseNumber<uint32_t>(value);
            const bool seed = name == "--seed";
            if (name == "--jobs" && (!number || *number < 1 || *number > kMostJobs)) {
                err << "turretdeck balance: --jobs takes a whole number of processes from 1 to " << kMostJobs
                    << ", not '" << value << "'\n";
                return false;
            }
            // Only --seed may be 0. The upper bound on --levels also keeps the cast to int below
            // in range.
            if (!number || (!seed && *number < 1) || (name == "--levels" && *number > 1000000)) {
                err << "turretdeck balance: " << name << " takes a whole number"
                    << (seed ? "" : ", 1 or more") << ", not '" << value << "'\n";
                return false;
            }
            if (seed) options.balance.seed = *number;
            if (name == "--seeds") options.balance.seeds = *number;
            if (name == "--levels") options.balance.levels = static_cast<int>(*number);
            if (name == "--jobs") options.jobs = *number;
            return true;
        });
    if (!read) return false;
    if (options.merging) {
        // The parsed values cannot tell a given --seed from the default, so the names themselves
        // are looked for. The prefix "--seed" catches --seeds too; --json and --svg stay allowed.
        for (const std::string& name : rest)
            if (name.rfind("--seed", 0) == 0 || name.rfind("--levels", 0) == 0 ||
                name.rfind("--jobs", 0) == 0 || name.rfind("--shard", 0) == 0) {
                err << "turretdeck balance: --merge takes the sweep from its files; leave out " << name
                    << "\n";
                return false;
            }
        return true;
    }
    if (options.shard && !options.json) {
        err << "turretdeck balance: --shard writes one part of the sweep for --merge; add --json\n";
        return false;
    }
    if (options.shard && options.svg) {
        err << "turretdeck balance: --svg draws the whole sweep: give it to --merge, not to one --shard\n";
        return false;
    }
    // Added in 64 bits, as the sum could wrap in 32. Seed 4294967295 with one seed passes, with
    // two it is refused.
    if (static_cast<uint64_t>(options.balance.seed) + options.balance.seeds - 1 > UINT32_MAX) {
        err << "turretdeck balance: the seeds run past the last seed, 4294967295\n";
        return false;
    }
    return true;
}

// Plays the runs of one part of the sweep in this process, in run order; `onRun` sees each.
template <class OnRun>
void PlayPart(const BalanceOptions& balance, const BalanceShard& shard, OnRun&& onRun) {
    // Starting at index - 1 and stepping by the number of parts deals the runs out like cards:
    // with 5 seeds there are runs 0 to 9, and part 2 of 4 plays 1, 5 and 9. MergeBalanceParts
    // checks for this same split.
    for (uint64_t run = shard.index - 1; run < 2ull * balance.seeds; run += shard.count) {
        SimOptions options;
        const int bot = BotOfRun(balance, run);
        options.bot = kBalanceBots[static_cast<std::size_t>(bot)];
        options.levels = balance.levels;
        onRun(bot, PlayRun(options, SeedOfRun(balance, run), [](const LevelRecord&) {}));
    }
}

// Must agree with the stepping in PlayPart. For 10 runs in 4 parts, parts 1 and 2 get 10 / 4 + 1 =
// 3 runs, parts 3 and 4 get 2.
uint64_t RunsInPart(const BalanceOptions& balance, const BalanceShard& shard) {
    const uint64_t total = 2ull * balance.seeds;
    return total / shard.count + (shard.index - 1 < total % shard.count ? 1 : 0);
}

// Progress on a terminal: the runs done of all, rewritten in place.
class Progress {
public:
    // Nothing is shown unless `err` is the real standard error and that is a terminal, so logs and
    // other streams get no control characters.
    Progress(std::ostream& err, uint64_t total, uint32_t processes)
        : err_(err),
          total_(total),
          processes_(processes),
          shown_(&err == &std::cerr && isatty(STDERR_FILENO)) {}
    void Done(uint64_t done) {
        if (!shown_) return;
        err_ << "\rturretdeck balance: " << done << " of " << total_ << " runs played";
        if (processes_ > 1) err_ << " (" << processes_ << " processes)";
        err_ << std::flush;
    }
    // Returns to the start of the line and erases it, so the next output does not run into the
    // count.
    ~Progress() {
        if (shown_) err_ << "\r\033[K" << std::flush;
    }

private:
    std::ostream& err_;
    uint64_t total_;
    uint32_t processes_;
    bool shown_;
};

// A write may take fewer bytes than asked or be interrupted by a signal, so it goes on from where
// it stopped. False means that the text may have gone out in part.
bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Plays the sweep in `jobs` processes, each one part of it, and reads their JSON lines back:
// the runs are the same whichever process plays them, so the table is the same bytes.
std::optional<BalanceSweep> PlayInProcesses(const BalanceOptions& balance, uint32_t jobs, std::ostream& err) {
    // One child as the parent sees it. The parent owns `fd`, the pipe's reading end, and sets it
    // to -1 once closed; `lines` counts the header line too.
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string text;
        uint64_t lines = 0;
    };
    std::vector<Worker> workers(jobs);
    // Output still buffered at the fork would be copied into every child, so it is emptied first.
    std::cout.flush();
    std::cerr.flush();
    for (uint32_t k = 0; k < jobs; ++k) {
        int ends[2];
        if (pipe(ends) != 0) {
            err << "turretdeck balance: cannot make a pipe for process " << (k + 1) << ": "
                << std::strerror(errno) << "\n";
            return std::nullopt;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            err << "turretdeck balance: cannot start process " << (k + 1) << " of " << jobs << ": "
                << std::strerror(errno) << "\n";
            close(ends[0]);
            close(ends[1]);
            for (Worker& w : workers)
                if (w.pid > 0) kill(w.pid, SIGTERM);
            return std::nullopt;
        }
        if (pid == 0) {
            close(ends[0]);
            // The child inherited the reading ends of the workers started before it. It has no use
            // for them, and while it held them those pipes would keep a reader even after the
            // parent was gone.
            for (uint32_t j = 0; j < k; ++j) close(workers[j].fd);
            const BalanceShard shard{k + 1, jobs};
            bool written = WriteAll(ends[1], BalanceHeaderJson(balance, shard) + "\n");
            PlayPart(balance, shard, [&](int bot, const RunResult& run) {
                // After one failed write nothing more is sent, so the parent never gets runs from
                // behind a gap; the exit status reports the failure.
                written = written &&
                          WriteAll(ends[1],
                                   BalanceRunJson(kBalanceBots[static_cast<std::size_t>(bot)], run) + "\n");
            });
            close(ends[1]);
            // Leaves without running the exit handlers and destructors that belong to the parent's
            // copied state.
            _exit(written ? 0 : 1);
        }
        // The parent must drop its writing end, and before the next fork: the end of a pipe is
        // seen only when no process holds it open for writing.
        close(ends[1]);
        workers[k].pid = pid;
        workers[k].fd = ends[0];
    }

    Progress progress(err, 2ull * balance.seeds, jobs);
    // Reads from whichever workers have something to say until every pipe has ended. The poll list
    // is built anew each round because closed pipes drop out, and `owners` runs parallel to it.
    for (std::size_t open = workers.size(); open > 0;) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& w : workers)
            if (w.fd >= 0) {
                fds.push_back({w.fd, POLLIN, 0});
                owners.push_back(&w);
            }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // A hang-up is read like data, since bytes may still be waiting in the pipe; only a
            // read of 0 or an error closes it.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(owners[i]->fd);
                owners[i]->fd = -1;
                --open;
                continue;
            }
            // A read can end in the middle of a line, so newlines are counted and the bytes simply
            // appended.
            for (ssize_t c = 0; c < n; ++c) owners[i]->lines += buffer[c] == '\n' ? 1 : 0;
            owners[i]->text.append(buffer, static_cast<std::size_t>(n));
        }
        uint64_t done = 0;
        for (const Worker& w : workers) done += w.lines > 0 ? w.lines - 1 : 0;  // after its header line
        progress.Done(done);
    }

    bool allWell = true;
    std::vector<BalancePart> parts;
    // Waiting comes after the reading: a child blocked on a full pipe could not exit. All children
    // are waited for even when one has failed, so each failure is reported.
    for (uint32_t k = 0; k < jobs; ++k) {
        int status = 0;
        while (waitpid(workers[k].pid, &status, 0) < 0 && errno == EINTR) {
        }
        const std::string name = "process " + std::to_string(k + 1) + " of " + std::to_string(jobs);
        if (WIFSIGNALED(status)) {
            err << "turretdeck balance: " << name << " died of signal " << WTERMSIG(status)
                << " (its report is above)\n";
            allWell = false;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            err << "turretdeck balance: " << name << " could not hand back its runs\n";
            allWell = false;
        }
        parts.push_back({name, std::move(workers[k].text)});
    }
    if (!allWell) return std::nullopt;
    std::string error;
    // The name given to each part lets an error from the merge point at the process it concerns.
    auto sweep = MergeBalanceParts(parts, error);
    if (!sweep) err << "turretdeck balance: " << error << "\n";
    return sweep;
}

std::optional<BalanceSweep> ReadParts(const std::vector<std::string>& files, std::ostream& err) {
    std::vector<BalancePart> parts;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in.good() && !in.eof()) {
            err << "turretdeck balance: cannot read '" << file << "'\n";
            return std::nullopt;
        }
        if (!in.is_open()) {
            err << "turretdeck balance: cannot open '" << file << "': " << std::strerror(errno) << "\n";
            return std::nullopt;
        }
        parts.push_back({file, text.str()});
    }
    std::string error;
    auto sweep = MergeBalanceParts(parts, error);
    if (!sweep) err << "turretdeck balance: cannot merge: " << error << "\n";
    return sweep;
}

// The picture is drawn in memory before the file is opened, which empties an existing one.
bool WriteSvg(const std::string& file, const BalanceSweep& sweep, std::ostream& err) {
    std::ostringstream svg;
    WriteBalanceSvg(svg, sweep.options, sweep.runs);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << svg.str();
    // Closing flushes the last bytes, so testing the stream afterwards covers opening, writing and
    // flushing at once.
    out.close();
    if (!out) {
        err << "turretdeck balance: cannot write the picture to '" << file << "'\n";
        return false;
    }
    return true;
}

}  // namespace

// Returns 2 for bad options and 1 when the sweep cannot be completed, an output file fails or a
// run stopped early.
int RunBalanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BalanceCommandOptions options;
    if (!ParseBalanceOptions(args, options, err)) return 2;

    std::optional<BalanceSweep> sweep;
    if (options.merging) {
        sweep = ReadParts(options.merge, err);
        if (!sweep) return 1;
    } else {
        // Loading comes ahead of any fork, so broken content is reported once and not by each
        // worker.
        try {
            GameContent::Get();
        } catch (const ContentError& e) {
            err << "turretdeck balance: " << e.what() << "\n";
            return 1;
        }
        InstallCrashReport();
        ScopedSimLog log;
        const BalanceOptions& balance = options.balance;

        if (options.shard) {
            // One part of the sweep: its runs as they end.
            const BalanceShard shard = *options.shard;
            out << BalanceHeaderJson(balance, shard) << "\n";
            Progress progress(err, RunsInPart(balance, shard), 1);
            uint64_t done = 0;
            // A stopped run does not end the part: its line is written with the rest, and only the
            // exit status tells of it.
            int stopped = 0;
            PlayPart(balance, shard, [&](int bot, const RunResult& run) {
                out << BalanceRunJson(kBalanceBots[static_cast<std::size_t>(bot)], run) << "\n" << std::flush;
                stopped += run.failure ? 1 : 0;
                progress.Done(++done);
            });
            return stopped ? 1 : 0;
        }

        const uint64_t total = 2ull * balance.seeds;
        uint32_t jobs = options.jobs ? options.jobs : CoresAvailable();
#if defined(__EMSCRIPTEN__)
        jobs = 1;  // no processes to start there
#endif
        // More processes than runs would leave some with nothing to play. Compared in 64 bits, so
        // a large total is not cut short.
        jobs = static_cast<uint32_t>(std::min<uint64_t>(jobs, total));
        if (jobs > 1) {
            sweep = PlayInProcesses(balance, jobs, err);
            if (!sweep) return 1;
        } else {
            sweep.emplace();
            sweep->options = balance;
            Progress progress(err, total, 1);
            uint64_t done = 0;
            // A default shard stands for the whole sweep. Runs come in run order, so appending
            // keeps each bot's list in seed order.
            PlayPart(balance, BalanceShard{}, [&](int bot, RunResult run) {
                sweep->runs[static_cast<std::size_t>(bot)].push_back(std::move(run));
                progress.Done(++done);
            });
        }
    }

    if (options.json) {
        // A merged sweep as one part again, so parts of parts merge too.
        out << BalanceHeaderJson(sweep->options, BalanceShard{}) << "\n";
        // Run numbers go through all seeds of the first bot, then of the second: with 200 seeds,
        // run 203 is entry 3 of the second bot.
        for (uint64_t run = 0; run < 2ull * sweep->options.seeds; ++run) {
            const int bot = BotOfRun(sweep->options, run);
            out << BalanceRunJson(kBalanceBots[static_cast<std::size_t>(bot)],
                                  sweep->runs[static_cast<std::size_t>(bot)][run % sweep->options.seeds])
                << "\n";
        }
    } else {
        const int stopped = PrintBalanceReport(out, sweep->options, sweep->runs);
        if (options.svg && !WriteSvg(*options.svg, *sweep, err)) return 1;
        return stopped ? 1 : 0;
    }
    if (options.svg && !WriteSvg(*options.svg, *sweep, err)) return 1;
    // The table counts the stopped runs itself; on the JSON path they are looked for here, after
    // everything is written.
    for (const auto& runs : sweep->runs)
        for (const RunResult& run : runs)
            if (run.failure) return 1;
    return 0;
}
