/*
 * Checks how a list of resources per game level is built, saved to a container and read back, and
 * how malformed lists are refused. Items are either added one at a time or supplied as a record
 * assembled byte by byte, which the fixture writes into a container, reopens and hands to the
 * manager. The suite's parameter is the byte order, used for container and record alike. Queries
 * by level answer from the list last read, and a refused read leaves no list behind.
 */
#include "ResourceListManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PreferencesFolder.h"
#include "RecordBuilder.h"
#include "SavedGlobals.h"

namespace {

constexpr uint32_t kSprite = FourCharCode("SPRT");
constexpr uint32_t kEffect = FourCharCode("SEFF");
constexpr uint32_t kList = ResourceListLayout::kType;
constexpr char kFile[] = "scenario.orvx";

struct Entry
{
    uint32_t type;
    uint32_t id;
    bool operator==(const Entry&) const = default;
};

// Asks for the count first and then for each index below it. A failed lookup is reported but still
// adds a zeroed entry, so the caller's comparison fails too.
std::vector<Entry> LevelEntries(const ResourceListManager& manager, uint32_t level)
{
    std::vector<Entry> found;
    for (uint32_t n = 0; n < manager.GetNumberResourcesForLevel(level); n++)
    {
        Entry entry{};
        EXPECT_TRUE(manager.GetResourceInformation(level, n, &entry.type, &entry.id));
        found.push_back(entry);
    }
    return found;
}

// A 'RESL' record in the given byte order with these counts and starts per level.
std::vector<uint8_t> ListRecord(int order, const std::vector<uint32_t>& counts, const std::vector<uint32_t>& starts,
                                const std::vector<Entry>& entries)
{
    RecordBuilder builder(order);
    builder.Header(kList);
    // Levels that the caller leaves out get count 0 here and, in the next table, a start equal to
    // the number of entries. That is an empty range at the end of the list, which the reader
    // accepts.
    for (uint32_t level = 0; level < 50; level++)
        builder.U32(level < counts.size() ? counts[level] : 0);
    for (uint32_t level = 0; level < 50; level++)
        builder.U32(level < starts.size() ? starts[level] : static_cast<uint32_t>(entries.size()));
    // These bytes lie between the tables and the first entry. With the 32-byte header and two
    // tables of 50 words, entries begin at 32 + 200 + 200 + 1024 = 1456.
    builder.Zeros(1024);
    for (const Entry& entry : entries)
        builder.U32(entry.type).U32(entry.id);
    return builder.Data();
}

class ResourceListManagerTest : public ::testing::TestWithParam<int>
{
protected:
    bool ReadFrom(const ContainerBuilder& builder)
    {
        if (!builder.WriteTo(folder.File(kFile)))
            return false;
        MResourceFile file;
        if (!file.OpenResourceFile(&folder.path, kFile))
            return false;
        // The result is held back so that the file is closed whether or not the list was accepted.
        bool read = manager.ReadResourceListPropertiesResource(&file);
        file.CloseResourceFile();
        return read;
    }

    // The record must already be in the order given by GetParam(), because the container around it
    // is built in that order.
    bool ReadRecord(const std::vector<uint8_t>& record)
    {
        ContainerBuilder builder(GetParam());
        builder.Add(kList, 1000, record, "Resource list");
        return ReadFrom(builder);
    }

