// Enemy aircraft in flight, headless and seeded: the steering, the return
// into the field, the weapon decision, the immunity during acrobatics, the
// death explosion and the five crash falls, and the pool's limits.
#include <cmath>
#include <cstring>
#include <vector>

#include "EnemyAircraftFixture.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using namespace enemy_test;
constexpr double kPi = 3.14159265358979323846;
// Bearings and spin angles are held in radians, so cases written in degrees are multiplied by
// this; roll and loop are held in degrees and need no conversion.
constexpr double kDegree = kPi / 180.0;

class EnemyAircraftFlightTest : public EnemyAircraftFixture
{
protected:
    // The agile kind (and any others) loaded, the pool made.
    void Ready(std::vector<EnemyAircraftPropertiesResource> records = {AgileRecord()})
    {
        // The records have to be read first: MakePool lends the pool the manager they were read
        // into, and each Start names a record by its place in this list.
        ASSERT_TRUE(LoadRecords(records)) << log.Content();
        ASSERT_TRUE(MakePool()) << log.Content();
    }
};

// The signed difference a - b brought into [-pi, pi].
double Turned(double a, double b)
{
    // std::remainder takes off the nearest whole number of turns, so 350 degrees against 10 gives
    // -20, not 340. That makes it fit both for adding up small steps and for comparing bearings
    // that differ by full turns.
    return std::remainder(a - b, 2 * kPi);
}

TEST_F(EnemyAircraftFlightTest, SteersTheShortWayRound)
{
    Ready();
    struct Case
    {
        // Both values are in degrees. The turn is counted from the starting bearing of 0 and is
        // negative when the short way runs toward smaller bearings.
        double target;
        double expectedTurn;
    };
    // 170 and 190 lie on either side of the half turn, where the short way changes sides: 190 is
    // reached by turning -170.
    for (const Case c : {Case{350, -10}, Case{10, 10}, Case{190, -170}, Case{170, 170}})
    {
        SCOPED_TRACE(c.target);
        EnemyAircraft* a = Start(0, 0, 0, 0);
        ASSERT_NE(a, nullptr);
        a->nextDecisionTime = 1e9; // no decision interrupts the turn
        a->maneuver = EnemyAircraft::kManeuverWander;
        a->wanderTime = 1e9;
        a->targetBearing = c.target * kDegree;
        // The direction is checked before the first step, so a turn begun the wrong way shows even
        // if it is corrected later.
        EXPECT_EQ(std::signbit(a->SteeringTurnRate()), c.expectedTurn < 0);
        // The turn is added up step by step because the final bearing cannot tell the two ways
        // apart: reaching 350 the long way would sum to +350 instead of -10. Each step is small,
        // so Turned stays correct where the bearing wraps.
        double swept = 0, last = a->bearing;
        for (int step = 0; step < 400; step++)
        {
            Step(*a);
            swept += Turned(a->bearing, last);
            last = a->bearing;
        }
        EXPECT_NEAR(swept / kDegree, c.expectedTurn, 0.5) << "the whole turn, one way";
        EXPECT_NEAR(Turned(a->bearing, c.target * kDegree), 0, 0.01);
        // An inactive aircraft keeps its slot until the pool's Update frees it; doing both here
        // lets the next case begin with an empty pool.
        a->mode = EnemyAircraft::kAircraftInactive;
        pool->Update();
    }
}

TEST_F(EnemyAircraftFlightTest, TheFieldClampStartsTheReturn)
{
    Ready();
    EnemyAircraft* a = Start(0, 0, 0, 0);
    ASSERT_NE(a, nullptr);
    const double r = a->collisionRadius;
    ASSERT_GT(r, 0);
    a->x = 1500; // pushed far beyond the map's right edge
    a->y = -200;
    Step(*a);
    EXPECT_EQ(a->maneuver, EnemyAircraft::kManeuverReentry);
    // The limit lets the aircraft overhang the field's edge at 1000 by its collision radius, which
    // is 12 for the agile kind.
    EXPECT_LE(a->x, 1000 + r) << "back onto the limit";
    // The point to fly to is drawn at random, so it is checked against the centring rectangle of
    // MakePool, 400 to each side of the middle.
    EXPECT_GE(a->centringTargetX, -400);
    EXPECT_LE(a->centringTargetX, 400);
    EXPECT_GE(a->centringTargetY, -400);
    EXPECT_LE(a->centringTargetY, 400);
    // A bearing is 0 along +y and grows toward +x, while atan2 counts from +x toward +y, hence the
    // difference from a right angle. From (1000, -200) to a point at (0, -200) atan2 gives pi, so
    // the bearing is -pi/2, toward -x.
    const double toward = kPi / 2 - std::atan2(a->centringTargetY - a->y, a->centringTargetX - a->x);
    EXPECT_NEAR(Turned(a->bearing, toward), 0, 0.05) << "facing the centring point at once";
    // It flies back in and resumes normal flight inside the re-entry rectangle.
    for (int step = 0; step < 1500 && a->maneuver == EnemyAircraft::kManeuverReentry; step++)
        Step(*a);
    // The loop above also ends after 1500 steps, 15 seconds of flight, so this check tells a
    // finished return from one that ran out of steps.
    EXPECT_NE(a->maneuver, EnemyAircraft::kManeuverReentry);
    EXPECT_LE(std::fabs(a->x), 600.5);
}

