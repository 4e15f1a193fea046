/*
 * Generates two short clips entirely from arithmetic, one per namespace, each with its own picture
 * painter and sound synthesiser. Write hands the clip's Plan and those two functions to
 * platform::WriteMovieFile as callbacks. Pictures depend only on their index and samples only on
 * their absolute frame number, so nothing is carried from one call to the next. Each picture is
 * painted back to front, later shapes overwriting earlier ones.
 */
#include "StartupMovie.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace StartupMovie {

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr int32_t kRate = 15;
// With kRate this sets the length: 45 / 15 is 3 seconds. DrawPicture divides by kPictures - 1, so
// there must be at least two pictures.
constexpr int32_t kPictures = 45;
constexpr uint32_t kSoundRate = 44100;

// Scrambles the bits by shifts and wrapping unsigned multiplications. Equal inputs give equal
// results, which keeps the stars in place across pictures.
uint32_t Hash(uint32_t value)
{
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

// Drops pixels outside the picture, so callers can draw shapes that hang over an edge. The buffer
// must hold kWidth * kHeight * 3 bytes without row padding; pixel (1, 1) starts at byte 963.
void Put(uint8_t* rgb, int32_t x, int32_t y, int red, int green, int blue)
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return;
    uint8_t* pixel = rgb + (static_cast<size_t>(y) * kWidth + x) * 3;
    pixel[0] = static_cast<uint8_t>(std::clamp(red, 0, 255));
    pixel[1] = static_cast<uint8_t>(std::clamp(green, 0, 255));
    pixel[2] = static_cast<uint8_t>(std::clamp(blue, 0, 255));
}

} // namespace

platform::MovieClipPlan Plan()
{
    platform::MovieClipPlan plan;
    plan.width = kWidth;
    plan.height = kHeight;
    plan.picturesPerSecond = kRate;
    plan.pictureCount = kPictures;
    plan.soundRate = kSoundRate;
    plan.quality = 3;
    return plan;
}

void DrawPicture(int32_t index, uint8_t* rgb)
{
    // Dusk: deep blue at the top to violet at the horizon.
    for (int32_t y = 0; y < kHeight; ++y)
    {
        const int t = y * 255 / (kHeight - 1);
        for (int32_t x = 0; x < kWidth; ++x)
            Put(rgb, x, y, 10 + t / 3, 12 + t / 8, 60 + t / 2);
    }
    // Stars that twinkle from picture to picture.
    for (uint32_t star = 0; star < 90; ++star)
    {
        // The position comes from the star number alone; only the brightness below mixes in the
        // picture index, giving 150 to 255.
        const uint32_t h = Hash(star * 2654435761U + 17);
        const int32_t x = static_cast<int32_t>(h % kWidth);
        const int32_t y = static_cast<int32_t>((h >> 9) % (kHeight * 2 / 3));
        const int light = 150 + static_cast<int>(Hash(h + static_cast<uint32_t>(index)) % 106);
        Put(rgb, x, y, light, light, light);
    }
    // A dark ridge along the bottom.
    for (int32_t x = 0; x < kWidth; ++x)
    {
        const int32_t ridge = kHeight - 28 - static_cast<int32_t>(10.0 * std::sin(x * 0.045) + 6.0 * std::sin(x * 0.11));
        for (int32_t y = ridge; y < kHeight; ++y)
            Put(rgb, x, y, 18, 14, 30);
    }
    // The ship: an arrowhead crossing from lower left to upper right, with a trail.
    const int32_t shipX = -30 + index * (kWidth + 60) / (kPictures - 1);
    const int32_t shipY = kHeight - 60 - index * 120 / (kPictures - 1);
    for (int32_t trail = 1; trail < 40; ++trail)
    {
        const int glow = 220 - trail * 5;
        Put(rgb, shipX - trail * 2, shipY + trail, glow, glow / 2, 20);
        Put(rgb, shipX - trail * 2, shipY + trail + 1, glow, glow / 3, 10);
    }
    for (int32_t row = -8; row <= 8; ++row)
    {
        // The two offsets cancel, so every row starts at shipX: row 0 covers 16 pixels, row 4
        // covers 8 and row 8 none, which makes a flat back and a point to the right.
        const int32_t span = 16 - std::abs(row) * 2;
        for (int32_t c = 0; c < span; ++c)
            Put(rgb, shipX - span / 2 + c + (8 - std::abs(row)), shipY + row, 230, 236, 245);
    }
}

