// The sound category, sound effect and music track records read from a
// big-endian container whose bytes the test writes by hand from each
// record's documented layout: every number must come out of the manager's
// reader in host order, field by field, and the stored bytes that are not
// numbers (reserved areas, the little-endian WAVE file) exactly as stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "LayoutCheck.h"
#include "MAudioResource.h"
#include "MFile.h"
#include "MusicTrackManager.h"
#include "SavedGlobals.h"
#include "SoundRecordFixture.h"

namespace {

using LayoutCheck::Bytes;
using LayoutCheck::Floats;
using LayoutCheck::Words;
using Stored = LayoutCheck::Record;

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
    Stored r(2088, {Words("header", 0, 8), Words("orderMode", 32), Words("reservedMode", 36),
                    Words("volumeClass", 40), Bytes("reserved", 44, 2044)});
    r.VersionedHeader(Stored::Tag("SCAT"), 0x01010101);
    // Inside the ranges validation keeps (1-2, 1-2, 1-3), and below their
    // tops: a value left unconverted reads huge and is cut to the top.
    r.Word(32, 1).Word(36, 1).Word(40, 2);
    return r;
}

Stored EffectRecord()
{
    const std::string wave = WaveFile();
    Stored r(kWaveStart + static_cast<uint32_t>(wave.size()),
             {Words("header", 0, 8), Words("reserved", 32), Words("categoryID", 36, 4), Floats("volume", 52),
              Floats("duration", 56), Words("headerReady", 60), Words("frames", 64), Words("cueFlag", 68),
              Words("cuePoint", 72), Bytes("reserved", 76, 244), Bytes("reserved", 388, 256),
              Words("audio info block", 644, 5), Bytes("WAVE file", kWaveStart, static_cast<uint32_t>(wave.size()))});
    r.VersionedHeader(Stored::Tag("SEFF"), 0x01010101);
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
    Stored r(644, {Words("reserved", 32), Words("categoryID", 36, 4), Floats("volume, duration", 52, 2),
                   Words("frames, cueFlag, cuePoint", 64, 3)});
    r.Word(32, kSpareWord).Float(52, 1.5f).Float(56, 1.0f).Word(64, kSamples).Word(68, 1).Word(72, kSamples / 2);
    for (uint32_t i = 0; i < 4; ++i)
        r.Word(36 + 4 * i, kCategories[i]);
    return r;
}

// Intro slot 0 names the effect read beside it; every other slot an ID that
// is not there, which resolving turns into no index.
Stored TrackRecord()
{
    Stored r(1472, {Words("header", 0, 8), Words("introID", 32, 8), Words("introIndex", 64, 8),
                    Words("normalID", 96, 32), Words("normalIndex", 224, 32), Words("bossID", 352, 16),
                    Words("bossIndex", 416, 16), Words("escortID", 480, 16), Words("escortIndex", 544, 16),
                    Floats("crossfadeTime", 608), Floats("startDelay", 612), Bytes("reserved", 616, 856)});
    r.VersionedHeader(Stored::Tag("MUTR"), 0x01010101);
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
    builder.Add(SoundCategoryPropertiesResource::kType, kCategory, category.BigEndian())
        .Add(SoundEffectPropertiesResource::kType, kEffect, effect.BigEndian())
        .Add(MusicTrackPropertiesResource::kType, kTrack, track.BigEndian());
    Load(builder);
    ASSERT_TRUE(tracks.Initialize());
    ASSERT_TRUE(tracks.ReadMusicTrackResources(container.File(), nullptr));
    {
        SCOPED_TRACE("sound category");
        LayoutCheck::ExpectHeld(categories, kCategory, category);
    }
    {
        SCOPED_TRACE("sound effect");
        LayoutCheck::ExpectHeld(effects, kEffect, effect);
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
        LayoutCheck::ExpectHeld(tracks, kTrack, track);
        // Written back for a big-endian file, in the bytes of its layout
        // again, the index slots that resolving fills included.
        uint32_t index = 0;
        ASSERT_TRUE(tracks.GetResourceIndex(kTrack, &index));
        track.ExpectWrittenBigEndian(
            MusicTrackManager::MakeRecordData(*tracks.GetMusicTrack(index), ResourceLayout::kBigEndian));
    }
}

} // namespace
