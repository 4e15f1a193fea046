// The scenario selection screen (ScenarioSelectScreenMode, dialog 29000):
// lists the scenarios found at start-up (at most 15, slot k in control k + 4)
// and records which one the next game loads (scenarioIndex). Choosing a
// scenario unloads the one loaded, so that the next game start goes through
// the load screen. Control 0 goes back to the main screen.
#pragma once

#include <cstdint>

struct ModeLoop;
struct World;

void ScenarioSelectScreenStart(ModeLoop& loop, World& w);
void ScenarioSelectScreen(ModeLoop& loop, World& w);
void ScenarioSelectScreenEnd();

// The text of a scenario's slot: "title    (short name)", "    [default]" for
// the default one, and the bracketed notes of one not playable or not allowed.
// `buffer` holds at least 256 bytes.
void ScenarioSelectSlotText(int32_t slot, char* buffer, unsigned long size);
