// The carrier record ('CARR') read from a big-endian container gives back
// every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "../ground/TurretFixture.h"
#include "CarrierManager.h"
#include "RecordTables.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

// Each row gives a byte offset, a number of four-byte elements, a kind and a name. The rows run
// without gaps: overlayEnabled has 16 elements at 0x064, 64 bytes, so overlayImageID starts at
// 0x0A4. A field that is inserted or resized moves every row after it, and the last row must still
// end at the record size both tests pass.
constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("CARR"),
    {0x020, 1, K::Flag, "hullImageEnabled"},
    {0x024, 1, K::Word, "hullImageID"},
    {0x028, 1, K::Slot, "hullImage"},
    {0x02C, 1, K::Flag, "damageDecalImageEnabled"},
    {0x030, 1, K::Word, "damageDecalImageID"},
    {0x034, 1, K::Slot, "damageDecalImage"},
    {0x038, 1, K::Flag, "guideLightImageEnabled"},
    {0x03C, 1, K::Word, "guideLightImageID"},
    {0x040, 1, K::Slot, "guideLightImage"},
    {0x044, 1, K::Flag, "impactExplosionEnabled"},
    {0x048, 1, K::Word, "impactExplosionID"},
    {0x04C, 1, K::Index, "impactExplosionIndex"},
    {0x050, 1, K::Flag, "deathExplosionEnabled"},
    {0x054, 1, K::Word, "deathExplosionID"},
    {0x058, 1, K::Index, "deathExplosionIndex"},
    // Worked out at load: no overlay ID is loaded.
    {0x05C, 1, K::Count, "overlaysEnabled"},
    {0x060, 1, K::Count, "overlayCount"},
    {0x064, 16, K::Flag, "overlayEnabled"},
    {0x0A4, 16, K::Word, "overlayImageID"},
    {0x0E4, 16, K::Slot, "overlayImage"},
    {0x124, 16, K::Float, "overlayX"},
    {0x164, 16, K::Float, "overlayY"},
    {0x1A4, 16, K::Float, "overlayRotation"},
    {0x1E4, 16, K::Float, "overlayHeight"},
    // Counted at load: no turret ID is loaded.
    {0x224, 1, K::Count, "turretCount"},
    {0x228, 16, K::Flag, "turretEnabled"},
    {0x268, 16, K::Word, "turretID"},
    {0x2A8, 16, K::Index, "turretIndex"},
    {0x2E8, 16, K::Float, "turretX"},
    {0x328, 16, K::Float, "turretY"},
    {0x368, 16, K::Float, "turretAngle"},
    {0x3A8, 16, K::Float, "turretHeight"},
    {0x3E8, 1, K::Flag, "turretsFailWithHull"},
    {0x3EC, 4, K::Flag, "smokeEnabled"},
    {0x3FC, 4, K::Word, "smokeParticleID"},
    {0x40C, 4, K::Index, "smokeParticleIndex"},
    {0x41C, 1, K::Float, "smokeRate"},
    {0x420, 1, K::Word, "smokeEmitterLimit"},
    {0x424, 1, K::Float, "hullHeight"},
    {0x428, 1, K::Float, "hitPointsMinimum"},
    {0x42C, 1, K::Float, "hitPointsMaximum"},
    {0x430, 1, K::Float, "hitPointsPerDifficulty"},
    {0x434, 1, K::Word, "collisionCircleCount", 15},
    {0x438, 16, K::Flag, "collisionCircleEnabled"},
    {0x478, 16, K::Float, "collisionCircleX"},
    {0x4B8, 16, K::Float, "collisionCircleY"},
    {0x4F8, 16, K::Float, "collisionCircleRadius"},
    {0x538, 16, K::Flag, "collisionCircleExplodes"},
    {0x578, 1, K::Float, "awarenessDistance"},
    {0x57C, 1, K::Float, "cruiseSpeed"},
    {0x580, 1, K::Float, "cruiseYawRate"},
    {0x584, 1, K::Float, "cruiseYawAcceleration"},
    {0x588, 1, K::Float, "runwayX"},
    {0x58C, 1, K::Float, "runwayY"},
    {0x590, 1, K::Float, "runwayLength"},
    {0x594, 1, K::Float, "captureWidth"},
    {0x598, 1, K::Float, "approachLength"},
    {0x59C, 1, K::Float, "captureAngle"},
    {0x5A0, 1, K::Flag, "droneSoundEnabled"},
    {0x5A4, 1, K::Word, "droneSoundID"},
    {0x5A8, 1, K::Index, "droneSoundIndex"},
    {0x5AC, 1, K::Flag, "impactSoundEnabled"},
    {0x5B0, 1, K::Word, "impactSoundID"},
    {0x5B4, 1, K::Index, "impactSoundIndex"},
    {0x5B8, 1, K::Flag, "deathSoundEnabled"},
    {0x5BC, 1, K::Word, "deathSoundID"},
    {0x5C0, 1, K::Index, "deathSoundIndex"},
    {0x5C4, 1, K::Flag, "underAttackSpeechEnabled"},
    {0x5C8, 1, K::Word, "underAttackSpeechID"},
    {0x5CC, 1, K::Index, "underAttackSpeechIndex"},
    {0x5D0, 1, K::Float, "approachGap"},
    {0x5D4, 1, K::Flag, "halfShieldsSpeechEnabled"},
    {0x5D8, 1, K::Word, "halfShieldsSpeechID"},
    {0x5DC, 1, K::Index, "halfShieldsSpeechIndex"},
    {0x5E0, 1, K::Flag, "criticalShieldsSpeechEnabled"},
    {0x5E4, 1, K::Word, "criticalShieldsSpeechID"},
    {0x5E8, 1, K::Index, "criticalShieldsSpeechIndex"},
    {0x5EC, 1, K::Flag, "destroyedSpeechEnabled"},
    {0x5F0, 1, K::Word, "destroyedSpeechID"},
    {0x5F4, 1, K::Index, "destroyedSpeechIndex"},
    {0x5F8, 1, K::Flag, "takeoffSpeechEnabled"},
    {0x5FC, 1, K::Word, "takeoffSpeechID"},
    {0x600, 1, K::Index, "takeoffSpeechIndex"},
    {0x604, 1, K::Flag, "landedSpeechEnabled"},
    {0x608, 1, K::Word, "landedSpeechID"},
    {0x60C, 1, K::Index, "landedSpeechIndex"},
    {0x610, 1, K::Float, "escortSpeed"},
    {0x614, 1, K::Float, "escortAcceleration"},
    {0x618, 1, K::Float, "escortYawRate"},
    {0x61C, 1, K::Float, "escortYawAcceleration"},
    {0x620, 1, K::Flag, "glowEnabled"},
    {0x624, 1, K::Word, "glowImageID"},
    {0x628, 1, K::Slot, "glowImage"},
    {0x62C, 1, K::Word, "glowCount", 12},
    {0x630, 1, K::Float, "glowRadiusFront"},
    {0x634, 1, K::Float, "glowRadiusBack"},
    {0x638, 1, K::Float, "glowRadiusLeft"},
    {0x63C, 1, K::Float, "glowRadiusRight"},
    {0x640, 1, K::Float, "glowScale"},
    {0x644, 1, K::Word, "deathDistortion", 42},
    {0x648, 482, K::Zeroed, "reserved"},
};

