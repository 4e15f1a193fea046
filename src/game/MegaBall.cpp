#include "MegaBall.h"
#include "World.h"

#include <GL/gl.h>

#include <cmath>

#include "AirBarrier.h"
#include "AirBarrierList.h"
#include "Boss.h"
#include "BossList.h"
#include "DamageRules.h"
#include "DistortionList.h"
#include "EnemyAircraft.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopter.h"
#include "EnemyHelicopterList.h"
#include "Game.h"
#include "GoodyPropertiesResource.h"
#include "GroundBoss.h"
#include "GroundBossList.h"
#include "PlayerAircraftList.h"
#include "SnakeBoss.h"
#include "SnakeBossList.h"
#include "GoodyPowers.h"
#include "SpriteImage.h"
#include "Transformation.h"
#include "VideoTimer.h"

double& goodyMegaBallTimeRemaining = world.megaBall.goodyMegaBallTimeRemaining;
double& goodyMegaBallActiveTime = world.megaBall.goodyMegaBallActiveTime;
double& goodyMegaBallX = world.megaBall.goodyMegaBallX;
double& goodyMegaBallY = world.megaBall.goodyMegaBallY;
double& goodyMegaBallStartTime = world.megaBall.goodyMegaBallStartTime;
double& goodyMegaBallEndTime = world.megaBall.goodyMegaBallEndTime;
double& goodyMegaBallExpandTime = world.megaBall.goodyMegaBallExpandTime;
double& goodyMegaBallFadeTime = world.megaBall.goodyMegaBallFadeTime;
double& goodyMegaBallMaximumRadius = world.megaBall.goodyMegaBallMaximumRadius;
double& goodyMegaBallMaximumRadiusSquared = world.megaBall.goodyMegaBallMaximumRadiusSquared;
double& goodyMegaBallCurrentRadius = world.megaBall.goodyMegaBallCurrentRadius;
double& goodyMegaBallFadeFraction = world.megaBall.goodyMegaBallFadeFraction;
double& goodyMegaBallOpacity = world.megaBall.goodyMegaBallOpacity;
double& goodyMegaBallEnemyDamage = world.megaBall.goodyMegaBallEnemyDamage;
int32_t& goodyMegaBallHasEndSound = world.megaBall.goodyMegaBallHasEndSound;
int32_t& goodyMegaBallHasBeamSound = world.megaBall.goodyMegaBallHasBeamSound;
uint32_t& goodyMegaBallEndSoundIndex = world.megaBall.goodyMegaBallEndSoundIndex;
uint32_t& goodyMegaBallBeamSoundIndex = world.megaBall.goodyMegaBallBeamSoundIndex;
double& goodyMegaBallPulsePhase = world.megaBall.goodyMegaBallPulsePhase;
SpriteImage*& goodyMegaBallSpriteImage = world.megaBall.goodyMegaBallSpriteImage;
int32_t& goodyMegaBallHasImage = world.megaBall.goodyMegaBallHasImage;
SpriteImage*& goodyMegaBallSwooshImage = world.megaBall.goodyMegaBallSwooshImage;

uint32_t (&goodyMegaBallBeamActive)[kMegaBallBeams] = world.megaBall.goodyMegaBallBeamActive;
uint32_t (&goodyMegaBallPhase)[kMegaBallBeams] = world.megaBall.goodyMegaBallPhase;
double (&goodyMegaBallPhaseTime)[kMegaBallBeams] = world.megaBall.goodyMegaBallPhaseTime;
double (&goodyMegaBallFraction)[kMegaBallBeams] = world.megaBall.goodyMegaBallFraction;
uint16_t (&goodyMegaBallEnemyType)[kMegaBallBeams] = world.megaBall.goodyMegaBallEnemyType;
uint16_t (&goodyMegaBallUnitIndex)[kMegaBallBeams] = world.megaBall.goodyMegaBallUnitIndex;
uint32_t (&goodyMegaBallTargetIndex)[kMegaBallBeams] = world.megaBall.goodyMegaBallTargetIndex;
const uint32_t* (&goodyMegaBallTargetActive)[kMegaBallBeams] = world.megaBall.goodyMegaBallTargetActive;
const double* (&goodyMegaBallTargetX)[kMegaBallBeams] = world.megaBall.goodyMegaBallTargetX;
const double* (&goodyMegaBallTargetY)[kMegaBallBeams] = world.megaBall.goodyMegaBallTargetY;
double (&goodyMegaBallLastX)[kMegaBallBeams] = world.megaBall.goodyMegaBallLastX;
double (&goodyMegaBallLastY)[kMegaBallBeams] = world.megaBall.goodyMegaBallLastY;
double (&goodyMegaBallAvailableTime)[kMegaBallBeams] = world.megaBall.goodyMegaBallAvailableTime;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPushMagnitude = 256.0;
// A beam reaches its target, and draws back, in a quarter second.
constexpr double kBeamRate = 4.0;
constexpr double kBeamStagger = 0.25;
constexpr uint16_t kNoUnit = 0xE0FF; // the low 16 bits of 99999999
constexpr int kRimSteps = 32;

