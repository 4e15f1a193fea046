// The carrier's takeoff and landing runs: the guide light rows and
// chevrons along the lit approaches, the landing capture, and the runs that
// hold the player's aircraft on the deck from the first roll to the last
// stand.
//
// A run holds the controlled aircraft (its carrierControlled flag): the
// aircraft's own flight is suspended and the carrier puts it where the run
// has got to, every step, moving it with the deck as the carrier sails.
#include "CarrierRuns.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "Carrier.h"
#include "CarrierSteering.h"
#include "CombatStatistics.h"
#include "HudItems.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "ViewTransform.h"

using namespace CarrierSteering;

namespace {

// The additive glow of the guide lights.
constexpr auto kGlowTransform = static_cast<PlayFieldTransform>(23);
// The throttle of an aircraft standing on the deck.
constexpr float kDeckThrottle = 2.0f;
// Seconds a takeoff holds the aircraft before it rolls; seconds a landed
// aircraft stands before it counts as landed.
constexpr double kHoldTime = 1.0;
constexpr double kParkTime = 2.0;

// The difference of two headings, brought into -pi to pi, taken absolute.
double HeadingGap(double a, double b)
{
    return std::fabs(Wrapped(WrappedPositive(a) - WrappedPositive(b)));
}

// A run may hold the aircraft only while it flies straight or strafes.
PlayerAircraft* HoldableAircraft(const PlayerAircraftList* pool)
{
    PlayerAircraft* aircraft = ControlledAircraft(pool);
    if (aircraft == nullptr || aircraft->active == 0 || aircraft->destroyed != 0 ||
        aircraft->mode != PlayerAircraft::Flying ||
        (aircraft->maneuver != PlayerAircraft::kNoManeuver && aircraft->maneuver != PlayerAircraft::kStrafe))
        return nullptr;
    return aircraft;
}

// The aircraft's top throttle: its full afterburner.
float MaximumThrottle(const PlayerAircraft& aircraft)
{
    return 1.0f + aircraft.flight.boostFraction;
}

// The guide speaks for the carrier only when its slot is free and the
// record gives the speech.
void GuideSpeech(HudItems* hud, HudKessaType type, const CarrierReference& speech)
{
    if (hud == nullptr || !hud->SpeechSlotFree() || speech.enabled != 1 || speech.index == Carrier::kNone)
        return;
    double duration = 0.0;
    hud->StartKessaEntry(type, speech.index, &duration, 1.0);
}

} // namespace

void CarrierRuns::DrawGuideLights(const Carrier& carrier, const ViewTransform& view) const
{
    if (carrier.properties.guideLightImageEnabled != 1 || carrier.images.guideLight == nullptr)
        return;
    if (frontLightsOn == 1)
        DrawApproach(carrier, view, 0);
    if (rearLightsOn == 1)
        DrawApproach(carrier, view, 1);
}

// Row 0 is the front approach, whose lights run ahead of the bow; row 1 the
// rear one, mirrored behind the stern. The chevrons slide along the approach
// toward the deck, their tips pointing at it.
void CarrierRuns::DrawApproach(const Carrier& carrier, const ViewTransform& view, uint32_t row) const
{
    const double sign = row == 0 ? 1.0 : -1.0;
    const double dirX = carrier.sinHeading, dirY = carrier.cosHeading;
    const double rightX = carrier.cosHeading, rightY = -carrier.sinHeading;
    const double offsetX = view.shipTargetDisplayX - view.shipTargetX;
    const double offsetY = view.shipTargetDisplayY - view.shipTargetY;
    const double stepX = sign * lightSpacing * dirX, stepY = sign * lightSpacing * dirY;
    SpriteImage* light = carrier.images.guideLight;
    for (uint32_t side = 0; side < 2; side++)
    {
        const double startX = lightRowX[row * 4 + side] + offsetX, startY = lightRowY[row * 4 + side] + offsetY;
        for (uint32_t k = 0; k < lightCount; k++)
        {
            const double intensity = (std::cos(lightPhase + k * kTwoPi / lightCount) + 1.0) * 0.45 + 0.1;
            light->Draw(startX + k * stepX, startY + k * stepY, 0.0, 1.0, kGlowTransform, intensity);
        }
    }
    // Midway between the rows, one spacing past their last lights.
    const double midX = (lightRowX[row * 4] + lightRowX[row * 4 + 1]) / 2.0 + offsetX + lightCount * stepX;
    const double midY = (lightRowY[row * 4] + lightRowY[row * 4 + 1]) / 2.0 + offsetY + lightCount * stepY;
    const double A = carrier.properties.approachLength, halfWidth = carrier.properties.captureWidth / 2.0;
    const double tip = -sign * 0.25 * A, notch = -sign * 0.1 * A;
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(0.0f, 0.25f, 0.25f, 0.25f);
    glBegin(GL_TRIANGLES);
    for (double along : {0.5 * A * chevronPhase, 0.5 * A * (1.0 + chevronPhase)})
    {
        const double px = midX - sign * along * dirX, py = midY - sign * along * dirY;
        for (double wing : {halfWidth, -halfWidth})
        {
            glVertex2d(px + tip * dirX, py + tip * dirY);
            glVertex2d(px + wing * rightX, py + wing * rightY);
            glVertex2d(px + notch * dirX, py + notch * dirY);
        }
    }
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
}

