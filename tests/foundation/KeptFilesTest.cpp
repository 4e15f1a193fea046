// The player's files in the settings folder: a save that does not land is
// told and counted, a file that is there but cannot be read is left as it is,
// the temporaries of cut saves go, and one running game holds the folder.
#include "KeptFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MPath.h"
#include "MPreferences.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PreferencesFolder.h"
#include "ResourceFileWriter.h"
#include "SavedGlobals.h"
#include "TempFolder.h"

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

void WriteAt(const std::string& path, const std::string& bytes)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(stream.good()) << path;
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
    ~KeptFilesTest() override
    {
        kept_files::FailOpensForTesting(0);
        kept_files::Forget();
    }

    SavedGlobals saved{MPreferences::preferences};
    PreferencesFolder folder;
};

// ---- A failed save is told -----------------------------------------------------

TEST_F(KeptFilesTest, AFailedSaveIsToldOnceAndCounted)
{
    // The settings folder is taken from under the run (a file in its place):
    // no save can land.
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    Store(store, 3000, "volumes");
    std::filesystem::remove_all(folder.Folder());
    WriteAt(folder.Folder(), "not a folder");
    EXPECT_FALSE(kept_files::AnySaveFailed());
    EXPECT_FALSE(store.SavePreferencesFile());
    EXPECT_FALSE(store.SavePreferencesFile());
    EXPECT_TRUE(kept_files::AnySaveFailed());
    std::vector<std::string> notices = TakeKeptFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(folder.File(kFileName)), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("could not be saved"), std::string::npos) << notices[0];
    EXPECT_EQ(TempFolder::ReadFile(folder.Folder()), "not a folder");

    // When something other than a file has the file's name, what is there is
    // named, not guessed at.
    kept_files::Forget();
    std::filesystem::remove(folder.Folder());
    std::filesystem::create_directories(folder.File(kFileName));
    kept_files::NoteSaveFailed(folder.File(kFileName).c_str());
    notices = TakeKeptFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("a folder has its name"), std::string::npos) << notices[0];
    EXPECT_EQ(notices[0].find("disk may be full"), std::string::npos) << notices[0];
}

// ---- A kept file that is there but cannot be read -----------------------------

// What a kept file's place holds, in a form that outlasts a start and a quit.
struct Standing
{
    bool present = false;
    mode_t type = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::string head;  // its first bytes, for a regular file

    bool operator==(const Standing&) const = default;
};

Standing StandingOf(const std::string& path)
{
    Standing standing;
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0)
        return standing;
    standing.present = true;
    standing.type = status.st_mode & S_IFMT;
    standing.inode = status.st_ino;
    standing.size = status.st_size;
    if (S_ISREG(status.st_mode))
    {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        char bytes[64] = {};
        const ssize_t got = descriptor >= 0 ? ::read(descriptor, bytes, sizeof bytes) : -1;
        standing.head.assign(bytes, got > 0 ? size_t(got) : 0);
        if (descriptor >= 0)
            ::close(descriptor);
    }
    return standing;
}

