// Seeded runs of the projectile pool without a window: split fans and
// generations, missile guidance, bomb landings, slot reuse and the count,
// piercing, landing effects, and the sound answers where a shot's numbers
// leave no solution (aim, steering, fall and life times, a shot at rest).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "LogCapture.h"
#include "ProjectileFixture.h"
#include "RandomNumber.h"
#include "TypeLayer.h"

namespace {

using Record = ProjectilePropertiesResource;
constexpr double kPi = 3.141592653589793;
// Multiplying by this turns degrees into radians, and dividing a heading by it gives degrees
// again.
constexpr double kDegree = kPi / 180.0;

// The fixture's pools with the random generator seeded alike before each test, so a shot's draws
// repeat from run to run.
class ProjectileListTest : public ProjectileFixture
{
protected:
    void SetUp() override
    {
        // The pools must stand before a test fires, and seeding after them starts the sequence at
        // its first number whatever the set-up has drawn.
        ProjectileFixture::SetUp();
        state.random.Seed(2024);
    }
    // Starts a shot at the origin with damage 10. Bearing 0 points along positive y and bearings
    // grow towards positive x. The check is the non-fatal kind because a fatal one cannot stand in
    // a function that returns a value, so a refused start comes back as null and the test goes on.
    Projectile* Fire(uint32_t index, double bearing = 0.0, double height = 0.0, double charge = 1.0,
                     Projectile::ProjectileOwner owner = Projectile::kProjectileOwnerPlayer)
    {
        Projectile* shot = nullptr;
        EXPECT_TRUE(list->StartProjectile(index, 0.0, 0.0, bearing, height, 10.0, 0, 0, &shot, owner, false, charge));
        return shot;
    }
};

// The parent lives 0.1 s and still holds its slot while it fades, so a successful split shows as
// four live shots: the parent and three children. A spread of 90 degrees over 3 children gives
// steps of 90 / 3 = 30 degrees centred on the parent's heading, hence 330, 0 and 30.
TEST_F(ProjectileListTest, AnEndingBulletSplitsIntoAFanAtItsPlaceOneStepLater)
{
    // Added before the parent so that the parent's reference resolves as soon as the parent goes
    // in. The index returned here is 0 and goes stale then, because records are ordered by ID. A
    // life of 5 s keeps the children alive through the wait below.
    const uint32_t child = Add(1001, Kind(Record::kBullet, [](Record& r) { r.bulletLifetime = 5; }));
    const uint32_t parent = Add(1000, Kind(Record::kBullet, [](Record& r) {
        r.bulletLifetime = 0.1f, r.splitProjectileID = 1001, r.splitCount = 3, r.splitSpread = 90;
    }));
    EXPECT_EQ(manager->GetProjectile(parent)->splitProjectileIndex, child + 1);  // the parent's ID sorts first
    Projectile* shot = Fire(parent);
    ASSERT_NE(shot, nullptr);
    const double startTime = state.timer.clock;
    // The limit of one second of game time turns a split that does not happen into a failed check
    // instead of an endless loop.
    while (Live().size() < 4 && state.timer.clock - startTime < 1.0)
        Step();
    std::vector<Projectile*> live = Live();
    ASSERT_EQ(live.size(), 4u);
    std::multiset<long> degrees;
    for (Projectile* p : live)
        if (p != shot)
        {
            // The remainder keeps the sign of its left side, so a heading of -30 degrees would
            // stay -30 and fail. The check therefore also requires headings wrapped to a full
            // positive turn, while one that rounds to 360 counts as 0.
            degrees.insert(std::lround(p->heading / kDegree) % 360);
            EXPECT_EQ(p->generation, 1);
            // Placed where the parent was before the step moved it on by one step (1 unit).
            EXPECT_NEAR(p->positionX, shot->positionX, 1e-9);
            EXPECT_NEAR(p->positionY, shot->positionY - 1.0, 1e-9);
            EXPECT_DOUBLE_EQ(p->damage, 10.0);
        }
    EXPECT_EQ(degrees, (std::multiset<long>{0, 30, 330}));
}

// The record names itself as its split, so the depth limit of 2 is what ends the chain. With no
// fade time an ended bullet gives up its slot without lingering, and the pool must be empty at the
// end.
TEST_F(ProjectileListTest, ASelfSplittingRecordStopsAtItsDepth)
{
    const uint32_t index = Add(1000, Kind(Record::kBullet, [](Record& r) {
        r.bulletLifetime = 0.05f, r.bulletFadeTime = 0, r.splitProjectileID = 1000, r.splitCount = 2;
        r.maxSplitDepth = 2;
    }));
    Fire(index);
    // A slot alone does not identify a shot, since children may take the slot their parent has
    // left. Slot and start time together do: siblings share the time but not the slot, and a later
    // user of the slot has a later time.
    std::set<std::pair<const Projectile*, double>> seen;
    int deepest = 0;
    // A hundred steps of 0.01 s make one second, well past the three generations of 0.05 s each.
    for (int i = 0; i < 100; i++)
    {
        // Looking before stepping counts the first shot in its opening state and each new
        // generation on the pass after it appears.
        for (Projectile* p : Live())
        {
            seen.insert({p, p->startTime});
            deepest = std::max(deepest, static_cast<int>(p->generation));
        }
        Step();
    }
    // One shot of generation 0, its two children and their four children; the last four are at
    // depth 2 and do not split.
    EXPECT_EQ(seen.size(), 1u + 2u + 4u);
    EXPECT_EQ(deepest, 2);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(list->Count(), 0u);
}

// The count is one more than the highest live slot, not the number of live shots, and it falls
// during an update rather than at the moment a shot ends.
TEST_F(ProjectileListTest, TheLowestFreeSlotIsReusedAndTheCountFollowsTheHighestLiveSlot)
{
    const uint32_t index = Add(1000, Kind(Record::kBullet, [](Record& r) { r.bulletLifetime = 10; }));
    Projectile* shots[3] = {Fire(index), Fire(index), Fire(index)};
    EXPECT_EQ(shots[2]->poolIndex, 2u);
    EXPECT_EQ(list->Count(), 3u);
    // Frees slot 1 between two live ones. The next shot must take it rather than slot 3, and comes
    // back at the same address.
    shots[1]->Terminate(false);
    EXPECT_EQ(Fire(index), shots[1]);
    // With slot 2 free and slots 0 and 1 live, the update brings the count from 3 down to 2.
    shots[2]->Terminate(false);
    Step();
    EXPECT_EQ(list->Count(), 2u);
    shots[0]->Terminate(false);
    shots[1]->Terminate(false);
    Step();
    EXPECT_EQ(list->Count(), 0u);

    // Fills every slot, which works because the update above left the pool empty. No update runs
    // in between, so none of these shots can end before the refused start.
    for (uint16_t i = 0; i < ProjectileList::kCapacity; i++)
        ASSERT_NE(Fire(index), nullptr);
    LogCapture log;
    // Holds a real shot on purpose: finding null afterwards proves that a refused start clears the
    // caller's pointer rather than leaving the old value.
    Projectile* none = shots[0];
    EXPECT_FALSE(list->StartProjectile(index, 0, 0, 0, 0, 1, 0, 0, &none, Projectile::kProjectileOwnerPlayer, false, 1));
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.Contains("A new projectile could not be started."));
}

