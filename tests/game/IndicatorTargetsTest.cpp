// The item indicator over the real object pools of the demo's second level:
// enemy aircraft, helicopters, ground units and goodies started around the
// player's aircraft, with everything else the level placed moved out of the
// indicator's reach. Which of them gets an arrow (radar-hidden flag, ground
// unit states, the goody's component flag, the nearest of equals, nothing
// within a screen), what its label reads, and the aircraft's bomb sights,
// which show while a ground target is within a screen. A search allocates nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "AllocationCounter.h"
#include "DamageRules.h"
#include "DemoLevelWorld.h"
#include "DisplayControl.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "GoodyList.h"
#include "GroundUnitList.h"
#include "IndicatorReach.h"
#include "IndicatorTargets.h"
#include "ItemIndicator.h"
#include "SharedWorld.h"
#include "SpriteImage.h"
#include "World.h"

namespace {

constexpr double kWidth = 1024, kHeight = 768;
// Squared, beyond the farthest distance the indicator weighs.
using indicator_reach::kOutOfReach;

// Where a test object stands from the player, and what it carries.
struct Placing
{
    double dx = kOutOfReach, dy = 0; // out of reach unless placed
    int32_t hidden = 0;              // enemy aircraft and helicopters
    int32_t state = GroundUnit::kAlive;
    int32_t component = 0;             // goodies
    int32_t nameFlag = 0;              // goodies: the record's second text flag
    const char* name = "";             // goodies: the record's second text
    bool unterminatedName = false;     // goodies: the text fills its field
};

// Where a category's arrow stands, for targets on the axes through the player.
enum Edge
{
    kNoArrow,
    kRight,
    kLeft,
    kTop,
    kBottom
};

struct Expectation
{
    ItemIndicatorCategory category;
    Edge edge;
    const char* text; // the label or the target's own name beside the arrow
};

class IndicatorTargetsWorld : public DemoLevelWorld
{
protected:
    IndicatorTargetsWorld() : DemoLevelWorld(1, 23) {}

    void SetUp() override
    {
        DemoLevelWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        saved.Save(displayControl.chosenGameWidth, displayControl.chosenGameHeight, world.effects.indicator->initialized,
                   world.effects.indicator->started, world.effects.indicator->arrowImage, world.effects.indicator->aircraft, world.effects.indicator->targets,
                   world.effects.indicator->videoTimer, world.effects.indicator->textRenderer, world.effects.indicator->displayControl);
        displayControl.chosenGameWidth = static_cast<uint32_t>(kWidth);
        displayControl.chosenGameHeight = static_cast<uint32_t>(kHeight);
        ASSERT_TRUE(
            world.effects.indicator->Initialize(&world.playerAircraftList.overlayOperations, &world.indicatorTargets));
        ASSERT_TRUE(world.effects.indicator->StartIndicator(&arrow));

        // What the level placed goes out of reach; two test objects of each family come in.
        indicator_reach::MoveLevelTargetsAway(ship->x);
        world.enemyAircraftList.RaiseActiveLimit(world.enemyAircraftList.numberObjects + 2);
        world.enemyHelicopterList.RaiseActiveLimit(world.enemyHelicopterList.numberObjects + 2);
        for (int k = 0; k < 2; k++)
        {
            ASSERT_TRUE(world.enemyAircraftList.StartEnemyAircraft(0, ship->x, ship->y, 0, 0, nullptr, nullptr, nullptr,
                                                             nullptr, 0, 0, 0, 0, 0, true, &aircraft[k]));
            ASSERT_TRUE(world.enemyHelicopterList.StartEnemyHelicopter(0, ship->x, ship->y, 0, 0, nullptr, nullptr, nullptr,
                                                                 nullptr, 0, 0, 0, 0, 0, &helicopters[k]));
            ASSERT_TRUE(world.groundUnitList.StartGroundUnit(0, ship->x, ship->y, 0, 0, 0, 0, &units[k]));
            ASSERT_TRUE(world.goodies.StartGoody(0, ship->x, ship->y, 32, false, &goodies[k]));
            ASSERT_NE(aircraft[k], nullptr);
            ASSERT_NE(helicopters[k], nullptr);
            ASSERT_NE(units[k], nullptr);
            ASSERT_NE(goodies[k], nullptr);
        }
        // The first of each pair comes first in its pool's order (the pools append).
        ASSERT_EQ(world.enemyAircraftList.SlotOf(aircraft[0])->nextInList, aircraft[1]);
        ASSERT_EQ(world.goodies.SlotOf(goodies[0])->nextInList, goodies[1]);
    }

