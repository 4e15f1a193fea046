/*
 * Turns hits into their consequences in the world. A caller finds how near a line passes to the
 * target with ComputeImpact, grades the power with GradedDamage, then calls the Damage function
 * for the target's kind. That function lets the object take the damage first and acts on its
 * answer: a survivor may be knocked back, while a destroyed one may bring score, a statistic, a
 * blast, pieces or a replacement. Who fired decides the score, and for several kinds the statistic
 * too. Pools, timers, random draws and totals are reached through the World passed in; the game
 * type comes from the global shell services.
 */
#include "DamageRules.h"
#include "World.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <limits>

#include "Boss.h"
#include "Carrier.h"
#include "BossList.h"
#include "AirBarrier.h"
#include "AirBarrierList.h"
#include "Collisions.h"
#include "EnemyAircraft.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopter.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogue.h"
#include "MessageList.h"
#include "SnakeBoss.h"
#include "Game.h"
#include "GameControl.h"
#include "Goody.h"
#include "GroundBoss.h"
#include "Tentacle.h"
#include "GroundUnit.h"
#include "HitFeedback.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "Projectile.h"
#include "RandomNumber.h"
#include "ShellServices.h"
#include "Teleporter.h"
#include "VideoTimer.h"


namespace {

constexpr double kPi = 3.14159265358979323846;
// A surviving aircraft is knocked back by this share of the projectile's speed.
constexpr double kKnockBackShare = 0.1;

// The time on the clock of the world it happens in.
double Now(const World& w)
{
    return w.timer.clock;
}

void AddKillScore(World& w, uint32_t baseScore, uint32_t scorePerLevel)
{
    w.control.score += KillScore(w, baseScore, scorePerLevel);
}

// Adds a kill's score and shows it where the kill was.
void AddKillScoreShown(World& w, uint32_t baseScore, uint32_t scorePerLevel, double x, double y)
{
    const uint32_t score = KillScore(w, baseScore, scorePerLevel);
    w.control.score += score;
    w.effects.messages->StartNumberMessage(x, y, static_cast<long>(score));
}

} // namespace

uint32_t KillScore(World& w, uint32_t baseScore, uint32_t scorePerLevel)
{
    const GameControl* control = &w.control;
    // A level index of zero or below counts as 0, which also keeps a negative index from turning
    // into a huge unsigned one. With a base of 100 and 50 per level, index 3 gives 250 and index 0
    // gives 100.
    const uint32_t level = control->levelIndex > 0 ? static_cast<uint32_t>(control->levelIndex) : 0;
    return level * scorePerLevel + baseScore;
}

double ComputeImpact(double px, double py, double lx, double ly, double dx, double dy, double* ix, double* iy)
{
    // Drops a perpendicular from (px, py) onto the line through (lx, ly) along (dx, dy), and
    // returns the squared distance to its foot. For the point (0, 0) and a line through (3, 4)
    // along (1, 0), t is -3, the foot is (0, 4) and the result is 16. Nothing limits t, so the
    // foot may lie behind the projectile as well as ahead of it.
    const double length2 = dx * dx + dy * dy;
    // Without a usable direction there is no line to measure. The negated test also catches NaN,
    // the impact point falls back to (lx, ly), and the infinite distance makes GradedDamage return
    // 0 for a finite radius.
    if (!(length2 > 0.0) || !std::isfinite(length2))
    {
        if (ix != nullptr)
            *ix = lx;
        if (iy != nullptr)
            *iy = ly;
        return std::numeric_limits<double>::infinity();
    }
    const double t = ((px - lx) * dx + (py - ly) * dy) / length2;
    const double footX = lx + t * dx;
    const double footY = ly + t * dy;
    if (ix != nullptr)
        *ix = footX;
    if (iy != nullptr)
        *iy = footY;
    return (px - footX) * (px - footX) + (py - footY) * (py - footY);
}

double GradedDamage(double power, double q, double r2)
{
    // Both q and r2 are squared distances, hence the root below. Power 10 with q 25 and r2 100
    // gives 5; a line through the centre gives the full 10, and one at the rim gives 0. The
    // negated comparisons turn NaN into no damage and keep the division away from zero.
    if (!(r2 > 0.0) || !(q <= r2))
        return 0.0;
    return power * (1.0 - std::sqrt(q / r2));
}

