/*
 * Turns one carrier record into a sailing, drawable, hittable carrier. Initialize takes the lent
 * services; StartCarrier then places the carrier and has ReloadCarrierProperties copy the record
 * and derive hit points, bounds, speeds, runway geometry and glow ring from it. What is derived
 * stays in the carrier's own frame, and ToWorld carries it into the map when turrets are placed,
 * circles tested or glows drawn, so x, y and the sine and cosine of the heading must be current by
 * then. Withdraw and ResetPlay take the carrier out of play again.
 */
#include "Carrier.h"

#include <algorithm>
#include <cmath>

#include "Logger.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "ViewTransform.h"
#include "TurretManager.h"
#include "VideoTimer.h"
#include "WorldTables.h"


namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// The turrets fight on the player's side.
constexpr auto kTurretOwner = static_cast<Projectile::ProjectileOwner>(1);
// The additive glow of the glow ring.
constexpr auto kGlowTransform = static_cast<PlayFieldTransform>(23);

// The result is kept by the caller as the bound flag, and Draw touches a sprite only while that
// flag is 1. A sprite with a single frame, first equal to last, is bound but does not animate.
uint32_t BindSprite(BaseSprite& sprite, SpriteImage* image, double height, const VideoTimer* clock)
{
    if (image == nullptr || !sprite.Initialize(image, height, 0.0, clock))
        return 0;
    sprite.animating = image->firstFrame < image->lastFrame ? 1 : 0;
    return 1;
}

} // namespace

Carrier::Carrier() = default;

Carrier::~Carrier() = default;

bool Carrier::Initialize()
{
    // Both flags are cleared before the services are looked at, so a failed call leaves the
    // carrier marked neither active nor initialized.
    active = 0;
    initialized = 0;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    turretManager = WorldTables::Records(tables, &WorldRecords::turrets);
    if (videoTimer == nullptr)
    {
        // Its run, its turrets and its messages time by the world's clock.
        LOG_MESSAGE("The carrier was lent no clock; it is not made ready.");
        return false;
    }
    if (turretManager == nullptr || random == nullptr)
        return false;
    // Each turret is handed the carrier's own services before its Initialize runs; the started
    // flags begin at 0 until StartTurrets succeeds for a slot.
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        turrets[i].effects = effects;
        turrets[i].random = random;
        turrets[i].tables = tables;
        turrets[i].Initialize();
        turretStarted[i] = 0;
    }
    damage.LocalizeMessages();
    initialized = 1;
    return true;
}

// Local y runs forward along the heading and local x to the right. With sine 1 and cosine 0, the
// local point (0, 10) lands at (x + 10, y) and (10, 0) at (x, y - 10). It reads the stored sine
// and cosine, not the heading, so those must be refreshed whenever the heading changes.
void Carrier::ToWorld(double localX, double localY, double* worldX, double* worldY) const
{
    *worldX = x + localX * cosHeading + localY * sinHeading;
    *worldY = y - localX * sinHeading + localY * cosHeading;
}

bool Carrier::StartCarrier(const CarrierPropertiesResource* record, const CarrierImages* loaded, double startX,
                           double startY, double bearing, uint32_t difficultyLevel)
{
    TRACE_FUNCTION();
    // Its shield and turrets draw on the generator it is lent: without one
    // it does not sail.
    if (random == nullptr)
    {
        LOG_MESSAGE("The carrier was lent no generator; it does not start.");
        return false;
    }
    x = startX;
    y = startY;
    heading = bearing;
    speed = 0;
    active = 1;
    RefreshPresence();
    difficulty = difficultyLevel;
    // Reads x, y, heading and difficulty, so all four must be set by now: difficulty goes into the
    // hit points, the others into where the turrets, hull and overlays are laid.
    ReloadCarrierProperties(record, loaded);
    StartTurrets();
    state = kAlive;
    return true;
}

