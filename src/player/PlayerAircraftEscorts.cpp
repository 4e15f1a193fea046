// The escort wingmen of the player's aircraft: two copies of it on springs in
// formation behind its wing tips, turning with it and firing with it, that
// fade away when their time is up.
#include "PlayerAircraft.h"

#include <algorithm>
#include <cmath>

#include "SpriteImage.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

using namespace PlayerAircraftLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The shortest turn from `from` to `to`, one step of a full turn either way.
double TurnBetween(double to, double from)
{
    // Keeps a turn across the zero heading short: from 6.2 to 0.1 the plain difference is -6.1,
    // and adding a full turn gives about 0.18. A single correction suffices for differences of up
    // to a turn and a half.
    double d = to - from;
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    return d;
}

} // namespace

// ---- Escorts -------------------------------------------------------------------

void AircraftEscorts::StartEscortMode(const PlayerAircraft& aircraft, double duration)
{
    // A call while escorts are present, even fading ones, is ignored. It neither restarts them nor
    // extends their time.
    if (escortActive != 0)
        return;
    const double now = aircraft.Now();
    escortActive = 1;
    escortLeaving = 0;
    escortLeaveFraction = 0;
    escort1VelocityX = escort1VelocityY = escort2VelocityX = escort2VelocityY = 0;
    // Offsets in the aircraft's own axes, where a negative back offset means behind. Half sizes of
    // 40 put the slots 50 to each side and 30 to the rear.
    escortSideOffset = 1.25f * aircraft.imageHalfWidth;
    escortBackOffset = -0.75f * aircraft.imageHalfHeight;
    escortEndTime = now + duration;
    // The fade lasts one second after the end time. UpdateEscortMode divides by this gap, so it
    // must stay above zero.
    escortGoneTime = escortEndTime + 1.0;
    const float side = escortSideOffset, back = escortBackOffset;
    // Turns the offsets by the heading. At heading 0, slot 1 is on the left (x - side) and slot 2
    // on the right, both at y + back.
    escortSlot1X = static_cast<float>(aircraft.x - side * aircraft.headingCos + back * aircraft.headingSin);
    escortSlot1Y = static_cast<float>(aircraft.y + side * aircraft.headingSin + back * aircraft.headingCos);
    escortSlot2X = static_cast<float>(aircraft.x + side * aircraft.headingCos + back * aircraft.headingSin);
    escortSlot2Y = static_cast<float>(aircraft.y - side * aircraft.headingSin + back * aircraft.headingCos);
    // Both escorts begin on top of the aircraft, at rest and on its heading. The springs in
    // UpdateEscortMode then draw them out to their slots.
    escort1X = escort2X = static_cast<float>(aircraft.x);
    escort1Y = escort2Y = static_cast<float>(aircraft.y);
    escort1Heading = escort2Heading = static_cast<float>(aircraft.heading);
    escort1TurnRate = escort2TurnRate = 0;
    escortGlow = 0.8f;
    // The damping is a little below critical: 5 against 2 * sqrt(10) = 6.3 for position, and 10
    // against 2 * sqrt(50) = 14.1 for turning. The escorts swing slightly past their place and
    // settle. Much stiffer values would need shorter time steps to stay stable.
    escortSpring = 10;
    escortDamping = 5;
    escortTurnSpring = 50;
    escortTurnDamping = 10;

    // Copies of the aircraft's three weapons at their current levels and
    // trigger modes, escort 1's first.
    const PlayerAircraftWeaponSlot* slots[kWeaponSlots] = {&aircraft.properties.primary, &aircraft.properties.secondary,
                                                           &aircraft.properties.tertiary};
    // Levels and trigger modes are taken once, at the start. UpdateEscortMode does not refresh
    // them, so an upgrade of the aircraft's weapon does not pass to escorts already flying.
    const uint32_t levels[kWeaponSlots] = {aircraft.weapons.primaryLevel, aircraft.weapons.secondaryLevel,
                                           aircraft.weapons.tertiaryLevel};
    const uint32_t modes[kWeaponSlots] = {aircraft.weapons.primaryTriggerMode, aircraft.weapons.secondaryTriggerMode,
                                          aircraft.weapons.tertiaryTriggerMode};
    // The weapons are set up in three passes: all six are initialized, then all activated, then
    // all started. The effects pointer is set before Initialize.
    for (Weapon* escort : {escort1Weapons, escort2Weapons})
        for (uint32_t s = 0; s < kWeaponSlots; s++)
        {
            escort[s].effects = aircraft.effects;
            escort[s].Initialize(aircraft.tables);
        }
    for (Weapon* escort : {escort1Weapons, escort2Weapons})
        for (uint32_t s = 0; s < kWeaponSlots; s++)
            escort[s].Activate();
    for (Weapon* escort : {escort1Weapons, escort2Weapons})
        for (uint32_t s = 0; s < kWeaponSlots; s++)
        {
            // A level outside the table gives kNone instead of reading past weaponID.
            const uint32_t id = levels[s] < kWeaponLevels ? slots[s]->weaponID[levels[s]] : kNone;
            escort[s].StartWeapon(id, Projectile::kProjectileOwnerPlayer, Emitter::kEmitterAimStraight, aircraft.x,
                                  aircraft.y, aircraft.velocityX, aircraft.velocityY, aircraft.heading, aircraft.height,
                                  aircraft.x, aircraft.y, aircraft.velocityX, aircraft.velocityY);
            escort[s].triggerMode = modes[s];
        }
}

