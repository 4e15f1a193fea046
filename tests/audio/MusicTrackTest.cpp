// Music track records and the music track player on the null mixer with a
// hand-driven system clock: reading and correcting records, the fallback
// order of chunk picks, chunks chained at their cue times, long delays split
// into waits, the crossfade of a kind change and the fade-out of a track.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "AudioProbe.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "MusicTrackPlayer.h"
#include "PlatformClock.h"
#include "SharedWorld.h"
#include "World.h"
#include "SoundHeader.h"
#include "SoundRecordFixture.h"
#include "VideoTimer.h"

namespace {

using Track = MusicTrackPropertiesResource;
using Effect = SoundEffectPropertiesResource;

// Time for the track player, moved on by hand in Advance. SetUp puts it back to 1000, so a track
// started right away has been playing for manualClock - 1000 seconds.
double manualClock = 0.0;
double ManualClock()
{
    return manualClock;
}

constexpr uint32_t kRate = 22050;

// A 'SEFF' record of a sine of `frequency` Hz lasting `seconds`, its cue point
// at `cue` seconds (none when negative: the cue is then its end).
std::vector<uint8_t> Chunk(double frequency, double seconds, double cue, int order)
{
    // The sine is wrapped as a wave file, loaded as an audio resource and joined to a default
    // effect record, which is then written in the byte order asked for.
    const auto frames = static_cast<uint32_t>(seconds * kRate);
    const auto samples = AudioProbe::Sine(frequency, kRate, frames, 1, 12000);
    const auto wave = SoundData::WriteWave(kRate, 16, 1, samples.data(), frames);
    MAudioResource audio;
    audio.InitializeFromAudioData(wave.data(), static_cast<uint32_t>(wave.size()));
    Effect fixed;
    SoundEffectManager::FillDefaultRecord(&fixed);
    if (cue >= 0.0)
    {
        // The cue is stored in whole frames: 0.25 s * 22050 = 5512.5 becomes 5512, which reads
        // back as 0.24998 s. Tests on cue times need a tolerance for that.
        fixed.cueFlag = 1;
        fixed.cuePoint = static_cast<uint32_t>(cue * kRate);
    }
    return SoundEffectManager::MakeRecordData(fixed, audio, order);
}

// A track naming `intro`, `normal`, `boss` and `escort` sound IDs in its first slots.
Track MakeTrack(std::vector<uint32_t> intro, std::vector<uint32_t> normal, std::vector<uint32_t> boss,
                std::vector<uint32_t> escort, float crossfade = 0.5f, float delay = 0.25f)
{
    // The defaults go in first, so slots beyond the given lists stay empty. The copies below do
    // not check lengths: a list must fit the slots of its kind.
    Track track;
    MusicTrackManager::FillDefaultRecord(&track);
    std::copy(intro.begin(), intro.end(), track.introSoundIDs);
    std::copy(normal.begin(), normal.end(), track.normalSoundIDs);
    std::copy(boss.begin(), boss.end(), track.bossSoundIDs);
    std::copy(escort.begin(), escort.end(), track.escortSoundIDs);
    track.crossfadeTime = crossfade;
    track.startDelay = delay;
    return track;
}

class MusicTracks : public SoundRecordFixture
{
protected:
    // savedTracks is declared ahead of tracks and player, so it takes the two global pointers
    // before either is constructed and is destroyed after both.
    MusicTracks() : savedTracks(MusicTrackManager::musicTrackManager, MusicTrackPlayer::musicTrackPlayer) {}

    void SetUp() override
    {
        SoundRecordFixture::SetUp();
        // The clock and its override are in place before the player is set up, so no test sees
        // real time.
        manualClock = 1000.0;
        platform::SetClockOverride(ManualClock);
        // A fixed seed makes the random chunk picks the same on every run.
        world.random.Seed(12345);
        ASSERT_TRUE(tracks.Initialize());
    }
    void TearDown() override
    {
        mixer.Close();
        platform::SetClockOverride(nullptr);
    }

