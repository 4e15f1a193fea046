/*
 * Exercises a sprite manager from the outside: keeping sheets sorted by ID, answering range
 * queries, deleting, loading batches from containers and turning sheets into textures. The base
 * fixture gives each test a fresh manager and saves the globals that the manager and the file code
 * share. Some tests hand it sheets built in memory; others write records into a container, open
 * that and have the manager load from it. The batch tests log their progress in one shared vector,
 * which has to be cleared before each load whose calls are compared. The derived fixture adds a
 * current OpenGL context, so that textures can be read back texel by texel.
 */
#include "SpriteManager.h"

#include "GLTestContext.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "OpenedContainer.h"
#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "SpriteRecordBuilder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kHost = ResourceLayout::HostByteOrder();

// Builds the bytes of a square RGBA sheet filled with one colour. The default size of 8 gives 8 *
// 8 * 4 = 256 bytes of pixels, the figure the VRAM check in RangeQueries relies on.
std::vector<uint8_t> SmallSheet(int order, const char* name = "Sheet", uint32_t size = 8)
{
    return SpriteRecordBuilder(order).Name(name).Format(SpriteRecord::kRGBA).Size(size, size).Fill({9, 9, 9, 255}).Build();
}

// A manager of its own per test; the global one is put back afterwards.
class SpriteManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sheets below are metadata only, whatever test made the shared context current.
        ASSERT_TRUE(GLTestContext::Release());
        // Saving comes before the manager is built, so that what Restore puts back is the state
        // from before the test.
        saved.Save(SpriteManager::spriteManager);
        // The sheets are built in the host's order, whatever container was opened last.
        saved.Set(MFile::currentEndianness, MFile::hostEndianness);
        manager = std::make_unique<SpriteManager>();
        ASSERT_TRUE(manager->Initialize());
    }
    void TearDown() override
    {
        // The manager goes first, while the test's own globals are still in place; restoring last
        // means nothing its destruction does to them can outlast the test.
        manager.reset();
        saved.Restore();
    }
    // A metadata-only sheet carrying an ID, handed to the manager.
    bool AddSheet(uint32_t id, const char* name = "Sheet")
    {
        auto* image = new SpriteImage();
        std::vector<uint8_t> record = SmallSheet(kHost, name);
        if (!image->InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())))
        {
            delete image;
            return false;
        }
        // The ID has to be set before the hand-over, because the manager files the sheet by it and
        // refuses an ID it already holds.
        image->resourceID = id;
        // Ownership passes only on success. After a refusal the image still belongs to this
        // function, which is why it is deleted here; after a success it must not be.
        if (!manager->InitializeNewSpriteFromPointer(image))
        {
            delete image;
            return false;
        }
        return true;
    }
    // Reads the IDs by index, so the result shows the manager's own table order and a comparison
    // with it checks sorting as well as content.
    std::vector<uint32_t> IDs() const
    {
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < manager->Count(); ++i)
            ids.push_back(manager->GetSpriteImage(i)->resourceID);
        return ids;
    }

    SavedGlobals saved;
    std::unique_ptr<SpriteManager> manager;
};

TEST_F(SpriteManagerTest, HalvingSearchFindsEveryPresentAndNoAbsentID)
{
    // Odd IDs present, even ones absent, for every table size up to 300.
    for (uint32_t size = 1; size <= 300; ++size)
    {
        // Each pass adds one sheet at the end, so the table is {1, 3, ..., 2 * size - 1}. The
        // inner loop runs from 0 to 2 * size and so also asks for an ID below the first and one
        // above the last.
        ASSERT_TRUE(AddSheet(2 * size - 1));
        for (uint32_t id = 0; id <= 2 * size; ++id)
        {
            // A marker no real index reaches, as the table stops at 300 entries. Finding it
            // unchanged after a miss proves that a failed search leaves the output alone.
            uint32_t index = 12345;
            const bool found = manager->GetSpriteImageIndex(id, &index);
            ASSERT_EQ(found, id % 2 == 1) << "size " << size << " id " << id;
            // The odd ID 2k + 1 sits at index k: ID 5 is at (5 - 1) / 2 = 2.
            if (found)
                ASSERT_EQ(index, (id - 1) / 2);
            else
                ASSERT_EQ(index, 12345u);
        }
    }
}

