// What a goody does when it is applied to the running world: each effect
// from a record built here, the refusals and their message at most every
// 5 s, the double-goodies cheat, and the effects on the player's fleet.
#include <cmath>
#include <functional>

#include "Carrier.h"
#include "DamageRules.h"
#include "General.h"
#include "GoodyEffects.h"
#include "GoodyFixture.h"
#include "LogCapture.h"
#include "GoodyInventory.h"
#include "Goody.h"
#include "GoodyList.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "Weapon.h"
#include "World.h"

namespace {

using GoodyEffects = GoodyWorld;

// One effect: how the record asks for it, and what it changes by how much.
struct EffectCase
{
    const char* name;
    std::function<void(GoodyPropertiesResource&)> ask;
    std::function<double()> value;
    double expectedChange;
};

TEST_F(GoodyEffects, EachEffectChangesWhatItNames)
{
    PlayerAircraft& s = *ship;
    SavedGlobals carrierState;
    carrierState.Save(world.carrier.shield, world.carrier.maximumShield);
    world.carrier.maximumShield = 400.0f;
    const EffectCase cases[] = {
        {"fuel, absolute", [](GoodyPropertiesResource& g) { g.fuelFlag = 1, g.fuelAmount = 7.0f; },
         [&] { return s.supplies.fuel; }, 7.0},
        {"fuel, percent of the tank", [](GoodyPropertiesResource& g) { g.fuelFlag = 1, g.fuelPercentFlag = 1, g.fuelAmount = 10.0f; },
         [&] { return s.supplies.fuel; }, 0.1 * s.supplies.maxFuel},
        {"shield, absolute", [](GoodyPropertiesResource& g) { g.shieldFlag = 1, g.shieldAmount = 3.0f; },
         [&] { return s.supplies.shield; }, 3.0},
        {"shield, percent", [](GoodyPropertiesResource& g) { g.shieldFlag = 1, g.shieldPercentFlag = 1, g.shieldAmount = 5.0f; },
         [&] { return s.supplies.shield; }, 0.05 * s.supplies.maxShield},
        {"score", [](GoodyPropertiesResource& g) { g.scoreFlag = 1, g.scoreAmount = 500; },
         [] { return static_cast<double>(world.control.score); }, 500.0},
        {"money", [](GoodyPropertiesResource& g) { g.moneyFlag = 1, g.moneyAmount = 250; },
         [] { return static_cast<double>(world.control.money); }, 250.0},
        {"components", [](GoodyPropertiesResource& g) { g.componentFlag = 1, g.componentCount = 3; },
         [] { return static_cast<double>(world.control.componentsCollected); }, 3.0},
        {"level time, seconds", [](GoodyPropertiesResource& g) { g.timeFlag = 1, g.timeAmount = 30.0f; },
         [] { return world.control.levelTimeRemainingLimit; }, 30.0},
        {"level time, percent of the level's own limit",
         [](GoodyPropertiesResource& g) { g.timeFlag = 1, g.timePercentFlag = 1, g.timeAmount = 50.0f; },
         [] { return world.control.levelTimeRemainingLimit; }, 0.5 * world.control.levelTimeLimit},
        {"carrier shield, percent", [](GoodyPropertiesResource& g) { g.carrierRepairFlag = 1, g.carrierRepairPercentFlag = 1, g.carrierRepairAmount = 25.0f; },
         [] { return static_cast<double>(world.carrier.shield); }, 100.0},
        {"fuel capacity", [](GoodyPropertiesResource& g) { g.fuelCapacityFlag = 1, g.fuelCapacityIncrease = 10.0f; },
         [&] { return s.supplies.maxFuel; }, 0.1 * s.properties.fuelCapacity},
        {"shield capacity", [](GoodyPropertiesResource& g) { g.shieldCapacityFlag = 1, g.shieldCapacityIncrease = 10.0f; },
         [&] { return s.supplies.extraShield; }, 0.1 * s.properties.shieldCapacity},
    };
    for (const EffectCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Room for whatever the goody gives.
        s.supplies.fuel = s.supplies.maxFuel / 2;
        s.supplies.shield = s.supplies.maxShield / 2;
        world.carrier.shield = 0.0f;
        uint32_t index = 0;
        GoodyPropertiesResource& goody = NewGoody(&index);
        c.ask(goody);
        const double before = c.value();
        ApplyGoody(world, index);
        EXPECT_NEAR(c.value() - before, c.expectedChange, 1e-3);
    }
}

// Fuel, shields and the carrier's shield stop at their maximum.
TEST_F(GoodyEffects, RefillsStopAtTheMaximum)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.fuelFlag = goody.shieldFlag = 1;
    goody.fuelAmount = goody.shieldAmount = 1e6f;
    ship->supplies.fuel = 1.0f;
    ship->supplies.shield = 1.0f;
    ApplyGoody(world, index);
    EXPECT_EQ(ship->supplies.fuel, ship->supplies.maxFuel);
    EXPECT_EQ(ship->supplies.shield, ship->supplies.maxShield);
}

