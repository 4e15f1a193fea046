// Thumbnails: pictures built in a real GL context, stored as 'THUM' records,
// read back from containers and the preferences, and drawn.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "LogCapture.h"
#include "MPreferences.h"
#include "MResource.h"
#include "OpenedContainer.h"
#include "PreferencesFolder.h"
#include "RecordBuilder.h"
#include "SavedGlobals.h"
#include "Thumbnail.h"
#include "ThumbnailManager.h"

namespace {

// Exercises thumbnails from pixel data to record and back. A Thumbnail holds pixels and a matching
// texture, a ThumbnailManager holds the records made from such pictures, and containers or the
// preferences carry those records to a second manager, from which the picture is rebuilt and
// compared. The fixture needs a GL context and keeps one initialised manager per test. Tests that
// initialise further managers set the global manager pointer back to the fixture's before they
// end.
constexpr uint32_t kVERS = FourCharCode("VERS");

class ThumbnailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip leaves SetUp at once, but TearDown still runs, then with manager null.
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        // Saved before a manager exists, since initialising one and opening containers of either
        // byte order can change these globals.
        saved.Save(ThumbnailManager::thumbnailManager, MFile::currentEndianness);
        manager = std::make_unique<ThumbnailManager>();
        ASSERT_TRUE(manager->Initialize());
    }
    void TearDown() override
    {
        // The manager goes first, while the globals still belong to the test; restoring afterwards
        // also undoes whatever its destruction does to them.
        manager.reset();
        saved.Restore();
    }
    // A picture whose pixel (r, c) encodes its position.
    static bool Patterned(Thumbnail& picture, uint32_t side, uint32_t format)
    {
        const uint32_t perPixel = format == GL_RGBA ? 4 : 3;
        std::vector<uint8_t> image(side * side * perPixel);
        // Values wrap at 256: pixel 1 has 8, 58 and 108 in its first three channels. As 7 is odd,
        // the pattern repeats after 256 pixels, so neighbouring pixels and rows stay
        // distinguishable.
        for (uint32_t i = 0; i < side * side; ++i)
            for (uint32_t k = 0; k < perPixel; ++k)
                image[i * perPixel + k] = static_cast<uint8_t>(i * 7 + k * 50 + 1);
        return picture.InitializeFromImageData(image.data(), format, side, side, 0, 1, 2, 3, perPixel, side * perPixel);
    }
    // Returns a record the caller must own: tests either wrap it in a unique_ptr or hand it to a
    // manager.
    static MResource* Record(uint32_t id, const std::vector<uint8_t>& data)
    {
        auto* record = new MResource;
        record->CreateResource(ThumbnailManager::kThumbnailType, id, "Thumbnail Image",
                               static_cast<uint32_t>(data.size()), data.data());
        return record;
    }
    // Builds a header followed by pixelBytes counting bytes. Version and byte order can be chosen,
    // so that older records and containers of either order can be imitated.
    static std::vector<uint8_t> RecordData(uint32_t pixelBytes, uint32_t version = 0x01010101,
                                           int order = ResourceLayout::kBigEndian)
    {
        RecordBuilder builder(order);
        builder.Header(ThumbnailManager::kThumbnailType, version);
        for (uint32_t i = 0; i < pixelBytes; ++i)
            builder.U8(static_cast<uint8_t>(i));
        return builder.Data();
    }

    SavedGlobals saved;
    std::unique_ptr<ThumbnailManager> manager;
};

} // namespace

