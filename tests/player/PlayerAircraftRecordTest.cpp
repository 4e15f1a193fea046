// The 'SHIP' records as a scenario load reads them: both byte orders, the
// header and size rules, the sprites kept beside the record, the clamps of
// validation and the composed names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "PlayerAircraftFixture.h"
#include "ResourceListManager.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace player_test;
using namespace PlayerAircraftLayout;
using Record = PlayerAircraftPropertiesResource;

// Builds record images in memory, has the fixture load them as a resource file, then reads the
// result back through the manager, the sprite list and the log. Tests that load pass the same byte
// order to RecordBytes and to Load, since the bytes and the file around them have to agree. The
// validation and naming tests at the end skip loading altogether and call the free functions on a
// default record.
class PlayerAircraftRecordTest : public PlayerAircraftFixture
{
protected:
    // The index must name a loaded record, because the result is dereferenced unchecked. Don't
    // hold the reference across DeleteResources.
    Record& At(uint32_t index) { return *manager->GetAircraftRecord(index); }
};

// Loads one record in each byte order and compares the two in-memory results byte for byte, then
// spot-checks fields of different kinds: floats, integers, an array's last element, and text.
TEST_F(PlayerAircraftRecordTest, BothByteOrdersLoadTheSameRecord)
{
    // The floats set here (123.5, 0.25, -7.75) are exact in binary, so the checks below can use
    // plain equality instead of a tolerance.
    Record written = AgileRecord();
    written.cruiseSpeed = 123.5f;
    written.glowColor[1] = 0.25f;
    written.collisionCircleX[31] = -7.75f;
    written.price = 4500;
    written.chargeParticleRate[1] = 30;
    written.reserved[0] = 0xDEADBEEF; // zeroed on load
    std::snprintf(written.name2, sizeof(written.name2), "K-7");
    std::vector<uint8_t> loaded[2];
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        // Both lists are emptied so the second pass starts like the first. Otherwise the count
        // below would not be 1, and the record also carries sprite slot numbers, which take part
        // in the byte comparison.
        manager->DeleteResources(kFirstID, kLastID);
        sprites->DeleteSprites(kNormalSheet, kSwooshSheet);
        ASSERT_TRUE(Load({RecordBytes(written, order)}, order)) << order;
        ASSERT_EQ(manager->ResourceCount(), 1u);
        const uint8_t* data = reinterpret_cast<const uint8_t*>(&At(0));
        // The bytes are copied out because the next pass deletes the record they come from. The
        // order constant doubles as the array index, so the two constants must be 0 and 1.
        loaded[order].assign(data, data + sizeof(Record));
        opened.File()->CloseResourceFile();
    }
    EXPECT_TRUE(loaded[0] == loaded[1]);
    const Record& r = *reinterpret_cast<const Record*>(loaded[0].data());
    EXPECT_EQ(r.cruiseSpeed, 123.5f);
    EXPECT_EQ(r.glowColor[1], 0.25f);
    EXPECT_EQ(r.collisionCircleX[31], -7.75f);
    EXPECT_EQ(r.price, 4500u);
    EXPECT_EQ(r.chargeParticleRate[1], 30.0f);
    EXPECT_EQ(r.rollFrameCount, kRollFrames);
    EXPECT_STREQ(r.name1, "Kestrel");
    EXPECT_STREQ(r.name2, "K-7");
    EXPECT_EQ(r.reserved[0], 0u);
    EXPECT_EQ(r.normalImageSlot, 0u);
}

