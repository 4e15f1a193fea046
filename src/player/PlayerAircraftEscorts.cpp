// The two timed power-ups of the player's aircraft: two escort wingmen that
// fly on springs in formation behind its wing tips, turn with it and fire with
// it, and the mecha mode, in which its image breaks into 16 x 16 pieces that
// spring out of its centre into place, ride along on springs and at the end
// fly apart while the plain image fades back in.
//
// Every piece lives in the aircraft's fixed arrays; nothing is allocated.
#include "PlayerAircraft.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "RandomNumber.h"
#include "SpriteImage.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

using namespace PlayerAircraftLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The shortest turn from `from` to `to`, one step of a full turn either way.
double TurnBetween(double to, double from)
{
    double d = to - from;
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    return d;
}

} // namespace

// ---- Escorts -------------------------------------------------------------------

void PlayerAircraft::StartEscortMode(double duration)
{
    if (escortActive != 0)
        return;
    const double now = Now();
    escortActive = 1;
    escortLeaving = 0;
    escortLeaveFraction = 0;
    escort1VelocityX = escort1VelocityY = escort2VelocityX = escort2VelocityY = 0;
    escortSideOffset = 1.25f * imageHalfWidth;
    escortBackOffset = -0.75f * imageHalfHeight;
    escortEndTime = now + duration;
    escortGoneTime = escortEndTime + 1.0;
    const float side = escortSideOffset, back = escortBackOffset;
    escortSlot1X = static_cast<float>(x - side * headingCos + back * headingSin);
    escortSlot1Y = static_cast<float>(y + side * headingSin + back * headingCos);
    escortSlot2X = static_cast<float>(x + side * headingCos + back * headingSin);
    escortSlot2Y = static_cast<float>(y - side * headingSin + back * headingCos);
    escort1X = escort2X = static_cast<float>(x);
    escort1Y = escort2Y = static_cast<float>(y);
    escort1Heading = escort2Heading = static_cast<float>(heading);
    escort1TurnRate = escort2TurnRate = 0;
    escortGlow = 0.8f;
    escortSpring = 10;
    escortDamping = 5;
    escortTurnSpring = 50;
    escortTurnDamping = 10;

    // Copies of the aircraft's three weapons at their current levels and
    // trigger modes, escort 1's first.
    const PlayerAircraftWeaponSlot* slots[kWeaponSlots] = {&properties.primary, &properties.secondary,
                                                           &properties.tertiary};
    const uint32_t levels[kWeaponSlots] = {primaryLevel, secondaryLevel, tertiaryLevel};
    const uint32_t modes[kWeaponSlots] = {primaryTriggerMode, secondaryTriggerMode, tertiaryTriggerMode};
    for (Weapon* escort : {escort1Weapons, escort2Weapons})
        for (uint32_t s = 0; s < kWeaponSlots; s++)
        {
            escort[s].effects = effects;
            escort[s].Initialize(tables);
        }
    for (Weapon* escort : {escort1Weapons, escort2Weapons})
        for (uint32_t s = 0; s < kWeaponSlots; s++)
            escort[s].Activate();
    for (Weapon* escort : {escort1Weapons, escort2Weapons})
        for (uint32_t s = 0; s < kWeaponSlots; s++)
        {
            const uint32_t id = levels[s] < kWeaponLevels ? slots[s]->weaponID[levels[s]] : kNone;
            escort[s].StartWeapon(id, Projectile::kProjectileOwnerPlayer, Emitter::kEmitterAimStraight, x, y,
                                  velocityX, velocityY, heading, height, x, y, velocityX, velocityY);
            escort[s].triggerMode = modes[s];
        }
}

