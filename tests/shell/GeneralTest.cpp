/*
 * Checks how stored preference records become settings, and how those settings then scale
 * quantities in the game. Each test gets its own preferences store and settings object. The record
 * tests put raw bytes into the store, call one of the two methods that read preferences, then look
 * at the settings fields and at the record left in the store, because a rejected record is
 * replaced by defaults. The volume tests also read the global music object, whose level follows
 * the music setting. The other tests set fields directly and call the conversions without going
 * through the store.
 */
#include "General.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "MFile.h"
#include "MPreferences.h"
#include "MStringLocalizer.h"
#include "Music.h"
#include "PreferencesFolder.h"
#include "SavedGlobals.h"

namespace {

// Returns a copy of the record as whole words and passes its byte length back through `length`. A
// missing record gives an empty vector, and the length is read only after the null check.
std::vector<uint32_t> StoredWords(MPreferences& store, uint32_t id, uint32_t* length)
{
    const uint8_t* data = store.GetPreferenceResource(id, length);
    std::vector<uint32_t> words;
    if (data == nullptr)
        return words;
    // Integer division drops a trailing partial word: 132 bytes give 33 words, and 18 bytes would
    // give 4.
    words.resize(*length / 4);
    // Copying bytes means the stored data needs no 4-byte alignment.
    std::memcpy(words.data(), data, words.size() * 4);
    return words;
}

// A record of `length` bytes whose first words are `words`, in this machine's
// byte order or, with `foreign`, in the other one.
std::vector<uint8_t> Record(std::vector<uint32_t> words, size_t length, bool foreign)
{
    // Zero filling makes words that are not given read as 0 in either byte order.
    std::vector<uint8_t> bytes(length, 0);
    // The second condition stops at the first word that would not fit. With length 16 the fourth
    // word still fits, since (3 + 1) * 4 is 16.
    for (size_t i = 0; i < words.size() && (i + 1) * 4 <= length; ++i)
    {
        // Flipped, a small value becomes a huge one: 3 turns into 0x03000000, or 50331648, while 0
        // stays 0.
        const uint32_t word = foreign ? MFile::FlipLong(words[i]) : words[i];
        std::memcpy(bytes.data() + i * 4, &word, 4);
    }
    return bytes;
}

// A settings object and a preferences store of their own; the program's
// singletons are put back afterwards.
class GeneralTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The globals are saved before either object exists, so whatever creating and initializing
        // them changes can be undone.
        saved.Save(MPreferences::preferences, General::general);
        store = std::make_unique<MPreferences>();
        ASSERT_TRUE(store->Initialize("settings-test.prefs"));
        settings = std::make_unique<General>();
        ASSERT_TRUE(settings->Initialize());
    }
    void TearDown() override
    {
        // This reverses SetUp: both objects are gone before the globals are restored, so nothing
        // their destructors do can disturb the restored values.
        settings.reset();
        store.reset();
        saved.Restore();
    }
    void Put(uint32_t id, const std::vector<uint8_t>& bytes)
    {
        // A fatal assertion in a helper leaves only the helper. The calling test is marked as
        // failed but carries on.
        ASSERT_TRUE(store->AddPreferenceResource(id, "Test", static_cast<uint32_t>(bytes.size()), bytes.data()));
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the store
    // and the settings.
    PreferencesFolder folder;
    std::unique_ptr<MPreferences> store;
    std::unique_ptr<General> settings;
    SavedGlobals saved;
};

TEST_F(GeneralTest, ConstructedValuesAndLocalizedNames)
{
    // Only the constructor has run, so `initialized` is still 0. The constructed distortionsOff of
    // 1 is not the default for a missing record, which the next test shows to be 0.
    General fresh;
    EXPECT_EQ(fresh.difficulty, 2u);
    EXPECT_EQ(fresh.distortionsOff, 1);
    EXPECT_EQ(fresh.firstRun, 1);
    EXPECT_EQ(fresh.textureDetail, 0u);
    EXPECT_EQ(fresh.initialized, 0);
    General::general = settings.get();

    // Index 8 is the highest texture detail that the clamped case below can produce.
    EXPECT_STREQ(settings->textureDetailNames[8], stringLocalizer.GetLocalizedString("Spartan"));
    EXPECT_STREQ(settings->difficultyBoardNames[3], stringLocalizer.GetLocalizedString("challenging"));
    EXPECT_STREQ(settings->gameTypeNames[3], stringLocalizer.GetLocalizedString("timed level"));
}

