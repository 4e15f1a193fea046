// Enemy aircraft formations, headless and seeded: how the pool founds and
// joins them, how a member keeps its slot, and how a formation comes apart
// when a member or its leader dies.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "EnemyAircraftFixture.h"
#include "FormationShapes.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using namespace enemy_test;
constexpr double kPi = 3.14159265358979323846;

// A calm kind that flies in formations: no acrobatics nor programmed turns
// (so leaving a formation starts no evasion), one speed, formations always.
EnemyAircraftPropertiesResource FormationRecord(float speed = 60)
{
    EnemyAircraftPropertiesResource r = AgileRecord();
    r.canRoll = r.canLoop = r.canInvert = r.canBank = 0;
    for (uint32_t& turns : r.canProgrammedTurns)
        turns = 0;
    r.canHuntBehind = r.canHuntDirect = r.canWander = r.canFlee = 0;
    r.minSpeed = r.maxSpeed = speed;
    r.turnRate = 90;
    r.turnAcceleration = 180;
    r.formationEnabled = 1;
    r.formationChance = 100;
    r.formationSameTypeOnly = 0;
    r.formationSpeedMatch = 0;
    return r;
}

// A point in the frame of an aircraft at (x, y) heading b: across, along
// (turned with the sine tables, as the aircraft turn their slots).
void InFrame(double x, double y, double b, double px, double py, double* across, double* along)
{
    const double dx = px - x, dy = py - y;
    *across = dx * Trigonometry::Cos(b) - dy * Trigonometry::Sin(b);
    *along = dx * Trigonometry::Sin(b) + dy * Trigonometry::Cos(b);
}

// The seed from `from` on whose first draw does (or does not) break a whole formation.
uint32_t SeedBreakingWhole(bool whole, uint32_t from = 1)
{
    for (uint32_t seed = from;; seed++)
    {
        world.random.Seed(seed);
        const uint16_t k = static_cast<uint16_t>(static_cast<uint32_t>(10.0 * world.random.Unit()));
        if ((k % 10 == 0) == whole)
            return seed;
    }
}

class EnemyFormationFlightTest : public EnemyAircraftFixture
{
protected:
    void Ready(std::vector<EnemyAircraftPropertiesResource> records = {FormationRecord()})
    {
        ASSERT_TRUE(LoadRecords(records)) << log.Content();
        ASSERT_TRUE(MakePool()) << log.Content();
        // A field wide enough for a minute of straight flight.
        EnemyFlightField& f = pool->field;
        f.minX = f.minY = -100000;
        f.maxX = f.maxY = 100000;
        f.steerBack = {-80000, 80000, -80000, 80000};
        f.reentry = {-60000, 60000, -60000, 60000};
    }

    // A launch as the level script makes it, formations allowed unless said.
    EnemyAircraft* Launch(uint32_t kind, double x, double y, double bearing, bool noFormation = false)
    {
        EnemyAircraft* aircraft = nullptr;
        if (!pool->StartEnemyAircraft(kind, x, y, bearing, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
                                      noFormation, &aircraft))
            return nullptr;
        aircraft->nextDecisionTime = 1e9; // every aircraft cruises straight on
        return aircraft;
    }

    // A leader of `shape` launched at (x, y) heading `bearing`, and `members`
    // more launched in the same step.
    std::vector<EnemyAircraft*> Formation(uint32_t shape, int members, double x = -200, double y = -200,
                                          double bearing = kPi / 4)
    {
        std::vector<EnemyAircraft*> all;
        all.push_back(Launch(0, x, y, bearing));
        if (all[0] == nullptr)
            return {};
        all[0]->formationShape = shape;
        for (int i = 0; i < members; i++)
        {
            all.push_back(Launch(0, x + 300 + 50 * i, y - 400, bearing + 1));
            if (all.back() == nullptr)
                return {};
        }
        return all;
    }

    void Steps(int n)
    {
        for (int i = 0; i < n; i++)
        {
            timer.clock += timer.FrameDuration();
            pool->Update();
        }
    }

    // Every aircraft gone from the pool.
    void Clear()
    {
        for (EnemyAircraft* a = pool->GetFirstLinkedObject(); a != nullptr; a = pool->GetNextLinkedObject())
            a->mode = EnemyAircraft::kAircraftInactive;
        pool->Update();
    }

