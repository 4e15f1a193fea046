/*
 * Runs a fixed pool of aircraft slots and decides which aircraft is flown. Initialize has to
 * succeed first: it finds the clock and the record manager and hands each slot the pointers it
 * works with. The start calls then turn a record into an aircraft in the pool, and both selection
 * calls go through Choose, which parks the old aircraft and flies the new one. The choice is held
 * in controlledAircraft, which the overlay callbacks read at the time of each call, so they follow
 * a switch. The three counts are a snapshot that CountAircraft retakes, not a running total.
 */
#include "PlayerAircraftList.h"

#include "GameGlobals.h"
#include "Logger.h"
#include "PlayerAircraftManager.h"
#include "SingletonLookup.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

// The callbacks carry the pool as an untyped owner, so the pointer given here must be a
// PlayerAircraftList. Null comes back both for no owner and for a pool with nothing controlled,
// and each caller tests for it.
PlayerAircraft* ControlledOf(void* owner)
{
    const PlayerAircraftList* pool = static_cast<const PlayerAircraftList*>(owner);
    return pool != nullptr ? pool->controlledAircraft : nullptr;
}

} // namespace

// The table stores this pool's own address, so it is valid only as long as the pool lives.
PlayerAircraftList::PlayerAircraftList()
    : overlayOperations{
          this,
          [](void* owner, double* x, double* y) {
              const PlayerAircraft* aircraft = ControlledOf(owner);
              // On false the two outputs are left unwritten, so the caller must test the result
              // before using them.
              if (aircraft == nullptr || aircraft->active == 0 || aircraft->destroyed != 0)
                  return false;
              *x = aircraft->x;
              *y = aircraft->y;
              return true;
          },
          [](void* owner, double seconds, bool force) {
              if (PlayerAircraft* aircraft = ControlledOf(owner); aircraft != nullptr)
                  aircraft->StartInvincibility(seconds, force);
          },
          // The bomb sights are drawn while a ground target is within a screen.
          [](void* owner, int32_t flag) {
              // Any nonzero flag is stored as 1, and without a controlled aircraft the request is
              // dropped.
              if (PlayerAircraft* aircraft = ControlledOf(owner); aircraft != nullptr)
                  aircraft->look.bombSightsShown = flag != 0 ? 1 : 0;
          },
      }
{
}

PlayerAircraftList::~PlayerAircraftList() = default;

