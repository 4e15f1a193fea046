/*
 * Drives MPath against real files and checks its answers with direct reads of the disk. The
 * fixture builds one temporary folder per test and points the application folder, XDG_CONFIG_HOME,
 * XDG_DATA_HOME and HOME into it. The tests plant items through root, initialize a path, call it,
 * then compare locations, listings, file contents or stat results. Refusals count as much as
 * successes: after several refused calls the tests look for an unchanged location or unchanged
 * files. Initialization has to come first, because a path without it refuses the operations that
 * need a location.
 */
#include "LogCapture.h"
#include "MPath.h"
#include "PlatformFolders.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The application's folder, the Preferences folder's base and the trash's base
// all live in one temporary folder.
class MPathTest : public ::testing::Test
{
protected:
    // Members are built in the order they are declared, not the order written here, so root must
    // stay declared first: the other initializers call it.
    MPathTest()
        : app(root.MakeFolder("app")),
          config("XDG_CONFIG_HOME", root.Join("config")),
          data("XDG_DATA_HOME", root.Join("data")),
          home("HOME", root.Join("home"))
    {
        platform::SetApplicationFolderOverride(app);
    }
    // The body runs before the members are destroyed, so the override is replaced while the
    // temporary folder still stands.
    ~MPathTest() override { platform::SetApplicationFolderOverride(""); }

