// The aircraft progression record ('PLPR' 1000) read from a big-endian
// container gives back every number at its place in host order (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table). Its header and
// reserved words are never converted and stay as stored.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AircraftFleet.h"
#include "AircraftProgressionManager.h"
#include "MFile.h"
#include "PlayerAircraftFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;
using namespace player_test;

// The fixture loads four aircraft from the first ID; the plan's first 30
// entries (the ones resolved and validated) all name the second of them.
constexpr uint32_t kShip = PlayerAircraftLayout::kFirstID + 1;

constexpr stored_record::Field kLayout[] = {
    {0x000, 1, K::Stored, "PLPR"},
    {0x004, 1, K::Stored, "VERS"},
    {0x008, 1, K::Stored, "\x01\x01\x01\x01"},
    {0x00C, 4, K::Stored, "Res1Res2Res3Res4"},
    {0x01C, 1, K::Stored, "----"},
    {0x020, 30, K::Flag, "entryUsed"},
    {0x098, 34, K::Word, "entryUsed of the entries past 30"},
    // An ID of the first 30 entries that names no loaded aircraft is set to none.
    {0x120, 30, K::Word, "entryShipID", kShip, 0},
    {0x198, 34, K::Word, "entryShipID of the entries past 30"},
    // The index array is never converted: it is filled at load.
    {0x220, 30, K::Slot, "entryShipIndex", 1},
    {0x298, 34, K::Unread, "entryShipIndex of the entries past 30"},
    // Entry 0 is always given from the start, which turns off its score and
    // level conditions; the others wait for their score and level.
    {0x320, 1, K::Flag, "availableFromStart of entry 0"},
    {0x324, 29, K::Zero, "availableFromStart"},
    {0x398, 34, K::Word, "availableFromStart of the entries past 30"},
    {0x420, 1, K::Zero, "fromScoreEnabled of entry 0"},
    {0x424, 29, K::Flag, "fromScoreEnabled"},
    {0x498, 34, K::Word, "fromScoreEnabled of the entries past 30"},
    {0x520, 64, K::Word, "fromScore"},
    {0x620, 1, K::Zero, "fromLevelEnabled of entry 0"},
    {0x624, 29, K::Flag, "fromLevelEnabled"},
    {0x698, 34, K::Word, "fromLevelEnabled of the entries past 30"},
    {0x720, 64, K::Word, "fromLevel"},
    // Counted at load: the plan ends at the first entry without an aircraft.
    {0x820, 1, K::Count, "entryCount", 30},
    {0x824, 30, K::Flag, "reserveOnly"},
    {0x89C, 34, K::Word, "reserveOnly of the entries past 30"},
    {0x924, 30, K::Flag, "firstLevelOnly"},
    {0x99C, 34, K::Word, "firstLevelOnly of the entries past 30"},
    {0xA24, 384, K::Unread, "reserved"},
};

class AircraftProgressionByteOrderTest : public PlayerAircraftFixture
{
protected:
    void SetUp() override
    {
        PlayerAircraftFixture::SetUp();
        std::vector<std::vector<uint8_t>> ships(4, RecordBytes(AgileRecord(), ResourceLayout::kBigEndian));
        ASSERT_TRUE(Load(ships, ResourceLayout::kBigEndian));
        ASSERT_TRUE(MakePool());
        progression->allAircraftCheat = &cheat;
        ASSERT_TRUE(progression->Initialize({&world.control, pool.get(), &world.field, &fleet}));
    }
    void TearDown() override
    {
        progression.reset();
        PlayerAircraftFixture::TearDown();
    }

    int32_t cheat = 0;
    AircraftFleet fleet;
    std::unique_ptr<AircraftProgressionManager> progression = std::make_unique<AircraftProgressionManager>();
};

TEST_F(AircraftProgressionByteOrderTest, EveryFieldReadsBackInHostOrder)
{
    const stored_record::StoredRecord stored(4132, kLayout);
    ASSERT_FALSE(HasFailure());
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(AircraftProgressionLayout::kType, AircraftProgressionLayout::kResourceID, stored.Bytes());
    OpenedContainer plans;
    ASSERT_TRUE(plans.Open(builder, "Plan.orvx"));
    ASSERT_TRUE(progression->ReadAircraftProgressionPropertiesResources(plans.File()));
    MFile::currentEndianness = MFile::hostEndianness;
    stored.ExpectRead(&progression->progression);
}

TEST_F(AircraftProgressionByteOrderTest, TheByteOrderStepConvertsEveryNumberAndNothingElse)
{
    const stored_record::StoredRecord stored(4132, kLayout);
    ASSERT_FALSE(HasFailure());
    stored.ExpectConvertedBy(&progression->progression, [&] {
        // The reader's own step takes the plan from the stored bytes; they
        // are copied first, as the step reads the bytes it is given.
        const std::vector<uint8_t> bytes = stored.Bytes();
        progression->TakeProgressionRecord(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                           MFile::currentEndianness != MFile::hostEndianness);
        return true;
    });
}

TEST_F(AircraftProgressionByteOrderTest, ThePlansOwnByteOrderStepConvertsEveryNumberAndNothingElse)
{
    const stored_record::StoredRecord stored(4132, kLayout);
    ASSERT_FALSE(HasFailure());
    stored.ExpectConvertedBy(&progression->progression, [&] { return progression->FlipNecessaryBytes(); });
    // In a container of the host's order nothing changes.
    const AircraftProgressionPropertiesResource before = progression->progression;
    MFile::currentEndianness = MFile::hostEndianness;
    EXPECT_TRUE(progression->FlipNecessaryBytes());
    EXPECT_EQ(std::memcmp(&before, &progression->progression, sizeof before), 0);
}

} // namespace
