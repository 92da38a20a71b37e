#pragma once
// `turretdeck soak tuning`: mutates the shipped tuning files one value or key at a time (a
// number set to 0, -1, 1e30, 2^31, a fraction or a multiple of itself; a key misspelt or given
// twice) and starts the real command line on each copy, where the upgrader bot plays a level.
// Each mutated file must either be refused at start, with a message naming that file, or give
// a level that ends (won or lost) without a crash, a hang, a stuck bot or a sanitizer report.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

struct TuningSweepResult {
    int mutations = 0;
    int refused = 0;      // refused at start, naming the file
    int finished = 0;     // accepted, and the bot's level ended
    std::string failure;  // empty when every mutation held
};

// `self` is the command line to start; `scratch` a folder the sweep may fill. `count`
// mutations, drawn from `seed`.
TuningSweepResult RunTuningSweep(const std::string& self, const std::filesystem::path& scratch, int count,
                                 uint32_t seed, std::ostream& out);
