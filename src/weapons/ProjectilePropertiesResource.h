// The projectile record ('PROJ', 464 bytes): one kind of shot (bullet,
// homing missile, beam or bomb) with its flight values, its impact and trail
// particles, its glow, its bomb landing effects and the kind it splits into,
// and ProjectileProperties, one shot's draw of it.
//
// The record is described once, by the struct and its field table below; the
// manager's reader, the data builder, the fuzz target and the tests all go
// through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "PlatformFolders.h"
#include "RecordEditing.h"
#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

class SpriteImage;

struct ProjectilePropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("PROJ");
    static constexpr uint32_t kVersion = 0x01010101;
    // Records of this version or older go through the upgrade hook.
    static constexpr uint32_t kUpgradeThreshold = 0x01010100;
    static constexpr uint32_t kNone = 99999999;

    enum Kind : uint32_t
    {
        kBullet = 1,
        kMissile = 2,
        kBeam = 3,
        kBomb = 4,
    };

    uint32_t header[8];
    uint32_t imageID;
    uint32_t image;  // stored slot, never read: images are looked up by ID
    uint32_t projectileType;
    float bulletLifetime, bulletSpeed, bulletAcceleration, bulletSideAcceleration;
    uint32_t bulletRandomSideDirection;
    float bulletFadeTime;
    float forwardWaveFrequency, forwardWaveAmplitude, forwardWavePhase;
    float sideWaveFrequency, sideWaveAmplitude, sideWavePhase;
    float waveRampTime;
    uint32_t jitterEnabled;
    float jitterAngle, jitterInterval, spinRate;
    uint32_t randomSpinDirection;
    uint32_t reserved1[10];
    uint32_t missileGuidance;
    float missileLifetime, missileMinSpeed, missileMaxSpeed, missileAcceleration;
    float missileMinTurnRate, missileMaxTurnRate, missileFadeTime;
    float acquisitionHalfAngle, acquisitionRange;
    uint32_t showLockWarning;
    float splitBearingRandomness;
    uint32_t reserved2[6];
    float beamLifetime, beamMinSpeed, beamMaxSpeed, beamAcceleration, beamMaxLength, beamFadeTime;
    uint32_t useWaterSplooshParticles, waterSplooshParticleID, waterSplooshParticleIndex, waterSplooshParticleCount;
    uint32_t splitProjectileID, splitProjectileIndex, splitCount;
    float splitSpread, splitBearingOffset;
    uint32_t maxSplitDepth;
    float bombStartSpeed, bombEndSpeed, bombFallTime;
    uint32_t bombAnimation;
    float bombBlastRadius;
    uint32_t useCraterImage, craterImageID, craterImage;
    uint32_t useWaterSplashImage, waterSplashImageID, waterSplashImage;
    uint32_t useWaterSound, waterSoundID, waterSoundIndex;
    uint32_t usePrimaryParticles, primaryParticleID, primaryParticleIndex, primaryParticleCount;
    uint32_t useSecondaryParticles, secondaryParticleID, secondaryParticleIndex, secondaryParticleCount;
    uint32_t useFlightParticles, flightParticleID, flightParticleIndex;
    float flightParticleRate;
    uint32_t useGlowImage, glowImageID, glowImage;
    float glowRed, glowGreen, glowBlue;
    uint32_t drawAdditive;
    uint32_t useDeathSound, deathSoundID, deathSoundIndex;
    float lifetimeVariation, bearingSpread;
    uint32_t continuesAfterHit, animateOverLifetime;
    uint32_t reserved3[3];
};
static_assert(sizeof(ProjectilePropertiesResource) == 464);
static_assert(offsetof(ProjectilePropertiesResource, imageID) == 32);
static_assert(offsetof(ProjectilePropertiesResource, projectileType) == 40);
static_assert(offsetof(ProjectilePropertiesResource, randomSpinDirection) == 112);
static_assert(offsetof(ProjectilePropertiesResource, missileGuidance) == 156);
static_assert(offsetof(ProjectilePropertiesResource, splitBearingRandomness) == 200);
static_assert(offsetof(ProjectilePropertiesResource, beamLifetime) == 228);
static_assert(offsetof(ProjectilePropertiesResource, useWaterSplooshParticles) == 252);
static_assert(offsetof(ProjectilePropertiesResource, splitProjectileID) == 268);
static_assert(offsetof(ProjectilePropertiesResource, bombStartSpeed) == 292);
static_assert(offsetof(ProjectilePropertiesResource, craterImage) == 320);
static_assert(offsetof(ProjectilePropertiesResource, waterSplashImage) == 332);
static_assert(offsetof(ProjectilePropertiesResource, usePrimaryParticles) == 348);
static_assert(offsetof(ProjectilePropertiesResource, glowImage) == 404);
static_assert(offsetof(ProjectilePropertiesResource, deathSoundIndex) == 432);
static_assert(offsetof(ProjectilePropertiesResource, animateOverLifetime) == 448);
static_assert(offsetof(ProjectilePropertiesResource, reserved3) == 452);

