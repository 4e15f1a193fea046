/*
 * Runs a turret through its life: binding services, starting from a record, aiming, firing,
 * recoiling, smoking, being destroyed and being drawn. Initialize comes first, then StartTurret,
 * which copies the record's values into the object so that later steps need no lookup. On each
 * step UpdateProperties lays out the parts, turns the gun and moves the weapon, and Update then
 * runs the weapon, the barrels and the smoke. The state field ties these together: it decides
 * whether the weapon runs, whether the gun may keep turning and which sprites are drawn. Heading
 * sines and cosines are cached, and the layout code relies on them being refreshed first.
 */
#include "Turret.h"

#include <algorithm>
#include <cmath>

#include "ExplosionManager.h"
#include "Logger.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "TurretManager.h"
#include "VideoTimer.h"
#include "WorldTables.h"


namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// How close a swinging gun comes to its heading before it draws the next one.
constexpr double kSwingReached = kPi / 16.0;
// No step starts more smoke particles than the particle pool holds.
constexpr double kMostParticlesPerStep = ParticleList::kCapacity;

// An angle brought into [0, 2π) by one turn either way.
double OneTurnInto(double angle)
{
    // A single turn is enough only for angles from -2π up to 4π; anything further out stays
    // outside the range. For example 7.0 becomes about 0.717, and -1.0 becomes about 5.283.
    if (angle >= kTwoPi)
        return angle - kTwoPi;
    if (angle < 0.0)
        return angle + kTwoPi;
    return angle;
}

// A sprite bound to its image when the record's flag asks for it; it
// animates when its sheet has more than one frame.
uint32_t BindSprite(BaseSprite& sprite, uint32_t flag, SpriteImage* image, double height, const VideoTimer* clock)
{
    // The null test stands before Initialize so that no sprite is set up without an image. The 0
    // or 1 returned is stored as the part's bound flag, which later gates updating and drawing.
    if (flag != 1 || image == nullptr || !sprite.Initialize(image, height, 0.0, clock))
        return 0;
    sprite.animating = image->lastFrame > image->firstFrame ? 1 : 0;
    return 1;
}

void Place(BaseSprite& sprite, double x, double y, double angle)
{
    sprite.x = x;
    sprite.y = y;
    sprite.angle = angle;
}

} // namespace

double Turret::FrameTime() const
{
    // Without a timer the step lasts 0 seconds, so turning, recoil and smoke make no progress.
    return videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
}

bool Turret::Initialize()
{
    // Cleared before anything is looked up, so a failed call leaves Update doing nothing, even if
    // an earlier call had succeeded.
    initialized = 0;
    active = 0;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    turretManager = WorldTables::Records(tables, &WorldRecords::turrets);
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    particleList = effects != nullptr ? effects->particles : nullptr;
    // The weapon gets its effects before its own Initialize runs at the end of the condition
    // below.
    weapon.effects = effects;
    soundEffects = EffectSounds(effects);
    // The weapon is initialized last, only once the other services are known to be there. A
    // missing particle list is not a failure; Smoke checks for it instead.
    if (videoTimer == nullptr || turretManager == nullptr || explosionManager == nullptr ||
        soundEffects == nullptr || random == nullptr || !weapon.Initialize(tables))
        return false;
    initialized = 1;
    return true;
}