void CarrierRuns::ReleaseAircraft(Carrier& carrier)
{
    // Whatever became of the aircraft, the carrier lets go of it: a flag
    // left set would keep it from flying once it is in the air again.
    if (PlayerAircraft* aircraft = ControlledAircraft(carrier.playerAircraftList); aircraft != nullptr)
        aircraft->carrierControlled = 0;
}

void CarrierRuns::PlaceLightRows(Carrier& carrier)
{
    const double length = carrier.properties.approachLength;
    const double dirX = carrier.sinHeading, dirY = carrier.cosHeading;
    // The rear rows start at the rear approach area, which lies as far behind
    // the rear end as the front area lies ahead of the front end.
    const float startY[2] = {frontNearY, rearNearY};
    for (int row = 0; row < 2; row++)
    {
        const double sign = row == 0 ? 1.0 : -1.0;
        const float sideX[2] = {captureLeftX, captureRightX};
        for (int side = 0; side < 2; side++)
        {
            double sx = 0, sy = 0;
            carrier.ToWorld(sideX[side], startY[row], &sx, &sy);
            const int start = row * 4 + side, end = row * 4 + 2 + side;
            lightRowX[start] = static_cast<float>(sx);
            lightRowY[start] = static_cast<float>(sy);
            lightRowX[end] = static_cast<float>(sx + sign * length * dirX);
            lightRowY[end] = static_cast<float>(sy + sign * length * dirY);
        }
    }
}

void CarrierRuns::LookForLanding(Carrier& carrier)
{
    const PlayerAircraft* aircraft = ControlledAircraft(carrier.playerAircraftList);
    const double px = aircraft != nullptr ? aircraft->x : 0.0, py = aircraft != nullptr ? aircraft->y : 0.0;
    double fx = 0, fy = 0, bx = 0, by = 0;
    carrier.ToWorld(runwayCentreX, frontNearY, &fx, &fy);
    carrier.ToWorld(runwayCentreX, rearNearY, &bx, &by);
    const double r = captureRadius;
    const bool nearFront = std::fabs(px - fx) <= r && std::fabs(py - fy) <= r;
    const bool nearRear = std::fabs(px - bx) <= r && std::fabs(py - by) <= r;
    if (!nearFront && !nearRear)
    {
        frontLightsOn = rearLightsOn = 0;
        return;
    }
    const double dx = px - carrier.x, dy = py - carrier.y;
    const double lx = dx * carrier.cosHeading - dy * carrier.sinHeading,
                 ly = dx * carrier.sinHeading + dy * carrier.cosHeading;
    playerLocalX = static_cast<float>(lx);
    playerLocalY = static_cast<float>(ly);
    captureState = 0;
    const double tolerance = carrier.properties.captureAngle * kRadiansPerDegree;
    const bool across = lx >= captureLeftX && lx <= captureRightX;
    const double aircraftHeading = aircraft != nullptr ? aircraft->heading : 0.0;
    // Ahead of the carrier the front area counts, behind it the rear one
    // (the two squares overlap over the deck, where an aircraft behind the
    // carrier may be as near the front point as the rear one).
    if (nearFront && ly >= 0)
    {
        frontLightsOn = 1, rearLightsOn = 0;
        if (across && ly >= frontNearY && ly <= frontFarY)
        {
            captureState = 1;
            if (HeadingGap(aircraftHeading, carrier.heading + kPi) < tolerance)
            {
                captureState = 2;
                BeginLandingRun(carrier, false);
            }
        }
        return;
    }
    if (!nearRear || ly > 0)
        return;
    frontLightsOn = 0, rearLightsOn = 1;
    if (across && ly >= rearFarY && ly <= rearNearY)
    {
        captureState = 1;
        if (HeadingGap(aircraftHeading, carrier.heading) < tolerance)
        {
            captureState = 2;
            BeginLandingRun(carrier, true);
        }
    }
}

