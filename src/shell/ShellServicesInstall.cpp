// Hands the shell's services down to the mode loop and the screens (the
// table in ShellServices.h), which sit below the shell and cannot reach it.
#include "ShellServicesInstall.h"

#include "AircraftProgressionManager.h"
#include "DamageRules.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "General.h"
#include "Input.h"
#include "LevelScript.h"
#include "Logger.h"
#include "Preferences.h"
#include "SavedGameManager.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "ShellServices.h"
#include "UserInfo.h"
#include "WorldTables.h"
#include "World.h"

namespace {

// The table in ShellServices.h holds plain function pointers, so each service is a free function
// rather than a bound method. The `general` entries in this first group use the global object
// itself; the settings screens' entries further down go through `General::general` and test it for
// null.
void HideMouse()
{
    general.HideMouse();
}

void ShowMouse()
{
    general.ShowMouse();
}

bool AnyCheatUsed()
{
    return general.anyCheat != 0;
}

void SetGameType(uint32_t type)
{
    general.gameType = type;
}

uint32_t NumberPilots()
{
    return userInfo.numberUsers;
}

uint32_t GameType()
{
    return general.gameType;
}

// The world step's commands: the keyboard set's and the device set's.
void ReadWorldControls(WorldControls* keyboard, WorldControls* device)
{
    // Both sets start zeroed, so a command that its reader leaves alone counts as not given. The
    // index pairs source with target: 0 is the keyboard set, 1 the device set.
    InputCommands commands[2] = {};
    GetKeyboardInputCommands(&commands[0]);
    GetDeviceInputCommands(&commands[1]);
    WorldControls* targets[2] = {keyboard, device};
    for (int k = 0; k < 2; ++k)
    {
        const InputCommands& c = commands[k];
        WorldControls& t = *targets[k];
        // InputCommands and WorldControls are separate types, copied field by field. A new command
        // reaches the world step only when it gets a line here.
        t.pause = c.pause;
        t.secondPause = c.secondPause;
        t.turn = c.turn;
        t.thrust = c.thrust;
        t.firePrimary = c.firePrimary;
        t.fireSecondary = c.fireSecondary;
        t.fireTertiary = c.fireTertiary;
        t.previousGoody = c.previousGoody;
        t.useGoody = c.useGoody;
        t.nextGoody = c.nextGoody;
        t.strafe = c.strafe;
    }
}

int32_t NumberSavedGames()
{
    return static_cast<int32_t>(savedGameManager.ResourceCount());
}

bool ScenarioListingOf(int32_t index, ScenarioListing* listing)
{
    // Two upper bounds apply: the number of scenarios found and the capacity of the table. An
    // index has to pass both, so a count larger than the table cannot lead past its end.
    if (listing == nullptr || index < 0 || index >= numberScenarios ||
        index >= static_cast<int32_t>(kMaxAvailableScenarios))
        return false;
    const AvailableScenario& found = availableScenarios[index];
    listing->fileName = found.fileName.Data();
    listing->title = found.name.Data();
    listing->playable = found.playable != 0;
    listing->allowed = found.typeAllowed != 0;
    listing->fingerprint = found.fingerprint;
    return true;
}

// The pilots, as the pilots screen and the briefing reach them.
bool PilotListingOf(uint32_t index, PilotListing* listing)
{
    // The lookup gives null for an index at or past the number of pilots, so the one test below
    // covers both a bad index and a missing listing.
    UserInformation* pilot = userInfo.GetSpecificUserInformation(index);
    if (listing == nullptr || pilot == nullptr)
        return false;
    listing->name = pilot->name;
    listing->inUse = pilot->active != 0;
    listing->thumbnailID = pilot->thumbnailID;
    // This and `identitySize` below are addresses inside the pilot's own record, so a screen
    // writing through them changes the pilot directly. They go stale when a pilot is deleted,
    // because the later records move down one slot.
    listing->storedThumbnailID = &pilot->thumbnailID;
    listing->identity = pilot->identity;
    // The capacity goes with the identity bytes so that a writer can keep the size within the
    // field. The loader and the saver both cut a larger size to kMaxIdentitySize.
    listing->identityCapacity = kMaxIdentitySize;
    listing->identitySize = &pilot->identitySize;
    return true;
}

uint32_t CurrentPilot()
{
    return userInfo.currentUser;
}

bool SetCurrentPilot(uint32_t index)
{
    return userInfo.SetCurrentUserIndex(index);
}

bool AddPilot(const char* name, int32_t character, uint32_t* index)
{
    // A character of -1 asks for a random one. The index of the new pilot is written only on
    // success, and adding does not make the new pilot the current one.
    return userInfo.AddUserInformation(name, character, index);
}

bool DeletePilot(uint32_t index)
{
    // The pilots after the deleted one move down a slot, so indexes and listings that a screen
    // took earlier have to be fetched again. With pilots 0, 1 and 2, deleting 1 makes the old 2
    // the new 1.
    return userInfo.DeleteUserInformation(index);
}

void SavePilots()
{
    SaveChangedPreferences();
}

void ReloadPilots()
{
    // Replaces the pilots in memory with the stored ones, so changes not yet put into the
    // preferences are lost. The current pilot comes from the stored block as well.
    userInfo.SetUserInformationFromPreferences();
}

// Statistics counter n (1 to 28) of a pilot record.
uint32_t Counter(const UserInformation& pilot, int n)
{
    // Counters are numbered from 1 and split over two arrays: 23 is counters[22], 24 is
    // moreCounters[0] and 28 is moreCounters[4]. The range is the caller's duty, since n is not
    // tested.
    return n <= 23 ? pilot.counters[n - 1] : pilot.moreCounters[n - 24];
}

bool PilotStatisticsOf(PilotStatistics* statistics)
{
    // The number of pilots has to be tested here: GetUserInformation returns slot 0 even when
    // there are no pilots, so its null test alone would let an empty slot pass as a pilot.
    if (statistics == nullptr || userInfo.numberUsers == 0)
        return false;
    const UserInformation* pilot = userInfo.GetUserInformation();
    if (pilot == nullptr)
        return false;
    statistics->name = userInfo.GetUserName();
    // This is counter 1, the games begun, read through UserInfo instead of Counter.
    statistics->gamesPlayed = userInfo.GetTotalNumberGames();
    statistics->levelsPlayed = Counter(*pilot, 2);
    // The shots of the three weapons are kept apart in the record and added up only for display;
    // counter 5 is the tertiary weapon's.
    statistics->weaponsFired = Counter(*pilot, 3) + Counter(*pilot, 4) + Counter(*pilot, 5);
    statistics->craftLost = Counter(*pilot, 7);
    // Enemy aircraft, ground units, air barriers and helicopters; air bosses, rogues, ground and snake bosses.
    statistics->enemiesDestroyed = Counter(*pilot, 9) + Counter(*pilot, 10) + Counter(*pilot, 27) + Counter(*pilot, 28);
    statistics->bossesDestroyed = Counter(*pilot, 11) + Counter(*pilot, 24) + Counter(*pilot, 25) + Counter(*pilot, 26);
    statistics->goodiesCollected = Counter(*pilot, 14);
    statistics->teleportations = Counter(*pilot, 16);
    return true;
}

uint32_t TextureDetail()
{
    return general.textureDetail;
}

bool PauseCommandDown()
{
    InputCommands keys;
    GetKeyboardInputCommands(&keys);
    InputCommands devices;
    GetDeviceInputCommands(&devices);
    // Either pause command from either source is enough, so a player flying with a joystick can
    // still pause from the keyboard.
    return keys.pause != 0 || keys.secondPause != 0 || devices.pause != 0 || devices.secondPause != 0;
}

void FindScenarios()
{
    FindAllScenarios();
}

// The any-cheat word and the thirteen cheat values, in their order.
int32_t* CheatSetting(uint32_t index)
{
    // The position in this list is the index the cheat screen uses: 0 is the any-cheat word, 1 the
    // shield cheat and 13 the double goodies. Inserting an entry in the middle would shift the
    // meaning of all later indexes.
    int32_t* const settings[14] = {&general.anyCheat,
                                   &general.shieldCheat,
                                   &general.shieldRegenerationCheat,
                                   &general.fuelCheat,
                                   &general.fuelRegenerationCheat,
                                   &general.weaponDamageCheat,
                                   &general.levelTimeCheat,
                                   &general.weaponLevelCheat,
                                   &general.weaponModeCheat,
                                   &general.unlimitedFireRateCheat,
                                   &general.allAircraftCheat,
                                   &general.specialMovesCheat,
                                   &general.invincibleGoodiesCheat,
                                   &general.doubleGoodiesCheat};
    // The caller gets the address of the setting, so it both reads and changes the value in
    // `general`. Index 14 and above give null.
    return index < 14 ? settings[index] : nullptr;
}

void ResetCheats()
{
    general.ResetCheats();
}

// The end-of-game screens' settings and names.
uint32_t Difficulty()
{
    return general.difficulty;
}

const char* GameTypeName(uint32_t type)
{
    // There are four names, for types 0 to 3. Other types give an empty text, so the screen can
    // print the result without a null test.
    return type < 4 ? general.gameTypeNames[type] : "";
}

const char* DifficultyBoardName(uint32_t difficulty)
{
    // Five names, for difficulties 0 to 4, with the same empty text beyond them.
    return difficulty < 5 ? general.difficultyBoardNames[difficulty] : "";
}

const char* CurrentPilotName()
{
    UserInfo* pilots = UserInfo::userInfo;
    // Without a pilot GetUserName would still return the name field of slot 0, so the count is
    // tested first and an empty text is given instead.
    return pilots != nullptr && pilots->numberUsers != 0 ? pilots->GetUserName() : "";
}

} // namespace