bool SurvivalGame()
{
    // Until the shell has supplied its gameType function, the game counts as not being a survival
    // game, so no replacements start.
    return shellServices.gameType != nullptr && shellServices.gameType() == kSurvivalGameType;
}

bool StartReplacementEnemyAircraft(World& w, uint32_t resourceIndex)
{
    EnemyAircraftList* pool = &w.enemyAircraftList;
    const Collisions* field = &w.field;
    // The draws run x, y, then heading. Reordering them would place craft differently for the same
    // random sequence.
    const double x = field->mapMinX + w.random.Unit() * (field->mapMaxX - field->mapMinX);
    const double y = field->mapMinY + w.random.Unit() * (field->mapMaxY - field->mapMinY);
    const double heading = w.random.Unit() * 2.0 * kPi;
    const CarrierLaunch launch = CarrierLaunchValues(&w.carrier);
    EnemyAircraft* started = nullptr;
    // The pool can refuse the start, and a success without an object is treated as a refusal too,
    // because the arrival fields below are written through the pointer.
    if (!pool->StartEnemyAircraft(resourceIndex, x, y, heading, kReplacementSpeed, launch.present, launch.x, launch.y,
                                  launch.heading, launch.halfSize, launch.minX, launch.maxX, launch.minY, launch.maxY,
                                  true, &started) ||
        started == nullptr)
        return false;
    // These writes must follow the start, which hands over the object: they put the craft at the
    // beginning of its arrival, timed from the world's clock.
    started->arrived = 0;
    started->arrivalTime = Now(w);
    started->arrivalFade = 1.0;
    started->arrivalJitterX = started->arrivalJitterY = 0.0;
    return true;
}

bool StartReplacementEnemyHelicopter(World& w, uint32_t resourceIndex)
{
    EnemyHelicopterList* pool = &w.enemyHelicopterList;
    const Collisions* field = &w.field;
    const double x = field->mapMinX + w.random.Unit() * (field->mapMaxX - field->mapMinX);
    const double y = field->mapMinY + w.random.Unit() * (field->mapMaxY - field->mapMinY);
    const double heading = w.random.Unit() * 2.0 * kPi;
    EnemyHelicopter* started = nullptr;
    const CarrierLaunch launch = CarrierLaunchValues(&w.carrier);
    // Same scheme as for the aircraft: a refusal by the pool or a null result leaves nothing to
    // set up and reports false.
    if (!pool->StartEnemyHelicopter(resourceIndex, x, y, heading, kReplacementSpeed, launch.present, launch.x, launch.y,
                                    launch.heading, launch.halfSize, launch.minX, launch.maxX, launch.minY, launch.maxY,
                                    &started) ||
        started == nullptr)
        return false;
    started->arrived = 0;
    started->arrivalTime = Now(w);
    started->arrivalFade = 1.0;
    started->arrivalJitterX = started->arrivalJitterY = 0.0;
    return true;
}

bool DamageGoody(World& w, Goody* goody, double, double x, double y)
{
    if (goody == nullptr)
        return false;
    // The flag is passed on before it is set below, so the first hit still arrives with it clear.
    // It is set even when the goody survives. The damage amount plays no part, as its parameter is
    // unnamed.
    const bool destroyed = goody->DamageGoody(x, y, w.carried.skipShootGoodyWarning != 0);
    if (destroyed)
        w.statistics.Count(goody->properties.componentFlag == 1 ? kCombatComponentGoodyShotDown
                                                                   : kCombatGoodyShotDown);
    // The warning is for the first goody shot in a level (BeginNextLevel
    // lets the next level warn again).
    w.carried.skipShootGoodyWarning = 1;
    return destroyed;
}

bool DamageTeleporter(World& w, Teleporter* teleporter, double damage, double x, double y)
{
    if (teleporter == nullptr)
        return false;
    const bool destroyed = teleporter->DamageTeleporter(damage, x, y);
    if (destroyed)
        w.statistics.Count(kCombatTeleporterDestroyed);
    return destroyed;
}