// Two shield-capacity goodies of 10 % raise the recorded bonus by twice a tenth of the kind's strength.
TEST_F(GoodyEffects, ShieldCapacityGoodiesAddUpInTheRecordedBonus)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.shieldCapacityFlag = 1;
    goody.shieldCapacityIncrease = 10.0f;
    const float bonus = ship->supplies.extraShield, maximum = ship->supplies.maxShield;
    ApplyGoody(world, index);
    ApplyGoody(world, index);
    EXPECT_NEAR(ship->supplies.extraShield - bonus, 0.2 * ship->properties.shieldCapacity, 1e-3);
    EXPECT_NEAR(ship->supplies.maxShield - maximum, 0.2 * ship->properties.shieldCapacity, 1e-3);
}

// Each refusal keeps the goody from doing anything, its score included, and
// says why at most once in 5 s of game time.
TEST_F(GoodyEffects, WastedGoodiesAreRefusedWithTheirMessageOnce)
{
    struct Refusal
    {
        const char* text;
        std::function<void(GoodyPropertiesResource&, PlayerAircraft&)> arrange;
    };
    const Refusal refusals[] = {
        {"Weapon power is already maximum !",
         [](GoodyPropertiesResource& g, PlayerAircraft& a) {
             g.primaryWeaponUpgradeFlag = 1;
             a.weapons.primaryLevel = a.properties.primary.levelCount - 1;
         }},
        {"Your craft cannot use this upgrade !",
         [](GoodyPropertiesResource& g, PlayerAircraft& a) {
             g.tertiaryWeaponUpgradeFlag = 1;
             a.properties.tertiary.levelCount = 0;
         }},
        {"Machine gun mode already active !",
         [](GoodyPropertiesResource& g, PlayerAircraft& a) {
             g.machineGunModeFlag = 1;
             a.weapons.primaryTriggerMode = Weapon::kWeaponTriggerMachineGun;
         }},
        {"Power charge mode already active !",
         [](GoodyPropertiesResource& g, PlayerAircraft& a) {
             g.powerChargeModeFlag = 1;
             a.weapons.secondaryTriggerMode = Weapon::kWeaponTriggerPowerCharge;
         }},
        {"Shields already at maximum !",
         [](GoodyPropertiesResource& g, PlayerAircraft& a) {
             g.shieldFlag = 1;
             a.supplies.shield = a.supplies.maxShield;
         }},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.text);
        ASSERT_TRUE(demo_world::StartLevel(4711));
        ship = world.playerAircraftList.controlledAircraft;
        ASSERT_GT(ship->properties.primary.levelCount, 1u);
        world.hitTimers.nextUngrabbableGoodyTime = 0.0;
        uint32_t index = 0;
        GoodyPropertiesResource& goody = NewGoody(&index);
        r.arrange(goody, *ship);
        goody.scoreFlag = 1;
        goody.scoreAmount = 500;
        const uint32_t score = world.control.score;
        const int shown = MessagesReading(r.text);

        ApplyGoody(world, index);
        EXPECT_EQ(world.control.score, score);
        EXPECT_EQ(MessagesReading(r.text), shown + 1);
        Steps(100);
        ApplyGoody(world, index);
        EXPECT_EQ(MessagesReading(r.text), shown + 1) << "within 5 s nothing more";
        EXPECT_NEAR(world.hitTimers.nextUngrabbableGoodyTime - world.timer.clock, 4.0, 0.02);
    }
}