TEST_F(EnemyAircraftFlightTest, TheCanInvertKindLoopsAwayFromTheEdge)
{
    Ready();
    EnemyAircraft* a = Start(0, 805, 0, kPi / 2); // beyond the steer-back limit, flying toward the edge
    ASSERT_NE(a, nullptr);
    // Far before the fixture's clock, which starts at 100, so no wait counted from this time can
    // still be running.
    a->maneuverTime = -1e9;
    for (int step = 0; step < 3 && a->maneuver != EnemyAircraft::kManeuverEdgeLoop; step++)
        Step(*a);
    ASSERT_EQ(a->maneuver, EnemyAircraft::kManeuverEdgeLoop);
    for (int step = 0; step < 1000 && a->maneuver == EnemyAircraft::kManeuverEdgeLoop; step++)
        Step(*a);
    EXPECT_EQ(a->maneuver, EnemyAircraft::kManeuverCruise);
    // It started at pi/2, toward +x, and half a turn brings it to -pi/2. Turned makes 3 pi/2 count
    // as the same bearing.
    EXPECT_NEAR(Turned(a->bearing, -kPi / 2), 0, 0.05) << "it leaves the edge on the opposite bearing";
}

TEST(EnemyWeaponDecision, StartsStrictlyInsideTheAwarenessDistance)
{
    using D = EnemyWeaponDecision;
    struct Case
    {
        bool firing;
        double distanceSquared;
        D expected;
    };
    // Both sides are compared as squares, which spares a square root. The threshold is 65536: a
    // resting weapon starts at 65535 but not at 65536, and a firing one stops at 65537 but not at
    // 65536. At equality the weapon stays as it was, so a player hovering on the limit does not
    // switch it on and off.
    const double aware = 256.0 * 256.0;
    for (const Case c : {Case{false, aware + 1, D::kRest}, Case{false, aware, D::kRest},
                         Case{false, aware - 1, D::kStart}, Case{true, aware - 1, D::kKeepFiring},
                         Case{true, aware, D::kKeepFiring}, Case{true, aware + 1, D::kStop}})
        EXPECT_EQ(DecidePrimaryWeapon(c.firing, c.distanceSquared, aware), c.expected)
            << c.firing << " at " << c.distanceSquared;
}

// The primary weapon as the decision drives it: started with the record's aim
// when the player comes strictly inside the awareness distance, kept on the
// player while firing, silenced beyond it. (The projectiles it launches are
// the world test's.)
TEST_F(EnemyAircraftFlightTest, TheWeaponFollowsTheDecision)
{
    EnemyAircraftPropertiesResource r = AgileRecord();
    r.minSpeed = r.maxSpeed = 0; // standing, so the distances stay as set
    // Chosen to differ from the straight aim the weapon is loaded with, so that a change of aim
    // shows the weapon was started again.
    r.aimMode = Emitter::kEmitterAimPredictive;
    r.awarenessDistance = 200;
    Ready({r});
    EnemyAircraft* a = Start(0, 0, 0, 0);
    ASSERT_NE(a, nullptr);
    a->nextDecisionTime = 1e9;
    Weapon& weapon = a->primaryWeapon;
    EXPECT_EQ(weapon.started, 1u) << "the weapon is loaded when the aircraft starts";
    EXPECT_EQ(weapon.aim, static_cast<uint32_t>(Emitter::kEmitterAimStraight)) << "loaded aiming straight";
    EXPECT_EQ(weapon.owner, Projectile::kProjectileOwnerAirEnemy);

    PlacePlayer(200, 0); // exactly at the awareness distance
    Step(*a);
    EXPECT_EQ(a->primaryWeaponFiring, 0u);
    EXPECT_EQ(weapon.aim, static_cast<uint32_t>(Emitter::kEmitterAimStraight)) << "not restarted yet";
    // 199.9 squared is 39960.01, just under the 40000 of the awareness distance.
    PlacePlayer(199.9, 0);
    Step(*a);
    EXPECT_EQ(a->primaryWeaponFiring, 1u);
    EXPECT_EQ(weapon.aim, static_cast<uint32_t>(Emitter::kEmitterAimPredictive)) << "restarted with the record's aim";
    EXPECT_EQ(weapon.active, 1u);
    EXPECT_DOUBLE_EQ(weapon.targetX, 199.9);
    PlacePlayer(200, 0);
    Step(*a);
    EXPECT_EQ(a->primaryWeaponFiring, 1u) << "keeps firing at the distance itself";
    // The distance counts along both axes: 190 and 30 give 36100 + 900 = 37000, still inside
    // 40000.
    PlacePlayer(190, 30);
    Step(*a);
    EXPECT_DOUBLE_EQ(weapon.targetX, 190) << "and follows the player";
    EXPECT_DOUBLE_EQ(weapon.targetY, 30);
    PlacePlayer(201, 0);
    Step(*a);
    EXPECT_EQ(a->primaryWeaponFiring, 0u);
    EXPECT_EQ(weapon.active, 0u) << "silenced beyond the distance";
    // The player is put well inside the awareness distance, so the flag alone can hold the weapon
    // back. It was already silent, so what is shown here is that it does not start.
    enemies.enemyUnitsFrozen = 1;
    PlacePlayer(10, 0);
    Step(*a);
    EXPECT_EQ(a->primaryWeaponFiring, 0u) << "nothing fires while enemies are frozen";
    EXPECT_EQ(weapon.active, 0u);
}

