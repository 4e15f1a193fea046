// The data folder the build makes beside the program: every file opens in
// the foreign (big-endian) order with its tags and CRC words in that order
// too, every sheet loads into the sprite manager
// with a texture, every font draws, and a second build gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>

#include <GL/gl.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GLDrawingFixture.h"
#include "GameCheckManager.h"
#include "GameGlobals.h"
#include "GameLevelManager.h"
#include "General.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MPreferences.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "ExplosionManager.h"
#include "Music.h"
#include "ParticleManager.h"
#include "PictureResource.h"
#include "PreferencesFolder.h"
#include "PlayerAircraftManager.h"
#include "PlatformFolders.h"
#include "PlatformMixer.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "TempFolder.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "TextRenderer.h"
#include "UserInfo.h"
#include "World.h"
#include "WorldTables.h"

namespace {

// Tests run in the build tree's root, beside the program and its data.
const char* const kDataFolder = "Orvex Saltra Data";

struct DataFile
{
    const char* name;
    uint32_t firstID, lastID;
};

const DataFile kFiles[] = {
    {"Fonts.orvx", 50000, 50047},         {"Miscellaneous.orvx", 51000, 51044}, {"Titles.orvx", 52000, 52053},
    {"Graphics.orvx", 53000, 53067},      {"Interface.orvx", 55000, 55022}, {"Portraits.orvx", 0, 39},
};

// Sheets the game looks up by ID, with the frames its readers use.
const struct
{
    uint32_t id;
    uint16_t minimumFrames;
} kLookedUp[] = {
    {51000, 1}, {51001, 1}, {51002, 1}, {51025, 1}, {52000, 1}, {52001, 1}, {52003, 1}, {52006, 1}, {52007, 1},
    {52012, 1}, {52029, 1}, {52051, 1}, {52052, 1}, {52053, 1}, {53000, 1}, {53001, 1}, {53002, 1}, {53003, 1},
    {53004, 1}, {53005, 1}, {53006, 40}, {53007, 2}, {53008, 2}, {53010, 1}, {53011, 1}, {53055, 1}, {53056, 1},
    {53057, 1}, {53058, 1}, {53059, 1}, {53064, 1}, {53065, 1}, {53066, 1}, {53067, 1}, {55006, 1}, {55010, 1},
};

MPath DataPath()
{
    MPath path;
    FSRef reference{std::filesystem::absolute(kDataFolder).string()};
    EXPECT_TRUE(path.InitializePathFromDirectoryFSRef(&reference));
    return path;
}

class DataFolder : public GLDrawingFixture
{
protected:
    void SetUp() override
    {
        GLDrawingFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(std::filesystem::is_directory(kDataFolder)) << "the build makes the data folder";
        if (spriteManager.initialized == 0)
        {
            ASSERT_TRUE(spriteManager.Initialize());
        }
        // Sheets already loaded (by the program's start-up in an earlier test)
        // stay theirs: only what this fixture adds is taken back.
        for (uint32_t i = 0; i < spriteManager.Count(); ++i)
            loadedBefore.push_back(spriteManager.GetSpriteImage(i)->resourceID);
        MPath path = DataPath();
        for (const DataFile& file : kFiles)
        {
            MResourceFile container;
            ASSERT_TRUE(container.OpenResourceFile(&path, file.name)) << file.name;
            EXPECT_EQ(MFile::currentEndianness, MFile::kBigEndian) << file.name;
            const uint32_t stored = container.GetResourceTypeCountInRange(SpriteRecord::kResourceType, file.firstID,
                                                                          file.lastID);
            ASSERT_TRUE(spriteManager.InitializeNewSprites(&container, file.firstID, file.lastID, nullptr))
                << file.name;
            EXPECT_EQ(spriteManager.GetSpriteCountInRange(file.firstID, file.lastID), stored) << file.name;
            container.CloseResourceFile();
        }
        MFile::currentEndianness = MFile::hostEndianness;
    }
    void TearDown() override
    {
        std::vector<uint32_t> added;
        for (uint32_t i = 0; i < spriteManager.Count(); ++i)
        {
            const uint32_t id = spriteManager.GetSpriteImage(i)->resourceID;
            if (std::find(loadedBefore.begin(), loadedBefore.end(), id) == loadedBefore.end())
                added.push_back(id);
        }
        for (uint32_t id : added)
            for (const DataFile& file : kFiles)
                if (id >= file.firstID && id <= file.lastID)
                    spriteManager.DeleteSprite(id, true);
        GLDrawingFixture::TearDown();
    }

