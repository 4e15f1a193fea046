// The sprite sheet authoring tool: frame series from picture names, the
// sheet layout, the record it writes and the limits it keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PlatformPicture.h"
#include "SavedGlobals.h"
#include "SpriteHandler.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "TempFolder.h"

namespace {

platform::Picture Solid(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    platform::Picture picture;
    picture.Resize(width, height);
    for (size_t i = 0; i < picture.pixels.size(); i += 4)
    {
        picture.pixels[i] = r;
        picture.pixels[i + 1] = g;
        picture.pixels[i + 2] = b;
        picture.pixels[i + 3] = a;
    }
    return picture;
}

void Write(const TempFolder& folder, const std::string& name, const platform::Picture& picture)
{
    ASSERT_TRUE(platform::WritePicture(folder.Join(name), picture));
}

FSSpec MakeFileSpec(const TempFolder& folder, const std::string& name)
{
    FSSpec fileSpec{};
    fileSpec.folder = folder.Path();
    fileSpec.name[0] = static_cast<unsigned char>(name.size());
    std::memcpy(fileSpec.name + 1, name.data(), name.size());
    return fileSpec;
}

struct NameCase
{
    std::vector<std::string> files; // the first is the input
    uint32_t frames;
    std::string root, tail, output;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.files.front();
}

class SpriteHandlerNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(SpriteHandlerNames, FindsTheSeriesAndNamesTheOutput)
{
    const NameCase& c = GetParam();
    TempFolder folder;
    for (const std::string& file : c.files)
        Write(folder, file, Solid(10, 10, 255, 0, 0, 255));
    SpriteHandler handler;
    const FSSpec fileSpec = MakeFileSpec(folder, c.files.front());
    ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
    EXPECT_EQ(handler.definedFrames, c.frames);
    EXPECT_EQ(handler.rootName, c.root);
    EXPECT_EQ(handler.tailName, c.tail);
    EXPECT_EQ(handler.outputName, c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SpriteHandlerNames,
    ::testing::Values(NameCase{{"ship01.png", "ship02.png", "ship03.png"}, 3, "ship", ".png", "ship.sprt"},
                      NameCase{{"ship.png", "ship1.png"}, 1, "ship", ".png", "ship.sprt"},
                      NameCase{{"ship01.png"}, 1, "ship01", ".png", "ship01.sprt"},
                      NameCase{{"my.ship07.png", "my.ship08.png"}, 2, "my.ship", ".png", "my.ship.sprt"},
                      NameCase{{"ship01a.png", "ship02a.png"}, 1, "ship01a", ".png", "ship01a.sprt"}));

TEST(SpriteHandler, LaysOutThreeFramesInATwoByTwoGridAndWritesALoadableContainer)
{
    TempFolder folder;
    Write(folder, "ship01.png", Solid(100, 40, 255, 0, 0, 255));
    Write(folder, "ship02.png", Solid(100, 40, 0, 255, 0, 255));
    Write(folder, "ship03.png", Solid(100, 40, 0, 0, 255, 255));
    SpriteHandler handler;
    const FSSpec fileSpec = MakeFileSpec(folder, "ship01.png");
    ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
    EXPECT_EQ(handler.frameWidth, 128u);
    EXPECT_EQ(handler.frameHeight, 64u);
    EXPECT_EQ(handler.totalFrames, 4u);
    EXPECT_EQ(handler.framesAcross, 2);
    EXPECT_EQ(handler.framesDown, 2);
    EXPECT_TRUE(handler.HasTransparency()); // the padding around the pictures
    ASSERT_TRUE(handler.OutputSpriteFile(handler.outputName.c_str(), 2001, "Ship", 1.0, 1.0, 12.5));

    MPath path;
    FSRef reference{folder.Path()};
    ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile container;
    ASSERT_TRUE(container.OpenResourceFile(&path, "ship.sprt"));
    // A manager makes itself the program's when made and leaves none when
    // destroyed: the program's own is put back after this one.
    SavedGlobals programs(SpriteManager::spriteManager);
    SpriteManager manager;
    ASSERT_TRUE(manager.Initialize());
    ASSERT_TRUE(manager.InitializeNewSprites(&container, 2001, 2001, nullptr));
    container.CloseResourceFile();
    SpriteImage* image = manager.GetSpriteFromResourceID(2001);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 128);
    EXPECT_EQ(image->frameCount, 4);
    EXPECT_EQ(image->lastFrame, 2);
    EXPECT_DOUBLE_EQ(image->frameRate, 12.5);
    // Frame 1 (top right cell) is green where its picture lies; the fourth cell is grey.
    uint8_t r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(image->GetPixelColor(128 + 64, 32, &r, &g, &b, &a));
    EXPECT_EQ(g, 255);
    EXPECT_EQ(a, 255);
    ASSERT_TRUE(image->GetPixelColor(128 + 64, 64 + 32, &r, &g, &b, &a));
    EXPECT_EQ(r, 0x80);
    EXPECT_EQ(a, 0x80);
}

TEST(SpriteHandler, BlackAndWhitePairsGiveTheAlpha)
{
    TempFolder folder;
    Write(folder, "sprite(w).png", Solid(32, 32, 240, 240, 240, 255));
    Write(folder, "sprite(b).png", Solid(32, 32, 40, 40, 40, 255));
    SpriteHandler handler;
    const FSSpec fileSpec = MakeFileSpec(folder, "sprite(w).png");
    ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
    EXPECT_EQ(handler.alphaMode, 1);
    EXPECT_EQ(handler.indicatorPosition, 7);
    EXPECT_EQ(handler.mainLetter, 'w');
    EXPECT_EQ(handler.companionLetter, 'b');
    EXPECT_EQ(handler.outputName, "sprite(w).sprt");
    EXPECT_EQ(handler.GetFrame(0).solid.At(0, 0)[3], 55); // 255 - |40 - 240|
    EXPECT_EQ(handler.GetFrame(0).solid.At(0, 0)[1], 40); // the black picture is the main one
}

TEST(SpriteHandler, ReportsMissingAndMismatchedPartners)
{
    TempFolder folder;
    Write(folder, "a(w).png", Solid(8, 8, 255, 255, 255, 255));
    Write(folder, "c(b).png", Solid(8, 8, 0, 0, 0, 255));
    Write(folder, "d(i).png", Solid(8, 8, 9, 9, 9, 255));
    Write(folder, "d(m).png", Solid(9, 8, 9, 9, 9, 255));
    const struct
    {
        const char* name;
        int32_t result;
    } cases[] = {{"a(w).png", SpriteHandler::kMissingBlackPartner},
                 {"c(b).png", SpriteHandler::kMissingWhitePartner},
                 {"d(i).png", SpriteHandler::kPartnerSizeDiffers},
                 {"none.png", SpriteHandler::kPictureUnreadable}};
    for (const auto& c : cases)
    {
        SpriteHandler handler;
        const FSSpec fileSpec = MakeFileSpec(folder, c.name);
        EXPECT_EQ(handler.Initialize(&fileSpec), c.result) << c.name;
        EXPECT_FALSE(handler.IsInitialized()) << c.name;
    }
}

TEST(SpriteHandler, RefusesSeriesLongerThanASheetAndPicturesLargerThanACell)
{
    TempFolder folder;
    const platform::Picture dot = Solid(4, 4, 1, 2, 3, 255);
    for (int i = 1; i <= 65; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "long%02d.png", i);
        Write(folder, name, dot);
    }
    SpriteHandler handler;
    FSSpec fileSpec = MakeFileSpec(folder, "long01.png");
    EXPECT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kTooManyFrames);
    // 64 pictures still make a sheet.
    fileSpec = MakeFileSpec(folder, "long02.png");
    ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
    EXPECT_EQ(handler.definedFrames, 64u);
    EXPECT_EQ(handler.framesAcross, 8);

    Write(folder, "wide.png", Solid(1025, 2, 0, 0, 0, 255));
    fileSpec = MakeFileSpec(folder, "wide.png");
    EXPECT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kPictureTooLarge);

    std::vector<platform::Picture> many(65, dot);
    EXPECT_EQ(handler.InitializeFromPictures(many.data(), 65), SpriteHandler::kTooManyFrames);
    EXPECT_FALSE(handler.IsInitialized());
}