    static void Kill(EnemyAircraft& a) { a.DamageAircraft(1e6, a.x, a.y); }
};

TEST_F(EnemyFormationFlightTest, AircraftLaunchedTogetherFlyAsOneFormationUntilItIsFull)
{
    Ready();
    // Entry 0: a leader and one member astern.
    const std::vector<EnemyAircraft*> f = Formation(0, 1);
    ASSERT_EQ(f.size(), 2u);
    EnemyAircraft& leader = *f[0];
    EnemyAircraft& member = *f[1];
    EXPECT_TRUE(leader.IsFormationLeader());
    EXPECT_EQ(leader.formationLeader, &leader);
    EXPECT_TRUE(leader.IsFormationFull()) << "both slots taken";
    EXPECT_EQ(member.maneuver, uint32_t{EnemyAircraft::kManeuverFormation});
    EXPECT_EQ(member.formationLeader, &leader);
    EXPECT_EQ(leader.nextAircraft, &member);
    EXPECT_EQ(member.previousAircraft, &leader);
    EXPECT_EQ(leader.lastAircraft, &member);
    EXPECT_DOUBLE_EQ(member.slotOffsetX, 0);
    EXPECT_DOUBLE_EQ(member.slotOffsetY, -2 * leader.collisionRadius);
    const double r = member.collisionRadius;
    EXPECT_LE(std::fabs(member.x - leader.x), 8 * r) << "brought in beside its leader";
    EXPECT_LE(std::fabs(member.y - leader.y), 8 * r);

    // The next one finds the formation full and leads its own.
    EnemyAircraft* third = Launch(0, 100, 100, 0);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->IsFormationLeader());
    EXPECT_EQ(leader.nextAircraft, &member);
    EXPECT_EQ(member.nextAircraft, nullptr);

    Steps(1);
    EXPECT_EQ(member.inFormation, 1u) << "a leader with a member keeps its formation";
    EXPECT_EQ(member.formationTargetSpeed, leader.speed) << "handed the leader's speed";
    EXPECT_EQ(member.formationBearing, leader.bearing) << "and heading";
    EXPECT_EQ(third->inFormation, 0u) << "nobody joined it before its first step";
    EXPECT_FALSE(third->IsFormationLeader());
    EXPECT_EQ(third->maneuver, uint32_t{EnemyAircraft::kManeuverCruise});
}

// Which launches join, found or stay out of formations.
TEST_F(EnemyFormationFlightTest, ThePoolsJoinOrFoundDecision)
{
    EnemyAircraftPropertiesResource never = FormationRecord();
    never.formationChance = 0;
    EnemyAircraftPropertiesResource own = FormationRecord();
    own.formationSameTypeOnly = 1;
    EnemyAircraftPropertiesResource fast = FormationRecord(200);
    fast.formationSpeedMatch = 1;
    EnemyAircraftPropertiesResource alone = FormationRecord();
    alone.formationEnabled = 0;
    Ready({FormationRecord(), never, own, fast, alone});
    struct Case
    {
        uint32_t kind;
        bool noFormation;
        bool joins, leads;
        const char* why;
    };
    const Case cases[] = {
        {0, false, true, false, "the same kind joins"},
        {0, true, false, false, "the launcher keeps it out"},
        {1, false, false, false, "a chance of 0 never considers it"},
        {2, false, false, true, "of its own kind only: leads its own"},
        {3, false, false, true, "its minimum speed is far above the leader's: leads its own"},
        {4, false, false, false, "its kind flies alone"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        EnemyAircraft* leader = Launch(0, 0, 0, 0);
        ASSERT_NE(leader, nullptr);
        ASSERT_TRUE(leader->IsFormationLeader());
        EnemyAircraft* next = Launch(c.kind, 200, 200, 0, c.noFormation);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->formationLeader == leader, c.joins);
        EXPECT_EQ(leader->nextAircraft == next, c.joins);
        EXPECT_EQ(next->IsFormationLeader(), c.leads);
        EXPECT_EQ(next->inFormation, c.joins || c.leads ? 1u : 0u);
        Clear();
    }
}

