// The controlled aircraft's three weapon slots fired headless, as the game
// loop passes the pilot's fire commands every world step: each slot in its
// trigger mode with the projectiles launched and the fire sounds asked for,
// the steps in which the aircraft may not fire, level and trigger-mode
// upgrades, and the particles of a power charge.
#include <gtest/gtest.h>

#include <vector>

#include "AllocationCounter.h"
#include "DistortionList.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftFixture.h"
#include "SharedWorld.h"
#include "WeaponFixture.h"

namespace {

using ShotRecord = ProjectilePropertiesResource;
// Projectiles, emitters, weapons and particles are added to separate managers, so the same number
// can name one kind in each of them.
constexpr uint32_t kBullet = 1000, kBomb = 1001;
constexpr uint32_t kGunEmitter = 1000, kBombEmitter = 1001;
// Slot turns a weapon ID into an index by subtracting 1000, so the weapons added in SetUp have to
// stay numbered without gaps from 1000. No weapon is added under kMissing.
constexpr uint32_t kGun = 1000, kSpread = 1001, kBombBay = 1002, kMissing = 1400;
constexpr uint32_t kSpark = 1000;

// Puts one flying aircraft on the weapon fixture's managers. Tests drive it with Fire and Hold,
// then read the live projectiles and the aircraft's shot counts. A test that changes the record
// afterwards has to reload the properties and restart the weapons.
class PlayerAircraftWeaponsTest : public WeaponFixture
{
protected:
    // The order matters: the kinds are added and resolved first, then the record names them, then
    // the aircraft gets its services, and only then is it started with that record.
    void SetUp() override
    {
        WeaponFixture::SetUp();
        ASSERT_TRUE(AddTo(*projectiles, kBullet, WeaponFixture::Shot()));
        ASSERT_TRUE(AddTo(*projectiles, kBomb, WeaponFixture::Shot([](ShotRecord& r) { r.projectileType = ShotRecord::kBomb; })));
        ASSERT_TRUE(AddTo(*emitters, kGunEmitter, Gun(kBullet)));
        ASSERT_TRUE(AddTo(*emitters, kBombEmitter, Gun(kBomb)));
        // Both the primary and the secondary slot carry this gun. As a machine gun it follows the
        // 0.25 s repeat delay; as a power charge it fills in 1 s and launches with a charge of up
        // to 3.
        ASSERT_TRUE(AddTo(*weapons, kGun, Mount(kGunEmitter, [](WeaponPropertiesResource& r) {
            r.refireDelay = 0.1f, r.repeatDelay = 0.25f, r.chargeTime = 1.0f, r.maxChargePower = 3.0f;
        })));
        // Slots 1 and 2 join the mount's first slot, turned by 20 and 40, so one volley launches
        // three projectiles.
        ASSERT_TRUE(AddTo(*weapons, kSpread, Mount(kGunEmitter, [](WeaponPropertiesResource& r) {
            for (uint32_t slot : {1u, 2u})
                r.hasEmitter[slot] = 1, r.emitterID[slot] = kGunEmitter, r.mountAngle[slot] = slot * 20.0f;
            r.repeatDelay = 0.25f;
        })));
        ASSERT_TRUE(AddTo(*weapons, kBombBay, Mount(kBombEmitter, [](WeaponPropertiesResource& r) {
            r.refireDelay = 0.5f;
        })));
        ParticlePropertiesResource spark;
        ParticleManager::FillDefaultRecord(&spark);
        spark.imageID = kSheet;
        ASSERT_TRUE(AddTo(*particles, kSpark, spark));
        Resolve();

        record = player_test::AgileRecord();
        // Three levels allow two upgrades. The last two name the same weapon, so the second
        // upgrade raises the level without changing what is fired.
        Slot(record.primary, {kGun, kSpread, kSpread});
        Slot(record.secondary, {kGun});
        Slot(record.tertiary, {kBombBay});
        record.primaryMachineGun = 1;
        record.secondaryPowerCharge = 1;
        record.chargeParticleIndex = 0;
        // The rate follows the charge between these two values: at a charge of 0.01 it is 100 *
        // 0.01 = 1 particle a second.
        record.chargeParticleRate[0] = 0, record.chargeParticleRate[1] = 100;
        record.chargePoint2Used = 1;
        aircraft.effects = &effects;
        aircraft.tables = &tables; // its weapons' kinds are the fixture's
        aircraft.random = &world.random;
        ASSERT_TRUE(aircraft.Initialize());
        ASSERT_TRUE(aircraft.StartPlayerAircraft(0, 1000, &record, nullptr, 0, 0, 0, 32));
        // The aircraft fires only in flight, so without this the slots would stay silent.
        aircraft.SetMode(PlayerAircraft::Flying);
    }
    // Fills a slot's upgrade levels from scratch, one per ID in the given order: {kGun, kSpread,
    // kSpread} gives the indices 0, 1, 1 and a level count of 3. IDs have to be 1000 or more,
    // since the subtraction is unsigned.
    static void Slot(PlayerAircraftWeaponSlot& slot, std::initializer_list<uint32_t> ids)
    {
        slot.enabled = 1;
        slot.levelCount = 0;
        for (uint32_t id : ids)
        {
            slot.weaponID[slot.levelCount] = id;
            // The count is raised here, after the ID was stored, so that ID and index land in the
            // same level.
            slot.weaponIndex[slot.levelCount++] = id - 1000;
        }
    }
    // One world step of the fire commands, then the clock advances.
    void Fire(bool primary, bool secondary, bool tertiary)
    {
        aircraft.FirePrimaryWeapon(primary);
        aircraft.FireSecondaryWeapon(secondary);
        aircraft.FireTertiaryWeapon(tertiary);
        // Runs after the secondary trigger, so the effects see the charge of this step. The clock
        // moves last: a press made now is one step old at the next call.
        aircraft.weapons.UpdateChargeEffects(aircraft);
        Tick();
    }
    // Passes the same commands for the given time and leaves the triggers as they were; a release
    // needs a further step with false.
    void Hold(double seconds, bool primary, bool secondary, bool tertiary)
    {
        // The small margin keeps rounding in the summed clock from adding a step: 0.05 s at 0.01 s
        // a step is five calls, not six.
        for (double end = Now() + seconds; Now() < end - 1e-9;)
            Fire(primary, secondary, tertiary);
    }
    // Expects a projectile type such as ShotRecord::kBomb, not a resource ID such as kBomb.
    uint32_t LiveOf(uint32_t kind)
    {
        uint32_t n = 0;
        for (const Projectile* p : Live())
            n += p->projectileType == kind;
        return n;
    }

