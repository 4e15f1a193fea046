#include "LogCapture.h"
#include "MFile.h"
#include "MPath.h"
#include "PlatformFolders.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>

namespace {

const int32_t kHost = [] {
    uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1 ? MFile::kLittleEndian : MFile::kBigEndian;
}();
const int32_t kForeign = kHost == MFile::kBigEndian ? MFile::kLittleEndian : MFile::kBigEndian;

// Every test leaves the process-wide byte order as it found it.
class MFileTest : public ::testing::Test
{
protected:
    MFileTest() { EXPECT_TRUE(folder.InitializePathFromDirectoryFSRef(&root)); }
    ~MFileTest() override { MFile::currentEndianness = MFile::hostEndianness; }

    TempFolder temp;
    FSRef root{temp.Path()};
    MPath folder;
};

TEST_F(MFileTest, ConstructionSetsBothOrdersToTheHost)
{
    MFile::currentEndianness = kForeign;
    MFile file;
    EXPECT_EQ(MFile::hostEndianness, kHost);
    EXPECT_EQ(MFile::currentEndianness, kHost);
    EXPECT_EQ(file.fileCreator, FourCharCode("ttxt"));
    EXPECT_EQ(file.fileType, FourCharCode("TEXT"));

    // A copy does not touch the statics and is closed.
    MFile::currentEndianness = kForeign;
    MFile copy(file);
    EXPECT_EQ(MFile::currentEndianness, kForeign);
    EXPECT_FALSE(copy.IsOpen());
}

TEST_F(MFileTest, ConditionalSwapsFollowTheProcessWideOrder)
{
    struct Case { int32_t current; uint16_t short16; uint32_t long32; };
    const Case cases[] = {
        {kHost, 0x1234, 0x11223344u},
        {kForeign, 0x3412, 0x44332211u},
    };
    for (const Case& c : cases)
    {
        MFile::currentEndianness = c.current;
        EXPECT_EQ(MFile::Flip2Bytes(0x1234), c.short16);
        EXPECT_EQ(MFile::Flip4Bytes(0x11223344u), c.long32);
        EXPECT_EQ(MFile::FlipShort(0x1234), 0x3412);
        EXPECT_EQ(MFile::FlipLong(0x11223344u), 0x44332211u);
    }
}

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

float FromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

TEST_F(MFileTest, FloatSwapsMoveTheBitPatternUnchanged)
{
    // Ordinary values, a denormal pattern and NaN patterns with payloads.
    const uint32_t patterns[] = {0x3F800000u, 0x00000001u, 0x7FA00001u, 0xFFC12345u, 0x0000C07Fu};
    for (uint32_t pattern : patterns)
    {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(Bits(MFile::FlipFloat(FromBits(pattern))), MFile::FlipLong(pattern));
        MFile::currentEndianness = kForeign;
        EXPECT_EQ(Bits(MFile::Flip4FloatBytes(FromBits(pattern))), MFile::FlipLong(pattern));
        MFile::currentEndianness = kHost;
        EXPECT_EQ(Bits(MFile::Flip4FloatBytes(FromBits(pattern))), pattern);
    }
}

TEST_F(MFileTest, ValuesAreWrittenAndReadInTheCurrentOrder)
{
    struct Case { int32_t order; std::string bytes; };
    const Case cases[] = {
        {MFile::kBigEndian, std::string("\x12\x34\x11\x22\x33\x44", 6)},
        {MFile::kLittleEndian, std::string("\x34\x12\x44\x33\x22\x11", 6)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.order);
        MFile writer;
        ASSERT_TRUE(writer.OpenFile(&folder, "values.dat", MFile::MFileWriteMode));
        MFile::currentEndianness = c.order;
        ASSERT_TRUE(writer.Write2Bytes(0x1234));
        ASSERT_TRUE(writer.Write4Bytes(0x11223344u));
        ASSERT_TRUE(writer.CloseFile());
        EXPECT_EQ(TempFolder::ReadFile(temp.Join("values.dat")), c.bytes);

        MFile reader;
        ASSERT_TRUE(reader.OpenFile(&folder, "values.dat", MFile::MFileReadMode));
        MFile::currentEndianness = c.order;
        uint16_t short16 = 0;
        uint32_t long32 = 0;
        ASSERT_TRUE(reader.Read2Bytes(&short16));
        ASSERT_TRUE(reader.Read4Bytes(&long32));
        EXPECT_EQ(short16, 0x1234);
        EXPECT_EQ(long32, 0x11223344u);
        EXPECT_FALSE(reader.Read2Bytes(&short16)); // at the end
        ASSERT_TRUE(reader.CloseFile());
    }

    // The same two bytes read under each order.
    temp.WriteFile("pair.dat", "\x12\x34");
    MFile reader;
    ASSERT_TRUE(reader.OpenFile(&folder, "pair.dat", MFile::MFileReadMode));
    uint16_t value = 0;
    MFile::currentEndianness = MFile::kBigEndian;
    ASSERT_TRUE(reader.Read2Bytes(&value));
    EXPECT_EQ(value, 0x1234);
    ASSERT_TRUE(reader.RewindFile());
    MFile::currentEndianness = MFile::kLittleEndian;
    ASSERT_TRUE(reader.Read2Bytes(&value));
    EXPECT_EQ(value, 0x3412);
    reader.CloseFile();
}

TEST_F(MFileTest, ShortReadReportsWhatWasRead)
{
    temp.WriteFile("forty.dat", std::string(40, 'f'));
    MFile file;
    ASSERT_TRUE(file.OpenFile(&folder, "forty.dat", MFile::MFileReadMode));
    char buffer[100];
    uint32_t count = 100;
    EXPECT_FALSE(file.ReadData(buffer, &count));
    EXPECT_EQ(count, 40u);
    EXPECT_FALSE(file.ReadData(nullptr, &count));
    EXPECT_FALSE(file.ReadData(buffer, nullptr));
    uint32_t one = 1;
    EXPECT_FALSE(file.WriteData("x", &one)); // open for reading only
    EXPECT_FALSE(file.WriteText("x"));
    file.CloseFile();
}

TEST_F(MFileTest, PositionsAndSize)
{
    temp.WriteFile("ten.dat", "0123456789");
    MFile file;
    EXPECT_FALSE(file.SetFileLocation(0));
    EXPECT_FALSE(file.RewindFile());
    EXPECT_EQ(file.GetFileLocation(), 0u);
    ASSERT_TRUE(file.OpenFile(&folder, "ten.dat", MFile::MFileReadMode));
    ASSERT_TRUE(file.SetFileLocation(3));
    EXPECT_EQ(file.GetFileSize(), 10u);
    EXPECT_EQ(file.GetFileLocation(), 3u); // the size query leaves the position
    ASSERT_TRUE(file.MoveFileLocation(4));
    EXPECT_EQ(file.GetFileLocation(), 7u);
    EXPECT_FALSE(file.MoveFileLocation(-8));
    EXPECT_EQ(file.GetFileLocation(), 7u);
    ASSERT_TRUE(file.MoveFileLocation(-7));
    char c = 0;
    uint32_t count = 1;
    ASSERT_TRUE(file.ReadData(&c, &count));
    EXPECT_EQ(c, '0');
    ASSERT_TRUE(file.FastForwardFile());
    EXPECT_EQ(file.GetFileLocation(), 10u);
    file.CloseFile();
    EXPECT_EQ(file.GetFileSize(), 0u);
}

TEST_F(MFileTest, OpeningRulesAndMessages)
{
    LogCapture log;
    MFile file;
    EXPECT_FALSE(file.OpenFile(&folder, "missing.dat", MFile::MFileReadMode));
    EXPECT_TRUE(log.Contains("The file was not found in this directory."));
    EXPECT_TRUE(log.Contains("Could not open the file for reading."));
    EXPECT_FALSE(file.IsOpen());

    EXPECT_FALSE(file.OpenFile(nullptr, "x", MFile::MFileReadMode));
    EXPECT_TRUE(log.Contains("Parent directory pointer is NULL."));
    EXPECT_FALSE(file.OpenFile(&folder, nullptr, MFile::MFileReadMode));
    EXPECT_TRUE(log.Contains("File name pointer is NULL."));
    MPath uninitialized;
    EXPECT_FALSE(file.OpenFile(&uninitialized, "x", MFile::MFileReadMode));
    EXPECT_TRUE(log.Contains("Directory is not yet initialized."));
    EXPECT_FALSE(file.OpenFile(&folder, "../escape.dat", MFile::MFileWriteMode));
    temp.MakeFolder("AFolder");
    EXPECT_FALSE(file.OpenFile(&folder, "AFolder", MFile::MFileReadMode));

    EXPECT_FALSE(file.CloseFile());
    EXPECT_TRUE(log.Contains("The file was not open."));
    EXPECT_EQ(file.GetFileSize(), 0u);
    EXPECT_TRUE(log.Contains("The file is not open at this time."));

    // Writing creates a missing file, and empties an existing one.
    ASSERT_TRUE(file.OpenFile(&folder, "new.dat", MFile::MFileWriteMode));
    ASSERT_TRUE(file.WriteText("some text\r"));
    EXPECT_FALSE(file.WriteText(nullptr));
    char buffer[4];
    uint32_t count = 4;
    EXPECT_FALSE(file.ReadData(buffer, &count)); // open for writing only
    // Opening again closes first.
    ASSERT_TRUE(file.OpenFile(&folder, "new.dat", MFile::MFileReadMode));
    EXPECT_TRUE(log.Contains("The file is already open.  Closing now."));
    EXPECT_EQ(file.GetFileSize(), 10u);
    ASSERT_TRUE(file.OpenFile(&folder, "new.dat", MFile::MFileWriteMode));
    ASSERT_TRUE(file.CloseFile());
    EXPECT_EQ(TempFolder::ReadFile(temp.Join("new.dat")), "");
}

// With the log off a file is opened for reading without looking it up first:
// the outcome is the one the full way gives with the log on, for a file,
// what is not one and what is not there.
TEST_F(MFileTest, ReadingOpensAlikeWithTheLogOnAndOff)
{
    temp.WriteFile("data.dat", "twelve bytes");
    temp.MakeFolder("AFolder");
    // A folder replaced by a file after its path was taken.
    FSRef replacedReference{temp.MakeFolder("Replaced")};
    MPath fileAsFolder;
    ASSERT_TRUE(fileAsFolder.InitializePathFromDirectoryFSRef(&replacedReference));
    std::filesystem::remove(replacedReference.path);
    temp.WriteFile("Replaced", "x");
    struct Case
    {
        const char* name;
        MPath* in;
        const char* fileName;
        bool opens;
    };
    const Case cases[] = {
        {"a file", &folder, "data.dat", true},
        {"a file of a longer name, cut", &folder, "data.datXXXXXXXXXXXXXXXXXXXXXXXXXXXX", false},
        {"a folder", &folder, "AFolder", false},
        {"the folder itself", &folder, ".", false},
        {"a missing file", &folder, "missing.dat", false},
        {"above the folder", &folder, "../data.dat", false},
        {"in a file", &fileAsFolder, "data.dat", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto open = [&](bool logged) {
            std::unique_ptr<LogCapture> log(logged ? new LogCapture : nullptr);
            MFile file;
            const bool opened = file.OpenFile(c.in, c.fileName, MFile::MFileReadMode);
            std::string read;
            if (opened)
            {
                char buffer[32] = {};
                uint32_t count = file.GetFileSize();
                EXPECT_TRUE(count < sizeof buffer && file.ReadData(buffer, &count));
                read.assign(buffer, count);
                EXPECT_STREQ(file.Name().Data(), c.fileName);
                EXPECT_TRUE(file.CloseFile());
            }
            EXPECT_EQ(file.IsOpen(), false);
            return std::make_pair(opened, read);
        };
        const auto logged = open(true);
        EXPECT_EQ(open(false), logged);
        EXPECT_EQ(logged.first, c.opens);
        if (c.opens)
        {
            EXPECT_EQ(logged.second, "twelve bytes");
        }
    }
}

TEST_F(MFileTest, LongNamesAreCutToThirtyOneCharacters)
{
    const std::string name(40, 'L');
    MFile file;
    ASSERT_TRUE(file.OpenFile(&folder, name.c_str(), MFile::MFileWriteMode));
    ASSERT_TRUE(file.WriteText("cut"));
    ASSERT_TRUE(file.CloseFile());
    EXPECT_EQ(TempFolder::ReadFile(temp.Join(std::string(31, 'L'))), "cut");
    ASSERT_TRUE(file.OpenFile(&folder, (std::string(31, 'L') + "other").c_str(), MFile::MFileReadMode));
    file.CloseFile();
}

TEST_F(MFileTest, MacRomanNamesBecomeUtf8OnDisk)
{
    MFile file;
    ASSERT_TRUE(file.OpenFile(&folder, "Caf\x8E.orvx", MFile::MFileWriteMode));
    ASSERT_TRUE(file.CloseFile());
    EXPECT_TRUE(std::filesystem::exists(temp.Join("Caf\xC3\xA9.orvx")));

    FSRef reference{temp.Join("Caf\xC3\xA9.orvx")};
    ASSERT_TRUE(file.OpenFile(&reference, MFile::MFileReadMode));
    EXPECT_STREQ(file.Name().Data(), "Caf\x8E.orvx");
    ASSERT_TRUE(file.CloseFile());
    FSRef missing{temp.Join("missing")};
    EXPECT_FALSE(file.OpenFile(&missing, MFile::MFileReadMode));
    EXPECT_FALSE(file.OpenFile(static_cast<const FSRef*>(nullptr), MFile::MFileReadMode));
}

TEST_F(MFileTest, FilesCreatedInThePreferencesFolderArePrivate)
{
    ScopedEnvironment config("XDG_CONFIG_HOME", temp.Join("config"));
    MPath preferences;
    ASSERT_TRUE(preferences.InitializePathToPreferencesDirectory());
    MFile file;
    ASSERT_TRUE(file.OpenFile(&preferences, "orvexsaltra.prefs", MFile::MFileWriteMode));
    ASSERT_TRUE(file.CloseFile());
    struct stat info;
    ASSERT_EQ(stat((preferences.Location() + "/orvexsaltra.prefs").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(MFileTest, AFailedWriteIsReported)
{
    MFile file;
    ASSERT_TRUE(file.OpenFile(&folder, "limited.dat", MFile::MFileWriteMode));
    // Past the file size limit the system refuses the write.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    char bytes[64] = {};
    uint32_t count = sizeof(bytes);
    bool written = file.WriteData(bytes, &count);
    bool wordWritten = file.Write4Bytes(1);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(count, 16u);
    EXPECT_FALSE(wordWritten);
    EXPECT_TRUE(file.CloseFile());
}

} // namespace
