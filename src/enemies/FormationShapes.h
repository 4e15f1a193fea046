// The shapes that enemy aircraft formations fly, built into the program.
//
// An entry holds the number of slots (2 to 9, the leader's own slot 0 at
// (0, 0) included) and the slot offsets, in units of the leader's collision
// radius: x across the leader (positive to its right), y along its heading
// (negative behind it). Followers take slots 1 to n - 1 in order. The pairs
// after the last slot hold (-20, -20) up to slot 8 and (0, 0) from slot 9 on;
// nothing reads them. Every used offset lies in x [-8, 8], y [-8, 0].
//
// Entries 0 to 35 are lines and echelons of two to five; the rest are drawn
// shapes: vees, diamonds, boxes, columns, wedges and arrow heads, many in
// mirrored pairs.
#pragma once

#include <array>
#include <cstdint>

struct FormationDefinition
{
    static constexpr uint32_t kSlotPairs = 99;
    static constexpr uint32_t kMostSlots = 9;

    int16_t slotCount;
    int16_t slots[kSlotPairs][2];
};
static_assert(sizeof(FormationDefinition) == 398, "an entry is 398 bytes");

constexpr uint32_t kFormationShapeCount = 315;

// The table, built on the first call (a millisecond or two of work; the
// start-up makes that call while it waits for other work anyway).
const std::array<FormationDefinition, kFormationShapeCount>& FormationDefinitions();
