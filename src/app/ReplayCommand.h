#pragma once
// `turretdeck replay FILE [--json]`: plays an input log (app/InputLog.h) again headless, from
// the profile, seed and screen it starts with, frame by frame with its own time steps and its
// events between them, and prints what the run printed: one line per level played (the
// simulator's level line, or its JSON form) and the summary. A level still in play where the
// log ends gets a line of its own, "play" where the result would stand ("playing" in JSON).
// A sim run that stopped before its last level is summed up as the sim did, with its failure
// and the options that play it again (the log keeps them). The same file gives the same bytes
// every time.
//
// A log made with other tuning files than this game's is refused, naming each file that
// differs; a file that is no log, or a damaged or hostile one, is refused with what is wrong
// with it. Exits 0 when the log played to its end, 1 when it was refused or the game failed
// while playing it, 2 for bad options.
#include <ostream>
#include <string>
#include <vector>

struct InputLog;
struct LevelRecord;

// `args` are the arguments after "replay".
int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What a replay of the log saw: the levels played to their end, then the level in play where
// the log ends (when a run was under way). Throws InputLogError when the log cannot be played
// (its tuning files differ, or an event names what this game does not have) and
// std::runtime_error when the game fails under it.
struct ReplayResult {
    std::vector<LevelRecord> levels;
    bool inPlay = false;  // the last of `levels` is the one still in play
    int64_t frames = 0;
};
ReplayResult Replay(const InputLog& log);
