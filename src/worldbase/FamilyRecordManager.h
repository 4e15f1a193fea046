// The common body of the record managers of the world's families (enemy
// aircraft, helicopters, rogues, air barriers, ground units, bosses...): one
// record type of fixed size whose own fields the reader converts by the
// record's field table, the sprites loaded for each record kept beside the
// table, and the editing steps that do the same thing for every family.
//
// A family's manager derives from it and keeps what is its own: the managers
// it binds, how its records' references resolve, translate and list, and its
// status checks. Its log lines are its own too: they are built from the names
// its description gives, so every line reads as that family's.
#pragma once

#include <array>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "Logger.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "MString.h"
#include "PropertiesReading.h"
#include "PropertiesReferences.h"
#include "RecordLayout.h"
#include "ReferenceWalk.h"
#include "ResourceListManager.h"
#include "ResourceManager.h"
#include "SpriteManager.h"
#include "VersionedRecordHeader.h"

class MResourceFile;

// What a family says about itself, once; its manager defines it as its
// `kFamily`. The log lines are built from the names: with name "Turret" and
// noun "turret" the reader traces as "ReadTurretResources", refuses a second
// set-up with "TurretManager object is already initialized." and counts with
// "Number of turret resources now %d.".
template <typename Record>
struct FamilyDescription
{
    const char* name;              // the manager's name without "Manager"
    const char* noun;              // the record checks' and the log lines' name of one record
    const char* capacityNoun;      // the set-up failure's "with %d <capacityNoun>."
    bool reportsMissingResource;   // an entry without a resource is logged apart from one without data
    uint32_t type, firstID, lastID;
    std::span<const ResourceLayout::LayoutField> fields;     // the whole record, header included
    std::span<const ResourceLayout::LayoutField> ownFields;  // the span after the versioned header
    bool olderRecordsMayBeLonger;  // otherwise a record, old or current, is exactly its size
    bool (*validate)(Record*);     // true when it changed a field
    void (*makeDefault)(Record*);
    bool (*same)(const Record&, const Record&);
    // A record naming a record of its own table is validated after the
    // whole table is resolved.
    bool resolveBeforeValidating = false;
    // A record added by hand is resolved with the rest before it is counted.
    bool resolveAfterAdding = false;
};

// A family manager's log lines, built once from its names.
struct FamilyManagerTexts
{
    static constexpr size_t kLength = 112;
    char alreadyInitialized[kLength];
    char capacityFailure[kLength];   // one %d, the capacity
    char notInitialized[kLength];
    char loadFailure[kLength];
    char externalReferences[kLength];
    char missingResource[kLength];   // one %d, the table index; empty: not reported
    char missingData[kLength];       // one %d, the table index
    char recordCount[kLength];       // one %d, after a record was added
    char readFunction[kLength];      // the reader's traced name
    char createFunction[kLength];    // the added record's traced name
};

// ---------------------------------------------------------------------------
// What some families say besides their description (the weapons' effects,
// the pickups and the player's aircraft): a manager may define a public
// `static constexpr FamilyExtras kExtras{...}`; without one every value is
// the one below, which is how the other families read.
struct FamilyExtras
{
    // The version word of a current record.
    uint32_t version = VersionedRecordHeader::kCurrentVersion;
    // The shortest record the reader's upgrade step takes.
    uint32_t shortestStored = 0;
    // The failure line of the reader and of the references' step; null: the
    // one built from the noun.
    const char* externalReferences = nullptr;
    // The line after a record is added, one %d for the count; null: built.
    const char* recordCount = nullptr;
    // A record with data but short of the record's size is passed over by
    // the references' step without a line.
    bool shortRecordsPassedOver = false;
    // The references' step's traced name; null: "UpdateExternalReferences".
    const char* resolveFunction = nullptr;
    // The reader leaves the byte order of the record's own fields to the
    // manager's FlipNecessaryBytes step rather than converting them itself.
    bool convertsInItsOwnStep = false;
    // The references' step names a record short of its size by its resource
    // ID rather than its table index.
    bool shortRecordNamedByID = false;
    // The references' step's failure is traced as a failure too.
    bool resolveFailureTraced = true;
};

template <typename Manager>
constexpr FamilyExtras FamilyExtrasOf()
{
    if constexpr (requires { Manager::kExtras; })
        return Manager::kExtras;
    else
        return FamilyExtras{};
}

// A record that names its four-character type (`Record::kType`) hands it to
// its manager: the type the manager's table is merged under and a reference
// to one of its records is renumbered as. Records that nothing refers to need
// none.
template <typename Record>
struct FamilyRecordType
{};
template <typename Record>
    requires requires { Record::kType; }
struct FamilyRecordType<Record>
{
    static constexpr uint32_t kType = Record::kType;
};

// The sprites of a family that keeps none beside its records.
struct NoFamilyImages
{};
// ---------------------------------------------------------------------------

