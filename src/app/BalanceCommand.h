#pragma once
// `turretdeck balance [--seeds K] [--levels N] [--seed S]`: both bots play K runs (default 200)
// of N levels (default 20) from seed S (default 1); prints the README's balance table in
// Markdown: per level 1 to 10 each bot's win rate per attempt and median game seconds, then the
// balance goals with what was measured and whether each holds. Exits 1 when a run stopped
// early (it is named), 2 for bad options.
#include <ostream>
#include <string>
#include <vector>

// `args` are the arguments after "balance".
int RunBalanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