// Each slot taken past the count raises it by one, in the log; a start
// refuses a record that is missing or too short to be read, naming which.
TEST_F(ProjectileListTest, TheCountsRiseAndRefusedRecordsAreLogged)
{
    const uint32_t index = Add(1000, Kind(Record::kBullet, [](Record& r) { r.bulletLifetime = 10; }));
    {
        // The inner block ends this capture before the refused starts below open their own.
        LogCapture log;
        Fire(index);
        Fire(index);
        EXPECT_TRUE(log.Contains("Number objects increased to 1"));
        EXPECT_TRUE(log.Contains("Number objects increased to 2"));
        EXPECT_FALSE(log.Contains("Number objects now set to"));
    }

    const Record whole = Kind(Record::kBullet);
    auto* shortened = new MResource();
    // Four bytes short of a whole record. The manager still stores it and finds it by ID; the
    // start is what refuses it, when it asks for the data.
    ASSERT_TRUE(shortened->CreateResource(Record::kType, 1001, "cut short", sizeof(whole) - 4, &whole));
    ASSERT_TRUE(manager->AddResource(shortened));
    uint32_t cut = 0;
    ASSERT_TRUE(manager->GetResourceIndex(1001, &cut));
    const struct
    {
        const char* name;
        uint32_t index;
        const char* line;
    } cases[] = {
        {"a record too short", cut, "The resource data pointer was NULL."},
        {"no record at the index", 4000, "The resource pointer was NULL."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A refused start must not take a slot, so the count is compared with its value just
        // before the call.
        const uint16_t before = list->Count();
        Projectile* shot = nullptr;
        EXPECT_FALSE(list->StartProjectile(c.index, 0, 0, 0, 0, 1, 0, 0, &shot, Projectile::kProjectileOwnerPlayer,
                                           false, 1));
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(list->Count(), before);
    }
}

// The missile heads along positive y and the target lies along positive x, a right angle. Guidance
// 1 turns at the minimum rate of 90 degrees a second and keeps its speed. Guidance 2 turns at (90
// + 270) / 2 = 180 and drops to half speed, 100 instead of 200. One step of 0.01 s therefore turns
// them 0.9 and 1.8 degrees.
TEST_F(ProjectileListTest, GuidanceAtRightAnglesTurnsAtTheMiddleRateAndSlowsDown)
{
    struct Case
    {
        uint32_t guidance;
        double turnDegreesPerSecond;
        double speedFactor;
    } cases[] = {{1, 90, 1.0}, {2, 180, 0.5}};
    uint32_t id = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.guidance);
        const uint32_t index = Add(id++, Kind(Record::kMissile, [&](Record& r) {
            r.missileGuidance = c.guidance, r.missileMinTurnRate = 90, r.missileMaxTurnRate = 270;
            // Equal minimum and maximum speeds leave the guidance as the one cause of a change in
            // speed.
            r.missileLifetime = 10, r.missileMinSpeed = r.missileMaxSpeed = 200;
        }));
        Projectile* missile = Fire(index);
        // The missile keeps the address of the alive flag and reads it while steering: clearing
        // the variable below releases the lock without another call. These locals must therefore
        // outlive the lock.
        uint32_t alive = 1, acquireable = 1;
        double targetX = 10000, targetY = 0;
        ASSERT_TRUE(missile->IsNewTargetNeeded());
        missile->NewTargetAcquired(Projectile::kMissileTargetEnemy, &alive, &acquireable, &targetX, &targetY, 10);
        EXPECT_FALSE(missile->IsNewTargetNeeded());
        Step();
        EXPECT_NEAR(missile->heading, c.turnDegreesPerSecond * kDegree * 0.01, 1e-9);
        EXPECT_NEAR(std::hypot(missile->velocityX, missile->velocityY), 200 * c.speedFactor, 1e-6);
        // A target that dies is let go, and the missile may lock again.
        alive = 0;
        Step();
        EXPECT_EQ(missile->missile.targetType, Projectile::kMissileTargetNone);
        EXPECT_TRUE(missile->IsNewTargetNeeded());
        missile->Terminate(false);
    }
}