double Now()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
}

double FrameTime()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->FrameDuration() : VideoTimer::kStandardStep;
}

bool Held(uint16_t type, uint16_t unit)
{
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
        if (goodyMegaBallBeamActive[b] == 1 && goodyMegaBallEnemyType[b] == type && goodyMegaBallUnitIndex[b] == unit)
            return true;
    return false;
}

bool InRange(double x, double y)
{
    const double dx = x - goodyMegaBallX, dy = y - goodyMegaBallY;
    const double r = goodyMegaBallMaximumRadius;
    return std::fabs(dx) <= r && std::fabs(dy) <= r && dx * dx + dy * dy <= goodyMegaBallMaximumRadiusSquared;
}

int32_t FreeBeam(double now)
{
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
        if (goodyMegaBallBeamActive[b] == 0 && goodyMegaBallAvailableTime[b] <= now)
            return static_cast<int32_t>(b);
    return -1;
}

// Gives beam `b` its target: the family, the pool index, for a boss the
// circle that was in range, the words the beam follows.
void AimBeam(int32_t b, double now, MegaBallTarget type, uint16_t unit, uint32_t circle, const uint32_t* active,
             const double* x, const double* y)
{
    goodyMegaBallPhase[b] = kMegaBallReaching;
    goodyMegaBallPhaseTime[b] = now;
    goodyMegaBallEnemyType[b] = type;
    goodyMegaBallBeamActive[b] = 1;
    goodyMegaBallUnitIndex[b] = unit;
    goodyMegaBallTargetIndex[b] = circle;
    goodyMegaBallTargetActive[b] = active;
    goodyMegaBallTargetX[b] = x;
    goodyMegaBallTargetY[b] = y;
    goodyMegaBallLastX[b] = goodyMegaBallX;
    goodyMegaBallLastY[b] = goodyMegaBallY;
    goodyMegaBallFraction[b] = 0.0;
    PlaySpecialSound(goodyMegaBallHasBeamSound, goodyMegaBallBeamSoundIndex);
}

// The craft of one pool (aircraft or helicopters) by their positions.
template <typename List>
void TakeCraftTargets(double now, List* pool, MegaBallTarget type)
{
    if (pool == nullptr || !pool->initialized)
        return;
    for (auto* craft = pool->GetFirstLinkedObject(); craft != nullptr; craft = pool->GetNextLinkedObject())
    {
        const uint16_t unit = List::SlotOf(craft)->listIndex;
        if (Held(type, unit) || !InRange(craft->x, craft->y))
            continue;
        const int32_t b = FreeBeam(now);
        if (b >= 0)
            AimBeam(b, now, type, unit, 0, &craft->active, &craft->x, &craft->y);
    }
}

// Air barriers by their anchor points; the beam follows the centre point.
void TakeAirBarrierTargets(double now)
{
    AirBarrierList* pool = AirBarrierList::airBarrierList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (AirBarrier* barrier = pool->GetFirstLinkedObject(); barrier != nullptr;
         barrier = pool->GetNextLinkedObject())
    {
        const uint16_t unit = AirBarrierList::SlotOf(barrier)->listIndex;
        if (Held(kMegaBallAirBarrier, unit) || !InRange(barrier->anchorX, barrier->anchorY))
            continue;
        const int32_t b = FreeBeam(now);
        if (b >= 0)
            AimBeam(b, now, kMegaBallAirBarrier, unit, 0, &barrier->active, &barrier->midX, &barrier->midY);
    }
}

