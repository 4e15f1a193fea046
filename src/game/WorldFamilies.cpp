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

void ResetEffects(const EffectPools& effects)
{
    ResetOverlay(effects.billboard);
    ResetOverlay(effects.indicator);
    ResetOverlay(effects.warpNexus);
    ResetOverlay(effects.weather);
    ClearPool(effects.distortions);
    ClearPool(effects.doodads);
    ClearPool(effects.floaters);
    ClearPool(effects.flyingTexts);
    effects.messages->Clear();
    effects.messages->FreeRows();
}

void ResetEnemies(World& w)
{
    w.enemyAircraftList.Clear();
    w.enemyAircraftList.activeLimit = 1;
    w.enemyHelicopterList.Clear();
    w.enemyHelicopterList.activeLimit = EnemyHelicopterList::kPoolSize;
    w.enemyRogueList.Clear();
}

void ResetBosses(World& w)
{
    // The carrier first: a withdrawn carrier lets go of an aircraft on its deck.
    ResetOverlay(&w.carrier);
    ClearPool(&w.bossList);
    ClearPool(&w.groundBossList);
    ClearPool(&w.snakeBossList);
}

void ResetWeapons(const EffectPools& effects)
{
    ResetOverlay(effects.projectiles);
    ClearPool(effects.debris);
    ClearPool(effects.particles);
}

void ResetPickups(World& w)
{
    w.mapBarrierList.Clear();
    w.teleporterList.Clear();
    w.clouds.Clear();
    w.goodies.Clear();
}

void ResetGround(World& w)
{
    w.airBarrierList.Clear();
    w.groundUnitList.Clear();
}

// The placements of the level built last: each level build fills them anew.
void ResetPlacement(World::Layers& map)
{
    map.airBarrierLayer.DeleteAllAirBarriers();
    map.groundUnitLayer.DeleteAllGroundUnits();
    map.mapBarrierLayer.DeleteAllMapBarriers();
    map.extraLayer.DeleteAllSprites();
    map.particleLayer.DeleteAllEmitters();
}

void ResetPlayer(PlayerAircraftList& pool, AircraftFleet& fleet)
{
    fleet.ResetPlay();
    pool.Clear();
    pool.controlledAircraft = nullptr;
    pool.CountAircraft();
    // A slot's shot counts belong to the game its aircraft flew in, and
    // so do its triggers: one held when the last game ended would make
    // the next game's first step a release (a charged shot) or a hold (no
    // shot) that the new game's controls did not give.
    for (uint16_t slot = 0; slot < pool.numberAllocated; ++slot)
    {
        PlayerAircraft* aircraft = pool.GetObject(slot);
        for (uint32_t& shots : aircraft->weapons.shotCounts)
            shots = 0;
        for (Weapon* weapon :
             {&aircraft->weapons.primaryWeapon, &aircraft->weapons.secondaryWeapon, &aircraft->weapons.tertiaryWeapon})
            weapon->ReleaseTrigger();
        for (uint32_t k = 0; k < PlayerAircraft::kWeaponSlots; ++k)
        {
            aircraft->escorts.escort1Weapons[k].ReleaseTrigger();
            aircraft->escorts.escort2Weapons[k].ReleaseTrigger();
        }
    }
}

} // namespace

void ResetWorldFamilies(World& w)
{
    w.hud.ResetPlay();
    ResetEffects(w.effects);
    ResetBosses(w);
    ResetEnemies(w);
    ResetGround(w);
    ResetPickups(w);
    ResetWeapons(w.effects);
    ResetPlacement(w.layers);
    ResetPlayer(w.playerAircraftList, w.fleet);
}