// Every field. Numbers (words and floats alike) and the reserved words are
// 4-byte values converted by the container's byte order; the four image
// slots are kept as they are.
#define PROJECTILE_NUMBER(member) RECORD_FIELD(ProjectilePropertiesResource, member, ResourceLayout::kSwapAlways)
#define PROJECTILE_SLOT(member) RECORD_FIELD(ProjectilePropertiesResource, member, ResourceLayout::kText)
namespace ProjectileLayout {

constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1500;
constexpr uint32_t kCapacity = 500;

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(ProjectilePropertiesResource, header, ResourceLayout::kSwapAlways),
    PROJECTILE_NUMBER(imageID), PROJECTILE_SLOT(image), PROJECTILE_NUMBER(projectileType),
    PROJECTILE_NUMBER(bulletLifetime), PROJECTILE_NUMBER(bulletSpeed), PROJECTILE_NUMBER(bulletAcceleration),
    PROJECTILE_NUMBER(bulletSideAcceleration), PROJECTILE_NUMBER(bulletRandomSideDirection),
    PROJECTILE_NUMBER(bulletFadeTime), PROJECTILE_NUMBER(forwardWaveFrequency),
    PROJECTILE_NUMBER(forwardWaveAmplitude), PROJECTILE_NUMBER(forwardWavePhase),
    PROJECTILE_NUMBER(sideWaveFrequency), PROJECTILE_NUMBER(sideWaveAmplitude), PROJECTILE_NUMBER(sideWavePhase),
    PROJECTILE_NUMBER(waveRampTime), PROJECTILE_NUMBER(jitterEnabled), PROJECTILE_NUMBER(jitterAngle),
    PROJECTILE_NUMBER(jitterInterval), PROJECTILE_NUMBER(spinRate), PROJECTILE_NUMBER(randomSpinDirection),
    RECORD_ARRAY(ProjectilePropertiesResource, reserved1, ResourceLayout::kSwapAlways),
    PROJECTILE_NUMBER(missileGuidance), PROJECTILE_NUMBER(missileLifetime), PROJECTILE_NUMBER(missileMinSpeed),
    PROJECTILE_NUMBER(missileMaxSpeed), PROJECTILE_NUMBER(missileAcceleration),
    PROJECTILE_NUMBER(missileMinTurnRate), PROJECTILE_NUMBER(missileMaxTurnRate),
    PROJECTILE_NUMBER(missileFadeTime), PROJECTILE_NUMBER(acquisitionHalfAngle),
    PROJECTILE_NUMBER(acquisitionRange), PROJECTILE_NUMBER(showLockWarning),
    PROJECTILE_NUMBER(splitBearingRandomness),
    RECORD_ARRAY(ProjectilePropertiesResource, reserved2, ResourceLayout::kSwapAlways),
    PROJECTILE_NUMBER(beamLifetime), PROJECTILE_NUMBER(beamMinSpeed), PROJECTILE_NUMBER(beamMaxSpeed),
    PROJECTILE_NUMBER(beamAcceleration), PROJECTILE_NUMBER(beamMaxLength), PROJECTILE_NUMBER(beamFadeTime),
    PROJECTILE_NUMBER(useWaterSplooshParticles), PROJECTILE_NUMBER(waterSplooshParticleID),
    PROJECTILE_NUMBER(waterSplooshParticleIndex), PROJECTILE_NUMBER(waterSplooshParticleCount),
    PROJECTILE_NUMBER(splitProjectileID), PROJECTILE_NUMBER(splitProjectileIndex), PROJECTILE_NUMBER(splitCount),
    PROJECTILE_NUMBER(splitSpread), PROJECTILE_NUMBER(splitBearingOffset), PROJECTILE_NUMBER(maxSplitDepth),
    PROJECTILE_NUMBER(bombStartSpeed), PROJECTILE_NUMBER(bombEndSpeed), PROJECTILE_NUMBER(bombFallTime),
    PROJECTILE_NUMBER(bombAnimation), PROJECTILE_NUMBER(bombBlastRadius),
    PROJECTILE_NUMBER(useCraterImage), PROJECTILE_NUMBER(craterImageID), PROJECTILE_SLOT(craterImage),
    PROJECTILE_NUMBER(useWaterSplashImage), PROJECTILE_NUMBER(waterSplashImageID), PROJECTILE_SLOT(waterSplashImage),
    PROJECTILE_NUMBER(useWaterSound), PROJECTILE_NUMBER(waterSoundID), PROJECTILE_NUMBER(waterSoundIndex),
    PROJECTILE_NUMBER(usePrimaryParticles), PROJECTILE_NUMBER(primaryParticleID),
    PROJECTILE_NUMBER(primaryParticleIndex), PROJECTILE_NUMBER(primaryParticleCount),
    PROJECTILE_NUMBER(useSecondaryParticles), PROJECTILE_NUMBER(secondaryParticleID),
    PROJECTILE_NUMBER(secondaryParticleIndex), PROJECTILE_NUMBER(secondaryParticleCount),
    PROJECTILE_NUMBER(useFlightParticles), PROJECTILE_NUMBER(flightParticleID),
    PROJECTILE_NUMBER(flightParticleIndex), PROJECTILE_NUMBER(flightParticleRate),
    PROJECTILE_NUMBER(useGlowImage), PROJECTILE_NUMBER(glowImageID), PROJECTILE_SLOT(glowImage),
    PROJECTILE_NUMBER(glowRed), PROJECTILE_NUMBER(glowGreen), PROJECTILE_NUMBER(glowBlue),
    PROJECTILE_NUMBER(drawAdditive), PROJECTILE_NUMBER(useDeathSound), PROJECTILE_NUMBER(deathSoundID),
    PROJECTILE_NUMBER(deathSoundIndex), PROJECTILE_NUMBER(lifetimeVariation), PROJECTILE_NUMBER(bearingSpread),
    PROJECTILE_NUMBER(continuesAfterHit), PROJECTILE_NUMBER(animateOverLifetime),
    RECORD_ARRAY(ProjectilePropertiesResource, reserved3, ResourceLayout::kSwapAlways),
};
#undef PROJECTILE_NUMBER
#undef PROJECTILE_SLOT
static_assert(RecordLayout::Fits(kFields, sizeof(ProjectilePropertiesResource)));
// The record's own fields, after the versioned header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace ProjectileLayout

