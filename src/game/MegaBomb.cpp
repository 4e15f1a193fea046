#include "MegaBomb.h"
#include "World.h"

#include <GL/gl.h>

#include <array>
#include <cmath>

#include "AirBarrier.h"
#include "AirBarrierList.h"
#include "Boss.h"
#include "BossList.h"
#include "Collisions.h"
#include "DamageRules.h"
#include "DistortionList.h"
#include "EnemyAircraft.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopter.h"
#include "EnemyHelicopterList.h"
#include "GroundBossList.h"
#include "Game.h"
#include "GoodyPropertiesResource.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SnakeBoss.h"
#include "SnakeBossList.h"
#include "GoodyPowers.h"
#include "SpriteImage.h"
#include "VideoTimer.h"
#include "WorldKindParts.h"
#include "WorldKinds.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// An aircraft the ring reaches is flung away from the centre this hard.
constexpr double kPushMagnitude = 256.0;
constexpr int kRimSteps = 32;

// The time on the clock of the world it happens in.
double Now(const World& w)
{
    return w.timer.clock;
}

// Where the survival game's replacement of a boss the bomb destroyed comes
// in: three draws, a point of the map and a heading. False, drawing nothing,
// without a collision field.
bool ReplacementPlace(World& w, double* x, double* y, double* heading)
{
    const Collisions* field = &w.field;
    *x = field->mapMinX + w.random.Unit() * (field->mapMaxX - field->mapMinX);
    *y = field->mapMinY + w.random.Unit() * (field->mapMaxY - field->mapMinY);
    *heading = w.random.Unit() * 2.0 * kPi;
    return true;
}

// The craft of one pool (aircraft or helicopters) the ring passes over: each
// struck with the bomb's damage at its own position and flung away from the
// centre, destroyed or not; a kill counts and, in the survival game, brings
// a replacement.
template <typename List, typename Craft, size_t N>
void StrikeCraft(World& w, List* pool, std::array<uint8_t, N>& struck, bool (Craft::*damage)(double, double, double),
                 CombatEvent kill, bool (*replace)(World&, uint32_t))
{
    if (pool == nullptr || !pool->initialized)
        return;
    const double cx = w.megaBomb.goodyMegaBombX, cy = w.megaBomb.goodyMegaBombY;
    Craft* next = nullptr;
    for (Craft* craft = pool->GetFirstLinkedObject(); craft != nullptr; craft = next)
    {
        // Taken first: a replacement started below joins the tail of the list.
        next = List::SlotOf(craft)->nextInList;
        const double dx = craft->x - cx, dy = craft->y - cy;
        if (!MegaBombStrikes(dx, dy, w.megaBomb.goodyMegaBombCurrentRadius, w.megaBomb.goodyMegaBombLastRadiusSquared))
            continue;
        const auto slot = static_cast<size_t>(List::SlotOf(craft) - pool->objects.get());
        if (slot < struck.size())
        {
            if (struck[slot] != 0)
                continue;
            struck[slot] = 1;
        }
        if ((craft->*damage)(w.megaBomb.goodyMegaBombEnemyDamage, craft->x, craft->y))
        {
            CountSpecialKill(w, craft->properties.destructionScore, craft->properties.destructionScorePerLevel, kill);
            if (SurvivalGame())
                replace(w, craft->resourceIndex);
        }
        craft->InitiateExtraPush(kPushMagnitude, kPi / 2.0 - std::atan2(dy, dx));
    }
}

// The air barriers the ring passes over, by their anchor points: struck at
// the anchor; a kill counts and, in the survival game, brings a replacement.
void StrikeAirBarriers(World& w)
{
    AirBarrierList* pool = &w.airBarrierList;
    if (!pool->initialized)
        return;
    AirBarrier* next = nullptr;
    for (AirBarrier* barrier = pool->GetFirstLinkedObject(); barrier != nullptr; barrier = next)
    {
        next = AirBarrierList::SlotOf(barrier)->nextInList;
        if (!barrier->IsLive() ||
            !MegaBombStrikes(barrier->anchorX - w.megaBomb.goodyMegaBombX, barrier->anchorY - w.megaBomb.goodyMegaBombY,
                             w.megaBomb.goodyMegaBombCurrentRadius, w.megaBomb.goodyMegaBombLastRadiusSquared) ||
            !barrier->DamageAirBarrier(w.megaBomb.goodyMegaBombEnemyDamage, barrier->anchorX, barrier->anchorY))
            continue;
        CountSpecialKill(w, barrier->record.score, barrier->record.scorePerLevel, kCombatAirBarrierDestroyed);
        if (SurvivalGame())
            StartReplacementAirBarrier(w, barrier->recordIndex);
    }
}