    std::vector<uint32_t> loadedBefore;
};

TEST_F(DataFolder, EverySheetTheGameLooksUpIsThereWithATexture)
{
    for (const auto& sheet : kLookedUp)
    {
        SpriteImage* image = spriteManager.GetSpriteFromResourceID(sheet.id);
        ASSERT_NE(image, nullptr) << sheet.id;
        EXPECT_NE(image->textureID, 0u) << sheet.id;
        EXPECT_GE(image->frameCount, sheet.minimumFrames) << sheet.id;
        EXPECT_GE(image->lastFrame + 1, sheet.minimumFrames) << sheet.id;
        EXPECT_GT(image->PopularColorTotal(), 0) << sheet.id << " has visible pixels";
    }
    // Every font sheet too.
    for (uint32_t id = 50000; id <= 50047; ++id)
    {
        if (id == 50022 || id == 50023)
            continue; // the mega font has two sheets
        SpriteImage* image = spriteManager.GetSpriteFromResourceID(id);
        ASSERT_NE(image, nullptr) << id;
        EXPECT_EQ(image->framesAcross, 8) << id;
        EXPECT_EQ(image->framesDown, 8) << id;
    }
}

// The pilots' portraits: a pilot of each of the eight characters finds all
// five of its portraits, and they are not all one picture.
TEST_F(DataFolder, EveryCharacterPortraitThePilotsLookUpIsThere)
{
    SavedGlobals saved(MPreferences::preferences, SpriteManager::spriteManager, UserInfo::userInfo);
    PreferencesFolder folder;
    MPreferences store;
    ASSERT_TRUE(store.Initialize("org.orvex.saltra.prefs"));
    SpriteManager::spriteManager = &spriteManager;
    UserInfo pilots;
    ASSERT_TRUE(pilots.Initialize());
    std::set<std::string> pictures; // each portrait's sampled pixels, as bytes
    for (uint32_t character = 0; character < 8; ++character)
    {
        uint32_t index = 0;
        const std::string name = "Pilot " + std::to_string(character);
        if (pilots.numberUsers == kMaxUsers)
        {
            ASSERT_TRUE(pilots.DeleteUserInformation(0));
        }
        ASSERT_TRUE(pilots.AddUserInformation(name.c_str(), static_cast<int32_t>(character), &index));
        ASSERT_TRUE(pilots.SetCurrentUserIndex(index));
        LogCapture log;
        EXPECT_TRUE(pilots.SetSpriteImagePointers()) << "character " << character;
        EXPECT_EQ(log.Content().find("portraits could not be found"), std::string::npos);
        const SpriteImage* const portraits[] = {pilots.GetCharacterNormalImage(), pilots.GetCharacterWinImage(),
                                                pilots.GetCharacterLoseImage(), pilots.GetCharacterSideImage(),
                                                pilots.GetCharacterRearImage()};
        for (uint32_t kind = 0; kind < 5; ++kind)
        {
            const SpriteImage* image = portraits[kind];
            ASSERT_NE(image, nullptr) << "character " << character << ", kind " << kind;
            EXPECT_EQ(image->resourceID, 5 * character + kind);
            EXPECT_GT(image->PopularColorTotal(), 0);
            std::string pixels;
            for (uint32_t y = 0; y < 64; y += 4)
                for (uint32_t x = 0; x < 64; x += 4)
                {
                    uint8_t r = 0, g = 0, b = 0, a = 0;
                    image->GetPixelColor(x, y, &r, &g, &b, &a);
                    for (uint8_t channel : {r, g, b, a})
                        pixels.push_back(static_cast<char>(channel));
                }
            pictures.insert(pixels);
        }
    }
    EXPECT_EQ(pictures.size(), 40u);
}

TEST_F(DataFolder, EveryFontDrawsASampleStringWithVisibleGlyphs)
{
    // A renderer of its own on the sheets this fixture loads and takes back:
    // the program's renderer is not left holding them.
    SavedGlobals saved(TextRenderer::textRenderer);
    TextRenderer renderer;
    ASSERT_TRUE(renderer.Initialize());
    for (int f = 0; f < kTextRendererFontCount; ++f)
    {
        const auto font = static_cast<TextRendererFontType>(f);
        // The glyph of 'A' has ink on its sheet.
        int sheet = 0, frame = 0;
        ASSERT_TRUE(TextRendererGlyphPosition(font, 'A', &sheet, &frame));
        SpriteImage* image = renderer.fontSheets[f][sheet];
        ASSERT_NE(image, nullptr);
        int inked = 0;
        const int column = frame % image->framesAcross, row = frame / image->framesAcross;
        for (int y = 0; y < image->frameHeight; ++y)
            for (int x = 0; x < image->frameWidth; ++x)
            {
                uint8_t r = 0, g = 0, b = 0, a = 0;
                if (image->GetPixelColor(uint32_t(column * image->frameWidth + x), uint32_t(row * image->frameHeight + y),
                                         &r, &g, &b, &a) &&
                    a > 64)
                    ++inked;
            }
        EXPECT_GT(inked, 0) << "font " << f;

        // Drawn, the sample lights pixels on the black canvas.
        ClearTo(0, 0, 0);
        const double scale = f == kMegaFont ? 0.25 : 1.0;
        renderer.DrawTextString("Ag9", font, 2, kSize / 2, kScreenCoordinates, kJustifyLeft, 1, 1, 1, 0, scale);
        int lit = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const Pixel p = ReadPixel(x, y);
                if (p[0] + p[1] + p[2] > 120)
                    ++lit;
            }
        EXPECT_GT(lit, 6) << "font " << f;
    }
}

