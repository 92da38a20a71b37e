/*
 * Counts steps only while a target is set, and raises SIGKILL on reaching it.
 */
#include "platform/FileSteps.h"

#include <signal.h>

namespace engine {
namespace {

long g_killAt = 0;
long g_steps = 0;

}  // namespace

void FileStep() {
    if (g_killAt > 0 && ++g_steps == g_killAt) ::raise(SIGKILL);
}

void KillAtFileStep(long n) {
    g_killAt = n;
    g_steps = 0;
}

}  // namespace engine
