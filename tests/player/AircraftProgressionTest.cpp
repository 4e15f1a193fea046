// The aircraft plan: read in both byte orders and checked, the fleet it hands
// out for a new game and during one, the fleet a saved game restores, and the
// buying rules.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AircraftFleet.h"
#include "AircraftProgressionManager.h"
#include "Collisions.h"
#include "GameControl.h"
#include "MFile.h"
#include "MResourceFile.h"
#include "PlayerAircraftFixture.h"
#include "PreferencesFolder.h"
#include "RandomNumber.h"
#include "SavedGame.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using namespace player_test;
using AircraftProgressionLayout::kNone;

constexpr uint32_t kShip = PlayerAircraftLayout::kFirstID;

class AircraftProgressionTest : public PlayerAircraftFixture
{
protected:
    void SetUp() override
    {
        PlayerAircraftFixture::SetUp();
        more.Save(world.control.levelIndex, world.control.score, world.control.money, world.field.fieldCenterX, world.field.fieldCenterY);
        std::vector<std::vector<uint8_t>> records;
        for (uint32_t price : kPrices)
        {
            PlayerAircraftPropertiesResource r = AgileRecord();
            r.price = price;
            records.push_back(RecordBytes(r, ResourceLayout::HostByteOrder()));
        }
        ASSERT_TRUE(Load(records, ResourceLayout::HostByteOrder()));
        ASSERT_TRUE(MakePool());
        world.control.levelIndex = 0;
        world.control.score = 0;
        world.control.money = 0;
        world.field.fieldCenterX = 1536;
        world.field.fieldCenterY = 1536;
        progression = std::make_unique<AircraftProgressionManager>();
        progression->allAircraftCheat = &cheat;
        fleetWorld = {&world.control, pool.get(), &world.field, &fleet};
        ASSERT_TRUE(progression->Initialize(fleetWorld));
    }
    void TearDown() override
    {
        progression.reset();
        more.Restore();
        PlayerAircraftFixture::TearDown();
    }

    // Reads a plan record (made from `plan` in `order`) as a scenario load does.
    void ReadPlan(const AircraftProgressionPropertiesResource& plan, int order, size_t length = 0)
    {
        std::vector<uint8_t> bytes(sizeof(plan));
        RecordLayout::Write(plan, AircraftProgressionLayout::kFields, order != ResourceLayout::HostByteOrder(),
                            bytes.data());
        if (length != 0)
            bytes.resize(length);
        ContainerBuilder builder(order);
        builder.Add(AircraftProgressionLayout::kType, AircraftProgressionLayout::kResourceID, bytes);
        OpenedContainer plans;
        ASSERT_TRUE(plans.Open(builder, "Plan.orvx"));
        ASSERT_TRUE(progression->ReadAircraftProgressionPropertiesResources(plans.File()));
        MFile::currentEndianness = MFile::hostEndianness;
    }

    // A plan of `count` entries over the loaded aircraft, nothing given from the start but entry 0.
    static AircraftProgressionPropertiesResource Plan(uint32_t count)
    {
        AircraftProgressionPropertiesResource plan;
        AircraftProgressionLayout::MakeDefaultProgression(&plan);
        for (uint32_t k = 0; k < count; k++)
        {
            plan.entryUsed[k] = 1;
            plan.entryShipID[k] = kShip + k % 4;
            plan.fromScore[k] = 0;
            plan.fromLevel[k] = 1;
        }
        return plan;
    }

    // Which plan entries have been given.
    std::string Given() const
    {
        std::string given;
        for (uint32_t k = 0; k < progression->progression.entryCount; k++)
            given += fleet.entryGiven[k] != 0 ? 'G' : '-';
        return given;
    }

    static constexpr uint32_t kPrices[4] = {0, 800, 1200, 800};
    SavedGlobals more;
    int32_t cheat = 0;
    // The test's own fleet, lent to the plan as the start-up lends the world's.
    AircraftFleet fleet;
    // The parts of the world the plan hands its fleet out in.
    FleetWorld fleetWorld;
    std::unique_ptr<AircraftProgressionManager> progression;
};

