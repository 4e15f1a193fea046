// The references the ground and snake bosses' records hold under the same
// names, described once for both families' References steps, in the order
// both resolve and list them.
#pragma once

#include "ReferenceWalk.h"

namespace boss_references {

// The aircraft of the launch bays (listed while the bays are on), then the
// drone, impact, death-start and spare sounds.
template <typename Manager, typename Record>
void LaunchBaysAndSounds(const Manager& family, ReferenceWalk& walk, Record& r)
{
    using namespace family_references;
    walk.Run(family.enemyAircraftManager, r.launchBayAircraftID, r.launchBayAircraftIndex,
             Flagged(r.launchBayUsed, r.launchBaysEnabled == 1), kEnemyAircraft);
    for (auto* sound : {&r.droneSound, &r.impactSound, &r.deathStartSound, &r.spareSound2})
        walk(family.soundCategoryManager, *sound, kSoundCategory);
}

// The pilot's four radio messages.
template <typename Manager, typename Record>
void RadioMessages(const Manager& family, ReferenceWalk& walk, Record& r)
{
    for (auto* message : {&r.messageEnter, &r.messageLeave, &r.messageTaunt, &r.messageDeath})
        walk(family.soundCategoryManager, *message, family_references::kSoundCategory);
}

} // namespace boss_references
