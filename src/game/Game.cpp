#include "Game.h"
#include "World.h"

#include <cmath>
#include <cstring>

#include "AircraftProgressionManager.h"
#include "AmbientSoundLayer.h"
#include "BackgroundLayer.h"
#include "Billboard.h"
#include "BossLayer.h"
#include "Carrier.h"
#include "CarrierManager.h"
#include "CarrierLanding.h"
#include "CollisionDetection.h"
#include "Collisions.h"
#include "DamageRules.h"
#include "DebrisList.h"
#include "DistortionList.h"
#include "WorldPools.h"
#include "DoodadList.h"
#include "EnemyAircraftList.h"
#include "ExtraLayer.h"
#include "BossList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "SnakeBossList.h"
#include "FaderList.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "HudItems.h"
#include "GoodyEffects.h"
#include "GoodyInventory.h"
#include "GoodyList.h"
#include "CloudList.h"
#include "TeleporterList.h"
#include "GroundBossList.h"
#include "GroundUnitLayer.h"
#include "GroundUnitList.h"
#include "MapBarrierLayer.h"
#include "MapBarrierList.h"
#include "AirBarrierList.h"
#include "InformationPanel.h"
#include "ItemIndicator.h"
#include "LevelScript.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "MegaBall.h"
#include "MapManager.h"
#include "MessageList.h"
#include "Music.h"
#include "MusicTrackPlayer.h"
#include "ParticleLayer.h"
#include "ParticleList.h"
#include "PlatformSystem.h"
#include "PlayerAircraftList.h"
#include "ProgramRandom.h"
#include "ProjectileList.h"
#include "ProjectileTargeting.h"
#include "Radar.h"
#include "RandomNumber.h"
#include "SavedGame.h"
#include "SavedGameManager.h"
#include "Scenario.h"
#include "ShellServices.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "GoodyPowers.h"
#include "WorldDroneSources.h"
#include "WorldKinds.h"
#include "SpriteManager.h"
#include "TileLayer.h"
#include "TutorialPrompts.h"
#include "TypeLayer.h"
#include "VideoTimer.h"
#include "WarpEffects.h"
#include "WarpNexus.h"
#include "WorldTables.h"
#include "WorldView.h"

// The saved-game manager's cached game, as a resumed start reads it.
bool SavedGameManagerCachedGame(ResumedGame* game)
{
    const SavedGameManager* saved = SavedGameManager::savedGameManager;
    if (saved == nullptr || saved->informationCached == 0)
        return false;
    const SavedGamePropertiesResource& r = saved->workingRecord;
    game->levelIndex = r.levelIndex;
    game->score = r.score;
    game->money = static_cast<int32_t>(r.money);
    game->totalGameTime = r.gameTime;
    return true;
}

namespace {

constexpr uint32_t kNone = 99999999;
constexpr double kPi = 3.14159265358979323846;
constexpr double kIdleReportInterval = 30.0;

// The texts a game fills once from the strings table: each names its
// buffer among a world's texts (an entry of an array of them by its index).
using TextBuffer = char[256];
struct LocalizedText
{
    TextBuffer World::Texts::*buffer;
    const char* key;
};
struct LocalizedTextRow
{
    TextBuffer (World::Texts::*buffers)[8];
    uint32_t index;
    const char* key;
};
const LocalizedText kLocalizedTexts[] = {
    {&World::Texts::goOrvexWarriorString, "Go Orvex Warrior !"},
    {&World::Texts::enemyUnitsAppearingString, "Enemy units appearing !"},
    {&World::Texts::getBossString, "Destroy the Enemy !"},
    {&World::Texts::getGroundBossString, "Destroy the Enemy !"},
    {&World::Texts::getSnakeBossString, "Destroy the Enemy !"},
    {&World::Texts::getEnemyRogueString, "Destroy the Enemy"},
    {&World::Texts::bossAppearingString, "Warning"},
    {&World::Texts::prepareToWarpToNextLevelString, "Prepare to warp to next level !"},
    {&World::Texts::prepareForFinalWarpString, "Prepare for final warp !"},
    {&World::Texts::timeBonusString, "Time bonus: %d"},
    {&World::Texts::enemyReinforcementsAppearingString, "Enemy reinforcements appearing !"},
    {&World::Texts::enemyWaveAppearingString, "Enemy attack squadron appearing !"},
    {&World::Texts::bossShieldsString, "Boss shield level"},
};
const LocalizedTextRow kLocalizedTextRows[] = {
    {&World::Texts::rogueOuchiesStrings, 0, "Ouch !"},
    {&World::Texts::rogueOuchiesStrings, 1, "Ow !"},
    {&World::Texts::rogueOuchiesStrings, 2, "Yow !"},
    {&World::Texts::rogueOuchiesStrings, 3, "Oooh !"},
    {&World::Texts::rogueOuchiesStrings, 4, "Ack !"},
    {&World::Texts::rogueOuchiesStrings, 5, "Woah !"},
    {&World::Texts::rogueOuchiesStrings, 6, "Argh !"},
    {&World::Texts::rogueOuchiesStrings, 7, "Hey !"},
};

void LocalizeText(char (&buffer)[256], const char* key)
{
    std::memset(buffer, 0, sizeof buffer);
    if (MStringLocalizer::stringLocalizer == nullptr ||
        !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, buffer, sizeof buffer))
        std::strncpy(buffer, key, sizeof buffer - 1);
}

