/*
 * Keeps the table of world kinds and answers the passes' questions about it. The first call of an
 * accessor builds the rows from the name list and derives from them the draw order, the rank
 * orders and the collision lookup; later calls hand out views of the stored result. Adding a kind
 * appends its row and derives everything again. The derived lists point into the row vector, so
 * rows and lists must change together.
 */
#include "WorldKinds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "RankedRows.h"
#include "WorldKindList.h"

namespace {

// The kinds' rows and the orders the passes walk them in, worked out once
// from the rows when the table is first asked for and again when a kind is
// added.
constexpr size_t kCollisionBits = sizeof(KindCollision::family) * 8;
// A collision family's place in the lookup: the carrier's (no bit) first,
// then one place per bit; past the end for a value of several bits.
constexpr size_t kCollisionSlots = kCollisionBits + 1;
constexpr size_t CollisionSlot(decltype(KindCollision::family) family)
{
    // Zero has to be caught first: it would pass the single-bit test below, and countr_zero(0) is
    // 32, which would give slot 33, past the end.
    if (family == 0)
        return 0;
    // Clearing the lowest set bit leaves something only when several are set: 6 & 5 is 4, so 6 is
    // refused, while 8 & 7 is 0 and 8 lands in slot 4.
    if ((family & (family - 1)) != 0)
        return kCollisionSlots;
    return static_cast<size_t>(std::countr_zero(family)) + 1;
}

struct KindTable
{
    std::vector<WorldKind> kinds;
    std::vector<KindDrawing> drawings;
    std::vector<const WorldKind*> area, radar, prompt, prepare, reset, empty, wire, resume, flightClear, start, wake, missile;
    std::array<const KindCollision*, kCollisionSlots> collisions{};
};

// Must run after every change to `kinds`, since growth of the vector can move the rows that the
// lists point at.
void Derive(KindTable& table)
{
    table.drawings.clear();
    for (const WorldKind& kind : table.kinds)
        for (const KindDrawItem* item : {&kind.glows, &kind.bodies})
            if (item->layer != DrawLayer::None)
                table.drawings.push_back({&kind, item});
    // Layer decides before rank, so rank 9 on Ground still precedes rank 1 in Air. Being stable,
    // the sort leaves equal layer and rank in row order, a kind's glows before its bodies.
    std::stable_sort(table.drawings.begin(), table.drawings.end(), [](const KindDrawing& a, const KindDrawing& b) {
        return a.item->layer != b.item->layer ? a.item->layer < b.item->layer : a.item->rank < b.item->rank;
    });
    SortRanked(table.kinds, table.area, [](const WorldKind& kind) { return kind.areaRank; });
    SortRanked(table.kinds, table.radar, [](const WorldKind& kind) { return kind.radar.rank; });
    SortRanked(table.kinds, table.prompt, [](const WorldKind& kind) { return kind.prompt.rank; });
    SortRanked(table.kinds, table.prepare, [](const WorldKind& kind) { return kind.prepare.rank; });
    SortRanked(table.kinds, table.reset, [](const WorldKind& kind) { return kind.reset.rank; });
    SortRanked(table.kinds, table.empty, [](const WorldKind& kind) { return kind.empty.rank; });
    SortRanked(table.kinds, table.wire, [](const WorldKind& kind) { return kind.wire.rank; });
    SortRanked(table.kinds, table.resume, [](const WorldKind& kind) { return kind.resume.rank; });
    SortRanked(table.kinds, table.flightClear, [](const WorldKind& kind) { return kind.flightClear.rank; });
    SortRanked(table.kinds, table.start, [](const WorldKind& kind) { return kind.start.rank; });
    SortRanked(table.kinds, table.wake, [](const WorldKind& kind) { return kind.wake.rank; });
    SortRanked(table.kinds, table.missile, [](const WorldKind& kind) { return kind.missileSearch.rank; });
    table.collisions.fill(nullptr);
    // When two rows name the same family, the later row wins. The pointers lead into the array
    // each row's span views, so that array must outlive the table.
    for (const WorldKind& kind : table.kinds)
        for (const KindCollision& collision : kind.collisions)
            if (CollisionSlot(collision.family) < kCollisionSlots)
                table.collisions[CollisionSlot(collision.family)] = &collision;
}

KindTable& Table()
{
    static KindTable table = [] {
        KindTable built;
#define ORVEX_LIST_WORLD_KIND(Name) built.kinds.push_back(world_kinds::Name);
        ORVEX_WORLD_KINDS(ORVEX_LIST_WORLD_KIND)
#undef ORVEX_LIST_WORLD_KIND
        Derive(built);
        // The derived pointers survive the return because a moved vector keeps its heap buffer; a
        // copied table would point into the old one.
        return built;
    }();
    return table;
}

} // namespace

std::span<const WorldKind> WorldKinds()
{
    return Table().kinds;
}

// Spans and row pointers obtained earlier may dangle after this call, but kind numbers stay valid
// because the new row goes last.
void AddWorldKind(const WorldKind& kind)
{
    KindTable& table = Table();
    table.kinds.push_back(kind);
    Derive(table);
}

std::span<const KindDrawing> WorldKindDrawings()
{
    return Table().drawings;
}

std::span<const WorldKind* const> WorldKindsByAreaRank()
{
    return Table().area;
}

std::span<const WorldKind* const> WorldKindsByRadarRank()
{
    return Table().radar;
}

std::span<const WorldKind* const> WorldKindsByPromptRank()
{
    return Table().prompt;
}

// Identity is by address, so a copy of a listed row gives 0; the third row itself gives 2 + 1 = 3.
uint16_t WorldKindNumber(const WorldKind& kind)
{
    const std::vector<WorldKind>& kinds = Table().kinds;
    const WorldKind* first = kinds.data();
    // Compared as addresses: a row outside the table has no place in it.
    const auto at = reinterpret_cast<uintptr_t>(&kind), begin = reinterpret_cast<uintptr_t>(first),
               end = reinterpret_cast<uintptr_t>(first + kinds.size());
    if (at < begin || at >= end)
        return 0;
    return static_cast<uint16_t>(&kind - first + 1);
}

// With five rows, 5 gives kinds[4] and 6 gives null.
const WorldKind* WorldKindOfNumber(uint16_t number)
{
    const std::vector<WorldKind>& kinds = Table().kinds;
    return number != 0 && number <= kinds.size() ? &kinds[number - 1u] : nullptr;
}

std::span<const WorldKind* const> WorldKindsByPrepareRank()
{
    return Table().prepare;
}

std::span<const WorldKind* const> WorldKindsByResetRank()
{
    return Table().reset;
}

std::span<const WorldKind* const> WorldKindsByEmptyRank()
{
    return Table().empty;
}

std::span<const WorldKind* const> WorldKindsByWireRank()
{
    return Table().wire;
}

std::span<const WorldKind* const> WorldKindsByResumeRank()
{
    return Table().resume;
}

std::span<const WorldKind* const> WorldKindsByFlightClearRank()
{
    return Table().flightClear;
}

std::span<const WorldKind* const> WorldKindsByStartRank()
{
    return Table().start;
}

std::span<const WorldKind* const> WorldKindsByWakeRank()
{
    return Table().wake;
}

std::span<const WorldKind* const> WorldKindsByMissileRank()
{
    return Table().missile;
}

const KindCollision* KindCollisionOf(uint32_t family)
{
    const size_t slot = CollisionSlot(family);
    // The slot is checked before indexing because a value of several bits maps to one past the
    // array's last element.
    return slot < kCollisionSlots ? Table().collisions[slot] : nullptr;
}