// Slots the record does not enable are passed over untouched; ReloadCarrierProperties has already
// stopped those. A slot whose start fails keeps its started flag at 0.
void Carrier::StartTurrets()
{
    const CarrierPropertiesResource& p = properties;
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        if (p.turretEnabled[i] != 1)
            continue;
        Turret& turret = turrets[i];
        if (turret.active != 0)
            turret.state = Turret::kInactive;
        turretStarted[i] = 0;
        // The mount's angle is degrees relative to the hull; adding the heading gives the turret's
        // bearing in the world.
        const double angle = p.turretAngle[i] * kRadiansPerDegree + heading;
        double worldX = 0, worldY = 0;
        ToWorld(p.turretX[i], p.turretY[i], &worldX, &worldY);
        if (turret.StartTurret(p.turretID[i], worldX, worldY, velocityX, velocityY, angle, heading,
                               p.turretHeight[i], kTurretOwner))
        {
            turretStarted[i] = 1;
            turretWorldX[i] = static_cast<float>(worldX);
            turretWorldY[i] = static_cast<float>(worldY);
            turretWorldAngle[i] = static_cast<float>(angle);
            turret.UpdateProperties(worldX, worldY, velocityX, velocityY, angle, p.turretHeight[i]);
            turret.Activate();
        }
    }
}

