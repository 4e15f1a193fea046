/*
 * Describes the 'LYRO' layers to the shared manager; their editing format compares one fixed
 * record and names no other resource.
 */
#include "BossLayerManager.h"

namespace {

constexpr uint32_t kFirst = BossLayerManager::kFirstID;
constexpr LayerKindDescription kKind{"BossLayerManager", "boss", "Boss", FourCharCode("LYRO"),
                                     kFirst, 100, kFirst, kFirst + 100, &layer_editing::kBossLayer};

} // namespace

BossLayerManager::BossLayerManager() : MapLayerManager(kKind)
{
}
