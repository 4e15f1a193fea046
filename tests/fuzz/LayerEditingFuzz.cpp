// The layer managers' editing members on any bytes: a stored layer of any
// kind is compared with a copy of itself, renumbered and listed for a level.
// A layer found equal is found under its own ID; renumbering never changes
// its length.
// Nothing may crash, leak or read out of bounds.
//
// Input: byte 0 chooses the kind (its value modulo 10); the rest is the record.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "AirBarrierLayerManager.h"
#include "AmbientSoundLayerManager.h"
#include "BackgroundLayerManager.h"
#include "BossLayerManager.h"
#include "ExtraLayerManager.h"
#include "FuzzSetUp.h"
#include "GroundUnitLayerManager.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "MapBarrierLayerManager.h"
#include "ParticleLayerManager.h"
#include "ResourceListManager.h"
#include "TileLayerManager.h"
#include "TypeLayerManager.h"
#include "ScenarioRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    LayerResourceManager* const managers[] = {
        &backgroundLayerManager, &tileLayerManager,      &extraLayerManager,        &groundUnitLayerManager,
        &airBarrierLayerManager, &typeLayerManager,      &particleLayerManager,     &bossLayerManager,
        &ambientSoundLayerManager, &mapBarrierLayerManager};
    LayerResourceManager& manager = *managers[data[0] % 10];
    FUZZ_REQUIRE(manager.IsInitialized() || manager.Initialize());
    const uint8_t none = 0;
    const uint32_t length = static_cast<uint32_t>(size - 1);
    const uint8_t* record = length > 0 ? data + 1 : &none;

    auto stored = std::make_unique<MResource>();
    uint32_t id = 0;
    if (!stored->CreateResource(manager.ResourceType(), 1, "Fuzz", length, record) ||
        !manager.InitializeFromResource(stored.get(), manager.Kind().firstID, &id))
        return 0;
    stored.release();

    MResource copy;
    if (!copy.CreateResource(manager.ResourceType(), 2, "Fuzz", length, record))
        __builtin_trap();
    uint32_t found = 0;
    if (manager.DoesResourceAlreadyExist(&copy, &found) && found != id)
        __builtin_trap();

    MResourceIDTranslator translator;
    for (uint32_t type : {FourCharCode("SPRT"), FourCharCode("EGND"), FourCharCode("EBAR"), FourCharCode("MBAR"),
                          FourCharCode("PART"), FourCharCode("SEFF")})
        for (uint32_t old : {0u, 1u, 20005u, 30000u + 0x7FFF, 40001u})
            translator.AddNewTranslation(type, old, old * 3 + 70000);
    MResourceIDTranslator::resourceIDTranslator = &translator;
    manager.TranslateResourceIDs(&copy);
    manager.TranslateResourceIDs(&copy, 0);
    MResourceIDTranslator::resourceIDTranslator = nullptr;
    if (copy.GetResourceLength() != length)
        __builtin_trap();

    ResourceListManager lists;
    ResourceListManager* const savedLists = ResourceListManager::resourceListManager;
    ResourceListManager::resourceListManager = &lists;
    manager.AddResourceListInfo(3, id);
    ResourceListManager::resourceListManager = savedLists;

    manager.DeleteResource(id, true);
    return 0;
}
