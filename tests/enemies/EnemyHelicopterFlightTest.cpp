// Enemy helicopters in flight, headless and seeded: the steering, the body
// frame for the bank, the helicopter moves and what they need, damage to
// death and the spinning fall, the time stop, the pool's limits and hunters,
// and a flight without allocation.
#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "EnemyHelicopterFixture.h"

namespace {

using namespace helicopter_test;
constexpr double kPi = 3.14159265358979323846;
// Bearings are held in radians, while roll and pitch are held in degrees, so only bearings need
// this factor when a test states or checks them in degrees.
constexpr double kDegree = kPi / 180.0;

class EnemyHelicopterFlightTest : public EnemyHelicopterFixture
{
protected:
    // The place of a record in the list is the index that Start takes for it later. The records
    // are loaded before the pool is made, because the pool reads them through the manager.
    void Ready(std::vector<EnemyHelicopterPropertiesResource> records = {GunshipRecord()})
    {
        // LoadRecords also compares the manager's count with the list, so a record refused while
        // reading fails here, with the log shown, and not later as a helicopter that won't start.
        ASSERT_TRUE(LoadRecords(records)) << log.Content();
        ASSERT_TRUE(MakePool()) << log.Content();
    }
    // Steps until the maneuver returns to cruise (at most `limit` steps).
    int StepUntilCruise(EnemyHelicopter& h, int limit)
    {
        for (int step = 1; step <= limit; step++)
        {
            Step(h);
            if (h.maneuver == EnemyHelicopter::kManeuverCruise)
                return step;
        }
        return -1;
    }
};

// The signed angle from b to a, brought into -pi to pi, so that crossing north gives no jump: from
// 359 degrees to 1 degree is +2, not -358.
double Turned(double a, double b)
{
    return std::remainder(a - b, 2 * kPi);
}

TEST_F(EnemyHelicopterFlightTest, SteersTheShortWayRound)
{
    Ready();
    // From bearing 0, 350 degrees lies 10 to the left and 10 degrees lies 10 to the right, so the
    // pair covers both directions and the wrap at north.
    for (const double target : {350.0, 10.0})
    {
        SCOPED_TRACE(target);
        EnemyHelicopter* h = Start(0, 0, 0, 0);
        ASSERT_NE(h, nullptr);
        // The clock starts at 100, so 1e9 is never reached: no new decision can replace the wander
        // or its target bearing while the turn is measured.
        h->nextDecisionTime = 1e9;
        h->maneuver = EnemyHelicopter::kManeuverWander;
        h->wanderTime = 1e9;
        h->targetBearing = target * kDegree;
        double swept = 0, last = h->bearing;
        for (int step = 0; step < 300; step++)
        {
            Step(*h);
            // Adding up the signed turn of each step tells the way taken. The final bearing alone
            // would be the same after a sweep of -10 or of +350 degrees.
            swept += Turned(h->bearing, last);
            last = h->bearing;
        }
        EXPECT_NEAR(swept / kDegree, target > 180 ? -10 : 10, 0.5);
        EXPECT_GT(h->targetable, 0u);
        // Marked inactive, the helicopter is left for the pool's update to collect, and the next
        // target starts with one of its own.
        h->mode = EnemyHelicopter::kHelicopterInactive;
        pool->Update();
    }
}

TEST_F(EnemyHelicopterFlightTest, TheBankChoosesTheBodyFrame)
{
    Ready();
    EnemyHelicopter* h = Start(0, 0, 0, 0);
    ASSERT_NE(h, nullptr);
    // Eight frames over 40 degrees: steps of 10, a dead zone of 5.
    struct Case
    {
        double roll;
        uint32_t set, frame;
    };
    const uint32_t normal = EnemyHelicopter::kImageSetNormal, rolling = EnemyHelicopter::kImageSetRolling;
    // Four frames serve each side: 0 to 3 for a positive bank, 4 to 7 for a negative one. Beyond
    // the dead zone of 5, a bank of 25.02 is just over two steps of 10 further, hence frame 2,
    // while exactly 15 still shows frame 0. The rows run in order on one helicopter with no reset
    // between them, and 55 must stay last because the clamp check after the loop reads the roll it
    // leaves.
    const Case cases[] = {{0, normal, 0},      {5, normal, 0},      {-5, normal, 0},     {5.5, rolling, 0},
                          {15.0, rolling, 0},  {15.02, rolling, 1}, {25.02, rolling, 2}, {40, rolling, 3},
                          {-5.005, rolling, 3}, {-5.01, rolling, 4}, {-15.02, rolling, 5}, {-40, rolling, 7},
                          {55, rolling, 3}};
    for (const Case& c : cases)
    {
        h->roll = c.roll;
        h->SetRollingImage();
        EXPECT_EQ(h->imageSet, c.set) << c.roll;
        EXPECT_EQ(h->currentFrame, c.frame) << c.roll;
    }
    EXPECT_EQ(h->roll, 40) << "the bank is clamped to the limit";
    // The loop leaves the rolling set chosen. A pitch of 12 is outside the dead zone, so the
    // pitching set has to take its place.
    h->pitch = 12;
    h->SetPitchingImage();
    EXPECT_EQ(h->imageSet, EnemyHelicopter::kImageSetPitching);
    EXPECT_EQ(h->currentImage, h->images.pitchingImage);
}

TEST_F(EnemyHelicopterFlightTest, HelicopterMovesNeedThePitchingImageAndATime)
{
    // Each variant changes one thing: flat loses the pitching image, timeless loses the maneuver
    // time, and turner is flat with one programmed turn allowed.
    EnemyHelicopterPropertiesResource flat = GunshipRecord();
    flat.hasPitchingImage = 0;
    EnemyHelicopterPropertiesResource timeless = GunshipRecord();
    timeless.evasiveManeuverTime = 0;
    EnemyHelicopterPropertiesResource turner = flat;
    turner.canProgrammedTurns[0] = 1;
    Ready({GunshipRecord(), flat, timeless, turner});
    EnemyHelicopter* full = Start(0, 0, 0, 0);
    EnemyHelicopter* unpitched = Start(1, 0, 0, 0);
    EnemyHelicopter* untimed = Start(2, 0, 0, 0);
    EnemyHelicopter* programmed = Start(3, 0, 0, 0);
    ASSERT_TRUE(full && unpitched && untimed && programmed);
    EXPECT_TRUE(full->hoverEnabled && full->slideTurnEnabled && full->backtrackEnabled && full->quickTurnEnabled);
    for (EnemyHelicopter* h : {unpitched, untimed})
    {
        EXPECT_FALSE(h->hoverEnabled || h->slideTurnEnabled || h->backtrackEnabled || h->quickTurnEnabled);
        // Starting a maneuver may depend on the random numbers lent to the pool, so one quiet try
        // would prove little; twenty give a wrong choice a chance to show.
        for (int i = 0; i < 20; i++)
        {
            h->StartEvasiveManeuver();
            EXPECT_EQ(h->maneuver, EnemyHelicopter::kManeuverCruise) << "nothing to evade with";
        }
    }
    // This record differs from the unpitched one just by its first programmed turn, so that turn
    // is the one thing left to choose. It also shows that programmed turns do not need the
    // pitching image.
    programmed->StartEvasiveManeuver();
    EXPECT_EQ(programmed->maneuver, EnemyHelicopter::kManeuverTurns1to2);
}

TEST_F(EnemyHelicopterFlightTest, TheHelicopterMovesFlyThroughAndEnd)
{
    Ready();
    struct Case
    {
        const char* what;
        // A pointer to the member that starts the move, so that one loop can fly all four and
        // check what they share before what is special to each.
        void (EnemyHelicopter::*start)();
        uint32_t maneuver;
    };
    const Case cases[] = {{"hover", &EnemyHelicopter::StartHoverManeuver, EnemyHelicopter::kManeuverHover},
                          {"slide turn", &EnemyHelicopter::StartSlideTurnManeuver, EnemyHelicopter::kManeuverSlideTurn},
                          {"backtrack", &EnemyHelicopter::StartBacktrackManeuver, EnemyHelicopter::kManeuverBacktrack},
                          {"quick turn", &EnemyHelicopter::StartQuickTurnManeuver, EnemyHelicopter::kManeuverQuickTurn}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EnemyHelicopter* h = Start(0, 0, 0, 1.0);
        ASSERT_NE(h, nullptr);
        h->nextDecisionTime = 1e9;
        const double startBearing = h->bearing;
        (h->*c.start)();
        ASSERT_EQ(h->maneuver, c.maneuver);
        EXPECT_EQ(h->turnRate, 0);
        // The extremes are gathered over the whole flight, because the tilt and the lowest speed
        // occur midway and are gone again once the move ends.
        double leastSpeed = h->maneuverSpeed, mostPitch = 0;
        double px = h->x, py = h->y;
        // Each step is projected on the starting direction (sin, cos), where bearing 0 points
        // along +y. A negative result is backward motion; the margin of 1e-9 keeps rounding on a
        // standstill from counting as such.
        bool movedBackward = false;
        // The step limit keeps a move that never ends from hanging the test; the check for cruise
        // below then fails instead.
        for (int step = 0; step < 2000 && h->maneuver == c.maneuver; step++)
        {
            Step(*h);
            leastSpeed = std::min(leastSpeed, h->maneuverSpeed);
            mostPitch = std::max(mostPitch, std::fabs(h->pitch));
            // Backwards: against the bearing the move started with.
            movedBackward |= (h->x - px) * std::sin(startBearing) + (h->y - py) * std::cos(startBearing) < -1e-9;
            px = h->x, py = h->y;
        }
        EXPECT_EQ(h->maneuver, EnemyHelicopter::kManeuverCruise) << "the move ends in cruise";
        EXPECT_EQ(h->pitch, 0) << "level again";
        EXPECT_NEAR(mostPitch, 40, 1e-6) << "tilted to the limit on the way";
        if (c.maneuver == EnemyHelicopter::kManeuverQuickTurn)
        {
            // The size of the angle is compared, since a half turn may come out as +pi or -pi
            // after rounding.
            EXPECT_NEAR(std::fabs(Turned(h->bearing, startBearing)), kPi, 1e-6) << "faces the other way";
            EXPECT_TRUE(movedBackward) << "flies off the opposite way";
        }
        if (c.maneuver == EnemyHelicopter::kManeuverBacktrack)
        {
            EXPECT_LT(leastSpeed, 0) << "flies backwards";
            EXPECT_TRUE(movedBackward);
        }
        if (c.maneuver == EnemyHelicopter::kManeuverHover)
        {
            // At the record's speed of 100 this means below 2, which is near enough to a
            // standstill without asking for an exact 0.
            EXPECT_LT(leastSpeed, 0.02 * h->speed) << "stops before it pivots";
        }
        h->mode = EnemyHelicopter::kHelicopterInactive;
        pool->Update();
    }
}

TEST_F(EnemyHelicopterFlightTest, DamageToDeathAndTheSpinningFall)
{
    Ready();
    EnemyHelicopter* h = Start(0, 0, 0, 0);
    ASSERT_NE(h, nullptr);
    // The return value tells whether this very hit killed: 10 - 4 leaves 6 and gives false, the
    // next 6 leaves 0 and gives true, and a hit after that gives false again.
    EXPECT_FALSE(h->DamageHelicopter(4, 0, 0));
    EXPECT_DOUBLE_EQ(h->hitPoints, 6);
    EXPECT_TRUE(h->DamageHelicopter(6, 0, 0)) << "exactly 0 kills";
    EXPECT_EQ(h->targetable, 0u);
    EXPECT_FALSE(h->DamageHelicopter(6, 0, 0)) << "a dying helicopter takes no more";
    // At bearing 0 this point is the centre of the record's single circle, so a miss here comes
    // from the helicopter's dying and not from the distance.
    EXPECT_FALSE(h->IsColliding(h->x, h->y + 4));
    // Whichever way it died, it ends free within a few seconds.
    for (int step = 0; step < 600 && h->active; step++)
        Step(*h);
    pool->Update();
    EXPECT_EQ(h->active, 0u);
    EXPECT_EQ(pool->numberObjects, 0u);

    // The spinning fall, one kill in ten: banked left it spins with a falling
    // bearing and lands after sqrt(altitude / 32) seconds.
    int crashes = 0;
    // With one kill in ten spinning, sixty tries would all miss about twice in a thousand runs.
    // The fixed seed makes the outcome the same on each run, until a change alters how many random
    // numbers are drawn.
    for (int attempt = 0; attempt < 60 && crashes == 0; attempt++)
    {
        EnemyHelicopter* c = Start(0, 0, 0, 1.0, 72);
        ASSERT_NE(c, nullptr);
        // A negative roll is a bank to the left. It has to be set before the killing hit, which
        // picks the direction of the spin from it.
        c->roll = -10;
        c->DamageHelicopter(100, 0, 0);
        if (c->mode == EnemyHelicopter::kHelicopterSpiralCrash)
        {
            crashes++;
            EXPECT_LT(c->crashRollRate, 0);
            const double start = timer.clock, bearing = c->bearing;
            Step(*c);
            EXPECT_LT(Turned(c->bearing, bearing), 0) << "counter-clockwise";
            enemies.enemyUnitsFrozen = 1; // the fall goes on in a time stop
            while (c->mode == EnemyHelicopter::kHelicopterSpiralCrash)
                Step(*c);
            enemies.enemyUnitsFrozen = 0;
            // From altitude 72 the fall takes sqrt(72 / 32) = sqrt(2.25) = 1.5 seconds, counted
            // from before the first step.
            EXPECT_NEAR(timer.clock - start, std::sqrt(72.0 / 32.0), 0.02);
            EXPECT_EQ(c->mode, EnemyHelicopter::kHelicopterExploding);
            EXPECT_NEAR(c->roll, -40, 1.0) << "full bank at the ground";
        }
        c->mode = EnemyHelicopter::kHelicopterInactive;
        pool->Update();
    }
    EXPECT_EQ(crashes, 1);
}

TEST_F(EnemyHelicopterFlightTest, ATimeStopHoldsPositionAndRotors)
{
    Ready();
    EnemyHelicopter* h = Start(0, 0, 0, 0);
    ASSERT_NE(h, nullptr);
    // The rotor angle is what this test watches, so the record must have given the helicopter a
    // rotor that is drawn.
    ASSERT_EQ(h->rotor.drawn, 1u);
    // One step before the stop moves the rotor off its starting angle, so that holding still can
    // be told from never having turned.
    Step(*h);
    const double angle = h->rotor.angle;
    EXPECT_GT(angle, 0) << "the rotor turns";
    enemies.enemyUnitsFrozen = 1;
    const double x = h->x, y = h->y;
    const double life = h->lifeTime;
    for (int i = 0; i < 50; i++)
        Step(*h);
    EXPECT_EQ(h->x, x);
    EXPECT_EQ(h->y, y);
    EXPECT_EQ(h->rotor.angle, angle);
    EXPECT_GT(h->lifeTime, life) << "it still ages";
}

TEST_F(EnemyHelicopterFlightTest, ThePoolsLimitsAndHunters)
{
    EnemyHelicopterPropertiesResource r = GunshipRecord();
    r.canHuntDirect = 1;
    Ready({r});
    // The limit of 51 is above the 50 helicopters the list can hand out, so the refusal below
    // comes from the full list and not from the limit.
    EXPECT_EQ(pool->activeLimit, 51u);
    // The pooled list hands out one slot fewer than it holds.
    std::vector<EnemyHelicopter*> all;
    for (int i = 0; i < 50; i++)
        all.push_back(Start(0, 10.0 * i, 0, 0));
    EXPECT_EQ(pool->numberObjects, 50u);
    // A non-null address that serves just as a mark and is never read through. It shows whether a
    // refused start wrote to the caller's pointer: a full list sets it to null, while an unknown
    // record or the limit leaves it alone.
    EnemyHelicopter* untouched = reinterpret_cast<EnemyHelicopter*>(&player);
    EnemyHelicopter* started = untouched;
    EXPECT_FALSE(pool->StartEnemyHelicopter(0, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
                                            &started));
    EXPECT_EQ(started, nullptr) << "no free slot: the caller learns of none";
    EXPECT_TRUE(log.Contains("A new enemy helicopter could not be started."));
    for (EnemyHelicopter* h : all)
        h->mode = EnemyHelicopter::kHelicopterInactive;
    pool->Update();
    pool->Update();
    EXPECT_EQ(pool->numberObjects, 0u);

    // Despite the method's name, 5 brings the limit down from 51. The 1 and the 0 come after it to
    // show that they leave the 5 in place.
    pool->RaiseActiveLimit(5);
    pool->RaiseActiveLimit(1);
    pool->RaiseActiveLimit(0);
    EXPECT_EQ(pool->activeLimit, 5u) << "a level's 0 or 1 keeps the limit";
    started = untouched;
    // One record is loaded, so index 7 names none, and the start is refused before the caller's
    // pointer is written.
    EXPECT_FALSE(pool->StartEnemyHelicopter(7, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
                                            &started));
    EXPECT_EQ(started, untouched);
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));

    std::vector<EnemyHelicopter*> hunters;
    for (int i = 0; i < 5; i++)
        hunters.push_back(Start(0, 100.0 * i, 0, 0));
    started = untouched;
    EXPECT_FALSE(pool->StartEnemyHelicopter(0, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
                                            &started));
    EXPECT_EQ(started, untouched) << "the sixth is refused by the limit";
    EXPECT_TRUE(log.Contains("Cannot create additional helicopter."));
    for (size_t i = 0; i < hunters.size(); i++)
    {
        ASSERT_NE(hunters[i], nullptr);
        hunters[i]->nextDecisionTime = 1e9;
        // Four hunters and one cruising helicopter: the fifth is the one that is tried for a hunt
        // while the flag is down.
        hunters[i]->maneuver = i < 4 ? EnemyHelicopter::kManeuverHuntDirect : EnemyHelicopter::kManeuverCruise;
    }
    // The flag is worked out in the pool's update, so a maneuver changed by hand shows in it after
    // the next update.
    pool->Update();
    EXPECT_EQ(enemies.helicoptersCanHuntPlayer, 0u) << "four hunt";
    for (int i = 0; i < 30; i++)
    {
        // The record itself allows the direct hunt, so it is the lowered flag that must keep this
        // helicopter from choosing it in all thirty tries.
        hunters[4]->StartOtherManeuver();
        EXPECT_NE(hunters[4]->maneuver, EnemyHelicopter::kManeuverHuntDirect);
    }
    hunters[0]->maneuver = EnemyHelicopter::kManeuverCruise;
    pool->Update();
    EXPECT_EQ(enemies.helicoptersCanHuntPlayer, 1u) << "three hunt";
}

