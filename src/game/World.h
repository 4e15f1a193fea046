// The game world: everything a game changes, in one object of three parts by
// how long they live.
//
// - The program part (WorldProgram): what the world is handed (its read-only
//   table, the sources it calls, the start it is built from, the switches),
//   what it counts over its whole life, its generator, clock and view, the
//   limits on the clock before the next hit on the ship, goody refusal or
//   rogue's cry may come (set back only with a clock started from the
//   world's start), and the objects it owns and wires once (the game control, the collision field,
//   the inventory, the HUD, the radar, every family's pool, the effects' pools
//   and the map's layers). Their contents are a game's: a new game empties
//   them in their own storage (ResetWorldFamilies).
// - The game part (WorldGame): the requests, view, panel, prompts shown,
//   texts and what the step carries from level to level, and what the sound
//   effects and the drones remember of the game's sounds. Reset by every new
//   game.
// - The level part (WorldLevel): the step's state, the specials, the mega
//   ball and bomb, the warp-out, the homing aim's warning, the level
//   script's flags and the enemies' flags. Reset by every level's start and every new game.
//
// Each part is reset by one assignment in one place (FreshWorld), so a field
// is reset with the part it is declared in. The world is reached through its
// members alike (`w.timer`, `w.panel`, `w.step` ...); no name of its own is
// bound to them, and no code names a world it was not handed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "AirBarrierLayer.h"
#include "AirBarrierList.h"
#include "AmbientSoundLayer.h"
#include "BackgroundLayer.h"
#include "BossLayer.h"
#include "AircraftFleet.h"
#include "AircraftProgressionManager.h"
#include "BossList.h"
#include "Carrier.h"
#include "CloudList.h"
#include "CollisionDetection.h"
#include "MeetingSet.h"
#include "Collisions.h"
#include "DamageRules.h"
#include "EffectPools.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "ExtraLayer.h"
#include "Game.h"
#include "GameControl.h"
#include "GoodyInventory.h"
#include "GoodyList.h"
#include "GroundBossList.h"
#include "GroundUnitLayer.h"
#include "GroundUnitList.h"
#include "HudItems.h"
#include "KindPool.h"
#include "MapBarrierLayer.h"
#include "LevelScript.h"
#include "MapBarrierList.h"
#include "PlayerAircraftList.h"
#include "MegaBall.h"
#include "ParticleLayer.h"
#include "Radar.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "SnakeBossList.h"
#include "TeleporterList.h"
#include "TileLayer.h"
#include "TypeLayer.h"
#include "VideoTimer.h"
#include "TutorialPrompts.h"
#include "ViewTransform.h"
#include "WarpEffects.h"
#include "Weapon.h"

struct GoodyPropertiesResource;
struct MapLayers;
struct WorldEffectPools;
struct WorldTables;
class SpriteImage;
struct SongsFor;

// Hears the name of each item of a frame in the order it is drawn: a
// family's glows and bodies, a layer, an overlay. A diagnostic; none in the
// game.
using DrawPassRecorder = void (*)(const char* item);
// Hears the name of each pool (and the tutorial prompts) in the order the
// world step updates them. A diagnostic; none in the game.
using StepPassRecorder = void (*)(const char* pool);

// What lives for the program: what the world is handed when it is made
// (its read-only table, the sources it calls, the start it is built from, the
// switches), what it counts over its whole life, its generator, clock and
// view, and the objects it owns, made once and wired once (the constructor,
// the start-up and LendWorldPools lend their addresses to the families):
// the game control, the collision field, the goody inventory, the HUD, the
// radar, the pools of every family, the effects' pools and the map's layers.
// Nothing here is reset by assignment: a fresh world seeds the generator and
// sets the clock from `start` (putting the hit limits back with the clock),
// and empties the objects' contents in their
// own storage (ResetWorldFamilies), keeping their buffers and their wiring.
struct WorldProgram
{
    // What a world is built from: the game clock of the level build (below 0
    // the system clock) and the seed of the game's generator once the level's
    // layers are built (below 0 as they left it). Set by whoever starts the
    // world; a fresh world keeps them.
    struct Start
    {
        double worldStartClock = -1.0;
        int64_t worldRandomSeed = -1;

        bool operator==(const Start&) const = default;
    };