    PlayerAircraftPropertiesResource record{};
    PlayerAircraft aircraft;
};

TEST_F(PlayerAircraftWeaponsTest, EachSlotFiresInItsTriggerModeWithSound)
{
    ASSERT_EQ(aircraft.weapons.primaryWeapon.triggerMode, Weapon::kWeaponTriggerMachineGun);
    ASSERT_EQ(aircraft.weapons.secondaryWeapon.triggerMode, Weapon::kWeaponTriggerPowerCharge);
    ASSERT_EQ(aircraft.weapons.tertiaryWeapon.triggerMode, Weapon::kWeaponTriggerSingleShot);
    // Held for 1.5 s (a full charge), then released.
    const size_t allocations = AllocationsSoFar();
    // The machine gun fires at 0, 0.25, 0.5, 0.75, 1.0 and 1.25 s. A seventh volley would fall due
    // at 1.5 s, which is already the release step.
    Hold(1.5, true, true, true);
    // Read before the release, which spends the charge. Held for 1.5 s against a charge time of 1
    // s, the fraction stops at 1.
    const double charge = aircraft.weapons.secondaryWeapon.GetWeaponChargeFraction();
    const uint32_t heldShots[] = {aircraft.weapons.shotCounts[0], aircraft.weapons.shotCounts[1], aircraft.weapons.shotCounts[2]};
    Fire(false, false, false);
    EXPECT_EQ(AllocationsSoFar(), allocations) << "firing allocates nothing";
    // The machine gun: on the press and every 0.25 s; the bomb once; the charge nothing until released.
    EXPECT_EQ(heldShots[PlayerAircraft::kPrimarySlot], 6u);
    EXPECT_EQ(heldShots[PlayerAircraft::kSecondarySlot], 0u);
    EXPECT_EQ(heldShots[PlayerAircraft::kTertiarySlot], 1u);
    EXPECT_EQ(charge, 1.0);
    EXPECT_EQ(aircraft.weapons.shotCounts[PlayerAircraft::kSecondarySlot], 1u);
    EXPECT_EQ(LiveOf(ShotRecord::kBomb), 1u);
    // Six from the machine gun and one from the released charge; with the bomb that makes the
    // eight fire sounds below.
    EXPECT_EQ(LiveOf(ShotRecord::kBullet), 7u);
    EXPECT_NEAR(Live().back()->charge, 3.0, 1e-9) << "a full charge";
    // Every volley asked for the weapons' fire sound.
    EXPECT_EQ(FireSoundsPlayed(), 8u);
}

// Each case sets mode, maneuver and warp spin together, so nothing carries over from the case
// before. A strafe is the one maneuver here that still lets the aircraft fire.
TEST_F(PlayerAircraftWeaponsTest, NoShotsInAManeuverOrOutOfFlight)
{
    const struct
    {
        PlayerAircraft::PlayerAircraftMode mode;
        PlayerAircraft::Maneuver maneuver;
        uint32_t warpSpin;
        bool fires;
    } cases[] = {
        {PlayerAircraft::Flying, PlayerAircraft::kNoManeuver, 0, true},
        {PlayerAircraft::Flying, PlayerAircraft::kStrafe, 0, true},
        {PlayerAircraft::Flying, PlayerAircraft::kRollNegative, 0, false},
        {PlayerAircraft::Flying, PlayerAircraft::kLoop, 0, false},
        {PlayerAircraft::Flying, PlayerAircraft::kNoManeuver, 1, false},
        {PlayerAircraft::Parked, PlayerAircraft::kNoManeuver, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.maneuver << " " << c.warpSpin);
        list->TerminateAll();
        aircraft.mode = c.mode;
        aircraft.maneuver = c.maneuver;
        aircraft.warpSpin = c.warpSpin;
        // Shorter than the 0.25 s repeat delay, so the machine gun fires once; with the single
        // bomb that makes two projectiles.
        Hold(0.2, true, false, true);
        // Releases the triggers and outlasts the bomb bay's 0.5 s refire delay, so the next case
        // starts ready to fire.
        Hold(0.5, false, false, false);
        EXPECT_EQ(Live().size(), c.fires ? 2u : 0u);
    }
}

// Escorts fire copies of the slot weapons with the aircraft's trigger: three
// volleys for one pull, one counted; their copies keep the level they started
// with; once leaving they fire no more.
TEST_F(PlayerAircraftWeaponsTest, EscortsFireCopiesOfTheSlotWeaponsUntilTheyLeave)
{
    aircraft.StartEscortMode(1);
    Hold(0.05, false, false, true);
    // Rearms the single-shot trigger and lets the refire delay pass, so that the later pull can
    // fire again.
    Hold(0.6, false, false, false);
    EXPECT_EQ(LiveOf(ShotRecord::kBomb), 3u);
    EXPECT_EQ(aircraft.weapons.shotCounts[PlayerAircraft::kTertiarySlot], 1u);
    EXPECT_EQ(aircraft.escorts.escort2Weapons[PlayerAircraft::kTertiarySlot].triggerMode, Weapon::kWeaponTriggerSingleShot);
    EXPECT_EQ(aircraft.escorts.escort1Weapons[PlayerAircraft::kPrimarySlot].triggerMode, Weapon::kWeaponTriggerMachineGun);

    ASSERT_TRUE(aircraft.UpgradePrimaryWeapon(99999999));
    EXPECT_EQ(aircraft.weapons.primaryWeapon.weaponID, kSpread);
    EXPECT_EQ(aircraft.escorts.escort1Weapons[PlayerAircraft::kPrimarySlot].weaponID, kGun);

    // Past the escort time the escorts leave and hold their fire.
    for (int i = 0; i < 50; i++)
    {
        // Fire does not update the escorts, so they are stepped here. The two holds took 0.65 s;
        // 50 steps bring the time since the start to 1.15 s.
        aircraft.escorts.UpdateEscortMode(aircraft);
        Tick();
    }
    ASSERT_EQ(aircraft.escorts.escortLeaving, 1u);
    list->TerminateAll();
    Hold(0.05, false, false, true);
    // The one bomb is the aircraft's own; with the escorts still firing there would be three.
    EXPECT_EQ(LiveOf(ShotRecord::kBomb), 1u);
}

// A mecha image twice as wide as the aircraft spreads every weapon's mounts
// and scales each emitter's damage by 2 until the dissolve begins.
TEST_F(PlayerAircraftWeaponsTest, MechaModeSpreadsTheMountsAndScalesTheDamage)
{
    const auto plane = EffectsTestState::MakeSheet(1, 0.0, 0, 32);
    const auto mecha = EffectsTestState::MakeSheet(1, 0.0, 0, 64);
    aircraft.properties.normalImageEnabled = 1;
    aircraft.images.normalImage = plane.get();
    aircraft.images.mechaImage = mecha.get();
    aircraft.mecha.mechaImageActive = 1;
    // Needs the images set above: the scale is the ratio of the sheet sizes, 64 / 32 = 2.
    aircraft.InitializeMechaMode(2);
    EXPECT_EQ(aircraft.mecha.mechaSourceImage, mecha.get());
    EXPECT_FLOAT_EQ(aircraft.mecha.mechaScale, 2.0f);
    for (const Weapon* weapon : {&aircraft.weapons.primaryWeapon, &aircraft.weapons.secondaryWeapon, &aircraft.weapons.tertiaryWeapon})
    {
        EXPECT_EQ(weapon->scale, 2.0);
        for (uint32_t i = 0; i < Weapon::kSlots; i++)
            EXPECT_EQ(weapon->emitters[i].scale, weapon->hasEmitter[i] != 0 ? 2.0 : 1.0) << i;
    }
    Hold(0.05, true, false, false);
    ASSERT_EQ(Live().size(), 1u);
    const double mechaDamage = Live().back()->damage;
    // Running 0.02 s past the start of the dissolve gives at least one update at or after it,
    // which puts the scales back to 1. The steps without fire also release the trigger for the
    // second shot.
    while (Now() < aircraft.mecha.dissolveStartTime + 0.02)
    {
        aircraft.mecha.UpdateMechaMode(aircraft);
        Fire(false, false, false);
    }
    EXPECT_EQ(aircraft.weapons.primaryWeapon.scale, 1.0);
    EXPECT_EQ(aircraft.weapons.primaryWeapon.emitters[0].scale, 1.0);
    list->TerminateAll();
    Hold(0.05, true, false, false);
    ASSERT_EQ(Live().size(), 1u);
    // Without this check, two damages of 0 would satisfy the comparison below.
    EXPECT_GT(mechaDamage, 0.0);
    EXPECT_DOUBLE_EQ(mechaDamage, 2.0 * Live().back()->damage);
    // The sheets end with this test body while the aircraft lives on in the fixture, so its image
    // pointers are cleared first.
    aircraft.images = PlayerAircraftImages{};
}

TEST_F(PlayerAircraftWeaponsTest, UpgradesRaiseLevelsUpToTheListAndSwitchOnlyTheirSlot)
{
    // Primary: 3 levels, two upgrades; tertiary: 1 level, none; a level naming no weapon, none either.
    EXPECT_TRUE(aircraft.UpgradePrimaryWeapon(99999999));
    EXPECT_TRUE(aircraft.UpgradePrimaryWeapon(99999999));
    EXPECT_FALSE(aircraft.UpgradePrimaryWeapon(99999999));
    EXPECT_EQ(aircraft.weapons.primaryLevel, 2u);
    EXPECT_FALSE(aircraft.UpgradeTertiaryWeapon(99999999));
    EXPECT_EQ(aircraft.weapons.tertiaryLevel, 0u);
    Hold(0.1, true, false, false);
    EXPECT_EQ(Live().size(), 3u) << "the spread's three slots";
    EXPECT_EQ(aircraft.weapons.primaryWeapon.triggerMode, Weapon::kWeaponTriggerMachineGun) << "kept over the restart";

    aircraft.weapons.tertiaryTriggerMode = Weapon::kWeaponTriggerSingleShot;
    aircraft.weapons.primaryTriggerMode = Weapon::kWeaponTriggerSingleShot;
    EXPECT_TRUE(aircraft.UpgradePowerChargeMode(1000));
    // The primary was set to single shot just above, so finding it unchanged shows that the
    // power-charge upgrade left it alone. The machine-gun upgrade then changes it, down to the
    // weapon itself.
    EXPECT_EQ(aircraft.weapons.primaryTriggerMode, Weapon::kWeaponTriggerSingleShot);
    EXPECT_TRUE(aircraft.UpgradeMachineGunMode(1000));
    EXPECT_EQ(aircraft.weapons.primaryWeapon.triggerMode, Weapon::kWeaponTriggerMachineGun);
    EXPECT_EQ(aircraft.weapons.secondaryWeapon.triggerMode, Weapon::kWeaponTriggerPowerCharge);
    EXPECT_EQ(aircraft.weapons.tertiaryWeapon.triggerMode, Weapon::kWeaponTriggerSingleShot);

    // A slot whose level names a weapon that is not loaded stays silent.
    record.tertiary.weaponID[0] = kMissing;
    // Only the ID in the record was changed; its index still points at the loaded bomb bay. The
    // slot falls silent because reload and restart go by the ID.
    ASSERT_TRUE(aircraft.ReloadAircraftProperties(&record, nullptr));
    aircraft.RestartWeapons();
    list->TerminateAll();
    Hold(0.2, false, false, true);
    EXPECT_TRUE(Live().empty());
}

TEST_F(PlayerAircraftWeaponsTest, AChargeStartsOneParticlePerPointAndStepAtMost)
{
    aircraft.weapons.chargeParticle1Accumulator = 2.5f;
    Fire(false, true, false); // the press: the charge starts at 0
    EXPECT_EQ(particleList->numberObjects, 0u) << "no charge yet, no particles";
    Fire(false, true, false);
    EXPECT_EQ(particleList->numberObjects, 2u) << "one at each charge point";
    // The second step adds 0.01 s at rate 1 to the preset 2.5 and takes off one particle: 2.51 - 1
    // = 1.51. More than one whole particle was due, yet each point started just one.
    EXPECT_NEAR(aircraft.weapons.chargeParticle1Accumulator, 1.5 + 0.01 * aircraft.weapons.chargeParticle1CurrentRate, 1e-4);
    EXPECT_NEAR(aircraft.weapons.chargeParticle1CurrentRate, 100.0 * 0.01, 1e-4);

    // Another secondary mode: no charge effects at all.
    aircraft.weapons.secondaryTriggerMode = Weapon::kWeaponTriggerSingleShot;
    aircraft.weapons.chargeParticle1Accumulator = 5.0f;
    aircraft.weapons.UpdateChargeEffects(aircraft);
    // An untouched accumulator shows that the update leaves before adding or spending anything.
    EXPECT_EQ(aircraft.weapons.chargeParticle1Accumulator, 5.0f);
}

TEST_F(PlayerAircraftWeaponsTest, OnlyAFullChargeReleasedStartsADistortion)
{
    int32_t distortionsOff = 0;
    DistortionList distortions;
    distortions.videoTimer = &state.timer;
    ASSERT_TRUE(distortions.Initialize(&distortionsOff));
    ASSERT_TRUE(distortions.SetUpDistortions());
    aircraft.distortionList = &distortions;
    record.chargeDistortionType = 3;
    // The distortion type was set after the aircraft had started, so the record is loaded again
    // and the weapons restarted before the first charge.
    ASSERT_TRUE(aircraft.ReloadAircraftProperties(&record, nullptr));
    aircraft.RestartWeapons();
    auto live = [&] {
        int n = 0;
        for (int i = 0; i < DistortionList::kDistortionCount; ++i)
            n += distortions.objects[i].objectActive ? 1 : 0;
        return n;
    };
    // Charge time 1 s: released 0.99 s after the press, then a full second after it.
    const struct
    {
        double held;
        int distortions;
    } cases[] = {{0.99, 0}, {1.0, 1}};
    // Distortions are not cleared between cases, so the case expecting none has to come first.
    // Shot counts also run on, hence the comparison with the count before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.held);
        const uint32_t before = aircraft.weapons.shotCounts[PlayerAircraft::kSecondarySlot];
        Hold(c.held, false, true, false);
        Fire(false, false, false);
        // A partial charge still fires its shot; only the distortion depends on a full one.
        EXPECT_EQ(aircraft.weapons.shotCounts[PlayerAircraft::kSecondarySlot], before + 1);
        EXPECT_EQ(live(), c.distortions);
    }
}

} // namespace
