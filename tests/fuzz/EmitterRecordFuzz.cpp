// Arbitrary bytes as emitter records (cut as WeaponFuzzWorld.h describes),
// read by the emitter manager from a container of the byte order the first
// byte chooses; every emitter kept is started for both sides and every aim
// (and one aim that does not exist), armed and run through its timed cycle,
// and fired on demand with a charge. Nothing may crash or read out of bounds.
#include "Emitter.h"
#include "FuzzSetUp.h"
#include "SharedWorld.h"
#include "WeaponFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WeaponWorld& world = fuzz::TheWeaponWorld();
    if (size < 2)
        return 0;
    fuzz::ByteOrderGuard orderGuard;
    MResourceFile file;
    if (fuzz::OpenRecords(data, size, EmitterPropertiesResource::kType, EmitterPropertiesResource::kVersion,
                          sizeof(EmitterPropertiesResource), world, file))
    {
        emitterManager.ReadEmitterResources(&file, nullptr);
        file.CloseResourceFile();
    }
    MFile::currentEndianness = MFile::hostEndianness;
    static Emitter emitters[4];
    const uint32_t aims[4] = {Emitter::kEmitterAimStraight, Emitter::kEmitterAimTarget,
                              Emitter::kEmitterAimPredictive, 7};
    for (uint32_t i = 0; i < emitterManager.ResourceCount(); i++)
    {
        const uint32_t id = emitterManager.GetResourceIDFromIndex(i);
        for (uint32_t a = 0; a < 4; a++)
        {
            Emitter& emitter = emitters[a];
            emitter.effects = &world.effects;
            FUZZ_REQUIRE(emitter.Initialize(&world.tables));
            const auto owner = (i + a) & 1 ? Projectile::kProjectileOwnerAirEnemy : Projectile::kProjectileOwnerPlayer;
            emitter.StartEmitter(id, owner, static_cast<Emitter::EmitterAim>(aims[a]), 100, 100, 3, -4, 0.5, 10, 200,
                                 150, -20, 5);
            emitter.state = Emitter::kEmitterStateArmed;
        }
        fuzz::RunSteps(world, 40, [&](int step) {
            for (Emitter& emitter : emitters)
            {
                emitter.Update();
                if (step % 13 == 0)
                    emitter.FireEmitter(120, 90, 0, 10, 1.0, 0, true, 0.5 + step);
            }
        });
    }
    emitterManager.DeleteResources(0, UINT32_MAX);
    return 0;
}
