#include "GameInitialize.h"

#include <algorithm>
#include <iterator>

#include "AircraftProgressionManager.h"
#include "AirBarrierLayerManager.h"
#include "AirBarrierList.h"
#include "AirBarrierManager.h"
#include "AmbientSoundLayerManager.h"
#include "AudioManager.h"
#include "BackgroundDisplay.h"
#include "BackgroundLayerManager.h"
#include "Billboard.h"
#include "BossLayerManager.h"
#include "BossList.h"
#include "BossManager.h"
#include "BriefingScreen.h"
#include "Carrier.h"
#include "CarrierManager.h"
#include "CloudList.h"
#include "CloudManager.h"
#include "CollisionDetection.h"
#include "Collisions.h"
#include "DataFileTrouble.h"
#include "DamageRules.h"
#include "DebrisList.h"
#include "DebrisManager.h"
#include "DialogList.h"
#include "DigitalCamera.h"
#include "DisplayControl.h"
#include "DistortionList.h"
#include "ErrorDisplay.h"
#include "DoodadList.h"
#include "EmitterManager.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "EnemyHelicopterList.h"
#include "EnemyHelicopterManager.h"
#include "EnemyRogueList.h"
#include "EnemyRogueManager.h"
#include "EventHandlers.h"
#include "ExplosionManager.h"
#include "GraphicalComplexity.h"
#include "ExtraLayerManager.h"
#include "FaderList.h"
#include "FloaterList.h"
#include "FlyingTextList.h"
#include "FormationShapes.h"
#include "GLBuffer.h"
#include "GameCheckManager.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLevelManager.h"
#include "General.h"
#include "GoodyEffects.h"
#include "GoodyInventory.h"
#include "GoodyList.h"
#include "GoodyManager.h"
#include "GroundBossList.h"
#include "GroundBossManager.h"
#include "GroundUnitLayerManager.h"
#include "GroundUnitList.h"
#include "GroundUnitManager.h"
#include "HudItems.h"
#include "IndicatorTargets.h"
#include "Input.h"
#include "ItemIndicator.h"
#include "KeptFiles.h"
#include "LoadScreen.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "MPath.h"
#include "MPreferences.h"
#include "MResourceFile.h"
#include "MStringLocalizer.h"
#include "MapBarrierLayerManager.h"
#include "MapBarrierList.h"
#include "MapBarrierManager.h"
#include "MapManager.h"
#include "Menus.h"
#include "MessageList.h"
#include "Modeloom.h"
#include "Music.h"
#include "MusicTrackManager.h"
#include "MusicTrackPlayer.h"
#include "ParticleLayerManager.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "PictureResource.h"
#include "PlayerAircraftList.h"
#include "PlayerAircraftManager.h"
#include "Preferences.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "ProgramRandom.h"
#include "RandomNumber.h"
#include "RecordFamilies.h"
#include "SavedGame.h"
#include "SavedGameManager.h"
#include "Scenario.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "ScoreTableManager.h"
#include "SnakeBossList.h"
#include "SnakeBossManager.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TeleporterList.h"
#include "TeleporterManager.h"
#include "TentacleManager.h"
#include "TextRenderer.h"
#include "ThumbnailManager.h"
#include "TileLayerManager.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "TurretManager.h"
#include "TypeLayerManager.h"
#include "UserInfo.h"
#include "VideoTimer.h"
#include "WarpEffects.h"
#include "WarpNexus.h"
#include "WeaponManager.h"
#include "WeatherEffects.h"
#include "World.h"
#include "WorldEffects.h"
#include "WorldPools.h"
#include "WorldTables.h"
#include "WorldView.h"

const char* const kDisplayInformationErrorText =
    "There was an inexplicable and serious error trying to find out about the display or displays you have "
    "connected to your computer.  Unfortunately the game cannot start without this information.  Try rebooting "
    "your computer or disconnecting any extra displays you may have connected.";
const char* const kGameDisplaySetupErrorText =
    "There was a fatal error initializing the game display setup.  Perhaps your system is low on memory, is "
    "experiencing operating system problems, or has been recently upgraded and is creating incompatibilities.  "
    "Try rebooting your computer to see if this improves the situation or try running in a separate window if "
    "necessary.  Hold down the option key on startup to customize the display setup.";