void FillLocalizedTexts(World& w)
{
    for (const LocalizedText& text : kLocalizedTexts)
        LocalizeText(w.texts.*text.buffer, text.key);
    for (const LocalizedTextRow& text : kLocalizedTextRows)
        LocalizeText((w.texts.*text.buffers)[text.index], text.key);
}

// The time on the world's clock, and the step it moves by.
double GameClock(const World& w)
{
    return w.timer.clock;
}

double FrameTime(const World& w)
{
    return w.timer.FrameDuration();
}

PlayerAircraft* ControlledAircraft(World& w)
{
    return w.playerAircraftList.controlledAircraft;
}

void ClearHeldButtons(World& w)
{
    w.step.weapon1KeyPressed = w.step.weapon2KeyPressed = w.step.weapon3KeyPressed = 0;
    w.step.weapon1DevicePressed = w.step.weapon2DevicePressed = w.step.weapon3DevicePressed = 0;
    w.step.useGoodyPressed = w.step.nextGoodyPressed = w.step.prevGoodyPressed = 0;
}

void ClearFrozenFamilies(World& w)
{
    ClearSpecialTimeStop(w);
}

void EndFreeze(World& w)
{
    if (w.step.freezeStarted == 0 && w.step.freezeAction == 0)
        return;
    const double now = GameClock(w);
    w.step.freezeStarted = 0;
    w.step.freezeAction = 0;
    w.step.freezeEndTime = now;
    w.timer.clockOffset += now - w.step.freezeStartTime;
}

void DropBillboardEntry(World& w)
{
    w.effects.billboard->tutorial = 0;
    w.effects.billboard->state = Billboard::kIdle;
}

void RequestPause(World& w)
{
    w.requests.restartGameWhenPausingGame = 1;
    DropBillboardEntry(w);
    EndFreeze(w);
}

bool TutorialEntryShowing(World& w)
{
    const Billboard* board = w.effects.billboard;
    return board->tutorial != 0 && board->state != Billboard::kIdle;
}

// Each kind's objects still in play end, in the order of the rows' empty ranks.
void EmptyPools(World& w)
{
    for (const WorldKind* kind : WorldKindsByEmptyRank())
        kind->empty.run(w);
}

// One pass of the rows that take part in it, in the order of its ranks.
void RunKinds(World& w, std::span<const WorldKind* const> kinds, WorldTurn WorldKind::*turn)
{
    for (const WorldKind* kind : kinds)
        (kind->*turn).run(w);
}

// The bounds of a background layer: from the origin to its last full node.
bool LayerBounds(const BackgroundLayer& layer, double* minX, double* maxX, double* minY, double* maxY)
{
    if (layer.initialized == 0 || layer.horizontalNodes < 2 || layer.verticalNodes < 2)
        return false;
    *minX = 0.0;
    *minY = 0.0;
    *maxX = (static_cast<double>(layer.horizontalNodes) - 1.5) * layer.triangleWidth;
    *maxY = (static_cast<double>(layer.verticalNodes) - 1.0) * layer.triangleHeight;
    return *maxX > *minX && *maxY > *minY;
}

EnemyFieldRectangle FieldRectangle(const CollisionZone& zone)
{
    return {zone.minX, zone.maxX, zone.minY, zone.maxY};
}

// The enemies fly inside the collision field: they turn back outside its
// edge zone, fly on as before once inside its open zone, aim into its target
// flight boundary and enter themselves into its sectors.
void LendFieldToEnemies(World& w, Collisions& field)
{
    EnemyFlightField f;
    f.set = true;
    f.minX = field.mapMinX;
    f.minY = field.mapMinY;
    f.maxX = field.mapMaxX;
    f.maxY = field.mapMaxY;
    f.steerBack = FieldRectangle(field.edgeZone);
    f.reentry = FieldRectangle(field.openZone);
    f.centring = FieldRectangle(field.targetFlightBoundary);
    f.centreX = field.fieldCenterX;
    f.centreY = field.fieldCenterY;
    f.gridOriginX = field.fieldMinX;
    f.gridOriginY = field.fieldMinY;
    f.gridScale = field.inverseSectorSize;
    f.owner = &field;
    f.addLargeUnit = [](void* owner, double x, double y, double radius, uint16_t unitIndex, uint32_t kindBits) {
        static_cast<Collisions*>(owner)->AddLargeUnit(x, y, radius, unitIndex, kindBits);
    };
    // Every kind of craft that flies in it, in the table's order.
    for (const WorldKind& kind : WorldKinds())
        if (kind.flightField != nullptr)
            kind.flightField(w, f);
}

