// Scenario loading on a fixture scenario file: the 32 steps in their order,
// one per call as the load screen makes them, the description defaults and
// conversions, the progress callback, the sprite reduction, resource lists,
// and unloading.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameCheckManager.h"
#include "GameGlobals.h"
#include "General.h"
#include "LoadScreen.h"
#include "LogCapture.h"
#include "MFile.h"
#include "RecordBuilder.h"
#include "ResourceListManager.h"
#include "SavedGlobals.h"
#include "Scenario.h"
#include "ScenarioDiscovery.h"
#include "ScenarioFolder.h"
#include "ScenarioLoading.h"
#include "SharedWorld.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"
#include "UserInfo.h"
#include "World.h"

namespace {

// Loads a fixture scenario the way the load screen does: discovery, `StartScenarioLoad`,
// `ReadScenarioItem` for steps 0 to 31, `EndScenarioLoad`, and at last `DestroyScenarioData`. The
// helpers build big-endian resources byte by byte, and the log shows which functions ran and in
// what order. Results land in globals such as `scenario`, `world`, `resourceListManager` and the
// sprite manager, so the fixture saves and resets what the next test would otherwise inherit. The
// tests cover a complete load, indexes out of range, a file that goes bad after discovery, and a
// resource list that narrows the load.
constexpr int kOrder = ResourceLayout::kBigEndian;
constexpr uint32_t kSprite = SpriteRecord::kResourceType;

// The pixels do not matter here: the tests count sheets and look for their ids, so one small sheet
// of a single colour serves for all of them.
std::vector<uint8_t> Sheet()
{
    return SpriteRecordBuilder(kOrder).Format(SpriteRecord::kRGBA).Size(8, 8).Fill({1, 2, 3, 255}).Build();
}

// The + 1 takes the closing zero along: "2.5" becomes four bytes.
std::vector<uint8_t> Text(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text) + 1);
}

// Writes the value's bit pattern with the highest byte first: i = 0 shifts by 56 bits and i = 7 by
// 0. For -128.0 the bytes are C0 60 followed by six zeros.
std::vector<uint8_t> Double(double value)
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    std::vector<uint8_t> bytes(8);
    for (int i = 0; i < 8; i++) // big-endian
        bytes[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    return bytes;
}

