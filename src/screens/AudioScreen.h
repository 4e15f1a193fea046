// The audio settings screen (AudioScreenMode, dialog 16001): the four volumes
// of the settings (sound effects, vocal effects, drones, music), each a column
// of eleven radio buttons from "Max" (the column's first control, 10) down to
// "Off" (0), a switch bar gliding beside it and a readout above it. A click
// changes the volume at once, so the player hears it; OK (0) stores the four
// volumes, Cancel (1) applies the stored ones again. Both lead back to the
// main screen.
//
// The volumes are reached through the shell's services (ShellServices.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "SwitchBars.h"

struct World;
struct ModeLoop;

void AudioScreenStart(ModeLoop& loop, World& w);
void AudioScreen(ModeLoop& loop, World& w);
// Reads the four columns and moves their switch bars.
void AudioUpdateSwitches();
// OK: the chosen volumes become the settings and are stored; the store's answer.
bool AudioScreenEnd();

// The readout of a volume level: the localized "Off" at 0, "Max" at 1, a
// whole percentage between; `buffer` holds the percentage.
const char* AudioVolumeReadout(double level, char* buffer, size_t size);

// The first control (setting 10) of each column, its track and readout anchor.
constexpr int16_t kAudioColumnFirst[kSwitchBarColumns] = {5, 17, 29, 41};
constexpr int16_t kAudioColumnTrack[kSwitchBarColumns] = {54, 60, 66, 72};
constexpr int16_t kAudioColumnReadout[kSwitchBarColumns] = {57, 63, 69, 75};

// The screen's switch bars (read by tests).
extern SwitchBars audioSwitchBars;
