// The status checks the record managers of several families make alike: one
// rule over fields of the same name, whichever family's record holds them.
// Each answers for one record, as FamilyRecordManager::CountPassing asks:
// `check(record, index)`.
#pragma once

#include <cstdint>

#include "PropertiesReferences.h"

namespace family_checks {

using properties_references::kNone;

// The number of the manager's records with a normal image whose sprite was
// loaded, through `count`; true when all have one.
template <typename Manager>
bool NormalImages(const Manager& manager, uint32_t* count)
{
    return manager.CountPassing(count, [&manager](const auto& r, uint32_t i) {
        return r.hasNormalImage == 1 && manager.ImagesAt(i)->normalImage != nullptr;
    });
}

inline constexpr auto primaryWeapon = [](const auto& r, uint32_t) {
    return r.hasPrimaryWeapon == 1 && r.primaryWeaponIndex != kNone;
};

inline constexpr auto impactExplosion = [](const auto& r, uint32_t) {
    return r.hasImpactExplosion == 1 && r.impactExplosionIndex != kNone;
};

inline constexpr auto deathExplosion = [](const auto& r, uint32_t) {
    return r.hasDeathExplosion == 1 && r.deathExplosionIndex != kNone;
};

inline constexpr auto manufacturer = [](const auto& r, uint32_t) {
    return r.manufacturerName[0] != 0 || r.modelName[0] != 0;
};

inline constexpr auto collisionDamage = [](const auto& r, uint32_t) { return r.collisionDamage > 0.0f; };

// The first of its collision circles is in use and has a size.
inline constexpr auto collisionCircle = [](const auto& r, uint32_t) {
    return r.collisionCircleCount != 0 && r.collisionCircleEnabled[0] == 1 && r.collisionCircleRadius[0] > 0.0f;
};

inline constexpr auto destructionScore = [](const auto& r, uint32_t) {
    return r.destructionScore != 0 || r.destructionScorePerLevel != 0;
};

// It notices the player from further than 32 units away.
inline constexpr auto awarenessDistance = [](const auto& r, uint32_t) { return r.awarenessDistance > 32.0f; };

} // namespace family_checks
