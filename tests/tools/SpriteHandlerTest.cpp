// The sprite sheet authoring tool: frame series from picture names, the
// sheet layout, the record it writes and the limits it keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PicturePreview.h"
#include "PlatformPicture.h"
#include "SavedGlobals.h"
#include "SpriteHandler.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "TempFolder.h"
#include "TileHandler.h"
#include "VideoTimer.h"

namespace {

// Pixels are stored as four bytes each, in the order red, green, blue, alpha, so the loop steps by
// four and gives each pixel the same colour.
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

// A failed ASSERT in a helper returns from the helper and not from the test that called it. The
// test is still marked as failed, but it goes on without the picture.
void Write(const TempFolder& folder, const std::string& name, const platform::Picture& picture)
{
    ASSERT_TRUE(platform::WritePicture(folder.Join(name), picture));
}

// One pixel's four bytes.
std::vector<int> Pixel(const platform::Picture& image, uint32_t x, uint32_t y)
{
    // The bytes are widened to int so that they compare with plain number lists, and a mismatch
    // prints numbers instead of characters.
    return std::vector<int>(image.At(x, y), image.At(x, y) + 4);
}

// The file name is stored as a length byte followed by the characters, so the text begins at index
// 1. The name must fit in the array behind that byte, as nothing here checks its length.
FSSpec MakeFileSpec(const TempFolder& folder, const std::string& name)
{
    FSSpec fileSpec{};
    fileSpec.folder = folder.Path();
    fileSpec.name[0] = static_cast<unsigned char>(name.size());
    std::memcpy(fileSpec.name + 1, name.data(), name.size());
    return fileSpec;
}

// ship01.png to ship03.png: red, green and blue, opaque; returns the first one's file.
FSSpec WriteShipSeries(const TempFolder& folder, uint32_t width, uint32_t height)
{
    Write(folder, "ship01.png", Solid(width, height, 255, 0, 0, 255));
    Write(folder, "ship02.png", Solid(width, height, 0, 255, 0, 255));
    Write(folder, "ship03.png", Solid(width, height, 0, 0, 255, 255));
    return MakeFileSpec(folder, "ship01.png");
}

// One set of files put in an empty folder, with what Initialize should make of it: the number of
// frames, the name split into root and tail, and the file name for the output.
struct NameCase
{
    std::vector<std::string> files; // the first is the input
    uint32_t frames;
    std::string root, tail, output;
};

// GoogleTest finds this function by its name and parameter type and uses it to show the case.
// Without it the struct would be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.files.front();
}

class SpriteHandlerNames : public ::testing::TestWithParam<NameCase>
{
};

// Each case writes into its own temporary folder, so a numbered picture from one case can't
// lengthen the series of another.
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
    EXPECT_EQ(handler.series.rootName, c.root);
    EXPECT_EQ(handler.series.tailName, c.tail);
    EXPECT_EQ(handler.outputName, c.output);
}

