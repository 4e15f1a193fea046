// The enemy helicopter record ('EHEL') read from a big-endian container
// gives back every number at its place in host order and every text as
// stored (see StoredRecordCheck.h: the stored bytes are written field by
// field from the record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "EnemyHelicopterFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("EHEL"),
    {0x020, 1, K::Flag, "hasNormalImage"},
    {0x024, 1, K::Word, "normalImageID"},
    {0x028, 1, K::Slot, "normalImage"},
    {0x02C, 1, K::Flag, "hasRollingImage"},
    {0x030, 1, K::Word, "rollingImageID"},
    {0x034, 1, K::Slot, "rollingImage"},
    {0x038, 1, K::Word, "rollingFrameCount"},
    {0x03C, 1, K::Flag, "hasPitchingImage"},
    {0x040, 1, K::Word, "pitchingImageID"},
    {0x044, 1, K::Slot, "pitchingImage"},
    {0x048, 1, K::Word, "pitchingFrameCount"},
    {0x04C, 1, K::Flag, "hasRotorImage"},
    {0x050, 1, K::Word, "rotorImageID"},
    {0x054, 1, K::Slot, "rotorImage"},
    {0x058, 1, K::Word, "rotorFrameCount"},
    {0x05C, 1, K::Flag, "hasSecondRotorImage"},
    {0x060, 1, K::Word, "secondRotorImageID"},
    {0x064, 1, K::Slot, "secondRotorImage"},
    {0x068, 1, K::Word, "secondRotorFrameCount"},
    {0x06C, 4, K::Word, "spareWords"},
    {0x07C, 1, K::Float, "maxRollAngle"},
    {0x080, 1, K::Float, "maxPitchAngle"},
    {0x084, 1, K::Flag, "hasRotor"},
    {0x088, 1, K::Flag, "hasSecondRotor"},
    {0x08C, 1, K::Float, "rotorX"},
    {0x090, 1, K::Float, "rotorY"},
    {0x094, 1, K::Float, "rotorHeight"},
    {0x098, 1, K::Float, "secondRotorX"},
    {0x09C, 1, K::Float, "secondRotorY"},
    {0x0A0, 1, K::Float, "secondRotorHeight"},
    {0x0A4, 1, K::Float, "rotorSpinRate"},
    {0x0A8, 1, K::Float, "secondRotorSpinRate"},
    {0x0AC, 1, K::Flag, "hasPrimaryWeapon"},
    {0x0B0, 1, K::Word, "primaryWeaponID"},
    {0x0B4, 1, K::Index, "primaryWeaponIndex"},
    {0x0B8, 1, K::Flag, "hasImpactExplosion"},
    {0x0BC, 1, K::Word, "impactExplosionID"},
    {0x0C0, 1, K::Index, "impactExplosionIndex"},
    {0x0C4, 1, K::Flag, "hasDeathExplosion"},
    {0x0C8, 1, K::Word, "deathExplosionID"},
    {0x0CC, 1, K::Index, "deathExplosionIndex"},
    {0x0D0, 1, K::Flag, "hasDamageSmoke"},
    {0x0D4, 1, K::Word, "damageSmokeParticleID"},
    {0x0D8, 1, K::Index, "damageSmokeParticleIndex"},
    {0x0DC, 1, K::Float, "damageSmokeRate"},
    {0x0E0, 1, K::Flag, "hasSecondSmokePoint"},
    {0x0E4, 1, K::Flag, "hasThirdSmokePoint"},
    {0x0E8, 1, K::Float, "smokePoint1X"},
    {0x0EC, 1, K::Float, "smokePoint1Y"},
    {0x0F0, 1, K::Float, "smokePoint2X"},
    {0x0F4, 1, K::Float, "smokePoint2Y"},
    {0x0F8, 1, K::Float, "smokePoint3X"},
    {0x0FC, 1, K::Float, "smokePoint3Y"},
    {0x100, 1, K::Flag, "hasGlow"},
    // A glow ID that names no loaded sprite is set to none: this one names a loaded one.
    {0x104, 1, K::Word, "glowImageID", helicopter_test::kGlowSheet},
    {0x108, 1, K::Slot, "glowImage"},
    {0x10C, 1, K::Float, "glowOffsetX"},
    {0x110, 1, K::Float, "glowOffsetY"},
    {0x114, 1, K::Fraction, "glowRed"},
    {0x118, 1, K::Fraction, "glowGreen"},
    {0x11C, 1, K::Fraction, "glowBlue"},
    {0x120, 256, K::Text, "manufacturerName"},
    {0x220, 256, K::Text, "modelName"},
    {0x320, 256, K::Text, "nickname"},
    {0x420, 1, K::Float, "minHitPoints"},
    {0x424, 1, K::Float, "maxHitPoints"},
    {0x428, 1, K::Word, "collisionCircleCount", 15},
    {0x42C, 32, K::Flag, "collisionCircleEnabled"},
    {0x4AC, 32, K::Float, "collisionCircleX"},
    {0x52C, 32, K::Float, "collisionCircleY"},
    {0x5AC, 32, K::Float, "collisionCircleRadius"},
    {0x62C, 1, K::Float, "minSpeed"},
    {0x630, 1, K::Float, "maxSpeed"},
    {0x634, 1, K::Float, "turnRate"},
    {0x638, 1, K::Float, "turnAcceleration"},
    {0x63C, 1, K::Float, "evasiveManeuverTime"},
    {0x640, 1, K::Float, "awarenessDistance"},
    {0x644, 1, K::Flag, "canHuntBehind"},
    {0x648, 1, K::Flag, "canHuntDirect"},
    {0x64C, 1, K::Flag, "canWander"},
    {0x650, 1, K::Flag, "canFlee"},
    {0x654, 1, K::Flag, "spareManeuverFlag"},
    {0x658, 1, K::Flag, "canHover"},
    {0x65C, 5, K::Flag, "canProgrammedTurns"},
    {0x670, 1, K::Float, "decisionInterval"},
    {0x674, 1, K::Float, "deathFadeTime"},
    {0x678, 1, K::Word, "destructionScore"},
    {0x67C, 1, K::Word, "destructionScorePerLevel"},
    {0x680, 1, K::Flag, "hasDroneSound"},
    {0x684, 1, K::Flag, "hasImpactSound"},
    {0x688, 1, K::Flag, "hasDeathSound"},
    {0x68C, 1, K::Word, "droneSoundID"},
    {0x690, 1, K::Word, "impactSoundID"},
    {0x694, 1, K::Word, "deathSoundID"},
    {0x698, 1, K::Index, "droneSoundIndex"},
    {0x69C, 1, K::Index, "impactSoundIndex"},
    {0x6A0, 1, K::Index, "deathSoundIndex"},
    {0x6A4, 32, K::Flag, "collisionCircleExplodes"},
    {0x724, 1, K::Flag, "hasCrashSound"},
    {0x728, 1, K::Word, "crashSoundID"},
    {0x72C, 1, K::Index, "crashSoundIndex"},
    {0x730, 1, K::Float, "collisionDamage"},
    {0x734, 1, K::Word, "aimMode", 3},
    {0x738, 1, K::Flag, "hasBombWeapon"},
    {0x73C, 1, K::Word, "bombWeaponID"},
    {0x740, 1, K::Index, "bombWeaponIndex"},
    {0x744, 1, K::Fraction, "bombChancePhase1"},
    {0x748, 1, K::Fraction, "bombChancePhase2"},
    {0x74C, 1, K::Fraction, "bombChancePhase3"},
    {0x750, 1, K::Flag, "canSlideTurn"},
    {0x754, 1, K::Flag, "canBacktrack"},
    {0x758, 1, K::Flag, "canQuickTurn"},
    {0x75C, 1, K::Flag, "hiddenFromRadar"},
    {0x760, 1, K::Flag, "spareFlag2"},
    {0x764, 1, K::Word, "startDistortion", 43},
    {0x768, 1, K::Word, "hitDistortion", 42},
    {0x76C, 1, K::Word, "destructionDistortion", 41},
    {0x770, 504, K::Zeroed, "reserved"},
};

using EnemyHelicopterByteOrderTest = helicopter_test::EnemyHelicopterFixture;

TEST_F(EnemyHelicopterByteOrderTest, EveryFieldReadsBackInHostOrder)
{
    const stored_record::StoredRecord stored(3920, kLayout);
    ASSERT_FALSE(HasFailure());
    Load({stored.Bytes()}, ResourceLayout::kBigEndian);
    ASSERT_EQ(manager->ResourceCount(), 1u);
    stored.ExpectRead(manager->GetHelicopterRecord(0));
}

TEST_F(EnemyHelicopterByteOrderTest, TheByteOrderStepConvertsEveryNumberAndNothingElse)
{
    const stored_record::StoredRecord stored(3920, kLayout);
    ASSERT_FALSE(HasFailure());
    Load({stored.Bytes()}, ResourceLayout::kBigEndian);
    ASSERT_EQ(manager->ResourceCount(), 1u);
    stored.ExpectConvertedBy(manager->GetHelicopterRecord(0), [&] { return manager->FlipNecessaryBytes(0); });
}

} // namespace
