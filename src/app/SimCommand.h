#pragma once
// `turretdeck sim [--levels N] [--seed S] [--seeds K] [--bot plain|upgrader] [--data DIR]
// [--json]`: the real game played headless by a bot, level after level (a lost level is
// replayed, a won one goes on to the next), from a fresh profile in a temporary folder unless
// --data names one. N counts the levels played, replays included (default 10); S is the first
// seed (default 1); K runs are played with seeds S … S+K−1 (default 1).
//
// One run prints one line per level played and a summary; K > 1 runs print, per level number,
// how many runs reached it, the attempts, the wins, the win rate, the median game seconds and
// the median coins, then a summary. --json prints the same as JSON lines. The same seed and
// bot give byte-identical output. A bot that is stuck, a hang (a run state unchanged for 10
// minutes of game time) or a crash is reported with the seed and the level and the options
// that replay it. Exits 0 when every run played all its levels, 1 when one did not (or the
// tuning files are bad), 2 for bad options. On a terminal, long runs show their progress on
// standard error. With --record FILE (one seed only) the run's input log is written to FILE
// (app/InputLog.h), also when the run stopped early; `turretdeck replay FILE` plays it again.
#include <ostream>
#include <string>
#include <vector>

// `args` are the arguments after "sim".
int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
