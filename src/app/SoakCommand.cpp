/*
 * Checks by brute force that stored progress survives the program being killed, at file steps and
 * at random moments. RunSoakCommand parses the arguments, makes one scratch folder and hands each
 * requested part to KillSweep or RunTuningSweep. KillSweep starts the real program as a child on a
 * fresh copy of a data folder, then starts it again on the same folder and compares what the
 * status command reports with the allowed outcomes. Failures travel as strings: an empty one means
 * the checks held, and the first non-empty one ends that part. KillSweep's children must run one
 * at a time, because they share one stderr file.
 */
#include "app/SoakCommand.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "app/StatusCommand.h"
#include "app/TuningSweep.h"
#include "core/GameData.h"
#include "platform/FileSteps.h"

// POSIX leaves this declaration to the program; RunChild copies the environment from it.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kSoakUsage =
    "usage: turretdeck soak [kills] [tuning] [--quick] [--seed S] [--mutations N]\n"
    "kills: kills the real command line at every file step of a launch, a purchase, a run start\n"
    "and a quit, and at random moments; checks after each that the stored progress is whole.\n"
    "tuning: starts the command line on N mutated copies of the tuning files (default 1200,\n"
    "20 with --quick), the upgrader bot playing a level on each; each must be refused at start\n"
    "naming its file, or give a level that ends.\n";

struct Child {
    bool killed = false;  // ended by SIGKILL
    // Stays -1 when the child could not be started or was ended by a signal, so neither can pass
    // for success.
    int exitCode = -1;    // when it exited
    // Holds the reason instead when the child could not be started.
    std::string stderrText;
};

// Runs `self run ARGS` with the data folder `data`; kills it at file step `killAt` (0: never)
// or after `killAfter` (when set).
Child RunChild(const std::string& self, const fs::path& data, const std::vector<std::string>& runArgs,
               long killAt, std::optional<std::chrono::microseconds> killAfter, const fs::path& logs) {
    std::vector<std::string> args{self, "run", "--data", data.string()};
    args.insert(args.end(), runArgs.begin(), runArgs.end());
    // These pointers lead into the strings of `args`, so `args` must not change from here until
    // the spawn. The list ends with a null pointer, as exec-style calls require.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    // An inherited kill step is dropped, so a child started with `killAt` 0 runs to its end even
    // when this process has the variable set.
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with(std::string(engine::kKillAtFileStepVariable) + "="))
            env.push_back(*e);
    // A sanitizer build must not report the leaks of a process that was killed.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    // This kill is not sent from here: the child only receives the step number, and the wait below
    // shows how it ended.
    if (killAt > 0)
        env.push_back(std::string(engine::kKillAtFileStepVariable) + "=" + std::to_string(killAt));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Each start truncates this same file, so a child's text has to be read before the next child
    // is started.
    const fs::path errPath = logs / "child.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Child child;
    // posix_spawn returns the error number instead of setting errno, so the message is made from
    // the result.
    if (spawned != 0) {
        child.stderrText = "cannot start '" + self + "': " + std::strerror(spawned);
        return child;
    }
    if (killAfter) {
        // Splits microseconds into seconds and nanoseconds, as tv_nsec must stay below one
        // billion: 2345678 us becomes 2 s and 345678000 ns.
        timespec wait{static_cast<time_t>(killAfter->count() / 1000000),
                      static_cast<long>(killAfter->count() % 1000000) * 1000};
        nanosleep(&wait, nullptr);
        // The child may have ended by now. Until waitpid collects it, its pid cannot pass to
        // another process, and its own exit code is still what gets reported.
        kill(pid, SIGKILL);
    }
    int status = 0;
    // A signal to this process can interrupt the wait; giving up then would leave the child
    // uncollected and `status` unset.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Only SIGKILL counts as the intended end. A crash by another signal leaves `killed` false and
    // the exit code at -1, which callers report as a failure.
    child.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) child.exitCode = WEXITSTATUS(status);
    std::ifstream in(errPath);
    std::ostringstream text;
    text << in.rdbuf();
    child.stderrText = text.str();
    return child;
}