bool DamageEnemyAircraft(World& w, EnemyAircraft* aircraft, double damage, double x, double y, const Projectile* projectile)
{
    if (aircraft == nullptr)
        return false;
    const bool destroyed = aircraft->DamageAircraft(damage, x, y);
    if (!destroyed)
    {
        if (projectile != nullptr)
        {
            // A survivor is pushed along the projectile's flight at a tenth of its speed: velocity
            // (300, 400) has length 500 and gives a push of 50. Subtracting the angle from a
            // quarter turn converts it to a bearing with 0 along +y, so flight along +x gives pi /
            // 2.
            const double vx = projectile->velocityX, vy = projectile->velocityY;
            aircraft->InitiateExtraPush(kKnockBackShare * std::sqrt(vx * vx + vy * vy), kPi / 2.0 - std::atan2(vy, vx));
        }
        return false;
    }
    // Score and statistic need a projectile of the player's. Destruction by anything else, or with
    // a null projectile, skips both but still reaches the survival replacement below.
    if (projectile != nullptr && projectile->owner == Projectile::kProjectileOwnerPlayer)
    {
        AddKillScore(w, aircraft->properties.destructionScore, aircraft->properties.destructionScorePerLevel);
        w.statistics.Count(kCombatEnemyAircraftDestroyed);
    }
    // The replacement has the same resource index as the lost craft but appears at a random place
    // on the map. Its success does not affect the result, which reports only the destruction.
    if (SurvivalGame())
        StartReplacementEnemyAircraft(w, aircraft->resourceIndex);
    return true;
}

bool DamageEnemyHelicopter(World& w, EnemyHelicopter* helicopter, double damage, double x, double y,
                           const Projectile* projectile)
{
    if (helicopter == nullptr)
        return false;
    const bool destroyed = helicopter->DamageHelicopter(damage, x, y);
    if (!destroyed)
    {
        if (projectile != nullptr)
        {
            const double vx = projectile->velocityX, vy = projectile->velocityY;
            helicopter->InitiateExtraPush(kKnockBackShare * std::sqrt(vx * vx + vy * vy),
                                          kPi / 2.0 - std::atan2(vy, vx));
        }
        return false;
    }
    // As with aircraft, only the credit depends on who fired; the replacement below follows any
    // destruction in a survival game.
    if (projectile != nullptr && projectile->owner == Projectile::kProjectileOwnerPlayer)
    {
        AddKillScore(w, helicopter->properties.destructionScore, helicopter->properties.destructionScorePerLevel);
        w.statistics.Count(kCombatHelicopterDestroyed);
    }
    if (SurvivalGame())
        StartReplacementEnemyHelicopter(w, helicopter->resourceIndex);
    return true;
}

bool DamageEnemyRogue(World& w, EnemyRogue* rogue, double damage, double x, double y, const Projectile* projectile)
{
    if (rogue == nullptr || !rogue->DamageRogue(damage, x, y))
        return false;
    if (projectile != nullptr && projectile->owner == Projectile::kProjectileOwnerPlayer)
    {
        AddKillScoreShown(w, rogue->properties.destructionScore, rogue->properties.destructionScorePerLevel, x, y);
        w.statistics.Count(kCombatRogueDestroyed);
    }
    return true;
}

bool DamageSnakeBoss(World& w, SnakeBoss* boss, double damage, double x, double y, const Projectile* projectile)
{
    if (boss == nullptr || !boss->DamageSnakeBoss(damage, x, y))
        return false;
    // A snake boss destroyed by anything but the player's projectile still reports true, but
    // brings no score, statistic or blast. DamageBoss differs: there the blast comes whoever
    // fired.
    if (projectile == nullptr || projectile->owner != Projectile::kProjectileOwnerPlayer)
        return true;
    AddKillScore(w, boss->properties.destructionScore, boss->properties.destructionScorePerLevel);
    w.statistics.Count(kCombatSnakeBossDestroyed);
    // The blast pushes a near player's aircraft away from the point of impact.
    BossBlast(w, x, y);
    return true;
}