// Each case pushes one input of the steering to an extreme: no speed, no turn rate, no angle to
// close over a huge distance, or no distance at all. The checks ask for finite numbers, not for a
// particular path.
TEST_F(ProjectileListTest, SteeringStaysFiniteAtRestWithoutTurnRateAndOnTheTarget)
{
    struct Case
    {
        const char* name;
        float speed, minTurn, maxTurn;
        double targetX, targetY;
    } cases[] = {
        {"at rest", 0, 90, 270, 100, 0},
        {"no turn rate", 100, 0, 0, 100, 0},
        {"straight ahead, far away", 100, 90, 270, 0, 1e7},
        {"on the target", 100, 90, 270, 0, 0},
    };
    uint32_t id = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t index = Add(id++, Kind(Record::kMissile, [&](Record& r) {
            r.missileGuidance = 2, r.missileMinSpeed = r.missileMaxSpeed = c.speed, r.missileLifetime = 10;
            r.missileMinTurnRate = c.minTurn, r.missileMaxTurnRate = c.maxTurn;
        }));
        Projectile* missile = Fire(index);
        uint32_t alive = 1, acquireable = 1;
        double x = c.targetX, y = c.targetY;
        missile->NewTargetAcquired(Projectile::kMissileTargetEnemy, &alive, &acquireable, &x, &y, 0);
        // Five steps let a bad value from the first one spread into the heading, position and
        // steering speed that the next ones build on.
        Step(5);
        EXPECT_TRUE(std::isfinite(missile->heading));
        EXPECT_TRUE(std::isfinite(missile->positionX) && std::isfinite(missile->positionY));
        EXPECT_TRUE(std::isfinite(missile->missile.steeringSpeed));
        // The lock still points at this case's locals, which are gone by the next pass, so the
        // missile has to end before the pool is updated again.
        missile->Terminate(false);
    }
}

