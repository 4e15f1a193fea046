// The validation rules the enemy records share: floors and ceilings of float
// fields (a value that is not a number counts as below every floor), upper
// limits of words, and the 256-byte texts kept terminated and comparable.
// Each returns true when it changed the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace enemy_record_rules {

// Raises a value below `low` (or not a number) to `low`.
inline bool Floor(float& value, float low)
{
    if (!(value >= low))
    {
        value = low;
        return true;
    }
    return false;
}

inline bool Ceiling(float& value, float high)
{
    if (value > high)
    {
        value = high;
        return true;
    }
    return false;
}

inline bool Within(float& value, float low, float high)
{
    const bool raised = Floor(value, low);
    return Ceiling(value, high) || raised;
}

// A value above `highest` becomes `replacement`.
inline bool AtMost(uint32_t& value, uint32_t highest, uint32_t replacement)
{
    if (value > highest)
    {
        value = replacement;
        return true;
    }
    return false;
}

template <size_t N>
bool Terminate(char (&text)[N])
{
    if (text[N - 1] != 0)
    {
        text[N - 1] = 0;
        return true;
    }
    return false;
}

// The text's bytes after its end zeroed, so that equal texts compare equal.
template <size_t N>
void ClearAfterText(char (&text)[N])
{
    const size_t length = strnlen(text, N);
    if (length < N)
        std::memset(text + length, 0, N - length);
}

} // namespace enemy_record_rules
