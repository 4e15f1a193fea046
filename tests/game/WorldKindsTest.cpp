// The table of the kinds of world object: every pool of the world is named by
// one row, every row has what its parts need, and the orders the passes
// derive from the rows are the orders the game keeps (the readying, the new
// game's reset, the new level's emptying, the step's, the collision
// families', the frame's, the mega specials' and the families of the radar,
// the tutorial prompts, the item indicator, the drones and the level
// script's hooks, the start-up's settings, the resumed level's settling and
// the briefing's clearing, the level build's starts and wakes and the player's
// missile search).
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Collisions.h"
#include "LevelScript.h"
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

std::vector<std::string> Names(std::span<const WorldKind* const> kinds)
{
    return Names(std::vector<const WorldKind*>(kinds.begin(), kinds.end()));
}

// The one kind named, or none.
std::vector<std::string> Only(const char* kind)
{
    return kind != nullptr ? std::vector<std::string>{kind} : std::vector<std::string>{};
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
            EXPECT_NE(kind.ballSearch, nullptr);
            EXPECT_NE(kind.ballStrike, nullptr);
        }
        EXPECT_EQ(kind.radar.rank == 0, kind.radarVisit == nullptr);
        EXPECT_EQ(kind.radar.rank == 0, kind.radar.shape == RadarBlipShape::None);
        EXPECT_EQ(kind.indicatorSource == kIndicatorTargetSourceCount, kind.indicatorVisit == nullptr);
        EXPECT_EQ(kind.prompt.rank == 0, kind.tutorialVisit == nullptr);
        EXPECT_EQ(kind.droneType == soundSourceNone, kind.droneCount == nullptr);
        EXPECT_EQ(kind.droneType == soundSourceNone, kind.droneObject == nullptr);
        EXPECT_EQ(kind.prepare.rank == 0, kind.prepare.run == nullptr);
        EXPECT_EQ(kind.reset.rank == 0, kind.reset.run == nullptr);
        EXPECT_EQ(kind.empty.rank == 0, kind.empty.run == nullptr);
        EXPECT_EQ(kind.wire.rank == 0, kind.wire.run == nullptr);
        EXPECT_EQ(kind.resume.rank == 0, kind.resume.run == nullptr);
        EXPECT_EQ(kind.flightClear.rank == 0, kind.flightClear.run == nullptr);
        EXPECT_EQ(kind.start.rank == 0, kind.start.run == nullptr);
        EXPECT_EQ(kind.wake.rank == 0, kind.wake.run == nullptr);
        EXPECT_EQ(kind.missileSearch.rank == 0, kind.missileSearch.run == nullptr);
        // A pool made ready by the first game is lent what it reaches first.
        if (kind.prepare.run != nullptr)
        {
            EXPECT_NE(kind.lend, nullptr);
        }
        for (const KindCollision& collision : kind.collisions)
            if (collision.shipAlways)
            {
                EXPECT_NE(collision.shipMeets, nullptr) << "family " << collision.family;
            }
    }
}

// A new game starts from what the first one found: every kind's pool is
// reset, except the ambient sounds' emitters, which are the map's and which
// each level build replaces. A new level ends every kind's objects in play
// except the player's own aircraft.
TEST(WorldKinds, EveryPoolIsResetByANewGameAndEveryKindInPlayEmptiedByANewLevel)
{
    for (const WorldKind& kind : WorldKinds())
    {
        SCOPED_TRACE(kind.name);
        const std::string name = kind.name;
        EXPECT_EQ(kind.reset.run != nullptr, name != "ambient sounds");
        if (kind.shown != nullptr)
        {
            EXPECT_EQ(kind.empty.run != nullptr, name != "player aircraft");
        }
    }
}