TEST_F(EnemyAircraftFlightTest, NoDamageDuringAcrobatics)
{
    Ready();
    for (uint32_t maneuver = 0; maneuver <= 13; maneuver++)
    {
        SCOPED_TRACE(maneuver);
        EnemyAircraft* a = Start(0, 0, 0, 0);
        ASSERT_NE(a, nullptr);
        a->maneuver = maneuver;
        // Maneuvers 6 to 12 are the acrobatic ones. The loop runs past both ends of that range, so
        // a limit shifted by one fails on the number named in the trace.
        const bool acrobatic = maneuver >= 6 && maneuver <= 12;
        // At bearing 0 the point 4 ahead is the centre of the kind's one collision circle, so a
        // miss can come from the immunity alone.
        EXPECT_EQ(a->IsColliding(a->x, a->y + 4), !acrobatic);
        // DamageAircraft returns true when the hit brings the aircraft down. It is false here in
        // both cases, whether the hit is ignored or survived, so the hit points tell them apart:
        // 10 stays 10, or becomes 7.
        EXPECT_FALSE(a->DamageAircraft(3, a->x, a->y));
        EXPECT_DOUBLE_EQ(a->hitPoints, acrobatic ? 10.0 : 7.0);
        a->mode = EnemyAircraft::kAircraftInactive;
        pool->Update();
    }
}

TEST_F(EnemyAircraftFlightTest, ARollFliesThroughAndEndsDamageable)
{
    EnemyAircraftPropertiesResource r = AgileRecord();
    r.rollHalfTime = 0.5f;
    r.rollPauseTime = 0.2f;
    Ready({r});
    EnemyAircraft* a = Start(0, 0, 0, 0);
    ASSERT_NE(a, nullptr);
    a->maneuverTime = -1e9;
    a->StartRollManeuver();
    // The side is drawn at random, so either roll is accepted.
    ASSERT_TRUE(a->maneuver == EnemyAircraft::kManeuverRollNegative ||
                a->maneuver == EnemyAircraft::kManeuverRollPositive);
    bool sawFullRoll = false;
    int steps = 0;
    for (; steps < 500 && a->maneuver != EnemyAircraft::kManeuverCruise; steps++)
    {
        Step(*a);
        // The full-roll image need not be shown in every step; seeing it once during the maneuver
        // is enough.
        sawFullRoll |= a->currentImage == manager->GetAircraftImages(0)->fullRollImage;
        // The step that ends the roll already leaves the aircraft in cruise, so it is left out
        // here; the flag is checked again after one more step below.
        if (a->maneuver != EnemyAircraft::kManeuverCruise)
        {
            EXPECT_EQ(a->targetable, 0u);
        }
    }
    // 0.5 + 0.2 + 0.5 is 1.2 seconds, or 120 steps of 0.01 seconds, with room for a step lost at
    // each change of phase.
    EXPECT_NEAR(steps, 120, 3) << "two half-rolls of 0.5 s and a pause of 0.2 s";
    EXPECT_TRUE(sawFullRoll);
    Step(*a);
    EXPECT_EQ(a->targetable, 1u);
    EXPECT_FALSE(a->DamageAircraft(1, a->x, a->y));
    EXPECT_DOUBLE_EQ(a->hitPoints, 9.0);
}