    // The game's generator: its seed and the draws since it was seeded
    // (`RandomNumber` draws from it). A fresh world with a start seed seeds it.
    using Random = RandomGenerator;

    // Switches a fresh world keeps: the tutorial prompts on or off (tests and
    // demos run without them) and the gap after a prompt.
    struct Switches
    {
        int32_t billboardTutorialModeActive = 1;
        double billboardTutorialMinimumWaitTime = 2.0;

        bool operator==(const Switches&) const = default;
    };

    // What the world calls through plain functions, installed by whoever
    // owns it: the shell, the game's own families or a test's stand-ins. The
    // world is made with an answer in each but the two diagnostics, and an
    // owner replaces one with another, never with none.
    struct Sources
    {
        // The player's commands of a step: the shell's devices or a test's
        // script (NoWorldControls by default: no commands).
        WorldControlsSource controls = &NoWorldControls;
        // The saved-game manager's cached game, for a resumed start (the
        // manager's by default).
        CachedGameSource cachedGame = &SavedGameManagerCachedGame;
        // The rule a goody contact calls (PickUpGoody by default); a test
        // puts its own to hear the contacts.
        GoodyPickUpRule goodyPickUp = nullptr;
        // The objects the tutorial prompts point at: the world's pools by
        // default (worldTutorialTargetSources).
        TutorialTargetSources tutorialTargets;
        // The families the level script starts and counts
        // (InstallLevelScriptWorld); an empty entry is a family not there.
        LevelScriptWorld levelScript;
        // Hears the draw order of each frame (DrawWorld). A diagnostic: none
        // in the game.
        DrawPassRecorder drawPass = nullptr;
        // Hears the pool order of each step (WorldStep). A diagnostic: none
        // in the game.
        StepPassRecorder stepPass = nullptr;
    };

    // World steps run and world frames drawn in the world's whole life.
    struct Counters
    {
        uint64_t stepsRun = 0;
        uint64_t framesDrawn = 0;

        bool operator==(const Counters&) const = default;
    };

    // The in-game screen's pace against the real clock: the next step is due
    // when the clock reaches `lastUpdateTime` (GameScreen.h). Set again to
    // the clock's time by each game's and level's start and by a resume.
    struct Pace
    {
        double lastUpdateTime = 0.0;
    };

    // The hits on the controlled ship (PlayerShipDamaged): how many, the
    // last one's damage and time. Kept for the world's whole life.
    struct HitReport
    {
        uint32_t hits = 0;
        double lastDamage = 0.0;
        double lastTime = 0.0;
    };

    // The game times before which a hit of each kind on the controlled ship,
    // a refusal of a goody or a rogue's cry may not come again. Kept over
    // games and levels: the clock only moves on between them, so a limit
    // left by the last level or game is past by the time the next one
    // starts. A fresh world whose clock starts from `start.worldStartClock`
    // puts them back to 0 with its clock (a limit set on the clock's earlier
    // run would hold for that run's length).
    struct HitTimers
    {
        double nextMapBarrierDamageTime = 0.0;
        double nextAirBarrierDamageTime = 0.0;
        double nextFlakHitTime = 0.0;
        double nextEnemyAircraftHitTime = 0.0;
        double nextEnemyHelicopterHitTime = 0.0;
        double nextEnemyRogueHitTime = 0.0;
        double nextAirBossHitTime = 0.0;
        double nextSnakeBossHitTime = 0.0;
        double nextTentacleHitTime = 0.0;
        double nextUngrabbableGoodyTime = 0.0;
        double nextEnemyRogueOuchTime = 0.0;
        // The spacing of the goody refusals' and the rogues' cries (the hits
        // are spaced by kShipContactInterval, CollisionDetection.h).
        static constexpr double kGoodyRefusalInterval = 5.0;
        static constexpr double kRogueCryInterval = 1.0;

        bool operator==(const HitTimers&) const = default;
    };