// The first of a boss's `count` circles whose centre is in range; `count` when none is.
template <typename AnyBoss>
uint32_t FirstCircleInRange(const AnyBoss& boss, uint32_t count)
{
    uint32_t circle = 0;
    double cx = 0.0, cy = 0.0;
    while (circle < count && !(boss.GetCollisionCircleInformation(circle, &cx, &cy, nullptr) && InRange(cx, cy)))
        circle++;
    return circle;
}

// Bosses by their collision circles: the first circle in range gives the
// boss a beam, which follows the boss's own position (a snake boss's head).
void TakeBossTargets(double now)
{
    BossList* bosses = BossList::bossList;
    for (Boss* boss = bosses != nullptr && bosses->initialized != 0 ? bosses->GetFirstLinkedObject() : nullptr;
         boss != nullptr; boss = bosses->GetNextLinkedObject())
    {
        const uint16_t unit = BossList::SlotOf(boss)->listIndex;
        const uint32_t count = boss->properties.circleCount;
        const uint32_t circle = Held(kMegaBallAirBoss, unit) ? count : FirstCircleInRange(*boss, count);
        const int32_t b = circle < count ? FreeBeam(now) : -1;
        if (b >= 0)
            AimBeam(b, now, kMegaBallAirBoss, unit, circle, &boss->present, &boss->x, &boss->y);
    }
    SnakeBossList* snakes = SnakeBossList::snakeBossList;
    for (SnakeBoss* boss = snakes != nullptr && snakes->initialized != 0 ? snakes->GetFirstLinkedObject() : nullptr;
         boss != nullptr; boss = snakes->GetNextLinkedObject())
    {
        const uint16_t unit = SnakeBossList::SlotOf(boss)->listIndex;
        const uint32_t count = boss->GetNumberCollisionCircles();
        const uint32_t circle = Held(kMegaBallSnakeBoss, unit) ? count : FirstCircleInRange(*boss, count);
        const int32_t b = circle < count ? FreeBeam(now) : -1;
        if (b >= 0)
            AimBeam(b, now, kMegaBallSnakeBoss, unit, circle, &boss->active, &boss->headCentreX, &boss->headCentreY);
    }
    // A ground boss stays in its pool as a wreck: only one that can still be
    // hit draws a beam (TargetGone tells the beam when it no longer can).
    GroundBossList* grounds = GroundBossList::groundBossList;
    for (GroundBoss* boss = grounds != nullptr && grounds->initialized ? grounds->GetFirstLinkedObject() : nullptr;
         boss != nullptr; boss = grounds->GetNextLinkedObject())
    {
        const uint16_t unit = GroundBossList::SlotOf(boss)->listIndex;
        const uint32_t count = boss->properties.circleCount;
        const uint32_t circle =
            !boss->Hittable() || Held(kMegaBallGroundBoss, unit) ? count : FirstCircleInRange(*boss, count);
        const int32_t b = circle < count ? FreeBeam(now) : -1;
        if (b >= 0)
            AimBeam(b, now, kMegaBallGroundBoss, unit, circle, nullptr, &boss->x, &boss->y);
    }
}

// Whether the target of beam `b` died or left: its active word is 0 (a ground
// boss, which keeps none, when it can no longer be hit).
bool TargetGone(uint32_t b)
{
    if (goodyMegaBallEnemyType[b] != kMegaBallGroundBoss)
        return goodyMegaBallTargetActive[b] == nullptr || *goodyMegaBallTargetActive[b] == 0;
    GroundBossList* pool = GroundBossList::groundBossList;
    const GroundBoss* boss = pool != nullptr ? pool->GetClampedObject(goodyMegaBallUnitIndex[b]) : nullptr;
    return boss == nullptr || !boss->Hittable();
}

