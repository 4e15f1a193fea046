// The sound category, sound effect and music track records read from a
// big-endian container whose bytes the test writes by hand from each
// record's documented layout: every number must come out of the manager's
// reader in host order, field by field, and the stored bytes that are not
// numbers (reserved areas, the little-endian WAVE file) exactly as stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "StoredRecordCheck.h"
#include "MAudioResource.h"
#include "MFile.h"
#include "MusicTrackManager.h"
#include "SavedGlobals.h"
#include "SoundRecordFixture.h"

namespace {

using K = stored_record::Kind;
using Stored = stored_record::StoredRecord;

constexpr uint32_t kNone = 99999999;
constexpr uint32_t kCategory = 1000;
constexpr uint32_t kEffect = 20000;
constexpr uint32_t kTrack = 1000;
// One second of 8-bit mono sound at 22050 Hz.
constexpr uint32_t kRate = 22050;
constexpr uint32_t kSamples = 22050;
constexpr uint32_t kWaveStart = 664;
// The effect's spare word and its four categories (the first the one read beside it).
constexpr uint32_t kSpareWord = 0x01020304;
constexpr uint32_t kCategories[4] = {kCategory, 1001, 1002, 1003};

// A little-endian number of `width` bytes, as a WAVE file keeps it.
std::string Little(uint32_t value, int width)
{
    std::string out;
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}

// The canonical WAVE file: RIFF header, a 16-byte format chunk (PCM, mono,
// 8 bits) and the data chunk with a ramp of samples.
std::string WaveFile()
{
    std::string wave = "RIFF" + Little(36 + kSamples, 4) + "WAVE" + "fmt " + Little(16, 4) + Little(1, 2) +
                       Little(1, 2) + Little(kRate, 4) + Little(kRate, 4) + Little(1, 2) + Little(8, 2) + "data" +
                       Little(kSamples, 4);
    for (uint32_t i = 0; i < kSamples; ++i)
        wave.push_back(static_cast<char>(i * 7));
    return wave;
}

Stored CategoryRecord()
{
    Stored r(2088, {STORED_RECORD_HEADER_AT(0, "SCAT", "\x01\x01\x01\x01"), {32, 1, K::Word, "orderMode"},
                    {36, 1, K::Word, "reservedMode"}, {40, 1, K::Word, "volumeClass"},
                    {44, 2044, K::Text, "reserved"}});
    // Inside the ranges validation keeps (1-2, 1-2, 1-3), and below their
    // tops: a value left unconverted reads huge and is cut to the top.
    r.Word(32, 1).Word(36, 1).Word(40, 2);
    return r;
}

Stored EffectRecord()
{
    const std::string wave = WaveFile();
    Stored r(kWaveStart + static_cast<uint32_t>(wave.size()),
             {STORED_RECORD_HEADER_AT(0, "SEFF", "\x01\x01\x01\x01"), {32, 1, K::Word, "reserved"},
              {36, 4, K::Word, "categoryID"}, {52, 1, K::Float, "volume"}, {56, 1, K::Float, "duration"},
              {60, 1, K::Word, "headerReady"}, {64, 1, K::Word, "frames"}, {68, 1, K::Word, "cueFlag"},
              {72, 1, K::Word, "cuePoint"}, {76, 244, K::Text, "reserved"}, {320, 68, K::Unchecked, "sound header"},
              {388, 256, K::Text, "reserved"}, {644, 5, K::Word, "audio info block"},
              {kWaveStart, static_cast<uint32_t>(wave.size()), K::Text, "WAVE file"}});
    r.Word(32, kSpareWord).Float(52, 1.5f).Word(68, 1).Word(72, kSamples / 2);
    for (uint32_t i = 0; i < 4; ++i)
        r.Word(36 + 4 * i, kCategories[i]);
    r.Text(76, "");  // validation clears it
    r.Text(kWaveStart, wave);
    // Built at load from the WAVE file, in host order: the sound header
    // (bytes 320-387, which holds an address and is not compared), the
    // duration, the header-ready flag, the frame count and the info block
    // (format 0, rate, bits, channels, data length).
    r.ExpectFloat(56, 1.0f).ExpectWord(60, 1).ExpectWord(64, kSamples);
    const uint32_t info[5] = {0, kRate, 8, 1, kSamples};
    for (uint32_t i = 0; i < 5; ++i)
        r.ExpectWord(644 + 4 * i, info[i]);
    return r;
}

// The numbers of the effect's fixed part that its writer converts (header
// ready, the sound header and the info block are built in memory and stay
// in the host's order), with the values the effect is read with.
Stored EffectSettings()
{
    Stored r(644, {{0, 32, K::Unchecked, "header"}, {32, 1, K::Word, "reserved"}, {36, 4, K::Word, "categoryID"},
                   {52, 2, K::Float, "volume, duration"}, {60, 4, K::Unchecked, "headerReady"},
                   {64, 3, K::Word, "frames, cueFlag, cuePoint"}, {76, 568, K::Unchecked, "texts and sound header"}});
    r.Word(32, kSpareWord).Float(52, 1.5f).Float(56, 1.0f).Word(64, kSamples).Word(68, 1).Word(72, kSamples / 2);
    for (uint32_t i = 0; i < 4; ++i)
        r.Word(36 + 4 * i, kCategories[i]);
    return r;
}

// Intro slot 0 names the effect read beside it; every other slot an ID that
// is not there, which resolving turns into no index.
Stored TrackRecord()
{
    Stored r(1472, {STORED_RECORD_HEADER_AT(0, "MUTR", "\x01\x01\x01\x01"), {32, 8, K::Word, "introID"},
                    {64, 8, K::Word, "introIndex"}, {96, 32, K::Word, "normalID"}, {224, 32, K::Word, "normalIndex"},
                    {352, 16, K::Word, "bossID"}, {416, 16, K::Word, "bossIndex"}, {480, 16, K::Word, "escortID"},
                    {544, 16, K::Word, "escortIndex"}, {608, 1, K::Float, "crossfadeTime"},
                    {612, 1, K::Float, "startDelay"}, {616, 856, K::Text, "reserved"}});
    const struct
    {
        uint32_t ids, indexes, count;
    } groups[] = {{32, 64, 8}, {96, 224, 32}, {352, 416, 16}, {480, 544, 16}};
    for (const auto& group : groups)
        for (uint32_t i = 0; i < group.count; ++i)
            r.ExpectWord(group.indexes + 4 * i, kNone);
    r.Word(32, kEffect).ExpectWord(64, 0);
    r.Text(616, "");  // validation zeroes it
    return r;
}

class AudioByteOrderTest : public SoundRecordFixture
{
protected:
    AudioByteOrderTest() : savedTracks(MusicTrackManager::musicTrackManager) {}
    void TearDown() override { MFile::currentEndianness = MFile::hostEndianness; }