    // The current level's map: the three ground meshes (the bottom one, the
    // middle one of twice its density, the top one of four times), the tile
    // and terrain type grids and the seven placement layers. A scenario load
    // builds them from its first map, each level build from the level's map;
    // a new game and an unload take back what the placement layers placed
    // (ResetWorldFamilies). The step animates the decorations and the
    // particle emitters, the draw pass draws the ground from them, and the
    // placement layers start their objects in the pools LendWorldPools lends
    // them. Declared last, so that a world takes them down before the pools
    // they placed into.
    struct Layers
    {
        BackgroundLayer backgroundLayer0;
        BackgroundLayer backgroundLayer1;
        BackgroundLayer backgroundLayer2;
        TileLayer tileLayer;
        TypeLayer typeLayer;
        ExtraLayer extraLayer;
        GroundUnitLayer groundUnitLayer;
        AirBarrierLayer airBarrierLayer;
        ParticleLayer particleLayer;
        BossLayer bossLayer;
        AmbientSoundLayer ambientSoundLayer;
        MapBarrierLayer mapBarrierLayer;

        // The twelve as the map manager builds them (MapManager.h).
        MapLayers Map();
    };

    // The read-only table (WorldTables.h): the conversions, the level stage,
    // the cheats and the record managers. The program's is the shell's,
    // handed in when the world is made; a test lends its own. Never none: a
    // world is made on a table, and a test puts another in its place only.
    WorldTables* tables;
    Sources sources;
    Start start;
    Switches switches;
    // World steps run and world frames drawn in the world's whole life.
    Counters counters;
    Pace pace;
    HitReport hitReport;
    HitTimers hitTimers;
    // The combat statistics: every event of the world's life by kind and the
    // running game's six counts, which a new game's start puts back to 0 (or
    // to a resumed game's). The shell installs the pilots' counters.
    CombatStatistics statistics;
    // The game's generator: a fresh world with a start seed seeds it, and the
    // level build seeds it again for the level's groups and placements.
    Random random;
    // The world's clock: what every family of the world times by (its
    // `clock`) and moves by (its FrameDuration). In a game only the world
    // step moves it, by the step's time, so a pause stops it; outside a game
    // the loop times it by the frames, for the screens that run pieces of
    // the world (the briefing's flight, the ship choice, the flying texts).
    // The screens, the sounds and the movies keep the program's own clock.
    // Lent with the effects' table (`EffectPools::timer`) and by
    // LendWorldPools; a fresh world with a start clock sets it.
    VideoTimer timer;
    // The view the world is drawn through: the visible area and the point the
    // view follows with the screen point it is shown at. Worked out once per
    // frame shown (UpdateWorldView); what culls or draws on the play field is
    // handed it. The visible area is the screen's, and the next view update
    // sets the point followed.
    ViewTransform viewTransform;

    // The objects of the world, each emptied in its own storage by a fresh
    // world (ResetWorldFamilies) and wired once: no other world reaches them.
    GameControl control;          // the game and its current level
    Collisions field;             // the collision field
    // The collision passes' scratch of the pairs one tested object met:
    // begun anew for every object a pass tests, so nothing of it outlives
    // one test and a fresh world leaves it be.
    MeetingSet meetings;
    GoodyInventory inventory;     // the goodies the player holds
    HudItems hud;                 // the HUD's speech and placards
    Radar radar;                  // the radar
    Weapon goodyMegaWeapon;       // the mega weapon special's gun
    // Whom the world's sounds are for: its game's sound memory (`sounds`),
    // its clock and its generator. Set once by the constructor and handed to
    // everything that plays the world's sounds (`effects.sounds`, the HUD,
    // the billboard, the game's own calls), so a sound started for this
    // world is remembered, timed and picked by it whichever world stepped
    // last.
    SoundEffectsFor soundsFor;
    // Whose drones the world's calls play: its game's drones (`drones`),
    // picked for `soundsFor`, timed by its clock. Set once by the
    // constructor, handed with every call the game makes to the drones.
    DronesFor dronesFor;
    // The effects' pools and overlays (WorldEffects.h), made once with the
    // world; `effects` is the table of them the families are lent, pointing
    // into `effectPools` (and at the level's enemy flags, the view, the
    // generator and the clock) for the world's whole life. Every entry of the
    // world's table is set when the world is made: the world's own code
    // reaches the effects through it without asking whether one is there. A
    // test may lend a stand-in of its own in an entry's place, never none.
    std::unique_ptr<WorldEffectPools> effectPools;
    EffectPools effects;
    // The pools of the families. Made ready once (the start-up and
    // PrepareWorldPools) and lent once to the families that reach them
    // (LendWorldPools); the world step, the draw pass and the collision
    // passes reach them here.
    EnemyAircraftList enemyAircraftList;
    EnemyHelicopterList enemyHelicopterList;
    EnemyRogueList enemyRogueList;
    MapBarrierList mapBarrierList;
    TeleporterList teleporterList;
    GoodyList goodies;              // the goodies lying in the world
    CloudList clouds;               // the clouds drifting over it
    AirBarrierList airBarrierList;  // the air barriers
    GroundUnitList groundUnitList;  // the ground units
    // The player's aircraft and escorts.
    PlayerAircraftList playerAircraftList;
    // The fleet the scenario's aircraft plan has handed out in this game
    // (given, lost and reserve entries): lent by the start-up to the plan's
    // manager, which keeps only the plan.
    AircraftFleet fleet;
    BossList bossList;              // the air bosses
    SnakeBossList snakeBossList;    // the snake bosses
    GroundBossList groundBossList;  // the ground bosses
    // The player's carrier: withdrawn by a fresh world.
    Carrier carrier;
    // The item indicator's targets over this world's pools (its indicator is
    // lent them by the start-up).
    IndicatorTargetSources indicatorTargets;
    // The pools of the kinds added to the game's own (KindPool.h), one for
    // each added kind whose row makes one, made with the world in the order
    // of the kinds and reached by AddedKindPoolOf.
    std::vector<AddedKindPool> addedPools;
    // The current level's map. Declared last, so that a world takes the
    // layers down before the pools they placed into.
    Layers layers;

