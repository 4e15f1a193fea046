#include "LevelScript.h"
#include "World.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Billboard.h"
#include "Collisions.h"
#include "DistortionList.h"
#include "Game.h"
#include "GameControl.h"
#include "GameScreen.h"
#include "ItemIndicator.h"
#include "MessageList.h"
#include "MusicTrackPlayer.h"
#include "PlayerAircraftList.h"
#include "Radar.h"
#include "RandomNumber.h"
#include "ShellServices.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "Trigonometry.h"
#include "TypeLayer.h"
#include "VideoTimer.h"
#include "WarpEffects.h"
#include "WarpNexus.h"
#include "WorldView.h"

LevelScriptWorld levelScriptWorld;

int32_t& billboardNoComponmentsShown = world.script.billboardNoComponmentsShown;
int32_t& billboardLandOnCarrierShown = world.script.billboardLandOnCarrierShown;
double& warpPointX = world.script.warpPointX;
double& warpPointY = world.script.warpPointY;
double& nextAircraftUpdateTime = world.script.nextAircraftUpdateTime;

char (&enemyUnitsAppearingString)[256] = world.texts.enemyUnitsAppearingString;
char (&getBossString)[256] = world.texts.getBossString;
char (&getGroundBossString)[256] = world.texts.getGroundBossString;
char (&getSnakeBossString)[256] = world.texts.getSnakeBossString;
char (&getEnemyRogueString)[256] = world.texts.getEnemyRogueString;
char (&bossAppearingString)[256] = world.texts.bossAppearingString;
char (&prepareToWarpToNextLevelString)[256] = world.texts.prepareToWarpToNextLevelString;
char (&prepareForFinalWarpString)[256] = world.texts.prepareForFinalWarpString;
char (&timeBonusString)[256] = world.texts.timeBonusString;
char (&enemyReinforcementsAppearingString)[256] = world.texts.enemyReinforcementsAppearingString;
char (&enemyWaveAppearingString)[256] = world.texts.enemyWaveAppearingString;

namespace {

constexpr uint32_t kNone = GameLevel::kNone;
constexpr double kEdgeMargin = 512.0;
constexpr double kWarpCaptureDistance = 400.0;
constexpr double kWarpPointDistance = 512.0;
constexpr double kReplacementInvincibility = 3.0;
constexpr double kGameOverDelay = 4.0;
constexpr int32_t kWarpDistortionPreset = 40;

// Item indicator highlights.
constexpr int32_t kHighlightGroundBoss = 1, kHighlightSnakeBoss = 2, kHighlightRogue = 3, kHighlightAirBoss = 4,
                  kHighlightCarrier = 5, kHighlightWarpPoint = 6;
// Music track chunks.
constexpr uint32_t kBossChunk = 3, kEscortChunk = 4;
// Boss layer types.
constexpr uint32_t kBossLayerGroundBoss = 1, kBossLayerAirBoss = 2, kBossLayerSnakeBoss = 3, kBossLayerRogue = 4,
                   kBossLayerSecondGroundBoss = 5;

double Now()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
}

uint32_t Count(uint32_t (*count)())
{
    return count != nullptr ? count() : 0;
}

GameControl* Control()
{
    return &world.control;
}

PlayerAircraft* ControlledAircraft()
{
    PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    return pool != nullptr ? pool->controlledAircraft : nullptr;
}

uint32_t GameType()
{
    return shellServices.gameType != nullptr ? shellServices.gameType() : 0;
}

bool Waited(double seconds)
{
    return Now() > gameLevelEventTime + seconds;
}

bool BillboardFree()
{
    return world.effects.billboard == nullptr || world.effects.billboard->state == Billboard::kIdle;
}

void RequestBillboard(LevelBillboardEvent event)
{
    if (world.effects.billboard != nullptr)
        world.effects.billboard->StartBillboardEntry(event, 0.0, nullptr);
}

// Where messages meant for the pilot appear: at the controlled aircraft, or
// at the field's centre when there is none.
void PilotPosition(double* x, double* y)
{
    if (const PlayerAircraft* aircraft = ControlledAircraft(); aircraft != nullptr)
    {
        *x = aircraft->x;
        *y = aircraft->y;
        return;
    }
    const Collisions* field = &world.field;
    *x = field != nullptr ? (field->mapMinX + field->mapMaxX) / 2.0 : 0.0;
    *y = field != nullptr ? (field->mapMinY + field->mapMaxY) / 2.0 : 0.0;
}

void Announce(const char* text, MessageType type, bool fillFromBottom, double offsetY = 0.0)
{
    double x = 0.0, y = 0.0;
    PilotPosition(&x, &y);
    const double angle = RandomNumber::Angle();
    if (world.effects.messages != nullptr)
        world.effects.messages->StartMessage(text, type, x, y + offsetY, angle, true, fillFromBottom);
}

void SetLevelStage(int32_t stage)
{
    if (Control() != nullptr && Control()->levelStageSetting != nullptr)
        *Control()->levelStageSetting = stage;
}

