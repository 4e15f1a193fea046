// The tile sheet authoring tool: the cell of whole tiles, the tile records
// and their names, the container of all tiles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "PlatformPicture.h"
#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "TempFolder.h"
#include "TileHandler.h"

namespace {

// The name is stored with its length in byte 0 and its characters from byte 1, and no terminator
// is copied. "field.png" gives 9 followed by nine characters. The name must be at most 255 bytes
// long and fit the array behind the length byte.
FSSpec MakeFileSpec(const TempFolder& folder, const std::string& name)
{
    FSSpec fileSpec{};
    fileSpec.folder = folder.Path();
    fileSpec.name[0] = static_cast<unsigned char>(name.size());
    std::memcpy(fileSpec.name + 1, name.data(), name.size());
    return fileSpec;
}

// Each pixel says where it is: red = x, green = y, opaque.
platform::Picture Gradient(uint32_t width, uint32_t height)
{
    platform::Picture picture;
    picture.Resize(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            // Red and green are single bytes, so a position reads back unambiguously only while
            // neither side exceeds 256 pixels. The 200 by 100 pictures used below stay within
            // that.
            uint8_t* p = picture.At(x, y);
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 7;
            p[3] = 255;
        }
    return picture;
}

TEST(TileHandler, CutsThePictureIntoWholeTiles)
{
    // A tile is 64 pixels square and a partly covered tile counts as a whole one. 200 / 64 = 3.125
    // gives 4 across, 100 / 64 gives 2 down, exactly 64 gives 1, and 65 already needs a second
    // tile.
    const struct
    {
        uint32_t width, height, across, down;
    } cases[] = {{200, 100, 4, 2}, {64, 64, 1, 1}, {65, 1, 2, 1}};
    for (const auto& c : cases)
    {
        TempFolder folder;
        ASSERT_TRUE(platform::WritePicture(folder.Join("grass01.png"), Gradient(c.width, c.height)));
        TileHandler handler;
        const FSSpec fileSpec = MakeFileSpec(folder, "grass01.png");
        // Initialize reports success as 0, so the check is for equality and not for truth.
        ASSERT_EQ(handler.Initialize(&fileSpec), 0);
        EXPECT_EQ(handler.tilesAcross, c.across) << c.width;
        EXPECT_EQ(handler.tilesDown, c.down) << c.height;
        EXPECT_EQ(handler.sheet.outputName, "grass01.sprt");
    }
}

TEST(TileHandler, ATileRecordHoldsItsPartOfTheCell)
{
    TempFolder folder;
    ASSERT_TRUE(platform::WritePicture(folder.Join("field.png"), Gradient(200, 100)));
    TileHandler handler;
    const FSSpec fileSpec = MakeFileSpec(folder, "field.png");
    ASSERT_EQ(handler.Initialize(&fileSpec), 0);
    uint8_t* record = nullptr;
    uint32_t length = 0;
    // The tile is chosen by column, then row, both counted from 0. The call hands back an array
    // that the caller owns and must release with delete[].
    ASSERT_TRUE(handler.CreateSpriteData(2, 1, 40000, "Grass", 1.0, 1.0, 5.0, &record, &length));
    // 160 bytes come before the pixels, and 64 * 64 pixels of 4 bytes take 16384: together 16544.
    EXPECT_EQ(length, 16544u);
    // The name field starts at byte 22. The name is padded with spaces to 30 characters, then the
    // tile's place follows as letters: column 2 is C and row 1 is B.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record) + 22, 34), "Grass" + std::string(25, ' ') + "%CB ");
    // The words of the record are in the current byte order, which is a global setting, so reading
    // them back needs a swap only when that differs from the host's.
    const bool swap = MFile::currentEndianness != MFile::hostEndianness;
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kWidthOffset, swap), 64u);
    // The frame rate is held as a fixed-point number with 16 fraction bits, so 5.0 is stored as 5
    // << 16.
    EXPECT_EQ(SpriteRecord::ReadWord(record, SpriteRecord::kFrameRateOffset, swap), 5u << 16);
    delete[] record;

    // Tile column 1, row 0: cell pixels 64..127 of rows 0..63; the picture sits at (28, 14).
    ASSERT_TRUE(handler.CreateSpriteData(1, 0, 40000, "Grass", 1.0, 1.0, 5.0, &record, &length));
    // The picture is centred in the 256 by 128 cell: (256 - 200) / 2 = 28 and (128 - 100) / 2 =
    // 14. Row 20, column 0 of this tile is therefore picture pixel (64 - 28, 20 - 14), and the
    // gradient must show 36 and 6 there.
    const uint8_t* pixel = record + 160 + (20 * 64 + 0) * 4; // cell (64, 20) = picture (36, 6)
    EXPECT_EQ(pixel[0], 36);
    EXPECT_EQ(pixel[1], 6);
    EXPECT_EQ(pixel[3], 255);
    delete[] record;

    // The cell has columns 0 to 3 and rows 0 to 1. Column 4 here and row 2 in the next call are
    // the first values past each end, and both must be refused.
    EXPECT_FALSE(handler.CreateSpriteData(4, 0, 40000, "Grass", 1.0, 1.0, 5.0, &record, &length));
    EXPECT_FALSE(handler.CreateSpriteData(0, 2, 40000, "Grass", 1.0, 1.0, 5.0, &record, &length));
}

TEST(TileHandler, WritesEveryTileIntoOneLoadableContainer)
{
    TempFolder folder;
    ASSERT_TRUE(platform::WritePicture(folder.Join("field.png"), Gradient(200, 100)));
    TileHandler handler;
    const FSSpec fileSpec = MakeFileSpec(folder, "field.png");
    ASSERT_EQ(handler.Initialize(&fileSpec), 0);
    ASSERT_TRUE(handler.OutputTileFile("field.sprt", 40000, "Field", 1.0, 1.0, 0.0));

    MPath path;
    FSRef reference{folder.Path()};
    ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile container;
    ASSERT_TRUE(container.OpenResourceFile(&path, "field.sprt"));
    // Four columns by two rows make eight records, which take the IDs 40000 to 40007 in sequence
    // from the first ID given.
    EXPECT_EQ(container.GetResourceCount(), 8u);
    // A manager makes itself the program's when made and leaves none when
    // destroyed: the program's own is put back after this one.
    SavedGlobals programs(SpriteManager::spriteManager);
    SpriteManager manager;
    ASSERT_TRUE(manager.Initialize());
    ASSERT_TRUE(manager.InitializeNewSprites(&container, 40000, 40007, nullptr));
    // The container is closed before the sprites are queried, so whatever the checks below use
    // must have been loaded already.
    container.CloseResourceFile();
    EXPECT_EQ(manager.GetSpriteCountInRange(40000, 40007), 8u);
    SpriteImage* last = manager.GetSpriteFromResourceID(40007);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->width, 64);
    // The last ID belongs to the bottom right tile: column 3 is D and row 1 is B.
    EXPECT_NE(std::string(last->spriteName.Data()).find("%DB"), std::string::npos);

    // A folder already holding the output's name keeps the file from being created, and that
    // failure has to come back as false.
    folder.MakeFolder("blocked.sprt");
    EXPECT_FALSE(handler.OutputTileFile("blocked.sprt", 40000, "Field", 1.0, 1.0, 0.0));
}

} // namespace
