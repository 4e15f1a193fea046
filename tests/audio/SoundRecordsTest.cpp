// The sound effect ('SEFF') and sound category ('SCAT') records: reading in
// both byte orders, rebuilding the sound header, validation, refusals of
// records too short for what they claim, and the level resource lists.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>

#include "ByteCuts.h"
#include "AudioProbe.h"
#include "BigEndianRecordBuilder.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "ResourceListManager.h"
#include "SoundHeader.h"
#include "SoundRecordFixture.h"

namespace {

using Effect = SoundEffectPropertiesResource;
using Category = SoundCategoryPropertiesResource;
constexpr uint32_t kEmpty = Effect::kEmptySlot;

// Runs each of its tests once per byte order; the parameter is the order in which the records are
// written.
class StoredSoundRecords : public SoundRecordFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(StoredSoundRecords, EffectFieldsReadInEitherByteOrderAndTheHeaderIsRebuilt)
{
    const int order = GetParam();
    // 44100 frames of two 16-bit channels make the 176400 bytes, and at 44100 Hz they last the 1.0
    // s expected below in place of the stale 99.
    const MAudioResource tone = SoundRecords::Tone(44100, 44100, 2, 16);  // 176400 data bytes
    Effect fixed;
    SoundEffectManager::FillDefaultRecord(&fixed);
    // An empty slot sits between used ones. The order and the gap must survive loading, since
    // slots are compared as one block.
    const uint32_t slots[] = {1005, kEmpty, 1004, 7};
    std::memcpy(fixed.soundCategories, slots, sizeof(slots));
    fixed.volume = 0.75f;
    fixed.duration = 99.0f;       // stale
    fixed.headerReady = 1;        // stale: rebuilt anyway
    // A filler pattern, so that header bytes kept from the file instead of being rebuilt would
    // show up in the checks on the stored header.
    std::memset(fixed.soundHeader, 0xEE, sizeof(fixed.soundHeader));
    fixed.cueFlag = 1;
    fixed.cuePoint = 1234;
    ContainerBuilder builder(order);
    // The tone is packed behind the fixed part in the same byte order as the container around it;
    // the two must agree for the reader to convert correctly.
    builder.Add(Effect::kType, 20010, SoundEffectManager::MakeRecordData(fixed, tone, order), "Engine");
    Load(builder);

    ASSERT_EQ(effects.ResourceCount(), 1u);
    const Effect* record = effects.GetSoundEffect(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::memcmp(record->soundCategories, slots, sizeof(slots)), 0);
    EXPECT_FLOAT_EQ(record->volume, 0.75f);
    EXPECT_FLOAT_EQ(record->duration, 1.0f);
    EXPECT_EQ(record->headerReady, 1u);
    EXPECT_EQ(record->numberFrames, 44100u);
    EXPECT_EQ(record->cueFlag, 1u);
    EXPECT_EQ(record->cuePoint, 1234u);
    uint32_t storedOffset = 0;
    // Copied out with memcpy because the header is held as plain bytes. The value is read in the
    // machine's own order, so it is right for both parameters only if loading has converted or
    // rebuilt it.
    std::memcpy(&storedOffset, record->soundHeader + SoundHeaderLayout::kSampleOffset, 4);
    EXPECT_EQ(storedOffset, 64u);
    EXPECT_EQ(record->soundHeader[SoundHeaderLayout::kEncode], SoundHeader::kCompressedEncode);

