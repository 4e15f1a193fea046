// A snake boss's collision circles, hit tests, targets for homing weapons,
// damage and death.
#include "SnakeBoss.h"

#include <algorithm>
#include <cmath>

#include "DistortionList.h"
#include "ExplosionManager.h"
#include "GoodyList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"

using namespace SnakeBossLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

template <uint32_t N>
uint32_t CircleCount(const SnakeBossCircles<N>& circles)
{
    return std::min(circles.count, N);
}

} // namespace

bool SnakeBoss::HeadCircle(uint32_t circle, double* x, double* y) const
{
    const auto& c = properties.headCircles;
    if (circle >= CircleCount(c) || c.used[circle] != 1)
        return false;
    ToWorld(headCentreX, headCentreY, headBearing, c.x[circle], c.y[circle], x, y);
    return true;
}

bool SnakeBoss::UnitCircle(uint32_t unit, uint32_t circle, double* x, double* y) const
{
    const auto& c = properties.unitCircles;
    if (unit >= std::min(properties.unitCount, kMaxUnits) || circle >= CircleCount(c) || c.used[circle] != 1)
        return false;
    ToWorld(units[unit].centreX, units[unit].centreY, units[unit].bearing, c.x[circle], c.y[circle], x, y);
    return true;
}

bool SnakeBoss::TailCircle(uint32_t circle, double* x, double* y) const
{
    const auto& c = properties.tailCircles;
    if (circle >= CircleCount(c) || c.used[circle] != 1)
        return false;
    ToWorld(tailCentreX, tailCentreY, tailBearing, c.x[circle], c.y[circle], x, y);
    return true;
}

uint32_t SnakeBoss::GetNumberCollisionCircles() const
{
    return CircleCount(properties.headCircles) + CircleCount(properties.tailCircles) +
           std::min(properties.unitCount, kMaxUnits) * CircleCount(properties.unitCircles);
}

bool SnakeBoss::GetCollisionCircleInformation(uint32_t index, double* x, double* y, double* radius) const
{
    // Head circles, then the tail's, then each unit's in turn.
    const uint32_t h = CircleCount(properties.headCircles), t = CircleCount(properties.tailCircles);
    const uint32_t c = CircleCount(properties.unitCircles);
    double wx = 0, wy = 0, r = 0;
    bool found = false;
    if (index < h)
    {
        found = HeadCircle(index, &wx, &wy);
        r = properties.headCircles.radius[index];
    }
    else if (index < h + t)
    {
        found = TailCircle(index - h, &wx, &wy);
        r = properties.tailCircles.radius[index - h];
    }
    else if (c != 0 && index < GetNumberCollisionCircles())
    {
        const uint32_t rest = index - h - t;
        found = UnitCircle(rest / c, rest % c, &wx, &wy);
        r = properties.unitCircles.radius[rest % c];
    }
    if (!found)
        return false;
    if (x != nullptr)
        *x = wx;
    if (y != nullptr)
        *y = wy;
    if (radius != nullptr)
        *radius = r;
    return true;
}

double SnakeBoss::GetCollisionCircleX(uint32_t index) const
{
    double x = 0;
    return GetCollisionCircleInformation(index, &x, nullptr, nullptr) ? x : 0.0;
}

double SnakeBoss::GetCollisionCircleY(uint32_t index) const
{
    double y = 0;
    return GetCollisionCircleInformation(index, nullptr, &y, nullptr) ? y : 0.0;
}

double SnakeBoss::GetHeadCollisionCircleX(uint32_t circle) const
{
    double x = 0, y = 0;
    return HeadCircle(circle, &x, &y) ? x : 0.0;
}

double SnakeBoss::GetHeadCollisionCircleY(uint32_t circle) const
{
    double x = 0, y = 0;
    return HeadCircle(circle, &x, &y) ? y : 0.0;
}

double SnakeBoss::GetUnitCollisionCircleX(uint32_t unit, uint32_t circle) const
{
    double x = 0, y = 0;
    return UnitCircle(unit, circle, &x, &y) ? x : 0.0;
}