TEST_F(ThumbnailTest, EmptyPictureIsWhiteAndIsReusedAtTheSameSize)
{
    Thumbnail picture;
    ASSERT_TRUE(picture.InitializeEmpty(GL_RGBA, 128, 128));
    ASSERT_EQ(picture.bytesPerPixel, 4u);
    for (uint32_t i = 0; i < 128u * 128u * 4u; ++i)
        ASSERT_EQ(picture.pixels[i], 255) << i;
    EXPECT_NE(picture.textureName, 0u);
    // Remembers buffer and texture to show that a second call with equal format and size keeps
    // both instead of allocating anew.
    const uint8_t* buffer = picture.pixels;
    const uint32_t texture = picture.textureName;
    ASSERT_TRUE(picture.InitializeEmpty(GL_RGBA, 128, 128));
    EXPECT_EQ(picture.pixels, buffer);
    EXPECT_EQ(picture.textureName, texture);
    int width = 0, height = 0;
    GLTestContext::ReadTexture(picture.textureName, &width, &height);
    EXPECT_EQ(width, 128);
    picture.CleanUpThumbnail();
    EXPECT_EQ(picture.hasImage, 0);
    EXPECT_EQ(picture.pixels, nullptr);
}

TEST_F(ThumbnailTest, SizesMustBePowersOfTwoFrom2To1024)
{
    Thumbnail picture;
    // Gives the picture an image first, so that the first refusal below must also drop what it
    // already held.
    ASSERT_TRUE(picture.InitializeEmpty(GL_RGB, 64, 64));
    // Covers the ways a size can be wrong: zero, below the minimum, not a power of two, and a
    // power of two above the maximum.
    for (uint32_t bad : {0u, 1u, 100u, 2048u})
    {
        EXPECT_FALSE(picture.InitializeEmpty(GL_RGB, bad, 64)) << bad;
        EXPECT_EQ(picture.hasImage, 0);
        EXPECT_EQ(picture.pixels, nullptr);
    }
    EXPECT_FALSE(picture.InitializeEmpty(GL_LUMINANCE, 64, 64));
    // Width and height are judged separately, so a strip using both limits is accepted, even after
    // the refusals before it.
    EXPECT_TRUE(picture.InitializeEmpty(GL_RGB, 2, 1024));
    // A picture without an image draws nothing.
    Thumbnail none;
    ASSERT_TRUE(GLCanvas::Begin());
    none.Draw(128, 128, 64, 64, 0);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(GLCanvas::Pixel(pixels, 128, 128)[channel], 0);
}

TEST_F(ThumbnailTest, ImageDataIsCopiedByOffsets)
{
    // A 2 x 2 source in B, G, R order with 3 bytes per pixel and padded rows.
    const uint8_t source[] = {10, 20, 30, 40, 50, 60, 0, 0, 70, 80, 90, 100, 110, 120, 0, 0};
    Thumbnail picture;
    // Offsets 2, 1, 0 pick red, green and blue, so source bytes 10, 20, 30 become 30, 20, 10. An
    // alpha offset of 3 lies just past the three-byte pixel and yields 255 instead of being
    // refused. The stride of 8 skips two padding bytes, so the second row starts at 70.
    ASSERT_TRUE(picture.InitializeFromImageData(source, GL_RGBA, 2, 2, 2, 1, 0, 3, 3, 8));
    const uint8_t expected[] = {30, 20, 10, 255, 60, 50, 40, 255, 90, 80, 70, 255, 120, 110, 100, 255};
    EXPECT_EQ(std::memcmp(picture.pixels, expected, sizeof(expected)), 0);
    // Offsets outside a source pixel are refused.
    EXPECT_FALSE(picture.InitializeFromImageData(source, GL_RGBA, 2, 2, 3, 1, 0, 3, 3, 8));
    // Two pixels of 3 bytes need 6 per row; a stride of 4 would make rows overlap and is refused.
    EXPECT_FALSE(picture.InitializeFromImageData(source, GL_RGB, 2, 2, 0, 1, 2, 0, 3, 4));
}

