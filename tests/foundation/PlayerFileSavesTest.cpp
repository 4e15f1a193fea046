// The player's files in the settings folder as a save and a start find
// them: a damaged file is kept once and never stops a save, the temporary
// file of a save is the writer's own, and the salvage of a damaged file full
// of claims of long records (spaced or overlapping) finds every intact record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "ContainerBuilder.h"
#include "CraftedContainer.h"
#include "DamagedContainer.h"
#include "DamagedFiles.h"
#include "MPreferences.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PreferencesFolder.h"
#include "SavedGlobals.h"

namespace {

constexpr char kFileName[] = "org.orvex.saltra.prefs";

std::string Stored(MPreferences& store, uint32_t id)
{
    uint32_t length = 0;
    const uint8_t* data = store.GetPreferenceResource(id, &length);
    return data == nullptr ? "<none>" : std::string(reinterpret_cast<const char*>(data), length);
}

void Store(MPreferences& store, uint32_t id, const std::string& text)
{
    ASSERT_TRUE(store.AddPreferenceResource(id, "Test preferences", static_cast<uint32_t>(text.size()), text.data()));
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PlayerFileSavesTest : public ::testing::Test
{
protected:
    SavedGlobals saved{MPreferences::preferences};
    PreferencesFolder folder;
    damaged_container::ForgetDamagedFiles forget;
};

// ---- Salvaging a damaged file full of claims ---------------------------------

TEST_F(PlayerFileSavesTest, EveryIntactRecordAmongClaimsOfLongRecordsIsFound)
{
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        damaged_files::Forget();
        ContainerBuilder builder(order);
        const std::vector<std::string> texts = {"first", "second record", "3", "the fourth one"};
        for (size_t i = 0; i < texts.size(); ++i)
            builder.Add(MPreferences::kPreferenceType, uint32_t(1000 + i),
                        std::vector<uint8_t>(texts[i].begin(), texts[i].end()));
        // Claims follow the records; one more intact record follows the claims.
        std::vector<uint8_t> bytes = crafted_container::FullOfLongClaims(builder, 64 * 1024);
        ContainerBuilder last(order);
        last.Add(MPreferences::kPreferenceType, 1010, {'l', 'a', 's', 't'});
        const std::vector<uint8_t> lastFile = last.Build();
        bytes.insert(bytes.end(), lastFile.begin() + long(ResourceLayout::RecordsStart(1)), lastFile.end());
        ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.File(kFileName), bytes));

        MPreferences store;
        ASSERT_TRUE(store.Initialize(kFileName));
        ASSERT_TRUE(store.ReadPreferencesFile());
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(Stored(store, uint32_t(1000 + i)), texts[i]) << order << " " << i;
        EXPECT_EQ(Stored(store, 1010), "last") << order;
        EXPECT_EQ(store.ResourceCount(), texts.size() + 1) << order;
        damaged_container::TakeNotices();
        for (const std::string& copy : damaged_container::KeptCopies(folder.Folder(), kFileName))
            std::filesystem::remove(copy);
    }
}

TEST_F(PlayerFileSavesTest, EveryIntactRecordAmongDenseClaimsIsFound)
{
    // Claims overlapping every 16 bytes, with intact records before them, in
    // their midst and after them, in either byte order.
    const auto recordBytes = [](int order, uint32_t id, const std::string& text) {
        ContainerBuilder one(order);
        one.Add(MPreferences::kPreferenceType, id, std::vector<uint8_t>(text.begin(), text.end()));
        const std::vector<uint8_t> file = one.Build();
        return std::vector<uint8_t>(file.begin() + long(ResourceLayout::RecordsStart(1)), file.end());
    };
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        damaged_files::Forget();
        ContainerBuilder builder(order);
        builder.Add(MPreferences::kPreferenceType, 1000, {'f', 'i', 'r', 's', 't'});
        builder.Add(MPreferences::kPreferenceType, 1001, {'S', 'S', 'S'});
        std::vector<uint8_t> bytes = crafted_container::FullOfDenseClaims(builder, 48 * 1024);
        // Cut into a cell, so that the claims around it lie across it.
        const std::vector<uint8_t> middle = recordBytes(order, 1005, "in the middle");
        bytes.insert(bytes.begin() + long(bytes.size() / 2 + 5), middle.begin(), middle.end());
        const std::vector<uint8_t> last = recordBytes(order, 1010, "last");
        bytes.insert(bytes.end(), last.begin(), last.end());
        ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.File(kFileName), bytes));

        MPreferences store;
        ASSERT_TRUE(store.Initialize(kFileName));
        ASSERT_TRUE(store.ReadPreferencesFile());
        EXPECT_EQ(Stored(store, 1000), "first") << order;
        EXPECT_EQ(Stored(store, 1001), "SSS") << order;
        EXPECT_EQ(Stored(store, 1005), "in the middle") << order;
        EXPECT_EQ(Stored(store, 1010), "last") << order;
        EXPECT_EQ(store.ResourceCount(), 4u) << order;
        damaged_container::TakeNotices();
        for (const std::string& copy : damaged_container::KeptCopies(folder.Folder(), kFileName))
            std::filesystem::remove(copy);
    }
}

// ---- A damaged file is kept once ---------------------------------------------

std::vector<uint8_t> DamagedSettings()
{
    ContainerBuilder builder(ResourceLayout::HostByteOrder());
    builder.Add(MPreferences::kPreferenceType, 1000, {'o', 'k'});
    builder.Add(MPreferences::kPreferenceType, 2000, {'t', 'w', 'o'});
    return damaged_container::Damaged(builder, builder.Build(), damaged_container::Damage::badMagic);
}