// `Manager` derives from FamilyRecordManager<Manager, ...> and gives:
//   static const FamilyDescription<Record> kFamily;
//   bool BindManagers();                        // false after its own log line
//   void References(ReferenceWalk&, Record&, Images&) const;
// the last its records' references described once (ReferenceWalk.h),
// which the template walks to resolve, renumber and list them (made
// reachable with `friend Base;`). It may hide UpdateResource, the
// reader's upgrade step, with its own.
template <typename Manager, typename Record, typename Images, uint32_t Capacity>
class FamilyRecordManager : public ResourceManager, public FamilyRecordType<Record>
{
public:
    static constexpr uint32_t kRecordSize = sizeof(Record);

    int32_t managerInitialized = 0;

    // Refuses a second call, binds the managers the records refer to and
    // sets up the table.
    bool Initialize()
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, "Initialize");
        if (managerInitialized != 0)
        {
            LOG_MESSAGE(texts.alreadyInitialized);
            TRACE_FAILURE();
            return false;
        }
        if (!self().BindManagers())
        {
            TRACE_FAILURE();
            return false;
        }
        if (!ResourceManager::Initialize(Family().type, Family().firstID, Capacity))
        {
            LOG_FORMAT(texts.capacityFailure, static_cast<int>(Capacity));
            TRACE_FAILURE();
            return false;
        }
        managerInitialized = 1;
        return true;
    }

    // Reads the scenario's records from the open container; the byte order is
    // converted by the field table as each record is read.
    bool ReadResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadRecords<&FamilyRecordManager::UpdateExternalReferences>(texts.readFunction, file, callback);
    }

    // The reader's upgrade step: the record must be there; no older layout
    // differs from the current one, so it stays as stored.
    bool UpdateResource(uint32_t index)
    {
        return CheckedRecordData(index, Family().noun, FamilyExtrasOf<Manager>().shortestStored) != nullptr;
    }

    // Converts the record's own fields by the current byte order (the reader
    // does this itself through the field table; kept for records copied in by hand).
    bool FlipNecessaryBytes(uint32_t index)
    {
        return FlipPropertiesRecord(*this, index, Family().noun, kRecordSize, Family().ownFields);
    }

    // Applies the family's rules; true when it changed a field.
    bool ValidateProperties(uint32_t index)
    {
        uint8_t* data = CheckedRecordData(index, Family().noun, kRecordSize);
        if (data == nullptr)
            return false;
        if (Family().resolveBeforeValidating)
            UpdateExternalReferences();
        return Family().validate(reinterpret_cast<Record*>(data));
    }

    // Loads the sprites and resolves the references of every record.
    bool UpdateExternalReferences()
    {
        constexpr const char* function = FamilyExtrasOf<Manager>().resolveFunction;
        TraceScope orvexTraceScope_(__FILE__, __LINE__, function != nullptr ? function : "UpdateExternalReferences");
        bool complete = true;
        images.fill(Images{});
        for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
        {
            if (texts.missingResource[0] != 0 && table[index] == nullptr)
            {
                LOG_FORMAT(texts.missingResource, static_cast<int>(index));
                continue;
            }
            Record* record = RecordAt(index);
            if (record == nullptr)
            {
                constexpr FamilyExtras extras = FamilyExtrasOf<Manager>();
                const MResource* entry = table[index];
                if (!extras.shortRecordsPassedOver || entry == nullptr || entry->GetResourceDataPointer() == nullptr)
                    LOG_FORMAT(texts.missingData, static_cast<int>(extras.shortRecordNamedByID && entry != nullptr
                                                                       ? ResourceIDOf(*entry)
                                                                       : index));
                continue;
            }
            complete &= ResolveReferencesOf(record, &images[index]);
        }
        if (!complete)
        {
            LOG_MESSAGE(texts.externalReferences);
            if constexpr (FamilyExtrasOf<Manager>().resolveFailureTraced)
                TRACE_FAILURE();
        }
        return complete;
    }

    // Editing operations.
    // Adds a record of the family's defaults under the next free ID.
    uint32_t CreateNewDefault(const MString& description)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, texts.createFunction);
        Record record;
        Family().makeDefault(&record);
        const uint32_t index = AddNewRecord(Family().type, Family().firstID, description.Data(), &record, kRecordSize,
                                            Family().noun, Family().noun);
        if (Family().resolveAfterAdding)
            UpdateExternalReferences();
        LOG_FORMAT(texts.recordCount, static_cast<int>(table.Count()));
        return index;
    }

    // Whether a record of the same values is already held (its ID through `foundID`).
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
    {
        return FindMatchingRecord(
            candidate, kRecordSize,
            [](const uint8_t* data, const uint8_t* candidateData) {
                // Copied: the held and given bytes need not be aligned for the struct.
                Record stored, given;
                std::memcpy(&stored, data, sizeof(stored));
                std::memcpy(&given, candidateData, sizeof(given));
                return Family().same(stored, given);
            },
            foundID);
    }

    bool InitializeFromResource(MResource* resource, uint32_t* newID)
    {
        return AddResourceAtNextUnusedID(resource, Family().firstID, newID);
    }

    // Renumbers the references of a record being merged into another file;
    // nothing happens without a translator or a full record.
    void TranslateResourceIDs(MResource* resource) const
    {
        MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
        if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
            resource->GetResourceLength() < kRecordSize)
            return;
        Record* record = reinterpret_cast<Record*>(resource->GetResourceDataPointer());
        ReferenceWalk walk = ReferenceWalk::Renumbering(*translator);
        Images unused{};
        self().References(walk, *record, unused);
    }

    // The record at a table index, in host order; null when there is none of the full size.
    Record* RecordAt(uint32_t index) const
    {
        if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
            table[index]->GetResourceLength() < kRecordSize)
            return nullptr;
        return reinterpret_cast<Record*>(table[index]->GetResourceDataPointer());
    }

    // The loaded sprites of the record at a table index; all null for a bad index.
    const Images* ImagesAt(uint32_t index) const
    {
        static const Images none;
        return index < images.size() && index < table.Count() ? &images[index] : &none;
    }

    // The record CreateNewDefault makes, in host order.
    static void FillDefaultRecord(Record* record) { Family().makeDefault(record); }

    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const Record& record, int byteOrder, uint8_t* out)
    {
        RecordLayout::Write(record, Family().fields, byteOrder != ResourceLayout::HostByteOrder(), out);
    }

    // The status checks' count: `passes(record, index)` over every record
    // with data; the number passing through `count`, true when all pass.
    template <typename Passes>
    bool CountPassing(uint32_t* count, Passes passes) const
    {
        return StatusOfRecords(
            table.Count(), [this](uint32_t i) { return RecordAt(i); },
            [&passes](uint32_t i, const Record& r) { return passes(r, i); }, count);
    }

