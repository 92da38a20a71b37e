/*
 * Writes the run's kills and earned coins into whichever labels are given; without match
 * statistics both labels keep the text they had.
 */
#include "ui/RunResultTexts.h"

#include <string>

#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "platform/Text.h"

void ShowRunResults(engine::Text* killsText, engine::Text* coinsText) {
    MatchStats* stats = MatchStats::instance();
    if (!stats) return;
    if (killsText) killsText->SetText(std::to_string(stats->GetEnemiesKilledAmount()));
    if (coinsText)
        coinsText->SetText(MoneyManager::FormatMoney(static_cast<float>(stats->CoinsEarnedAmount())));
}
