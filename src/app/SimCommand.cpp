/*
 * Lets a bot play the game for one seed or a row of them and prints the results as text or JSON,
 * with an exit code that tells whether a run failed. The options are settled and the tuning
 * content loaded first; then PlayRun is called once per seed, in ascending order. With a single
 * seed each level is printed as its record arrives through a callback, while several seeds are
 * gathered for a table at the end. An input log covers one run only: PlayRun fills the recorder
 * through a pointer, and the log is written after the run.
 */
#include "app/SimCommand.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/Bot.h"
#include "app/CommandOptions.h"
#include "app/InputLog.h"
#include "app/ParseNumber.h"
#include "app/SimReport.h"
#include "app/SimRun.h"
#include "content/AssetReader.h"
#include "content/GameContent.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// Whichever check fails writes its reason to err before returning false, so the caller only has to
// exit 2.
bool ParseOptions(const std::vector<std::string>& args, SimOptions& options, std::ostream& err) {
    const bool read = ReadCommandOptions(
        "sim", args, {"--json"}, {"--levels", "--seed", "--seeds", "--bot", "--data", "--record"}, {}, err,
        [&](const std::string& name, const std::string& value) {
            if (name == "--json") {
                options.json = true;
            } else if (name == "--levels") {
                const auto levels = ParseNumber<int>(value);
                if (!levels || *levels < 1) {
                    err << "turretdeck sim: --levels takes a whole number of levels, 1 or more, not '"
                        << value << "'\n";
                    return false;
                }
                options.levels = *levels;
            } else if (name == "--seed") {
                const auto seed = ParseNumber<uint32_t>(value);
                if (!seed) {
                    err << "turretdeck sim: --seed takes a whole number from 0 to 4294967295, not '" << value
                        << "'\n";
                    return false;
                }
                options.seed = *seed;
            } else if (name == "--seeds") {
                const auto seeds = ParseNumber<uint32_t>(value);
                // Zero is refused because no run would be played and the last seed, worked out as
                // seed + seeds - 1, would fall before the first.
                if (!seeds || *seeds < 1) {
                    err << "turretdeck sim: --seeds takes a whole number of runs, 1 or more, not '" << value
                        << "'\n";
                    return false;
                }
                options.seeds = *seeds;
            } else if (name == "--bot") {
                options.bot = value;
                if (value != "plain" && value != "upgrader") {
                    err << "turretdeck sim: --bot takes " << Bot::kNames << ", not '" << value << "'\n";
                    return false;
                }
            } else if (name == "--data") {
                if (value.empty()) {
                    err << "turretdeck sim: --data needs a folder\n";
                    return false;
                }
                options.data = fs::path(value);
            } else if (name == "--record") {
                if (value.empty()) {
                    err << "turretdeck sim: --record needs a file name\n";
                    return false;
                }
                options.record = fs::path(value);
            }
            return true;
        });
    if (!read) return false;
    // Rules that join two options wait until all are read, since either may come first on the
    // command line.
    if (options.data && options.seeds > 1) {
        err << "turretdeck sim: --data keeps the progress of one run; leave it out to play several seeds, "
               "each from a fresh profile\n";
        return false;
    }
    if (options.record && options.seeds > 1) {
        err << "turretdeck sim: --record keeps the input log of one run; leave out --seeds\n";
        return false;
    }
    // Added in 64 bits, because a 32-bit sum would wrap round and pass. From seed 4294967290, 6
    // runs end exactly on the last seed and 7 are refused. The 32-bit sums in RunSimCommand depend
    // on this check.
    if (static_cast<uint64_t>(options.seed) + options.seeds - 1 > UINT32_MAX) {
        err << "turretdeck sim: --seed " << options.seed << " with --seeds " << options.seeds
            << " runs past the last seed, 4294967295\n";
        return false;
    }
    return true;
}

}  // namespace