// A glyph's ink fills the advance the renderer lays it out with: a glyph
// much narrower than its advance leaves gaps that read as letter-spaced text.
TEST_F(DataFolder, EveryFontsGlyphsFillTheirAdvances)
{
    SavedGlobals saved(TextRenderer::textRenderer);
    TextRenderer renderer;
    ASSERT_TRUE(renderer.Initialize());
    const char kLetters[] = "HMNOUabdenouw";
    for (int f = 0; f < kTextRendererFontCount; ++f)
    {
        const auto font = static_cast<TextRendererFontType>(f);
        if (font == kMicroFont)
            continue; // a fixed-pitch pixel font: its cells are its glyphs
        double inkTotal = 0, advanceTotal = 0;
        for (const char* c = kLetters; *c != '\0'; ++c)
        {
            int sheet = 0, frame = 0;
            ASSERT_TRUE(TextRendererGlyphPosition(font, uint8_t(*c), &sheet, &frame));
            SpriteImage* image = renderer.fontSheets[f][sheet];
            ASSERT_NE(image, nullptr);
            const int column = frame % image->framesAcross, row = frame / image->framesAcross;
            int first = image->frameWidth, last = -1;
            for (int y = 0; y < image->frameHeight; ++y)
                for (int x = 0; x < image->frameWidth; ++x)
                {
                    uint8_t r = 0, g = 0, b = 0, a = 0;
                    if (image->GetPixelColor(uint32_t(column * image->frameWidth + x),
                                             uint32_t(row * image->frameHeight + y), &r, &g, &b, &a) &&
                        a > 64)
                    {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
                }
            inkTotal += last >= first ? last - first + 1 : 0;
            advanceTotal += TextRenderer::CharacterWidth(font, uint8_t(*c));
        }
        ASSERT_GT(advanceTotal, 0) << "font " << f;
        EXPECT_GT(inkTotal / advanceTotal, 0.62) << "font " << f << ": ink " << inkTotal << " in advances "
                                                 << advanceTotal;
        EXPECT_LE(inkTotal / advanceTotal, 1.0) << "font " << f;
    }
}

// No container of the data folder holds two records of one type under one
// ID: a reader keeps one of them, so the other kind would silently draw or
// sound like the first.
TEST(DataFolderFiles, NoContainerHoldsTwoRecordsOfOneTypeUnderOneID)
{
    MPath path = DataPath();
    size_t containers = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kDataFolder))
    {
        if (entry.path().extension() != ".orvx")
            continue;
        MPath folder;
        FSRef reference{std::filesystem::absolute(entry.path().parent_path()).string()};
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
        MResourceFile container;
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(container.OpenResourceFile(&folder, name.c_str())) << name;
        ++containers;
        std::set<std::pair<uint32_t, uint32_t>> seen;
        for (uint32_t i = 0; i < container.GetResourceCount(); ++i)
        {
            uint32_t type = 0, id = 0, length = 0;
            ASSERT_TRUE(container.GetResourceInformation(i, &type, &id, &length)) << name << " entry " << i;
            EXPECT_TRUE(seen.insert({type, id}).second) << name << ": type " << type << " ID " << id << " twice";
        }
        container.CloseResourceFile();
    }
    MFile::currentEndianness = MFile::hostEndianness;
    EXPECT_GT(containers, 1u);
}

