/*
 * Records the chosen sequence in currentOnboard before starting it, so MenuOnboardStarter can
 * follow its progress.
 */
#include "onboarding/MainMenuOnboards.h"

void MainMenuOnboards::StartOnboard(int idx) {
    if (idx < 0 || idx >= static_cast<int>(onboards.size())) return;
    currentOnboard = onboards[static_cast<std::size_t>(idx)];
    if (MultiStepOnboard* onboard = currentOnboard.Get()) onboard->StartOnboarding();
}
