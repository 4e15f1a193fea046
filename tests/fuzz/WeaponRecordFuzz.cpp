// Arbitrary bytes as weapon records (cut as WeaponFuzzWorld.h describes),
// read by the weapon manager from a container of the byte order the first
// byte chooses, over two emitters of the test's own (a gun firing bullets and
// a bay dropping bombs); every weapon kept is started, armed, moved and
// fired in the three trigger modes and in the plain form, and its kind and
// status tests asked. Nothing may crash or read out of bounds.
#include "FuzzSetUp.h"
#include "SharedWorld.h"
#include "Weapon.h"
#include "WeaponFuzzWorld.h"

namespace {

void AddEmitters()
{
    for (uint32_t projectile : {1000u, 1003u})
    {
        EmitterPropertiesResource r;
        EmitterManager::FillDefaultRecord(&r);
        r.projectileID = projectile;
        r.delayMin = r.delayMax = 0.05f;
        r.intervalMin = r.intervalMax = 0.02f;
        r.burstMax = 3;
        auto* resource = new MResource();
        resource->CreateResource(EmitterPropertiesResource::kType, projectile, "emitter", sizeof(r), &r);
        emitterManager.AddResource(resource);
    }
    emitterManager.UpdateExternalReferences();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WeaponWorld& world = fuzz::TheWeaponWorld();
    if (size < 2)
        return 0;
    fuzz::ByteOrderGuard orderGuard;
    AddEmitters();
    MResourceFile file;
    if (fuzz::OpenRecords(data, size, WeaponPropertiesResource::kType, WeaponPropertiesResource::kVersion,
                          sizeof(WeaponPropertiesResource), world, file))
    {
        weaponManager.ReadWeaponResources(&file, nullptr);
        file.CloseResourceFile();
    }
    MFile::currentEndianness = MFile::hostEndianness;
    static Weapon weapon;
    uint32_t count = 0;
    weaponManager.StatusWeaponsHaveEmitters(&count);
    weaponManager.StatusWeaponsHaveProjectiles(&count);
    for (uint32_t i = 0; i < weaponManager.ResourceCount(); i++)
    {
        weaponManager.WeaponHasBomb(i);
        weapon.effects = &world.effects;
        FUZZ_REQUIRE(weapon.Initialize(&world.tables));
        const auto owner = i & 1 ? Projectile::kProjectileOwnerGroundEnemy : Projectile::kProjectileOwnerPlayer;
        weapon.StartWeapon(weaponManager.GetResourceIDFromIndex(i), owner, Emitter::kEmitterAimTarget, 50, 60, 1, 2,
                           0.3, 5, 0, 0, 0, 0);
        weapon.Activate();
        fuzz::RunSteps(world, 60, [&](int step) {
            weapon.triggerMode = static_cast<uint32_t>(step / 20);
            weapon.UpdateProperties(50 + step, 60, 1, 2, 0.3 + step * 0.1, 5, 300, 200, -10, 0);
            weapon.Update();
            weapon.FireWeapon(step % 7 < 4, 50 + step, 60, 1, 2, 0.3, 5);
            if (step == 59)
                weapon.FireWeapon(50, 60, 1, 2, 0.3, 5);
            weapon.GetWeaponChargeFraction();
        });
        weapon.Deactivate();
    }
    weaponManager.DeleteResources(0, UINT32_MAX);
    emitterManager.DeleteResources(0, UINT32_MAX);
    return 0;
}
