#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/SimCommand.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

namespace {

struct Result {
    int code;
    std::string out, err;
};

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

Result RunCommandLine(Command command, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = command(args, out, err);
    return {code, out.str(), err.str()};
}
Result Sim(const std::vector<std::string>& args) { return RunCommandLine(&RunSimCommand, args); }

TEST(SimCommand, BadOptionsAreRefusedWithTheReason) {
    engine::LogCapture logs;
    struct Case {
        std::vector<std::string> args;
        const char* message;
        Command command = &RunSimCommand;
    };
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
        {{"--json"}, "balance: unknown option '--json'", &RunBalanceCommand},
    };
    for (const Case& c : cases) {
        const Result r = RunCommandLine(c.command, c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(SimCommand, TheSameSeedAndBotGiveTheSameOutputByteForByte) {
    engine::LogCapture logs;
    for (const char* format : {"text", "json"}) {
        std::vector<std::string> args = {"--levels", "1", "--seed", "5", "--bot", "upgrader"};
        if (std::string(format) == "json") args.push_back("--json");
        const Result first = Sim(args);
        const Result second = Sim(args);
        EXPECT_EQ(first.out, second.out) << format;
        EXPECT_EQ(first.code, second.code);
        EXPECT_FALSE(first.out.empty());
    }
}

}  // namespace