bool CarrierRuns::BeginTakeoffRun(Carrier& carrier)
{
    PlayerAircraft* aircraft = HoldableAircraft(carrier.playerAircraftList);
    if (aircraft == nullptr)
        return false;
    const double v = aircraft->GetVelocity(), length = carrier.properties.runwayLength;
    // Without speed there is no run: its times would be endless.
    if (!(v > 0.0) || !(length > 0.0))
        return false;
    aircraft->carrierControlled = 1;
    carrier.runPhase = Carrier::kTakeoffHeld;
    abortRun = 0;
    takeoffDirection = nextTakeoffDirection;
    carrier.sinHeading = static_cast<float>(std::sin(carrier.heading));
    carrier.cosHeading = static_cast<float>(std::cos(carrier.heading));
    double startX = 0, startY = 0;
    if (takeoffDirection == 1)
    {
        runHeading = static_cast<float>(carrier.heading);
        carrier.ToWorld(carrier.properties.runwayX, carrier.properties.runwayY - length / 2, &startX, &startY);
    }
    else
    {
        runHeading = static_cast<float>(carrier.heading >= kPi ? carrier.heading - kPi : carrier.heading + kPi);
        carrier.ToWorld(carrier.properties.runwayX, carrier.properties.runwayY + length / 2, &startX, &startY);
    }
    runX = static_cast<float>(startX);
    runY = static_cast<float>(startY);
    PutAircraft(*aircraft, startX, startY);
    TurnAircraft(*aircraft, runHeading);
    aircraft->look.carrierFade = 1.0f;
    runSpeed = static_cast<float>(v);
    phaseStartTime = static_cast<float>(carrier.RunNow());
    runThrottle = kDeckThrottle;
    takeoffRollTime = static_cast<float>(length / 2 / v);
    takeoffAcceleration = static_cast<float>(v * v / length);
    takeoffAccelerationTime = static_cast<float>(length / v);
    takeoffThrottleRate = (MaximumThrottle(*aircraft) - kDeckThrottle) / takeoffRollTime;
    aircraft->throttle = kDeckThrottle;
    aircraft->onCarrier = 1;
    GuideSpeech(carrier.hud, kHudKessaGoodNews, carrier.properties.takeoffSpeech);
    return true;
}