    explicit WorldProgram(WorldTables& tables);
    ~WorldProgram();
    WorldProgram(const WorldProgram&) = delete;
    WorldProgram& operator=(const WorldProgram&) = delete;
};

// What lives for a game: set by the game's start, carried from level to
// level, and put back to these values by every new game with one assignment
// (FreshWorld). A field added here is reset with the rest.
struct WorldGame
{
    // The requests between the world step and the screens (raised by one
    // side, cleared by the side that serves them).
    struct Requests
    {
        int32_t restartGameWhenPausingGame = 0;
        int32_t restartGameWhenStartingLevel = 0;
        int32_t startNextLevel = 0;
        // The program quits, or the in-game dialog's abandon button was used:
        // the in-game screen ends the game and fades out (GameScreen.h).
        int32_t quitGame = 0;
        int32_t abandonGame = 0;

        bool operator==(const Requests&) const = default;
    };

    // The view: the zoom, the ship's display point and insets, the clamp and
    // edge limits, the background offsets.
    struct View
    {
        double screenScale = 1.0;
        double screenScaleTarget = 0.8;
        int32_t key7Down = 0;
        // Set by the ship selection while it draws the world behind it: the
        // zoom then aims at the close view.
        int32_t shipSelectionShown = 0;
        double shipDisplayInsetX = 0, shipDisplayInsetY = 0;
        double minimumShipDisplayInsetX = 0, minimumShipDisplayInsetY = 0, maximumShipDisplayInsetX = 0,
               maximumShipDisplayInsetY = 0;
        double minimumMapShipX = 0, maximumMapShipX = 0, minimumMapShipY = 0, maximumMapShipY = 0;
        double minimumFreeShipX = 0, maximumFreeShipX = 0, minimumFreeShipY = 0, maximumFreeShipY = 0;
        double edgeAvoidanceMinimumMapShipX = 0, edgeAvoidanceMaximumMapShipX = 0, edgeAvoidanceMinimumMapShipY = 0,
               edgeAvoidanceMaximumMapShipY = 0;
        double backgroundXOffset = 0, backgroundYOffset = 0;
        double backgroundAreaWidth = 0, backgroundAreaHeight = 0;
        double shipDisplayX = 0, shipDisplayY = 0;

        bool operator==(const View&) const = default;
    };

