#pragma once
// Every step of the native file store that changes the disk (creating, writing, syncing,
// renaming or removing a file) passes here first, so that the process can be stopped at any
// one of them: `turretdeck soak` kills the real command line at each step in turn and checks
// that what is stored stays whole. Setting TURRETDECK_KILL_AT_FILE_STEP=N in the environment
// of the native command line kills it (SIGKILL) as it reaches step N.
#include <string_view>

namespace engine {

inline constexpr std::string_view kKillAtFileStepVariable = "TURRETDECK_KILL_AT_FILE_STEP";

// Called before each step.
void FileStep();
// From now on the process is killed as it reaches step `n` (counting from 1; 0: never).
void KillAtFileStep(long n);

}  // namespace engine
