// Builds the game's data folder "Orvex Saltra Data" from code: the sprite
// fonts, the interface sprite sheets, the splash picture, the interface
// sounds "Sounds.orvx", the dialogs "Dialogs.orvx", the start-up movie
// "Movies/Startup.mov" and the demo scenario
// "Scenarios/Orvex Saltra.orvx" (its titles, check record, sound categories
// and sound effects, billboard sheet, three levels and their progression,
// three player aircraft and their sheets),
// each container
// written through the engine's own writers (MResourceFile, SpriteHandler's
// 'SPRT' output, the 'PICT' layout of PictureResource).
//
// The files are big-endian, like the data the game was made for: the sheets
// are built and the containers closed with the process byte order
// (MFile::currentEndianness) set to big-endian, which is exactly how the
// writers store data of a foreign order. Every run gives the same bytes: the
// containers and records carry a fixed creation date, and everything drawn
// is deterministic.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FontRasterizer.h"
#include "MPath.h"
#include "ParticlePropertiesResource.h"
#include "PlatformPicture.h"
#include "EmitterPropertiesResource.h"
#include "PlayerAircraftRecord.h"
#include "ProjectilePropertiesResource.h"
#include "SoundSynth.h"
#include "SpriteArt.h"
#include "WeaponPropertiesResource.h"

class DataBuilder
{
public:
    static constexpr const char* kDataFolderName = "Orvex Saltra Data";
    static constexpr const char* kScenarioTitle = "Orvex Saltra";

    // `applicationFolder`: where the data folder is made (beside the program).
    bool Build(const std::string& applicationFolder);
    // Every sheet built, side by side, with its ID: a picture to look at.
    bool WriteContactSheet(const std::string& path);

    const std::string& FailureText() const { return failure; }

    // The survey of the interface sheets this builder makes.
    static const std::vector<SheetPlan>& InterfaceSheets();

    // The demo scenario's particle kinds ('PART' records, host order) and their sheets.
    static constexpr uint32_t kParticleSparkSheet = 29000;
    static constexpr uint32_t kParticlePuffSheet = 29001;
    struct ParticleKind
    {
        uint32_t id;
        const char* description;
        ParticlePropertiesResource record;
    };
    static const std::vector<ParticleKind>& ParticleKinds();

    // The demo scenario's projectile kinds ('PROJ' records, host order) and their sheets.
    static constexpr uint32_t kTracerSheet = 29010;
    static constexpr uint32_t kMissileSheet = 29011;
    static constexpr uint32_t kBeamSheet = 29012;
    static constexpr uint32_t kBombSheet = 29013;
    static constexpr uint32_t kCraterSheet = 29014;
    static constexpr uint32_t kSplashSheet = 29015;
    static constexpr uint32_t kGlowSheet = 29016;
    struct ProjectileKind
    {
        uint32_t id;
        const char* description;
        ProjectilePropertiesResource record;
    };
    static const std::vector<ProjectileKind>& ProjectileKinds();

    // The demo scenario's emitters and weapons ('EMIT' and 'WEAP' records,
    // host order) and the weapon slots of its three aircraft (WeaponKinds.cpp).
    struct EmitterKind
    {
        uint32_t id;
        const char* description;
        EmitterPropertiesResource record;
    };
    static const std::vector<EmitterKind>& EmitterKinds();
    struct WeaponKind
    {
        uint32_t id;
        const char* description;
        WeaponPropertiesResource record;
    };
    static const std::vector<WeaponKind>& WeaponKinds();
    // Fills the weapon slots and trigger modes of demo aircraft `number` (0 to 2).
    static void ArmAircraft(uint32_t number, PlayerAircraftPropertiesResource& record);

private:
    struct Record
    {
        uint32_t type;
        uint32_t id;
        std::string description;
        std::vector<uint8_t> bytes;
    };
    struct Shown
    {
        uint32_t id;
        platform::Picture collage;
    };