// A launcher may start an aircraft while it walks the list with the list's
// own cursor; the search for a leader to join must not move that cursor.
TEST_F(EnemyFormationFlightTest, TheSearchForALeaderLeavesTheListsCursorAlone)
{
    Ready();
    for (int i = 0; i < 4; i++)
        ASSERT_NE(Launch(0, 100.0 * i, 0, 0, true), nullptr);
    int visited = 0;
    bool launched = false;
    for (EnemyAircraft* a = pool->GetFirstLinkedObject(); a != nullptr; a = pool->GetNextLinkedObject())
    {
        visited++;
        if (!launched)
        {
            launched = true;
            EnemyAircraft* joiner = Launch(0, 500, 500, 0);
            ASSERT_NE(joiner, nullptr);
            EXPECT_TRUE(joiner->IsFormationLeader()) << "no other leader: it founds one";
        }
    }
    EXPECT_EQ(visited, 5) << "the four, then the one launched during the walk";
}

TEST_F(EnemyFormationFlightTest, AFounderLeavesOnceNoMemberIsLeft)
{
    Ready();
    EnemyAircraft* alone = Launch(0, 0, 0, 0);
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(alone->IsFormationLeader());
    Steps(1);
    EXPECT_EQ(alone->inFormation, 0u) << "launched alone, it flies alone from its first step";
    EXPECT_FALSE(alone->IsFormationLeader());
    EXPECT_EQ(alone->formationLeader, nullptr);
    Clear();

    for (const bool whole : {false, true})
    {
        SCOPED_TRACE(whole ? "the whole formation breaks" : "the member alone leaves");
        const std::vector<EnemyAircraft*> f = Formation(3, 1);
        ASSERT_EQ(f.size(), 2u);
        Steps(1);
        world.random.Seed(SeedBreakingWhole(whole));
        Kill(*f[1]);
        Steps(1);
        EXPECT_EQ(f[0]->inFormation, 0u) << "its last member gone, the leader flies on alone";
        EXPECT_FALSE(f[0]->IsFormationLeader());
        EXPECT_EQ(f[0]->nextAircraft, nullptr);
        Clear();
    }
}

TEST_F(EnemyFormationFlightTest, EntryFourHoldsItsMemberTwoRadiiToTheRight)
{
    Ready();
    const std::vector<EnemyAircraft*> f = Formation(4, 1);
    ASSERT_EQ(f.size(), 2u);
    const EnemyAircraft& leader = *f[0];
    const EnemyAircraft& member = *f[1];
    const double r = leader.collisionRadius;
    ASSERT_GT(r, 0);
    // Brought in anywhere within eight radii of the leader, it turns to its
    // slot, and once there closes the last of the distance slowly: its
    // surplus speed shrinks with the square of the distance.
    Steps(6000); // a minute
    double across = 0, along = 0;
    InFrame(leader.x, leader.y, leader.bearing, member.x, member.y, &across, &along);
    EXPECT_NEAR(across, 2 * r, 0.5);
    EXPECT_LE(along, 0.5);
    EXPECT_GE(along, -8.0);
    EXPECT_NEAR(std::remainder(member.bearing - leader.bearing, 2 * kPi), 0, 0.02) << "flying parallel";
}

TEST_F(EnemyFormationFlightTest, AMemberOnItsSlotSettlesJustBehindIt)
{
    Ready();
    const std::vector<EnemyAircraft*> f = Formation(4, 1);
    ASSERT_EQ(f.size(), 2u);
    EnemyAircraft& leader = *f[0];
    EnemyAircraft& member = *f[1];
    Steps(1);
    // On its slot, on the leader's heading, at its speed, when it steers:
    // after the leader's next move.
    // (A hair ahead of it: exactly on it, rounding decides the side.) The
    // aircraft turn their slots and moves with the sine tables.
    const double b = leader.bearing, v = leader.speed, move = v * timer.FrameDuration();
    const double c = Trigonometry::Cos(b), s = Trigonometry::Sin(b);
    member.x = leader.x + member.slotOffsetX * c + (move + 0.01) * s;
    member.y = leader.y - member.slotOffsetX * s + (move + 0.01) * c;
    member.bearing = b;
    member.turnRate = 0;
    member.formationSpeed = v;
    Steps(1);
    EXPECT_NEAR(member.formationDesiredSpeed, 0.9 * v, 0.01 * v) << "on the slot it slows to 0.9 times";
    bool spedUpBehind = false;
    double sum = 0, worst = 0;
    int samples = 0;
    for (int step = 0; step < 600; step++)
    {
        Steps(1);
        double across = 0, along = 0;
        InFrame(leader.x, leader.y, leader.bearing, member.x, member.y, &across, &along);
        along -= move; // where it will see its slot when it next steers
        if (along < 0 && member.formationDesiredSpeed > v)
            spedUpBehind = true;
        if (step >= 300)
        {
            sum += along;
            worst = std::max(worst, std::fabs(along));
            samples++;
        }
    }
    EXPECT_TRUE(spedUpBehind) << "fallen behind, it speeds up again";
    EXPECT_LT(worst, 1.0) << "it stays at its slot";
    EXPECT_LE(sum / samples, 0.0) << "settled just behind it";
}