void BuildMapAndField(World& w, const GameLevel& level)
{
    const MapLayers layers = w.layers.Map();
    MapManager* maps = w.tables->records.maps;
    if (maps != nullptr && maps->ExtractMapProperties(static_cast<int32_t>(level.record.mapIndex), layers))
    {
        for (BackgroundLayer* layer : {layers.bottom, layers.middle, layers.top})
            if (layer->initialized != 0)
                layer->ProcessBackgroundLayer(0, 0, 0, 0);
        if (layers.tile->initialized != 0)
            layers.tile->ProcessTileLayer(0, 0, 0, 0);
        // The placement layers set their objects and emitters to work.
        if (layers.extra->initialized != 0)
            layers.extra->ProcessExtraLayer();
        // Building the layer started its units; this pass places them and
        // starts those still missing.
        if (layers.groundUnit->initialized != 0)
            layers.groundUnit->ProcessGroundUnitLayer();
        if (layers.airBarrier->initialized != 0)
            layers.airBarrier->ProcessAirBarrierLayer();
        if (layers.type->initialized != 0)
            layers.type->ProcessTypeLayer(0, 0, 0, 0);
        if (layers.particle->initialized != 0)
            layers.particle->ProcessParticleLayer();
        if (layers.boss->initialized != 0)
            layers.boss->ProcessBossLayer();
        if (layers.ambientSound->initialized != 0)
            layers.ambientSound->ProcessAmbientSoundLayer();
    }
    double minX = -1024.0, maxX = 1024.0, minY = -1024.0, maxY = 1024.0;
    if (!LayerBounds(*layers.middle, &minX, &maxX, &minY, &maxY) &&
        !LayerBounds(*layers.bottom, &minX, &maxX, &minY, &maxY) &&
        !LayerBounds(*layers.top, &minX, &maxX, &minY, &maxY))
    {
        minX = minY = -1024.0;
        maxX = maxY = 1024.0;
    }
    w.field.SetCollisionField(minX, maxX, minY, maxY);
    LendFieldToEnemies(w, w.field);
    // The map barriers enter the sectors of the field just set: the layer
    // places and activates them once more.
    if (layers.mapBarrier != nullptr && layers.mapBarrier->initialized != 0)
        layers.mapBarrier->ProcessMapBarrierLayer();
    PlayerAircraftBounds& bounds = w.playerAircraftList.bounds;
    bounds.set = true;
    bounds.lowX = minX;
    bounds.highX = maxX;
    bounds.lowY = minY;
    bounds.highY = maxY;
}

void StartLevelMusic(const SongsFor& songs, const GameLevel& level)
{
    RandomGenerator& random = *songs.random;
    if (level.usesMusicTracks == 0)
        return;
    bool started = false;
    if (level.numberMusicTracks != 0)
    {
        const uint32_t count = level.numberMusicTracks;
        const uint32_t slot = static_cast<uint32_t>(static_cast<double>(count) * random.Unit()) % count;
        MusicTrackPlayer* player = MusicTrackPlayer::musicTrackPlayer;
        if (player != nullptr && level.musicTrackIndex[slot] != kNone &&
            player->StartMusicTrackPlayer(level.musicTrackIndex[slot]))
        {
            player->StartPlayingTrack(random);
            started = true;
        }
    }
    if (!started && Music::music != nullptr)
        Music::music->StartPlayingSong(songs, 1);
}

void PlacePlayer(World& w, const Collisions& field)
{
    double x = 0.0, y = 0.0;
    const double width = field.mapWidth, h = field.mapHeight;
    const TypeLayer& types = w.layers.typeLayer;
    if (types.initialized == 0 || !types.GetRandomAvailableTypeArea(w.random, TypeLayer::kOutsidePlayerArea, &x, &y))
    {
        x = Uniform(w.random, field.mapMinX + width / 4, field.mapMaxX - width / 4);
        y = Uniform(w.random, field.mapMinY + h / 4, field.mapMaxY - h / 4);
        // Limits that cross on a small map settle on one of them.
        x = x < field.mapMinX + 512 ? field.mapMinX + 512 : (x > field.mapMaxX - 512 ? field.mapMaxX - 512 : x);
        y = y < field.mapMinY + 512 ? field.mapMinY + 512 : (y > field.mapMaxY - 512 ? field.mapMaxY - 512 : y);
    }
    const double targetX = Uniform(w.random, field.targetFlightBoundary.minX, field.targetFlightBoundary.maxX);
    const double targetY = Uniform(w.random, field.targetFlightBoundary.minY, field.targetFlightBoundary.maxY);
    const double fromX = std::fmin(std::fmax(x, field.fieldMinX - 128), field.fieldMaxX + 128);
    const double fromY = std::fmin(std::fmax(y, field.fieldMinY - 128), field.fieldMaxY + 128);
    const double heading = kPi / 2 - std::atan2(targetY - fromY, targetX - fromX);

    PlayerAircraft* aircraft = ControlledAircraft(w);
    if (aircraft == nullptr)
        return;
    aircraft->x = x;
    aircraft->y = y;
    aircraft->heading = heading;
    aircraft->trackHeading = static_cast<float>(heading);
    aircraft->supplies.fuel = aircraft->supplies.maxFuel;
}