// Can be run again: the slots are allocated only while there are none, but every slot is prepared
// anew and the choice of aircraft is dropped. Any failure returns with initialized still 0, even
// when some slots were already prepared.
bool PlayerAircraftList::Initialize()
{
    TRACE_FUNCTION();
    initialized = 0;
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the player's aircraft.") ||
        !ObtainSingleton(playerAircraftManager, WorldTables::Records(tables, &WorldRecords::playerAircraft),
                         "The PlayerAircraftManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (random == nullptr)
    {
        LOG_MESSAGE("No generator was lent to the pool of the player's aircraft.");
        TRACE_FAILURE();
        return false;
    }
    // The list keeps one slot free: 33 slots hold 32 aircraft.
    if (objects == nullptr && !Allocate(kMaxAircraft + 1))
    {
        LOG_FORMAT("Could not allocate space for %d player aircraft.", static_cast<int>(kMaxAircraft));
        TRACE_FAILURE();
        return false;
    }
    if (!LinkedObjectList<PlayerAircraft>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the player aircraft list object.");
        TRACE_FAILURE();
        return false;
    }
    controlledAircraft = nullptr;
    for (uint16_t slot = 0; slot < numberAllocated; slot++)
    {
        // Goes by slot and not along the linked list, so the slots that hold no aircraft yet are
        // prepared too, the spare one included.
        PlayerAircraft* aircraft = GetObject(slot);
        aircraft->tables = tables;
        aircraft->hudItems = hud;
        aircraft->effects = effects;
        aircraft->random = random;
        // A pointer, so later changes to the pool's bounds reach every aircraft without another
        // pass.
        aircraft->bounds = &bounds;
        aircraft->effects = effects;
        if (!aircraft->Initialize())
        {
            LOG_FORMAT("There was an error allocating player aircraft %d.", static_cast<int>(slot));
            TRACE_FAILURE();
            return false;
        }
        // The sprite IDs are copied, unlike the bounds: one changed in the pool later is handed on
        // only by another Initialize.
        aircraft->trails.contrailSpriteID = contrailSpriteID;
        aircraft->trails.swooshSpriteID = swooshSpriteID;
        aircraft->look.bombSightSpriteID = weaponReadySpriteID;
    }
    initialized = 1;
    totalAircraft = availableAircraft = destroyedAircraft = 0;
    LOG_MESSAGE("PlayerAircraft list allocation and initialization was successful.");
    return true;
}

// Destroyed is tested first, so a wreck never counts as available. The total can exceed the other
// two together: of five aircraft with one destroyed, one sold and one not owned, the counts are 5
// in all, 2 available and 1 destroyed.
void PlayerAircraftList::CountAircraft()
{
    totalAircraft = availableAircraft = destroyedAircraft = 0;
    for (PlayerAircraft* aircraft = GetFirstLinkedObject(); aircraft != nullptr; aircraft = GetNextLinkedObject())
    {
        totalAircraft++;
        if (aircraft->destroyed != 0)
            destroyedAircraft++;
        else if (aircraft->active != 0 && aircraft->owned != 0 && aircraft->sold == 0)
            availableAircraft++;
    }
}

// Searching by number stops at the first match, so the lowest slot wins a duplicate; searching by
// slot walks on and parks the rest. With numbers 5, 7 and 9 in slots 0 to 2 and slot 2 flying,
// asking for 7 parks slot 0, takes slot 1 and stops; slot 2 is parked after the walk.
bool PlayerAircraftList::Choose(bool bySlot, uint32_t wanted)
{
    // Read before any mode changes, because the new aircraft takes over this place and heading.
    // With nothing controlled before, it is put at 0, 0 with heading 0, whatever position it was
    // started at.
    const double oldX = controlledAircraft != nullptr ? controlledAircraft->x : 0.0;
    const double oldY = controlledAircraft != nullptr ? controlledAircraft->y : 0.0;
    const double oldHeading = controlledAircraft != nullptr ? controlledAircraft->heading : 0.0;

    // A slot the pool has given back (a game ended, a new one emptied the
    // pool) keeps the flags of its last aircraft: only aircraft in the pool
    // are usable, or a new game would fly the last game's aircraft, with
    // the sheets of a scenario since unloaded.
    auto usable = [](const PlayerAircraft* a) { return a->objectActive && a->active != 0 && a->destroyed == 0; };
    PlayerAircraft* taken = nullptr;
    for (uint16_t slot = 0; slot < numberAllocated; slot++)
    {
        PlayerAircraft* aircraft = GetObject(slot);
        if (!usable(aircraft))
            continue;
        const bool match = wanted == kNone || (bySlot ? slot == wanted : aircraft->aircraftNumber == wanted);
        if (match && taken == nullptr)
        {
            taken = aircraft;
            if (!bySlot)
                break;
            continue;
        }
        // With kNone the others are passed over here, and only the aircraft controlled before is
        // parked, further down.
        if (wanted == kNone)
            continue;
        aircraft->controlled = 0;
        aircraft->SetMode(PlayerAircraft::Parked);
    }
    if (taken == nullptr)
    {
        // The number names no usable aircraft: the first usable one flies
        // instead, and with none the player has no aircraft to fly.
        for (uint16_t slot = 0; slot < numberAllocated && taken == nullptr; slot++)
            if (usable(GetObject(slot)))
                taken = GetObject(slot);
        if (taken == nullptr)
        {
            controlledAircraft = nullptr;
            CountAircraft();
            return false;
        }
    }
    // Only one aircraft flies: the one controlled before is parked even when
    // the walk above did not reach it.
    if (controlledAircraft != nullptr && controlledAircraft != taken && usable(controlledAircraft))
    {
        controlledAircraft->controlled = 0;
        controlledAircraft->SetMode(PlayerAircraft::Parked);
    }
    taken->controlled = 1;
    taken->SetMode(PlayerAircraft::Flying);
    controlledAircraft = taken;
    // Written after the mode change, so the old place holds whatever SetMode does to the position.
    taken->x = oldX;
    taken->y = oldY;
    taken->heading = oldHeading;
    taken->trackHeading = static_cast<float>(oldHeading);
    CountAircraft();
    return true;
}

bool PlayerAircraftList::SetControlledAircraft(uint32_t number)
{
    return Choose(false, number);
}

bool PlayerAircraftList::SetControlledAircraftIndex(uint32_t slot)
{
    return Choose(true, slot);
}

// The record is looked up before a slot is taken, so a bad index uses up no room in the pool.
// Callers should go by the result: started may be null, and some failures leave what it points to
// untouched.
bool PlayerAircraftList::StartPlayerAircraft(uint32_t number, uint32_t recordIndex, double x, double y,
                                             double heading, double height, PlayerAircraft** started)
{
    // A full pool refuses without a word.
    if (numberObjects >= kMaxAircraft || playerAircraftManager == nullptr)
        return false;
    TRACE_FUNCTION();
    MResource* resource = playerAircraftManager->GetResource(recordIndex);
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const PlayerAircraftPropertiesResource* record = playerAircraftManager->GetAircraftRecord(recordIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    PlayerAircraft* aircraft = AppendNewObject();
    if (aircraft == nullptr)
    {
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new player aircraft could not be started.");
        return false;
    }
    // The aircraft is given the record's resource ID, not its index in the manager.
    if (!aircraft->StartPlayerAircraft(number, playerAircraftManager->GetResourceIDFromIndex(recordIndex), record,
                                       playerAircraftManager->GetAircraftImages(recordIndex), x, y, heading, height))
    {
        CountAircraft();
        LOG_MESSAGE("The player aircraft could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = aircraft;
    LOG_MESSAGE("The player aircraft was started successfully.");
    return true;
}

// Only translates the resource ID into the manager's index; the limit on the pool and the record
// checks are applied by the call it ends in.
bool PlayerAircraftList::StartPlayerAircraftWithResourceID(uint32_t number, uint32_t shipID, double x, double y,
                                                           double heading, double height, PlayerAircraft** started)
{
    uint32_t index = 0;
    if (playerAircraftManager == nullptr || !playerAircraftManager->GetResourceIndex(shipID, &index))
    {
        LOG_FORMAT("Could not get player aircraft resource index from resource %d.", static_cast<int>(shipID));
        return false;
    }
    return StartPlayerAircraft(number, index, x, y, heading, height, started);
}