    // Opening a container makes its order the process's: put back afterwards.
    SavedGlobals saved{MFile::currentEndianness};
    PreferencesFolder folder;
    ResourceListManager manager;
};

TEST(ResourceListItems, KeptSortedAndUniqueByTypeAndID)
{
    ResourceListManager manager;
    manager.AddResource(2, kSprite, 20000, "enemy aircraft", 1000);
    // Same type and ID as the item above, so nothing is added, and the kept item stays on level 2
    // although this call names a lower one.
    manager.AddResource(0, kSprite, 20000, "goody", 1001);
    manager.AddResource(0, kEffect, 1003, "goody", 1001);
    // This ID, the ID 0 and level 50 in the next two calls are all turned down, which is why only
    // three of the seven calls leave an item.
    manager.AddResource(0, kSprite, 99999999, "goody", 1001);
    manager.AddResource(0, kSprite, 0, "goody", 1001);
    manager.AddResource(50, kSprite, 20001, "goody", 1001);
    manager.AddResource(1, kSprite, 20002, std::string(100, 'x').c_str(), 1002);
    ASSERT_EQ(manager.Items().Count(), 3);
    // Items are ordered by level before ID: sprite 20002 on level 1 comes ahead of sprite 20000 on
    // level 2, though it was added last.
    const ResourceListItem* first = manager.Items().GetItem(0);
    const ResourceListItem* second = manager.Items().GetItem(1);
    const ResourceListItem* third = manager.Items().GetItem(2);
    EXPECT_EQ(first->level, 0u);
    EXPECT_EQ(first->type, kEffect);
    EXPECT_EQ(second->level, 1u);
    EXPECT_EQ(std::strlen(second->fromText), 63u);
    EXPECT_EQ(third->level, 2u);
    EXPECT_EQ(third->resourceID, 20000u);
    manager.ClearList();
    EXPECT_EQ(manager.Items().Count(), 0);
}

TEST_P(ResourceListManagerTest, SavedListReadsBackLevelByLevel)
{
    manager.AddResource(0, kSprite, 20001, "enemy aircraft", 1000);
    manager.AddResource(0, kEffect, 1003, "goody", 1001);
    manager.AddResource(3, kSprite, 20002, "turret", 1002);
    MResourceFile out;
    ASSERT_TRUE(out.CreateResourceFile(&folder.path, kFile));
    ASSERT_TRUE(manager.SaveResourceListPropertiesResource(&out));
    ASSERT_TRUE(out.CloseResourceFile());
    EXPECT_TRUE(manager.IsListAvailable());

    MResourceFile in;
    ASSERT_TRUE(in.OpenResourceFile(&folder.path, kFile));
    MResource* record = in.GetResource(kList, 1000);
    ASSERT_NE(record, nullptr);
    // Three entries of two 32-bit words make the 24 bytes after the fixed part.
    EXPECT_EQ(record->GetResourceLength(), 1456u + 24u);
    std::vector<uint32_t> words(50 * 2);
    // Skips the 32-byte header, so words 0 to 49 are the counts and words 50 to 99 the starts.
    std::memcpy(words.data(), record->GetResourceDataPointer() + 32, words.size() * 4);
    // The caller owns what GetResource returned, so the checks below use the copied words.
    delete record;
    EXPECT_EQ(words[0], 2u);
    EXPECT_EQ(words[3], 1u);
    // Each start is the sum of the counts before it: 0 for level 0, 2 for levels 1 to 3, and 3
    // from level 4 on.
    EXPECT_EQ(words[50 + 0], 0u);
    EXPECT_EQ(words[50 + 1], 2u);
    EXPECT_EQ(words[50 + 3], 2u);
    EXPECT_EQ(words[50 + 4], 3u);
    EXPECT_EQ(words[50 + 49], 3u);

    ResourceListManager reader;
    // A leftover loaded mark, which reading a new list has to clear.
    reader.levelResourcesLoaded[3] = 1;
    ASSERT_TRUE(reader.ReadResourceListPropertiesResource(&in));
    in.CloseResourceFile();
    EXPECT_EQ(reader.levelResourcesLoaded[3], 0u);
    // The effect was added second but comes first, since items within a level are sorted by type.
    EXPECT_EQ(LevelEntries(reader, 0), (std::vector<Entry>{{kEffect, 1003}, {kSprite, 20001}}));
    EXPECT_EQ(LevelEntries(reader, 3), (std::vector<Entry>{{kSprite, 20002}}));
    EXPECT_EQ(reader.GetNumberResourcesForLevel(50), 0u);
    EXPECT_FALSE(reader.GetResourceInformation(3, 1, nullptr, nullptr));
    // Only levels below the one asked about are searched. Sprite 20002 belongs to level 3, so it
    // is found from level 4 but not from level 3 itself.
    EXPECT_FALSE(reader.IsResourceNeeded(0, kSprite, 20002));
    EXPECT_FALSE(reader.IsResourceNeeded(3, kSprite, 20002));
    EXPECT_TRUE(reader.IsResourceNeeded(4, kSprite, 20002));
}

TEST_P(ResourceListManagerTest, ReadsAListWrittenInEitherByteOrder)
{
    // The first two are deliberately not in sorted order: reading keeps the order of the record.
    std::vector<Entry> entries = {{kSprite, 20000}, {kEffect, 1003}, {kSprite, 20005}};
    std::vector<uint32_t> counts(50, 0);
    std::vector<uint32_t> starts(50, 2);
    counts[0] = 2;
    starts[0] = 0;
    counts[48] = 1;
    starts[49] = 3;
    // Entry 2 sits on level 48 through start[48] = 2.
    std::vector<uint8_t> record = ListRecord(GetParam(), counts, starts, entries);
    record.resize(record.size() + 5); // a tail shorter than an entry is ignored
    ASSERT_TRUE(ReadRecord(record));
    EXPECT_EQ(manager.EntryCount(), 3u);
    EXPECT_EQ(LevelEntries(manager, 0), (std::vector<Entry>{{kSprite, 20000}, {kEffect, 1003}}));
    EXPECT_EQ(LevelEntries(manager, 48), (std::vector<Entry>{{kSprite, 20005}}));
    // A level above the last counts as 49, which searches levels 0 to 48.
    EXPECT_TRUE(manager.IsResourceNeeded(60, kSprite, 20005));
    EXPECT_FALSE(manager.IsResourceNeeded(48, kSprite, 20005));
}

TEST_P(ResourceListManagerTest, RefusesShortRecordsAndTablesOutsideTheEntries)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> record;
    };
    std::vector<Entry> two = {{kSprite, 1}, {kSprite, 2}};
    // Without entries the record is exactly 1456 bytes long, so cutting it to 1455 removes one
    // byte of the fixed part.
    std::vector<uint8_t> truncated = ListRecord(GetParam(), {}, {}, {});
    truncated.resize(1455);
    std::vector<uint32_t> farStart(50, 2);
    farStart[7] = 0xFFFFFFFF; // start + count would wrap around in 32 bits
    std::vector<uint32_t> oneCount(50, 0);
    oneCount[7] = 1;
    // With two entries present, start 0 plus count 3 and start 2 plus count 1 both end at 3, one
    // past the list.
    const Case cases[] = {
        {"header only", RecordBuilder(GetParam()).Header(kList).Data()},
        {"one byte short of the tables", truncated},
        {"count beyond the entries", ListRecord(GetParam(), {3}, {0}, two)},
        {"start beyond the entries", ListRecord(GetParam(), {0, 1}, {0, 2}, two)},
        {"start that wraps", ListRecord(GetParam(), oneCount, farStart, two)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A good list is read first, so that the checks below show the refused record discarding
        // it rather than a manager that was empty all along.
        ASSERT_TRUE(ReadRecord(ListRecord(GetParam(), {2}, {0}, two)));
        manager.levelResourcesLoaded[0] = 1;
        EXPECT_FALSE(ReadRecord(c.record));
        EXPECT_FALSE(manager.IsListAvailable());
        EXPECT_EQ(manager.levelResourcesLoaded[0], 0u);
        EXPECT_EQ(manager.GetNumberResourcesForLevel(0), 0u);
        EXPECT_FALSE(manager.GetResourceInformation(0, 0, nullptr, nullptr));
    }
}

TEST_P(ResourceListManagerTest, AScenarioWithoutAListHasNone)
{
    ContainerBuilder builder(GetParam());
    builder.Add(kSprite, 20000, {1, 2, 3});
    EXPECT_FALSE(ReadFrom(builder));
    EXPECT_FALSE(manager.IsListAvailable());
    EXPECT_FALSE(manager.ReadResourceListPropertiesResource(nullptr));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ResourceListManagerTest,
                         ::testing::Values(ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ResourceLayout::kBigEndian ? std::string("BigEndian")
                                                                             : std::string("LittleEndian");
                         });

} // namespace
