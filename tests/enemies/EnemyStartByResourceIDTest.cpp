// A pool's start by a record's resource ID: the record of that ID starts as
// its table index would; a pool with an active limit asks it before looking
// the record up and leaves the caller's slot alone when it refuses or finds
// no record; the rogues' pool clears the slot and marks its trace failed.
#include <cstdio>
#include <string>

#include "EnemyAircraftFixture.h"
#include "EnemyHelicopterFixture.h"
#include "EnemyRogueFixture.h"

namespace {

// The second record is used because its ID, 1001, stands for table index 1; a start that fell back
// to index 0 would be noticed.
constexpr uint32_t kSecondID = 1001; // the records' IDs run from 1000
constexpr uint32_t kMissingID = 4242;
constexpr char kTraceFailed[] = "ERROR: Function ended unsuccessfully.";

// What a log gained since it held `before`.
std::string Since(const LogCapture& log, const std::string& before)
{
    // If the log still begins with the old text, only the tail is returned: "ab" grown to "abcd"
    // gives "cd". If it does not, the log was not simply added to, and the whole of it is
    // returned.
    const std::string now = log.Content();
    return now.compare(0, before.size(), before) == 0 ? now.substr(before.size()) : now;
}

using EnemyRogueStartByIDTest = rogue_test::EnemyRogueFixture;

TEST_F(EnemyRogueStartByIDTest, StartsTheRecordOfTheIDAndClearsTheSlotWhenThereIsNone)
{
    using namespace rogue_test;
    EnemyRoguePropertiesResource second = AceRecord();
    // The two records are otherwise alike, so the nickname shows which one was started.
    std::snprintf(second.nickname, sizeof(second.nickname), "Grey Heron");
    ASSERT_TRUE(LoadRecords({AceRecord(), second}));
    ASSERT_TRUE(MakePool());
    EnemyRogue* started = nullptr;
    ASSERT_TRUE(pool->StartEnemyRogueWithResourceID(kSecondID, 10, 20, 0.5, 32, nullptr, nullptr, nullptr, nullptr, 0,
                                                    0, 0, 0, 0, &started));
    ASSERT_NE(started, nullptr);
    EXPECT_STREQ(started->properties.nickname, "Grey Heron");

    const std::string before = log.Content();
    // The slot begins with a live rogue, so finding null afterwards proves that the failing call
    // cleared it.
    EnemyRogue* slot = started;
    EXPECT_FALSE(pool->StartEnemyRogueWithResourceID(kMissingID, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0, 0,
                                                     0, 0, 0, &slot));
    EXPECT_EQ(slot, nullptr);
    // Only the text added by the failing call is searched, so nothing logged by the successful
    // start can satisfy the checks.
    const std::string added = Since(log, before);
    const size_t entry = added.find("Function Entry: StartEnemyRogueWithResourceID()");
    const size_t missing = added.find("Could not get enemy rogue resource index from resource 4242.");
    const size_t failed = added.find(kTraceFailed);
    // All three must be found before their places are compared: npos is the largest size_t, so a
    // missing failure line would otherwise pass as coming last.
    ASSERT_NE(entry, std::string::npos) << added;
    ASSERT_NE(missing, std::string::npos) << added;
    ASSERT_NE(failed, std::string::npos) << added;
    EXPECT_LT(entry, missing);
    EXPECT_LT(missing, failed);
    // The failed start took no place in the pool; the first rogue is still the only one.
    EXPECT_EQ(pool->numberObjects, 1u);
}

using EnemyHelicopterStartByIDTest = helicopter_test::EnemyHelicopterFixture;

TEST_F(EnemyHelicopterStartByIDTest, StartsTheRecordOfTheIDAndLeavesTheSlotWhenRefusedOrNotFound)
{
    using namespace helicopter_test;
    ASSERT_TRUE(LoadRecords({GunshipRecord(), GunshipRecord()}));
    ASSERT_TRUE(MakePool());
    EnemyHelicopter* started = nullptr;
    ASSERT_TRUE(pool->StartEnemyHelicopterWithResourceID(kSecondID, 10, 20, 0.5, 32, nullptr, nullptr, nullptr,
                                                         nullptr, 0, 0, 0, 0, 0, &started));
    ASSERT_NE(started, nullptr);
    // Both records are the same gunship, so the index is what tells them apart: ID 1001 is index
    // 1.
    EXPECT_EQ(started->resourceIndex, 1u);

    // No record of the ID: the slot and the trace are left alone.
    std::string before = log.Content();
    // Unlike the rogues' pool, this one must hand the pointer back untouched, so it is set to
    // something other than null first.
    EnemyHelicopter* slot = started;
    EXPECT_FALSE(pool->StartEnemyHelicopterWithResourceID(kMissingID, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr,
                                                          0, 0, 0, 0, 0, &slot));
    EXPECT_EQ(slot, started);
    std::string added = Since(log, before);
    EXPECT_NE(added.find("Could not get enemy helicopter resource index from resource 4242."), std::string::npos)
        << added;
    // The call returns false and logs the missing record, yet its trace does not end as failed;
    // the rogues' pool does the opposite.
    EXPECT_EQ(added.find(kTraceFailed), std::string::npos) << added;

    // At the active limit it refuses before looking the record up.
    pool->activeLimit = 1;
    before = log.Content();
    // The missing ID is used on purpose: if the lookup ran before the limit was asked, its message
    // would appear in the log. Its absence below proves the order.
    EXPECT_FALSE(pool->StartEnemyHelicopterWithResourceID(kMissingID, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr,
                                                          0, 0, 0, 0, 0, &slot));
    EXPECT_EQ(slot, started);
    added = Since(log, before);
    EXPECT_NE(added.find("Cannot create additional helicopter."), std::string::npos) << added;
    EXPECT_EQ(added.find("resource index from resource"), std::string::npos) << added;
    EXPECT_EQ(pool->numberObjects, 1u);
}

using EnemyAircraftStartByIDTest = enemy_test::EnemyAircraftFixture;

TEST_F(EnemyAircraftStartByIDTest, StartsTheRecordOfTheIDWithinTheActiveLimitOnly)
{
    using namespace enemy_test;
    ASSERT_TRUE(LoadRecords({AgileRecord(), AgileRecord()}));
    ASSERT_TRUE(MakePool());
    EnemyAircraft* started = nullptr;
    ASSERT_TRUE(pool->StartEnemyAircraftWithResourceID(kSecondID, 10, 20, 0.5, 32, nullptr, nullptr, nullptr, nullptr,
                                                       0, 0, 0, 0, 0, true, &started));
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->resourceIndex, 1u);

    // The first aircraft fills this limit, so there is no room for a second.
    pool->activeLimit = 1;
    const std::string before = log.Content();
    EnemyAircraft* slot = started;
    // This ID does have a record and has just started one, so the limit is the only reason left
    // for the refusal.
    EXPECT_FALSE(pool->StartEnemyAircraftWithResourceID(kSecondID, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0,
                                                        0, 0, 0, 0, true, &slot));
    // A refusal by the limit leaves the caller's pointer as it was, so a caller must go by the
    // return value and not by the slot.
    EXPECT_EQ(slot, started);
    const std::string added = Since(log, before);
    EXPECT_NE(added.find("Cannot create additional aircraft."), std::string::npos) << added;
    EXPECT_EQ(pool->numberObjects, 1u);
}

} // namespace
