// What happens to an enemy helicopter when it is hit and when it dies, and
// how it is drawn: the hit response, the knock-back push, the death explosion
// and the spinning fall, the damage smoke, the hit test, the two rotors, the
// body frame for the bank and the pitch, and the body, glow and shadow draws.
#include <algorithm>
#include <cmath>

#include "EnemyCraftDamage.h"
#include "EnemyHelicopter.h"
#include "RandomNumber.h"
#include "VideoTimer.h"

using enemy_craft::BodyFrame;
using enemy_craft::BodyScale;
using enemy_craft::kPi;
using enemy_craft::kTwoPi;
using enemy_craft::OnScreen;
using enemy_craft::ScreenPoint;

// This explicit instantiation generates the shared template's members for the helicopter in this
// translation unit, from the definitions visible at this point, so other units can link to them.
template class EnemyKindSteps<EnemyHelicopter>;

namespace {

// The frame of a tilt image for an angle beyond the dead zone: the first half
// of the frames holds the positive tilts, the second the negative ones, each
// from small to large. A frame before the first is drawn as the first.
uint32_t TiltFrame(double angle, double deadZone, double perFrame, uint32_t frameCount)
{
    // Written as a negated test so that a NaN step width is caught along with zero and negative
    // ones, before the division below.
    if (!(perFrame > 0.0))
        return 0;
    // With a dead zone of 2, 4 degrees a frame and 16 frames, an angle of 10 gives 11.99 / 4, cut
    // to 2, less 1: frame 1. An angle of -10 gives the same step plus 8: frame 9. The 0.01 keeps
    // an exact multiple in the lower frame; without it 12 / 4 would give frame 2.
    const double steps = angle > 0.0 ? (angle + deadZone - 0.01) / perFrame : (deadZone - angle - 0.01) / perFrame;
    // The quotient is capped before the cast, since converting a double too large for the integer
    // type is undefined.
    const int64_t frame = static_cast<int64_t>(std::min(steps, 65535.0)) - 1 +
                          (angle > 0.0 ? 0 : static_cast<int64_t>(frameCount / 2));
    return frame < 0 ? 0u : static_cast<uint32_t>(std::min<int64_t>(frame, 65535));
}

} // namespace

// Returns true only for the hit that LethalHit reports as fatal; the rest of the method then picks
// the way to die and sets the state that DeathExplosionStep or CrashStep works on.
bool EnemyHelicopter::DamageHelicopter(double damage, double hitX, double hitY)
{
    if (!LethalHit(damage, hitX, hitY))
        return false;
    const double now = Now();
    // The gun is stopped before the draw because both ways of dying need it silent.
    primaryWeapon.Deactivate();
    primaryWeaponFiring = 0;
    // The draw is cut to 0 to 9, and the cap keeps a Unit of exactly 1.0 from giving 10. A Unit of
    // 0.37 gives 3 and explodes; 0.05 gives 0 and starts the spinning fall.
    const uint32_t k = std::min(static_cast<uint32_t>(10.0 * random->Unit()), 9u);
    if (k != 0)
        Explode(now);
    else
    {
        StartImpactExplosion(hitX, hitY);
        fallSpeed = 0;
        // Full bank at the ground.
        crashRollRate = SpiralRollRate(properties.hasRollingImage == 1, maxRoll);
        mode = kHelicopterSpiralCrash;
        PlaySoundHere(properties.hasCrashSound, properties.crashSoundIndex, false);
    }
    // Cleared after the branches, so a helicopter still spinning down is no more a target than one
    // that explodes.
    targetable = 0;
    StartDistortionHere(properties.destructionDistortion, false);
    return true;
}

// Only the rotors and the fade advance here; the position stays put. Draw and DrawShadow read
// deathFraction: with a fade time of 2, a step 0.5 after the death gives 0.25, and a shadow
// intensity of 0.375.
void EnemyHelicopter::DeathExplosionStep(double /*dt*/, double now)
{
    UpdateBlades();
    const double fade = properties.deathFadeTime;
    // Testing for a positive fade time avoids dividing by zero; without a fade the helicopter goes
    // inactive on its first step.
    if (now <= deathTime + fade && fade > 0.0)
        deathFraction = (now - deathTime) / fade;
    else
        mode = kHelicopterInactive;
}

