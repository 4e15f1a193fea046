// The maneuver numbers of the enemy kinds: the maneuvers they share keep the
// numbers each kind always gave them (the aircraft's acrobatics from 6, the
// rogue's from 7, after its harassing circle; the helicopter's programmed
// turns from 10), and every number of a kind names one maneuver.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "EnemyAircraft.h"
#include "EnemyHelicopter.h"
#include "EnemyRogue.h"

namespace {

// One row of a kind's table: the constant as the class defines it now beside the number it must
// keep.
struct Numbered
{
    // Only used to name the row in a failure message.
    const char* name;
    uint32_t number;
    // Written as a literal, so that renumbering the class's constants cannot change it along with
    // them.
    uint32_t expected;
};

// Checks each row against its literal and against the rows before it. The checks are EXPECTs, so
// one wrong number does not hide the others.
void ExpectNumbers(const Numbered* rows, size_t count)
{
    std::set<uint32_t> seen;
    for (size_t i = 0; i < count; i++)
    {
        EXPECT_EQ(rows[i].number, rows[i].expected) << rows[i].name;
        // insert gives false in second when the number is already in the set, which means an
        // earlier row has it.
        EXPECT_TRUE(seen.insert(rows[i].number).second) << rows[i].name << " shares its number";
    }
}

TEST(EnemyManeuverNumbersTest, TheAircraftKeepsItsNumbers)
{
    using A = EnemyAircraft;
    // Only the maneuvers listed are checked. The numbers have gaps, such as 14 between the turns
    // at 13 and 15, so a maneuver added to the class needs a row here to be covered.
    const Numbered rows[] = {
        {"cruise", A::kManeuverCruise, 0},
        {"flee", A::kManeuverFlee, 5},
        {"roll negative", A::kManeuverRollNegative, 6},
        {"roll positive", A::kManeuverRollPositive, 7},
        {"loop", A::kManeuverLoop, 8},
        {"inverted negative", A::kManeuverInvertedNegative, 9},
        {"inverted positive", A::kManeuverInvertedPositive, 10},
        {"bank negative", A::kManeuverBankNegative, 11},
        {"bank positive", A::kManeuverBankPositive, 12},
        {"one or two turns", A::kManeuverTurns1to2, 13},
        {"three or four turns", A::kManeuverTurns3to4, 15},
        {"five or six turns", A::kManeuverTurns5to6, 16},
        {"seven or eight turns", A::kManeuverTurns7to8, 17},
        {"carrier run", A::kManeuverCarrierRun, 18},
        {"formation", A::kManeuverFormation, 19},
        {"edge loop", A::kManeuverEdgeLoop, 20},
    };
    ExpectNumbers(rows, std::size(rows));
}

TEST(EnemyManeuverNumbersTest, TheRogueKeepsItsNumbers)
{
    using R = EnemyRogue;
    // Harass at 6 moves the shared acrobatics up by one: the loop is 9 here and 8 for the
    // aircraft. There is no formation row, so the edge loop comes to 20 in both tables.
    const Numbered rows[] = {
        {"cruise", R::kManeuverCruise, 0},
        {"flee", R::kManeuverFlee, 5},
        {"harass", R::kManeuverHarass, 6},
        {"roll negative", R::kManeuverRollNegative, 7},
        {"roll positive", R::kManeuverRollPositive, 8},
        {"loop", R::kManeuverLoop, 9},
        {"inverted negative", R::kManeuverInvertedNegative, 10},
        {"inverted positive", R::kManeuverInvertedPositive, 11},
        {"bank negative", R::kManeuverBankNegative, 12},
        {"bank positive", R::kManeuverBankPositive, 13},
        {"one or two turns", R::kManeuverTurns1to2, 14},
        {"three or four turns", R::kManeuverTurns3to4, 16},
        {"five or six turns", R::kManeuverTurns5to6, 17},
        {"seven or eight turns", R::kManeuverTurns7to8, 18},
        {"carrier run", R::kManeuverCarrierRun, 19},
        {"edge loop", R::kManeuverEdgeLoop, 20},
    };
    ExpectNumbers(rows, std::size(rows));
}

TEST(EnemyManeuverNumbersTest, TheHelicopterKeepsItsNumbers)
{
    using H = EnemyHelicopter;
    // The helicopter's own four maneuvers take 6 to 9, so its turns start at 10 and its carrier
    // run is 15, where the aircraft has 18 and the rogue 19.
    const Numbered rows[] = {
        {"cruise", H::kManeuverCruise, 0},
        {"flee", H::kManeuverFlee, 5},
        {"hover", H::kManeuverHover, 6},
        {"slide turn", H::kManeuverSlideTurn, 7},
        {"backtrack", H::kManeuverBacktrack, 8},
        {"quick turn", H::kManeuverQuickTurn, 9},
        {"one or two turns", H::kManeuverTurns1to2, 10},
        {"three or four turns", H::kManeuverTurns3to4, 12},
        {"five or six turns", H::kManeuverTurns5to6, 13},
        {"seven or eight turns", H::kManeuverTurns7to8, 14},
        {"carrier run", H::kManeuverCarrierRun, 15},
    };
    // The row count comes from the array, so a row can be added without changing this call.
    ExpectNumbers(rows, std::size(rows));
}

} // namespace
