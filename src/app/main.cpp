// The native command line: `turretdeck_cli <command> [options]`, reached through ./turretdeck.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/BalanceCommand.h"
#include "app/ReplayCommand.h"
#include "app/RunCommand.h"
#include "app/SimCommand.h"
#include "app/SoakCommand.h"
#include "app/StatusCommand.h"
#include "platform/FileSteps.h"
#include "platform/Log.h"

namespace {

// Hands `code` straight back so a caller can print and exit in one statement: misuse goes to
// stderr with 2, requested help to stdout with 0.
int Usage(std::ostream& out, int code) {
    out << "usage: turretdeck_cli <command> [options]\n"
           "  run --frames N [--data DIR] [--seed S] [--record FILE]  run the game headless for N frames\n"
           "  status [--data DIR]                      print the stored progress as JSON\n"
           "  sim [--levels N] [--seed S] [--seeds K] [--bot plain|upgrader] [--data DIR] [--json]\n"
           "      [--record FILE]                      a bot plays the game headless\n"
           "  replay FILE [--json]                     play an input log again headless\n"
           "  balance [--seeds K] [--levels N] [--seed S]  the balance table, as Markdown\n"
           "  soak [kills] [tuning] [--quick] [--seed S] [--mutations N]\n"
           "                                           kill the game at every file step; check the saves;\n"
           "                                           play mutated tuning files\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // From here on argv[1] exists, which the command lookup and the argument range below rely on.
    if (argc < 2) return Usage(std::cerr, 2);
    // The soak's kill sweep: see platform/FileSteps.h.
    if (const char* killAt = std::getenv(std::string(engine::kKillAtFileStepVariable).c_str())) {
        // Stays 0 when the text does not start with a number, since from_chars leaves its output
        // alone on failure. Parsing stops at the first non-digit, so "12x" gives 12.
        long step = 0;
        const std::string_view text(killAt);
        std::from_chars(text.data(), text.data() + text.size(), step);
        engine::KillAtFileStep(step);
    }
    // The game's own lines: warnings and errors unless TURRETDECK_LOG asks for more (or less).
    engine::LogLevel logLevel = engine::LogLevel::Warning;
    // A variable set to the empty string counts as unset and keeps the Warning default.
    if (const char* wanted = std::getenv("TURRETDECK_LOG"); wanted && *wanted) {
        // An unknown level name ends the program before any command runs, even `help`.
        if (!engine::Log::LevelNamed(wanted, logLevel)) {
            std::cerr << "turretdeck: TURRETDECK_LOG takes debug, info, warning or error, not '" << wanted
                      << "'\n";
            return 2;
        }
    }
    engine::Log::SetSinkLevel(logLevel);
    const std::string command = argv[1];
    // With only a command given, argc is 2 and both ends of the range meet, so args is empty.
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "status") return RunStatusCommand(args, std::cout, std::cerr);
    if (command == "run") return RunRunCommand(args, std::cout, std::cerr);
    if (command == "sim") return RunSimCommand(args, std::cout, std::cerr);
    if (command == "replay") return RunReplayCommand(args, std::cout, std::cerr);
    if (command == "balance") return RunBalanceCommand(args, std::cout, std::cerr);
    if (command == "soak") {
        std::error_code ec;
        // On Linux this link names the running binary even when argv[0] is a bare name found
        // through PATH. The error_code overload reports failure in `ec` instead of throwing, and
        // argv[0] then serves as the path.
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return RunSoakCommand(args, ec ? std::string(argv[0]) : self.string(), std::cout, std::cerr);
    }
    if (command == "help" || command == "--help" || command == "-h") return Usage(std::cout, 0);
    std::cerr << "turretdeck: unknown command '" << command << "'\n";
    return Usage(std::cerr, 2);
}