void EnemyHelicopter::CrashStep(double dt, double now)
{
    double h = 0;
    // Falls hands back through `h` the amount that scales the roll rate, and the bank changes only
    // when it returns true. SetRollingImage then clamps the roll, so the spin cannot bank past
    // maxRoll.
    if (Falls(dt, now, h))
    {
        roll += h * crashRollRate;
        SetRollingImage();
    }
    UpdateBlades();
    // The nose swings toward the side of the roll by an eighth of a turn per unit of time, so a
    // full circle takes 8. A roll rate of zero turns the negative way.
    bearing += (crashRollRate > 0.0 ? 1.0 : -1.0) * dt * kPi / 4.0;
    TakeBearing();
    double px = 0, py = 0;
    PushStep(dt, 1, &px, &py);
    // Bearing 0 points along positive y, hence the sine on x and the cosine on y. The knock-back
    // push is added to the flight, not put in its place.
    x += dt * speed * bearingSin + px;
    y += dt * speed * bearingCos + py;
}

void EnemyHelicopter::EmitDamageSmoke(double dt)
{
    enemy_craft::EmitDamageSmoke(*this, properties, dt, bearingSin, bearingCos, pitchCos);
}

// Turns each rotor and carries its hub from the body's axes into the world, where Draw and
// DrawShadow pick it up.
void EnemyHelicopter::UpdateBlades()
{
    const EnemyHelicopterPropertiesResource& p = properties;
    const double dt = FrameTime();
    const double c = std::cos(bearing), s = std::sin(bearing);
    auto step = [&](Rotor& r, double hx, double hy, double hz) {
        if (r.drawn == 0)
            return;
        // A freeze stops only the spin; the hub and the disc's scale are still brought up to date
        // with the body.
        if (!EnemiesFrozen(effects))
        {
            r.angle += dt * r.spin;
            // One correction is enough as long as a step turns the rotor by less than a full
            // circle.
            if (r.angle >= kTwoPi)
                r.angle -= kTwoPi;
            else if (r.angle < 0.0)
                r.angle += kTwoPi;
        }
        double lx = hx, ly = hy;
        // Bank and pitch are not combined, matching ChooseBodyImage, which shows the bank only at
        // zero pitch. The tilt shifts the hub by its height and narrows the disc by the cosine: a
        // bank of 60 degrees halves its width.
        if (pitch == 0.0)
        {
            lx = hx * rollCos + hz * rollSin;
            r.scaleX = rollCos;
            r.scaleY = 1.0;
        }
        else
        {
            ly = hy * pitchCos - hz * pitchSin;
            r.scaleX = 1.0;
            r.scaleY = pitchCos;
        }
        r.worldX = x + lx * c + ly * s;
        r.worldY = y - lx * s + ly * c;
    };
    step(rotor, p.rotorX, p.rotorY, p.rotorHeight);
    step(secondRotor, p.secondRotorX, p.secondRotorY, p.secondRotorHeight);
}

// The body frame for a tilt: the level image within the dead zone and
// without a tilted image (so the helicopter does not vanish whenever it
// banks or pitches), else the tilt's frame of `tilted`.
void EnemyHelicopter::ShowTilt(double angle, double deadZone, double perFrame, uint32_t frameCount,
                               SpriteImage* tilted, EnemyHelicopterImageSet tiltedSet)
{
    // Both edges of the dead zone count as level, so TiltFrame sees only angles beyond it.
    if ((angle >= -deadZone && angle <= deadZone) || tilted == nullptr)
    {
        currentImage = properties.hasNormalImage == 1 ? images.normalImage : nullptr;
        imageSet = currentImage != nullptr ? kImageSetNormal : kImageSetNone;
        currentFrame = 0;
        return;
    }
    currentImage = tilted;
    imageSet = tiltedSet;
    currentFrame = TiltFrame(angle, deadZone, perFrame, frameCount);
}

void EnemyHelicopter::SetRollingImage()
{
    // The clamped value is stored back, so later steps go on from the limit and not from beyond
    // it.
    roll = std::clamp(roll, -maxRoll, maxRoll);
    ShowTilt(roll, rollDeadZone, rollPerFrame, properties.rollingFrameCount,
             properties.hasRollingImage == 1 ? images.rollingImage : nullptr, kImageSetRolling);
}