// Degenerate turning and timing values never make a NaN and never keep an
// aircraft in a maneuver for good.
TEST_F(EnemyAircraftFlightTest, ZeroRatesAndHalfTimes)
{
    struct Case
    {
        const char* what;
        // Rates are in degrees a second, the acceleration in degrees a second squared and the half
        // time in seconds. The half time is given to all four acrobatic maneuvers.
        float turnRate, turnAcceleration, halfTime;
    };
    const Case cases[] = {{"no turn acceleration: a fixed rate", 90, 0, 1},
                          {"no turn rate: no turning", 0, 90, 1},
                          {"instant acrobatics", 180, 180, 0}};
    std::vector<EnemyAircraftPropertiesResource> records;
    for (const Case& c : cases)
    {
        EnemyAircraftPropertiesResource r = AgileRecord();
        r.turnRate = c.turnRate;
        r.turnAcceleration = c.turnAcceleration;
        r.rollHalfTime = r.loopHalfTime = r.invertHalfTime = r.bankHalfTime = c.halfTime;
        records.push_back(r);
    }
    Ready(records);
    for (uint32_t index = 0; index < std::size(cases); index++)
    {
        const Case& c = cases[index];
        SCOPED_TRACE(c.what);
        EnemyAircraft* a = Start(index, 0, 0, 0);
        ASSERT_NE(a, nullptr);
        a->nextDecisionTime = 1e9;
        a->maneuver = EnemyAircraft::kManeuverWander;
        a->wanderTime = 1e9;
        a->targetBearing = 90 * kDegree;
        // Three seconds are ample: a quarter turn at a fixed 90 degrees a second takes one.
        for (int step = 0; step < 300; step++)
            Step(*a);
        EXPECT_TRUE(std::isfinite(a->bearing) && std::isfinite(a->x) && std::isfinite(a->roll));
        const double expected = c.turnRate == 0 ? 0.0 : 90 * kDegree;
        EXPECT_NEAR(a->bearing, expected, 0.01);
        for (auto start : {&EnemyAircraft::StartRollManeuver, &EnemyAircraft::StartLoopManeuver,
                           &EnemyAircraft::StartInvertedManeuver, &EnemyAircraft::StartBankManeuver})
        {
            // Each maneuver has to start from cruise with no earlier maneuver just behind it, so
            // the state left by the one before is wiped first.
            a->maneuver = EnemyAircraft::kManeuverCruise;
            a->maneuverTime = -1e9;
            (a->*start)();
            // Without this check a maneuver that refused to start would pass, since the loop below
            // would not run and the aircraft would still be in cruise.
            ASSERT_NE(a->maneuver, EnemyAircraft::kManeuverCruise);
            for (int step = 0; step < 1000 && a->maneuver != EnemyAircraft::kManeuverCruise; step++)
                Step(*a);
            EXPECT_EQ(a->maneuver, EnemyAircraft::kManeuverCruise) << "the maneuver ends";
            EXPECT_TRUE(std::isfinite(a->roll) && std::isfinite(a->loop) && std::isfinite(a->altitude));
        }
        a->mode = EnemyAircraft::kAircraftInactive;
        pool->Update();
    }
}