// The schedule of the first reinforcement wave.
void ScheduleFirstWave(World& w, const GameLevel& level)
{
    w.step.reinforcementsAllowed = 0;
    if (level.hasWaves == 0)
    {
        w.step.hasEarlyReinforcementTrigger = 0;
        w.step.numberRemainingReinforcementWaves = w.step.numberExecutedReinforcementWaves = 0;
        w.step.nextReinforcementWaveTime = w.step.nextMinimumReinforcementWaveTime = 0.0;
        return;
    }
    w.step.hasEarlyReinforcementTrigger = level.earlyTriggerOn;
    w.step.numberRemainingReinforcementWaves = level.numberWaves;
    w.step.numberExecutedReinforcementWaves = 0;
    const double now = GameClock(w);
    w.step.nextReinforcementWaveTime =
        now + ReinforcementWaveInterval(w.random, level.minimumWaveInterval, level.maximumWaveInterval);
    w.step.nextMinimumReinforcementWaveTime = now + 2.0;
}

// A goody command acts on the step on which it becomes held: previous,
// use, next, in this order.
bool CommandEdge(bool held, int32_t* pressed)
{
    const bool acts = held && *pressed == 0;
    *pressed = held ? 1 : 0;
    return acts;
}

void GoodyCommands(World& w, const WorldControls& keyboard, const WorldControls& device)
{
    GoodyInventory* inventory = &w.inventory;
    const bool previous = CommandEdge(keyboard.previousGoody != 0 || device.previousGoody != 0, &w.step.prevGoodyPressed);
    const bool use = CommandEdge(keyboard.useGoody != 0 || device.useGoody != 0, &w.step.useGoodyPressed);
    const bool next = CommandEdge(keyboard.nextGoody != 0 || device.nextGoody != 0, &w.step.nextGoodyPressed);
    if (previous)
        inventory->PrevGoody();
    if (use)
        if (const uint32_t goody = inventory->UseGoody(); goody != GoodyInventory::kNone)
            ApplyGoody(w, goody);
    if (next)
        inventory->NextGoody();
}

// Step 8 of the world step: the controlled aircraft's controls.
void ApplyControls(World& w, PlayerAircraft* aircraft, const WorldControls& keyboard, const WorldControls& device)
{
    // All three every step, so that a released trigger is seen as one.
    aircraft->FirePrimaryWeapon(keyboard.firePrimary != 0 || device.firePrimary != 0);
    aircraft->FireSecondaryWeapon(keyboard.fireSecondary != 0 || device.fireSecondary != 0);
    aircraft->FireTertiaryWeapon(keyboard.fireTertiary != 0 || device.fireTertiary != 0);
    aircraft->ActivateAfterburner(device.thrust != 0.0 ? device.thrust : keyboard.thrust);
    aircraft->TurnAircraft(keyboard.turn != 0.0 ? keyboard.turn : device.turn);
    if (keyboard.strafe != 0 || device.strafe != 0)
        aircraft->SetStrafing();
    PilotSteersOnCarrier(w.carrier, *aircraft, keyboard.turn != 0.0 || device.turn != 0.0 || keyboard.strafe != 0 ||
                                        device.strafe != 0);
    GoodyCommands(w, keyboard, device);
}

bool AnyCommand(const WorldControls& c)
{
    return c.turn != 0.0 || c.thrust != 0.0 || c.firePrimary != 0 || c.fireSecondary != 0 || c.fireTertiary != 0 ||
           c.previousGoody != 0 || c.useGoody != 0 || c.nextGoody != 0 || c.strafe != 0;
}

void TurnBackFromEdges(const World::View& view, PlayerAircraft* aircraft)
{
    // The special loop turns toward the heading it is given while it pulls
    // up, then comes out reversed: it is given the heading out of the field,
    // so that the aircraft leaves the loop flying back in. (Given the inward
    // heading it would come out facing the edge again and loop there for
    // good, unable to fire or turn.)
    if (aircraft->x < view.edgeAvoidanceMinimumMapShipX)
        aircraft->StartSpecialLoopManeuver(-kPi / 2);
    else if (aircraft->x > view.edgeAvoidanceMaximumMapShipX)
        aircraft->StartSpecialLoopManeuver(kPi / 2);
    if (aircraft->y < view.edgeAvoidanceMinimumMapShipY)
        aircraft->StartSpecialLoopManeuver(kPi);
    else if (aircraft->y > view.edgeAvoidanceMaximumMapShipY)
        aircraft->StartSpecialLoopManeuver(0.0);
}

void ClampToMap(const World::View& view, PlayerAircraft* aircraft)
{
    if (aircraft->x < view.minimumMapShipX)
        aircraft->x = view.minimumMapShipX;
    else if (aircraft->x > view.maximumMapShipX)
        aircraft->x = view.maximumMapShipX;
    if (aircraft->y < view.minimumMapShipY)
        aircraft->y = view.minimumMapShipY;
    else if (aircraft->y > view.maximumMapShipY)
        aircraft->y = view.maximumMapShipY;
}

void ResetView(World& w)
{
    w.viewTransform.SetVisibleArea(static_cast<double>(displayAreaWidth), static_cast<double>(displayAreaHeight));
}

// The program's quit and the in-game dialog's abandon button ask the in-game
// screen to end the game; a quit also drops the billboard's entry and ends a
// freeze on every step until the screen has left.
void RequestLeave(World& w, const WorldInput& input)
{
    if (input.quitting != 0)
    {
        DropBillboardEntry(w);
        EndFreeze(w);
        w.requests.quitGame = 1;
    }
    if (input.dialogControl == kInGameAbandonControl)
        w.requests.abandonGame = 1;
}