// The steering from where the member is against its slot: the slot here is
// the leader's own point, the leader heading 0 (+y) at 100.
TEST_F(EnemyFormationFlightTest, SlotSteeringFarOffAndNear)
{
    Ready();
    const std::vector<EnemyAircraft*> f = Formation(4, 1);
    ASSERT_EQ(f.size(), 2u);
    EnemyAircraft& m = *f[1];
    struct Case
    {
        double x, y, bearingDegrees;
        bool straightAtSlot;
        double speedFactor; // of the leader's speed
        const char* why;
    };
    const double behindSpeed = 1 + (10.0 * 10 + 20.0 * 20) / 16384;
    const Case cases[] = {
        {0, 200, 0, true, 1.5, "far ahead: back toward the slot, at most 1.5 times"},
        {0, -50, 60, true, 1 + 2500.0 / 16384, "heading 60 degrees off: straight at the slot"},
        {0, 10, 0, false, 0.9 * (1 - 10.0 / 256), "just ahead: slower"},
        {10, -20, 0, false, behindSpeed, "just behind: faster"},
        {0, 0, 0, false, 0.9, "on the slot: 0.9 times"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        m.leaderX = m.leaderY = 0;
        m.leaderSpeed = 100;
        m.leaderBearing = 0;
        m.slotOffsetX = m.slotOffsetY = 0;
        m.x = c.x;
        m.y = c.y;
        m.bearing = c.bearingDegrees * kPi / 180;
        m.formationSpeed = 100;
        m.maneuver = EnemyAircraft::kManeuverFormation;
        m.SteerToFormationSlot(0.01);
        EXPECT_EQ(m.maneuver, uint32_t{EnemyAircraft::kManeuverFormation});
        EXPECT_NEAR(m.formationDesiredSpeed, 100 * c.speedFactor, 1e-9);
        const double toSlot = std::fmod(kPi / 2 - std::atan2(-c.y, -c.x) + 2 * kPi, 2 * kPi);
        if (c.straightAtSlot)
            EXPECT_NEAR(std::remainder(m.targetBearing - toSlot, 2 * kPi), 0, 1e-9);
        else
        {
            // Between the way to the slot and the leader's heading.
            const double a = std::remainder(toSlot - m.bearing, 2 * kPi);
            const double turn = std::remainder(m.targetBearing - m.bearing, 2 * kPi);
            EXPECT_LE(std::fabs(turn), std::fabs(a) + 1e-9);
            if (c.x == 0 && c.y == 0)
            {
                EXPECT_NEAR(turn, 0, 1e-9) << "on the slot it flies the leader's heading";
            }
        }
        const double expected = c.speedFactor > 1 ? 101 : c.speedFactor < 1 ? 99 : 100;
        EXPECT_NEAR(m.formationSpeed, expected, 1e-9) << "the speed moves by dt times the leader's speed";
    }
}

TEST_F(EnemyFormationFlightTest, AMemberDyingMidChainLeavesTheRestFollowingTheFirstBehindIt)
{
    Ready();
    // Entry 314: nine slots; the leader, then members A to D.
    const std::vector<EnemyAircraft*> f = Formation(314, 4);
    ASSERT_EQ(f.size(), 5u);
    EnemyAircraft &leader = *f[0], &a = *f[1], &b = *f[2], &c = *f[3], &d = *f[4];
    Steps(200);
    world.random.Seed(SeedBreakingWhole(false));
    Kill(b);
    // The part ahead flies on with its leader.
    EXPECT_TRUE(leader.IsFormationLeader());
    EXPECT_EQ(leader.lastAircraft, &a);
    EXPECT_EQ(a.nextAircraft, nullptr);
    EXPECT_EQ(a.formationLeader, &leader);
    // The part behind follows C, which leads itself and keeps the shape.
    EXPECT_TRUE(c.IsFormationLeader());
    EXPECT_EQ(c.formationLeader, &c);
    EXPECT_EQ(c.previousAircraft, nullptr);
    EXPECT_EQ(c.nextAircraft, &d);
    EXPECT_EQ(c.lastAircraft, &d);
    EXPECT_EQ(d.formationLeader, &c);
    EXPECT_EQ(c.formationShape, 314u);
    EXPECT_EQ(c.nextFormationSlot, leader.nextFormationSlot);
    EXPECT_NE(c.maneuver, uint32_t{EnemyAircraft::kManeuverFormation});
    EXPECT_EQ(b.nextAircraft, nullptr);
    EXPECT_EQ(b.previousAircraft, nullptr);

    // A joiner of C's formation takes a free slot, not C's own place nor D's.
    leader.formationFull = 1;
    EnemyAircraft* joiner = Launch(0, 0, 0, 0);
    ASSERT_NE(joiner, nullptr);
    ASSERT_EQ(joiner->formationLeader, &c);
    EXPECT_EQ(d.nextAircraft, joiner);
    EXPECT_EQ(c.lastAircraft, joiner);
    EXPECT_FALSE(joiner->slotOffsetX == 0 && joiner->slotOffsetY == 0);
    EXPECT_FALSE(joiner->slotOffsetX == d.slotOffsetX && joiner->slotOffsetY == d.slotOffsetY);

    Steps(6000);
    for (const EnemyAircraft* m : {&a, &d, joiner})
        EXPECT_EQ(m->maneuver, uint32_t{EnemyAircraft::kManeuverFormation});
    double across = 0, along = 0;
    InFrame(c.x, c.y, c.bearing, d.x, d.y, &across, &along);
    EXPECT_NEAR(across, d.slotOffsetX, 1.0) << "D holds its slot on C";
    EXPECT_NEAR(along, d.slotOffsetY, 8.0);
    InFrame(leader.x, leader.y, leader.bearing, a.x, a.y, &across, &along);
    EXPECT_NEAR(across, a.slotOffsetX, 1.0) << "A holds its slot on the leader";
    EXPECT_NEAR(along, a.slotOffsetY, 8.0);
}

TEST_F(EnemyFormationFlightTest, ADyingLeaderBreaksTheWholeFormationOneTimeInTen)
{
    Ready();
    int whole = 0, trials = 0;
    for (uint32_t seed = 1; seed <= 200; seed++, trials++)
    {
        SCOPED_TRACE(seed);
        world.random.Seed(seed);
        const std::vector<EnemyAircraft*> f = Formation(314, 3);
        ASSERT_EQ(f.size(), 4u);
        Steps(2);
        // Whether this kill breaks the whole formation is its first draw.
        const uint32_t before = world.random.currentSeed;
        const bool breaksWhole =
            static_cast<uint16_t>(static_cast<uint32_t>(10.0 * world.random.Unit())) % 10 == 0;
        world.random.currentSeed = before;
        Kill(*f[0]);
        if (breaksWhole)
        {
            whole++;
            for (int i = 1; i <= 3; i++)
            {
                EXPECT_EQ(f[i]->inFormation, 0u);
                EXPECT_EQ(f[i]->formationLeader, nullptr);
                EXPECT_NE(f[i]->maneuver, uint32_t{EnemyAircraft::kManeuverFormation});
            }
        }
        else
        {
            EXPECT_TRUE(f[1]->IsFormationLeader()) << "the member right behind leads the rest";
            EXPECT_EQ(f[1]->formationLeader, f[1]);
            EXPECT_EQ(f[2]->formationLeader, f[1]);
            EXPECT_EQ(f[3]->formationLeader, f[1]);
            EXPECT_EQ(f[1]->previousAircraft, nullptr);
        }
        EXPECT_EQ(f[0]->nextAircraft, nullptr);
        EXPECT_FALSE(f[0]->IsFormationLeader());
        Clear();
    }
    EXPECT_GE(whole, 8) << "about one in ten of " << trials;
    EXPECT_LE(whole, 35);
}

} // namespace