void AircraftEscorts::UpdateEscortMode(const PlayerAircraft& aircraft)
{
    if (escortActive == 0)
        return;
    const double now = aircraft.Now(), dt = aircraft.FrameTime();
    if (escortLeaving != 0)
    {
        if (now > escortGoneTime)
        {
            escortActive = 0;
            return;
        }
        // Runs from 0 to 1 over the fade: with an end at 100 and gone at 101, a time of 100.25
        // gives 0.25. The test above has already removed the escorts once it would pass 1.
        escortLeaveFraction = static_cast<float>((now - escortEndTime) / (escortGoneTime - escortEndTime));
    }
    else if (now > escortEndTime)
    {
        // From this step on FireEscortWeapons refuses to fire, though the escorts still follow and
        // are drawn until the fade ends.
        escortLeaving = 1;
        escortLeaveFraction = 0;
    }
    // Without the pilot's aircraft to follow the escorts hold their place.
    if (aircraft.controlled == 0)
        return;

    // The formation follows the aircraft's attitude: banking draws the slots in sideways, and in a
    // loop pitchCos shortens the back offset. Upside down, at a cosine of -1, a back offset of -30
    // becomes +30 and the slots lie ahead.
    const float side = escortSideOffset * aircraft.bankCos, back = escortBackOffset * aircraft.pitchCos;
    escortSlot1X = static_cast<float>(aircraft.x - side * aircraft.headingCos + back * aircraft.headingSin);
    escortSlot1Y = static_cast<float>(aircraft.y + side * aircraft.headingSin + back * aircraft.headingCos);
    escortSlot2X = static_cast<float>(aircraft.x + side * aircraft.headingCos + back * aircraft.headingSin);
    escortSlot2Y = static_cast<float>(aircraft.y - side * aircraft.headingSin + back * aircraft.headingCos);

    // A spring towards the slot, with damping against the aircraft's speed rather than against
    // standing still, so an escort in its slot at the same speed feels no force and does not lag.
    // One that is 20 short at equal speed gains 10 * 20 = 200 a second, or 4 in a step of 0.02 s.
    auto pull = [&](float& v, float slot, float position, float own) {
        v = static_cast<float>(v + dt * (escortSpring * (slot - position) - escortDamping * (v - own)));
    };
    pull(escort1VelocityX, escortSlot1X, escort1X, aircraft.velocityX);
    pull(escort1VelocityY, escortSlot1Y, escort1Y, aircraft.velocityY);
    pull(escort2VelocityX, escortSlot2X, escort2X, aircraft.velocityX);
    pull(escort2VelocityY, escortSlot2Y, escort2Y, aircraft.velocityY);
    // Positions use the velocities just updated. This order keeps the spring steadier than moving
    // first would.
    escort1X = static_cast<float>(escort1X + dt * escort1VelocityX);
    escort1Y = static_cast<float>(escort1Y + dt * escort1VelocityY);
    escort2X = static_cast<float>(escort2X + dt * escort2VelocityX);
    escort2Y = static_cast<float>(escort2Y + dt * escort2VelocityY);

    // The same scheme for the heading, damped against the escort's own turn rate, so the escorts
    // swing round a little after the aircraft.
    auto turn = [&](float& escortHeading, float& rate) {
        const double d = TurnBetween(aircraft.heading, escortHeading);
        rate = static_cast<float>(rate + dt * (d * escortTurnSpring - escortTurnDamping * rate));
        escortHeading = static_cast<float>(escortHeading + dt * rate);
    };
    turn(escort1Heading, escort1TurnRate);
    turn(escort2Heading, escort2TurnRate);

    // The escorts' weapons ride with them and keep their emitters running.
    for (Weapon& weapon : escort1Weapons)
        weapon.UpdateProperties(escort1X, escort1Y, escort1VelocityX, escort1VelocityY, escort1Heading, aircraft.height,
                                escort1X, escort1Y, escort1VelocityX, escort1VelocityY);
    for (Weapon& weapon : escort2Weapons)
        weapon.UpdateProperties(escort2X, escort2Y, escort2VelocityX, escort2VelocityY, escort2Heading, aircraft.height,
                                escort2X, escort2Y, escort2VelocityX, escort2VelocityY);
    // Runs after all properties are set, so the emitters work from this step's positions.
    for (Weapon* escort : {escort1Weapons, escort2Weapons})
        for (uint32_t s = 0; s < kWeaponSlots; s++)
            escort[s].Update();
}

