/*
 * Plays the game's command line repeatedly, each time on a copy of the tuning files with one file
 * changed, and sorts the runs into refused, finished or failed. RunTuningSweep reads and indexes
 * the files once; then, for each mutation, Mutate builds the changed text from the parsed JSON,
 * the set is written to a fresh folder and Run starts a child on it. An environment variable tells
 * the child of that folder, and its exit code, signal and output come back as an Outcome.
 */
#include "app/TuningSweep.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "content/AssetReader.h"
#include "platform/FileSteps.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using TuningJson = nlohmann::ordered_json;

// A level lasts one to two minutes of game time; under the sanitizers a hang is found within
// ten. A child still running after this is a hang the game itself did not notice.
constexpr auto kChildTimeout = std::chrono::minutes(5);

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    int exitCode = -1;  // when it exited
    int signal = 0;     // when a signal ended it
    bool timedOut = false;
    std::string out, err;
};

// Runs `args` (args[0] the program) with `extraEnv` added, its output kept in `logs`.
Outcome Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const fs::path& logs) {
    // posix_spawn wants writable char pointers, so they point into a copy. Here and for the
    // environment they are taken only once the vector is complete, because growing it could move
    // the strings.
    std::vector<std::string> argsCopy = args;
    std::vector<char*> argv;
    for (std::string& arg : argsCopy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // The parent's own values are dropped; otherwise a second TURRETDECK_ASSETS entry could
        // stand beside the one from extraEnv, and which one the child sees would depend on its
        // lookup.
        const std::string_view entry(*e);
        if (entry.starts_with(std::string(engine::kKillAtFileStepVariable) + "=") ||
            entry.starts_with("TURRETDECK_ASSETS=") || entry.starts_with("TURRETDECK_DATA="))
            continue;
        env.emplace_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Files rather than pipes: a child that prints a lot cannot block on a full pipe while the
    // loop below only polls for its end.
    const fs::path outPath = logs / "sweep.out", errPath = logs / "sweep.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) {
        outcome.err = std::string("cannot start '") + argv[0] + "': " + std::strerror(spawned);
        return outcome;
    }
    const auto deadline = std::chrono::steady_clock::now() + kChildTimeout;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        // The kill is sent once and the loop goes on, so that waitpid still collects the child.
        // Such a run normally ends with both timedOut and a signal set, which is why the caller
        // asks for timedOut first.
        if (std::chrono::steady_clock::now() > deadline && !outcome.timedOut) {
            outcome.timedOut = true;
            kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    outcome.out = ReadText(outPath);
    outcome.err = ReadText(errPath);
    return outcome;
}

// The JSON text of `value`, with the member `duplicateKey` of the object `duplicateIn` written a
// second time, holding `duplicateText` (nlohmann cannot write a key twice).
void Emit(const TuningJson& value, const TuningJson* duplicateIn, const std::string& duplicateKey,
          const std::string& duplicateText, std::string& out) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += TuningJson(it.key()).dump() + ": ";
            Emit(it.value(), duplicateIn, duplicateKey, duplicateText, out);
            // The object is recognised by its address, so duplicateIn must point into the very
            // tree being written; an equal object elsewhere is left alone, and nullptr duplicates
            // nothing.
            if (&value == duplicateIn && it.key() == duplicateKey)
                out += ", " + TuningJson(it.key()).dump() + ": " + duplicateText;
        }
        out += "}\n";
    } else if (value.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += ", ";
            Emit(value[i], duplicateIn, duplicateKey, duplicateText, out);
        }
        out += ']';
    } else {
        out += value.dump();
    }
}