// True when every text occurs in `log`, each after the one before it.
::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& texts)
{
    // Where the next search starts.
    size_t at = 0;
    for (const std::string& text : texts)
    {
        const size_t found = log.find(text, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << text << "\" is missing or out of order";
        // Moving past the match means a text listed twice has to occur twice, as with the two
        // `ReadSoundEffectResources` entries of one step. Other log lines in between do no harm.
        at = found + text.size();
    }
    return ::testing::AssertionSuccess();
}

// The closing "()" keeps one name from matching as the start of a longer one:
// `ReadSoundEffectResource` is not found in the entry of `ReadSoundEffectResources`.
std::string Entry(const std::string& function)
{
    return "Function Entry: " + function + "()";
}

// Each step's operation, and inside it the reader of its manager.
const std::vector<std::vector<std::string>> kSteps = {
    {"ReadScenarioDescription"},
    {"ReadScenarioProperties", "ReadGameCheckPropertiesResource"},
    {"ReadScenarioSpriteGraphics"},
    {"ReadScenarioTextureGraphics"},
    {"ReadScenarioTileGraphics"},
    {"ReadScenarioGameSounds", "ReadSoundCategoryResources", "ReadSoundEffectResources", "ReadSoundEffectResources",
     "CategorizeSoundEffects"},
    {"ReadScenarioMusicTracks", "ReadMusicTrackResources"},
    {"ReadScenarioParticles", "ReadParticleResources"},
    {"ReadScenarioProjectiles", "ReadProjectileResources"},
    {"ReadScenarioDebris", "ReadDebrisResources"},
    {"ReadScenarioExplosions", "ReadExplosionResources"},
    {"ReadScenarioEmitters", "ReadEmitterResources"},
    {"ReadScenarioWeapons", "ReadWeaponResources"},
    {"ReadScenarioPlayerAircraft", "ReadPlayerAircraftResources"},
    {"ReadScenarioEnemyAircraft", "ReadEnemyAircraftResources"},
    {"ReadScenarioEnemyHelicopters", "ReadEnemyHelicopterResources"},
    {"ReadScenarioGoodies", "ReadGoodyResources"},
    {"ReadScenarioClouds", "ReadCloudResources"},
    {"ReadScenarioTeleporters", "ReadTeleporterResources"},
    {"ReadScenarioTurrets", "ReadTurretResources"},
    {"ReadScenarioTentacles", "ReadTentacleResources"},
    {"ReadScenarioGroundUnits", "ReadGroundUnitResources"},
    {"ReadScenarioAirBarriers", "ReadAirBarrierResources"},
    {"ReadScenarioMapBarriers", "ReadMapBarrierResources"},
    {"ReadScenarioCarriers", "ReadCarrierResources"},
    {"ReadScenarioEnemyRogues", "ReadEnemyRogueResources"},
    {"ReadScenarioBosses", "ReadBossResources", "UpdateExternalReferences"},
    {"ReadScenarioGroundBosses", "ReadGroundBossResourcesUnresolved"},
    {"ReadScenarioSnakeBosses", "ReadSnakeBossResources", "UpdateExternalReferences"},
    {"ReadScenarioBackgroundMaps", "ReadMapResources", "ReadBackgroundLayerResources", "ReadTileLayerResources",
     "ReadExtraLayerResources", "ReadGroundUnitLayerResources", "ReadAirBarrierLayerResources",
     "ReadTypeLayerResources", "ReadParticleLayerResources", "ReadBossLayerResources",
     "ReadAmbientSoundLayerResources", "ReadMapBarrierLayerResources",
     "InitializeBackgroundLayer", "InitializeBackgroundLayer", "InitializeBackgroundLayer", "InitializeTileLayer",
     "InitializeExtraLayer", "InitializeGroundUnitLayer", "InitializeAirBarrierLayer", "InitializeTypeLayer",
     "InitializeParticleLayer", "InitializeBossLayer", "InitializeAmbientSoundLayer", "InitializeMapBarrierLayer"},
    {"ReadScenarioGameLevels", "ReadGameLevelResources"},
    {"ReadScenarioAircraftProgression", "ReadAircraftProgressionPropertiesResources"},
};

// Gives each test a sprite manager of its own and a check manager made ready, and undoes the
// changes to the shared state afterwards.
class ScenarioLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the new sprite manager is made, so what is kept are the values from before
        // the test.
        saved.Save(MFile::currentEndianness, SpriteManager::spriteManager, SpriteImage::loadingReductionFactor,
                   SpriteImage::minimumReductionSize);
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        ASSERT_TRUE(gameCheckManager.Initialize(General::general, UserInfo::userInfo));
        // Set through `saved`, which keeps the earlier value too; a test can then assign another
        // detail directly and still have the original restored.
        saved.Set(General::general->textureDetail, 0u);
        // The manager is shared, and a mark left by an earlier test could pass for a level loaded
        // by this one.
        resourceListManager.levelResourcesLoaded.fill(0);
    }
    void TearDown() override
    {
        // EndScenarioLoad closes the file in a normal run; this is for a test that stopped in the
        // middle of a load.
        if (scenarioResourceFile.IsOpen())
            scenarioResourceFile.CloseResourceFile();
        // Has to come before the sprite manager goes, because the unload deletes the scenario's
        // sprites through it.
        DestroyScenarioData(world);
        sprites.reset();
        // Done once the test's manager is gone, so the global sprite manager pointer does not keep
        // leading to it.
        saved.Restore();
        resourceListManager.ReadResourceListPropertiesResource(nullptr);
    }

    // A scenario with its description, a check record, sprites of every
    // scenario range and one outside them.
    ContainerBuilder FullScenario()
    {
        // Leaves out the long description and the names of the monetary unit on purpose, so that
        // one load shows both values read from the file and defaults.
        ScenarioFolder::Content content;
        content.title = "Loaded Scenario";
        content.author = "Loader Author";
        ContainerBuilder builder = ScenarioFolder::Builder(content, "Orvex Saltra.orvx");
        builder.Add(FourCharCode("TEXT"), 1002, Text("2.5"));
        builder.Add(FourCharCode("TEXT"), 1003, Text("Short"));
        // Seven 16-bit fields starting with the year; the sixth, 7, comes back as the second.
        builder.Add(FourCharCode("DATE"), 1000, RecordBuilder(kOrder).U16(2006).U16(3).U16(4).U16(5).U16(6).U16(7).U16(0).Data());
        // The stored number of edits is 7, and the load is expected to give 8.
        builder.Add(FourCharCode("LONG"), 1000, RecordBuilder(kOrder).I32(7).Data());
        builder.Add(FourCharCode("TEXT"), 2000, Text("leagues"));
        // Negative on purpose: the scale has to come back as 128.0, without its sign.
        builder.Add(FourCharCode("DOUB"), 2001, Double(-128.0));
        // A negative amount of starting money has to come back as 0.
        builder.Add(FourCharCode("LONG"), 2004, RecordBuilder(kOrder).I32(-5).Data());
        // Six sheets: five lie in the four graphics ranges the load reads, and 52000 lies outside
        // them.
        for (uint32_t id : {20000u, 20001u, 30000u, 40000u, 60000u, 52000u})
            builder.Add(kSprite, id, Sheet());
        return builder;
    }

    // Writes the builder's file and leaves it as the one entry, at index 0. An assertion that
    // fails in here returns from this helper and not from the test that called it.
    void Discover(const ContainerBuilder& builder)
    {
        ASSERT_TRUE(folder.Write("Orvex Saltra.orvx", builder));
        ASSERT_TRUE(FindAllScenarios());
        ASSERT_EQ(numberScenarios, 1);
    }

    ScenarioFolder folder;
    LogCapture log;
    std::unique_ptr<SpriteManager> sprites;
    SavedGlobals saved;
};