// The cases fix the naming rule. Digits count as a frame number when they stand right before the
// extension and the next number exists too: ship01.png alone keeps its digits in the root, and
// ship01a.png is a single picture although ship02a.png is there. A series may start above 1, as
// my.ship07.png does, and a dot inside the root stays.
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
    const FSSpec fileSpec = WriteShipSeries(folder, 100, 40);
    SpriteHandler handler;
    ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
    // The cell is larger than the 100 x 40 picture: the width goes up to 128 and the height to 64.
    // Three frames need a grid of 2 x 2, so totalFrames counts four cells, one of them without a
    // picture.
    EXPECT_EQ(handler.frameWidth, 128u);
    EXPECT_EQ(handler.frameHeight, 64u);
    EXPECT_EQ(handler.totalFrames, 4u);
    EXPECT_EQ(handler.framesAcross, 2);
    EXPECT_EQ(handler.framesDown, 2);
    EXPECT_TRUE(handler.HasTransparency()); // the padding around the pictures
    ASSERT_TRUE(handler.OutputSpriteFile(handler.outputName.c_str(), 2001, "Ship", 1.0, 1.0, 12.5));

    // The output was given as a bare file name, and it is looked for in the folder of the input
    // picture.
    MPath path;
    FSRef reference{folder.Path()};
    ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile container;
    ASSERT_TRUE(container.OpenResourceFile(&path, "ship.sprt"));
    // A manager makes itself the program's when made and leaves none when
    // destroyed: the program's own is put back after this one.
    SavedGlobals programs(SpriteManager::spriteManager);
    // This must be declared after the saved globals. Locals are destroyed in reverse order, so the
    // manager goes first and the program's pointer is restored last.
    SpriteManager manager;
    ASSERT_TRUE(manager.Initialize());
    ASSERT_TRUE(manager.InitializeNewSprites(&container, 2001, 2001, nullptr));
    // The container is closed before the sprite is looked up, so the checks below also show that
    // the pixels can be read without the file.
    container.CloseResourceFile();
    SpriteImage* image = manager.GetSpriteFromResourceID(2001);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 128);
    // The loaded image counts all four cells as frames. The last frame to play is index 2, the
    // third picture, which keeps the empty cell out of the animation.
    EXPECT_EQ(image->frameCount, 4);
    EXPECT_EQ(image->lastFrame, 2);
    EXPECT_DOUBLE_EQ(image->frameRate, 12.5);
    // Frame 1 (top right cell) is green where its picture lies; the fourth cell is grey.
    uint8_t r = 0, g = 0, b = 0, a = 0;
    // Cell 1 starts at x = 128, so this is the middle of the cell. The picture is centred there,
    // which puts the point well inside its 100 x 40 pixels and away from the transparent padding.
    ASSERT_TRUE(image->GetPixelColor(128 + 64, 32, &r, &g, &b, &a));
    EXPECT_EQ(g, 255);
    EXPECT_EQ(a, 255);
    // The unused cell is a checkerboard that is grey where row + column is even. Here 96 + 192 is
    // even; a neighbouring pixel would not do for this check.
    ASSERT_TRUE(image->GetPixelColor(128 + 64, 64 + 32, &r, &g, &b, &a));
    EXPECT_EQ(r, 0x80);
    EXPECT_EQ(a, 0x80);
}

// The letter in brackets selects how the alpha is made. A (w) and (b) pair is the same picture on
// white and on black, and the difference between the two gives the alpha; an (i) and (m) pair
// takes it from the mask picture.
TEST(SpriteHandler, BlackAndWhitePairsGiveTheAlpha)
{
    TempFolder folder;
    Write(folder, "sprite(w).png", Solid(32, 32, 240, 240, 240, 255));
    Write(folder, "sprite(b).png", Solid(32, 32, 40, 40, 40, 255));
    SpriteHandler handler;
    const FSSpec fileSpec = MakeFileSpec(folder, "sprite(w).png");
    ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
    EXPECT_EQ(handler.series.alphaMode, 1);
    // The position is the index of the letter itself: "sprite" takes 0 to 5, the bracket is 6 and
    // the letter 7.
    EXPECT_EQ(handler.series.indicatorPosition, 7);
    EXPECT_EQ(handler.series.mainLetter, 'w');
    EXPECT_EQ(handler.series.companionLetter, 'b');
    EXPECT_EQ(handler.outputName, "sprite(w).sprt");
    // Where both pictures agree the pixel is opaque, and the further they lie apart the more
    // transparent it is. Here they differ by 200, which leaves 55.
    EXPECT_EQ(handler.GetFrame(0).solid.At(0, 0)[3], 55); // 255 - |40 - 240|
    EXPECT_EQ(handler.GetFrame(0).solid.At(0, 0)[1], 40); // the black picture is the main one
    EXPECT_EQ(Pixel(handler.GetFrame(0).mask, 3, 3), (std::vector<int>{55, 55, 55, 55})); // the alpha as grey

    // An image and mask pair: the mask's green is the alpha, the mask image the mask picture itself.
    Write(folder, "icon(i).png", Solid(32, 32, 10, 20, 30, 255));
    Write(folder, "icon(m).png", Solid(32, 32, 70, 90, 110, 255));
    const FSSpec pairSpec = MakeFileSpec(folder, "icon(i).png");
    // The same handler is used again without a reset, so a second Initialize has to replace the
    // alpha mode and the frames of the first.
    ASSERT_EQ(handler.Initialize(&pairSpec), SpriteHandler::kSuccess);
    EXPECT_EQ(handler.series.alphaMode, 2);
    // The three mask channels differ on purpose: the mask image keeps 70, 90 and 110, while the
    // alpha of 90 below can have come from green alone.
    EXPECT_EQ(Pixel(handler.GetFrame(0).mask, 3, 3), (std::vector<int>{70, 90, 110, 255}));
    EXPECT_EQ(handler.GetFrame(0).solid.At(3, 3)[3], 90);
}

