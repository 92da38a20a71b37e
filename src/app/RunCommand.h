#pragma once
// `turretdeck run --frames N [--data DIR] [--seed S] [--decimal-separator D]
// [--group-separator G] [--buy tank|WEAPON]... [--play]`: boots the game headless with the
// native services in the data folder, waits for the analytics SDK to report ready and the
// main scene to load, runs N frames of 1/60 s, delivers the application-quit notice and
// exits 0. The separators are the number format of the game's texts ("." and "," unless
// given). After the main scene's third frame (once the stored layout is placed) it makes the
// purchases asked for, through the game's own upgrade code, and with --play starts a run.
// Prints one summary line and one per action; bad options exit 2, bad tuning files exit 1,
// and so does a run whose progress could not be saved, or a second copy on the same folder.
#include <ostream>
#include <string>
#include <vector>

// With --record FILE it also writes the run's input log there (app/InputLog.h), which
// `turretdeck replay` plays again.
//
// `args` are the arguments after "run".
int RunRunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The command's own acts, shared with the replay of its input logs: a purchase through the
// game's upgrade code ("tank" or a weapon type's name; says what happened), and the run start.
bool IsRunPurchase(const std::string& what);
std::string BuyInRun(const std::string& what);
void PlayInRun();