TEST_F(GeneralTest, FirstRunTakesDefaultsAndStoresBothRecords)
{
    // Nothing was put in the store, so this call takes the defaults, leaves firstRun at 1 and
    // writes a record of its own.
    settings->SetSettingsFromPreferences();
    EXPECT_EQ(settings->firstRun, 1);
    EXPECT_EQ(settings->difficulty, 2u);
    EXPECT_EQ(settings->distortionsOff, 0);
    uint32_t length = 0;
    EXPECT_EQ(StoredWords(*store, General::kOtherPreferencesID, &length)[0], 2u);
    EXPECT_EQ(length, General::kOtherPreferencesSize);

    settings->SetVolumesFromPreferences();
    EXPECT_EQ(settings->soundEffectsVolumeSetting, 4u);
    EXPECT_EQ(settings->vocalEffectsVolumeSetting, 8u);
    EXPECT_EQ(settings->droneEffectsVolumeSetting, 2u);
    EXPECT_EQ(settings->musicEffectsVolumeSetting, 4u);
    // A setting counts tenths: 8 gives a volume of 0.8, and the music setting of 4 also sets the
    // global level to 0.4.
    EXPECT_DOUBLE_EQ(settings->vocalEffectsVolume, 0.8);
    EXPECT_DOUBLE_EQ(music.volumeLevel, 0.4);
    const std::vector<uint32_t> audio = StoredWords(*store, General::kAudioPreferencesID, &length);
    EXPECT_EQ(length, General::kAudioPreferencesSize);
    ASSERT_EQ(audio.size(), 13u);
    EXPECT_EQ(audio[0], 4u);
    EXPECT_EQ(audio[3], 4u);
    // Words 0 to 3 hold the sound, vocal, drone and music settings in that order; the nine after
    // them are written as 0.
    for (size_t i = 4; i < audio.size(); ++i)
        EXPECT_EQ(audio[i], 0u) << "reserved word " << i;
}

struct OtherCase
{
    const char* name;
    std::vector<uint32_t> words;
    // Kept apart from the number of words, so that a record can be shorter or longer than the
    // standard size.
    size_t length;
    bool foreign;
    // Expected difficulty, graphical, background, texture, distortions off, first run.
    uint32_t expect[6];
};

TEST_F(GeneralTest, StoredDetailSettings)
{
    // Values too large are clamped one by one: 7 and 9 become 4, 3 becomes 2 and 4294967295
    // becomes 8, but a distortions word of 2 reads as 0. A short or flipped record is dropped
    // whole. The one-field case shows that a flipped last word is enough for that. An all-zero
    // record looks the same in both byte orders, so it is accepted.
    const OtherCase cases[] = {
        {"as stored", {3, 1, 1, 5, 1}, 132, false, {3, 1, 1, 5, 1, 0}},
        {"clamped", {7, 9, 3, 4294967295u, 2}, 132, false, {4, 4, 2, 8, 0, 0}},
        {"longer record", {1, 2, 0, 4, 0}, 200, false, {1, 2, 0, 4, 0, 0}},
        {"other byte order", {3, 1, 1, 5, 1}, 132, true, {2, 0, 0, 0, 0, 1}},
        {"other byte order, one field", {0, 0, 0, 0, 1}, 132, true, {2, 0, 0, 0, 0, 1}},
        {"cut short", {3, 1, 1, 5, 1}, 100, false, {2, 0, 0, 0, 0, 1}},
        {"all zero", {0, 0, 0, 0, 0}, 132, true, {0, 0, 0, 0, 0, 0}},
    };
    for (const OtherCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new object sets firstRun back to 1 and keeps values of the previous case from hiding a
        // field that was not read.
        settings = std::make_unique<General>();
        ASSERT_TRUE(settings->Initialize());
        Put(General::kOtherPreferencesID, Record(c.words, c.length, c.foreign));
        // The result is true for rejected records too; only firstRun tells the two outcomes apart.
        EXPECT_TRUE(settings->SetSettingsFromPreferences());
        EXPECT_EQ(settings->difficulty, c.expect[0]);
        EXPECT_EQ(settings->graphicalComplexity, c.expect[1]);
        EXPECT_EQ(settings->backgroundComplexity, c.expect[2]);
        EXPECT_EQ(settings->textureDetail, c.expect[3]);
        EXPECT_EQ(static_cast<uint32_t>(settings->distortionsOff), c.expect[4]);
        EXPECT_EQ(static_cast<uint32_t>(settings->firstRun), c.expect[5]);
        // A record that counted as missing is replaced by the defaults.
        uint32_t length = 0;
        const std::vector<uint32_t> stored = StoredWords(*store, General::kOtherPreferencesID, &length);
        if (c.expect[5] == 1)
        {
            EXPECT_EQ(length, General::kOtherPreferencesSize);
            ASSERT_FALSE(stored.empty());
            EXPECT_EQ(stored[0], 2u);
        }
        else
        {
            // An accepted record keeps its stored length, even the one of 200 bytes.
            EXPECT_EQ(length, c.length);
        }
    }
}

