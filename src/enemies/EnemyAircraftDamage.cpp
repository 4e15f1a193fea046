// What happens to an enemy aircraft when it is hit and when it dies, and how
// it is drawn: the hit response, the knock-back push, the death explosion and
// the five crash falls, the damage smoke, the hit test and the body, glow and
// shadow draws.
#include <cmath>

#include "EnemyAircraft.h"
#include "EnemyCraftDamage.h"
#include "RandomNumber.h"
#include "VideoTimer.h"

using enemy_craft::BodyFrame;
using enemy_craft::BodyInView;
using enemy_craft::BodyScale;
using enemy_craft::kPi;
using enemy_craft::ScreenPoint;
using enemy_craft::Uniform;

// Carries an aircraft from its lethal hit to its end and draws it at each stage. DamageAircraft
// chooses between an explosion and a fall, and stores the choice in mode along with the rates and
// start times it needs. DeathExplosionStep and CrashStep advance the aircraft from those fields,
// and the two draw methods read the same mode, angles and fractions. The explicit instantiation
// generates the shared EnemyKindSteps members for this class here.
template class EnemyKindSteps<EnemyAircraft>;

bool EnemyAircraft::DamageAircraft(double damage, double hitX, double hitY)
{
    // No damage during an acrobatic maneuver, nor to a dying aircraft.
    if (!LethalHit(damage, hitX, hitY))
        return false;
    const double now = Now();
    DeactivateWeapons();
    StopFiring();
    // Its formation closes up behind it, or (one time in ten) breaks.
    if (inFormation != 0 || isFormationLeader != 0)
        BreakFormationLeader(false);
    // Only a zero leads to a fall: a draw of 0.1 gives 0, while 0.5 gives 3 and an explosion.
    const uint16_t k = static_cast<uint16_t>(static_cast<uint32_t>(7.0 * random->Unit()));
    if (k % 7 != 0)
        Explode(now);
    else
    {
        StartImpactExplosion(hitX, hitY);
        const bool bothRollImages = properties.hasRollingImage == 1 && properties.hasFullRollImage == 1;
        static constexpr uint32_t kAllFalls[5] = {kAircraftSpiralCrash, kAircraftRollCrash, kAircraftLoopCrash,
                                                  kAircraftFlickerCrash, kAircraftSpinCrash};
        static constexpr uint32_t kFlatFalls[3] = {kAircraftSpiralCrash, kAircraftFlickerCrash, kAircraftSpinCrash};
        // The roll and loop falls need both roll image sets, so without them the choice is among
        // three. A draw of 0.5 then gives m = 1, the flicker fall.
        const uint32_t choices = bothRollImages ? 5 : 3;
        const uint16_t m =
            static_cast<uint16_t>(static_cast<uint32_t>(choices * random->Unit())) % choices;
        mode = bothRollImages ? kAllFalls[m] : kFlatFalls[m];
        crashTime = now;
        fallSpeed = 0;
        switch (mode)
        {
        case kAircraftSpiralCrash:
        {
            // The limit is 180 degrees with both image sets, maxBank with the rolling images
            // alone, and otherwise 0, which also passes false as the first argument.
            double limit = 0.0;
            if (bothRollImages)
                limit = 180.0;
            else if (properties.hasRollingImage == 1)
                limit = maxBank;
            crashRollRate = SpiralRollRate(limit > 0.0, limit);
            break;
        }
        case kAircraftRollCrash:
            random->Unit();
            crashRollRate = 540.0;
            break;
        case kAircraftLoopCrash:
            // CrashStep changes only loop in this fall, so a bank held at the hit would otherwise
            // stay to the end.
            roll = 0;
            crashLoopRate = 360.0;
            break;
        case kAircraftFlickerCrash:
            flickerStart = now;
            flickerEnd = now + Uniform(*random, 0.03, 0.09);
            break;
        default:
            spinRate = 3.0 * kPi;
            if ((random->Crank() & 0x10000u) == 0)
                spinRate = -spinRate;
            // Starting from the bearing keeps the drawn heading from jumping when the spin begins.
            spinAngle = bearing;
            break;
        }
        PlaySoundHere(properties.hasCrashSound, properties.crashSoundIndex, false);
    }
    targetable = 0;
    StartDistortionHere(properties.destructionDistortion, false);
    return true;
}

void EnemyAircraft::DeathExplosionStep(double dt, double now)
{
    const double fade = properties.deathFadeTime;
    // The fraction runs from 0 to 1: with deathTime 10 and a fade of 2, it is 0.25 at 10.5. A fade
    // of zero ends the aircraft on its first step and never reaches the division.
    if (now <= deathTime + fade && fade > 0.0)
    {
        deathFraction = (now - deathTime) / fade;
        double px = 0, py = 0;
        PushStep(dt, 1, &px, &py);
        x += px;
        y += py;
    }
    else
        mode = kAircraftInactive;
}