protected:
    FamilyRecordManager()
    {
        const FamilyDescription<Record>& f = Family();
        FamilyManagerTexts& t = texts;
        std::snprintf(t.alreadyInitialized, sizeof(t.alreadyInitialized), "%sManager object is already initialized.",
                      f.name);
        std::snprintf(t.capacityFailure, sizeof(t.capacityFailure),
                      "Could not initialize resource manager with %%d %s.", f.capacityNoun);
        std::snprintf(t.notInitialized, sizeof(t.notInitialized), "%sManager object is not initialized.", f.name);
        std::snprintf(t.loadFailure, sizeof(t.loadFailure), "Could not load %s resources from the resource file.",
                      f.noun);
        std::snprintf(t.externalReferences, sizeof(t.externalReferences),
                      "There were problems finding all the external references for the %s.", f.noun);
        if (f.reportsMissingResource)
            std::snprintf(t.missingResource, sizeof(t.missingResource), "Could not obtain %s resource %%d.", f.noun);
        std::snprintf(t.missingData, sizeof(t.missingData), "Could not obtain %s resource data pointer %%d.", f.noun);
        std::snprintf(t.recordCount, sizeof(t.recordCount), "Number of %s resources now %%d.", f.noun);
        std::snprintf(t.readFunction, sizeof(t.readFunction), "Read%sResources", f.name);
        std::snprintf(t.createFunction, sizeof(t.createFunction), "CreateNewDefault%s", f.name);
        constexpr FamilyExtras extras = FamilyExtrasOf<Manager>();
        if constexpr (extras.externalReferences != nullptr)
            std::snprintf(t.externalReferences, sizeof(t.externalReferences), "%s", extras.externalReferences);
        if constexpr (extras.recordCount != nullptr)
            std::snprintf(t.recordCount, sizeof(t.recordCount), "%s", extras.recordCount);
    }
    ~FamilyRecordManager() { managerInitialized = 0; }

    using Base = FamilyRecordManager;

    static const FamilyDescription<Record>& Family() { return Manager::kFamily; }

    // The reader under the traced name `function`, its references resolved
    // by `Resolve` (UpdateExternalReferences, or a step of the manager's own);
    // with nullptr it leaves them to a later step.
    template <auto Resolve>
    bool ReadRecords(const char* function, MResourceFile* file, ProgressCallback callback)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, function);
        const FamilyDescription<Record>& f = Family();
        ResourceReadingRules rules =
            PropertiesReadingRules(f.firstID, f.lastID, FamilyExtrasOf<Manager>().version, kRecordSize,
                                   f.ownFields, texts.notInitialized, texts.loadFailure, texts.externalReferences);
        rules.olderRecordsMayBeLonger = f.olderRecordsMayBeLonger;
        ResourceReadingHooks hooks;
        hooks.owner = this;
        if constexpr (FamilyExtrasOf<Manager>().convertsInItsOwnStep)
        {
            rules.fields = {};
            hooks.flipNecessaryBytes = [](void* owner, uint32_t index) {
                return static_cast<FamilyRecordManager*>(owner)->FlipNecessaryBytes(index);
            };
        }
        hooks.updateResource = [](void* owner, uint32_t index) {
            return static_cast<Manager*>(static_cast<FamilyRecordManager*>(owner))->UpdateResource(index);
        };
        if constexpr (!std::is_null_pointer_v<decltype(Resolve)>)
            hooks.updateExternalReferences = [](void* owner) {
                return (static_cast<Manager*>(static_cast<FamilyRecordManager*>(owner))->*Resolve)();
            };
        hooks.validateResource = [](void* owner, uint32_t index) {
            return static_cast<FamilyRecordManager*>(owner)->ValidateProperties(index);
        };
        if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
        {
            TRACE_FAILURE();
            return false;
        }
        return true;
    }

    std::array<Images, Capacity> images{};

    // ---- Added for the effects' families ----
    // A status count over every entry that has data, whatever its length
    // (the effects' image checks look their sprites up live):
    // `passes(index)`; the number passing through `count`, true when all pass.
    template <typename Passes>
    bool CountEntriesWithData(uint32_t* count, Passes passes) const
    {
        return StatusOfRecords(
            table.Count(),
            [this](uint32_t i) -> const uint8_t* {
                return table[i] == nullptr ? nullptr : table[i]->GetResourceDataPointer();
            },
            [&passes](uint32_t i, const uint8_t&) { return passes(i); }, count);
    }
    // ----

    // ---- Added for the families that describe their references once ----