// A boss's beam ends at its circle; any other at the target's position.
void RememberTargetPoint(uint32_t b)
{
    goodyMegaBallLastX[b] = *goodyMegaBallTargetX[b];
    goodyMegaBallLastY[b] = *goodyMegaBallTargetY[b];
    const uint16_t unit = goodyMegaBallUnitIndex[b];
    const uint32_t circle = goodyMegaBallTargetIndex[b];
    double* x = &goodyMegaBallLastX[b];
    double* y = &goodyMegaBallLastY[b];
    switch (goodyMegaBallEnemyType[b])
    {
    case kMegaBallAirBoss:
        if (const Boss* boss = BossList::bossList != nullptr ? BossList::bossList->GetClampedObject(unit) : nullptr)
            boss->GetCollisionCircleInformation(circle, x, y, nullptr);
        break;
    case kMegaBallSnakeBoss:
        if (const SnakeBoss* boss =
                SnakeBossList::snakeBossList != nullptr ? SnakeBossList::snakeBossList->GetClampedObject(unit) : nullptr)
            boss->GetCollisionCircleInformation(circle, x, y, nullptr);
        break;
    case kMegaBallGroundBoss:
        if (const GroundBoss* boss = GroundBossList::groundBossList != nullptr
                                         ? GroundBossList::groundBossList->GetClampedObject(unit)
                                         : nullptr)
            boss->GetCollisionCircleInformation(circle, x, y, nullptr);
        break;
    default:
        break;
    }
}

// An aircraft or a helicopter struck: damaged at its own position and pushed
// away from the sphere, destroyed or not; a kill counts and, in the survival
// game, brings a replacement.
template <typename List, typename Craft>
void StrikeCraft(List* pool, uint16_t unit, bool (Craft::*damage)(double, double, double), CombatEvent kill,
                 bool (*replace)(uint32_t))
{
    Craft* craft = pool != nullptr ? pool->GetClampedObject(unit) : nullptr;
    if (craft == nullptr)
        return;
    const double tx = craft->x, ty = craft->y;
    if ((craft->*damage)(goodyMegaBallEnemyDamage, tx, ty))
    {
        CountSpecialKill(craft->properties.destructionScore, craft->properties.destructionScorePerLevel, kill);
        if (SurvivalGame())
            replace(craft->resourceIndex);
    }
    craft->InitiateExtraPush(kPushMagnitude, kPi / 2.0 - std::atan2(ty - goodyMegaBallY, tx - goodyMegaBallX));
}

// The target of beam `b` struck once. Only aircraft, helicopters and air
// barriers are replaced in the survival game; no boss is pushed.
void Strike(uint32_t b)
{
    const uint16_t unit = goodyMegaBallUnitIndex[b];
    switch (goodyMegaBallEnemyType[b])
    {
    case kMegaBallEnemyAircraft:
        StrikeCraft(EnemyAircraftList::enemyAircraftList, unit, &EnemyAircraft::DamageAircraft,
                    kCombatEnemyAircraftDestroyed, &StartReplacementEnemyAircraft);
        break;
    case kMegaBallHelicopter:
        StrikeCraft(EnemyHelicopterList::enemyHelicopterList, unit, &EnemyHelicopter::DamageHelicopter,
                    kCombatHelicopterDestroyed, &StartReplacementEnemyHelicopter);
        break;
    case kMegaBallAirBarrier:
    {
        AirBarrierList* pool = AirBarrierList::airBarrierList;
        AirBarrier* barrier = pool != nullptr ? pool->GetClampedObject(unit) : nullptr;
        if (barrier != nullptr && barrier->DamageAirBarrier(goodyMegaBallEnemyDamage, barrier->midX, barrier->midY))
        {
            CountSpecialKill(barrier->record.score, barrier->record.scorePerLevel, kCombatAirBarrierDestroyed);
            if (SurvivalGame())
                StartReplacementAirBarrier(barrier->recordIndex);
        }
        break;
    }
    case kMegaBallAirBoss:
    {
        BossList* pool = BossList::bossList;
        Boss* boss = pool != nullptr ? pool->GetClampedObject(unit) : nullptr;
        if (boss != nullptr && boss->DamageBoss(goodyMegaBallEnemyDamage, boss->x, boss->y))
            CountSpecialKill(boss->properties.baseScore, boss->properties.scorePerLevel, kCombatAirBossDestroyed);
        break;
    }
    case kMegaBallSnakeBoss:
    {
        SnakeBossList* pool = SnakeBossList::snakeBossList;
        SnakeBoss* boss = pool != nullptr ? pool->GetClampedObject(unit) : nullptr;
        if (boss != nullptr && boss->DamageSnakeBoss(goodyMegaBallEnemyDamage, boss->headCentreX, boss->headCentreY))
            CountSpecialKill(boss->properties.destructionScore, boss->properties.destructionScorePerLevel,
                             kCombatSnakeBossDestroyed);
        break;
    }
    case kMegaBallGroundBoss:
    {
        GroundBossList* pool = GroundBossList::groundBossList;
        GroundBoss* boss = pool != nullptr ? pool->GetClampedObject(unit) : nullptr;
        if (boss != nullptr && boss->DamageGroundBoss(goodyMegaBallEnemyDamage, boss->x, boss->y))
            CountSpecialKill(boss->properties.destructionScore, boss->properties.destructionScorePerLevel,
                             kCombatGroundBossDestroyed);
        break;
    }
    default:
        break;
    }
}