// The result names the partner that is absent, so a (w) file alone reports the black one and a (b)
// file alone the white one. A partner must also match in size: 8 x 8 against 9 x 8 is refused.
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
        // A new handler for each case, so that IsInitialized can't be answered from an earlier
        // one.
        SpriteHandler handler;
        const FSSpec fileSpec = MakeFileSpec(folder, c.name);
        EXPECT_EQ(handler.Initialize(&fileSpec), c.result) << c.name;
        EXPECT_FALSE(handler.IsInitialized()) << c.name;
    }
}

TEST(SpriteHandler, LooksForEveryPictureThroughItsExistenceCheck)
{
    TempFolder folder;
    const FSSpec fileSpec = WriteShipSeries(folder, 16, 16);
    Write(folder, "a(w).png", Solid(8, 8, 255, 255, 255, 255));
    {
        // Each block has its own capture and handler. The exact counts here depend on one single
        // Initialize having been logged.
        LogCapture log;
        SpriteHandler handler;
        ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
        // The second-frame test, then each frame up to the first missing one.
        EXPECT_EQ(log.Count("Checking existence of file \"ship01.png\"."), 1u);
        // The second picture is looked for twice: once to decide whether the name is a series at
        // all, and once more when the frames are counted.
        EXPECT_EQ(log.Count("Checking existence of file \"ship02.png\"."), 2u);
        EXPECT_EQ(log.Count("Checking existence of file \"ship03.png\"."), 1u);
        EXPECT_EQ(log.Count("Checking existence of file \"ship04.png\"."), 1u);
        // One check for ship01, two for ship02 and one for ship03 find their file, which makes
        // four. The check for ship04 fails and ends the series.
        EXPECT_EQ(log.Count("The file does exist."), 4u);
        EXPECT_EQ(log.Count("The file doesn't exist."), 2u) << "the check's line and the pass's";
    }
    {
        LogCapture log;
        SpriteHandler handler;
        const FSSpec partnered = MakeFileSpec(folder, "a(w).png");
        EXPECT_EQ(handler.Initialize(&partnered), SpriteHandler::kMissingBlackPartner);
        // The partner's name is the input's name with the letter in the brackets exchanged, here w
        // for b.
        EXPECT_TRUE(log.Contains("Now checking existence of companion file a(b).png.")) << log.Content();
        EXPECT_TRUE(log.Contains("Checking existence of file \"a(b).png\".")) << log.Content();
    }
}

// One set of 65 files serves both sides of the limit. The series is counted from the input's own
// number, so starting at long01 gives 65 frames and starting at long02 gives 64.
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
    // The handler has just refused a series and is used again, so a failure must not block a later
    // Initialize. The 64 frames fill a grid of 8 x 8.
    ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
    EXPECT_EQ(handler.definedFrames, 64u);
    EXPECT_EQ(handler.framesAcross, 8);

    // One pixel over the 1024 that a cell may measure on a side; the small height doesn't make up
    // for it.
    Write(folder, "wide.png", Solid(1025, 2, 0, 0, 0, 255));
    fileSpec = MakeFileSpec(folder, "wide.png");
    EXPECT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kPictureTooLarge);

    // Pictures handed over in memory keep to the same limit of 64 as a series read from files.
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
    // This has to succeed first, so that the failure below can come from the writing and not from
    // the picture.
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
    // The animation type and frame rate are set after the pictures are taken in and before the
    // record is made, because CreateSpriteData reads them from the handler.
    handler.animationType = 2;
    handler.frameRate = 10.0;
    uint8_t* record = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(handler.CreateSpriteData(1000, "Explosion", 1.5, 0.25, &record, &length));
    // Three 64 x 64 frames make a 2 x 2 sheet of 128 x 128 pixels. At three bytes a pixel that is
    // 49152 bytes, behind a header of 160.
    EXPECT_EQ(length, 128u * 128u * 3u + 160u);
    // The words of the record are in the byte order set in MFile, which may differ from the
    // host's. They are then swapped on reading, so the checks hold for either setting.
    const bool swap = MFile::currentEndianness != MFile::hostEndianness;
    // Text fields have a fixed width, are filled up with spaces and carry no terminating zero: 9
    // letters and 25 spaces make the 34 bytes of the name. The number is written as text in the
    // same way.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record) + 22, 34), "Explosion" + std::string(25, ' '));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record) + 76, 8), "1000    ");
    // The stored loop format is not the handler's number: animation type 2 is written as 1.
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kLoopFormatOffset, swap), 1u);
    // Scales and frame rate are fixed-point numbers with 16 fraction bits. 1.5 becomes 65536 +
    // 32768, 0.25 becomes 16384 and a rate of 10 becomes 10 x 65536.
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kXScaleOffset, swap), (1u << 16) | 32768u);
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kYScaleOffset, swap), 16384u);
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kFrameRateOffset, swap), 10u << 16);
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kLayoutCodeOffset, swap), SpriteRecord::kLayoutRGB);
    EXPECT_EQ(record[160], 10);
    // The cell starts at row 64 and column 64 of a sheet 128 pixels wide, so 64 x 128 + 64 = 8256
    // pixels, or 24768 bytes, lie before it.
    const size_t fourth = 160 + (64 * 128 + 64) * 3; // first pixel of the undefined cell
    EXPECT_EQ(record[fourth], 0x80);
    // CreateSpriteData hands the array over to the caller. The checks above are EXPECT and not
    // ASSERT, since a return before this line would leak it.
    delete[] record;

    uint8_t out[4] = {};
    const uint8_t white[4] = {200, 100, 50, 128};
    // With the flag set the colour is multiplied by the alpha, and 128 is about half: 200, 100, 50
    // become 100, 50, 25. With the flag clear the colour passes unchanged. The alpha stays 128
    // both times.
    SpriteHandler::ConvertPixel(white, true, 1, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{100, 50, 25, 128}));
    SpriteHandler::ConvertPixel(white, false, 1, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{200, 100, 50, 128}));
    const uint8_t grey[4] = {10, 20, 31, 255};
    SpriteHandler::ConvertPixel(grey, false, 3, out);
    EXPECT_EQ(out[0], 20);
}

