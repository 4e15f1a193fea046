// A range of custom records (the pilots' thumbnails) read from one opening of
// the preferences file.
#include "MPreferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ContainerBuilder.h"
#include "MResource.h"
#include "PreferencesFolder.h"
#include "SavedGlobals.h"

namespace {

// Writes small containers into a preferences folder and reads a range of thumbnail records back
// through GetCustomResources. Fetch collects what the callback receives and passes the call's
// result out through `opened`, which lets a test tell a missing file from a range with no records.
// A test that needs a file writes it before asking the store, and Initialize with the file's name
// comes before the fetch.
constexpr char kFileName[] = "org.orvex.saltra.prefs";
constexpr uint32_t kThumbnail = FourCharCode("THUM");

class PreferencesCustomRange : public ::testing::Test
{
protected:
    // Every record handed over, as (ID, bytes), in the order handed.
    std::vector<std::pair<uint32_t, std::string>> Fetch(MPreferences& store, uint32_t firstID, uint32_t lastID,
                                                         bool* opened)
    {
        std::vector<std::pair<uint32_t, std::string>> handed;
        *opened = store.GetCustomResources(kThumbnail, firstID, lastID, [&](MResource* resource) {
            // The callback owns the resource it is handed. It is freed when the callback returns,
            // so its bytes are copied into a string before that.
            std::unique_ptr<MResource> owned(resource);
            const auto* bytes = reinterpret_cast<const char*>(owned->GetResourceDataPointer());
            EXPECT_EQ(owned->GetResourceType(), kThumbnail);
            handed.emplace_back(owned->GetResourceID(), std::string(bytes, owned->GetResourceLength()));
        });
        return handed;
    }

    // Declared before the folder, so it is constructed first and destroyed last.
    SavedGlobals saved{MPreferences::preferences};
    PreferencesFolder folder;
};

TEST_F(PreferencesCustomRange, HandsOverTheRecordsOfTheTypeInTheRangeInIDOrder)
{
    ContainerBuilder builder(ResourceLayout::HostByteOrder());
    // Added out of ID order, while the result is expected in ID order. 9999 and 10017 lie one step
    // outside the range and 10003 lies inside it but has another type, which leaves 10000, 10004
    // and 10016; both ends of the range are included.
    builder.Add(kThumbnail, 10016, {'l', 'a', 's', 't'});
    builder.Add(kThumbnail, 9999, {'b'});
    builder.Add(kThumbnail, 10000, {'f', 'i', 'r', 's', 't'});
    builder.Add(kThumbnail, 10017, {'a'});
    builder.Add(MPreferences::kPreferenceType, 10003, {'p'});
    builder.Add(kThumbnail, 10004, {'m', 'i', 'd'});
    ASSERT_TRUE(builder.WriteTo(folder.File(kFileName)));

    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    bool opened = false;
    const auto handed = Fetch(store, 10000, 10016, &opened);
    EXPECT_TRUE(opened);
    const std::vector<std::pair<uint32_t, std::string>> expected = {
        {10000, "first"}, {10004, "mid"}, {10016, "last"}};
    EXPECT_EQ(handed, expected);
    // The records stay in the file, not in the store's table.
    EXPECT_EQ(store.ResourceCount(), 0u);

    // The same records one by one.
    for (const auto& [id, bytes] : expected)
    {
        // The caller owns the single record too.
        std::unique_ptr<MResource> single(store.GetCustomResource(kThumbnail, id));
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(single->GetResourceDataPointer()), single->GetResourceLength()),
                  bytes);
    }
}

TEST_F(PreferencesCustomRange, WithoutAFileNothingIsHandedOver)
{
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    // Starts as true, so the false expected below can only come from the call.
    bool opened = true;
    EXPECT_TRUE(Fetch(store, 10000, 10016, &opened).empty());
    EXPECT_FALSE(opened);
}

TEST_F(PreferencesCustomRange, ARangeReachingTheLastIDEnds)
{
    ContainerBuilder builder(ResourceLayout::HostByteOrder());
    // The range ends at the largest 32-bit ID. A loop that ran while id <= lastID would wrap from
    // 0xFFFFFFFF to 0 and never finish.
    builder.Add(kThumbnail, 0xFFFFFFFEu, {'x'});
    builder.Add(kThumbnail, 0xFFFFFFFFu, {'y'});
    ASSERT_TRUE(builder.WriteTo(folder.File(kFileName)));

    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    bool opened = false;
    const auto handed = Fetch(store, 0xFFFFFFFEu, 0xFFFFFFFFu, &opened);
    EXPECT_TRUE(opened);
    const std::vector<std::pair<uint32_t, std::string>> expected = {{0xFFFFFFFEu, "x"}, {0xFFFFFFFFu, "y"}};
    EXPECT_EQ(handed, expected);
}

} // namespace
