#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kPlayerAircraft = [](auto& w) { return &w.playerAircraftList; };

// Its making ready, clearing and starting.

void Lend(World& w)
{
    w.playerAircraftList.effects = &w.effects;
}

void Wire(World& w)
{
    PlayerAircraftList& pool = w.playerAircraftList;
    pool.contrailSpriteID = 53004;
    pool.swooshSpriteID = 53010;
    pool.weaponReadySpriteID = 53007;
    pool.tables = w.tables;
    pool.hud = &w.hud;
    pool.Initialize();
}

void Reset(World& w)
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

} // namespace

// Moved by the step itself before the pools (the edge turn and the
// clamp to the map go with it); drawn under or over the air layer.
constinit const WorldKind world_kinds::PlayerAircraft = {
    .name = "player aircraft",
    .pool = PoolOf<kPlayerAircraft>,
    .lendClock = LendGenerator<kPlayerAircraft>,
    .lend = Lend,
    .wire = {120, Wire},
    .reset = {200, Reset},
    .shown = HasObjects<kPlayerAircraft>,
    .glows = {DrawLayer::Player, 10, "player aircraft glows", false, Glows<kPlayerAircraft>},
    .bodies = {DrawLayer::Player, 11, "player aircraft", false, Bodies<kPlayerAircraft>},
};