// The preview's frame counter over frames 0 to 3 at 10 frames per second:
// one step of the given seconds from the given counter and direction.
struct CounterCase
{
    const char* what;
    // Set to run the case on the sheet inside a TileHandler, whose see-saw turns differently at
    // the first frame.
    bool tile;
    // 1 loops, 2 see-saws and 3 runs backwards.
    int16_t animation;
    double from, direction, seconds;
    double to, directionAfter;
};

TEST(SpriteHandlerPreview, TheCounterLoopsSeeSawsAndRunsBackwards)
{
    const platform::Picture dot = Solid(4, 4, 9, 9, 9, 255);
    const std::vector<platform::Picture> four(4, dot);
    // The counter moves by seconds x 10, and frame 3 lasts until 4.0. A loop that reaches 4.5
    // restarts at 0 and drops the excess. A see-saw mirrors it instead: 3.8 + 0.4 = 4.2 is 0.2 too
    // far and becomes 3 - 0.2 = 2.8, so the last frame isn't shown twice in a row. At the other
    // end 0.1 - 0.3 = -0.2 becomes 1.2, or 2.2 in the tile tool.
    const CounterCase cases[] = {
        {"loop within the range", false, 1, 0.0, 1, 0.25, 2.5, 1},
        {"loop reaching 4.5 wraps to the first frame", false, 1, 0.0, 1, 0.45, 0.0, 1},
        {"reverse within the range", false, 3, 3.5, 1, 0.1, 2.5, 1},
        {"reverse below the first frame wraps to 3.99", false, 3, 0.0, 1, 0.05, 3.99, 1},
        {"see-saw past the last frame turns back", false, 2, 3.8, 1, 0.04, 2.8, -1},
        {"see-saw below the first frame turns forward", false, 2, 0.1, -1, 0.03, 1.2, 1},
        {"see-saw going back within the range", false, 2, 2.5, -1, 0.1, 1.5, -1},
        {"the tile tool's see-saw turns one frame further", true, 2, 0.1, -1, 0.03, 2.2, 1},
        {"the tile tool's see-saw at the last frame", true, 2, 3.8, 1, 0.04, 2.8, -1},
    };
    for (const CounterCase& c : cases)
    {
        SpriteHandler handler;
        ASSERT_EQ(handler.InitializeFromPictures(four.data(), 4), SpriteHandler::kSuccess);
        // The tile tool's rule, on a range of four frames.
        TileHandler tiles;
        SpriteHandler& counter = c.tile ? tiles.sheet : handler;
        if (c.tile)
        {
            // One picture is enough: the counter works from the range set below and not from the
            // number of pictures.
            ASSERT_EQ(tiles.sheet.InitializeFromPictures(four.data(), 1), SpriteHandler::kSuccess);
        }
        counter.firstFrame = 0;
        counter.lastFrame = 3;
        counter.frameRate = 10.0;
        counter.animationType = c.animation;
        counter.preview.currentFrame = c.from;
        counter.preview.direction = c.direction;
        // The start lies far from zero, so a step taken from the absolute time instead of the time
        // passed would show at once.
        counter.preview.lastTime = 100.0;
        counter.AdvancePreview(100.0 + c.seconds);
        // The counter comes out of floating-point sums and is compared with a tolerance; the
        // direction and the time are stored as they are and must match exactly.
        EXPECT_NEAR(counter.preview.currentFrame, c.to, 1e-9) << c.what;
        EXPECT_EQ(counter.preview.direction, c.directionAfter) << c.what;
        EXPECT_EQ(counter.preview.lastTime, 100.0 + c.seconds) << c.what;
    }
}

