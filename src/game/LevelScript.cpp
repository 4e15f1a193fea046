/*
 * Carries a level from the arrival of its enemies through the objectives, the boss phases and the
 * component check to the warp out, as a state machine kept in w.step.gameLevelMode.
 * RunLevelScriptStep advances the script, then handles a lost player aircraft, then releases
 * reinforcement waves, and last reports cleared enemies. RunState handles one state per call, so a
 * new state acts on the next step. States time themselves by the shared w.step.gameLevelEventTime,
 * and objects are started and counted through the hooks of w.sources.levelScript. ResetLevelScript
 * clears the flags of billboards already shown, which would otherwise stay suppressed in the next
 * level.
 */
#include "LevelScript.h"
#include "World.h"
#include "WorldTables.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Billboard.h"
#include "Collisions.h"
#include "DistortionList.h"
#include "Game.h"
#include "GameControl.h"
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




namespace {

// Marks an absent resource: a boss slot whose index or ID equals it is passed over, and a sound
// index equal to it plays nothing.
constexpr uint32_t kNone = GameLevel::kNone;
constexpr double kEdgeMargin = 512.0;
// Smaller than the distance at which a warp point is set off from the aircraft (400 against 512),
// so such a point does not capture the aircraft where it stands, unless the flight boundary pushes
// the point nearer.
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

// The time on the clock of the world it happens in.
double Now(const World& w)
{
    return w.timer.clock;
}

// A missing counter reads as zero objects alive. A fight state whose counter is null therefore
// ends on its first step instead of holding the level.
uint32_t Count(World& w, uint32_t (*count)(World&))
{
    return count != nullptr ? count(w) : 0;
}

GameControl* Control(World& w)
{
    return &w.control;
}

PlayerAircraft* ControlledAircraft(World& w)
{
    return w.playerAircraftList.controlledAircraft;
}

// Without the hook the type is 0, the one type for which EndLevel asks for a next level. Type 1
// ends the game at the first lost aircraft.
uint32_t GameType()
{
    return shellServices.gameType != nullptr ? shellServices.gameType() : 0;
}

// Measures from the one event time that the states share, so a state that waits depends on an
// earlier state having set it. The test is strict: with an event at 10.0 and a wait of 3.0, it
// turns true once the clock has passed 13.0.
bool Waited(World& w, double seconds)
{
    return Now(w) > w.step.gameLevelEventTime + seconds;
}

// States test this before moving on, so that a billboard still being shown is not followed at once
// by the next one.
bool BillboardFree(World& w)
{
    return w.effects.billboard->state == Billboard::kIdle;
}

void RequestBillboard(World& w, LevelBillboardEvent event)
{
    w.effects.billboard->StartBillboardEntry(event, 0.0, nullptr);
}

// Where messages meant for the pilot appear: at the controlled aircraft, or
// at the field's centre when there is none.
void PilotPosition(World& w, double* x, double* y)
{
    if (const PlayerAircraft* aircraft = ControlledAircraft(w); aircraft != nullptr)
    {
        *x = aircraft->x;
        *y = aircraft->y;
        return;
    }
    const Collisions* field = &w.field;
    *x = (field->mapMinX + field->mapMaxX) / 2.0;
    *y = (field->mapMinY + field->mapMaxY) / 2.0;
}

// The text starts at the pilot's position shifted by offsetY. The time bonus uses -16 and the warp
// announcement 16, which keeps the two lines apart although both belong to the same moment. One
// angle is drawn from the world's generator per message, so adding or dropping a message changes
// the random draws that follow.
void Announce(World& w, const char* text, MessageType type, bool fillFromBottom, double offsetY = 0.0)
{
    double x = 0.0, y = 0.0;
    PilotPosition(w, &x, &y);
    const double angle = w.random.Angle();
    w.effects.messages->StartMessage(text, type, x, y + offsetY, angle, true, fillFromBottom);
}

// Does nothing when no setting is attached. The script sets 2 at each boss or component pause and
// 3 once the final wave state has run.
void SetLevelStage(World& w, int32_t stage)
{
    if (Control(w) != nullptr && Control(w)->levelStageSetting != nullptr)
        *Control(w)->levelStageSetting = stage;
}

// The next chunks are picked from the world's numbers.
void SetMusicChunk(World& w, uint32_t chunk)
{
    MusicTrackPlayer* player = MusicTrackPlayer::musicTrackPlayer;
    if (player != nullptr && player->Active())
        player->SetChunkType(w.random, chunk);
}

// The phase goes back to zero along with the new highlight, so the pulse starts from its beginning
// rather than partway through the previous one.
void PulseIndicator(World& w, int32_t highlight)
{
    w.effects.indicator->highlight = highlight;
    w.effects.indicator->highlightPhase = 0.0;
}

// The map shrunk by 512 on every side. On a map narrower than 1024 the box
// is inverted and the clamp below settles on one of its edges.
struct PlacementBox
{
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
};

PlacementBox Box(World& w)
{
    PlacementBox box;
    box.minX = w.field.mapMinX + kEdgeMargin;
    box.maxX = w.field.mapMaxX - kEdgeMargin;
    box.minY = w.field.mapMinY + kEdgeMargin;
    box.maxY = w.field.mapMaxY - kEdgeMargin;
    return box;
}

// x is drawn before y, and the order fixes which random number goes to which axis. On a map from 0
// to 4096 the box runs from 512 to 3584, so a draw of 0.25 gives 512 + 0.25 * 3072 = 1280.
void RandomBoxPoint(World& w, double* x, double* y)
{
    const PlacementBox box = Box(w);
    *x = box.minX + w.random.Unit() * (box.maxX - box.minX);
    *y = box.minY + w.random.Unit() * (box.maxY - box.minY);
}

// The lower edge is tested first, which decides the result on a narrow map. With x from 0 to 800
// the box has minX 512 and maxX 288: a value of 400 is below 512 and becomes 512, while 600 passes
// the first test, exceeds 288 and becomes 288.
void ClampIntoBox(World& w, double* x, double* y)
{
    const PlacementBox box = Box(w);
    *x = *x < box.minX ? box.minX : (*x > box.maxX ? box.maxX : *x);
    *y = *y < box.minY ? box.minY : (*y > box.maxY ? box.maxY : *y);
}

// False means that no area was found and the caller has to choose a point some other way. A zero
// flag or a type layer that is not initialized gives false without asking the layer, and so
// without drawing a random number.
bool TypeArea(World& w, uint16_t flag, double* x, double* y)
{
    const TypeLayer& types = w.layers.typeLayer;
    return flag != 0 && types.initialized != 0 && types.GetRandomAvailableTypeArea(w.random, flag, x, y);
}

// An enemy aircraft or helicopter: an enemy area of the type layer, else a
// point of the box.
void PlaceEnemy(World& w, double* x, double* y)
{
    // A point from the type layer is used as it comes. The box and its margin apply only to the
    // fallback below.
    if (TypeArea(w, TypeLayer::kOutsideEnemyArea, x, y))
        return;
    RandomBoxPoint(w, x, y);
    ClampIntoBox(w, x, y);
}

// A boss: its place on the boss layer, else an area of its flag on the type
// layer, else a point of the box.
void PlaceBoss(World& w, uint32_t bossType, uint16_t typeFlag, uint32_t slot, double* x, double* y)
{
    // A place from the boss layer is taken unchanged and may lie in the edge margin. Points from
    // the type layer or the box go through the clamp at the end.
    if (w.sources.levelScript.bossPlacement != nullptr && w.sources.levelScript.bossPlacement(w, bossType, slot, x, y))
        return;
    if (!TypeArea(w, typeFlag, x, y))
        RandomBoxPoint(w, x, y);
    ClampIntoBox(w, x, y);
}

// The heading is drawn before the hook is tested, so the generator advances by the same draw
// whether or not an aircraft can be started. False means that nothing was started.
bool StartEnemyAircraft(World& w, uint32_t kind, double x, double y)
{
    const double heading = w.random.Angle();
    return w.sources.levelScript.startAircraft != nullptr && w.sources.levelScript.startAircraft(w, kind, x, y, heading);
}

bool StartEnemyHelicopter(World& w, uint32_t kind, double x, double y)
{
    const double heading = w.random.Angle();
    return w.sources.levelScript.startHelicopter != nullptr && w.sources.levelScript.startHelicopter(w, kind, x, y, heading);
}

// Every aircraft of the groups, each while the level's at-once limit leaves room.
template <uint32_t N>
void StartAircraftGroups(World& w, const GameLevel& level, const GameLevel::GroupList<N>& list)
{
    // The live aircraft are counted again before each start, because each success uses up room. An
    // aircraft that finds no room is dropped here, not queued: if room for two is left and a group
    // drew five, two start and three are passed over, provided none is lost in between.
    for (uint32_t g = 0; g < list.number; ++g)
        for (uint32_t k = 0; k < list.groups[g].drawnCount; ++k)
            if (level.AircraftBelowAtOnceLimit(Count(w, w.sources.levelScript.liveAircraft)))
            {
                double x = 0.0, y = 0.0;
                PlaceEnemy(w, &x, &y);
                StartEnemyAircraft(w, list.groups[g].resourceIndex, x, y);
            }
}

bool HasName(const char* name)
{
    return name != nullptr && name[0] != '\0';
}

// A null or empty name produces no message. A name too long for the buffer is cut, since snprintf
// writes at most 256 characters including the terminator.
void AnnounceBossName(World& w, const char* name)
{
    if (!HasName(name))
        return;
    char text[256];
    std::snprintf(text, sizeof text, "%s: \"%s\"", w.texts.bossAppearingString, name);
    Announce(w, text, kMessageCyan, false);
}

// The flag alone decides. A custom announcement that is switched on replaces the standard text
// even when its own text is empty.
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

// Gathers what differs between the boss kinds, so that StartBossPhase can run them all by the same
// steps. The list and announcement pointers refer into the level and are valid only as long as the
// level is, so a phase should not be kept beyond the step that made it.
struct BossPhase
{
    const GameLevel::BossList* list;
    const GameLevel::Announcement* announcement;
    const char* standardText;
    LevelBillboardEvent appear;
    // Highlight numbers and boss layer numbers follow different orders: snake bosses are highlight
    // 2 but layer type 3, air bosses highlight 4 but layer type 2. One cannot stand in for the
    // other.
    int32_t highlight;
    uint32_t bossLayerType;
    uint16_t typeFlag;
};

// Both ground boss phases share their text, billboard, highlight and type flag; they differ in the
// list, the custom announcement and the boss layer type.
BossPhase PhaseOf(World& w, const GameLevel& level, BossKind kind)
{
    switch (kind)
    {
    case BossKind::Ground:
        return {&level.groundBosses, &level.groundBossAnnouncement, w.texts.getGroundBossString,
                kBillboardGroundBossesAppear, kHighlightGroundBoss, kBossLayerGroundBoss,
                TypeLayer::kOutsideGroundBossArea};
    case BossKind::SecondGround:
        return {&level.secondGroundBosses, &level.secondGroundBossAnnouncement, w.texts.getGroundBossString,
                kBillboardGroundBossesAppear, kHighlightGroundBoss, kBossLayerSecondGroundBoss,
                TypeLayer::kOutsideGroundBossArea};
    case BossKind::Snake:
        return {&level.snakeBosses, &level.snakeBossAnnouncement, w.texts.getSnakeBossString, kBillboardSnakeBossesAppear,
                kHighlightSnakeBoss, kBossLayerSnakeBoss, TypeLayer::kOutsideSnakeBossArea};
    // Air leaves the switch and takes the return below it, which also gives the function a result
    // for a value outside the enumeration.
    case BossKind::Air:
        break;
    }
    return {&level.airBosses, &level.airBossAnnouncement, w.texts.getBossString, kBillboardAirBossesAppear,
            kHighlightAirBoss, kBossLayerAirBoss, TypeLayer::kOutsideAirBossArea};
}

// Both the index and the ID have to be set. A slot with either one missing stays in the list but
// starts nothing.
bool SlotUsed(const GameLevel::Boss& boss)
{
    return boss.resourceIndex != kNone && boss.resourceID != kNone;
}

// The slot number passed on for placement is the position in the list, unused slots included. With
// slot 1 unused, the boss in slot 2 still asks for place 2 on the boss layer, so skipped slots do
// not shift the others.
void StartBosses(World& w, const BossPhase& phase, BossKind kind)
{
    for (uint32_t slot = 0; slot < phase.list->number; ++slot)
    {
        const GameLevel::Boss& boss = phase.list->bosses[slot];
        if (!SlotUsed(boss))
            continue;
        double x = 0.0, y = 0.0;
        PlaceBoss(w, phase.bossLayerType, phase.typeFlag, slot, &x, &y);
        const char* name = nullptr;
        bool started = false;
        if (kind == BossKind::Ground || kind == BossKind::SecondGround)
        {
            // Ground bosses alone get a motion size, which runs from 128 at a draw of 0 towards
            // 256 as the draw nears 1. It is drawn after the place and before the hook is tested.
            const double motionSize = 128.0 + w.random.Unit() * 128.0;
            started = w.sources.levelScript.startGroundBoss != nullptr &&
                      w.sources.levelScript.startGroundBoss(w, boss.resourceIndex, x, y, motionSize, &name);
        }
        else if (kind == BossKind::Snake)
            started = w.sources.levelScript.startSnakeBoss != nullptr &&
                      w.sources.levelScript.startSnakeBoss(w, boss.resourceIndex, x, y, &name);
        else
            started = w.sources.levelScript.startAirBoss != nullptr &&
                      w.sources.levelScript.startAirBoss(w, boss.resourceIndex, x, y, &name);
        // The name is announced only for a boss that did start, since the hook fills it in as part
        // of starting.
        if (started)
            AnnounceBossName(w, name);
    }
}

// The start state of a boss phase: false when the level has none of them.
bool StartBossPhase(World& w, const GameLevel& level, BossKind kind)
{
    const BossPhase phase = PhaseOf(w, level, kind);
    // The result tells whether the list has slots, not whether a boss was started. When no slot
    // starts one, the phase is still announced, and the fight state that follows finds nobody
    // fighting and moves on.
    if (phase.list->number == 0)
        return false;
    RequestBillboard(w, phase.appear);
    Announce(w, AnnouncementText(*phase.announcement, phase.standardText), kMessageCyan, true);
    StartBosses(w, phase, kind);
    PulseIndicator(w, phase.highlight);
    SetMusicChunk(w, kBossChunk);
    return true;
}

void AnnounceAirBosses(World& w, const GameLevel& level)
{
    RequestBillboard(w, kBillboardAirBossesAppear);
    Announce(w, AnnouncementText(level.airBossAnnouncement, w.texts.getBossString), kMessageCyan, true);
}

// Rogues have no area of their own on the type layer: a slot without a place on the boss layer
// goes straight to a random point of the box.
void StartRogues(World& w, const GameLevel& level)
{
    const char* lastName = nullptr;
    for (uint32_t slot = 0; slot < level.rogues.number; ++slot)
    {
        const GameLevel::Boss& rogue = level.rogues.bosses[slot];
        if (!SlotUsed(rogue))
            continue;
        double x = 0.0, y = 0.0;
        if (w.sources.levelScript.bossPlacement == nullptr ||
            !w.sources.levelScript.bossPlacement(w, kBossLayerRogue, slot, &x, &y))
            RandomBoxPoint(w, &x, &y);
        const double heading = w.random.Angle();
        const char* name = nullptr;
        const bool started = w.sources.levelScript.startRogue != nullptr &&
                             w.sources.levelScript.startRogue(w, rogue.resourceIndex, x, y, heading,
                                                         level.rogueEscapes != 0, &name);
        // Holds the name from the last used slot, not a list of names. If that last rogue fails to
        // start, the name is cleared, and the announcement falls back to the general text even
        // when earlier rogues did start.
        lastName = started ? name : nullptr;
    }
    char text[256];
    // A custom announcement wins, then the text with the rogue's name, then the plain text. The
    // custom text is passed as an argument and not as the format, so a percent sign in it is
    // copied as it is.
    if (level.rogueAnnouncement.on != 0)
        std::snprintf(text, sizeof text, "%s", level.rogueAnnouncement.text);
    else if (HasName(lastName))
        std::snprintf(text, sizeof text, "%s %s !", w.texts.getEnemyRogueString, lastName);
    else
        std::snprintf(text, sizeof text, "%s!", w.texts.getEnemyRogueString);
    RequestBillboard(w, kBillboardRoguesAppear);
    Announce(w, text, kMessageCyan, true);
    PulseIndicator(w, kHighlightRogue);
    SetMusicChunk(w, kBossChunk);
}

// Restarts the shared event time, which the Wait of the next state measures its 3 seconds from.
void Pause(World& w, int32_t next)
{
    SetLevelStage(w, 2);
    w.step.gameLevelEventTime = Now(w);
    w.step.gameLevelMode = next;
}

// A wait state: on after 3 s and a free billboard, or straight to the next
// phase's wait when the level has no bosses of this one.
void Wait(World& w, uint32_t count, int32_t start, int32_t skip)
{
    // A skipped phase leads to the next phase's wait and not to its pause, so the event time is
    // kept and empty phases add no further 3 seconds. With a pause at 100.0 and no ground bosses,
    // the rogues can still appear just after 103.0. Should the time already be up when the count
    // is zero, the start state is entered instead and finds the list empty itself.
    if (Waited(w, 3.0) && BillboardFree(w))
        w.step.gameLevelMode = start;
    else if (count == 0)
        w.step.gameLevelMode = skip;
}

uint32_t LiveEnemies(World& w)
{
    return Count(w, w.sources.levelScript.liveAircraft) + Count(w, w.sources.levelScript.liveHelicopters);
}

// State 3: top-ups, the completion test, the waves' permission and the summoned aircraft.
void RunObjectives(World& w, GameControl& control)
{
    GameLevel& level = control.level;
    const uint32_t liveAircraft = Count(w, w.sources.levelScript.liveAircraft);
    const uint32_t liveHelicopters = Count(w, w.sources.levelScript.liveHelicopters);
    // Room alone is not enough: the held-back list must be active too. For helicopters a maximum
    // of 0 means no limit.
    const bool aircraftRoom =
        level.heldBackAircraft.active != 0 && level.AircraftBelowAtOnceLimit(liveAircraft);
    const bool helicopterRoom = level.heldBackHelicopters.active != 0 &&
                                (level.maximumEnemyHelicoptersAtOnce == 0 ||
                                 liveHelicopters < level.maximumEnemyHelicoptersAtOnce);
    const bool topUp = aircraftRoom || helicopterRoom;
    // Completion is not tested while held-back enemies still have room to come, so a short lull
    // between top-ups cannot end the objectives. At most one aircraft and one helicopter are
    // started per step.
    if (topUp)
    {
        uint32_t kind = kNone;
        if (aircraftRoom && level.GetNextExtraEnemyAircraft(&kind))
        {
            double x = 0.0, y = 0.0;
            PlaceEnemy(w, &x, &y);
            StartEnemyAircraft(w, kind, x, y);
        }
        if (helicopterRoom && level.GetNextExtraEnemyHelicopter(&kind))
        {
            double x = 0.0, y = 0.0;
            PlaceEnemy(w, &x, &y);
            StartEnemyHelicopter(w, kind, x, y);
        }
    }
    else if (w.step.numberExecutedReinforcementWaves >= level.wavesRequired)
    {
        const uint32_t groundTargets = Count(w, w.sources.levelScript.liveGroundTargets);
        // Counts aircraft and helicopters at the moment it is called, while the ground targets
        // were counted once just above.
        auto destroyed = [&] {
            return level.GetMinimumDestructionCompleted(Count(w, w.sources.levelScript.liveAircraft),
                                                        Count(w, w.sources.levelScript.liveHelicopters), groundTargets);
        };
        auto components = [&] { return control.componentsCollected >= level.componentsRequired; };
        bool complete = false;
        // Rule 1 asks for destruction, 2 for components, 3 for either and 4 for both. With 3 of 5
        // required components and the destruction goal met, rules 1 and 3 complete while 2 and 4
        // do not. Any other rule leaves the level in this state.
        switch (level.completionRule)
        {
        case 1: complete = destroyed(); break;
        case 2: complete = components(); break;
        case 3: complete = destroyed() || components(); break;
        case 4: complete = destroyed() && components(); break;
        default: break;
        }
        if (complete)
            w.step.gameLevelMode = LevelGroundBossPause;
    }

    // Waves are held until an enemy has been seen alive, or are allowed at once when the level
    // defines no enemy groups. The permission is not withdrawn here when the enemies are gone
    // again.
    if ((level.enemyAircraft.number == 0 && level.enemyHelicopters.number == 0) || LiveEnemies(w) != 0)
        w.step.reinforcementsAllowed = 1;

    // The deployed flag makes this happen once. It is set even if the at-once limit let none of
    // the aircraft start.
    if (w.step.secondaryAircraftNeeded != 0 && w.step.secondaryAircraftDeployed == 0 &&
        level.GetSummonSecondaryAircraft(Count(w, w.sources.levelScript.liveAircraft), Count(w, w.sources.levelScript.liveHelicopters)))
    {
        StartAircraftGroups(w, level, level.secondaryAircraft);
        w.step.secondaryAircraftDeployed = 1;
        RequestBillboard(w, kBillboardSummonedAircraft);
        // The summoned aircraft must be fought first: a completion found above does not stand.
        w.step.gameLevelMode = LevelObjectives;
    }
}

// Holds the level until the component count is reached, testing again on each step while the
// reminder billboard is requested only once. A level with no components passes at once and without
// the completion billboard.
void RunComponentsCheck(World& w, const GameControl& control)
{
    const GameLevel& level = control.level;
    if (control.componentsCollected < level.numberComponents)
    {
        if (w.script.billboardNoComponmentsShown == 0)
        {
            RequestBillboard(w, kBillboardComponentsMissing);
            w.script.billboardNoComponmentsShown = 1;
        }
        return;
    }
    // The final wave state measures its 2 seconds from here.
    w.step.gameLevelEventTime = Now(w);
    SetMusicChunk(w, kEscortChunk);
    if (level.numberComponents != 0)
        RequestBillboard(w, kBillboardComponentsComplete);
    w.step.gameLevelMode = LevelComponentsEnd;
}

void PlaySoundOf(const World& w, int32_t on, uint32_t index)
{
    if (on != 0 && index != kNone && SoundEffects::soundEffects != nullptr)
        w.soundsFor.PlaySound(index, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

void PlaceWarpPoint(World& w, const GameLevel& level)
{
    // Drawn even when the type layer supplies the point and the angle goes unused; moving it into
    // the branch would change the random draws that follow.
    const double angle = w.random.Angle();
    if (!TypeArea(w, TypeLayer::kOutsidePlayerArea, &w.script.warpPointX, &w.script.warpPointY))
    {
        const Collisions* field = &w.field;
        if (const PlayerAircraft* aircraft = ControlledAircraft(w); aircraft != nullptr)
        {
            // The point lies 512 units from the aircraft in the drawn direction. For an aircraft
            // at (1000, 2000) and an angle with cosine 1 and sine 0 that is (1512, 2000), before
            // the boundary may move it inwards.
            w.script.warpPointX = aircraft->x + kWarpPointDistance * Trigonometry::Cos(angle);
            w.script.warpPointY = aircraft->y + kWarpPointDistance * Trigonometry::Sin(angle);
            field->MovePointInsideTargetFlightBoundary(w.script.warpPointX, w.script.warpPointY, &w.script.warpPointX, &w.script.warpPointY);
        }
        else
            // Without an aircraft to measure from, the warp opens in the field's middle.
            PilotPosition(w, &w.script.warpPointX, &w.script.warpPointY);
    }
    // From here on the point is final. The indicator and the radar keep their own copies of it, so
    // a later change to the script's point would have to be written to them as well.
    w.specials.warpIsReady = 1;
    SetUpParticles(w);
    SetUpWarpSquares(w);
    PlaySoundOf(w, level.warpSpawnAudioOn, level.warpSpawnAudioIndex);
    w.effects.indicator->warpPointSet = 1;
    w.effects.indicator->warpPointX = w.script.warpPointX;
    w.effects.indicator->warpPointY = w.script.warpPointY;
    w.radar.warpPointShown = 1;
    w.radar.warpPointX = w.script.warpPointX;
    w.radar.warpPointY = w.script.warpPointY;
    w.effects.warpNexus->StartWarpField(w.script.warpPointX, w.script.warpPointY);
    PulseIndicator(w, kHighlightWarpPoint);
    w.step.gameLevelEventTime = Now(w);
}

// Runs once per level, because the approach state is left in the same step. A zero bonus adds
// nothing to the score and shows no message.
void PayTimeBonus(World& w, GameControl& control)
{
    const GameLevel& level = control.level;
    const int32_t cheat = WorldTables::Cheat(w.tables->cheats.levelTime);
    const uint32_t bonus =
        LevelTimeBonus(level.timeBonusOn != 0, level.levelTimeLimit, level.timeBonusFactor, control.levelClock, cheat);
    if (bonus == 0)
        return;
    char text[256];
    FormatLevelNumber(w.texts.timeBonusString, static_cast<long>(bonus), text, sizeof text);
    Announce(w, text, kMessageGreen, false, -16.0);
    control.score += bonus;
}

// The aircraft must be flying and either in no maneuver or strafing. EndLevel applies the same
// test before it clears the spin.
bool CanBeTakenIntoWarp(const PlayerAircraft& aircraft)
{
    return aircraft.mode == PlayerAircraft::Flying &&
           (aircraft.maneuver == PlayerAircraft::kNoManeuver || aircraft.maneuver == PlayerAircraft::kStrafe);
}

// Compares squared distances to avoid a square root: an offset of (240, 300) gives 147600, under
// 160000, and counts as inside, while (240, 320) gives exactly 160000 and does not. An aircraft in
// range that cannot be taken yet leaves the state unchanged, so the next step tries again.
void RunWarpApproach(World& w, GameControl& control)
{
    PlayerAircraft* aircraft = ControlledAircraft(w);
    if (aircraft == nullptr)
        return;
    const double dx = aircraft->x - w.script.warpPointX, dy = aircraft->y - w.script.warpPointY;
    if (dx * dx + dy * dy >= kWarpCaptureDistance * kWarpCaptureDistance)
        return;
    if (CanBeTakenIntoWarp(*aircraft))
        aircraft->warpSpin = 1;
    // The spin into the warp starts afresh from where the aircraft is.
    SetUpPlayerSpin(w);
    PlaySoundOf(w, control.level.warpOutAudioOn, control.level.warpOutAudioIndex);
    if (aircraft->warpSpin != 0)
    {
        RequestBillboard(w, kBillboardTakenIntoWarp);
        PayTimeBonus(w, control);
        w.step.gameLevelMode = LevelWarpAnnounce;
    }
}

void AnnounceWarp(World& w, const GameControl& control)
{
    const uint32_t levels = control.NumberLevels();
    // The index counts from 0: with 10 levels, index 8 still has a level after it and index 9 gets
    // the final warp text. Game types other than 0 get the final text on any level.
    const bool another = GameType() == 0 && static_cast<uint32_t>(control.levelIndex) < levels - 1;
    Announce(w, another ? w.texts.prepareToWarpToNextLevelString : w.texts.prepareForFinalWarpString, kMessageCyan, false, 16.0);
}

void ActivateWarp(World& w)
{
    w.effects.warpNexus->StartActivationPhase();
    w.specials.warpIsActive = 1;
    SetUpRings(w);
    SetUpWarp(w);
    w.step.gameLevelEventTime = Now(w);
    w.dronesFor.FadeDroneSounds();
    w.effects.distortions->StartDistortion(kWarpDistortionPreset, w.script.warpPointX, w.script.warpPointY, false);
    w.view.key7Down = 0;
}

// Acts only while the game is active, and clears that flag itself, so repeated calls have no
// further effect.
void RaiseGameOver(GameControl* control)
{
    if (control != nullptr && control->gameActive != 0)
    {
        control->gameOver = 1;
        control->gameActive = 0;
    }
}

// The state does not change here, so while the mode stays at LevelEnd this runs again on each step
// and renews the game over start time.
void EndLevel(World& w, GameControl* control)
{
    w.step.gameOverStart = Now(w);
    w.step.gameOverStarted = 1;
    if (GameType() != 0)
    {
        RaiseGameOver(control);
        w.requests.startNextLevel = 0;
    }
    else
        w.requests.startNextLevel = 1;
    w.dronesFor.Silence();
    ResetViewToDisplay(w);
    if (PlayerAircraft* aircraft = ControlledAircraft(w); aircraft != nullptr && CanBeTakenIntoWarp(*aircraft))
        aircraft->warpSpin = 0;
}

void RunState(World& w, GameControl& control)
{
    GameLevel& level = control.level;
    switch (w.step.gameLevelMode)
    {
    case LevelArrivalWait:
        if (Waited(w, 3.0))
        {
            w.step.gameLevelMode = LevelArrivalAnnounce;
            w.step.gameLevelEventTime = Now(w);
        }
        break;
    case LevelArrivalAnnounce:
    {
        // Looks at the drawn counts, not at the number of groups, since a group may have drawn no
        // aircraft. Helicopters do not count towards this message.
        bool anyAircraft = false;
        for (uint32_t g = 0; g < level.enemyAircraft.number; ++g)
            anyAircraft = anyAircraft || level.enemyAircraft.groups[g].drawnCount != 0;
        if (anyAircraft)
            Announce(w, w.texts.enemyUnitsAppearingString, kMessageRed, false);
        w.step.gameLevelMode = LevelArrivalSpawn;
        break;
    }
    case LevelArrivalSpawn:
        StartAircraftGroups(w, level, level.enemyAircraft);
        for (uint32_t g = 0; g < level.enemyHelicopters.number; ++g)
            for (uint32_t k = 0; k < level.enemyHelicopters.groups[g].drawnCount; ++k)
            {
                double x = 0.0, y = 0.0;
                PlaceEnemy(w, &x, &y);
                StartEnemyHelicopter(w, level.enemyHelicopters.groups[g].resourceIndex, x, y);
            }
        // The later check in the same step already sees the mode as LevelObjectives. Without this
        // flag, a level that starts with no enemies would report them all destroyed at once.
        if (LiveEnemies(w) == 0)
            w.script.billboardAircraftDestroyedShown = 1;
        w.step.gameLevelMode = LevelObjectives;
        break;
    case LevelObjectives: RunObjectives(w, control); break;

    case LevelGroundBossPause: Pause(w, LevelGroundBossWait); break;
    case LevelGroundBossWait: Wait(w, level.groundBosses.number, LevelGroundBossStart, LevelRogueWait); break;
    case LevelGroundBossStart:
        w.step.gameLevelMode = StartBossPhase(w, level, BossKind::Ground) ? LevelGroundBossFight : LevelRogueWait;
        break;
    case LevelGroundBossFight:
        // Counts ground bosses still fighting, while the aftermath state looks for live air bosses
        // instead. The pause between the two keeps the billboard and the next phase apart.
        if (Count(w, w.sources.levelScript.fightingGroundBosses) == 0)
        {
            RequestBillboard(w, kBillboardGroundBossesDestroyed);
            w.step.gameLevelEventTime = Now(w);
            w.step.gameLevelMode = LevelGroundBossAftermath;
        }
        break;
    case LevelGroundBossAftermath:
        if (BillboardFree(w) && Waited(w, 3.0))
        {
            if (Count(w, w.sources.levelScript.liveAirBosses) == 0)
                w.step.gameLevelMode = LevelRoguePause;
            else
            {
                // The ground bosses released air bosses: they are fought now.
                AnnounceAirBosses(w, level);
                // From this fight the script goes on through the air boss check to the second
                // ground bosses, not back to the rogue and snake phases.
                w.step.gameLevelMode = LevelAirBossFight;
            }
        }
        break;

    case LevelRoguePause: Pause(w, LevelRogueWait); break;
    case LevelRogueWait: Wait(w, level.rogues.number, LevelRogueStart, LevelSnakeBossWait); break;
    case LevelRogueStart:
        if (level.rogues.number == 0)
            w.step.gameLevelMode = LevelSnakeBossWait;
        else
        {
            StartRogues(w, level);
            w.step.gameLevelMode = LevelRogueFight;
        }
        break;
    case LevelRogueFight:
        if (Count(w, w.sources.levelScript.liveRogues) == 0)
        {
            RequestBillboard(w, kBillboardRoguesGone);
            w.step.gameLevelMode = LevelRogueEnd;
        }
        break;
    case LevelRogueEnd:
        if (BillboardFree(w))
            w.step.gameLevelMode = LevelSnakeBossPause;
        break;

    case LevelSnakeBossPause: Pause(w, LevelSnakeBossWait); break;
    case LevelSnakeBossWait: Wait(w, level.snakeBosses.number, LevelSnakeBossStart, LevelAirBossWait); break;
    case LevelSnakeBossStart:
        w.step.gameLevelMode = StartBossPhase(w, level, BossKind::Snake) ? LevelSnakeBossFight : LevelAirBossWait;
        break;
    case LevelSnakeBossFight:
        if (Count(w, w.sources.levelScript.fightingSnakeBosses) == 0)
        {
            RequestBillboard(w, kBillboardSnakeBossesDestroyed);
            w.step.gameLevelMode = LevelSnakeBossEnd;
        }
        break;
    case LevelSnakeBossEnd:
        if (BillboardFree(w))
            w.step.gameLevelMode = LevelAirBossPause;
        break;

    case LevelAirBossPause: Pause(w, LevelAirBossWait); break;
    case LevelAirBossWait: Wait(w, level.airBosses.number, LevelAirBossStart, LevelSecondGroundBossWait); break;
    case LevelAirBossStart:
        w.step.gameLevelMode = StartBossPhase(w, level, BossKind::Air) ? LevelAirBossFight : LevelSecondGroundBossWait;
        break;
    case LevelAirBossFight:
        if (Count(w, w.sources.levelScript.liveAirBosses) == 0)
        {
            RequestBillboard(w, kBillboardAirBossesDestroyed);
            w.step.gameLevelEventTime = Now(w);
            w.step.gameLevelMode = LevelAirBossCheck;
        }
        break;
    case LevelAirBossCheck:
        // The air bosses are counted a second time after this delay, because the destroyed ones
        // may have brought forth new ones.
        if (BillboardFree(w) && Waited(w, 1.0))
        {
            if (Count(w, w.sources.levelScript.liveAirBosses) == 0)
                w.step.gameLevelMode = LevelSecondGroundBossPause;
            else
            {
                // New air bosses came of the old ones.
                AnnounceAirBosses(w, level);
                w.step.gameLevelMode = LevelAirBossFight;
            }
        }
        break;

    case LevelSecondGroundBossPause: Pause(w, LevelSecondGroundBossWait); break;
    case LevelSecondGroundBossWait:
        Wait(w, level.secondGroundBosses.number, LevelSecondGroundBossStart, LevelComponentsCheck);
        break;
    case LevelSecondGroundBossStart:
        w.step.gameLevelMode =
            StartBossPhase(w, level, BossKind::SecondGround) ? LevelSecondGroundBossFight : LevelComponentsCheck;
        break;
    case LevelSecondGroundBossFight:
        if (Count(w, w.sources.levelScript.fightingGroundBosses) == 0)
        {
            RequestBillboard(w, kBillboardGroundBossesDestroyed);
            w.step.gameLevelEventTime = Now(w);
            w.step.gameLevelMode = LevelSecondGroundBossAftermath;
        }
        break;
    case LevelSecondGroundBossAftermath:
        if (BillboardFree(w) && Waited(w, 3.0))
            w.step.gameLevelMode =
                Count(w, w.sources.levelScript.liveAirBosses) == 0 ? LevelComponentsPause : LevelSecondGroundBossFight;
        break;

    case LevelComponentsPause: Pause(w, LevelComponentsCheck); break;
    case LevelComponentsCheck: RunComponentsCheck(w, control); break;
    case LevelComponentsEnd:
        if (BillboardFree(w))
            w.step.gameLevelMode = LevelFinalWave;
        break;
    case LevelFinalWave:
        if (Waited(w, 2.0))
        {
            RequestBillboard(w, kBillboardWarpBegins);
            // The final wave is started but not waited for: the warp is prepared whether or not
            // its aircraft are still alive.
            if (level.hasFinalWave != 0)
            {
                Announce(w, w.texts.enemyWaveAppearingString, kMessageRed, false);
                StartAircraftGroups(w, level, level.finalWave);
            }
            w.step.gameLevelMode = LevelWarpPrepare;
            w.step.gameLevelEventTime = Now(w);
            SetLevelStage(w, 3);
        }
        break;

    case LevelWarpPrepare:
        w.step.gameLevelEventTime = Now(w);
        w.step.gameLevelMode = LevelWarpPointPlace;
        break;
    case LevelWarpPointPlace:
        if (BillboardFree(w) && Waited(w, 1.0))
        {
            PlaceWarpPoint(w, level);
            w.step.gameLevelMode = LevelWarpPointOpen;
        }
        break;
    case LevelWarpPointOpen:
        if (BillboardFree(w))
        {
            w.effects.warpNexus->StartReadyPhase();
            w.step.gameLevelEventTime = Now(w);
            w.step.gameLevelMode = LevelWarpPointReady;
        }
        break;
    case LevelWarpPointReady:
        if (Waited(w, 1.0))
        {
            // The flag keeps the billboard to one showing per level, while the carrier highlight
            // starts on every pass.
            if (w.script.billboardLandOnCarrierShown == 0)
            {
                RequestBillboard(w, kBillboardWarpReady);
                w.script.billboardLandOnCarrierShown = 1;
            }
            w.step.gameLevelEventTime = Now(w);
            PulseIndicator(w, kHighlightCarrier);
            w.step.gameLevelMode = LevelWarpApproach;
        }
        break;
    case LevelWarpApproach: RunWarpApproach(w, control); break;
    case LevelWarpAnnounce:
        if (BillboardFree(w))
        {
            AnnounceWarp(w, control);
            w.step.gameLevelEventTime = Now(w);
            w.step.gameLevelMode = LevelWarpActivate;
        }
        break;
    case LevelWarpActivate:
        if (Waited(w, 1.0))
        {
            ActivateWarp(w);
            w.step.gameLevelMode = LevelWarpActive;
        }
        break;
    case LevelWarpActive:
        // Only a running activation is waited for: a nexus that never
        // opened (none, or without a display to draw on) would hold the
        // level end for good.
        if (w.effects.warpNexus->phase != WarpNexus::kActivation)
        {
            w.step.gameLevelEventTime = Now(w);
            w.step.gameLevelMode = LevelEnd;
        }
        break;
    case LevelEnd: EndLevel(w, &control); break;
    default: break;
    }
}

} // namespace

// Puts back the warp point, the flags of billboards already shown and the time of the next
// aircraft update. The current state and the wave counters live in w.step and are not touched
// here.
void ResetLevelScript(World& w)
{
    // The game clock starts afresh with the level.
    w.script = {};
    w.effects.indicator->warpPointSet = 0;
}

// Runs one state of the level and nothing else; losses, waves and the billboards for cleared
// enemies belong to RunLevelScriptStep.
void RunLevelScript(World& w)
{
    if (GameControl* control = Control(w); control != nullptr)
        RunState(w, *control);
}

// A loss is handled in two parts. The first acts as soon as the loss is seen; the second waits
// until the speech slot is free, then either starts the game over delay or puts the player into
// another aircraft. Neither part runs while a restart of the game is requested.
void RunAircraftLoss(World& w)
{
    PlayerAircraftList* pool = &w.playerAircraftList;
    GameControl* control = Control(w);
    const double now = Now(w);
    const LevelScriptWorld& hooks = w.sources.levelScript;
    // A missing hook counts as a free slot, so a world without speech does not hold up the
    // replacement.
    const bool speechFree = hooks.speechSlotFree == nullptr || hooks.speechSlotFree(w);
    // No aircraft left to control counts as the controlled aircraft lost.
    const PlayerAircraft* aircraft = pool->controlledAircraft;
    const bool lost = (aircraft == nullptr || aircraft->destroyed != 0);
    const bool gameOverRaised = control != nullptr && control->gameOver != 0;
    const uint32_t gameType = GameType();

    if (lost && w.requests.restartGameWhenStartingLevel == 0 && !gameOverRaised)
    {
        if (gameType == 1)
        {
            // A survival game ends at the first loss.
            RaiseGameOver(control);
            w.requests.startNextLevel = 0;
        }
        else if (pool->availableAircraft <= 1)
        {
            if (hooks.updateCurrentAircraft != nullptr)
                hooks.updateCurrentAircraft(w);
            pool->CountAircraft();
            DropWorldBillboardEntry(w);
            EndWorldFreeze(w);
        }
    }

    if (lost && w.requests.restartGameWhenStartingLevel == 0 && speechFree)
    {
        // The lost aircraft is destroyed, so a fresh count leaves it out: one
        // usable aircraft left (a reserve the progression handed out at the
        // loss among them) flies on.
        pool->CountAircraft();
        // Being able to buy an aircraft keeps the game going even with none left; the count alone
        // does not decide.
        const bool canBuy = hooks.canBuyAuthorizedPlane != nullptr && hooks.canBuyAuthorizedPlane(w);
        if ((pool->availableAircraft == 0 && !canBuy) || gameType == 1)
        {
            // In game type 1 with usable aircraft left nothing is done here, as the end was
            // already asked for above.
            if (pool->availableAircraft == 0 || gameType != 1)
            {
                // The first pass only records the time, and later passes compare against it. A
                // loss handled at 50.0 raises the game over once the clock is past 54.0.
                if (w.step.gameOverStarted == 0)
                {
                    w.step.gameOverStarted = 1;
                    w.step.gameOverStart = now;
                }
                else if (now > w.step.gameOverStart + kGameOverDelay)
                    RaiseGameOver(control);
            }
        }
        else
        {
            w.carried.gamePauseTime = now;
            pool->CountAircraft();
            pool->SetControlledAircraft(PlayerAircraftList::kNone);
            // Buying is tried when one aircraft or none is left, so the player may receive a new
            // one while still holding a last reserve.
            if (pool->availableAircraft <= 1 && hooks.automaticallyBuyBestPlane != nullptr)
                hooks.automaticallyBuyBestPlane(w);
            // When the player had none left the bought aircraft is the one to fly.
            if (pool->controlledAircraft == nullptr || pool->controlledAircraft->destroyed != 0)
                pool->SetControlledAircraft(PlayerAircraftList::kNone);
            if (pool->controlledAircraft != nullptr && hooks.startInvincibility != nullptr)
                hooks.startInvincibility(w, pool->controlledAircraft, kReplacementInvincibility, true);
        }
    }
    else if (now > w.script.nextAircraftUpdateTime)
    {
        if (hooks.updateCurrentAircraft != nullptr)
            hooks.updateCurrentAircraft(w);
        // Limits the refresh to about once a second. This branch is also taken during a loss while
        // speech is still playing or a restart is requested.
        w.script.nextAircraftUpdateTime = now + 1.0;
    }

    // Landing on the carrier requests a restart only outside the states from LevelWarpPointReady
    // to LevelEnd. The test relies on the order of the state values, so a new warp state has to be
    // placed within that range.
    if (hooks.carrierLanded != nullptr && hooks.carrierLanded(w) &&
        (w.step.gameLevelMode < LevelWarpPointReady || w.step.gameLevelMode > LevelEnd) && speechFree)
        w.requests.restartGameWhenStartingLevel = 1;
}

// The order matters: the script may allow reinforcements in this step, and the wave code right
// after it then sees the permission. The billboards for cleared enemies come last, so a wave
// started just now counts as alive. Up to LevelArrivalSpawn they are held back, because the
// enemies have not arrived yet.
void RunLevelScriptStep(World& w)
{
    RunLevelScript(w);
    RunAircraftLoss(w);
    RunReinforcementWaves(w);
    if (w.step.gameLevelMode <= LevelArrivalSpawn)
        return;
    if (w.script.billboardAircraftDestroyedShown == 0 && LiveEnemies(w) == 0)
    {
        RequestBillboard(w, kBillboardAllAircraftDestroyed);
        w.script.billboardAircraftDestroyedShown = 1;
    }
    // Without a ground unit family there is nothing to have destroyed.
    if (w.script.billboardGroundUnitsDestroyedShown == 0 && w.sources.levelScript.liveGroundTargets != nullptr &&
        w.sources.levelScript.liveGroundTargets(w) == 0)
    {
        RequestBillboard(w, kBillboardAllGroundUnitsDestroyed);
        w.script.billboardGroundUnitsDestroyedShown = 1;
    }
}

// Never returns less than 2 seconds, whatever the level asks for: a range of 0.5 to 1.5 always
// gives 2.0, while a draw of 12.4 is returned unchanged.
double ReinforcementWaveInterval(RandomGenerator& random, double minimum, double maximum)
{
    const double interval = Uniform(random, minimum, maximum);
    return interval > 2.0 ? interval : 2.0;
}

void RunReinforcementWaves(World& w)
{
    GameControl* control = Control(w);
    if (control == nullptr || w.step.reinforcementsAllowed != 1 || w.step.numberRemainingReinforcementWaves == 0)
        return;
    const GameLevel& level = control->level;
    const double now = Now(w);
    // A wave comes when its time is up, or earlier when few enough enemies are left. With an early
    // trigger count of 3 and a wave at 60.0, the next may come just after 62.0 if 3 or fewer
    // enemies are alive, even if its regular time is 90.0.
    const bool due = now > w.step.nextReinforcementWaveTime ||
                     (w.step.hasEarlyReinforcementTrigger == 1 && now > w.step.nextMinimumReinforcementWaveTime &&
                      level.earlyTriggerOn != 0 && LiveEnemies(w) <= level.earlyTriggerCount);
    if (!due)
        return;
    RequestBillboard(w, kBillboardReinforcements);
    Announce(w, w.texts.enemyReinforcementsAppearingString, kMessageRed, false);
    w.step.nextReinforcementWaveTime =
        now + ReinforcementWaveInterval(w.random, level.minimumWaveInterval, level.maximumWaveInterval);
    w.step.nextMinimumReinforcementWaveTime = now + 2.0;
    // The wave is counted before its aircraft are placed, so it counts towards the waves the level
    // requires even when the at-once limit leaves no room for them.
    w.step.numberRemainingReinforcementWaves--;
    w.step.numberExecutedReinforcementWaves++;
    for (uint32_t g = 0; g < level.waves.number; ++g)
        for (uint32_t k = 0; k < level.waves.groups[g].drawnCount; ++k)
            if (level.AircraftBelowAtOnceLimit(Count(w, w.sources.levelScript.liveAircraft)))
            {
                double x = 0.0, y = 0.0;
                // Wave aircraft and goodies use random points of the box without asking the type
                // layer for an area. The goodies are not subject to the at-once limit.
                RandomBoxPoint(w, &x, &y);
                StartEnemyAircraft(w, level.waves.groups[g].resourceIndex, x, y);
            }
    for (uint32_t g = 0; g < level.waveGoodies.number; ++g)
        for (uint32_t k = 0; k < level.waveGoodies.groups[g].drawnCount; ++k)
        {
            double x = 0.0, y = 0.0;
            RandomBoxPoint(w, &x, &y);
            if (w.sources.levelScript.startGoody != nullptr)
                w.sources.levelScript.startGoody(w, level.waveGoodies.groups[g].resourceIndex, x, y);
        }
}

// Puts the number in place of the first "%d". The pattern is never used as a format itself, so
// other percent signs in it are copied unchanged. "Bonus %d!" with 280 gives "Bonus 280!", and a
// pattern without the mark gets the number appended after a space. Output longer than the buffer
// is cut.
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
        // Written so that a value that is not a number fails both comparisons and becomes 0, which
        // keeps the casts to uint32_t below within range.
        return value > 0.0 && value < 4294967295.0 ? std::trunc(value) : 0.0;
    };
    if (timeAllowedCheat == 2)
        return static_cast<uint32_t>(whole(factor * timeLimit));
    // Being over the limit pays nothing. At exactly the limit the calculation below gives 0 as
    // well.
    if (clock > timeLimit)
        return 0;
    const double raw = (timeLimit - clock) * (timeAllowedCheat == 1 ? factor * 2.0 : factor);
    return static_cast<uint32_t>(10.0 * whole(whole(raw) * 0.1));
}
