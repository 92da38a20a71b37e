/*
 * Runs the sim and balance commands inside the test process and checks their exit code, standard
 * output and error text. Most checks go through a helper that hands the command two string
 * streams, so a refusal, a repeated run or a printed table is compared as plain text. Outside
 * Emscripten, a further test swaps file descriptor 2 for a pipe or a pseudo-terminal and reads
 * what arrives at the other end. Each test holds a log capture for its whole length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

#include "app/BalanceCommand.h"
#include "app/SimCommand.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

namespace {

struct Result {
    int code;
    std::string out, err;
};

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// Takes the command as a function pointer, so sim and balance share one path. The streams are
// local, so each call starts with empty output.
Result RunCommandLine(Command command, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = command(args, out, err);
    return {code, out.str(), err.str()};
}
Result Sim(const std::vector<std::string>& args) { return RunCommandLine(&RunSimCommand, args); }

TEST(SimCommand, BadOptionsAreRefusedWithTheReason) {
    engine::LogCapture logs;
    // The command defaults to sim; a row names a third value only when it is meant for balance.
    struct Case {
        std::vector<std::string> args;
        const char* message;
        Command command = &RunSimCommand;
    };
    // Each message is a part of the expected error text. In the last-seed row, seed 4294967295 is
    // itself accepted, but two seeds from there would need 4294967296, one past the range. In the
    // shard row, 3/2 breaks I <= M.
    const Case cases[] = {
        {{"--levels", "0"}, "--levels takes a whole number of levels, 1 or more, not '0'"},
        {{"--levels"}, "--levels needs a value"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
        {{"--seeds=x"}, "--seeds takes a whole number of runs, 1 or more, not 'x'"},
        {{"--bot", "clever"}, "--bot takes plain|upgrader, not 'clever'"},
        {{"--data", "/tmp/x", "--seeds", "2"}, "--data keeps the progress of one run"},
        {{"--seed", "4294967295", "--seeds", "2"}, "runs past the last seed"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"--seeds", "0"}, "balance: --seeds takes a whole number, 1 or more, not '0'", &RunBalanceCommand},
        {{"--levels=-2"}, "balance: --levels takes a whole number, 1 or more, not '-2'", &RunBalanceCommand},
        {{"--fast"}, "balance: unknown option '--fast'", &RunBalanceCommand},
        {{"--seeds", "2", "--seeds", "3"}, "balance: --seeds given twice", &RunBalanceCommand},
        {{"--levels", "3", "--levels=4"}, "sim: --levels given twice"},
        {{"--jobs", "0"},
         "balance: --jobs takes a whole number of processes from 1 to 256, not '0'",
         &RunBalanceCommand},
        {{"--shard", "3/2", "--json"},
         "balance: --shard takes I/M, part I of M parts (1 <= I <= M), not '3/2'",
         &RunBalanceCommand},
        {{"--shard", "1/2"},
         "balance: --shard writes one part of the sweep for --merge; add --json",
         &RunBalanceCommand},
        {{"--merge"}, "balance: --merge needs the files", &RunBalanceCommand},
        {{"--merge", "a.json", "--seeds", "3"},
         "balance: --merge takes the sweep from its files; leave out --seeds",
         &RunBalanceCommand},
    };
    for (const Case& c : cases) {
        const Result r = RunCommandLine(c.command, c.args);
        // A refusal is exit code 2 with its reason on the error stream and nothing on standard
        // output, so a reader of the output never gets half a result.
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// Both runs share one process, so state left behind by the first would show up as a difference in
// the second.
TEST(SimCommand, TheSameSeedAndBotGiveTheSameOutputByteForByte) {
    engine::LogCapture logs;
    for (const char* format : {"text", "json"}) {
        std::vector<std::string> args = {"--levels", "1", "--seed", "5", "--bot", "upgrader"};
        if (std::string(format) == "json") args.push_back("--json");
        const Result first = Sim(args);
        const Result second = Sim(args);
        EXPECT_EQ(first.out, second.out) << format;
        EXPECT_EQ(first.code, second.code);
        // Two empty outputs would also compare equal, so the equality above proves something only
        // together with this.
        EXPECT_FALSE(first.out.empty());
    }
}

// Splits at newlines and drops them. A closing newline adds no empty entry, so "a\nb\n" gives two
// lines, while a blank line in the middle still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SimCommand, OneRunPrintsEachLevelAndASummaryAndSeveralSeedsPrintEachLevelNumber) {
    engine::LogCapture logs;
    // A fresh profile's first level: one tutorial piece on the tank, a run to its end, and
    // the end panel's button to the next try.
    const Result one = Sim({"--levels", "2", "--seed", "3", "--json"});
    ASSERT_EQ(one.code, 0) << one.err << one.out;
    const auto lines = Lines(one.out);
    // Two level objects and one summary. This has to stop the test on failure, because the lines
    // are indexed below.
    ASSERT_EQ(lines.size(), 3u) << one.out;
    int won = 0;
    for (int i = 0; i < 2; ++i) {
        const auto level = nlohmann::json::parse(lines[static_cast<std::size_t>(i)]);
        EXPECT_EQ(level["type"], "level");
        EXPECT_EQ(level["seed"], 3);
        EXPECT_EQ(level["bot"], "plain");
        EXPECT_GE(level["level"].get<int>(), 1);
        EXPECT_GT(level["seconds"].get<double>(), 10.0);
        EXPECT_GT(level["kills"].get<int>(), 0);
        // Compares two truth values, so it checks both ways: a won level has health left, and a
        // level that was not won has none.
        EXPECT_EQ(level["result"] == "won", level["health"].get<int>() > 0)
            << lines[static_cast<std::size_t>(i)];
        // Each chest's draft is answered with a card while a superpower button is free.
        EXPECT_EQ(level["abilities"].size(),
                  std::min(level["checkpoints"].get<std::size_t>(), std::size_t{3}))
            << lines[static_cast<std::size_t>(i)];
        // Wins are counted from the level lines and compared with the summary, so the test does
        // not depend on how seed 3 plays out.
        won += level["result"] == "won" ? 1 : 0;
    }
    const auto summary = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(summary["type"], "summary");
    EXPECT_EQ(summary["levels"], 2);
    EXPECT_EQ(summary["won"], won);
    EXPECT_TRUE(summary["failures"].empty());

    // No --seed is given, and the heading below shows the seeds then start at 1.
    const Result many = Sim({"--levels", "1", "--seeds", "2"});
    ASSERT_EQ(many.code, 0) << many.err << many.out;
    const auto table = Lines(many.out);
    // The heading, the column names, one row for level number 1 and the summary: both seeds' runs
    // are gathered into the same row.
    ASSERT_EQ(table.size(), 4u) << many.out;
    EXPECT_EQ(table[0], "turretdeck sim: bot plain, seeds 1..2, 1 level each, from a fresh profile");
    EXPECT_EQ(table[1], "level  runs  attempts  wins  win rate  median s  median coins");
    // rfind with position 0 can match only at the start, so this is a prefix test. Level 1, 2 runs
    // and 2 attempts are fixed by the arguments; the columns after them depend on play.
    EXPECT_EQ(table[2].rfind("    1     2         2  ", 0), 0u) << table[2];
    EXPECT_EQ(table[3].rfind("summary: 2 levels played, ", 0), 0u) << table[3];
}

#ifndef __EMSCRIPTEN__
// Runs the command on the real standard error (file descriptor 2 pointed at `writeEnd` for the
// call) and returns its output and whatever reached `readEnd`: the command decides on
// progress text by asking whether descriptor 2 is a terminal.
std::pair<std::string, std::string> WithStderrOn(int writeEnd, int readEnd, Command command,
                                                 const std::vector<std::string>& args) {
    // Only the reader thread touches this until the join; it is returned after that. Both
    // descriptors passed in are closed here, so a caller must not use them again.
    std::string seen;
    // Read as it comes, so a full buffer can never stall the command.
    std::thread reader([&] {
        char buffer[512];
        for (ssize_t n; (n = read(readEnd, buffer, sizeof buffer)) > 0;)
            seen.append(buffer, static_cast<size_t>(n));
    });
    std::ostringstream out;
    // Text still buffered belongs to the old standard error and has to leave before the swap, or
    // it would end up in the captured text.
    std::fflush(stderr);
    // dup2 closes what descriptor 2 pointed at, so this copy is the only way back to it.
    const int saved = dup(2);
    dup2(writeEnd, 2);
    command(args, out, std::cerr);
    // Flushed again before the descriptor is put back, so that the command's last text still
    // reaches the captured end.
    std::fflush(stderr);
    // Also drops the copy of the write end that descriptor 2 held. While a copy stays open, the
    // reader sees no end and the join would wait forever.
    dup2(saved, 2);
    close(saved);
    // The last writer closed: end of file for a pipe, EIO for a terminal; the reader stops.
    close(writeEnd);
    // The thread still reads from readEnd, so it must finish before that descriptor is closed.
    reader.join();
    close(readEnd);
    return {out.str(), seen};
}

TEST(SimCommand, ShowsProgressOnStandardErrorOnlyWhenItIsATerminal) {
    engine::LogCapture logs;
    const std::vector<std::string> args = {"--levels", "1", "--seeds", "2"};

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const auto [pipedOut, piped] = WithStderrOn(pipeEnds[1], pipeEnds[0], &RunSimCommand, args);
    EXPECT_EQ(piped.find("seed"), std::string::npos) << piped;
    EXPECT_EQ(piped.find('\r'), std::string::npos) << piped;

    // Opens a pseudo-terminal pair: the command writes to the slave side, which counts as a
    // terminal, and the test reads the master side. The checks are EXPECT because ASSERT returns
    // without a value, which a lambda with a result cannot do.
    auto terminal = [](Command command, const std::vector<std::string>& a) {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        // The slave side can be opened only after it has been granted and unlocked.
        EXPECT_EQ(grantpt(master), 0);
        EXPECT_EQ(unlockpt(master), 0);
        const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        EXPECT_GE(slave, 0);
        return WithStderrOn(slave, master, command, a);
    };
    const auto [terminalOut, shown] = terminal(&RunSimCommand, args);
    // The carriage return comes first, so each count is drawn over the one before it on the same
    // line.
    EXPECT_NE(shown.find("\rturretdeck sim: seed 1 (1/2)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\rturretdeck sim: seed 2 (2/2)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r\033[K"), std::string::npos) << "the line is cleared at the end: " << shown;
    EXPECT_EQ(terminalOut, pipedOut) << "standard output is the same either way";
    EXPECT_NE(pipedOut.find("summary: 2 levels played"), std::string::npos) << pipedOut;

    // One seed alone shows nothing, even on a terminal; the balance table counts its seeds.
    EXPECT_EQ(terminal(&RunSimCommand, {"--levels", "1"}).second.find("seed"), std::string::npos);
    // One seed and one level already make two runs here. With a single job both counts are
    // checked; with two jobs below, only the final count and the number of processes.
    const auto balance =
        terminal(&RunBalanceCommand, {"--seeds", "1", "--levels", "1", "--jobs", "1"}).second;
    EXPECT_NE(balance.find("\rturretdeck balance: 1 of 2 runs played"), std::string::npos) << balance;
    EXPECT_NE(balance.find("\rturretdeck balance: 2 of 2 runs played"), std::string::npos) << balance;
    const auto processes =
        terminal(&RunBalanceCommand, {"--seeds", "1", "--levels", "1", "--jobs", "2"}).second;
    EXPECT_NE(processes.find("\rturretdeck balance: 2 of 2 runs played (2 processes)"), std::string::npos)
        << processes;
}
#endif

}  // namespace