void RunBeams(double now)
{
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
    {
        if (goodyMegaBallBeamActive[b] != 1)
            continue;
        switch (goodyMegaBallPhase[b])
        {
        case kMegaBallReaching:
            goodyMegaBallFraction[b] = (now - goodyMegaBallPhaseTime[b]) * kBeamRate;
            if (goodyMegaBallFraction[b] > 1.0)
            {
                goodyMegaBallFraction[b] = 1.0;
                goodyMegaBallPhase[b] = kMegaBallAttached;
                goodyMegaBallPhaseTime[b] = now;
            }
            else if (TargetGone(b))
            {
                // The target went on the way: draw back from where the beam got to.
                goodyMegaBallPhase[b] = kMegaBallDrawingBack;
                goodyMegaBallFraction[b] = 1.0 - goodyMegaBallFraction[b];
                goodyMegaBallPhaseTime[b] = now - goodyMegaBallFraction[b] / kBeamRate;
                RememberTargetPoint(b);
            }
            break;
        case kMegaBallAttached:
            Strike(b);
            goodyMegaBallPhase[b] = kMegaBallDrawingBack;
            goodyMegaBallPhaseTime[b] = now;
            RememberTargetPoint(b);
            break;
        case kMegaBallDrawingBack:
            goodyMegaBallFraction[b] = (now - goodyMegaBallPhaseTime[b]) * kBeamRate;
            if (goodyMegaBallFraction[b] > 1.0)
            {
                goodyMegaBallFraction[b] = 1.0;
                goodyMegaBallPhase[b] = kMegaBallDone;
                goodyMegaBallBeamActive[b] = 0;
            }
            break;
        default:
            break;
        }
    }
}

// One quad of a beam's band, from `from` to `to` along it.
void BeamQuad(double fx, double fy, double tx, double ty, double nx, double ny, double fromAlpha, double toAlpha)
{
    auto colour = [](double share) { glColor4d(0.0, 0.5 * share, 0.5 * share, 0.3 * share); };
    colour(fromAlpha);
    glTexCoord2d(1.0, 0.0);
    glVertex2d(fx + nx, fy + ny);
    colour(toAlpha);
    glTexCoord2d(1.0, 1.0);
    glVertex2d(tx + nx, ty + ny);
    glTexCoord2d(0.0, 1.0);
    glVertex2d(tx - nx, ty - ny);
    colour(fromAlpha);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(fx - nx, fy - ny);
}

