#pragma once
// `turretdeck run --frames N [--data DIR] [--seed S] [--decimal-separator D]
// [--group-separator G]`: boots the game headless with the
// native services in the data folder, waits for the analytics SDK to report ready and the
// main scene to load, runs N frames of 1/60 s, delivers the application-quit notice and
// exits 0. The separators are the number format of the game's texts ("." and "," unless
// given). Prints one summary line; bad options exit 2, bad tuning files exit 1.
#include <ostream>
#include <string>
#include <vector>

// `args` are the arguments after "run".
int RunRunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