TEST_F(SpriteManagerTest, OrderDuplicatesAndTheNoResourceID)
{
    for (uint32_t id : {30u, 10u, 20u, 99999999u})
        ASSERT_TRUE(AddSheet(id));
    EXPECT_EQ(IDs(), (std::vector<uint32_t>{10, 20, 30, 99999999u}));
    // 99999999 is stored, sorted and reported as existing like other IDs, yet looking a sheet up
    // by it gives null. Callers can therefore use it to mean that there is no sheet.
    EXPECT_EQ(manager->GetSpriteFromResourceID(99999999u), nullptr);
    EXPECT_TRUE(manager->SpriteExists(99999999u));
    ASSERT_NE(manager->GetSpriteFromResourceID(20), nullptr);
    EXPECT_EQ(manager->GetSpriteFromResourceID(20)->resourceID, 20u);
    EXPECT_EQ(manager->GetSpriteFromResourceID(21), nullptr);

    // Kept to show that a refused duplicate leaves the earlier sheet in place, the same object and
    // not a replacement.
    SpriteImage* first = manager->GetSpriteFromResourceID(20);
    LogCapture log;
    EXPECT_FALSE(AddSheet(20));
    EXPECT_TRUE(log.Contains("Trying to load another sprite with resource ID 20."));
    EXPECT_EQ(manager->GetSpriteFromResourceID(20), first);
    std::vector<uint8_t> record = SmallSheet(kHost);
    // The same rule holds when the sheet comes as raw data: 30 is taken, so the count stays at the
    // four sheets added at the start.
    EXPECT_FALSE(manager->InitializeNewSpriteFromData(record.data(), static_cast<uint32_t>(record.size()), 30));
    EXPECT_EQ(manager->Count(), 4u);
}

TEST_F(SpriteManagerTest, RangeQueries)
{
    // These IDs land at indexes 0 to 3. Only 1002 has its own name, padded with trailing blanks
    // for the name lookup at the end.
    for (uint32_t id : {1000u, 1002u, 1005u, 2000u})
        ASSERT_TRUE(AddSheet(id, id == 1002 ? "Named  " : "Other"));
    EXPECT_EQ(manager->GetSpriteIndexInRange(1005, 1000, 1999), 2u);
    EXPECT_EQ(manager->GetSpriteIndexInRange(1000, 1000, 1999), 0u);
    // Zero is also the right answer for the first sheet, as the line above shows, so the result
    // alone can't tell a miss from index 0.
    EXPECT_EQ(manager->GetSpriteIndexInRange(1006, 1000, 1999), 0u); // nothing in [1006, 1999]
    EXPECT_EQ(manager->GetSpriteCountInRange(1000, 1999), 3u);
    EXPECT_EQ(manager->GetSmallestResourceID(), 1000u);
    EXPECT_EQ(manager->GetLargestResourceID(), 2000u);
    EXPECT_EQ(manager->GetLargestResourceIDInRange(1001, 1999), 1005u);
    // An empty range gives 0 as its largest ID.
    EXPECT_EQ(manager->GetLargestResourceIDInRange(3000, 4000), 0u);
    // Both ends of the range count: 1000, 1002 and 1005 make 3 * 256 = 768 bytes.
    EXPECT_EQ(manager->GetTotalVRAMInRange(1000, 1005), 3u * 8 * 8 * 4);
    // Counting starts at zero from the sheet with the first ID, so 1 means the one after 1002.
    EXPECT_EQ(manager->GetNthSpriteFromResourceID(1002, 1999, 1)->resourceID, 1005u);
    EXPECT_EQ(manager->GetNthSpriteFromResourceID(1002, 1999, 2), nullptr); // 2000 is above the last ID
    EXPECT_EQ(manager->GetNthSpriteFromResourceID(7, 9999, 3)->resourceID, 2000u); // absent: from index 0
    uint32_t texture = 1;
    // The call succeeds even though no texture exists without a context. Starting from 1 shows
    // that the 0 was really written.
    EXPECT_TRUE(manager->GetSpriteTextureID(0, &texture));
    EXPECT_EQ(texture, 0u);
    // Index 4 is one past the last of four sheets.
    EXPECT_FALSE(manager->GetSpriteTextureID(4, &texture));
    EXPECT_FALSE(manager->GetSpriteTextureID(0, nullptr));
    EXPECT_EQ(manager->GetSpriteImage(4), nullptr);

    uint32_t id = 0, index = 0;
    // The trailing blanks in the stored name don't matter to the match, but upper and lower case
    // do, as the last check shows.
    EXPECT_TRUE(manager->GetResourceByName("Named", &id, &index));
    EXPECT_EQ(id, 1002u);
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(manager->GetResourceByName("named", &id, &index));
}