TEST(SpriteHandler, OutputFailsWhenTheContainerCannotBeWritten)
{
    TempFolder folder;
    Write(folder, "ship.png", Solid(8, 8, 255, 0, 0, 255));
    SpriteHandler handler;
    const FSSpec fileSpec = MakeFileSpec(folder, "ship.png");
    ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
    // A folder in the way of the output file.
    folder.MakeFolder("ship.sprt");
    EXPECT_FALSE(handler.OutputSpriteFile("ship.sprt", 1000, "Ship", 1.0, 1.0, 10.0));
}

TEST(SpriteHandler, WritesTheRecordFieldsAndConvertsPixels)
{
    const platform::Picture frames[3] = {Solid(64, 64, 10, 20, 31, 255), Solid(64, 64, 0, 0, 0, 0),
                                         Solid(64, 64, 0, 0, 0, 0)};
    SpriteHandler handler;
    handler.pixelFormat = 2; // RGB
    handler.fixedDate = "2001/02/03 04:05:06 ";
    ASSERT_EQ(handler.InitializeFromPictures(frames, 3), SpriteHandler::kSuccess);
    handler.animationType = 2;
    handler.frameRate = 10.0;
    uint8_t* record = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(handler.CreateSpriteData(1000, "Explosion", 1.5, 0.25, &record, &length));
    EXPECT_EQ(length, 128u * 128u * 3u + 160u);
    const bool swap = MFile::currentEndianness != MFile::hostEndianness;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record) + 22, 34), "Explosion" + std::string(25, ' '));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record) + 76, 8), "1000    ");
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kLoopFormatOffset, swap), 1u);
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kXScaleOffset, swap), (1u << 16) | 32768u);
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kYScaleOffset, swap), 16384u);
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kFrameRateOffset, swap), 10u << 16);
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kLayoutCodeOffset, swap), SpriteRecord::kLayoutRGB);
    EXPECT_EQ(record[160], 10);
    const size_t fourth = 160 + (64 * 128 + 64) * 3; // first pixel of the undefined cell
    EXPECT_EQ(record[fourth], 0x80);
    delete[] record;

    uint8_t out[4] = {};
    const uint8_t white[4] = {200, 100, 50, 128};
    SpriteHandler::ConvertPixel(white, true, 1, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{100, 50, 25, 128}));
    SpriteHandler::ConvertPixel(white, false, 1, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{200, 100, 50, 128}));
    const uint8_t grey[4] = {10, 20, 31, 255};
    SpriteHandler::ConvertPixel(grey, false, 3, out);
    EXPECT_EQ(out[0], 20);
}

} // namespace