TEST_F(ScenarioLoadingTest, RunsTheThirtyTwoStepsInOrderAndUnloads)
{
    Discover(FullScenario());
    // A detail other than 0 gives the graphics steps a reduction to apply, so the checks in the
    // loop can tell whether it was taken back.
    General::general->textureDetail = 8;
    ASSERT_TRUE(StartScenarioLoad(scenarioDefaultIndex));
    // Starting opens the file and takes over the entry's name and fingerprint; the scenario counts
    // as loaded only after EndScenarioLoad.
    EXPECT_EQ(scenarioLoaded, 0);
    EXPECT_STREQ(scenario.fileName.Data(), "Orvex Saltra.orvx");
    EXPECT_EQ(scenario.fingerprint, availableScenarios[0].fingerprint);

    // A global counter, so it starts from 0 here for the exact count below.
    loadScreenItemCounter = 0;
    std::vector<std::string> expected;
    for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
    {
        EXPECT_TRUE(ReadScenarioItem(world, step)) << step;
        // Each graphics step puts the resting reduction back.
        if (step == 2 || step == 3 || step == 4 || step == 29)
        {
            EXPECT_EQ(SpriteImage::loadingReductionFactor, 0u) << step;
            EXPECT_EQ(SpriteImage::minimumReductionSize, 256u) << step;
        }
        // Collected over the whole load and compared in one pass, so a function that ran in an
        // earlier step than its own is noticed as well.
        for (const std::string& function : kSteps[step])
            expected.push_back(Entry(function));
    }
    EXPECT_TRUE(InOrder(log.Content(), expected));
    // One progress call per sprite sheet of the four graphics ranges.
    EXPECT_EQ(loadScreenItemCounter, 5u);
    EXPECT_EQ(sprites->Count(), 5u);
    // The file holds this sheet, but no graphics step covers its id.
    EXPECT_FALSE(sprites->SpriteExists(52000));

    EXPECT_STREQ(scenario.name.Data(), "Loaded Scenario");
    EXPECT_STREQ(scenario.author.Data(), "Loader Author");
    EXPECT_STREQ(scenario.version.Data(), "2.5");
    EXPECT_STREQ(scenario.shortDescription.Data(), "Short");
    // No such resource was written, so the default stands and the gap is logged; the load goes on.
    EXPECT_STREQ(scenario.longDescription.Data(), "Unknown");
    EXPECT_TRUE(log.Contains("Could not read the scenario long description resource."));
    EXPECT_EQ(scenario.creationDate.year, 2006);
    EXPECT_EQ(scenario.creationDate.second, 7);
    EXPECT_EQ(scenario.numberEdits, 8u);
    EXPECT_STREQ(scenario.distanceUnitName.Data(), "leagues");
    EXPECT_DOUBLE_EQ(scenario.distanceUnitScale, 128.0);
    EXPECT_STREQ(scenario.singleMonetaryUnit.Data(), "credit");
    EXPECT_STREQ(scenario.pluralMonetaryUnit.Data(), "credits");
    EXPECT_EQ(scenario.startingMoney, 0u);
    EXPECT_EQ(gameCheckManager.playable, 1);
    EXPECT_EQ(gameCheckManager.scenarioType, 4u);

    // A sheet the rest of the program loaded from elsewhere survives the unload.
    ASSERT_TRUE(sprites->InitializeNewSprite(&scenarioResourceFile, 52000));
    // Comes after the extra sheet is read, because this closes the file that sheet comes from.
    ASSERT_TRUE(EndScenarioLoad());
    EXPECT_FALSE(scenarioResourceFile.IsOpen());
    EXPECT_EQ(scenarioLoaded, 1);
    EXPECT_TRUE(log.Contains(Entry("CreateAllScoreTables")));

    ASSERT_TRUE(DestroyScenarioData(world));
    EXPECT_EQ(scenarioLoaded, 0);
    // Six sheets were in memory, and the unload removes the five in its ranges.
    EXPECT_EQ(sprites->Count(), 1u);
    EXPECT_TRUE(sprites->SpriteExists(52000));
    EXPECT_TRUE(InOrder(log.Content(), {"Deleting scenario sprites.", "Deleting texture sprites.",
                                        "Deleting tile sprites.", "Deleting background map sprites.",
                                        "Clearing sound effects.", "Deleting particle layer resources.",
                                        "Deleting boss layer resources.", "Deleting ambient sound layer resources.",
                                        "Deleting map barrier layer resources.",
                                        "Deleting game level resources.",
                                        "All scenario resources successfully deleted."}));
    // Nothing left to delete: harmless.
    EXPECT_TRUE(DestroyScenarioData(world));
    EXPECT_EQ(sprites->Count(), 1u);
}

