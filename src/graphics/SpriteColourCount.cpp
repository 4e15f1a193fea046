/*
 * Bins opaque pixels by hue, saturation and value and turns the fullest bin back into a colour.
 * Counts add up over successive pictures, so a new sheet starts with Clear, then counts its frames
 * and settles once.
 */
#include "SpriteColourCount.h"

#include "Logger.h"
#include "SpriteImage.h"

void SpriteColourCount::Clear()
{
    for (auto& saturations : histogram)
        for (auto& values : saturations)
            for (uint32_t& count : values)
                count = 0;
}

void SpriteColourCount::Count(const platform::Picture& solid)
{
    // The bound stops at the last whole pixel, and an empty picture counts nothing.
    for (size_t i = 0; i + 3 < solid.pixels.size(); i += 4)
    {
        if (solid.pixels[i + 3] < 128)
            continue;
        double hue = 0;
        uint8_t saturation = 0, value = 0;
        SpriteImage::RGBtoHSV(solid.pixels[i], solid.pixels[i + 1], solid.pixels[i + 2], &hue, &saturation,
                              &value);
        while (hue < 0)
            hue += 360;
        while (hue >= 360)
            hue -= 360;
        // Adding 15 centres the bins on multiples of 30 degrees, and the remainder wraps the top:
        // hue 350 gives 365 * 12 / 360 = 12, which becomes bin 0, together with hue 10.
        const int h = static_cast<uint8_t>(static_cast<int>((hue + 15) * 12 / 360)) % 12;
        // Only 255 reaches bin 4; 254 * 4 / 255 truncates to 3.
        const int s = static_cast<uint8_t>(static_cast<int>(saturation * 4 / 255));
        const int v = static_cast<uint8_t>(static_cast<int>(value * 4 / 255));
        ++histogram[h][s][v];
    }
}

void SpriteColourCount::Settle()
{
    uint32_t best = 0;
    for (int h = 0; h < 12; ++h)
        for (int s = 0; s < 5; ++s)
            for (int v = 0; v < 5; ++v)
            {
                if (histogram[h][s][v] == 0)
                    continue;
                const double hue = h * 30.0;
                // The bin's lower edge stands for it: bin 3 gives 191.
                const auto saturation = static_cast<uint8_t>(static_cast<int>(s * 255 * 0.25));
                const auto value = static_cast<uint8_t>(static_cast<int>(v * 255 * 0.25));
                uint8_t red = 0, green = 0, blue = 0;
                SpriteImage::HSVtoRGB(hue, saturation, value, &red, &green, &blue);
                LOG_FORMAT("[%d][%d][%d]: count = %4d  RGB color = [%3d %3d %3d]    HSV color = [%5.1f %3d %3d]", h, s,
                           v, static_cast<int>(histogram[h][s][v]), red, green, blue, hue, saturation, value);
                // The strict comparison lets the first bin in loop order win a tie.
                if (histogram[h][s][v] > best)
                {
                    best = histogram[h][s][v];
                    popularHue = hue;
                    popularSaturation = saturation;
                    popularValue = value;
                }
            }
    // Leaves the popular colour untouched when nothing was counted.
    if (best == 0)
        return;
    LOG_FORMAT("Most popular color is [%0.1f %3d %3d] with %d pixels.", popularHue, popularSaturation, popularValue,
               static_cast<int>(best));
    SpriteImage::HSVtoRGB(popularHue, popularSaturation, popularValue, &popularRed, &popularGreen, &popularBlue);
    LOG_FORMAT("RGB [%3d %3d %3d] corresponds to HSV [%0.1f %3d %3d]", popularRed, popularGreen, popularBlue,
               popularHue, popularSaturation, popularValue);
    char text[64] = {};
    SpriteImage::HueDescription(popularHue, popularSaturation, popularValue, text);
    LOG_FORMAT("Color: %s", text);
}