double SnakeBoss::GetUnitCollisionCircleY(uint32_t unit, uint32_t circle) const
{
    double x = 0, y = 0;
    return UnitCircle(unit, circle, &x, &y) ? y : 0.0;
}

double SnakeBoss::GetTailCollisionCircleX(uint32_t circle) const
{
    double x = 0, y = 0;
    return TailCircle(circle, &x, &y) ? x : 0.0;
}

double SnakeBoss::GetTailCollisionCircleY(uint32_t circle) const
{
    double x = 0, y = 0;
    return TailCircle(circle, &x, &y) ? y : 0.0;
}

bool SnakeBoss::IsColliding(double x, double y, double* circleX, double* circleY, double* radiusSquared) const
{
    if (active != 1 || (state != kAlive && state != kDamaged) || tentacleShield != 0)
        return false;
    auto hit = [&](double cx, double cy, double radius) {
        const double r2 = radius * radius;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r2)
            return false;
        if (circleX != nullptr)
            *circleX = cx;
        if (circleY != nullptr)
            *circleY = cy;
        if (radiusSquared != nullptr)
            *radiusSquared = r2;
        return true;
    };
    double cx, cy;
    if (headAlive == 1)
        for (uint32_t i = 0; i < CircleCount(properties.headCircles); i++)
            if (HeadCircle(i, &cx, &cy) && hit(cx, cy, properties.headCircles.radius[i]))
                return true;
    const uint32_t unitCount = std::min(properties.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        if (units[k].alive == 1)
            for (uint32_t i = 0; i < CircleCount(properties.unitCircles); i++)
                if (UnitCircle(k, i, &cx, &cy) && hit(cx, cy, properties.unitCircles.radius[i]))
                    return true;
    if (tailAlive == 1)
        for (uint32_t i = 0; i < CircleCount(properties.tailCircles); i++)
            if (TailCircle(i, &cx, &cy) && hit(cx, cy, properties.tailCircles.radius[i]))
                return true;
    return false;
}

bool SnakeBoss::IsShipColliding(double x, double y, double shipRadiusSquared, double* circleX, double* circleY,
                                double* radiusSquared, double* pushDirection) const
{
    if (active != 1 || (state != kAlive && state != kDamaged))
        return false;
    auto hit = [&](double cx, double cy, double radius, double partX, double partY, double partBearing) {
        const double reach = shipRadiusSquared + radius * radius;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > reach)
            return false;
        if (circleX != nullptr)
            *circleX = cx;
        if (circleY != nullptr)
            *circleY = cy;
        if (radiusSquared != nullptr)
            *radiusSquared = reach;
        if (pushDirection != nullptr)
        {
            double a = (kPi / 2.0 - std::atan2(y - partY, x - partX)) - partBearing;
            a = std::remainder(a, kTwoPi);
            *pushDirection = a < 0 ? partBearing - kPi / 2.0 : partBearing + kPi / 2.0;
        }
        return true;
    };
    double cx, cy;
    if (headAlive == 1)
        for (uint32_t i = 0; i < CircleCount(properties.headCircles); i++)
            if (HeadCircle(i, &cx, &cy) &&
                hit(cx, cy, properties.headCircles.radius[i], headCentreX, headCentreY, headBearing))
                return true;
    const uint32_t unitCount = std::min(properties.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        if (units[k].alive == 1)
            for (uint32_t i = 0; i < CircleCount(properties.unitCircles); i++)
                if (UnitCircle(k, i, &cx, &cy) &&
                    hit(cx, cy, properties.unitCircles.radius[i], units[k].centreX, units[k].centreY, units[k].bearing))
                    return true;
    if (tailAlive == 1)
        for (uint32_t i = 0; i < CircleCount(properties.tailCircles); i++)
            if (TailCircle(i, &cx, &cy) &&
                hit(cx, cy, properties.tailCircles.radius[i], tailCentreX, tailCentreY, tailBearing))
                return true;
    return false;
}

