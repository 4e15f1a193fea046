#include "MegaBall.h"

#include <GL/gl.h>

#include <cmath>

#include "Boss.h"
#include "BossList.h"
#include "DamageRules.h"
#include "DistortionList.h"
#include "EnemyAircraft.h"
#include "EnemyAircraftList.h"
#include "Game.h"
#include "GoodyPropertiesResource.h"
#include "PlayerAircraftList.h"
#include "Specials.h"
#include "SpriteImage.h"
#include "Transformation.h"
#include "VideoTimer.h"

double goodyMegaBallTimeRemaining = 0.0, goodyMegaBallActiveTime = 0.0;
double goodyMegaBallX = 0.0, goodyMegaBallY = 0.0;
double goodyMegaBallStartTime = 0.0, goodyMegaBallEndTime = 0.0, goodyMegaBallExpandTime = 0.0,
       goodyMegaBallFadeTime = 0.0;
double goodyMegaBallMaximumRadius = 0.0, goodyMegaBallMaximumRadiusSquared = 0.0, goodyMegaBallCurrentRadius = 0.0;
double goodyMegaBallFadeFraction = 0.0, goodyMegaBallOpacity = 0.0;
double goodyMegaBallEnemyDamage = 0.0;
int32_t goodyMegaBallHasEndSound = 0, goodyMegaBallHasBeamSound = 0;
uint32_t goodyMegaBallEndSoundIndex = kNoSpecialSound, goodyMegaBallBeamSoundIndex = kNoSpecialSound;
double goodyMegaBallPulsePhase = 0.0;
SpriteImage* goodyMegaBallSpriteImage = nullptr;
int32_t goodyMegaBallHasImage = 0;
SpriteImage* goodyMegaBallSwooshImage = nullptr;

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

void TakeTargets(double now)
{
    EnemyAircraftList* pool = EnemyAircraftList::enemyAircraftList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (EnemyAircraft* a = pool->GetFirstLinkedObject(); a != nullptr; a = pool->GetNextLinkedObject())
    {
        const uint16_t unit = EnemyAircraftList::SlotOf(a)->listIndex;
        if (Held(kMegaBallEnemyAircraft, unit) || !InRange(a->x, a->y))
            continue;
        const int32_t b = FreeBeam(now);
        if (b < 0)
            continue;
        goodyMegaBallPhase[b] = kMegaBallReaching;
        goodyMegaBallPhaseTime[b] = now;
        goodyMegaBallEnemyType[b] = kMegaBallEnemyAircraft;
        goodyMegaBallBeamActive[b] = 1;
        goodyMegaBallUnitIndex[b] = unit;
        goodyMegaBallTargetIndex[b] = 0;
        goodyMegaBallTargetActive[b] = &a->active;
        goodyMegaBallTargetX[b] = &a->x;
        goodyMegaBallTargetY[b] = &a->y;
        goodyMegaBallLastX[b] = goodyMegaBallX;
        goodyMegaBallLastY[b] = goodyMegaBallY;
        goodyMegaBallFraction[b] = 0.0;
        PlaySpecialSound(goodyMegaBallHasBeamSound, goodyMegaBallBeamSoundIndex);
    }
}

// Air bosses by their collision circles: the first circle in range gives
// the boss a beam, which follows the boss's own position.
void TakeAirBossTargets(double now)
{
    BossList* pool = BossList::bossList;
    if (pool == nullptr || pool->initialized == 0)
        return;
    for (Boss* boss = pool->GetFirstLinkedObject(); boss != nullptr; boss = pool->GetNextLinkedObject())
    {
        const uint16_t unit = BossList::SlotOf(boss)->listIndex;
        if (Held(kMegaBallAirBoss, unit))
            continue;
        uint32_t circle = 0;
        double cx = 0.0, cy = 0.0;
        while (circle < boss->properties.circleCount &&
               !(boss->GetCollisionCircleInformation(circle, &cx, &cy, nullptr) && InRange(cx, cy)))
            circle++;
        const int32_t b = circle < boss->properties.circleCount ? FreeBeam(now) : -1;
        if (b < 0)
            continue;
        goodyMegaBallPhase[b] = kMegaBallReaching;
        goodyMegaBallPhaseTime[b] = now;
        goodyMegaBallEnemyType[b] = kMegaBallAirBoss;
        goodyMegaBallBeamActive[b] = 1;
        goodyMegaBallUnitIndex[b] = unit;
        goodyMegaBallTargetIndex[b] = circle;
        goodyMegaBallTargetActive[b] = &boss->present;
        goodyMegaBallTargetX[b] = &boss->x;
        goodyMegaBallTargetY[b] = &boss->y;
        goodyMegaBallLastX[b] = goodyMegaBallX;
        goodyMegaBallLastY[b] = goodyMegaBallY;
        goodyMegaBallFraction[b] = 0.0;
        PlaySpecialSound(goodyMegaBallHasBeamSound, goodyMegaBallBeamSoundIndex);
    }
}

// A boss's beam ends at its circle; any other at the target's position.
void RememberTargetPoint(uint32_t b)
{
    goodyMegaBallLastX[b] = *goodyMegaBallTargetX[b];
    goodyMegaBallLastY[b] = *goodyMegaBallTargetY[b];
    BossList* pool = BossList::bossList;
    if (goodyMegaBallEnemyType[b] != kMegaBallAirBoss || pool == nullptr)
        return;
    const Boss* boss = pool->GetClampedObject(goodyMegaBallUnitIndex[b]);
    if (boss != nullptr)
        boss->GetCollisionCircleInformation(goodyMegaBallTargetIndex[b], &goodyMegaBallLastX[b],
                                            &goodyMegaBallLastY[b], nullptr);
}

void StrikeAirBoss(uint32_t b)
{
    BossList* pool = BossList::bossList;
    Boss* boss = pool != nullptr ? pool->GetClampedObject(goodyMegaBallUnitIndex[b]) : nullptr;
    if (boss != nullptr && boss->DamageBoss(goodyMegaBallEnemyDamage, boss->x, boss->y))
        CountSpecialKill(boss->properties.baseScore, boss->properties.scorePerLevel, kCombatAirBossDestroyed);
}

void Strike(uint32_t b)
{
    if (goodyMegaBallEnemyType[b] == kMegaBallAirBoss)
    {
        StrikeAirBoss(b);
        return;
    }
    EnemyAircraftList* pool = EnemyAircraftList::enemyAircraftList;
    EnemyAircraft* a = pool != nullptr ? pool->GetClampedObject(goodyMegaBallUnitIndex[b]) : nullptr;
    if (a == nullptr)
        return;
    const double tx = a->x, ty = a->y;
    if (a->DamageAircraft(goodyMegaBallEnemyDamage, tx, ty))
    {
        CountSpecialKill(a->properties.destructionScore, a->properties.destructionScorePerLevel,
                         kCombatEnemyAircraftDestroyed);
        if (SurvivalGame())
            StartReplacementEnemyAircraft(a->resourceIndex);
    }
    a->InitiateExtraPush(kPushMagnitude, kPi / 2.0 - std::atan2(ty - goodyMegaBallY, tx - goodyMegaBallX));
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
            else if (*goodyMegaBallTargetActive[b] == 0)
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
        glBindTexture(GL_TEXTURE_2D, goodyMegaBallSwooshImage->textureID);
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
    TakeTargets(now);
    TakeAirBossTargets(now);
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