// A start that finds the settings file there but cannot read it uses the
// defaults, and its quit saves nothing over the file: the player's pilot and
// settings outlast the run, and the player is told once which file and why.
// Made unreadable in ways that hold for any user, root included.
TEST_F(KeptFilesTest, AKeptFileThatCannotBeReadOutlastsAStartAndAQuit)
{
    const std::string path = folder.File(kFileName);
    const struct
    {
        const char* name;
        void (*make)(const std::string& path);
        int failedOpen;  // errno every open fails with; 0 for none
        const char* told;
    } cases[] = {
        {"not to be opened", [](const std::string& at) { WriteAt(at, "the pilot Osprey and her keys"); },
         EACCES, "permission denied"},
        {"larger than any saved file",
         [](const std::string& at) {
             WriteAt(at, "the pilot Osprey and her keys");
             ASSERT_EQ(::truncate(at.c_str(), off_t(256) * 1024 * 1024 + 1), 0);
         },
         0, "larger than 256 MiB"},
        {"a named pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, 0,
         "a named pipe has its name"},
        {"a folder", [](const std::string& at) { ASSERT_TRUE(std::filesystem::create_directory(at)); }, 0,
         "a folder has its name"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kept_files::Forget();
        c.make(path);
        const Standing before = StandingOf(path);
        ASSERT_TRUE(before.present);
        kept_files::FailOpensForTesting(c.failedOpen);
        ASSERT_TRUE(kept_files::ClaimFolder(folder.Folder()));

        MPreferences store;
        ASSERT_TRUE(store.Initialize(kFileName));
        EXPECT_FALSE(store.ReadPreferencesFile());
        Store(store, 3000, "the defaults");
        EXPECT_TRUE(store.SavePreferencesFile()) << "left as it is";
        EXPECT_TRUE(store.SavePreferencesFile()) << "left as it is";
        kept_files::FailOpensForTesting(0);

        EXPECT_EQ(StandingOf(path), before);
        EXPECT_EQ(Names(folder.Folder()), (std::vector<std::string>{".lock", kFileName})) << "no temporary";
        EXPECT_TRUE(kept_files::AnySaveFailed()) << "counted for the exit status";
        const auto unreadable = kept_files::UnreadableFiles();
        ASSERT_EQ(unreadable.size(), 1u);
        EXPECT_EQ(unreadable[0].first, path);
        const std::vector<std::string> notices = TakeKeptFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(path), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find(c.told), std::string::npos) << notices[0];
        std::filesystem::remove(path);
        std::filesystem::remove(folder.File(".lock"));
    }
}

// Only a file that is not there is absent: its start has nothing to tell,
// and its quit saves the file.
TEST_F(KeptFilesTest, AnAbsentKeptFileIsMadeAtTheQuit)
{
    ASSERT_TRUE(kept_files::ClaimFolder(folder.Folder()));
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    EXPECT_FALSE(store.ReadPreferencesFile());
    Store(store, 3000, "the defaults");
    EXPECT_TRUE(store.SavePreferencesFile());
    EXPECT_TRUE(TakeKeptFileNotices().empty());
    EXPECT_FALSE(kept_files::AnySaveFailed());
    EXPECT_TRUE(kept_files::UnreadableFiles().empty());
    MPreferences next;
    ASSERT_TRUE(next.Initialize(kFileName));
    ASSERT_TRUE(next.ReadPreferencesFile());
    uint32_t length = 0;
    const uint8_t* data = next.GetPreferenceResource(3000, &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "the defaults");
}

// ---- The temporaries of saves that were cut short ------------------------------

// The names a save's temporary file gets are the ones looked for.
TEST_F(KeptFilesTest, ASavesTemporaryIsKnownByItsName)
{
    MPath path;
    ASSERT_TRUE(path.InitializePathToPreferencesDirectory());
    for (const char* kept : {kFileName, "org.orvex.saltra.scores"})
    {
        SCOPED_TRACE(kept);
        auto file = std::make_unique<MResourceFile>();
        ASSERT_TRUE(file->CreateResourceFile(&path, kept));
        std::vector<std::string> names = Names(folder.Folder());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(ResourceFileWriter::IsTemporaryName(names[0], kept)) << names[0];
        EXPECT_FALSE(ResourceFileWriter::IsTemporaryName(names[0], "org.orvex.saltra.games")) << names[0];
        file.reset();  // a save begun and never finished: its temporary goes
        EXPECT_TRUE(Names(folder.Folder()).empty());
    }
}

TEST_F(KeptFilesTest, StaleTemporariesGoOnlyWhenTheFolderIsHeld)
{
    const std::vector<std::string> kept = {kFileName, "org.orvex.saltra.games", "org.orvex.saltra.scores"};
    // Names are cut to 31 characters, the temporaries' too.
    const std::vector<std::string> stale = {".~a1b2c3.org.orvex.saltra.prefs", ".~zz9900.org.orvex.saltra.games",
                                            ".~q0q0q0.org.orvex.saltra.score"};
    const std::vector<std::string> others = {
        kFileName,
        ".~a1b2c3.org.orvex.saltra.other",  // not a kept file's
        ".~A1B2C3.org.orvex.saltra.prefs",  // not the random part's letters
        ".~a1b2c.org.orvex.saltra.prefs",   // one letter short
        "x~a1b2c3.org.orvex.saltra.prefs",  // not the prefix
        "org.orvex.saltra.prefs.damaged",
    };
    for (const std::string& name : stale)
        WriteAt(folder.File(name), "cut short");
    for (const std::string& name : others)
        WriteAt(folder.File(name), "someone's");
    // A folder of a temporary's name is no temporary file.
    const std::string folderNamed = ".~b2b2b2.org.orvex.saltra.prefs";
    ASSERT_TRUE(std::filesystem::create_directory(folder.File(folderNamed)));

    EXPECT_EQ(kept_files::RemoveStaleTemporaries(folder.Folder(), kept), 0) << "the folder is not held";
    EXPECT_EQ(Names(folder.Folder()).size(), stale.size() + others.size() + 1);

    ASSERT_TRUE(kept_files::ClaimFolder(folder.Folder()));
    EXPECT_EQ(kept_files::RemoveStaleTemporaries(folder.Folder(), kept), int(stale.size()));
    std::vector<std::string> left = others;
    left.push_back(folderNamed);
    left.push_back(".lock");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Names(folder.Folder()), left);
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

