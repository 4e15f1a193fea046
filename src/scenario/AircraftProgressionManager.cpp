/*
 * Decides which aircraft the player receives and when, from a plan of entries with conditions, and
 * starts them in the world's pool. The plan is a default or is read from a resource; its IDs must
 * then be turned into indices and its entries counted before it can hand anything out. A new or
 * restored game empties the pool, resets the fleet's state of the entries and calls
 * UpdateCurrentAircraft, which starts those that qualify. The fleet records what was given, lost
 * or held in reserve, so play leaves the plan itself unchanged. Buying works on unowned aircraft
 * already in the pool.
 */
#include "AircraftProgressionManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Collisions.h"
#include "GameControl.h"
#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "PlayerAircraftManager.h"
#include "ResourceManager.h"
#include "SavedGame.h"
#include "SingletonLookup.h"

using namespace AircraftProgressionLayout;


namespace AircraftProgressionLayout {

// Zeroing leaves the score and level conditions off and entryCount at 0; until
// UpdateExternalReferences counts the entries, this plan hands out nothing.
void MakeDefaultProgression(AircraftProgressionPropertiesResource* r)
{
    std::memset(r, 0, sizeof(*r));
    VersionedRecordHeader::Make(kType).Write(r->header, false);
    for (uint32_t k = 0; k < kSlots; k++)
    {
        r->entryShipID[k] = kNone;
        r->fromScore[k] = 10 * k;
        r->fromLevel[k] = 1;
    }
    r->entryUsed[0] = 1;
    r->availableFromStart[0] = 1;
}

} // namespace AircraftProgressionLayout

namespace {

constexpr double kStartHeading = 0.0;
constexpr double kStartHeight = 32.0;

bool Usable(const PlayerAircraft* a)
{
    return a->active != 0 && a->destroyed == 0 && a->owned != 0 && a->sold == 0;
}

} // namespace

AircraftProgressionManager::AircraftProgressionManager() = default;

AircraftProgressionManager::~AircraftProgressionManager() = default;