class AircraftProgressionReading : public AircraftProgressionTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(AircraftProgressionReading, ThePlanIsCheckedWhenRead)
{
    AircraftProgressionPropertiesResource plan = Plan(5);
    plan.entryShipID[2] = kShip + 50; // not in the scenario: the plan ends before it
    plan.fromScore[1] = 500;
    plan.fromScore[2] = 300;
    plan.fromScore[3] = 300;
    plan.availableFromStart[1] = 1;
    plan.fromLevelEnabled[1] = 1;
    plan.reserveOnly[3] = 7;
    ReadPlan(plan, GetParam());
    const AircraftProgressionPropertiesResource& p = progression->progression;
    EXPECT_EQ(p.entryCount, 2u);
    EXPECT_EQ(p.entryShipID[2], kNone);
    EXPECT_EQ(p.entryShipIndex[1], 1u);
    EXPECT_EQ(p.fromScore[1], 500u);
    EXPECT_EQ(p.fromScore[2], 500u);
    EXPECT_EQ(p.fromScore[3], 500u);
    EXPECT_EQ(p.fromLevelEnabled[1], 0u);
    EXPECT_EQ(p.reserveOnly[3], 1u);
    EXPECT_TRUE(log.Contains("Could not get index for map ID 1050."));

    // A record cut short is read as far as it goes; the rest of the plan is empty.
    ReadPlan(Plan(5), GetParam(), offsetof(AircraftProgressionPropertiesResource, entryShipIndex) + 4);
    EXPECT_EQ(progression->progression.entryCount, 5u);
    ReadPlan(Plan(5), GetParam(), offsetof(AircraftProgressionPropertiesResource, entryShipID) + 8);
    EXPECT_EQ(progression->progression.entryCount, 2u);

    // A scenario without a plan keeps the one held.
    OpenedContainer empty;
    ContainerBuilder builder(GetParam());
    builder.Add(FourCharCode("TEXT"), 1000, {'x', 0});
    ASSERT_TRUE(empty.Open(builder, "Empty.orvx"));
    ASSERT_TRUE(progression->ReadAircraftProgressionPropertiesResources(empty.File()));
    EXPECT_EQ(progression->progression.entryCount, 2u);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, AircraftProgressionReading,
                         ::testing::Values(ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian));

// The hand-out rules, each case a plan and a game state, then whether the
// entries were given at the start of the game and after one more update in
// the changed state.
TEST_F(AircraftProgressionTest, HandOutRules)
{
    struct Case
    {
        const char* what;
        void (*shape)(AircraftProgressionPropertiesResource&);
        uint32_t levelIndex, score;
        int32_t cheat;
        const char* atStart;
        uint32_t laterLevel, laterScore;
        bool loseAll; // every aircraft given so far is destroyed before the update
        const char* later;
    };
    const Case cases[] = {
        {"score threshold", [](auto& p) { p.fromScoreEnabled[1] = 1, p.fromScore[1] = 500; }, 0, 499, 0, "G-", 0, 500,
         false, "GG"},
        {"level threshold", [](auto& p) { p.fromLevelEnabled[1] = 1, p.fromLevel[1] = 3; }, 1, 0, 0, "G-", 2, 0, false,
         "GG"},
        {"level 0 never", [](auto& p) { p.fromLevelEnabled[1] = 1, p.fromLevel[0] = p.fromLevel[1] = 0; }, 0, 0, 0, "G-", 40, 0, false,
         "G-"},
        {"unused entry", [](auto& p) { p.entryUsed[1] = 0, p.availableFromStart[1] = 1; }, 0, 0, 0, "G-", 0, 0, false,
         "G-"},
        {"every aircraft cheat", [](auto&) {}, 0, 0, 1, "GGG", 0, 0, false, "GGG"},
        {"reserve waits for a loss", [](auto& p) { p.reserveOnly[1] = 1, p.availableFromStart[1] = 1; }, 0, 0, 0, "G-",
         0, 0, true, "GG"},
        {"reserve not without a loss", [](auto& p) { p.reserveOnly[1] = 1, p.availableFromStart[1] = 1; }, 0, 0, 0,
         "G-", 0, 0, false, "G-"},
        {"first level only, at level 0", [](auto& p) { p.firstLevelOnly[1] = 1, p.availableFromStart[1] = 1; }, 0, 0, 0,
         "GG", 0, 0, false, "GG"},
        {"first level only, later", [](auto& p) { p.firstLevelOnly[1] = 1, p.fromScoreEnabled[1] = 1; }, 1, 0, 0, "G-",
         1, 10, false, "G-"},
        {"first level only, in the last attempt",
         [](auto& p) { p.firstLevelOnly[1] = 1, p.fromScoreEnabled[1] = 1; }, 1, 0, 0, "G-", 1, 10, true, "GG"},
    };
    for (const Case& c : cases)
    {
        AircraftProgressionPropertiesResource plan = Plan(c.cheat != 0 ? 3 : 2);
        c.shape(plan);
        ReadPlan(plan, ResourceLayout::kBigEndian);
        world.control.levelIndex = static_cast<int32_t>(c.levelIndex);
        world.control.score = c.score;
        cheat = c.cheat;
        EXPECT_TRUE(progression->InitializeStartingAircraft(fleetWorld)) << c.what;
        EXPECT_EQ(Given(), c.atStart) << c.what;
        ASSERT_NE(pool->controlledAircraft, nullptr) << c.what;
        EXPECT_EQ(pool->controlledAircraft->aircraftNumber, 0u) << c.what;
        world.control.levelIndex = static_cast<int32_t>(c.laterLevel);
        world.control.score = c.laterScore;
        if (c.loseAll)
            for (uint32_t k = 0; k < AircraftProgressionManager::kMaxEntries; k++)
                if (fleet.entryAircraft[k] != nullptr)
                    fleet.entryAircraft[k]->destroyed = 1;
        progression->UpdateCurrentAircraft(fleetWorld);
        EXPECT_EQ(Given(), c.later) << c.what;
        if (c.loseAll)
        {
            EXPECT_EQ(fleet.entryLost[0], 1u) << c.what;
        }
    }
}

