// The table of the kinds of world object: every pool of the world is named by
// one row, every row has what its parts need, and the orders the passes
// derive from the rows are the orders the game keeps (the step's, the
// frame's, the mega specials' and the families of the radar, the tutorial
// prompts, the item indicator and the drones).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MegaBall.h"
#include "Radar.h"
#include "SharedWorld.h"
#include "SoundLoops.h"
#include "World.h"
#include "WorldKinds.h"

namespace {

std::vector<std::string> Names(const std::vector<const WorldKind*>& kinds)
{
    std::vector<std::string> names;
    for (const WorldKind* kind : kinds)
        names.emplace_back(kind->name);
    return names;
}

// The rows whose pool is at `pool` in the shared world.
std::vector<const WorldKind*> RowsOfPool(const void* pool)
{
    std::vector<const WorldKind*> rows;
    for (const WorldKind& kind : WorldKinds())
        if (kind.pool(world) == pool)
            rows.push_back(&kind);
    return rows;
}

TEST(WorldKinds, EveryPoolOfTheWorldIsNamedByExactlyOneRow)
{
    const struct
    {
        const char* name;
        const void* pool;
    } pools[] = {
        {"player aircraft", &world.playerAircraftList},
        {"enemy aircraft", &world.enemyAircraftList},
        {"helicopters", &world.enemyHelicopterList},
        {"goodies", &world.goodies},
        {"clouds", &world.clouds},
        {"doodads", world.effects.doodads},
        {"teleporters", &world.teleporterList},
        {"particles", world.effects.particles},
        {"projectiles", world.effects.projectiles},
        {"debris", world.effects.debris},
        {"extra layer", &world.layers.extraLayer},
        {"particle layer", &world.layers.particleLayer},
        {"ground units", &world.groundUnitList},
        {"air barriers", &world.airBarrierList},
        {"map barriers", &world.mapBarrierList},
        {"rogues", &world.enemyRogueList},
        {"air bosses", &world.bossList},
        {"ground bosses", &world.groundBossList},
        {"snake bosses", &world.snakeBossList},
        {"carrier", &world.carrier},
        {"ambient sounds", &world.layers.ambientSoundLayer},
    };
    for (const auto& pool : pools)
    {
        ASSERT_NE(pool.pool, nullptr) << pool.name << ": the world has the pool";
        EXPECT_EQ(Names(RowsOfPool(pool.pool)), std::vector<std::string>{pool.name});
    }
    for (const WorldKind& kind : WorldKinds())
        EXPECT_EQ(RowsOfPool(kind.pool(world)).size(), 1u) << kind.name << " shares its pool with another row";
}

TEST(WorldKinds, EveryRowHasTheFunctionsItsPartsCall)
{
    for (const WorldKind& kind : WorldKinds())
    {
        SCOPED_TRACE(kind.name != nullptr ? kind.name : "a row without a name");
        ASSERT_NE(kind.name, nullptr);
        EXPECT_NE(kind.pool, nullptr);
        EXPECT_EQ(kind.stepPhase == StepPhase::None, kind.step == nullptr);
        for (const KindDrawItem* item : {&kind.glows, &kind.bodies})
            if (item->layer != DrawLayer::None)
            {
                EXPECT_NE(kind.shown, nullptr);
                EXPECT_NE(item->draw, nullptr);
                EXPECT_NE(item->name, nullptr);
            }
        if (kind.areaRank != 0)
        {
            EXPECT_NE(kind.bombStrike, nullptr);
            EXPECT_NE(kind.ballTarget, kMegaBallNoTarget);
            EXPECT_NE(kind.ballSearch, nullptr);
            EXPECT_NE(kind.ballStrike, nullptr);
        }
        EXPECT_EQ(kind.radarFamily == kRadarFamilyCount, kind.radarVisit == nullptr);
        EXPECT_EQ(kind.indicatorSource == kIndicatorTargetSourceCount, kind.indicatorVisit == nullptr);
        EXPECT_EQ(kind.tutorialFamily == kNoTutorialTarget, kind.tutorialVisit == nullptr);
        EXPECT_EQ(kind.droneType == soundSourceNone, kind.droneCount == nullptr);
        EXPECT_EQ(kind.droneType == soundSourceNone, kind.droneObject == nullptr);
    }
}

// The order WorldStepOrderTest hears from a running step, here from the
// table alone: the kinds of the first phase, the prompts, the second phase.
TEST(WorldKinds, TheStepsOrderIsTheTablesWithThePromptsBetweenItsPhases)
{
    std::vector<std::string> order;
    for (const StepPhase phase : {StepPhase::BeforePrompts, StepPhase::AfterPrompts})
    {
        for (const WorldKind& kind : WorldKinds())
            if (kind.stepPhase == phase)
                order.emplace_back(kind.name);
        if (phase == StepPhase::BeforePrompts)
            order.emplace_back("tutorial prompts");
    }
    const std::vector<std::string> expected = {
        "enemy aircraft", "helicopters",    "goodies",      "clouds",       "doodads",      "teleporters",
        "tutorial prompts", "particles",    "projectiles",  "debris",       "extra layer",  "particle layer",
        "ground units",   "air barriers",   "map barriers", "rogues",       "air bosses",   "ground bosses",
        "snake bosses",   "carrier"};
    EXPECT_EQ(order, expected);
}

TEST(WorldKinds, TheFrameDrawsTheKindsLayerByLayerInTheOrderOfThePicture)
{
    struct Drawn
    {
        DrawLayer layer;
        std::string name;
        bool batched;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> order;
    for (const KindDrawing& drawing : WorldKindDrawings())
        order.push_back({drawing.item->layer, drawing.item->name, drawing.item->batched});
    const std::vector<Drawn> expected = {
        {DrawLayer::Ground, "doodads", false},
        {DrawLayer::Ground, "ground units", false},
        {DrawLayer::Ground, "ground boss glows", false},
        {DrawLayer::Ground, "ground bosses", false},
        {DrawLayer::Ground, "map barriers", true},
        {DrawLayer::Surface, "carrier", false},
        {DrawLayer::Surface, "teleporter glows", false},
        {DrawLayer::Surface, "teleporters", false},
        {DrawLayer::Player, "player aircraft glows", false},
        {DrawLayer::Player, "player aircraft", false},
        {DrawLayer::Air, "snake boss glows", false},
        {DrawLayer::Air, "snake bosses", false},
        {DrawLayer::Air, "air boss glows", false},
        {DrawLayer::Air, "air bosses", false},
        {DrawLayer::Air, "air barriers", true},
        {DrawLayer::Air, "goody glows", false},
        {DrawLayer::Air, "goodies", false},
        {DrawLayer::Air, "projectile glows and projectiles", true},
        {DrawLayer::Air, "helicopter glows", false},
        {DrawLayer::Air, "helicopters", false},
        {DrawLayer::Air, "enemy aircraft glows", true},
        {DrawLayer::Air, "enemy aircraft", true},
        {DrawLayer::Air, "rogue glows", false},
        {DrawLayer::Air, "rogues", false},
        {DrawLayer::OverAir, "ground unit glows", false},
        {DrawLayer::OverAir, "debris glows", true},
        {DrawLayer::OverAir, "debris", true},
        {DrawLayer::OverAir, "particles", false},
        {DrawLayer::OverAir, "clouds", false},
    };
    ASSERT_EQ(order.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(order[i], expected[i]) << "drawing " << i << ": " << order[i].name << " for " << expected[i].name;
}

TEST(WorldKinds, TheMegaSpecialsStrikeTheirKindsInOneOrderAndEachBeamTargetNamesOneKind)
{
    std::vector<const WorldKind*> struck(WorldKindsByAreaRank().begin(), WorldKindsByAreaRank().end());
    EXPECT_EQ(Names(struck), (std::vector<std::string>{"enemy aircraft", "helicopters", "air barriers", "air bosses",
                                                       "snake bosses", "ground bosses"}));
    const struct
    {
        MegaBallTarget target;
        const char* kind;
    } targets[] = {{kMegaBallEnemyAircraft, "enemy aircraft"}, {kMegaBallHelicopter, "helicopters"},
                   {kMegaBallAirBarrier, "air barriers"},      {kMegaBallAirBoss, "air bosses"},
                   {kMegaBallSnakeBoss, "snake bosses"},       {kMegaBallGroundBoss, "ground bosses"}};
    for (const auto& t : targets)
    {
        const WorldKind* kind = KindOfBallTarget(t.target);
        ASSERT_NE(kind, nullptr) << t.kind;
        EXPECT_STREQ(kind->name, t.kind);
    }
    EXPECT_EQ(KindOfBallTarget(kMegaBallNoTarget), nullptr);
}

// The names of the kinds whose `field` is `value`, in the table's order.
template <typename Field>
std::vector<std::string> KindsWith(Field WorldKind::*field, Field value)
{
    std::vector<std::string> names;
    for (const WorldKind& kind : WorldKinds())
        if (kind.*field == value)
            names.emplace_back(kind.name);
    return names;
}

// The one kind named, or none.
std::vector<std::string> Only(const char* kind)
{
    return kind != nullptr ? std::vector<std::string>{kind} : std::vector<std::string>{};
}

TEST(WorldKinds, EachFamilyOfTheRadarThePromptsTheIndicatorAndTheDronesIsOneKinds)
{
    const char* const families[kRadarFamilyCount] = {
        "air barriers", "map barriers", "ground units", "teleporters",   "helicopters", "enemy aircraft",
        "rogues",       "air bosses",   "ground bosses", "snake bosses", "goodies",     "carrier"};
    for (uint32_t f = 0; f < kRadarFamilyCount; ++f)
        EXPECT_EQ(KindsWith(&WorldKind::radarFamily, static_cast<RadarFamily>(f)), Only(families[f]))
            << "radar family " << f;
    // The snake bosses are a family the prompts know and no kind answers.
    const char* const prompted[] = {"goodies", "teleporters", "air bosses", nullptr, "ground bosses"};
    static_assert(kTutorialTargetGroundBosses == 4);
    for (uint32_t f = 0; f <= kTutorialTargetGroundBosses; ++f)
        EXPECT_EQ(KindsWith(&WorldKind::tutorialFamily, static_cast<TutorialTargetFamily>(f)), Only(prompted[f]))
            << "tutorial family " << f;
    const char* const indicated[kIndicatorTargetSourceCount] = {
        "enemy aircraft", "helicopters", "carrier",    "rogues", "ground bosses",
        "snake bosses",   "air bosses",  "ground units", "goodies"};
    for (int32_t source = 0; source < kIndicatorTargetSourceCount; ++source)
        EXPECT_EQ(KindsWith(&WorldKind::indicatorSource, static_cast<IndicatorTargetSource>(source)),
                  Only(indicated[source]))
            << "indicator source " << source;
    // The air bosses carry no drone.
    const char* const drones[] = {"enemy aircraft", "helicopters", "goodies",      "teleporters",
                                  "ground units",   "carrier",     "rogues",       nullptr,
                                  "ground bosses",  "snake bosses", "air barriers", "ambient sounds"};
    static_assert(soundSourceEnemyAircraft == 2 && soundSourceAmbient == 13);
    for (uint32_t type = soundSourceEnemyAircraft; type <= soundSourceAmbient; ++type)
        EXPECT_EQ(KindsWith(&WorldKind::droneType, type), Only(drones[type - soundSourceEnemyAircraft]))
            << "sound source " << type;
}

} // namespace
