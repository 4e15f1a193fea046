// The enemy aircraft record ('EAIR') read from a big-endian container gives
// back every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "EnemyAircraftFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("EAIR"),
    {0x020, 1, K::Flag, "hasNormalImage"},
    {0x024, 1, K::Word, "normalImageID"},
    {0x028, 1, K::Slot, "normalImage"},
    {0x02C, 1, K::Flag, "hasRollingImage"},
    {0x030, 1, K::Word, "rollingImageID"},
    {0x034, 1, K::Slot, "rollingImage"},
    {0x038, 1, K::Word, "rollingFrameCount"},
    {0x03C, 1, K::Flag, "hasFullRollImage"},
    {0x040, 1, K::Word, "fullRollImageID"},
    {0x044, 1, K::Slot, "fullRollImage"},
    {0x048, 1, K::Word, "fullRollFrameCount"},
    {0x04C, 1, K::Flag, "hasLoopingImage"},
    {0x050, 1, K::Word, "loopingImageID"},
    {0x054, 1, K::Slot, "loopingImage"},
    {0x058, 1, K::Word, "loopingFrameCount"},
    {0x05C, 4, K::Word, "spareImageWords"},
    {0x06C, 1, K::Flag, "hasPrimaryWeapon"},
    {0x070, 1, K::Word, "primaryWeaponID"},
    {0x074, 1, K::Index, "primaryWeaponIndex"},
    {0x078, 1, K::Flag, "hasImpactExplosion"},
    {0x07C, 1, K::Word, "impactExplosionID"},
    {0x080, 1, K::Index, "impactExplosionIndex"},
    {0x084, 1, K::Flag, "hasDeathExplosion"},
    {0x088, 1, K::Word, "deathExplosionID"},
    {0x08C, 1, K::Index, "deathExplosionIndex"},
    {0x090, 1, K::Flag, "hasDamageSmoke"},
    {0x094, 1, K::Word, "damageSmokeParticleID"},
    {0x098, 1, K::Index, "damageSmokeParticleIndex"},
    {0x09C, 1, K::Float, "damageSmokeRate"},
    {0x0A0, 1, K::Flag, "hasSecondSmokePoint"},
    {0x0A4, 1, K::Flag, "hasThirdSmokePoint"},
    {0x0A8, 1, K::Float, "smokePoint1X"},
    {0x0AC, 1, K::Float, "smokePoint1Y"},
    {0x0B0, 1, K::Float, "smokePoint2X"},
    {0x0B4, 1, K::Float, "smokePoint2Y"},
    {0x0B8, 1, K::Float, "smokePoint3X"},
    {0x0BC, 1, K::Float, "smokePoint3Y"},
    {0x0C0, 1, K::Flag, "hasGlow"},
    {0x0C4, 1, K::Word, "glowImageID"},
    {0x0C8, 1, K::Slot, "glowImage"},
    {0x0CC, 1, K::Float, "glowOffsetX"},
    {0x0D0, 1, K::Float, "glowOffsetY"},
    {0x0D4, 1, K::Fraction, "glowRed"},
    {0x0D8, 1, K::Fraction, "glowGreen"},
    {0x0DC, 1, K::Fraction, "glowBlue"},
    {0x0E0, 256, K::Text, "manufacturerName"},
    {0x1E0, 256, K::Text, "modelName"},
    {0x2E0, 256, K::Text, "nickname"},
    {0x3E0, 1, K::Float, "minHitPoints"},
    {0x3E4, 1, K::Float, "maxHitPoints"},
    {0x3E8, 1, K::Word, "collisionCircleCount", 15},
    {0x3EC, 32, K::Flag, "collisionCircleEnabled"},
    {0x46C, 32, K::Float, "collisionCircleX"},
    {0x4EC, 32, K::Float, "collisionCircleY"},
    {0x56C, 32, K::Float, "collisionCircleRadius"},
    {0x5EC, 1, K::Float, "minSpeed"},
    {0x5F0, 1, K::Float, "maxSpeed"},
    {0x5F4, 1, K::Float, "turnRate"},
    {0x5F8, 1, K::Float, "turnAcceleration"},
    {0x5FC, 1, K::Float, "awarenessDistance"},
    {0x600, 1, K::Flag, "canHuntBehind"},
    {0x604, 1, K::Flag, "canHuntDirect"},
    {0x608, 1, K::Flag, "canWander"},
    {0x60C, 1, K::Flag, "canFlee"},
    {0x610, 1, K::Flag, "canRoll"},
    {0x614, 1, K::Flag, "canLoop"},
    {0x618, 1, K::Flag, "canInvert"},
    {0x61C, 1, K::Flag, "canBank"},
    {0x620, 1, K::Flag, "spareManeuverFlag"},
    {0x624, 5, K::Flag, "canProgrammedTurns"},
    {0x638, 1, K::Float, "decisionInterval"},
    {0x63C, 1, K::Float, "rollHalfTime"},
    {0x640, 1, K::Float, "loopHalfTime"},
    {0x644, 1, K::Float, "invertHalfTime"},
    {0x648, 1, K::Float, "bankHalfTime"},
    {0x64C, 1, K::Flag, "formationEnabled"},
    {0x650, 1, K::Float, "formationChance"},
    {0x654, 1, K::Float, "deathFadeTime"},
    {0x658, 1, K::Word, "destructionScore"},
    {0x65C, 1, K::Word, "destructionScorePerLevel"},
    {0x660, 1, K::Flag, "hasDroneSound"},
    {0x664, 1, K::Flag, "hasImpactSound"},
    {0x668, 1, K::Flag, "hasDeathSound"},
    {0x66C, 1, K::Word, "droneSoundID"},
    {0x670, 1, K::Word, "impactSoundID"},
    {0x674, 1, K::Word, "deathSoundID"},
    {0x678, 1, K::Index, "droneSoundIndex"},
    {0x67C, 1, K::Index, "impactSoundIndex"},
    {0x680, 1, K::Index, "deathSoundIndex"},
    {0x684, 32, K::Flag, "collisionCircleExplodes"},
    {0x704, 1, K::Float, "rollPauseTime"},
    {0x708, 1, K::Float, "loopPauseTime"},
    {0x70C, 1, K::Float, "invertPauseTime"},
    {0x710, 1, K::Float, "bankPauseTime"},
    {0x714, 1, K::Flag, "hasRollSound"},
    {0x718, 1, K::Flag, "hasLoopSound"},
    {0x71C, 1, K::Flag, "hasCrashSound"},
    {0x720, 1, K::Word, "rollSoundID"},
    {0x724, 1, K::Word, "loopSoundID"},
    {0x728, 1, K::Word, "crashSoundID"},
    {0x72C, 1, K::Index, "rollSoundIndex"},
    {0x730, 1, K::Index, "loopSoundIndex"},
    {0x734, 1, K::Index, "crashSoundIndex"},
    {0x738, 1, K::Float, "collisionDamage"},
    {0x73C, 1, K::Word, "aimMode", 3},
    {0x740, 1, K::Flag, "hasBombWeapon"},
    {0x744, 1, K::Word, "bombWeaponID"},
    {0x748, 1, K::Index, "bombWeaponIndex"},
    {0x74C, 1, K::Fraction, "bombChancePhase1"},
    {0x750, 1, K::Fraction, "bombChancePhase2"},
    {0x754, 1, K::Fraction, "bombChancePhase3"},
    {0x758, 1, K::Flag, "formationSameTypeOnly"},
    {0x75C, 1, K::Flag, "formationSpeedMatch"},
    {0x760, 1, K::Float, "formationSpeedTolerance"},
    {0x764, 1, K::Flag, "hiddenFromRadar"},
    {0x768, 1, K::Flag, "spareFlag2"},
    {0x76C, 1, K::Word, "startDistortion", 43},
    {0x770, 1, K::Word, "hitDistortion", 42},
    {0x774, 1, K::Word, "destructionDistortion", 41},
    {0x778, 442, K::Zeroed, "reserved"},
};

using EnemyAircraftByteOrderTest = enemy_test::EnemyAircraftFixture;

TEST_F(EnemyAircraftByteOrderTest, EveryFieldReadsBackInHostOrder)
{
    const stored_record::StoredRecord stored(3680, kLayout);
    ASSERT_FALSE(HasFailure());
    Load({stored.Bytes()}, ResourceLayout::kBigEndian);
    ASSERT_EQ(manager->ResourceCount(), 1u);
    stored.ExpectRead(manager->GetAircraftRecord(0));
}

TEST_F(EnemyAircraftByteOrderTest, TheByteOrderStepConvertsEveryNumberAndNothingElse)
{
    const stored_record::StoredRecord stored(3680, kLayout);
    ASSERT_FALSE(HasFailure());
    Load({stored.Bytes()}, ResourceLayout::kBigEndian);
    ASSERT_EQ(manager->ResourceCount(), 1u);
    stored.ExpectConvertedBy(manager->GetAircraftRecord(0), [&] { return manager->FlipNecessaryBytes(0); });
}

} // namespace
