// The turret's life: where its parts lie, how each aim mode turns the gun,
// parking, the frozen time, recoil, smoke, destruction, the difficulty's
// turning rates, a failed start, and no allocation while it plays.
#include <cmath>
#include <functional>

#include "AllocationCounter.h"
#include "SharedWorld.h"
#include "TurretFixture.h"
#include "WorldTables.h"

namespace {

using namespace turret_test;

using TurretTest = TurretFixture;

constexpr double kPi = 3.14159265358979323846;

TEST_F(TurretTest, PartsLieWhereTheOffsetsPutThemAndTheWeaponFiresFromTheMuzzle)
{
    TurretPropertiesResource r = TrackingRecord();
    r.aimMode = kTurretAimFixed; // the gun along bearing 0
    r.baseX = 0, r.baseY = 10;   // ahead of the mounting point
    r.gunPivotX = 2, r.gunPivotY = 0;
    r.gunImageX = 0, r.gunImageY = 1;
    r.muzzleX = 0, r.muzzleY = 8;
    Turret turret;
    Start(turret, r, kPi / 2);
    Tick();
    // The carrier at (100, 50) heading along +x: its right is -y. The gun
    // heading is 90 degrees while the parts are laid out, 0 after the aiming step.
    turret.UpdateProperties(100, 50, 5, 0, kPi / 2, 0);
    EXPECT_NEAR(turret.gunHeading, 0, 1e-6);
    EXPECT_NEAR(turret.gunX, 111, 1e-4) << "the gun image one unit along the gun heading of 90 degrees";
    turret.UpdateProperties(100, 50, 5, 0, kPi / 2, 0);
    EXPECT_NEAR(turret.baseX, 110, 1e-4);
    EXPECT_NEAR(turret.baseY, 50, 1e-4);
    EXPECT_NEAR(turret.base.angle, kPi / 2, 1e-6);
    // The pivot two units right of the carrier's heading, the image one along the gun's.
    EXPECT_NEAR(turret.gunX, 110, 1e-4);
    EXPECT_NEAR(turret.gunY, 49, 1e-4);
    EXPECT_NEAR(turret.gun.angle, 0, 1e-6);
    EXPECT_NEAR(turret.muzzleX, 110, 1e-4);
    EXPECT_NEAR(turret.muzzleY, 57, 1e-4);
    EXPECT_NEAR(turret.weapon.x, 110, 1e-4);
    EXPECT_NEAR(turret.weapon.y, 57, 1e-4);
    // The barrels sit at the weapon's mounts around the muzzle.
    ASSERT_EQ(turret.barrels[0].shown, 1u);
    ASSERT_EQ(turret.barrels[1].shown, 1u);
    EXPECT_EQ(turret.barrels[2].shown, 0u);
    EXPECT_NEAR(turret.barrels[0].x, 107, 1e-4);
    EXPECT_NEAR(turret.barrels[1].x, 113, 1e-4);
    EXPECT_NEAR(turret.barrels[1].y, 59, 1e-4);
}

// Gun headings over a second of carrier turns, for the modes that do not track.
// A turret draws from the generator its owner lends it: without one it is not
// made ready.
TEST_F(TurretTest, ATurretLentNoGeneratorIsNotMadeReady)
{
    ASSERT_TRUE(LoadRecords({TrackingRecord()}));
    Turret turret;
    turret.effects = &effects;
    turret.tables = &tables;
    EXPECT_FALSE(turret.Initialize());
    EXPECT_EQ(turret.initialized, 0);
    turret.random = &world.random;
    turret.tables = &tables;
    EXPECT_TRUE(turret.Initialize());
    EXPECT_EQ(turret.initialized, 1);
}

TEST_F(TurretTest, FollowingSpinningAndFixedGuns)
{
    struct Case
    {
        const char* what;
        uint32_t mode;
        float speed;
        std::function<double(double t)> expected; // the gun heading at time t, carrier heading 0.5 + t
    };
    const Case cases[] = {
        {"mode 1 at speed 0 points with its carrier", kTurretAimFollow, 0,
         [](double t) { return std::fmod(0.5 + t, 2 * kPi); }},
        // The start resets the target heading to 0, where the spin begins.
        {"mode 1 at 90 degrees a second spins at that rate whatever the carrier does", kTurretAimFollow, 90,
         [](double t) { return std::fmod(t * kPi / 2, 2 * kPi); }},
        {"mode 5 points along bearing 0", kTurretAimFixed, 90, [](double) { return 0.0; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TurretPropertiesResource r = TrackingRecord();
        r.aimMode = c.mode;
        r.turningSpeed = c.speed;
        ASSERT_TRUE(NewManager());
        Turret turret;
        Start(turret, r, 0.5);
        const double dt = state.timer.FrameDuration();
        for (int step = 1; step <= 100; step++)
        {
            Step(turret, 0.5 + step * dt * 1.0);
            if (step % 25 == 0)
            {
                EXPECT_NEAR(turret.gunHeading, c.expected(step * dt), 1e-3) << "step " << step;
            }
        }
        opened->File()->CloseResourceFile();
    }
}

// One aiming step of a tracking gun at heading 0 with speed S = 90 and
// acceleration a = 180 degrees (braking angle D = S²/2a = 22.5 degrees), the
// target at a chosen bearing.
TEST_F(TurretTest, TrackingTurnsTheShorterWayWithinItsRateAndBrakesInProportion)
{
    const double S = 90 * kDegree, a = 180 * kDegree, D = 0.5 * S * S / a;
    const double dt = 0.01; // the fixed step
    struct Case
    {
        const char* what;
        double bearing;         // of the target from the gun
        double startVelocity;   // radians per second
        double expectedVelocity;
    };
    const Case cases[] = {
        {"a target just behind to the left: the gun starts left at a·dt", kPi + 0.01, 0, -a * dt},
        {"a target just behind to the right: right at a·dt", kPi - 0.01, 0, a * dt},
        {"far off at full speed: stays at S", 1.5, S, S},
        {"past full speed it comes back by a·dt", 1.5, S + 0.1, S + 0.1 - a * dt},
        {"inside the braking angle, proportionally: 1.25·S·d/D", D / 2, 0.63 * S, 1.25 * S * 0.5},
        {"just inside it, up to a quarter above S", 0.9 * D, S, S + a * dt},
        {"on target it comes to rest", 0, a * dt / 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(NewManager());
        Turret turret;
        Start(turret, TrackingRecord(), 0);
        ASSERT_NEAR(turret.brakingAngle, D, 1e-6);
        turret.angularVelocity = static_cast<float>(c.startVelocity);
        turret.SetTarget(100 * std::sin(c.bearing), 100 * std::cos(c.bearing), 0, 0);
        Step(turret);
        EXPECT_NEAR(turret.angularVelocity, c.expectedVelocity, 1e-5);
        const double expectedHeading = std::fmod(c.expectedVelocity * dt + 2 * kPi, 2 * kPi);
        EXPECT_NEAR(std::fmod(turret.gunHeading, 2 * kPi), expectedHeading, 1e-5);
        opened->File()->CloseResourceFile();
    }
}

// Records that would divide by zero or overflow a count: a gun that cannot
// accelerate stays put, and a runaway smoke rate starts no more particles
// than the pool holds.
TEST_F(TurretTest, NoAccelerationAndARunawaySmokeRateAreHarmless)
{
    TurretPropertiesResource still = TrackingRecord();
    still.turningAcceleration = 0;
    still.weaponFlag = 0;
    TurretPropertiesResource smoky = still;
    smoky.smokeRate = 1e30f;
    ASSERT_TRUE(LoadRecords({still, smoky}));
    Turret turret, smoker;
    for (auto [t, id] : {std::pair{&turret, 1000u}, std::pair{&smoker, 1001u}})
    {
        t->effects = &effects;
        t->random = &world.random;
        t->tables = &tables;
        ASSERT_TRUE(t->Initialize());
        ASSERT_TRUE(t->StartTurret(id, 0, 0, 0, 0, 0, 0, 0, Projectile::kProjectileOwnerGroundEnemy));
        t->Activate();
    }
    EXPECT_EQ(turret.brakingAngle, 0.0f);
    turret.SetTarget(-100, 0, 0, 0);
    smoker.Damage();
    for (int step = 0; step < 20; step++)
    {
        Step(turret);
        Step(smoker);
    }
    EXPECT_EQ(turret.gunHeading, 0.0f);
    EXPECT_EQ(turret.angularVelocity, 0.0f);
    EXPECT_LE(particleList->numberObjects, particleList->maxObjects);
    EXPECT_GT(particleList->numberObjects, 0u);
}

TEST_F(TurretTest, ATrackingGunSettlesOnItsTargetWithoutOvershootingFar)
{
    Turret turret;
    Start(turret, TrackingRecord(), 0);
    turret.SetTarget(-100, 0, 0, 0); // bearing 270 degrees: 90 to the left
    double peak = 0;
    for (int step = 0; step < 300; step++)
    {
        Step(turret);
        peak = std::max(peak, std::fabs(static_cast<double>(turret.angularVelocity)));
    }
    EXPECT_NEAR(turret.gunHeading, 1.5 * kPi, 0.5 * kDegree);
    EXPECT_LE(peak, 1.25 * 90 * kDegree + 1e-6);
    EXPECT_GE(peak, 90 * kDegree - 1e-6) << "it reached its turning speed";
}

TEST_F(TurretTest, AParkedGunComesToRestSilentlyAndActivateRearmsIt)
{
    Turret turret;
    Start(turret, TrackingRecord(), 0);
    turret.SetTarget(-100, 0, 0, 0);
    for (int step = 0; step < 30; step++)
        Step(turret);
    ASSERT_FALSE(Live().empty()) << "the active turret fires";
    const double a = 180 * kDegree, dt = state.timer.FrameDuration();
    turret.Park();
    EXPECT_EQ(turret.state, static_cast<uint32_t>(Turret::kParked));
    EXPECT_EQ(turret.weapon.active, 0u);
    uint32_t launched = 0;
    double previous = turret.angularVelocity;
    for (int step = 0; step < 100; step++)
    {
        const size_t before = Live().size();
        Step(turret);
        launched += Live().size() > before;
        // Slowing by the acceleration each step, never reversing.
        EXPECT_NEAR(std::fabs(previous) - std::fabs(turret.angularVelocity), std::min(std::fabs(previous), a * dt),
                    1e-5);
        previous = turret.angularVelocity;
    }
    EXPECT_EQ(turret.angularVelocity, 0.0f);
    EXPECT_EQ(launched, 0u);
    const float rested = turret.gunHeading;
    turret.Activate();
    EXPECT_EQ(turret.state, static_cast<uint32_t>(Turret::kActive));
    bool fired = false;
    for (int step = 0; step < 30; step++)
    {
        Step(turret);
        fired |= turret.weapon.emitterFired[0] == 1 || turret.weapon.emitterFired[1] == 1;
    }
    EXPECT_TRUE(fired);
    EXPECT_NE(turret.gunHeading, rested) << "it turns again";
}

TEST_F(TurretTest, WhileFrozenNothingTurnsFiresRecoilsOrSmokes)
{
    TurretPropertiesResource spin = TrackingRecord();
    spin.aimMode = kTurretAimFollow, spin.turningSpeed = 90;
    TurretPropertiesResource follow = spin;
    follow.turningSpeed = 0;
    ASSERT_TRUE(LoadRecords({TrackingRecord(), spin, follow}));
    Turret tracker, spinner, follower;
    for (auto [turret, id] : {std::pair{&tracker, 1000u}, std::pair{&spinner, 1001u}, std::pair{&follower, 1002u}})
    {
        turret->effects = &effects;
        turret->random = &world.random;
        turret->tables = &tables;
        ASSERT_TRUE(turret->Initialize());
        ASSERT_TRUE(turret->StartTurret(id, 0, 0, 0, 0, 0, 0, 0, Projectile::kProjectileOwnerGroundEnemy));
        turret->Activate();
    }
    tracker.Damage(); // smoking
    tracker.SetTarget(-100, 0, 0, 0);
    auto stepAll = [&](double heading) {
        Tick();
        for (Turret* turret : {&tracker, &spinner, &follower})
        {
            turret->UpdateProperties(0, 0, 0, 0, heading, 0);
            turret->Update();
        }
    };
    // Fire once so that a barrel is moving back when the time stops.
    for (int step = 0; step < 200 && tracker.barrels[0].recoilVelocity >= 0; step++)
        stepAll(0);
    ASSERT_LT(tracker.barrels[0].recoilVelocity, 0.0f);
    enemies.enemyUnitsFrozen = 1;
    const float trackerHeading = tracker.gunHeading, spinnerHeading = spinner.gunHeading;
    const float recoil = tracker.barrels[0].recoil;
    const uint16_t particlesBefore = particleList->numberObjects;
    const size_t shotsBefore = Live().size();
    const double dt = state.timer.FrameDuration();
    for (int step = 1; step <= 100; step++)
        stepAll(step * 0.01);
    EXPECT_EQ(tracker.gunHeading, trackerHeading);
    EXPECT_EQ(spinner.gunHeading, spinnerHeading);
    EXPECT_EQ(tracker.barrels[0].recoil, recoil);
    EXPECT_EQ(particleList->numberObjects, particlesBefore) << "no smoke";
    EXPECT_EQ(Live().size(), shotsBefore) << "no shots";
    EXPECT_NEAR(follower.gunHeading, 1.0, 1e-6) << "a following gun still points with its carrier";
    // Released, the spinning gun jumps to where its target heading went on turning.
    enemies.enemyUnitsFrozen = 0;
    stepAll(1.0);
    EXPECT_NEAR(spinner.gunHeading, std::fmod(spinnerHeading + 101 * dt * kPi / 2, 2 * kPi), 1e-4);
}

TEST_F(TurretTest, ABarrelRecoilsByItsDistanceAndReturns)
{
    for (float distance : {4.0f, 0.0f})
    {
        SCOPED_TRACE(distance);
        TurretPropertiesResource r = TrackingRecord();
        r.recoilDistance = distance;
        ASSERT_TRUE(NewManager());
        Turret turret;
        Start(turret, r, 0);
        turret.SetTarget(0, 100, 0, 0);
        // Until the first shot of barrel 0, then while it goes back and returns.
        int step = 0;
        while (step++ < 200 && turret.weapon.emitterFired[0] != 1)
            Step(turret);
        ASSERT_EQ(turret.weapon.emitterFired[0], 1u);
        // Parked, it fires no more, and the barrel goes back and returns undisturbed.
        turret.Park();
        float deepest = 0;
        bool returned = false;
        for (int i = 0; i < 100 && !returned; i++)
        {
            const float laidOutWith = turret.barrels[0].recoil;
            Step(turret);
            const Turret::Barrel& barrel = turret.barrels[0];
            deepest = std::min(deepest, barrel.recoil);
            // The barrel is laid out (before the update moves it) back along its own direction.
            EXPECT_NEAR(barrel.y - (turret.muzzleY + 2), laidOutWith, 1e-4);
            returned = deepest < 0 && barrel.recoil == 0 && barrel.recoilVelocity == 0;
        }
        EXPECT_EQ(deepest, -distance);
        if (distance > 0)
        {
            EXPECT_TRUE(returned);
        }
    }
}

TEST_F(TurretTest, AHitTurretSmokesAtItsRate)
{
    struct Case
    {
        const char* what;
        bool hit;
        bool frozen;
        uint16_t expected; // particles in 2 s
    };
    const Case cases[] = {
        {"hit: 2.5 a second gives 5 in 2 s", true, false, 5},
        {"active, not hit: none", false, false, 0},
        {"hit but frozen: none", true, true, 0},
    };
    TurretPropertiesResource r = TrackingRecord();
    r.weaponFlag = 0; // only the smoke starts particles
    ASSERT_TRUE(LoadRecords({r}));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        particleList->InitializeParticles();
        Turret turret;
        turret.effects = &effects;
        turret.random = &world.random;
        turret.tables = &tables;
        ASSERT_TRUE(turret.Initialize());
        ASSERT_TRUE(turret.StartTurret(1000, 0, 0, 0, 0, 0, 0, 0, Projectile::kProjectileOwnerGroundEnemy));
        turret.Activate();
        if (c.hit)
            turret.Damage();
        enemies.enemyUnitsFrozen = c.frozen ? 1 : 0;
        // Two seconds of steps and one more, past any rounding of the sum.
        for (int step = 0; step <= 200; step++)
            Step(turret);
        EXPECT_EQ(particleList->numberObjects, c.expected);
        enemies.enemyUnitsFrozen = 0;
    }
}

TEST_F(TurretTest, DestructionLeavesTheWreckAndPlaysItsSound)
{
    TurretPropertiesResource quiet = TrackingRecord();
    TurretPropertiesResource loud = TrackingRecord();
    loud.deathSoundFlag = 1, loud.deathSoundID = kFireSound;
    ASSERT_TRUE(LoadRecords({quiet, loud}));
    for (uint32_t id : {1000u, 1001u})
    {
        SCOPED_TRACE(id);
        Turret turret;
        turret.effects = &effects;
        turret.random = &world.random;
        turret.tables = &tables;
        ASSERT_TRUE(turret.Initialize());
        ASSERT_TRUE(turret.StartTurret(id, 10, 20, 0, 0, 0, 0, 0, Projectile::kProjectileOwnerGroundEnemy));
        turret.Activate();
        const uint32_t soundsBefore = FireSoundsPlayed();
        turret.Destroy();
        EXPECT_EQ(turret.state, static_cast<uint32_t>(Turret::kDestroyed));
        EXPECT_EQ(turret.weapon.active, 0u);
        EXPECT_EQ(FireSoundsPlayed() - soundsBefore, id == 1001u ? 1u : 0u);
        const size_t shots = Live().size();
        for (int step = 0; step < 50; step++)
            Step(turret);
        EXPECT_EQ(Live().size(), shots) << "a wreck does not fire";
    }
}

TEST_F(TurretTest, EnemyTurretsTurnAtTheDifficultysRate)
{
    tables.conversions = WorldConversions::For(4, 0); // x 1.2 (the fixture's table, which the turrets are lent)
    ASSERT_TRUE(LoadRecords({TrackingRecord()}));
    const struct
    {
        Projectile::ProjectileOwner owner;
        double factor;
    } cases[] = {{Projectile::kProjectileOwnerPlayer, 1.0},
                 {static_cast<Projectile::ProjectileOwner>(1), 1.0},
                 {Projectile::kProjectileOwnerAirEnemy, 1.2},
                 {Projectile::kProjectileOwnerGroundEnemy, 1.2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.owner));
        Turret turret;
        turret.effects = &effects;
        turret.random = &world.random;
        turret.tables = &tables;
        ASSERT_TRUE(turret.Initialize());
        ASSERT_TRUE(turret.StartTurret(1000, 0, 0, 0, 0, 0, 0, 0, c.owner));
        EXPECT_NEAR(turret.turningSpeed, 90 * kDegree * c.factor, 1e-6);
        EXPECT_NEAR(turret.turningAcceleration, 180 * kDegree * c.factor, 1e-6);
    }
}

TEST_F(TurretTest, AFailedStartLeavesAnIdleTurret)
{
    ASSERT_TRUE(LoadRecords({TrackingRecord()}));
    Turret turret;
    turret.effects = &effects;
    turret.random = &world.random;
    turret.tables = &tables;
    ASSERT_TRUE(turret.Initialize());
    EXPECT_FALSE(turret.StartTurret(1050, 0, 0, 0, 0, 0, 0, 0, Projectile::kProjectileOwnerGroundEnemy));
    EXPECT_TRUE(log.Contains("Could not get turret resource index from resource 1050."));
    EXPECT_EQ(turret.active, 1);
    EXPECT_EQ(turret.state, static_cast<uint32_t>(Turret::kInactive));
    for (int step = 0; step < 100; step++)
        Step(turret);
    EXPECT_TRUE(Live().empty());
    // A turret whose record has no weapon aims but has no barrels and never fires.
    TurretPropertiesResource unarmed = TrackingRecord();
    unarmed.weaponID = TurretLayout::kNone;
    ASSERT_TRUE(NewManager());
    Turret aimer;
    Start(aimer, unarmed, 0);
    aimer.SetTarget(100, 0, 0, 0);
    for (int step = 0; step < 100; step++)
        Step(aimer);
    EXPECT_GT(aimer.gunHeading, 0.5);
    EXPECT_EQ(aimer.barrels[0].bound, 0u);
    EXPECT_TRUE(Live().empty());
}

TEST_F(TurretTest, PlayAllocatesNothing)
{
    Turret turret;
    Start(turret, TrackingRecord(), 0);
    turret.SetTarget(-100, 30, 0, 0);
    Step(turret); // the first shots fill the pools' first slots
    const size_t before = AllocationsSoFar();
    for (int step = 0; step < 300; step++)
    {
        if (step == 100)
            turret.Damage();
        if (step == 200)
            turret.Park();
        Step(turret, step * 0.01);
        list->Update();
    }
    turret.Destroy();
    EXPECT_EQ(AllocationsSoFar(), before);
}

} // namespace