void MakeSound(uint64_t firstFrame, uint32_t count, int16_t* stereo)
{
    const double total = static_cast<double>(kPictures) / kRate;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Time counts from the start of the clip, not of this block, so consecutive blocks join
        // without a jump in phase.
        const double t = static_cast<double>(firstFrame + i) / kSoundRate;
        // Swell in over half a second, out over the last second.
        const double envelope = std::min({1.0, t / 0.5, std::max(0.0, (total - t) / 1.0)});
        const double low = std::sin(2.0 * M_PI * 220.0 * t);
        const double high = std::sin(2.0 * M_PI * 330.0 * t) * std::min(1.0, t / 1.5);
        // Swings between 0.1 and 0.9 once per clip, towards the right channel first. The loudest
        // possible sample is 9000 * 1.6 * 0.9 = 12960, well within 16 bits.
        const double pan = 0.5 + 0.4 * std::sin(2.0 * M_PI * t / total);
        const double value = 9000.0 * envelope * (low + 0.6 * high);
        stereo[i * 2] = static_cast<int16_t>(std::lround(value * (1.0 - pan)));
        stereo[i * 2 + 1] = static_cast<int16_t>(std::lround(value * pan));
    }
}

bool Write(const std::string& path, std::string* reason)
{
    return platform::WriteMovieFile(path, Plan(), DrawPicture, MakeSound, reason);
}

} // namespace StartupMovie

namespace FirstLevelMovie {

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr int32_t kRate = 15;
constexpr int32_t kPictures = 30;
constexpr uint32_t kSoundRate = 44100;

void Put(uint8_t* rgb, int32_t x, int32_t y, int red, int green, int blue)
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return;
    uint8_t* pixel = rgb + (static_cast<size_t>(y) * kWidth + x) * 3;
    pixel[0] = static_cast<uint8_t>(std::clamp(red, 0, 255));
    pixel[1] = static_cast<uint8_t>(std::clamp(green, 0, 255));
    pixel[2] = static_cast<uint8_t>(std::clamp(blue, 0, 255));
}

} // namespace

platform::MovieClipPlan Plan()
{
    // Size, rates and quality come from the start-up clip, so this namespace's own kWidth,
    // kHeight, kRate and kSoundRate must stay equal to those; only the length differs.
    platform::MovieClipPlan plan = StartupMovie::Plan();
    plan.pictureCount = kPictures;
    return plan;
}

void DrawPicture(int32_t index, uint8_t* rgb)
{
    // Runs from 0 in the first picture to 1 in the last and drives both the sky's brightness and
    // the sun's height.
    const double light = static_cast<double>(index) / (kPictures - 1);
    const int32_t horizon = kHeight / 2;
    // Sky brightening to dawn above, the sea below, the coast on the left.
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
        {
            const int glow = static_cast<int>(light * 120.0);
            if (y < horizon)
                Put(rgb, x, y, 30 + glow + y / 2, 30 + glow / 2 + y / 3, 70 + y / 2);
            else
                Put(rgb, x, y, 10, 30 + (y - horizon) / 3, 60 + (y - horizon) / 2);
        }
    for (int32_t y = horizon; y < kHeight; ++y)
    {
        const int32_t coast = 40 + (y - horizon) + static_cast<int32_t>(8.0 * std::sin(y * 0.2));
        for (int32_t x = 0; x < coast; ++x)
            Put(rgb, x, y, 60, 80, 40);
    }
    // The sun rising at the horizon.
    const int32_t sunY = horizon - static_cast<int32_t>(light * 30.0);
    for (int32_t dy = -12; dy <= 12; ++dy)
        for (int32_t dx = -12; dx <= 12; ++dx)
            if (dx * dx + dy * dy <= 144 && sunY + dy < horizon)
                Put(rgb, 240 + dx, sunY + dy, 255, 220, 120);
    // Three aircraft in a line abreast, sweeping in from the sea.
    for (int32_t ship = 0; ship < 3; ++ship)
    {
        // The line moves 8 pixels left and 1 up per picture; the first aircraft goes from x = 300
        // to 68. The third starts at 328, beyond the edge, where Put discards it.
        const int32_t x = kWidth - 20 - index * 8 + ship * 14;
        const int32_t y = horizon + 30 + ship * 24 - index;
        for (int32_t row = -4; row <= 4; ++row)
            for (int32_t c = 0; c < 12 - std::abs(row) * 2; ++c)
                Put(rgb, x + c, y + row, 235, 235, 240);
    }
}

void MakeSound(uint64_t firstFrame, uint32_t count, int16_t* stereo)
{
    const double total = static_cast<double>(kPictures) / kRate;
    for (uint32_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(firstFrame + i) / kSoundRate;
        // Full volume lasts from 0.3 to 1.5 seconds of the 2; the inner maximum keeps the factor
        // from going negative past the end.
        const double envelope = std::min({1.0, t / 0.3, std::max(0.0, (total - t) / 0.5)});
        const double value = 7000.0 * envelope * (std::sin(2.0 * M_PI * 110.0 * t) + 0.4 * std::sin(2.0 * M_PI * 165.0 * t));
        stereo[i * 2] = static_cast<int16_t>(std::lround(value));
        stereo[i * 2 + 1] = static_cast<int16_t>(std::lround(value));
    }
}

bool Write(const std::string& path, std::string* reason)
{
    return platform::WriteMovieFile(path, Plan(), DrawPicture, MakeSound, reason);
}

} // namespace FirstLevelMovie
