/*
 * Hands the shared MapLayerManager a constant description of the 'LYRR' layers; reading, storing
 * and setting up run in that base.
 */
#include "AirBarrierLayerManager.h"

namespace {

constexpr uint32_t kFirst = AirBarrierLayerManager::kFirstID;
constexpr LayerKindDescription kKind{"AirBarrierLayerManager", "air barrier", "Air barrier", FourCharCode("LYRR"),
                                     kFirst, 100, kFirst, kFirst + 100, &layer_editing::kAirBarrierLayer};

} // namespace

AirBarrierLayerManager::AirBarrierLayerManager() : MapLayerManager(kKind)
{
}
