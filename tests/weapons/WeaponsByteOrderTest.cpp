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
#include "StoredRecordCheck.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "WeaponFixture.h"

namespace {

using K = stored_record::Kind;
using Stored = stored_record::StoredRecord;

// Writes the records into a big-endian container and opens it.
std::unique_ptr<OpenedContainer> Container(std::initializer_list<std::pair<uint32_t, const Stored*>> records)
{
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    for (const auto& [type, record] : records)
        builder.Add(type, 1000, record->Bytes(), "byte order");
    auto container = std::make_unique<OpenedContainer>();
    EXPECT_TRUE(container->Open(builder, "ByteOrder.orvx"));
    return container;
}

// The weapon: emitter slot 0 names the emitter read beside it, the fire
// sound the fixture's category; the other slots name records that are not
// there.
Stored WeaponRecord()
{
    Stored r(264, {STORED_RECORD_HEADER_AT(0, "WEAP", "\x01\x01\x01\x01"), {32, 8, K::Flag, "hasEmitter"},
                   {64, 8, K::Word, "emitterID"}, {96, 8, K::Index, "emitterIndex"}, {128, 8, K::Float, "mountX"},
                   {160, 8, K::Float, "mountY"}, {192, 8, K::Float, "mountAngle"}, {224, 1, K::Flag, "hasFireSound"},
                   {228, 1, K::Word, "fireSoundID"}, {232, 1, K::Index, "fireSoundIndex"},
                   {236, 4, K::Float, "refireDelay, repeatDelay, chargeTime, maxChargePower"},
                   {252, 3, K::Word, "reserved"}});
    r.Word(64, 1000).ExpectWord(96, 0);
    r.Word(228, WeaponFixture::kFireSound).ExpectWord(232, WeaponFixture::kFireSoundIndex);
    r.Float(248, 2.5f);  // a charge power below 1 would be raised
    return r;
}

// The emitter fires the projectile read beside it; its muzzle particle is
// the particle read beside it, its fire sound one that is not there.
Stored EmitterRecord()
{
    Stored r(136, {STORED_RECORD_HEADER_AT(0, "EMIT", "\x01\x01\x01\x01"), {32, 1, K::Word, "projectileID"},
                   {36, 1, K::Index, "projectileIndex"},
                   {40, 4, K::Float, "delayMin, delayMax, intervalMin, intervalMax"},
                   {56, 2, K::Word, "burstMin, burstMax"}, {64, 1, K::Float, "damage"},
                   {68, 1, K::Flag, "hasMuzzleParticles"}, {72, 1, K::Word, "muzzleParticleID"},
                   {76, 1, K::Index, "muzzleParticleIndex"}, {80, 1, K::Word, "muzzleParticleCount"},
                   {84, 1, K::Flag, "hasFireSound"}, {88, 1, K::Word, "fireSoundID"},
                   {92, 1, K::Index, "fireSoundIndex"}, {96, 1, K::Flag, "particlesAlongShot"},
                   {100, 2, K::Float, "particleSpeedMin, particleSpeedMax"}, {108, 7, K::Word, "reserved"}});
    r.Word(32, 1000).ExpectWord(36, 0);
    r.Word(72, 1000).ExpectWord(76, 0);
    return r;
}

// Every reference names a record that is not there, but for the particles
// (the particle read beside it) and the split projectile (itself). The four
// image slots are not numbers: the reader leaves their bytes as stored.
Stored ProjectileRecord()
{
    Stored r(464, {STORED_RECORD_HEADER_AT(0, "PROJ", "\x01\x01\x01\x01"), {32, 1, K::Word, "imageID"},
                   {36, 4, K::Text, "image"}, {40, 1, K::Word, "projectileType"},
                   {44, 4, K::Float, "bulletLifetime, bulletSpeed, bulletAcceleration, bulletSideAcceleration"},
                   {60, 1, K::Flag, "bulletRandomSideDirection"},
                   {64, 8, K::Float,
                    "bulletFadeTime, forwardWaveFrequency, forwardWaveAmplitude, forwardWavePhase, "
                    "sideWaveFrequency, sideWaveAmplitude, sideWavePhase, waveRampTime"},
                   {96, 1, K::Flag, "jitterEnabled"}, {100, 3, K::Float, "jitterAngle, jitterInterval, spinRate"},
                   {112, 1, K::Flag, "randomSpinDirection"}, {116, 10, K::Word, "reserved"},
                   {156, 1, K::Word, "missileGuidance"},
                   {160, 9, K::Float,
                    "missileLifetime, missileMinSpeed, missileMaxSpeed, missileAcceleration, "
                    "missileMinTurnRate, missileMaxTurnRate, missileFadeTime, acquisitionHalfAngle, "
                    "acquisitionRange"}, {196, 1, K::Flag, "showLockWarning"},
                   {200, 1, K::Float, "splitBearingRandomness"}, {204, 6, K::Word, "reserved"},
                   {228, 6, K::Float,
                    "beamLifetime, beamMinSpeed, beamMaxSpeed, beamAcceleration, beamMaxLength, beamFadeTime"},
                   {252, 1, K::Flag, "useWaterSplooshParticles"}, {256, 1, K::Word, "waterSplooshParticleID"},
                   {260, 1, K::Index, "waterSplooshParticleIndex"}, {264, 1, K::Word, "waterSplooshParticleCount"},
                   {268, 1, K::Word, "splitProjectileID"}, {272, 1, K::Index, "splitProjectileIndex"},
                   {276, 1, K::Word, "splitCount"}, {280, 2, K::Float, "splitSpread, splitBearingOffset"},
                   {288, 1, K::Word, "maxSplitDepth"}, {292, 3, K::Float, "bombStartSpeed, bombEndSpeed, bombFallTime"},
                   {304, 1, K::Word, "bombAnimation"}, {308, 1, K::Float, "bombBlastRadius"},
                   {312, 1, K::Flag, "useCraterImage"}, {316, 1, K::Word, "craterImageID"},
                   {320, 4, K::Text, "craterImage"}, {324, 1, K::Flag, "useWaterSplashImage"},
                   {328, 1, K::Word, "waterSplashImageID"}, {332, 4, K::Text, "waterSplashImage"},
                   {336, 1, K::Flag, "useWaterSound"}, {340, 1, K::Word, "waterSoundID"},
                   {344, 1, K::Index, "waterSoundIndex"}, {348, 1, K::Flag, "usePrimaryParticles"},
                   {352, 1, K::Word, "primaryParticleID"}, {356, 1, K::Index, "primaryParticleIndex"},
                   {360, 1, K::Word, "primaryParticleCount"}, {364, 1, K::Flag, "useSecondaryParticles"},
                   {368, 1, K::Word, "secondaryParticleID"}, {372, 1, K::Index, "secondaryParticleIndex"},
                   {376, 1, K::Word, "secondaryParticleCount"}, {380, 1, K::Flag, "useFlightParticles"},
                   {384, 1, K::Word, "flightParticleID"}, {388, 1, K::Index, "flightParticleIndex"},
                   {392, 1, K::Float, "flightParticleRate"}, {396, 1, K::Flag, "useGlowImage"},
                   {400, 1, K::Word, "glowImageID"}, {404, 4, K::Text, "glowImage"},
                   {408, 3, K::Float, "glowRed, glowGreen, glowBlue"}, {420, 2, K::Flag, "drawAdditive, useDeathSound"},
                   {428, 1, K::Word, "deathSoundID"}, {432, 1, K::Index, "deathSoundIndex"},
                   {436, 2, K::Float, "lifetimeVariation, bearingSpread"},
                   {444, 2, K::Flag, "continuesAfterHit, animateOverLifetime"}, {452, 3, K::Word, "reserved"}});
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
    Stored r(376, {STORED_RECORD_HEADER_AT(0, "PART", "\x02\x02\x02\x02"), {32, 1, K::Word, "imageID"},
                   {36, 4, K::Text, "image"},
                   {40, 12, K::Float,
                    "speedMin, speedMax, endSpeedMin, endSpeedMax, lifetimeMin, lifetimeMax, offsetMin, "
                    "offsetMax, directionMin, directionMax, delayMin, delayMax"},
                   {88, 2, K::Flag, "directionRelativeToMotion, inheritVelocity"}, {96, 1, K::Float, "inheritFactor"},
                   {100, 2, K::Flag, "mirrorRelativeDirection, useDrag"}, {108, 1, K::Float, "drag"},
                   {112, 1, K::Flag, "useTurbulence"},
                   {116, 5, K::Float,
                    "turbulenceSpeedMin, turbulenceSpeedMax, turbulencePeriod, turbulenceDirectionMin, "
                    "turbulenceDirectionMax"}, {136, 1, K::Flag, "additive"},
                   {140, 16, K::Float,
                    "startRedMin, startGreenMin, startBlueMin, startAlphaMin, startRedMax, startGreenMax, "
                    "startBlueMax, startAlphaMax, endRedMin, endGreenMin, endBlueMin, endAlphaMin, endRedMax, "
                    "endGreenMax, endBlueMax, endAlphaMax"}, {204, 1, K::Flag, "randomColorChannels"},
                   {208, 4, K::Word, "colorCurve, fadeCurve, sizeCurve, frameMode"},
                   {224, 2, K::Flag, "spins, randomSpinDirection"},
                   {232, 4, K::Float, "spinRateMin, spinRateMax, startScale, endScale"},
                   {248, 1, K::Word, "childParticleID"}, {252, 1, K::Index, "childParticleIndex"},
                   {256, 1, K::Word, "childCount"}, {260, 2, K::Float, "childSpread, childAngleOffset"},
                   {268, 1, K::Word, "maxGeneration"}, {272, 2, K::Float, "childJitterPercent, childSpawnPercent"},
                   {280, 96, K::Text, "reserved"}});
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
    Stored r(248, {STORED_RECORD_HEADER_AT(0, "DEBR", "\x01\x01\x01\x01"), {32, 1, K::Word, "imageID"},
                   {36, 4, K::Text, "image"},
                   {40, 10, K::Float,
                    "speedMin, speedMax, elevationMin, elevationMax, lifetime, fadeTime, delayMin, delayMax, "
                    "landingSpeedPercent, gravity"}, {80, 1, K::Flag, "inheritVelocity"},
                   {84, 1, K::Float, "inheritPercent"}, {88, 1, K::Flag, "useDrag"}, {92, 1, K::Float, "drag"},
                   {96, 1, K::Flag, "spins"}, {100, 3, K::Float, "spinRateMin, spinRateMax, spinAcceleration"},
                   {112, 3, K::Flag, "randomSpinDirection, useSourceColor, additive"},
                   {124, 3, K::Float, "spreadStart, spreadEnd, spreadJitter"}, {136, 1, K::Flag, "primaryParticleUsed"},
                   {140, 1, K::Word, "primaryParticleID"}, {144, 1, K::Index, "primaryParticleIndex"},
                   {148, 1, K::Word, "primaryParticleCount"}, {152, 1, K::Flag, "secondaryParticleUsed"},
                   {156, 1, K::Word, "secondaryParticleID"}, {160, 1, K::Index, "secondaryParticleIndex"},
                   {164, 1, K::Word, "secondaryParticleCount"}, {168, 1, K::Flag, "flightParticleUsed"},
                   {172, 1, K::Word, "flightParticleID"}, {176, 1, K::Index, "flightParticleIndex"},
                   {180, 1, K::Float, "flightParticleRate"}, {184, 1, K::Flag, "glowUsed"},
                   {188, 1, K::Word, "glowImageID"}, {192, 4, K::Text, "glowImage"},
                   {196, 3, K::Float, "glowRed, glowGreen, glowBlue"}, {208, 1, K::Flag, "randomStartFrame"},
                   {212, 2, K::Float, "offsetMin, offsetMax"}, {220, 7, K::Word, "reserved"}});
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
    Stored r(336, {STORED_RECORD_HEADER_AT(0, "EXPL", "\x01\x01\x01\x01"), {32, 4, K::Text, "spare"},
                   {36, 8, K::Flag, "particleUsed"}, {68, 8, K::Word, "particleID"},
                   {100, 8, K::Index, "particleIndex"}, {132, 8, K::Word, "particleCount"}, {164, 4, K::Text, "spare"},
                   {168, 8, K::Flag, "debrisUsed"}, {200, 8, K::Word, "debrisID"}, {232, 8, K::Index, "debrisIndex"},
                   {264, 8, K::Word, "debrisCount"}, {296, 1, K::Word, "soundID"}, {300, 1, K::Index, "soundIndex"},
                   {304, 8, K::Word, "reserved"}});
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
        stored_record::ExpectHeld(kind.manager, 1000, kind.record);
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
        stored_record::ExpectHeld(*debris, 1000, piece);
        piece.ExpectWrittenBigEndian(WrittenBack<DebrisManager, DebrisPropertiesResource>(*debris));
    }
    {
        SCOPED_TRACE("explosion");
        stored_record::ExpectHeld(*explosions, 1000, blast);
        blast.ExpectWrittenBigEndian(WrittenBack<ExplosionManager, ExplosionPropertiesResource>(*explosions));
    }
}

} // namespace