TEST(SpriteHandlerPreview, AOneFrameRangeAndAnUninitializedToolStayPut)
{
    const platform::Picture dot = Solid(4, 4, 9, 9, 9, 255);
    const std::vector<platform::Picture> four(4, dot);
    SpriteHandler handler;
    // No picture has been taken in yet. Both AdvancePreview and Update must then leave the counter
    // alone, even though a second has passed.
    handler.preview.currentFrame = 1.5;
    handler.preview.lastTime = 0.0;
    handler.AdvancePreview(1.0);
    handler.Update();
    EXPECT_EQ(handler.preview.currentFrame, 1.5);

    ASSERT_EQ(handler.InitializeFromPictures(four.data(), 4), SpriteHandler::kSuccess);
    for (int16_t animation : {1, 2, 3})
    {
        handler.animationType = animation;
        // With first and last frame equal there is nowhere to turn or wrap to, so each of the
        // three animation types has to stay on frame 2.
        handler.firstFrame = handler.lastFrame = 2;
        handler.preview.currentFrame = 2.0;
        handler.AdvancePreview(handler.preview.lastTime + 0.37);
        EXPECT_EQ(handler.preview.currentFrame, 2.0) << animation;
        EXPECT_EQ(handler.PreviewFrame(), 2u) << animation;
    }
}

// Initialize sets the preview off on the program's clock; an owner may lend
// a clock of its own, which Update then follows frame by frame.
TEST(SpriteHandlerPreview, UpdateRunsTheCounterOnTheTimersClock)
{
    TempFolder folder;
    for (const char* name : {"ship01.png", "ship02.png", "ship03.png", "ship04.png"})
        Write(folder, name, Solid(8, 8, 200, 10, 10, 255));
    // Must come before the local timer, so that the program's pointer is put back at the end of
    // the test, whichever way it ends.
    SavedGlobals programs(VideoTimer::videoTimer);
    VideoTimer program;
    VideoTimer::videoTimer = &program;
    SpriteHandler handler;
    const FSSpec fileSpec = MakeFileSpec(folder, "ship01.png");
    ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
    EXPECT_EQ(handler.preview.frameTimer, &program);
    EXPECT_EQ(program.mode, videoTimerRealTime);
    // The preview starts from the timer's present time, so that the first step doesn't count the
    // time before Initialize.
    EXPECT_EQ(handler.preview.lastTime, program.clock);
    EXPECT_EQ(handler.preview.currentFrame, 0.0);
    EXPECT_EQ(handler.preview.direction, 1.0);

    VideoTimer lent;
    lent.ResetTiming(videoTimerFixedStep);
    lent.fixedStep = 0.025;
    handler.preview.frameTimer = &lent;
    // The last time has to move to the new clock along with the timer. Otherwise the first step
    // would be the difference between two unrelated clocks.
    handler.preview.lastTime = lent.clock;
    for (int i = 0; i < 6; ++i)
        handler.Update();
    // Six steps of 0.025 s make 0.15 s, which is 1.5 frames at 10 a second. The frame shown is the
    // counter rounded down, 1.
    EXPECT_NEAR(handler.preview.currentFrame, 1.5, 1e-9);
    EXPECT_EQ(handler.PreviewFrame(), 1u);
    EXPECT_EQ(handler.preview.lastTime, lent.clock);
}