// The record's rules (ProjectileRecord.cpp), in host order: the record a new one
// starts as, the validation (true when it changed a field) and the editor's
// duplicate test.
void MakeDefaultProjectileRecord(ProjectilePropertiesResource* record);
bool ValidateProjectileRecord(ProjectilePropertiesResource* record);
bool SameProjectileValues(const ProjectilePropertiesResource& a, const ProjectilePropertiesResource& b);

#define PROJECTILE_AT(member) uint32_t(offsetof(ProjectilePropertiesResource, member))

// What the duplicate test compares: the image ID and every value but the
// image slots, the particle index words, the reserved words, the lock
// warning, the split bearing randomness and the split fields.
#define PROJECTILE_WORDS(first, last) \
    record_editing::Words(PROJECTILE_AT(first), PROJECTILE_AT(last) + 4 - PROJECTILE_AT(first))
inline constexpr record_editing::Stretch kProjectileComparedStretches[] = {
    PROJECTILE_WORDS(imageID, imageID),
    PROJECTILE_WORDS(projectileType, randomSpinDirection),
    PROJECTILE_WORDS(missileGuidance, acquisitionRange),
    PROJECTILE_WORDS(beamLifetime, waterSplooshParticleCount),
    PROJECTILE_WORDS(bombStartSpeed, craterImageID),
    PROJECTILE_WORDS(useWaterSplashImage, waterSplashImageID),
    PROJECTILE_WORDS(useWaterSound, primaryParticleID),
    PROJECTILE_WORDS(primaryParticleCount, secondaryParticleID),
    PROJECTILE_WORDS(secondaryParticleCount, flightParticleID),
    PROJECTILE_WORDS(flightParticleRate, glowImageID),
    PROJECTILE_WORDS(glowRed, animateOverLifetime),
};
static_assert(record_editing::Fits(kProjectileComparedStretches, sizeof(ProjectilePropertiesResource)));
#undef PROJECTILE_WORDS
#undef PROJECTILE_AT

