// Writes a movie file on FFmpeg: MPEG-4 pictures and 16-bit stereo sound in a
// QuickTime container, the kind of file MovieDecoder plays. The data builder
// makes the start-up movie with it and tests make their own clips.
//
// Contract:
// - `picture(index, rgb)` fills picture `index` as R, G, B bytes, width * 3
//   per row, top row first; `sound(firstFrame, count, stereo)` fills `count`
//   interleaved stereo frames starting at sound frame `firstFrame` (both may be
//   empty functions: a black picture, silence).
// - The bytes written depend only on the plan and what the functions give:
//   one encoding thread, FFmpeg's bit-exact mode, no dates or versions.
// - False, with `reason` filled, when the file cannot be made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct MovieClipPlan
{
    int32_t width = 160;        // even
    int32_t height = 120;       // even
    int32_t picturesPerSecond = 15;
    int32_t pictureCount = 30;
    uint32_t soundRate = 44100; // 0: no sound track
    // Encoder quality, 1 (best) to 31.
    int32_t quality = 2;
};

using MoviePictureFunction = std::function<void(int32_t index, uint8_t* rgb)>;
using MovieSoundFunction = std::function<void(uint64_t firstFrame, uint32_t count, int16_t* stereo)>;

bool WriteMovieFile(const std::string& path, const MovieClipPlan& plan, const MoviePictureFunction& picture,
                    const MovieSoundFunction& sound, std::string* reason);

} // namespace platform