bool CarrierRuns::BeginLandingRun(Carrier& carrier, bool fromBehind)
{
    PlayerAircraft* aircraft = HoldableAircraft(carrier.playerAircraftList);
    if (aircraft == nullptr)
        return false;
    const double v = aircraft->GetVelocity();
    const double v0 = static_cast<double>(aircraft->speed) * aircraft->throttle;
    const double length = carrier.properties.runwayLength;
    // Without speed the approach and the roll-out would never end.
    if (!(v > 0.0) || !(v + v0 > 0.0) || !(length > 0.0))
        return false;
    aircraft->carrierControlled = 1;
    float endY = 0;
    if (fromBehind)
    {
        takeoffDirection = nextTakeoffDirection = 0;
        carrier.runPhase = Carrier::kApproachFromBehind;
        endY = runwayRearY;
    }
    else
    {
        takeoffDirection = nextTakeoffDirection = 1;
        carrier.runPhase = Carrier::kApproachFromAhead;
        endY = runwayFrontY;
    }
    abortRun = 0;
    // Where the aircraft is on the carrier, whoever started the landing.
    const double dx = aircraft->x - carrier.x, dy = aircraft->y - carrier.y;
    const double lx = dx * carrier.cosHeading - dy * carrier.sinHeading,
                 ly = dx * carrier.sinHeading + dy * carrier.cosHeading;
    playerLocalX = static_cast<float>(lx);
    playerLocalY = static_cast<float>(ly);
    approachDistance = static_cast<float>(std::hypot(carrier.properties.runwayX - lx, endY - ly));
    runSpeed = static_cast<float>(v0);
    approachTime = static_cast<float>(2.0 * approachDistance / (v + v0));
    const double landingHeading = fromBehind ? carrier.heading : carrier.heading + kPi;
    headingChange = static_cast<float>(Wrapped(std::remainder(landingHeading - aircraft->heading, kTwoPi)));
    // An aircraft already at the runway's end turns onto it at once.
    headingChangeRate = approachTime > 0 ? headingChange / approachTime : 0.0f;
    approachDirection = static_cast<float>(BearingTo(lx, ly, carrier.properties.runwayX, endY) + carrier.heading);
    approachSin = std::sin(approachDirection);
    approachCos = std::cos(approachDirection);
    speedChangeRate = approachTime > 0 ? static_cast<float>((v - v0) / approachTime) : 0.0f;
    rollOutTime = static_cast<float>(length / v);
    touchdownTime = static_cast<float>(length / 2 / v);
    rollOutDeceleration = static_cast<float>(v / rollOutTime);
    // The throttle eases from full down to the deck's over the touchdown.
    runThrottle = MaximumThrottle(*aircraft);
    landingThrottleRate = (kDeckThrottle - runThrottle) / touchdownTime;
    runX = static_cast<float>(aircraft->x);
    runY = static_cast<float>(aircraft->y);
    runHeading = static_cast<float>(approachTime > 0 ? aircraft->heading : landingHeading);
    phaseStartTime = static_cast<float>(carrier.RunNow());
    aircraft->onCarrier = 0;
    return true;
}

void CarrierRuns::PlayerAttemptingManeuver(Carrier& carrier)
{
    if (carrier.runPhase != Carrier::kApproachFromBehind && carrier.runPhase != Carrier::kApproachFromAhead)
        return;
    abortRun = 1;
    carrier.runPhase = Carrier::kNoRun;
    ReleaseAircraft(carrier);
}