// Targets: 0 the head, 1 to unitCount the units, then the tail, the four head
// tentacles and the four tail tentacles.
const double* SnakeBoss::GetXPointer(uint32_t target) const
{
    if (target >= targetCount)
        return nullptr;
    if (target == 0)
        return &headCentreX;
    if (target < tailTarget)
        return &units[target - 1].centreX;
    if (target == tailTarget)
        return &tailCentreX;
    if (target < firstTailTentacleTarget)
        return TentacleTipX(false, target - firstHeadTentacleTarget);
    return TentacleTipX(true, target - firstTailTentacleTarget);
}

const double* SnakeBoss::GetYPointer(uint32_t target) const
{
    if (target >= targetCount)
        return nullptr;
    if (target == 0)
        return &headCentreY;
    if (target < tailTarget)
        return &units[target - 1].centreY;
    if (target == tailTarget)
        return &tailCentreY;
    if (target < firstTailTentacleTarget)
        return TentacleTipY(false, target - firstHeadTentacleTarget);
    return TentacleTipY(true, target - firstTailTentacleTarget);
}

const uint32_t* SnakeBoss::GetIsActivePointer(uint32_t target) const
{
    if (target >= targetCount)
        return nullptr;
    if (target == 0)
        return &headAlive;
    if (target < tailTarget)
        return &units[target - 1].alive;
    if (target == tailTarget)
        return &tailAlive;
    if (target < firstTailTentacleTarget)
        return TentacleAliveWord(false, target - firstHeadTentacleTarget);
    return TentacleAliveWord(true, target - firstTailTentacleTarget);
}

double SnakeBoss::GetRadius(uint32_t target) const
{
    if (target >= targetCount)
        return 0.0;
    if (target == 0)
        return headExtent;
    if (target < tailTarget)
        return unitExtent;
    if (target == tailTarget)
        return tailExtent;
    if (target < firstTailTentacleTarget)
        return TentacleTipRadius(false, target - firstHeadTentacleTarget);
    return TentacleTipRadius(true, target - firstTailTentacleTarget);
}

double SnakeBoss::GetTargetX(uint32_t target) const
{
    const double* x = GetXPointer(target);
    return x != nullptr ? *x : 0.0;
}

double SnakeBoss::GetTargetY(uint32_t target) const
{
    const double* y = GetYPointer(target);
    return y != nullptr ? *y : 0.0;
}

bool SnakeBoss::IsTargetActive(uint32_t target) const
{
    if (target >= targetCount)
        return false;
    if (target <= tailTarget)
    {
        if (tentacleShield != 0)
            return false;
        if (target == 0)
            return headSpriteReady != 0 && headHitPoints > 0 && headAlive != 0;
        if (target == tailTarget)
            return tailSpriteReady != 0 && tailHitPoints > 0 && tailAlive != 0;
        return units[target - 1].hitPoints > 0 && units[target - 1].alive != 0;
    }
    const uint32_t* alive = GetIsActivePointer(target);
    return alive != nullptr && *alive == 1;
}

void SnakeBoss::StartSmoke(uint32_t* smoking, uint32_t* particle, double* smokeX, double* smokeY, double centreX,
                           double centreY, double bearing, double x, double y)
{
    if (smokeCount == 0 || *smoking != 0)
        return;
    *smoking = 1;
    *particle = smokeParticles[static_cast<uint32_t>(smokeCount * random->Unit()) % smokeCount];
    // The hit point, kept in the part's own frame.
    const double dx = x - centreX, dy = y - centreY;
    const double c = std::cos(bearing), s = std::sin(bearing);
    *smokeX = c * dx - s * dy;
    *smokeY = s * dx + c * dy;
}

void SnakeBoss::DamageHead(double damage, double x, double y)
{
    headHitPoints = static_cast<float>(std::max(0.0, headHitPoints - damage));
    if (headHitPoints <= 0)
        headAlive = 0;
    for (uint32_t i = 0; i < kSlots; i++)
        if (headTurretSlots.active[i] != 0 && headTurretSlots.destroyed[i] == 0 &&
            headTurretSlots.threshold[i] >= headHitPoints)
            DestroyTurret(kHead, 0, i);
    StartSmoke(&headSmoking, &headSmokeParticle, &headSmokeX, &headSmokeY, headCentreX, headCentreY, headBearing, x, y);
}

