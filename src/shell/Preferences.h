// Moving the preferences file, the saved games file and the high score file
// between disk and memory at start-up and shutdown.
#pragma once

#include <cstdint>

constexpr uint32_t kFirstPilotThumbnailID = 10000;
constexpr uint32_t kLastPilotThumbnailID = 10016;

// Reads the preferences file into the store and hands its pilot thumbnails to
// the thumbnail manager; false when the file cannot be read (as on a first run).
bool ReadPreferences();
// Puts the pilots and their thumbnails into the store and writes the file.
bool SavePreferences();
// Puts the pilots and their thumbnails into the store and writes the file
// when anything in the store changed since it was read or last written: the
// player's changes reach the disk when they are made, not only at the end.
// False when the file could not be written.
bool SaveChangedPreferences();
// Writes the saved games file again when its last save failed (the final save
// at quit); true when there is nothing to write or it was written.
bool SaveSavedGames();
bool ReadHighScores();
// Writes the score tables; true when there are none (no file is needed).
bool SaveHighScores();
// Does nothing; nothing calls it.
bool InitializePreferences();