    // Sound effects 20000 (intro, 440 Hz, 1 s), 20001-20002 (normal, 880 Hz,
    // 0.5 s, cue 0.25 s), 20003-20004 (boss, 660 Hz, 2 s), and `records`.
    void LoadTracks(const std::vector<std::vector<uint8_t>>& records, int order = ResourceLayout::kBigEndian)
    {
        // The effects are added in ID order and so get the indexes 0 to 4, which the tests expect
        // in the resolved tracks. Records passed in must already be written in the same byte order
        // as the container.
        ContainerBuilder builder(order);
        builder.Add(Effect::kType, 20000, Chunk(440.0, 1.0, -1.0, order));
        builder.Add(Effect::kType, 20001, Chunk(880.0, 0.5, 0.25, order));
        builder.Add(Effect::kType, 20002, Chunk(880.0, 0.5, 0.25, order));
        builder.Add(Effect::kType, 20003, Chunk(660.0, 2.0, -1.0, order));
        builder.Add(Effect::kType, 20004, Chunk(660.0, 2.0, -1.0, order));
        // Track records are numbered from 1000 in the order given.
        uint32_t id = 1000;
        for (const auto& record : records)
            builder.Add(Track::kType, id++, record);
        // The effects are loaded before the tracks are read, because reading a track turns its
        // sound IDs into indexes of loaded effects.
        Load(builder);
        ASSERT_TRUE(tracks.ReadMusicTrackResources(container.File(), nullptr));
    }

    void StartPlayer(uint32_t trackIndex)
    {
        // The player is given the address of musicFactor, not its value. The order is fixed: set
        // up, choose the track, then play; a play state of 1 means playing.
        ASSERT_TRUE(player.Initialize(&musicFactor, &mixer));
        ASSERT_TRUE(player.StartMusicTrackPlayer(trackIndex));
        player.StartPlayingTrack();
        ASSERT_EQ(player.playState, 1);
    }

    // Moves the clock and the output on together in steps of 10 ms, updating
    // the player after each; keeps what was rendered.
    void Advance(double seconds)
    {
        // Rounding matters: a quotient a hair under a whole number would lose a step if truncated.
        const auto steps = static_cast<int>(std::lround(seconds / 0.01));
        for (int i = 0; i < steps; ++i)
        {
            // 441 frames are 10 ms at 44100 Hz. The output is rendered before the clock moves, so
            // the player reacts only at the end of a step, and times it acts on can be a step or
            // so late.
            const auto part = AudioProbe::Render(mixer, 441);
            rendered.insert(rendered.end(), part.begin(), part.end());
            manualClock += 0.01;
            player.Update();
        }
    }

    // The left side of what was rendered between `from` and `to` seconds after the start.
    std::vector<int16_t> Window(double from, double to) const
    {
        // Seconds become whole frames first and are doubled afterwards, so the index always falls
        // on a left sample: 0.1 s is frame 4410, sample 8820. The end is cut to what was rendered,
        // but the start must lie within it.
        const auto first = static_cast<size_t>(from * 44100) * 2;
        const auto last = std::min(static_cast<size_t>(to * 44100) * 2, rendered.size());
        std::vector<int16_t> stereo(rendered.begin() + static_cast<std::ptrdiff_t>(first),
                                    rendered.begin() + static_cast<std::ptrdiff_t>(last));
        return AudioProbe::Side(stereo, 0);
    }