TEST_F(ThumbnailTest, RecordsGiveSquarePicturesByTheirSize)
{
    // A record stores no dimensions, so side and format follow from the byte count: 12 = 2 * 2 * 3
    // is RGB and 16 = 2 * 2 * 4 is RGBA. The two cannot collide for power-of-two sides, because an
    // RGB count has a factor of 3. 100 = 5 * 5 * 4 is square, but 5 is no power of two.
    const struct
    {
        uint32_t pixelBytes;
        bool ok;
        uint32_t side, format;
    } cases[] = {{12, true, 2, GL_RGB},      {65536, true, 128, GL_RGBA}, {100, false, 0, 0},
                 {3 * 1024 * 1024, true, 1024, GL_RGB}, {0, false, 0, 0}, {16, true, 2, GL_RGBA}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pixelBytes);
        Thumbnail picture;
        // Reading from a record requires this call first, as the last check of the test shows;
        // pictures made from image data do without it.
        ASSERT_TRUE(picture.Initialize());
        std::unique_ptr<MResource> record(Record(10000, RecordData(c.pixelBytes)));
        EXPECT_EQ(picture.InitializeFromResource(record.get()), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(picture.width, c.side);
            EXPECT_EQ(picture.height, c.side);
            EXPECT_EQ(picture.pixelFormat, c.format);
            // The pixels start after a 32-byte header.
            EXPECT_EQ(std::memcmp(picture.pixels, record->GetResourceDataPointer() + 32, c.pixelBytes), 0);
        }
    }
    Thumbnail uninitialized;
    std::unique_ptr<MResource> record(Record(10000, RecordData(12)));
    EXPECT_FALSE(uninitialized.InitializeFromResource(record.get()));
}

TEST_F(ThumbnailTest, StoredDataHasTheRecordLayout)
{
    Thumbnail picture;
    ASSERT_TRUE(Patterned(picture, 128, GL_RGBA));
    uint8_t* data = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(picture.StoreResourceData(&data, &length));
    // The caller receives an array it has to free; taking ownership at once covers the early
    // returns of the assertions below.
    std::unique_ptr<uint8_t[]> owned(data);
    // 32 header bytes plus 128 * 128 * 4 = 65536 pixel bytes.
    ASSERT_EQ(length, 65568u);
    uint32_t words[8];
    std::memcpy(words, data, sizeof(words));
    // The picture leaves words 0 and 2 zero; in a record added through the manager they hold the
    // type and the version.
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], kVERS);
    EXPECT_EQ(words[2], 0u);
    EXPECT_EQ(std::memcmp(data + 32, picture.pixels, 65536), 0);
    Thumbnail empty;
    EXPECT_FALSE(empty.StoreResourceData(&data, &length));
}

TEST_F(ThumbnailTest, ManagerNumbersAndReplacesPictures)
{
    Thumbnail picture;
    ASSERT_TRUE(Patterned(picture, 16, GL_RGB));
    // Without a given number the manager takes the first free one from the start value upwards, so
    // equal pictures still get separate records.
    EXPECT_EQ(manager->AddThumbnailResource(ThumbnailManager::kNoThumbnail, &picture, 20000), 20000u);
    EXPECT_EQ(manager->AddThumbnailResource(ThumbnailManager::kNoThumbnail, &picture, 20000), 20001u);
    EXPECT_EQ(manager->AddThumbnailResource(ThumbnailManager::kNoThumbnail, &picture, 20000), 20002u);
    ASSERT_EQ(manager->ResourceCount(), 3u);
    Thumbnail other;
    ASSERT_TRUE(other.InitializeEmpty(GL_RGBA, 4, 4));
    // A number already in use replaces that record: the count stays at 3 and the length becomes
    // that of the new 4 x 4 RGBA picture, 32 + 64.
    EXPECT_EQ(manager->AddThumbnailResource(20002, &other, 20000), 20002u);
    EXPECT_EQ(manager->ResourceCount(), 3u);
    MResource* replaced = manager->GetResourceFromResourceID(20002);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetResourceLength(), 32u + 64u);
    uint32_t words[8];
    std::memcpy(words, replaced->GetResourceDataPointer(), sizeof(words));
    EXPECT_EQ(words[0], ThumbnailManager::kThumbnailType);
    EXPECT_EQ(words[2], 0x01010101u);
    EXPECT_EQ(replaced->GetResourceDescription(), MString("Thumbnail Image"));

    Thumbnail noImage;
    // A picture without an image is refused by returning the same value that asks for a new
    // number, and the table stays unchanged.
    EXPECT_EQ(manager->AddThumbnailResource(ThumbnailManager::kNoThumbnail, &noImage, 20000),
              ThumbnailManager::kNoThumbnail);
    EXPECT_EQ(manager->ResourceCount(), 3u);

    uint32_t given = 0;
    // The record arrives with number 5 but is renumbered to the next free one from 20000. It is
    // handed over to the manager, so the test does not delete it.
    MResource* record = Record(5, RecordData(12));
    ASSERT_TRUE(manager->InitializeFromResource(record, &given, 20000));
    EXPECT_EQ(given, 20003u);
    EXPECT_EQ(record->GetResourceID(), 20003u);
}