void DrawBeams(double cx, double cy)
{
    const bool textured = goodyMegaBallSwooshImage != nullptr && goodyMegaBallSwooshImage->textureID != 0;
    if (textured)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, goodyMegaBallSwooshImage->Texture());
    }
    else
        glDisable(GL_TEXTURE_2D); // no swoosh sprite in the data: plain bands
    const double worldToDisplayX = Transformation::shipTargetDisplayX - Transformation::shipTargetX;
    const double worldToDisplayY = Transformation::shipTargetDisplayY - Transformation::shipTargetY;
    glBegin(GL_QUADS);
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
    {
        if (goodyMegaBallBeamActive[b] != 1)
            continue;
        const double f = goodyMegaBallFraction[b];
        double vx = 0.0, vy = 0.0, w = 0.0;
        if (goodyMegaBallPhase[b] == kMegaBallDrawingBack)
        {
            vx = (1.0 - f) * (goodyMegaBallLastX[b] - goodyMegaBallX);
            vy = (1.0 - f) * (goodyMegaBallLastY[b] - goodyMegaBallY);
            w = 8.0 + 8.0 * f;
        }
        else
        {
            vx = f * (*goodyMegaBallTargetX[b] + worldToDisplayX - cx);
            vy = f * (*goodyMegaBallTargetY[b] + worldToDisplayY - cy);
            w = (2.0 - f) * 8.0;
        }
        const double length = std::hypot(vx, vy);
        if (!(length > 0.0))
            continue;
        const double ux = vx / length, uy = vy / length;
        const double nx = w * uy, ny = -w * ux;
        double p1x = cx + vx / 2, p1y = cy + vy / 2, p2x = p1x, p2y = p1y;
        if (length >= 128.0)
        {
            p1x = cx + 64.0 * ux, p1y = cy + 64.0 * uy;
            p2x = cx + vx - 64.0 * ux, p2y = cy + vy - 64.0 * uy;
        }
        BeamQuad(cx, cy, p1x, p1y, nx, ny, 0.0, 1.0);
        BeamQuad(p1x, p1y, p2x, p2y, nx, ny, 1.0, 1.0);
        BeamQuad(p2x, p2y, cx + vx, cy + vy, nx, ny, 1.0, 0.0);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

} // namespace

void StartSpecialMegaBall(const GoodyPropertiesResource* goody)
{
    const PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    const PlayerAircraft* ship = pool != nullptr ? pool->controlledAircraft : nullptr;
    const double now = Now(), lifetime = goody->megaBallTime;
    goodyMegaBallActive = 1;
    goodyMegaBallX = ship != nullptr ? ship->x : 0.0;
    goodyMegaBallY = ship != nullptr ? ship->y : 0.0;
    goodyMegaBallTimeRemaining = goodyMegaBallActiveTime = lifetime;
    goodyMegaBallSpriteImage = GoodySpecialImageOf(goody, kMegaBallImage);
    goodyMegaBallHasImage = goodyMegaBallSpriteImage != nullptr ? 1 : 0;
    goodyMegaBallMaximumRadius = goody->megaBallRadius;
    goodyMegaBallMaximumRadiusSquared = goodyMegaBallMaximumRadius * goodyMegaBallMaximumRadius;
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
    {
        goodyMegaBallBeamActive[b] = goodyMegaBallPhase[b] = goodyMegaBallTargetIndex[b] = 0;
        goodyMegaBallPhaseTime[b] = goodyMegaBallFraction[b] = goodyMegaBallLastX[b] = goodyMegaBallLastY[b] = 0.0;
        goodyMegaBallEnemyType[b] = kMegaBallNoTarget;
        goodyMegaBallUnitIndex[b] = kNoUnit;
        goodyMegaBallTargetActive[b] = nullptr;
        goodyMegaBallTargetX[b] = goodyMegaBallTargetY[b] = nullptr;
        goodyMegaBallAvailableTime[b] = now + kBeamStagger * b;
    }
    goodyMegaBallStartTime = now;
    goodyMegaBallEndTime = now + lifetime;
    // The growth and the fade take 0.75 s each, or half a short lifetime each.
    const double edge = lifetime > 1.5 ? 0.75 : lifetime / 2.0;
    goodyMegaBallFadeTime = goodyMegaBallEndTime - edge;
    goodyMegaBallExpandTime = now + edge;
    goodyMegaBallOpacity = goodyMegaBallFadeFraction = goodyMegaBallCurrentRadius = 0.0;
    goodyMegaBallEnemyDamage = goody->megaBallDamage;
    TakeSpecialEndSound(goody, &goodyMegaBallHasEndSound, &goodyMegaBallEndSoundIndex);
    const bool beamSound = goody->beamSoundFlag == 1 && goody->beamSoundIndex != kNoSpecialSound;
    goodyMegaBallHasBeamSound = beamSound ? 1 : 0;
    goodyMegaBallBeamSoundIndex = beamSound ? goody->beamSoundIndex : kNoSpecialSound;
    goodyMegaBallPulsePhase = 0.0;
    if (DistortionList::distortionList != nullptr)
        DistortionList::distortionList->StartDistortion(
            static_cast<DistortionList::DistortionListType>(goody->megaBallDistortion), goodyMegaBallX, goodyMegaBallY,
            false);
}