    const SoundHeader* header = effects.GetSoundHeader(0);
    ASSERT_NE(header, nullptr);
    // The playable header points straight into the record's data and not at a copy, so it is
    // usable only as long as the manager keeps that record in place.
    EXPECT_EQ(header->sound.samples, effects.GetResourceDataPointer(0) + Effect::kSamplesOffset);
    EXPECT_EQ(header->sound.frames, 44100u);
    EXPECT_EQ(header->format, SoundHeader::kSwappedFormat);
}

// Loads four categories of which two survive: one valid, one corrected. The two short ones are
// dropped with a message, and an older version number does not spare a record from the size check.
TEST_P(StoredSoundRecords, CategoriesReadInEitherByteOrderAndAreCorrected)
{
    const int order = GetParam();
    ContainerBuilder builder(order);
    builder.Add(Category::kType, 1000, SoundRecords::Category(2, 2, order), "Voices");
    // Both values lie outside their ranges. Order mode 0 becomes 1, and volume class 9 is brought
    // down to 3.
    builder.Add(Category::kType, 1001, SoundRecords::Category(0, 9, order), "Out of range");
    auto wrongSize = SoundRecords::Category(1, 1, order);
    // Four bytes less than the 2088 a category must have.
    wrongSize.resize(2084);
    builder.Add(Category::kType, 1002, wrongSize, "Short");
    auto old = wrongSize;
    // The constant is written through memcpy on a little-endian machine. For a big-endian file
    // 0x00010101 lands as the bytes 01 01 01 00, which read as 0x01010100 in that order.
    const uint32_t oldVersion = order == ResourceLayout::kBigEndian ? 0x00010101 : 0x01010100;
    std::memcpy(old.data() + 8, &oldVersion, 4);  // 0x01010100 in the file's order
    builder.Add(Category::kType, 1003, old, "Old and short");
    // Created before Load, because the messages checked below are logged while the records are
    // read.
    LogCapture log;
    Load(builder);

    // Wrongly sized records go, older ones too: their fields could not be converted safely.
    ASSERT_EQ(categories.ResourceCount(), 2u);
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1002."));
    EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1003."));
    EXPECT_TRUE(log.Contains("The resource size was       2084 bytes."));
    EXPECT_TRUE(log.Contains("The resource size should be 2088 bytes."));
    const Category* voices = categories.GetSoundCategory(0);
    ASSERT_NE(voices, nullptr);
    EXPECT_EQ(voices->orderMode, 2u);
    EXPECT_EQ(voices->volumeClass, 2u);
    // Dropped records leave no hole, and both survivors keep their order: index 1 is resource
    // 1001.
    const Category* corrected = categories.GetSoundCategory(1);
    ASSERT_NE(corrected, nullptr);
    EXPECT_EQ(corrected->orderMode, 1u);
    EXPECT_EQ(corrected->reservedMode, 1u);
    EXPECT_EQ(corrected->volumeClass, 3u);
}

// Instantiates both tests above for each order and names the runs Big and Little, so a failure
// shows which conversion broke.
INSTANTIATE_TEST_SUITE_P(ByteOrders, StoredSoundRecords,
                         ::testing::Values(ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian),
                         [](const auto& info) { return info.param == ResourceLayout::kBigEndian ? "Big" : "Little"; });

// A category of an older version goes through the upgrade step and stays as
// stored (there is nothing to upgrade); the step answers for a held record
// only.
TEST_F(SoundRecordFixture, AnOlderCategoryPassesTheUpgradeStepUnchanged)
{
    // Full size on purpose: an old record that is too short would be dropped before its version
    // could matter.
    BigEndianRecordBuilder old(Category::kSize);
    // Eight four-byte words form the header, with the version third, at offset 8. The three fields
    // follow at offsets 32, 36 and 40.
    old.U32(0, FourCharCode("SCAT")).U32(4, FourCharCode("VERS")).U32(8, 0x01010100);
    old.U32(12, FourCharCode("Res1")).U32(16, FourCharCode("Res2")).U32(20, FourCharCode("Res3"));
    old.U32(24, FourCharCode("Res4")).U32(28, FourCharCode("----"));
    // All three values are within range, so validation has no reason to alter them and any change
    // would come from the upgrade.
    old.U32(32, 2).U32(36, 2).U32(40, 3);
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(Category::kType, 1000, old.Data(), "Old voices");
    Load(builder);

    ASSERT_EQ(categories.ResourceCount(), 1u);
    const Category* record = categories.GetSoundCategory(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->header[2], 0x01010100u) << "the version stays as stored";
    EXPECT_EQ(record->orderMode, 2u);
    EXPECT_EQ(record->reservedMode, 2u);
    EXPECT_EQ(record->volumeClass, 3u);

    // A copy of the bytes, since the step works on the held record; comparing against a pointer
    // into it would always match.
    std::vector<uint8_t> before(categories.GetResourceDataPointer(0),
                                categories.GetResourceDataPointer(0) + Category::kSize);
    EXPECT_TRUE(categories.UpdateSoundCategoryResource(0));
    EXPECT_EQ(std::memcmp(before.data(), categories.GetResourceDataPointer(0), Category::kSize), 0);

    LogCapture log;
    // One record is held, so index 1 is the first one out of range. The step must refuse it and
    // report both the index and the count.
    EXPECT_FALSE(categories.UpdateSoundCategoryResource(1));
    EXPECT_TRUE(log.Contains("The sound category resource index 1 is too large."));
    EXPECT_TRUE(log.Contains("There are only 1 sound category resources."));
}

TEST_F(SoundRecordFixture, ValidationClampsVolumeAndCueFlag)
{
    const MAudioResource tone = SoundRecords::Tone(22050, 100);
    const struct
    {
        float volume;
        uint32_t cueFlag;
        float expectedVolume;
        uint32_t expectedCue;
    } cases[] = {{3.5f, 0, 2.0f, 0}, {-1.0f, 1, 0.0f, 1}, {1.25f, 5, 1.25f, 1}};
    ContainerBuilder builder;
    uint32_t id = 20000;
    for (const auto& c : cases)
    {
        Effect fixed;
        SoundEffectManager::FillDefaultRecord(&fixed);
        fixed.volume = c.volume;
        fixed.cueFlag = c.cueFlag;
        // Asks the builder for its byte order, because this container is made with the default
        // order and the record must match it.
        builder.Add(Effect::kType, id++, SoundEffectManager::MakeRecordData(fixed, tone, builder.ByteOrder()));
    }
    Load(builder);
    ASSERT_EQ(effects.ResourceCount(), 3u);
    // Records keep the order in which they were added, so a row and its record share an index.
    for (uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(effects.GetSoundEffect(i)->volume, cases[i].expectedVolume);
        EXPECT_EQ(effects.GetSoundEffect(i)->cueFlag, cases[i].expectedCue);
    }
}

TEST_F(SoundRecordFixture, TwoRangesReadOneAfterTheOtherFromABigEndianFileStayCorrect)
{
    const MAudioResource tone = SoundRecords::Tone(22050, 2205);
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(Effect::kType, 20001, SoundRecords::Effect({1000}, 0.5f, tone, ResourceLayout::kBigEndian));
    builder.Add(Effect::kType, 30001, SoundRecords::Effect({1001}, 0.25f, tone, ResourceLayout::kBigEndian));
    builder.Add(Effect::kType, 40001, SoundRecords::Effect({1001}, 0.25f, tone, ResourceLayout::kBigEndian));
    // Opens the container directly instead of calling Load, so that the test decides which ranges
    // are read and when.
    ASSERT_TRUE(container.Open(builder));
    ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
    // The second read adds to the records already held. Converting the first range again would
    // swap its bytes back: category 1000, 0x000003E8, would turn into 0xE8030000.
    ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 30000, 31000, nullptr));
    // The first range is not converted a second time by the second read.
    ASSERT_EQ(effects.ResourceCount(), 2u);
    EXPECT_EQ(effects.GetSoundEffect(0)->soundCategories[0], 1000u);
    EXPECT_FLOAT_EQ(effects.GetSoundEffect(0)->volume, 0.5f);
    EXPECT_EQ(effects.GetSoundEffect(1)->soundCategories[0], 1001u);
    // 2205 frames at 22050 Hz.
    EXPECT_FLOAT_EQ(effects.GetSoundEffect(1)->duration, 0.1f);
    // One record read by itself, and one already held refused untouched.
    LogCapture log;
    // The ID is already held, so the read fails. The category checked afterwards shows that the
    // held record was not converted a second time on the way.
    EXPECT_FALSE(effects.ReadSoundEffectResource(container.File(), 20001));
    EXPECT_TRUE(log.Contains("Trying to load another resource with resource ID 20001."));
    EXPECT_EQ(effects.GetSoundEffect(0)->soundCategories[0], 1000u);
    // 40001 lies outside both ranges read above, so it is new and becomes index 2.
    EXPECT_TRUE(effects.ReadSoundEffectResource(container.File(), 40001));
    EXPECT_EQ(effects.GetSoundEffect(2)->soundCategories[0], 1001u);
    EXPECT_NE(effects.GetSoundHeader(2), nullptr);
}