// Step numbers out of range are refused, while scenario indexes out of range are moved to the
// nearest entry.
TEST_F(ScenarioLoadingTest, StepsOutsideTheRangeAndClampedIndexes)
{
    for (const char* name : {"A.orvx", "B.orvx", "C.orvx", "D.orvx"})
        ASSERT_TRUE(folder.Write(name, ScenarioFolder::Content{.title = name}));
    ASSERT_TRUE(FindAllScenarios());
    ASSERT_EQ(numberScenarios, 4);

    // Valid steps are 0 to 31, so 32 is the first one past the end.
    EXPECT_FALSE(ReadScenarioItem(world, 32));
    EXPECT_FALSE(ReadScenarioItem(world, -1));

    ASSERT_TRUE(StartScenarioLoad(-5));
    EXPECT_EQ(scenarioIndex, 0);
    EXPECT_STREQ(scenarioName.Data(), availableScenarios[0].fileName.Data());
    ASSERT_TRUE(EndScenarioLoad());
    ASSERT_TRUE(StartScenarioLoad(99));
    // With four entries the last index is 3, and 99 becomes that.
    EXPECT_EQ(scenarioIndex, 3);
    EXPECT_STREQ(scenario.fileName.Data(), availableScenarios[3].fileName.Data());
    // The title read from the opened file has to match the entry's, which shows that the clamped
    // index also chose the file and not just the name.
    ASSERT_TRUE(ReadScenarioItem(world, 0));
    EXPECT_STREQ(scenario.name.Data(), availableScenarios[3].name.Data());
    ASSERT_TRUE(EndScenarioLoad());
}