TEST_F(ThumbnailTest, SecondInitializeFails)
{
    LogCapture log;
    // SetUp has already initialised this manager.
    EXPECT_FALSE(manager->Initialize());
    EXPECT_TRUE(log.Contains("ThumbnailManager object is already initialized."));
}

TEST_F(ThumbnailTest, RoundTripThroughAContainer)
{
    Thumbnail rgb, rgba;
    ASSERT_TRUE(Patterned(rgb, 8, GL_RGB));
    ASSERT_TRUE(Patterned(rgba, 128, GL_RGBA));
    ASSERT_EQ(manager->AddThumbnailResource(ThumbnailManager::kNoThumbnail, &rgb, 20000), 20000u);
    ASSERT_EQ(manager->AddThumbnailResource(ThumbnailManager::kNoThumbnail, &rgba, 20000), 20001u);

    TempFolder folder;
    MPath path;
    const FSRef location{folder.Path()};
    ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&location));
    {
        MResourceFile file;
        // The inner scope closes and destroys the writing file before the same path is opened for
        // reading.
        ASSERT_TRUE(file.CreateResourceFile(&path, "Scores.orvx"));
        ASSERT_TRUE(manager->AddResourcesToResourceFile(&file));
        ASSERT_TRUE(file.CloseResourceFile());
    }
    ThumbnailManager reader;
    ASSERT_TRUE(reader.Initialize());
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "Scores.orvx"));
    ASSERT_TRUE(reader.ReadThumbnailResources(&file, 20000, 20999));
    file.CloseResourceFile();
    ASSERT_EQ(reader.ResourceCount(), 2u);
    for (const auto& [id, original] : {std::pair<uint32_t, Thumbnail*>{20000, &rgb}, {20001, &rgba}})
    {
        // A new picture for each record, so that nothing from the first can stand in for the
        // second.
        Thumbnail copy;
        ASSERT_TRUE(copy.Initialize());
        ASSERT_TRUE(copy.InitializeFromResource(reader.GetResourceFromResourceID(id)));
        EXPECT_EQ(copy.width, original->width);
        EXPECT_EQ(copy.pixelFormat, original->pixelFormat);
        EXPECT_EQ(std::memcmp(copy.pixels, original->pixels, copy.width * copy.height * copy.bytesPerPixel), 0);
    }
    // The reader has been initialised since SetUp, so the global is pointed at the fixture's
    // manager again before the reader goes out of scope.
    ThumbnailManager::thumbnailManager = manager.get();
}