// The settings screens' entries: the settings and pilots they change are the
// program's own (`General::general`, `UserInfo::userInfo`), the devices the input's.
namespace {

// The columns are, in order, sound effects, vocal effects, drones and music. The two arrays and
// the switch below all follow this order, as does the stored volumes record, and have to be
// changed together.
constexpr uint32_t kVolumeColumns = 4;

// Gives the whole-number setting of a column, 0 to 10 in the stored record. An unknown column or
// missing settings also give 0, which a caller cannot tell from a volume turned fully down.
uint32_t VolumeSetting(uint32_t column)
{
    const General* settings = General::general;
    if (settings == nullptr || column >= kVolumeColumns)
        return 0;
    const uint32_t values[kVolumeColumns] = {settings->soundEffectsVolumeSetting, settings->vocalEffectsVolumeSetting,
                                             settings->droneEffectsVolumeSetting, settings->musicEffectsVolumeSetting};
    return values[column];
}

// Gives the floating-point volume that General keeps beside the setting, for the same column
// order.
double VolumeLevel(uint32_t column)
{
    const General* settings = General::general;
    if (settings == nullptr || column >= kVolumeColumns)
        return 0.0;
    const double values[kVolumeColumns] = {settings->soundEffectsVolume, settings->vocalEffectsVolume,
                                           settings->droneEffectsVolume, settings->musicEffectsVolume};
    return values[column];
}

bool SetVolumeSetting(uint32_t column, uint32_t setting)
{
    General* settings = General::general;
    if (settings == nullptr || column >= kVolumeColumns)
        return false;
    // The column is already known to be below 4, so the default case is column 3, the music.
    switch (column)
    {
    case 0: return settings->SetSoundEffectsVolumeSetting(setting);
    case 1: return settings->SetVocalEffectsVolumeSetting(setting);
    case 2: return settings->SetDroneEffectsVolumeSetting(setting);
    default: return settings->SetMusicEffectsVolumeSetting(setting);
    }
}

bool SaveVolumes()
{
    // The steps run left to right and stop at the first failure: the volumes are put into the
    // preferences record first, and only then are the changed preferences saved. Saving first
    // would miss the new volumes.
    return General::general != nullptr && General::general->SaveNewVolumesPreferences() && SaveChangedPreferences();
}

bool RestoreVolumes()
{
    return General::general != nullptr && General::general->SetVolumesFromPreferences();
}

bool DetailSettingsOf(DetailSettings* out)
{
    const General* settings = General::general;
    if (settings == nullptr || out == nullptr)
        return false;
    out->difficulty = settings->difficulty;
    out->graphicalComplexity = settings->graphicalComplexity;
    // The screens' map detail is the setting that General and the stored record call background
    // complexity; SaveDetailSettings maps it back.
    out->mapDetail = settings->backgroundComplexity;
    out->textureDetail = settings->textureDetail;
    out->distortionsOff = settings->distortionsOff != 0;
    return true;
}

bool SaveDetailSettings(const DetailSettings& chosen)
{
    General* settings = General::general;
    if (settings == nullptr)
        return false;
    // The values are stored as given, so the caller keeps them within the ranges that DetailName
    // can name: 0 to 4 for difficulty and graphical complexity, 0 to 2 for map detail and 0 to 8
    // for texture detail.
    settings->difficulty = chosen.difficulty;
    settings->graphicalComplexity = chosen.graphicalComplexity;
    settings->backgroundComplexity = chosen.mapDetail;
    settings->textureDetail = chosen.textureDetail;
    settings->distortionsOff = chosen.distortionsOff ? 1 : 0;
    // The refresh comes after the new settings are in place and before the save, so it runs even
    // when the save fails and this returns false.
    RefreshWorldTables(worldTables);
    return settings->SaveNewSettingsPreferences() && SaveChangedPreferences();
}

const char* DetailName(uint32_t column, uint32_t value)
{
    const General* settings = General::general;
    if (settings == nullptr)
        return nullptr;
    // Each limit is the number of names in that column, one more than the highest setting. Map
    // detail 2 has a name, 3 gives null. The distortions switch has no column here.
    switch (column)
    {
    case 0: return value < 5 ? settings->difficultyNames[value] : nullptr;
    case 1: return value < 5 ? settings->graphicalComplexityNames[value] : nullptr;
    case 2: return value < 3 ? settings->backgroundComplexityNames[value] : nullptr;
    case 3: return value < 9 ? settings->textureDetailNames[value] : nullptr;
    default: return nullptr;
    }
}

// The pilots' operations need a pilot: without one there is nothing to show or change.
UserInfo* Pilots()
{
    UserInfo* pilots = UserInfo::userInfo;
    return pilots != nullptr && pilots->numberUsers > 0 ? pilots : nullptr;
}

// Kinds other than the keyboard's are taken as the device's, here and in the functions below.
// Without a pilot the number is 0, so a list of sets comes out empty.
uint32_t NumberControlSets(ControlSetKind kind)
{
    UserInfo* pilots = Pilots();
    if (pilots == nullptr)
        return 0;
    return kind == kKeyboardControlSets ? pilots->GetNumberKeyboardControlSets()
                                        : pilots->GetNumberDeviceControlSets();
}

// A result of 0 means either the first set or no pilot at all; NumberControlSets tells the two
// apart.
uint32_t CurrentControlSet(ControlSetKind kind)
{
    UserInfo* pilots = Pilots();
    if (pilots == nullptr)
        return 0;
    return kind == kKeyboardControlSets ? pilots->GetCurrentKeyboardControlSetIndex()
                                        : pilots->GetCurrentDeviceControlSetIndex();
}

void SetCurrentControlSet(ControlSetKind kind, uint32_t index)
{
    UserInfo* pilots = Pilots();
    if (pilots == nullptr)
        return;
    // An index at or past the pilot's number of sets is ignored by UserInfo without a report, and
    // the current set stays as it was.
    if (kind == kKeyboardControlSets)
        pilots->SetCurrentKeyboardControlSetIndex(index);
    else
        pilots->SetCurrentDeviceControlSetIndex(index);
}

const char* ControlSetName(ControlSetKind kind, uint32_t index)
{
    UserInfo* pilots = Pilots();
    if (pilots == nullptr)
        return nullptr;
    return kind == kKeyboardControlSets ? pilots->GetKeyboardControlSetName(index)
                                        : pilots->GetDeviceControlSetName(index);
}

// A new set becomes the pilot's current one. It fails when all the pilot's slots are taken.
bool CreateControlSet(ControlSetKind kind, const char* name)
{
    UserInfo* pilots = Pilots();
    if (pilots == nullptr)
        return false;
    return kind == kKeyboardControlSets ? pilots->CreateKeyboardControlSet(name)
                                        : pilots->CreateDeviceControlSet(name);
}

// Sets after the deleted one move down, so a screen has to read the number, the names and the
// current index again.
bool DeleteControlSet(ControlSetKind kind, uint32_t index)
{
    UserInfo* pilots = Pilots();
    if (pilots == nullptr)
        return false;
    return kind == kKeyboardControlSets ? pilots->DeleteKeyboardControlSet(index)
                                        : pilots->DeleteDeviceControlSet(index);
}

// The result points into the pilot's record: changing it changes the pilot, and it is no longer
// the same set once sets or pilots have been moved.
UserKeyboardControlSet* CurrentKeyboardControlSet()
{
    UserInfo* pilots = Pilots();
    return pilots != nullptr ? pilots->GetCurrentKeyboardControlSet() : nullptr;
}

UserDeviceControlSet* CurrentDeviceControlSet(DeviceControlSetBindings** bindings)
{
    UserInfo* pilots = Pilots();
    // `pilots` is used below only when `set` is not null, which also proves that there is a pilot.
    // The bindings are found by the address of the set, so this must be the pilot's own set and
    // not a copy.
    UserDeviceControlSet* set = pilots != nullptr ? pilots->GetCurrentDeviceControlSet() : nullptr;
    if (bindings != nullptr)
        *bindings = set != nullptr ? pilots->GetDeviceControlSetBindings(set) : nullptr;
    return set;
}

bool AssignDeviceToControl(UserDeviceControlSet* set, DeviceControlSetBindings* bindings, uint32_t entry,
                           uint32_t device, uint32_t element, bool rising)
{
    // The bindings come from the caller instead of being looked up, so the set may also be a
    // working copy outside the pilots' table, for which a search by address would find nothing.
    UserInfo* pilots = UserInfo::userInfo;
    return pilots != nullptr && pilots->AssignDeviceToControl(set, bindings, entry, device, element, rising);
}

bool ReconfigureAllDeviceControls()
{
    return UserInfo::userInfo != nullptr && UserInfo::userInfo->ReconfigureAllDeviceControls();
}

bool DetectDeviceInput(uint32_t* device, uint32_t* element, bool* rising)
{
    // Only the device, the element and the direction are passed on; the two other results are
    // declined with null.
    return DetectDeviceInputAction(device, element, nullptr, nullptr, rising);
}

bool InstallDeviceSet(const UserDeviceControlSet* set, const DeviceControlSetBindings& bindings)
{
    return InstallDeviceControlSet(set, bindings);
}

} // namespace

