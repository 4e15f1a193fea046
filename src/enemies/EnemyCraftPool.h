// What the pools of the enemy aircraft, helicopters and rogues are alike:
// the services the world lends them and they lend every object, the slots
// allocated once and made ready, an object started from a record of the
// kind's manager in a free slot, and the start by a record's resource ID
// behind each pool's public call. The aircraft's and helicopters' pools add
// (EnemyHuntingPool) the active limit a level raises and the count of the
// objects hunting the player. Each pool keeps its size, its manager and what
// its objects do once started (the aircraft's formations, the rogue's HUD).
#pragma once

#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "EffectPools.h"
#include "EnemyAircraftServices.h"
#include "LinkedObjectList.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "WorldTables.h"

struct EnemyCraftStart;
struct RandomGenerator;
class PlayerAircraftList;
class VideoTimer;

// The words a pool's log lines name its objects with.
struct EnemyPoolWords
{
    const char* pool;    // "enemy aircraft": "No clock was lent to the pool of the ..."
    const char* object;  // "enemy aircraft": "A new ... could not be started."
    const char* noun;    // "aircraft": "Cannot create additional ..."
    const char* manager; // "EnemyAircraftManager": "The ... singleton pointer could not be obtained."
};

template <class T>
class EnemyHuntingPool;

namespace enemy_pool {
// The pool a start by index is a member of.
template <class Start>
struct StartOwner;
template <class Pool, class... Arguments>
struct StartOwner<bool (Pool::*)(Arguments...)>
{
    using type = Pool;
};
} // namespace enemy_pool

template <class T>
class EnemyCraftPool : public LinkedObjectList<T>
{
public:
    EnemyCraftPool(const EnemyCraftPool&) = delete;
    EnemyCraftPool& operator=(const EnemyCraftPool&) = delete;

    // A pool's public start of an object, named after its kind: from a
    // record (its table index in the kind's manager, or its resource ID), at
    // a place, bearing and height, beside the carrier a launch reads live
    // (whether it is there, its place and bearing; null for none) with the
    // launch's value, aiming within a rectangle. `started` (may be null) gets
    // the object. False (logged) when nothing started.
    using StartCall = bool(uint32_t record, double x, double y, double bearing, double altitude, bool* carrierPresent,
                           double* carrierX, double* carrierY, double* carrierBearing, double carrierValue,
                           double aimXMin, double aimXMax, double aimYMin, double aimYMax, T** started);

    int32_t initialized = 0;
    // The clock of the world the pool runs in, taken from its effects' table
    // by Initialize (none: the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;

    // What the objects read of the layers above: the world's read-only
    // table, lent to every object by Initialize (set by the start-up before
    // it), and the field the game fills, read live.
    const WorldTables* tables = nullptr;
    // The world's effects, lent before Initialize to every object (none: they start no particles).
    const EffectPools* effects = nullptr;
    // The world's generator, lent before Initialize to every object (none: the
    // pool is not made ready).
    RandomGenerator* random = nullptr;
    EnemyFlightField field;

    // The player's aircraft the objects steer, aim and count by, lent once by
    // the world (set before Initialize, which hands it to each object).
    PlayerAircraftList* playerAircraftList = nullptr;

protected:
    EnemyCraftPool() = default;