TEST_F(ScenarioLoadingTest, AFailedStartIsReportedAndTheStepsStillRunSafely)
{
    Discover(FullScenario());
    // The file goes bad after discovery.
    ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.ScenariosPath() + "/Orvex Saltra.orvx",
                                             std::vector<uint8_t>(64, 0)));
    // The entry found earlier is still listed, so the failure comes from opening the file and not
    // from the index.
    EXPECT_FALSE(StartScenarioLoad(0));
    EXPECT_TRUE(log.Contains("Could not open the scenario resource file \"Orvex Saltra.orvx\"."));
    EXPECT_FALSE(scenarioResourceFile.IsOpen());

    // The load screen runs the steps all the same: every one takes its defaults,
    // and every manager is still asked to read, its refusal ending nothing.
    std::vector<std::string> asked;
    for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
    {
        // True even with no file open: a missing resource means a default, not a failed step.
        EXPECT_TRUE(ReadScenarioItem(world, step)) << step;
        // At most two names per step, the operation and its first reader. Further names, such as
        // the layer readers of step 29, are expected only where a file could be read. The minimum
        // also covers steps with a single name.
        for (size_t i = 0; i < std::min<size_t>(kSteps[step].size(), 2); i++)
            asked.push_back(Entry(kSteps[step][i]));
    }
    EXPECT_TRUE(InOrder(log.Content(), asked));
    EXPECT_STREQ(scenario.name.Data(), "Unknown");
    EXPECT_DOUBLE_EQ(scenario.distanceUnitScale, 256.0);
    // The default of 100 is for a missing amount; the negative one in the complete load gave 0
    // instead.
    EXPECT_EQ(scenario.startingMoney, 100u);
    EXPECT_EQ(sprites->Count(), 0u);

    // Without any scenario found there is nothing to open.
    std::filesystem::remove(folder.ScenariosPath() + "/Orvex Saltra.orvx");
    // Runs the discovery again so that the list is empty. Index 0 then has no entry to be moved
    // to, and the start has to fail.
    ASSERT_TRUE(FindAllScenarios());
    EXPECT_FALSE(StartScenarioLoad(0));
    EXPECT_TRUE(log.Contains("There is no scenario to load."));
}

TEST_F(ScenarioLoadingTest, AResourceListLoadsOnlyTheFirstLevelsResources)
{
    ContainerBuilder builder = FullScenario();
    // Level 0 lists a sound effect, sprite 20001 and a type the loader ignores.
    RecordBuilder list(kOrder);
    list.Header(ResourceListLayout::kType);
    // First table: the number of items for each of the 50 levels, 3 for level 0 and none for the
    // rest.
    for (uint32_t level = 0; level < 50; level++)
        list.U32(level == 0 ? 3 : 0);
    // Second table: where each level's items begin. Level 0 starts at item 0, and the others at 3,
    // just past its items.
    for (uint32_t level = 0; level < 50; level++)
        list.U32(level == 0 ? 0 : 3);
    list.Zeros(1024);
    // The items are pairs of type and id. Level 0 covers all three of them, the unknown type
    // included, which has to be passed over without failing the step.
    list.U32(FourCharCode("SEFF")).U32(20000).U32(kSprite).U32(20001).U32(FourCharCode("XXXX")).U32(5);
    builder.Add(ResourceListLayout::kType, ResourceListLayout::kResourceID, list.Data());
    // Called once the list is in the builder, since this is what writes the file.
    Discover(builder);

    ASSERT_TRUE(StartScenarioLoad(0));
    loadScreenItemCounter = 0;
    for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
        ASSERT_TRUE(ReadScenarioItem(world, step));
    // Six sheets are in the file, but the list names just 20001, so the ranges that were read
    // whole in the complete load are not read here.
    EXPECT_EQ(sprites->Count(), 1u);
    EXPECT_TRUE(sprites->SpriteExists(20001));
    // Only item 0 of the list reports progress (every tenth item does).
    EXPECT_EQ(loadScreenItemCounter, 1u);
    EXPECT_EQ(resourceListManager.levelResourcesLoaded[0], 1u);
    // The singular name: the listed sound effect is asked for by itself, unlike the reader of the
    // whole range in `kSteps`.
    EXPECT_TRUE(log.Contains(Entry("ReadSoundEffectResource")));
    ASSERT_TRUE(EndScenarioLoad());
}

} // namespace