    SavedGlobals savedTracks;
    MusicTrackManager tracks;
    MusicTrackPlayer player;
    double musicFactor = 1.0;
    // Interleaved stereo of everything Advance rendered. Window counts from its first sample, so
    // output rendered any other way would shift the times.
    std::vector<int16_t> rendered;
};

TEST_F(MusicTracks, RecordsAreReadCorrectedAndResolved)
{
    // The crossfade of 0.05 s, the negative delay and the reserved value set below are all out of
    // order on purpose. Reading must turn them into 0.1, 0 and 0.
    Track good = MakeTrack({20000}, {20001, 20002}, {20003}, {}, 0.05f, -1.0f);
    good.reserved[5] = 7;
    // Three damaged copies of the good record: one byte short, one byte long, and one with a
    // changed header byte.
    std::vector<uint8_t> shortRecord = MusicTrackManager::MakeRecordData(good, ResourceLayout::kBigEndian);
    shortRecord.pop_back();
    std::vector<uint8_t> longRecord = MusicTrackManager::MakeRecordData(good, ResourceLayout::kBigEndian);
    longRecord.push_back(0);
    std::vector<uint8_t> headerless = MusicTrackManager::MakeRecordData(good, ResourceLayout::kBigEndian);
    headerless[7] = 'x';
    LogCapture log;
    LoadTracks({MusicTrackManager::MakeRecordData(good, ResourceLayout::kBigEndian), shortRecord, longRecord,
                headerless});

    ASSERT_EQ(tracks.ResourceCount(), 1u) << "records of another size or without the header are refused";
    EXPECT_EQ(tracks.GetResourceIDFromIndex(0), 1000u);
    const Track* read = tracks.GetMusicTrack(0);
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->crossfadeTime, 0.1f);
    EXPECT_FLOAT_EQ(read->startDelay, 0.0f);
    EXPECT_EQ(read->reserved[5], 0);
    // Indexes follow the order in which LoadTracks added the effects: 20000 is 0, 20002 is 2 and
    // 20003 is 3.
    EXPECT_EQ(read->introSoundIndexes[0], 0u);
    EXPECT_EQ(read->normalSoundIndexes[1], 2u);
    EXPECT_EQ(read->bossSoundIndexes[0], 3u);
    EXPECT_EQ(read->escortSoundIndexes[0], Track::kEmptySlot);
    // An empty slot names none: it is not looked up, and nothing is missing.
    EXPECT_FALSE(log.Contains("99999999")) << log.Content();
    EXPECT_FALSE(log.Contains("There were problems finding all the external references for the music track."));
}

TEST_F(MusicTracks, PicksFallBackInOrderAndNeverRepeatAChunk)
{
    // Each track has chunks of one kind only; intro slots 5 to 8 are not played.
    Track introLate = MakeTrack({}, {20001, 20002}, {}, {});
    // Index 4 is the fifth intro slot, past those that are played, so this track must behave as if
    // it had no intro.
    introLate.introSoundIDs[4] = 20000;
    const std::vector<Track> records = {
        MakeTrack({}, {20001, 20002}, {}, {}),  // 0: normal only
        MakeTrack({}, {}, {20003}, {}),         // 1: one boss chunk
        introLate,                              // 2
        MakeTrack({}, {}, {}, {20004}),         // 3: escort only
        MakeTrack({20000}, {}, {20003}, {}),    // 4: intro and boss
        MakeTrack({}, {}, {}, {}),              // 5: nothing
    };
    std::vector<std::vector<uint8_t>> data;
    for (const Track& track : records)
        data.push_back(MusicTrackManager::MakeRecordData(track, ResourceLayout::kBigEndian));
    LoadTracks(data);
    ASSERT_EQ(tracks.ResourceCount(), records.size());

    // The kind each request (intro, normal, boss, escort) is served by.
    const uint32_t expected[][4] = {
        {2, 2, 2, 2}, {3, 3, 3, 3}, {2, 2, 2, 2}, {4, 4, 4, 4}, {1, 3, 3, 3},
    };
    MusicTrack track;
    ASSERT_TRUE(track.Initialize());
    for (uint32_t t = 0; t < 5; ++t)
    {
        ASSERT_TRUE(track.StartMusicTrack(tracks.GetMusicTrack(t)));
        for (uint32_t request = 1; request <= 4; ++request)
        {
            SCOPED_TRACE(testing::Message() << "track " << t << " request " << request);
            ASSERT_TRUE(track.PickNextChunk(request, nullptr, nullptr, nullptr, nullptr));
            EXPECT_EQ(track.lastType, expected[t][request - 1]);
        }
        // 5 is past the last kind and is refused, even though the track has chunks to fall back
        // on.
        EXPECT_FALSE(track.PickNextChunk(5, nullptr, nullptr, nullptr, nullptr));
    }
    ASSERT_TRUE(track.StartMusicTrack(tracks.GetMusicTrack(5)));
    EXPECT_FALSE(track.PickNextChunk(MusicTrack::chunkNormal, nullptr, nullptr, nullptr, nullptr));

    // Two normal chunks alternate; the cue comes from the record's cue point.
    ASSERT_TRUE(track.StartMusicTrack(tracks.GetMusicTrack(0)));
    // Starting from kNone lets the first pick pass the comparison. A lone chunk does repeat, as
    // track 1 showed above by serving four requests; with two, the same one must not come twice
    // running.
    uint32_t last = MusicTrack::kNone;
    for (int i = 0; i < 50; ++i)
    {
        double duration = 0.0, cue = 0.0;
        ASSERT_TRUE(track.PickNextChunk(MusicTrack::chunkNormal, nullptr, &duration, &cue, nullptr));
        ASSERT_NE(track.lastChunk, last);
        last = track.lastChunk;
        EXPECT_NEAR(duration, 0.5, 1e-6);
        EXPECT_NEAR(cue, 0.25, 1e-4);
    }
}