    void Place(const Placing (&placings)[2])
    {
        for (int k = 0; k < 2; k++)
        {
            const Placing& p = placings[k];
            const double x = ship->x + p.dx, y = ship->y + p.dy;
            aircraft[k]->x = helicopters[k]->x = units[k]->x = x;
            aircraft[k]->y = helicopters[k]->y = units[k]->y = y;
            goodies[k]->x = static_cast<float>(x);
            goodies[k]->y = static_cast<float>(y);
            aircraft[k]->properties.hiddenFromRadar = static_cast<uint32_t>(p.hidden);
            helicopters[k]->properties.hiddenFromRadar = static_cast<uint32_t>(p.hidden);
            units[k]->state = p.state;
            GoodyPropertiesResource& record = goodies[k]->properties;
            record.componentFlag = static_cast<uint32_t>(p.component);
            record.secondTextFlag = static_cast<uint32_t>(p.nameFlag);
            std::memset(record.secondText, 0, sizeof record.secondText);
            std::strncpy(record.secondText, p.name, sizeof record.secondText - 1);
            if (p.unterminatedName)
                std::memset(record.secondText, 'x', sizeof record.secondText);
        }
    }

    // One search now, as the world step runs it.
    void Search()
    {
        world.effects.indicator->lastUpdateTime = -1.0;
        world.effects.indicator->Update();
    }

