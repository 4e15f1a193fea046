// Cutting the tail off a test's record bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Drops the last `count` bytes of `bytes` (all of them when it holds fewer).
// It erases rather than resizing to a computed length: an optimising compiler
// then has no wrapped length to warn about when it cannot prove the size.
inline void DropLastBytes(std::vector<uint8_t>& bytes, size_t count)
{
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(std::min(count, bytes.size())), bytes.end());
}
