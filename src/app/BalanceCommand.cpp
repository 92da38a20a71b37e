#include "app/BalanceCommand.h"
#include "app/CommandOptions.h"
#include "app/ParseNumber.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <iostream>

#include "app/BalanceReport.h"
#include "app/SimRun.h"
#include "content/AssetReader.h"
#include "content/GameContent.h"

namespace {

bool ParseBalanceOptions(const std::vector<std::string>& args, BalanceOptions& options, std::ostream& err) {
    const bool read = ReadCommandOptions(
        "balance", args, {}, {"--seed", "--seeds", "--levels"}, err,
        [&](const std::string& name, const std::string& value) {
            const auto number = ParseNumber<uint32_t>(value);
            const bool seed = name == "--seed";
            if (!number || (!seed && *number < 1) || (name == "--levels" && *number > 1000000)) {
                err << "turretdeck balance: " << name << " takes a whole number" << (seed ? "" : ", 1 or more")
                    << ", not '" << value << "'\n";
                return false;
            }
            if (seed) options.seed = *number;
            if (name == "--seeds") options.seeds = *number;
            if (name == "--levels") options.levels = static_cast<int>(*number);
            return true;
        });
    if (!read) return false;
    if (static_cast<uint64_t>(options.seed) + options.seeds - 1 > UINT32_MAX) {
        err << "turretdeck balance: the seeds run past the last seed, 4294967295\n";
        return false;
    }
    return true;
}

}  // namespace

int RunBalanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BalanceOptions balance;
    if (!ParseBalanceOptions(args, balance, err)) return 2;
    try {
        GameContent::Get();
    } catch (const ContentError& e) {
        err << "turretdeck balance: " << e.what() << "\n";
        return 1;
    }
    InstallCrashReport();
    ScopedSimLog log;
    const bool progress = &err == &std::cerr && isatty(STDERR_FILENO);

    const auto& bots = kBalanceBots;
    std::array<std::vector<RunResult>, 2> runs;
    for (int b = 0; b < 2; ++b) {
        SimOptions options;
        options.bot = bots[b];
        options.levels = balance.levels;
        for (uint32_t k = 0; k < balance.seeds; ++k) {
            if (progress)
                err << "\rturretdeck balance: " << bots[b] << ", seed " << (balance.seed + k) << " (" << (k + 1) << "/"
                    << balance.seeds << ")" << std::flush;
            runs[b].push_back(PlayRun(options, balance.seed + k, [](const LevelRecord&) {}));
        }
    }
    if (progress) err << "\r\033[K" << std::flush;

    return PrintBalanceReport(out, balance, runs) ? 1 : 0;
}