TEST_F(SpriteManagerTest, UnusedIDs)
{
    EXPECT_EQ(manager->GetNextUnusedResourceID(1000), 1000u);
    EXPECT_EQ(manager->GetNextUnusedResourceIDRange(1000, 3), 1000u);
    ASSERT_TRUE(AddSheet(1000));
    // 1000 is taken, and 1001 to 1003 is the first run of three free IDs.
    EXPECT_EQ(manager->GetNextUnusedResourceIDRange(1000, 3), 1001u);
    ASSERT_TRUE(AddSheet(1003));
    // With 1003 taken as well, only 1001 and 1002 are free between the two, too few for three, so
    // the run starts at 1004.
    EXPECT_EQ(manager->GetNextUnusedResourceIDRange(1000, 3), 1004u);
    // A length of 0 is answered like a request for a single ID.
    EXPECT_EQ(manager->GetNextUnusedResourceIDRange(1000, 0), 1001u);
    ASSERT_TRUE(AddSheet(1001));
    EXPECT_EQ(manager->GetNextUnusedResourceID(1000), 1002u);

    std::vector<uint8_t> record = SmallSheet(kHost);
    auto* resource = new MResource();
    ASSERT_TRUE(resource->CreateResource(SpriteRecord::kResourceType, 5, "x", static_cast<uint32_t>(record.size()), record.data()));
    uint32_t given = 0;
    // The resource comes in with ID 5 but is filed under the first free ID from 1000 up. With
    // 1000, 1001 and 1003 in use that is 1002, and the resource itself is renumbered to match.
    ASSERT_TRUE(manager->InitializeNewSpriteFromResource(resource, 1000, &given)); // the sheet owns it now
    EXPECT_EQ(given, 1002u);
    EXPECT_EQ(resource->GetResourceID(), 1002u);
    EXPECT_EQ(manager->GetSpriteFromResourceID(1002)->resource, resource);
}

TEST_F(SpriteManagerTest, DeletingByIDAndByRange)
{
    // The IDs sit on and just outside both ends of the range deleted below, which shows that 20000
    // and 29999 are themselves included.
    for (uint32_t id : {19999u, 20000u, 25000u, 29999u, 30000u})
        ASSERT_TRUE(AddSheet(id));
    {
        LogCapture log;
        // An unknown ID is turned down before the deletion is announced in the log.
        EXPECT_FALSE(manager->DeleteSprite(12345, true));
        EXPECT_EQ(log.Content().find("Proceeding with deletion"), std::string::npos);
    }
    EXPECT_TRUE(manager->DeleteSprites(20000, 29999));
    EXPECT_EQ(IDs(), (std::vector<uint32_t>{19999, 30000}));

    // The pointer must be fetched before the removal, since the manager can't find the sheet by
    // its ID afterwards.
    SpriteImage* kept = manager->GetSpriteFromResourceID(30000);
    EXPECT_TRUE(manager->DeleteSprite(30000, false));
    EXPECT_EQ(IDs(), (std::vector<uint32_t>{19999}));
    delete kept; // not destroyed by the manager when asked not to

    EXPECT_TRUE(manager->DeleteSprite(19999, true));
    LogCapture log;
    EXPECT_FALSE(manager->DeleteSprites(0, 100000));
    EXPECT_TRUE(log.Contains("There are no sprites in the list."));
}

