#include "ResourceContainerLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace ResourceLayout;

namespace {

// A swap plan must convert exactly what the field-by-field conversion converts:
// runs of words and halves (odd lengths included), gaps, fields of roles that
// are not converted, fields out of offset order and one listed twice.
TEST(SwapPlan, ConvertsLikeTheFieldTable)
{
    const std::vector<LayoutField> tables[] = {
        {},
        {{0, 4, kSwapAlways}},
        {{0, 4, kSwapAlways}, {4, 4, kSwapAlways}, {8, 4, kSwapAlways}},
        {{0, 4, kSwapAlways}, {4, 4, kTag}, {8, 4, kSwapAlways}, {12, 4, kSwapAlways}},
        {{0, 2, kSwapAlways}, {2, 2, kSwapAlways}, {4, 4, kSwapAlways}, {8, 2, kSwapAlways}, {12, 8, kText},
         {20, 4, kSwapAlways}, {24, 4, kSwapAlways}, {28, 4, kSwapAlways}, {32, 4, kSwapAlways}, {36, 4, kSwapAlways}},
        {{16, 4, kSwapAlways}, {0, 4, kSwapAlways}, {4, 2, kSwapOnRead}, {6, 2, kSwapAlways}},
        {{8, 4, kSwapAlways}, {8, 4, kSwapAlways}, {12, 4, kSwapAlways}},
    };
    for (size_t t = 0; t < std::size(tables); ++t)
    {
        for (uint8_t roles : {uint8_t(kSwapAlways), uint8_t(kSwapAlways | kSwapOnRead)})
        {
            std::vector<uint8_t> expected(48), converted(48);
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = converted[i] = static_cast<uint8_t>(i * 7 + 1);
            SwapFields(expected.data(), tables[t], roles);
            const SwapPlan plan(tables[t], roles);
            plan.Apply(converted.data());
            EXPECT_EQ(converted, expected) << "table " << t << " roles " << int(roles);
        }
    }
}

TEST(SwapPlan, ExtentCoversEveryField)
{
    const LayoutField fields[] = {{32, 4, kSwapAlways}, {60, 2, kText}, {40, 4, kTag}};
    EXPECT_EQ(SwapPlan(fields, kSwapAlways).Extent(), 62u);
    EXPECT_EQ(SwapPlan({}, kSwapAlways).Extent(), 0u);
    EXPECT_TRUE(SwapPlan({}, kSwapAlways).Empty());
    EXPECT_TRUE(SwapPlan(std::span<const LayoutField>(fields + 1, 2), kSwapAlways).Empty());
}

} // namespace