struct AudioCase
{
    const char* name;
    std::vector<uint32_t> words;
    size_t length;
    bool foreign;
    uint32_t expect[4];
    // Volumes have no firstRun flag to show a rejection, so each case says whether the record is
    // replaced.
    bool rewritten;
};

TEST_F(GeneralTest, StoredVolumes)
{
    // The 16-byte record holds all four volumes and is still rejected: the whole record must be
    // there, not just the words in use.
    const AudioCase cases[] = {
        {"as stored", {1, 2, 3, 10}, 52, false, {1, 2, 3, 10}, false},
        {"clamped", {11, 0, 10, 99}, 52, false, {10, 0, 10, 10}, false},
        {"other byte order", {1, 2, 3, 5}, 52, true, {4, 8, 2, 4}, true},
        {"cut short", {1, 2, 3, 5}, 16, false, {4, 8, 2, 4}, true},
        {"one word", {9}, 4, false, {4, 8, 2, 4}, true},
    };
    for (const AudioCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings = std::make_unique<General>();
        ASSERT_TRUE(settings->Initialize());
        Put(General::kAudioPreferencesID, Record(c.words, c.length, c.foreign));
        EXPECT_TRUE(settings->SetVolumesFromPreferences());
        EXPECT_EQ(settings->soundEffectsVolumeSetting, c.expect[0]);
        EXPECT_EQ(settings->vocalEffectsVolumeSetting, c.expect[1]);
        EXPECT_EQ(settings->droneEffectsVolumeSetting, c.expect[2]);
        EXPECT_EQ(settings->musicEffectsVolumeSetting, c.expect[3]);
        EXPECT_DOUBLE_EQ(settings->soundEffectsVolume, c.expect[0] * 0.1);
        EXPECT_DOUBLE_EQ(music.volumeLevel, c.expect[3] / 10.0);
        uint32_t length = 0;
        StoredWords(*store, General::kAudioPreferencesID, &length);
        EXPECT_EQ(length, c.rewritten ? General::kAudioPreferencesSize : c.length);
    }
}

TEST_F(GeneralTest, VolumeSettersRefuseValuesAboveTen)
{
    // The accepted 6 gives the refused 11 something to overwrite, so the checks below show that a
    // refusal changes neither setting nor level.
    ASSERT_TRUE(settings->SetMusicEffectsVolumeSetting(6));
    EXPECT_FALSE(settings->SetMusicEffectsVolumeSetting(11));
    EXPECT_EQ(settings->musicEffectsVolumeSetting, 6u);
    EXPECT_DOUBLE_EQ(settings->musicEffectsVolume, 0.6);
    EXPECT_DOUBLE_EQ(music.volumeLevel, 0.6);
    EXPECT_TRUE(settings->SetDroneEffectsVolumeSetting(10));
    EXPECT_DOUBLE_EQ(settings->droneEffectsVolume, 1.0);
    // The largest 32-bit value would pass an upper limit if it were compared as a signed -1.
    EXPECT_FALSE(settings->SetSoundEffectsVolumeSetting(4294967295ul));
    EXPECT_FALSE(settings->SetVocalEffectsVolumeSetting(12));
    // The music level follows only the music setting.
    EXPECT_DOUBLE_EQ(music.volumeLevel, 0.6);
}