void DamageParachute(World& w, EnemyRogue* rogue, double x, double y, const Projectile* projectile)
{
    if (rogue == nullptr)
        return;
    if (projectile != nullptr)
    {
        const double vx = projectile->velocityX, vy = projectile->velocityY;
        rogue->parachute.InitiateExtraPush(0.25 * std::sqrt(vx * vx + vy * vy), kPi / 2.0 - std::atan2(vy, vx));
    }
    rogue->DamageParachute(x, y);
    const double now = Now(w);
    // The timer limits only the cry. The push and the damage above happen on every hit, and the
    // timer moves on only when a message is shown.
    if (now > w.hitTimers.nextEnemyRogueOuchTime)
    {
        // The shift keeps the top three bits of a 32-bit draw, so the index runs from 0 to 7 and
        // the string table needs at least eight entries.
        const uint32_t i = w.random.Crank() >> 29;
        w.effects.messages->StartMessage(w.texts.rogueOuchiesStrings[i], kMessageYellow, x, y, 0.0, true, false);
        w.hitTimers.nextEnemyRogueOuchTime = now + World::HitTimers::kRogueCryInterval;
    }
}

bool DamageTentacle(Tentacle* tentacle, double damage, double x, double y)
{
    return tentacle != nullptr && tentacle->DamageTentacle(damage, x, y);
}

void BossBlast(World& w, double x, double y)
{
    PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    if (aircraft == nullptr)
        return;
    const double dx = aircraft->x - x, dy = aircraft->y - y;
    const double d2 = dx * dx + dy * dy;
    // The limit is 800 squared, compared before taking a root; an aircraft at exactly 800 is not
    // pushed.
    if (!(d2 < 640000.0))
        return;
    const double d = std::sqrt(d2);
    // The push is 40000 / d, capped at 400: 400 up to a distance of 100, 200 at 200, and about 50
    // near the edge. The d > 0 test comes first to avoid dividing by zero when the aircraft sits
    // on the blast point, where the cap applies.
    const double magnitude = d > 0.0 && 100.0 / d * 400.0 < 400.0 ? 100.0 / d * 400.0 : 400.0;
    aircraft->InitiateExtraPush(magnitude, kPi / 2.0 - std::atan2(dy, dx));
}

namespace {

// The pieces a destroyed air boss breaks into: its boss slots, then its
// aircraft slots, each at its offset in the boss's frame.
void ReleaseBossSplit(World& w, Boss* boss)
{
    if (boss->splitFlag != 1)
        return;
    const double h = boss->heading;
    for (const Boss::SplitSlot& slot : boss->bossSplit)
    {
        double x = 0.0, y = 0.0;
        boss->FramePoint(slot.offsetX, slot.offsetY, &x, &y);
        // Slot heading offsets are in degrees and are added to the boss's heading in radians, so
        // an offset of 90 adds pi / 2. Without a split pool the boss pieces are skipped, but the
        // aircraft pieces below are still tried.
        if (slot.active == 1 && boss->splitPool != nullptr)
            boss->splitPool->StartBoss(slot.index, x, y, h + slot.headingOffset * kPi / 180.0, boss, nullptr);
    }
    EnemyAircraftList* aircraftPool = &w.enemyAircraftList;
    for (const Boss::SplitSlot& slot : boss->aircraftSplit)
    {
        double x = 0.0, y = 0.0;
        boss->FramePoint(slot.offsetX, slot.offsetY, &x, &y);
        EnemyAircraft* started = nullptr;
        const CarrierLaunch launch = CarrierLaunchValues(&w.carrier);
        // An inactive slot or a refused start skips only that piece; the loop goes on to the
        // others.
        if (slot.active != 1 ||
            !aircraftPool->StartEnemyAircraft(slot.index, x, y, h + slot.headingOffset * kPi / 180.0, kReplacementSpeed,
                                              launch.present, launch.x, launch.y, launch.heading, launch.halfSize,
                                              launch.minX, launch.maxX, launch.minY, launch.maxY, false, &started) ||
            started == nullptr)
            continue;
        started->arrived = 0;
        started->arrivalTime = Now(w);
        started->arrivalFade = 1.0;
        started->arrivalJitterX = started->arrivalJitterY = 0.0;
    }
}

} // namespace