TEST(DataFolderFiles, TheSplashPictureIsABigEndianRGBAPicture)
{
    MPath path = DataPath();
    MResourceFile container;
    ASSERT_TRUE(container.OpenResourceFile(&path, "SplashScreen.orvx"));
    EXPECT_EQ(MFile::currentEndianness, MFile::kBigEndian);
    MResource* picture = container.GetResource(PictureResource::kResourceType, 1000);
    ASSERT_NE(picture, nullptr);
    uint32_t words[3];
    std::memcpy(words, picture->GetResourceDataPointer() + PictureResource::kFormatOffset, sizeof words);
    EXPECT_EQ(MFile::Flip4Bytes(words[0]), PictureResource::kFormatRGBA);
    const uint32_t width = MFile::Flip4Bytes(words[1]), height = MFile::Flip4Bytes(words[2]);
    EXPECT_GT(width, 0u);
    EXPECT_GT(height, 0u);
    EXPECT_EQ(picture->GetResourceLength(), PictureResource::kPixelOffset + width * height * 4);
    delete picture;
    container.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
}

// Scenario discovery over the data folder of the build tree.
bool DiscoverScenarios()
{
    if (!gameCheckManager.Initialize(General::general, UserInfo::userInfo))
        return false;
    platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
    const bool found = FindAllScenarios();
    platform::SetApplicationFolderOverride("");
    MFile::currentEndianness = MFile::hostEndianness;
    return found;
}

TEST(DataFolderFiles, TheDemoScenarioIsFoundAsThePlayableDefault)
{
    ASSERT_TRUE(DiscoverScenarios());
    ASSERT_EQ(numberScenarios, 1);
    ASSERT_EQ(scenarioDefaultIndex, 0);
    EXPECT_STREQ(availableScenarios[0].fileName.Data(), "Orvex Saltra.orvx");
    EXPECT_STREQ(availableScenarios[0].name.Data(), "Orvex Saltra");
    EXPECT_EQ(availableScenarios[0].playable, 1u);
    EXPECT_EQ(availableScenarios[0].typeAllowed, 1u);
    EXPECT_EQ(scenarioAvailable, 1);
}

// Every container the data builder writes.
const char* const kBuiltContainers[] = {"Fonts.orvx",        "Miscellaneous.orvx", "Titles.orvx",
                                        "Graphics.orvx",     "Interface.orvx",     "Portraits.orvx",
                                        "SplashScreen.orvx", "Sounds.orvx",        "Dialogs.orvx",
                                        "Scenarios/Orvex Saltra.orvx"};