// A hit limit lies at most its interval past the game time it was set at,
// and the clock only moves on between levels. One further ahead of the clock
// a level starts on was set on a run of the clock that went ahead of the
// machine's time (a world stepped faster than real time), which the level's
// clock takes up again: it has passed.
void ForgetHitLimitsAheadOfTheClock(World& w)
{
    World::HitTimers& t = w.hitTimers;
    const struct
    {
        double* limit;
        double interval;
    } limits[] = {
        {&t.nextMapBarrierDamageTime, kShipContactInterval},
        {&t.nextAirBarrierDamageTime, kShipContactInterval},
        {&t.nextFlakHitTime, kShipContactInterval},
        {&t.nextEnemyAircraftHitTime, kShipContactInterval},
        {&t.nextEnemyHelicopterHitTime, kShipContactInterval},
        {&t.nextEnemyRogueHitTime, kShipContactInterval},
        {&t.nextAirBossHitTime, kShipContactInterval},
        {&t.nextSnakeBossHitTime, kShipContactInterval},
        {&t.nextTentacleHitTime, kShipContactInterval},
        {&t.nextUngrabbableGoodyTime, World::HitTimers::kGoodyRefusalInterval},
        {&t.nextEnemyRogueOuchTime, World::HitTimers::kRogueCryInterval},
    };
    const double now = w.timer.clock;
    for (const auto& l : limits)
        if (*l.limit > now + l.interval)
            *l.limit = 0.0;
}

} // namespace

void DropWorldBillboardEntry(World& w)
{
    DropBillboardEntry(w);
}

void EndWorldFreeze(World& w)
{
    EndFreeze(w);
}

void ResetViewToDisplay(World& w)
{
    ResetView(w);
}

bool InitializeGameMode(World& w)
{
    TRACE_FUNCTION();
    // A special or warp-out of the last level must not run on. The hit limits
    // carry over: the reset below moves the clock on to the machine's time,
    // past them (a world with a start clock starts them again with it,
    // FreshWorld; one stepped ahead of the machine's time forgets those its
    // clock has left behind).
    FreshWorld(w, WorldStart::NewLevel);
    w.timer.ResetTiming(videoTimerFixedStep);
    if (w.start.worldStartClock >= 0.0)
        w.timer.clock = w.start.worldStartClock;
    ForgetHitLimitsAheadOfTheClock(w);
    w.step.gameLevelEventTime = GameClock(w);
    ResetLevelScript(w);
    GameControl* control = &w.control;
    EmptyPools(w);

    w.effects.projectiles->SetListImages();
    w.effects.projectiles->SetTypeLayer(&w.layers.typeLayer);
    w.effects.doodads->InitializeScreenSize(w.viewTransform);

    BuildMapAndField(w, control->level);
    // A seeded world draws the level's group sizes from its seed, then builds
    // the level from the seed afresh: what drew before the build (another
    // game, a menu) changes neither.
    if (w.start.worldRandomSeed >= 0)
    {
        w.random.Seed(static_cast<uint32_t>(w.start.worldRandomSeed));
        control->level.DrawGroups();
        w.random.Seed(static_cast<uint32_t>(w.start.worldRandomSeed));
    }
    Collisions* field = &w.field;

    double insetX = 64.0, insetY = 64.0;
    ControlledAircraftInsets(w, &insetX, &insetY);
    ComputeEdgeCurves(w, insetX, insetY, 1.0);

    // The level's music is picked from the world's numbers, as the level is.
    StartLevelMusic(WorldSongs(w), control->level);
    w.view.backgroundAreaWidth = static_cast<double>(displayAreaWidth);
    w.view.backgroundAreaHeight = static_cast<double>(displayAreaHeight);
    w.view.backgroundXOffset = w.view.backgroundYOffset = 0.0;
    SizeGroundDrawBuffers(w);
    ClearHeldButtons(w);
    w.pace.lastUpdateTime = VideoTimer::GetCurrentTime();

    PlacePlayer(w, *field);
    // The level's objects of each kind that starts some, in the order of the
    // rows' start ranks.
    for (const WorldKind* kind : WorldKindsByStartRank())
        kind->start.run(w, control->level);
    ScheduleFirstWave(w, control->level);

    if (PlayerAircraft* aircraft = ControlledAircraft(w);
        aircraft != nullptr && aircraft->mode == PlayerAircraft::Flying &&
        (aircraft->maneuver == PlayerAircraft::kNoManeuver || aircraft->maneuver == PlayerAircraft::kStrafe))
        aircraft->warpSpin = 0;

    // The units the layers placed react to the player's distance from now on.
    RunKinds(w, WorldKindsByWakeRank(), &WorldKind::wake);

    w.inventory.SetUpForLevel();
    if (SpriteManager::spriteManager != nullptr)
        w.effects.indicator->StartIndicator(SpriteManager::spriteManager->GetSpriteFromResourceID(53000));
    if (SpriteManager::spriteManager != nullptr)
        w.effects.warpNexus->StartStandyMode(SpriteManager::spriteManager->GetSpriteFromResourceID(53002),
                                              SpriteManager::spriteManager->GetSpriteFromResourceID(53003));
    InstallWorldDroneSources(w);
    w.dronesFor.StartDroneSounds();

    // The radar of the level's map, without the warp point until the warp-out places it.
    w.radar.warpPointShown = 0;
    w.radar.SetSources(WorldRadarSources(w));
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    LayerBounds(w.layers.backgroundLayer0, &minX, &maxX, &minY, &maxY);
    w.radar.Initialize(53006, 53066, static_cast<double>(displayAreaWidth),
                           static_cast<double>(displayAreaHeight), static_cast<double>(panelWidth),
                           static_cast<double>(panelWidth), minX, maxX, minY, maxY,
                           60000 + control->level.record.mapIndex);

    // (The fresh level has no warp-out of the last level: its spin would
    // carry the ship just placed back to the old warp point.) The build's own
    // step takes no commands: what the devices hold while the level is built
    // (a key still down from the briefing, a test's script) would lay a
    // contrail or fire a shot on the world's numbers, and the level would no
    // longer be its seed's and start clock's alone.
    WorldStep(w, WorldInput{}, VideoTimer::kStandardStep);
    DriveWorldSounds(w);
    // A game over the build's own step started (the level lost before it
    // began) is forgotten with it.
    w.step.gameOverStart = 0.0;
    w.step.gameOverStarted = 0;

    const double messageAngle = w.random.Angle();
    w.step.lastIdleTimeUpdate = GameClock(w);
    control->levelClock = 0.0;
    w.step.secondaryAircraftNeeded = control->level.secondaryAircraft.number != 0 ? 1 : 0;
    w.step.secondaryAircraftDeployed = 0;
    w.effects.billboard->StartBillboardEntry(0, 5.0, nullptr);
    w.effects.messages->StartMessage(w.texts.goOrvexWarriorString, kMessageCyan, 0.0, 0.0, messageAngle, true,
                                         false);
    w.script.billboardAircraftDestroyedShown = 0;
    w.script.billboardGroundUnitsDestroyedShown =
        w.groundUnitList.ActiveCount() == 0 ? 1 : 0;
    SetUpTutorialPrompts(w, control->level);
    if (w.carried.goodyMegaBallSwooshImage == nullptr && SpriteManager::spriteManager != nullptr)
        w.carried.goodyMegaBallSwooshImage =
            SpriteManager::spriteManager->GetSpriteFromResourceID(kMegaBallSwooshSpriteID);
    w.specials.playerSpinActive = 0;
    ClearSpecials(w);
    w.specials.warpIsReady = w.specials.warpIsActive = 0;
    return true;
}