TEST_F(ThumbnailTest, ReadingKeepsOldVersionsAndDropsRecordsWithoutHeaders)
{
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        ContainerBuilder container(order);
        container.Add(ThumbnailManager::kThumbnailType, 20000, RecordData(12, 0x01000000, order), "Thumbnail Image");
        // As long as a real record, 32 + 12 bytes, but filled with sevens, so it is dropped for
        // its missing version header and not for its size.
        container.Add(ThumbnailManager::kThumbnailType, 20001, std::vector<uint8_t>(44, 7), "Thumbnail Image");
        container.Add(ThumbnailManager::kThumbnailType, 20002, RecordData(16, 0x01010101, order), "Thumbnail Image");
        OpenedContainer opened;
        ASSERT_TRUE(opened.Open(container, "Scores.orvx"));
        ThumbnailManager reader;
        ASSERT_TRUE(reader.Initialize());
        LogCapture log;
        ASSERT_TRUE(reader.ReadThumbnailResources(opened.File(), 20000, 20999));
        EXPECT_TRUE(log.Contains("The version header information does not exist."));
        EXPECT_TRUE(log.Contains("Deleting resource ID 20001 as a result."));
        ASSERT_EQ(reader.ResourceCount(), 2u);
        uint32_t words[8];
        std::memcpy(words, reader.GetResourceFromResourceID(20000)->GetResourceDataPointer(), sizeof(words));
        // The words are compared in host order for both container orders, so the header must have
        // been converted on reading. The older version number is kept, not raised to the current
        // one.
        EXPECT_EQ(words[0], ThumbnailManager::kThumbnailType);
        EXPECT_EQ(words[2], 0x01000000u);
        // Single reads: present, absent.
        ThumbnailManager single;
        ASSERT_TRUE(single.Initialize());
        EXPECT_TRUE(single.ReadThumbnailResource(opened.File(), 20002));
        // An absent record is no failure, and neither is one dropped for its header: both calls
        // return true and leave just 20002 in the table.
        EXPECT_TRUE(single.ReadThumbnailResource(opened.File(), 20500));
        EXPECT_TRUE(single.ReadThumbnailResource(opened.File(), 20001));
        ASSERT_EQ(single.ResourceCount(), 1u);
        EXPECT_TRUE(single.ResourceExists(20002));
    }
    ThumbnailManager::thumbnailManager = manager.get();
    ThumbnailManager idle;
    LogCapture log;
    // The null file does no harm because the call is refused for the uninitialised manager.
    EXPECT_FALSE(idle.ReadThumbnailResources(nullptr, 1, 2));
    EXPECT_TRUE(log.Contains("ThumbnailManager object is not initialized."));
}

// Both tables free what they hold, so the preferences get copies; handing
// over twice replaces the earlier copies without touching the manager's.
TEST_F(ThumbnailTest, PreferencesHandOverCopies)
{
    PreferencesFolder folder;
    SavedGlobals program(MPreferences::preferences);
    {
        MPreferences store;
        ASSERT_TRUE(store.Initialize("Orvex Saltra Preferences"));
        Thumbnail picture;
        ASSERT_TRUE(Patterned(picture, 4, GL_RGB));
        ASSERT_EQ(manager->AddThumbnailResource(ThumbnailManager::kNoThumbnail, &picture, 10000), 10000u);
        // Lies outside the range handed over below, so it must not reach the preferences.
        ASSERT_EQ(manager->AddThumbnailResource(ThumbnailManager::kNoThumbnail, &picture, 20000), 20000u);
        ASSERT_TRUE(manager->AddThumbnailsToPreferences(10000, 10016));
        ASSERT_TRUE(manager->AddThumbnailsToPreferences(10000, 10016));
        EXPECT_EQ(store.ResourceCount(), 1u);
        // Different pointers under the same number: if both tables held one record, it would be
        // freed twice.
        EXPECT_NE(store.GetResourceFromResourceID(10000), manager->GetResourceFromResourceID(10000));
        // Saved before the second manager asks the preferences for the pictures.
        ASSERT_TRUE(store.SavePreferencesFile());

        ThumbnailManager later;
        ASSERT_TRUE(later.Initialize());
        ASSERT_TRUE(later.GetThumbnailsFromPreferences(10000, 10016));
        ASSERT_EQ(later.ResourceCount(), 1u);
        Thumbnail copy;
        ASSERT_TRUE(copy.Initialize());
        ASSERT_TRUE(copy.InitializeFromResource(later.GetResourceFromResourceID(10000)));
        EXPECT_EQ(std::memcmp(copy.pixels, picture.pixels, 48), 0);
        // The range is empty, as its start lies above its end, and that counts as success.
        EXPECT_TRUE(later.GetThumbnailsFromPreferences(5, 4));
    }
    // The store has been destroyed by now, so the saved preferences pointer is put back before the
    // manager uses it again.
    program.Restore();
    ThumbnailManager::thumbnailManager = manager.get();
    // Fails just when the call reports success although no preferences exist; with preferences
    // present either result passes.
    EXPECT_FALSE(manager->GetThumbnailsFromPreferences(10000, 10016) && MPreferences::preferences == nullptr);
}