TEST_F(PlayerFileSavesTest, ADamagedFileThatStaysIsCopiedAndToldOnlyAtTheFirstStart)
{
    const std::vector<uint8_t> damaged = DamagedSettings();
    ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.File(kFileName), damaged));
    for (int start = 1; start <= 3; ++start)
    {
        // A run that reads the file and saves nothing.
        damaged_files::Forget();
        MPreferences store;
        ASSERT_TRUE(store.Initialize(kFileName));
        ASSERT_TRUE(store.ReadPreferencesFile());
        EXPECT_EQ(Stored(store, 2000), "two");
        EXPECT_EQ(damaged_container::TakeNotices().size(), start == 1 ? 1u : 0u) << start;
        const std::vector<std::string> copies = damaged_container::KeptCopies(folder.Folder(), kFileName);
        ASSERT_EQ(copies.size(), 1u) << start;
        EXPECT_EQ(TempFolder::ReadFile(copies[0]), std::string(damaged.begin(), damaged.end()));
        EXPECT_EQ(damaged_files::CopyOf(folder.File(kFileName)), copies[0]);
    }
    // Other bytes damaged in the same file are new: kept beside the old copy, and told.
    std::vector<uint8_t> other = damaged;
    other.push_back('!');
    ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.File(kFileName), other));
    damaged_files::Forget();
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    ASSERT_TRUE(store.ReadPreferencesFile());
    EXPECT_EQ(damaged_container::TakeNotices().size(), 1u);
    EXPECT_EQ(damaged_container::KeptCopies(folder.Folder(), kFileName).size(), 2u);
    EXPECT_EQ(TempFolder::ReadFile(folder.File(std::string(kFileName) + ".damaged-2")),
              std::string(other.begin(), other.end()));
}

TEST_F(PlayerFileSavesTest, ManyOldCopiesNeverStopASave)
{
    const std::vector<uint8_t> damaged = DamagedSettings();
    ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.File(kFileName), damaged));
    // A hundred copies of earlier damage, none of these bytes.
    std::ofstream(folder.File(std::string(kFileName) + ".damaged")) << "earlier";
    for (int n = 2; n <= 100; ++n)
        std::ofstream(folder.File(std::string(kFileName) + ".damaged-" + std::to_string(n))) << "earlier " << n;
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    ASSERT_TRUE(store.ReadPreferencesFile());
    Store(store, 3000, "new this run");
    EXPECT_TRUE(store.SavePreferencesFile());
    EXPECT_EQ(TempFolder::ReadFile(folder.File(std::string(kFileName) + ".damaged-101")),
              std::string(damaged.begin(), damaged.end()));
    MPreferences restarted;
    ASSERT_TRUE(restarted.Initialize(kFileName));
    ASSERT_TRUE(restarted.ReadPreferencesFile());
    EXPECT_EQ(Stored(restarted, 3000), "new this run");
    EXPECT_EQ(Stored(restarted, 1000), "ok");
}

// ---- The temporary file of a save --------------------------------------------

// A file already under the name an earlier writer's temporary file had (here
// a second name of another file) is neither truncated nor written through.
TEST_F(PlayerFileSavesTest, ASaveNeverWritesIntoAFileItDidNotMake)
{
    const std::string other = folder.temp.WriteFile("elsewhere", "not the settings");
    ASSERT_EQ(::link(other.c_str(), folder.File(std::string(".~") + kFileName).c_str()), 0);
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    Store(store, 3000, "volumes");
    ASSERT_TRUE(store.SavePreferencesFile());
    EXPECT_EQ(TempFolder::ReadFile(other), "not the settings");
    struct stat status{};
    ASSERT_EQ(::stat(folder.File(kFileName).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(Names(folder.Folder()), (std::vector<std::string>{std::string(".~") + kFileName, kFileName}));
}

// Two writers of one file at once (two games on one folder): each writes its
// own temporary file, so the one that finishes last lands whole and neither
// writes into the other's file or reports a failure.
TEST_F(PlayerFileSavesTest, TwoWritersOfOneFileEachLandWhole)
{
    MPath path;
    ASSERT_TRUE(path.InitializePathToPreferencesDirectory());
    auto add = [](MResourceFile& file, uint32_t id, const std::string& text) {
        auto* resource = new MResource();
        ASSERT_TRUE(resource->CreateResource(MPreferences::kPreferenceType, id, "record", uint32_t(text.size()),
                                             text.data()));
        EXPECT_TRUE(file.AddNewResource(resource));
        delete resource;
    };
    MResourceFile paused;
    ASSERT_TRUE(paused.CreateResourceFile(&path, kFileName));
    {
        MResourceFile quick;
        ASSERT_TRUE(quick.CreateResourceFile(&path, kFileName));
        add(quick, 1, "the quick one's");
        ASSERT_TRUE(quick.CloseResourceFile());
    }
    add(paused, 2, "the paused one's, which is longer");
    EXPECT_TRUE(paused.CloseResourceFile());

    MResourceFile read;
    ASSERT_TRUE(read.OpenResourceFile(&path, kFileName));
    EXPECT_FALSE(read.ResourceExists(MPreferences::kPreferenceType, 1));
    std::unique_ptr<MResource> record(read.GetResource(MPreferences::kPreferenceType, 2));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->GetResourceDataPointer()), record->GetResourceLength()),
              "the paused one's, which is longer");
    read.CloseResourceFile();
    EXPECT_EQ(Names(folder.Folder()), (std::vector<std::string>{kFileName}));
}

} // namespace
