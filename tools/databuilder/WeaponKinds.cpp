// The demo scenario's emitters and weapons, and the weapon slots of its
// three aircraft: a gun (twin, then quad tracers), a five-way spread of
// splitting bullets, a pair of homing missiles and a bomb, each with the
// demo projectile kinds they launch and the "Laser fire" sound; and the four
// weapons of the demo enemy aircraft (a gun, a bomb rack, missiles and a
// light gun) on the same emitters, but for the fighters' gun, which has its own.
#include <utility>

#include "DataBuilder.h"
#include "EmitterManager.h"
#include "WeaponManager.h"

namespace {

constexpr uint32_t kFireSound = 1000;  // the "Laser fire" category
constexpr uint32_t kSparkParticle = 1000;

// Projectile kinds of ProjectileKinds().
constexpr uint32_t kTracer = 1000, kMissile = 1001, kBomb = 1003, kSplitter = 1004;

// Emitters. The enemy fighters' guns have one of their own: harder hitting
// and quicker than the player's gun emitter, so that a fighter on a pilot's
// tail is a threat at Medium.
constexpr uint32_t kGunEmitter = 1000, kSpreadEmitter = 1001, kMissileEmitter = 1002, kBombEmitter = 1003,
                   kEnemyGunEmitter = 1004;
// Weapons.
constexpr uint32_t kTwinGun = 1000, kQuadGun = 1001, kSpread = 1002, kMissilePair = 1003, kBombBay = 1004;
// The enemy aircraft's weapons (EnemyPlans.cpp names them). Their emitters
// fire on their own delays and bursts while the player is near.
constexpr uint32_t kEnemyGun = 1100, kEnemyBombRack = 1101, kEnemyMissiles = 1102, kEnemyLightGun = 1103;

struct Mount
{
    float x, y, angle;
};

} // namespace

const std::vector<DataBuilder::EmitterKind>& DataBuilder::EmitterKinds()
{
    using Record = EmitterPropertiesResource;
    auto kind = [](uint32_t id, const char* description, uint32_t projectile, float damage, auto change) {
        EmitterKind made{id, description, {}};
        EmitterManager::FillDefaultRecord(&made.record);
        made.record.projectileID = projectile;
        made.record.damage = damage;
        change(made.record);
        return made;
    };
    static const std::vector<EmitterKind> kinds = {
        kind(kGunEmitter, "Gun: tracer", kTracer, 2.0f, [](Record& r) {
            r.hasMuzzleParticles = 1, r.muzzleParticleID = kSparkParticle, r.muzzleParticleCount = 2;
            r.delayMin = 1.0f, r.delayMax = 2.0f, r.intervalMin = r.intervalMax = 0.15f;
            r.burstMin = 2, r.burstMax = 4;
        }),
        kind(kSpreadEmitter, "Spread: splitter", kSplitter, 1.5f, [](Record& r) {
            r.hasMuzzleParticles = 1, r.muzzleParticleID = kSparkParticle, r.muzzleParticleCount = 3;
            r.particlesAlongShot = 1, r.particleSpeedMin = 20, r.particleSpeedMax = 60;
        }),
        kind(kMissileEmitter, "Launcher: homing missile", kMissile, 8.0f, [](Record& r) {
            r.delayMin = 2.0f, r.delayMax = 4.0f;
            r.hasFireSound = 1, r.fireSoundID = kFireSound;
        }),
        kind(kBombEmitter, "Bay: iron bomb", kBomb, 20.0f, [](Record&) {}),
        kind(kEnemyGunEmitter, "Enemy gun: tracer", kTracer, 4.0f, [](Record& r) {
            r.hasMuzzleParticles = 1, r.muzzleParticleID = kSparkParticle, r.muzzleParticleCount = 2;
            r.delayMin = 0.8f, r.delayMax = 1.6f, r.intervalMin = r.intervalMax = 0.15f;
            r.burstMin = 2, r.burstMax = 4;
        }),
    };
    return kinds;
}