TEST_F(SpriteManagerTest, RefusesBeforeInitializeAndWhenFull)
{
    SpriteManager fresh;
    LogCapture log;
    // The logged message is about the missing initialisation, so that check comes ahead of any
    // complaint about the null data.
    EXPECT_FALSE(fresh.InitializeNewSpriteFromData(nullptr, 0, 1));
    EXPECT_TRUE(log.Contains("The sprite manager is not initialized yet."));
    EXPECT_EQ(fresh.GetSpriteFromResourceID(1), nullptr);
    EXPECT_EQ(fresh.GetNextUnusedResourceID(5), 0u);
    EXPECT_TRUE(fresh.Initialize());
    EXPECT_FALSE(fresh.Initialize());
    EXPECT_TRUE(log.Contains("SpriteManager object is already initialized."));
    // A second manager lives in this test, so the global is pointed back at the fixture's one
    // before its table is filled.
    SpriteManager::spriteManager = manager.get();

    for (uint32_t id = 1; id <= SpriteManager::kMaxSprites; ++id)
        ASSERT_TRUE(AddSheet(id));
    // 5000, and 6000 below, are unused IDs, so these refusals come from the full table and not
    // from a duplicate.
    EXPECT_FALSE(AddSheet(5000));
    std::vector<uint8_t> record = SmallSheet(kHost);
    EXPECT_FALSE(manager->InitializeNewSpriteFromData(record.data(), static_cast<uint32_t>(record.size()), 6000));
    EXPECT_EQ(manager->Count(), SpriteManager::kMaxSprites);
    // IDs 1 to kMaxSprites are all taken, so 2001 pins the limit at 2000. The search for a free ID
    // goes on past the limit even though no further sheet would fit.
    EXPECT_EQ(manager->GetNextUnusedResourceID(1), 2001u);
}

TEST_F(SpriteManagerTest, DuplicateRecordsIgnoreDateAndIDText)
{
    std::vector<uint8_t> record = SmallSheet(kHost, "Twin");
    ASSERT_TRUE(manager->InitializeNewSpriteFromData(record.data(), static_cast<uint32_t>(record.size()), 700));
    std::vector<uint8_t> again = record;
    // Overwrites exactly 28 bytes, blanks included and without a terminator, so the copy differs
    // from the stored record only in this text.
    std::memcpy(again.data() + SpriteRecord::kDateOffset, "1999/12/31 23:59:59 701     ", 28);
    MResource probe;
    ASSERT_TRUE(probe.CreateResource(SpriteRecord::kResourceType, 1, "p", static_cast<uint32_t>(again.size()), again.data()));
    uint32_t match = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(&probe, 0, 1000, &match));
    EXPECT_EQ(match, 700u);
    // The range now starts just above 700, so the twin is no longer among the sheets compared.
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(&probe, 701, 1000, &match));
    // One changed bit in the first byte past the header is enough to make the records differ.
    again[SpriteRecord::kHeaderSize] ^= 1;
    ASSERT_TRUE(probe.CreateResource(SpriteRecord::kResourceType, 1, "p", static_cast<uint32_t>(again.size()), again.data()));
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(&probe, 0, 1000, &match));
}

// Kept at file level because the callback is a plain function with no argument for passing test
// state.
std::vector<std::vector<uint32_t>> callbackCalls;
// Notes each attempt as {tried, id, loaded}. The first number counts attempts from zero and goes
// up after a failed load too.
void RecordCallback(uint32_t tried, uint32_t id, bool loaded)
{
    callbackCalls.push_back({tried, id, loaded ? 1u : 0u});
}