void PlayerAircraft::UpdateEscortMode()
{
    if (escortActive == 0)
        return;
    const double now = Now(), dt = FrameTime();
    if (escortLeaving != 0)
    {
        if (now > escortGoneTime)
        {
            escortActive = 0;
            return;
        }
        escortLeaveFraction = static_cast<float>((now - escortEndTime) / (escortGoneTime - escortEndTime));
    }
    else if (now > escortEndTime)
    {
        escortLeaving = 1;
        escortLeaveFraction = 0;
    }
    // Without the pilot's aircraft to follow the escorts hold their place.
    if (controlled == 0)
        return;

    const float side = escortSideOffset * bankCos, back = escortBackOffset * pitchCos;
    escortSlot1X = static_cast<float>(x - side * headingCos + back * headingSin);
    escortSlot1Y = static_cast<float>(y + side * headingSin + back * headingCos);
    escortSlot2X = static_cast<float>(x + side * headingCos + back * headingSin);
    escortSlot2Y = static_cast<float>(y - side * headingSin + back * headingCos);

    auto pull = [&](float& v, float slot, float position, float own) {
        v = static_cast<float>(v + dt * (escortSpring * (slot - position) - escortDamping * (v - own)));
    };
    pull(escort1VelocityX, escortSlot1X, escort1X, velocityX);
    pull(escort1VelocityY, escortSlot1Y, escort1Y, velocityY);
    pull(escort2VelocityX, escortSlot2X, escort2X, velocityX);
    pull(escort2VelocityY, escortSlot2Y, escort2Y, velocityY);
    escort1X = static_cast<float>(escort1X + dt * escort1VelocityX);
    escort1Y = static_cast<float>(escort1Y + dt * escort1VelocityY);
    escort2X = static_cast<float>(escort2X + dt * escort2VelocityX);
    escort2Y = static_cast<float>(escort2Y + dt * escort2VelocityY);

    auto turn = [&](float& escortHeading, float& rate) {
        const double d = TurnBetween(heading, escortHeading);
        rate = static_cast<float>(rate + dt * (d * escortTurnSpring - escortTurnDamping * rate));
        escortHeading = static_cast<float>(escortHeading + dt * rate);
    };
    turn(escort1Heading, escort1TurnRate);
    turn(escort2Heading, escort2TurnRate);

    // The escorts' weapons ride with them and keep their emitters running.
    for (Weapon& weapon : escort1Weapons)
        weapon.UpdateProperties(escort1X, escort1Y, escort1VelocityX, escort1VelocityY, escort1Heading, height, escort1X,
                                escort1Y, escort1VelocityX, escort1VelocityY);
    for (Weapon& weapon : escort2Weapons)
        weapon.UpdateProperties(escort2X, escort2Y, escort2VelocityX, escort2VelocityY, escort2Heading, height, escort2X,
                                escort2Y, escort2VelocityX, escort2VelocityY);
    for (Weapon* escort : {escort1Weapons, escort2Weapons})
        for (uint32_t s = 0; s < kWeaponSlots; s++)
            escort[s].Update();
}

bool PlayerAircraft::FireEscortWeapons(uint32_t slot, bool triggerHeld)
{
    if (escortActive == 0 || escortLeaving != 0 || slot >= kWeaponSlots)
        return false;
    const bool first = escort1Weapons[slot].FireWeapon(triggerHeld, escort1X, escort1Y, escort1VelocityX,
                                                       escort1VelocityY, escort1Heading, height);
    const bool second = escort2Weapons[slot].FireWeapon(triggerHeld, escort2X, escort2Y, escort2VelocityX,
                                                        escort2VelocityY, escort2Heading, height);
    return first || second;
}

// ---- Mecha mode ----------------------------------------------------------------

