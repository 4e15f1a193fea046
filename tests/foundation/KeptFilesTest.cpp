// The player's files in the settings folder: a save that does not land is
// told and counted, and one running game holds the folder.
#include "KeptFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MPreferences.h"
#include "PreferencesFolder.h"
#include "SavedGlobals.h"

namespace {

constexpr char kFileName[] = "org.orvex.saltra.prefs";

void Store(MPreferences& store, uint32_t id, const std::string& text)
{
    ASSERT_TRUE(store.AddPreferenceResource(id, "Test preferences", static_cast<uint32_t>(text.size()), text.data()));
}

std::vector<std::string> TakeKeptFileNotices()
{
    std::vector<std::string> notices;
    std::string notice;
    while (kept_files::TakeNotice(&notice))
        notices.push_back(notice);
    return notices;
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class KeptFilesTest : public ::testing::Test
{
protected:
    KeptFilesTest() { kept_files::Forget(); }
    ~KeptFilesTest() override { kept_files::Forget(); }

    SavedGlobals saved{MPreferences::preferences};
    PreferencesFolder folder;
};

// ---- A failed save is told -----------------------------------------------------

TEST_F(KeptFilesTest, AFailedSaveIsToldOnceAndCounted)
{
    // The file's name is taken by a folder: no save can replace it.
    std::filesystem::create_directory(folder.File(kFileName));
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    Store(store, 3000, "volumes");
    EXPECT_FALSE(kept_files::AnySaveFailed());
    EXPECT_FALSE(store.SavePreferencesFile());
    EXPECT_FALSE(store.SavePreferencesFile());
    EXPECT_TRUE(kept_files::AnySaveFailed());
    const std::vector<std::string> notices = TakeKeptFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(folder.File(kFileName)), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("could not be saved"), std::string::npos) << notices[0];
    EXPECT_EQ(Names(folder.Folder()), (std::vector<std::string>{kFileName}));
}

// ---- One running game per settings folder ------------------------------------

TEST_F(KeptFilesTest, ASecondGameOnTheFolderIsToldAndSavesNothing)
{
    MPreferences first;
    ASSERT_TRUE(first.Initialize(kFileName));
    Store(first, 3000, "the first game's");
    ASSERT_TRUE(first.SavePreferencesFile());
    const std::string before = TempFolder::ReadFile(folder.File(kFileName));

    // The first game holds the folder (its lock, as another process would hold it).
    ASSERT_TRUE(kept_files::ClaimFolder(folder.Folder()));
    EXPECT_TRUE(kept_files::SavingAllowed());
    EXPECT_TRUE(TakeKeptFileNotices().empty());
    const int firstGame = ::open((folder.Folder() + "/.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(firstGame, 0);
    kept_files::Forget();
    ASSERT_EQ(::flock(firstGame, LOCK_EX | LOCK_NB), 0);

    EXPECT_FALSE(kept_files::ClaimFolder(folder.Folder()));
    EXPECT_FALSE(kept_files::SavingAllowed());
    const std::vector<std::string> notices = TakeKeptFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(folder.Folder()), std::string::npos) << notices[0];
    MPreferences second;
    ASSERT_TRUE(second.Initialize(kFileName));
    Store(second, 3000, "the second game's");
    EXPECT_TRUE(second.SavePreferencesFile()) << "not saving is no failure";
    EXPECT_EQ(TempFolder::ReadFile(folder.File(kFileName)), before);
    EXPECT_FALSE(kept_files::AnySaveFailed());
    EXPECT_EQ(Names(folder.Folder()), (std::vector<std::string>{".lock", kFileName}));

    // Once the first game is gone, the next start has the folder.
    ::close(firstGame);
    kept_files::Forget();
    EXPECT_TRUE(kept_files::ClaimFolder(folder.Folder()));
    EXPECT_TRUE(kept_files::SavingAllowed());
}

} // namespace