// A lock that cannot be taken for any other reason than another game holding
// it does not leave the folder unguarded: the run is told and saves nothing
// there, as a second game would. A lock file this user may only read still
// guards the folder.
TEST_F(KeptFilesTest, ALockThatCannotBeTakenKeepsTheFilesAsTheyAre)
{
    MPreferences first;
    ASSERT_TRUE(first.Initialize(kFileName));
    Store(first, 3000, "the first game's");
    ASSERT_TRUE(first.SavePreferencesFile());
    const std::string before = TempFolder::ReadFile(folder.File(kFileName));
    const std::string lock = folder.File(".lock");

    const struct
    {
        const char* name;
        void (*make)(const std::string& lock);
        const char* told;
    } refused[] = {
        {"a folder", [](const std::string& at) { ASSERT_TRUE(std::filesystem::create_directory(at)); },
         "is a folder, not a file. Remove it, then start the game again."},
        {"a dangling link",
         [](const std::string& at) { ASSERT_EQ(::symlink((at + "-gone/nowhere").c_str(), at.c_str()), 0); },
         "is a symbolic link, not a file. Remove it, then start the game again."},
        // Root opens any file: the open of a lock left by a run as another
        // user (0600, not this user's) is made to fail as it would.
        {"another user's",
         [](const std::string& at) {
             WriteAt(at, "");
             kept_files::FailLockOpenForTesting(EACCES);
         },
         "cannot be opened (permission denied). Remove it, then start the game again."},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        kept_files::Forget();
        c.make(lock);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(kept_files::ClaimFolder(folder.Folder()));
        const std::string said = ::testing::internal::GetCapturedStderr();
        kept_files::FailLockOpenForTesting(0);
        EXPECT_FALSE(kept_files::SavingAllowed());
        const std::vector<std::string> notices = TakeKeptFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(folder.Folder()), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find(lock + " "), std::string::npos) << "the file is named: " << notices[0];
        EXPECT_NE(notices[0].find(c.told), std::string::npos) << notices[0];
        EXPECT_NE(said.find(notices[0]), std::string::npos) << said;
        // The player's to set right: the run ends with a failure status.
        EXPECT_EQ(kept_files::FolderTrouble(), notices[0]);
        EXPECT_TRUE(kept_files::AnySaveFailed());

        MPreferences second;
        ASSERT_TRUE(second.Initialize(kFileName));
        Store(second, 3000, "the second game's");
        EXPECT_TRUE(second.SavePreferencesFile()) << "not saving is no failure";
        EXPECT_EQ(TempFolder::ReadFile(folder.File(kFileName)), before);
        std::filesystem::remove(lock);
    }

    // Read-only: it is still the lock, and a second game is kept out by it.
    kept_files::Forget();
    WriteAt(lock, "");
    ASSERT_EQ(::chmod(lock.c_str(), 0400), 0);
    ASSERT_TRUE(kept_files::ClaimFolder(folder.Folder()));
    EXPECT_TRUE(kept_files::SavingAllowed());
    EXPECT_EQ(kept_files::FolderTrouble(), "");
    const int secondGame = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(secondGame, 0);
    EXPECT_NE(::flock(secondGame, LOCK_EX | LOCK_NB), 0) << "the first game holds it";
    ::close(secondGame);
}

