#pragma once
// Which folder holds the player's data is a setting of the host, chosen in this order:
//   1. the command line: "--data DIR" or "--data=DIR" (the last one given wins);
//   2. the environment variable TURRETDECK_DATA, when set and not empty;
//   3. the platform's per-user data folder: $XDG_DATA_HOME/turretdeck (when absolute, as the
//      XDG rules ask), else $HOME/.local/share/turretdeck; in the browser build a fixed
//      folder of its virtual file system.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DataFolderSource { CommandLine, Environment, PlatformDefault };

struct DataFolder {
    std::filesystem::path path;
    DataFolderSource source;
};

// Like std::getenv: nullptr when the variable is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

inline constexpr std::string_view kDataFolderOption = "--data";
inline constexpr std::string_view kDataFolderVariable = "TURRETDECK_DATA";

// `args` are the command-line arguments (the program name may be among them). Throws
// std::invalid_argument for "--data" without a folder, and std::runtime_error when no rule
// gives a folder (no HOME), saying how to set one.
DataFolder ResolveDataFolder(const std::vector<std::string>& args, const EnvironmentLookup& getenv);
// The same, with the process environment.
DataFolder ResolveDataFolder(const std::vector<std::string>& args);

// "command line (--data)", "environment (TURRETDECK_DATA)", "default": for status output.
std::string_view ToString(DataFolderSource source);

}  // namespace engine
