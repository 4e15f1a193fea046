/*
 * Works on 16-bit samples in plain vectors: a test renders a mixer or makes a sine, then measures
 * or draws the result. Stereo is interleaved with the left sample at even indexes. Render and
 * Waveforms use that form, while Frequency, Peak and FirstHeard walk a flat list, so one channel
 * is taken out with Side first where the two must not mix. Nothing is kept between calls.
 */
#include "AudioProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace AudioProbe {

std::vector<int16_t> Render(platform::Mixer& mixer, uint32_t frames)
{
    std::vector<int16_t> out(2u * frames);
    mixer.Render(out.data(), frames);
    return out;
}

std::vector<int16_t> Side(const std::vector<int16_t>& stereo, int side)
{
    std::vector<int16_t> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = stereo[2 * i + static_cast<size_t>(side)];
    return out;
}

double Frequency(const std::vector<int16_t>& samples, uint32_t rate)
{
    int64_t first = -1;
    int64_t last = -1;
    int64_t count = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        // Only a step from negative to zero or above counts, so silence and a signal that never
        // goes negative have no crossings.
        if (samples[i - 1] < 0 && samples[i] >= 0)
        {
            if (first < 0)
                first = static_cast<int64_t>(i);
            last = static_cast<int64_t>(i);
            ++count;
        }
    }
    if (count < 2)
        return 0.0;
    // N crossings enclose N - 1 periods. Crossings at 100, 200 and 300 at 48000 Hz give 2 * 48000
    // / 200 = 480 Hz.
    return static_cast<double>(count - 1) * rate / static_cast<double>(last - first);
}

int32_t Peak(const std::vector<int16_t>& samples)
{
    int32_t peak = 0;
    // Widened before abs, so that -32768 gives 32768, which 16 bits cannot hold.
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    return peak;
}

int64_t FirstHeard(const std::vector<int16_t>& samples, int32_t threshold)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(static_cast<int32_t>(samples[i])) > threshold)
            return static_cast<int64_t>(i);
    return -1;
}

std::vector<int16_t> Sine(double frequency, uint32_t rate, uint32_t frames, uint32_t channels, double amplitude)
{
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i)
    {
        const double value = std::sin(2.0 * M_PI * frequency * i / rate);
        out[i * channels] = static_cast<int16_t>(std::lrint(value * amplitude));
        if (channels == 2)
            out[i * channels + 1] = static_cast<int16_t>(std::lrint(value * amplitude * 0.5));
    }
    return out;
}

platform::Picture Waveforms(const std::vector<std::vector<int16_t>>& signals, uint32_t width)
{
    constexpr uint32_t kSide = 40;  // pixels per channel strip
    platform::Picture picture;
    picture.Resize(width, static_cast<uint32_t>(signals.size()) * (2 * kSide + 4));
    for (size_t i = 0; i < picture.pixels.size(); i += 4)
    {
        picture.pixels[i] = picture.pixels[i + 1] = picture.pixels[i + 2] = 24;
        picture.pixels[i + 3] = 255;
    }
    for (size_t row = 0; row < signals.size(); ++row)
    {
        const std::vector<int16_t>& signal = signals[row];
        const size_t frames = signal.size() / 2;
        for (int side = 0; side < 2; ++side)
        {
            const uint32_t middle = static_cast<uint32_t>(row) * (2 * kSide + 4) + side * kSide + kSide / 2;
            for (uint32_t x = 0; x < width && frames > 0; ++x)
            {
                // The loudest sample of the frames this column covers.
                int32_t peak = 0;
                // With 2000 frames and a width of 800, column 1 covers frames 2 to 4. With fewer
                // frames than columns some ranges are empty, and those columns show just the
                // middle line.
                for (size_t f = x * frames / width; f < (x + 1) * frames / width; ++f)
                    peak = std::max(peak, std::abs(static_cast<int32_t>(signal[2 * f + side])));
                // A full-scale peak of 32768 reaches 19 pixels, which keeps the bar inside its
                // 40-pixel strip.
                const uint32_t reach = static_cast<uint32_t>(peak * (kSide / 2 - 1) / 32768);
                for (uint32_t y = middle - reach; y <= middle + reach; ++y)
                {
                    uint8_t* pixel = picture.At(x, y);
                    pixel[0] = side == 0 ? 90 : 240;
                    pixel[1] = 200;
                    pixel[2] = side == 0 ? 240 : 120;
                }
            }
        }
    }
    return picture;
}

} // namespace AudioProbe