    SpriteImage arrow;
    EnemyAircraft* aircraft[2] = {};
    EnemyHelicopter* helicopters[2] = {};
    GroundUnit* units[2] = {};
    Goody* goodies[2] = {};
};

TEST_F(IndicatorTargetsWorld, EachFamilyPointsAtItsNearestCountingObjectBeyondTheScreen)
{
    constexpr double W = kWidth, H = kHeight;
    struct Case
    {
        const char* what;
        Placing first, second;
        Expectation expected[3];
        int32_t bombSights;
    };
    // The families that are not the case's subject still stand where placed
    // (the same points), so each case also says what they show.
    const Case cases[] = {
        {"one in view, the other beyond the right edge",
         {.dx = 0.5 * W},
         {.dx = 1.5 * W},
         {{kIndicatorEnemy, kNoArrow, nullptr}, {kIndicatorGroundUnit, kNoArrow, nullptr},
          {kIndicatorGoody, kNoArrow, nullptr}},
         1},
        {"the nearer hidden from the radar",
         {.dx = 1.2 * W, .hidden = 1},
         {.dx = -2.0 * W},
         {{kIndicatorEnemy, kLeft, "Enemy"}, {kIndicatorHelo, kLeft, "Helo"}, {kIndicatorGoody, kRight, "Goody"}},
         0},
        {"both hidden from the radar",
         {.dx = 0, .dy = 1.5 * H, .hidden = 1},
         {.dx = 0, .dy = -1.5 * H, .hidden = 1},
         {{kIndicatorEnemy, kNoArrow, nullptr}, {kIndicatorHelo, kNoArrow, nullptr},
          {kIndicatorGroundUnit, kTop, "Ground Unit"}},
         0},
        {"equally far: the first in the pool's order",
         {.dx = 0, .dy = -1.5 * H},
         {.dx = 0, .dy = 1.5 * H},
         {{kIndicatorEnemy, kBottom, "Enemy"}, {kIndicatorHelo, kBottom, "Helo"},
          {kIndicatorGroundUnit, kBottom, "Ground Unit"}},
         0},
        {"the nearer unit a wreck",
         {.dx = 1.2 * W, .state = GroundUnit::kDestroyed},
         {.dx = 0, .dy = 2.0 * H, .state = GroundUnit::kHit},
         {{kIndicatorGroundUnit, kTop, "Ground Unit"}, {kIndicatorEnemy, kRight, "Enemy"},
          {kIndicatorTimeMachineComponent, kNoArrow, nullptr}},
         0},
        {"no unit present: a wreck in view and one not yet started",
         {.dx = 0.3 * W, .state = GroundUnit::kDestroyed},
         {.dx = -0.3 * W, .state = GroundUnit::kInactive},
         {{kIndicatorGroundUnit, kNoArrow, nullptr}, {kIndicatorEnemy, kNoArrow, nullptr},
          {kIndicatorGoody, kNoArrow, nullptr}},
         0},
        {"a hit unit in view, a live one beyond",
         {.dx = 0, .dy = 0.9 * H, .state = GroundUnit::kHit},
         {.dx = 3.0 * W},
         {{kIndicatorGroundUnit, kNoArrow, nullptr}, {kIndicatorHelo, kNoArrow, nullptr},
          {kIndicatorGoody, kNoArrow, nullptr}},
         1},
        {"a named goody and a component",
         {.dx = 1.5 * W, .nameFlag = 1, .name = "Shield cell"},
         {.dx = 0, .dy = 2.0 * H, .component = 1},
         {{kIndicatorGoody, kRight, "Shield cell"}, {kIndicatorTimeMachineComponent, kTop, "Time Machine Component"},
          {kIndicatorEnemy, kRight, "Enemy"}},
         0},
        {"a component nearer than a plain goody, its name on",
         {.dx = -1.5 * W, .component = 1, .nameFlag = 1, .name = "Flux coil"},
         {.dx = 0, .dy = -2.0 * H, .nameFlag = 0, .name = "Not shown"},
         {{kIndicatorTimeMachineComponent, kLeft, "Flux coil"}, {kIndicatorGoody, kBottom, "Goody"},
          {kIndicatorHelo, kLeft, "Helo"}},
         0},
        {"two components, the nearer's name without an end",
         {.dx = 1.5 * W, .component = 1, .nameFlag = 1, .unterminatedName = true},
         {.dx = 0, .dy = 2.5 * H, .component = 1, .nameFlag = 1, .name = "Flux coil"},
         {{kIndicatorTimeMachineComponent, kRight, "Time Machine Component"}, {kIndicatorGoody, kNoArrow, nullptr},
          {kIndicatorGroundUnit, kRight, "Ground Unit"}},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Placing placings[2] = {c.first, c.second};
        Place(placings);
        ship->look.bombSightsShown = 7; // written by every search
        Search();
        for (const Expectation& e : c.expected)
        {
            SCOPED_TRACE(ItemIndicator::kCategories[e.category].label);
            const ItemIndicator::IndicatorRecord& record = world.effects.indicator->records[e.category];
            if (e.edge == kNoArrow)
            {
                EXPECT_EQ(record.shown, 0);
                continue;
            }
            ASSERT_EQ(record.shown, 1);
            const double x = e.edge == kRight ? W - 32 : e.edge == kLeft ? 32 : W / 2;
            const double y = e.edge == kTop ? H - 32 : e.edge == kBottom ? 32 : H / 2;
            EXPECT_NEAR(record.arrowX, x, 1e-3); // goodies stand at single-precision points
            EXPECT_NEAR(record.arrowY, y, 1e-3);
            const char* text = record.hasName != 0 && record.name != nullptr ? record.name : record.label;
            EXPECT_STREQ(text, e.text);
        }
        EXPECT_EQ(ship->look.bombSightsShown, static_cast<uint32_t>(c.bombSights));
    }
}

TEST_F(IndicatorTargetsWorld, TheSourcesVisitOnlyActiveObjectsAndTheCarrierWhileItIsActive)
{
    struct Seen
    {
        int count = 0;
        const void* objects[256] = {};
    };
    const auto collect = [](IndicatorTargetSource source) {
        Seen seen;
        world.indicatorTargets.visitTargets(world.indicatorTargets.world, 
            source,
            [](void* context, const IndicatorTarget& target) {
                Seen& s = *static_cast<Seen*>(context);
                if (s.count < 256)
                    s.objects[s.count] = target.object;
                s.count++;
            },
            &seen);
        return seen;
    };
    const auto contains = [](const Seen& seen, const void* object) {
        for (int k = 0; k < seen.count && k < 256; k++)
            if (seen.objects[k] == object)
                return true;
        return false;
    };
    EXPECT_EQ(collect(kEnemyAircraftTargets).count, static_cast<int>(world.enemyAircraftList.numberObjects));
    EXPECT_EQ(collect(kGoodyTargets).count, static_cast<int>(world.goodies.numberObjects));
    aircraft[1]->active = 0;
    helicopters[0]->active = 0;
    units[1]->active = 0;
    goodies[0]->objectActive = false;
    EXPECT_TRUE(contains(collect(kEnemyAircraftTargets), aircraft[0]));
    EXPECT_FALSE(contains(collect(kEnemyAircraftTargets), aircraft[1]));
    EXPECT_FALSE(contains(collect(kEnemyHelicopterTargets), helicopters[0]));
    EXPECT_TRUE(contains(collect(kEnemyHelicopterTargets), helicopters[1]));
    EXPECT_TRUE(contains(collect(kGroundUnitTargets), units[0]));
    EXPECT_FALSE(contains(collect(kGroundUnitTargets), units[1]));
    EXPECT_FALSE(contains(collect(kGoodyTargets), goodies[0]));
    EXPECT_TRUE(contains(collect(kGoodyTargets), goodies[1]));
    EXPECT_EQ(collect(kCarrierTargets).count, 0) << "the second level has no carrier in play";
    // A search over every pool, as each world step may run it, takes nothing from the heap.
    const std::size_t before = AllocationsSoFar();
    for (int k = 0; k < 10; k++)
    {
        world.effects.indicator->lastUpdateTime = -1.0;
        world.effects.indicator->Update();
    }
    EXPECT_EQ(AllocationsSoFar(), before);
    // Out of range of the indicator's table: nothing.
    EXPECT_EQ(collect(static_cast<IndicatorTargetSource>(kIndicatorTargetSourceCount)).count, 0);
}

} // namespace