    // The information panel: its layout (set when a game begins), the ship
    // icon, the nameless boss's label, the flash and the damage display.
    struct Panel
    {
        double hudScoreTextX = 0, hudScoreTextY = 0, hudScoreNumberX = 0, hudScoreNumberY = 0;
        double hudShieldTextX = 0, hudShieldTextY = 0, hudShieldBarX = 0, hudShieldBarY = 0;
        uint32_t hudShieldBarNumber = 50;
        double hudShieldBarSpacing = 4, hudShieldBarFraction = 0.02;
        double hudPlanesTextX = 0, hudPlanesTextY = 0, hudPlanesIconX = 0, hudPlanesIconY = 0,
               hudPlanesIconSpacing = 32;
        double bossNameX = 0, bossNameY = 0, bossBarX = 0, bossBarY = 0;
        uint32_t bossHealthBarNumber = 50;
        double bossHealthBarSpacing = 4, bossHealthBarFraction = 0.02;
        SpriteImage* playerShipSpriteImage = nullptr;
        // The boss gauge's label for a boss without a name.
        char bossShieldsLabel[256] = {};
        double hudFlashFrame = 0;
        int32_t damageDisplayActive = 0;
        double damageDisplayStartTime = 0, damageDisplaySeverity = 0, damageDisplayRemaining = 0;

        bool operator==(const Panel&) const = default;
    };

    // The tutorial prompts and the billboard's other "shown" flags.
    struct Tutorial
    {
        int32_t billboardTutorialActive[10] = {};
        int32_t billboardTutorialShipsShown = 0, billboardTutorialWeaponsShown = 0,
                billboardTutorialGoodiesShown = 0, billboardTutorialAirBossesShown = 0,
                billboardTutorialSnakeBossesShown = 0, billboardTutorialGroundBossesShown = 0,
                billboardTutorialWarpOutShown = 0, billboardTutorialBarriersShown = 0,
                billboardTutorialTeleportersShown = 0;
        double billboardTutorialNextShowTime = 0.0;
        int32_t billboardTutorialBarriersShowNow = 0;
        double billboardTutorialBarriersDisplayX = 0.0, billboardTutorialBarriersDisplayY = 0.0;

        bool operator==(const Tutorial&) const = default;
    };

    // The texts a game fills once from the strings table.
    struct Texts
    {
        char goOrvexWarriorString[256] = {};
        char enemyUnitsAppearingString[256] = {}, getBossString[256] = {}, getGroundBossString[256] = {},
             getSnakeBossString[256] = {}, getEnemyRogueString[256] = {}, bossAppearingString[256] = {},
             prepareToWarpToNextLevelString[256] = {}, prepareForFinalWarpString[256] = {},
             timeBonusString[256] = {}, enemyReinforcementsAppearingString[256] = {},
             enemyWaveAppearingString[256] = {};
        char bossShieldsString[256] = {};
        char primaryWeaponNotAuthorizedString[256] = {}, secondaryWeaponNotAuthorizedString[256] = {},
             tertiaryWeaponNotAuthorizedString[256] = {};
        char primaryWeaponMaxedString[256] = {}, secondaryWeaponMaxedString[256] = {},
             tertiaryWeaponMaxedString[256] = {};
        char machineGunModeActiveString[256] = {}, powerChargeModeActiveString[256] = {},
             shieldsMaxedString[256] = {};
        char rogueOuchiesStrings[8][256] = {};

        bool operator==(const Texts&) const = default;
    };

    // What the step keeps from level to level: the game clock at which the
    // game was paused, the mega ball's beam texture, looked up once, and
    // whether a shot goody has given its warning (given once, until the game
    // moves on to its next level: BeginNextLevel clears it; a level started
    // again keeps it).
    struct Carried
    {
        double gamePauseTime = 0.0;
        SpriteImage* goodyMegaBallSwooshImage = nullptr;
        int32_t skipShootGoodyWarning = 0;

        bool operator==(const Carried&) const = default;
    };

    Requests requests;
    View view;
    Panel panel;
    Tutorial tutorial;
    Texts texts;
    Carried carried;
    // What the sound effects' player remembers of this game's sounds (its
    // channels' use, the repeat guard, the categories' picks, the listener):
    // handed to it with every sound the world plays (`soundsFor`).
    SoundEffectsMemory sounds;
    // What the drone player remembers of this game's drones (the world's
    // sources, which the level build installs, the channels, the sort, the
    // listener): handed to it with every call the world makes (`dronesFor`).
    DroneMemory drones;

    bool operator==(const WorldGame&) const = default;
};