// The missile sits at the origin facing positive y. A distance of exactly 100 is still in range
// and 100.001 is not. The target at (50, 60) is atan(50 / 60) = 39.8 degrees off the nose and
// passes the limit of 45; the one at (60, 50) is 50.2 degrees off and fails, though equally far
// away. The last one is close but straight behind.
TEST_F(ProjectileListTest, TargetsAreAcquireableWithinRangeAndHalfAngle)
{
    const uint32_t index = Add(1000, Kind(Record::kMissile, [](Record& r) {
        r.acquisitionRange = 100, r.acquisitionHalfAngle = 45, r.missileLifetime = 10;
    }));
    Projectile* missile = Fire(index);
    struct Case
    {
        double x, y;
        bool acquireable;
    } cases[] = {{0, 100, true}, {0, 100.001, false}, {50, 60, true}, {60, 50, false}, {0, -50, false}};
    for (const Case& c : cases)
    {
        double d2 = -1;
        EXPECT_EQ(missile->IsTargetAcquireable(c.x, c.y, &d2), c.acquireable) << c.x << ", " << c.y;
        if (c.acquireable)
        {
            // The answer is the squared distance, for example 50 * 50 + 60 * 60 = 6100. It is
            // checked for accepted targets alone, so callers should not rely on it after a
            // refusal.
            EXPECT_DOUBLE_EQ(d2, c.x * c.x + c.y * c.y);
        }
    }
    double x = 0;
    uint32_t alive = 1;
    // A target without a y position is not taken: the missile goes on asking for a new one instead
    // of holding a null pointer.
    missile->NewTargetAcquired(Projectile::kMissileTargetEnemy, &alive, &alive, &x, nullptr, 5);
    EXPECT_TRUE(missile->IsNewTargetNeeded());
}

// The fall time alone sets the landing moment; a start 40 units up lands no later than one from
// the ground. A fall time of 0 must land on the first step, with no division by it reaching the
// position.
TEST_F(ProjectileListTest, BombsLandAtTheirFallTime)
{
    struct Case
    {
        const char* name;
        float fallTime;
        double height;
        double landsBy;
    } cases[] = {
        {"from the ground", 1.0f, 0.0, 1.0},
        {"from a height", 1.0f, 40.0, 1.0},
        {"no fall time lands at once", 0.0f, 40.0, 0.01},
    };
    uint32_t id = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t index = Add(id++, Kind(Record::kBomb, [&](Record& r) { r.bombFallTime = c.fallTime; }));
        Projectile* bomb = Fire(index, 0.0, c.height);
        const double ran = state.RunUntil([&] { return bomb->state == Projectile::kProjectileLanded; },
                                          [&] { list->Update(); }, 3.0);
        // The clock moves in steps of 0.01 s, so a landing may be noticed one step away from the
        // exact time; the extra 0.0001 covers rounding.
        EXPECT_NEAR(ran, c.landsBy, 0.0101);
        EXPECT_TRUE(std::isfinite(bomb->positionY));
        EXPECT_GE(bomb->height, 0.0);
        bomb->Terminate(false);
    }
}

