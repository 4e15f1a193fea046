/*
 * Loads a scenario in steps and takes it down again. StartScenarioLoad opens the shared container,
 * ReadScenarioItem runs one step at a time from it, and EndScenarioLoad closes it and marks the
 * scenario loaded; LoadScenarioThroughLoadSteps runs the whole sequence at once. The steps fill
 * the global record managers, while the map step also sets up the layers of the world passed in.
 * When the scenario has resource lists, the sprites and sounds of a level can be read later,
 * between OpenScenarioForLevelResources and CloseScenarioForLevelResources. DestroyScenarioData
 * detaches the world first and then deletes the records.
 */
#include "ScenarioLoading.h"

#include <cmath>
#include <cstring>

#include "AircraftProgressionManager.h"
#include "AirBarrierLayerManager.h"
#include "AirBarrierManager.h"
#include "AmbientSoundLayerManager.h"
#include "BackgroundLayerManager.h"
#include "BossLayerManager.h"
#include "BossManager.h"
#include "CarrierManager.h"
#include "CloudManager.h"
#include "DebrisManager.h"
#include "EmitterManager.h"
#include "EnemyAircraftManager.h"
#include "EnemyHelicopterManager.h"
#include "EnemyRogueManager.h"
#include "ExplosionManager.h"
#include "ExtraLayer.h"
#include "ExtraLayerManager.h"
#include "GameCheckManager.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLevelManager.h"
#include "General.h"
#include "GoodyManager.h"
#include "GroundBossManager.h"
#include "GroundUnitLayerManager.h"
#include "GroundUnitManager.h"
#include "LoadScreen.h"
#include "Logger.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MapBarrierLayerManager.h"
#include "MapBarrierManager.h"
#include "MapManager.h"
#include "MusicTrackManager.h"
#include "ParticleLayerManager.h"
#include "PlacementLayer.h"
#include "ParticleManager.h"
#include "PlayerAircraftManager.h"
#include "ProjectileManager.h"
#include "RecordFamilies.h"
#include "RecordFamilyList.h"
#include "ResourceListManager.h"
#include "Scenario.h"
#include "ScenarioDiscovery.h"
#include "ScenarioRecords.h"
#include "ScoreTableManager.h"
#include "SnakeBossManager.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "TeleporterManager.h"
#include "TentacleManager.h"
#include "TileLayer.h"
#include "TileLayerManager.h"
#include "TurretManager.h"
#include "TypeLayer.h"
#include "TypeLayerManager.h"
#include "WeaponManager.h"
#include "World.h"

// The one container behind both the load steps and the level resources. Each of the two openers
// first closes it if it is still open, and the readers expect it open on the file scenarioName.
MResourceFile scenarioResourceFile;

// Each family in the list expands to +1, so three families would give 0 +1 +1 +1 = 3. If the list
// and kNumberScenarioLoadSteps disagree, the build stops here.
#define ORVEX_COUNT_RECORD_FAMILY(Name) +1
static_assert(kNumberScenarioLoadSteps ==
                  kScenarioLoadStepsBeforeFamilies + (0 ORVEX_RECORD_FAMILIES(ORVEX_COUNT_RECORD_FAMILY)),
              "the game's own families take one load step each after the seven others");
#undef ORVEX_COUNT_RECORD_FAMILY