const std::vector<DataBuilder::WeaponKind>& DataBuilder::WeaponKinds()
{
    using Record = WeaponPropertiesResource;
    auto kind = [](uint32_t id, const char* description, uint32_t emitter, std::initializer_list<Mount> mounts,
                   auto change) {
        WeaponKind made{id, description, {}};
        WeaponManager::FillDefaultRecord(&made.record);
        uint32_t slot = 0;
        for (const Mount& mount : mounts)
        {
            made.record.hasEmitter[slot] = 1;
            made.record.emitterID[slot] = emitter;
            made.record.mountX[slot] = mount.x;
            made.record.mountY[slot] = mount.y;
            made.record.mountAngle[slot] = mount.angle;
            slot++;
        }
        made.record.hasFireSound = 1;
        made.record.fireSoundID = kFireSound;
        change(made.record);
        return made;
    };
    static const std::vector<WeaponKind> kinds = {
        kind(kTwinGun, "Gun: twin tracers", kGunEmitter, {{-6, 14, 0}, {6, 14, 0}}, [](Record& r) {
            r.refireDelay = 0.08f, r.repeatDelay = 0.12f;
        }),
        kind(kQuadGun, "Gun: quad tracers", kGunEmitter, {{-10, 10, 355}, {-4, 16, 0}, {4, 16, 0}, {10, 10, 5}},
             [](Record& r) { r.refireDelay = 0.08f, r.repeatDelay = 0.1f; }),
        kind(kSpread, "Spread: five-way fan", kSpreadEmitter,
             {{-8, 8, 330}, {-4, 12, 345}, {0, 16, 0}, {4, 12, 15}, {8, 8, 30}},
             [](Record& r) { r.refireDelay = 0.3f, r.repeatDelay = 0.35f; }),
        kind(kMissilePair, "Missile: pair", kMissileEmitter, {{-12, 2, 350}, {12, 2, 10}}, [](Record& r) {
            r.refireDelay = 0.6f, r.chargeTime = 1.5f, r.maxChargePower = 3.0f;
        }),
        kind(kBombBay, "Bomb: iron", kBombEmitter, {{0, -4, 0}}, [](Record& r) { r.refireDelay = 0.8f; }),
        kind(kEnemyGun, "Enemy gun: twin tracers", kEnemyGunEmitter, {{-5, 12, 0}, {5, 12, 0}}, [](Record&) {}),
        kind(kEnemyBombRack, "Enemy bomb rack", kBombEmitter, {{-6, 0, 0}, {6, 0, 0}},
             [](Record& r) { r.refireDelay = 1.0f; }),
        kind(kEnemyMissiles, "Enemy missiles: pair", kMissileEmitter, {{-10, 2, 350}, {10, 2, 10}},
             [](Record&) {}),
        kind(kEnemyLightGun, "Enemy light gun: one tracer", kGunEmitter, {{0, 14, 0}}, [](Record&) {}),
    };
    return kinds;
}

void DataBuilder::ArmAircraft(uint32_t number, PlayerAircraftPropertiesResource& record)
{
    struct Arms
    {
        std::initializer_list<uint32_t> primary, secondary, tertiary;
        bool machineGun, powerCharge;
    };
    // The Kestrel shows the three trigger modes: a machine-gun primary, a
    // power-charge secondary and a single-shot tertiary.
    const Arms arms[3] = {
        {{kTwinGun, kQuadGun}, {kMissilePair}, {kBombBay}, true, true},
        {{kTwinGun}, {kBombBay}, {kMissilePair}, true, false},
        {{kSpread, kQuadGun}, {kMissilePair}, {kBombBay}, false, true},
    };
    if (number >= 3)
        return;
    const Arms& a = arms[number];
    for (auto [slot, ids] : {std::pair{&record.primary, a.primary}, std::pair{&record.secondary, a.secondary},
                             std::pair{&record.tertiary, a.tertiary}})
    {
        slot->enabled = 1;
        uint32_t level = 0;
        for (uint32_t id : ids)
            slot->weaponID[level++] = id;
        slot->levelCount = level;
    }
    record.primaryMachineGun = a.machineGun ? 1 : 0;
    record.secondaryPowerCharge = a.powerCharge ? 1 : 0;
    if (a.powerCharge)
    {
        record.chargeParticleID = kSparkParticle;
        record.chargeParticleRate[0] = 5.0f;
        record.chargeParticleRate[1] = 40.0f;
        record.chargePoint1[1] = 18.0f;
    }
}

void DataBuilder::AddWeapons(std::vector<Record>& records)
{
    for (const EmitterKind& kind : EmitterKinds())
    {
        std::vector<uint8_t> bytes(sizeof(EmitterPropertiesResource));
        EmitterManager::WriteRecord(kind.record, ResourceLayout::kBigEndian, bytes.data());
        records.push_back({EmitterPropertiesResource::kType, kind.id, kind.description, std::move(bytes)});
    }
    for (const WeaponKind& kind : WeaponKinds())
    {
        std::vector<uint8_t> bytes(sizeof(WeaponPropertiesResource));
        WeaponManager::WriteRecord(kind.record, ResourceLayout::kBigEndian, bytes.data());
        records.push_back({WeaponPropertiesResource::kType, kind.id, kind.description, std::move(bytes)});
    }
}