// The images are fetched from the manager with the record's own index. The ASSERT_NE checks stop
// the test before a frame count is read through a null image.
TEST_F(PlayerAircraftRecordTest, SpritesAreKeptBesideTheRecord)
{
    ASSERT_TRUE(Load({RecordBytes(AgileRecord(), ResourceLayout::kBigEndian)}, ResourceLayout::kBigEndian));
    const PlayerAircraftImages* images = manager->GetAircraftImages(0);
    ASSERT_NE(images->normalImage, nullptr);
    EXPECT_EQ(images->normalImage->frameCount, 2);
    ASSERT_NE(images->rollImage, nullptr);
    EXPECT_EQ(images->rollImage->frameCount, kRollFrames);
    EXPECT_NE(images->fullRollImage, nullptr);
    EXPECT_NE(images->loopImage, nullptr);
    // The record names no glow image: none is looked up, the rest still usable.
    EXPECT_EQ(images->glowImage, nullptr);
    EXPECT_FALSE(log.Contains("99999999")) << log.Content();
    // A bad index gives no sprites rather than another record's.
    EXPECT_EQ(manager->GetAircraftImages(5)->normalImage, nullptr);
    // No weapon records are loaded: every slot has no usable level, whatever the file said.
    EXPECT_EQ(At(0).primary.levelCount, 0u);
    EXPECT_EQ(At(0).primary.weaponIndex[0], kNone);
}

// Four records take IDs 1000 to 1003 by position. The first three each break one rule and are
// dropped, so the survivor sits at index 0 while keeping ID 1003: index and ID no longer run in
// step.
TEST_F(PlayerAircraftRecordTest, HeaderAndSizeRules)
{
    const int order = ResourceLayout::kLittleEndian;
    std::vector<uint8_t> shortCurrent = RecordBytes(AgileRecord(), order);
    // 4000 bytes is 160 short of the 4160 that the log message below asks for.
    shortCurrent.resize(4000);
    std::vector<uint8_t> badTerminator = RecordBytes(AgileRecord(), order);
    // Overwrites bytes 28 to 31 only; the size stays right, so the header check alone must reject
    // this record.
    std::memset(badTerminator.data() + 28, 'x', 4);
    std::vector<uint8_t> shortOld = RecordBytes(AgileRecord(), order);
    shortOld.resize(4000);
    const uint32_t oldVersion = 0x01010100;
    std::memcpy(shortOld.data() + 8, &oldVersion, 4); // the same in both orders
    ASSERT_TRUE(Load({shortCurrent, badTerminator, shortOld, RecordBytes(AgileRecord(), order)}, order));

    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1000."));
    EXPECT_TRUE(log.Contains("The resource size should be 4160 bytes."));
    EXPECT_TRUE(log.Contains("Deleting resource ID 1001 as a result."));
    // The shared reading rule tests the size after an upgrade as well, so the
    // short old record goes too; the last one loads.
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1002."));
    ASSERT_EQ(manager->ResourceCount(), 1u);
    EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1003u);

    ASSERT_TRUE(MakePool());
    // The second argument is a record index, and 4 is past the single record left. The next call
    // fails a step earlier, when ID 1001 finds no index. Neither failure may keep slot 0 from
    // being used by the last call.
    EXPECT_FALSE(pool->StartPlayerAircraft(0, 4, 0, 0, 0, 32, nullptr));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_FALSE(pool->StartPlayerAircraftWithResourceID(0, 1001, 0, 0, 0, 32, nullptr));
    EXPECT_TRUE(log.Contains("Could not get player aircraft resource index from resource 1001."));
    EXPECT_TRUE(pool->StartPlayerAircraftWithResourceID(0, 1003, 0, 0, 0, 32, nullptr));
}