// The orders the start-up, a new game and a new level have always kept: the
// pools made ready (then the messages), the carrier withdrawn before the
// pools it could hold an aircraft of and the player's aircraft last, and the
// new level's emptying.
TEST(WorldKinds, ReadyingResettingAndEmptyingKeepTheirOrders)
{
    auto names = [](std::span<const WorldKind* const> kinds) {
        return Names(std::vector<const WorldKind*>(kinds.begin(), kinds.end()));
    };
    EXPECT_EQ(names(WorldKindsByPrepareRank()),
              (std::vector<std::string>{"air bosses", "ground bosses", "snake bosses", "enemy aircraft", "helicopters",
                                        "ground units", "air barriers", "map barriers"}));
    EXPECT_EQ(names(WorldKindsByResetRank()),
              (std::vector<std::string>{"doodads",      "carrier",      "air bosses",    "ground bosses",
                                        "snake bosses", "enemy aircraft", "helicopters", "rogues",
                                        "air barriers", "ground units", "map barriers",  "teleporters",
                                        "clouds",       "goodies",      "projectiles",   "debris",
                                        "particles",    "extra layer",  "particle layer", "player aircraft"}));
    EXPECT_EQ(names(WorldKindsByEmptyRank()),
              (std::vector<std::string>{"enemy aircraft", "helicopters", "ground units", "rogues", "snake bosses",
                                        "carrier", "goodies", "clouds", "map barriers", "air barriers", "doodads",
                                        "teleporters", "air bosses", "ground bosses", "projectiles", "debris",
                                        "particles"}));
}

// The start-up's settings, in the order the start-up has always given them
// (the effects' pools, the pick-ups and the bosses, the player's and the
// enemies' pools, the ground families, the particle layer last); a resumed
// level's settling and the briefing's clearing of what is in flight; the
// level build's starts, after the player's placing, and the wake of what the
// layers placed; the player's missiles searching the craft, then the air,
// ground and snake bosses, then the air barriers (a later kind takes a
// missile only with a strictly better score, so the order decides ties).
TEST(WorldKinds, SettingsResumingClearingStartsWakesAndMissileSearchKeepTheirOrders)
{
    EXPECT_EQ(Names(WorldKindsByWireRank()),
              (std::vector<std::string>{"particles",      "projectiles",  "debris",         "goodies",
                                        "teleporters",    "rogues",       "air bosses",     "ground bosses",
                                        "carrier",        "clouds",       "doodads",        "player aircraft",
                                        "enemy aircraft", "helicopters",  "snake bosses",   "ground units",
                                        "air barriers",   "map barriers", "particle layer"}));
    EXPECT_EQ(Names(WorldKindsByResumeRank()), (std::vector<std::string>{"projectiles", "debris", "particles"}));
    EXPECT_EQ(Names(WorldKindsByFlightClearRank()),
              (std::vector<std::string>{"projectiles", "particles", "enemy aircraft", "helicopters"}));
    EXPECT_EQ(Names(WorldKindsByStartRank()),
              (std::vector<std::string>{"carrier", "goodies", "clouds", "teleporters"}));
    EXPECT_EQ(Names(WorldKindsByWakeRank()), (std::vector<std::string>{"air barriers", "ground units"}));
    EXPECT_EQ(Names(WorldKindsByMissileRank()),
              (std::vector<std::string>{"enemy aircraft", "helicopters", "rogues", "air bosses", "ground bosses",
                                        "snake bosses", "air barriers"}));
    std::vector<std::string> flying;
    for (const WorldKind& kind : WorldKinds())
        if (kind.flightField != nullptr)
            flying.emplace_back(kind.name);
    EXPECT_EQ(flying, (std::vector<std::string>{"enemy aircraft", "helicopters", "rogues"}));
}

// What the passes that came to the rows take part of: a resumed level and
// the briefing's background touch only kinds a new level empties too, and
// what a level build starts or wakes it has emptied first; every pool the
// first game makes ready has had its settings from the start-up; every kind
// the missiles search, and every kind that flies in the field, is one the
// collision field knows.
TEST(WorldKinds, TheNewerPassesTakeKindsTheOlderOnesAlreadyHandle)
{
    for (const WorldKind& kind : WorldKinds())
    {
        SCOPED_TRACE(kind.name);
        if (kind.resume.run != nullptr || kind.flightClear.run != nullptr || kind.start.run != nullptr ||
            kind.wake.run != nullptr)
        {
            EXPECT_NE(kind.empty.run, nullptr);
        }
        if (kind.prepare.run != nullptr)
        {
            EXPECT_NE(kind.wire.run, nullptr);
        }
        if (kind.missileSearch.run != nullptr || kind.flightField != nullptr)
        {
            EXPECT_FALSE(kind.collisions.empty());
        }
    }
}