public:
    // Lists in the level's resource list what the record with that ID needs.
    void AddResourceListInfo(uint32_t level, uint32_t resourceID) const
    {
        ListReferences(level, resourceID, Family().noun);
    }

    static constexpr uint32_t kNone = properties_references::kNone;

    // Whether every used slot of a run of turret (tentacle) mounts that
    // resolved carries a weapon (a tip turret); without the turret (tentacle)
    // manager bound, none does. The managers are the families' own: a family
    // that mounts them includes their headers.
    template <size_t N>
    bool TurretsArmed(const uint32_t (&used)[N], const uint32_t (&indexes)[N]) const
    {
        return EveryMountArmed(used, indexes, [this](uint32_t index) {
            const auto* turrets = self().turretManager;
            return turrets != nullptr && turrets->TurretHasWeapon(index);
        });
    }
    template <size_t N>
    bool TentaclesArmed(const uint32_t (&used)[N], const uint32_t (&indexes)[N]) const
    {
        return EveryMountArmed(used, indexes, [this](uint32_t index) {
            const auto* tentacles = self().tentacleManager;
            return tentacles != nullptr && tentacles->TentacleHasTurret(index);
        });
    }

    // The first of a record's collision circles is in use and has a size.
    template <typename Radius, size_t N>
    static bool FirstCircleReady(uint32_t count, const uint32_t (&used)[N], const Radius (&radius)[N])
    {
        return count != 0 && used[0] == 1 && radius[0] > 0;
    }

protected:
    // The list step of the record with ID `resourceID`, its own sprites listed
    // as `noun`'s; `extra` goes to the family's References after the images.
    // False when there is no list or no such record: nothing is listed.
    template <typename... Extra>
    bool ListReferences(uint32_t level, uint32_t resourceID, const char* noun, Extra... extra) const
    {
        ResourceListManager* lists = ResourceListManager::resourceListManager;
        uint32_t index = 0;
        if (lists == nullptr || !GetResourceIndex(resourceID, &index) || RecordAt(index) == nullptr)
            return false;
        // The listing walk reads the record and writes nothing.
        ReferenceWalk walk = ReferenceWalk::Listing(*lists, level, noun, resourceID);
        Images unused{};
        self().References(walk, *RecordAt(index), unused, extra...);
        return true;
    }
    // ----

private:
    template <size_t N, typename Armed>
    static bool EveryMountArmed(const uint32_t (&used)[N], const uint32_t (&indexes)[N], Armed armed)
    {
        for (size_t i = 0; i < N; i++)
            if (used[i] == 1 && indexes[i] != kNone && !armed(indexes[i]))
                return false;
        return true;
    }

    bool ResolveReferencesOf(Record* record, Images* loaded)
    {
        ReferenceWalk walk = ReferenceWalk::Resolving(self().spriteManager);
        self().References(walk, *record, *loaded);
        return walk.Complete();
    }

    Manager& self() { return static_cast<Manager&>(*this); }
    const Manager& self() const { return static_cast<const Manager&>(*this); }

    FamilyManagerTexts texts{};
};