TEST_F(MusicTracks, ChunksFollowEachOtherAtTheirCueTimesWithoutAGap)
{
    LoadTracks({MusicTrackManager::MakeRecordData(MakeTrack({20000}, {20001, 20002}, {20003}, {}),
                                                  ResourceLayout::kBigEndian)});
    const double start = manualClock;
    StartPlayer(0);
    // The next chunk is queued as soon as the first one plays. The intro has no cue point, so its
    // cue is its end, 1 s after the start.
    EXPECT_EQ(player.slots[0].state, musicSlotPlaying);
    EXPECT_EQ(player.slots[1].state, musicSlotQueued);
    EXPECT_DOUBLE_EQ(player.slots[1].startTime, start + 1.0);

    std::vector<double> starts;
    // Three seconds in single steps, looking at the slots after each. A chunk lasts 0.5 s but its
    // successor starts after 0.25 s, so two can be playing at once. The first condition leaves out
    // the intro, and the 0.1 s margin records each start only once.
    for (int i = 0; i < 300; ++i)
    {
        Advance(0.01);
        for (const MusicTrackSlot& slot : player.slots)
            if (slot.state == musicSlotPlaying && slot.startTime > start + 0.5 &&
                (starts.empty() || slot.startTime > starts.back() + 0.1))
                starts.push_back(slot.startTime);
    }
    // The first normal chunk at the intro's end, then one every cue time (0.25 s).
    ASSERT_GE(starts.size(), 8u);
    // The eighth chunk is due at 1.0 + 7 * 0.25 = 2.75 s. The tolerance allows for two 10 ms
    // steps.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(starts[i] - start, 1.0 + 0.25 * static_cast<double>(i), 0.021) << i;

    // The windows stay 0.1 s clear of the change from intro to normal chunks, so each holds a
    // single pitch.
    EXPECT_NEAR(AudioProbe::Frequency(Window(0.1, 0.9), 44100), 440.0, 3.0);
    EXPECT_NEAR(AudioProbe::Frequency(Window(1.1, 2.9), 44100), 880.0, 3.0);
    // Each 50 ms window holds over twenty periods of either tone, so a low peak can only come from
    // a gap.
    for (double t = 0.0; t < 2.95; t += 0.05)
        ASSERT_GT(AudioProbe::Peak(Window(t, t + 0.05)), 1500) << "silence at " << t;
}