int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimOptions options;
    if (!ParseOptions(args, options, err)) return 2;
    try {
        // Called for its check alone, before the heading is printed, so bad tuning files give an
        // error and no output.
        GameContent::Get();
    } catch (const ContentError& e) {
        err << "turretdeck sim: " << e.what() << "\n";
        return 1;
    }
    InstallCrashReport();
    // Has to be in place before the first run, as its counts go into the summary.
    ScopedSimLog log;
    // isatty asks about the process's own stderr, so its answer only means something when err is
    // that stream. In a file the carriage returns would pile up as clutter.
    const bool progress = &err == &std::cerr && isatty(STDERR_FILENO) && options.seeds > 1;

    // Left out for JSON, so that a program reading the output does not meet a line of plain text.
    if (!options.json) {
        out << "turretdeck sim: bot " << options.bot << ", ";
        if (options.seeds == 1)
            out << "seed " << options.seed;
        else
            out << "seeds " << options.seed << ".." << (options.seed + options.seeds - 1);
        out << ", " << options.levels << (options.levels == 1 ? " level" : " levels")
            << (options.seeds > 1 ? " each" : "") << ", "
            << (options.data ? "progress in " + options.data->string() : std::string("from a fresh profile"))
            << "\n";
    }

    std::optional<InputLogRecorder> recorder;
    if (options.record) {
        // Only what is known beforehand is set here. The screen and the profile are missing until
        // the run's game starts.
        InputLog start;
        start.recordedBy = "sim";
        start.bot = options.bot;
        start.levels = options.levels;
        recorder.emplace(std::move(start));
    }

    std::vector<RunResult> runs;
    for (uint32_t k = 0; k < options.seeds; ++k) {
        const uint32_t seed = options.seed + k;
        if (progress)
            err << "\rturretdeck sim: seed " << seed << " (" << (k + 1) << "/" << options.seeds << ")"
                << std::flush;
        runs.push_back(PlayRun(
            options, seed,
            [&](const LevelRecord& r) {
                // Several seeds print no level lines; their levels are shown together in the table
                // once the last run ends.
                if (options.seeds > 1) return;
                if (options.json)
                    out << LevelJsonLine(options, seed, r) << "\n";
                else
                    PrintLevelLine(out, r);
                // Flushed per level, so a long run can be followed through a pipe and the finished
                // levels are out even if a later one crashes.
                out.flush();
            },
            recorder ? &*recorder : nullptr));
    }
    // Written also for a run that stopped early: that is the run worth replaying. A run that
    // stopped before its game started has nothing to replay (no screen, no profile): its log
    // would be refused, so none is written.
    std::string logFault;
    if (recorder) {
        // The text is read back as a test before it is saved, so a log that the reader would
        // refuse is caught here and becomes the fault to report.
        const std::string text = WriteInputLog(recorder->log());
        std::string error;
        try {
            (void)ReadInputLog(text);
        } catch (const InputLogError& e) {
            logFault = std::string("the run stopped before its game started (") + e.what() + ")";
        }
        // Skipped once a fault is known, so a file already at that path keeps its contents.
        if (logFault.empty() &&
            !engine::AtomicFile::Write(*options.record,
                                       {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &error))
            logFault = error;
    }
    // Returns to the start of the progress line and clears it, so the results do not print over
    // its remains.
    if (progress) err << "\r\033[K" << std::flush;

    if (options.seeds > 1) PrintLevelTable(out, options, runs);
    PrintSummary(out, options, runs, log.counts);
    // Reported after the summary, so the results are still shown. A missing log gives exit 1 even
    // when the run itself went well.
    if (!logFault.empty()) {
        err << "turretdeck sim: no input log written to " << options.record->string() << ": " << logFault
            << "\n";
        return 1;
    }
    // One failed run is enough for exit 1, though it did not keep the seeds after it from being
    // played.
    for (const RunResult& run : runs)
        if (run.failure) return 1;
    return 0;
}