TEST_F(EnemyAircraftFlightTest, TheFiveCrashFalls)
{
    EnemyAircraftPropertiesResource r = AgileRecord();
    // A single hit point makes the hit of 5 below fatal every time.
    r.minHitPoints = r.maxHitPoints = 1;
    r.deathFadeTime = 0.5f;
    Ready({r});
    // Seeds are tried until every fall has been seen: 1 death in 7 crashes,
    // and the crash is one of five with both roll images.
    bool seen[8] = {};
    int explodedAtOnce = 0;
    // By the odds above a given fall comes about once in 35 deaths, so 399 seeds hold some eleven
    // of each. The seeds are fixed, so each run sees the same deaths.
    for (uint32_t seed = 1; seed < 400; seed++)
    {
        EnemyAircraft* a = Start(0, 0, 0, 0, 64);
        ASSERT_NE(a, nullptr);
        // Seeding comes after Start, which draws numbers of its own; the seed then decides the
        // death's draws by itself. The product wraps round at 32 bits, as unsigned arithmetic
        // does.
        world.random.Seed(seed * 0x9E3779B9u); // seeds spread over the generator's range
        a->roll = 0;
        ASSERT_TRUE(a->DamageAircraft(5, a->x, a->y));
        EXPECT_EQ(a->targetable, 0u);
        EXPECT_FALSE(a->IsColliding(a->x, a->y + 4)) << "a dying aircraft is not hit again";
        const uint32_t mode = a->mode;
        if (mode == EnemyAircraft::kAircraftExploding)
            explodedAtOnce++;
        // A fall is measured in full the first time it comes up. A repeated one goes straight to
        // the loop at the end, which carries it through the fall and the fade.
        if (mode != EnemyAircraft::kAircraftExploding && !seen[mode])
        {
            SCOPED_TRACE(mode);
            seen[mode] = true;
            const double start = timer.clock, startBearing = a->bearing;
            double firstRoll = a->roll;
            double spun = 0;
            int steps = 0;
            while (a->mode == mode && steps < 1000)
            {
                const double before = a->spinAngle;
                Step(*a);
                steps++;
                // The step that hits the ground has changed the mode and is not counted. It would
                // add 3 pi * 0.01, about 0.09 radians, which the tolerance of 0.2 below covers.
                if (mode == EnemyAircraft::kAircraftSpinCrash && a->mode == mode)
                    spun += a->spinAngle - before;
                if (steps == 10 && mode == EnemyAircraft::kAircraftRollCrash)
                {
                    EXPECT_NEAR(a->roll - firstRoll, 10 * 0.01 * 540, 1e-6) << "540 degrees a second";
                }
                if (steps == 10 && mode == EnemyAircraft::kAircraftLoopCrash)
                {
                    // A tenth of a second at 360 degrees a second.
                    EXPECT_NEAR(a->loop, 36, 1e-6);
                }
                if (steps == 10 && mode == EnemyAircraft::kAircraftFlickerCrash)
                {
                    EXPECT_GT(a->flickerEnd, a->flickerStart);
                }
            }
            EXPECT_EQ(a->mode, EnemyAircraft::kAircraftExploding) << "the fall ends in the explosion";
            EXPECT_NEAR(timer.clock - start, std::sqrt(64.0 / 32.0), 0.03) << "the fall from 64 takes about 1.41 s";
            EXPECT_EQ(a->altitude, 0.0);
            if (mode == EnemyAircraft::kAircraftSpinCrash)
            {
                // The spin goes either way, so its size is compared: one and a half turns a
                // second, about 13.3 radians over the 1.41 seconds of the fall.
                EXPECT_NEAR(std::fabs(spun), 3 * kPi * (timer.clock - start), 0.2);
                EXPECT_DOUBLE_EQ(a->bearing, startBearing) << "the drawn heading spins, the flight does not";
            }
            if (mode == EnemyAircraft::kAircraftSpiralCrash)
            {
                EXPECT_NEAR(std::fabs(a->roll), 180, 5) << "the roll reaches its limit at the ground";
            }
        }
        // The explosion fades out, then the slot is freed.
        for (int step = 0; step < 1000 && a->mode != EnemyAircraft::kAircraftInactive; step++)
            Step(*a);
        EXPECT_EQ(a->mode, EnemyAircraft::kAircraftInactive);
        pool->Update();
        EXPECT_EQ(pool->numberObjects, 0);
        // The indices are the mode numbers of the five falls, 3 to 7. The search also waits for
        // one death that explodes at once, so all six outcomes are covered.
        if (seen[3] && seen[4] && seen[5] && seen[6] && seen[7] && explodedAtOnce > 0)
            break;
    }
    for (uint32_t mode = 3; mode <= 7; mode++)
        EXPECT_TRUE(seen[mode]) << "fall " << mode;
    EXPECT_GT(explodedAtOnce, 0);
}

TEST_F(EnemyAircraftFlightTest, TheDamageSmokeStartsWithTheFirstHit)
{
    EnemyAircraftPropertiesResource r = AgileRecord();
    r.hasDamageSmoke = 1;
    r.damageSmokeRate = 150;
    r.hasSecondSmokePoint = r.hasThirdSmokePoint = 1;
    r.minHitPoints = r.maxHitPoints = 30;
    Ready({r});
    EnemyAircraft* a = Start(0, 0, 0, 0);
    ASSERT_NE(a, nullptr);
    // The thresholds are two thirds and one third of the 30 hit points. The hit below leaves 29,
    // above both.
    EXPECT_DOUBLE_EQ(a->secondSmokeThreshold, 20.0);
    EXPECT_DOUBLE_EQ(a->thirdSmokeThreshold, 10.0);
    a->nextDecisionTime = 1e9;
    Step(*a);
    EXPECT_EQ(a->smokeAccumulator, 0.0) << "no smoke before a hit";
    a->DamageAircraft(1, a->x, a->y);
    Step(*a);
    // At 150 particles a second a step of 0.01 owes 1.5: one is started and 0.5 carried over. The
    // next step owes 0.5 + 1.5 = 2, so both are started and nothing is left.
    EXPECT_NEAR(a->smokeAccumulator, 0.5, 1e-9) << "half a particle owed is carried on";
    Step(*a);
    EXPECT_NEAR(a->smokeAccumulator, 0.0, 1e-9);
}