void InstallSettingsServices()
{
    // The current pilot's name is installed here and not below, so that it is present even when
    // the settings screens' entries are installed alone. Its function, like its neighbours, copes
    // with a missing UserInfo.
    shellServices.currentPilotName = &CurrentPilotName;
    shellServices.volumeSetting = &VolumeSetting;
    shellServices.volumeLevel = &VolumeLevel;
    shellServices.setVolumeSetting = &SetVolumeSetting;
    shellServices.saveVolumes = &SaveVolumes;
    shellServices.restoreVolumes = &RestoreVolumes;
    shellServices.detailSettings = &DetailSettingsOf;
    shellServices.saveDetailSettings = &SaveDetailSettings;
    shellServices.detailName = &DetailName;
    shellServices.numberControlSets = &NumberControlSets;
    shellServices.currentControlSet = &CurrentControlSet;
    shellServices.setCurrentControlSet = &SetCurrentControlSet;
    shellServices.controlSetName = &ControlSetName;
    shellServices.createControlSet = &CreateControlSet;
    shellServices.deleteControlSet = &DeleteControlSet;
    shellServices.currentKeyboardControlSet = &CurrentKeyboardControlSet;
    shellServices.currentDeviceControlSet = &CurrentDeviceControlSet;
    shellServices.assignDeviceToControl = &AssignDeviceToControl;
    shellServices.reconfigureAllDeviceControls = &ReconfigureAllDeviceControls;
    // Entries whose signature already fits point straight at the input's own functions; the others
    // go through the small adapters above.
    shellServices.numberDevices = &GetNumberDevices;
    shellServices.buildDeviceList = &BuildDeviceList;
    shellServices.initializeDeviceConfiguration = &InitializeDeviceConfiguration;
    shellServices.detectDeviceInputAction = &DetectDeviceInput;
    shellServices.shutdownDeviceConfiguration = &ShutdownDeviceConfiguration;
    shellServices.installDeviceControlSet = &InstallDeviceSet;
    shellServices.deviceInputCommands = &GetDeviceInputCommands;
}