void SetMusicChunk(uint32_t chunk)
{
    MusicTrackPlayer* player = MusicTrackPlayer::musicTrackPlayer;
    if (player != nullptr && player->Active())
        player->SetChunkType(chunk);
}

void PulseIndicator(int32_t highlight)
{
    if (world.effects.indicator != nullptr)
    {
        world.effects.indicator->highlight = highlight;
        world.effects.indicator->highlightPhase = 0.0;
    }
}

// The map shrunk by 512 on every side. On a map narrower than 1024 the box
// is inverted and the clamp below settles on one of its edges.
struct PlacementBox
{
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
};

PlacementBox Box()
{
    PlacementBox box;
    if (const Collisions* field = &world.field; field != nullptr)
    {
        box.minX = field->mapMinX + kEdgeMargin;
        box.maxX = field->mapMaxX - kEdgeMargin;
        box.minY = field->mapMinY + kEdgeMargin;
        box.maxY = field->mapMaxY - kEdgeMargin;
    }
    return box;
}

void RandomBoxPoint(double* x, double* y)
{
    const PlacementBox box = Box();
    *x = box.minX + RandomNumber::Unit() * (box.maxX - box.minX);
    *y = box.minY + RandomNumber::Unit() * (box.maxY - box.minY);
}

void ClampIntoBox(double* x, double* y)
{
    const PlacementBox box = Box();
    *x = *x < box.minX ? box.minX : (*x > box.maxX ? box.maxX : *x);
    *y = *y < box.minY ? box.minY : (*y > box.maxY ? box.maxY : *y);
}

bool TypeArea(uint16_t flag, double* x, double* y)
{
    return flag != 0 && typeLayer.initialized != 0 && typeLayer.GetRandomAvailableTypeArea(flag, x, y);
}

// An enemy aircraft or helicopter: an enemy area of the type layer, else a
// point of the box.
void PlaceEnemy(double* x, double* y)
{
    if (TypeArea(TypeLayer::kOutsideEnemyArea, x, y))
        return;
    RandomBoxPoint(x, y);
    ClampIntoBox(x, y);
}

// A boss: its place on the boss layer, else an area of its flag on the type
// layer, else a point of the box.
void PlaceBoss(uint32_t bossType, uint16_t typeFlag, uint32_t slot, double* x, double* y)
{
    if (levelScriptWorld.bossPlacement != nullptr && levelScriptWorld.bossPlacement(bossType, slot, x, y))
        return;
    if (!TypeArea(typeFlag, x, y))
        RandomBoxPoint(x, y);
    ClampIntoBox(x, y);
}

bool StartEnemyAircraft(uint32_t kind, double x, double y)
{
    const double heading = RandomNumber::Angle();
    return levelScriptWorld.startAircraft != nullptr && levelScriptWorld.startAircraft(kind, x, y, heading);
}

bool StartEnemyHelicopter(uint32_t kind, double x, double y)
{
    const double heading = RandomNumber::Angle();
    return levelScriptWorld.startHelicopter != nullptr && levelScriptWorld.startHelicopter(kind, x, y, heading);
}

// Every aircraft of the groups, each while the level's at-once limit leaves room.
template <uint32_t N>
void StartAircraftGroups(const GameLevel& level, const GameLevel::GroupList<N>& list)
{
    for (uint32_t g = 0; g < list.number; ++g)
        for (uint32_t k = 0; k < list.groups[g].drawnCount; ++k)
            if (level.AircraftBelowAtOnceLimit(Count(levelScriptWorld.liveAircraft)))
            {
                double x = 0.0, y = 0.0;
                PlaceEnemy(&x, &y);
                StartEnemyAircraft(list.groups[g].resourceIndex, x, y);
            }
}

bool HasName(const char* name)
{
    return name != nullptr && name[0] != '\0';
}

void AnnounceBossName(const char* name)
{
    if (!HasName(name))
        return;
    char text[256];
    std::snprintf(text, sizeof text, "%s: \"%s\"", bossAppearingString, name);
    Announce(text, kMessageCyan, false);
}

const char* AnnouncementText(const GameLevel::Announcement& custom, const char* standard)
{
    return custom.on != 0 ? custom.text : standard;
}

// The boss phases that share one pattern.
enum class BossKind
{
    Ground,
    Snake,
    Air,
    SecondGround
};

struct BossPhase
{
    const GameLevel::BossList* list;
    const GameLevel::Announcement* announcement;
    const char* standardText;
    LevelBillboardEvent appear;
    int32_t highlight;
    uint32_t bossLayerType;
    uint16_t typeFlag;
};

