// The status checks the record managers of several families make alike: one
// rule over fields of the same name, whichever family's record holds them
// (where families spell a field two or three ways, the rule names each).
// Each answers for one record, as FamilyRecordManager::CountPassing asks:
// `check(record, index)`.
#pragma once

#include <cstdint>

#include "PropertiesReferences.h"

namespace family_checks {

using properties_references::kNone;
using properties_references::UsedAndResolved;

// The number of the manager's records with a normal image whose sprite was
// loaded, through `count`; true when all have one.
template <typename Manager>
bool NormalImages(const Manager& manager, uint32_t* count)
{
    return manager.CountPassing(count, [&manager](const auto& r, uint32_t i) {
        return r.hasNormalImage == 1 && manager.ImagesAt(i)->normalImage != nullptr;
    });
}

// The same for the records drawn as a body under a top: either one flagged
// and loaded.
template <typename Manager>
bool BodyOrTopImages(const Manager& manager, uint32_t* count)
{
    return manager.CountPassing(count, [&manager](const auto& r, uint32_t i) {
        const auto* loaded = manager.ImagesAt(i);
        return (r.bodyImageFlag == 1 && loaded->body != nullptr) || (r.topImageFlag == 1 && loaded->top != nullptr);
    });
}

inline constexpr auto primaryWeapon = [](const auto& r, uint32_t) {
    return UsedAndResolved(r.hasPrimaryWeapon, r.primaryWeaponIndex);
};

// Its impact (death) explosion is used and resolved: kept as a `has...`
// word, as a `...Flag` word beside its index, or as one struct.
inline constexpr auto impactExplosion = [](const auto& r, uint32_t) {
    if constexpr (requires { r.hasImpactExplosion; })
        return UsedAndResolved(r.hasImpactExplosion, r.impactExplosionIndex);
    else if constexpr (requires { r.impactExplosionFlag; })
        return UsedAndResolved(r.impactExplosionFlag, r.impactExplosionIndex);
    else
        return UsedAndResolved(r.impactExplosion);
};

inline constexpr auto deathExplosion = [](const auto& r, uint32_t) {
    if constexpr (requires { r.hasDeathExplosion; })
        return UsedAndResolved(r.hasDeathExplosion, r.deathExplosionIndex);
    else if constexpr (requires { r.deathExplosionFlag; })
        return UsedAndResolved(r.deathExplosionFlag, r.deathExplosionIndex);
    else
        return UsedAndResolved(r.deathExplosion);
};

inline constexpr auto turrets = [](const auto& r, uint32_t) { return r.turretCount != 0; };

inline constexpr auto manufacturer = [](const auto& r, uint32_t) {
    return r.manufacturerName[0] != 0 || r.modelName[0] != 0;
};

inline constexpr auto collisionDamage = [](const auto& r, uint32_t) { return r.collisionDamage > 0.0f; };

// The first of its collision circles is in use and has a size.
inline constexpr auto collisionCircle = [](const auto& r, uint32_t) {
    return r.collisionCircleCount != 0 && r.collisionCircleEnabled[0] == 1 && r.collisionCircleRadius[0] > 0.0f;
};

// It scores when destroyed, at the start or from some level on; the air
// barriers and air bosses call the first score their `score` and `baseScore`.
inline constexpr auto destructionScore = [](const auto& r, uint32_t) {
    if constexpr (requires { r.destructionScore; })
        return r.destructionScore != 0 || r.destructionScorePerLevel != 0;
    else if constexpr (requires { r.baseScore; })
        return r.baseScore != 0 || r.scorePerLevel != 0;
    else
        return r.score != 0 || r.scorePerLevel != 0;
};

// It notices the player from further than 32 units away.
inline constexpr auto awarenessDistance = [](const auto& r, uint32_t) { return r.awarenessDistance > 32.0f; };

} // namespace family_checks