// The snake bosses the ring passes over, by their heads: struck at the head,
// so the head (or, spread, the whole body) takes the damage; a kill counts
// and, in the survival game, brings a new serpent of the kind in its arrival.
void StrikeSnakeBosses(World& w)
{
    SnakeBossList* pool = &w.snakeBossList;
    if (pool->initialized == 0)
        return;
    SnakeBoss* next = nullptr;
    for (SnakeBoss* boss = pool->GetFirstLinkedObject(); boss != nullptr; boss = next)
    {
        next = SnakeBossList::SlotOf(boss)->nextInList;
        const double x = boss->body.headCentreX, y = boss->body.headCentreY;
        if (!MegaBombStrikes(x - w.megaBomb.goodyMegaBombX, y - w.megaBomb.goodyMegaBombY,
                             w.megaBomb.goodyMegaBombCurrentRadius, w.megaBomb.goodyMegaBombLastRadiusSquared) ||
            !boss->DamageSnakeBoss(w.megaBomb.goodyMegaBombEnemyDamage, x, y))
            continue;
        CountSpecialKill(w, boss->properties.destructionScore, boss->properties.destructionScorePerLevel,
                         kCombatSnakeBossDestroyed);
        double startX = 0.0, startY = 0.0, heading = 0.0;
        if (!SurvivalGame() || !ReplacementPlace(w, &startX, &startY, &heading))
            continue;
        SnakeBoss* started = nullptr;
        if (pool->StartSnakeBoss(boss->resourceIndex, startX, startY, heading, &started) && started != nullptr)
        {
            started->arrived = 0;
            started->arrivalStartTime = static_cast<float>(Now(w));
            started->fadeFactor = 1.0f;
            started->shakeX = started->shakeY = 0.0f;
        }
    }
}

// The survival game's replacement of a boss the bomb destroyed: the same kind
// at a random point of the map with a random heading, arriving.
void StartReplacementAirBoss(World& w, uint32_t recordIndex)
{
    double x = 0.0, y = 0.0, heading = 0.0;
    if (!ReplacementPlace(w, &x, &y, &heading))
        return;
    Boss* started = nullptr;
    if (w.bossList.StartBoss(recordIndex, x, y, heading, nullptr, &started) && started != nullptr)
        started->BeginArrival(Now(w));
}

// Air bosses are struck by their centre and damaged directly: no blast, no split.
void StrikeAirBosses(World& w)
{
    BossList* pool = &w.bossList;
    if (pool->initialized == 0)
        return;
    Boss* next = nullptr;
    for (Boss* boss = pool->GetFirstLinkedObject(); boss != nullptr; boss = next)
    {
        next = BossList::SlotOf(boss)->nextInList;
        const double dx = boss->x - w.megaBomb.goodyMegaBombX, dy = boss->y - w.megaBomb.goodyMegaBombY;
        auto& struck = w.megaBombStruck.bosses;
        if (!boss->CanBeHit() || boss->slotNumber >= struck.size() || struck[boss->slotNumber] != 0 ||
            !MegaBombStrikes(dx, dy, w.megaBomb.goodyMegaBombCurrentRadius, w.megaBomb.goodyMegaBombLastRadiusSquared))
            continue;
        struck[boss->slotNumber] = 1;
        if (boss->DamageBoss(w.megaBomb.goodyMegaBombEnemyDamage, boss->x, boss->y))
        {
            CountSpecialKill(w, boss->properties.baseScore, boss->properties.scorePerLevel, kCombatAirBossDestroyed);
            if (SurvivalGame())
                StartReplacementAirBoss(w, boss->recordIndex);
        }
    }
}