// The demo scenario's three levels come in through the load screen's steps,
// with the progression that plays them and the billboard sheet they name.
TEST(DataFolderFiles, TheDemoScenarioLoadsItsThreeLevelsThroughTheLoadSteps)
{
    ASSERT_TRUE(gameCheckManager.Initialize(General::general, UserInfo::userInfo));
    if (spriteManager.initialized == 0)
    {
        ASSERT_TRUE(spriteManager.Initialize());
    }
    if (soundEffectManager.managerInitialized == 0)
    {
        ASSERT_TRUE(soundEffectManager.Initialize());
    }
    if (soundCategoryManager.managerInitialized == 0)
    {
        ASSERT_TRUE(soundCategoryManager.Initialize());
    }
    if (gameLevelManager.managerInitialized == 0)
    {
        InstallScenarioRecords(worldTables);
        ASSERT_TRUE(gameLevelManager.Initialize());
    }
    // The player aircraft and the effects and sounds their records name.
    if (particleManager.managerInitialized == 0)
    {
        ASSERT_TRUE(particleManager.Initialize());
    }
    if (explosionManager.managerInitialized == 0)
    {
        ASSERT_TRUE(explosionManager.Initialize());
    }
    if (playerAircraftManager.managerInitialized == 0)
    {
        ASSERT_TRUE(playerAircraftManager.Initialize());
    }
    platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
    ASSERT_TRUE(FindAllScenarios());
    EXPECT_EQ(availableScenarios[0].numberLevels, 3u);
    ASSERT_TRUE(StartScenarioLoad(scenarioDefaultIndex));
    for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
        ReadScenarioItem(world, step);
    ASSERT_TRUE(EndScenarioLoad());
    platform::SetApplicationFolderOverride("");
    MFile::currentEndianness = MFile::hostEndianness;

    ASSERT_EQ(gameLevelManager.ResourceCount(), 3u);
    const GameLevelProgressionResource& progression = gameLevelManager.progression;
    EXPECT_EQ(progression.levelCount, 3u);
    const char* const names[] = {"First Light", "Crosswind", "Last Stand"};
    for (uint32_t n = 0; n < 3; n++)
    {
        EXPECT_EQ(progression.entries[n].gameLevelID, 1000 + n);
        EXPECT_EQ(progression.entries[n].gameLevelIndex, n);
        EXPECT_STREQ(progression.entries[n].levelName, names[n]);
    }
    EXPECT_EQ(progression.entries[3].gameLevelID, GameLevelLayout::kNone);

    // Read from the big-endian file: the numbers arrive intact.
    const GameLevelPropertiesResource* first = gameLevelManager.GetGameLevel(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->timeLimit, 600u);
    EXPECT_EQ(first->reinforcementMaximumInterval, 15.0f);
    // The welcome placard is the first level's tutorial prompt on the pilot's
    // aircraft; the level has the weapons and warp-out prompts too.
    const uint32_t ships = GameLevelLayout::kFirstTutorialBillboard;
    EXPECT_EQ(first->billboardScale[ships], 150.0f);
    uint32_t sheet = GameLevelLayout::kNone;
    ASSERT_TRUE(spriteManager.GetSpriteImageIndex(20000, &sheet));
    EXPECT_EQ(first->billboardImageIndex[ships], sheet);
    EXPECT_EQ(first->billboardCount, 0u);
    EXPECT_EQ(first->tutorialBillboardCount, 3u);
    // The sounds the levels name are the scenario's own.
    uint32_t sound = GameLevelLayout::kNone, category = GameLevelLayout::kNone;
    ASSERT_TRUE(soundEffectManager.GetResourceIndex(20005, &sound));
    EXPECT_EQ(first->billboardSoundIndex[ships], sound);
    for (uint32_t n = 0; n < 3; n++)
    {
        const GameLevelPropertiesResource* level = gameLevelManager.GetGameLevel(n);
        ASSERT_TRUE(soundEffectManager.GetResourceIndex(level->briefingAudioID, &sound));
        EXPECT_EQ(level->briefingAudioIndex, sound) << n;
        ASSERT_TRUE(soundCategoryManager.GetResourceIndex(level->warpOutAudioID, &category));
        EXPECT_EQ(level->warpOutAudioIndex, category) << n;
        ASSERT_TRUE(soundCategoryManager.GetResourceIndex(level->warpSpawnAudioID, &category));
        EXPECT_EQ(level->warpSpawnAudioIndex, category) << n;
    }
    // Level n flies over map n - 1, which the scenario holds.
    for (uint32_t n = 0; n < 3; n++)
    {
        EXPECT_EQ(gameLevelManager.GetGameLevel(n)->mapID, 1000 + n) << n;
        EXPECT_EQ(gameLevelManager.GetGameLevel(n)->mapIndex, n) << n;
    }
    EXPECT_EQ(std::string(gameLevelManager.GetGameLevel(2)->objectiveText),
              "Destroy seven tenths of the enemy.");

    uint32_t count = 0;
    EXPECT_TRUE(gameLevelManager.StatusLevelsHaveLevels(&count));
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(gameLevelManager.StatusLevelsHaveLevelNames(&count));
    EXPECT_EQ(count, 3u);
    // No family places components yet: no level waits for them.
    EXPECT_FALSE(gameLevelManager.StatusLevelsHaveComponents(&count));
    EXPECT_TRUE(gameLevelManager.StatusLevelsHaveTimeBonus(&count));
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(gameLevelManager.StatusLevelsHaveBackgroundMaps(&count));
    EXPECT_EQ(count, 3u);

    // Every demo aircraft finds the loss effects and warning speeches it names.
    ASSERT_EQ(playerAircraftManager.ResourceCount(), 3u);
    for (uint32_t n = 0; n < 3; n++)
    {
        SCOPED_TRACE(n);
        const PlayerAircraftPropertiesResource* ship = playerAircraftManager.GetAircraftRecord(n);
        ASSERT_NE(ship, nullptr);
        EXPECT_GT(ship->fuelCapacity, 0.0f);
        EXPECT_GT(ship->refuelTime, 0.0f);
        EXPECT_GT(ship->shieldRegenerationTime, 0.0f);
        for (const PlayerAircraftSound& speech : {ship->fuelLowSpeech, ship->fuelCriticalSpeech, ship->outOfFuelSpeech,
                                                  ship->shieldLowSpeech, ship->shieldCriticalSpeech,
                                                  ship->destroyedSpeech, ship->deathFallSound})
        {
            ASSERT_TRUE(soundCategoryManager.GetResourceIndex(speech.id, &category)) << speech.id;
            EXPECT_EQ(speech.index, category);
        }
        EXPECT_NE(ship->impactExplosionIndex, PlayerAircraftLayout::kNone);
        EXPECT_NE(ship->deathExplosionIndex, PlayerAircraftLayout::kNone);
        EXPECT_NE(ship->damageSmokeParticleIndex, PlayerAircraftLayout::kNone);
        EXPECT_NE(ship->ejectParticleIndex, PlayerAircraftLayout::kNone);
        EXPECT_EQ(ship->mechaImageEnabled, n == 1 ? 1u : 0u);
    }
    EXPECT_NE(playerAircraftManager.GetAircraftImages(1)->mechaImage, nullptr);

    // Unloading removes the records and keeps the progression.
    DestroyScenarioData(world);
    EXPECT_EQ(gameLevelManager.ResourceCount(), 0u);
    EXPECT_EQ(gameLevelManager.progression.levelCount, 3u);
}