// A saved fleet comes back entry by entry with its own numbers; an entry
// whose aircraft the scenario lacks is left out, and so is the saved
// controlled index when it names that entry.
TEST_F(AircraftProgressionTest, ASavedFleetIsRestored)
{
    ReadPlan(Plan(1), ResourceLayout::kBigEndian);
    SavedGamePropertiesResource r;
    const uint32_t date[6] = {};
    SavedGameLayout::MakeFreshRecord(&r, date);
    r.aircraftCount = 4;
    for (uint32_t e = 0; e < 4; e++)
    {
        SavedGameAircraftEntry& a = r.aircraft[e];
        a.active = 1;
        a.aircraftID = e == 3 ? kShip + 77 : kShip + e;
        a.owned = 1;
        a.shield = 1000.0f; // more than the capacity
        a.fuel = 3.5f;
        a.primaryLevel = e;
        a.secondaryLevel = 9; // not a level: the aircraft keeps its own
        a.tertiaryTriggerMode = 2;
    }
    r.aircraft[0].destroyed = 1;
    r.aircraft[2].owned = 0;
    r.controlledAircraftIndex = 3;
    SavedGame game;
    game.record = r;
    EXPECT_TRUE(progression->InitializeStartingAircraft(fleetWorld, &game));
    EXPECT_EQ(pool->numberObjects, 3);
    for (uint32_t e = 0; e < 3; e++)
    {
        const PlayerAircraft* a = fleet.entryAircraft[e];
        ASSERT_NE(a, nullptr) << e;
        EXPECT_EQ(a->aircraftNumber, e);
        EXPECT_EQ(a->weapons.primaryLevel, e);
        EXPECT_NE(a->weapons.secondaryLevel, 9u);
        EXPECT_EQ(a->weapons.tertiaryTriggerMode, 2u);
        EXPECT_FLOAT_EQ(a->supplies.fuel, std::min(3.5f, a->supplies.maxFuel));
        EXPECT_FLOAT_EQ(a->supplies.shield, a->supplies.maxShield);
    }
    EXPECT_EQ(fleet.entryAircraft[3], nullptr);
    EXPECT_EQ(fleet.entryLost[0], 1u);
    EXPECT_EQ(fleet.entryAircraft[0]->destroyed, 1u);
    EXPECT_EQ(fleet.entryAircraft[2]->owned, 0u);
    EXPECT_EQ(fleet.usableAircraft, 1u); // entry 1 only
    // The first survivor flies: the saved index 3 names no aircraft.
    ASSERT_NE(pool->controlledAircraft, nullptr);
    EXPECT_EQ(pool->controlledAircraft->aircraftNumber, 1u);

    // With the saved index naming a surviving aircraft, that one flies.
    game.record.controlledAircraftIndex = 2;
    EXPECT_TRUE(progression->InitializeStartingAircraft(fleetWorld, &game));
    EXPECT_EQ(pool->controlledAircraft->aircraftNumber, 2u);
}