TEST_F(GeneralTest, DifficultyAndComplexityConversions)
{
    struct Case
    {
        uint32_t difficulty;
        uint32_t complexity;
        double velocity, damage, rate;
        long quantity3, quantityMinus3, complexityQuantity1, complexityQuantity7;
    };
    // Velocity grows by a tenth per difficulty step and damage by a quarter, while the rate falls
    // by a fifth per complexity step. Quantities match adding 0.5 and cutting toward zero: at
    // difficulty 0, 3 becomes 2.4 and then 2, while -3 becomes -2.4, then -1.9 and then -1. The
    // last row is out of range and leaves its inputs unchanged.
    const Case cases[] = {
        {0, 0, 80.0, 50.0, 100.0, 2, -1, 1, 7},
        {1, 1, 90.0, 75.0, 80.0, 3, -2, 1, 6},
        {2, 2, 100.0, 100.0, 60.0, 3, -2, 1, 4},
        {3, 3, 110.0, 125.0, 40.0, 3, -2, 0, 3},
        {4, 4, 120.0, 150.0, 20.0, 4, -3, 0, 1},
        {5, 5, 100.0, 100.0, 100.0, 3, -3, 1, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.difficulty);
        settings->difficulty = c.difficulty;
        settings->graphicalComplexity = c.complexity;
        EXPECT_DOUBLE_EQ(settings->ConvertVelocityForDifficulty(100.0), c.velocity);
        EXPECT_DOUBLE_EQ(settings->ConvertAngularRateForDifficulty(100.0), c.velocity);
        EXPECT_DOUBLE_EQ(settings->ConvertDistanceForDifficulty(100.0), c.velocity);
        EXPECT_DOUBLE_EQ(settings->ConvertDamageForDifficulty(100.0), c.damage);
        EXPECT_DOUBLE_EQ(settings->ConvertRateForGraphicalComplexity(100.0), c.rate);
        EXPECT_EQ(settings->ConvertQuantityForDifficulty(3), c.quantity3);
        EXPECT_EQ(settings->ConvertQuantityForDifficulty(-3), c.quantityMinus3);
        EXPECT_EQ(settings->ConvertQuantityForGraphicalComplexity(1), c.complexityQuantity1);
        EXPECT_EQ(settings->ConvertQuantityForGraphicalComplexity(7), c.complexityQuantity7);
    }
}

TEST_F(GeneralTest, FirstRunDetailFromDisplayMemory)
{
    struct Case
    {
        double video, texture;
        int32_t firstRun;
        uint32_t textureDetail;
        int32_t distortionsOff;
    };
    // The smaller of the two memory sizes fits every first-run row: 0 with 128 gives the same
    // result as 32 with 32, and 128 with 64 the same as 48 with 48. In the last row firstRun is 0,
    // so little memory changes nothing.
    const Case cases[] = {
        {32.0, 32.0, 1, 3, 1},  {48.0, 48.0, 1, 1, 0},  {128.0, 128.0, 1, 5, 0},
        {0.0, 128.0, 1, 3, 1},  {128.0, 64.0, 1, 1, 0}, {16.0, 16.0, 0, 5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.video);
        settings->firstRun = c.firstRun;
        // Starting at 5 and 0 makes an untouched setting visible.
        settings->textureDetail = 5;
        settings->distortionsOff = 0;
        settings->SetVideoTextureMemory(c.video, c.texture);
        EXPECT_EQ(settings->textureDetail, c.textureDetail);
        EXPECT_EQ(settings->distortionsOff, c.distortionsOff);
    }
}

TEST_F(GeneralTest, CursorCallsStayBalancedAndCheatsReset)
{
    // Two hides followed by one show leave the cursor visible, so hides do not add up.
    settings->HideMouse();
    settings->HideMouse();
    EXPECT_TRUE(settings->IsMouseHidden());
    settings->ShowMouse();
    EXPECT_FALSE(settings->IsMouseHidden());

    settings->CheckCheats();
    EXPECT_EQ(settings->anyCheat, 0);
    // Setting a cheat does not change anyCheat until CheckCheats runs, whereas ResetCheats clears
    // both by itself.
    settings->doubleGoodiesCheat = 1;
    settings->CheckCheats();
    EXPECT_EQ(settings->anyCheat, 1);
    settings->ResetCheats();
    EXPECT_EQ(settings->anyCheat, 0);
    EXPECT_EQ(settings->doubleGoodiesCheat, 0);
}

} // namespace
