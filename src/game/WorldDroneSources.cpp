#include "WorldDroneSources.h"
#include "World.h"

#include <algorithm>

#include "AirBarrierList.h"
#include "AmbientSoundLayer.h"
#include "Carrier.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "GoodyList.h"
#include "GroundBossList.h"
#include "GroundUnitList.h"
#include "PlayerAircraftList.h"
#include "SnakeBossList.h"
#include "TeleporterList.h"
#include "WorldKindParts.h"
#include "WorldKinds.h"

namespace {

// The world the sources answer for; none: no object is there.
const World* WorldOf(const void* context)
{
    return static_cast<const World*>(context);
}

// An enemy aircraft, helicopter or rogue slot as a drone source.
template <typename CraftPool>
bool EnemyCraftObject(const CraftPool* pool, uint32_t index, DroneSourceObject* out)
{
    if (pool->initialized == 0 || index > 0xFFFFu)
        return false;
    const auto* craft = pool->GetObject(static_cast<uint16_t>(index));
    if (craft == nullptr)
        return false;
    *out = DroneSourceObject{};
    out->alive = craft->active != 0;
    out->mode = craft->mode;
    out->hasDrone = craft->properties.hasDroneSound == 1;
    out->droneCategory = out->hasDrone ? craft->properties.droneSoundIndex : SoundLoops::kNoCategory;
    out->x = craft->x;
    out->y = craft->y;
    return true;
}

// A teleporter's or goody's drone plays while it is in play; its state is
// the mode (the destroyed teleporter or the goody fading out ends the
// drone); the record's flag and sound category give the drone.
template <typename Pool, typename Record>
bool PlacedObject(const Pool* pool, uint32_t index, uint32_t Record::*flag, uint32_t Record::*category,
                  DroneSourceObject* out)
{
    if (pool->initialized == 0 || index > 0xFFFFu)
        return false;
    const auto* object = pool->GetObject(static_cast<uint16_t>(index));
    if (object == nullptr)
        return false;
    const Record& record = object->properties;
    *out = DroneSourceObject{};
    out->alive = object->objectActive;
    out->mode = object->state;
    out->hasDrone = record.*flag == 1;
    out->droneCategory = out->hasDrone ? record.*category : SoundLoops::kNoCategory;
    out->x = object->x;
    out->y = object->y;
    return true;
}

} // namespace

namespace drone_kinds {

bool EnemyAircraftObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return EnemyCraftObject(&w.enemyAircraftList, index, out);
}

bool HelicopterObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return EnemyCraftObject(&w.enemyHelicopterList, index, out);
}

bool RogueObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return EnemyCraftObject(&w.enemyRogueList, index, out);
}

bool TeleporterObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return PlacedObject(&w.teleporterList, index, &TeleporterPropertiesResource::droneSoundFlag,
                        &TeleporterPropertiesResource::droneSoundIndex, out);
}

bool GoodyObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return PlacedObject(&w.goodies, index, &GoodyPropertiesResource::loopingSoundFlag,
                        &GoodyPropertiesResource::loopingSoundIndex, out);
}

// The world's one carrier.
uint32_t CarrierCount(const World&)
{
    return 1;
}

// Only the emitters the layer can hand out by index.
uint32_t AmbientEmitterCount(const World& w)
{
    return w.layers.ambientSoundLayer.initialized != 0
               ? std::min(w.layers.ambientSoundLayer.emitterCount(), AmbientSoundLayer::kTableSize)
               : 0;
}

// A snake boss's drone comes from its head while it is in play; its state is
// the mode (the destroyed state ends the drone).
bool SnakeBossObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const SnakeBossList* pool = &w.snakeBossList;
    if (pool->initialized == 0 || index > 0xFFFFu)
        return false;
    const SnakeBoss* boss = pool->GetObject(static_cast<uint16_t>(index));
    if (boss == nullptr)
        return false;
    const SnakeBossReference& drone = boss->properties.droneSound;
    *out = DroneSourceObject{};
    out->alive = boss->active == 1;
    out->mode = boss->state;
    out->hasDrone = drone.used == 1 && drone.index != SnakeBossLayout::kNone;
    out->droneCategory = out->hasDrone ? drone.index : SoundLoops::kNoCategory;
    out->x = boss->body.frontX;
    out->y = boss->body.frontY;
    return true;
}

// A ground boss's drone plays while it is alive, hit or dying; its state is
// the mode (the destroyed state ends the drone).
bool GroundBossObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const GroundBossList* pool = &w.groundBossList;
    if (!pool->initialized || index > 0xFFFFu)
        return false;
    const GroundBoss* boss = pool->GetObject(static_cast<uint16_t>(index));
    if (boss == nullptr)
        return false;
    const GroundBossReference& drone = boss->properties.droneSound;
    *out = DroneSourceObject{};
    out->alive = boss->objectActive && boss->alive;
    out->mode = boss->state;
    out->hasDrone = drone.used == 1 && drone.index != GroundBoss::kNone;
    out->droneCategory = out->hasDrone ? drone.index : SoundLoops::kNoCategory;
    out->x = boss->x;
    out->y = boss->y;
    return true;
}

