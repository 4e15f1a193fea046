// The preferences screen (PreferencesScreenMode, dialog 15001): the
// difficulty (0 to 4), graphical complexity (0 to 4), map detail (0 to 2) and
// texture detail (0 to 8) as columns of radio buttons with a switch bar and a
// title naming the chosen level, and the distortions-off check box (56).
// While the pointer rests on a complexity or detail button a help line
// (anchor 31) explains that level. Nothing changes until OK (0), which stores
// the settings and, when the texture detail changed, unloads the scenario so
// that its graphics load again at the new detail; Cancel (1) changes nothing.
//
// A column's top button is the hardest difficulty but the richest complexity
// and detail. The settings are reached through the shell's services.
#pragma once

#include <cstdint>

#include "SwitchBars.h"

struct World;
struct ModeLoop;

void PreferencesScreenStart(ModeLoop& loop, World& w);
void PreferencesScreen(ModeLoop& loop, World& w);
void PreferencesUpdateSwitches();
// OK: stores the chosen settings; the answer of the store, or of the
// scenario's unloading when that follows.
bool PreferencesScreenEnd(World& w);

// Each column's first (top) and last control, track and title anchor.
constexpr int16_t kPreferencesColumnFirst[kSwitchBarColumns] = {5, 11, 17, 21};
constexpr int16_t kPreferencesColumnLast[kSwitchBarColumns] = {9, 15, 19, 29};
constexpr int16_t kPreferencesColumnTrack[kSwitchBarColumns] = {33, 39, 45, 51};
constexpr int16_t kPreferencesColumnTitle[kSwitchBarColumns] = {36, 42, 48, 54};
constexpr int16_t kPreferencesDistortionsOff = 56;
constexpr int16_t kPreferencesHelpAnchor = 31;

// The help line shown while the pointer rests on `control`; null for none.
const char* PreferencesHelpLine(int32_t control);

extern SwitchBars preferencesSwitchBars;