void SnakeBoss::DamageUnit(uint32_t k, double damage, double x, double y)
{
    SnakeBossUnit& unit = units[k];
    unit.hitPoints = static_cast<float>(std::max(0.0, unit.hitPoints - damage));
    if (unit.hitPoints <= 0)
        unit.alive = 0;
    for (uint32_t i = 0; i < kSlots; i++)
        if (unit.turretActive[i] != 0 && unit.turretDestroyed[i] == 0 && unitTurretThreshold[i] >= unit.hitPoints)
            DestroyTurret(kUnit, k, i);
    StartSmoke(&unit.smoking, &unit.smokeParticle, &unit.smokeX, &unit.smokeY, unit.centreX, unit.centreY,
               unit.bearing, x, y);
}

void SnakeBoss::DamageTail(double damage, double x, double y)
{
    tailHitPoints = static_cast<float>(std::max(0.0, tailHitPoints - damage));
    if (tailHitPoints <= 0)
        tailAlive = 0;
    for (uint32_t i = 0; i < kSlots; i++)
        if (tailTurretSlots.active[i] != 0 && tailTurretSlots.destroyed[i] == 0 &&
            tailTurretSlots.threshold[i] >= tailHitPoints)
            DestroyTurret(kTail, 0, i);
    StartSmoke(&tailSmoking, &tailSmokeParticle, &tailSmokeX, &tailSmokeY, tailCentreX, tailCentreY, tailBearing, x, y);
}

bool SnakeBoss::DamageSnakeBoss(double damage, double x, double y)
{
    if (active != 1 || (state != kAlive && state != kDamaged) || tentacleShield != 0)
        return false;
    // The nearest enabled circle of any part, dead parts included; on a tie
    // the later part in the order head, units, tail.
    Part part = kNoPart;
    uint32_t partUnit = 0;
    double best = 1e12, cx, cy;
    auto consider = [&](Part candidate, uint32_t unit) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d <= best)
        {
            best = d;
            part = candidate;
            partUnit = unit;
        }
    };
    for (uint32_t i = 0; i < CircleCount(properties.headCircles); i++)
        if (HeadCircle(i, &cx, &cy))
            consider(kHead, 0);
    const uint32_t unitCount = std::min(properties.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        for (uint32_t i = 0; i < CircleCount(properties.unitCircles); i++)
            if (UnitCircle(k, i, &cx, &cy))
                consider(kUnit, k);
    for (uint32_t i = 0; i < CircleCount(properties.tailCircles); i++)
        if (TailCircle(i, &cx, &cy))
            consider(kTail, 0);

    if (spreadDamage != 0)
    {
        const double share = partCount != 0 ? damage / partCount : damage;
        DamageHead(share, x, y);
        for (uint32_t k = 0; k < unitCount; k++)
            DamageUnit(k, share, x, y);
        DamageTail(share, x, y);
    }
    else if (part == kHead)
        DamageHead(damage, x, y);
    else if (part == kUnit)
        DamageUnit(partUnit, damage, x, y);
    else if (part == kTail)
        DamageTail(damage, x, y);

    float total = headHitPoints + tailHitPoints;
    for (uint32_t k = 0; k < unitCount; k++)
        total += units[k].hitPoints;
    hitPoints = total;
    if (hitPoints > 0)
    {
        state = kDamaged;
        StartImpactExplosion(x, y);
        for (SnakeBossMountSlots* slots : {&headTentacleSlots, &tailTentacleSlots})
            for (uint32_t i = 0; i < kSlots; i++)
                if (slots->active[i] != 0 && slots->destroyed[i] == 0 && slots->threshold[i] > hitPoints)
                    DestroyTentacle(slots == &tailTentacleSlots, i);
        return false;
    }
    PreDestroy();
    return true;
}