TEST_F(MusicTracks, DelaysAreQueuedAsWaitsOfAtMostEightSeconds)
{
    // Waits count 2000 to the second, so 8 s is 16000 and 20 s splits into 8 + 8 + 4. For 200 s,
    // fifteen full pieces cover 120 s and the sixteenth takes the other 80 s as 160000. A delay of
    // 600 s gives no waits at all, like zero or a negative one.
    const struct
    {
        double delay;
        std::vector<uint32_t> waits;
    } cases[] = {
        {20.0, {16000, 16000, 8000}}, {8.0, {16000}}, {0.5, {1000}}, {0.0, {}}, {-1.0, {}}, {600.0, {}},
        // Past 16 pieces the rest goes in one wait: a voice holds only 32 commands.
        {200.0, {16000, 16000, 16000, 16000, 16000, 16000, 16000, 16000, 16000, 16000, 16000, 16000, 16000, 16000,
                 16000, 160000}},
    };
    for (const auto& c : cases)
    {
        // SplitDelay fills the caller's array, which needs room for kMostWaitPieces entries, and
        // returns how many it used.
        uint32_t waits[MusicTrackPlayer::kMostWaitPieces];
        const uint32_t n = MusicTrackPlayer::SplitDelay(c.delay, waits);
        EXPECT_EQ(std::vector<uint32_t>(waits, waits + n), c.waits) << c.delay;
    }

    // End to end: a boss chunk waiting 20 s starts fading in 20 s later.
    LoadTracks({MusicTrackManager::MakeRecordData(MakeTrack({}, {20001, 20002}, {20003}, {}, 0.5f, 20.0f),
                                                  ResourceLayout::kBigEndian)});
    // This track has no intro, so a normal chunk is playing when the boss kind is asked for.
    StartPlayer(0);
    Advance(0.3);
    const double change = manualClock;
    player.SetChunkType(MusicTrack::chunkBoss);
    // -1 means no slot was found; the assertion after the loop stops the test before it could be
    // used as an index.
    int32_t waiting = -1;
    for (uint32_t s = 0; s < MusicTrackPlayer::kSlots; ++s)
        if (player.slots[s].state == musicSlotWaiting)
            waiting = static_cast<int32_t>(s);
    ASSERT_GE(waiting, 0);
    // Checked on both sides of the due time: still waiting at 19.9 s, and at 20.1 s inside the 0.5
    // s fade-in.
    Advance(19.9);
    EXPECT_EQ(player.slots[waiting].state, musicSlotWaiting);
    Advance(0.2);
    EXPECT_EQ(player.slots[waiting].state, musicSlotFadingIn);
    EXPECT_NEAR(player.slots[waiting].startTime - change, 20.0, 0.021);
}

TEST_F(MusicTracks, AKindChangeCrossfadesAndAFadeOutStopsTheTrack)
{
    LoadTracks({MusicTrackManager::MakeRecordData(MakeTrack({20000}, {20001, 20002}, {20003, 20004}, {}, 0.5f, 0.25f),
                                                  ResourceLayout::kBigEndian)});
    StartPlayer(0);
    // The intro ends at 1.0 s, so by 1.6 s normal chunks are running.
    Advance(1.6);
    ASSERT_EQ(player.currentType, MusicTrack::chunkNormal);
    player.SetChunkType(MusicTrack::chunkNormal);  // the current kind: nothing changes
    int32_t playing = -1;
    for (uint32_t s = 0; s < MusicTrackPlayer::kSlots; ++s)
        if (player.slots[s].state == musicSlotPlaying && playing < 0)
            playing = static_cast<int32_t>(s);
    ASSERT_GE(playing, 0);
    // What is left of the 0.5 s chunk: one that started 1.5 s into the track has about 0.4 s to
    // go.
    const double remaining = player.slots[playing].startTime + 0.5 - manualClock;

    const double change = manualClock;
    player.SetChunkType(MusicTrack::chunkBoss);
    EXPECT_EQ(player.slots[playing].state, musicSlotFadingOut);
    // The fade-out lasts no longer than the chunk itself or the crossfade time of 0.5 s, and at
    // least 0.1 s: 0.4 s left fades over 0.4 s, 0.05 s left would fade over 0.1 s.
    EXPECT_NEAR(player.slots[playing].fadeOutDuration, std::clamp(remaining, 0.1, 0.5), 1e-9);
    uint32_t queued = 0, waiting = 0;
    int32_t fading = -1;
    for (uint32_t s = 0; s < MusicTrackPlayer::kSlots; ++s)
    {
        queued += player.slots[s].state == musicSlotQueued ? 1 : 0;
        if (player.slots[s].state == musicSlotWaiting)
        {
            ++waiting;
            fading = static_cast<int32_t>(s);
        }
    }
    EXPECT_EQ(waiting, 1u) << "the boss chunk waits the start delay, then fades in";
    EXPECT_EQ(queued, 1u) << "the normal chunk queued ahead was cancelled; the next boss chunk is queued";
    ASSERT_GE(fading, 0);
    // The waiting chunk already has its voice, held at zero gain until the fade-in starts.
    EXPECT_EQ(mixer.Gain(player.slots[fading].voice), 0u);

    // The delay uses up the first 0.25 s, and the next 0.25 s is half of the 0.5 s crossfade,
    // hence a factor of 0.5.
    Advance(0.25 + 0.25);  // the start delay and half the crossfade
    EXPECT_EQ(player.slots[fading].state, musicSlotFadingIn);
    EXPECT_NEAR(player.slots[fading].fadeFactor, 0.5, 0.05);
    // The fade-in is due to end 0.75 s after the change; this goes on to 0.8 s.
    Advance(0.3);
    EXPECT_EQ(player.slots[fading].state, musicSlotPlaying);
    // Two 16-bit gains share the word, and 0x100 is the full level of each.
    EXPECT_EQ(mixer.Gain(player.slots[fading].voice), 0x01000100u) << "the fade-in ends at the full level";
    // By now the slot may have been given another chunk, so the check is only that the fade is
    // over.
    EXPECT_NE(player.slots[playing].state, musicSlotFadingOut);
    // Only the boss chunk sounds once the normal chunk has faded out.
    const double changed = change - 1000.0;
    EXPECT_NEAR(AudioProbe::Frequency(Window(changed + 0.6, changed + 0.8), 44100), 660.0, 3.0);

    // Half a second brings the gain from 256 to about 128, so the whole fade takes about a second.
    // Play state 2 is fading out and 0 is stopped, reached within the 1.1 s advanced here.
    player.FadeOutTrack();
    Advance(0.5);
    EXPECT_EQ(player.playState, 2);
    EXPECT_NEAR(static_cast<double>(mixer.Gain(player.slots[fading].voice) & 0xFFFF), 128.0, 6.0);
    Advance(0.6);
    EXPECT_EQ(player.playState, 0);
    for (const MusicTrackSlot& slot : player.slots)
        EXPECT_EQ(slot.state, musicSlotFree);
    // 88200 samples make one second of stereo, so this is the time at which the track had already
    // stopped. The end of 1e9 s is cut to what was rendered.
    const size_t before = rendered.size();
    Advance(0.1);
    EXPECT_LT(AudioProbe::Peak(Window(static_cast<double>(before) / 88200.0, 1e9)), 8);
}

