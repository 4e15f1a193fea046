// The saved games file from outside: arbitrary bytes as the file in the
// Preferences folder, or as one 'GAME' record in a container of either byte
// order, read by the saved-game manager; every game read is checked, its
// cheats and goodies applied as a resumed game applies them, and the whole
// table written and read again.
//
// Input: byte 0 — bit 1 set: the rest is the whole file (with bit 2
// also set, the rest repeated up to 1 MiB: fuzz::WholeFile); clear: the rest is
// one record (ID 9999 and 10000), in the byte order of bit 0.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "GoodyInventory.h"
#include "MResource.h"
#include "PreferencesFolder.h"
#include "SavedGame.h"
#include "SavedGameManager.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

constexpr const char* kFile = "fuzz.games";

PreferencesFolder& Folder()
{
    static PreferencesFolder folder;
    return folder;
}

// Settings and pilot values of the target's own.
struct Settings
{
    uint32_t gameType = 0, difficulty = 0, statistics[6] = {};
    int32_t anyCheat = 0, cheats[13] = {};
    GameSettingsAccess access;

    Settings()
    {
        access.gameType = &gameType;
        access.difficulty = &difficulty;
        access.anyCheat = &anyCheat;
        for (int i = 0; i < 13; i++)
            access.cheatValues[i] = &cheats[i];
        access.resetCheats = [] {};
        access.pilotName = [] { return "Fuzz"; };
        access.gameStatistics = statistics;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::ByteOrderGuard order;
    static Settings settings;
    const std::vector<uint8_t> rest(data + 1, data + size);
    bool written = false;
    if (data[0] & 2)
        written = ContainerBuilder::WriteBytes(Folder().File(kFile), fuzz::WholeFile(data[0], rest));
    else
        written = ContainerBuilder(fuzz::OrderOf(data[0]))
                      .Add(SavedGameLayout::kType, SavedGameLayout::kAutoSaveID, rest)
                      .Add(SavedGameLayout::kType, SavedGameLayout::kFirstNamedID, rest)
                      .WriteTo(Folder().File(kFile));
    if (!written)
        return 0;

    SavedGameManager* const saved = SavedGameManager::savedGameManager;
    const uint32_t goodies = world.inventory.numberEntries;
    {
        auto manager = std::make_unique<SavedGameManager>();
        manager->settingsAccess = &settings.access;
        manager->goodyInventory = &world.inventory;
        manager->gameControl = &world.control;
        manager->playerAircraftList = &world.playerAircraftList;
        FUZZ_REQUIRE(manager->Initialize(kFile));
        manager->ReadSavedGamesFile();
        for (uint32_t i = 0; i < manager->ResourceCount(); i++)
        {
            SavedGame game;
            if (!manager->GetSavedGame(i, &game))
                continue;
            (void)game.CompleteInitialization();
            game.SetSavedGameCheats();
            manager->AddGoodiesToInventory(&game);
            manager->CacheGameInformation(&game);
        }
        SavedGame autoSaved;
        manager->GetAutoSavedGame(&autoSaved);
        manager->SaveSavedGamesFile();
        manager->ReadSavedGamesFile();
    }
    world.inventory.numberEntries = goodies;
    SavedGameManager::savedGameManager = saved;
    return 0;
}
