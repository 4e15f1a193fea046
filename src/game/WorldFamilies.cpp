/*
 * Empties the play state by two routes: effects with no kind row are named one by one in
 * ResetEffects, while the kinds are reached through their rows. A new effect pool without a row
 * must be added to ResetEffects by hand, or nothing here clears it.
 */
#include "WorldFamilies.h"

#include "AirBarrier.h"
#include "AirBarrierLayer.h"
#include "AirBarrierList.h"
#include "Billboard.h"
#include "Boss.h"
#include "BossList.h"
#include "Carrier.h"
#include "DebrisList.h"
#include "DistortionList.h"
#include "DoodadList.h"
#include "EnemyAircraft.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopter.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogue.h"
#include "EnemyRogueList.h"
#include "ExtraLayer.h"
#include "FloaterList.h"
#include "FlyingTextList.h"
#include "GroundBoss.h"
#include "GroundBossList.h"
#include "GroundUnit.h"
#include "GroundUnitLayer.h"
#include "GroundUnitList.h"
#include "ItemIndicator.h"
#include "MapBarrierLayer.h"
#include "MessageList.h"
#include "ParticleLayer.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "SnakeBoss.h"
#include "SnakeBossList.h"
#include "Tentacle.h"
#include "Turret.h"
#include "WarpNexus.h"
#include "WeatherEffects.h"
#include "World.h"
#include "WorldKinds.h"
#include "WorldTables.h"

namespace {

template <class List>
void ClearPool(List* list)
{
    list->Clear();
}

// The effects that are no kind of their own: the overlays and the pools the
// draw pass and the HUD show.
void ResetEffects(const EffectPools& effects)
{
    // No pointer is checked, so the table must be filled before the first reset. Doodads,
    // particles, debris and projectiles are left out because they are kinds.
    ResetOverlay(effects.billboard);
    ResetOverlay(effects.indicator);
    ResetOverlay(effects.warpNexus);
    ResetOverlay(effects.weather);
    ClearPool(effects.distortions);
    ClearPool(effects.floaters);
    ClearPool(effects.flyingTexts);
    effects.messages->Clear();
    effects.messages->FreeRows();
}

} // namespace

void ResetWorldFamilies(World& w)
{
    w.hud.ResetPlay();
    ResetEffects(w.effects);
    // The reset is called unconditionally, so each row returned here must have one.
    for (const WorldKind* kind : WorldKindsByResetRank())
        kind->reset.run(w);
}
