/*
 * Checks which folder is chosen for the game's data and what happens when none can be. The
 * environment is a map passed in as a lookup function, so the tests neither read nor change the
 * real process variables. A table runs through the order of precedence, and a second test covers
 * input that must throw.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "platform/DataFolder.h"

using namespace engine;

namespace {

using Env = std::map<std::string, std::string>;

// The lambda keeps a reference, so the map must outlive it; a temporary map lasts just long enough
// for a call in the same statement. An absent name gives null and an empty value gives "", which
// lets the cases tell the two apart.
EnvironmentLookup LookupIn(const Env& env) {
    return [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
}

struct Case {
    const char* what;
    std::vector<std::string> args;
    Env env;
    std::string path;
    DataFolderSource source;
};

TEST(DataFolder, TheCommandLineWinsThenTheVariableThenThePlatformFolder) {
    const Env full = {{"TURRETDECK_DATA", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
#ifdef __EMSCRIPTEN__
    // In the browser build the default is one fixed folder, whatever the variables say.
    const std::string xdgDefault = "/turretdeck", homeDefault = "/turretdeck";
#else
    const std::string xdgDefault = "/xdg/turretdeck", homeDefault = "/home/p/.local/share/turretdeck";
#endif
    // The full environment sits behind the command line cases, so a missed option would show up as
    // "/env". The look-alikes must do just that: "--database" starts with "--data" but is another
    // option.
    const Case cases[] = {
        {"--data DIR", {"turretdeck", "sim", "--data", "/cli"}, full, "/cli", DataFolderSource::CommandLine},
        {"--data=DIR", {"--data=rel/dir"}, full, "rel/dir", DataFolderSource::CommandLine},
        {"last one wins", {"--data", "/a", "--data=/b"}, full, "/b", DataFolderSource::CommandLine},
        {"look-alike options",
         {"--database", "x", "--data-dir=/y"},
         full,
         "/env",
         DataFolderSource::Environment},
        {"variable", {"sim"}, full, "/env", DataFolderSource::Environment},
        {"empty variable is unset",
         {},
         {{"TURRETDECK_DATA", ""}, {"XDG_DATA_HOME", "/xdg"}},
         xdgDefault,
         DataFolderSource::PlatformDefault},
        {"relative XDG is ignored",
         {},
         {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/p"}},
         homeDefault,
         DataFolderSource::PlatformDefault},
        {"home", {}, {{"HOME", "/home/p"}}, homeDefault, DataFolderSource::PlatformDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DataFolder folder = ResolveDataFolder(c.args, LookupIn(c.env));
        EXPECT_EQ(folder.path, c.path);
        EXPECT_EQ(folder.source, c.source);
    }
}

TEST(DataFolder, AMissingFolderIsAClearError) {
    // HOME is set, so a default folder is available: the throw shows that a broken option is not
    // quietly replaced by it.
    const Env env = {{"HOME", "/home/p"}};
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data"}, std::vector<std::string>{"--data="},
          std::vector<std::string>{"--data", ""}}) {
        try {
            ResolveDataFolder(args, LookupIn(env));
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(args);
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "--data needs a folder: --data DIR or --data=DIR");
        }
    }
#ifndef __EMSCRIPTEN__
    try {
        ResolveDataFolder({}, LookupIn({}));
        // Reached only if nothing was thrown. The type differs from the test above:
        // invalid_argument is not a runtime_error, so callers can tell a bad option from an
        // unusable environment.
        ADD_FAILURE() << "resolved a folder without HOME";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "cannot find a folder for the game's data: HOME is not set; pass --data DIR or set "
                     "TURRETDECK_DATA");
    }
#endif
}

}  // namespace