TEST_F(SpriteManagerTest, BatchLoadFromAContainerInEitherOrder)
{
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order);
        ContainerBuilder container(order);
        // The records are added out of order, yet the calls below are expected in ascending ID
        // order.
        container.Add(SpriteRecord::kResourceType, 9, SmallSheet(order, "Nine"));
        container.Add(SpriteRecord::kResourceType, 3, SmallSheet(order, "Three"));
        std::vector<uint8_t> broken = SmallSheet(order, "Eight");
        // Spoiling the first byte makes this one record fail to load while the container itself
        // stays readable.
        broken[0] = 'X';
        container.Add(SpriteRecord::kResourceType, 8, broken);
        container.Add(0x54455854, 5, {1, 2, 3}); // 'TEXT' in the range
        container.Add(SpriteRecord::kResourceType, 11, SmallSheet(order, "Eleven"));
        OpenedContainer opened;
        ASSERT_TRUE(opened.Open(container));

        callbackCalls.clear();
        // The batch returns true although sheet 8 fails; only the callback reports that. The entry
        // of another type at ID 5 uses up no attempt, and 11 lies beyond the range.
        EXPECT_TRUE(manager->InitializeNewSprites(opened.File(), 1, 10, RecordCallback));
        EXPECT_EQ(callbackCalls, (std::vector<std::vector<uint32_t>>{{0, 3, 1}, {1, 8, 0}, {2, 9, 1}}));
        EXPECT_EQ(IDs(), (std::vector<uint32_t>{3, 9}));
        // A width of 8 in both passes shows that the stored number is read in the container's byte
        // order.
        EXPECT_EQ(manager->GetSpriteFromResourceID(9)->width, 8);

        callbackCalls.clear();
        // A range without sheets is still a success, just with no calls.
        EXPECT_TRUE(manager->InitializeNewSprites(opened.File(), 100, 200, RecordCallback));
        EXPECT_TRUE(callbackCalls.empty());
        // Empties the table so that the second byte order can load the same IDs without being
        // refused.
        EXPECT_TRUE(manager->DeleteSprites(1, 10));
        EXPECT_EQ(manager->Count(), 0u);
    }
}

// A table out of order, with two records of one ID: the batch still loads every
// ID of the range once, in ascending order, each from the entry GetResource
// reads (the first in table order); a range whose first ID is not below its
// last tries the first ID alone, as the container's largest-ID rule says.
TEST_F(SpriteManagerTest, BatchLoadFromAnUnsortedTable)
{
    ContainerBuilder container(kHost);
    container.KeepAddOrder();
    container.Add(SpriteRecord::kResourceType, 30, SmallSheet(kHost, "Thirty"));
    // The two records with ID 7 differ in size, 8 here and 16 below, so the width of the loaded
    // sheet tells which one was read.
    container.Add(SpriteRecord::kResourceType, 7, SmallSheet(kHost, "Seven first", 8));
    container.Add(0x54455854, 8, {1, 2, 3}); // 'TEXT'
    container.Add(SpriteRecord::kResourceType, 12, SmallSheet(kHost, "Twelve"));
    container.Add(SpriteRecord::kResourceType, 7, SmallSheet(kHost, "Seven second", 16));
    container.Add(SpriteRecord::kResourceType, 5, SmallSheet(kHost, "Five"));
    OpenedContainer opened;
    ASSERT_TRUE(opened.Open(container));

    callbackCalls.clear();
    EXPECT_TRUE(manager->InitializeNewSprites(opened.File(), 6, 29, RecordCallback));
    EXPECT_EQ(callbackCalls, (std::vector<std::vector<uint32_t>>{{0, 7, 1}, {1, 12, 1}}));
    EXPECT_EQ(IDs(), (std::vector<uint32_t>{7, 12}));
    EXPECT_EQ(manager->GetSpriteFromResourceID(7)->width, 8);

    callbackCalls.clear();
    // The first ID, 30, is above the last, 4, so 30 alone is tried. The next load has equal ends
    // and likewise tries just that ID.
    EXPECT_TRUE(manager->InitializeNewSprites(opened.File(), 30, 4, RecordCallback));
    EXPECT_EQ(callbackCalls, (std::vector<std::vector<uint32_t>>{{0, 30, 1}}));
    callbackCalls.clear();
    EXPECT_TRUE(manager->InitializeNewSprites(opened.File(), 5, 5, RecordCallback));
    EXPECT_EQ(callbackCalls, (std::vector<std::vector<uint32_t>>{{0, 5, 1}}));
    EXPECT_EQ(IDs(), (std::vector<uint32_t>{5, 7, 12, 30}));

    // Loading the range again refuses every ID already there and keeps the sheets.
    callbackCalls.clear();
    // Four refusals in a row still give true, so the return value doesn't say whether a sheet was
    // loaded.
    EXPECT_TRUE(manager->InitializeNewSprites(opened.File(), 0, 100, RecordCallback));
    EXPECT_EQ(callbackCalls, (std::vector<std::vector<uint32_t>>{{0, 5, 0}, {1, 7, 0}, {2, 12, 0}, {3, 30, 0}}));
    EXPECT_EQ(manager->Count(), 4u);
}