// Derives everything that depends on the record, in an order that matters: the heading's sine and
// cosine and the velocity come before the turrets, and the turrets before their thresholds. The
// shield is refilled and a run under way is ended, so this is a fresh start rather than a light
// refresh.
bool Carrier::ReloadCarrierProperties(const CarrierPropertiesResource* record, const CarrierImages* loaded)
{
    if (record == nullptr)
        return false;
    // A copy, because the yaw rates are converted and the glow flag may be cleared in place
    // further down; the caller's record keeps its degrees and can be loaded again.
    properties = *record;
    images = loaded != nullptr ? *loaded : CarrierImages{};
    CarrierPropertiesResource& p = properties;
    shadowOffset = height = p.hullHeight;

    hullBound = p.hullImageEnabled == 1 ? BindSprite(hull, images.hull, 0.0, videoTimer) : 0;
    for (uint32_t i = 0; i < kOverlays; i++)
        overlayBound[i] = p.overlaysEnabled == 1 && p.overlayEnabled[i] == 1
                              ? BindSprite(overlays[i], images.overlay[i], p.overlayHeight[i], videoTimer)
                              : 0;

    // A draw between minimum and maximum plus a share for the difficulty. With 100 to 200 hit
    // points, a draw of 0.5, difficulty 2 and 10 per level, it gives 100 + 50 + 20 = 170.
    maximumShield = static_cast<float>(p.hitPointsMinimum +
                                       (p.hitPointsMaximum - p.hitPointsMinimum) * random->Unit() +
                                       difficulty * static_cast<double>(p.hitPointsPerDifficulty));
    shield = maximumShield;
    // The damage stages, by the highest smoke kind in use.
    static constexpr float kStages[4][4] = {
        {0.5f, -1, -1, -1}, {2.0f / 3, 1.0f / 3, -1, -1}, {0.75f, 0.5f, 0.25f, -1}, {0.8f, 0.6f, 0.4f, 0.2f}};
    // Searches from the highest kind down and stops at the first in use, which picks the row. If
    // kind 2 is the highest and the maximum shield is 200, the thresholds become 150, 100, 50 and
    // -1, the last marking a stage that does not exist.
    for (int kind = 3; kind >= 0; kind--)
        if (p.smokeEnabled[kind] == 1)
        {
            for (int stage = 0; stage < 4; stage++)
                damageStageThreshold[stage] = kStages[kind][stage] < 0 ? -1.0f : kStages[kind][stage] * maximumShield;
            break;
        }

    // ToWorld and the velocity below use these, so they come before anything is placed.
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
    targetHeading = static_cast<float>(heading);
    // The radius reaches to the far side of the farthest circle: one at (30, 40) with radius 10
    // gives 50 + 10 = 60. The box is in the carrier's frame and starts from zero, so it takes in
    // the carrier's centre too.
    boundingRadius = 0;
    boxLeft = boxRight = boxBottom = boxTop = 0;
    // Stays 1 unless at least one circle is marked as exploding.
    explodeAtCentre = 1;
    const uint32_t circles = std::min(p.collisionCircleCount, CarrierLayout::kCircles);
    for (uint32_t i = 0; i < circles; i++)
    {
        const float cx = p.collisionCircleX[i], cy = p.collisionCircleY[i], r = p.collisionCircleRadius[i];
        boundingRadius = std::max(boundingRadius, std::sqrt(cx * cx + cy * cy) + r);
        if (p.collisionCircleExplodes[i] == 1)
            explodeAtCentre = 0;
        boxLeft = std::min(boxLeft, cx - r);
        boxRight = std::max(boxRight, cx + r);
        boxBottom = std::min(boxBottom, cy - r);
        boxTop = std::max(boxTop, cy + r);
    }
    boundingRadiusSquared = boundingRadius * boundingRadius;
    awarenessDistanceSquared = p.awarenessDistance * p.awarenessDistance;

    speed = p.cruiseSpeed;
    velocityX = static_cast<float>(speed * sinHeading);
    velocityY = static_cast<float>(speed * cosHeading);
    yawRate = escortSpeed = 0;
    // Converted once per load, on the fresh copy, before the ramps are worked out from them.
    for (float* rate : {&p.cruiseYawRate, &p.cruiseYawAcceleration, &p.escortYawRate, &p.escortYawAcceleration})
        *rate = static_cast<float>(*rate * kRadiansPerDegree);
    // Without acceleration there is no ramp to divide by.
    auto ramp = [](float rate, float acceleration, float* time, float* angle) {
        *time = acceleration > 0 ? rate / acceleration : 0.0f;
        *angle = 0.5f * *time * *time * acceleration;
    };
    // Time to reach the full yaw rate and the angle turned meanwhile. A rate of 0.2 with an
    // acceleration of 0.1 takes 2 seconds and turns 0.5 * 2 * 2 * 0.1 = 0.2 radians.
    ramp(p.cruiseYawRate, p.cruiseYawAcceleration, &cruiseRampTime, &cruiseRampAngle);
    ramp(p.escortYawRate, p.escortYawAcceleration, &escortRampTime, &escortRampAngle);

    // Stops turrets left from an earlier record in slots this one does not enable, since
    // StartTurrets skips those slots.
    for (uint32_t i = 0; i < kTurrets; i++)
        if (p.turretEnabled[i] != 1)
        {
            turretStarted[i] = 0;
            if (turrets[i].active != 0)
                turrets[i].state = Turret::kInactive;
        }
    StartTurrets();
    // The last turret started fails first as the hit points fall.
    float sum = 0;
    // Needs the started flags just set. With a maximum shield of 100, a turret count of 4 and four
    // turrets started, the thresholds are 0, 25, 50 and 75. A slot that did not start adds nothing
    // to the sum and counts as destroyed from the outset.
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        turretThreshold[i] = turretStarted[i] == 1 ? sum : 0.0f;
        turretDestroyed[i] = turretStarted[i] == 1 ? 0 : 1;
        if (turretStarted[i] == 1 && p.turretsFailWithHull == 1 && p.turretCount > 0)
            sum += maximumShield / static_cast<float>(p.turretCount);
    }

    hull.x = x, hull.y = y, hull.angle = heading;
    for (uint32_t i = 0; i < kOverlays; i++)
        if (overlayBound[i] == 1)
        {
            ToWorld(p.overlayX[i], p.overlayY[i], &overlays[i].x, &overlays[i].y);
            overlays[i].angle = p.overlayRotation[i] * kRadiansPerDegree + heading;
        }

    // All in the carrier's frame. The approach strips begin one gap beyond each runway end and
    // extend outward by the approach length: ahead towards larger y, behind towards smaller y.
    runs.runwayCentreX = p.runwayX;
    runs.runwayFrontY = p.runwayY + p.runwayLength / 2;
    runs.runwayRearY = p.runwayY - p.runwayLength / 2;
    runs.captureLeftX = p.runwayX - p.captureWidth / 2;
    runs.captureRightX = p.runwayX + p.captureWidth / 2;
    runs.frontNearY = runs.runwayFrontY + p.approachGap;
    runs.frontFarY = runs.frontNearY + p.approachLength;
    runs.rearNearY = runs.runwayRearY - p.approachGap;
    runs.rearFarY = runs.rearNearY - p.approachLength;
    // Picks the strip corner farthest from the carrier's centre, so the capture radius encloses
    // both strips. With the runway at x = 5 and a width of 20 the sides are -5 and 15, and the
    // right one is taken.
    const float cornerX = p.runwayX >= 0 ? runs.captureRightX : runs.captureLeftX;
    const float cornerY = p.runwayY > 0 ? runs.frontFarY : runs.rearFarY;
    runs.captureRadius = std::sqrt(cornerX * cornerX + cornerY * cornerY);
    runs.captureRadiusSquared = runs.captureRadius * runs.captureRadius;
    // One light for every 16 units and one to close the row: a length of 160 gives 11 lights
    // spaced 16 apart. The minimum of 3 also keeps the spacing from dividing by zero.
    runs.lightCount = std::max<uint32_t>(3, static_cast<uint32_t>(std::max(0.0f, p.approachLength / 16.0f)) + 1);
    runs.inverseLightCount = 1.0f / static_cast<float>(runs.lightCount);
    runs.lightSpacing = p.approachLength / static_cast<float>(runs.lightCount - 1);
    runs.lightPhase = 0;
    runs.frontLightsOn = runs.rearLightsOn = 0;
    runs.chevronPhase = 0;
    // Comes after the strip and light values above are set, as the rows are placed from this
    // carrier's runs part.
    runs.PlaceLightRows(*this);

    scaledSmokeRate = static_cast<float>(WorldConversions::Of(tables).Rate(p.smokeRate));
    damage.ResetDamage(*this);
    runs.takeoffDirection = runs.nextTakeoffDirection = 1;
    // The aircraft is released while the phase still names the run; the phase is cleared only
    // afterwards.
    if (runPhase != kNoRun)
        runs.ReleaseAircraft(*this);
    runPhase = kNoRun;

    // The glow ring: the sprites on an ellipse of the four half-axes.
    glowImage = nullptr;
    // Clearing the flag in the copy makes Draw skip the ring when there is nothing to draw it
    // with.
    if (p.glowEnabled == 1 && (p.glowCount == 0 || images.glow == nullptr))
        p.glowEnabled = 0;
    else if (p.glowEnabled == 1)
    {
        glowImage = images.glow;
        const uint32_t count = std::min(p.glowCount, kGlows);
        for (uint32_t i = 0; i < count; i++)
        {
            // The angle starts at the front and goes round by the right, and each quarter takes
            // the half-axes of its side. Four glows land at the front, right, back and left.
            // Positions are local, so the ring turns with the carrier.
            const double a = i * kTwoPi / count;
            const double h = a < kPi ? p.glowRadiusRight : p.glowRadiusLeft;
            const double v = a < kPi / 2 || a >= 1.5 * kPi ? p.glowRadiusFront : p.glowRadiusBack;
            glowX[i] = h * std::sin(a);
            glowY[i] = v * std::cos(a);
            glowRotation[i] = random->Unit() * kTwoPi;
            // A fractional frame number, cut to a whole frame when drawn.
            glowFrame[i] = glowImage->frameCount * random->Unit();
        }
    }
    return true;
}