// The list entries are expected in the order normal, roll, loop. The count of three also shows
// that the disabled full roll and the unloaded ID 1077 added nothing.
TEST_F(PlayerAircraftRecordTest, TheLevelResourceListNamesTheEnabledImages)
{
    Record record = AgileRecord();
    record.fullRollImageEnabled = 0; // its ID stays, but it is not used
    ASSERT_TRUE(Load({RecordBytes(record, ResourceLayout::kBigEndian)}, ResourceLayout::kBigEndian));
    ResourceListManager lists;
    // The global pointer has to be saved before it is redirected to the local list, which lives
    // only as long as this test body.
    saved.Save(ResourceListManager::resourceListManager);
    ResourceListManager::resourceListManager = &lists;
    manager->AddResourceListInfo(2, 1000);
    manager->AddResourceListInfo(2, 1077); // not loaded: nothing

    const uint32_t expected[] = {kNormalSheet, kRollSheet, kLoopSheet};
    ASSERT_EQ(lists.Items().Count(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const ResourceListItem* item = lists.Items().GetItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->level, 2u);
        EXPECT_EQ(item->type, SpriteRecord::kResourceType);
        EXPECT_EQ(item->resourceID, expected[i]);
        EXPECT_STREQ(item->fromText, "player aircraft");
        EXPECT_EQ(item->fromResourceID, 1000u);
    }
}

// One row of the validation table: a way to spoil a valid record and what validation must make of
// it.
struct ClampCase
{
    const char* what;
    // Applied to a fresh default record, so a row only sets the fields it is about.
    std::function<void(Record&)> set;
    // Checked after validation, on the corrected record.
    std::function<bool(const Record&)> holds;
    // The expected return value of the validator. It is false for a value that was already legal,
    // and also for a correction made silently.
    bool reported;
};

// Covers different repairs: some bad values move to the nearest limit (20 circles become 15),
// others fall back to a default (distortion type 44 becomes 0, while 43 is kept). Pulse depth 150
// becomes 100 and the reserved tail is zeroed, both without being reported.
TEST(PlayerAircraftValidation, ClampsHold)
{
    // NaN makes every ordered comparison false, so a plain below-or-above range test would let it
    // through. Its row expects a maximum speed of 100 and a cruise speed of 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ClampCase cases[] = {
        {"flag above 1", [](Record& r) { r.contrailEnabled = 7; }, [](const Record& r) { return r.contrailEnabled == 1; }, true},
        {"fuel below 0", [](Record& r) { r.fuelCapacity = -5; }, [](const Record& r) { return r.fuelCapacity == 100; }, true},
        {"shield 0", [](Record& r) { r.shieldCapacity = 0; }, [](const Record& r) { return r.shieldCapacity == 1; }, true},
        {"speeds crossed",
         [](Record& r) {
             // Each speed is acceptable alone, but cruise may not exceed maximum; the pair is
             // swapped to 200 and 300 rather than cut to one value.
             r.cruiseSpeed = 300;
             r.maximumSpeed = 200;
         },
         [](const Record& r) { return r.cruiseSpeed == 200 && r.maximumSpeed == 300; }, true},
        {"circles 20", [](Record& r) { r.collisionCircleCount = 20; }, [](const Record& r) { return r.collisionCircleCount == 15; }, true},
        {"distortion 44", [](Record& r) { r.destructionDistortionType = 44; }, [](const Record& r) { return r.destructionDistortionType == 0; }, true},
        {"distortion 43", [](Record& r) { r.chargeDistortionType = 43; }, [](const Record& r) { return r.chargeDistortionType == 43; }, false},
        {"pulse depth 150", [](Record& r) { r.invincibilityPulseDepth = 150; }, [](const Record& r) { return r.invincibilityPulseDepth == 100; }, false},
        {"roll duration tiny", [](Record& r) { r.rollDuration = 0.001f; }, [](const Record& r) { return r.rollDuration == 1; }, true},
        {"afterburner factor", [](Record& r) { r.afterburnerFuelFactor = 0.5f; }, [](const Record& r) { return r.afterburnerFuelFactor == 1; }, true},
        {"glow colour", [](Record& r) { r.glowColor[2] = 3; }, [](const Record& r) { return r.glowColor[2] == 1; }, true},
        {"swoosh intensity", [](Record& r) { r.swooshMinimumIntensity = 0; }, [](const Record& r) { return r.swooshMinimumIntensity == 0.05f; }, true},
        {"charge rates",
         [](Record& r) {
             // Two repairs meet here: 0.5 is raised to 1, and the pair is put in ascending order,
             // so 40 and 0.5 end as 1 and 40.
             r.chargeParticleRate[0] = 40;
             r.chargeParticleRate[1] = 0.5f;
         },
         [](const Record& r) { return r.chargeParticleRate[0] == 1 && r.chargeParticleRate[1] == 40; }, true},
        {"spare option", [](Record& r) { r.spareOptionValue = 99; }, [](const Record& r) { return r.spareOptionValue == 15; }, true},
        {"level count", [](Record& r) { r.secondary.levelCount = 12; }, [](const Record& r) { return r.secondary.levelCount == 8; }, true},
        {"NaN speed", [nan](Record& r) { r.maximumSpeed = nan; }, [](const Record& r) { return r.maximumSpeed == 100 && r.cruiseSpeed == 0; }, true},
        {"unterminated name", [](Record& r) { std::memset(r.name3, 'n', sizeof(r.name3)); },
         [](const Record& r) { return r.name3[255] == 0 && r.name3[254] == 'n'; }, true},
        {"tail", [](Record& r) { r.reserved[452] = 9; }, [](const Record& r) { return r.reserved[452] == 0; }, false},
    };
    for (const ClampCase& c : cases)
    {
        Record record;
        MakeDefaultPlayerAircraftRecord(&record);
        // The untouched default must pass without a report; otherwise a true result after the
        // change could not be put down to that change.
        EXPECT_FALSE(ValidatePlayerAircraftRecord(&record)) << "the default record is valid";
        c.set(record);
        EXPECT_EQ(ValidatePlayerAircraftRecord(&record), c.reported) << c.what;
        EXPECT_TRUE(c.holds(record)) << c.what;
    }
}

