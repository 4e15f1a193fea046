// The player's own files in the preferences folder: made in the host's order,
// read back, and a missing one refused in the manager's words.
#include "PlayerFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "LogCapture.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PreferencesFolder.h"

namespace {

constexpr uint32_t kType = FourCharCode("PLAY");
// The second text is the one the missing-file test expects back, with its %s replaced by the
// file's name.
constexpr player_file::Texts kTexts{"No preferences folder here.", "The player file \"%s\" did not open.",
                                    "The player file \"%s\" could not be made."};

TEST(PlayerFile, AFileMadeInThePreferencesFolderIsReadBack)
{
    PreferencesFolder preferences;
    const int32_t order = MFile::currentEndianness;
    // A read of a foreign file may have left the other order current.
    MFile::currentEndianness =
        MFile::hostEndianness == MFile::kBigEndian ? MFile::kLittleEndian : MFile::kBigEndian;
    {
        // The inner block ends the writing file's life before a second MResourceFile opens the
        // same name, so the check below reads what was stored, not what the writer still held.
        MResourceFile file;
        MPath path;
        ASSERT_TRUE(player_file::Create(file, path, "Player Test File", kType, kTexts));
        EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness);
        EXPECT_EQ(file.fileType, kType);
        MResource record;
        const uint8_t bytes[4] = {4, 3, 2, 1};
        ASSERT_TRUE(record.CreateResource(kType, 7, "record", sizeof(bytes), bytes));
        ASSERT_TRUE(file.AddNewResource(&record));
        // Closed while record is still alive, since the file was given a pointer to that local.
        ASSERT_TRUE(file.CloseResourceFile());
    }
    MResourceFile file;
    ASSERT_TRUE(player_file::Open(file, "Player Test File", kTexts));
    // GetResource's result is owned by the test here and deleted by the unique_ptr.
    std::unique_ptr<MResource> read(file.GetResource(kType, 7));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetResourceLength(), 4u);
    // The payload 4, 3, 2, 1 reads differently in reverse, so a first byte of 4 shows that the
    // bytes were not swapped.
    EXPECT_EQ(read->GetResourceDataPointer()[0], 4);
    player_file::CloseRead(file);
    EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness);
    // Puts back the order found at the start, for tests that run later in the process.
    MFile::currentEndianness = order;
}

TEST(PlayerFile, AMissingFileIsRefusedWithItsName)
{
    PreferencesFolder preferences;
    LogCapture log;
    MResourceFile file;
    EXPECT_FALSE(player_file::Open(file, "No Such Player File", kTexts));
    EXPECT_TRUE(log.Contains("The player file \"No Such Player File\" did not open."));
}

} // namespace