// One shot's draw of a record (ProjectileList builds it at every start):
// floats widened, flags as bools, angles in radians except the wave phases,
// the acquisition half-angle and the bearing spread; references in use only
// when their flag is set and they resolved.
struct ProjectileProperties
{
    static constexpr uint32_t kNone = ProjectilePropertiesResource::kNone;
    // Target types, as Projectile::MissileTargetType.
    static constexpr int32_t kTargetNone = 0;
    static constexpr int32_t kTargetPlayer = 2;

    uint32_t projectileType = ProjectilePropertiesResource::kBullet;
    double bulletLifetime = 1, bulletSpeed = 100, bulletAcceleration = 0, bulletSideAcceleration = 0;
    double bulletFadeTime = 0.5;
    double forwardWaveFrequency = 1, forwardWaveAmplitude = 0, forwardWavePhase = 0;
    double sideWaveFrequency = 1, sideWaveAmplitude = 0, sideWavePhase = 0;
    double waveRampTime = 0;
    bool jitterEnabled = false;
    double jitterAngle = 0, jitterInterval = 0, spinRate = 0;
    uint32_t missileGuidance = 1;
    double missileLifetime = 1, missileMinSpeed = 100, missileMaxSpeed = 100, missileAcceleration = 0;
    double missileMinTurnRate = 0, missileMaxTurnRate = 0, missileFadeTime = 0.5;
    int32_t initialTargetType = kTargetNone;
    double acquisitionHalfAngle = 90, acquisitionRange = 300, acquisitionRangeSquared = 90000;
    bool showLockWarning = false;
    double beamLifetime = 1, beamMinSpeed = 100, beamMaxSpeed = 100, beamAcceleration = 0, beamMaxLength = 100;
    double beamFadeTime = 0.5;
    double bombStartSpeed = 100, bombEndSpeed = 25, bombFallTime = 1;
    uint32_t bombAnimation = 1;
    double bombBlastRadius = 0;
    bool useCraterImage = false;
    SpriteImage* craterImage = nullptr;
    bool useWaterSplashImage = false;
    SpriteImage* waterSplashImage = nullptr;
    bool useWaterSound = false;
    uint32_t waterSoundIndex = kNone;
    bool useWaterSplooshParticles = false;
    uint32_t waterSplooshParticleIndex = kNone, waterSplooshParticleCount = 0;
    bool usePrimaryParticles = false;
    uint32_t primaryParticleIndex = kNone, primaryParticleCount = 0;
    bool useSecondaryParticles = false;
    uint32_t secondaryParticleIndex = kNone, secondaryParticleCount = 0;
    bool useFlightParticles = false;
    uint32_t flightParticleIndex = kNone;
    double flightParticleRate = 0;
    bool useGlowImage = false;
    SpriteImage* glowImage = nullptr;
    double glowRed = 1, glowGreen = 1, glowBlue = 1;
    bool drawAdditive = false;
    bool useDeathSound = false;
    uint32_t deathSoundIndex = kNone;
    double lifetimeVariation = 0, bearingSpread = 0;
    bool continuesAfterHit = false, animateOverLifetime = false;
    bool splits = false;
    uint32_t splitProjectileIndex = kNone, splitCount = 0;
    double splitSpread = 0, splitBearingOffset = 0, splitBearingRandomness = 0;
    uint32_t maxSplitDepth = 0;
};