void EnemyHelicopter::SetPitchingImage()
{
    pitch = std::clamp(pitch, -maxPitch, maxPitch);
    ShowTilt(pitch, pitchDeadZone, pitchPerFrame, properties.pitchingFrameCount,
             properties.hasPitchingImage == 1 ? images.pitchingImage : nullptr, kImageSetPitching);
}

void EnemyHelicopter::ChooseBodyImage()
{
    // The exact comparison works because the pitch ramps end by assigning their limit, so a
    // maneuver that levels off leaves exactly 0.0.
    if (pitch == 0.0)
        SetRollingImage();
    else
        SetPitchingImage();
}

// The body and both rotors share one fade and one arrival jitter, so they appear and vanish
// together. Without a body image the rotors are not drawn either.
void EnemyHelicopter::Draw(const ViewTransform& view)
{
    if (active != 1 || currentImage == nullptr)
        return;
    const double scale = BodyScale(*this);
    const unsigned short frame = BodyFrame(*this);
    PlayFieldTransform transform = PlayFieldColorFade;
    double intensity = 0.0, jx = 0.0, jy = 0.0;
    if (mode == kHelicopterExploding)
        intensity = deathFraction;
    else if (mode == kHelicopterFlying || mode == kHelicopterSpiralCrash)
    {
        if (arrived == 0)
        {
            intensity = arrivalFade;
            jx = arrivalJitterX;
            jy = arrivalJitterY;
        }
    }
    else
        return;
    const ScreenPoint body = OnScreen(view, x, y);
    if (body.Visible(bodyRadius))
        currentImage->Draw(body.x + jx, body.y + jy, frame, bearing, scale, transform, intensity);
    // Drawn after the body so that they lie on top. Each hub has its own visibility test, so a
    // rotor can still show when the body's centre is too far out.
    for (const Rotor* r : {&rotor, &secondRotor})
    {
        if (r->drawn == 0 || r->sprite == nullptr)
            continue;
        const ScreenPoint hub = OnScreen(view, r->worldX, r->worldY);
        if (hub.Visible(bodyRadius))
            r->sprite->DrawScaledRotated(hub.x + jx, hub.y + jy, 0, r->angle, bearing, scale * r->scaleX,
                                         scale * r->scaleY, transform, intensity);
    }
}

void EnemyHelicopter::DrawShadow(const ViewTransform& view)
{
    if (active != 1 || currentImage == nullptr)
        return;
    // Half intensity is the full shadow. It fades against the body: an arrivalFade of 1 gives
    // none, 0.5 gives 0.25.
    double intensity = 0.5, jx = 0.0, jy = 0.0;
    if (mode == kHelicopterExploding)
        intensity = 0.5 * (1.0 - deathFraction);
    else if (mode == kHelicopterFlying || mode == kHelicopterSpiralCrash)
    {
        if (arrived == 0)
        {
            intensity = 0.5 * (1.0 - arrivalFade);
            jx = arrivalJitterX;
            jy = arrivalJitterY;
        }
    }
    else
        return;
    // The size follows the starting altitude, so it stays constant through a fall: 32 gives 0.75.
    // The current altitude sets only the offset, right and up the y axis negatively, which closes
    // to nothing at altitude 0.
    const double scale = 1.0 - startAltitude / 128.0;
    const unsigned short frame = BodyFrame(*this);
    const ScreenPoint body = OnScreen(view, x, y);
    if (body.Visible(shadowRadius))
        currentImage->Draw(body.x + jx + altitude, body.y + jy - altitude, frame, bearing, scale, PlayFieldShadow,
                           intensity);
    for (const Rotor* r : {&rotor, &secondRotor})
    {
        if (r->drawn == 0 || r->sprite == nullptr)
            continue;
        const ScreenPoint hub = OnScreen(view, r->worldX, r->worldY);
        if (hub.Visible(bodyRadius))
            r->sprite->DrawScaledRotated(hub.x + jx + altitude, hub.y + jy - altitude, 0, r->angle, bearing,
                                         scale * r->scaleX, scale * r->scaleY, PlayFieldShadow, intensity);
    }
}