// Loading a sheet from a given table entry: the entry must be the 'SPRT'
// resource of the ID asked for.
TEST_F(SpriteManagerTest, SheetFromATableEntry)
{
    ContainerBuilder container(kHost);
    // Shares ID 3 with the sheet below, so an ID match alone can't identify the right entry.
    container.Add(0x54455854, 3, {1, 2, 3}); // 'TEXT'
    container.Add(SpriteRecord::kResourceType, 3, SmallSheet(kHost, "Three", 16));
    container.Add(SpriteRecord::kResourceType, 4, SmallSheet(kHost, "Four"));
    OpenedContainer opened;
    ASSERT_TRUE(opened.Open(container));
    std::vector<MResourceFile::ResourceLocation> locations;
    ASSERT_TRUE(opened.File()->GetResourceIndexesInRange(SpriteRecord::kResourceType, 3, 3, &locations));
    ASSERT_EQ(locations.size(), 1u);

    SpriteImage image;
    ASSERT_TRUE(image.InitializeFromFile(opened.File(), 3, locations[0].index));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.resourceID, 3u);
    ASSERT_NE(image.resource, nullptr);
    EXPECT_EQ(image.resource->GetResourceDescription(), image.spriteName);
    EXPECT_FALSE(image.ConvertToResource(3, "Three")); // it keeps the container's record

    // A pairing of wanted ID and table index that must not load.
    struct Refused
    {
        uint32_t id, index;
    };
    uint32_t textIndex = 0, type = 0;
    // Walks the table up to the first entry that isn't a sheet, rather than assuming where the
    // builder placed it. The assertion after the loop makes sure it stopped on the text entry and
    // not at the end of the table.
    while (opened.File()->GetResourceInformation(textIndex, &type, nullptr, nullptr) && type == SpriteRecord::kResourceType)
        ++textIndex;
    ASSERT_EQ(type, 0x54455854u);
    // In turn: the entry of sheet 3 asked for as 4, the right ID on an entry of the wrong type,
    // and an index far beyond the three entries.
    for (const Refused& r : {Refused{4, locations[0].index}, Refused{3, textIndex}, Refused{3, 99}})
    {
        SCOPED_TRACE(testing::Message() << r.id << " at " << r.index);
        LogCapture log;
        SpriteImage other;
        EXPECT_FALSE(other.InitializeFromFile(opened.File(), r.id, r.index));
        EXPECT_FALSE(other.initialized);
        EXPECT_EQ(other.resource, nullptr);
        EXPECT_EQ(other.textureID, 0u);
        EXPECT_TRUE(log.Contains("is not the sprite resource"));
    }
    EXPECT_FALSE(image.InitializeFromFile(nullptr, 3, 0));
    EXPECT_TRUE(image.initialized); // a missing file changes nothing
    image.DeleteSpriteResource();
}

// In a real context, sheets become textures of their stored size.
class SpriteManagerGLTest : public SpriteManagerTest
{
protected:
    // The base set-up has to run first because it releases the context; acquired before that, it
    // would be gone again when the test starts. Without a context the test body is skipped, but
    // TearDown still runs.
    void SetUp() override
    {
        SpriteManagerTest::SetUp();
        if (!GLTestContext::Acquire())
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    }
};