TEST_F(GoodyEffects, TheDoubleCheatDoublesAmountsAndUpgradesTwice)
{
    SavedGlobals cheat;
    cheat.Set(general.doubleGoodiesCheat, 1);
    // Room for two levels more (the levels past the kind's list start no weapon).
    ship->properties.primary.levelCount = 8;
    const uint32_t level = ship->weapons.primaryLevel = 0;
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.scoreFlag = 1;
    goody.scoreAmount = 500;
    goody.primaryWeaponUpgradeFlag = 1;
    const uint32_t score = world.control.score;
    ApplyGoody(world, index);
    EXPECT_EQ(world.control.score, score + 1000);
    EXPECT_EQ(ship->weapons.primaryLevel, level + 2);
}

// A second aircraft in the player's list, given by a goody.
PlayerAircraft* GiveSecondAircraft(GoodyWorld& world, uint32_t* index)
{
    (void)world;
    const uint32_t total = ::world.playerAircraftList.totalAircraft;
    *index = goodyManager.CreateNewDefaultGoody(MString("new aircraft"));
    GoodyPropertiesResource* goody = goodyManager.GetGoodyRecord(*index);
    if (goody == nullptr)
        return nullptr;
    goody->extraAircraftFlag = 1;
    goody->extraAircraftIndex = 0;
    ApplyGoody(::world, *index);
    EXPECT_EQ(::world.playerAircraftList.totalAircraft, total + 1);
    PlayerAircraft* last = nullptr;
    for (PlayerAircraft* a = ::world.playerAircraftList.GetFirstLinkedObject(); a != nullptr;
         a = ::world.playerAircraftList.GetNextLinkedObject())
        last = a;
    return last != ::world.playerAircraftList.controlledAircraft ? last : nullptr;
}

// Upgrades reach every aircraft of the list, each within its own limits.
TEST_F(GoodyEffects, AnUpgradeReachesTheWholeFleet)
{
    uint32_t given = 0;
    ASSERT_NE(GiveSecondAircraft(*this, &given), nullptr);
    std::vector<std::pair<PlayerAircraft*, uint32_t>> fleet;
    for (PlayerAircraft* a = world.playerAircraftList.GetFirstLinkedObject(); a != nullptr;
         a = world.playerAircraftList.GetNextLinkedObject())
        fleet.emplace_back(a, a->weapons.primaryLevel);
    ASSERT_GT(fleet.size(), 1u) << "the demo's fleet";
    uint32_t index = 0;
    NewGoody(&index).primaryWeaponUpgradeFlag = 1;
    ApplyGoody(world, index);
    for (const auto& [aircraft, before] : fleet)
        EXPECT_EQ(aircraft->weapons.primaryLevel,
                  std::min(before + 1, std::max(aircraft->properties.primary.levelCount, 1u) - 1));
}

TEST_F(GoodyEffects, ALostAircraftIsRestoredBareAndParked)
{
    uint32_t given = 0;
    PlayerAircraft* lost = GiveSecondAircraft(*this, &given);
    ASSERT_NE(lost, nullptr);
    uint32_t index = 0;
    NewGoody(&index).reviveFlag = 1;
    ApplyGoody(world, index); // no lost aircraft: nothing happens
    EXPECT_EQ(lost->destroyed, 0u);

    lost->destroyed = 1;
    lost->mode = PlayerAircraft::Lost;
    lost->weapons.primaryLevel = 3;
    lost->supplies.shield = 50.0f;
    world.playerAircraftList.CountAircraft();
    const uint32_t available = world.playerAircraftList.availableAircraft;
    ApplyGoody(world, index);
    EXPECT_EQ(lost->destroyed, 0u);
    EXPECT_EQ(lost->mode, PlayerAircraft::Parked);
    EXPECT_EQ(lost->weapons.primaryLevel, 0u);
    EXPECT_EQ(lost->supplies.shield, 0.0f);
    EXPECT_EQ(world.playerAircraftList.destroyedAircraft, 0u);
    EXPECT_EQ(world.playerAircraftList.availableAircraft, available + (lost->owned != 0 ? 1 : 0));
}