namespace {

constexpr uint32_t kTypeDATE = FourCharCode("DATE");
constexpr uint32_t kTypeLONG = FourCharCode("LONG");
constexpr uint32_t kTypeDOUB = FourCharCode("DOUB");
constexpr uint32_t kTypeSEFF = FourCharCode("SEFF");

// The resource ranges loading fills besides the managers' own records.
constexpr uint32_t kScenarioSpritesFirst = 20000, kScenarioSpritesLast = 29999;
constexpr uint32_t kTextureSpritesFirst = 30000, kTextureSpritesLast = 39999;
constexpr uint32_t kTileSpritesFirst = 40000, kTileSpritesLast = 49999;
constexpr uint32_t kMapSpritesFirst = 60000, kMapSpritesLast = 60099;
constexpr uint32_t kGameSoundsFirst = 20000, kGameSoundsLast = 21000;
constexpr uint32_t kMoreGameSoundsFirst = 30000, kMoreGameSoundsLast = 31000;

// Sprite sheet reduction while each graphics range loads, by texture detail
// (0 to 8): how many times a sheet is halved and the size below which it is
// not halved further.
struct Reduction
{
    uint32_t factor;
    uint32_t minimumSize;
};
enum GraphicsKind { kScenarioSprites, kTextureSprites, kTileSprites, kMapSprites, kGraphicsKinds };
constexpr Reduction kRestingReduction = {0, 256};
// The row is the texture detail and the column the GraphicsKind, so the columns must keep the
// order of the enum. Detail 4 with kTextureSprites gives {2, 32}: two halvings, but none below
// size 32. Detail 0 with the same kind gives {0, 256}, no halving at all.
constexpr Reduction kReductions[9][kGraphicsKinds] = {
    {{0, 256}, {0, 256}, {0, 256}, {0, 256}}, {{0, 256}, {1, 32}, {0, 256}, {0, 256}},
    {{0, 256}, {1, 32}, {1, 32}, {1, 32}},    {{0, 256}, {2, 32}, {1, 32}, {1, 32}},
    {{1, 256}, {2, 32}, {1, 32}, {1, 32}},    {{1, 256}, {3, 32}, {1, 32}, {1, 32}},
    {{1, 128}, {3, 32}, {1, 32}, {1, 32}},    {{1, 128}, {3, 32}, {2, 32}, {2, 32}},
    {{2, 64}, {3, 32}, {2, 32}, {2, 32}},
};

// Sets the reduction of a graphics kind for the texture detail of the
// settings; a detail outside the table leaves the values as they are.
void SetReduction(GraphicsKind kind)
{
    if (General::general == nullptr)
        return;
    const uint32_t detail = General::general->textureDetail;
    if (detail >= 9)
        return;
    SpriteImage::loadingReductionFactor = kReductions[detail][kind].factor;
    SpriteImage::minimumReductionSize = kReductions[detail][kind].minimumSize;
}

// The reduction lives in statics of SpriteImage and would apply to whatever sheet loads next, so a
// SetReduction must be followed by this once its sprites are in.
void RestoreReduction()
{
    SpriteImage::loadingReductionFactor = kRestingReduction.factor;
    SpriteImage::minimumReductionSize = kRestingReduction.minimumSize;
}

void LoadSpriteRange(GraphicsKind kind, uint32_t firstID, uint32_t lastID)
{
    SetReduction(kind);
    if (SpriteManager::spriteManager != nullptr)
        SpriteManager::spriteManager->InitializeNewSprites(&scenarioResourceFile, firstID, lastID, LoadScreenCallback);
    RestoreReduction();
}

// Decides between the two ways of loading. Without lists the steps read whole ID ranges; with
// lists the sprite step reads what the list of level 0 names, and the other steps skip their
// sprite and sound effect ranges.
bool ResourceListsInUse()
{
    return ResourceListManager::resourceListManager != nullptr &&
           ResourceListManager::resourceListManager->IsListAvailable();
}

// The data of a description resource when it is at least `size` bytes long;
// none (and `resource` none) otherwise. The caller deletes `resource`.
const uint8_t* DescriptionData(uint32_t type, uint32_t id, uint32_t size, MResource** resource)
{
    *resource = nullptr;
    if (!scenarioResourceFile.ResourceExists(type, static_cast<int32_t>(id)))
        return nullptr;
    *resource = scenarioResourceFile.GetResource(type, static_cast<int32_t>(id));
    if (*resource == nullptr)
        return nullptr;
    const uint8_t* data = (*resource)->GetResourceDataPointer();
    // Data longer than asked for is accepted, while a LONG of 3 bytes is refused. The resource is
    // deleted and cleared here, so a caller that gets no data has nothing to delete.
    if (data == nullptr || (*resource)->GetResourceLength() < size)
    {
        LOG_FORMAT("The description resource %u is too short.", id);
        delete *resource;
        *resource = nullptr;
        return nullptr;
    }
    return data;
}

// The numbers of the description resources are stored in the scenario
// file's byte order and converted like every other record's.
bool ReadLong(uint32_t id, int32_t* value)
{
    MResource* resource = nullptr;
    const uint8_t* data = DescriptionData(kTypeLONG, id, 4, &resource);
    if (data == nullptr)
        return false;
    uint32_t word = 0;
    // Copied byte by byte because the data pointer need not be aligned for a 32-bit read. When the
    // function fails, `value` keeps what the caller put there.
    std::memcpy(&word, data, 4);
    *value = static_cast<int32_t>(MFile::Flip4Bytes(word));
    delete resource;
    return true;
}

bool ReadDouble(uint32_t id, double* value)
{
    MResource* resource = nullptr;
    const uint8_t* data = DescriptionData(kTypeDOUB, id, 8, &resource);
    if (data == nullptr)
        return false;
    uint8_t bytes[8];
    std::memcpy(bytes, data, 8);
    // Reversing the eight bytes swaps 0 with 7, 1 with 6, 2 with 5 and 3 with 4. It is done on raw
    // bytes, so a value in the wrong byte order is not held as a double.
    if (MFile::currentEndianness != MFile::hostEndianness)
        for (int i = 0; i < 4; i++)
            std::swap(bytes[i], bytes[7 - i]);
    std::memcpy(value, bytes, 8);
    delete resource;
    return true;
}

bool ReadDate(uint32_t id, Scenario::ScenarioDate* date)
{
    MResource* resource = nullptr;
    const uint8_t* data = DescriptionData(kTypeDATE, id, sizeof(Scenario::ScenarioDate), &resource);
    if (data == nullptr)
        return false;
    uint16_t fields[6];
    std::memcpy(fields, data, sizeof(fields));
    for (uint16_t& field : fields)
        field = MFile::Flip2Bytes(field);
    *date = {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    delete resource;
    return true;
}

void ReadText(uint32_t id, MString* field, const char* missingMessage, const char* fallback)
{
    // Only a missing resource brings the message and the fallback. One that is there without data
    // gives the empty text, because ReadScenarioTextResource counts it as read.
    if (!ReadScenarioTextResource(&scenarioResourceFile, id, field))
    {
        LOG_MESSAGE(missingMessage);
        *field = fallback;
    }
}


} // namespace

// Picks and opens the scenario to load. The index is clamped to the table: with three scenarios
// found, -1 becomes 0 and 7 becomes 2. The loaded flag is cleared before anything can fail, so a
// failed start leaves no scenario marked as loaded. On success the container stays open for the
// steps until EndScenarioLoad.
bool StartScenarioLoad(int32_t index)
{
    TRACE_FUNCTION();
    scenario.InitializeNewScenario();
    scenarioLoaded = 0;
    if (index < 0)
        scenarioIndex = 0;
    else if (index < numberScenarios)
        scenarioIndex = index;
    else
        scenarioIndex = numberScenarios - 1;
    // With no scenario found there is no entry to open.
    if (scenarioIndex < 0 || scenarioIndex >= static_cast<int32_t>(kMaxAvailableScenarios))
    {
        scenarioIndex = -1;
        LOG_MESSAGE("There is no scenario to load.");
        TRACE_FAILURE();
        return false;
    }
    scenarioName = availableScenarios[scenarioIndex].fileName;

    MPath folder;
    if (!folder.InitializePathToApplicationDirectory(kScenarioDataFolderName))
    {
        LOG_FORMAT("Could not initialize path for scenario \"%s\".", scenarioName.Data());
        TRACE_FAILURE();
        return false;
    }
    if (!folder.MoveDownOneDirectory(kScenarioFolderName))
    {
        LOG_MESSAGE("Could not find the Scenarios directory.");
        TRACE_FAILURE();
        return false;
    }
    // The container may still be open from a load that was started and not ended; it is closed
    // before the next file is opened through the same object.
    if (scenarioResourceFile.IsOpen())
        scenarioResourceFile.CloseResourceFile();
    if (!scenarioResourceFile.OpenResourceFile(&folder, scenarioName.Data()))
    {
        LOG_FORMAT("Could not open the scenario resource file \"%s\".", scenarioName.Data());
        TRACE_FAILURE();
        return false;
    }
    scenario.SetScenarioFileName(scenarioName);
    scenario.fingerprint = scenarioResourceFile.GetFileResourceInfo();
    return true;
}

// Fills the descriptive fields of the scenario. Nothing here stops the load: a missing text
// becomes "Unknown", a missing date or number of edits is logged and its field left as it was, and
// the step returns true.
bool ReadScenarioDescription()
{
    TRACE_FUNCTION();
    ReadText(1000, &scenario.name, "Could not read the scenario name resource.", "Unknown");
    ReadText(1001, &scenario.author, "Could not read the scenario author resource.", "Unknown");
    ReadText(1002, &scenario.version, "Could not read the scenario version resource.", "Unknown");
    if (!ReadDate(1000, &scenario.creationDate))
        LOG_MESSAGE("Could not read the scenario creation date resource.");
    if (!ReadDate(1001, &scenario.modificationDate))
        LOG_MESSAGE("Could not read the scenario modification date resource.");
    int32_t edits = 0;
    // The stored count is raised by one on loading, so a stored 41 becomes 42.
    if (ReadLong(1000, &edits))
        scenario.numberEdits = static_cast<uint32_t>(edits) + 1;
    else
        LOG_MESSAGE("Could not read the scenario number of edits resource.");
    ReadText(1003, &scenario.shortDescription, "Could not read the scenario short description resource.", "Unknown");
    ReadText(1004, &scenario.longDescription, "Could not read the scenario long description resource.", "Unknown");
    ReadText(1005, &scenario.changes, "Could not read the scenario changes resource.", "Unknown");
    return true;
}

bool ReadScenarioProperties()
{
    TRACE_FUNCTION();
    ReadText(2000, &scenario.distanceUnitName, "Could not read the scenario distance unit name resource.", "km");
    double scale = 0.0;
    if (ReadDouble(2001, &scale))
    {
        scenario.distanceUnitScale = std::fabs(scale);
    }
    else
    {
        LOG_MESSAGE("Could not read the scenario distance unit scale resource.");
        scenario.distanceUnitScale = 256.0;
    }
    ReadText(2002, &scenario.singleMonetaryUnit, "Could not read the scenario single monetary unit resource.",
             "credit");
    ReadText(2003, &scenario.pluralMonetaryUnit, "Could not read the scenario plural monetary unit resource.",
             "credits");
    int32_t money = 0;
    if (ReadLong(2004, &money))
    {
        // A negative amount would turn into a huge one as unsigned, so -50 becomes 0. The 100
        // below is used only when the resource cannot be read.
        scenario.startingMoney = money < 0 ? 0 : static_cast<uint32_t>(money);
    }
    else
    {
        LOG_MESSAGE("Could not read the scenario starting money resource.");
        scenario.startingMoney = 100;
    }
    // These two also read from the open container. The list properties are read here, ahead of the
    // graphics and sound steps, which ask ResourceListsInUse how to load.
    gameCheckManager.ReadGameCheckPropertiesResource(&scenarioResourceFile);
    if (ResourceListManager::resourceListManager != nullptr)
        ResourceListManager::resourceListManager->ReadResourceListPropertiesResource(&scenarioResourceFile);
    return true;
}

bool ReadScenarioSpriteGraphics()
{
    TRACE_FUNCTION();
    if (!ResourceListsInUse())
    {
        LoadSpriteRange(kScenarioSprites, kScenarioSpritesFirst, kScenarioSpritesLast);
        return true;
    }
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    // Level 0 of the lists stands for what is read with the scenario itself. Sprites and sound
    // effects may be mixed in that list, so both are handled in this step, and its sprites are all
    // read at the reduction of kScenarioSprites whatever their ID range.
    const uint32_t count = lists->GetNumberResourcesForLevel(0);
    SetReduction(kScenarioSprites);
    bool lastRead = false;
    for (uint32_t i = 0; i < count; i++)
    {
        uint32_t type = 0, id = 0;
        if (lists->GetResourceInformation(0, i, &type, &id))
        {
            if (type == kTypeSEFF)
                lastRead = soundEffectManager.ReadSoundEffectResource(&scenarioResourceFile, id);
            else if (type == SpriteRecord::kResourceType && SpriteManager::spriteManager != nullptr)
                lastRead = SpriteManager::spriteManager->InitializeNewSprite(&scenarioResourceFile, id);
        }
        if (i % 10 == 0)
            LoadScreenCallback(id, id, lastRead);
    }
    RestoreReduction();
    lists->levelResourcesLoaded[0] = 1;
    return true;
}

bool ReadScenarioTextureGraphics()
{
    TRACE_FUNCTION();
    if (!ResourceListsInUse())
        LoadSpriteRange(kTextureSprites, kTextureSpritesFirst, kTextureSpritesLast);
    return true;
}

bool ReadScenarioTileGraphics()
{
    TRACE_FUNCTION();
    if (!ResourceListsInUse())
        LoadSpriteRange(kTileSprites, kTileSpritesFirst, kTileSpritesLast);
    return true;
}

bool ReadScenarioGameSounds()
{
    TRACE_FUNCTION();
    // The categories are read with or without lists, since the list readers here handle only
    // single sound effects and sprites.
    soundCategoryManager.ReadSoundCategoryResources(&scenarioResourceFile);
    if (!ResourceListsInUse())
    {
        soundEffectManager.ReadSoundEffectResources(&scenarioResourceFile, kGameSoundsFirst, kGameSoundsLast,
                                                    LoadScreenCallback);
        soundEffectManager.ReadSoundEffectResources(&scenarioResourceFile, kMoreGameSoundsFirst, kMoreGameSoundsLast,
                                                    LoadScreenCallback);
    }
    soundEffects.CategorizeSoundEffects(kGameSoundsFirst, kGameSoundsLast);
    return true;
}

// The manager steps: each hands the open container (and the progress callback) to one reader.
#define ORVEX_SCENARIO_STEP(Operation, manager, Reader)                                                            \
    bool Operation()                                                                                               \
    {                                                                                                              \
        TRACE_FUNCTION();                                                                                          \
        manager.Reader(&scenarioResourceFile, LoadScreenCallback);                                                 \
        return true;                                                                                               \
    }
// Each of these lines defines a whole step function. The step returns true whatever its reader
// did, so its result says nothing about the records.
ORVEX_SCENARIO_STEP(ReadScenarioMusicTracks, musicTrackManager, ReadMusicTrackResources)
ORVEX_SCENARIO_STEP(ReadScenarioParticles, particleManager, ReadParticleResources)
ORVEX_SCENARIO_STEP(ReadScenarioProjectiles, projectileManager, ReadProjectileResources)
ORVEX_SCENARIO_STEP(ReadScenarioDebris, debrisManager, ReadDebrisResources)
ORVEX_SCENARIO_STEP(ReadScenarioExplosions, explosionManager, ReadExplosionResources)
ORVEX_SCENARIO_STEP(ReadScenarioEmitters, emitterManager, ReadEmitterResources)
ORVEX_SCENARIO_STEP(ReadScenarioWeapons, weaponManager, ReadWeaponResources)
ORVEX_SCENARIO_STEP(ReadScenarioPlayerAircraft, playerAircraftManager, ReadPlayerAircraftResources)
ORVEX_SCENARIO_STEP(ReadScenarioEnemyAircraft, enemyAircraftManager, ReadEnemyAircraftResources)
ORVEX_SCENARIO_STEP(ReadScenarioEnemyHelicopters, enemyHelicopterManager, ReadEnemyHelicopterResources)
ORVEX_SCENARIO_STEP(ReadScenarioGoodies, goodyManager, ReadGoodyResources)
ORVEX_SCENARIO_STEP(ReadScenarioClouds, cloudManager, ReadCloudResources)
ORVEX_SCENARIO_STEP(ReadScenarioTeleporters, teleporterManager, ReadTeleporterResources)
ORVEX_SCENARIO_STEP(ReadScenarioTurrets, turretManager, ReadTurretResources)
ORVEX_SCENARIO_STEP(ReadScenarioTentacles, tentacleManager, ReadTentacleResources)
ORVEX_SCENARIO_STEP(ReadScenarioGroundUnits, groundUnitManager, ReadGroundUnitResources)
ORVEX_SCENARIO_STEP(ReadScenarioAirBarriers, airBarrierManager, ReadAirBarrierResources)
ORVEX_SCENARIO_STEP(ReadScenarioMapBarriers, mapBarrierManager, ReadMapBarrierResources)
ORVEX_SCENARIO_STEP(ReadScenarioCarriers, carrierManager, ReadCarrierResources)
ORVEX_SCENARIO_STEP(ReadScenarioEnemyRogues, enemyRogueManager, ReadEnemyRogueResources)
ORVEX_SCENARIO_STEP(ReadScenarioGameLevels, gameLevelManager, ReadGameLevelResources)
#undef ORVEX_SCENARIO_STEP

bool ReadScenarioBosses()
{
    TRACE_FUNCTION();
    bossManager.ReadBossResources(&scenarioResourceFile, LoadScreenCallback);
    groundBossManager.UpdateExternalReferences();
    return true;
}

// The ground bosses name snake bosses, read by the next step: their
// references are resolved there, once every record they name is read.
bool ReadScenarioGroundBosses()
{
    TRACE_FUNCTION();
    groundBossManager.ReadGroundBossResourcesUnresolved(&scenarioResourceFile, LoadScreenCallback);
    return true;
}

bool ReadScenarioSnakeBosses()
{
    TRACE_FUNCTION();
    snakeBossManager.ReadSnakeBossResources(&scenarioResourceFile, LoadScreenCallback);
    groundBossManager.UpdateExternalReferences();
    return true;
}

bool ReadScenarioAircraftProgression()
{
    TRACE_FUNCTION();
    aircraftProgressionManager.ReadAircraftProgressionPropertiesResources(&scenarioResourceFile);
    return true;
}

// Sets up the world's layers from one map: three backgrounds and then nine others, twelve in all.
// The layer managers must have read their records beforehand, as ReadScenarioBackgroundMaps sees
// to. The results are not looked at, so a layer that cannot be set up does not keep the following
// ones from being tried.
void SetUpWorldLayers(World& w, uint32_t mapIndex)
{
    World::Layers& layers = w.layers;
    BackgroundLayer* const backgrounds[] = {&layers.backgroundLayer0, &layers.backgroundLayer1,
                                            &layers.backgroundLayer2};
    for (uint32_t layerType = 0; layerType < 3; layerType++)
    {
        backgroundLayerManager.InitializeBackgroundLayer(backgrounds[layerType], layerType, mapIndex);
        LoadScreenRedraw();
    }
    using Layers = World::Layers;
    // Lambdas without captures convert to plain function pointers, which gives the managers'
    // differently named calls one signature. The loop below runs them in this order and offers the
    // load screen a redraw after each.
    bool (*const setUps[])(Layers&, uint32_t) = {
        [](Layers& l, uint32_t map) { return tileLayerManager.InitializeTileLayer(&l.tileLayer, map); },
        [](Layers& l, uint32_t map) { return extraLayerManager.InitializeExtraLayer(&l.extraLayer, map); },
        [](Layers& l, uint32_t map) {
            return groundUnitLayerManager.InitializeGroundUnitLayer(&l.groundUnitLayer, map);
        },
        [](Layers& l, uint32_t map) {
            return airBarrierLayerManager.InitializeAirBarrierLayer(&l.airBarrierLayer, map);
        },
        [](Layers& l, uint32_t map) { return typeLayerManager.InitializeTypeLayer(&l.typeLayer, map); },
        [](Layers& l, uint32_t map) { return particleLayerManager.InitializeParticleLayer(&l.particleLayer, map); },
        [](Layers& l, uint32_t map) { return bossLayerManager.InitializeBossLayer(&l.bossLayer, map); },
        [](Layers& l, uint32_t map) {
            return ambientSoundLayerManager.InitializeAmbientSoundLayer(&l.ambientSoundLayer, map);
        },
        [](Layers& l, uint32_t map) {
            return mapBarrierLayerManager.InitializeMapBarrierLayer(&l.mapBarrierLayer, map);
        },
    };
    for (auto setUp : setUps)
    {
        setUp(layers, mapIndex);
        LoadScreenRedraw();
    }
}

// Reads the maps and all layer records, then sets up the world's layers from map 0, and last reads
// the map sprites when there are no lists. It takes the world, unlike the steps that fill only
// managers, because the layers it sets up belong to the world.
bool ReadScenarioBackgroundMaps(World& w)
{
    TRACE_FUNCTION();
    MResourceFile* file = &scenarioResourceFile;
    mapManager.ReadMapResources(file, LoadScreenCallback);
    backgroundLayerManager.ReadBackgroundLayerResources(file, LoadScreenCallback);
    tileLayerManager.ReadTileLayerResources(file, LoadScreenCallback);
    extraLayerManager.ReadExtraLayerResources(file, LoadScreenCallback);
    groundUnitLayerManager.ReadGroundUnitLayerResources(file, LoadScreenCallback);
    airBarrierLayerManager.ReadAirBarrierLayerResources(file, LoadScreenCallback);
    typeLayerManager.ReadTypeLayerResources(file, LoadScreenCallback);
    particleLayerManager.ReadParticleLayerResources(file, LoadScreenCallback);
    bossLayerManager.ReadBossLayerResources(file, LoadScreenCallback);
    ambientSoundLayerManager.ReadAmbientSoundLayerResources(file, LoadScreenCallback);
    mapBarrierLayerManager.ReadMapBarrierLayerResources(file, LoadScreenCallback);
    LoadScreenRedraw();

    // The world's twelve layers from map 0, the load screen redrawn after each
    // when a display refresh has passed.
    SetUpWorldLayers(w, 0);

    if (!ResourceListsInUse())
        LoadSpriteRange(kMapSprites, kMapSpritesFirst, kMapSpritesLast);
    return true;
}

namespace {

// A step that fills only the record managers: the world is not its business.
template <bool (*Step)()> bool RecordsOnly(World&)
{
    // The step is a template argument, so each one gets its own function with the signature the
    // step table needs.
    return Step();
}

} // namespace

// Runs one load step, numbered from 0. With seven steps ahead of the families, step 6 reads the
// music tracks through the table and step 7 is the first handed to a record family. The container
// must be open, and the steps are meant to run in ascending order, since later ones use what
// earlier ones read.
bool ReadScenarioItem(World& w, int32_t step)
{
    TRACE_FUNCTION();
    // The steps that read no family, then one step per record family.
    static bool (*const kStepsBeforeFamilies[kScenarioLoadStepsBeforeFamilies])(World&) = {
        RecordsOnly<ReadScenarioDescription>,    RecordsOnly<ReadScenarioProperties>,
        RecordsOnly<ReadScenarioSpriteGraphics>, RecordsOnly<ReadScenarioTextureGraphics>,
        RecordsOnly<ReadScenarioTileGraphics>,   RecordsOnly<ReadScenarioGameSounds>,
        RecordsOnly<ReadScenarioMusicTracks>,
    };
    if (step < 0 || step >= ScenarioLoadStepCount())
    {
        LOG_FORMAT("There is no scenario loading step %d.", step);
        TRACE_FAILURE();
        return false;
    }
    if (step < kScenarioLoadStepsBeforeFamilies)
        return kStepsBeforeFamilies[step](w);
    return RecordFamilyOfLoadStep(step)->read(w);
}

// Closes the container and only then marks the scenario as loaded; if closing fails, the flag
// stays 0 and no score tables are created. The scenario name handed to the score tables is read by
// the description step, so this must come after the steps.
bool EndScenarioLoad()
{
    TRACE_FUNCTION();
    if (!scenarioResourceFile.CloseResourceFile())
    {
        LOG_FORMAT("Could not close the scenario resource file \"%s\".", scenarioName.Data());
        TRACE_FAILURE();
        return false;
    }
    scenarioLoaded = 1;
    scoreTableManager.CreateAllScoreTables(scenario.fileName, scenario.name);
    return true;
}

// Takes the scenario out of memory. The world first lets go of its level record, its objects and
// the extra layer's sprites, and only then are the sprites, sounds and records they would still
// refer to deleted. The result of a single deletion is not looked at, so one that fails does not
// stop the others.
bool DestroyScenarioData(World& w)
{
    TRACE_FUNCTION();
    struct Deletion
    {
        const char* message;
        bool (*run)();
    };
    // These run from top to bottom. A missing sprite manager counts as done, since there are no
    // sprites to delete. The sprite and sound effect ranges use the same constants as the load
    // steps, so a range changed there is emptied here too.
    static const Deletion kDeletions[] = {
        {"Deleting scenario sprites.", [] { return SpriteManager::spriteManager == nullptr || SpriteManager::spriteManager->DeleteSprites(kScenarioSpritesFirst, kScenarioSpritesLast); }},
        {"Deleting texture sprites.", [] { return SpriteManager::spriteManager == nullptr || SpriteManager::spriteManager->DeleteSprites(kTextureSpritesFirst, kTextureSpritesLast); }},
        {"Deleting tile sprites.", [] { return SpriteManager::spriteManager == nullptr || SpriteManager::spriteManager->DeleteSprites(kTileSpritesFirst, kTileSpritesLast); }},
        {"Deleting background map sprites.", [] { return SpriteManager::spriteManager == nullptr || SpriteManager::spriteManager->DeleteSprites(kMapSpritesFirst, kMapSpritesLast); }},
        {"Deleting source category resources.", [] { return soundCategoryManager.DeleteResources(1000, 1200); }},
        {"Deleting sound effect resources.", [] { return soundEffectManager.DeleteResources(kGameSoundsFirst, kMoreGameSoundsLast); }},
        // The tracks name the sounds deleted just above; left behind, a reload
        // of the scenario found its tracks already there and lost them.
        {"Deleting music track resources.", [] { return musicTrackManager.DeleteResources(MusicTrackManager::kFirstID, MusicTrackManager::kLastID); }},
        {"Clearing sound effects.", [] {
             soundEffects.categorizationDone = 0;
             soundEffects.categorizedCategories = 0;
             soundEffects.categorizedSoundEffects = 0;
             return true;
         }},
    };
    // The running game's level record is one of the game level records
    // deleted below: nothing may read it after the unload.
    w.control.ForgetLevelRecord();
    // Nothing of a game played on the data outlives it: the world's objects
    // and overlays draw the scenario's sheets and read its records, which go
    // below (debris and particles even fly on from one level into the next),
    // so the next game starts from a fresh world.
    FreshWorld(w, WorldStart::Unload);
    // So are the sheets the extra layer's decorations show, and the world
    // animates that layer at every step, also when a later map has none.
    w.layers.extraLayer.DeleteAllSprites();
    for (const Deletion& deletion : kDeletions)
    {
        LOG_MESSAGE(deletion.message);
        deletion.run();
    }
    // Then each record family's ranges, in the families' order.
    for (const RecordFamily& family : RecordFamilies())
        for (const RecordDeletion& deletion : family.deletions)
        {
            LOG_MESSAGE(deletion.message);
            // Each family brings its own ID ranges and log messages, so a family added to the list
            // needs no change here.
            deletion.deleteRange(deletion.firstID, deletion.lastID);
        }
    scenarioLoaded = 0;
    LOG_MESSAGE("All scenario resources successfully deleted.");
    return true;
}

// Loads a scenario in one call: open, all steps from 0 upward, close. The steps' results are not
// looked at, so only a failure to open or to close the file gives false; a missing description
// text, for example, just leaves its fallback.
bool LoadScenarioThroughLoadSteps(World& w, int32_t index)
{
    TRACE_FUNCTION();
    if (!StartScenarioLoad(index))
    {
        TRACE_FAILURE();
        return false;
    }
    for (int32_t step = 0; step < ScenarioLoadStepCount(); step++)
        ReadScenarioItem(w, step);
    if (!EndScenarioLoad())
    {
        TRACE_FAILURE();
        return false;
    }
    LOG_FORMAT("Scenario \"%s\" loaded with %d levels.", scenario.name.Data(),
               static_cast<int>(gameLevelManager.progression.levelCount));
    return true;
}

// The briefing's step-wise loading of the resources a level's list names.
bool OpenScenarioForLevelResources()
{
    TRACE_FUNCTION();
    MPath folder;
    // The file is found again through scenarioName, which StartScenarioLoad set, because
    // EndScenarioLoad has closed the container. After this come the calls of ReadLevelResource,
    // then CloseScenarioForLevelResources.
    if (!folder.InitializePathToApplicationDirectory(kScenarioDataFolderName) ||
        !folder.MoveDownOneDirectory(kScenarioFolderName))
    {
        LOG_MESSAGE("Could not find the Scenarios directory.");
        TRACE_FAILURE();
        return false;
    }
    if (scenarioResourceFile.IsOpen())
        scenarioResourceFile.CloseResourceFile();
    if (!scenarioResourceFile.OpenResourceFile(&folder, scenarioName.Data()))
    {
        LOG_FORMAT("Could not open the scenario resource file \"%s\".", scenarioName.Data());
        TRACE_FAILURE();
        return false;
    }
    // Set only after the file is open, so the failure paths above leave the reduction alone. It
    // stays in force until CloseScenarioForLevelResources, which must therefore follow a
    // successful open.
    SetReduction(kScenarioSprites);
    return true;
}

// Reads one sound effect or sprite into its manager. False means that the container is closed, the
// type is neither of the two, there is no sprite manager for a sprite, or the read itself failed.
bool ReadLevelResource(uint32_t type, uint32_t resourceID)
{
    if (!scenarioResourceFile.IsOpen())
        return false;
    if (type == kTypeSEFF)
        return soundEffectManager.ReadSoundEffectResource(&scenarioResourceFile, resourceID);
    if (type == SpriteRecord::kResourceType && SpriteManager::spriteManager != nullptr)
        return SpriteManager::spriteManager->InitializeNewSprite(&scenarioResourceFile, resourceID);
    return false;
}

// Ends what OpenScenarioForLevelResources began. The reduction is put back even when the container
// is already closed, so later sprite loads do not inherit it.
void CloseScenarioForLevelResources()
{
    TRACE_FUNCTION();
    RestoreReduction();
    if (scenarioResourceFile.IsOpen())
        scenarioResourceFile.CloseResourceFile();
}

// Renews the references of records that were read before the level's sprites and sounds arrived,
// so it belongs after the last ReadLevelResource. Sound categories and music tracks come first,
// then the families in the order of their references rank, which need not be the order they are
// loaded in.
void UpdateReferencesAfterLevelResources()
{
    TRACE_FUNCTION();
    soundCategoryManager.UpdateExternalReferences();
    musicTrackManager.UpdateExternalReferences();
    // Every family whose records name sprites or sounds, in the order of
    // their references: what the newly read resources complete.
    for (const RecordFamily* family : RecordFamiliesByReferencesRank())
        family->updateReferences();
}