void CarrierRuns::StepRun(Carrier& carrier, double now, double dt)
{
    PlayerAircraft* aircraft = ControlledAircraft(carrier.playerAircraftList);
    // The aircraft the run holds is gone (shot down, swapped): the run ends.
    if (aircraft == nullptr || aircraft->mode != PlayerAircraft::Flying || aircraft->carrierControlled == 0)
    {
        carrier.runPhase = Carrier::kNoRun;
        ReleaseAircraft(carrier);
        return;
    }
    const double elapsed = now - phaseStartTime;
    const double dirX = carrier.sinHeading, dirY = carrier.cosHeading;
    const double takeoffSign = takeoffDirection == 1 ? 1.0 : -1.0;
    const double landingSign =
        carrier.runPhase == Carrier::kTouchdownAgainst || carrier.runPhase == Carrier::kRollOutAgainst ? -1.0 : 1.0;
    auto advance = [&](double distance, double sign) {
        runX = static_cast<float>(runX + distance * sign * dirX + carrier.stepDeltaX);
        runY = static_cast<float>(runY + distance * sign * dirY + carrier.stepDeltaY);
    };
    auto nextPhase = [&](uint32_t phase) {
        carrier.runPhase = phase;
        phaseStartTime = static_cast<float>(now);
    };
    bool turns = true;
    switch (carrier.runPhase)
    {
    case Carrier::kTakeoffHeld:
        advance(0, 0);
        if (now <= phaseStartTime + kHoldTime)
            aircraft->look.carrierFade = static_cast<float>(1.0 - elapsed);
        else
        {
            nextPhase(Carrier::kTakeoffRoll);
            aircraft->onCarrier = 0;
            aircraft->look.carrierFade = 0;
        }
        break;
    case Carrier::kTakeoffRoll:
        advance(dt * elapsed * takeoffAcceleration, takeoffSign);
        if (elapsed >= takeoffAccelerationTime)
            nextPhase(Carrier::kTakeoffFullSpeed);
        break;
    case Carrier::kTakeoffFullSpeed:
        advance(dt * runSpeed, takeoffSign);
        runThrottle = std::min(runThrottle + static_cast<float>(dt) * takeoffThrottleRate, MaximumThrottle(*aircraft));
        aircraft->throttle = runThrottle;
        if (elapsed >= takeoffRollTime)
        {
            nextPhase(Carrier::kNoRun);
            PutAircraft(*aircraft, runX, runY);
            TurnAircraft(*aircraft, runHeading);
            aircraft->throttle = MaximumThrottle(*aircraft);
            ReleaseAircraft(carrier);
            aircraft->StartInvincibility(0.0, false);
            return;
        }
        break;
    case Carrier::kApproachFromBehind:
    case Carrier::kApproachFromAhead:
        if (abortRun == 1)
        {
            carrier.runPhase = Carrier::kNoRun;
            ReleaseAircraft(carrier);
            abortRun = 0;
            return;
        }
        runSpeed = static_cast<float>(runSpeed + dt * speedChangeRate);
        runX = static_cast<float>(runX + dt * runSpeed * approachSin + carrier.stepDeltaX);
        runY = static_cast<float>(runY + dt * runSpeed * approachCos + carrier.stepDeltaY);
        runHeading = static_cast<float>(runHeading + dt * headingChangeRate);
        if (elapsed >= approachTime)
        {
            const bool behind = carrier.runPhase == Carrier::kApproachFromBehind;
            nextPhase(behind ? Carrier::kTouchdownAlong : Carrier::kTouchdownAgainst);
            runHeading = static_cast<float>(behind ? carrier.heading : WrappedPositive(carrier.heading + kPi));
            runSpeed = static_cast<float>(aircraft->GetVelocity());
            GuideSpeech(carrier.hud, kHudKessaCarrier, carrier.properties.landedSpeech);
        }
        break;
    case Carrier::kTouchdownAlong:
    case Carrier::kTouchdownAgainst:
        advance(dt * runSpeed, landingSign);
        runThrottle = static_cast<float>(runThrottle + dt * landingThrottleRate);
        aircraft->throttle = runThrottle;
        if (elapsed >= touchdownTime)
        {
            nextPhase(carrier.runPhase == Carrier::kTouchdownAlong ? Carrier::kRollOutAlong : Carrier::kRollOutAgainst);
            aircraft->throttle = kDeckThrottle;
            aircraft->onCarrier = 1;
            if (aircraft->flight.afterburnerSoundAvailable != 0 && now - aircraft->flight.afterburnerSoundTime > 0.5 &&
                aircraft->soundEffects != nullptr)
            {
                aircraft->soundEffects->PlaySound(aircraft->properties.afterburnerSound.index,
                                                  soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
                aircraft->flight.afterburnerSoundTime = now;
            }
            if (carrier.statistics != nullptr)
                carrier.statistics->Count(kCombatCarrierLanding);
        }
        break;
    case Carrier::kRollOutAlong:
    case Carrier::kRollOutAgainst:
        // Slowing to a stop, never rolling back.
        runSpeed = std::max(0.0f, static_cast<float>(runSpeed - dt * rollOutDeceleration));
        advance(dt * runSpeed, landingSign);
        if (elapsed >= rollOutTime)
            nextPhase(Carrier::kParked);
        break;
    case Carrier::kParked:
        advance(0, 0);
        turns = false;
        if (now > phaseStartTime + kParkTime)
            carrier.runPhase = Carrier::kLanded;
        break;
    default: // landed: riding the deck
        advance(0, 0);
        turns = false;
        break;
    }
    PutAircraft(*aircraft, runX, runY);
    if (turns)
        TurnAircraft(*aircraft, runHeading);
}
