// The collision passes' scratch of the pairs one tested object met in one
// pass. A world owns one (`WorldProgram::meetings`), so two worlds' passes
// never share it.
#pragma once

#include <cstdint>

#include "Collisions.h"

// The (family, slot) pairs met by one tested object in one pass: a craft
// whose range shares several sectors with a target meets it once. A stamp
// per table cell makes starting anew free; the table holds more cells than
// the field has entries, so it never fills.
class MeetingSet
{
public:
    void Begin()
    {
        if (++stamp == 0)
        {
            for (uint32_t& s : stamps)
                s = 0;
            stamp = 1;
        }
    }
    // True the first time the pair is offered since Begin.
    bool First(uint32_t family, uint16_t index)
    {
        const uint64_t key = (static_cast<uint64_t>(family) << 16) | index;
        uint32_t cell = static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
        for (uint32_t probe = 0; probe < kCells; ++probe)
        {
            if (stamps[cell] != stamp)
            {
                stamps[cell] = stamp;
                keys[cell] = key;
                return true;
            }
            if (keys[cell] == key)
                return false;
            cell = (cell + 1) & (kCells - 1);
        }
        return true;
    }

private:
    static constexpr uint32_t kBits = 13;
    static constexpr uint32_t kCells = 1u << kBits;
    static_assert(kCells > Collisions::kMaxEntries);
    uint32_t stamp = 0;
    uint32_t stamps[kCells] = {};
    uint64_t keys[kCells] = {};
};