// A carrier manager of the test's own beside the turret fixture's world; the
// other kinds of record it names are empty.
class CarrierByteOrderTest : public turret_test::TurretFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because the lines below borrow its turret and particle managers.
        TurretFixture::SetUp();
        // This assignment copies the empty tables, so the two pointers set next change this test's
        // copy and not the shared one.
        carrierTables = *EmptyRecordTables();
        carrierTables.records.turrets = manager.get();
        carrierTables.records.particles = particles.get();
        // The manager keeps the address of the member, so the tables have to be filled before
        // Initialize and must outlive the manager.
        carriers->tables = &carrierTables;
        ASSERT_TRUE(carriers->Initialize());
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed or a test stopped before LoadCarrier, and then
        // there is no container to close.
        if (carrierFile)
            carrierFile->File()->CloseResourceFile();
        // The container and the carrier manager go before the base is torn down, since the carrier
        // tables still point at managers that belong to the base.
        carrierFile.reset();
        carriers.reset();
        TurretFixture::TearDown();
    }
    // An ASSERT in this helper leaves only the helper, not the test that called it. The tests
    // therefore check the record count afterwards, before they touch record 0.
    void LoadCarrier(const std::vector<uint8_t>& bytes)
    {
        ContainerBuilder builder(ResourceLayout::kBigEndian);
        // One record under the first carrier ID is all the container holds, which is why the tests
        // expect a count of 1 and read index 0.
        builder.Add(CarrierLayout::kType, CarrierLayout::kFirstID, bytes);
        carrierFile = std::make_unique<OpenedContainer>();
        ASSERT_TRUE(carrierFile->Open(builder, "Carriers.orvx"));
        carriers->ReadCarrierResources(carrierFile->File(), nullptr);
        // The current byte order is a static of MFile and outlives this container. Setting it back
        // to the host's keeps a big-endian setting from reaching later code or the next test.
        MFile::currentEndianness = MFile::hostEndianness;
    }

    WorldTables carrierTables;
    // Declared after the tables, so it would be destroyed before them even without the reset in
    // TearDown.
    std::unique_ptr<CarrierManager> carriers = std::make_unique<CarrierManager>();
    // Stays null until LoadCarrier opens a container.
    std::unique_ptr<OpenedContainer> carrierFile;
};

TEST_F(CarrierByteOrderTest, EveryFieldReadsBackInHostOrder)
{
    // The size agrees with the layout's last row: 0x648 is 1608, and 482 elements of 4 bytes add
    // 1928, which makes 3536.
    const stored_record::StoredRecord stored(3536, kLayout);
    // A constructor returns nothing, so a failure recorded while the stored bytes were built shows
    // only here. Stopping now avoids comparing against a bad pattern.
    ASSERT_FALSE(HasFailure());
    LoadCarrier(stored.Bytes());
    ASSERT_EQ(carriers->ResourceCount(), 1u);
    stored.ExpectRead(carriers->GetCarrierRecord(0));
}

// The test above sees only the result of a whole load; this one runs the conversion step by itself
// on a record that is already loaded.
TEST_F(CarrierByteOrderTest, TheByteOrderStepConvertsEveryNumberAndNothingElse)
{
    const stored_record::StoredRecord stored(3536, kLayout);
    ASSERT_FALSE(HasFailure());
    LoadCarrier(stored.Bytes());
    ASSERT_EQ(carriers->ResourceCount(), 1u);
    // The step is handed over as a callable, so the checker decides when it runs and can look at
    // the record on both sides of it. Both calls must name the same index, or the checker would
    // watch a record the step never touches.
    stored.ExpectConvertedBy(carriers->GetCarrierRecord(0), [&] { return carriers->FlipNecessaryBytes(0); });
}

} // namespace