TEST_F(EnemyAircraftFlightTest, ThePushMovesAndDiesOut)
{
    EnemyAircraftPropertiesResource r = AgileRecord();
    r.minSpeed = r.maxSpeed = 0;
    Ready({r});
    EnemyAircraft* a = Start(0, 0, 0, 0);
    ASSERT_NE(a, nullptr);
    a->nextDecisionTime = 1e9;
    // A push of negative strength at pi/2 moves the aircraft toward +x, as the checks below show,
    // the opposite of flying at speed -100 on that bearing.
    a->InitiateExtraPush(-100, kPi / 2);
    // Were this one accepted, it would drive the aircraft far along y and the last check would
    // fail.
    a->InitiateExtraPush(500, 0); // ignored while the first runs
    for (int step = 0; step < 300; step++)
        Step(*a);
    EXPECT_EQ(a->pushActive, 0u);
    // The speed falls evenly from 100 to 0 over two seconds, a mean of 50, which makes 100 units.
    // The 300 steps last three seconds, so the push is over by then.
    EXPECT_NEAR(a->x, 100, 2) << "a push of 100 decaying over two seconds carries about 100 units";
    EXPECT_NEAR(a->y, 0, 0.5) << "along the push only (the tables' cosine of a right angle is nearly 0)";
}

TEST_F(EnemyAircraftFlightTest, ThePoolsLimitsAndHunters)
{
    EnemyAircraftPropertiesResource r = AgileRecord();
    r.canHuntDirect = 1;
    Ready({r});
    // A new pool replaces the one Ready made, because MakePool raises the limit to 100 and the
    // limit a pool begins with is wanted here. The shared tables already name the record manager
    // from that first call.
    pool = NewPool();
    pool->tables = &tables;
    pool->playerAircraftList = players.pool;
    pool->random = &world.random;
    // LendEffects tells the fixture's own pool by comparing it with `owned`, so `pool` has to be
    // set before it is called.
    LendEffects();
    ASSERT_TRUE(pool->Initialize());
    EXPECT_EQ(pool->activeLimit, 1u);
    EnemyAircraft* first = Start(0, 0, 0, 0);
    ASSERT_NE(first, nullptr);
    // This address serves as a marker and is not read through. A null marker could not tell a
    // pointer left alone from one set to null.
    EnemyAircraft* untouched = reinterpret_cast<EnemyAircraft*>(&player);
    EnemyAircraft* started = untouched;
    EXPECT_FALSE(pool->StartEnemyAircraft(0, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, true,
                                          &started));
    EXPECT_EQ(started, untouched) << "the limit leaves the caller's pointer alone";
    EXPECT_TRUE(log.Contains("Cannot create additional aircraft."));
    pool->RaiseActiveLimit(1);
    EXPECT_EQ(pool->activeLimit, 1u) << "a level's 0 or 1 keeps the limit";
    // The limit must be out of the way before the next call, so that its refusal comes from index
    // 7, which names no record: one was loaded. Six places also hold the five aircraft started
    // below.
    pool->RaiseActiveLimit(6);
    EXPECT_FALSE(pool->StartEnemyAircraft(7, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, true,
                                          nullptr));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));

    std::vector<EnemyAircraft*> hunters{first};
    for (int i = 0; i < 4; i++)
        hunters.push_back(Start(0, 100.0 * i, 0, 0));
    for (size_t i = 0; i < hunters.size(); i++)
    {
        ASSERT_NE(hunters[i], nullptr);
        // Without this an update could let an aircraft choose another maneuver and change the
        // number of hunters.
        hunters[i]->nextDecisionTime = 1e9;
        hunters[i]->maneuver = i < 4 ? EnemyAircraft::kManeuverHuntDirect : EnemyAircraft::kManeuverCruise;
    }
    // The pool's Update sets the hunting flag from the hunters of the moment: it is cleared at
    // four and set again once one of them goes back to cruise.
    pool->Update();
    EXPECT_EQ(enemies.aircraftCanHuntPlayer, 0u) << "four hunt";
    hunters[4]->nextDecisionTime = 0;
    // The choice is random, so it is repeated. The record allows direct hunting, which leaves the
    // flag as what keeps it out.
    for (int i = 0; i < 50; i++)
    {
        hunters[4]->StartOtherManeuver();
        EXPECT_NE(hunters[4]->maneuver, EnemyAircraft::kManeuverHuntDirect);
    }
    hunters[0]->maneuver = EnemyAircraft::kManeuverCruise;
    pool->Update();
    EXPECT_EQ(enemies.aircraftCanHuntPlayer, 1u) << "three hunt";
}