// Leaves position, hit points and properties as they are. The announcement flags and the
// under-attack time are cleared, so the warnings can be given again.
void Carrier::Activate()
{
    StartTurrets();
    state = kAlive;
    damage.criticalAnnounced = damage.halfAnnounced = 0;
    damage.nextUnderAttackTime = 0;
}

void Carrier::DrawShadow(const ViewTransform&) const {}

void Carrier::DrawGlow(const ViewTransform&) const {}

// Paints from the bottom up: glow ring, hull shadow, hull, decals, overlays, turrets, guide
// lights. Changing the order changes what covers what. A destroyed carrier is not drawn.
void Carrier::Draw(const ViewTransform& view) const
{
    if (active == 0 || (state != kAlive && state != kHit && state != kTestPose))
        return;
    const CarrierPropertiesResource& p = properties;
    if (p.glowEnabled == 1 && glowImage != nullptr)
    {
        const uint32_t count = std::min(p.glowCount, kGlows);
        const double r = glowImage->radius;
        for (uint32_t i = 0; i < count; i++)
        {
            double wx = 0, wy = 0;
            ToWorld(glowX[i], glowY[i], &wx, &wy);
            // Shifts the glow from map to display coordinates by the view's ship target, then
            // skips it when the square of the image's radius around it lies wholly outside the
            // visible area.
            const double sx = wx + view.shipTargetDisplayX - view.shipTargetX;
            const double sy = wy + view.shipTargetDisplayY - view.shipTargetY;
            if (!(view.visibleAreaLeft < sx + r && sx - r < view.visibleAreaRight &&
                  view.visibleAreaBottom < sy + r && sy - r < view.visibleAreaTop))
                continue;
            glowImage->Draw(sx, sy, static_cast<unsigned short>(glowFrame[i]), heading + glowRotation[i],
                            p.glowScale, kGlowTransform, 1.0);
        }
    }
    if (hullBound == 1)
    {
        // The shadow is the same sprite displaced to the right and down by the hull height. The
        // position must be put back before the hull itself is drawn.
        hull.x = x + shadowOffset, hull.y = y - shadowOffset;
        hull.DrawShadow(view);
        hull.x = x, hull.y = y;
        hull.Draw(view);
    }
    damage.DrawDecals(view);
    for (uint32_t i = 0; i < kOverlays; i++)
        if (overlayBound[i] == 1)
        {
            // An overlay at height zero lies flat on the hull and casts no shadow.
            if (p.overlayHeight[i] != 0.0f)
                overlays[i].DrawShadow(view);
            overlays[i].Draw(view);
        }
    for (uint32_t i = 0; i < kTurrets; i++)
        if (p.turretEnabled[i] == 1)
        {
            turrets[i].DrawShadow(view);
            turrets[i].Draw(view);
        }
    runs.DrawGuideLights(*this, view);
}