void NoWorldControls(WorldControls*, WorldControls*) {}

WorldInput ReadWorldControls(const World& w)
{
    WorldInput input;
    w.sources.controls(&input.keyboard, &input.device);
    return input;
}

SongsFor WorldSongs(World& w)
{
    return SongsFor{&w.timer, &w.random};
}

SongsFor WorldSongsTimed(World& w)
{
    return SongsFor{&w.timer, &programRandom};
}

void DriveWorldSounds(World& w)
{
    // The songs and the music track move on here when the one playing has
    // finished, which the sound device's real time decides: what they pick
    // then comes from the program's numbers.
    if (Music::music != nullptr)
        Music::music->Update(WorldSongsTimed(w));
    w.effects.faders->Update();
    w.dronesFor.Update();
    if (MusicTrackPlayer::musicTrackPlayer != nullptr && MusicTrackPlayer::musicTrackPlayer->Active())
        MusicTrackPlayer::musicTrackPlayer->Update(programRandom);
}

namespace
{

// Names the pool the step updates next to the world's recorder.
void Stepping(const World& w, const char* pool)
{
    if (w.sources.stepPass != nullptr)
        w.sources.stepPass(pool);
}

// The kinds of one phase of the step, in the table's order: each may read
// what the ones before it moved. A kind whose pool the world lacks is passed
// over.
void StepKinds(World& w, StepPhase phase)
{
    for (const WorldKind& kind : WorldKinds())
        if (kind.stepPhase == phase && kind.pool(w) != nullptr)
        {
            Stepping(w, kind.name);
            kind.step(w);
        }
}

} // namespace

void UpdateGameObjects(World& w)
{
    WorldStep(w, ReadWorldControls(w), VideoTimer::kStandardStep);
    DriveWorldSounds(w);
}