const char* const kProgramResourcesErrorText =
    "There was a fatal error initializing the program resources.  Perhaps your system is low on memory, is "
    "experiencing operating system problems, or has been recently upgraded and is creating incompatibilities.  "
    "Try rebooting your computer to see if this improves the situation or possibly reinstalling the game from "
    "scratch as one or more resource files may have been corrupted unexpectedly.";
const char* const kDamagedDataFileErrorKey =
    "The game's data file %s is damaged or incomplete, so the game cannot start.  Reinstall the game to "
    "replace the file.";

const char* const kDamagedSoundsKey =
    "%u sounds of the data file %s are damaged and stay silent.  Reinstall the game to replace the file.";
const char* const kUnreadableSoundsKey =
    "The data file %s is damaged or incomplete, so the game plays without its sounds.  Reinstall the game to "
    "replace the file.";

const char* const kMissingDataFolderKey =
    "The game's data folder %s is missing, so the game cannot start.  Build the game (the build makes the "
    "data folder) or reinstall it.";
const char* const kMissingDataFileKey =
    "The game's data file %s is missing, so the game cannot start.  Build the game again (the build makes "
    "the data files) or reinstall it.";
const char* const kDamagedPicturesKey =
    "The data file %s is damaged or incomplete, so some of the game's pictures are missing.  Reinstall the "
    "game to replace the file.";

namespace {

// What start-up could not do without and did not find: the data folder, or
// one of the data files no screen can be shown without. Empty when nothing was missing.
std::string missingDataFolder;
std::string missingDataFile;

} // namespace

std::string ProgramResourcesFailureText()
{
    const std::string file = data_file_trouble::LastUnreadable();
    if (!file.empty())
        return data_file_trouble::Word(kDamagedDataFileErrorKey, file.c_str());
    if (!missingDataFolder.empty())
        return data_file_trouble::Word(kMissingDataFolderKey, missingDataFolder.c_str());
    if (!missingDataFile.empty())
        return data_file_trouble::Word(kMissingDataFileKey, missingDataFile.c_str());
    return kProgramResourcesErrorText;
}

const char* const kEventHandlersErrorText =
    "There was a fatal error initializing the event handlers.  Perhaps your system is low on memory, is "
    "experiencing operating system problems, or has been recently upgraded and is creating incompatibilities.  "
    "Try rebooting your computer to see if this improves the situation.";
const char* const kMenusErrorText =
    "There was a fatal error initializing the program menus.  Perhaps your system is low on memory, is "
    "experiencing operating system problems, or has been recently upgraded and is creating incompatibilities.  "
    "Try rebooting your computer to see if this improves the situation.";
const char* const kGlobalsErrorText =
    "There was a fatal error initializing the global variable information.  Perhaps your system is low on "
    "memory, is experiencing operating system problems, or has been recently upgraded and is creating "
    "incompatibilities.  Try rebooting your computer to see if this improves the situation.";