// Each song category searches its own folder and the shared "Common" one: every
// folder is there, and each category finds its own song and the shared one.
TEST(DataFolderFiles, EveryMusicFolderTheGameSearchesHoldsASong)
{
    platform::Mixer mixer;
    ASSERT_TRUE(mixer.OpenNull());
    LogCapture log;
    platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
    Music songs;
    const bool initialized = songs.Initialize(kDataFolder, &mixer);
    platform::SetApplicationFolderOverride("");
    ASSERT_TRUE(initialized) << log.Content();
    for (int16_t category = 0; category < Music::kCategories; ++category)
        EXPECT_EQ(songs.NumberSongs(category), 2) << category;
    EXPECT_FALSE(log.Contains("Could not find")) << log.Content();
}

TEST(DataFolderFiles, ASecondBuildGivesTheSameBytes)
{
    ASSERT_TRUE(std::filesystem::exists("databuilder"));
    TempFolder folder;
    const std::string command = "./databuilder '" + folder.Path() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> names(std::begin(kBuiltContainers), std::end(kBuiltContainers));
    for (const char* other : {"Movies/Startup.mov", "Music/Interface/Hangar Lights.flac", "Music/Game/Over the Reef.flac",
                              "Music/Win/Homecoming.flac", "Music/Common/Open Skies.flac"})
        names.push_back(other);
    for (const std::string& name : names)
    {
        const std::string built = TempFolder::ReadFile(std::string(kDataFolder) + "/" + name);
        const std::string again = TempFolder::ReadFile(folder.Path() + "/" + kDataFolder + "/" + name);
        EXPECT_FALSE(built.empty()) << name;
        EXPECT_TRUE(built == again) << name << " differs between two builds";
    }
}