bool Turret::StartTurret(uint32_t id, double startX, double startY, double startVelocityX, double startVelocityY,
                         double startCarrierHeading, double startGunHeading, double startHeight,
                         Projectile::ProjectileOwner startOwner)
{
    TRACE_FUNCTION();
    active = 1;
    // Nothing is drawn and no weapon fires in this state; the carrier has to call Activate first.
    state = kInactive;
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    carrierHeading = static_cast<float>(startCarrierHeading);
    gunHeading = static_cast<float>(startGunHeading);
    // ComputeLocations reads these cached values, not the headings, so they must be ready before
    // its first call.
    carrierSin = std::sin(carrierHeading), carrierCos = std::cos(carrierHeading);
    gunSin = std::sin(gunHeading), gunCos = std::cos(gunHeading);
    velocityX = static_cast<float>(startVelocityX);
    velocityY = static_cast<float>(startVelocityY);
    height = static_cast<float>(startHeight);
    resourceID = id;
    owner = startOwner;

    // The lookup through the tables serves a turret whose manager pointer has not been set.
    TurretManager* manager =
        turretManager != nullptr ? turretManager : WorldTables::Records(tables, &WorldRecords::turrets);
    uint32_t index = kNone;
    if (manager == nullptr || !manager->GetResourceIndex(id, &index))
    {
        LOG_FORMAT("Could not get turret resource index from resource %d.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    resourceIndex = index;
    if (manager->GetResource(index) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const TurretPropertiesResource* record = manager->GetTurretRecord(index);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const TurretPropertiesResource& r = *record;
    const TurretImages& images = *manager->GetTurretImages(index);

    baseBound = BindSprite(base, r.baseImageFlag, images.base, height, videoTimer);
    gunBound = BindSprite(gun, r.gunImageFlag, images.gun, height, videoTimer);
    wreckBound = BindSprite(wreck, r.wreckImageFlag, images.wreck, height, videoTimer);
    // Kept apart from the sprite for the death explosion, and null when the record asks for no
    // base image.
    baseImage = r.baseImageFlag == 1 ? images.base : nullptr;

    hasWeapon = r.weaponFlag != 0 ? 1 : 0;
    weaponID = r.weaponID;
    hasBarrels = r.barrelImageFlag == 1 && images.barrel != nullptr ? 1 : 0;
    barrelImage = images.barrel;
    gunPivotOffsetX = r.gunPivotX, gunPivotOffsetY = r.gunPivotY;
    muzzleOffsetX = r.muzzleX, muzzleOffsetY = r.muzzleY;
    baseOffsetX = r.baseX, baseOffsetY = r.baseY;
    gunImageOffsetX = r.gunImageX, gunImageOffsetY = r.gunImageY;
    recoils = r.recoilFlag != 0 ? 1 : 0;

    // The weapon is started at the muzzle, so the muzzle position has to be worked out before the
    // call below.
    ComputeLocations();

    if (hasWeapon == 1 && weaponID != kNone)
    {
        weapon.StartWeapon(weaponID, owner, Emitter::kEmitterAimStraight, muzzleX, muzzleY, velocityX, velocityY,
                           gunHeading, height, 0, 0, 0, 0);
        weapon.Activate();
        // A barrel gets a sprite only where the weapon has an emitter in the same slot, so this
        // loop runs after the weapon has been started. With a null barrel image BindSprite returns
        // 0 and the slot stays unbound.
        for (uint32_t i = 0; i < kBarrels; i++)
        {
            Barrel& barrel = barrels[i];
            barrel.recoil = barrel.recoilVelocity = 0;
            barrel.bound =
                weapon.hasEmitter[i] == 1 ? BindSprite(barrel.sprite, 1, barrelImage, height, videoTimer) : 0;
        }
    }
    else
    {
        // Recoil and bound flags left from an earlier start are cleared too, so a reused turret
        // does not go on drawing old barrels.
        weapon.Deactivate();
        for (Barrel& barrel : barrels)
        {
            barrel.recoil = barrel.recoilVelocity = 0;
            barrel.bound = 0;
        }
    }
    // The barrels just bound take their places before anything draws them.
    ComputeLocations();

    targetHeading = 0;
    targetX = targetY = 0;
    targetVelocityX = targetVelocityY = 0;
    angularVelocity = 0;

    // Both rates are still in degrees here. Owners from kProjectileOwnerAirEnemy upwards in the
    // enum have them converted before the change to radians; owners below it use the record's
    // rates as they are.
    double speed = r.turningSpeed, acceleration = r.turningAcceleration;
    if (owner >= Projectile::kProjectileOwnerAirEnemy)
    {
        const WorldConversions& conversions = WorldConversions::Of(tables);
        speed = conversions.AngularRate(speed);
        acceleration = conversions.AngularRate(acceleration);
    }
    turningSpeed = static_cast<float>(speed * kRadiansPerDegree);
    // The braking angle below is v²/2a, the angle the gun sweeps while slowing from full speed to
    // rest. At 90 degrees per second and 90 degrees per second squared, both are about 1.571 in
    // radians and the angle is about 0.785, or 45 degrees.
    turningAcceleration = static_cast<float>(acceleration * kRadiansPerDegree);
    // Without acceleration the gun never gathers speed: no braking angle to
    // divide by.
    brakingAngle = turningAcceleration > 0.0f
                       ? static_cast<float>(0.5 * turningSpeed * turningSpeed / turningAcceleration)
                       : 0.0f;

    smokes = r.smokeFlag == 1 ? 1 : 0;
    smokeParticleIndex = r.smokeParticleIndex;
    smokeRate = r.smokeRate;
    smokeCarry = 0;
    aimMode = r.aimMode;
    recoilSpeed = r.recoilSpeed;
    recoilDistance = r.recoilDistance;
    returnSpeed = r.returnSpeed;
    hasDeathExplosion = r.deathExplosionFlag == 1 ? 1 : 0;
    deathExplosionIndex = r.deathExplosionIndex;
    hasDeathSound = r.deathSoundFlag == 1 ? 1 : 0;
    deathSoundIndex = r.deathSoundIndex;
    return true;
}

// Works outward from the mounting point: base, gun, muzzle, barrels, each built on the one before,
// so the order matters. Base and pivot offsets turn with the carrier, the rest with the gun. With
// a carrier heading of π/2 (sine 1, cosine 0), a base offset of (0, 10) puts the base at x + 10,
// y.
void Turret::ComputeLocations()
{
    // turn(v, h) = v.x (cos h, -sin h) + v.y (sin h, cos h)
    baseX = x + baseOffsetX * carrierCos + baseOffsetY * carrierSin;
    baseY = y - baseOffsetX * carrierSin + baseOffsetY * carrierCos;
    gunX = baseX + gunPivotOffsetX * carrierCos + gunPivotOffsetY * carrierSin + gunImageOffsetX * gunCos +
           gunImageOffsetY * gunSin;
    gunY = baseY - gunPivotOffsetX * carrierSin + gunPivotOffsetY * carrierCos - gunImageOffsetX * gunSin +
           gunImageOffsetY * gunCos;
    muzzleX = gunX + muzzleOffsetX * gunCos + muzzleOffsetY * gunSin;
    muzzleY = gunY - muzzleOffsetX * gunSin + muzzleOffsetY * gunCos;
    Place(base, baseX, baseY, carrierHeading);
    // The wreck is kept in the base's place all along, so it is already positioned when the turret
    // is destroyed.
    Place(wreck, baseX, baseY, carrierHeading);
    Place(gun, gunX, gunY, gunHeading);
    for (uint32_t i = 0; i < kBarrels; i++)
    {
        Barrel& barrel = barrels[i];
        // Read afresh from the weapon on each layout, whereas `bound` is settled when the turret
        // starts.
        barrel.shown = weapon.hasEmitter[i] == 1 ? 1 : 0;
        if (barrel.shown == 0)
            continue;
        const double mountX = weapon.mountX[i], mountY = weapon.mountY[i];
        barrel.angle = static_cast<float>(weapon.mountAngle[i]);
        double bx = muzzleX + mountX * gunCos + mountY * gunSin;
        double by = muzzleY - mountX * gunSin + mountY * gunCos;
        const double direction = gunHeading + barrel.angle;
        if (recoils == 1)
        {
            // Recoil is 0 or negative, so adding it along the barrel's direction pulls the barrel
            // back. At direction 0 a recoil of -4 lowers y by 4.
            bx += std::sin(direction) * barrel.recoil;
            by += std::cos(direction) * barrel.recoil;
        }
        barrel.x = static_cast<float>(bx);
        barrel.y = static_cast<float>(by);
        if (barrel.bound == 1)
            Place(barrel.sprite, bx, by, direction);
    }
}

void Turret::TurnToward(double difference, double frameTime)
{
    // With no difference left the wanted speed is 0, so a parked gun slows at its normal rate
    // rather than stopping dead.
    if (state == kParked)
        difference = 0.0;
    const double speed = turningSpeed, braking = brakingAngle;
    // Beyond the braking angle the gun wants full speed; within it the wanted speed shrinks with
    // the distance left. With speed 1, braking angle 0.5 and difference 0.2, it is 1.25 × 0.2 /
    // 0.5 = 0.5.
    double wanted = 0.0;
    if (difference == 0.0)
        wanted = 0.0;
    else if (difference >= braking)
        wanted = speed;
    else if (difference <= -braking)
        wanted = -speed;
    else
        wanted = 1.25 * speed * difference / braking; // braking > 0 here: |difference| < braking
    // The most the velocity may change in this step. The min and max below stop it at the wanted
    // speed: from 0.9 with a change of 0.2 and a wanted speed of 1, it ends at 1, not 1.1.
    const double change = turningAcceleration * frameTime;
    double velocity = angularVelocity;
    if (wanted > velocity)
        velocity = std::min(velocity + change, wanted);
    else if (wanted < velocity)
        velocity = std::max(velocity - change, wanted);
    angularVelocity = static_cast<float>(velocity);
    // A freeze holds the heading, but the velocity above still moves toward its wanted value.
    if (!EnemiesFrozen(effects))
        gunHeading = static_cast<float>(gunHeading + velocity * frameTime);
}

void Turret::Aim()
{
    const double frameTime = FrameTime();
    switch (aimMode)
    {
    case kTurretAimFollow:
        // UpdateProperties has already given a gun without turning speed the carrier's heading, so
        // only the target is brought into line. A gun with turning speed spins steadily here,
        // without TurnToward or its acceleration.
        if (turningSpeed == 0.0f)
            targetHeading = gunHeading;
        else // a spinning gun: its heading is kept within one turn so it never loses precision
            targetHeading = static_cast<float>(OneTurnInto(targetHeading + turningSpeed * frameTime));
        if (!EnemiesFrozen(effects))
            gunHeading = targetHeading;
        break;
    case kTurretAimRandomSwing:
        // The sign of the velocity tells from which side the target is approached. At velocity 0
        // the two tests together cover every heading, so a gun at rest draws a new target at once.
        // Each draw advances the world's shared generator.
        if ((angularVelocity >= 0.0f && gunHeading >= targetHeading - kSwingReached) ||
            (angularVelocity <= 0.0f && gunHeading <= targetHeading + kSwingReached))
            targetHeading = static_cast<float>(random->Unit() * kTwoPi);
        // The difference is not folded to the shorter way round, so a swing may cover more than
        // half a turn.
        TurnToward(static_cast<double>(targetHeading) - gunHeading, frameTime);
        return; // its targets lie in [0, 2π): the heading is left unwrapped
    case kTurretAimTrack:
    case kTurretAimTrackToo:
    {
        // Subtracting from π/2 turns atan2's angle, measured from +x, into a heading measured from
        // +y. A target straight along +x gives atan2 0 and heading π/2; one straight along +y
        // gives heading 0.
        targetHeading = static_cast<float>(kPi / 2.0 - std::atan2(static_cast<double>(targetY) - gunY,
                                                                   static_cast<double>(targetX) - gunX));
        // Folding by one turn picks the shorter way round. For a target heading of 0.1 and a gun
        // at 6.2, the difference of -6.1 becomes about 0.183, so the gun crosses 0 instead of
        // turning nearly all the way back.
        double difference = static_cast<double>(targetHeading) - gunHeading;
        if (difference > kPi)
            difference -= kTwoPi;
        else if (difference < -kPi)
            difference += kTwoPi;
        TurnToward(difference, frameTime);
        break;
    }
    case kTurretAimFixed:
        // The gun snaps to its target heading with no turning rate; StartTurret sets that heading
        // to 0 and this mode does not change it.
        if (!EnemiesFrozen(effects))
            gunHeading = targetHeading;
        break;
    default:
        break;
    }
    gunHeading = static_cast<float>(OneTurnInto(gunHeading));
}

bool Turret::UpdateProperties(double newX, double newY, double newVelocityX, double newVelocityY,
                              double newCarrierHeading, double newHeight)
{
    x = static_cast<float>(newX);
    y = static_cast<float>(newY);
    velocityX = static_cast<float>(newVelocityX);
    velocityY = static_cast<float>(newVelocityY);
    height = static_cast<float>(newHeight);
    carrierHeading = static_cast<float>(newCarrierHeading);
    // This has to precede the sines and cosines below, or the gun would be laid out with the
    // carrier's previous heading.
    if (aimMode == kTurretAimFollow && turningSpeed == 0.0f)
        gunHeading = carrierHeading;
    carrierSin = std::sin(carrierHeading), carrierCos = std::cos(carrierHeading);
    gunSin = std::sin(gunHeading), gunCos = std::cos(gunHeading);
    // Aim measures from the gun's position, so the layout comes first. The sprites therefore show
    // the heading from before this step's turn, while the weapon below receives the new one.
    ComputeLocations();
    Aim();
    weapon.UpdateProperties(muzzleX, muzzleY, velocityX, velocityY, gunHeading, height, 0, 0, 0, 0);
    return true;
}

// Moves each barrel through its recoil, with the sign of the velocity as the phase: negative going
// back, positive coming forward, 0 at rest. With a distance of 6, a recoil speed of 60 and a
// return speed of 30, a shot takes about 0.1 seconds back and 0.2 forward.
void Turret::UpdateBarrels(bool weaponUpdated, double frameTime)
{
    for (uint32_t i = 0; i < kBarrels; i++)
    {
        Barrel& barrel = barrels[i];
        if (barrel.bound == 1)
            barrel.sprite.Update();
        // Only a weapon updated in this step can have fired in it.
        if (weaponUpdated && weapon.emitterFired[i] == 1)
            barrel.recoilVelocity = -recoilSpeed;
        else if (barrel.recoilVelocity < 0.0f)
        {
            barrel.recoil += barrel.recoilVelocity * static_cast<float>(frameTime);
            // The clamp keeps a long step from carrying the barrel past its full recoil.
            if (barrel.recoil <= -recoilDistance)
            {
                barrel.recoil = -recoilDistance;
                barrel.recoilVelocity = returnSpeed;
            }
        }
        else if (barrel.recoilVelocity > 0.0f)
        {
            barrel.recoil += barrel.recoilVelocity * static_cast<float>(frameTime);
            // Overshoot is cut to exactly 0, which also ends the phase.
            if (barrel.recoil >= 0.0f)
                barrel.recoil = barrel.recoilVelocity = 0.0f;
        }
    }
}

void Turret::Smoke(double frameTime)
{
    // Fractions of a particle carry over between steps. At a rate of 30 and a step of 1/60 second
    // each step adds 0.5, so one particle starts every second step.
    smokeCarry = static_cast<float>(smokeCarry + frameTime * smokeRate);
    const double whole = std::floor(smokeCarry);
    if (!(whole >= 1.0))
        return;
    // All whole particles are taken off, including those above the cap, so a very long step leaves
    // no backlog for later ones.
    smokeCarry = static_cast<float>(smokeCarry - whole);
    const double count = std::min(whole, kMostParticlesPerStep);
    if (particleList != nullptr)
        particleList->StartParticleCluster(smokeParticleIndex, static_cast<uint32_t>(count), x, y, carrierHeading,
                                           velocityX, velocityY);
}

void Turret::Update()
{
    if (initialized == 0 || active == 0)
        return;
    const double frameTime = FrameTime();
    // A destroyed turret only animates its wreck; weapon, barrels and smoke are passed over.
    if (state == kDestroyed)
    {
        if (wreckBound == 1)
            wreck.Update();
        return;
    }
    // The base and gun sprites animate inside this branch, so those of a turret without a weapon
    // stay on their current frame.
    if ((state == kActive || state == kHit || state == kParked) && hasWeapon == 1 && !EnemiesFrozen(effects))
    {
        if (baseBound == 1)
            base.Update();
        if (gunBound == 1)
            gun.Update();
        const bool firing = state == kActive || state == kHit;
        if (firing)
            weapon.Update();
        // Runs after the weapon because it reads which emitters fired in this step. A parked
        // turret passes false, so its barrels finish their recoil without reading those marks.
        UpdateBarrels(firing, frameTime);
    }
    // Stands outside the weapon branch, so a hit turret smokes even when it carries no weapon.
    if (state == kHit && smokes == 1 && !EnemiesFrozen(effects))
        Smoke(frameTime);
}

void Turret::Activate()
{
    if (active == 0)
        return;
    // The previous state is not consulted: a hit turret stops smoking and a parked one may turn
    // again.
    state = kActive;
    if (hasWeapon == 1)
    {
        weapon.Deactivate();
        weapon.Activate();
    }
}

void Turret::Park()
{
    if (active == 0)
        return;
    state = kParked;
    weapon.Deactivate();
}

void Turret::Damage()
{
    if (active == 0)
        return;
    // The turret goes on aiming and firing in this state; what it gains is the smoke in Update. No
    // damage is counted here, so the carrier decides when to call it.
    state = kHit;
    if (hasWeapon == 1)
    {
        weapon.Deactivate();
        weapon.Activate();
    }
}

// Each call starts the explosion and the sound again, whatever the state was, so a carrier wanting
// them once must call it once.
void Turret::Destroy()
{
    if (active == 0)
        return;
    state = kDestroyed;
    if (hasWeapon == 1)
        weapon.Deactivate();
    if (hasDeathExplosion == 1 && explosionManager != nullptr)
        explosionManager->StartExplosion(effects, deathExplosionIndex, baseImage, x, y, height, carrierHeading,
                                         velocityX, velocityY);
    if (hasDeathSound == 1 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(deathSoundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr,
                                         false);
}

bool Turret::FireTurret()
{
    return false;
}

// form 0: plain, 1: with a transform, 2: shadow, 3: shadow with an alpha.
void Turret::DrawParts(const ViewTransform& view, int form, PlayFieldTransform mode, double value)
{
    // A turret that has been started but not yet activated stays invisible, its shadow included.
    if (active == 0 || state == kInactive)
        return;
    // One lambda picks the draw call, so all four public draws share the same rules about which
    // parts are visible.
    auto draw = [&view, form, mode, value](BaseSprite& sprite) {
        switch (form)
        {
        case 0:
            sprite.Draw(view);
            break;
        case 1:
            sprite.Draw(view, mode, value);
            break;
        case 2:
            sprite.DrawShadow(view);
            break;
        default:
            sprite.DrawShadow(view, value);
            break;
        }
    };
    if (state == kDestroyed)
    {
        if (wreckBound == 1)
            draw(wreck);
        return;
    }
    if (baseBound == 1)
        draw(base);
    if (gunBound == 1)
        draw(gun);
    // A barrel needs the record's barrel image, an emitter in its slot and a sprite that was bound
    // at the start; if one is lacking, it is skipped.
    if (hasBarrels == 1)
        for (Barrel& barrel : barrels)
            if (barrel.shown == 1 && barrel.bound == 1)
                draw(barrel.sprite);
}

void Turret::Draw(const ViewTransform& view)
{
    // Form 0 ignores the last two arguments, which only fill the parameter list.
    DrawParts(view, 0, PlayFieldNormal, 1.0);
}

void Turret::Draw(const ViewTransform& view, PlayFieldTransform mode, double intensity)
{
    DrawParts(view, 1, mode, intensity);
}

void Turret::DrawShadow(const ViewTransform& view)
{
    DrawParts(view, 2, PlayFieldNormal, 1.0);
}

void Turret::DrawShadow(const ViewTransform& view, double alpha)
{
    // The alpha travels in the parameter that form 1 uses for intensity.
    DrawParts(view, 3, PlayFieldNormal, alpha);
}