// What lives for a level: put back to these values by every level's start
// (and every new game) with one assignment (FreshWorld). A field added here
// is reset with the rest.
struct WorldLevel
{
    // The world step's own state in the level: the freeze under a tutorial
    // prompt, the held buttons, the level state machine's clock and mode, the
    // reinforcement schedule, the secondary aircraft and a held ship selection.
    struct Step
    {
        int32_t freezeAction = 0;
        int32_t freezeStarted = 0;
        double freezeStartTime = 0.0;
        double freezeEndTime = 0.0;
        int32_t prevGoodyPressed = 0, useGoodyPressed = 0, nextGoodyPressed = 0;
        int32_t weapon1KeyPressed = 0, weapon2KeyPressed = 0, weapon3KeyPressed = 0;
        int32_t weapon1DevicePressed = 0, weapon2DevicePressed = 0, weapon3DevicePressed = 0;
        double lastIdleTimeUpdate = 0.0;
        double gameLevelEventTime = 0.0;
        int32_t gameLevelMode = 0;
        double nextReinforcementWaveTime = 0.0, nextMinimumReinforcementWaveTime = 0.0;
        uint32_t numberRemainingReinforcementWaves = 0, numberExecutedReinforcementWaves = 0;
        int32_t hasEarlyReinforcementTrigger = 0, reinforcementsAllowed = 0;
        int32_t secondaryAircraftNeeded = 0, secondaryAircraftDeployed = 0;
        int32_t shipSelected = 0;
        double shipSelectStartTime = 0.0;
        // The game-over delay: started (the level lost, or a paused game
        // ended) and when, on the level's clock.
        int32_t gameOverStarted = 0;
        double gameOverStart = 0.0;

        bool operator==(const Step&) const = default;
    };

    // The specials a goody starts (time stop, mega weapon, escort, and the
    // flags of the mega bomb and ball), the warp flags and the spin flag.
    struct Specials
    {
        int32_t playerSpinActive = 0, warpIsReady = 0, warpIsActive = 0;
        int32_t goodyTimeStopActive = 0, goodyMegaWeaponActive = 0, goodyMegaBombActive = 0,
                goodyMegaBallActive = 0, goodyMegaEscortActive = 0;
        double goodyMegaEscortTimeRemaining = 0.0;
        double goodyTimeStopTimeRemaining = 0.0, goodyTimeStopActiveTime = 0.0;
        int32_t goodyTimeStopHasEndSound = 0;
        uint32_t goodyTimeStopEndSoundIndex = kNoSound;
        double goodyMegaWeaponTimeRemaining = 0.0, goodyMegaWeaponActiveTime = 0.0;
        int32_t goodyMegaWeaponHasEndSound = 0;
        uint32_t goodyMegaWeaponEndSoundIndex = kNoSound;
        const GoodyPropertiesResource* goodyMegaWeaponProperties = nullptr;
        double goodyMegaWeaponLastFireTime = 0.0, goodyMegaWeaponRechargeTime = 0.1;
        int32_t goodyMegaWeaponRandomBearing = 0;
        double goodyMegaEscortActiveTime = 0.0;
        int32_t goodyMegaEscortHasEndSound = 0;
        uint32_t goodyMegaEscortEndSoundIndex = kNoSound;
        static constexpr uint32_t kNoSound = 99999999;

        bool operator==(const Specials&) const = default;
    };

    // The mega ball's sphere and beams.
    struct MegaBall
    {
        double goodyMegaBallTimeRemaining = 0.0, goodyMegaBallActiveTime = 0.0;
        double goodyMegaBallX = 0.0, goodyMegaBallY = 0.0;
        double goodyMegaBallStartTime = 0.0, goodyMegaBallEndTime = 0.0, goodyMegaBallExpandTime = 0.0,
               goodyMegaBallFadeTime = 0.0;
        double goodyMegaBallMaximumRadius = 0.0, goodyMegaBallMaximumRadiusSquared = 0.0,
               goodyMegaBallCurrentRadius = 0.0;
        double goodyMegaBallFadeFraction = 0.0, goodyMegaBallOpacity = 0.0;
        double goodyMegaBallEnemyDamage = 0.0;
        int32_t goodyMegaBallHasEndSound = 0, goodyMegaBallHasBeamSound = 0;
        uint32_t goodyMegaBallEndSoundIndex = Specials::kNoSound, goodyMegaBallBeamSoundIndex = Specials::kNoSound;
        double goodyMegaBallPulsePhase = 0.0;
        SpriteImage* goodyMegaBallSpriteImage = nullptr;
        int32_t goodyMegaBallHasImage = 0;
        uint32_t goodyMegaBallBeamActive[kMegaBallBeams] = {};
        uint32_t goodyMegaBallPhase[kMegaBallBeams] = {};
        double goodyMegaBallPhaseTime[kMegaBallBeams] = {};
        double goodyMegaBallFraction[kMegaBallBeams] = {};
        uint16_t goodyMegaBallEnemyType[kMegaBallBeams] = {};
        uint16_t goodyMegaBallUnitIndex[kMegaBallBeams] = {};
        uint32_t goodyMegaBallTargetIndex[kMegaBallBeams] = {};
        const uint32_t* goodyMegaBallTargetActive[kMegaBallBeams] = {};
        const double* goodyMegaBallTargetX[kMegaBallBeams] = {};
        const double* goodyMegaBallTargetY[kMegaBallBeams] = {};
        double goodyMegaBallLastX[kMegaBallBeams] = {}, goodyMegaBallLastY[kMegaBallBeams] = {};
        double goodyMegaBallAvailableTime[kMegaBallBeams] = {};