// Every family of the collision field is entered by one kind, and the
// family's row says what meets it: a shot of the player's side, a bomb of
// the player's, the controlled aircraft (while it can be hurt, or always).
TEST(WorldKinds, EachCollisionFamilyIsOneKindsAndMeetsWhatTheGameLetsMeetIt)
{
    enum Meets : uint8_t
    {
        kNone = 0,
        kShot = 1,
        kBomb = 2,
        kShip = 4,
        kShipAlways = 8,
    };
    const struct
    {
        uint32_t family;
        const char* kind;
        int meets;
    } families[] = {
        {kCollisionCarrier, "carrier", kNone},
        {kCollisionEnemyAircraft, "enemy aircraft", kShot | kShip},
        {kCollisionRogue, "rogues", kShot | kShip},
        {kCollisionEnemyProjectile, "projectiles", kShip},
        {kCollisionGroundUnit, "ground units", kShot | kBomb},
        {kCollisionGoody, "goodies", kShot | kShipAlways},
        {kCollisionMapBarrier, "map barriers", kShot},
        {kCollisionTeleporter, "teleporters", kShot | kShipAlways},
        {kCollisionBoss, "air bosses", kShot | kShip},
        {kCollisionFlak, "ground units", kShip},
        {kCollisionGroundBoss, "ground bosses", kShot | kBomb},
        {kCollisionTentacle, "ground bosses", kShot | kShip},
        {kCollisionSnakeBoss, "snake bosses", kShot | kShip},
        {kCollisionAirBarrier, "air barriers", kShot | kShipAlways},
        {kCollisionHelicopter, "helicopters", kShot | kShip},
        {kCollisionParachute, "rogues", kShot},
    };
    size_t listed = 0;
    for (const WorldKind& kind : WorldKinds())
        listed += kind.collisions.size();
    EXPECT_EQ(listed, std::size(families)) << "a family is entered by two rows, or by none of this list";
    for (const auto& f : families)
    {
        SCOPED_TRACE(f.kind);
        const KindCollision* collision = KindCollisionOf(f.family);
        ASSERT_NE(collision, nullptr) << "family " << f.family;
        EXPECT_EQ(collision->family, f.family);
        std::vector<std::string> owners;
        for (const WorldKind& kind : WorldKinds())
            for (const KindCollision& c : kind.collisions)
                if (&c == collision)
                    owners.emplace_back(kind.name);
        EXPECT_EQ(owners, Only(f.kind)) << "family " << f.family;
        EXPECT_EQ(collision->shotMeets != nullptr, (f.meets & kShot) != 0) << "family " << f.family;
        EXPECT_EQ(collision->bombMeets != nullptr, (f.meets & kBomb) != 0) << "family " << f.family;
        EXPECT_EQ(collision->shipMeets != nullptr, (f.meets & (kShip | kShipAlways)) != 0) << "family " << f.family;
        EXPECT_EQ(collision->shipAlways, (f.meets & kShipAlways) != 0) << "family " << f.family;
    }
    // A value that is no one family names none.
    EXPECT_EQ(KindCollisionOf(kCollisionGoody | kCollisionTeleporter), nullptr);
    // The map barriers alone block the controlled aircraft and the enemy craft.
    for (const WorldKind& kind : WorldKinds())
        for (const KindCollision& c : kind.collisions)
        {
            EXPECT_EQ(c.shipBlocked != nullptr, c.family == kCollisionMapBarrier) << "family " << c.family;
            EXPECT_EQ(c.craftBlocked != nullptr, c.family == kCollisionMapBarrier) << "family " << c.family;
        }
    // The enemies' shots meet the carrier alone outside the field.
    std::vector<std::string> shotAt;
    for (const WorldKind& kind : WorldKinds())
        if (kind.enemyShotMeets != nullptr)
            shotAt.emplace_back(kind.name);
    EXPECT_EQ(shotAt, Only("carrier"));
}