    // Takes the clock and the kind's manager from the lent table, allocates
    // the slots once and makes every object ready with the pool's services
    // (`lend` gives it the kind's own); false (logged) at the first failure.
    template <class Manager, class Lend>
    bool Prepare(Manager*& manager, Manager* lent, uint16_t size, const EnemyPoolWords& words, Lend lend)
    {
        initialized = 0;
        auto failed = [] {
            LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
            return false;
        };
        char noClock[96], noManager[96];
        std::snprintf(noClock, sizeof noClock, "No clock was lent to the pool of the %s.", words.pool);
        std::snprintf(noManager, sizeof noManager, "The %s singleton pointer could not be obtained.", words.manager);
        if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr, noClock) ||
            !ObtainSingleton(manager, lent, noManager))
            return failed();
        if (random == nullptr)
        {
            LOG_FORMAT("No generator was lent to the pool of the %s.", words.pool);
            return failed();
        }
        // The slots are allocated once; a second initialization only frees them all.
        if (this->objects == nullptr && !this->Allocate(size))
        {
            LOG_FORMAT("Could not allocate space for %d %s.", static_cast<int>(size), words.object);
            return failed();
        }
        if (!LinkedObjectList<T>::Initialize())
        {
            LOG_FORMAT("Could not initialize the %s list object.", words.object);
            return failed();
        }
        for (uint16_t i = 0; i < this->numberAllocated; i++)
        {
            T* object = this->GetObject(i);
            object->tables = tables;
            object->playerAircraftList = playerAircraftList;
            lend(*object);
            object->field = &field;
            object->effects = effects;
            object->random = random;
            if (!object->Initialize())
            {
                LOG_FORMAT("There was an error allocating %s %d.", words.object, static_cast<int>(i));
                return failed();
            }
            object->slotIndex = i;
        }
        return true;
    }

    // Starts an object of the record at a manager's index in a free slot
    // where `at` says, with the object's own start `Start` (given the
    // record, its loaded images, the index and `at`); the object, or null
    // (logged, and `trace` marked failed where given). `started` gets the
    // object, and null when no slot is free.
    template <auto Start, class Manager>
    T* StartInFreeSlot(Manager* manager, uint32_t index, const EnemyCraftStart& at, T** started,
                       const EnemyPoolWords& words, const TraceScope* trace)
    {
        auto failed = [trace](const char* why) {
            LOG_MESSAGE(why);
            if (trace != nullptr)
                trace->Fail(__LINE__);
            return nullptr;
        };
        if (manager == nullptr || manager->GetResource(index) == nullptr)
            return failed("The resource pointer was NULL.");
        const auto* record = manager->RecordAt(index);
        if (record == nullptr)
            return failed("The resource data pointer was NULL.");
        T* object = this->AppendNewObject();
        if (object == nullptr)
        {
            if (started != nullptr)
                *started = nullptr;
            LOG_FORMAT("A new %s could not be started.", words.object);
            if (trace != nullptr)
                trace->Fail(__LINE__);
            return nullptr;
        }
        if (!(object->*Start)(record, manager->ImagesAt(index), index, at))
        {
            LOG_FORMAT("The %s could not be started.", words.object);
            return nullptr;
        }
        if (started != nullptr)
            *started = object;
        LOG_FORMAT("The %s was started successfully.", words.object);
        return object;
    }

    // The start by a record's resource ID behind a pool's public call, traced
    // as `traced`: the record's table index in the kind's manager (IndexOf),
    // then the pool's own start by index `Start` given that index, the same
    // `values` and `started`. A hunting pool first asks whether it may start
    // one (Startable), and a record it does not find leaves `started` and the
    // trace alone; the rogues' pool, which refuses no start for a limit,
    // clears `started` and fails the trace then.
    template <auto Start, class Manager, class... Values>
    bool StartWithResourceID(const char* traced, Manager* manager, uint32_t resourceID, const EnemyPoolWords& words,
                             T** started, Values... values)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, traced);
        using Pool = typename enemy_pool::StartOwner<decltype(Start)>::type;
        constexpr bool hunting = std::is_base_of_v<EnemyHuntingPool<T>, Pool>;
        Pool& pool = static_cast<Pool&>(*this);
        if constexpr (hunting)
        {
            if (!pool.Startable(words))
                return false;
        }
        uint32_t index = 0;
        if (IndexOf(manager, resourceID, &index, words))
            return (pool.*Start)(index, values..., started);
        if constexpr (!hunting)
        {
            if (started != nullptr)
                *started = nullptr;
            TRACE_FAILURE();
        }
        return false;
    }

    // The index of a record's resource ID in the kind's manager; false
    // (logged) when it has none.
    template <class Manager>
    static bool IndexOf(Manager* manager, uint32_t resourceID, uint32_t* index, const EnemyPoolWords& words)
    {
        if (manager != nullptr && manager->GetResourceIndex(resourceID, index))
            return true;
        LOG_FORMAT("Could not get %s resource index from resource %d.", words.object, static_cast<int>(resourceID));
        return false;
    }
};

// The pools of the kinds a level lets fly in limited numbers and that hunt
// the player (the enemy aircraft and helicopters): the active limit, and the
// count of the hunters after every step, which lets more of the kind hunt
// while fewer than four do.
template <class T>
class EnemyHuntingPool : public EnemyCraftPool<T>
{
public:
    // The most objects flying at once.
    uint32_t activeLimit;

    // The level's most simultaneous objects; only a number above 1 changes the limit.
    void RaiseActiveLimit(uint32_t levelMaximum)
    {
        if (levelMaximum > 1)
            activeLimit = levelMaximum;
    }

    // One world step of every active object, then the count of hunters.
    void Update()
    {
        if (this->initialized == 0)
            return;
        LinkedObjectList<T>::Update();
        uint32_t hunters = 0;
        for (T* a = this->GetFirstLinkedObject(); a != nullptr && hunters < 4; a = this->GetNextLinkedObject())
            if (a->maneuver == T::kManeuverHuntBehind || a->maneuver == T::kManeuverHuntDirect)
                hunters++;
        if (this->effects != nullptr && this->effects->enemies != nullptr)
            this->effects->enemies->*T::kCanHuntPlayer = hunters >= 4 ? 0 : 1;
    }

    // The shadows of the active objects (their bodies and glows are drawn
    // with the other families': Draw, DrawGlow).
    void DrawShadows(const ViewTransform& view)
    {
        if (this->initialized == 0)
            return;
        for (auto* slot = this->firstObject; slot != nullptr; slot = slot->nextInList)
            slot->DrawShadow(view);
    }

protected:
    explicit EnemyHuntingPool(uint32_t startLimit) : activeLimit(startLimit) {}
    // Its start by resource ID asks Startable first.
    friend class EnemyCraftPool<T>;

    // Whether the pool is ready and below its active limit (logged when not).
    bool Startable(const EnemyPoolWords& words) const
    {
        if (this->initialized == 0)
            return false;
        if (this->numberObjects < activeLimit)
            return true;
        LOG_FORMAT("Cannot create additional %s.", words.noun);
        return false;
    }
};