// Every number of a document, and every member, by JSON pointer.
void Collect(const TuningJson& value, const std::string& pointer, std::vector<std::string>& numbers,
             std::vector<std::pair<std::string, std::string>>& members) {
    // A JSON pointer writes ~ as ~0 and / as ~1. Each replacement is two characters long, so
    // stepping by two keeps the new ~ from being escaped again: a/b becomes a~1b.
    const auto escape = [](std::string key) {
        for (std::size_t at = 0; (at = key.find_first_of("~/", at)) != std::string::npos; at += 2)
            key.replace(at, 1, key[at] == '~' ? "~0" : "~1");
        return key;
    };
    if (value.is_number()) numbers.push_back(pointer);
    if (value.is_object())
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Members keep the raw key, since Mutate compares it with the object's keys; only
            // pointers are escaped. For {"a/b": {"c": [5]}} the members are ("", a/b) and (/a~1b,
            // c), and the one number is /a~1b/c/0.
            members.emplace_back(pointer, it.key());
            Collect(it.value(), pointer + "/" + escape(it.key()), numbers, members);
        }
    if (value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i)
            Collect(value[i], pointer + "/" + std::to_string(i), numbers, members);
}

struct TuningFile {
    std::string name;
    std::string text;
    TuningJson json;
    std::vector<std::string> numbers;
    std::vector<std::pair<std::string, std::string>> members;  // object pointer, key
};

// One mutated copy of a file: its text and what was changed.
struct Mutation {
    std::string text;
    std::string what;
};

// Needs a file with at least one number, as pick(0) would wrap round to a huge upper bound;
// RunTuningSweep drops the others.
Mutation Mutate(const TuningFile& file, std::mt19937& random) {
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    TuningJson json = file.json;
    // Of the 20 equally likely kinds, 0 to 16 change a number, 17 and 18 misspell a key and 19
    // doubles one. A file without members takes the number branch whatever was drawn.
    const std::size_t kind = pick(20);
    if (kind < 17 || file.members.empty()) {
        const std::string& pointer = file.numbers[pick(file.numbers.size())];
        TuningJson& target = json[TuningJson::json_pointer(pointer)];
        const double v = target.get<double>();
        const double choices[] = {0.0,     -1.0,     1e30,       2147483648.0, 0.4,
                                  v * 0.1, v * 10.0, v * 1000.0, -v,           v + 1.0};
        const double to = choices[pick(std::size(choices))];
        // An integer stays an integer if the new value is whole and fits a long long: 3 times 10
        // is written as 30, but 3 times 0.1 becomes a fraction, and 1e30 stays floating point
        // because casting it would overflow.
        const bool whole = target.is_number_integer() && std::nearbyint(to) == to && std::fabs(to) < 9e18;
        if (whole)
            target = static_cast<long long>(to);
        else
            target = to;
        std::string text;
        Emit(json, nullptr, "", "", text);
        return {text, pointer + " = " + target.dump()};
    }
    const auto& [objectPointer, key] = file.members[pick(file.members.size())];
    TuningJson& object = json[TuningJson::json_pointer(objectPointer)];
    if (kind < 19) {
        // A misspelt key: one letter's case changed, or a letter added.
        std::string misspelt = key;
        const std::size_t at = pick(misspelt.size());
        if (std::isalpha(static_cast<unsigned char>(misspelt[at])))
            misspelt[at] = static_cast<char>(std::islower(static_cast<unsigned char>(misspelt[at]))
                                                 ? std::toupper(static_cast<unsigned char>(misspelt[at]))
                                                 : std::tolower(static_cast<unsigned char>(misspelt[at])));
        else
            misspelt.insert(at, "x");
        // Should the new spelling already be a key of this object, an x is added, so that the
        // rename does not overwrite that neighbour.
        if (misspelt == key || object.contains(misspelt)) misspelt += "x";
        TuningJson renamed = TuningJson::object();
        for (auto it = object.begin(); it != object.end(); ++it)
            renamed[it.key() == key ? misspelt : it.key()] = it.value();
        object = std::move(renamed);
        std::string text;
        Emit(json, nullptr, "", "", text);
        return {text, objectPointer + ": key \"" + key + "\" spelt \"" + misspelt + "\""};
    }
    // The same key twice, the second time with another value of its kind.
    const TuningJson& original = object[key];
    std::string second = original.dump();
    if (original.is_number()) second = "1";
    if (original.is_boolean()) second = original.get<bool>() ? "false" : "true";
    std::string text;
    Emit(json, &object, key, second, text);
    return {text, objectPointer + ": key \"" + key + "\" given twice, then " + second};
}