TEST_F(SpriteManagerGLTest, SheetsBecomeTexturesOfTheRightSize)
{
    ContainerBuilder container(ResourceLayout::kBigEndian);
    container.Add(SpriteRecord::kResourceType, 20000,
                  SpriteRecordBuilder(ResourceLayout::kBigEndian).Format(SpriteRecord::kRGBA).Size(64, 32).Grid(2, 1).Frames(0, 1).Fill({255, 0, 0, 255}).Build());
    container.Add(SpriteRecord::kResourceType, 20001,
                  SpriteRecordBuilder(ResourceLayout::kBigEndian).Format(SpriteRecord::kRGB).Size(100, 30).Fill({0, 255, 0}).Build());
    container.Add(SpriteRecord::kResourceType, 20002,
                  SpriteRecordBuilder(ResourceLayout::kBigEndian).Format(SpriteRecord::kAlpha).Size(16, 16).Fill({128}).Tiling(1).Build());
    OpenedContainer opened;
    ASSERT_TRUE(opened.Open(container));
    ASSERT_TRUE(manager->InitializeNewSprites(opened.File(), 20000, 29999, nullptr));
    ASSERT_EQ(manager->Count(), 3u);

    // What a texture should report: its size, and the red and green of its first texel.
    struct Expect
    {
        uint32_t id;
        int width, height;
        uint8_t red, green;
    };
    // 100 by 30 aren't powers of two, so this also shows that the texture keeps the stored size
    // instead of being rounded up.
    for (const Expect& e : {Expect{20000, 64, 32, 255, 0}, Expect{20001, 100, 30, 0, 255}})
    {
        SpriteImage* image = manager->GetSpriteFromResourceID(e.id);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->textureID, 0u);
        int w = 0, h = 0;
        std::vector<uint8_t> texels = GLTestContext::ReadTexture(image->textureID, &w, &h);
        EXPECT_EQ(w, e.width);
        EXPECT_EQ(h, e.height);
        ASSERT_FALSE(texels.empty());
        EXPECT_EQ(texels[0], e.red);
        EXPECT_EQ(texels[1], e.green);
    }
    SpriteImage* tiled = manager->GetSpriteFromResourceID(20002);
    glBindTexture(GL_TEXTURE_2D, tiled->textureID);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, manager->GetSpriteFromResourceID(20000)->textureID);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    // Either clamping mode is accepted; what counts is that a sheet without tiling doesn't repeat.
    EXPECT_TRUE(wrap == GL_CLAMP_TO_EDGE || wrap == GL_CLAMP);

    // The name is copied out first, because the sheet holding it is gone after the deletion. The
    // name must then no longer denote a texture.
    const GLuint texture = manager->GetSpriteFromResourceID(20001)->textureID;
    EXPECT_TRUE(manager->DeleteSprites(20000, 29999));
    EXPECT_EQ(manager->Count(), 0u);
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
}

TEST_F(SpriteManagerGLTest, PackedABGRFromAForeignContainerUploadsInChannelOrder)
{
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order);
        std::vector<uint8_t> record = SpriteRecordBuilder(order)
                                          .Format(SpriteRecord::kRGBA).Layout(SpriteRecord::kLayoutABGR).Size(4, 4)
                                          .Pixels([&](uint32_t, uint32_t, uint8_t* p) {
                                              const uint8_t rgba[4] = {250, 40, 10, 255};
                                              // The pixel is one 32-bit number with alpha in the
                                              // top byte and red in the lowest, here 0xFF0A28FA.
                                              // Big-endian order stores it as FF 0A 28 FA,
                                              // little-endian as FA 28 0A FF, so the bytes are
                                              // reversed in the first case only.
                                              for (int i = 0; i < 4; ++i)
                                                  p[i] = order == ResourceLayout::kBigEndian ? rgba[3 - i] : rgba[i];
                                          })
                                          .Build();
        ContainerBuilder container(order);
        container.Add(SpriteRecord::kResourceType, 40, record);
        OpenedContainer opened;
        ASSERT_TRUE(opened.Open(container));
        ASSERT_TRUE(manager->InitializeNewSprite(opened.File(), 40));
        std::vector<uint8_t> texels = GLTestContext::ReadTexture(manager->GetSpriteFromResourceID(40)->textureID, nullptr, nullptr);
        // 4 * 4 texels of four bytes each.
        ASSERT_EQ(texels.size(), 64u);
        EXPECT_EQ(texels[0], 250);
        EXPECT_EQ(texels[1], 40);
        EXPECT_EQ(texels[2], 10);
        EXPECT_EQ(texels[3], 255);
        // Frees ID 40 for the pass with the other byte order.
        EXPECT_TRUE(manager->DeleteSprite(40, true));
    }
}

