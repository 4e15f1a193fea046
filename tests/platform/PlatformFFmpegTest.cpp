// FFmpeg opened at run time: the sonames of the headers' versions give every
// entry point; a library that is missing, or one that lacks an entry point, is
// named and leaves the table untouched; and without FFmpeg movies and songs
// are refused the way a bad file is, with nothing left open and no crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "PlatformFFmpeg.h"
#include "PlatformMixer.h"
#include "PlatformMovieDecoder.h"
#include "PlatformMovieEncoder.h"
#include "PlatformSong.h"
#include "TempFolder.h"

namespace {

constexpr int kLibraries = static_cast<int>(platform::FFmpegLibrary::count);

std::vector<std::string> MissingEntryPoints(const platform::FFmpegEntryPoints& table)
{
    std::vector<std::string> missing;
#define ORVEX_FFMPEG_CHECK(library, name)                                                                              \
    if (table.name == nullptr)                                                                                         \
        missing.push_back(#name);
    ORVEX_FFMPEG_ENTRY_POINTS(ORVEX_FFMPEG_CHECK)
#undef ORVEX_FFMPEG_CHECK
    return missing;
}

// Restores the loaded answer however a test ends.
struct WithoutFFmpeg
{
    WithoutFFmpeg() { platform::SetFFmpegAvailableForTesting(false); }
    ~WithoutFFmpeg() { platform::SetFFmpegAvailableForTesting(true); }
};

TEST(FFmpegLoader, TheLibrariesOfTheHeadersGiveEveryEntryPoint)
{
    EXPECT_EQ(platform::FFmpegSoname(platform::FFmpegLibrary::avcodec),
              "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR));
    EXPECT_EQ(platform::FFmpegSoname(platform::FFmpegLibrary::swresample),
              "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR));
    // Started early as the program does; the wait then takes the worker's load.
    platform::BeginLoadingFFmpeg();
    const platform::FFmpegEntryPoints* table = platform::WaitForFFmpeg();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(platform::FFmpegLoaded());
    EXPECT_EQ(table, &platform::FFmpeg());
    EXPECT_EQ(MissingEntryPoints(*table), std::vector<std::string>());
    // A second start after the load does nothing.
    platform::BeginLoadingFFmpeg();
    EXPECT_EQ(platform::WaitForFFmpeg(), table);
    // The versions found are the ones the program was built for.
    AVFrame* frame = table->av_frame_alloc();
    ASSERT_NE(frame, nullptr);
    table->av_frame_free(&frame);
    EXPECT_EQ(frame, nullptr);
}

TEST(FFmpegLoader, EndingTheLoadWaitsForTheWorker)
{
    // The program ends this way: the load has finished when it returns, with
    // no wait for the table (which would write the log on a failure).
    platform::BeginLoadingFFmpeg();
    platform::EndLoadingFFmpeg();
    EXPECT_TRUE(platform::FFmpegLoaded());
    // Without a running worker it does nothing.
    platform::EndLoadingFFmpeg();
    EXPECT_TRUE(platform::FFmpegLoaded());
}

TEST(FFmpegLoader, AMissingLibraryOrEntryPointIsNamedAndFillsNothing)
{
    struct Case
    {
        platform::FFmpegLibrary replaced;
        const char* soname;
        const char* named;
    };
    const Case cases[] = {
        {platform::FFmpegLibrary::avutil, "libavutil.so.1", "libavutil.so.1"},
        {platform::FFmpegLibrary::avformat, "libavformat-none.so.59", "libavformat-none.so.59"},
        // Loads, but is not FFmpeg: the first entry point looked up there is missing.
        {platform::FFmpegLibrary::avformat, "libz.so.1", "libz.so.1 has no av_find_best_stream"},
        {platform::FFmpegLibrary::swscale, "libz.so.1", "libz.so.1 has no sws_freeContext"},
    };
    for (const Case& c : cases)
    {
        std::string sonames[kLibraries];
        for (int i = 0; i < kLibraries; ++i)
            sonames[i] = platform::FFmpegSoname(static_cast<platform::FFmpegLibrary>(i));
        sonames[static_cast<int>(c.replaced)] = c.soname;
        platform::FFmpegEntryPoints table;
        std::string reason;
        EXPECT_FALSE(platform::LoadFFmpegEntryPoints(sonames, &table, &reason)) << c.soname;
        EXPECT_NE(reason.find(c.named), std::string::npos) << reason;
        EXPECT_EQ(MissingEntryPoints(table).size(), MissingEntryPoints(platform::FFmpegEntryPoints{}).size())
            << "a failed load leaves the table as it was";
    }
}

TEST(FFmpegLoader, WithoutFFmpegMoviesAndSongsAreRefusedLikeBadFiles)
{
    TempFolder folder;
    const std::string movie = folder.Join("clip.mov");
    const std::string song = folder.Join("song.flac");
    platform::MovieClipPlan plan;
    plan.pictureCount = 3;
    plan.soundRate = 0;
    std::string reason;
    ASSERT_TRUE(platform::WriteMovieFile(movie, plan, {}, {}, &reason)) << reason;
    const std::vector<int16_t> silence(2 * 4410, 0);
    ASSERT_TRUE(platform::EncodeSong(song.c_str(), silence.data(), 4410, 44100, {}, &reason)) << reason;

    platform::Mixer mixer;
    {
        WithoutFFmpeg missing;
        LogCapture log;
        platform::MovieDecoder decoder(&mixer);
        EXPECT_FALSE(decoder.Open(movie.c_str()));
        EXPECT_FALSE(decoder.IsOpen());
        EXPECT_NE(decoder.LastError(), 0);
        EXPECT_TRUE(log.Contains("The movie file could not be opened")) << log.Content();
        EXPECT_FALSE(decoder.Task(1.0));

        platform::SongDecoder songs;
        std::string error;
        EXPECT_FALSE(songs.Open(song.c_str(), 44100, &error));
        EXPECT_FALSE(error.empty());
        int16_t block[64];
        EXPECT_EQ(songs.Read(block, 32), 0u);

        EXPECT_FALSE(platform::WriteMovieFile(folder.Join("other.mov"), plan, {}, {}, &error));
        EXPECT_FALSE(platform::EncodeSong(folder.Join("other.flac").c_str(), silence.data(), 4410, 44100, {}, &error));
        EXPECT_FALSE(std::filesystem::exists(folder.Join("other.mov")));
    }
    // The same files play once FFmpeg is there.
    platform::MovieDecoder decoder(&mixer);
    EXPECT_TRUE(decoder.Open(movie.c_str()));
    platform::SongDecoder songs;
    EXPECT_TRUE(songs.Open(song.c_str(), 44100, &reason)) << reason;
}

} // namespace