bool Carrier::GetNextTakeoffLocation(double* takeoffX, double* takeoffY) const
{
    // Without a carrier in play there is no deck: the point would be the map
    // origin, where a replacement aircraft has no business appearing.
    if (active == 0)
        return false;
    // Half a runway length back or forward from the runway's middle: for direction 1, a runway
    // centred at y = 0 and 200 long gives local y = -100, the rear end.
    const double k = runs.takeoffDirection == 1 ? -0.5 : 0.5;
    double wx = 0, wy = 0;
    ToWorld(properties.runwayX, properties.runwayY + k * properties.runwayLength, &wx, &wy);
    if (takeoffX != nullptr)
        *takeoffX = wx;
    if (takeoffY != nullptr)
        *takeoffY = wy;
    return true;
}

bool Carrier::GetCollisionCircleInformation(uint32_t circle, double* outX, double* outY, double* outRadius) const
{
    const CarrierPropertiesResource& p = properties;
    if (circle >= std::min(p.collisionCircleCount, CarrierLayout::kCircles) || p.collisionCircleEnabled[circle] == 0)
        return false;
    double wx = 0, wy = 0;
    ToWorld(p.collisionCircleX[circle], p.collisionCircleY[circle], &wx, &wy);
    if (outX != nullptr)
        *outX = wx;
    if (outY != nullptr)
        *outY = wy;
    if (outRadius != nullptr)
        *outRadius = p.collisionCircleRadius[circle];
    return true;
}

// A result of 0.0 can also be a real coordinate; a caller that must tell the two apart needs the
// return value of GetCollisionCircleInformation.
double Carrier::GetCollisionCircleX(uint32_t circle) const
{
    double wx = 0.0;
    return GetCollisionCircleInformation(circle, &wx, nullptr, nullptr) ? wx : 0.0;
}

double Carrier::GetCollisionCircleY(uint32_t circle) const
{
    double wy = 0.0;
    return GetCollisionCircleInformation(circle, nullptr, &wy, nullptr) ? wy : 0.0;
}