void WorldStep(World& w, const WorldInput& input, double dt)
{
    // A fixed-step clock moves by the step's time; a real-time one measures
    // its own.
    if (w.timer.mode == videoTimerFixedStep)
        w.timer.fixedStep = dt;
    w.timer.TimeFrame();
    const double now = GameClock(w);
    if (now > w.step.lastIdleTimeUpdate)
    {
        w.step.lastIdleTimeUpdate += kIdleReportInterval;
        platform::ReportUserActivity();
    }
    w.field.ClearSectors();

    if (input.escapeReleased != 0)
        RequestPause(w);

    const WorldControls& keyboard = input.keyboard;
    const WorldControls& device = input.device;
    if (keyboard.pause != 0 || keyboard.secondPause != 0 || device.pause != 0 || device.secondPause != 0)
        RequestPause(w);

    PlayerAircraft* aircraft = ControlledAircraft(w);
    if (w.step.freezeAction == 0 && aircraft != nullptr)
    {
        RunWeaponsPrompt(w, keyboard, device, aircraft->x, aircraft->y);
        ApplyControls(w, aircraft, keyboard, device);
    }
    else if (w.step.freezeAction != 0 && w.switches.billboardTutorialModeActive == 1 && TutorialEntryShowing(w) &&
             (AnyCommand(keyboard) || AnyCommand(device)))
        w.effects.billboard->AbortTutorialMode();

    RequestLeave(w, input);

    const bool frozen = w.step.freezeAction != 0;
    if (!frozen)
        UpdateProjectileTargetting(w);
    if (!frozen)
    {
        w.playerAircraftList.Update();
        aircraft = ControlledAircraft(w);
        if (aircraft != nullptr)
            TurnBackFromEdges(w.view, aircraft);
    }
    if (aircraft != nullptr)
        ClampToMap(w.view, aircraft);

    // The kinds, in the order each may read what the ones before it moved.
    if (!frozen)
        StepKinds(w, StepPhase::BeforePrompts);
    // The prompts point at the goodies and teleporters as they now stand,
    // at the barriers and bosses as the last step left them; frozen or not.
    Stepping(w, "tutorial prompts");
    RunTutorialPrompts(w);
    if (!frozen)
        StepKinds(w, StepPhase::AfterPrompts);
    w.effects.messages->Update();
    if (!frozen)
    {
        w.effects.indicator->Update();
        w.effects.warpNexus->Update();
        w.hud.Update();
        w.inventory.Update();
    }

    w.effects.billboard->Update();
    const Billboard& board = *w.effects.billboard;
    const bool showing = board.tutorial != 0 && board.state >= Billboard::kSlidingIn;
    if (showing && w.step.freezeStarted == 0)
    {
        w.step.freezeAction = w.step.freezeStarted = 1;
        w.step.freezeStartTime = GameClock(w);
    }
    else if (!showing)
        EndFreeze(w);
    if (w.step.freezeAction == 0)
        w.effects.distortions->Update(w.view.screenScale);

    if (w.step.freezeAction == 0)
        UpdateSpecials(w);

    w.control.levelClock += FrameTime(w);
    if (w.step.freezeAction == 0)
        CollisionDetection(w);

    RunLevelScriptStep(w);
    w.radar.Update();
    UpdateWarpEffects(w);

    // The view and the limits the next step reads; the zoom moves with the frames.
    UpdateWorldView(w);
    w.counters.stepsRun++;
}

void DrawGameObjects(World& w)
{
    AdvanceWorldFrame(w);
    DrawWorldFrame(w);
    w.counters.framesDrawn++;
}

void AdvanceWorldFrame(World& w)
{
    // The view and the zoom move with every frame shown, drawn or not, so
    // that the world looks the same whichever way it is run.
    UpdateWorldView(w);
    const double zoomBefore = w.view.screenScale;
    MoveZoom(w);
    // The frame is drawn at the new zoom: its view is worked out for it, or
    // a zoom moving out would show a strip past the map's edge.
    if (w.view.screenScale != zoomBefore)
        UpdateWorldView(w);
    AdvanceInformationPanel(w.panel, w.timer.clock, w.timer.FrameDuration());
}

void DrawWorldFrame(const World& w)
{
    DrawWorld(w);
}