// A variation of 100 percent can take away the whole lifetime, and a life of 0 would be useless as
// a divisor. The draw must therefore keep something above 0.
TEST_F(ProjectileListTest, AVariedLifeNeverReachesZero)
{
    const uint32_t index = Add(1000, Kind(Record::kBullet, [](Record& r) { r.lifetimeVariation = 100; }));
    for (int i = 0; i < 200; i++)
    {
        Projectile* shot = Fire(index);
        EXPECT_GT(shot->lifetime, 0.0);
        // Ending each shot at once hands its slot back, so 200 starts do not fill the pool.
        shot->Terminate(false);
    }
}

// Ending a shot with true lets a sufficiently charged one pass through what it hit; a charge of
// 2.0 is enough and 1.4 is not. Ending it with false stops it outright.
TEST_F(ProjectileListTest, AFullChargePiercesOnceAndALowOneDoesNot)
{
    const uint32_t index = Add(1000, Kind(Record::kBullet, [](Record& r) { r.bulletLifetime = 10; }));
    Projectile* strong = Fire(index, 0.0, 0.0, 2.0);
    strong->Terminate(true);
    EXPECT_TRUE(strong->active);
    EXPECT_TRUE(strong->passingThrough);
    // 64 units at 100 units a second.
    EXPECT_NEAR(strong->passThroughEndTime - state.timer.clock, 0.64, 1e-9);
    // A second hit during the pass is ignored, otherwise the target being crossed would stop the
    // shot on the next contact.
    strong->Terminate(true);
    EXPECT_TRUE(strong->active);
    // Just past the 0.64 s of the pass, and far short of the 10 s life, so the shot is still
    // flying when its pass ends.
    state.Run(0.65, [&] { list->Update(); });
    EXPECT_FALSE(strong->passingThrough);
    // The one pass is spent, so the same call that was survived before now ends the shot.
    strong->Terminate(true);
    EXPECT_FALSE(strong->active);

    Projectile* weak = Fire(index, 0.0, 0.0, 1.4);
    weak->Terminate(true);
    EXPECT_FALSE(weak->active);

    // A charged shot at rest ends its pass at once instead of never.
    const uint32_t still = Add(1001, Kind(Record::kBullet, [](Record& r) { r.bulletSpeed = 0, r.bulletLifetime = 10; }));
    Projectile* resting = Fire(still, 0.0, 0.0, 2.0);
    resting->Terminate(true);
    // Dividing the 64 units by a speed of 0 would give an infinite end time.
    EXPECT_TRUE(std::isfinite(resting->passThroughEndTime));
    Step();
    EXPECT_FALSE(resting->passingThrough);
}