    // Returns the entry names sorted by byte value, so a test can compare them without relying on
    // listing order. An empty result means either that the listing failed or that it holds no
    // entries.
    std::vector<std::string> ListedNames(MPath& path, unsigned long* count)
    {
        std::vector<std::string> names;
        if (!path.CreateDirectoryList(count))
            return names;
        MString* name = nullptr;
        // Runs until an index is refused instead of up to *count, because the count also covers
        // items that have no entry: six against four in the listing test.
        for (unsigned long i = 0; path.GetDirectoryEntry(i, &name, nullptr); ++i)
            names.emplace_back(name->Data());
        // Upper case sorts before lower case here ('C' is 0x43, 'a' is 0x61), unlike the listing's
        // own order, which ignores case.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder root;
    std::string app;
    ScopedEnvironment config;
    ScopedEnvironment data;
    ScopedEnvironment home;
};

TEST_F(MPathTest, FindsTheApplicationDataAndResourcesFolders)
{
    MPath path;
    EXPECT_FALSE(path.IsInitialized());
    ASSERT_TRUE(path.InitializePath());
    EXPECT_EQ(path.Location(), app);

    root.MakeFolder("app/Orvex Saltra Data/Scenarios");
    MPath dataFolder;
    ASSERT_TRUE(dataFolder.InitializePathToApplicationDirectory("Orvex Saltra Data"));
    EXPECT_EQ(dataFolder.Location(), app + "/Orvex Saltra Data");
    ASSERT_TRUE(dataFolder.MoveDownOneDirectory("Scenarios"));
    EXPECT_EQ(dataFolder.Location(), app + "/Orvex Saltra Data/Scenarios");
    // The first move up leaves Scenarios and the second leaves the data folder, which ends at the
    // application folder.
    ASSERT_TRUE(dataFolder.MoveUpOneDirectory());
    ASSERT_TRUE(dataFolder.MoveUpOneDirectory());
    EXPECT_EQ(dataFolder.Location(), app);

    // A missing sub-folder fails but leaves the path at the application folder.
    MPath missing;
    EXPECT_FALSE(missing.InitializePathToApplicationDirectory("No Such Folder"));
    EXPECT_TRUE(missing.IsInitialized());
    EXPECT_EQ(missing.Location(), app);

    MPath resources;
    // The same object is used again after the folder is made, so a failed initialization must not
    // stop a later one from succeeding.
    EXPECT_FALSE(resources.InitializePathToResourcesDirectory());
    root.MakeFolder("app/Resources");
    ASSERT_TRUE(resources.InitializePathToResourcesDirectory());
    EXPECT_EQ(resources.Location(), app + "/Resources");
}

TEST_F(MPathTest, PreferencesFolderIsCreatedPrivate)
{
    MPath path;
    ASSERT_TRUE(path.InitializePathToPreferencesDirectory());
    EXPECT_EQ(path.Location(), root.Join("config") + "/orvex-saltra");
    struct stat info;
    // Asks the system for the mode instead of MPath, so the permissions checked are those on the
    // disk.
    ASSERT_EQ(stat(path.Location().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits: a private folder's mode 040700 becomes 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(platform::IsPreferencesFolder(path.Location()));
    EXPECT_FALSE(platform::IsPreferencesFolder(app));

    // A relative XDG_CONFIG_HOME is ignored: the default under the home folder is used.
    ScopedEnvironment relative("XDG_CONFIG_HOME", "relative/config");
    // A new object, so the location cannot be one left over from the first part of the test.
    MPath fallback;
    ASSERT_TRUE(fallback.InitializePathToPreferencesDirectory());
    EXPECT_EQ(fallback.Location(), root.Join("home") + "/.config/orvex-saltra");
}

TEST_F(MPathTest, MovingDownIntoSomethingMissingKeepsTheLocation)
{
    root.WriteFile("app/file.txt", "x");
    MPath path;
    ASSERT_TRUE(path.InitializePath());
    EXPECT_FALSE(path.MoveDownOneDirectory("nothing"));
    // This item exists but is a file, so existence alone is not enough to move into it.
    EXPECT_FALSE(path.MoveDownOneDirectory("file.txt"));
    EXPECT_FALSE(path.MoveDownOneDirectory(".."));
    EXPECT_FALSE(path.MoveDownOneDirectory(nullptr));
    // Checked after all four refusals, so a move made by any one of them would show here.
    EXPECT_EQ(path.Location(), app);
}

TEST_F(MPathTest, UninitializedPathRefusesEveryLocationOperation)
{
    LogCapture log;
    MPath path;
    unsigned long count = 99;
    FSSpec fileSpec{};
    // The lambdas capture by reference and all act on the one path above, which is never
    // initialized. The names only label failures.
    const std::vector<std::pair<const char*, std::function<bool()>>> operations = {
        {"MoveUpOneDirectory", [&] { return path.MoveUpOneDirectory(); }},
        {"MoveDownOneDirectory", [&] { return path.MoveDownOneDirectory("x"); }},
        {"FileExists", [&] { return path.FileExists("x"); }},
        {"GetFileFSSpec", [&] { return path.GetFileFSSpec("x", &fileSpec); }},
        {"CreateDirectoryList", [&] { return path.CreateDirectoryList(&count); }},
        {"RenameFile", [&] { return path.RenameFile("x", "y"); }},
        {"DeleteFile", [&] { return path.DeleteFile("x"); }},
        {"MoveFileToTrash", [&] { return path.MoveFileToTrash("x"); }},
    };
    for (const auto& [name, operation] : operations)
        EXPECT_FALSE(operation()) << name;
    // One matching line anywhere in the captured log satisfies this, whichever operation wrote it.
    EXPECT_TRUE(log.Contains("Object has not yet been initialized."));
}

TEST_F(MPathTest, ItemTestsAcceptOnlyPlainNames)
{
    root.WriteFile("app/game.orvx", "x");
    root.MakeFolder("app/Sub");
    // This file really exists one level above app, so the refusals of "../outside.txt" below come
    // from the form of the name and not from a missing file.
    root.WriteFile("outside.txt", "x");
    MPath path;
    ASSERT_TRUE(path.InitializePath());
    EXPECT_TRUE(path.FileExists("game.orvx"));
    // FileExists answers for folders too, despite its name.
    EXPECT_TRUE(path.FileExists("Sub"));
    EXPECT_FALSE(path.FileExists("missing"));
    EXPECT_FALSE(path.FileExists("../outside.txt"));
    EXPECT_FALSE(path.FileExists(".."));
    EXPECT_FALSE(path.FileExists(""));
    EXPECT_FALSE(path.FileExists(nullptr));
    EXPECT_TRUE(path.ItemPath("../outside.txt").empty());
    // Names go in as Mac Roman and paths come out as UTF-8: the single byte 0x8E becomes the two
    // bytes C3 A9.
    EXPECT_EQ(path.ItemPath("Caf\x8E"), app + "/Caf\xC3\xA9");
}

TEST_F(MPathTest, ListingCountsEveryItemAndListsConvertibleNames)
{
    root.WriteFile("app/a.txt", "1");
    root.MakeFolder("app/sub");
    root.WriteFile("app/Caf\xC3\xA9.orvx", "2");                // é has a Mac Roman form (0x8E)
    root.WriteFile("app/\xE6\x97\xA5\xE6\x9C\xAC.txt", "3");  // CJK has none
    root.WriteFile("app/" + std::string(40, 'n'), "4");       // too long for the single-byte name
    root.WriteFile("app/" + std::string(31, 'm'), "5");       // just fits
    MPath path;
    ASSERT_TRUE(path.InitializePath());
    unsigned long count = 0;
    std::vector<std::string> names = ListedNames(path, &count);
    // Six items were planted. The CJK name and the 40-character name are counted but get no entry,
    // which leaves four names.
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(names, (std::vector<std::string>{"Caf\x8E.orvx", "a.txt", std::string(31, 'm'), "sub"}));

    MString* name = nullptr;
    // The four entries have indexes 0 to 3, so 4 is the first one out of range.
    EXPECT_FALSE(path.GetDirectoryEntry(4, &name, nullptr));
    // The name pointer is required, while the folder pointer may be null, as the calls in
    // ListedNames show.
    EXPECT_FALSE(path.GetDirectoryEntry(0, nullptr, nullptr));
    for (unsigned long i = 0; i < 4; ++i)
    {
        // Starts as true so that a file passes only if the call really writes false.
        bool folder = true;
        ASSERT_TRUE(path.GetDirectoryEntry(i, &name, &folder));
        EXPECT_EQ(folder, std::string(name->Data()) == "sub") << name->Data();
    }

    // A copy starts with an empty listing; the original keeps its own.
    MPath copy(path);
    EXPECT_EQ(copy.Location(), path.Location());
    EXPECT_FALSE(copy.GetDirectoryEntry(0, &name, nullptr));
    EXPECT_TRUE(path.GetDirectoryEntry(0, &name, nullptr));

    ASSERT_TRUE(path.MoveDownOneDirectory("sub"));
    EXPECT_TRUE(ListedNames(path, &count).empty());
    EXPECT_EQ(count, 0u);

    fs::remove_all(app + "/sub");
    // A value other than zero, so the zero expected below must have been written by the failing
    // call.
    count = 7;
    EXPECT_FALSE(path.CreateDirectoryList(&count));
    EXPECT_EQ(count, 0u);
}

// Whatever order the disk keeps, a listing is in name order with letter case
// ignored, names equal but for case in byte order.
TEST_F(MPathTest, ListingIsInNameOrderWhateverTheDiskKeeps)
{
    // Digits compare as characters, so "10" comes before "9". The underscore (0x5F) precedes
    // letters taken as lower case (from 0x61). "A.orvx" and "a.orvx" tie without case, and the
    // byte 0x41 goes before 0x61. "b.orvx" precedes "B2.orvx" because '.' is 0x2E and '2' is 0x32.
    const std::vector<std::string> expected = {"10", "9", "_x", "A.orvx", "a.orvx", "b.orvx", "B2.orvx", "Zed"};
    // Created in reverse, so a listing that merely followed creation order would fail.
    for (auto name = expected.rbegin(); name != expected.rend(); ++name)
        root.WriteFile("app/" + *name, "x");
    MPath path;
    ASSERT_TRUE(path.InitializePath());
    unsigned long count = 0;
    ASSERT_TRUE(path.CreateDirectoryList(&count));
    ASSERT_EQ(count, expected.size());
    // Collected here without ListedNames, whose sort would hide the order under test.
    std::vector<std::string> listed;
    MString* name = nullptr;
    for (unsigned long i = 0; path.GetDirectoryEntry(i, &name, nullptr); ++i)
        listed.emplace_back(name->Data());
    EXPECT_EQ(listed, expected);
}

TEST_F(MPathTest, RenameNeverReplacesAnExistingItem)
{
    root.WriteFile("app/old.dat", "old");
    root.WriteFile("app/taken.dat", "keep me");
    MPath path;
    ASSERT_TRUE(path.InitializePath());
    EXPECT_FALSE(path.RenameFile("old.dat", "taken.dat"));
    EXPECT_EQ(TempFolder::ReadFile(app + "/taken.dat"), "keep me");
    // Both files are read back, since a refused rename must leave the source as well as the target
    // alone.
    EXPECT_EQ(TempFolder::ReadFile(app + "/old.dat"), "old");
    EXPECT_FALSE(path.RenameFile("old.dat", "../escaped.dat"));
    EXPECT_FALSE(path.RenameFile("missing.dat", "new.dat"));
    EXPECT_FALSE(path.RenameFile(nullptr, "new.dat"));
    EXPECT_FALSE(path.RenameFile("old.dat", nullptr));
    // Works only if old.dat came through all the refused renames above.
    ASSERT_TRUE(path.RenameFile("old.dat", "new.dat"));
    EXPECT_FALSE(path.FileExists("old.dat"));
    EXPECT_EQ(TempFolder::ReadFile(app + "/new.dat"), "old");
}

TEST_F(MPathTest, DeleteRemovesFilesAndReportsFailure)
{
    root.WriteFile("app/gone.dat", "x");
    root.MakeFolder("app/full");
    root.WriteFile("app/full/inside.dat", "x");
    MPath path;
    ASSERT_TRUE(path.InitializePath());
    EXPECT_TRUE(path.DeleteFile("gone.dat"));
    EXPECT_FALSE(path.FileExists("gone.dat"));
    EXPECT_FALSE(path.DeleteFile("gone.dat"));
    EXPECT_FALSE(path.DeleteFile("full")); // a folder that is not empty stays
    EXPECT_TRUE(path.FileExists("full"));
}

TEST_F(MPathTest, TrashFollowsTheFreedesktopLayout)
{
    root.WriteFile("app/Old Save.games", "first");
    MPath path;
    ASSERT_TRUE(path.InitializePath());
    ASSERT_TRUE(path.MoveFileToTrash("Old Save.games"));
    EXPECT_FALSE(path.FileExists("Old Save.games"));

    const std::string trash = root.Join("data") + "/Trash";
    EXPECT_EQ(TempFolder::ReadFile(trash + "/files/Old Save.games"), "first");
    std::string info = TempFolder::ReadFile(trash + "/info/Old Save.games.trashinfo");
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    // The space is written as %20 while the slashes stay as they are. The comparison uses app
    // unencoded, so it relies on a temporary path with nothing in it to encode.
    EXPECT_NE(info.find("Path=" + app + "/Old%20Save.games\n"), std::string::npos) << info;
    // Matches the first two digits of the year, so it holds for the years 2000 to 2099.
    EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos) << info;
    struct stat status;
    ASSERT_EQ(stat((trash + "/info/Old Save.games.trashinfo").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A second item of the same name gets a name of its own; nothing is deleted.
    root.WriteFile("app/Old Save.games", "second");
    ASSERT_TRUE(path.MoveFileToTrash("Old Save.games"));
    EXPECT_EQ(TempFolder::ReadFile(trash + "/files/Old Save.games"), "first");
    // The number goes before the extension, and the info file repeats the new name in full before
    // adding .trashinfo.
    EXPECT_EQ(TempFolder::ReadFile(trash + "/files/Old Save 2.games"), "second");
    EXPECT_TRUE(fs::exists(trash + "/info/Old Save 2.games.trashinfo"));

    // Both items of this name have left the folder by now, so there is nothing to move.
    EXPECT_FALSE(path.MoveFileToTrash("Old Save.games"));
}

TEST_F(MPathTest, FileReferencesAndSpecifications)
{
    root.MakeFolder("app/Music");
    root.WriteFile("app/Music/Theme.mp3", "x");
    MPath fromFile;
    FSRef file{app + "/Music/Theme.mp3"};
    // A reference to a file gives the folder that holds it, whereas the directory form below takes
    // the folder itself and refuses a file.
    ASSERT_TRUE(fromFile.InitializePathFromFSRef(&file));
    EXPECT_EQ(fromFile.Location(), app + "/Music");
    MPath fromFolder;
    FSRef folder{app + "/Music"};
    ASSERT_TRUE(fromFolder.InitializePathFromDirectoryFSRef(&folder));
    EXPECT_EQ(fromFolder.Location(), app + "/Music");
    FSRef missing{app + "/nothing"};
    EXPECT_FALSE(fromFolder.InitializePathFromFSRef(&missing));
    EXPECT_FALSE(fromFolder.InitializePathFromDirectoryFSRef(&file));
    EXPECT_FALSE(fromFolder.InitializePathFromFSRef(nullptr));

    FSSpec fileSpec{};
    ASSERT_TRUE(fromFile.GetFileFSSpec("Theme.mp3", &fileSpec));
    EXPECT_EQ(fileSpec.folder, app + "/Music");
    // The first element holds the length: "Theme.mp3" has 5 + 1 + 3 = 9 characters.
    EXPECT_EQ(fileSpec.name[0], 9);
    EXPECT_EQ(platform::FSSpecPath(fileSpec), app + "/Music/Theme.mp3");
    EXPECT_FALSE(fromFile.GetFileFSSpec("Missing.mp3", &fileSpec));
    EXPECT_FALSE(fromFile.GetFileFSSpec(std::string(64, 'x').c_str(), &fileSpec));
}

} // namespace
