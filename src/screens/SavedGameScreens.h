// The load game screen (LoadGameScreenMode, dialog 30000) and the save game
// screen (SaveGameScreenMode, dialog 31000).
//
// The load game screen lists the saved games (control 6), shows everything
// about the selected one with whether the scenarios at hand can play it, and
// loads (0, or 28 "load anyway" when only the scenario's fingerprint differs)
// or deletes (2) it; 1 goes back to the main screen. A game whose record
// fails its check is shown as corrupt and cannot be loaded.
//
// The save game screen, opened from the briefing, stores the running game
// under the name typed into control 4 (proposed from the last name used, its
// number raised by one) and returns to the briefing.
//
// Both reach the saved games through `savedGameAccess`, which forwards to the
// saved-game manager; tests put their own table there.
#pragma once

#include <cstddef>
#include <cstdint>

struct World;
struct ModeLoop;

class SavedGame;
struct SavedGamePropertiesResource;

struct SavedGameAccess
{
    int32_t (*count)() = nullptr;
    bool (*get)(int32_t index, SavedGame* game) = nullptr;
    bool (*check)(SavedGame* game) = nullptr;
    bool (*remove)(int32_t index) = nullptr;
    bool (*writeFile)() = nullptr;
    bool (*cache)(const SavedGame& game) = nullptr;
    bool (*save)(const char* name) = nullptr;
    // The game saved between levels; false when there is none.
    bool (*getAutoSaved)(SavedGame* game) = nullptr;
};
extern SavedGameAccess savedGameAccess;
// The table that forwards to SavedGameManager.
SavedGameAccess SavedGameManagerAccess();

// The name under which the running game was last saved or from which it was
// loaded, and whether there is one.
extern char lastGameNameUsed[256];
extern int32_t lastGameNameSaved;

// The usability of a saved game with the scenarios found: its scenario file
// is there, its title and fingerprint match, and the scenario is playable.
void LoadGameScreenGetInfo(const SavedGame& game, int32_t* found, int32_t* titleMatches,
                           int32_t* fingerprintMatches, int32_t* playable);
// Fills the first two "%s" of a localized message with the two texts; every
// other character, other "%" sequences included, is copied as it stands, so
// a translated message can never be read as a format. Cut to `size`.
void FillTwoTexts(const char* pattern, const char* first, const char* second, char* out, size_t size);
// Prepares the start of `startingSavedGame` (read by the caller) under its
// name: refuses a game that fails its check, unloads a loaded scenario that is
// not the game's, raises the start flags, caches the game and sets the coming
// mode (the next game stage, or the load screen when no scenario is loaded).
// Starts no fade.
bool PrepareSavedGameStart(ModeLoop& loop, World& w, const char* name);
void LoadGameScreenStart(ModeLoop& loop, World& w);
void LoadGameScreen(ModeLoop& loop, World& w);
void LoadGameScreenListSetup();
// Loads the selected saved game and starts leaving; false (nothing started)
// when it cannot be read or fails its check.
bool LoadGameScreenEnd(ModeLoop& loop, World& w);

void SaveGameScreenStart(ModeLoop& loop, World& w);
void SaveGameScreen(ModeLoop& loop, World& w);
// Raises the number at the end of lastGameNameUsed ("Run 9" -> "Run 10"),
// appends " 1" when there is none; the name stays within its 255 characters.
void SaveGameScreenIncrement();
void SaveGameScreenEnd();