TEST_F(AircraftProgressionTest, BuyingRules)
{
    // Four aircraft in the pool, none owned: prices 0, 800, 1200, 800.
    for (uint32_t i = 0; i < 4; i++)
    {
        PlayerAircraft* a = nullptr;
        ASSERT_TRUE(pool->StartPlayerAircraft(i, i, 0, 0, 0, 32, &a));
        a->owned = 0;
    }
    pool->GetObject(0)->sold = 1; // the free one is not for sale
    pool->CountAircraft();
    struct Case
    {
        int32_t money;
        bool canBuy, bought;
        int32_t moneyAfter;
        uint32_t ownedSlot;
    };
    const Case cases[] = {
        {700, false, false, 700, 99},
        {1000, true, true, 200, 3}, // the later of the two at 800
    };
    for (const Case& c : cases)
    {
        world.control.money = c.money;
        EXPECT_EQ(progression->CanBuyAuthorizedPlane(fleetWorld), c.canBuy) << c.money;
        EXPECT_EQ(progression->AutomaticallyBuyBestPlane(fleetWorld), c.bought) << c.money;
        EXPECT_EQ(world.control.money, c.moneyAfter);
        for (uint16_t slot = 0; slot < 4; slot++)
            EXPECT_EQ(pool->GetObject(slot)->owned, slot == c.ownedSlot ? 1u : 0u) << c.money << " slot " << slot;
    }
    // With an aircraft available nothing is bought.
    world.control.money = 5000;
    EXPECT_FALSE(progression->AutomaticallyBuyBestPlane(fleetWorld));
    // Nothing for sale: nothing can be bought.
    for (uint16_t slot = 0; slot < 4; slot++)
        pool->GetObject(slot)->owned = 1;
    EXPECT_FALSE(progression->CanBuyAuthorizedPlane(fleetWorld));
}

TEST_F(AircraftProgressionTest, TheNextParkedAircraftFliesAfterALoss)
{
    AircraftProgressionPropertiesResource plan = Plan(3);
    plan.availableFromStart[1] = plan.availableFromStart[2] = 1;
    ReadPlan(plan, ResourceLayout::kBigEndian);
    ASSERT_TRUE(progression->InitializeStartingAircraft(fleetWorld));
    ASSERT_EQ(pool->controlledAircraft->aircraftNumber, 0u);
    pool->controlledAircraft->destroyed = 1;
    progression->UpdateCurrentAircraft(fleetWorld);
    EXPECT_EQ(fleet.usableAircraft, 2u);
    progression->StartNextAvailableAircraft(fleetWorld);
    ASSERT_NE(pool->controlledAircraft, nullptr);
    EXPECT_EQ(pool->controlledAircraft->aircraftNumber, 1u);
}

// The plan keeps no fleet of its own: handed a world without one it is not
// made ready, and what it hands out is found in the fleet it is handed; a
// world handed without a part gets nothing.
TEST_F(AircraftProgressionTest, ThePlanHandsOutIntoTheFleetItIsHanded)
{
    // Starting aircraft draws from the program's generator: what follows finds it as it was.
    SavedGlobals generator(world.random);
    AircraftProgressionManager unlent;
    unlent.allAircraftCheat = &cheat;
    EXPECT_FALSE(unlent.Initialize({&world.control, pool.get(), &world.field, nullptr}));
    EXPECT_TRUE(log.Contains("The world's fleet was not lent to the aircraft plan."));
    const FleetWorld noField{&world.control, pool.get(), nullptr, &fleet};
    EXPECT_FALSE(progression->InitializeStartingAircraft(noField));
    progression->UpdateCurrentAircraft(noField);
    EXPECT_EQ(fleet.givenAircraft, 0u) << "a world handed without its field is given nothing";

    AircraftProgressionPropertiesResource plan = Plan(3);
    plan.availableFromStart[2] = 1;
    plan.reserveOnly[1] = 1;
    ReadPlan(plan, ResourceLayout::kBigEndian);
    ASSERT_TRUE(progression->InitializeStartingAircraft(fleetWorld));
    EXPECT_EQ(Given(), "G-G");
    EXPECT_EQ(fleet.entryReserve[1], 1u);
    EXPECT_NE(fleet.entryAircraft[2], nullptr);
    EXPECT_EQ(fleet.entryAircraft[1], nullptr);
    EXPECT_EQ(fleet.givenAircraft, 2u);

    // A fresh fleet forgets the game; the next start counts it again.
    fleet.ResetPlay();
    EXPECT_EQ(Given(), "---");
    EXPECT_EQ(fleet.entryAircraft[2], nullptr);
    EXPECT_EQ(fleet.usableAircraft, 0u);
    ASSERT_TRUE(progression->InitializeStartingAircraft(fleetWorld));
    EXPECT_EQ(Given(), "G-G");
}

} // namespace