// What the next start shows of the progress that a purchase touches.
struct Progress {
    float money = 0.f;
    int tankLevel = 0;
    int subUpgrade = 0;
    int cannon = 0;
    // Money is compared exactly, with no tolerance, so even a slightly different balance counts as
    // different progress.
    bool operator==(const Progress&) const = default;
};

std::string Describe(const Progress& p) {
    std::ostringstream text;
    text << "balance " << p.money << ", tank level " << p.tankLevel << "." << p.subUpgrade
         << ", Cannon level " << p.cannon;
    return text.str();
}

class KillSweep {
public:
    KillSweep(std::string self, fs::path root, std::ostream& out, std::ostream& err)
        : self_(std::move(self)), root_(std::move(root)), out_(out), err_(err) {}

    // Empty when every check held; otherwise what failed.
    std::string Run(bool quick, uint32_t seed);

private:
    // Copies the folder `from` (empty: none) into a fresh one and returns it.
    fs::path Fresh(const fs::path& from);
    // The next clean start on `data`: nullopt with the reason in `problem` unless it is clean.
    std::optional<Progress> NextStart(const fs::path& data, std::string& problem);
    // Kills the scenario at every file step until it runs through; checks each.
    std::string SweepSteps(const std::string& name, const fs::path& base,
                           const std::vector<std::string>& args, const std::vector<Progress>& allowed,
                           int& runs);

    std::string self_;
    fs::path root_;
    std::ostream& out_;
    std::ostream& err_;
    int folders_ = 0;
};

fs::path KillSweep::Fresh(const fs::path& from) {
    // Numbers go up within one sweep (data-1, data-2, ...), so the folder of a failed check is not
    // overwritten by a later step.
    const fs::path folder = root_ / ("data-" + std::to_string(++folders_));
    // A second sweep under the same root counts from 1 again and would otherwise inherit old
    // files.
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (!from.empty())
        fs::copy(from, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return folder;
}

std::optional<Progress> KillSweep::NextStart(const fs::path& data, std::string& problem) {
    // This is a real run on `data` and may write there, so the progress returned is what stands
    // after this start, not directly after the kill.
    const Child next = RunChild(self_, data, {"--frames", "3"}, 0, std::nullopt, root_);
    if (next.exitCode != 0) {
        problem = "the next start exited " + std::to_string(next.exitCode) + ": " + next.stderrText;
        return std::nullopt;
    }
    std::istringstream lines(next.stderrText);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("warning:") || line.starts_with("error:")) {
            problem = "the next start was not clean: " + line;
            return std::nullopt;
        }
    std::ostringstream status, statusErr;
    // Called inside this process, after the child has ended, so it reads files that child no
    // longer changes.
    if (RunStatusCommand({"--data", data.string()}, status, statusErr) != 0) {
        problem = "status failed: " + statusErr.str();
        return std::nullopt;
    }
    const Json report = Json::parse(status.str());
    // A state of "missing" fails here too: a clean start has to leave both files present and
    // readable.
    if (report["dataFile"]["state"] != "ok" || report["prefsFile"]["state"] != "ok" ||
        !report["setAside"].empty()) {
        problem = "after the next start the files are not both in use: " + report.dump();
        return std::nullopt;
    }
    Progress progress;
    // The report holds null for money unless the data file's state is "ok", so this read depends
    // on the check above.
    progress.money = report["dataFile"]["money"].get<float>();
    progress.tankLevel = report["upgrades"]["tankLevel"].get<int>();
    progress.subUpgrade = report["upgrades"]["currentSubUpgrade"].get<int>();
    progress.cannon = report["upgrades"]["weapons"]["Cannon"].get<int>();
    return progress;
}