TEST_F(EnemyHelicopterFlightTest, AFlightAllocatesNothing)
{
    EnemyHelicopterPropertiesResource r = GunshipRecord();
    // Hunting, wandering, fleeing and a programmed turn are allowed beside the helicopter moves,
    // so that the flight can pass through many different maneuvers.
    r.canHuntDirect = r.canWander = r.canFlee = 1;
    r.canProgrammedTurns[2] = 1;
    Ready({r});
    PlacePlayer(50, 50, kPi);
    std::vector<EnemyHelicopter*> flock;
    for (int i = 0; i < 8; i++)
        flock.push_back(Start(0, 40.0 * i, -30.0 * i, 0.7 * i));
    // Counted after the helicopters have started, so that loading, the pool and the flock's own
    // vector stay out of the comparison.
    const size_t before = AllocationsSoFar();
    for (int step = 0; step < 1500; step++)
    {
        timer.clock += timer.FrameDuration();
        // 20 damage is more than the 10 hit points, so all eight die at once, and the 800 steps
        // left cover their falls and explosions as well.
        if (step == 700)
            for (EnemyHelicopter* h : flock)
                h->DamageHelicopter(20, h->x, h->y);
        pool->Update();
    }
    EXPECT_EQ(AllocationsSoFar(), before);
    EXPECT_EQ(pool->numberObjects, 0u) << "all shot down and gone";
}

TEST_F(EnemyHelicopterFlightTest, AReloadedRecordIsTakenWhole)
{
    Ready();
    EnemyHelicopter* h = Start(0, 0, 0, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_DOUBLE_EQ(h->collisionRadius, 12.0) << "the circle 4 ahead, of radius 8";
    // A null record is refused and the old values stay, as the unchanged radius shows.
    EXPECT_FALSE(h->ReloadHelicopterProperties(nullptr, nullptr));
    EXPECT_DOUBLE_EQ(h->collisionRadius, 12.0);
    EnemyHelicopterPropertiesResource r = GunshipRecord();
    r.collisionCircleRadius[0] = 20;
    ASSERT_TRUE(h->ReloadHelicopterProperties(&r, manager->GetHelicopterImages(0)));
    EXPECT_EQ(h->properties.collisionCircleRadius[0], r.collisionCircleRadius[0]);
    // The radius reaches from the helicopter's centre to the far edge of the circle: 4 + 20 = 24.
    // Its square, 576, is stored beside it and must be renewed in the same reload.
    EXPECT_DOUBLE_EQ(h->collisionRadius, 24.0);
    EXPECT_DOUBLE_EQ(h->collisionRadiusSquared, 576.0);
}

} // namespace
