// The weapons' and effects' records read from a big-endian container whose
// bytes the test writes by hand from each record's documented layout: every
// number must come out of the manager's reader in host order, field by
// field, and every byte that is not a number (load-time image slots, words
// left alone) exactly as stored; written back for a big-endian file by the
// manager's writer, every field must come out in the same bytes again (which
// also shows a flag the reader's validation would cut back to 1). A field
// table that leaves a number unconverted, or converts what must stay, fails
// here by the field's name.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "ExplosionFixture.h"
#include "LayoutCheck.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "WeaponFixture.h"

namespace {

using LayoutCheck::Bytes;
using LayoutCheck::Flags;
using LayoutCheck::Floats;
using LayoutCheck::Indexes;
using LayoutCheck::Words;
using Stored = LayoutCheck::Record;

// Writes the records into a big-endian container and opens it.
std::unique_ptr<OpenedContainer> Container(std::initializer_list<std::pair<uint32_t, const Stored*>> records)
{
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    for (const auto& [type, record] : records)
        builder.Add(type, 1000, record->BigEndian(), "byte order");
    auto container = std::make_unique<OpenedContainer>();
    EXPECT_TRUE(container->Open(builder, "ByteOrder.orvx"));
    return container;
}

// The weapon: emitter slot 0 names the emitter read beside it, the fire
// sound the fixture's category; the other slots name records that are not
// there.
Stored WeaponRecord()
{
    Stored r(264, {Words("header", 0, 8), Flags("hasEmitter", 32, 8), Words("emitterID", 64, 8),
                   Indexes("emitterIndex", 96, 8), Floats("mountX", 128, 8), Floats("mountY", 160, 8),
                   Floats("mountAngle", 192, 8), Flags("hasFireSound", 224), Words("fireSoundID", 228),
                   Indexes("fireSoundIndex", 232),
                   Floats("refireDelay, repeatDelay, chargeTime, maxChargePower", 236, 4), Words("reserved", 252, 3)});
    r.VersionedHeader(Stored::Tag("WEAP"), 0x01010101);
    r.Word(64, 1000).ExpectWord(96, 0);
    r.Word(228, WeaponFixture::kFireSound).ExpectWord(232, WeaponFixture::kFireSoundIndex);
    r.Float(248, 2.5f);  // a charge power below 1 would be raised
    return r;
}

// The emitter fires the projectile read beside it; its muzzle particle is
// the particle read beside it, its fire sound one that is not there.
Stored EmitterRecord()
{
    Stored r(136, {Words("header", 0, 8), Words("projectileID", 32), Indexes("projectileIndex", 36),
                   Floats("delayMin, delayMax, intervalMin, intervalMax", 40, 4), Words("burstMin, burstMax", 56, 2),
                   Floats("damage", 64), Flags("hasMuzzleParticles", 68), Words("muzzleParticleID", 72),
                   Indexes("muzzleParticleIndex", 76), Words("muzzleParticleCount", 80), Flags("hasFireSound", 84),
                   Words("fireSoundID", 88), Indexes("fireSoundIndex", 92), Flags("particlesAlongShot", 96),
                   Floats("particleSpeedMin, particleSpeedMax", 100, 2), Words("reserved", 108, 7)});
    r.VersionedHeader(Stored::Tag("EMIT"), 0x01010101);
    r.Word(32, 1000).ExpectWord(36, 0);
    r.Word(72, 1000).ExpectWord(76, 0);
    return r;
}

// Every reference names a record that is not there, but for the particles
// (the particle read beside it) and the split projectile (itself). The four
// image slots are not numbers: the reader leaves their bytes as stored.
Stored ProjectileRecord()
{
    Stored r(464, {Words("header", 0, 8), Words("imageID", 32), Bytes("image", 36, 4), Words("projectileType", 40),
                   Floats("bulletLifetime, bulletSpeed, bulletAcceleration, bulletSideAcceleration", 44, 4),
                   Flags("bulletRandomSideDirection", 60),
                   Floats("bulletFadeTime, forwardWaveFrequency, forwardWaveAmplitude, forwardWavePhase, "
                          "sideWaveFrequency, sideWaveAmplitude, sideWavePhase, waveRampTime",
                          64, 8),
                   Flags("jitterEnabled", 96), Floats("jitterAngle, jitterInterval, spinRate", 100, 3),
                   Flags("randomSpinDirection", 112), Words("reserved", 116, 10), Words("missileGuidance", 156),
                   Floats("missileLifetime, missileMinSpeed, missileMaxSpeed, missileAcceleration, "
                          "missileMinTurnRate, missileMaxTurnRate, missileFadeTime, acquisitionHalfAngle, "
                          "acquisitionRange",
                          160, 9),
                   Flags("showLockWarning", 196), Floats("splitBearingRandomness", 200), Words("reserved", 204, 6),
                   Floats("beamLifetime, beamMinSpeed, beamMaxSpeed, beamAcceleration, beamMaxLength, beamFadeTime",
                          228, 6),
                   Flags("useWaterSplooshParticles", 252), Words("waterSplooshParticleID", 256),
                   Indexes("waterSplooshParticleIndex", 260), Words("waterSplooshParticleCount", 264),
                   Words("splitProjectileID", 268), Indexes("splitProjectileIndex", 272), Words("splitCount", 276),
                   Floats("splitSpread, splitBearingOffset", 280, 2), Words("maxSplitDepth", 288),
                   Floats("bombStartSpeed, bombEndSpeed, bombFallTime", 292, 3), Words("bombAnimation", 304),
                   Floats("bombBlastRadius", 308), Flags("useCraterImage", 312), Words("craterImageID", 316),
                   Bytes("craterImage", 320, 4), Flags("useWaterSplashImage", 324), Words("waterSplashImageID", 328),
                   Bytes("waterSplashImage", 332, 4), Flags("useWaterSound", 336), Words("waterSoundID", 340),
                   Indexes("waterSoundIndex", 344), Flags("usePrimaryParticles", 348),
                   Words("primaryParticleID", 352), Indexes("primaryParticleIndex", 356),
                   Words("primaryParticleCount", 360), Flags("useSecondaryParticles", 364),
                   Words("secondaryParticleID", 368), Indexes("secondaryParticleIndex", 372),
                   Words("secondaryParticleCount", 376), Flags("useFlightParticles", 380),
                   Words("flightParticleID", 384), Indexes("flightParticleIndex", 388),
                   Floats("flightParticleRate", 392), Flags("useGlowImage", 396), Words("glowImageID", 400),
                   Bytes("glowImage", 404, 4), Floats("glowRed, glowGreen, glowBlue", 408, 3),
                   Flags("drawAdditive, useDeathSound", 420, 2), Words("deathSoundID", 428),
                   Indexes("deathSoundIndex", 432), Floats("lifetimeVariation, bearingSpread", 436, 2),
                   Flags("continuesAfterHit, animateOverLifetime", 444, 2), Words("reserved", 452, 3)});
    r.VersionedHeader(Stored::Tag("PROJ"), 0x01010101);
    // Inside the ranges validation keeps.
    r.Word(40, 2).Word(156, 2).Word(276, 3).Word(288, 4).Word(304, 1);
    r.Float(408, 0.25f).Float(412, 0.5f).Float(416, 0.75f);
    r.Word(268, 1000).ExpectWord(272, 0);
    for (uint32_t particle : {256u, 352u, 368u, 384u})
        r.Word(particle, 1000).ExpectWord(particle + 4, 0);
    return r;
}

// The child particle is the record itself.
Stored ParticleRecord()
{
    Stored r(376, {Words("header", 0, 8), Words("imageID", 32), Bytes("image", 36, 4),
                   Floats("speedMin, speedMax, endSpeedMin, endSpeedMax, lifetimeMin, lifetimeMax, offsetMin, "
                          "offsetMax, directionMin, directionMax, delayMin, delayMax",
                          40, 12),
                   Flags("directionRelativeToMotion, inheritVelocity", 88, 2), Floats("inheritFactor", 96),
                   Flags("mirrorRelativeDirection, useDrag", 100, 2), Floats("drag", 108), Flags("useTurbulence", 112),
                   Floats("turbulenceSpeedMin, turbulenceSpeedMax, turbulencePeriod, turbulenceDirectionMin, "
                          "turbulenceDirectionMax",
                          116, 5),
                   Flags("additive", 136),
                   Floats("startRedMin, startGreenMin, startBlueMin, startAlphaMin, startRedMax, startGreenMax, "
                          "startBlueMax, startAlphaMax, endRedMin, endGreenMin, endBlueMin, endAlphaMin, endRedMax, "
                          "endGreenMax, endBlueMax, endAlphaMax",
                          140, 16),
                   Flags("randomColorChannels", 204), Words("colorCurve, fadeCurve, sizeCurve, frameMode", 208, 4),
                   Flags("spins, randomSpinDirection", 224, 2),
                   Floats("spinRateMin, spinRateMax, startScale, endScale", 232, 4), Words("childParticleID", 248),
                   Indexes("childParticleIndex", 252), Words("childCount", 256),
                   Floats("childSpread, childAngleOffset", 260, 2), Words("maxGeneration", 268),
                   Floats("childJitterPercent, childSpawnPercent", 272, 2), Bytes("reserved", 280, 96)});
    r.VersionedHeader(Stored::Tag("PART"), 0x02020202);
    // Inside the ranges validation keeps: colours 0-1, curves 1-6, frame
    // mode 1-2, up to 100 children and generations, spawning at 10-100 %.
    for (uint32_t i = 0; i < 16; ++i)
        r.Float(140 + 4 * i, static_cast<float>(i + 1) / 32.0f);
    r.Word(208, 2).Word(212, 3).Word(216, 5).Word(220, 2);
    r.Word(256, 7).Word(268, 5).Float(276, 50.0f);
    r.Word(248, 1000).ExpectWord(252, 0);
    return r;
}

// The particle references name the particle read beside it. The two image
// slots are not numbers: the reader leaves their bytes as stored.
Stored DebrisRecord()
{
    Stored r(248, {Words("header", 0, 8), Words("imageID", 32), Bytes("image", 36, 4),
                   Floats("speedMin, speedMax, elevationMin, elevationMax, lifetime, fadeTime, delayMin, delayMax, "
                          "landingSpeedPercent, gravity",
                          40, 10),
                   Flags("inheritVelocity", 80), Floats("inheritPercent", 84), Flags("useDrag", 88), Floats("drag", 92),
                   Flags("spins", 96), Floats("spinRateMin, spinRateMax, spinAcceleration", 100, 3),
                   Flags("randomSpinDirection, useSourceColor, additive", 112, 3),
                   Floats("spreadStart, spreadEnd, spreadJitter", 124, 3), Flags("primaryParticleUsed", 136),
                   Words("primaryParticleID", 140), Indexes("primaryParticleIndex", 144),
                   Words("primaryParticleCount", 148), Flags("secondaryParticleUsed", 152),
                   Words("secondaryParticleID", 156), Indexes("secondaryParticleIndex", 160),
                   Words("secondaryParticleCount", 164), Flags("flightParticleUsed", 168),
                   Words("flightParticleID", 172), Indexes("flightParticleIndex", 176),
                   Floats("flightParticleRate", 180), Flags("glowUsed", 184), Words("glowImageID", 188),
                   Bytes("glowImage", 192, 4), Floats("glowRed, glowGreen, glowBlue", 196, 3),
                   Flags("randomStartFrame", 208), Floats("offsetMin, offsetMax", 212, 2), Words("reserved", 220, 7)});
    r.VersionedHeader(Stored::Tag("DEBR"), 0x01010101);
    r.Float(196, 0.25f).Float(200, 0.5f).Float(204, 0.75f);  // colours stay inside 0-1
    for (uint32_t particle : {140u, 156u, 172u})
        r.Word(particle, 1000).ExpectWord(particle + 4, 0);
    return r;
}

// Entry 0 of each kind names the particle and the debris read beside it,
// the sound the fixture's category; the other entries name records that are
// not there. The entry flags are worked out again at load: 1 exactly for
// the entries whose ID resolved and whose count is not 0. The two spare
// words are not numbers: the reader leaves their bytes as stored.
Stored ExplosionRecord()
{
    Stored r(336, {Words("header", 0, 8), Bytes("spare", 32, 4), Flags("particleUsed", 36, 8),
                   Words("particleID", 68, 8), Indexes("particleIndex", 100, 8), Words("particleCount", 132, 8),
                   Bytes("spare", 164, 4), Flags("debrisUsed", 168, 8), Words("debrisID", 200, 8),
                   Indexes("debrisIndex", 232, 8), Words("debrisCount", 264, 8), Words("soundID", 296),
                   Indexes("soundIndex", 300), Words("reserved", 304, 8)});
    r.VersionedHeader(Stored::Tag("EXPL"), 0x01010101);
    for (uint32_t entry = 1; entry < 8; ++entry)
        r.ExpectWord(36 + 4 * entry, 0).ExpectWord(168 + 4 * entry, 0);
    r.Word(68, 1000).ExpectWord(100, 0);
    r.Word(200, 1000).ExpectWord(232, 0);
    r.Word(296, ExplosionFixture::kSoundCategory).ExpectWord(300, 0);
    return r;
}

// The record `manager` holds under ID 1000 as the manager's writer stores it
// for a big-endian file.
template <class Manager, class Record>
std::vector<uint8_t> WrittenBack(const Manager& manager)
{
    std::vector<uint8_t> out(sizeof(Record));
    uint32_t index = 0;
    if (manager.GetResourceIndex(1000, &index))
        Manager::WriteRecord(*reinterpret_cast<const Record*>(manager.GetResourceDataPointer(index)),
                             ResourceLayout::kBigEndian, out.data());
    return out;
}

class WeaponsByteOrderTest : public WeaponFixture
{
protected:
    void TearDown() override
    {
        MFile::currentEndianness = MFile::hostEndianness;
        WeaponFixture::TearDown();
    }
};

TEST_F(WeaponsByteOrderTest, WeaponEmitterProjectileAndParticleRecordsComeOutInHostOrder)
{
    const Stored particle = ParticleRecord(), projectile = ProjectileRecord(), emitter = EmitterRecord(),
                 weapon = WeaponRecord();
    auto container = Container({{ParticlePropertiesResource::kType, &particle},
                                {ProjectilePropertiesResource::kType, &projectile},
                                {EmitterPropertiesResource::kType, &emitter},
                                {WeaponPropertiesResource::kType, &weapon}});
    particles->ReadParticleResources(container->File(), nullptr);
    projectiles->ReadProjectileResources(container->File(), nullptr);
    emitters->ReadEmitterResources(container->File(), nullptr);
    weapons->ReadWeaponResources(container->File(), nullptr);
    const struct
    {
        const char* name;
        const ResourceManager& manager;
        const Stored& record;
        std::vector<uint8_t> written;
    } kinds[] = {
        {"particle", *particles, particle, WrittenBack<ParticleManager, ParticlePropertiesResource>(*particles)},
        {"projectile", *projectiles, projectile,
         WrittenBack<ProjectileManager, ProjectilePropertiesResource>(*projectiles)},
        {"emitter", *emitters, emitter, WrittenBack<EmitterManager, EmitterPropertiesResource>(*emitters)},
        {"weapon", *weapons, weapon, WrittenBack<WeaponManager, WeaponPropertiesResource>(*weapons)}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        LayoutCheck::ExpectHeld(kind.manager, 1000, kind.record);
        kind.record.ExpectWrittenBigEndian(kind.written);
    }
}

class EffectsByteOrderTest : public ExplosionFixture
{
protected:
    void TearDown() override
    {
        MFile::currentEndianness = MFile::hostEndianness;
        ExplosionFixture::TearDown();
    }
};

TEST_F(EffectsByteOrderTest, DebrisAndExplosionRecordsComeOutInHostOrder)
{
    const Stored particle = ParticleRecord(), piece = DebrisRecord(), blast = ExplosionRecord();
    auto container = Container({{ParticlePropertiesResource::kType, &particle},
                                {DebrisPropertiesResource::kType, &piece},
                                {ExplosionPropertiesResource::kType, &blast}});
    particles->ReadParticleResources(container->File(), nullptr);
    debris->ReadDebrisResources(container->File(), nullptr);
    explosions->ReadExplosionResources(container->File(), nullptr);
    {
        SCOPED_TRACE("debris");
        LayoutCheck::ExpectHeld(*debris, 1000, piece);
        piece.ExpectWrittenBigEndian(WrittenBack<DebrisManager, DebrisPropertiesResource>(*debris));
    }
    {
        SCOPED_TRACE("explosion");
        LayoutCheck::ExpectHeld(*explosions, 1000, blast);
        blast.ExpectWrittenBigEndian(WrittenBack<ExplosionManager, ExplosionPropertiesResource>(*explosions));
    }
}

} // namespace