// The type of ground below decides between crater and splash, and a unit that was hit suppresses
// both. The primary particles appear in all three cases.
TEST_F(ProjectileListTest, LandedBombsLeaveCratersOnGroundAndSplashesOnWater)
{
    const uint32_t spark = AddParticleKind(1000);
    TypeLayer layer;
    ASSERT_TRUE(layer.InitializeLayer(4, 4, 100, 100));
    // Cells are 100 units wide, so this one holds the point (50, 50), while (250, 250) falls two
    // cells further along each axis and is not water.
    layer.cells[0] = TypeLayer::kWater;  // the cell at the origin
    list->SetTypeLayer(&layer);
    const uint32_t index = Add(1000, Kind(Record::kBomb, [](Record& r) {
        // Without speed the bomb lands where it was started, so the expected cell and doodad
        // position are the start position itself.
        r.bombStartSpeed = r.bombEndSpeed = 0;
        r.useCraterImage = 1, r.craterImageID = kCraterSheet, r.useWaterSplashImage = 1;
        r.waterSplashImageID = kSplashSheet, r.usePrimaryParticles = 1, r.primaryParticleID = 1000;
        r.primaryParticleCount = 5;
    }));
    EXPECT_EQ(manager->GetProjectile(index)->primaryParticleIndex, spark);
    struct Case
    {
        const char* name;
        double x, y;
        bool hitUnit;
        SpriteImage* doodad;
        double lifetime;
        uint32_t particles;
    } cases[] = {
        {"ground", 250, 250, false, state.sprites->GetSpriteFromResourceID(kCraterSheet), 30.0, 5},
        {"water: a splash and the primary cluster", 50, 50, false, state.sprites->GetSpriteFromResourceID(kSplashSheet), 0.5, 5},
        {"a unit hit on water: land effects, no crater", 50, 50, true, nullptr, 0, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Doodads of the case before would otherwise be counted with this one's.
        doodads->ClearDoodads();
        particleList->Update();
        // Particles from earlier cases may still be alive, so the check below takes the
        // difference.
        const uint32_t particlesBefore = LiveParticles();
        Projectile* bomb = nullptr;
        ASSERT_TRUE(list->StartProjectile(index, c.x, c.y, 0, 0, 1, 0, 0, &bomb, Projectile::kProjectileOwnerPlayer, false, 1));
        state.RunUntil([&] { return bomb->state == Projectile::kProjectileLanded; }, [&] { list->Update(); }, 3.0);
        // Set by hand in place of a collision. It has to come before the bomb is ended, because
        // that is when the landing effects are chosen.
        bomb->bomb.hitUnit = c.hitUnit ? 1 : 0;
        bomb->Terminate(false);
        EXPECT_FALSE(bomb->active);
        EXPECT_EQ(LiveParticles() - particlesBefore, c.particles);
        Doodad* doodad = doodads->GetFirstLinkedObject();
        if (c.doodad == nullptr)
        {
            EXPECT_EQ(LiveDoodads(), 0u);
            continue;
        }
        ASSERT_EQ(LiveDoodads(), 1u);
        ASSERT_NE(doodad, nullptr);
        EXPECT_EQ(doodad->spriteImage, c.doodad);
        // Craters stay for 30 s and splashes for half a second, so the lifetime tells the two
        // apart as well as the image does.
        EXPECT_DOUBLE_EQ(doodad->lifetime, c.lifetime);
        EXPECT_NEAR(doodad->x, c.x, 1e-3);
    }
    // Without a type layer every bomb lands on ground.
    list->SetTypeLayer(nullptr);
    doodads->ClearDoodads();
    Projectile* bomb = nullptr;
    // The same spot that gave a splash above. A lifetime of 30 below shows that a crater was left
    // instead.
    ASSERT_TRUE(list->StartProjectile(index, 50, 50, 0, 0, 1, 0, 0, &bomb, Projectile::kProjectileOwnerPlayer, false, 1));
    bomb->Terminate(false);
    ASSERT_NE(doodads->GetFirstLinkedObject(), nullptr);
    EXPECT_DOUBLE_EQ(doodads->GetFirstLinkedObject()->lifetime, 30.0);
}

// Bearings are measured from positive y. The slower crossing target works out by hand: 60 units a
// second sideways at 100 units away gives 3600 t² + 10000 = 10000 t², so t = 1.25 s, the target is
// then at x = 75, and atan(75 / 100) is 36.87 degrees. At equal speeds the t² terms cancel and no
// time is left that solves it.
TEST_F(ProjectileListTest, PredictiveAimMeetsTheTargetOrAnswersNoSolution)
{
    ProjectileProperties shot;
    shot.projectileType = Record::kBullet;
    shot.bulletSpeed = 100;
    Projectile p;
    struct Case
    {
        const char* name;
        double targetX, targetY, velocityX, velocityY;
        bool solved;
        double bearingDegrees;
    } cases[] = {
        {"standing target: the direct bearing", 100, 100, 0, 0, true, 45},
        {"as fast as the shot, crossing: no quadratic term", 0, 100, 100, 0, false, 0},
        {"faster and moving away", 0, 100, 0, 150, false, 0},
        {"crossing slower", 0, 100, 60, 0, true, 36.8699},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        p.aimTargetX = c.targetX, p.aimTargetY = c.targetY;
        p.aimTargetVelocityX = c.velocityX, p.aimTargetVelocityY = c.velocityY;
        double bearing = -1;
        EXPECT_EQ(p.ComputePredictiveFiringSolution(&shot, 0, 0, &bearing), c.solved);
        if (c.solved)
        {
            EXPECT_NEAR(bearing / kDegree, c.bearingDegrees, 1e-3);
        }
    }
    // The aim still holds the last case, which a bullet can solve, so the refusal here comes from
    // the projectile type.
    shot.projectileType = Record::kMissile;
    double bearing = 0;
    EXPECT_FALSE(p.ComputePredictiveFiringSolution(&shot, 0, 0, &bearing));
}

TEST_F(ProjectileListTest, EnemyBulletsRegisterInTheFieldEveryFlyingStepAndPlayerBulletsNever)
{
    struct Field
    {
        int registered = 0;
    } field;
    // The list was given the address of these services during set-up, so filling them in now still
    // reaches it.
    services.field = &field;
    // The lambda captures nothing; its counter arrives through the untyped field pointer set
    // above.
    services.addLargeUnit = [](void* f, double, double, double, uint16_t, uint32_t bits) {
        EXPECT_EQ(bits, Projectile::kEnemyProjectileBits);
        static_cast<Field*>(f)->registered++;
    };
    const uint32_t index = Add(1000, Kind(Record::kBullet, [](Record& r) { r.bulletLifetime = 10; }));
    Fire(index);
    Step(3);
    EXPECT_EQ(field.registered, 0);
    Fire(index, 0, 0, 1, Projectile::kProjectileOwnerAirEnemy);
    Step(3);
    // One registration when the shot starts and one for each of the three steps. The player's
    // bullet is still flying and adds none.
    EXPECT_EQ(field.registered, 1 + 3);
}

TEST_F(ProjectileListTest, TheInterfaceImagesReachEverySlotAndEveryStart)
{
    ASSERT_TRUE(state.AddSheet(ProjectileList::kStreakImageID));
    ASSERT_TRUE(state.AddSheet(ProjectileList::kBombSightImageID));
    list->SetListImages();
    EXPECT_EQ(list->lockRingImage, nullptr);  // not loaded: left out
    // The last slot has not been fired from, which shows that the setting goes to the whole pool
    // and not just to slots in use.
    EXPECT_EQ((*list)[ProjectileList::kCapacity - 1].streakAvailable, 1);
    const uint32_t index = Add(1000, Kind(Record::kBomb));
    Projectile* bomb = Fire(index);
    EXPECT_EQ(bomb->bombSightImage, state.sprites->GetSpriteFromResourceID(ProjectileList::kBombSightImageID));
    EXPECT_EQ(bomb->streakImage, state.sprites->GetSpriteFromResourceID(ProjectileList::kStreakImageID));
    // The sight turns half a turn a second while the bomb falls.
    Step(50);
    // Fifty steps of 0.01 s at pi radians a second give pi / 2; the bomb must still be falling
    // after that half second.
    EXPECT_NEAR(bomb->bomb.bombSightAngle, kPi / 2, 1e-9);
}

TEST_F(ProjectileListTest, AShotByResourceIDStartsFromThatRecordAndAnUnknownIDStartsNothing)
{
    // A record of another type takes index 0, so a lookup that ignored the ID would start a bullet
    // and fail the type check.
    Add(1000, Kind(Record::kBullet));
    const uint32_t missile = Add(1004, Kind(Record::kMissile));
    Projectile* shot = nullptr;
    ASSERT_TRUE(list->StartProjectileWithResourceID(1004, 5.0, 6.0, 0.0, 0.0, 10.0, 0, 0, &shot,
                                                    Projectile::kProjectileOwnerPlayer, false, 0.0));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->generation, 0); // a fresh shot
    EXPECT_EQ(shot->projectileType, manager->GetProjectile(missile)->projectileType);
    EXPECT_EQ(shot->projectileType, uint32_t(Record::kMissile));
    EXPECT_EQ(shot->positionX, 5.0);
    EXPECT_EQ(Live().size(), 1u);

    LogCapture log;
    Projectile* none = nullptr;
    EXPECT_FALSE(list->StartProjectileWithResourceID(1400, 0.0, 0.0, 0.0, 0.0, 10.0, 0, 0, &none,
                                                     Projectile::kProjectileOwnerPlayer, false, 0.0));
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.Contains("Could not get projectile resource index from resource 1400."));
    // The count of live shots is unchanged, so the failed lookup took no slot.
    EXPECT_EQ(Live().size(), 1u);
}

} // namespace