namespace {

// Sprite ranges of the interface files, loaded in this order.
struct SpriteFile
{
    const char* name;
    uint32_t firstID;
    uint32_t lastID;
};
constexpr SpriteFile kInterfaceSpriteFiles[] = {
    {"Miscellaneous.orvx", 51000, 51044},
    {"Titles.orvx", 52000, 52053},
    {"Graphics.orvx", 53000, 53067},
    {"Interface.orvx", 55000, 55022},
    // The pilots' character portraits, looked up by UserInfo from ID 0 on.
    {"Portraits.orvx", 0, 39},
};
constexpr uint32_t kFirstFontSpriteID = 50000;
constexpr uint32_t kLastFontSpriteID = 50047;
constexpr uint32_t kFirstInterfaceSoundID = 1000;
constexpr uint32_t kLastInterfaceSoundID = 2500;
constexpr int32_t kSplashPictureID = 1000;
constexpr uint32_t kWhiteSquareSpriteID = 51001;

enum class DataFileResult
{
    opened,
    noFolder,
    noFile
};

// Opens a container of the data folder beside the application. A missing
// data folder is remembered for the player's message.
DataFileResult OpenDataFile(MPath& folder, MResourceFile& file, const char* name)
{
    if (!folder.InitializePathToApplicationDirectory(kDataFolderName))
    {
        const std::string application = platform::ApplicationFolder();
        missingDataFolder = application.empty() ? std::string(kDataFolderName) : application + "/" + kDataFolderName;
        return DataFileResult::noFolder;
    }
    if (!file.OpenResourceFile(&folder, name))
        return DataFileResult::noFile;
    return DataFileResult::opened;
}

// A data file without which no screen can be shown did not open: a missing
// one is remembered for the player's message (a damaged one the container
// reader has noted already).
void NoteEssentialDataFileMissing(MPath& folder, const char* name)
{
    if (folder.IsInitialized() && !folder.FileExists(name) && missingDataFile.empty())
        missingDataFile = name;
}

// The usual logging of a data file that did not open.
bool OpenDataFileLogged(MPath& folder, MResourceFile& file, const char* name)
{
    switch (OpenDataFile(folder, file, name))
    {
    case DataFileResult::opened:
        return true;
    case DataFileResult::noFolder:
        LOG_MESSAGE("Could not initialize path to resources directory.");
        return false;
    case DataFileResult::noFile:
        LOG_FORMAT("Could not open external resource file <%s>.", name);
        return false;
    }
    return false;
}

// A fatal step of secondary initialisation with its two log texts.
struct FatalStep
{
    bool (*step)(World& w);
    const char* failureText;
    const char* successText;
};

constexpr FatalStep kFatalSteps[] = {
    {[](World&) { return InitializeGraphics(); }, "The graphics could not be initialized successfully.",
     "The graphics were initialized successfully."},
    {[](World&) { return InitializeTextRenderer(); }, "The text renderer could not be initialized successfully.",
     "The text renderer was initialized successfully."},
    {[](World&) { return InitializeDialogs(); }, "The dialogs could not be initialized successfully.",
     "The dialogs were initialized successfully."},
    {&InitializeFaderList, "The fader list could not be initialized successfully.",
     "The fader list was initialized successfully."},
    {&InitializeFloaterList, "The floater list could not be initialized successfully.",
     "The floater list was initialized successfully."},
    {&InitializeFlyingTextList, "The flying text list could not be initialized successfully.",
     "The flying text list was initialized successfully."},
    {&InitializeBackgroundDisplay, "The background display object could not be initialized successfully.",
     "The background display object was initialized successfully."},
    {&InitializeItemIndicator, "The item indicator object could not be initialized successfully.",
     "The item indicator object was initialized successfully."},
    {&InitializeWarpNexus, "The warp nexus object could not be initialized successfully.",
     "The warp nexus object was initialized successfully."},
    {&InitializeHudItems, "The HUD items object could not be initialized successfully.",
     "The HUD items object was initialized successfully."},
    {&InitializeBillboard, "The billboard object could not be initialized successfully.",
     "The billboard object was initialized successfully."},
};

} // namespace

