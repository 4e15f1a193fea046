// The repairs the properties managers' validations share: ordered ranges,
// flags above 1, clamped values and ranges of directions on the circle. Each
// tells whether it changed the value.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace record_validation {

template <typename T>
inline bool SwapIfGreater(T& low, T& high)
{
    if (low > high)
    {
        std::swap(low, high);
        return true;
    }
    return false;
}

// The most goodies one death may drop: the goody pool's size. A larger count
// read from a record could never be in play at once, and a dying object
// would only spin through it.
constexpr uint32_t kMostGoodiesDropped = 100;

// Bounds one goody count of a record by kMostGoodiesDropped.
inline bool BoundGoodyCount(uint32_t& count)
{
    if (count > kMostGoodiesDropped)
    {
        count = kMostGoodiesDropped;
        return true;
    }
    return false;
}

inline bool ClampFlag(uint32_t& flag)
{
    if (flag > 1)
    {
        flag = 1;
        return true;
    }
    return false;
}

inline bool Clamp(float& value, float low, float high)
{
    if (value < low)
    {
        value = low;
        return true;
    }
    if (value > high)
    {
        value = high;
        return true;
    }
    return false;
}

inline bool ClampCurve(uint32_t& curve, uint32_t highest)
{
    if (curve == 0)
    {
        curve = 1;
        return true;
    }
    if (curve > highest)
    {
        curve = highest;
        return true;
    }
    return false;
}

// A direction range: the lower bound brought into [-360, 360) and the upper
// into [0, 360] by whole turns (which alone is no change), then ordered, and
// a range of a full turn or more made exactly 0 to 360. A bound that is not a
// number (or infinite) has no place on the circle: the range becomes the full turn.
inline bool ValidateDirectionRange(float& low, float& high)
{
    if (!std::isfinite(low) || !std::isfinite(high))
    {
        low = 0.0f;
        high = 360.0f;
        return true;
    }
    if (low < -360.0f || low >= 360.0f)
    {
        float turned = std::fmod(low, 360.0f);
        low = (low < 0.0f && turned == 0.0f) ? -360.0f : turned;
    }
    if (high < 0.0f || high > 360.0f)
    {
        float turned = std::fmod(high, 360.0f);
        if (high < 0.0f)
            high = turned < 0.0f ? turned + 360.0f : 0.0f;
        else
            high = turned == 0.0f ? 360.0f : turned;
    }
    bool changed = SwapIfGreater(low, high);
    if (high - low >= 360.0f)
    {
        low = 0.0f;
        high = 360.0f;
        changed = true;
    }
    return changed;
}

// Whether the 4-byte words at `offset` of two records agree as the editor's
// duplicate test takes them: the same bits, or two floats that are both zero
// (0 equals -0).
inline bool SameWord(const uint8_t* a, const uint8_t* b, size_t offset)
{
    if (std::memcmp(a + offset, b + offset, 4) == 0)
        return true;
    float x, y;
    std::memcpy(&x, a + offset, 4);
    std::memcpy(&y, b + offset, 4);
    return x == 0.0f && y == 0.0f;
}

} // namespace record_validation
