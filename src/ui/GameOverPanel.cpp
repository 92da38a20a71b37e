/*
 * Enabling passes both texts to the helper that GameFinishedPanel also uses.
 */
#include "ui/GameOverPanel.h"

#include "ui/RunResultTexts.h"

void GameOverPanel::OnEnable() { ShowRunResults(killsText.Get(), coinsText.Get()); }