// Cuts one good record at lengths that fall into different parts of it. A record that cannot be
// played still keeps its place in the list; what it lacks is a sound header, so callers must test
// that pointer for null.
TEST_F(SoundRecordFixture, RecordsWithoutAUsableSoundNeverGetAPlayableHeader)
{
    const MAudioResource tone = SoundRecords::Tone(22050, 1000);
    const int order = ResourceLayout::kBigEndian;
    const auto good = SoundRecords::Effect({1000}, 1.0f, tone, order);
    // The message in each row tells which check must stop the record: the fixed part ends at 644
    // bytes, the audio information comes next, and the WAVE data after that.
    const struct
    {
        const char* name;
        std::vector<uint8_t> data;
        const char* message;
    } cases[] = {
        {"shorter than its fixed part", std::vector<uint8_t>(good.begin(), good.begin() + 600),
         "shorter than its 644-byte fixed part"},
        {"only its fixed part", std::vector<uint8_t>(good.begin(), good.begin() + 644),
         "is 644 bytes, too short for its audio information"},
        {"cut inside its audio information", std::vector<uint8_t>(good.begin(), good.begin() + 663),
         "is 663 bytes, too short for its audio information"},
        {"shorter than its WAVE header", std::vector<uint8_t>(good.begin(), good.begin() + 700),
         "The sound data found was not in WAVE format."},
        {"a sound resource, not WAVE",
         [&] { auto d = good; std::memcpy(d.data() + Effect::kWaveOffset, "NONE", 4); return d; }(),
         "The sound data found was not in WAVE format."},
    };
    ContainerBuilder builder(order);
    uint32_t id = 20000;
    for (const auto& c : cases)
        builder.Add(Effect::kType, id++, c.data, c.name);
    // A record whose data chunk claims more than the record holds plays what it has.
    auto lying = good;
    // The tone has 1000 frames of two bytes. Losing 1000 of the 2000 bytes leaves 500 frames,
    // while the data chunk still claims them all.
    DropLastBytes(lying, 1000);
    builder.Add(Effect::kType, id++, lying, "cut");
    LogCapture log;
    Load(builder);
    constexpr uint32_t kCases = std::size(cases);
    // All records are counted, the broken ones too, so the index of each still matches its row and
    // the cut one comes last.
    ASSERT_EQ(effects.ResourceCount(), kCases + 1);
    for (uint32_t i = 0; i < kCases; ++i)
    {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(effects.GetSoundHeader(i), nullptr);
        EXPECT_TRUE(log.Contains(cases[i].message)) << log.Content();
        // The guard on the pointer lets a record shorter than its fixed part be refused outright;
        // one that is handed out must report no frames.
        if (cases[i].data.size() < Effect::kWaveOffset && effects.GetSoundEffect(i) != nullptr)
        {
            EXPECT_EQ(effects.GetSoundEffect(i)->numberFrames, 0u) << "no audio information, no frames";
        }
    }
    const SoundHeader* cut = effects.GetSoundHeader(kCases);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->sound.frames, 500u);
    EXPECT_TRUE(log.Contains("The sound data claims 2000 bytes, but only 1000 are present."));
    // None of them is a member of its category: they could never be heard.
    EXPECT_EQ(player.NumberSoundsInCategory(0), 0u);
}

