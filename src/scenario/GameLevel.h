// The level being played, prepared for play from its stored record: a copy of
// the record and the lists the rest of the game works from (enemy groups with
// their drawn sizes, the enemies held back by the at-once limits, goodies,
// teleporters and clouds to place, bosses, waves, music tracks, billboards,
// weather, movies and texts). It lives inside the game control and is filled
// on every level set-up, so a restarted level draws new group sizes.
//
// A slot of the record is used only when its resource was found when the
// scenario loaded (its index is not none) and its maximum is not 0 (bosses:
// when its presence flag is not 0). Used slots are packed in slot order.
#pragma once

#include <cstdint>

#include "GameLevelRecords.h"
#include "OverlayServices.h"
#include "RandomNumber.h"

class EnemyAircraftList;
class EnemyHelicopterList;
class MusicTrackManager;
class SpriteManager;
class SpriteImage;

class GameLevel
{
public:
    static constexpr uint32_t kNone = GameLevelLayout::kNone;
    static constexpr uint32_t kAircraftSlots = 20;
    static constexpr uint32_t kHelicopterSlots = 8;
    static constexpr uint32_t kGoodySlots = 12;
    static constexpr uint32_t kTeleporterSlots = 4;
    static constexpr uint32_t kCloudSlots = 8;
    static constexpr uint32_t kBossSlots = 5;
    static constexpr uint32_t kWaveSlots = 8;
    static constexpr uint32_t kSecondarySlots = 12;
    static constexpr uint32_t kMusicTracks = 8;
    static constexpr uint32_t kEventBillboards = 20;
    static constexpr uint32_t kTutorialBillboards = 10;

    // One group of a kind: its record and the size drawn for this level.
    struct Group
    {
        uint32_t resourceID = kNone;
        uint32_t resourceIndex = kNone;
        uint32_t minimum = 0;
        uint32_t maximum = 0;
        uint32_t drawnCount = 0;
    };
    template <uint32_t N>
    struct GroupList
    {
        Group groups[N];
        uint32_t number = 0;
        uint32_t total = 0;
    };
    // Enemies held back by the at-once limit, released one at a time.
    template <uint32_t N>
    struct HeldBack
    {
        int32_t active = 0;
        uint32_t numberGroups = 0;
        uint32_t resourceID[N] = {};
        uint32_t resourceIndex[N] = {};
        uint32_t count[N] = {};
        uint32_t cursor = 0;
    };
    struct Boss
    {
        uint32_t resourceID = kNone;
        uint32_t resourceIndex = kNone;
    };
    struct BossList
    {
        Boss bosses[kBossSlots];
        uint32_t number = 0;
    };
    struct Announcement
    {
        int32_t on = 0;
        char text[64] = {};
    };

    GameLevel() = default;

    // Binds the managers the level reads; false (silently) when one is missing.
    bool Initialize();
    bool InitializeGameLevel(const GameLevelPropertiesResource* record);
    bool ReloadLevelProperties(const GameLevelPropertiesResource* record);
    // Draws every group's size from the game's generator (one draw per group,
    // in the record's order) and what follows from the sizes: the enemies
    // held back by the at-once limit, whether the level has waves, the early
    // trigger's count. A record's load draws them; the level build draws them
    // again once it has seeded the generator, so a seeded level's groups do
    // not depend on what drew before the build.
    void DrawGroups();
    // With a record, copies it over the level record first; then rebuilds both billboard tables.
    bool ReloadBillboards(const GameLevelPropertiesResource* record);
    bool GetNextExtraEnemyAircraft(uint32_t* resourceIndex);
    bool GetNextExtraEnemyHelicopter(uint32_t* resourceIndex);
    // True once enough of the enemies the destruction rule counts are gone,
    // given the live enemy aircraft, helicopters and ground targets. The
    // first count that is not 0 is taken as the level's initial count.
    bool GetMinimumDestructionCompleted(uint32_t liveAircraft, uint32_t liveHelicopters, uint32_t liveGroundTargets);
    // True when the live enemy aircraft plus helicopters are at or below the
    // summon threshold.
    bool GetSummonSecondaryAircraft(uint32_t liveAircraft, uint32_t liveHelicopters) const;
    // Whether another enemy aircraft may start with `live` alive. A level
    // maximum of 0 sets no limit of its own (the pool's still holds).
    bool AircraftBelowAtOnceLimit(uint32_t live) const;