TEST_F(GoodyEffects, ANewAircraftJoinsTheList)
{
    uint32_t index = 0;
    EXPECT_NE(GiveSecondAircraft(*this, &index), nullptr);
}

// A goody that starts a special plays its activation sound; one that does not, none.
TEST_F(GoodyEffects, TheActivationSoundPlaysOnlyWithASpecial)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.activationSoundFlag = 1;
    goody.activationSoundIndex = SomeSound();
    goody.scoreFlag = 1;
    const uint32_t played = TimesPlayed(SomeSound());
    ApplyGoody(world, index);
    EXPECT_EQ(TimesPlayed(SomeSound()), played);
    goody.megaEscortFlag = 1;
    ApplyGoody(world, index);
    EXPECT_EQ(TimesPlayed(SomeSound()), played + 1);
}

// Applied goodies count as collected for the game: components apart.
TEST_F(GoodyEffects, CollectedGoodiesCountInTheStatistics)
{
    uint32_t plain = 0, component = 0;
    NewGoody(&plain).scoreFlag = 1;
    NewGoody(&component).componentFlag = 1;
    const uint32_t goodies = world.statistics.game[kGameGoodiesCollected];
    const uint32_t plainEvents = world.statistics.events[kCombatGoodyCollected];
    const uint32_t componentEvents = world.statistics.events[kCombatComponentCollected];
    ApplyGoody(world, plain);
    ApplyGoody(world, component);
    EXPECT_EQ(world.statistics.game[kGameGoodiesCollected], goodies + 2);
    EXPECT_EQ(world.statistics.events[kCombatGoodyCollected], plainEvents + 1);
    EXPECT_EQ(world.statistics.events[kCombatComponentCollected], componentEvents + 1);
}

TEST_F(GoodyEffects, AnUnknownGoodyDoesNothing)
{
    const uint32_t score = world.control.score;
    ApplyGoody(world, 99999999);
    ApplyGoody(world, goodyManager.ResourceCount());
    EXPECT_EQ(world.control.score, score);
}

} // namespace

