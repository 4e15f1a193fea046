// The level script's table filled with the game's own families: the enemy
// aircraft, helicopters, rogues, the air, ground and snake bosses, the wave
// goodies and the ground units it counts, each by its kind's row (the hooks
// live in the kind's own file under kinds/). Every start hands the enemies
// the carrier's launch references. The boss layer's placements are there
// for every family.
#include "AircraftProgressionManager.h"
#include "BossLayer.h"
#include "HudItems.h"
#include "LevelScript.h"
#include "PlayerAircraft.h"
#include "World.h"
#include "WorldKinds.h"
#include "WorldTables.h"

namespace {

// A lost aircraft's replacement waits for the guide to finish speaking.
bool SpeechSlotFree(World& w)
{
    return w.hud.SpeechSlotFree();
}

// The fleet's plan, as the world's table names it.
AircraftProgressionManager* Progression(const World& w)
{
    return w.tables->records.aircraftProgression;
}

void UpdateCurrentAircraft(World& w)
{
    if (AircraftProgressionManager* progression = Progression(w); progression != nullptr)
        progression->UpdateCurrentAircraft(WorldFleet(w));
}

bool CanBuyAuthorizedPlane(World& w)
{
    AircraftProgressionManager* progression = Progression(w);
    return progression != nullptr && progression->CanBuyAuthorizedPlane(WorldFleet(w));
}

bool AutomaticallyBuyBestPlane(World& w)
{
    AircraftProgressionManager* progression = Progression(w);
    return progression != nullptr && progression->AutomaticallyBuyBestPlane(WorldFleet(w));
}

// A replacement aircraft starts protected for a while.
void StartInvincibility(World& /*w*/, PlayerAircraft* aircraft, double seconds, bool force)
{
    aircraft->StartInvincibility(seconds, force);
}

// The current map's boss layer: types 1 to 5 and their usable slots.
bool BossPlacement(World& w, uint32_t bossType, uint32_t slot, double* x, double* y)
{
    return w.layers.bossLayer.GetBossPlacementLocation(static_cast<BossLayer::BossType>(bossType), slot, x, y);
}

} // namespace

// The kinds' rows fill their own hooks; the rest are the game's: the HUD's
// speech, the fleet's progression, the replacement's protection and the
// boss layer's places.
void InstallLevelScriptWorld(World& w)
{
    LevelScriptWorld hooks;
    for (const WorldKind& kind : WorldKinds())
        if (kind.script != nullptr)
            kind.script(hooks);
    hooks.speechSlotFree = &SpeechSlotFree;
    hooks.updateCurrentAircraft = &UpdateCurrentAircraft;
    hooks.canBuyAuthorizedPlane = &CanBuyAuthorizedPlane;
    hooks.automaticallyBuyBestPlane = &AutomaticallyBuyBestPlane;
    hooks.startInvincibility = &StartInvincibility;
    hooks.bossPlacement = &BossPlacement;
    w.sources.levelScript = hooks;
}