// A second game started without a display says why it saves nothing where
// it is seen: on standard error.
TEST_F(KeptFilesTest, ASecondGameSaysSoOnStandardError)
{
    const int firstGame = ::open(folder.File(".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(firstGame, 0);
    ASSERT_EQ(::flock(firstGame, LOCK_EX | LOCK_NB), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(kept_files::ClaimFolder(folder.Folder()));
    const std::string said = ::testing::internal::GetCapturedStderr();
    ::close(firstGame);
    EXPECT_NE(said.find("Another Orvex Saltra is running"), std::string::npos) << said;
    EXPECT_NE(said.find(folder.Folder()), std::string::npos) << said;
    // Nothing for the player to set right: no failure status.
    EXPECT_EQ(kept_files::FolderTrouble(), "");
    EXPECT_FALSE(kept_files::AnySaveFailed());
}

// ---- No settings folder ------------------------------------------------------

// Without a settings folder (a home that is a file, or lies under one) the
// player is told which folder is at fault and why, and what to do; no save
// of the run adds a guess at a full disk.
TEST_F(KeptFilesTest, WithoutASettingsFolderThePlayerIsToldTheRealReason)
{
    const std::string file = folder.temp.WriteFile("a file", "not a folder");
    const struct
    {
        const char* name;
        std::string home;
        std::string config;  // XDG_CONFIG_HOME; empty: not a path, so HOME is used
        std::string told;
    } cases[] = {
        {"a home that is a file", file, "", file + " is not a folder"},
        {"a home under a file", file + "/home", "", file + " is not a folder"},
        {"a configuration folder that is a file", folder.temp.Path(), file, file + " is not a folder"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kept_files::Forget();
        ScopedEnvironment home("HOME", c.home);
        ScopedEnvironment config("XDG_CONFIG_HOME", c.config);
        MPath path;
        EXPECT_FALSE(path.InitializePathToPreferencesDirectory());
        const std::string reason = MPath::PreferencesDirectoryTrouble();
        EXPECT_NE(reason.find(c.told), std::string::npos) << reason;
        EXPECT_NE(reason.find("/orvex-saltra cannot be made"), std::string::npos) << reason;

        ::testing::internal::CaptureStderr();
        kept_files::NoteNoFolder(reason);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(kept_files::SavingAllowed());
        kept_files::NoteSaveFailed("org.orvex.saltra.prefs");
        const std::vector<std::string> notices = TakeKeptFileNotices();
        ASSERT_EQ(notices.size(), 1u) << "no guess is added";
        EXPECT_NE(notices[0].find(reason), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find("Set HOME"), std::string::npos) << notices[0];
        EXPECT_EQ(notices[0].find("disk"), std::string::npos) << notices[0];
        EXPECT_NE(said.find(notices[0]), std::string::npos) << said;
        EXPECT_EQ(kept_files::FolderTrouble(), notices[0]);
        EXPECT_TRUE(kept_files::AnySaveFailed());
    }
    EXPECT_EQ(MPath::PreferencesDirectoryTrouble(), "") << "the test's own folder is back";
}

// ---- A kept file changed while the game runs ----------------------------------

// What another program may do to the settings file between the game's read
// at its start and its save at the quit. What it made is left as it is, and
// the game's save goes beside it; where it only removed the file, or changed
// nothing, the save lands in place.
TEST_F(KeptFilesTest, AKeptFileChangedWhileTheGameRunsIsLeftAndTheSaveGoesBeside)
{
    const std::string path = folder.File(kFileName);
    const std::string copy = path + ".game-copy";
    auto replaceWith = [](const std::string& at, const std::string& bytes) {
        const std::string other = at + ".other";
        WriteAt(other, bytes);
        ASSERT_EQ(::rename(other.c_str(), at.c_str()), 0);
    };
    const struct
    {
        const char* name;
        bool presentAtStart;
        std::function<void(const std::string&)> change;
        bool inPlace;
        bool readAgain = false;  // a record is read from the file after the change
    } cases[] = {
        {"nothing changed", true, [](const std::string&) {}, true},
        {"replaced by another file", true, [&](const std::string& at) { replaceWith(at, "another program's"); },
         false},
        {"rewritten in place", true, [](const std::string& at) { WriteAt(at, "rewritten by another program"); },
         false},
        {"replaced by one the player cannot read",
         true,
         [&](const std::string& at) {
             replaceWith(at, "another user's");
             ASSERT_EQ(::chmod(at.c_str(), 0), 0);
         },
         false},
        {"replaced by a named pipe", true,
         [](const std::string& at) {
             ASSERT_EQ(::unlink(at.c_str()), 0);
             ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
         },
         false},
        {"replaced by a copy, then read for a record", true,
         [&](const std::string& at) { replaceWith(at, TempFolder::ReadFile(at)); }, false, true},
        {"removed", true, [](const std::string& at) { ASSERT_EQ(::unlink(at.c_str()), 0); }, true},
        {"absent, and left so", false, [](const std::string&) {}, true},
        {"absent, then made by another program", false,
         [](const std::string& at) { WriteAt(at, "another program's"); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kept_files::Forget();
        std::filesystem::remove(path);
        std::filesystem::remove(copy);
        if (c.presentAtStart)
        {
            MPreferences earlier;
            ASSERT_TRUE(earlier.Initialize(kFileName));
            Store(earlier, 3000, "an earlier run's");
            ASSERT_TRUE(earlier.SavePreferencesFile());
            kept_files::Forget();
        }
        ASSERT_TRUE(kept_files::ClaimFolder(folder.Folder()));
        MPreferences store;
        ASSERT_TRUE(store.Initialize(kFileName));
        EXPECT_EQ(store.ReadPreferencesFile(), c.presentAtStart);
        c.change(path);
        const Standing changed = StandingOf(path);
        if (c.readAgain)
        {
            MPreferences reader;
            ASSERT_TRUE(reader.Initialize(kFileName));
            EXPECT_TRUE(reader.ReadPreferencesFile());
            MPreferences::preferences = &store;
        }

        Store(store, 3000, "this run's");
        EXPECT_TRUE(store.SavePreferencesFile());
        Store(store, 3000, "this run's, saved again");
        EXPECT_TRUE(store.SavePreferencesFile());

        const std::vector<std::string> notices = TakeKeptFileNotices();
        const std::string saved = c.inPlace ? path : copy;
        EXPECT_NE(TempFolder::ReadFile(saved).find("this run's, saved again"), std::string::npos) << saved;
        if (c.inPlace)
        {
            EXPECT_TRUE(notices.empty()) << notices[0];
            EXPECT_FALSE(std::filesystem::exists(copy));
            EXPECT_FALSE(kept_files::AnySaveFailed());
            std::filesystem::remove(folder.File(".lock"));
            continue;
        }
        EXPECT_EQ(StandingOf(path), changed) << "what another program made is left as it is";
        EXPECT_EQ(Names(folder.Folder()), (std::vector<std::string>{".lock", kFileName, std::string(kFileName) +
                                                                                             ".game-copy"}))
            << "one copy for the run's saves, no temporary";
        ASSERT_EQ(notices.size(), 1u) << "told once";
        EXPECT_NE(notices[0].find(path + " was changed by another program"), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find(copy), std::string::npos) << notices[0];
        EXPECT_EQ(kept_files::ChangedFiles(), (std::vector<std::pair<std::string, std::string>>{{path, copy}}));
        EXPECT_TRUE(kept_files::AnySaveFailed()) << "counted for the exit status";
        std::filesystem::remove(folder.File(".lock"));
    }
}

// A copy from an earlier run keeps its name: the next one is numbered.
TEST_F(KeptFilesTest, TheCopyBesideAChangedFileTakesAFreeName)
{
    const std::string path = folder.File(kFileName);
    WriteAt(path + ".game-copy", "an earlier run's copy");
    ASSERT_TRUE(kept_files::ClaimFolder(folder.Folder()));
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    EXPECT_FALSE(store.ReadPreferencesFile());
    WriteAt(path, "another program's");
    Store(store, 3000, "this run's");
    EXPECT_TRUE(store.SavePreferencesFile());
    EXPECT_EQ(TempFolder::ReadFile(path + ".game-copy"), "an earlier run's copy");
    EXPECT_EQ(TempFolder::ReadFile(path), "another program's");
    EXPECT_NE(TempFolder::ReadFile(path + ".game-copy-2").find("this run's"), std::string::npos);
}

} // namespace