void SnakeBoss::StartImpactExplosion(double x, double y)
{
    Explode(properties.impactExplosion, images.unitImage, x, y, headBearing, 0.0, 0.0);
    PlaySoundAt(properties.impactSound, x, y);
}

void SnakeBoss::StartImpactExplosion()
{
    StartImpactExplosion(frontX, frontY);
}

void SnakeBoss::Damage()
{
    state = kDamaged;
    hitPoints = damageThresholds[3] - 0.01f;
    StartImpactExplosion();
}

void SnakeBoss::PreDestroy()
{
    state = kDying;
    hitPoints = 0;
    StartInitialDeathExplosion();
    const SnakeBossPropertiesResource& r = properties;
    if (r.headFinalExplosion.used == 1 || r.unitFinalExplosion.used == 1 || r.tailFinalExplosion.used == 1)
    {
        const double now = Now();
        dyingStart = now;
        dyingProgress = 0;
        dyingEnd = now + r.dyingDuration;
        nextExplosionTime = now + 0.1 + Uniform(0, 0.2);
        if (distortionList != nullptr)
            distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(r.dyingDistortion),
                                            headCentreX, headCentreY, false);
    }
    else
        Destroy();
    UpdatePilotInteraction();
}

void SnakeBoss::StartInitialDeathExplosion()
{
    const SnakeBossPropertiesResource& r = properties;
    Explode(r.headInitialExplosion, images.headImage, headCentreX, headCentreY, headBearing, 0, 0);
    if (unitNoExplosionPoint != 0)
        for (uint32_t k = 0; k < std::min(r.unitCount, kMaxUnits); k++)
            Explode(r.unitInitialExplosion, images.unitImage, units[k].centreX, units[k].centreY, units[k].bearing, 0,
                    0);
    Explode(r.tailInitialExplosion, images.tailImage, tailCentreX, tailCentreY, tailBearing, 0, 0);
    PlaySoundNow(r.deathStartSound);
}

void SnakeBoss::ExplodeAtRandomCircle(const SnakeBossReference& explosion, SpriteImage* image, Part part, uint32_t unit)
{
    if (explosion.used != 1)
        return;
    double centreX, centreY, bearing;
    uint32_t count;
    if (part == kHead)
    {
        centreX = headCentreX, centreY = headCentreY, bearing = headBearing;
        count = CircleCount(properties.headCircles);
    }
    else if (part == kTail)
    {
        centreX = tailCentreX, centreY = tailCentreY, bearing = tailBearing;
        count = CircleCount(properties.tailCircles);
    }
    else
    {
        centreX = units[unit].centreX, centreY = units[unit].centreY, bearing = units[unit].bearing;
        count = CircleCount(properties.unitCircles);
    }
    double x = centreX, y = centreY;
    if (count != 0)
    {
        // A circle that is switched off gives no place: the part's centre stands in.
        const uint32_t circle = std::min(count - 1, static_cast<uint32_t>(count * random->Unit()));
        const bool found = part == kHead   ? HeadCircle(circle, &x, &y)
                           : part == kTail ? TailCircle(circle, &x, &y)
                                           : UnitCircle(unit, circle, &x, &y);
        if (!found)
            x = centreX, y = centreY;
    }
    Explode(explosion, image, x, y, bearing, 0, 0);
}

