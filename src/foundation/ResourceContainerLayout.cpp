/*
 * Reverses the bytes of 2- and 4-byte fields described by a layout table, either by walking the
 * table for one record or by folding it once into runs that SwapPlan::Apply swaps for many.
 */
#include "ResourceContainerLayout.h"

#include <algorithm>

namespace ResourceLayout {

void SwapFields(void* bytes, std::span<const LayoutField> fields, uint8_t roles)
{
    auto* base = static_cast<uint8_t*>(bytes);
    for (const LayoutField& field : fields)
    {
        if ((field.role & roles) == 0)
            continue;
        uint8_t* at = base + field.offset;
        for (uint32_t i = 0; i < field.count; ++i, at += field.width)
        {
            // Other widths stay as they are even when their role is asked for.
            if (field.width == 4)
            {
                // Copied through a local because `at` need not be aligned.
                uint32_t value;
                std::memcpy(&value, at, 4);
                value = __builtin_bswap32(value);
                std::memcpy(at, &value, 4);
            }
            else if (field.width == 2)
            {
                uint16_t value;
                std::memcpy(&value, at, 2);
                value = __builtin_bswap16(value);
                std::memcpy(at, &value, 2);
            }
        }
    }
}

SwapPlan::SwapPlan(std::span<const LayoutField> fields, uint8_t roles)
{
    for (const LayoutField& field : fields)
    {
        // Taken before the filter, so unswapped fields count towards the extent too.
        extent = std::max<uint32_t>(extent, field.End());
        if ((field.role & roles) == 0 || (field.width != 2 && field.width != 4) || field.count == 0)
            continue;
        // A field that starts where the previous run of its width ends extends that run.
        if (!runs.empty())
        {
            Run& last = runs.back();
            // With kRecordHeaderFields and kSwapAlways, type (8) and id (12) make one run ending
            // at 16; length at 56 starts another.
            if (last.width == field.width && last.offset + last.count * last.width == field.offset)
            {
                last.count += field.count;
                continue;
            }
        }
        runs.push_back(Run{field.offset, field.count, field.width});
    }
}

} // namespace ResourceLayout