// Each hook of the level script that counts or starts a kind's objects is
// filled by that kind's row alone, and the game's table leaves none empty.
TEST(WorldKinds, TheLevelScriptsHooksOfEachKindComeFromItsRow)
{
    using Filled = std::function<bool(const LevelScriptWorld&)>;
    const std::vector<std::pair<const char*, std::vector<Filled>>> rows = {
        {"enemy aircraft", {[](const auto& h) { return h.liveAircraft != nullptr; },
                            [](const auto& h) { return h.startAircraft != nullptr; }}},
        {"helicopters", {[](const auto& h) { return h.liveHelicopters != nullptr; },
                         [](const auto& h) { return h.startHelicopter != nullptr; }}},
        {"goodies", {[](const auto& h) { return h.startGoody != nullptr; }}},
        {"ground units", {[](const auto& h) { return h.liveGroundTargets != nullptr; }}},
        {"rogues", {[](const auto& h) { return h.liveRogues != nullptr; },
                    [](const auto& h) { return h.startRogue != nullptr; }}},
        {"air bosses", {[](const auto& h) { return h.liveAirBosses != nullptr; },
                        [](const auto& h) { return h.startAirBoss != nullptr; }}},
        {"ground bosses", {[](const auto& h) { return h.fightingGroundBosses != nullptr; },
                           [](const auto& h) { return h.startGroundBoss != nullptr; }}},
        {"snake bosses", {[](const auto& h) { return h.fightingSnakeBosses != nullptr; },
                          [](const auto& h) { return h.startSnakeBoss != nullptr; }}},
        {"carrier", {[](const auto& h) { return h.carrierLanded != nullptr; }}},
    };
    std::vector<std::string> scripted;
    for (const WorldKind& kind : WorldKinds())
        if (kind.script != nullptr)
            scripted.emplace_back(kind.name);
    std::vector<std::string> expected;
    for (const auto& row : rows)
        expected.emplace_back(row.first);
    EXPECT_EQ(scripted, expected);
    for (const WorldKind& kind : WorldKinds())
    {
        if (kind.script == nullptr)
            continue;
        SCOPED_TRACE(kind.name);
        LevelScriptWorld hooks;
        kind.script(hooks);
        for (const auto& row : rows)
            for (const Filled& filled : row.second)
                EXPECT_EQ(filled(hooks), std::string(row.first) == kind.name) << "a hook of " << row.first;
    }
    const LevelScriptWorld saved = world.sources.levelScript;
    InstallLevelScriptWorld(world);
    const LevelScriptWorld& game = world.sources.levelScript;
    for (const auto& row : rows)
        for (const Filled& filled : row.second)
            EXPECT_TRUE(filled(game)) << "a hook of " << row.first;
    EXPECT_NE(game.speechSlotFree, nullptr);
    EXPECT_NE(game.bossPlacement, nullptr);
    EXPECT_NE(game.updateCurrentAircraft, nullptr);
    EXPECT_NE(game.canBuyAuthorizedPlane, nullptr);
    EXPECT_NE(game.automaticallyBuyBestPlane, nullptr);
    EXPECT_NE(game.startInvincibility, nullptr);
    world.sources.levelScript = saved;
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
        {DrawLayer::Air, "air barriers", true},
        {DrawLayer::Air, "snake boss glows", false},
        {DrawLayer::Air, "snake bosses", false},
        {DrawLayer::Air, "air boss glows", false},
        {DrawLayer::Air, "air bosses", false},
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
    // A beam keeps the number of the kind it struck and finds that kind again.
    for (const WorldKind* kind : struck)
    {
        const uint16_t number = WorldKindNumber(*kind);
        EXPECT_NE(number, kMegaBallNoTarget) << kind->name;
        EXPECT_EQ(WorldKindOfNumber(number), kind) << kind->name;
    }
    EXPECT_EQ(WorldKindOfNumber(kMegaBallNoTarget), nullptr);
    EXPECT_EQ(WorldKindOfNumber(static_cast<uint16_t>(WorldKinds().size() + 1)), nullptr);
    EXPECT_EQ(WorldKindOfNumber(0xFFFF), nullptr);
    // The table's first and last rows are numbers 1 and its size.
    EXPECT_EQ(WorldKindNumber(WorldKinds().front()), 1u);
    EXPECT_EQ(WorldKindNumber(WorldKinds().back()), WorldKinds().size());
    // A row outside the table (a copy) has no number, whatever its contents.
    const WorldKind copy = WorldKinds().front();
    EXPECT_EQ(WorldKindNumber(copy), 0u);
}

