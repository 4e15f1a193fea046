#include "BossLayerManager.h"

namespace {

constexpr LayerKindDescription kKind{"BossLayerManager", "boss", "Boss", FourCharCode("LYRO"), 90000, 100, 90000, 90100, &layer_editing::kBossLayer};

} // namespace

BossLayerManager::BossLayerManager() : MapLayerManager(kKind)
{
}