// Run this before the mode loop or a screen uses the table, since they call through these
// pointers. `w` must outlive its use by the level script, which is given the world here.
void InstallShellServices(World& w)
{
    TRACE_FUNCTION();
    // The level script's families.
    InstallLevelScriptWorld(w);
    shellServices.hideMouse = &HideMouse;
    shellServices.showMouse = &ShowMouse;
    shellServices.anyCheatUsed = &AnyCheatUsed;
    shellServices.setGameType = &SetGameType;
    shellServices.numberPilots = &NumberPilots;
    shellServices.numberSavedGames = &NumberSavedGames;
    // A lambda without captures turns into a plain function pointer, which the table needs. The
    // fleet is taken from the world passed at the call, not from `w`.
    shellServices.updateCurrentAircraft = [](World& world) {
        aircraftProgressionManager.UpdateCurrentAircraft(WorldFleet(world));
    };
    shellServices.startScenarioLoad = &StartScenarioLoad;
    shellServices.readScenarioItem = &ReadScenarioItem;
    shellServices.endScenarioLoad = &EndScenarioLoad;
    shellServices.destroyScenarioData = &DestroyScenarioData;
    shellServices.scenarioListing = &ScenarioListingOf;
    shellServices.pilotListing = &PilotListingOf;
    shellServices.currentPilot = &CurrentPilot;
    shellServices.setCurrentPilot = &SetCurrentPilot;
    shellServices.addPilot = &AddPilot;
    shellServices.deletePilot = &DeletePilot;
    shellServices.savePilots = &SavePilots;
    shellServices.reloadPilots = &ReloadPilots;
    shellServices.pilotStatistics = &PilotStatisticsOf;
    shellServices.gameType = &GameType;
    shellServices.textureDetail = &TextureDetail;
    shellServices.findAllScenarios = &FindScenarios;
    shellServices.openScenarioForLevelResources = &OpenScenarioForLevelResources;
    shellServices.readLevelResource = &ReadLevelResource;
    shellServices.closeScenarioForLevelResources = &CloseScenarioForLevelResources;
    shellServices.updateReferencesAfterLevelResources = &UpdateReferencesAfterLevelResources;
    shellServices.pauseCommandDown = &PauseCommandDown;
    shellServices.installGameControlSets = &InstallGameControlSets;
    // The cheat screen's settings.
    shellServices.cheatSetting = &CheatSetting;
    shellServices.resetCheats = &ResetCheats;
    InstallSettingsServices();
    // The world's steps read the shell's devices.
    w.sources.controls = &ReadWorldControls;
    // The world gets the address of the setting, not its value, so it sees later changes of the
    // level stage. `general` must therefore outlive the world's use of it.
    w.control.levelStageSetting = &general.levelStage;
    shellServices.difficulty = &Difficulty;
    shellServices.gameTypeName = &GameTypeName;
    shellServices.difficultyBoardName = &DifficultyBoardName;
}
