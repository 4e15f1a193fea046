/*
 * Turns the difficulty and graphical complexity settings into scale factors and applies them to
 * whole-number counts. RefreshWorldTables reads the settings through their pointers and stores
 * what For returns in the table; readers then reach that result through Of.
 */
#include "WorldTables.h"

namespace {

constexpr double kDifficultyFactors[WorldConversions::kLevels] = {0.8, 0.9, 1.0, 1.1, 1.2};
constexpr double kDamageFactors[WorldConversions::kLevels] = {0.5, 0.75, 1.0, 1.25, 1.5};
constexpr double kComplexityFactors[WorldConversions::kLevels] = {1.0, 0.8, 0.6, 0.4, 0.2};

// A count of 3 at factor 0.8 gives 2.4 + 0.5 = 2.9, so 2; a count of 1 at 0.4 gives 0.9, so 0.
long ScaledQuantity(long value, double factor)
{
    // Truncation toward zero after adding one half, as the object kinds expect.
    return static_cast<long>(static_cast<double>(value) * factor + 0.5);
}

} // namespace

WorldConversions WorldConversions::For(uint32_t difficulty, uint32_t graphicalComplexity)
{
    WorldConversions c;
    c.difficulty = difficulty;
    c.graphicalComplexity = graphicalComplexity;
    if (difficulty < kLevels)
    {
        c.difficultyFactor = kDifficultyFactors[difficulty];
        c.damageFactor = kDamageFactors[difficulty];
    }
    if (graphicalComplexity < kLevels)
        c.complexityFactor = kComplexityFactors[graphicalComplexity];
    return c;
}

const WorldConversions& WorldConversions::Of(const WorldTables* tables)
{
    static const WorldConversions kAsStored;
    return tables != nullptr ? tables->conversions : kAsStored;
}

long WorldConversions::QuantityForDifficulty(long value) const
{
    // Testing the setting rather than relying on the neutral factor skips the rounding, which even
    // at 1.0 turns -3 into -2.
    return difficulty < kLevels ? ScaledQuantity(value, difficultyFactor) : value;
}

long WorldConversions::Quantity(long value) const
{
    return graphicalComplexity < kLevels ? ScaledQuantity(value, complexityFactor) : value;
}

void RefreshWorldTables(WorldTables& tables)
{
    // Each missing pointer falls back on its own, so a lone complexity of 3 still gives 0.4 beside
    // difficulty 2.
    const WorldConversions firstRun;
    tables.conversions =
        WorldConversions::For(tables.settings.difficulty != nullptr ? *tables.settings.difficulty : firstRun.difficulty,
                              tables.settings.graphicalComplexity != nullptr ? *tables.settings.graphicalComplexity
                                                                             : firstRun.graphicalComplexity);
}