void PlayerAircraft::InitializeMechaMode(double duration)
{
    const double now = Now();
    mechaTransitionTime = 0.5f;
    piecesMoving = 1;
    dissolveScheduled = 0;
    shipOpacity = 1;
    mechaActive = 1;
    mechaStartTime = now;
    mechaEndTime = now + duration;
    if (duration <= 2.0 * mechaTransitionTime)
    {
        assembleEndTime = now + duration / 2.0;
        dissolveStartTime = mechaEndTime - duration / 2.0;
    }
    else
    {
        assembleEndTime = now + mechaTransitionTime;
        dissolveStartTime = mechaEndTime - mechaTransitionTime;
    }

    mechaSourceImage = mechaImageActive != 0 ? images.mechaImage
                       : properties.normalImageEnabled == 1 ? images.normalImage
                                                            : nullptr;
    if (mechaSourceImage != nullptr)
    {
        pieceWidth = static_cast<float>(mechaSourceImage->scaledFrameWidth / 16.0);
        pieceHeight = static_cast<float>(mechaSourceImage->scaledFrameHeight / 16.0);
        mechaTexture = mechaSourceImage->Texture();
    }
    else
    {
        pieceWidth = pieceHeight = 4;
        mechaTexture = 1;
    }
    pieceUStep = pieceVStep = 1.0f / 16.0f;

    for (int row = 0; row < 16; row++)
        for (int column = 0; column < 16; column++)
        {
            const int k = 16 * row + column;
            pieceStarted[k] = pieceDone[k] = pieceAssembling[k] = pieceLeaving[k] = 0;
            pieceStartTime[k] = now + Uniform(*random, 0.0, 0.5);
            assembledTime[k] = pieceStartTime[k] + 0.5 + Uniform(*random, 0.0, 0.5);
            leaveTime[k] = mechaEndTime;
            pieceAlpha[k] = 0;
            slotX[k] = static_cast<float>(pieceWidth * (column - 7.5));
            slotY[k] = static_cast<float>(pieceHeight * (row - 7.5));
            pieceAngle[k] = static_cast<float>(heading);
            pieceVelocityX[k] = velocityX;
            pieceVelocityY[k] = velocityY;
            pieceSpin[k] = 0;
            const double lower = 16.0 - row;
            pieceMass[k] = static_cast<float>(Uniform(*random, 0.9, 1.1) + lower / 4.0);
            pieceSpring[k] = static_cast<float>(90.0 * Uniform(*random, 0.9, 1.1) + row);
            pieceDamping[k] = static_cast<float>(15.0 * Uniform(*random, 0.9, 1.1) + lower / 2.0);
            pieceInertia[k] = static_cast<float>(Uniform(*random, 0.9, 1.1) + lower / 4.0);
            pieceTurnSpring[k] = static_cast<float>(40.0 * Uniform(*random, 0.9, 1.1) + row / 2.0);
            pieceTurnDamping[k] = static_cast<float>(8.0 * Uniform(*random, 0.9, 1.1) + lower / 4.0);
            pieceU[k] = static_cast<float>(column / 16.0);
            pieceV[k] = static_cast<float>(1.0 - row / 16.0);
        }

    const SpriteImage* widthReference = nullptr;
    const struct
    {
        uint32_t enabled;
        const SpriteImage* image;
    } candidates[] = {{properties.normalImageEnabled, images.normalImage},
                      {properties.rollImageEnabled, images.rollImage},
                      {properties.fullRollImageEnabled, images.fullRollImage},
                      {properties.loopImageEnabled, images.loopImage}};
    for (const auto& candidate : candidates)
        if (candidate.enabled == 1 && candidate.image != nullptr)
        {
            widthReference = candidate.image;
            break;
        }
    mechaScale = mechaSourceImage != nullptr && widthReference != nullptr && widthReference->scaledFrameWidth > 0.0
                     ? static_cast<float>(mechaSourceImage->scaledFrameWidth / widthReference->scaledFrameWidth)
                     : 1.0f;
    // Mounts spread and shots hit harder by the size ratio.
    SetWeaponScale(mechaScale);
}

// The three weapons' mount scale and their emitters' damage multipliers.
void PlayerAircraft::SetWeaponScale(double scale)
{
    for (Weapon* weapon : {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon})
    {
        weapon->scale = scale;
        for (uint32_t i = 0; i < Weapon::kSlots; i++)
            if (weapon->hasEmitter[i] != 0)
                weapon->emitters[i].scale = weapon->scale;
    }
}