// The aircraft draw from the generator their pool was lent: a pool lent none
// is not made ready, and one lent a generator of its own flies on its numbers
// alone, leaving the world's where they were, as the world's seeded alike would.
TEST_F(EnemyAircraftFlightTest, AircraftDrawFromTheGeneratorTheirPoolWasLent)
{
    EnemyAircraftPropertiesResource r = AgileRecord();
    // Wide ranges make hit points and speed depend on the numbers drawn; with equal ends both
    // flights would match whatever generator was used.
    r.minHitPoints = 5;
    r.maxHitPoints = 50;
    r.minSpeed = 50;
    r.maxSpeed = 150;
    // Ready is not used, because its MakePool lends the world's generator and the pool has to be
    // tried without one first.
    ASSERT_TRUE(LoadRecords({r})) << log.Content();
    pool = NewPool();
    tables.records.enemyAircraft = manager.get();
    pool->tables = &tables;
    pool->playerAircraftList = players.pool;
    LendEffects();
    EXPECT_FALSE(pool->Initialize());
    EXPECT_EQ(pool->initialized, 0);
    EXPECT_TRUE(log.Contains("No generator was lent to the pool of the enemy aircraft."));
    EXPECT_EQ(Start(0, 0, 0, 0), nullptr) << "nothing starts in a pool not made ready";

    struct Flight
    {
        double x, y, bearing, speed, hitPoints;
    };
    const auto fly = [&](RandomGenerator* lent) {
        pool->random = lent;
        EXPECT_TRUE(pool->Initialize());
        EnemyAircraft* a = Start(0, 0, 0, 0);
        EXPECT_NE(a, nullptr);
        // A fatal assertion returns without a value and cannot stand in a lambda that returns a
        // Flight, so a failed start is reported above and an empty flight returned.
        if (a == nullptr)
            return Flight{};
        // Speed and hit points are noted before the steps, so they show what was drawn at the
        // start.
        const Flight started{0, 0, 0, a->speed, a->hitPoints};
        for (int step = 0; step < 600; step++)
            Step(*a);
        return Flight{a->x, a->y, a->bearing, started.speed, started.hitPoints};
    };
    constexpr uint32_t kSeed = 0x5EEDu;
    RandomGenerator own;
    own.Seed(kSeed);
    // Seeded apart from the pool's generator, so a flight that drew from the world's by mistake
    // would not match by chance.
    world.random.Seed(kSeed + 1);
    const RandomGenerator worldBefore = world.random;
    const Flight onOwn = fly(&own);
    EXPECT_GT(own.numberCranks, 2u) << "the start and the decisions drew from the pool's generator";
    EXPECT_EQ(world.random, worldBefore) << "the world's generator was not drawn from";

    world.random.Seed(kSeed);
    const Flight onWorld = fly(&world.random);
    EXPECT_EQ(world.random.numberCranks, own.numberCranks) << "the same draws, in the same order";
    // Exact equality is meant: the same numbers go through the same arithmetic. The second flight
    // begins six seconds later on the clock, so the result must not depend on the time of the
    // start.
    EXPECT_EQ(onWorld.speed, onOwn.speed);
    EXPECT_EQ(onWorld.hitPoints, onOwn.hitPoints);
    EXPECT_EQ(onWorld.x, onOwn.x);
    EXPECT_EQ(onWorld.y, onOwn.y);
    EXPECT_EQ(onWorld.bearing, onOwn.bearing);
}