TEST_F(SoundRecordFixture, ACategoryListsTheSoundEffectsThatNameIt)
{
    // Four effects tell the cases apart: 20010 names category 1005 in its first slot, 20011 in its
    // second, 20012 names another one, and 30001 names 1005 from a different ID range.
    const MAudioResource tone = SoundRecords::Tone(22050, 100);
    const int order = ResourceLayout::kBigEndian;
    ContainerBuilder builder(order);
    builder.Add(Category::kType, 1005, SoundRecords::Category(1, 1, order));
    builder.Add(Effect::kType, 20010, SoundRecords::Effect({1005, kEmpty}, 1.0f, tone, order));
    builder.Add(Effect::kType, 20011, SoundRecords::Effect({1004, 1005}, 1.0f, tone, order));
    builder.Add(Effect::kType, 20012, SoundRecords::Effect({1004}, 1.0f, tone, order));
    builder.Add(Effect::kType, 30001, SoundRecords::Effect({1005}, 1.0f, tone, order));
    Load(builder);
    // Loads 30001 as well. It names the category and is held, yet the two expected items do not
    // include it.
    ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 30000, 31000, nullptr));

    ResourceListManager lists;
    ResourceListManager* savedLists = ResourceListManager::resourceListManager;
    // Points the global at a local list for the two calls and then puts the old one back. No
    // assertion may stand between these lines: a failing one would return early and leave the
    // global pointing at a destroyed object.
    ResourceListManager::resourceListManager = &lists;
    categories.AddResourceListInfo(3, 1005);
    categories.AddResourceListInfo(3, 1999);  // not loaded: nothing
    ResourceListManager::resourceListManager = savedLists;

    // Two items from two calls: the unloaded category added nothing, and effects that name several
    // categories are listed once.
    ASSERT_EQ(lists.Items().Count(), 2);
    const uint32_t expected[] = {20010, 20011};
    for (int i = 0; i < 2; ++i)
    {
        const ResourceListItem* item = lists.Items().GetItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->level, 3u);
        EXPECT_EQ(item->type, Effect::kType);
        EXPECT_EQ(item->resourceID, expected[i]);
        EXPECT_STREQ(item->fromText, "sound");
        EXPECT_EQ(item->fromResourceID, 1005u);
    }
}