// A 100 x 40 picture has a 128 x 64 cell; the default preview area is 512
// pixels square, centred at (256, 256).
TEST(SpriteHandlerPreview, DestinationRectanglesFollowTheZoomAndTheCollageFitsTheWidth)
{
    const platform::Picture picture = Solid(100, 40, 1, 2, 3, 255);
    std::vector<platform::Picture> pictures(3, picture);
    SpriteHandler handler;
    ASSERT_EQ(handler.InitializeFromPictures(pictures.data(), 3), SpriteHandler::kSuccess);
    EXPECT_EQ(handler.preview.previewCenterV, 256);
    EXPECT_EQ(handler.preview.previewCenterH, 256);
    auto asTuple = [](const Rect& r) { return std::vector<int>{r.top, r.left, r.bottom, r.right}; };
    EXPECT_EQ(asTuple(handler.preview.frameRectangle), (std::vector<int>{0, 0, 64, 128}));
    EXPECT_EQ(asTuple(handler.preview.collageRectangle), (std::vector<int>{0, 0, 128, 256}));
    // The rectangle reaches half the cell's size to each side of the centre: 256 - 32 and 256 + 32
    // down, 256 - 64 and 256 + 64 across. The order is top, left, bottom, right.
    EXPECT_EQ(asTuple(handler.preview.destinationRectangle), (std::vector<int>{224, 192, 288, 320}));
    EXPECT_EQ(asTuple(handler.preview.collageDestinationRectangle), (std::vector<int>{192, 128, 320, 384}));
    // Zoom 2 doubles the size and zoom 0 halves it rather than hiding the picture: 128 x 64
    // becomes 64 x 32, from 224 to 288 across.
    const struct
    {
        uint32_t zoom;
        std::vector<int> frame, collage;
    } zooms[] = {
        {0, {240, 224, 272, 288}, {224, 192, 288, 320}},
        {2, {192, 128, 320, 384}, {128, 0, 384, 512}},
    };
    for (const auto& z : zooms)
    {
        handler.preview.zoom = z.zoom;
        // The rectangles are stored, so both have to be computed again after the zoom has changed.
        handler.ComputeDestinationRectangle();
        handler.ComputeCollageDestinationRectangle();
        EXPECT_EQ(asTuple(handler.preview.destinationRectangle), z.frame) << z.zoom;
        EXPECT_EQ(asTuple(handler.preview.collageDestinationRectangle), z.collage) << z.zoom;
    }

    // 64 frames make a sheet of 1024 x 512: it shrinks by 1024 / 512 + 1 = 3.
    pictures.assign(64, picture);
    ASSERT_EQ(handler.InitializeFromPictures(pictures.data(), 64), SpriteHandler::kSuccess);
    // The loop above left the zoom at 2, and taking in new pictures sets it back to 1.
    EXPECT_EQ(handler.preview.zoom, 1u);
    // 1024 / 3 is 341 and 512 / 3 is 170. The halves are rounded down as well, to 170 and 85, so
    // the collage runs from 86 to 426 across and is 340 pixels wide.
    EXPECT_EQ(asTuple(handler.preview.collageDestinationRectangle), (std::vector<int>{171, 86, 341, 426}));
}

// A picture of 30 x 30 on black (its top-left pixel) sits at (1, 1) of its
// 32 x 32 cell; its other pixels are half transparent.
TEST(SpriteHandlerPreview, TheFramesPreviewImages)
{
    platform::Picture picture = Solid(30, 30, 200, 100, 50, 128);
    // The top-left pixel tells the tool which background the picture has. The length is given
    // because the text contains zero bytes.
    std::memcpy(picture.At(0, 0), "\0\0\0\xff", 4);
    SpriteHandler handler;
    ASSERT_EQ(handler.InitializeFromPictures(&picture, 1), SpriteHandler::kSuccess);
    const SpriteHandler::Frame& frame = handler.GetFrame(0);
    // The padding is green (and transparent) in rows and columns 0 and 31.
    for (uint32_t i = 0; i < 32; ++i)
        for (const auto& [x, y] : {std::pair{i, 0u}, std::pair{i, 31u}, std::pair{0u, i}, std::pair{31u, i}})
            ASSERT_EQ(Pixel(frame.padded, x, y), (std::vector<int>{0, 255, 0, 0})) << x << "," << y;
    EXPECT_EQ(Pixel(frame.padded, 1, 1), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(frame.padded, 5, 5), (std::vector<int>{200, 100, 50, 128}));
    // The mask: the alpha as grey; nothing in the padding.
    EXPECT_EQ(Pixel(frame.mask, 5, 5), (std::vector<int>{128, 128, 128, 128}));
    EXPECT_EQ(Pixel(frame.mask, 1, 1), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(frame.mask, 0, 0), (std::vector<int>{0, 0, 0, 0}));
    // Over the gradient of row 5, (4, 28, 35): (200 x 128 + 4 x 127) / 255 ...
    EXPECT_EQ(Pixel(frame.alpha, 5, 5), (std::vector<int>{102, 64, 42, 128}));
    // The padding shows the gradient itself, opaque: row 0 black, row 31 (29, 174, 222).
    EXPECT_EQ(Pixel(frame.alpha, 0, 0), (std::vector<int>{0, 0, 0, 255}));
    // The gradient goes by the row's share of the cell height, so row 5 of 32 has the same colour
    // as row 10 of 64 in the next test.
    EXPECT_EQ(Pixel(frame.alpha, 0, 31), (std::vector<int>{29, 174, 222, 255}));
    EXPECT_EQ(Pixel(frame.solid, 5, 5), (std::vector<int>{200, 100, 50, 128}));
    // The green of the padding belongs to the padded image; in the solid one these pixels are zero
    // throughout.
    EXPECT_EQ(Pixel(frame.solid, 0, 0), (std::vector<int>{0, 0, 0, 0}));
}

