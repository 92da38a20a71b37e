/*
 * Tries the sources of the data folder in turn and returns the first path found, together with the
 * source it came from. A source that is absent gives an empty optional and control moves to the
 * next, while a malformed option or a missing last resort throws. Paths are only composed here;
 * nothing is created or checked on disk. The environment is reached through a function argument,
 * so the rules can run against any set of variables.
 */
#include "platform/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

constexpr const char* kAppFolder = "turretdeck";

std::optional<std::string> Variable(const EnvironmentLookup& getenv, const char* name) {
    const char* value = getenv ? getenv(name) : nullptr;
    // An empty variable counts as unset, so the next rule gets its turn.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> FromCommandLine(const std::vector<std::string>& args) {
    std::optional<std::filesystem::path> chosen;
    const std::string prefix = std::string(kDataFolderOption) + "=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        if (args[i] == kDataFolderOption) {
            if (i + 1 >= args.size())
                throw std::invalid_argument("--data needs a folder: --data DIR or --data=DIR");
            // The next argument is consumed whatever it looks like: "--data --data=x" gives a
            // folder named "--data=x".
            value = args[++i];
        } else if (args[i].starts_with(prefix)) {
            value = args[i].substr(prefix.size());
        } else {
            continue;
        }
        // Thrown at once, even if a later option would have given a folder.
        if (value.empty()) throw std::invalid_argument("--data needs a folder: --data DIR or --data=DIR");
        chosen = value;
    }
    return chosen;
}

std::filesystem::path PlatformDefault(const EnvironmentLookup& getenv) {
#ifdef __EMSCRIPTEN__
    (void)getenv;
    // The web player mounts its persistent browser storage here.
    return std::filesystem::path("/") / kAppFolder;
#else
    // A relative path here is passed over, not an error, and HOME decides.
    if (const auto xdg = Variable(getenv, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / kAppFolder;
    if (const auto home = Variable(getenv, "HOME"))
        return std::filesystem::path(*home) / ".local" / "share" / kAppFolder;
    throw std::runtime_error(
        "cannot find a folder for the game's data: HOME is not set; pass --data DIR or set TURRETDECK_DATA");
#endif
}

}  // namespace

DataFolder ResolveDataFolder(const std::vector<std::string>& args, const EnvironmentLookup& getenv) {
    // The arguments are parsed first, so a malformed option throws even when the environment names
    // a folder.
    if (auto path = FromCommandLine(args)) return {std::move(*path), DataFolderSource::CommandLine};
    // The lookup needs a null-terminated name, which a string_view does not promise, hence the
    // temporary string.
    if (auto path = Variable(getenv, std::string(kDataFolderVariable).c_str()))
        return {std::move(*path), DataFolderSource::Environment};
    return {PlatformDefault(getenv), DataFolderSource::PlatformDefault};
}

DataFolder ResolveDataFolder(const std::vector<std::string>& args) {
    return ResolveDataFolder(args, [](const char* name) -> const char* { return std::getenv(name); });
}

std::string_view ToString(DataFolderSource source) {
    switch (source) {
        case DataFolderSource::CommandLine:
            return "command line (--data)";
        case DataFolderSource::Environment:
            return "environment (TURRETDECK_DATA)";
        case DataFolderSource::PlatformDefault:
            return "default";
    }
    return "?";
}

}  // namespace engine