namespace {

// A goody of the record at `index` in the world, near the ship.
Goody* StartGoodyNearShip(uint32_t index, const PlayerAircraft& ship)
{
    Goody* goody = nullptr;
    EXPECT_TRUE(world.goodies.StartGoody(index, ship.x + 40, ship.y, 32.0, false, &goody));
    return goody;
}

// Touched by the ship: a plain goody is applied and collected; an inventory
// goody is stored without any effect; a refused goody stays in play; a
// carrier goody is pushed away and not taken.
TEST_F(GoodyEffects, ThePickUpAppliesStoresRefusesOrPushes)
{
    struct Case
    {
        const char* name;
        std::function<void(GoodyPropertiesResource&, PlayerAircraft&)> arrange;
        bool taken;
        uint32_t scoreGained;
        uint32_t stored;
    };
    const Case cases[] = {
        {"plain", [](GoodyPropertiesResource&, PlayerAircraft&) {}, true, 500, 0},
        {"inventory", [](GoodyPropertiesResource& g, PlayerAircraft&) { g.inventoryFlag = 1, g.inventoryMaximum = 5; },
         true, 0, 1},
        {"refused",
         [](GoodyPropertiesResource& g, PlayerAircraft& a) {
             g.shieldFlag = 1;
             a.supplies.shield = a.supplies.maxShield;
         },
         false, 0, 0},
        {"carrier goody", [](GoodyPropertiesResource& g, PlayerAircraft&) { g.carrierGoodyFlag = 1; }, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world.inventory.Empty();
        world.hitTimers.nextUngrabbableGoodyTime = 0.0;
        uint32_t index = 0;
        GoodyPropertiesResource& record = NewGoody(&index);
        record.scoreFlag = 1;
        record.scoreAmount = 500;
        record.fadeOutFlag = 1;
        c.arrange(record, *ship);
        Goody* goody = StartGoodyNearShip(index, *ship);
        ASSERT_NE(goody, nullptr);
        const uint32_t score = world.control.score;
        EXPECT_EQ(PickUpGoody(world, true, goody, goody->x, goody->y), c.taken);
        EXPECT_EQ(world.control.score - score, c.scoreGained);
        EXPECT_EQ(world.inventory.numberEntries, c.stored);
        EXPECT_EQ(goody->state, c.taken ? Goody::kFadingOut : Goody::kActive);
    }
}

// A ship that keeps touching a goody it cannot take is told so again every
// 5 s of game time, and the goody stays in play all along.
TEST_F(GoodyEffects, ARefusedGoodyKeptTouchingSaysSoEveryFiveSecondsAndStays)
{
    // The level's own goodies (its shield cell among them) are not met: their
    // refusals would take the 5 s in turn.
    world.goodies.Clear();
    uint32_t index = 0;
    GoodyPropertiesResource& record = NewGoody(&index);
    // A refusal no goody of the level gives.
    record.machineGunModeFlag = 1;
    Goody* goody = StartGoodyNearShip(index, *ship);
    ASSERT_NE(goody, nullptr);
    // Nothing of the level ends the ship's half minute.
    ship->StartInvincibility(1000.0, true);
    LogCapture trace;
    // Each time the text is told (started, or refused by a full message pool).
    const std::string told = std::string("Message \"") + world.texts.machineGunModeActiveString + "\"";
    // 30 s of touching, every step: told at 0, 5, 10, 15, 20 and 25 s.
    for (int step = 0; step < 3000; ++step)
    {
        ship->weapons.primaryTriggerMode = Weapon::kWeaponTriggerMachineGun;
        goody->x = static_cast<float>(ship->x);
        goody->y = static_cast<float>(ship->y);
        EXPECT_FALSE(PickUpGoody(world, true, goody, goody->x, goody->y));
        Steps(1);
    }
    EXPECT_EQ(trace.Count(told), 6u);
    EXPECT_EQ(goody->state, Goody::kActive) << "a refused goody stays in play";
}

// After a refusal no refusal is told for 5 s, whichever goody causes it, the
// ship's or one delivered to the carrier; then the next one is.
TEST_F(GoodyEffects, AfterARefusalNoGoodyIsRefusedAloudForFiveSeconds)
{
    ship->supplies.shield = ship->supplies.maxShield;
    ship->weapons.primaryTriggerMode = Weapon::kWeaponTriggerMachineGun;
    uint32_t shieldIndex = 0, gunIndex = 0;
    NewGoody(&shieldIndex).shieldFlag = 1;
    NewGoody(&gunIndex).machineGunModeFlag = 1;
    Goody* shieldGoody = StartGoodyNearShip(shieldIndex, *ship);
    Goody* gunGoody = StartGoodyNearShip(gunIndex, *ship);
    ASSERT_NE(shieldGoody, nullptr);
    ASSERT_NE(gunGoody, nullptr);
    const int shields = MessagesReading(world.texts.shieldsMaxedString);
    const int guns = MessagesReading(world.texts.machineGunModeActiveString);
    const double start = world.timer.clock;

    EXPECT_FALSE(PickUpGoody(world, true, shieldGoody, shieldGoody->x, shieldGoody->y));
    EXPECT_EQ(MessagesReading(world.texts.shieldsMaxedString), shields + 1);
    world.timer.clock = start + 4.99;
    EXPECT_FALSE(PickUpGoody(world, true, gunGoody, gunGoody->x, gunGoody->y));
    EXPECT_FALSE(PickUpGoody(world, false, gunGoody, world.carrier.x, world.carrier.y));
    EXPECT_EQ(MessagesReading(world.texts.machineGunModeActiveString), guns) << "within 5 s of the other, nothing";
    world.timer.clock = start + 5.01;
    EXPECT_FALSE(PickUpGoody(world, false, gunGoody, world.carrier.x, world.carrier.y));
    EXPECT_EQ(MessagesReading(world.texts.machineGunModeActiveString), guns + 1);
    EXPECT_EQ(shieldGoody->state, Goody::kActive);
    EXPECT_EQ(gunGoody->state, Goody::kActive);
}

} // namespace