// The ground bosses the ring passes over, each struck with the bomb's damage
// at its centre; a kill counts as the specials count theirs and, in the
// survival game, brings a new boss of the kind in its arrival.
void StrikeGroundBosses(World& w)
{
    GroundBossList* pool = &w.groundBossList;
    if (!pool->initialized)
        return;
    for (GroundBossList::Slot* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (!boss->Hittable())
            continue;
        if (!MegaBombStrikes(boss->x - w.megaBomb.goodyMegaBombX, boss->y - w.megaBomb.goodyMegaBombY,
                             w.megaBomb.goodyMegaBombCurrentRadius, w.megaBomb.goodyMegaBombLastRadiusSquared))
            continue;
        if (!boss->DamageGroundBoss(w.megaBomb.goodyMegaBombEnemyDamage, boss->x, boss->y))
            continue;
        CountSpecialKill(w, boss->properties.destructionScore, boss->properties.destructionScorePerLevel,
                         GroundBossKillEvent(*boss));
        double x = 0.0, y = 0.0, heading = 0.0;
        if (!SurvivalGame() || !ReplacementPlace(w, &x, &y, &heading))
            continue;
        const double patternAngle = w.random.Unit() * 2.0 * kPi;
        GroundBoss* started = nullptr;
        if (pool->StartGroundBoss(boss->propertiesIndex, x, y, heading, 0.0, patternAngle, &started) &&
            started != nullptr)
        {
            started->arrived = 0;
            started->arrivalStart = Now(w);
            started->arrivalFactor = 1.0;
            started->shakeX = started->shakeY = 0.0;
        }
    }
}

} // namespace

namespace mega_bomb_kinds {

void EnemyAircraft(World& w)
{
    StrikeCraft(w, &w.enemyAircraftList, w.megaBombStruck.aircraft, &EnemyAircraft::DamageAircraft,
                kCombatEnemyAircraftDestroyed, &StartReplacementEnemyAircraft);
}

void Helicopters(World& w)
{
    StrikeCraft(w, &w.enemyHelicopterList, w.megaBombStruck.helicopters, &EnemyHelicopter::DamageHelicopter,
                kCombatHelicopterDestroyed, &StartReplacementEnemyHelicopter);
}

void AirBarriers(World& w)
{
    StrikeAirBarriers(w);
}

void AirBosses(World& w)
{
    StrikeAirBosses(w);
}

void SnakeBosses(World& w)
{
    StrikeSnakeBosses(w);
}

void GroundBosses(World& w)
{
    StrikeGroundBosses(w);
}

} // namespace mega_bomb_kinds

double MegaBombRadius(double fraction, double maximum)
{
    return fraction * maximum * (2.0 - fraction);
}

bool MegaBombStrikes(double dx, double dy, double radius, double lastRadiusSquared)
{
    if (std::fabs(dx) > radius || std::fabs(dy) > radius)
        return false;
    const double d2 = dx * dx + dy * dy;
    return lastRadiusSquared <= d2 && d2 <= radius * radius;
}