// Sheets loaded while uploads are deferred (the start-up's) have a texture
// name at once and their pixels from their first draw or the first time
// their texture is asked for; the same sheets uploaded at once hold the same
// texels, and a sheet never drawn goes with its name.
TEST_F(SpriteManagerGLTest, DeferredSheetsTakeTheirPixelsWhenFirstDrawnOrAskedFor)
{
    ContainerBuilder container(ResourceLayout::kBigEndian);
    container.Add(SpriteRecord::kResourceType, 20000,
                  SpriteRecordBuilder(ResourceLayout::kBigEndian).Format(SpriteRecord::kRGBA).Size(64, 32).Fill({255, 0, 0, 255}).Build());
    container.Add(SpriteRecord::kResourceType, 20001,
                  SpriteRecordBuilder(ResourceLayout::kBigEndian).Format(SpriteRecord::kRGB).Size(100, 30).Fill({0, 255, 0}).Build());
    container.Add(SpriteRecord::kResourceType, 20002,
                  SpriteRecordBuilder(ResourceLayout::kBigEndian).Format(SpriteRecord::kRGB).Size(8, 8).Fill({0, 0, 255}).Build());
    OpenedContainer opened;
    ASSERT_TRUE(opened.Open(container));
    {
        // Uploads are put off only while this object lives, so the braces end that mode right
        // after the load.
        SpriteImage::DeferredUploads deferred;
        ASSERT_TRUE(manager->InitializeNewSprites(opened.File(), 20000, 20002, nullptr));
    }
    for (uint32_t id : {20000u, 20001u, 20002u})
    {
        SpriteImage* image = manager->GetSpriteFromResourceID(id);
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->textureID, 0u) << id;
        EXPECT_TRUE(image->UploadPending()) << id;
        int w = -1, h = -1;
        // Reading the textureID field directly doesn't trigger the upload: the name exists, but
        // its width is still 0. Starting from -1 shows that the 0 was reported and not left over.
        GLTestContext::ReadTexture(image->textureID, &w, &h);
        EXPECT_EQ(w, 0) << "no pixels before the first draw";
    }

    SpriteImage* drawn = manager->GetSpriteFromResourceID(20000);
    glEnable(GL_TEXTURE_2D);
    // The first draw supplies the pixels, so it needs the context to be current.
    drawn->Draw(10.0, 10.0, 0.0);
    glDisable(GL_TEXTURE_2D);
    EXPECT_FALSE(drawn->UploadPending());
    int w = 0, h = 0;
    std::vector<uint8_t> texels = GLTestContext::ReadTexture(drawn->textureID, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    ASSERT_FALSE(texels.empty());
    EXPECT_EQ(texels[0], 255);
    EXPECT_EQ(texels[1], 0);

    uint32_t index = 0;
    ASSERT_TRUE(manager->GetSpriteImageIndex(20001, &index));
    uint32_t texture = 0;
    // Asking the manager for the texture is the other trigger. It uploads before returning the
    // name, so the caller gets a texture that already has its pixels.
    ASSERT_TRUE(manager->GetSpriteTextureID(index, &texture));
    SpriteImage* asked = manager->GetSpriteFromResourceID(20001);
    EXPECT_EQ(texture, asked->textureID);
    EXPECT_FALSE(asked->UploadPending());
    texels = GLTestContext::ReadTexture(texture, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 30);
    ASSERT_FALSE(texels.empty());
    EXPECT_EQ(texels[0], 0);
    EXPECT_EQ(texels[1], 255);

    // Outside the scope a load uploads at once, as before.
    ASSERT_TRUE(manager->DeleteSprite(20001, true));
    ASSERT_TRUE(manager->InitializeNewSprite(opened.File(), 20001));
    asked = manager->GetSpriteFromResourceID(20001);
    EXPECT_FALSE(asked->UploadPending());
    // The texels kept from the deferred upload serve as the reference for the immediate one.
    EXPECT_EQ(GLTestContext::ReadTexture(asked->textureID, nullptr, nullptr), texels);

    // This sheet was neither drawn nor asked for through the manager, so its upload is still
    // pending when it is deleted.
    const GLuint neverDrawn = manager->GetSpriteFromResourceID(20002)->textureID;
    EXPECT_TRUE(manager->DeleteSprites(20000, 29999));
    EXPECT_EQ(glIsTexture(neverDrawn), GL_FALSE);
}

} // namespace