// Circles are tried in record order and the first match gives the contact point, even if a later
// circle is nearer. During a takeoff or landing run nothing collides.
bool Carrier::IsColliding(double px, double py, double extra, double* outX, double* outY) const
{
    const CarrierPropertiesResource& p = properties;
    if (runPhase != 0 || active == 0 || (state != kAlive && state != kHit) || p.collisionCircleCount == 0)
        return false;
    const uint32_t circles = std::min(p.collisionCircleCount, CarrierLayout::kCircles);
    for (uint32_t i = 0; i < circles; i++)
    {
        if (p.collisionCircleEnabled[i] != 1)
            continue;
        double cx = 0, cy = 0;
        ToWorld(p.collisionCircleX[i], p.collisionCircleY[i], &cx, &cy);
        const double r = p.collisionCircleRadius[i];
        const double dx = px - cx, dy = py - cy, d2 = dx * dx + dy * dy;
        // The extra is added to the squared radius, so it is not a distance: radius 10 with an
        // extra of 44 reaches out to 12, as 144 = 12 * 12.
        if (d2 > r * r + extra)
            continue;
        double contactX = px, contactY = py;
        // Beyond 0.8 of the radius the contact moves inward along the same line. With radius 10
        // and a point 10 away, the scale is 64 / 100.01, about 0.64, and the contact lies about
        // 6.4 from the centre. Nearer points are kept as they are.
        if (d2 > 0.64 * r * r)
        {
            // Pulled inside the circle.
            const double scale = 0.64 * r * r / (d2 + 0.01);
            contactX = cx + dx * scale;
            contactY = cy + dy * scale;
        }
        if (outX != nullptr)
            *outX = contactX;
        if (outY != nullptr)
            *outY = contactY;
        return true;
    }
    return false;
}

// Only the state changes. Draw accepts this state on an active carrier, while IsColliding refuses
// it.
void Carrier::TestCollision()
{
    state = kTestPose;
}

// The square stays aligned with the map axes whatever the heading, and its edge counts as inside.
// A negative half size means no zone, so no point matches.
bool Carrier::InSafeZone(double px, double py) const
{
    const double half = safeZoneHalfSize;
    return half >= 0.0 && std::fabs(px - x) <= half && std::fabs(py - y) <= half;
}

void Carrier::Withdraw()
{
    // An aircraft on a run flies on by itself.
    if (runPhase != kNoRun)
        runs.ReleaseAircraft(*this);
    active = 0;
    state = kInactive;
    runPhase = 0;
    safeZoneHalfSize = -1.0f;
    // Must follow the change of active: others hold the address of the mirrored flag and would
    // still see a carrier in play.
    RefreshPresence();
}

// Withdraw goes first, so an aircraft on a run is let go before the rest is cleared. The glow
// image pointer came from the images and is dropped with them.
void Carrier::ResetPlay()
{
    Withdraw();
    images = CarrierImages();
    glowImage = nullptr;
    damage.damagePointsOn = damage.damagePointCount = 0;
    damage.decalsOn = damage.decalCount = 0;
    damage.smokeOn = damage.smokeEmitterCount = damage.wantedSmokeEmitters = 0;
    for (uint32_t i = 0; i < kTurrets; i++)
        turretStarted[i] = turretDestroyed[i] = 0;
}

// Presence, position and heading are passed as addresses and follow the carrier as it moves; the
// half size and box are copied as they stand, so the values must be fetched again after a reload
// changes the bounds.
CarrierLaunch CarrierLaunchValues(Carrier* c)
{
    CarrierLaunch launch;
    if (c == nullptr)
        return launch;
    launch.present = &c->present;
    launch.x = &c->x;
    launch.y = &c->y;
    launch.heading = &c->heading;
    launch.halfSize = c->boundingRadius;
    launch.minX = c->boxLeft;
    launch.maxX = c->boxRight;
    launch.minY = c->boxBottom;
    launch.maxY = c->boxTop;
    return launch;
}

// Here every entry is an address into the carrier, so reloaded bounds show through without asking
// again, and the carrier must outlive whoever holds the facts.
CarrierFacts CarrierFactsOf(Carrier& c)
{
    CarrierFacts facts;
    facts.present = &c.present;
    facts.x = &c.x;
    facts.y = &c.y;
    facts.heading = &c.heading;
    facts.safeZoneHalfSize = &c.safeZoneHalfSize;
    facts.boundingRadius = &c.boundingRadius;
    facts.boxLeft = &c.boxLeft;
    facts.boxRight = &c.boxRight;
    facts.boxBottom = &c.boxBottom;
    facts.boxTop = &c.boxTop;
    return facts;
}
