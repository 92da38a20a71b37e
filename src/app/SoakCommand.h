#pragma once
// `turretdeck soak [PART...] [--quick] [--seed S]`: long checks of the real command line.
// Parts (all of them when none is named):
//   kills  runs `run` as its own process and kills it (SIGKILL) at each file step of a first
//          launch, and of a launch that buys a tank and a weapon upgrade, starts a run and
//          quits; then at random moments. After each kill, the data file and the
//          preferences must each be old or new and agree (no purchase half stored), and the
//          next start must be clean: it exits 0 with no warning and sets nothing aside.
// --quick keeps it short enough for every test run (CTest runs `soak kills --quick`).
// Exits 0 when every check held, 1 naming the first that did not, 2 for bad arguments.
#include <ostream>
#include <string>
#include <vector>

// `args` are the arguments after "soak"; `self` is the path of this program, run as the
// child processes.
int RunSoakCommand(const std::vector<std::string>& args, const std::string& self, std::ostream& out,
                   std::ostream& err);