namespace {

// The demo scenario's plan: the first aircraft from the start, the second
// from 15000 points or the second level, the third only as a replacement.
TEST_F(AircraftProgressionTest, TheDemoScenarioPlan)
{
    MPath scenarios;
    MResourceFile demo;
    ASSERT_TRUE(scenarios.InitializePathToApplicationDirectory("Orvex Saltra Data") &&
                scenarios.MoveDownOneDirectory("Scenarios") && demo.OpenResourceFile(&scenarios, "Orvex Saltra.orvx"));
    ASSERT_TRUE(progression->ReadAircraftProgressionPropertiesResources(&demo));
    demo.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    ASSERT_EQ(progression->progression.entryCount, 3u);
    ASSERT_TRUE(progression->InitializeStartingAircraft(fleetWorld));
    EXPECT_EQ(Given(), "G--");
    world.control.score = 15000;
    progression->UpdateCurrentAircraft(fleetWorld);
    EXPECT_EQ(Given(), "GG-");
    for (uint32_t k = 0; k < 2; k++)
        fleet.entryAircraft[k]->destroyed = 1;
    progression->UpdateCurrentAircraft(fleetWorld);
    EXPECT_EQ(Given(), "GGG");
    EXPECT_EQ(fleet.usableAircraft, 1u);
}

TEST_F(AircraftProgressionTest, TheEditorChecksLookAtTheLeadingUsedEntriesWithLoadedAircraft)
{
    struct Case
    {
        const char* what;
        std::function<void(AircraftProgressionPropertiesResource&)> change;
        bool startsWithAircraft;
        uint32_t others;
    } const cases[] = {
        {"three usable entries", [](AircraftProgressionPropertiesResource&) {}, true, 3},
        {"the second not used", [](AircraftProgressionPropertiesResource& p) { p.entryUsed[1] = 0; }, true, 1},
        {"the first names no aircraft",
         [](AircraftProgressionPropertiesResource& p) { p.entryShipID[0] = 1099; }, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AircraftProgressionPropertiesResource plan = Plan(3);
        c.change(plan);
        ReadPlan(plan, ResourceLayout::kBigEndian);
        EXPECT_EQ(progression->StatusProgressionStartsWithAircraft(), c.startsWithAircraft);
        uint32_t count = 99;
        EXPECT_EQ(progression->StatusProgressionHasOtherAircraft(&count), c.others > 1);
        EXPECT_EQ(count, c.others);
    }
}

TEST_F(AircraftProgressionTest, ExportingWritesThePlanAsAFileOfItsOwnAndItsLineInTheList)
{
    ReadPlan(Plan(2), ResourceLayout::kBigEndian);
    PreferencesFolder folder;
    MFile list;
    ASSERT_TRUE(list.OpenFile(&folder.path, "list.txt", MFile::MFileWriteMode));
    ASSERT_TRUE(progression->ExportAircraftProgressionPropertiesResource("Plans", &folder.path, &list));
    list.CloseFile();
    std::ifstream text(folder.File("list.txt"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.rfind("\r\rPlans - one resource\r\r    1.   ID ", 0), 0u) << written;

    MResourceFile exported;
    ASSERT_TRUE(exported.OpenResourceFile(&folder.path, "PLPR-01000.orvx"));
    std::unique_ptr<MResource> stored(exported.GetResource(AircraftProgressionLayout::kType, 1000));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetResourceLength(), sizeof(AircraftProgressionPropertiesResource));
    exported.CloseResourceFile();
}

} // namespace