std::string KillSweep::SweepSteps(const std::string& name, const fs::path& base,
                                  const std::vector<std::string>& args, const std::vector<Progress>& allowed,
                                  int& runs) {
    // The number of file steps is not known beforehand, so the loop goes on until a child outlives
    // its step number. With 12 steps, children 1 to 12 are killed, the 13th exits 0, and `step -
    // 1` prints 12.
    for (long step = 1;; ++step) {
        const fs::path data = Fresh(base);
        const Child child = RunChild(self_, data, args, step, std::nullopt, root_);
        ++runs;
        if (!child.killed && child.exitCode != 0)
            return name + ", file step " + std::to_string(step) + ": exited " +
                   std::to_string(child.exitCode) + ": " + child.stderrText;
        std::string problem;
        const std::optional<Progress> progress = NextStart(data, problem);
        if (!progress) return name + ", killed at file step " + std::to_string(step) + ": " + problem;
        bool ok = false;
        for (const Progress& expected : allowed) ok |= *progress == expected;
        if (!ok)
            return name + ", killed at file step " + std::to_string(step) + ": " + Describe(*progress) +
                   " is neither the progress before nor after any purchase";
        // Tested only after the progress check, so the run that went through to its end is checked
        // as well.
        if (!child.killed) {
            out_ << "soak kills: " << name << ": killed at each of its " << step - 1
                 << " file steps; all whole\n";
            return {};
        }
    }
}

std::string KillSweep::Run(bool quick, uint32_t seed) {
    int runs = 0;
    const std::vector<std::string> launch{"--frames", "3"};
    // A first launch: killed anywhere, the next start is a first launch or a second one, and
    // either way shows the start balance.
    std::string problem;
    const fs::path fresh = Fresh({});
    // Does double duty: it gives the progress expected of a first launch, and it fills `fresh`
    // with the files that `played` is copied from.
    const std::optional<Progress> firstLaunch = NextStart(fresh, problem);
    if (!firstLaunch) return "a first launch: " + problem;
    if (std::string failed = SweepSteps("a first launch", {}, launch, {*firstLaunch}, runs); !failed.empty())
        return failed;

    // A device that has played and saved up: a launch that buys a tank upgrade and a weapon
    // upgrade, starts a run and quits.
    const fs::path played = Fresh(fresh);
    {
        // Has to pay for both purchases of the session; the comparison after the reference runs
        // catches a session that changed nothing.
        const GameData rich{100000.f, 1.f, 0.f};
        const std::vector<uint8_t> bytes = rich.Serialize();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // `played` is copied. The name must be the one the game loads.
        std::ofstream(played / "loc_gd_v2.dat", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::vector<std::string> session{"--frames", "8", "--buy", "tank", "--buy", "Cannon", "--play"};
    std::vector<Progress> allowed;
    // The references follow the buying order: nothing, tank, then tank and Cannon. A Cannon level
    // without the tank upgrade, or money gone without an upgrade, therefore matches none of them.
    for (const std::vector<std::string>& reference :
         {std::vector<std::string>{"--frames", "8"},
          std::vector<std::string>{"--frames", "8", "--buy", "tank"}, session}) {
        const fs::path data = Fresh(played);
        const Child child = RunChild(self_, data, reference, 0, std::nullopt, root_);
        if (child.exitCode != 0)
            return "a reference run exited " + std::to_string(child.exitCode) + ": " + child.stderrText;
        const std::optional<Progress> progress = NextStart(data, problem);
        if (!progress) return "a reference run: " + problem;
        allowed.push_back(*progress);
    }
    // Without this, a session that bought nothing would pass the sweeps below while testing no
    // purchase.
    if (allowed[0] == allowed[2]) return "the purchases of the reference run did not happen";
    if (std::string failed = SweepSteps("a purchase, a run start and a quit", played, session, allowed, runs);
        !failed.empty())
        return failed;

    // Random moments, anywhere from the start of the process to its end.
    const fs::path timing = Fresh(played);
    const auto start = std::chrono::steady_clock::now();
    // A full run, timed from before the start to after the wait, sets the upper end of the random
    // delays.
    RunChild(self_, timing, session, 0, std::nullopt, root_);
    const auto length =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // A seed repeats the generator's sequence, but the delays also depend on the length just
    // measured, so they can differ between runs.
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, std::max<long>(1, length.count()));
    const int randomKills = quick ? 8 : 300;
    for (int i = 0; i < randomKills; ++i) {
        const std::chrono::microseconds after(moment(random));
        const fs::path data = Fresh(played);
        const Child child = RunChild(self_, data, session, 0, after, root_);
        ++runs;
        // A late moment can miss the child; a normal exit with 0 is accepted and its progress
        // checked all the same.
        if (!child.killed && child.exitCode != 0)
            return "killed after " + std::to_string(after.count()) + " us: exited " +
                   std::to_string(child.exitCode) + ": " + child.stderrText;
        const std::optional<Progress> progress = NextStart(data, problem);
        if (!progress) return "killed after " + std::to_string(after.count()) + " us: " + problem;
        bool ok = false;
        for (const Progress& expected : allowed) ok |= *progress == expected;
        if (!ok)
            return "killed after " + std::to_string(after.count()) + " us: " + Describe(*progress) +
                   " is neither the progress before nor after any purchase";
    }
    out_ << "soak kills: " << randomKills << " kills at random moments (seed " << seed << "); all whole\n";
    out_ << "soak kills: " << runs << " killed runs, each followed by a clean start\n";
    (void)err_;
    return {};
}

}  // namespace