// On a white background the sprite tool puts the picture over the gradient
// as it is; the tile tool takes its colour premultiplied by the alpha.
TEST(SpriteHandlerPreview, WhiteBackgroundFramesOverTheGradient)
{
    TempFolder folder;
    Write(folder, "pale.png", Solid(64, 64, 200, 100, 50, 128));
    const FSSpec fileSpec = MakeFileSpec(folder, "pale.png");
    SpriteHandler sprite;
    ASSERT_EQ(sprite.Initialize(&fileSpec), SpriteHandler::kSuccess);
    TileHandler tile;
    ASSERT_EQ(tile.Initialize(&fileSpec), SpriteHandler::kSuccess);
    // The picture has one colour all over, and its top-left pixel, which isn't black, makes it
    // count as being on white.
    ASSERT_TRUE(sprite.GetFrame(0).whiteBackground);
    // Row 10 of a 64-pixel cell: gradient (4, 28, 35).
    const uint8_t* spritePixel = sprite.GetFrame(0).alpha.At(5, 10);
    // For green, 100 x 128 / 256 = 50 and then (50 x 128 + 28 x 127) / 255 = 39. Divisions round
    // down: blue comes to 29.98 and is written as 29.
    const uint8_t* tilePixel = tile.sheet.GetFrame(0).alpha.At(5, 10);
    EXPECT_EQ(std::vector<int>(spritePixel, spritePixel + 4), (std::vector<int>{102, 64, 42, 128}));
    // 128 x ((200 x 128) / 256) + 4 x 127, / 255 ...
    EXPECT_EQ(std::vector<int>(tilePixel, tilePixel + 4), (std::vector<int>{52, 39, 29, 128}));
}

// The preview written as a picture: ship01 to ship03 red, green and blue,
// 32 x 32, looping at 10 frames per second.
TEST(SpriteHandlerPreview, WritesTheFrameShownAfterAGivenTimeAndTheCollage)
{
    TempFolder folder;
    const FSSpec fileSpec = WriteShipSeries(folder, 32, 32);
    SpriteHandler handler;
    ASSERT_EQ(handler.Initialize(&fileSpec), SpriteHandler::kSuccess);
    const std::vector<int> field{0x30, 0x30, 0x30, 255};

    // The options are kept through the whole test and changed between calls, so each call also
    // uses what an earlier one set.
    PreviewOptions options;
    const std::string framePath = folder.Join("frame.png");
    options.framePath = framePath.c_str();
    options.seconds = 0.25; // counter 2.5: the third frame
    ASSERT_TRUE(WritePreviews("test", handler, handler, options));
    EXPECT_NEAR(handler.preview.currentFrame, 2.5, 1e-6);
    platform::Picture written;
    ASSERT_TRUE(platform::ReadPicture(framePath, written));
    ASSERT_EQ(written.width, 512u);
    ASSERT_EQ(written.height, 512u);
    // The cell at (240, 240) to (272, 272).
    EXPECT_EQ(Pixel(written, 240, 240), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(written, 271, 271), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(written, 239, 256), field);
    EXPECT_EQ(Pixel(written, 272, 256), field);

    // Another 0.1 s, doubled: the counter passed the last frame and started
    // again at the first; the cell is 64 pixels wide.
    options.seconds = 0.1;
    options.zoom = 2;
    options.image = PreviewImage::Padded;
    ASSERT_TRUE(WritePreviews("test", handler, handler, options));
    ASSERT_TRUE(platform::ReadPicture(framePath, written));
    EXPECT_EQ(Pixel(written, 224, 224), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(written, 287, 287), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(written, 223, 256), field);

    // The collage: a 64 x 64 sheet of four 32 x 32 cells, the fourth a
    // checkerboard cell (0x80 where row + column is even), doubled.
    options.framePath = nullptr;
    const std::string collagePath = folder.Join("collage.png");
    options.collagePath = collagePath.c_str();
    options.zoom = 2;
    ASSERT_TRUE(WritePreviews("test", handler, handler, options));
    ASSERT_TRUE(platform::ReadPicture(collagePath, written));
    // The doubled sheet is 128 pixels square and runs from 192 to 319, so its four corners each
    // fall in a different cell.
    EXPECT_EQ(Pixel(written, 192, 192), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(written, 319, 192), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(written, 192, 319), (std::vector<int>{0, 0, 255, 255}));
    // At double size this is sheet pixel (63, 63), whose even sum makes it one of the grey ones.
    EXPECT_EQ(Pixel(written, 319, 319), (std::vector<int>{0x80, 0x80, 0x80, 255}));
    EXPECT_EQ(Pixel(written, 191, 256), field);
    EXPECT_EQ(Pixel(written, 320, 256), field);

    const std::string nowhere = folder.Join("no-such-folder/collage.png");
    options.collagePath = nowhere.c_str();
    EXPECT_FALSE(WritePreviews("test", handler, handler, options));
}