// When Falls returns false the attitude stays as it is, but the bearing wrap, the push and the
// move still run.
void EnemyAircraft::CrashStep(double dt, double now)
{
    double dz = 0;
    if (Falls(dt, now, dz))
    {
        switch (mode)
        {
        case kAircraftSpiralCrash:
            // Roll follows dz from Falls, not time as in the roll crash. The heading meanwhile
            // turns by an eighth of a circle per unit of dt, to the side given by the rate's sign.
            roll += dz * crashRollRate;
            SetRollingImage();
            bearing += (crashRollRate <= 0.0 ? -1.0 : 1.0) * dt * kPi / 4.0;
            break;
        case kAircraftRollCrash:
            roll += dt * crashRollRate;
            SetRollingImage();
            break;
        case kAircraftLoopCrash:
            loop += dt * crashLoopRate;
            if (loop >= 360.0)
                loop -= 360.0;
            SetLoopingImage();
            break;
        case kAircraftFlickerCrash:
            // Once a flash ends, the next start is set ahead of now, so Draw shows the plain image
            // until then. At 5.0 the next flash may run from 5.15 to 5.21.
            if (now >= flickerEnd)
            {
                flickerStart = now + Uniform(*random, 0.1, 0.2);
                flickerEnd = flickerStart + Uniform(*random, 0.03, 0.09);
            }
            SetRollingImage();
            break;
        default:
            // Only the drawn angle spins; the aircraft keeps moving along its bearing.
            spinAngle += dt * spinRate;
            SetRollingImage();
            break;
        }
    }
    bearing = std::fmod(bearing, 2.0 * kPi);
    // fmod keeps the sign, so -0.5 stays negative and needs a full turn added to become about
    // 5.78.
    if (bearing < 0.0)
        bearing += 2.0 * kPi;
    TakeBearing();
    enemy_acrobatics::TakeAttitude(*this);
    // During a crash a push dies out twice as fast as in flight.
    double px = 0, py = 0;
    PushStep(dt, 2, &px, &py);
    // Unlike the flying step, this move is not scaled by loopCos, so a looping fall keeps its full
    // ground speed.
    x += dt * speed * bearingSin + px;
    y += dt * speed * bearingCos + py;
}

void EnemyAircraft::EmitDamageSmoke(double dt)
{
    // A spinning fall turns the smoke with the drawn heading.
    const bool spin = mode == kAircraftSpinCrash;
    enemy_craft::EmitDamageSmoke(*this, properties, dt, spin ? std::sin(spinAngle) : bearingSin,
                                 spin ? std::cos(spinAngle) : bearingCos, loopCos);
}

void EnemyAircraft::Draw(const ViewTransform& view)
{
    const std::optional<ScreenPoint> at = BodyInView(*this, view, bodyRadius);
    if (mode == kAircraftInactive || !at)
        return;
    const double scale = BodyScale(*this);
    const unsigned short frame = BodyFrame(*this);
    // The tint is stored in the image object, not passed to the draw call, so it has to be set
    // before drawing.
    currentImage->colorRed = tintRed;
    currentImage->colorGreen = tintGreen;
    currentImage->colorBlue = tintBlue;
    const double jx = at->x + arrivalJitterX, jy = at->y + arrivalJitterY;
    switch (mode)
    {
    case kAircraftFlickerCrash:
        if (Now() > flickerStart)
            currentImage->Draw(jx, jy, frame, bearing, scale, PlayFieldColorGlow, 1.0);
        else
            currentImage->Draw(jx, jy, frame, bearing, scale, PlayFieldColorFade, 0.0);
        break;
    case kAircraftSpinCrash: currentImage->Draw(jx, jy, frame, spinAngle, scale, PlayFieldColorFade, 0.0); break;
    case kAircraftExploding:
        currentImage->Draw(at->x, at->y, frame, bearing, scale, PlayFieldColorFade, deathFraction);
        break;
    // Flying and the spiral, roll and loop falls all come here; an aircraft hit before it has
    // arrived keeps its jitter and partial fade.
    default:
        if (arrived == 1)
            currentImage->Draw(at->x, at->y, frame, bearing, scale, PlayFieldColorFade, 0.0);
        else
            currentImage->Draw(jx, jy, frame, bearing, scale, PlayFieldColorFade, arrivalFade);
        break;
    }
}

void EnemyAircraft::DrawShadow(const ViewTransform& view)
{
    const std::optional<ScreenPoint> at = BodyInView(*this, view, shadowRadius);
    if (!at)
        return;
    const double scale = BodyScale(*this);
    const unsigned short frame = BodyFrame(*this);
    // The roll, loop, flicker and spin falls cast no shadow. The offset equals the altitude, so
    // the shadow closes in on the body as the altitude shrinks.
    if (mode == kAircraftFlying || mode == kAircraftSpiralCrash)
    {
        if (arrived == 1)
            currentImage->Draw(at->x + altitude, at->y - altitude, frame, bearing, scale, PlayFieldShadow, 0.5);
        else
            currentImage->Draw(at->x + arrivalJitterX + altitude, at->y + arrivalJitterY - altitude, frame, bearing,
                               scale, PlayFieldShadow, 0.5 * (1.0 - arrivalFade));
    }
    else if (mode == kAircraftExploding)
        currentImage->Draw(at->x + altitude, at->y - altitude, frame, bearing, scale, PlayFieldShadow,
                           0.5 * (1.0 - deathFraction));
}
