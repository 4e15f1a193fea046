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
#include "WorldKindParts.h"
#include "WorldKinds.h"
#include "WorldTables.h"

namespace {

template <class List>
void ClearPool(List* list)
{
    list->Clear();
}

template <class Overlay>
void ResetOverlay(Overlay* overlay)
{
    overlay->ResetPlay();
}

// The effects that are no kind of their own: the overlays and the pools the
// draw pass and the HUD show.
void ResetEffects(const EffectPools& effects)
{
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

// A withdrawn carrier lets go of an aircraft on its deck: its row resets
// before the player's aircraft.
void reset_kinds::Carrier(World& w)
{
    ResetOverlay(&w.carrier);
}

void reset_kinds::EnemyAircraft(World& w)
{
    w.enemyAircraftList.Clear();
    w.enemyAircraftList.activeLimit = 1;
}

void reset_kinds::Helicopters(World& w)
{
    w.enemyHelicopterList.Clear();
    w.enemyHelicopterList.activeLimit = EnemyHelicopterList::kPoolSize;
}

// The placements of the level built last go with the pools they fill: each
// level build places them anew.
void reset_kinds::AirBarriers(World& w)
{
    w.airBarrierList.Clear();
    w.layers.airBarrierLayer.DeleteAllAirBarriers();
}

void reset_kinds::GroundUnits(World& w)
{
    w.groundUnitList.Clear();
    w.layers.groundUnitLayer.DeleteAllGroundUnits();
}

void reset_kinds::MapBarriers(World& w)
{
    w.mapBarrierList.Clear();
    w.layers.mapBarrierLayer.DeleteAllMapBarriers();
}

void reset_kinds::Projectiles(World& w)
{
    ResetOverlay(w.effects.projectiles);
}

void reset_kinds::ExtraLayer(World& w)
{
    w.layers.extraLayer.DeleteAllSprites();
}

void reset_kinds::ParticleLayer(World& w)
{
    w.layers.particleLayer.DeleteAllEmitters();
}

void reset_kinds::PlayerAircraft(World& w)
{
    PlayerAircraftList& pool = w.playerAircraftList;
    w.fleet.ResetPlay();
    pool.Clear();
    pool.controlledAircraft = nullptr;
    pool.CountAircraft();
    // A slot's shot counts belong to the game its aircraft flew in, and
    // so do its triggers: one held when the last game ended would make
    // the next game's first step a release (a charged shot) or a hold (no
    // shot) that the new game's controls did not give.
    for (uint16_t slot = 0; slot < pool.numberAllocated; ++slot)
    {
        ::PlayerAircraft* aircraft = pool.GetObject(slot);
        for (uint32_t& shots : aircraft->weapons.shotCounts)
            shots = 0;
        for (Weapon* weapon :
             {&aircraft->weapons.primaryWeapon, &aircraft->weapons.secondaryWeapon, &aircraft->weapons.tertiaryWeapon})
            weapon->ReleaseTrigger();
        for (uint32_t k = 0; k < ::PlayerAircraft::kWeaponSlots; ++k)
        {
            aircraft->escorts.escort1Weapons[k].ReleaseTrigger();
            aircraft->escorts.escort2Weapons[k].ReleaseTrigger();
        }
    }
}

void ResetWorldFamilies(World& w)
{
    w.hud.ResetPlay();
    ResetEffects(w.effects);
    for (const WorldKind* kind : WorldKindsByResetRank())
        kind->reset.run(w);
}
