// The steps the record managers outside the world's families share from the
// resource manager: the set-up's two halves, the new record with its count
// line, and the reference step's walk over the table.
#include "ResourceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "MResource.h"

namespace {

constexpr uint32_t kType = FourCharCode("STEP");
constexpr ResourceManager::NewRecordTexts kTexts{"No new step record.", "No data for the new step record.",
                                                 "The step list refused the record."};

// A manager that opens the protected steps to the tests.
class StepManager : public ResourceManager
{
public:
    using ResourceManager::AddCountedRecord;
    using ResourceManager::ForEachRecordWithData;
    using ResourceManager::RefuseSecondSetUp;
    using ResourceManager::SetUpTable;
    // Sets the table up for `capacity` records and adds `records` plain ones (IDs from 500).
    bool SetUpWith(uint32_t capacity, uint32_t records)
    {
        if (!SetUpTable(kType, 500, capacity, "step records"))
            return false;
        const uint8_t bytes[2] = {1, 2};
        for (uint32_t i = 0; i < records; i++)
            if (!Add(bytes, sizeof(bytes), nullptr))
                return false;
        return true;
    }
    // A new record with the count line "Step records now %d."; the indexes it
    // is settled at go to `settled` (when given).
    bool Add(const uint8_t* bytes, uint32_t length, std::vector<uint32_t>* settled)
    {
        return AddCountedRecord(kType, 500, "step", bytes, length, kTexts, "Step records now %d.", lastIndex,
                                [settled](uint32_t at) {
                                    if (settled != nullptr)
                                        settled->push_back(at);
                                });
    }
    uint32_t lastIndex = 99;

    // Puts a record without data (nor ID) into the table, as a failed copy would leave it.
    bool AddEmpty()
    {
        auto* empty = new MResource();
        if (AddResource(empty))
            return true;
        delete empty;
        return false;
    }
};

TEST(ManagerSteps, ASecondSetUpIsRefusedInTheManagersOwnName)
{
    LogCapture log;
    EXPECT_TRUE(StepManager::RefuseSecondSetUp(0, "StepManager"));
    EXPECT_FALSE(log.Contains("already initialized"));
    EXPECT_FALSE(StepManager::RefuseSecondSetUp(1, "StepManager"));
    EXPECT_TRUE(log.Contains("StepManager object is already initialized."));
}

TEST(ManagerSteps, TheTableIsSetUpOnceAndAFailureNamesTheCapacity)
{
    LogCapture log;
    StepManager manager;
    ASSERT_TRUE(manager.SetUpTable(kType, 500, 3, "step records"));
    EXPECT_EQ(manager.MaxResources(), 3u);
    EXPECT_EQ(manager.FirstResourceID(), 500u);
    EXPECT_FALSE(log.Contains("Could not initialize resource manager"));
    // The table is already there: the second set-up fails with the manager's words.
    EXPECT_FALSE(manager.SetUpTable(kType, 500, 3, "step records"));
    EXPECT_TRUE(log.Contains("Could not initialize resource manager with 3 step records."));
}

TEST(ManagerSteps, ANewRecordTakesTheNextFreeIDIsSettledAndCounted)
{
    StepManager manager;
    ASSERT_TRUE(manager.SetUpWith(4, 1));
    LogCapture log;
    const uint8_t bytes[6] = {9, 8, 7, 6, 5, 4};
    std::vector<uint32_t> settled;
    ASSERT_TRUE(manager.Add(bytes, sizeof(bytes), &settled));
    const uint32_t index = manager.lastIndex;
    EXPECT_EQ(manager.GetResourceIDFromIndex(index), 501u);
    ASSERT_EQ(manager.GetResourceDataLength(index), sizeof(bytes));
    EXPECT_EQ(std::memcmp(manager.GetResourceDataPointer(index), bytes, sizeof(bytes)), 0);
    EXPECT_EQ(settled, std::vector<uint32_t>{index});
    EXPECT_TRUE(log.Contains("Step records now 2."));
}

TEST(ManagerSteps, ARefusedRecordIsNeitherSettledNorCounted)
{
    StepManager manager;
    ASSERT_TRUE(manager.SetUpWith(1, 1));
    LogCapture log;
    const uint8_t bytes[3] = {3, 2, 1};
    std::vector<uint32_t> settled;
    EXPECT_FALSE(manager.Add(bytes, sizeof(bytes), &settled));
    EXPECT_EQ(manager.lastIndex, 0u);
    EXPECT_TRUE(settled.empty());
    EXPECT_EQ(manager.ResourceCount(), 1u);
    EXPECT_TRUE(log.Contains("The step list refused the record."));
    EXPECT_FALSE(log.Contains("Step records now"));
}

TEST(ManagerSteps, TheWalkLogsARecordWithoutDataAndVisitsTheOthers)
{
    StepManager manager;
    ASSERT_TRUE(manager.SetUpWith(4, 2));
    // Without an ID it sorts first.
    ASSERT_TRUE(manager.AddEmpty());
    LogCapture log;
    std::vector<uint32_t> visited;
    manager.ForEachRecordWithData("step", [&](uint32_t at, uint8_t* data) {
        EXPECT_EQ(data, manager.GetResourceDataPointer(at));
        visited.push_back(manager.GetResourceIDFromIndex(at));
    });
    EXPECT_EQ(visited, (std::vector<uint32_t>{500, 501}));
    EXPECT_TRUE(log.Contains("Could not obtain step resource data pointer 0."));
    EXPECT_EQ(log.Count("Could not obtain step resource"), 1u);
}

} // namespace