// A big-endian word of a file, read byte by byte.
uint32_t BigEndianWord(const std::string& bytes, size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// The scenario fingerprint from the last record's CRC, worked out bit by bit
// here rather than with the engine's table: the register starts at the CRC,
// runs four reflected CRC-32 rounds over its own bytes, most significant
// first, and is complemented.
uint32_t FingerprintOfLastCRC(uint32_t crc)
{
    uint32_t acc = crc;
    for (int k = 0; k < 4; ++k)
    {
        uint32_t entry = ((acc >> (24 - 8 * k)) ^ acc) & 0xFF;
        for (int bit = 0; bit < 8; ++bit)
            entry = (entry & 1) ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
        acc = (acc >> 8) ^ entry;
    }
    return ~acc;
}

// Every container the builder writes, in the shipped form: read from the
// first byte, each tag spells its name and each record's CRC word is the
// big-endian CRC-32 of its data, whatever host built it.
TEST(DataFolderFiles, EveryContainerIsInTheShippedByteOrder)
{
    int containers = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(kDataFolder))
    {
        if (!item.is_regular_file() || item.path().extension() != ".orvx")
            continue;
        ++containers;
        const std::string name = item.path().string();
        const std::string bytes = TempFolder::ReadFile(name);
        ASSERT_GE(bytes.size(), size_t(ResourceLayout::kFileHeaderSize)) << name;
        EXPECT_EQ(bytes.substr(0, 7), "MRsrc01") << name;
        EXPECT_EQ(bytes.substr(28, 4), "RTOC") << name;
        const uint32_t count = BigEndianWord(bytes, 24);
        ASSERT_GT(count, 0u) << name;
        ASSERT_LE(ResourceLayout::RecordsStart(count), bytes.size()) << name;
        for (uint32_t i = 0; i < count; ++i)
        {
            const size_t entry = ResourceLayout::RecordsStart(i);
            const uint32_t length = BigEndianWord(bytes, entry + 8);
            const size_t offset = BigEndianWord(bytes, entry + 12);
            ASSERT_LE(offset + ResourceLayout::kRecordHeaderSize + length, bytes.size()) << name << " record " << i;
            EXPECT_EQ(bytes.substr(offset, 4), "RSRC") << name << " record " << i;
            EXPECT_EQ(bytes.substr(offset + 60, 4), "DATA") << name << " record " << i;
            EXPECT_EQ(BigEndianWord(bytes, offset + 8), BigEndianWord(bytes, entry)) << name << " record " << i;
            EXPECT_EQ(BigEndianWord(bytes, offset + 56), length) << name << " record " << i;
            const auto* data = reinterpret_cast<const Bytef*>(bytes.data() + offset + ResourceLayout::kRecordHeaderSize);
            EXPECT_EQ(BigEndianWord(bytes, offset + 4), uint32_t(crc32(crc32(0, nullptr, 0), data, length)))
                << name << " record " << i;
        }
    }
    EXPECT_EQ(containers, int(std::size(kBuiltContainers)));
}

// The fingerprint the game takes of the demo scenario (and saved games keep)
// is the one the shipped form gives on any host.
TEST(DataFolderFiles, TheDemoScenarioFingerprintIsTheShippedOne)
{
    const std::string bytes = TempFolder::ReadFile(std::string(kDataFolder) + "/Scenarios/Orvex Saltra.orvx");
    ASSERT_GE(bytes.size(), size_t(ResourceLayout::kFileHeaderSize));
    const uint32_t count = BigEndianWord(bytes, 24);
    ASSERT_GT(count, 0u);
    ASSERT_LE(ResourceLayout::RecordsStart(count), bytes.size());
    const size_t last = ResourceLayout::RecordsStart(count - 1);
    const uint32_t length = BigEndianWord(bytes, last + 8);
    const size_t offset = BigEndianWord(bytes, last + 12);
    ASSERT_LE(offset + ResourceLayout::kRecordHeaderSize + length, bytes.size());
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data() + offset + ResourceLayout::kRecordHeaderSize);
    const uint32_t expected = FingerprintOfLastCRC(uint32_t(crc32(crc32(0, nullptr, 0), data, length)));

    ASSERT_TRUE(DiscoverScenarios());
    ASSERT_EQ(numberScenarios, 1);
    EXPECT_EQ(availableScenarios[0].fingerprint, expected);
}

TEST(DataFolderFiles, TheBuilderFailsWhereItCannotWrite)
{
    TempFolder folder;
    // A file where the data folder should go.
    folder.WriteFile("Orvex Saltra Data", "in the way");
    const std::string command = "./databuilder '" + folder.Path() + "' > /dev/null 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
}

} // namespace
