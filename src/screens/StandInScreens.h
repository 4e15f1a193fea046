// The screens of the modes whose own screens are not built yet.
//
// Each start function writes its entry to the trace log under its own name,
// logs that its screen is not there yet and sets up the stand-in screen: the
// menu background with the mode's name over it, the mode's dialog hidden. The
// stand-in returns to the main screen through the closing transition after
// two seconds, or at once on a click or a key; a game begun on the way there
// (the briefing follows a load) is ended first.
#pragma once

#include "GameLoop.h"

#define ORVEX_STAND_IN_SCREEN(Name) \
    void Name##Start();             \
    void Name();

ORVEX_STAND_IN_SCREEN(ShipSelectScreen)
ORVEX_STAND_IN_SCREEN(WinScreen)
ORVEX_STAND_IN_SCREEN(ScoresScreen)
ORVEX_STAND_IN_SCREEN(NameEntryScreen)
ORVEX_STAND_IN_SCREEN(CreditsScreen)
ORVEX_STAND_IN_SCREEN(CheatScreen)

#undef ORVEX_STAND_IN_SCREEN

// Seconds a stand-in screen stays before it returns to the main screen.
constexpr double kStandInScreenSeconds = 2.0;

// The pending online operation of the scores screen. That screen is not
// built yet and raises no progress overlay; a poll ends one.
void ScoresScreenPollProgress();