BossPhase PhaseOf(const GameLevel& level, BossKind kind)
{
    switch (kind)
    {
    case BossKind::Ground:
        return {&level.groundBosses, &level.groundBossAnnouncement, getGroundBossString,
                kBillboardGroundBossesAppear, kHighlightGroundBoss, kBossLayerGroundBoss,
                TypeLayer::kOutsideGroundBossArea};
    case BossKind::SecondGround:
        return {&level.secondGroundBosses, &level.secondGroundBossAnnouncement, getGroundBossString,
                kBillboardGroundBossesAppear, kHighlightGroundBoss, kBossLayerSecondGroundBoss,
                TypeLayer::kOutsideGroundBossArea};
    case BossKind::Snake:
        return {&level.snakeBosses, &level.snakeBossAnnouncement, getSnakeBossString, kBillboardSnakeBossesAppear,
                kHighlightSnakeBoss, kBossLayerSnakeBoss, TypeLayer::kOutsideSnakeBossArea};
    case BossKind::Air:
        break;
    }
    return {&level.airBosses, &level.airBossAnnouncement, getBossString, kBillboardAirBossesAppear,
            kHighlightAirBoss, kBossLayerAirBoss, TypeLayer::kOutsideAirBossArea};
}

bool SlotUsed(const GameLevel::Boss& boss)
{
    return boss.resourceIndex != kNone && boss.resourceID != kNone;
}

void StartBosses(const BossPhase& phase, BossKind kind)
{
    for (uint32_t slot = 0; slot < phase.list->number; ++slot)
    {
        const GameLevel::Boss& boss = phase.list->bosses[slot];
        if (!SlotUsed(boss))
            continue;
        double x = 0.0, y = 0.0;
        PlaceBoss(phase.bossLayerType, phase.typeFlag, slot, &x, &y);
        const char* name = nullptr;
        bool started = false;
        if (kind == BossKind::Ground || kind == BossKind::SecondGround)
        {
            const double motionSize = 128.0 + RandomNumber::Unit() * 128.0;
            started = levelScriptWorld.startGroundBoss != nullptr &&
                      levelScriptWorld.startGroundBoss(boss.resourceIndex, x, y, motionSize, &name);
        }
        else if (kind == BossKind::Snake)
            started = levelScriptWorld.startSnakeBoss != nullptr &&
                      levelScriptWorld.startSnakeBoss(boss.resourceIndex, x, y, &name);
        else
            started = levelScriptWorld.startAirBoss != nullptr &&
                      levelScriptWorld.startAirBoss(boss.resourceIndex, x, y, &name);
        if (started)
            AnnounceBossName(name);
    }
}

// The start state of a boss phase: false when the level has none of them.
bool StartBossPhase(const GameLevel& level, BossKind kind)
{
    const BossPhase phase = PhaseOf(level, kind);
    if (phase.list->number == 0)
        return false;
    RequestBillboard(phase.appear);
    Announce(AnnouncementText(*phase.announcement, phase.standardText), kMessageCyan, true);
    StartBosses(phase, kind);
    PulseIndicator(phase.highlight);
    SetMusicChunk(kBossChunk);
    return true;
}

void AnnounceAirBosses(const GameLevel& level)
{
    RequestBillboard(kBillboardAirBossesAppear);
    Announce(AnnouncementText(level.airBossAnnouncement, getBossString), kMessageCyan, true);
}

void StartRogues(const GameLevel& level)
{
    const char* lastName = nullptr;
    for (uint32_t slot = 0; slot < level.rogues.number; ++slot)
    {
        const GameLevel::Boss& rogue = level.rogues.bosses[slot];
        if (!SlotUsed(rogue))
            continue;
        double x = 0.0, y = 0.0;
        if (levelScriptWorld.bossPlacement == nullptr ||
            !levelScriptWorld.bossPlacement(kBossLayerRogue, slot, &x, &y))
            RandomBoxPoint(&x, &y);
        const double heading = RandomNumber::Angle();
        const char* name = nullptr;
        const bool started = levelScriptWorld.startRogue != nullptr &&
                             levelScriptWorld.startRogue(rogue.resourceIndex, x, y, heading,
                                                         level.rogueEscapes != 0, &name);
        lastName = started ? name : nullptr;
    }
    char text[256];
    if (level.rogueAnnouncement.on != 0)
        std::snprintf(text, sizeof text, "%s", level.rogueAnnouncement.text);
    else if (HasName(lastName))
        std::snprintf(text, sizeof text, "%s %s !", getEnemyRogueString, lastName);
    else
        std::snprintf(text, sizeof text, "%s!", getEnemyRogueString);
    RequestBillboard(kBillboardRoguesAppear);
    Announce(text, kMessageCyan, true);
    PulseIndicator(kHighlightRogue);
    SetMusicChunk(kBossChunk);
}

void Pause(int32_t next)
{
    SetLevelStage(2);
    gameLevelEventTime = Now();
    gameLevelMode = next;
}

// A wait state: on after 3 s and a free billboard, or straight to the next
// phase's wait when the level has no bosses of this one.
void Wait(uint32_t count, int32_t start, int32_t skip)
{
    if (Waited(3.0) && BillboardFree())
        gameLevelMode = start;
    else if (count == 0)
        gameLevelMode = skip;
}

