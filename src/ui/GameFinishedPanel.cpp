/*
 * Each enabling hands both texts to the shared result writer.
 */
#include "ui/GameFinishedPanel.h"

#include "ui/RunResultTexts.h"

void GameFinishedPanel::OnEnable() { ShowRunResults(killsText.Get(), coinsText.Get()); }