    // The size of a group between its minimum and maximum, one draw of
    // `random`; a range that is not positive gives the minimum.
    static uint32_t DrawGroupCount(RandomGenerator& random, uint32_t minimum, uint32_t maximum);

    int32_t initialized = 0;
    SpriteManager* spriteManager = nullptr;
    MusicTrackManager* musicTrackManager = nullptr;
    // The pools whose at-once limits a level raises: its world's, lent by the
    // world that owns the level when it is made (none: no limit is raised).
    EnemyAircraftList* enemyAircraftPool = nullptr;
    EnemyHelicopterList* enemyHelicopterPool = nullptr;
    // The generator the groups' sizes are drawn from: its world's, lent the
    // same way (none: the level's own).
    LentGenerator random;

    GameLevelPropertiesResource record{};

    GroupList<kAircraftSlots> enemyAircraft;
    HeldBack<kAircraftSlots> heldBackAircraft;
    GroupList<kHelicopterSlots> enemyHelicopters;
    HeldBack<kHelicopterSlots> heldBackHelicopters;
    GroupList<kGoodySlots> goodies;
    GroupList<kTeleporterSlots> teleporters;
    GroupList<kCloudSlots> clouds;

    uint32_t completionRule = 0;
    uint32_t destructionRule = 0;
    uint32_t numberComponents = 0;
    uint32_t componentsRequired = 0;

    BossList groundBosses, rogues, airBosses, snakeBosses, secondGroundBosses;
    int32_t carrierPresent = 0;
    uint32_t carrierID = kNone, carrierIndex = kNone;
    int32_t timeBonusOn = 0;
    double levelTimeLimit = 0.0;
    double timeBonusFactor = 0.0;
    double minimumDestructionFraction = 0.0;
    uint32_t maximumEnemyAircraftAtOnce = 0;
    uint32_t maximumEnemyHelicoptersAtOnce = 0;
    // Every rogue the level starts escapes instead of being destroyed.
    int32_t rogueEscapes = 0;

    // Reinforcement waves and the final wave.
    int32_t hasWaves = 0;
    GroupList<kWaveSlots> waves;
    uint32_t numberWaves = 0;
    double minimumWaveInterval = 0.0, maximumWaveInterval = 0.0;
    uint32_t wavesRequired = 0;
    int32_t earlyTriggerOn = 0;
    double earlyTriggerFraction = 0.0;
    uint32_t earlyTriggerCount = 0;
    int32_t hasWaveGoodies = 0;
    GroupList<kWaveSlots> waveGoodies;
    int32_t hasFinalWave = 0;
    GroupList<kWaveSlots> finalWave;

    int32_t hasIntroMovie = 0;
    char introMovieName[64] = {};
    int32_t hasEndMovie = 0;
    char endMovieName[64] = {};
    char briefingText[1024] = {};
    char shortBriefingText[256] = {};

    int32_t usesMusicTracks = 0;
    uint32_t numberMusicTracks = 0;
    uint32_t musicTrackID[kMusicTracks] = {};
    uint32_t musicTrackIndex[kMusicTracks] = {};

    GroupList<kSecondarySlots> secondaryAircraft;
    double summonPercentage = 0.0;
    uint32_t summonThreshold = 0;

    // The billboard tables (event and tutorial entries).
    BillboardTables billboards{};

    int32_t weatherOn = 0, secondWeatherOn = 0;
    uint32_t weatherFirstImageID = kNone, weatherImageCount = 0;
    double weatherIntensity = 0, weatherIntensityVariation = 0, weatherIntensityTime = 0;
    double weatherImageScaling = 0, weatherAnimationRate = 0;

    int32_t briefingAudioOn = 0, hasBriefingAudio = 0;
    uint32_t briefingAudioID = kNone, briefingAudioIndex = kNone;
    int32_t warpOutAudioOn = 0;
    uint32_t warpOutAudioID = kNone, warpOutAudioIndex = kNone;
    int32_t warpSpawnAudioOn = 0;
    uint32_t warpSpawnAudioID = kNone, warpSpawnAudioIndex = kNone;

    Announcement groundBossAnnouncement, rogueAnnouncement, snakeBossAnnouncement, airBossAnnouncement,
        secondGroundBossAnnouncement;

    // Minimum destruction state (consumed in play).
    uint32_t destructionInitialCount = 0, destructionThreshold = 0, destructionRemaining = 0;
    int32_t destructionCountTaken = 0;
};