        bool operator==(const MegaBall&) const = default;
    };

    // The mega bomb's ring.
    struct MegaBomb
    {
        const GoodyPropertiesResource* goodyMegaBombProperties = nullptr;
        double goodyMegaBombX = 0.0, goodyMegaBombY = 0.0;
        double goodyMegaBombStartTime = 0.0, goodyMegaBombLifeTime = 0.0, goodyMegaBombEndTime = 0.0;
        double goodyMegaBombMaximumRadius = 0.0, goodyMegaBombCurrentRadius = 0.0,
               goodyMegaBombCurrentRadiusSquared = 0.0;
        double goodyMegaBombLastRadius = 0.0, goodyMegaBombLastRadiusSquared = 0.0;
        double goodyMegaBombFraction = 0.0, goodyMegaBombOpacity = 0.0;
        double goodyMegaBombEnemyDamage = 0.0;
        int32_t goodyMegaBombHasEndSound = 0;
        uint32_t goodyMegaBombEndSoundIndex = Specials::kNoSound;
        SpriteImage* goodyMegaBombSpriteImage = nullptr;
        int32_t goodyMegaBombHasImage = 0;
        double goodyMegaBombImageScale = 1.0;

        bool operator==(const MegaBomb&) const = default;
    };

    // The pool slots of the aircraft, helicopters and air bosses the mega
    // bomb's ring has struck: each is struck once per bomb, even flung or
    // flying outwards into the ring's next band. Emptied at each bomb's start.
    struct MegaBombStruck
    {
        std::array<uint8_t, EnemyAircraftList::kPoolSize> aircraft{};
        std::array<uint8_t, EnemyHelicopterList::kPoolSize> helicopters{};
        std::array<uint8_t, BossList::kCapacity> bosses{};

        bool operator==(const MegaBombStruck&) const = default;
    };

    // The warp-out's effects and the spin into the warp point.
    struct Warp
    {
        int32_t scaledNumberParticleItems = kWarpParticleItems;
        WarpParticleItem particleItems[kWarpParticleItems] = {};
        double miniDistortionTime = 2.25;
        double nextDistortionTime0 = 0.0, nextDistortionTime1 = 0.0, nextDistortionTime2 = 0.0,
               nextDistortionTime3 = 0.0;
        int32_t scaledNumberWarpSquareItems = kWarpSquareItems;
        WarpSquareItem warpSquareItems[kWarpSquareGroups][kWarpSquareItems] = {};
        int32_t scaledNumberRingItems = kWarpRingItems;
        WarpRingItem ringItems[kWarpRingItems] = {};
        int32_t scaledNumberWarpItems = kWarpStreakItems;
        WarpStreakItem warpItems[kWarpStreakItems] = {};
        double playerSpinStartTime = 0.0, playerSpinAngle = 0.0, playerSpinAngleRate = 0.0,
               playerSpinDistance = 0.0, playerSpinStartDistance = 0.0, playerSpinEndDistance = 0.0,
               playerSpinBearing = 0.0, playerSpinBearingRate = 0.0;

        bool operator==(const Warp&) const = default;
    };