uint32_t LiveEnemies()
{
    return Count(levelScriptWorld.liveAircraft) + Count(levelScriptWorld.liveHelicopters);
}

// State 3: top-ups, the completion test, the waves' permission and the summoned aircraft.
void RunObjectives(GameControl& control)
{
    GameLevel& level = control.level;
    const uint32_t liveAircraft = Count(levelScriptWorld.liveAircraft);
    const uint32_t liveHelicopters = Count(levelScriptWorld.liveHelicopters);
    const bool aircraftRoom =
        level.heldBackAircraft.active != 0 && level.AircraftBelowAtOnceLimit(liveAircraft);
    const bool helicopterRoom = level.heldBackHelicopters.active != 0 &&
                                (level.maximumEnemyHelicoptersAtOnce == 0 ||
                                 liveHelicopters < level.maximumEnemyHelicoptersAtOnce);
    const bool topUp = aircraftRoom || helicopterRoom;
    if (topUp)
    {
        uint32_t kind = kNone;
        if (aircraftRoom && level.GetNextExtraEnemyAircraft(&kind))
        {
            double x = 0.0, y = 0.0;
            PlaceEnemy(&x, &y);
            StartEnemyAircraft(kind, x, y);
        }
        if (helicopterRoom && level.GetNextExtraEnemyHelicopter(&kind))
        {
            double x = 0.0, y = 0.0;
            PlaceEnemy(&x, &y);
            StartEnemyHelicopter(kind, x, y);
        }
    }
    else if (numberExecutedReinforcementWaves >= level.wavesRequired)
    {
        const uint32_t groundTargets = Count(levelScriptWorld.liveGroundTargets);
        auto destroyed = [&] {
            return level.GetMinimumDestructionCompleted(Count(levelScriptWorld.liveAircraft),
                                                        Count(levelScriptWorld.liveHelicopters), groundTargets);
        };
        auto components = [&] { return control.componentsCollected >= level.componentsRequired; };
        bool complete = false;
        switch (level.completionRule)
        {
        case 1: complete = destroyed(); break;
        case 2: complete = components(); break;
        case 3: complete = destroyed() || components(); break;
        case 4: complete = destroyed() && components(); break;
        default: break;
        }
        if (complete)
            gameLevelMode = LevelGroundBossPause;
    }

    if ((level.enemyAircraft.number == 0 && level.enemyHelicopters.number == 0) || LiveEnemies() != 0)
        reinforcementsAllowed = 1;

    if (secondaryAircraftNeeded != 0 && secondaryAircraftDeployed == 0 &&
        level.GetSummonSecondaryAircraft(Count(levelScriptWorld.liveAircraft), Count(levelScriptWorld.liveHelicopters)))
    {
        StartAircraftGroups(level, level.secondaryAircraft);
        secondaryAircraftDeployed = 1;
        RequestBillboard(kBillboardSummonedAircraft);
        // The summoned aircraft must be fought first: a completion found above does not stand.
        gameLevelMode = LevelObjectives;
    }
}

void RunComponentsCheck(const GameControl& control)
{
    const GameLevel& level = control.level;
    if (control.componentsCollected < level.numberComponents)
    {
        if (billboardNoComponmentsShown == 0)
        {
            RequestBillboard(kBillboardComponentsMissing);
            billboardNoComponmentsShown = 1;
        }
        return;
    }
    gameLevelEventTime = Now();
    SetMusicChunk(kEscortChunk);
    if (level.numberComponents != 0)
        RequestBillboard(kBillboardComponentsComplete);
    gameLevelMode = LevelComponentsEnd;
}

