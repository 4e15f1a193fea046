// One shot's draw of a projectile record takes every value of the record's
// block for its kind and of the blocks every kind shares, exactly: floats
// widened to double (bit for bit), angles turned into radians, flags into
// bools, references in use only when flagged and resolved. The values of the
// other kinds' blocks stay at the draw's defaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ProjectileFixture.h"
#include "RandomNumber.h"

namespace {

using Record = ProjectilePropertiesResource;
using Props = ProjectileProperties;

// The checks compare doubles exactly, so expected angles are formed by multiplying the widened
// float by this one factor. Another order of multiplying and dividing could round differently in
// the last bit.
constexpr double kDegree = 3.141592653589793 / 180.0;

// A float none of whose values is exact in decimal, distinct per call.
struct Values
{
    // Kept as a float, so the values are 0.1f, about 0.2f and so on. Widened, 0.1f is about
    // 0.1000000015 and not the double 0.1, so a value that took another route than plain widening
    // shows.
    float next = 0.0f;
    // Adds before returning, so the first value is 0.1f and not 0, which a field that was never
    // filled could also hold.
    float operator()() { return next += 0.1f; }
};

// Every float of every block distinct, every flag set, the references found.
Record Full(uint32_t kind)
{
    // A new counter for each record, so two records of different kinds hold the same floats.
    Values v;
    return ProjectileFixture::Kind(kind, [&v](Record& r) {
        // The position in this list decides the value: bulletLifetime gets 0.1f, bulletSpeed about
        // 0.2f, bearingSpread the largest. Inserting a field shifts the later ones, which does no
        // harm because the tests read their expected values from the same record.
        for (float* f : {&r.bulletLifetime, &r.bulletSpeed, &r.bulletAcceleration, &r.bulletSideAcceleration,
                         &r.bulletFadeTime, &r.forwardWaveFrequency, &r.forwardWaveAmplitude, &r.forwardWavePhase,
                         &r.sideWaveFrequency, &r.sideWaveAmplitude, &r.sideWavePhase, &r.waveRampTime,
                         &r.jitterAngle, &r.jitterInterval, &r.spinRate, &r.missileLifetime, &r.missileMinSpeed,
                         &r.missileMaxSpeed, &r.missileAcceleration, &r.missileMinTurnRate, &r.missileMaxTurnRate,
                         &r.missileFadeTime, &r.acquisitionHalfAngle, &r.acquisitionRange,
                         &r.splitBearingRandomness, &r.beamLifetime, &r.beamMinSpeed, &r.beamMaxSpeed,
                         &r.beamAcceleration, &r.beamMaxLength, &r.beamFadeTime, &r.splitSpread,
                         &r.splitBearingOffset, &r.bombStartSpeed, &r.bombEndSpeed, &r.bombFallTime,
                         &r.bombBlastRadius, &r.flightParticleRate, &r.glowRed, &r.glowGreen, &r.glowBlue,
                         &r.lifetimeVariation, &r.bearingSpread})
            *f = v();
        // With both flags set a bullet has two signs to draw. The other kinds get the same flags,
        // so their tests can show that they leave the generator alone.
        r.bulletRandomSideDirection = r.randomSpinDirection = 1;
        r.jitterEnabled = r.showLockWarning = r.drawAdditive = r.continuesAfterHit = r.animateOverLifetime = 1;
        r.missileGuidance = 3, r.bombAnimation = 2;
        // Each reference needs its flag and an ID that resolves, so the IDs are those of sheets
        // named by the fixture.
        r.useCraterImage = 1, r.craterImageID = ProjectileFixture::kCraterSheet;
        r.useWaterSplashImage = 1, r.waterSplashImageID = ProjectileFixture::kSplashSheet;
        r.useGlowImage = 1, r.glowImageID = ProjectileFixture::kSparkSheet;
        // The indexes and counts from here on run from 41 to 52 without repeating, so two fields
        // exchanged by mistake cannot pass.
        r.useWaterSound = 1, r.waterSoundIndex = 41;
        r.useWaterSplooshParticles = 1, r.waterSplooshParticleIndex = 42, r.waterSplooshParticleCount = 43;
        r.usePrimaryParticles = 1, r.primaryParticleIndex = 44, r.primaryParticleCount = 45;
        r.useSecondaryParticles = 1, r.secondaryParticleIndex = 46, r.secondaryParticleCount = 47;
        r.useFlightParticles = 1, r.flightParticleIndex = 48;
        r.useDeathSound = 1, r.deathSoundIndex = 49;
        r.splitProjectileIndex = 50, r.splitCount = 51, r.maxSplitDepth = 52;
    });
}

class ProjectileDrawValuesTest : public ProjectileFixture
{
protected:
    // The draw of `record` held as 1000, as given (its index words too).
    Props Draw(const Record& record, RandomGenerator& random)
    {
        uint32_t index = 0;
        // A test may draw more than once, so the record is added the first time and reused
        // afterwards.
        if (!manager->GetResourceIndex(1000, &index))
            index = Add(1000, record);
        *manager->GetProjectile(index) = record;
        Props p;
        EXPECT_TRUE(manager->MakeProperties(random, index, &p));
        return p;
    }
};

struct Expected
{
    const char* name;
    // Both sides are doubles, and a float widens to double without loss, so the comparison needs
    // no tolerance.
    double drawn, wanted;
};

void ExpectAll(const std::vector<Expected>& values)
{
    // EXPECT_EQ carries on after a mismatch, so one run names all the wrong fields.
    for (const Expected& e : values)
        EXPECT_EQ(e.drawn, e.wanted) << e.name;
}

// The blocks every kind shares.
void ExpectShared(const Props& p, const Record& r)
{
    // Units differ within the shared blocks: splitSpread and splitBearingOffset are turned into
    // radians, bearingSpread is taken as stored, and splitBearingRandomness is a percentage, so a
    // stored value near 2.5 is drawn as about 0.025.
    ExpectAll({
        {"flightParticleRate", p.flightParticleRate, double(r.flightParticleRate)},
        {"glowRed", p.glowRed, double(r.glowRed)},
        {"glowGreen", p.glowGreen, double(r.glowGreen)},
        {"glowBlue", p.glowBlue, double(r.glowBlue)},
        {"lifetimeVariation", p.lifetimeVariation, double(r.lifetimeVariation)},
        {"bearingSpread", p.bearingSpread, double(r.bearingSpread)},
        {"splitSpread", p.splitSpread, double(r.splitSpread) * kDegree},
        {"splitBearingOffset", p.splitBearingOffset, double(r.splitBearingOffset) * kDegree},
        {"splitBearingRandomness", p.splitBearingRandomness, double(r.splitBearingRandomness) * 0.01},
    });
    // The kind is passed on as stored, so the unknown kind 9 stays 9 although it flies as a
    // bullet.
    EXPECT_EQ(p.projectileType, r.projectileType);
    EXPECT_TRUE(p.usePrimaryParticles && p.useSecondaryParticles && p.useFlightParticles);
    EXPECT_EQ(p.primaryParticleIndex, 44u);
    EXPECT_EQ(p.primaryParticleCount, 45u);
    EXPECT_EQ(p.secondaryParticleIndex, 46u);
    EXPECT_EQ(p.secondaryParticleCount, 47u);
    EXPECT_EQ(p.flightParticleIndex, 48u);
    EXPECT_TRUE(p.useGlowImage);
    EXPECT_NE(p.glowImage, nullptr);
    EXPECT_TRUE(p.drawAdditive && p.useDeathSound && p.continuesAfterHit && p.animateOverLifetime);
    EXPECT_EQ(p.deathSoundIndex, 49u);
    // Full sets no flag for splitting, only the projectile index, the count and the depth, and
    // these must be enough to turn it on.
    EXPECT_TRUE(p.splits);
    EXPECT_EQ(p.splitProjectileIndex, 50u);
    EXPECT_EQ(p.splitCount, 51u);
    EXPECT_EQ(p.maxSplitDepth, 52u);
}

TEST_F(ProjectileDrawValuesTest, ABulletTakesItsBlockAndTheSharedOnesAndDrawsItsTwoSigns)
{
    for (uint32_t kind : {uint32_t(Record::kBullet), 9u})  // a kind not known flies as a bullet
    {
        SCOPED_TRACE(kind);
        const Record r = Full(kind);
        state.random.Seed(1234);
        // Copied after seeding and before the draw, so it yields the same numbers that the draw is
        // about to use.
        RandomGenerator signs = state.random;
        // The side sign must be taken before the spin sign, as the draw does. A number of 0.5 or
        // more gives +1, a smaller one -1.
        const double side = signs.Unit() >= 0.5 ? 1.0 : -1.0;
        const double spin = signs.Unit() >= 0.5 ? 1.0 : -1.0;
        const Props p = Draw(r, state.random);
        // Equal generators mean that the draw used exactly these two numbers. One more or fewer
        // would shift everything drawn afterwards.
        EXPECT_EQ(state.random, signs);
        ExpectAll({
            {"bulletLifetime", p.bulletLifetime, double(r.bulletLifetime)},
            {"bulletSpeed", p.bulletSpeed, double(r.bulletSpeed)},
            {"bulletAcceleration", p.bulletAcceleration, double(r.bulletAcceleration)},
            {"bulletSideAcceleration", p.bulletSideAcceleration, double(r.bulletSideAcceleration) * side},
            {"bulletFadeTime", p.bulletFadeTime, double(r.bulletFadeTime)},
            {"forwardWaveFrequency", p.forwardWaveFrequency, double(r.forwardWaveFrequency)},
            {"forwardWaveAmplitude", p.forwardWaveAmplitude, double(r.forwardWaveAmplitude)},
            {"forwardWavePhase", p.forwardWavePhase, double(r.forwardWavePhase)},
            {"sideWaveFrequency", p.sideWaveFrequency, double(r.sideWaveFrequency)},
            {"sideWaveAmplitude", p.sideWaveAmplitude, double(r.sideWaveAmplitude)},
            {"sideWavePhase", p.sideWavePhase, double(r.sideWavePhase)},
            {"waveRampTime", p.waveRampTime, double(r.waveRampTime)},
            {"jitterAngle", p.jitterAngle, double(r.jitterAngle) * kDegree},
            {"jitterInterval", p.jitterInterval, double(r.jitterInterval)},
            {"spinRate", p.spinRate, double(r.spinRate) * kDegree * spin},
            // The other kinds' blocks keep the draw's defaults.
            {"missileLifetime", p.missileLifetime, Props{}.missileLifetime},
            {"beamMaxLength", p.beamMaxLength, Props{}.beamMaxLength},
            {"bombFallTime", p.bombFallTime, Props{}.bombFallTime},
        });
        EXPECT_TRUE(p.jitterEnabled);
        // The record sets this flag and those of the landing effects, but they belong to missiles
        // and bombs, so a bullet must leave them off.
        EXPECT_FALSE(p.showLockWarning);
        EXPECT_FALSE(p.useCraterImage || p.useWaterSplashImage || p.useWaterSound || p.useWaterSplooshParticles);
        ExpectShared(p, r);
    }
}

TEST_F(ProjectileDrawValuesTest, AMissileTakesItsBlockAndTheSharedOnes)
{
    const Record r = Full(Record::kMissile);
    state.random.Seed(1234);
    const Props p = Draw(r, state.random);
    // No number was drawn, although the record has both random direction flags set: those matter
    // only to a bullet.
    EXPECT_EQ(state.random.numberCranks, 0u);
    // The turn rates become radians, but acquisitionHalfAngle is taken as stored. The range is
    // widened before it is squared, so about 2.4 gives about 5.76 at double precision; squaring as
    // floats would round earlier.
    ExpectAll({
        {"missileLifetime", p.missileLifetime, double(r.missileLifetime)},
        {"missileMinSpeed", p.missileMinSpeed, double(r.missileMinSpeed)},
        {"missileMaxSpeed", p.missileMaxSpeed, double(r.missileMaxSpeed)},
        {"missileAcceleration", p.missileAcceleration, double(r.missileAcceleration)},
        {"missileMinTurnRate", p.missileMinTurnRate, double(r.missileMinTurnRate) * kDegree},
        {"missileMaxTurnRate", p.missileMaxTurnRate, double(r.missileMaxTurnRate) * kDegree},
        {"missileFadeTime", p.missileFadeTime, double(r.missileFadeTime)},
        {"acquisitionHalfAngle", p.acquisitionHalfAngle, double(r.acquisitionHalfAngle)},
        {"acquisitionRange", p.acquisitionRange, double(r.acquisitionRange)},
        {"acquisitionRangeSquared", p.acquisitionRangeSquared,
         double(r.acquisitionRange) * double(r.acquisitionRange)},
        {"bulletSpeed", p.bulletSpeed, Props{}.bulletSpeed},
        {"spinRate", p.spinRate, Props{}.spinRate},
        {"beamLifetime", p.beamLifetime, Props{}.beamLifetime},
        {"bombStartSpeed", p.bombStartSpeed, Props{}.bombStartSpeed},
    });
    EXPECT_EQ(p.missileGuidance, 3u);
    EXPECT_TRUE(p.showLockWarning);
    // The record has jitter on, but the flag belongs to the bullet block.
    EXPECT_FALSE(p.jitterEnabled);
    ExpectShared(p, r);
}

TEST_F(ProjectileDrawValuesTest, ABeamTakesItsBlockAndTheSharedOnes)
{
    const Record r = Full(Record::kBeam);
    state.random.Seed(1234);
    const Props p = Draw(r, state.random);
    EXPECT_EQ(state.random.numberCranks, 0u);
    ExpectAll({
        {"beamLifetime", p.beamLifetime, double(r.beamLifetime)},
        {"beamMinSpeed", p.beamMinSpeed, double(r.beamMinSpeed)},
        {"beamMaxSpeed", p.beamMaxSpeed, double(r.beamMaxSpeed)},
        {"beamAcceleration", p.beamAcceleration, double(r.beamAcceleration)},
        {"beamMaxLength", p.beamMaxLength, double(r.beamMaxLength)},
        {"beamFadeTime", p.beamFadeTime, double(r.beamFadeTime)},
        {"bulletLifetime", p.bulletLifetime, Props{}.bulletLifetime},
        {"missileFadeTime", p.missileFadeTime, Props{}.missileFadeTime},
        {"bombBlastRadius", p.bombBlastRadius, Props{}.bombBlastRadius},
    });
    // The record holds 3 here, so the default shows that the beam did not pick up the missile's
    // word.
    EXPECT_EQ(p.missileGuidance, Props{}.missileGuidance);
    ExpectShared(p, r);
}

TEST_F(ProjectileDrawValuesTest, ABombTakesItsBlockItsLandingEffectsAndTheSharedOnes)
{
    const Record r = Full(Record::kBomb);
    state.random.Seed(1234);
    const Props p = Draw(r, state.random);
    EXPECT_EQ(state.random.numberCranks, 0u);
    ExpectAll({
        {"bombStartSpeed", p.bombStartSpeed, double(r.bombStartSpeed)},
        {"bombEndSpeed", p.bombEndSpeed, double(r.bombEndSpeed)},
        {"bombFallTime", p.bombFallTime, double(r.bombFallTime)},
        {"bombBlastRadius", p.bombBlastRadius, double(r.bombBlastRadius)},
        {"bulletFadeTime", p.bulletFadeTime, Props{}.bulletFadeTime},
        {"missileAcceleration", p.missileAcceleration, Props{}.missileAcceleration},
        {"beamFadeTime", p.beamFadeTime, Props{}.beamFadeTime},
    });
    EXPECT_EQ(p.bombAnimation, 2u);
    EXPECT_TRUE(p.useCraterImage && p.useWaterSplashImage && p.useWaterSound && p.useWaterSplooshParticles);
    EXPECT_NE(p.craterImage, nullptr);
    EXPECT_NE(p.waterSplashImage, nullptr);
    // Different pointers show that the two images were not both filled from one reference.
    EXPECT_NE(p.craterImage, p.waterSplashImage);
    EXPECT_EQ(p.waterSoundIndex, 41u);
    EXPECT_EQ(p.waterSplooshParticleIndex, 42u);
    EXPECT_EQ(p.waterSplooshParticleCount, 43u);
    ExpectShared(p, r);

    // Unflagged or unresolved, a bomb's landing effects are not in use.
    Record off = r;
    off.useCraterImage = 0;
    off.waterSplashImageID = 7000;  // no such sheet
    off.waterSoundIndex = Record::kNone;
    off.useWaterSplooshParticles = 0;
    // Draw overwrites the same record and runs no reference update of its own, so the changed
    // words alone must be enough to turn the effects off.
    const Props q = Draw(off, state.random);
    EXPECT_FALSE(q.useCraterImage || q.useWaterSplashImage || q.useWaterSound || q.useWaterSplooshParticles);
    // The pointers must be null as well as the flags false, so an unused effect carries no image.
    EXPECT_EQ(q.craterImage, nullptr);
    EXPECT_EQ(q.waterSplashImage, nullptr);
}

} // namespace