// Checks that the world lends all it needs before anything is reset. initialized is set last, so a
// failed call leaves the manager uninitialized and may be repeated.
bool AircraftProgressionManager::Initialize(const FleetWorld& w)
{
    TRACE_FUNCTION();
    if (initialized != 0)
    {
        LOG_MESSAGE("AircraftProgressionManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    const int32_t* cheat = nullptr;
    GameControl* control = nullptr;
    PlayerAircraftList* pool = nullptr;
    Collisions* field = nullptr;
    AircraftFleet* fleet = nullptr;
    // The order matters: pool->playerAircraftManager is read only once pool has been obtained,
    // because the chain stops at the first failure.
    if (!ObtainSingleton(cheat, allAircraftCheat, "The General singleton pointer could not be obtained.") ||
        !ObtainSingleton(control, w.control, "The game control was not lent to the fleet.") ||
        !ObtainSingleton(pool, w.pool, "The player's aircraft were not lent to the fleet.") ||
        // The fleet names its aircraft by the records of the pool it starts them in.
        !ObtainSingleton(playerAircraftManager, pool->playerAircraftManager,
                         "The PlayerAircraftManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(field, w.field, "The world's collision field was not lent to the fleet.") ||
        !ObtainSingleton(fleet, w.fleet, "The world's fleet was not lent to the aircraft plan."))
    {
        TRACE_FAILURE();
        return false;
    }
    fleet->ResetPlay();
    CreateNewDefaultAircraftProgression();
    initialized = 1;
    return true;
}

void AircraftProgressionManager::CreateNewDefaultAircraftProgression()
{
    MakeDefaultProgression(&progression);
}

// ---- Reading -----------------------------------------------------------------

bool AircraftProgressionManager::ReadAircraftProgressionPropertiesResources(MResourceFile* file)
{
    TRACE_FUNCTION();
    if (!ResourceManager::RefuseBeforeSetUp(initialized, "AircraftProgressionManager"))
    {
        TRACE_FAILURE();
        return false;
    }
    // With no file, or no such resource in it, the plan already held stays and is resolved and
    // checked again below.
    if (file != nullptr)
    {
        std::unique_ptr<MResource> stored(file->GetResource(kType, kResourceID));
        if (stored != nullptr && stored->GetResourceDataPointer() != nullptr)
            TakeProgressionRecord(stored->GetResourceDataPointer(), stored->GetResourceLength(),
                                  MFile::currentEndianness != MFile::hostEndianness);
    }
    // Missing aircraft are only logged; the read still succeeds, with a plan that ends before the
    // first missing one.
    if (!UpdateExternalReferences())
        LOG_MESSAGE("There were problems finding all the external references for the aircraft progression.");
    ValidateAircraftProgressionProperties();
    return true;
}

void AircraftProgressionManager::TakeProgressionRecord(const uint8_t* data, uint32_t length, bool swap)
{
    // A short record is taken as far as it goes; the rest of the plan is empty
    // (no aircraft named), so nothing is read past its end.
    AircraftProgressionPropertiesResource record;
    // The defaults supply IDs of kNone for what a short record lacks; the two flags the default
    // plan sets are cleared so that they come from the data alone.
    MakeDefaultProgression(&record);
    std::fill(std::begin(record.entryUsed), std::end(record.entryUsed), 0u);
    std::fill(std::begin(record.availableFromStart), std::end(record.availableFromStart), 0u);
    if (length < kRecordSize)
    {
        LOG_FORMAT("The aircraft progression is %u bytes long; the entries it lacks are empty.", length);
        std::vector<uint8_t> whole(kRecordSize);
        // The defaults are written in the data's own byte order, overlaid with the bytes present,
        // and the whole is read back with the same swap. Writing them in host order would garble
        // the missing fields whenever swap is true.
        RecordLayout::Write(record, kFields, swap, whole.data());
        std::memcpy(whole.data(), data, length);
        RecordLayout::Read(whole.data(), whole.size(), kFields, swap, record);
    }
    else
        RecordLayout::Read(data, length, kFields, swap, record);
    progression = record;
}

bool AircraftProgressionManager::FlipNecessaryBytes()
{
    return ResourceManager::FlipRecordFields(reinterpret_cast<uint8_t*>(&progression), kRecordSize, kFields);
}

// Must run after the plan's IDs change: entryShipIndex and entryCount, on which the handing out
// rests, are set here. A false result still leaves both usable.
bool AircraftProgressionManager::UpdateExternalReferences()
{
    bool problem = false;
    for (uint32_t k = 0; k < kMaxEntries; k++)
    {
        uint32_t index = 0;
        if (progression.entryShipID[k] != kNone && playerAircraftManager != nullptr &&
            playerAircraftManager->GetResourceIndex(progression.entryShipID[k], &index))
        {
            progression.entryShipIndex[k] = index;
            continue;
        }
        progression.entryShipIndex[k] = kNone;
        // An unused entry names none: nothing is missing.
        if (progression.entryShipID[k] == kNone)
            continue;
        LOG_FORMAT("Could not get index for map ID %d.", static_cast<int>(progression.entryShipID[k]));
        progression.entryShipID[k] = kNone;
        progression.entryShipIndex[k] = kNone;
        problem = true;
    }
    // The plan ends at the first entry without an aircraft.
    uint32_t count = 0;
    // A gap cuts off what follows: IDs 5, none, 7 give a count of 1, and the third entry is not
    // handed out although its index was found.
    while (count < kMaxEntries && progression.entryShipID[count] != kNone)
        count++;
    progression.entryCount = count;
    if (problem)
    {
        LOG_MESSAGE("There were problems finding all the external references for the aircraft progression.");
        return false;
    }
    return true;
}

// Returns whether a flag or threshold had to be corrected, not whether the plan is valid. The
// settings forced for the first entry and the conditions switched off below do not count as
// changes.
bool AircraftProgressionManager::ValidateAircraftProgressionProperties()
{
    AircraftProgressionPropertiesResource& p = progression;
    bool changed = false;
    auto flag = [&](uint32_t& value) {
        if (value > 1)
        {
            value = 1;
            changed = true;
        }
    };
    for (uint32_t k = 0; k < kMaxEntries; k++)
    {
        flag(p.entryUsed[k]);
        flag(p.availableFromStart[k]);
        if (k == 0)
            p.entryUsed[0] = p.availableFromStart[0] = 1;
        flag(p.fromScoreEnabled[k]);
        flag(p.fromLevelEnabled[k]);
        flag(p.reserveOnly[k]);
        flag(p.firstLevelOnly[k]);
        if (k > 0)
        {
            // Thresholds never decrease along the plan.
            if (p.fromScore[k] < p.fromScore[k - 1])
            {
                // Each entry is compared with its already corrected predecessor, so a raise
                // carries on: scores 0, 50, 20, 40 become 0, 50, 50, 50.
                p.fromScore[k] = p.fromScore[k - 1];
                changed = true;
            }
            if (p.fromLevel[k] < p.fromLevel[k - 1])
            {
                p.fromLevel[k] = p.fromLevel[k - 1];
                changed = true;
            }
        }
        if (p.availableFromStart[k] == 1)
            p.fromScoreEnabled[k] = p.fromLevelEnabled[k] = 0;
    }
    return changed;
}

bool AircraftProgressionManager::MakeProgressionResource(MResource* resource) const
{
    std::vector<uint8_t> bytes(kRecordSize);
    RecordLayout::Write(progression, kFields, MFile::currentEndianness != MFile::hostEndianness, bytes.data());
    if (!resource->CreateResource(kType, kResourceID, kDescription, kRecordSize, bytes.data()))
    {
        LOG_MESSAGE("Could not create the resource data for the aircraft progression.");
        return false;
    }
    return true;
}

bool AircraftProgressionManager::SaveAircraftProgressionPropertiesResource(MResourceFile* file)
{
    if (file == nullptr)
        return false;
    MResource resource;
    if (!MakeProgressionResource(&resource))
        return false;
    if (!file->AddNewResource(&resource))
    {
        LOG_MESSAGE("Could not add the aircraft progression resource to the resource file.");
        return false;
    }
    return true;
}

// ---- The fleet -------------------------------------------------------------------

void AircraftProgressionManager::CountUsableAircraft(const FleetWorld& w)
{
    // Recounted from the pool, not kept by increments, so sales and losses made elsewhere are
    // taken in. The walk's position is held by the pool itself, so no second walk may begin inside
    // this one.
    w.fleet->usableAircraft = 0;
    for (PlayerAircraft* a = w.pool->GetFirstLinkedObject(); a != nullptr;
         a = w.pool->GetNextLinkedObject())
        w.fleet->usableAircraft += Usable(a) ? 1 : 0;
}

bool AircraftProgressionManager::StartAircraft(const FleetWorld& w, uint32_t number, uint32_t recordIndex,
                                               PlayerAircraft** started)
{
    const double x = w.field->fieldCenterX;
    const double y = w.field->fieldCenterY;
    *started = nullptr;
    return w.pool->StartPlayerAircraft(number, recordIndex, x, y, kStartHeading, kStartHeight, started) &&
           *started != nullptr;
}

namespace {

// Every aircraft leaves the pool: unlinked by one pass of the pool's update.
void EmptyPool(PlayerAircraftList* pool)
{
    for (PlayerAircraft* a = pool->GetFirstLinkedObject(); a != nullptr; a = pool->GetNextLinkedObject())
    {
        a->active = 0;
        a->mode = PlayerAircraft::Inactive;
        a->objectActive = false;
    }
    pool->Update();
    pool->CountAircraft();
}

} // namespace

bool AircraftProgressionManager::InitializeStartingAircraft(const FleetWorld& w)
{
    TRACE_FUNCTION();
    if (initialized == 0 || !w.Complete())
        return false;
    EmptyPool(w.pool);
    // Must be 0 before UpdateCurrentAircraft: an old count together with the emptied pool would
    // look like a fleet wiped out, and the reserves would be released at the start.
    w.fleet->givenAircraft = 0;
    w.fleet->usableAircraft = 0;
    w.fleet->ClearEntries();
    TakePlanFlags(w);
    UpdateCurrentAircraft(w);
    return w.pool->SetControlledAircraft(0);
}

void AircraftProgressionManager::TakePlanFlags(const FleetWorld& w)
{
    // Copied into the fleet because entryReserve is cleared as aircraft are handed out, while the
    // plan must keep its own flag for the next game and for saving.
    for (uint32_t k = 0; k < kMaxEntries; k++)
    {
        w.fleet->entryFromStart[k] = progression.availableFromStart[k] != 0;
        w.fleet->entryReserve[k] = progression.reserveOnly[k] != 0;
    }
}

// Finds the entry for one saved aircraft. Entries already given are passed over, so two saved
// aircraft with the same ID fill two entries that name it.
uint32_t AircraftProgressionManager::SavedAircraftEntry(const FleetWorld& w, uint32_t shipID) const
{
    const uint32_t count = std::min(progression.entryCount, kMaxEntries);
    for (uint32_t k = 0; k < count; k++)
        if (w.fleet->entryGiven[k] == 0 && (k == 0 || progression.entryUsed[k] == 1) &&
            progression.entryShipID[k] == shipID)
            return k;
    // An aircraft the plan does not name, or names too few times, goes past the plan's end: with a
    // count of 3 it takes entry 3, the next one entry 4. UpdateCurrentAircraft stops at the count
    // and does not touch such entries.
    for (uint32_t k = count; k < kMaxEntries; k++)
        if (w.fleet->entryGiven[k] == 0)
            return k;
    return kMaxEntries;
}

bool AircraftProgressionManager::InitializeStartingAircraft(const FleetWorld& w, const SavedGame* saved)
{
    TRACE_FUNCTION();
    if (initialized == 0 || !w.Complete() || saved == nullptr)
        return false;
    EmptyPool(w.pool);
    w.fleet->usableAircraft = 0;
    w.fleet->ClearEntries();
    // The entries the save does not name stand as at the game's start: a
    // reserve not yet handed out is still in reserve.
    TakePlanFlags(w);
    const SavedGamePropertiesResource& r = saved->record;
    const uint32_t count = std::min(r.aircraftCount, kMaxEntries);
    uint32_t firstSurvivor = PlayerAircraftList::kNone;
    // The save lists the pool's aircraft in their order (their numbers); each
    // goes back to the plan entry of its aircraft, so that the entries it
    // does not fill are handed out by the plan's rules as in the game saved.
    PlayerAircraft* bySaved[kMaxEntries] = {};
    for (uint32_t e = 0; e < count; e++)
    {
        const SavedGameAircraftEntry& entry = r.aircraft[e];
        uint32_t index = 0;
        PlayerAircraft* a = nullptr;
        const uint32_t k = SavedAircraftEntry(w, entry.aircraftID);
        if (k >= kMaxEntries || !playerAircraftManager->GetResourceIndex(entry.aircraftID, &index) ||
            !StartAircraft(w, e, index, &a))
            continue;
        bySaved[e] = a;
        w.fleet->entryAircraft[k] = a;
        w.fleet->entryGiven[k] = 1;
        w.fleet->entryReserve[k] = 0;
        // A destroyed aircraft still occupies its entry as given and lost; otherwise the plan
        // could hand out a fresh one in its place.
        if (entry.destroyed == 1)
        {
            w.fleet->entryLost[k] = 1;
            a->destroyed = 1;
        }
        else if (firstSurvivor == PlayerAircraftList::kNone)
            firstSurvivor = e;
        a->owned = entry.owned;
        if (entry.sold == 1)
            a->sold = 1;
        // The maximum is raised before the saved amount is limited by it. With a maximum of 100,
        // 20 extra and 115 saved, the maximum becomes 120 and 115 is kept; limiting first would
        // cut it to 100.
        a->supplies.extraFuel = entry.extraFuel;
        a->supplies.maxFuel += entry.extraFuel;
        a->supplies.fuel += entry.extraFuel;
        a->UpdateFuelAndShield();
        a->supplies.extraShield = entry.extraShield;
        a->supplies.maxShield += entry.extraShield;
        a->supplies.shield += entry.extraShield;
        a->UpdateFuelAndShield();
        a->supplies.shield = std::min(entry.shield, a->supplies.maxShield);
        a->UpdateFuelAndShield();
        a->supplies.fuel = std::min(entry.fuel, a->supplies.maxFuel);
        a->UpdateFuelAndShield();
        // Levels run from 0 to 7; a higher saved one is ignored and the aircraft keeps the level
        // it has after its start.
        if (entry.primaryLevel < 8)
            a->weapons.primaryLevel = entry.primaryLevel;
        if (entry.secondaryLevel < 8)
            a->weapons.secondaryLevel = entry.secondaryLevel;
        if (entry.tertiaryLevel < 8)
            a->weapons.tertiaryLevel = entry.tertiaryLevel;
        a->weapons.primaryTriggerMode = entry.primaryTriggerMode;
        a->weapons.secondaryTriggerMode = entry.secondaryTriggerMode;
        a->weapons.tertiaryTriggerMode = entry.tertiaryTriggerMode;
        if (entry.owned == 1)
            w.fleet->usableAircraft++;
    }
    UpdateCurrentAircraft(w);
    // With no survivor the number names no aircraft and the pool takes its first usable one.
    bool controlled = w.pool->SetControlledAircraft(
        firstSurvivor != PlayerAircraftList::kNone ? firstSurvivor : kMaxEntries);
    // The saved choice comes second: if its number is out of range, was not restored or names a
    // destroyed aircraft, the choice made above stands.
    const uint32_t wanted = r.controlledAircraftIndex;
    const PlayerAircraft* chosen = wanted < kMaxEntries ? bySaved[wanted] : nullptr;
    if (chosen != nullptr && chosen->active != 0 && chosen->destroyed == 0)
        controlled = w.pool->SetControlledAircraft(wanted);
    return controlled;
}

// A reserve needs a rescue, but the rescue alone is not enough: the start flag, a reached
// threshold or the cheat must still admit it.
bool AircraftProgressionManager::Qualifies(const FleetWorld& w, uint32_t k, bool rescue, uint32_t levelIndex,
                                           uint32_t score, bool cheat, uint32_t attempt) const
{
    const AircraftProgressionPropertiesResource& p = progression;
    if (k != 0 && p.entryUsed[k] != 1)
        return false;
    if (w.fleet->entryReserve[k] != 0 && !rescue)
        return false;
    // Past the first level these entries are closed, except in the third attempt of
    // UpdateCurrentAircraft, its last resort.
    if (levelIndex != 0 && p.firstLevelOnly[k] == 1 && attempt != 2)
        return false;
    // fromLevel counts levels from 1 and levelIndex from 0, so a value of 3 admits the entry from
    // index 2. Zero is ruled out first, because the unsigned subtraction would wrap.
    return cheat || w.fleet->entryFromStart[k] == 1 || (p.fromScoreEnabled[k] == 1 && score >= p.fromScore[k]) ||
           (p.fromLevelEnabled[k] == 1 && p.fromLevel[k] != 0 && levelIndex >= p.fromLevel[k] - 1);
}

void AircraftProgressionManager::UpdateCurrentAircraft(const FleetWorld& w)
{
    if (initialized == 0 || !w.Complete())
        return;
    CountUsableAircraft(w);
    // Rescue means aircraft were handed out earlier and none is usable now. In a new game nothing
    // has been given yet, so the first attempt leaves the reserves alone.
    bool rescue = w.fleet->usableAircraft == 0 && w.fleet->givenAircraft >= 1;
    const auto levelIndex = static_cast<uint32_t>(w.control->levelIndex);
    const uint32_t score = w.control->score;
    const bool cheat = allAircraftCheat != nullptr && *allAircraftCheat != 0;
    const uint32_t count = std::min(progression.entryCount, kMaxEntries);
    // Each attempt loosens the rules, and the loop ends once an aircraft is usable: first the
    // ordinary rules, then the reserves as well, then also the entries meant for the first level
    // only.
    for (uint32_t attempt = 0; attempt < 3; attempt++)
    {
        w.fleet->givenAircraft = 0;
        for (uint32_t k = 0; k < count; k++)
        {
            if (w.fleet->entryGiven[k] == 1 && w.fleet->entryLost[k] == 0)
                w.fleet->givenAircraft++;
            if (w.fleet->entryGiven[k] == 0 && Qualifies(w, k, rescue, levelIndex, score, cheat, attempt))
            {
                PlayerAircraft* a = nullptr;
                if (StartAircraft(w, w.pool->numberObjects, progression.entryShipIndex[k], &a))
                {
                    w.fleet->entryAircraft[k] = a;
                    w.fleet->entryGiven[k] = 1;
                    w.fleet->entryLost[k] = 0;
                    a->owned = 1;
                    w.fleet->entryReserve[k] = 0;
                    w.fleet->givenAircraft++;
                }
            }
            // A lost entry keeps entryGiven at 1, so the same entry is not handed out a second
            // time.
            if (w.fleet->entryGiven[k] == 1 && w.fleet->entryLost[k] == 0 && w.fleet->entryAircraft[k] != nullptr &&
                w.fleet->entryAircraft[k]->destroyed != 0)
                w.fleet->entryLost[k] = 1;
        }
        CountUsableAircraft(w);
        if (w.fleet->usableAircraft != 0)
            break;
        rescue = true;
    }
    // The reserves still to come: each qualifies at some later loss (the
    // last attempt of a rescue takes even a first-level-only one).
    w.fleet->reserveAircraft = 0;
    // Judged by the current level and score, so a reserve whose threshold is still ahead is not in
    // the number until a later call.
    for (uint32_t k = 0; k < count; k++)
        if (w.fleet->entryGiven[k] == 0 && w.fleet->entryReserve[k] != 0 &&
            Qualifies(w, k, true, levelIndex, score, cheat, 2))
            w.fleet->reserveAircraft++;
    // What the plan handed out counts at once, not at the next choice of aircraft.
    w.pool->CountAircraft();
}

void AircraftProgressionManager::StartNextAvailableAircraft(const FleetWorld& w)
{
    if (initialized == 0 || !w.Complete() || w.fleet->usableAircraft < 1)
        return;
    uint32_t position = 0;
    for (PlayerAircraft* a = w.pool->GetFirstLinkedObject(); a != nullptr;
         a = w.pool->GetNextLinkedObject(), position++)
        if (Usable(a) && a->mode == PlayerAircraft::Parked)
        {
            w.pool->SetControlledAircraft(position);
            return;
        }
}

bool AircraftProgressionManager::AutomaticallyBuyBestPlane(const FleetWorld& w)
{
    if (initialized == 0 || !w.Complete() || w.pool->availableAircraft != 0)
        return false;
    const int64_t money = w.control->money;
    PlayerAircraft* best = nullptr;
    for (PlayerAircraft* a = w.pool->GetFirstLinkedObject(); a != nullptr;
         a = w.pool->GetNextLinkedObject())
    {
        // Compared in 64 bits because the price is unsigned and the money signed: a balance of -5
        // would otherwise turn into a huge sum.
        if (a->destroyed != 0 || a->owned != 0 || a->sold != 0 || int64_t(a->properties.price) > money)
            continue;
        // At equal prices the later aircraft wins: with 350 in hand and prices 300, 400, 300 the
        // third is bought.
        if (best == nullptr || a->properties.price >= best->properties.price)
            best = a;
    }
    if (best == nullptr)
        return false;
    best->owned = 1;
    w.control->money = static_cast<int32_t>(money - best->properties.price);
    w.pool->CountAircraft();
    return true;
}

bool AircraftProgressionManager::CanBuyAuthorizedPlane(const FleetWorld& w)
{
    if (initialized == 0 || !w.Complete())
        return false;
    bool any = false;
    uint32_t lowest = 0;
    for (PlayerAircraft* a = w.pool->GetFirstLinkedObject(); a != nullptr;
         a = w.pool->GetNextLinkedObject())
    {
        if (a->active == 0 || a->destroyed != 0 || a->owned != 0 || a->sold != 0)
            continue;
        // any guards the first price: lowest starts at 0, which would otherwise stay the minimum
        // and make every aircraft seem affordable.
        lowest = any ? std::min(lowest, a->properties.price) : a->properties.price;
        any = true;
    }
    return any && int64_t(lowest) <= int64_t(w.control->money);
}