// The last `lines` lines of `text`.
std::string Tail(const std::string& text, std::size_t lines) {
    // A final newline ends the last line, so the loop looks one newline further than the count:
    // for "a\nb\nc\n" and 1 it steps over the last, stops at the one after b and returns "c\n".
    std::size_t start = text.size();
    for (std::size_t n = 0; n <= lines && start > 0; ++n) {
        const std::size_t newline = text.rfind('\n', start - 1);
        if (newline == std::string::npos) return text;
        if (n < lines)
            start = newline;
        else
            return text.substr(newline + 1);
    }
    return text.substr(start);
}

}  // namespace

TuningSweepResult RunTuningSweep(const std::string& self, const fs::path& scratch, int count, uint32_t seed,
                                 std::ostream& out) {
    TuningSweepResult result;
    std::vector<TuningFile> files;
    for (const auto& entry : fs::directory_iterator(AssetsFolder())) {
        if (entry.path().extension() != ".json") continue;
        TuningFile file;
        file.name = entry.path().filename().string();
        file.text = ReadText(entry.path());
        file.json = TuningJson::parse(file.text);
        Collect(file.json, "", file.numbers, file.members);
        if (!file.numbers.empty()) files.push_back(std::move(file));
    }
    // Directory order is unspecified; sorting lets the same seed pick the same files.
    std::sort(files.begin(), files.end(),
              [](const TuningFile& a, const TuningFile& b) { return a.name < b.name; });
    if (files.empty()) {
        result.failure = "no tuning files in " + AssetsFolder();
        return result;
    }
    std::mt19937 random(seed);
    const fs::path folder = scratch / "assets";
    std::vector<std::string> failures;
    for (int i = 0; i < count; ++i) {
        const TuningFile& file =
            files[std::uniform_int_distribution<std::size_t>(0, files.size() - 1)(random)];
        const Mutation mutation = Mutate(file, random);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // written out before the child starts.
        for (const TuningFile& other : files)
            std::ofstream(folder / other.name, std::ios::binary)
                << (&other == &file ? mutation.text : other.text);
        // The failure line prints this seed, not the sweep's: with a sweep seed of 7 the third
        // mutation plays with 9. Repeating it takes a sweep from 7 with a count of at least 3,
        // since its draws follow the earlier ones.
        const uint32_t runSeed = seed + static_cast<uint32_t>(i);
        const Outcome run =
            Run({self, "sim", "--levels", "1", "--bot", "upgrader", "--seed", std::to_string(runSeed)},
                {"TURRETDECK_ASSETS=" + folder.string()}, scratch);
        ++result.mutations;
        // Stays empty for a finished or refused run. Exit code 1 alone does not count as a
        // refusal: the error text must also open with the sim's assets/ prefix, and standard
        // output must be empty.
        std::string fault;
        if (run.exitCode == 0) ++result.finished;
        // A check across files (a weapon pool sized from the weapons) may name the other file.
        else if (run.exitCode == 1 && run.err.starts_with("turretdeck sim: assets/") && run.out.empty())
            ++result.refused;
        else if (run.timedOut)
            fault = "still running after " + std::to_string(kChildTimeout.count()) + " minutes";
        else if (run.signal)
            fault = "ended by signal " + std::to_string(run.signal) + ": " + Tail(run.err, 8);
        else
            fault = "exited " + std::to_string(run.exitCode) + ": " + Tail(run.out, 3) + Tail(run.err, 8);
        if (!fault.empty()) {
            const std::string line = "assets/" + file.name + " " + mutation.what + " (seed " +
                                     std::to_string(runSeed) + "): " + fault;
            out << "soak tuning: " << line << "\n" << std::flush;
            failures.push_back(line);
        }
    }
    out << "soak tuning: " << result.mutations << " mutated tuning files (seed " << seed
        << "): " << result.refused << " refused at start naming the file, " << result.finished
        << " accepted and played to the level's end, " << failures.size() << " failed\n";
    if (!failures.empty())
        result.failure = std::to_string(failures.size()) + " mutated files failed; the first: " + failures[0];
    return result;
}