// A ground unit's drone plays while it is alive (its state is the mode: a
// wreck is silent).
bool GroundUnitObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const GroundUnitList* pool = &w.groundUnitList;
    if (!pool->initialized || index > 0xFFFFu)
        return false;
    const GroundUnit* unit = pool->GetObject(static_cast<uint16_t>(index));
    if (unit == nullptr)
        return false;
    *out = DroneSourceObject{};
    out->alive = unit->active != 0 && unit->alive != 0;
    out->mode = static_cast<uint32_t>(unit->state);
    out->hasDrone = unit->record.droneSoundFlag == 1;
    out->droneCategory = out->hasDrone ? unit->record.droneSoundIndex : SoundLoops::kNoCategory;
    out->x = unit->x;
    out->y = unit->y;
    return true;
}

// An air barrier's drone plays while it is in play; its state is the mode
// (the destroyed state ends the drone).
bool AirBarrierObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const AirBarrierList* pool = &w.airBarrierList;
    if (pool->initialized == 0 || index > 0xFFFFu)
        return false;
    const AirBarrier* barrier = pool->GetObject(static_cast<uint16_t>(index));
    if (barrier == nullptr)
        return false;
    *out = DroneSourceObject{};
    out->alive = barrier->active != 0;
    out->mode = static_cast<uint32_t>(barrier->state);
    out->hasDrone = barrier->record.droneSound.flag == 1;
    out->droneCategory = out->hasDrone ? barrier->record.droneSound.index : SoundLoops::kNoCategory;
    out->x = barrier->bodyX;
    out->y = barrier->bodyY;
    return true;
}

// The carrier's drone plays while it is in play; its state is the mode (the
// destroyed state ends the drone).
bool CarrierObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const Carrier* deck = &w.carrier;
    if (index != 0)
        return false;
    const CarrierPropertiesResource& record = deck->properties;
    *out = DroneSourceObject{};
    out->alive = deck->active != 0;
    out->mode = deck->state;
    out->hasDrone = record.droneSound.enabled == 1 && record.droneSound.index != Carrier::kNone;
    out->droneCategory = out->hasDrone ? record.droneSound.index : SoundLoops::kNoCategory;
    out->x = deck->x;
    out->y = deck->y;
    return true;
}

// An emitter of the map's ambient sound layer: heard while its sound was found.
bool AmbientEmitterObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const AmbientSoundLayer::AmbientSoundLayerEmitter* emitter = w.layers.ambientSoundLayer[index];
    if (emitter == nullptr)
        return false;
    *out = DroneSourceObject{};
    out->alive = emitter->soundFound == 1;
    out->hasDrone = out->alive;
    out->x = emitter->x;
    out->y = emitter->y;
    out->soundIndex = emitter->soundIndex;
    out->rangePercent = emitter->strength;
    out->volumePercent = emitter->volume;
    return true;
}

} // namespace drone_kinds

namespace {

// The counts and objects of the kind whose sound source is `type`.
const WorldKind* KindOfDrone(uint32_t type)
{
    for (const WorldKind& kind : WorldKinds())
        if (kind.droneType == type && type != soundSourceNone)
            return &kind;
    return nullptr;
}

uint32_t CountObjects(void* context, uint32_t type)
{
    const WorldKind* kind = KindOfDrone(type);
    return context != nullptr && kind != nullptr ? kind->droneCount(*WorldOf(context)) : 0;
}

bool ObjectOf(void* context, uint32_t type, uint32_t index, DroneSourceObject* out)
{
    if (out == nullptr || context == nullptr)
        return false;
    const WorldKind* kind = KindOfDrone(type);
    return kind != nullptr && kind->droneObject(*WorldOf(context), index, out);
}

bool ListenerOf(void* context, DroneListener* out)
{
    if (context == nullptr)
        return false;
    const PlayerAircraft* aircraft = WorldOf(context)->playerAircraftList.controlledAircraft;
    if (out == nullptr || aircraft == nullptr)
        return false;
    *out = DroneListener{};
    out->present = true;
    out->x = aircraft->x;
    out->y = aircraft->y;
    out->heading = aircraft->heading;
    // The aircraft keeps one bank angle, through its maneuvers too.
    out->bankAngle = aircraft->bank;
    out->maneuverBankAngle = aircraft->bank;
    out->maneuver = aircraft->maneuver;
    // An aircraft kind's record carries no engine loop: the player's channel
    // stays silent, and the speed factor that shapes its volume is never used.
    out->hasDrone = false;
    out->droneCategory = SoundLoops::kNoCategory;
    return true;
}

} // namespace

DroneSources WorldDroneSources(World& w)
{
    return DroneSources{&w, &CountObjects, &ObjectOf, &ListenerOf};
}

void InstallWorldDroneSources(World& w)
{
    w.drones.sources = WorldDroneSources(w);
}