// Checks the full name and the two display lines together, first for combinations of empty and
// filled parts, then for fields filled to the last byte.
TEST(PlayerAircraftNames, ComposedFromThreeParts)
{
    struct Case
    {
        const char* parts[3];
        const char* name;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {{"A", "", "B"}, "A (B)", "A", ""},      {{"", "C", "B"}, "C (B)", "C", ""},
        {{"", "", "B"}, "B", "", ""},            {{"A", "C", ""}, "A C", "A", "C"},
        {{"", "", ""}, "", "", ""},              {{"A", "C", "D"}, "A C (D)", "A", "C"},
    };
    for (const Case& c : cases)
    {
        Record record;
        MakeDefaultPlayerAircraftRecord(&record);
        std::snprintf(record.name1, sizeof(record.name1), "%s", c.parts[0]);
        std::snprintf(record.name2, sizeof(record.name2), "%s", c.parts[1]);
        std::snprintf(record.name3, sizeof(record.name3), "%s", c.parts[2]);
        char name[256], line1[256], line2[256];
        // One size is passed for all three outputs, so the buffers must be equally large.
        ComposePlayerAircraftNames(record, name, line1, line2, sizeof(name));
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(line1, c.line1);
        EXPECT_STREQ(line2, c.line2);
    }

    // Three full parts, none terminated: the name stays inside its field.
    Record full;
    MakeDefaultPlayerAircraftRecord(&full);
    // Filling the whole field leaves no terminating zero, so composing has to stop at the field's
    // end by itself.
    std::memset(full.name1, 'a', sizeof(full.name1));
    std::memset(full.name2, 'b', sizeof(full.name2));
    std::memset(full.name3, 'c', sizeof(full.name3));
    char name[256], line1[256], line2[256];
    ComposePlayerAircraftNames(full, name, line1, line2, sizeof(name));
    // 255 characters plus the terminator exactly fill the 256-byte buffer; the overlong name is
    // cut, not dropped.
    EXPECT_EQ(std::strlen(name), 255u);
    EXPECT_EQ(std::string(name, 3), "aaa");
    EXPECT_EQ(std::strlen(line2), 255u);
}

} // namespace