int RunSoakCommand(const std::vector<std::string>& args, const std::string& self, std::ostream& out,
                   std::ostream& err) {
#ifdef __EMSCRIPTEN__
    (void)args;
    (void)self;
    (void)out;
    err << "turretdeck soak: runs only natively: it starts and kills processes\n";
    return 1;
#endif
    bool quick = false;
    uint32_t seed = 1;
    // 0 means the option was not given, which is why the parser refuses values below 1.
    int mutations = 0;
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kSoakUsage;
            return 0;
        }
        if (arg == "--quick") {
            // With `--seed` or `--mutations` as the last argument there is no value to take, so it
            // ends up in the unknown option branch.
            quick = true;
        } else if (arg == "--seed" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // from_chars stops at the first character it cannot use: "12x" yields 12 without an
            // error, and only the pointer check refuses it.
            if (ec != std::errc() || ptr != value.data() + value.size()) {
                err << "turretdeck soak: --seed takes a whole number, not '" << value << "'\n";
                return 2;
            }
        } else if (arg == "--mutations" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), mutations);
            if (ec != std::errc() || ptr != value.data() + value.size() || mutations < 1) {
                err << "turretdeck soak: --mutations takes a whole number, 1 or more, not '" << value
                    << "'\n";
                return 2;
            }
        } else if (arg == "kills" || arg == "tuning") {
            parts.push_back(arg);
        } else {
            err << "turretdeck soak: unknown part or option '" << arg << "'\n" << kSoakUsage;
            return 2;
        }
    }
    // The tuning part runs only when it is named.
    if (parts.empty()) parts = {"kills"};

    // Scratch folders under the system's temporary folder, removed afterwards.
    std::string pattern = (fs::temp_directory_path() / "turretdeck-soak-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `root` must be taken from `pattern` afterwards.
    if (!mkdtemp(pattern.data())) {
        err << "turretdeck soak: cannot make a scratch folder: " << std::strerror(errno) << "\n";
        return 1;
    }
    const fs::path root = pattern;
    int code = 0;
    // A failed part sets the exit code but does not stop the parts after it.
    for (const std::string& part : parts) {
        if (part == "kills") {
            KillSweep sweep(self, root, out, err);
            if (std::string failed = sweep.Run(quick, seed); !failed.empty()) {
                err << "turretdeck soak: kills: " << failed << "\n";
                code = 1;
            }
        } else if (part == "tuning") {
            const fs::path scratch = root / "tuning";
            fs::create_directories(scratch);
            // An explicit count wins over `--quick`: `--quick --mutations 50` gives 50, `--quick`
            // alone 20.
            const int count = mutations > 0 ? mutations : quick ? 20 : 1200;
            const TuningSweepResult result = RunTuningSweep(self, scratch, count, seed, out);
            if (!result.failure.empty()) {
                err << "turretdeck soak: tuning: " << result.failure << "\n";
                code = 1;
            }
        }
    }
    std::error_code ec;
    // The error code overload keeps a failed cleanup from throwing or changing the result. After a
    // failure the folders stay, so the data that failed can be examined.
    if (code == 0)
        fs::remove_all(root, ec);
    else
        err << "turretdeck soak: the folders are kept in " << root.string() << "\n";
    return code;
}