bool DamageBoss(World& w, Boss* boss, double damage, double x, double y, uint32_t owner)
{
    if (boss == nullptr || !boss->DamageBoss(damage, x, y))
        return false;
    if (owner == Projectile::kProjectileOwnerPlayer)
    {
        AddKillScoreShown(w, boss->properties.baseScore, boss->properties.scorePerLevel, x, y);
    }
    // Only the score above depends on the owner. The statistic, blast and split follow any
    // destruction, and the split reads the boss's heading and slots after it, so DamageBoss must
    // leave those intact.
    w.statistics.Count(kCombatAirBossDestroyed);
    BossBlast(w, x, y);
    ReleaseBossSplit(w, boss);
    return true;
}

bool DamageCarrier(World& w, double damage, double x, double y)
{
    return w.carrier.DamageCarrier(damage, x, y);
}

bool DamagePlayerAircraft(World& w, double damage, double x, double y, bool showImpact)
{
    PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    if (aircraft == nullptr)
        return false;
    const bool destroyed = aircraft->DamageAircraft(damage, x, y, showImpact);
    // The panel is told after the aircraft has taken the hit, with the amount passed in, whether
    // or not the aircraft was destroyed.
    PlayerShipDamaged(w, w.panel, damage);
    return destroyed;
}

CombatEvent GroundBossKillEvent(const GroundBoss& boss)
{
    // The caller hands this result straight to the statistics, so Count has to accept
    // kCombatEventCount as well as the ground boss event.
    return boss.properties.countsAsBossKill == 1 ? kCombatEventCount : kCombatGroundBossDestroyed;
}

bool DamageGroundBoss(World& w, GroundBoss* boss, double damage, double x, double y, uint32_t owner)
{
    if (boss == nullptr || !boss->DamageGroundBoss(damage, x, y))
        return false;
    // Here the owner decides everything: without the player's ownership the destruction brings no
    // score, statistic or blast, yet still returns true.
    if (owner == Projectile::kProjectileOwnerPlayer)
    {
        AddKillScoreShown(w, boss->properties.destructionScore, boss->properties.destructionScorePerLevel, x, y);
        w.statistics.Count(GroundBossKillEvent(*boss));
        BossBlast(w, x, y);
    }
    return true;
}

bool DamageGroundUnit(World& w, GroundUnit* unit, double damage, double x, double y, uint32_t owner)
{
    if (unit == nullptr)
        return false;
    const bool destroyed = unit->DamageGroundUnit(damage, x, y);
    if (destroyed && owner == Projectile::kProjectileOwnerPlayer)
    {
        AddKillScoreShown(w, unit->DestructionScore(), unit->DestructionScorePerLevel(), x, y);
        w.statistics.Count(kCombatGroundUnitDestroyed);
    }
    return destroyed;
}

bool StartReplacementAirBarrier(World& w, uint32_t resourceIndex)
{
    AirBarrierList* pool = &w.airBarrierList;
    const Collisions* field = &w.field;
    const double x = field->mapMinX + w.random.Unit() * (field->mapMaxX - field->mapMinX);
    const double y = field->mapMinY + w.random.Unit() * (field->mapMaxY - field->mapMinY);
    const double heading = w.random.Unit() * 2.0 * kPi;
    AirBarrier* started = nullptr;
    // Unlike the craft replacements, a barrier start needs no carrier launch values; the null
    // check again protects the writes below.
    if (!pool->StartAirBarrier(resourceIndex, x, y, heading, &started) || started == nullptr)
        return false;
    started->appeared = 0;
    started->appearanceStart = Now(w);
    started->appearanceFade = 1.0;
    return true;
}

bool DamageAirBarrier(World& w, AirBarrier* barrier, double damage, double x, double y, int32_t owner)
{
    if (barrier == nullptr || !barrier->DamageAirBarrier(damage, x, y))
        return false;
    if (owner == Projectile::kProjectileOwnerPlayer)
    {
        AddKillScoreShown(w, barrier->record.score, barrier->record.scorePerLevel, x, y);
        w.statistics.Count(kCombatAirBarrierDestroyed);
    }
    // Any destruction in a survival game brings a new barrier of the same record, at a random
    // place rather than where the old one stood.
    if (SurvivalGame())
        StartReplacementAirBarrier(w, barrier->recordIndex);
    return true;
}