void UpdateSpecialMegaBall()
{
    goodyMegaBallTimeRemaining -= FrameTime();
    if (goodyMegaBallTimeRemaining <= 0.0)
    {
        // The beams simply vanish.
        goodyMegaBallTimeRemaining = 0.0;
        goodyMegaBallActive = 0;
        PlaySpecialSound(goodyMegaBallHasEndSound, goodyMegaBallEndSoundIndex);
        return;
    }
    const double now = Now();
    const double R = goodyMegaBallMaximumRadius;
    if (now > goodyMegaBallFadeTime)
    {
        goodyMegaBallFadeFraction = (now - goodyMegaBallFadeTime) / (goodyMegaBallEndTime - goodyMegaBallFadeTime);
        goodyMegaBallCurrentRadius = R;
    }
    else if (now <= goodyMegaBallExpandTime)
    {
        goodyMegaBallFadeFraction = 0.0;
        const double c = (now - goodyMegaBallStartTime) / (goodyMegaBallExpandTime - goodyMegaBallStartTime);
        goodyMegaBallCurrentRadius = c * R * (2.0 - c);
    }
    else
    {
        goodyMegaBallFadeFraction = 0.0;
        goodyMegaBallCurrentRadius = R;
    }
    goodyMegaBallOpacity = 1.0 - goodyMegaBallFadeFraction;
    TakeCraftTargets(now, EnemyAircraftList::enemyAircraftList, kMegaBallEnemyAircraft);
    TakeCraftTargets(now, EnemyHelicopterList::enemyHelicopterList, kMegaBallHelicopter);
    TakeAirBarrierTargets(now);
    TakeBossTargets(now);
    RunBeams(now);
    goodyMegaBallPulsePhase += FrameTime() * 4.0 * kPi;
    if (goodyMegaBallPulsePhase >= 2.0 * kPi)
        goodyMegaBallPulsePhase -= 2.0 * kPi;
}

void DrawSpecialMegaBall()
{
    const int32_t others = goodyTimeStopActive == 1 || goodyMegaWeaponActive == 1 || goodyMegaEscortActive == 1;
    DrawSpecialRemainingNumber(goodyMegaBallTimeRemaining, MegaTimedNumberHeight(others));

    const double o = goodyMegaBallOpacity, radius = goodyMegaBallCurrentRadius;
    const double cx = goodyMegaBallX - Transformation::shipTargetX + Transformation::shipTargetDisplayX;
    const double cy = goodyMegaBallY - Transformation::shipTargetY + Transformation::shipTargetDisplayY;
    const double inner = radius < 128.0 ? radius / 2.0 : 64.0;
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBegin(GL_TRIANGLE_FAN);
    glColor4d(0.1 * o, 0.3 * o, 0.4 * o, 0.2 * o);
    glVertex2d(cx, cy);
    for (int i = 0; i <= kRimSteps; ++i)
    {
        const double a = i * 2.0 * kPi / kRimSteps;
        glVertex2d(cx + inner * std::cos(a), cy + inner * std::sin(a));
    }
    glEnd();
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= kRimSteps; ++i)
    {
        const double a = i * 2.0 * kPi / kRimSteps;
        glColor4d(0.1 * o, 0.3 * o, 0.4 * o, 0.2 * o);
        glVertex2d(cx + inner * std::cos(a), cy + inner * std::sin(a));
        glColor4d(0.0, 0.0, 0.0, 0.0);
        glVertex2d(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    glEnd();
    DrawBeams(cx, cy);
    DrawSpecialRemainderChart(goodyMegaBallTimeRemaining, goodyMegaBallActiveTime);
    if (goodyMegaBallHasImage == 1)
        goodyMegaBallSpriteImage->Draw(cx, cy, 0.0, 1.0, PlayFieldGlow,
                                       (0.325 * std::cos(goodyMegaBallPulsePhase) + 0.575) * o);
}