bool PrimaryInitialization(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    InitializeModeloom();
    if (!InitializeEventHandlers(loop, w))
    {
        DisplayError(kEventHandlersErrorText);
        LOG_MESSAGE("The event handlers could not be initialized successfully.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The event handlers were initialized successfully.");
    if (!InitializeMenus())
    {
        DisplayError(kMenusErrorText);
        LOG_MESSAGE("The menus could not be initialized successfully.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The menus were initialized successfully.");
    if (!InitializeGlobals(loop, w))
    {
        DisplayError(kGlobalsErrorText);
        LOG_MESSAGE("The globals could not be initialized successfully.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The globals were initialized successfully.");
    // One running game writes the settings folder; a second one is told and saves nothing.
    MPath settingsFolder;
    // Held, its saves' temporary files that a killed run left go. Without it
    // (HOME unset, a file, a folder the player cannot write) the player is
    // told why.
    if (!settingsFolder.InitializePathToPreferencesDirectory())
        kept_files::NoteNoFolder(MPath::PreferencesDirectoryTrouble());
    else if (kept_files::ClaimFolder(settingsFolder.Location()))
        kept_files::RemoveStaleTemporaries(settingsFolder.Location(),
                                           {kPreferencesFileName, kSavedGamesFileName, kHighScoresFileName});
    ReadPreferences();
    ReadHighScores();
    savedGameManager.ReadSavedGamesFile();
    InitializeInput();
    general.SetSettingsFromPreferences();
    RefreshWorldTables(worldTables);
    userInfo.SetUserInformationFromPreferences();
    return true;
}

bool SecondaryInitialization(World& w)
{
    TRACE_FUNCTION();
    DisableHideCommand();
    InitializeAudioEffects();
    InitializeSplashScreen();
    displayControl.FadeScreenIn();
    if (InitializeMusic())
        LOG_MESSAGE("The music object was initialized successfully.");
    else
        LOG_MESSAGE("The music object could not be initialized successfully.  Music will be disabled.");
    music.gameAreaWidth = static_cast<double>(displayControl.chosenGameWidth);
    music.gameAreaHeight = static_cast<double>(displayControl.chosenGameHeight);
    general.SetVideoTextureMemory(glBuffer.videoMemoryMB, glBuffer.textureMemoryMB);
    digitalCamera.Initialize();
    DistortionList& distortions = *w.effects.distortions;
    distortions.detailLevel = general.textureDetail <= 2 ? static_cast<int32_t>(general.textureDetail) : 3;
    if (glBuffer.videoMemoryMB <= 32.01)
        distortions.detailLevel = 3;
    distortions.SetUpDistortions();

    for (const FatalStep& fatal : kFatalSteps)
    {
        if (!fatal.step(w))
        {
            LOG_MESSAGE(fatal.failureText);
            TRACE_FAILURE();
            return false;
        }
        LOG_MESSAGE(fatal.successText);
    }

    general.SetVolumesFromPreferences();
    videoTimer.ResetTiming(videoTimerRealTime);
    InstallGameControlSets();
    FindAllScenarios();
    // The scenario is loaded by the load screen when a game begins.
    return true;
}

bool InitializeDisplayParameters(World& w)
{
    TRACE_FUNCTION();
    const uint32_t width = displayControl.chosenGameWidth;
    const uint32_t height = displayControl.chosenGameHeight;
    screenWidth = displayControl.ChosenModeWidth();
    screenHeight = displayControl.ChosenModeHeight();
    panelWidth = 192;
    panelHeight = 600;
    displayAreaWidth = width;
    displayAreaHeight = height;
    gameAreaWidth = width;
    gameAreaHeight = height;
    shipX = width * 0.5;
    shipY = height * 0.5;
    // Signed: a game area smaller than a dialog gives negative offsets.
    dialogXOffset = (static_cast<double>(width) - dialogWidth) * 0.5;
    dialogYOffset = (static_cast<double>(height) - dialogHeight) * 0.5;
    w.viewTransform.SetVisibleArea(width, height);
    return true;
}

namespace {
// The settings' volume factors, read live by the sound players.
SoundVolumeFactors SettingsVolumeFactors()
{
    return {&general.soundEffectsVolume, &general.vocalEffectsVolume, &general.droneEffectsVolume};
}
} // namespace

const GameSettingsAccess& PersistenceSettingsAccess(World& w)
{
    static GameSettingsAccess access = [] {
        GameSettingsAccess a;
        a.gameType = &general.gameType;
        a.difficulty = &general.difficulty;
        a.anyCheat = &general.anyCheat;
        int32_t* cheats[] = {&general.shieldCheat,       &general.shieldRegenerationCheat,
                             &general.fuelCheat,         &general.fuelRegenerationCheat,
                             &general.weaponDamageCheat, &general.levelTimeCheat,
                             &general.weaponLevelCheat,  &general.weaponModeCheat,
                             &general.unlimitedFireRateCheat, &general.allAircraftCheat,
                             &general.specialMovesCheat, &general.invincibleGoodiesCheat,
                             &general.doubleGoodiesCheat};
        static_assert(std::size(cheats) == std::size(a.cheatValues));
        std::copy(std::begin(cheats), std::end(cheats), a.cheatValues);
        a.resetCheats = [] { general.ResetCheats(); };
        a.pilotName = [] { return userInfo.GetUserName(); };
        return a;
    }();
    access.gameStatistics = w.statistics.game;
    return access;
}

namespace {

// The world's read-only table: the settings its conversions are worked out
// from, the level stage, the player's cheats (read live) and the pilots'
// statistics the player's aircraft count into (and the game's counts of the
// world `w`).
void InstallWorldTables(WorldTables& t, World& w)
{
    t.settings.difficulty = &general.difficulty;
    t.settings.graphicalComplexity = &general.graphicalComplexity;
    t.levelStage = &general.levelStage;
    t.cheats.weaponLevel = &general.weaponLevelCheat;
    t.cheats.weaponMode = &general.weaponModeCheat;
    t.cheats.shield = &general.shieldCheat;
    t.cheats.fuel = &general.fuelCheat;
    t.cheats.specialMoves = &general.specialMovesCheat;
    t.cheats.shieldRegeneration = &general.shieldRegenerationCheat;
    t.cheats.fastRefuel = &general.fuelRegenerationCheat;
    t.cheats.weaponDamage = &general.weaponDamageCheat;
    t.cheats.rapidFire = &general.unlimitedFireRateCheat;
    t.cheats.doubleGoodies = &general.doubleGoodiesCheat;
    t.cheats.invincibleGoodies = &general.invincibleGoodiesCheat;
    t.cheats.levelTime = &general.levelTimeCheat;
    // The draw pass leaves out ground layers by the background complexity.
    t.mapDetail = &general.backgroundComplexity;
    // Shots of the primary, secondary and tertiary weapon are the pilots'
    // statistics counters 3, 4 and 5.
    t.statistics.game = &w.statistics;
    t.statistics.countShot = [](CombatStatistics* game, uint32_t slot) {
        userInfo.CountStatistic(3 + slot);
        if (game != nullptr)
            game->CountShot();
    };
    t.statistics.countLoss = [](CombatStatistics* game) {
        if (game != nullptr)
            game->Count(kCombatCraftLost);
    };
    t.statistics.countManeuver = &CountPilotManeuver;
    InstallScenarioRecords(t);
    RefreshWorldTables(t);
}

} // namespace

void WireWorld(World& w)
{
    WorldTables& tables = *w.tables;
    // The world's clock runs with the frames too until a game sets it.
    w.timer.ResetTiming(videoTimerRealTime);
    // The game control finds the level and map managers through the table.
    w.control.tables = &tables;
    w.control.Initialize();
    LendWorldPools(w);
    // The world's collision field, lent to every pool of the world below.
    w.field.Initialize();
    // What is no kind's: the goody inventory, the weather, the pilots'
    // statistics.
    w.inventory.tables = &tables;
    w.inventory.Initialize();
    w.effects.weather->Initialize();
    w.statistics.countPilotEvent = CountPilotEvent;
    // Each kind's pool gets its settings here; the pools only a game fills
    // (bosses, enemy aircraft and helicopters, ground units, air and map
    // barriers, in-game messages) are made ready by the first game
    // (PrepareWorldPools), not at start-up.
    WireWorldPools(w);

    w.effects.distortions->Initialize(General::general != nullptr ? &General::general->distortionsOff : nullptr);
    w.viewTransform.SetVisibleArea(displayAreaWidth, displayAreaHeight);
}

bool InitializeGlobals(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    eventQueue.Initialize();
    programQuitting = 0;
    programInitialized = 0;
    videoTimer.ResetTiming(videoTimerRealTime);
    general.Initialize();
    userInfo.Initialize();
    trigonometry.Initialize();

    // Up-time seconds times 1024, truncated to 32 bits (large values wrap).
    w.random.Seed(RandomNumber::SeedFromClock(videoTimer.clock));
    // The menus, sounds and music draw from their own generator.
    programRandom.Seed(RandomNumber::SeedFromClock(videoTimer.clock));

    scenarioLoaded = 0;
    scenarioAvailable = 0;
    scenarioIndex = -1;
    scenarioName = "Unknown";
    scenarioDefaultIndex = -1;
    scenario.InitializeNewScenario();
    InstallWorldTables(worldTables, w);
    LendLoadScreenWorld(&loop, &w);

    // The record managers. The sprite table is always kept in resource-ID
    // order and searched by halving.
    spriteManager.Initialize();
    // Then every record family's manager, in the families' order of readying.
    for (const RecordFamily* family : RecordFamiliesByInitializeRank())
        family->initialize();
    // The briefing's strip shows the level's enemy kinds from their records.
    spottedUnitLookup = [](bool isAircraft, uint32_t resourceIndex, SpottedUnitRecord* record) {
        return LookUpSpottedUnit(&worldTables, isAircraft, resourceIndex, record);
    };
    // The formations' shapes are worked out now, while the movie libraries
    // still load beside the start-up, not in the first level's frames.
    FormationDefinitions();
    dialogList.Initialize();
    thumbnailManager.Initialize();
    stringLocalizer.Initialize();
    SetDisplayParameterDefaults();

    // The program's world, then the managers that act on it: the saved games
    // and score tables read its game. The explosions and the aircraft plan
    // belong to no world: whoever calls them hands them the world's parts.
    WireWorld(w);
    explosionManager.Initialize(&worldTables.conversions);
    aircraftProgressionManager.allAircraftCheat = &general.allAircraftCheat;
    aircraftProgressionManager.Initialize(WorldFleet(w));

    savedGameManager.settingsAccess = &PersistenceSettingsAccess(w);
    savedGameManager.goodyInventory = &w.inventory;
    savedGameManager.gameControl = &w.control;
    savedGameManager.playerAircraftList = &w.playerAircraftList;
    savedGameManager.Initialize(kSavedGamesFileName);
    gameCheckManager.Initialize(General::general, UserInfo::userInfo);
    preferences.Initialize(kPreferencesFileName);
    scoreTableManager.settingsAccess = &PersistenceSettingsAccess(w);
    scoreTableManager.gameControl = &w.control;
    scoreTableManager.Initialize(kHighScoresFileName);
    numberScenarios = 0;
    numberAvailableScenarios = 0;
    musicTrackManager.Initialize();
    musicTrackPlayer.Initialize(&general.musicEffectsVolume);
    if (!soundEffectManager.Initialize())
    {
        LOG_MESSAGE("Could not initialize the sound effects manager object successfully.");
        TRACE_FAILURE();
        return false;
    }
    if (!soundCategoryManager.Initialize())
    {
        LOG_MESSAGE("Could not initialize the sound category manager object successfully.");
        TRACE_FAILURE();
        return false;
    }
    if (!soundEffects.Initialize(SettingsVolumeFactors()))
    {
        LOG_MESSAGE("Could not initialize the sound effects object successfully.");
        TRACE_FAILURE();
        return false;
    }
    if (!soundLoops.Initialize())
    {
        LOG_MESSAGE("Could not initialize the sound loops object successfully.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool InitializeAudioEffects()
{
    TRACE_FUNCTION();
    audioManager.Initialize(SettingsVolumeFactors());
    MPath folder;
    MResourceFile file;
    if (OpenDataFile(folder, file, "Sounds.orvx") == DataFileResult::opened)
    {
        if (!audioManager.AddAudioResourcesFromFile(&file, kFirstInterfaceSoundID, kLastInterfaceSoundID))
            LOG_FORMAT("Could not open external resource file <%s>.", "Sounds.orvx");
        else if (audioManager.damagedResourcesLeftOut != 0)
            data_file_trouble::Tell(kDamagedSoundsKey, "Sounds.orvx", audioManager.damagedResourcesLeftOut);
        file.CloseResourceFile();
    }
    else if (data_file_trouble::IsUnreadable("Sounds.orvx"))
        data_file_trouble::Tell(kUnreadableSoundsKey, "Sounds.orvx");
    audioManager.IndentifyAudioCategories();
    for (int32_t category = 0; category < 4; ++category)
        audioManager.SetAudioCategoryType(category, 0);
    return true;
}

bool InitializeSplashScreen()
{
    TRACE_FUNCTION();
    MPath folder;
    MResourceFile file;
    if (OpenDataFile(folder, file, "SplashScreen.orvx") != DataFileResult::opened)
        return true;
    PictureResource picture;
    if (picture.InitializeFromResourceFile(&file, kSplashPictureID))
    {
        picture.DrawPicture(displayControl.chosenGameWidth * 0.5, displayControl.chosenGameHeight * 0.5,
                            displayControl.ChosenModeWidth(), displayControl.ChosenModeHeight());
        picture.Deactivate();
    }
    file.CloseResourceFile();
    return true;
}

bool InitializeMusic()
{
    TRACE_FUNCTION();
    if (!music.Initialize(kDataFolderName))
    {
        LOG_MESSAGE("The music object could not be initialized successfully.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The music object was initialized successfully.");
    return true;
}

bool InitializeGraphics()
{
    TRACE_FUNCTION();
    // Each sheet's pixels go to its texture when it is first drawn.
    SpriteImage::DeferredUploads deferred;
    for (const SpriteFile& sprites : kInterfaceSpriteFiles)
    {
        MPath folder;
        MResourceFile file;
        if (!OpenDataFileLogged(folder, file, sprites.name))
        {
            // The game goes on without the file's pictures; a damaged one is named to the player.
            if (data_file_trouble::IsUnreadable(sprites.name))
                data_file_trouble::Tell(kDamagedPicturesKey, sprites.name);
            continue;
        }
        spriteManager.InitializeNewSprites(&file, sprites.firstID, sprites.lastID, nullptr);
        file.CloseResourceFile();
    }
    // The pilots were read before any sprite was: their portraits are
    // looked up now that the sheets are loaded.
    userInfo.SetSpriteImagePointers();
    return true;
}

bool InitializeTextRenderer()
{
    TRACE_FUNCTION();
    MPath folder;
    MResourceFile file;
    switch (OpenDataFile(folder, file, "Fonts.orvx"))
    {
    case DataFileResult::opened:
    {
        SpriteImage::DeferredUploads deferred;
        spriteManager.InitializeNewSprites(&file, kFirstFontSpriteID, kLastFontSpriteID, nullptr);
    }
        file.CloseResourceFile();
        break;
    case DataFileResult::noFolder:
        LOG_MESSAGE("Could not initialize path to resources directory.");
        break;
    case DataFileResult::noFile:
        LOG_MESSAGE("Could not open external resource file.");
        NoteEssentialDataFileMissing(folder, "Fonts.orvx");
        break;
    }
    if (!textRenderer.Initialize())
    {
        LOG_MESSAGE("The text renderer object could not be initialized successfully.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The text renderer object was initialized successfully.");
    textRenderer.textOriginX = dialogXOffset;
    textRenderer.textOriginY = dialogYOffset;
    return true;
}

bool InitializeDialogs()
{
    TRACE_FUNCTION();
    if (!dialogList.Initialize())
    {
        LOG_MESSAGE("The dialog list could not be initialized successfully.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The dialog list was initialized successfully.");
    // The offsets apply when a dialog is built, so they come first.
    dialogList.xOffset = dialogXOffset;
    dialogList.yOffset = dialogYOffset;
    MPath folder;
    MResourceFile file;
    // Every screen is one of these dialogs and nothing else can build them:
    // without the dialog file there is nothing to show, so start-up stops here.
    if (!OpenDataFileLogged(folder, file, "Dialogs.orvx"))
    {
        NoteEssentialDataFileMissing(folder, "Dialogs.orvx");
        TRACE_FAILURE();
        return false;
    }
    for (uint32_t dialogID : kPreloadedDialogs)
    {
        if (!dialogList.AddNewDialog(&file, dialogID))
        {
            LOG_FORMAT("Dialog %d could not be added successfully.", static_cast<int>(dialogID));
            file.CloseResourceFile();
            TRACE_FAILURE();
            return false;
        }
        LOG_FORMAT("Dialog %d was added successfully.", static_cast<int>(dialogID));
    }
    file.CloseResourceFile();
    return true;
}

bool InitializeFaderList(World& w)
{
    TRACE_FUNCTION();
    if (!w.effects.faders->FaderInitialize(51000, 51001, 51002))
    {
        LOG_FORMAT("Could not initialize fader list with sprite with IDs %d.", 51000);
        LOG_FORMAT("Could not initialize fader list with sprite with IDs %d.", 51001);
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool InitializeFloaterList(World& w)
{
    TRACE_FUNCTION();
    if (!w.effects.floaters->Initialize(&w.effects.particles->operations))
    {
        LOG_MESSAGE("Could not initialize floater list.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool InitializeFlyingTextList(World& w)
{
    TRACE_FUNCTION();
    if (!w.effects.flyingTexts->Initialize(&w.effects.particles->operations, w.viewTransform))
    {
        LOG_MESSAGE("Could not initialize flying text list.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool InitializeBackgroundDisplay(World& w)
{
    TRACE_FUNCTION();
    // The menus' backdrop runs its particles in the world's pool, between games.
    backgroundDisplay.effects = &w.effects;
    backgroundDisplay.view = &w.viewTransform;
    if (!backgroundDisplay.Initialize(kWhiteSquareSpriteID, 52051, 52052))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool InitializeItemIndicator(World& w)
{
    TRACE_FUNCTION();
    if (!w.effects.indicator->Initialize(&w.playerAircraftList.overlayOperations, &w.indicatorTargets))
    {
        LOG_MESSAGE("Could not initialize item indicator object.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool InitializeWarpNexus(World& w)
{
    TRACE_FUNCTION();
    if (!w.effects.warpNexus->Initialize())
    {
        LOG_MESSAGE("Could not initialize warp nexus object.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool InitializeHudItems(World& w)
{
    TRACE_FUNCTION();
    if (!w.hud.Initialize(53005))
    {
        LOG_MESSAGE("Could not initialize HUD items object.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool InitializeBillboard(World& w)
{
    TRACE_FUNCTION();
    if (!w.effects.billboard->Initialize(&w.playerAircraftList.overlayOperations, &CurrentLevelBillboardTables,
                                       &w.control))
    {
        LOG_MESSAGE("Could not initialize billbord object.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool InitializeAudioWelcome()
{
    TRACE_FUNCTION();
    return true;
}

bool InitializeAudioResources()
{
    TRACE_FUNCTION();
    return true;
}

namespace {

// The pilots' statistics counter (1 to 28) of each event the damage rules
// and the collision passes count.
uint32_t PilotCounterOf(CombatEvent event)
{
    switch (event)
    {
    case kCombatGameBegun:
        return 1;
    case kCombatLevelBegun:
        return 2;
    case kCombatCarrierLanding:
        return 6;
    case kCombatCraftLost:
        return 7;
    case kCombatEnemyAircraftDestroyed:
        return 9;
    case kCombatGroundUnitDestroyed:
    case kCombatComponentGoodyShotDown:
        return 10;
    case kCombatAirBossDestroyed:
        return 11;
    case kCombatComponentCollected:
        return 12;
    case kCombatGoodyCollected:
        return 14;
    case kCombatGoodyShotDown:
        return 15;
    case kCombatTeleported:
        return 16;
    case kCombatTeleporterDestroyed:
        return 17;
    case kCombatRogueDestroyed:
        return 24;
    case kCombatCarrierLost:
        return 8;
    case kCombatGroundBossDestroyed:
        return 25;
    case kCombatSnakeBossDestroyed:
        return 26;
    case kCombatAirBarrierDestroyed:
        return 27;
    case kCombatHelicopterDestroyed:
        return 28;
    default:
        return 0;
    }
}

} // namespace

void CountPilotManeuver(uint32_t maneuver)
{
    // Full rolls, knife-edge passes, full and half loops, aerobrakes and
    // strafes are counters 18 to 23, in the order the aircraft counts them.
    constexpr uint32_t kFirstManeuverCounter = 18;
    UserInfo* pilots = UserInfo::userInfo;
    if (maneuver < PlayerAircraft::kManeuverCounts && pilots != nullptr && pilots->numberUsers != 0)
        pilots->CountStatistic(kFirstManeuverCounter + maneuver);
}

void CountPilotEvent(CombatEvent event)
{
    const uint32_t counter = PilotCounterOf(event);
    UserInfo* pilots = UserInfo::userInfo;
    if (counter != 0 && pilots != nullptr && pilots->numberUsers != 0)
        pilots->CountStatistic(counter);
}