    // The homing aim's word of the step: whether an enemy missile warns of
    // itself, and whether the controlled aircraft can be locked on.
    struct Missiles
    {
        int32_t incomingMissile = 0;
        uint32_t controlledAircraftTargetable = 0;

        bool operator==(const Missiles&) const = default;
    };

    // The level script's own state besides the level mode and its clock.
    struct Script
    {
        int32_t billboardNoComponmentsShown = 0;
        int32_t billboardLandOnCarrierShown = 0;
        int32_t billboardAircraftDestroyedShown = 0, billboardGroundUnitsDestroyedShown = 0;
        double warpPointX = 0.0, warpPointY = 0.0;
        double nextAircraftUpdateTime = 0.0;

        bool operator==(const Script&) const = default;
    };

    Step step;
    Specials specials;
    MegaBall megaBall;
    MegaBomb megaBomb;
    MegaBombStruck megaBombStruck;
    Warp warp;
    Missiles missiles;
    Script script;
    // The enemies' time stop and hunters' flags, lent to every family with
    // the effects' table (`EffectPools::enemies`).
    EnemyWorldFlags enemyFlags;

    bool operator==(const WorldLevel&) const = default;
};

// The world: its program part, its game part and its level part, reached
// alike as members of the world (`w.timer`, `w.panel`, `w.step` ...).
struct World : WorldProgram, WorldGame, WorldLevel
{
    explicit World(WorldTables& tables);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

// What a fresh world is made for.
enum class WorldStart
{
    // A new game: everything a game changes goes back to how the program
    // starts it, except the start clock and seed, the switches and the hit
    // limits (put back only with a clock started from the world's start). The
    // game control, the inventory and the player's fleet are set by the game's
    // start itself (BeginNewGame).
    NewGame,
    // A new level of the running game: what belongs to one level only (the
    // step's state with the game-over delay, the homing aim's warning, the
    // specials, the mega ball and bomb, the warp-out, the level script's
    // flags and its "destroyed" prompts); the score, money, ships, goodies,
    // texts, panel layout, view and tutorial prompts already shown carry
    // over, and so do the pause time, the beams' texture, the goody warning
    // given and the hit limits.
    NewLevel,
    // The scenario's data is taken back: as a new game, and the radar and
    // inventory let go of what they hold of the data.
    Unload,
};
void FreshWorld(World& w, WorldStart start);

// The player's commands of one step: the keyboard's set and the device's;
// from the in-game screen, the release of Escape, the program's quit and the
// control of the in-game dialog activated (-1 none).
struct WorldInput
{
    WorldControls keyboard;
    WorldControls device;
    int32_t escapeReleased = 0;
    int32_t quitting = 0;
    int32_t dialogControl = -1;
};
// The in-game dialog's abandon button.
constexpr int32_t kInGameAbandonControl = 0;
// The commands the world's installed source gives now (none without a source).
WorldInput ReadWorldControls(const World& w);

// The one way into a world step: `dt` seconds of game time (the step of the
// fixed-step clock; a real-time clock measures its own) with the player's
// commands. It reads no device and drives no music, drone or fader.
void WorldStep(World& w, const WorldInput& input, double dt);
// What the mode loop drives around the world's steps: the songs, the music
// track player, the drones and the faders.
void DriveWorldSounds(World& w);
// Whom the songs play for in the world's own calls: its clock and its
// generator, as the level build picks the level's music. The songs' other
// calls in a game (the drive after a step, the in-game screen's) keep the
// world's clock but draw the program's numbers (`WorldSongsTimed`): there
// they move on when the one playing has finished, at a moment the sound
// device's real time decides, so a seeded game drawing them would draw a
// different count of numbers on a busier machine.
SongsFor WorldSongs(World& w);
SongsFor WorldSongsTimed(World& w);
// The parts of `w` the aircraft plan hands its fleet out in (its game, its
// pool of the player's aircraft, its field, its fleet), handed to the plan at
// each call: the plan is the program's and belongs to no world.
FleetWorld WorldFleet(World& w);
// What moves once per frame shown, before it is drawn (drawn or not, so the
// world looks the same whichever way it is run): the view and the zoom's move
// towards its target, the panel's flash phase and the damage flash's fade.
void AdvanceWorldFrame(World& w);
// The one way into a world frame: draws the world as it stands and changes
// nothing of it.
void DrawWorldFrame(const World& w);