void PlayerAircraft::UpdateMechaMode()
{
    const double now = Now(), dt = FrameTime();
    if (now < dissolveStartTime && now < mechaEndTime)
    {
        const double assemble = assembleEndTime - mechaStartTime;
        shipOpacity = now < assembleEndTime && assemble > 0.0
                          ? static_cast<float>(std::clamp(1.0 - (now - mechaStartTime) / assemble, 0.0, 1.0))
                          : 0.0f;
    }
    else if (now < mechaEndTime)
    {
        const double dissolve = mechaEndTime - dissolveStartTime;
        shipOpacity =
            dissolve > 0.0 ? static_cast<float>(std::clamp((now - dissolveStartTime) / dissolve, 0.0, 1.0)) : 1.0f;
        if (dissolveScheduled == 0)
        {
            for (int k = 0; k < kMechaPieces; k++)
            {
                pieceLeaving[k] = 0;
                leaveTime[k] = now + 0.25 + Uniform(*random, 0.0, 1.75);
                goneTime[k] = leaveTime[k] + 1.0 + Uniform(*random, 0.0, 1.0);
            }
            dissolveScheduled = 1;
            mechaScale = 1;
            SetWeaponScale(1.0);
        }
    }
    else
    {
        mechaActive = 0;
        dissolveScheduled = 1;
        shipOpacity = 1;
        if (mechaScale != 1.0f)
            SetWeaponScale(1.0);
        mechaScale = 1;
    }

    const double c = Trigonometry::Cos(heading), s = Trigonometry::Sin(heading);
    piecesMoving = 0;
    for (int k = 0; k < kMechaPieces; k++)
    {
        if (pieceStarted[k] == 0 && pieceDone[k] == 0)
        {
            if (now > pieceStartTime[k])
            {
                pieceStarted[k] = pieceAssembling[k] = 1;
                pieceDone[k] = 0;
                pieceX[k] = pieceY[k] = 0;
                pieceAlpha[k] = 0;
            }
            continue;
        }
        piecesMoving = 1;
        if (pieceAssembling[k] != 0)
        {
            if (now < assembledTime[k])
                pieceAlpha[k] = static_cast<float>((now - pieceStartTime[k]) / (assembledTime[k] - pieceStartTime[k]));
            else
            {
                pieceAssembling[k] = 0;
                pieceAlpha[k] = 1;
            }
        }
        else if (pieceLeaving[k] != 0)
        {
            if (now < goneTime[k])
                pieceAlpha[k] = static_cast<float>(1.0 - (now - leaveTime[k]) / (goneTime[k] - leaveTime[k]));
            else
            {
                pieceStarted[k] = 0;
                pieceDone[k] = 1;
            }
        }
        else if (now > leaveTime[k])
        {
            pieceLeaving[k] = 1;
            pieceAlpha[k] = 1;
            pieceX[k] = static_cast<float>(pieceX[k] + x);
            pieceY[k] = static_cast<float>(pieceY[k] + y);
            pieceVelocityX[k] = static_cast<float>(pieceVelocityX[k] + Uniform(*random, -256.0, 256.0));
            pieceVelocityY[k] = static_cast<float>(pieceVelocityY[k] + Uniform(*random, -256.0, 256.0));
            pieceSpin[k] = static_cast<float>(pieceSpin[k] + Uniform(*random, -2.0 * kTwoPi, 2.0 * kTwoPi));
        }

        double ax, ay, angular;
        if (pieceLeaving[k] == 0)
        {
            const double tx = slotX[k] * c + slotY[k] * s, ty = slotY[k] * c - slotX[k] * s;
            ax = (pieceSpring[k] * (tx - pieceX[k]) - pieceDamping[k] * (pieceVelocityX[k] + velocityX)) / pieceMass[k];
            ay = (pieceSpring[k] * (ty - pieceY[k]) - pieceDamping[k] * (pieceVelocityY[k] + velocityY)) / pieceMass[k];
            double d = heading - pieceAngle[k];
            if (d >= kPi)
                d -= kTwoPi;
            else if (d < -kPi)
                d += kTwoPi;
            angular = (d * pieceTurnSpring[k] - pieceTurnDamping[k] * pieceSpin[k]) / pieceInertia[k];
        }
        else
        {
            ax = -0.25 * pieceDamping[k] * pieceVelocityX[k] / pieceMass[k];
            ay = -0.25 * pieceDamping[k] * pieceVelocityY[k] / pieceMass[k];
            angular = -0.25 * pieceTurnDamping[k] * pieceSpin[k] / pieceInertia[k];
        }
        pieceSpin[k] = static_cast<float>(pieceSpin[k] + dt * angular);
        pieceVelocityX[k] = static_cast<float>(pieceVelocityX[k] + dt * ax);
        pieceVelocityY[k] = static_cast<float>(pieceVelocityY[k] + dt * ay);
        double angle = pieceAngle[k] + dt * pieceSpin[k];
        if (angle >= kTwoPi)
            angle -= kTwoPi;
        else if (angle < 0.0)
            angle += kTwoPi;
        pieceAngle[k] = static_cast<float>(angle);
        pieceX[k] = static_cast<float>(pieceX[k] + dt * pieceVelocityX[k]);
        pieceY[k] = static_cast<float>(pieceY[k] + dt * pieceVelocityY[k]);
    }
}