TEST_F(MusicTracks, TheDemoScenarioTrackPlaysFromItsData)
{
    MPath path;
    // The path is relative, so the test has to run from the directory that holds the data folder.
    FSRef reference{std::filesystem::absolute("Orvex Saltra Data/Scenarios").string()};
    ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "Orvex Saltra.orvx"));
    // The effects come first here too, so the track's sound IDs can be resolved.
    ASSERT_TRUE(effects.ReadSoundEffectResources(&file, 20000, 21000, nullptr));
    LogCapture log;
    ASSERT_TRUE(tracks.ReadMusicTrackResources(&file, nullptr));
    file.CloseResourceFile();
    // The byte order for files is a global; it is set back to the host's so that reading this file
    // does not affect what runs later.
    MFile::currentEndianness = MFile::hostEndianness;
    ASSERT_EQ(tracks.ResourceCount(), 1u);
    const Track* demo = tracks.GetMusicTrack(0);
    ASSERT_NE(demo, nullptr);
    EXPECT_NE(demo->introSoundIndexes[0], Track::kEmptySlot);
    EXPECT_NE(demo->escortSoundIndexes[0], Track::kEmptySlot);

    StartPlayer(0);
    // Chunks per kind in the order intro, normal, boss, escort; the kinds count from 1, the array
    // from 0.
    const uint32_t counts[] = {1, 3, 2, 1};
    for (uint32_t type = 1; type <= 4; ++type)
        EXPECT_EQ(player.track.Table(type).count, counts[type - 1]) << type;
    EXPECT_NEAR(player.track.Table(MusicTrack::chunkIntro).chunks[0].cueTime, 2.0, 1e-3);
    // The intro's cue is at 2 s, so 4.5 s runs well into the chunks that follow it, and the loop
    // below looks for gaps across the joins.
    Advance(4.5);
    for (double t = 0.0; t < 4.4; t += 0.1)
        ASSERT_GT(AudioProbe::Peak(Window(t, t + 0.1)), 300) << "silence at " << t;
    player.SetChunkType(MusicTrack::chunkBoss);
    Advance(2.0);
    EXPECT_EQ(player.currentType, MusicTrack::chunkBoss);
}

} // namespace