bool AircraftEscorts::FireEscortWeapons(const PlayerAircraft& aircraft, uint32_t slot, bool triggerHeld)
{
    if (escortActive == 0 || escortLeaving != 0 || slot >= kWeaponSlots)
        return false;
    // Both results are taken before they are combined. Written as one || expression, the second
    // escort would stay silent whenever the first had fired.
    const bool first = escort1Weapons[slot].FireWeapon(triggerHeld, escort1X, escort1Y, escort1VelocityX,
                                                       escort1VelocityY, escort1Heading, aircraft.height);
    const bool second = escort2Weapons[slot].FireWeapon(triggerHeld, escort2X, escort2Y, escort2VelocityX,
                                                        escort2VelocityY, escort2Heading, aircraft.height);
    return first || second;
}

void AircraftEscorts::Reverse()
{
    // Adds or takes away half a turn so that a heading within 0 to a full turn stays there: 1.0
    // becomes about 4.14, and 4.0 about 0.86.
    for (float* escortHeading : {&escort1Heading, &escort2Heading})
        *escortHeading += *escortHeading < kPi ? kPi : -kPi;
}

void AircraftEscorts::DrawEscorts(const PlayerAircraft& aircraft, double sx, double sy, double scale) const
{
    if (escortActive == 0 || aircraft.look.currentImage == nullptr)
        return;
    // The glow strength falls with the fade: 0.8 at a leave fraction of 0.25 gives 0.6.
    const double intensity = escortGlow * (escortLeaving != 0 ? 1.0 - escortLeaveFraction : 1.0);
    const unsigned short frame = static_cast<unsigned short>(aircraft.look.currentFrame);
    // Screen and world distances are equal, so the world offset from the aircraft is added
    // directly to its screen position. The escorts show the aircraft's own image and frame, and so
    // bank and loop with it, but each at its own heading.
    aircraft.look.currentImage->Draw(sx + (escort1X - aircraft.x), sy + (escort1Y - aircraft.y), frame, escort1Heading,
                                     scale, PlayFieldGlow, intensity);
    aircraft.look.currentImage->Draw(sx + (escort2X - aircraft.x), sy + (escort2Y - aircraft.y), frame, escort2Heading,
                                     scale, PlayFieldGlow, intensity);
}