bool BeginNewGame(World& w, const NewGameRequest& request)
{
    TRACE_FUNCTION();
    // What only a game needs is made when the first one begins, not at start-up.
    PrepareWorldPools(w);
    // A new game starts as fresh as the first of the run: no object, request,
    // special, view, panel or prompt left over from the game before (after the
    // last level of a campaign nothing else clears the end-of-level request).
    FreshWorld(w, WorldStart::NewGame);
    // The difficulty and complexity chosen since the last game reach every
    // family through the one table, fixed for the whole game.
    RefreshWorldTables(*w.tables);
    w.effects.distortions->MakeTextures();
    w.statistics.BeginGame();
    if (shellServices.installGameControlSets != nullptr)
        shellServices.installGameControlSets();

    // A resume without a cached game begins a fresh game at the level asked for.
    ResumedGame resumed;
    const bool resuming = request.resume && w.sources.cachedGame(&resumed);
    // A resumed game rebuilds its fleet, goodies and cheats from the cached
    // record; what it is rebuilt from is needed only while the game begins.
    SavedGameManager* saved = SavedGameManager::savedGameManager;
    SavedGame cachedGame;
    SavedGame* resumedGame = nullptr;
    if (resuming && saved != nullptr && saved->informationCached != 0 &&
        cachedGame.Initialize(&saved->workingRecord, kNone))
    {
        cachedGame.SetSavedGameCheats();
        resumedGame = &cachedGame;
    }
    GameControl* control = &w.control;
    PlayerAircraftList* pool = &w.playerAircraftList;
    bool started = false;
    if (!resuming)
    {
        const int32_t money = Scenario::scenario != nullptr ? static_cast<int32_t>(Scenario::scenario->startingMoney) : 0;
        const int32_t levelIndex = request.levelIndex;
        started = control->BeginNewGame(static_cast<uint32_t>(levelIndex < 0 ? 0 : levelIndex), 0, money, 0.0);
    }
    else
    {
        started = control->BeginNewGame(resumed.levelIndex + 1, resumed.score, resumed.money,
                                        resumed.totalGameTime);
    }
    if (!started)
        return false;
    for (PlayerAircraft* aircraft = pool->GetFirstLinkedObject(); aircraft != nullptr;
         aircraft = pool->GetNextLinkedObject())
        aircraft->objectActive = false;
    pool->Update();
    pool->controlledAircraft = nullptr;
    pool->CountAircraft();
    if (AircraftProgressionManager* progression = w.tables->records.aircraftProgression;
        progression != nullptr)
    {
        if (resumedGame != nullptr)
            progression->InitializeStartingAircraft(WorldFleet(w), resumedGame);
        else
            progression->InitializeStartingAircraft(WorldFleet(w));
    }
    w.inventory.Empty();
    if (resumedGame != nullptr && saved != nullptr)
        saved->AddGoodiesToInventory(resumedGame);
    // A resumed game goes on counting from where its saved game stood.
    if (resumedGame != nullptr)
        w.statistics.ResumeGame(resumedGame->record.gameStatistics);
    w.statistics.Count(kCombatGameBegun);
    w.statistics.Count(kCombatLevelBegun);

    if (pool->SetControlledAircraft(PlayerAircraftList::kNone))
    {
        pool->controlledAircraft->SetMode(PlayerAircraft::Flying);
        pool->controlledAircraft->Update();
    }
    w.viewTransform.shipTargetDisplayX = shipX;
    w.viewTransform.shipTargetDisplayY = shipY;
    FillLocalizedTexts(w);
    FillGoodyRefusalTexts(w.texts);
    SetUpInformationPanel(w.panel, w.texts.bossShieldsString);
    // The tutorial prompts' highlight.
    if (SpriteManager::spriteManager != nullptr)
        w.effects.billboard->highlightImage = SpriteManager::spriteManager->GetSpriteFromResourceID(53065);
    return true;
}

bool BeginNextLevel(World& w)
{
    TRACE_FUNCTION();
    ClearFrozenFamilies(w);
    // The next level warns again of the first goody shot.
    w.carried.skipShootGoodyWarning = 0;
    w.statistics.Count(kCombatLevelBegun);
    if (SavedGameManager::savedGameManager != nullptr)
        SavedGameManager::savedGameManager->CacheGameInformation();
    GameControl* control = &w.control;
    const bool moved = control->BeginNextLevel();
    w.specials.warpIsActive = 0;
    w.requests.startNextLevel = 0;
    w.step.freezeStarted = 0;
    w.step.freezeAction = 0;
    return moved;
}

bool RestartPausedGame(World& w)
{
    TRACE_FUNCTION();
    w.timer.ResetTiming(videoTimerFixedStep);
    w.timer.clock = w.carried.gamePauseTime;
    ClearHeldButtons(w);
    w.pace.lastUpdateTime = VideoTimer::GetCurrentTime();
    w.dronesFor.StartDroneSounds();
    if (PlayerAircraft* aircraft = ControlledAircraft(w); aircraft != nullptr)
        aircraft->RestartWeapons();
    w.step.gameOverStarted = 0;
    w.step.gameOverStart = 0.0;
    return true;
}

void RestartGameMode(World& w)
{
    TRACE_FUNCTION();
    if (w.step.shipSelected == 1)
    {
        w.step.shipSelected = 0;
        w.timer.clock = w.step.shipSelectStartTime;
        w.timer.clockOffset = 0.0;
        w.step.shipSelectStartTime = 0.0;
    }
    // The shots end, the debris flies on from the clock, the particles move on.
    RunKinds(w, WorldKindsByResumeRank(), &WorldKind::resume);
    ClearHeldButtons(w);
    w.pace.lastUpdateTime = VideoTimer::GetCurrentTime();
    w.dronesFor.StartDroneSounds();
    w.step.gameOverStarted = 0;
    w.step.gameOverStart = 0.0;
    w.effects.billboard->StartBillboardEntry(kBillboardGameResumed, 5.0, nullptr);
    SetUpTutorialPrompts(w, w.control.level);
    UpdateGameObjects(w);
}

int32_t CachedGameLevelIndex(const World& w)
{
    ResumedGame game;
    if (w.sources.cachedGame(&game))
        return static_cast<int32_t>(game.levelIndex);
    return 0;
}

bool CacheChosenLevelGame(World& w)
{
    SavedGameManager* saved = SavedGameManager::savedGameManager;
    GameControl* control = &w.control;
    const int32_t level = control->levelIndex;
    if (saved == nullptr || control->gameActive == 0 || level <= 0)
        return false;
    control->levelIndex = level - 1;
    const bool cached = saved->CacheGameInformation();
    control->levelIndex = level;
    return cached;
}

void EmptyFlyingObjects(World& w)
{
    RunKinds(w, WorldKindsByFlightClearRank(), &WorldKind::flightClear);
}

void SetWorldField(World& w, double minX, double maxX, double minY, double maxY)
{
    w.field.SetCollisionField(minX, maxX, minY, maxY);
    LendFieldToEnemies(w, w.field);
}