TEST_F(ThumbnailTest, DrawsRowZeroAtTheTopAndCopiesTheScreenBack)
{
    // Top row red, bottom row blue.
    const uint8_t image[] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    Thumbnail picture;
    ASSERT_TRUE(picture.InitializeFromImageData(image, GL_RGB, 2, 2, 0, 1, 2, 0, 3, 6));
    ASSERT_TRUE(GLCanvas::Begin());
    picture.Draw(128, 128, 64, 64, 0);
    std::vector<uint8_t> pixels = GLCanvas::Read();
    // The picture covers 96 to 160 in both directions. Rows 155 and 100 lie near its top and
    // bottom edges, away from the middle where the two colours meet.
    EXPECT_GE(GLCanvas::Pixel(pixels, 128, 155)[0], 250);
    EXPECT_GE(GLCanvas::Pixel(pixels, 128, 100)[2], 250);

    // The fade lowers the coverage of what lies below (premultiplied blending):
    // over grey, the red top row keeps half the grey's blue.
    for (double fade : {0.0, 0.5})
    {
        ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.5, 0.5, 0.5));
        picture.Draw(128, 128, 64, 64, fade);
        pixels = GLCanvas::Read();
        // Pure red has no blue of its own, so what is measured is the background share: 0 without
        // fade and 0.5 * 128 = 64 at half.
        EXPECT_NEAR(GLCanvas::Pixel(pixels, 128, 155)[2], fade * 128, 3) << fade;
    }
    // The bright draw adds the brightness on top.
    ASSERT_TRUE(GLCanvas::Begin());
    picture.DrawBright(128, 128, 64, 64, 0.25);
    pixels = GLCanvas::Read();
    EXPECT_GE(GLCanvas::Pixel(pixels, 128, 155)[0], 250);
    // Green is 0 in the red row, so a brightness of 0.25 appears there as 0.25 * 255, about 64,
    // while red is already at its maximum.
    EXPECT_NEAR(GLCanvas::Pixel(pixels, 128, 155)[1], 64, 3);

    // Copy a 4 x 4 area whose upper half is red and lower half blue: row 0 is the top.
    Thumbnail copy;
    ASSERT_TRUE(copy.InitializeEmpty(GL_RGB, 4, 4));
    ASSERT_TRUE(GLCanvas::Begin());
    // Texturing and blending would alter the plain rectangles, whose bytes are compared exactly
    // below.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3d(1, 0, 0);
    glRectd(100, 128, 150, 150);
    glColor3d(0, 0, 1);
    glRectd(100, 100, 150, 128);
    // Takes screen rows 126 to 129 from the lower left corner given, two on each side of the
    // colour border at 128. The frame buffer counts rows from the bottom, so they are turned over:
    // screen row 129 becomes row 0.
    copy.CopyFromOpenGLContext(126, 126);
    const uint8_t top[] = {255, 0, 0}, bottom[] = {0, 0, 255};
    for (uint32_t row = 0; row < 4; ++row)
        for (uint32_t column = 0; column < 4; ++column)
            EXPECT_EQ(std::memcmp(copy.pixels + (row * 4 + column) * 3, row < 2 ? top : bottom, 3), 0)
                << row << "," << column;
    // The texture holds the copy too.
    int width = 0;
    const std::vector<uint8_t> texture = GLTestContext::ReadTexture(copy.textureName, &width, nullptr);
    ASSERT_EQ(width, 4);
    EXPECT_EQ(texture[0], 255);
    // The texture is read back with four bytes per texel, so this is the blue byte of the last of
    // 16 texels.
    EXPECT_EQ(texture[15 * 4 + 2], 255);
}