void StartSpecialMegaBomb(World& w, const GoodyPropertiesResource* goody)
{
    const PlayerAircraft* ship = w.playerAircraftList.controlledAircraft;
    const double shipX = ship != nullptr ? ship->x : 0.0, shipY = ship != nullptr ? ship->y : 0.0;
    w.specials.goodyMegaBombActive = 1;
    w.megaBomb.goodyMegaBombX = shipX;
    w.megaBomb.goodyMegaBombY = shipY;
    w.megaBomb.goodyMegaBombProperties = goody;
    w.megaBomb.goodyMegaBombStartTime = Now(w);
    w.megaBomb.goodyMegaBombLifeTime = goody->megaBombTime;
    w.megaBomb.goodyMegaBombEndTime = w.megaBomb.goodyMegaBombStartTime + w.megaBomb.goodyMegaBombLifeTime;
    w.megaBomb.goodyMegaBombSpriteImage = GoodySpecialImageOf(goody, kMegaBombImage);
    if (w.megaBomb.goodyMegaBombSpriteImage != nullptr && w.megaBomb.goodyMegaBombSpriteImage->frameWidth > 0)
    {
        w.megaBomb.goodyMegaBombImageScale = 1.0 / (w.megaBomb.goodyMegaBombSpriteImage->frameWidth / 2.0);
        w.megaBomb.goodyMegaBombHasImage = 1;
    }
    else
        w.megaBomb.goodyMegaBombHasImage = 0; // the scale keeps its last value
    w.megaBomb.goodyMegaBombMaximumRadius = goody->megaBombRadius;
    w.megaBomb.goodyMegaBombOpacity = w.megaBomb.goodyMegaBombCurrentRadius =
        w.megaBomb.goodyMegaBombCurrentRadiusSquared = 0.0;
    w.megaBomb.goodyMegaBombLastRadius = w.megaBomb.goodyMegaBombLastRadiusSquared = w.megaBomb.goodyMegaBombFraction =
        0.0;
    w.megaBomb.goodyMegaBombEnemyDamage = goody->megaBombDamage;
    w.megaBombStruck = {};
    TakeSpecialEndSound(goody, &w.megaBomb.goodyMegaBombHasEndSound, &w.megaBomb.goodyMegaBombEndSoundIndex);
    w.effects.distortions->StartDistortion(
        static_cast<DistortionList::DistortionListType>(goody->megaBombDistortion), shipX, shipY, false);
}

void UpdateSpecialMegaBomb(World& w)
{
    const double now = Now(w);
    if (now >= w.megaBomb.goodyMegaBombEndTime)
    {
        w.specials.goodyMegaBombActive = 0;
        PlaySpecialSound(w, w.megaBomb.goodyMegaBombHasEndSound, w.megaBomb.goodyMegaBombEndSoundIndex);
        return;
    }
    // The validation keeps the lifetime at 1 s or more.
    const double f = (now - w.megaBomb.goodyMegaBombStartTime) / w.megaBomb.goodyMegaBombLifeTime;
    w.megaBomb.goodyMegaBombFraction = f;
    w.megaBomb.goodyMegaBombCurrentRadius = MegaBombRadius(f, w.megaBomb.goodyMegaBombMaximumRadius);
    w.megaBomb.goodyMegaBombCurrentRadiusSquared =
        w.megaBomb.goodyMegaBombCurrentRadius * w.megaBomb.goodyMegaBombCurrentRadius;
    w.megaBomb.goodyMegaBombOpacity = 1.0 - f * f * f;
    for (const WorldKind* kind : WorldKindsByAreaRank())
        kind->bombStrike(w);
    w.megaBomb.goodyMegaBombLastRadius = w.megaBomb.goodyMegaBombCurrentRadius;
    w.megaBomb.goodyMegaBombLastRadiusSquared = w.megaBomb.goodyMegaBombCurrentRadiusSquared;
}

void DrawSpecialMegaBomb(const World& w)
{
    const double o = w.megaBomb.goodyMegaBombOpacity, radius = w.megaBomb.goodyMegaBombCurrentRadius;
    const double cx = w.megaBomb.goodyMegaBombX - w.viewTransform.shipTargetX + w.viewTransform.shipTargetDisplayX;
    const double cy = w.megaBomb.goodyMegaBombY - w.viewTransform.shipTargetY + w.viewTransform.shipTargetDisplayY;
    const double inner = radius < 128.0 ? radius / 2.0 : 64.0;
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A premultiplied orange glow that fades out towards the ring.
    glBegin(GL_TRIANGLE_FAN);
    glColor4d(0.6 * o, 0.2 * o, 0.1 * o, 0.2 * o);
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
        glColor4d(0.6 * o, 0.2 * o, 0.1 * o, 0.2 * o);
        glVertex2d(cx + inner * std::cos(a), cy + inner * std::sin(a));
        glColor4d(0.0, 0.0, 0.0, 0.0);
        glVertex2d(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    if (w.megaBomb.goodyMegaBombHasImage == 1 && w.megaBomb.goodyMegaBombSpriteImage != nullptr)
        w.megaBomb.goodyMegaBombSpriteImage->Draw(cx, cy, 0.0, radius * w.megaBomb.goodyMegaBombImageScale,
                                                  PlayFieldGlow, o);
}