// An aircraft times by the clock its pool was lent (the world's), not by the
// program's: its arrival and its move follow the lent clock's time and step,
// while the fixture's clock stands elsewhere. A pool lent no clock is not
// made ready.
TEST_F(EnemyAircraftFlightTest, AircraftTimeByTheClockTheirPoolWasLent)
{
    ASSERT_TRUE(LoadRecords({AgileRecord()})) << log.Content();
    VideoTimer lent;
    lent.ResetTiming(videoTimerFixedStep);
    lent.fixedStep = 0.05;
    lent.clock = 700.0;
    // If the clocks agreed in time or step, the checks below would pass whichever one the aircraft
    // used.
    ASSERT_NE(timer.clock, lent.clock);
    ASSERT_NE(timer.FrameDuration(), lent.FrameDuration());
    // The clock is swapped before MakePool, since the pool's Initialize already requires one.
    effects.timer = &lent;
    ASSERT_TRUE(MakePool()) << log.Content();
    EnemyAircraft* a = Start(0, 0, 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->arrivalTime, 700.0);
    // Straight on, no decision due: one step moves it by its speed times the lent step.
    a->nextDecisionTime = 1e9;
    a->maneuver = EnemyAircraft::kManeuverWander;
    a->wanderTime = 1e9;
    // With nothing to turn to, the path is a straight line and its length equals the distance
    // between its ends.
    a->targetBearing = a->bearing;
    ASSERT_GT(a->speed, 0.0);
    const double x0 = a->x, y0 = a->y;
    // Step is not used here, because it advances the fixture's clock instead of the lent one.
    lent.clock += lent.FrameDuration();
    a->Update();
    // At speed 100 the lent step moves it 5 units; the fixture's step of 0.01 would move it 1.
    EXPECT_NEAR(std::hypot(a->x - x0, a->y - y0), a->speed * 0.05, 1e-6);

    EffectPools clockless;
    pool->effects = &clockless;
    EXPECT_FALSE(pool->Initialize());
    EXPECT_EQ(pool->initialized, 0);
    EXPECT_TRUE(log.Contains("No clock was lent to the pool of the enemy aircraft."));
    EXPECT_EQ(Start(0, 0, 0, 0), nullptr) << "nothing starts in a pool not made ready";
}

TEST_F(EnemyAircraftFlightTest, AReloadedRecordIsTakenWholeAndSetModeFliesOrStops)
{
    Ready();
    EnemyAircraft* a = Start(0, 0, 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->collisionRadius, 12.0) << "the circle 4 ahead, of radius 8";
    // A null record is refused and the aircraft keeps the properties it had.
    EXPECT_FALSE(a->ReloadAircraftProperties(nullptr, nullptr));
    EXPECT_DOUBLE_EQ(a->collisionRadius, 12.0);

    EnemyAircraftPropertiesResource r = AgileRecord();
    r.collisionCircleRadius[0] = 20;
    ASSERT_TRUE(a->ReloadAircraftProperties(&r, manager->GetAircraftImages(0)));
    // The record is compared byte for byte, so a field left out of the copy shows.
    EXPECT_EQ(std::memcmp(&a->properties, &r, sizeof r), 0);
    // The radius reaches from the aircraft's centre to the far side of the circle: 4 + 20 = 24,
    // and 24 * 24 = 576. Both values must be worked out anew when a record is reloaded.
    EXPECT_DOUBLE_EQ(a->collisionRadius, 24.0);
    EXPECT_DOUBLE_EQ(a->collisionRadiusSquared, 576.0);

    // Into flight: full hit points, a speed of the kind's range, in cruise, armed.
    a->hitPoints = 3;
    a->maneuver = EnemyAircraft::kManeuverLoop;
    // Hit points, maneuver and turn rate are set to values SetMode has to replace, so a reset that
    // did not happen would show.
    a->turnRate = 0.5;
    a->SetMode(EnemyAircraft::kAircraftFlying);
    EXPECT_EQ(a->mode, static_cast<uint32_t>(EnemyAircraft::kAircraftFlying));
    EXPECT_EQ(a->maneuver, static_cast<uint32_t>(EnemyAircraft::kManeuverCruise));
    EXPECT_EQ(a->turnRate, 0.0);
    EXPECT_DOUBLE_EQ(a->hitPoints, a->maxHitPoints);
    EXPECT_GE(a->speed, a->minSpeed);
    EXPECT_LE(a->speed, a->maxSpeed);
    EXPECT_EQ(a->bombWeapon.active, 1u);

    // Any other mode: the weapons stopped, cruise, no turn, the rest as it was.
    a->hitPoints = 3;
    a->maneuver = EnemyAircraft::kManeuverLoop;
    a->turnRate = 0.5;
    a->SetMode(EnemyAircraft::kAircraftExploding);
    EXPECT_EQ(a->mode, static_cast<uint32_t>(EnemyAircraft::kAircraftExploding));
    EXPECT_EQ(a->maneuver, static_cast<uint32_t>(EnemyAircraft::kManeuverCruise));
    EXPECT_EQ(a->turnRate, 0.0);
    // The 3 set above stays, which sets this apart from entering flight, where the hit points are
    // filled up.
    EXPECT_DOUBLE_EQ(a->hitPoints, 3.0);
    // The bomb weapon was active after the change into flight above, so this shows it being
    // stopped.
    EXPECT_EQ(a->bombWeapon.active, 0u);
    EXPECT_EQ(a->primaryWeapon.active, 0u);
}

} // namespace