TEST_F(SoundRecordFixture, NewRecordsTakeTheFirstFreeIDs)
{
    // The call returns the index of the new record, not its ID. IDs start at 1000 and count up, so
    // the third record gets 1002.
    EXPECT_EQ(categories.CreateNewDefaultSoundCategory("First"), 0u);
    EXPECT_EQ(categories.GetResourceIDFromIndex(0), 1000u);
    categories.CreateNewDefaultSoundCategory("Second");
    categories.CreateNewDefaultSoundCategory("Third");
    EXPECT_EQ(categories.GetResourceIDFromIndex(2), 1002u);
    const Category* record = categories.GetSoundCategory(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->orderMode, 1u);
    EXPECT_EQ(record->volumeClass, 1u);

    // 1103 frames at 11025 Hz last slightly more than 0.1 s, hence the tolerance on the duration.
    const MAudioResource tone = SoundRecords::Tone(11025, 1103);
    // The last argument is where the search for a free ID begins; nothing is loaded yet, so 20000
    // itself is taken.
    const uint32_t index = effects.CreateNewDefaultSoundEffect("Blip", &tone, 20000);
    EXPECT_EQ(effects.GetResourceIDFromIndex(index), 20000u);
    EXPECT_NE(effects.GetSoundHeader(index), nullptr);
    EXPECT_NEAR(effects.GetSoundEffect(index)->duration, 0.1, 1e-3);
    // Starts at 0, so that the expected ID can only come from the call. The resource asked about
    // is one the manager already holds, which makes it its own duplicate.
    uint32_t duplicate = 0;
    EXPECT_TRUE(effects.DoesResourceAlreadyExist(effects.GetResource(index), &duplicate));
    EXPECT_EQ(duplicate, 20000u);
}

} // namespace

namespace {

using Category = SoundCategoryPropertiesResource;

// The demo scenario the data builder writes: its categories and sound effects
// read as the scenario loader reads them (big-endian, so the converting path)
// and every category playable.
TEST_F(SoundRecordFixture, TheDemoScenarioSoundsLoadAndEveryCategoryPlays)
{
    MPath folder;
    // The relative path is resolved against the working directory, so the test must run where the
    // build has put the data folder.
    FSRef reference{std::filesystem::absolute("Orvex Saltra Data/Scenarios").string()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference)) << "the build makes the data folder";
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
    ASSERT_TRUE(categories.ReadSoundCategoryResources(&file));
    ASSERT_TRUE(effects.ReadSoundEffectResources(&file, 20000, 21000, nullptr));
    // Both ranges are loaded, but only the first is sorted into categories below. The 30000 range
    // takes part in the last check, that each effect has a playable header.
    ASSERT_TRUE(effects.ReadSoundEffectResources(&file, 30000, 31000, nullptr));
    // The file is closed before anything plays: from here on the sounds must come from the records
    // in memory.
    file.CloseResourceFile();
    // Has to follow the reads, since it distributes the effects already held among the categories.
    ASSERT_TRUE(player.CategorizeSoundEffects(20000, 21000));

    // The last five: the player aircraft's warning speeches and its fall.
    const uint32_t members[] = {2, 3, 1, 1, 2, 1, 1, 1, 1, 1};
    // An assertion and not an expectation, because the loop below uses the same length to index
    // the categories.
    ASSERT_EQ(categories.ResourceCount(), std::size(members));
    std::vector<std::vector<int16_t>> heard;
    for (uint32_t c = 0; c < std::size(members); ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_EQ(player.NumberSoundsInCategory(c), members[c]);
        // Stops the previous category's sound, so that the next one finds the first channel free
        // and the expected channel is 0 each time.
        player.Silence(player.program);
        int16_t channel = -1;
        double duration = 0.0;
        EXPECT_TRUE(player.PlaySound(player.program, c, soundEffectsPriorityHigh, &duration, 0.0, &channel, true));
        EXPECT_EQ(channel, 0);
        // The duration reported by PlaySound, in seconds, becomes a frame count. The 100 extra
        // frames make sure that the end of the sound is rendered too.
        heard.push_back(AudioProbe::Render(mixer, static_cast<uint32_t>(duration * 44100) + 100));
        EXPECT_GT(AudioProbe::Peak(AudioProbe::Side(heard.back(), 0)), 2000);
    }
    // What each category sounded like, to look at.
    EXPECT_TRUE(platform::WritePicture("demo-scenario-sounds.png", AudioProbe::Waveforms(heard)));
    EXPECT_EQ(categories.GetSoundCategory(4)->orderMode, Category::kSequentialOrder);
    EXPECT_EQ(categories.GetSoundCategory(4)->volumeClass, Category::kVoiceVolume);
    // Goes through all effects, since playing one sound per category leaves the others in it
    // unheard.
    for (uint32_t i = 0; i < effects.ResourceCount(); ++i)
        EXPECT_NE(effects.GetSoundHeader(i), nullptr) << i;
}

} // namespace