void PlaySoundOf(int32_t on, uint32_t index)
{
    if (on != 0 && index != kNone && SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->PlaySound(index, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

void PlaceWarpPoint(const GameLevel& level)
{
    const double angle = RandomNumber::Angle();
    if (!TypeArea(TypeLayer::kOutsidePlayerArea, &warpPointX, &warpPointY))
    {
        const Collisions* field = &world.field;
        if (const PlayerAircraft* aircraft = ControlledAircraft(); aircraft != nullptr)
        {
            warpPointX = aircraft->x + kWarpPointDistance * Trigonometry::Cos(angle);
            warpPointY = aircraft->y + kWarpPointDistance * Trigonometry::Sin(angle);
            if (field != nullptr)
                field->MovePointInsideTargetFlightBoundary(warpPointX, warpPointY, &warpPointX, &warpPointY);
        }
        else
            // Without an aircraft to measure from, the warp opens in the field's middle.
            PilotPosition(&warpPointX, &warpPointY);
    }
    warpIsReady = 1;
    SetUpParticles(world);
    SetUpWarpSquares(world);
    PlaySoundOf(level.warpSpawnAudioOn, level.warpSpawnAudioIndex);
    if (ItemIndicator* indicator = world.effects.indicator; indicator != nullptr)
    {
        indicator->warpPointSet = 1;
        indicator->warpPointX = warpPointX;
        indicator->warpPointY = warpPointY;
    }
    world.radar.warpPointShown = 1;
    world.radar.warpPointX = warpPointX;
    world.radar.warpPointY = warpPointY;
    if (world.effects.warpNexus != nullptr)
        world.effects.warpNexus->StartWarpField(warpPointX, warpPointY);
    PulseIndicator(kHighlightWarpPoint);
    gameLevelEventTime = Now();
}

void PayTimeBonus(GameControl& control)
{
    const GameLevel& level = control.level;
    const int32_t cheat = levelScriptWorld.timeAllowedCheat != nullptr ? *levelScriptWorld.timeAllowedCheat : 0;
    const uint32_t bonus =
        LevelTimeBonus(level.timeBonusOn != 0, level.levelTimeLimit, level.timeBonusFactor, control.levelClock, cheat);
    if (bonus == 0)
        return;
    char text[256];
    FormatLevelNumber(timeBonusString, static_cast<long>(bonus), text, sizeof text);
    Announce(text, kMessageGreen, false, -16.0);
    control.score += bonus;
}

bool CanBeTakenIntoWarp(const PlayerAircraft& aircraft)
{
    return aircraft.mode == PlayerAircraft::Flying &&
           (aircraft.maneuver == PlayerAircraft::kNoManeuver || aircraft.maneuver == PlayerAircraft::kStrafe);
}

void RunWarpApproach(GameControl& control)
{
    PlayerAircraft* aircraft = ControlledAircraft();
    if (aircraft == nullptr)
        return;
    const double dx = aircraft->x - warpPointX, dy = aircraft->y - warpPointY;
    if (dx * dx + dy * dy >= kWarpCaptureDistance * kWarpCaptureDistance)
        return;
    if (CanBeTakenIntoWarp(*aircraft))
        aircraft->warpSpin = 1;
    // The spin into the warp starts afresh from where the aircraft is.
    SetUpPlayerSpin(world);
    PlaySoundOf(control.level.warpOutAudioOn, control.level.warpOutAudioIndex);
    if (aircraft->warpSpin != 0)
    {
        RequestBillboard(kBillboardTakenIntoWarp);
        PayTimeBonus(control);
        gameLevelMode = LevelWarpAnnounce;
    }
}

void AnnounceWarp(const GameControl& control)
{
    const uint32_t levels = control.NumberLevels();
    const bool another = GameType() == 0 && static_cast<uint32_t>(control.levelIndex) < levels - 1;
    Announce(another ? prepareToWarpToNextLevelString : prepareForFinalWarpString, kMessageCyan, false, 16.0);
}

void ActivateWarp()
{
    if (world.effects.warpNexus != nullptr)
        world.effects.warpNexus->StartActivationPhase();
    warpIsActive = 1;
    SetUpRings(world);
    SetUpWarp(world);
    gameLevelEventTime = Now();
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->FadeDroneSounds();
    if (world.effects.distortions != nullptr)
        world.effects.distortions->StartDistortion(kWarpDistortionPreset, warpPointX, warpPointY, false);
    world.view.key7Down = 0;
}

void RaiseGameOver(GameControl* control)
{
    if (control != nullptr && control->gameActive != 0)
    {
        control->gameOver = 1;
        control->gameActive = 0;
    }
}

void EndLevel(GameControl* control)
{
    gameOverStart = Now();
    gameOverStarted = 1;
    if (GameType() != 0)
    {
        RaiseGameOver(control);
        startNextLevel = 0;
    }
    else
        startNextLevel = 1;
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->Silence();
    ResetViewToDisplay();
    if (PlayerAircraft* aircraft = ControlledAircraft(); aircraft != nullptr && CanBeTakenIntoWarp(*aircraft))
        aircraft->warpSpin = 0;
}

void RunState(GameControl& control)
{
    GameLevel& level = control.level;
    switch (gameLevelMode)
    {
    case LevelArrivalWait:
        if (Waited(3.0))
        {
            gameLevelMode = LevelArrivalAnnounce;
            gameLevelEventTime = Now();
        }
        break;
    case LevelArrivalAnnounce:
    {
        bool anyAircraft = false;
        for (uint32_t g = 0; g < level.enemyAircraft.number; ++g)
            anyAircraft = anyAircraft || level.enemyAircraft.groups[g].drawnCount != 0;
        if (anyAircraft)
            Announce(enemyUnitsAppearingString, kMessageRed, false);
        gameLevelMode = LevelArrivalSpawn;
        break;
    }
    case LevelArrivalSpawn:
        StartAircraftGroups(level, level.enemyAircraft);
        for (uint32_t g = 0; g < level.enemyHelicopters.number; ++g)
            for (uint32_t k = 0; k < level.enemyHelicopters.groups[g].drawnCount; ++k)
            {
                double x = 0.0, y = 0.0;
                PlaceEnemy(&x, &y);
                StartEnemyHelicopter(level.enemyHelicopters.groups[g].resourceIndex, x, y);
            }
        if (LiveEnemies() == 0)
            billboardAircraftDestroyedShown = 1;
        gameLevelMode = LevelObjectives;
        break;
    case LevelObjectives: RunObjectives(control); break;

    case LevelGroundBossPause: Pause(LevelGroundBossWait); break;
    case LevelGroundBossWait: Wait(level.groundBosses.number, LevelGroundBossStart, LevelRogueWait); break;
    case LevelGroundBossStart:
        gameLevelMode = StartBossPhase(level, BossKind::Ground) ? LevelGroundBossFight : LevelRogueWait;
        break;
    case LevelGroundBossFight:
        if (Count(levelScriptWorld.fightingGroundBosses) == 0)
        {
            RequestBillboard(kBillboardGroundBossesDestroyed);
            gameLevelEventTime = Now();
            gameLevelMode = LevelGroundBossAftermath;
        }
        break;
    case LevelGroundBossAftermath:
        if (BillboardFree() && Waited(3.0))
        {
            if (Count(levelScriptWorld.liveAirBosses) == 0)
                gameLevelMode = LevelRoguePause;
            else
            {
                // The ground bosses released air bosses: they are fought now.
                AnnounceAirBosses(level);
                gameLevelMode = LevelAirBossFight;
            }
        }
        break;

    case LevelRoguePause: Pause(LevelRogueWait); break;
    case LevelRogueWait: Wait(level.rogues.number, LevelRogueStart, LevelSnakeBossWait); break;
    case LevelRogueStart:
        if (level.rogues.number == 0)
            gameLevelMode = LevelSnakeBossWait;
        else
        {
            StartRogues(level);
            gameLevelMode = LevelRogueFight;
        }
        break;
    case LevelRogueFight:
        if (Count(levelScriptWorld.liveRogues) == 0)
        {
            RequestBillboard(kBillboardRoguesGone);
            gameLevelMode = LevelRogueEnd;
        }
        break;
    case LevelRogueEnd:
        if (BillboardFree())
            gameLevelMode = LevelSnakeBossPause;
        break;

    case LevelSnakeBossPause: Pause(LevelSnakeBossWait); break;
    case LevelSnakeBossWait: Wait(level.snakeBosses.number, LevelSnakeBossStart, LevelAirBossWait); break;
    case LevelSnakeBossStart:
        gameLevelMode = StartBossPhase(level, BossKind::Snake) ? LevelSnakeBossFight : LevelAirBossWait;
        break;
    case LevelSnakeBossFight:
        if (Count(levelScriptWorld.fightingSnakeBosses) == 0)
        {
            RequestBillboard(kBillboardSnakeBossesDestroyed);
            gameLevelMode = LevelSnakeBossEnd;
        }
        break;
    case LevelSnakeBossEnd:
        if (BillboardFree())
            gameLevelMode = LevelAirBossPause;
        break;

    case LevelAirBossPause: Pause(LevelAirBossWait); break;
    case LevelAirBossWait: Wait(level.airBosses.number, LevelAirBossStart, LevelSecondGroundBossWait); break;
    case LevelAirBossStart:
        gameLevelMode = StartBossPhase(level, BossKind::Air) ? LevelAirBossFight : LevelSecondGroundBossWait;
        break;
    case LevelAirBossFight:
        if (Count(levelScriptWorld.liveAirBosses) == 0)
        {
            RequestBillboard(kBillboardAirBossesDestroyed);
            gameLevelEventTime = Now();
            gameLevelMode = LevelAirBossCheck;
        }
        break;
    case LevelAirBossCheck:
        if (BillboardFree() && Waited(1.0))
        {
            if (Count(levelScriptWorld.liveAirBosses) == 0)
                gameLevelMode = LevelSecondGroundBossPause;
            else
            {
                // New air bosses came of the old ones.
                AnnounceAirBosses(level);
                gameLevelMode = LevelAirBossFight;
            }
        }
        break;

    case LevelSecondGroundBossPause: Pause(LevelSecondGroundBossWait); break;
    case LevelSecondGroundBossWait:
        Wait(level.secondGroundBosses.number, LevelSecondGroundBossStart, LevelComponentsCheck);
        break;
    case LevelSecondGroundBossStart:
        gameLevelMode =
            StartBossPhase(level, BossKind::SecondGround) ? LevelSecondGroundBossFight : LevelComponentsCheck;
        break;
    case LevelSecondGroundBossFight:
        if (Count(levelScriptWorld.fightingGroundBosses) == 0)
        {
            RequestBillboard(kBillboardGroundBossesDestroyed);
            gameLevelEventTime = Now();
            gameLevelMode = LevelSecondGroundBossAftermath;
        }
        break;
    case LevelSecondGroundBossAftermath:
        if (BillboardFree() && Waited(3.0))
            gameLevelMode =
                Count(levelScriptWorld.liveAirBosses) == 0 ? LevelComponentsPause : LevelSecondGroundBossFight;
        break;

    case LevelComponentsPause: Pause(LevelComponentsCheck); break;
    case LevelComponentsCheck: RunComponentsCheck(control); break;
    case LevelComponentsEnd:
        if (BillboardFree())
            gameLevelMode = LevelFinalWave;
        break;
    case LevelFinalWave:
        if (Waited(2.0))
        {
            RequestBillboard(kBillboardWarpBegins);
            if (level.hasFinalWave != 0)
            {
                Announce(enemyWaveAppearingString, kMessageRed, false);
                StartAircraftGroups(level, level.finalWave);
            }
            gameLevelMode = LevelWarpPrepare;
            gameLevelEventTime = Now();
            SetLevelStage(3);
        }
        break;

    case LevelWarpPrepare:
        gameLevelEventTime = Now();
        gameLevelMode = LevelWarpPointPlace;
        break;
    case LevelWarpPointPlace:
        if (BillboardFree() && Waited(1.0))
        {
            PlaceWarpPoint(level);
            gameLevelMode = LevelWarpPointOpen;
        }
        break;
    case LevelWarpPointOpen:
        if (BillboardFree())
        {
            if (world.effects.warpNexus != nullptr)
                world.effects.warpNexus->StartReadyPhase();
            gameLevelEventTime = Now();
            gameLevelMode = LevelWarpPointReady;
        }
        break;
    case LevelWarpPointReady:
        if (Waited(1.0))
        {
            if (billboardLandOnCarrierShown == 0)
            {
                RequestBillboard(kBillboardWarpReady);
                billboardLandOnCarrierShown = 1;
            }
            gameLevelEventTime = Now();
            PulseIndicator(kHighlightCarrier);
            gameLevelMode = LevelWarpApproach;
        }
        break;
    case LevelWarpApproach: RunWarpApproach(control); break;
    case LevelWarpAnnounce:
        if (BillboardFree())
        {
            AnnounceWarp(control);
            gameLevelEventTime = Now();
            gameLevelMode = LevelWarpActivate;
        }
        break;
    case LevelWarpActivate:
        if (Waited(1.0))
        {
            ActivateWarp();
            gameLevelMode = LevelWarpActive;
        }
        break;
    case LevelWarpActive:
        // Only a running activation is waited for: a nexus that never
        // opened (none, or without a display to draw on) would hold the
        // level end for good.
        if (world.effects.warpNexus == nullptr || world.effects.warpNexus->phase != WarpNexus::kActivation)
        {
            gameLevelEventTime = Now();
            gameLevelMode = LevelEnd;
        }
        break;
    case LevelEnd: EndLevel(&control); break;
    default: break;
    }
}

} // namespace

void ResetLevelScript()
{
    // The game clock starts afresh with the level.
    world.script = {};
    if (world.effects.indicator != nullptr)
        world.effects.indicator->warpPointSet = 0;
}

void RunLevelScript()
{
    if (GameControl* control = Control(); control != nullptr)
        RunState(*control);
}

void RunAircraftLoss()
{
    PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    GameControl* control = Control();
    const double now = Now();
    const LevelScriptWorld& world = levelScriptWorld;
    const bool speechFree = world.speechSlotFree == nullptr || world.speechSlotFree();
    // No aircraft left to control counts as the controlled aircraft lost.
    const PlayerAircraft* aircraft = pool != nullptr ? pool->controlledAircraft : nullptr;
    const bool lost = pool != nullptr && (aircraft == nullptr || aircraft->destroyed != 0);
    const bool gameOverRaised = control != nullptr && control->gameOver != 0;
    const uint32_t gameType = GameType();

    if (lost && restartGameWhenStartingLevel == 0 && !gameOverRaised)
    {
        if (gameType == 1)
        {
            // A survival game ends at the first loss.
            RaiseGameOver(control);
            startNextLevel = 0;
        }
        else if (pool->availableAircraft <= 1)
        {
            if (world.updateCurrentAircraft != nullptr)
                world.updateCurrentAircraft();
            pool->CountAircraft();
            DropWorldBillboardEntry();
            EndWorldFreeze();
        }
    }

    if (lost && restartGameWhenStartingLevel == 0 && speechFree)
    {
        // The lost aircraft is destroyed, so a fresh count leaves it out: one
        // usable aircraft left (a reserve the progression handed out at the
        // loss among them) flies on.
        pool->CountAircraft();
        const bool canBuy = world.canBuyAuthorizedPlane != nullptr && world.canBuyAuthorizedPlane();
        if ((pool->availableAircraft == 0 && !canBuy) || gameType == 1)
        {
            if (pool->availableAircraft == 0 || gameType != 1)
            {
                if (gameOverStarted == 0)
                {
                    gameOverStarted = 1;
                    gameOverStart = now;
                }
                else if (now > gameOverStart + kGameOverDelay)
                    RaiseGameOver(control);
            }
        }
        else
        {
            gamePauseTime = now;
            pool->CountAircraft();
            pool->SetControlledAircraft(PlayerAircraftList::kNone);
            if (pool->availableAircraft <= 1 && world.automaticallyBuyBestPlane != nullptr)
                world.automaticallyBuyBestPlane();
            // When the player had none left the bought aircraft is the one to fly.
            if (pool->controlledAircraft == nullptr || pool->controlledAircraft->destroyed != 0)
                pool->SetControlledAircraft(PlayerAircraftList::kNone);
            if (pool->controlledAircraft != nullptr && world.startInvincibility != nullptr)
                world.startInvincibility(pool->controlledAircraft, kReplacementInvincibility, true);
        }
    }
    else if (now > nextAircraftUpdateTime)
    {
        if (world.updateCurrentAircraft != nullptr)
            world.updateCurrentAircraft();
        nextAircraftUpdateTime = now + 1.0;
    }

    if (world.carrierLanded != nullptr && world.carrierLanded() &&
        (gameLevelMode < LevelWarpPointReady || gameLevelMode > LevelEnd) && speechFree)
        restartGameWhenStartingLevel = 1;
}

void RunLevelScriptStep()
{
    RunLevelScript();
    RunAircraftLoss();
    RunReinforcementWaves();
    if (gameLevelMode <= LevelArrivalSpawn)
        return;
    if (billboardAircraftDestroyedShown == 0 && LiveEnemies() == 0)
    {
        RequestBillboard(kBillboardAllAircraftDestroyed);
        billboardAircraftDestroyedShown = 1;
    }
    // Without a ground unit family there is nothing to have destroyed.
    if (billboardGroundUnitsDestroyedShown == 0 && levelScriptWorld.liveGroundTargets != nullptr &&
        levelScriptWorld.liveGroundTargets() == 0)
    {
        RequestBillboard(kBillboardAllGroundUnitsDestroyed);
        billboardGroundUnitsDestroyedShown = 1;
    }
}

double ReinforcementWaveInterval(double minimum, double maximum)
{
    const double interval = minimum + (maximum - minimum) * RandomNumber::Unit();
    return interval > 2.0 ? interval : 2.0;
}

void RunReinforcementWaves()
{
    GameControl* control = Control();
    if (control == nullptr || reinforcementsAllowed != 1 || numberRemainingReinforcementWaves == 0)
        return;
    const GameLevel& level = control->level;
    const double now = Now();
    const bool due = now > nextReinforcementWaveTime ||
                     (hasEarlyReinforcementTrigger == 1 && now > nextMinimumReinforcementWaveTime &&
                      level.earlyTriggerOn != 0 && LiveEnemies() <= level.earlyTriggerCount);
    if (!due)
        return;
    RequestBillboard(kBillboardReinforcements);
    Announce(enemyReinforcementsAppearingString, kMessageRed, false);
    nextReinforcementWaveTime = now + ReinforcementWaveInterval(level.minimumWaveInterval, level.maximumWaveInterval);
    nextMinimumReinforcementWaveTime = now + 2.0;
    numberRemainingReinforcementWaves--;
    numberExecutedReinforcementWaves++;
    for (uint32_t g = 0; g < level.waves.number; ++g)
        for (uint32_t k = 0; k < level.waves.groups[g].drawnCount; ++k)
            if (level.AircraftBelowAtOnceLimit(Count(levelScriptWorld.liveAircraft)))
            {
                double x = 0.0, y = 0.0;
                RandomBoxPoint(&x, &y);
                StartEnemyAircraft(level.waves.groups[g].resourceIndex, x, y);
            }
    for (uint32_t g = 0; g < level.waveGoodies.number; ++g)
        for (uint32_t k = 0; k < level.waveGoodies.groups[g].drawnCount; ++k)
        {
            double x = 0.0, y = 0.0;
            RandomBoxPoint(&x, &y);
            if (levelScriptWorld.startGoody != nullptr)
                levelScriptWorld.startGoody(level.waveGoodies.groups[g].resourceIndex, x, y);
        }
}

void FormatLevelNumber(const char* pattern, long value, char* out, size_t size)
{
    const char* mark = std::strstr(pattern, "%d");
    if (mark == nullptr)
    {
        std::snprintf(out, size, "%s %ld", pattern, value);
        return;
    }
    std::snprintf(out, size, "%.*s%ld%s", static_cast<int>(mark - pattern), pattern, value, mark + 2);
}


uint32_t LevelTimeBonus(bool timeBonusOn, double timeLimit, double factor, double clock, int32_t timeAllowedCheat)
{
    if (!timeBonusOn)
        return 0;
    // Values past the score's range pay nothing rather than an undefined number.
    auto whole = [](double value) -> double {
        return value > 0.0 && value < 4294967295.0 ? std::trunc(value) : 0.0;
    };
    if (timeAllowedCheat == 2)
        return static_cast<uint32_t>(whole(factor * timeLimit));
    if (clock > timeLimit)
        return 0;
    const double raw = (timeLimit - clock) * (timeAllowedCheat == 1 ? factor * 2.0 : factor);
    return static_cast<uint32_t>(10.0 * whole(whole(raw) * 0.1));
}