TEST(WorldKinds, TheRadarPingsTheKindsInItsOrderEachWithItsOwnBlips)
{
    const struct
    {
        const char* kind;
        RadarBlipShape shape;
        int16_t frame, variantFrame;
    } expected[] = {
        {"air barriers", RadarBlipShape::Point, Radar::kBlipAirBarrier, 0},
        {"map barriers", RadarBlipShape::Wall, 0, 0},
        {"ground units", RadarBlipShape::Point, Radar::kBlipGroundUnit, 0},
        {"teleporters", RadarBlipShape::Point, Radar::kBlipTeleporter, 0},
        {"helicopters", RadarBlipShape::Point, Radar::kBlipHelicopter, 0},
        {"enemy aircraft", RadarBlipShape::Point, Radar::kBlipEnemyAircraft, 0},
        {"rogues", RadarBlipShape::Point, Radar::kBlipRogue, 0},
        {"air bosses", RadarBlipShape::Circle, Radar::kBlipAirBossSmallest, Radar::kBlipAirBossLargest},
        {"ground bosses", RadarBlipShape::Circle, Radar::kBlipGroundBossSmallest, Radar::kBlipGroundBossLargest},
        {"snake bosses", RadarBlipShape::Point, Radar::kBlipSnakeBody, Radar::kBlipSnakeHead},
        {"goodies", RadarBlipShape::Point, Radar::kBlipGoody, Radar::kBlipComponent},
        {"carrier", RadarBlipShape::Point, Radar::kBlipCarrier, 0},
    };
    const std::span<const WorldKind* const> shown = WorldKindsByRadarRank();
    ASSERT_EQ(shown.size(), std::size(expected));
    for (size_t i = 0; i < shown.size(); ++i)
    {
        SCOPED_TRACE(expected[i].kind);
        EXPECT_STREQ(shown[i]->name, expected[i].kind) << "place " << i << " of an update";
        EXPECT_EQ(shown[i]->radar.shape, expected[i].shape);
        EXPECT_EQ(shown[i]->radar.frame, expected[i].frame);
        EXPECT_EQ(shown[i]->radar.variantFrame, expected[i].variantFrame);
    }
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

TEST(WorldKinds, EachFamilyOfThePromptsTheIndicatorAndTheDronesIsOneKinds)
{
    // The prompts a step tries, in their order, each with the billboard's
    // tutorial entry number the level's table stores and its margin.
    const struct
    {
        const char* kind;
        int32_t entry;
        double margin;
    } prompted[] = {
        {"goodies", 2, -1.0}, {"teleporters", 9, -1.0}, {"air bosses", 3, 64.0},
        {"snake bosses", 4, 64.0}, {"ground bosses", 5, 64.0},
    };
    const std::span<const WorldKind* const> prompts = WorldKindsByPromptRank();
    ASSERT_EQ(prompts.size(), std::size(prompted));
    for (size_t i = 0; i < prompts.size(); ++i)
    {
        EXPECT_STREQ(prompts[i]->name, prompted[i].kind) << "prompt " << i << " of a step";
        EXPECT_EQ(prompts[i]->prompt.type, prompted[i].entry) << prompted[i].kind;
        EXPECT_EQ(prompts[i]->prompt.margin, prompted[i].margin) << prompted[i].kind;
    }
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