// How one shot's draw takes its record's values (ProjectileManager::
// MakeProperties): a number widened to double and scaled (degrees into
// radians, a percentage into a fraction; a scale of 1 keeps it bit for bit),
// a word as it is, a flag as true when it is 1. Each kind of shot takes the
// block of its kind, then the values every kind shares; what depends on more
// than one field (the images, the references in use, the random signs) the
// draw works out itself.
namespace ProjectileDraw {

using R = ProjectilePropertiesResource;
using P = ProjectileProperties;

inline constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

struct Number
{
    float R::*from;
    double P::*to;
    double scale = 1.0;
};
struct Word
{
    uint32_t R::*from;
    uint32_t P::*to;
};
struct Flag
{
    uint32_t R::*from;
    bool P::*to;
};
struct Block
{
    std::span<const Number> numbers;
    std::span<const Word> words;
    std::span<const Flag> flags;
};

inline constexpr Number kBulletNumbers[] = {
    {&R::bulletLifetime, &P::bulletLifetime}, {&R::bulletSpeed, &P::bulletSpeed},
    {&R::bulletAcceleration, &P::bulletAcceleration}, {&R::bulletSideAcceleration, &P::bulletSideAcceleration},
    {&R::bulletFadeTime, &P::bulletFadeTime}, {&R::forwardWaveFrequency, &P::forwardWaveFrequency},
    {&R::forwardWaveAmplitude, &P::forwardWaveAmplitude}, {&R::forwardWavePhase, &P::forwardWavePhase},
    {&R::sideWaveFrequency, &P::sideWaveFrequency}, {&R::sideWaveAmplitude, &P::sideWaveAmplitude},
    {&R::sideWavePhase, &P::sideWavePhase}, {&R::waveRampTime, &P::waveRampTime},
    {&R::jitterAngle, &P::jitterAngle, kRadiansPerDegree}, {&R::jitterInterval, &P::jitterInterval},
    {&R::spinRate, &P::spinRate, kRadiansPerDegree}};
inline constexpr Flag kBulletFlags[] = {{&R::jitterEnabled, &P::jitterEnabled}};

inline constexpr Number kMissileNumbers[] = {
    {&R::missileLifetime, &P::missileLifetime}, {&R::missileMinSpeed, &P::missileMinSpeed},
    {&R::missileMaxSpeed, &P::missileMaxSpeed}, {&R::missileAcceleration, &P::missileAcceleration},
    {&R::missileMinTurnRate, &P::missileMinTurnRate, kRadiansPerDegree},
    {&R::missileMaxTurnRate, &P::missileMaxTurnRate, kRadiansPerDegree},
    {&R::missileFadeTime, &P::missileFadeTime}, {&R::acquisitionHalfAngle, &P::acquisitionHalfAngle},
    {&R::acquisitionRange, &P::acquisitionRange}};
inline constexpr Word kMissileWords[] = {{&R::missileGuidance, &P::missileGuidance}};
inline constexpr Flag kMissileFlags[] = {{&R::showLockWarning, &P::showLockWarning}};

inline constexpr Number kBeamNumbers[] = {
    {&R::beamLifetime, &P::beamLifetime}, {&R::beamMinSpeed, &P::beamMinSpeed},
    {&R::beamMaxSpeed, &P::beamMaxSpeed}, {&R::beamAcceleration, &P::beamAcceleration},
    {&R::beamMaxLength, &P::beamMaxLength}, {&R::beamFadeTime, &P::beamFadeTime}};

inline constexpr Number kBombNumbers[] = {
    {&R::bombStartSpeed, &P::bombStartSpeed}, {&R::bombEndSpeed, &P::bombEndSpeed},
    {&R::bombFallTime, &P::bombFallTime}, {&R::bombBlastRadius, &P::bombBlastRadius}};
inline constexpr Word kBombWords[] = {
    {&R::bombAnimation, &P::bombAnimation}, {&R::waterSoundIndex, &P::waterSoundIndex},
    {&R::waterSplooshParticleIndex, &P::waterSplooshParticleIndex},
    {&R::waterSplooshParticleCount, &P::waterSplooshParticleCount}};

inline constexpr Number kSharedNumbers[] = {
    {&R::flightParticleRate, &P::flightParticleRate}, {&R::glowRed, &P::glowRed}, {&R::glowGreen, &P::glowGreen},
    {&R::glowBlue, &P::glowBlue}, {&R::lifetimeVariation, &P::lifetimeVariation},
    {&R::bearingSpread, &P::bearingSpread}, {&R::splitSpread, &P::splitSpread, kRadiansPerDegree},
    {&R::splitBearingOffset, &P::splitBearingOffset, kRadiansPerDegree},
    {&R::splitBearingRandomness, &P::splitBearingRandomness, 0.01}};
inline constexpr Word kSharedWords[] = {
    {&R::projectileType, &P::projectileType}, {&R::primaryParticleIndex, &P::primaryParticleIndex},
    {&R::primaryParticleCount, &P::primaryParticleCount}, {&R::secondaryParticleIndex, &P::secondaryParticleIndex},
    {&R::secondaryParticleCount, &P::secondaryParticleCount}, {&R::flightParticleIndex, &P::flightParticleIndex},
    {&R::deathSoundIndex, &P::deathSoundIndex}, {&R::splitProjectileIndex, &P::splitProjectileIndex},
    {&R::splitCount, &P::splitCount}, {&R::maxSplitDepth, &P::maxSplitDepth}};
inline constexpr Flag kSharedFlags[] = {
    {&R::usePrimaryParticles, &P::usePrimaryParticles}, {&R::useSecondaryParticles, &P::useSecondaryParticles},
    {&R::useFlightParticles, &P::useFlightParticles}, {&R::useGlowImage, &P::useGlowImage},
    {&R::drawAdditive, &P::drawAdditive}, {&R::useDeathSound, &P::useDeathSound},
    {&R::continuesAfterHit, &P::continuesAfterHit}, {&R::animateOverLifetime, &P::animateOverLifetime}};

inline constexpr Block kShared{kSharedNumbers, kSharedWords, kSharedFlags};

// The block of a kind of shot; a kind not known flies as a bullet.
constexpr Block KindBlock(uint32_t kind)
{
    switch (kind)
    {
    case R::kMissile:
        return {kMissileNumbers, kMissileWords, kMissileFlags};
    case R::kBeam:
        return {kBeamNumbers, {}, {}};
    case R::kBomb:
        return {kBombNumbers, kBombWords, {}};
    default:
        return {kBulletNumbers, {}, kBulletFlags};
    }
}

} // namespace ProjectileDraw