void SnakeBoss::Destroy()
{
    hitPoints = 0;
    state = kDestroyed;
    StartFinalDeathExplosion();
    // Tentacles that cannot be shot down go with the boss.
    for (bool tail : {false, true})
    {
        SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
        const SnakeBossMounts& mounts = tail ? properties.tailTentacles : properties.headTentacles;
        for (uint32_t i = 0; i < kSlots; i++)
            if (mounts.used[i] == 1 && slots.indestructible[i] != 0)
                DestroyTentacle(tail, i);
    }
    const SnakeBossPropertiesResource& r = properties;
    if (r.goodiesEnabled == 1 && goodyList != nullptr)
        for (uint32_t i = 0; i < kSlots; i++)
        {
            if (r.goodyUsed[i] != 1)
                continue;
            // The range is counted in 64 bits: a maximum of 0xFFFFFFFF with a
            // minimum of 0 must not wrap to an empty range and divide by zero.
            const uint64_t range = uint64_t(r.goodyCountMax[i]) - r.goodyCountMin[i] + 1;
            const uint64_t n = r.goodyCountMin[i] + static_cast<uint64_t>(range * random->Unit()) % range;
            for (uint64_t g = 0; g < n; g++)
                if (!goodyList->StartGoody(r.goodyIndex[i], frontX, frontY, 32.0, false, nullptr))
                    break; // the pool is full: the rest would not start either
        }
    UpdatePilotInteraction();
    if (distortionList != nullptr)
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(r.destructionDistortion),
                                        headCentreX, headCentreY, false);
}

void SnakeBoss::StartFinalDeathExplosion()
{
    const SnakeBossPropertiesResource& r = properties;
    auto destruction = [&](const SnakeBossReference& explosion, SpriteImage* image, uint32_t noExplosionPoint,
                           double centreX, double centreY, double bearing, const uint32_t* explosionPoint,
                           const float* cx, const float* cy, uint32_t slots) {
        if (explosion.used != 1)
            return;
        if (noExplosionPoint != 0)
        {
            Explode(explosion, image, centreX, centreY, bearing, 0, 0);
            return;
        }
        for (uint32_t i = 0; i < slots; i++)
            if (explosionPoint[i] != 0)
            {
                double x, y;
                ToWorld(centreX, centreY, bearing, cx[i], cy[i], &x, &y);
                Explode(explosion, image, x, y, bearing, speed * std::sin(bearing), speed * std::cos(bearing));
            }
    };
    destruction(r.headDestructionExplosion, images.headImage, headNoExplosionPoint, headCentreX, headCentreY,
                headBearing, r.headCircles.explosionPoint, r.headCircles.x, r.headCircles.y, kHeadCircles);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        destruction(r.unitDestructionExplosion, images.unitImage, unitNoExplosionPoint, units[k].centreX,
                    units[k].centreY, units[k].bearing, r.unitCircles.explosionPoint, r.unitCircles.x, r.unitCircles.y,
                    kPartCircles);
    destruction(r.tailDestructionExplosion, images.tailImage, tailNoExplosionPoint, tailCentreX, tailCentreY,
                tailBearing, r.tailCircles.explosionPoint, r.tailCircles.x, r.tailCircles.y, kPartCircles);
    Explode(r.headFinalExplosion, images.headImage, headCentreX, headCentreY, headBearing, 0, 0);
    for (uint32_t k = 0; k < unitCount; k++)
        Explode(r.unitFinalExplosion, images.unitImage, units[k].centreX, units[k].centreY, units[k].bearing, 0, 0);
    Explode(r.tailFinalExplosion, images.tailImage, tailCentreX, tailCentreY, tailBearing, 0, 0);
    PlaySoundNow(r.finalDeathSound);
}

void SnakeBoss::TestCollision(uint32_t circle)
{
    if (active != 1)
        return;
    state = kTestPose;
    double x = 0, y = 0;
    bool found = false;
    if (circle < 8)
        found = HeadCircle(circle, &x, &y);
    else if (circle < 12)
        found = UnitCircle(0, circle - 8, &x, &y);
    else if (circle < 16)
        found = TailCircle(circle - 12, &x, &y);
    if (!found)
        x = y = 0;
    frontX -= x;
    frontY -= y;
    headRearX -= x;
    headRearY -= y;
    headCentreX -= x;
    headCentreY -= y;
    for (SnakeBossUnit& unit : units)
    {
        unit.rearX -= x;
        unit.rearY -= y;
        unit.centreX -= x;
        unit.centreY -= y;
    }
    tailRearX -= x;
    tailRearY -= y;
    tailCentreX -= x;
    tailCentreY -= y;
}