    SavedGlobals savedTracks;
    MusicTrackManager tracks;
};

TEST_F(AudioByteOrderTest, CategoryEffectAndTrackRecordsComeOutInHostOrder)
{
    const Stored category = CategoryRecord(), effect = EffectRecord(), track = TrackRecord();
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(SoundCategoryPropertiesResource::kType, kCategory, category.Bytes())
        .Add(SoundEffectPropertiesResource::kType, kEffect, effect.Bytes())
        .Add(MusicTrackPropertiesResource::kType, kTrack, track.Bytes());
    Load(builder);
    ASSERT_TRUE(tracks.Initialize());
    ASSERT_TRUE(tracks.ReadMusicTrackResources(container.File(), nullptr));
    {
        SCOPED_TRACE("sound category");
        stored_record::ExpectHeld(categories, kCategory, category);
    }
    {
        SCOPED_TRACE("sound effect");
        stored_record::ExpectHeld(effects, kEffect, effect);
        // Written back for a big-endian file, its settings are in the bytes
        // of their layout again: this also shows a cue flag that validation
        // would cut back to 1 when read unconverted.
        uint32_t index = 0;
        ASSERT_TRUE(effects.GetResourceIndex(kEffect, &index));
        const std::vector<uint8_t> written = SoundEffectManager::MakeRecordData(
            *effects.GetSoundEffect(index), MAudioResource(), ResourceLayout::kBigEndian);
        EffectSettings().ExpectWrittenBigEndian(written);
    }
    {
        SCOPED_TRACE("music track");
        stored_record::ExpectHeld(tracks, kTrack, track);
        // Written back for a big-endian file, in the bytes of its layout
        // again, the index slots that resolving fills included.
        uint32_t index = 0;
        ASSERT_TRUE(tracks.GetResourceIndex(kTrack, &index));
        track.ExpectWrittenBigEndian(
            MusicTrackManager::MakeRecordData(*tracks.GetMusicTrack(index), ResourceLayout::kBigEndian));
    }
}

} // namespace
