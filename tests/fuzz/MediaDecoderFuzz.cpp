// Frames decoded through FFmpeg: arbitrary bytes as a movie file played into a
// pixel buffer (its picture and whole sound track decoded) and as a song file
// read out at the mixer's rate. Nothing may crash, leak, read or write out of
// bounds; the movie draws only into its own corner of the target.
//
// Input: byte 0 bit 0 chooses the movie (clear) or the song (set); the rest is
// the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "FuzzSetUp.h"
#include "PlatformFFmpeg.h"
#include "PlatformMovieDecoder.h"
#include "PlatformSong.h"

namespace {

constexpr int32_t kTargetSide = 256;
constexpr int kMostSteps = 120;

void PlayMovie(const std::string& path)
{
    platform::MovieDecoder movie;
    if (!movie.Open(path.c_str()))
        return;
    if (movie.Width() <= 0 || movie.Height() <= 0 || movie.Width() > platform::MovieDecoder::kMaxSide ||
        movie.Height() > platform::MovieDecoder::kMaxSide)
        __builtin_trap();
    // A target larger than the picture by a guard band that must stay untouched.
    const int32_t width = movie.Width() < kTargetSide ? movie.Width() : kTargetSide;
    const int32_t height = movie.Height() < kTargetSide ? movie.Height() : kTargetSide;
    const int32_t rowBytes = (width + 4) * 4;
    std::vector<uint8_t> pixels(size_t(rowBytes) * (height + 4), 0x5A);
    if (!movie.SetTarget(pixels.data(), width, height, rowBytes))
        return;
    movie.Start(0.0);
    for (int step = 1; step <= kMostSteps && !movie.IsDone(); ++step)
        if (!movie.Task(step * 0.05))
            break;
    movie.Stop(kMostSteps * 0.05);
    for (int32_t y = 0; y < height + 4; ++y)
        for (int32_t x = 0; x < width + 4; ++x)
            if ((x >= width || y >= height) && pixels[size_t(y) * rowBytes + size_t(x) * 4] != 0x5A)
                __builtin_trap();
}

void ReadSong(const std::string& path)
{
    platform::SongDecoder song;
    std::string error;
    if (!song.Open(path.c_str(), 44100, &error))
        return;
    std::vector<int16_t> frames(2 * 1024);
    for (int step = 0; step < kMostSteps && !song.Ended() && !song.Failed(); ++step)
        if (song.Read(frames.data(), 1024) > 1024)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    [[maybe_unused]] static const bool loaded = [] {
        FUZZ_REQUIRE(platform::WaitForFFmpeg() != nullptr);
        return true;
    }();
    if (size == 0)
        return 0;
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("orvex-media-fuzz-" + std::to_string(::getpid()))).string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    FUZZ_REQUIRE(out != nullptr);
    const bool written = size == 1 || std::fwrite(data + 1, 1, size - 1, out) == size - 1;
    std::fclose(out);
    if (written)
    {
        if (data[0] & 1)
            ReadSong(path);
        else
            PlayMovie(path);
    }
    std::remove(path.c_str());
    return 0;
}