// What is wrong with a picture that cannot be used is said in words.
TEST(SpriteHandler, SaysWhatIsWrongWithAPictureItCannotUse)
{
    TempFolder folder;
    folder.WriteFile("text.png", "This is a text, not a picture.\n");
    // A picture of noise, whose compressed rows fill most of the file.
    platform::Picture noise;
    noise.Resize(64, 64);
    // A fixed seed gives the same file in each run. The unsigned product wraps around by design,
    // and the top byte is taken because the low bits of such a generator repeat quickly.
    uint32_t seed = 12345;
    for (uint8_t& byte : noise.pixels)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    Write(folder, "whole.png", noise);
    const std::string whole = TempFolder::ReadFile(folder.Join("whole.png"));
    // Makes sure the noise was not compressed away, so that the middle of the file, where it is
    // cut and damaged below, lies in the pixel data.
    ASSERT_GT(whole.size(), 4000u);
    folder.WriteFile("cut.png", whole.substr(0, whole.size() / 2));
    // Twenty bytes hold the 8-byte PNG signature and the start of the first chunk, but end before
    // the picture's height.
    folder.WriteFile("header.png", whole.substr(0, 20));
    std::string damaged = whole;
    damaged[whole.size() / 2] = static_cast<char>(damaged[whole.size() / 2] ^ 0x5A); // breaks the data's checksum
    folder.WriteFile("damaged.png", damaged);
    // One pixel over the reader's limit of 8192, so it is refused as unreadable. The 1025-pixel
    // picture can be read and fails later, at the size of a cell, with a different result.
    Write(folder, "huge.png", Solid(8193, 1, 1, 2, 3, 255));
    Write(folder, "wide.png", Solid(1025, 2, 1, 2, 3, 255));

    const struct
    {
        const char* name;
        int32_t result;
        const char* reason;
    } cases[] = {
        {"text.png", SpriteHandler::kPictureUnreadable, "The file is not a PNG picture."},
        {"cut.png", SpriteHandler::kPictureUnreadable,
         "The PNG picture is truncated: the file ends before the picture does."},
        {"header.png", SpriteHandler::kPictureUnreadable,
         "The PNG picture is truncated: the file ends before the picture does."},
        {"damaged.png", SpriteHandler::kPictureUnreadable, "The PNG picture is damaged."},
        {"huge.png", SpriteHandler::kPictureUnreadable,
         "The PNG picture is too large: it is wider or taller than 8192 pixels."},
        {"wide.png", SpriteHandler::kPictureTooLarge,
         "The picture is too large: 1025 x 2 pixels, and a sheet cell holds at most 1024 a side."},
        {"missing.png", SpriteHandler::kPictureUnreadable, "The picture does not exist or cannot be read."},
    };
    for (const auto& c : cases)
    {
        const FSSpec fileSpec = MakeFileSpec(folder, c.name);
        SpriteHandler sprite;
        EXPECT_EQ(sprite.Initialize(&fileSpec), c.result) << c.name;
        EXPECT_EQ(sprite.failureReason, c.reason) << c.name;
        EXPECT_EQ(sprite.failedFileName, c.name);
        // The tile tool must give the same result and wording; its reason is kept in the sheet it
        // holds.
        TileHandler tile;
        EXPECT_EQ(tile.Initialize(&fileSpec), c.result) << c.name;
        EXPECT_EQ(tile.sheet.failureReason, c.reason) << c.name;
    }
}

} // namespace
