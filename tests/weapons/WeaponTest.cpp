// Weapons and their emitters firing into the projectile pool: the three
// trigger modes (single shot, machine-gun repeat, power charge with its
// lost charge), the volley's sound, the muzzle placement, the emitters' own
// timed cycle (default delay, an empty burst, the burst draw), aimed and
// predictive timed shots, the owner's damage rules, a failed start, and the
// clock of the world they time by.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Emitter.h"
#include "LogCapture.h"
#include "ParticleList.h"
#include "ProjectileList.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "VideoTimer.h"
#include "Weapon.h"
#include "WeaponFixture.h"

namespace {

class WeaponTest : public WeaponFixture
{
protected:
    // Starts `weapon` from record 1000 at the origin heading +y.
    void Start(Weapon& weapon, uint32_t mode, Emitter::EmitterAim aim = Emitter::kEmitterAimStraight,
               Projectile::ProjectileOwner owner = Projectile::kProjectileOwnerPlayer)
    {
        weapon.effects = &effects;
        ASSERT_TRUE(weapon.Initialize(&tables));
        ASSERT_TRUE(weapon.StartWeapon(1000, owner, aim, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        weapon.triggerMode = mode;
    }
    bool Pull(Weapon& weapon, bool down) { return weapon.FireWeapon(down, 0, 0, 0, 0, 0, 0); }
    // Holds the trigger for `seconds` of fixed steps; the clock times of the volleys.
    std::vector<double> Hold(Weapon& weapon, double seconds)
    {
        std::vector<double> volleys;
        for (double end = Now() + seconds; Now() < end - 1e-9; Tick())
            if (Pull(weapon, true))
                volleys.push_back(Now());
        return volleys;
    }
};

TEST_F(WeaponTest, MachineGunFiresOnThePressThenRepeatsWhileHeld)
{
    Arm(Shot(), Gun(1000), Mount(1000, [](WeaponPropertiesResource& r) {
            r.refireDelay = 0.1f;
            r.repeatDelay = 0.25f;
        }));
    Weapon weapon;
    Start(weapon, Weapon::kWeaponTriggerMachineGun);
    const double pressed = Now();
    const std::vector<double> volleys = Hold(weapon, 1.0);
    // On the press at once, then every 0.25 s while held: 0, 0.25, 0.5, 0.75.
    ASSERT_EQ(volleys.size(), 4u);
    for (size_t i = 0; i < volleys.size(); i++)
        EXPECT_NEAR(volleys[i] - pressed, 0.25 * i, 0.011) << i;
    EXPECT_EQ(Live().size(), 4u);
    EXPECT_EQ(FireSoundsPlayed(), 4u); // forced: the repeat guard does not hold it back

    // Released, then pressed again 0.1 s after the last volley: fires at once.
    EXPECT_FALSE(Pull(weapon, false));
    while (Now() < volleys.back() + 0.1)
        Tick();
    EXPECT_TRUE(Pull(weapon, true));
    // A press before the refire delay has passed waits for it.
    EXPECT_FALSE(Pull(weapon, false));
    EXPECT_FALSE(Pull(weapon, true));
}

TEST_F(WeaponTest, SingleShotFiresOncePerPressOnceTheRefireDelayPassed)
{
    Arm(Shot(), Gun(1000), Mount(1000, [](WeaponPropertiesResource& r) { r.refireDelay = 0.5f; }));
    Weapon weapon;
    Start(weapon, Weapon::kWeaponTriggerSingleShot);
    EXPECT_EQ(Hold(weapon, 2.0).size(), 1u);
    EXPECT_FALSE(Pull(weapon, false));
    EXPECT_EQ(Hold(weapon, 0.2).size(), 1u);
    EXPECT_FALSE(Pull(weapon, false));
    EXPECT_EQ(Hold(weapon, 0.2).size(), 0u) << "pressed again before the refire delay";
    EXPECT_FALSE(Pull(weapon, false));
    state.Advance(0.5);
    EXPECT_EQ(Hold(weapon, 0.2).size(), 1u);
    EXPECT_EQ(Live().size(), 3u);
}

TEST_F(WeaponTest, PowerChargeFiresOnReleaseWithTheChargeHeld)
{
    Arm(Shot(), Gun(1000), Mount(1000, [](WeaponPropertiesResource& r) {
            r.refireDelay = 0;
            r.chargeTime = 2.0f;
            r.maxChargePower = 3.0f;
        }));
    Weapon weapon;
    Start(weapon, Weapon::kWeaponTriggerPowerCharge);
    const struct
    {
        double held;
        double charge;
    } cases[] = {{1.0, 2.0}, {5.0, 3.0}, {0.5, 1.5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.held);
        list->TerminateAll();
        EXPECT_TRUE(Hold(weapon, c.held).empty()) << "nothing leaves while the trigger is held";
        EXPECT_NEAR(weapon.GetWeaponChargeFraction(), std::min(1.0, c.held / 2.0), 0.011);
        ASSERT_TRUE(Pull(weapon, false));
        const std::vector<Projectile*> live = Live();
        ASSERT_EQ(live.size(), 1u);
        // The fraction fired is the one of the last held step.
        EXPECT_NEAR(live[0]->charge, c.charge, 0.011);
        EXPECT_EQ(weapon.GetWeaponChargeFraction(), 0.0);
        EXPECT_FALSE(Pull(weapon, false)) << "idle";
    }
}

TEST_F(WeaponTest, AChargeReleasedBeforeTheRefireDelayIsLost)
{
    Arm(Shot(), Gun(1000), Mount(1000, [](WeaponPropertiesResource& r) { r.refireDelay = 3.0f; }));
    Weapon weapon;
    Start(weapon, Weapon::kWeaponTriggerPowerCharge);
    Hold(weapon, 1.0);
    ASSERT_TRUE(Pull(weapon, false)); // the first volley: the clock is past 0 + 3 s
    Hold(weapon, 1.0);
    EXPECT_FALSE(Pull(weapon, false)) << "released 1 s after the last volley";
    EXPECT_FALSE(Pull(weapon, false));
    state.Advance(3.0);
    EXPECT_FALSE(Pull(weapon, false)) << "the lost charge never fires later";
    // A new press starts a new charge from nothing.
    EXPECT_FALSE(Pull(weapon, true));
    EXPECT_NEAR(weapon.GetWeaponChargeFraction(), 0.0, 1e-9);
    Hold(weapon, 0.5);
    ASSERT_TRUE(Pull(weapon, false));
    ASSERT_EQ(Live().size(), 2u);
    EXPECT_NEAR(Live()[1]->charge, 1.5, 0.011);
}

TEST_F(WeaponTest, ThePlainFormRestartsTheRefireDelayEvenWithoutASlot)
{
    Arm(Shot(), Gun(1000), Mount(1000, [](WeaponPropertiesResource& r) {
            r.hasEmitter[0] = 0;
            r.refireDelay = 1.0f;
        }));
    Weapon weapon;
    Start(weapon, Weapon::kWeaponTriggerSingleShot);
    EXPECT_TRUE(weapon.IsWeaponReadyToFire());
    EXPECT_FALSE(weapon.FireWeapon(0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(weapon.IsWeaponReadyToFire());
    EXPECT_EQ(FireSoundsPlayed(), 0u);
    weapon.Deactivate();
    state.Advance(2.0);
    EXPECT_FALSE(weapon.IsWeaponReadyToFire()) << "inactive";
}

TEST_F(WeaponTest, MuzzlesAndBombSightsFollowTheCarriersFrame)
{
    const ProjectilePropertiesResource bomb = Shot([](ProjectilePropertiesResource& r) {
        r.projectileType = ProjectilePropertiesResource::kBomb;
        r.bombStartSpeed = 120, r.bombEndSpeed = 80, r.bombFallTime = 1; // reach 100
    });
    Arm(bomb, Gun(1000), Mount(1000, [](WeaponPropertiesResource& r) {
            r.hasEmitter[1] = 1, r.emitterID[1] = 1000;
            r.mountX[0] = 10, r.mountY[1] = 10, r.mountAngle[1] = 60;
        }));
    Weapon weapon;
    Start(weapon, Weapon::kWeaponTriggerSingleShot);
    EXPECT_NEAR(weapon.bombReach, 75.0, 1e-4);
    EXPECT_NEAR(weapon.bombSights[1].reachForward, 50.0, 1e-4);
    EXPECT_NEAR(weapon.bombSights[1].reachSide, 86.6025, 1e-3);
    EXPECT_EQ(weapon.bombSights[2].reachForward, 0.0);

    // Heading along +x: the mount at (10, 0) is 10 below, the one at (0, 10) 10 ahead.
    const double halfPi = std::acos(0.0);
    weapon.UpdateProperties(200, 300, 0, 0, halfPi, 0, 0, 0, 0, 0);
    EXPECT_NEAR(weapon.emitters[0].x, 200.0, 1e-3);
    EXPECT_NEAR(weapon.emitters[0].y, 290.0, 1e-3);
    EXPECT_NEAR(weapon.emitters[1].x, 210.0, 1e-3);
    EXPECT_NEAR(weapon.emitters[1].y, 300.0, 1e-3);
    EXPECT_NEAR(weapon.emitters[1].bearing, halfPi + halfPi * 2 / 3, 1e-5);
}

TEST_F(WeaponTest, TheDefaultEmitterCyclesDelayBurstDoneArmed)
{
    Arm(Shot(), Gun(1000), Mount(1000));
    Weapon weapon;
    Start(weapon, Weapon::kWeaponTriggerSingleShot);
    weapon.Activate();
    Emitter& emitter = weapon.emitters[0];
    ASSERT_EQ(emitter.state, Emitter::kEmitterStateArmed);
    const double armed = Now();
    weapon.Update();
    EXPECT_EQ(emitter.state, Emitter::kEmitterStateDelay);
    EXPECT_NEAR(emitter.nextTime, armed + 3.0, 1e-4);
    // Nothing until the clock passes the delay; the next step draws the burst, the one after fires.
    std::vector<double> shots;
    double burstDrawn = 0;
    for (int step = 0; step < 1000 && shots.size() < 2; step++)
    {
        Tick();
        const uint32_t before = emitter.state;
        weapon.Update();
        if (shots.empty() && before == Emitter::kEmitterStateDelay && emitter.state == Emitter::kEmitterStateFiring)
            burstDrawn = Now();
        if (weapon.emitterFired[0] == 1)
            shots.push_back(Now());
        if (shots.size() == 1 && before == Emitter::kEmitterStateDone)
        {
            EXPECT_EQ(emitter.state, Emitter::kEmitterStateArmed);
            EXPECT_NEAR(Now() - shots[0], 0.01, 1e-6) << "Done one step after the shot";
        }
    }
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_GT(burstDrawn, armed + 3.0);
    EXPECT_LT(burstDrawn, armed + 3.0 + 0.011);
    EXPECT_NEAR(shots[0] - burstDrawn, 0.01, 1e-6);
    // The shot, Done, Armed (drawing the new delay), 3 s, the burst, the shot.
    EXPECT_NEAR(shots[1] - shots[0], 0.02 + 3.0 + 0.02, 0.011);
    EXPECT_EQ(Live().size(), 2u);
    EXPECT_EQ(FireSoundsPlayed(), 0u) << "the emitter plays only its own sound";
}

TEST_F(WeaponTest, AnEmptyBurstLaunchesNothing)
{
    Arm(Shot(), Gun(1000, [](EmitterPropertiesResource& r) {
            r.burstMin = r.burstMax = 0;
            r.delayMin = r.delayMax = 0.05f;
            r.hasFireSound = 1, r.fireSoundID = kFireSound;
        }),
        Mount(1000));
    Weapon weapon;
    Start(weapon, Weapon::kWeaponTriggerSingleShot);
    weapon.Activate();
    uint32_t firingSteps = 0;
    state.Run(2.0, [&] {
        weapon.Update();
        firingSteps += weapon.emitters[0].state == Emitter::kEmitterStateFiring;
    });
    EXPECT_GT(firingSteps, 10u) << "the cycle keeps reaching Firing";
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(FireSoundsPlayed(), 0u);
}

TEST(EmitterBurst, TheBurstIsDrawnEvenlyOverTheWholeRange)
{
    const struct
    {
        uint32_t low, high;
        double r;
        uint32_t expected;
    } cases[] = {
        {2, 4, 0.0, 2},        {2, 4, 0.34, 3},        {2, 4, 0.999, 4}, {0, 0, 0.7, 0},
        // Ranges whose count does not fit 16 bits draw as well as small ones.
        {0, 65535, 0.5, 32768}, {1, 65536, 0.999999, 65536}, {0, 0xFFFFFFFFu, 0.5, 0x80000000u},
        {0, 0xFFFFFFFFu, 0.9999999999, 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Emitter::DrawBurst(c.low, c.high, c.r), c.expected) << c.low << ".." << c.high << " at " << c.r;
}

TEST_F(WeaponTest, AimedAndPredictiveShotsLeadTheirTarget)
{
    // The target at (0, 300), flying along +x at 100 per second; the shot flies at 600.
    const double t = std::sqrt(300.0 * 300.0 / (600.0 * 600.0 - 100.0 * 100.0));
    const struct
    {
        Emitter::EmitterAim aim;
        double bearing;
    } cases[] = {
        {Emitter::kEmitterAimStraight, 0.25},
        {Emitter::kEmitterAimTarget, 0.0},
        {Emitter::kEmitterAimPredictive, std::atan2(100.0 * t, 300.0)},
    };
    Arm(Shot(), Gun(1000, [](EmitterPropertiesResource& r) { r.delayMin = r.delayMax = 0; }), Mount(1000));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.aim);
        list->TerminateAll();
        Weapon weapon;
        Start(weapon, Weapon::kWeaponTriggerSingleShot, c.aim);
        weapon.Activate();
        Projectile* shot = nullptr;
        for (int step = 0; step < 10 && shot == nullptr; step++)
        {
            Tick();
            weapon.UpdateProperties(0, 0, 0, 0, 0.25, 0, 0, 300, 100, 0);
            weapon.Update();
            if (weapon.emitterFired[0] == 1)
                shot = Live().at(0);
        }
        ASSERT_NE(shot, nullptr);
        EXPECT_NEAR(shot->heading, c.bearing, 1e-3);
    }
}

TEST_F(WeaponTest, ShotDamageFollowsTheOwnerAndTheCheats)
{
    int32_t damageCheat = 0;
    tables.cheats.weaponDamage = &damageCheat;
    tables.conversions = WorldConversions::For(4, 0); // damage x 1.5
    Arm(Shot(), Gun(1000, [](EmitterPropertiesResource& r) { r.damage = 4.0f; }), Mount(1000));
    const struct
    {
        Projectile::ProjectileOwner owner;
        int32_t cheat;
        double damage;
    } cases[] = {
        {Projectile::kProjectileOwnerPlayer, 0, 4.0},      {Projectile::kProjectileOwnerPlayer, 1, 8.0},
        {Projectile::kProjectileOwnerPlayer, 2, 1.0e30},   {Projectile::kProjectileOwnerAirEnemy, 2, 6.0},
        {Projectile::kProjectileOwnerGroundEnemy, 0, 6.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.owner << " cheat " << c.cheat);
        list->TerminateAll();
        damageCheat = c.cheat;
        Weapon weapon;
        Start(weapon, Weapon::kWeaponTriggerSingleShot, Emitter::kEmitterAimStraight, c.owner);
        weapon.emitters[0].scale = 0.5;
        ASSERT_TRUE(weapon.FireWeapon(0, 0, 0, 0, 0, 0));
        ASSERT_EQ(Live().size(), 1u);
        EXPECT_NEAR(Live()[0]->damage / (c.damage * 0.5), 1.0, 1e-6);
        EXPECT_EQ(Live()[0]->drawScale, 0.5);
    }
}

TEST_F(WeaponTest, AFailedStartLeavesTheWeaponSilent)
{
    Arm(Shot(), Gun(1000), Mount(1000));
    Weapon weapon;
    Start(weapon, Weapon::kWeaponTriggerSingleShot);
    ASSERT_TRUE(weapon.FireWeapon(0, 0, 0, 0, 0, 0));
    LogCapture log;
    EXPECT_FALSE(weapon.StartWeapon(1234, Projectile::kProjectileOwnerPlayer, Emitter::kEmitterAimStraight, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(log.Contains("Could not get weapon resource index from resource 1234."));
    // Activated after the failure, it still fires nothing of the earlier start.
    weapon.Activate();
    state.Advance(1.0);
    EXPECT_FALSE(weapon.FireWeapon(0, 0, 0, 0, 0, 0));
    state.Run(5.0, [&] { weapon.Update(); });
    EXPECT_EQ(Live().size(), 1u);

    // An emitter whose record went away between two starts stays silent as well.
    Emitter& emitter = weapon.emitters[0];
    ASSERT_TRUE(emitter.StartEmitter(1000, Projectile::kProjectileOwnerPlayer, Emitter::kEmitterAimStraight, 0, 0, 0,
                                     0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(emitter.StartEmitter(1001, Projectile::kProjectileOwnerPlayer, Emitter::kEmitterAimStraight, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(emitter.FireEmitter(0, 0, 0, 0, 0, 0, false, 1.0));
    EXPECT_EQ(Live().size(), 1u);
}

// A gun fires into the pool of the table its carrier was lent, and no other:
// two worlds' weapons side by side each fill their own pool, and a weapon
// lent a table without one is made ready and fires nothing.
TEST_F(WeaponTest, EachWeaponFiresIntoThePoolOfTheTableItWasLent)
{
    Arm(Shot(), Gun(1000), Mount(1000));
    ProjectileList other;
    other.tables = list->tables;
    ASSERT_TRUE(other.Initialize(&projectileServices));
    EffectPools otherEffects = effects;
    otherEffects.projectiles = &other;
    EffectPools noPool = effects;
    noPool.projectiles = nullptr;

    Weapon here, there, unarmed;
    Start(here, Weapon::kWeaponTriggerSingleShot);
    there.effects = &otherEffects;
    unarmed.effects = &noPool;
    for (Weapon* weapon : {&there, &unarmed})
    {
        ASSERT_TRUE(weapon->Initialize(&tables));
        ASSERT_TRUE(weapon->StartWeapon(1000, Projectile::kProjectileOwnerPlayer, Emitter::kEmitterAimStraight, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0));
        weapon->triggerMode = Weapon::kWeaponTriggerSingleShot;
    }
    EXPECT_EQ(here.emitters[0].projectileList, list.get());
    EXPECT_EQ(there.emitters[0].projectileList, &other);
    EXPECT_EQ(unarmed.emitters[0].projectileList, nullptr);

    EXPECT_TRUE(Pull(here, true));
    EXPECT_TRUE(Pull(there, true));
    Pull(unarmed, true);
    const auto live = [](ProjectileList& pool) {
        uint32_t n = 0;
        for (uint16_t i = 0; i < pool.Count(); i++)
            n += pool[i].active ? 1 : 0;
        return n;
    };
    EXPECT_EQ(live(*list), 1u);
    EXPECT_EQ(live(other), 1u);
    EXPECT_FALSE(unarmed.emitters[0].FireEmitter(0, 0, 0, 0, 0, 0, false, 1.0));
    EXPECT_EQ(live(*list) + live(other), 2u);
    other.TerminateAll();
}

TEST_F(WeaponTest, MuzzleParticlesStartWithEachShotAndAHugeCountStopsAtAFullPool)
{
    ParticlePropertiesResource spark;
    ParticleManager::FillDefaultRecord(&spark);
    spark.imageID = kSheet;
    ASSERT_TRUE(AddTo(*particles, 1000, spark));
    const struct
    {
        uint32_t alongShot, count;
        uint32_t expected;
    } cases[] = {
        {0, 5, 5},
        {1, 5, 5},
        {1, 0xFFFFFFFFu, static_cast<uint32_t>(particleList->maxObjects - 1)}, // the pool full
    };
    Arm(Shot(), Gun(1000, [](EmitterPropertiesResource& r) {
            r.hasMuzzleParticles = 1, r.muzzleParticleID = 1000;
            r.particleSpeedMin = 50, r.particleSpeedMax = 50;
        }),
        Mount(1000));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.alongShot << " " << c.count);
        particleList->random.lent = &state.random;
        particleList->videoTimer = &state.timer;
        particleList->InitializeParticles();
        Weapon weapon;
        Start(weapon, Weapon::kWeaponTriggerSingleShot);
        weapon.emitters[0].particlesAlongShot = c.alongShot;
        weapon.emitters[0].muzzleParticleCount = c.count;
        ASSERT_TRUE(weapon.FireWeapon(0, 0, 0, 0, 0, 0));
        EXPECT_EQ(particleList->numberObjects, c.expected);
        state.Advance(1.0);
    }
}


// A weapon, its emitters, its shots and their muzzle particles time by the
// clock of the world whose effects they were lent, whatever the program's
// clock (the screens') reads: here it stands still, far from the world's.
TEST_F(WeaponTest, AWeaponItsShotsAndTheirParticlesTimeByTheWorldsClockNotTheProgramsOne)
{
    ParticlePropertiesResource spark;
    ParticleManager::FillDefaultRecord(&spark);
    spark.imageID = kSheet;
    spark.lifetimeMin = spark.lifetimeMax = 1.0f;
    spark.delayMin = spark.delayMax = 0.0f;
    ASSERT_TRUE(AddTo(*particles, 1000, spark));
    Arm(Shot(), Gun(1000, [](EmitterPropertiesResource& r) {
            r.hasMuzzleParticles = 1, r.muzzleParticleID = 1000, r.muzzleParticleCount = 2;
        }),
        Mount(1000, [](WeaponPropertiesResource& r) { r.refireDelay = 0.5f; }));
    VideoTimer program;
    program.ResetTiming(videoTimerFixedStep);
    program.clock = 5000.0;
    SavedGlobals programClock{VideoTimer::videoTimer};
    VideoTimer::videoTimer = &program;
    // The pools made ready again while the program's clock is another.
    ASSERT_TRUE(particleList->InitializeParticles());
    ASSERT_TRUE(list->Initialize(&projectileServices));

    Weapon weapon;
    Start(weapon, Weapon::kWeaponTriggerSingleShot);
    const double fired = Now();
    ASSERT_TRUE(weapon.FireWeapon(0, 0, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(weapon.lastFireTime, fired);
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_DOUBLE_EQ(Live()[0]->startTime, fired);
    ASSERT_EQ(particleList->numberObjects, 2u);
    for (Particle* p = particleList->GetFirstLinkedObject(); p != nullptr; p = particleList->GetNextLinkedObject())
        EXPECT_FLOAT_EQ(p->endTime, static_cast<float>(fired + 1.0));

    // The refire delay runs on the world's clock alone.
    state.Advance(0.3);
    EXPECT_FALSE(weapon.FireWeapon(0, 0, 0, 0, 0, 0));
    state.Advance(0.3);
    EXPECT_TRUE(weapon.FireWeapon(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(Live().size(), 2u);

    // The particles' second and the shots' five pass on the world's clock,
    // the program's standing still: every one of them ends.
    const auto step = [&] {
        particleList->Update();
        list->Update();
    };
    state.Run(1.0, step);
    EXPECT_EQ(particleList->numberObjects, 0u) << "a particle's life of 1 s is over";
    state.Run(5.0, step);
    EXPECT_TRUE(Live().empty()) << "a shot's life of 5 s is over";
    EXPECT_EQ(program.clock, 5000.0);
}

} // namespace