    bool LoadFaces();
    bool BuildFonts(std::vector<Record>& records);
    bool BuildSheets(const std::vector<SheetPlan>& plans, uint32_t firstID, uint32_t lastID,
                     std::vector<Record>& records);
    // The demo scenario's three level records and its level progression.
    void BuildLevels(std::vector<Record>& records);
    // The demo scenario's three player aircraft records and their sheets
    // (AircraftPlans.cpp).
    bool BuildPlayerAircraft(std::vector<Record>& records);
    // The demo scenario's four enemy aircraft records and their sheets
    // (EnemyPlans.cpp).
    bool BuildEnemyAircraft(std::vector<Record>& records);
    // The enemy helicopter kinds and their sheets (HelicopterPlans.cpp).
    bool BuildEnemyHelicopters(std::vector<Record>& records);
    // The snake boss kind and its sheets (SnakeBossPlans.cpp).
    bool BuildSnakeBosses(std::vector<Record>& records);
    // The demo scenario's goody records and their sheets (GoodyPlans.cpp).
    bool BuildGoodies(std::vector<Record>& records);
    // The demo scenario's cloud records and their sheets (CloudPlans.cpp).
    bool BuildClouds(std::vector<Record>& records);
    // The demo scenario's teleporter record and its sheets (TeleporterPlans.cpp).
    bool BuildTeleporters(std::vector<Record>& records);
    // The demo scenario's ground boss record and its sheets (GroundBossPlans.cpp).
    bool BuildGroundBosses(std::vector<Record>& records);
    // The decorations, ambient sound and particle emitters of the first two
    // demo maps and the decoration sheets (LayerPlans.cpp).
    bool BuildLayerPlans(std::vector<Record>& records);
    // The demo scenario's map barrier kind, its sheets and the first level's
    // map barrier layer (MapBarrierPlans.cpp).
    bool BuildMapBarriers(std::vector<Record>& records);
    // The air barrier kinds and the second and third maps' air barrier layers
    // (AirBarrierPlans.cpp).
    bool BuildAirBarriers(std::vector<Record>& records);
    // The demo scenario's turret kinds and their sheets (TurretPlans.cpp).
    bool BuildTurrets(std::vector<Record>& records);
    // The demo scenario's tentacle kind and its sheets (TentaclePlans.cpp).
    bool BuildTentacles(std::vector<Record>& records);
    // The demo scenario's carrier design and its hull sheet (CarrierPlans.cpp).
    bool BuildCarriers(std::vector<Record>& records);
    // The demo maps' boss placement layers (BossLayerPlans.cpp).
    bool BuildBossLayers(std::vector<Record>& records);
    // The demo scenario's rogue record and its sheets (RoguePlans.cpp).
    bool BuildEnemyRogues(std::vector<Record>& records);
    // The demo scenario's air boss kind and its sheets (BossPlans.cpp).
    bool BuildBosses(std::vector<Record>& records);
    // The demo scenario's ground unit kinds, their sheets and the three maps'
    // ground unit layers (GroundUnitPlans.cpp).
    bool BuildGroundUnits(std::vector<Record>& records);
    bool BuildSplash(std::vector<Record>& records);
    // "Dialogs.orvx": every dialog of the screens (DialogPlans.h).
    bool BuildDialogs(std::vector<Record>& records);
    // The songs of the "Music" folder, encoded with their tags.
    bool BuildSongs(const std::filesystem::path& folder);
    // A 'SPRT' record of the frames, in the data set's byte order. An `across`
    // of 0 takes the grid the layout chooses.
    bool MakeSheet(uint32_t id, const char* name, const std::vector<platform::Picture>& frames, bool exactCells,
                   uint32_t loopFormat, double frameRate, uint32_t tiling, uint32_t across, uint32_t down,
                   std::vector<Record>& records);
    // The start-up movie in the data folder's "Movies" (StartupMovie.h).
    bool BuildMovies(const std::filesystem::path& dataFolderPath);
    // The demo scenario "Orvex Saltra.orvx" in the data folder's "Scenarios".
    bool BuildScenario(const std::filesystem::path& dataFolderPath, std::vector<Record>& records);
    // The particle sheets and records of the demo scenario.
    bool AddParticles(std::vector<Record>& records);
    // The debris sheet and the debris and explosion records of the demo scenario (EffectKinds.h).
    bool AddDebrisAndExplosions(std::vector<Record>& records);
    // The projectile sheets and records of the demo scenario (ProjectileKinds.cpp).
    bool AddProjectiles(std::vector<Record>& records);
    // The emitter and weapon records of the demo scenario (WeaponKinds.cpp).
    void AddWeapons(std::vector<Record>& records);
    // The sounds `make` synthesises, as records.
    bool AddSounds(bool (*make)(std::vector<SoundSynth::Resource>&), std::vector<Record>& records);
    // Writes into the data folder, or into `folder` when one is given, in
    // the given byte order (the data set's, big-endian, by default).
    bool WriteContainer(const char* fileName, const std::vector<Record>& records, MPath* folder = nullptr,
                        int byteOrder = 0);
    // The demo scenario's aircraft plan ('PLPR') over its three aircraft.
    void BuildAircraftProgression(std::vector<Record>& records);
    // Sample saved games and score files in both byte orders, in the folder
    // "Orvex Saltra Fixtures" beside the data folder (PersistenceFixtures.h).
    bool BuildPersistenceFixtures(const std::filesystem::path& applicationFolder);
    bool Fail(const std::string& text);

    FontRasterizer fonts;
    MPath dataFolder;
    std::vector<Shown> shown;
    std::string failure;
};
